// The picture hunts' hint button: its charge, its spark, and the flight that points at an object.
#include "game/hog/hog_hint_button.h"

#include <algorithm>

#include "engine/quarn.h"
#include "framework/effects/flying_trail.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "framework/sound/sound_sample.h"
#include "gui/pictures/pictures_set.h"

CHogHintButton::CHogHintButton() = default;
CHogHintButton::~CHogHintButton() = default;

double CHogHintButton::SparkSpread(double charge) {
  if (charge < 0.1) return 25 * charge / 0.1;
  if (charge > 0.9) return 25 * (1 - charge) / 0.1;
  return 25;
}

void CHogHintButton::UpdateCharge(CPicturesSet* set, double dt, double sparkX, double sparkY, CSoundSample* charged) {
  if (!set) return;
  if (charge >= 1) {
    set->SetElementActive(4, true);
    return;
  }
  charge += dt / kRechargeSeconds;
  // The spark's parameters are the cache's shared record: every system on
  // them spreads alike, which is what the bar wants.
  if (CPicturesSet::Element* spark = set->GetElement(8); spark && spark->kind == ELEMENT_PS && spark->object) {
    if (PsParam* p = static_cast<CParticleSystem*>(spark->object)->param)
      p->OriginYAmplitude = static_cast<float>(SparkSpread(charge));
  }
  set->SetElementPos(8, sparkX + 174 * charge, sparkY);
  if (charge >= 1) {
    charge = 1;
    set->FireElement(6);
    set->FireElement(7);
    set->StopElement(8);
    SamplePlay(charged, 0, -1);
  }
  set->SetElementCrop(5, 0, std::clamp(charge, 0.0, 1.0), 0, 1);
  set->SetElementActive(4, false);
}

bool CHogHintButton::Launch(CPicturesSet* set, int x, int y, CSoundSample* trail) {
  if (x == 0 && y == 0) return false;
  // One flight at a time (it replaces any other); the button is inactive while one flies anyway.
  flight = std::make_unique<CFlyingTrail>();
  flight->emitter = std::make_unique<CParticleSystem>();
  flight->emitter->Init(flightParams);
  flight->InitFastArc(kFlightX, kFlightY, x, y, kFlightColour);
  quarn->System_Log("target: %d,%d", x, y);
  if (set) {
    set->SetElementPos(931, x, y);
    set->StopElement(7);
    set->FireElement(8);
  }
  charge = 0;
  SamplePlay(trail, 0, -1);
  return true;
}

void CHogHintButton::UpdateFlight(CPicturesSet* set, double dt, CSoundSample* arrival) {
  if (!flight) return;
  flight->Update(dt);
  if (flight->arrived && flight->timeSinceArrival == 0) {
    SamplePlay(arrival, 0, -1);
    if (set) set->FireElement(931);
  }
  if (flight->IsFinished()) flight.reset();
}

void CHogHintButton::Render() {
  if (flight) flight->Render(1.0);
}

// The city: its picture set and refresh, the weather, the city changes as they play (trails, landing, story scene),
// and its drawing.
#include "game/city/house.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/effects/flying_trail.h"
#include "framework/effects/lightning.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "framework/string_table.h"
#include "framework/texture.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"
#include "platform/window.h"

// Runs the city scene: it loads the picture set, shows the elements that fit the player's
// progress, and plays the city changes, the weather and the aurora. Load comes first, then
// RefreshElements, then Update every frame. StartChange and ToggleRain only record a wish, and
// Update carries it out: it launches trails as their time comes, moves and lands them, and closes
// the change when none is left. Drawing comes back from the picture set through g_House, so that
// pointer must name the loaded city.
CHouse* g_House = nullptr;
IHouseHost* g_HouseHost = nullptr;

namespace {

constexpr int kRainEmitterId = 50;
constexpr int kDryId = 61;
constexpr int kRainId = 62;
constexpr int kFairWeatherIds[] = {1, 2, 3};
constexpr int kPlainFadeId = 153;
constexpr int kFlashWhenHiddenId = 550;
constexpr int kAuroraIds[] = {2450, 2451};
constexpr double kWeatherFade = 0.5;
constexpr double kLandingFade = 2.0;

// The profile's answers, or a fresh game's while there is no profile manager.
bool GameCompleted() { return g_ProfileManager && g_ProfileManager->IsGameCompleted(); }
int CurrentLevel() { return g_ProfileManager ? g_ProfileManager->GetCurrentLevel() : 1; }
int Rain() { return g_ProfileManager ? g_ProfileManager->GetRain() : 0; }
bool IsMatch3(int position) { return g_ProfileManager && g_ProfileManager->GetMatch3LevelOf(position, nullptr) != 0; }

CSoundSample* Sample(const char* name) { return g_SoundManager ? g_SoundManager->GetSample(name) : nullptr; }

// The log line needs only the engine; the message box also needs a window.
void ShowError(const char* caption, const std::string& text) {
  if (!quarn) return;
  quarn->System_Log("%s: %s", caption, text.c_str());
  if (IWindow* w = quarn->System_GetStateHwnd(QUARN_WINDOW)) w->MessageBox(caption, text, MessageBoxIcon::Error);
}

}  // namespace

// Out of line, where the effects' types are complete; a particle system
// kills its particles as it goes.
CHouseMorphTrail::CHouseMorphTrail() = default;
CHouseMorphTrail::~CHouseMorphTrail() = default;

// Defined here because the header only forward-declares the types its unique_ptr members own.
CHouse::CHouse() = default;
CHouse::~CHouse() = default;

void CHouse::RenderCallback() {
  // The callback is a static function without an object, so the city is found through the global.
  if (g_House) g_House->Render();
}

void CHouse::Load(CMessage* listener_) {
  listener = listener_;
  set = std::make_unique<CPicturesSet>(this, kZ);
  set->Load("graph\\city\\city.xml");
  set->SetRenderCallback(&CHouse::RenderCallback);
  set->FadeIn(-1);

  hitSound = Sample("hit_in_house.ogg");
  shootSound = Sample("pyramid_shoot.ogg");
  rainSound = Sample("rain.ogg");
  rainFadeInSound = Sample("rain_fadein.ogg");

  lastFinishedChange = 0;
  char* text = CResourceManager::LoadText("graph\\city\\changes.xml");
  const bool read = changes.Read(text, [](int num, int level) {
    // Without the level table there is nothing to check against.
    if (g_ProfileManager && g_ProfileManager->GetMatch3LevelOf(level, nullptr) == 0)
      ShowError("Problem in changes.xml", "For change " + std::to_string(num) + " not found M3 level");
  });
  // The text is the caller's to free once Read has parsed it. A failed load passes through as
  // null: Read answers false and free ignores it.
  std::free(text);
  // On a first load, stopping here leaves the burst parameters null and the aurora unmade; the
  // pointer tests in Update and Render cover that.
  if (!read) return;

  runningChange = 0;
  morphTime = 0;
  if (g_ResourceManager) {
    trailParticles = g_ResourceManager->GetPsParam("particles\\house_morph_trail.psi");
    landingSparks = g_ResourceManager->GetPsParam("particles\\house_morph_area_hit.psi");
    landingStar = g_ResourceManager->GetBpsParam("particles\\star_appears.psb");
  }
  shakePhase = 0;
  // appliedRain still holds -1 on a first load, so the first Update applies the weather whether it
  // is wet or dry.
  rain = Rain();

  auroraParams.Load("particles\\aurora.lfx");
  for (int i = 0; i < 2; ++i) {
    aurora[i] = std::make_unique<CLightning>();
    aurora[i]->params = auroraParams;
  }
  // Two strokes over the same span in opposite directions.
  aurora[0]->Start(350, 470, 685, 470, 0);
  aurora[1]->Start(685, 470, 350, 470, 0);
}

void CHouse::RefreshElements() {
  // A completed game counts as having finished change 28, so elements of changes 1 to 28 take
  // their "after" look and those of 29 and 30 would keep the "before" one.
  lastFinishedChange = GameCompleted() ? kCompletedShows : changes.LastFinished(CurrentLevel());
  if (!set) return;
  // Ids first: setting an alpha never reorders, but the walk stays simple.
  std::vector<int> ids;
  for (const CPicturesSet::Element& e : set->elements)
    if (e.id >= CHouseChanges::kFirstElementId && e.id <= CHouseChanges::kLastElementId) ids.push_back(e.id);
  // An element in the id range that belongs to no change is hidden as well, since ElementShown
  // answers false for it.
  for (int id : ids) set->SetElementAlpha(id, changes.ElementShown(id, lastFinishedChange) ? 1.0 : 0.0);
}

// Trails of an earlier change that are still in flight stay and land with their own change number;
// the new change cannot finish before they are gone too.
void CHouse::StartChange(int change) {
  morphTime = 0;
  runningChange = change;
}

int CHouse::FindChangeByLevel(int level) const {
  if (GameCompleted()) return 0;
  return changes.FindByLevel(level);
}

int CHouse::GetLevelsToNextChange() const {
  if (GameCompleted()) return 0;
  return changes.LevelsToNext(CurrentLevel(), &IsMatch3);
}

const char* CHouse::GetNextChangeTitle() const {
  if (GameCompleted()) return nullptr;
  const int k = changes.NextIndex(CurrentLevel());
  if (k < 0) return nullptr;
  const char* title = changes[k].title.c_str();
  // Without a string table the pointer leads into the change's own title, so it holds only until
  // the changes are read again.
  return g_StringTable ? g_StringTable->Translate(title) : title;
}

void CHouse::ToggleRain() {
  rain = GameCompleted() ? 0 : 1 - Rain();
  if (g_ProfileManager) g_ProfileManager->SetRain(rain);
  // No rain value equals -1, so the next Update applies the weather even when rain did not change,
  // as in a completed game that was already dry.
  appliedRain = -1;
}

CParticleSystem* CHouse::RainEmitter() {
  // Only a particle element holds a particle system; anything else under
  // the id must not be taken for one.
  CPicturesSet::Element* e = set ? set->GetElement(kRainEmitterId) : nullptr;
  return e && e->kind == ELEMENT_PS ? static_cast<CParticleSystem*>(e->object) : nullptr;
}

// Neither rain nor appliedRain changes, so a later Update does not fire the emitter again by
// itself.
void CHouse::StopWeather() {
  if (CParticleSystem* ps = RainEmitter()) ps->Stop(false);
  SampleStop(rainSound);
  SampleStop(rainFadeInSound);
}

double CHouse::AuroraAlpha() const {
  if (!set) return 0;
  return std::min(set->GetElementAlpha(kAuroraIds[0]), set->GetElementAlpha(kAuroraIds[1]));
}

// runningChange must be from 1 to kCount, which Update checks before it calls this.
void CHouse::Launch(int slot) {
  const CHouseTrail& t = changes[runningChange - 1].trails[slot];
  const int firstId = t.objectIds[0];
  double ex = 0, ey = 0, ew = 0, eh = 0;
  const CPicturesSet::Element* e = set ? set->GetElement(firstId) : nullptr;
  if (e) {
    ex = e->x;
    ey = e->y;
    // Other kinds of element keep a size of 0, so the trail aims at their x, y instead of a
    // centre.
    if (e->kind == ELEMENT_TEXTURE && e->Picture()) e->Picture()->GetSize(&ew, &eh);
  } else if (quarn && (t.x == 0 || t.y == 0)) {
    quarn->System_Log("House element %d not found", firstId);
  }

  auto m = std::make_unique<CHouseMorphTrail>();
  m->slot = slot;
  m->firstObjectId = firstId;
  m->change = runningChange;
  m->trail = std::make_unique<CFlyingTrail>();
  m->trail->emitter = std::make_unique<CParticleSystem>();
  m->trail->emitter->Init(trailParticles);

  // The draw order is part of the show: rand for the side, rand for the
  // edge, then the engine's generator for the position along it.
  double sx = 0, sy = 0;
  // An odd draw starts the trail beyond the left or right edge, an even one above or below the
  // screen. Without the engine it starts at the middle of that side.
  if (Quarn_Rand() & 1) {
    sx = (Quarn_Rand() & 1) ? -30 : 1054;
    sy = quarn ? quarn->Random_Int(30, 738) : 384;
  } else {
    sy = (Quarn_Rand() & 1) ? -30 : 1054;
    sx = quarn ? quarn->Random_Int(30, 1000) : 512;
  }
  // An element at 400, 200 with a picture of 100 by 60 is hit at 450, 230.
  double tx = ex + ew / 2, ty = ey + eh / 2;
  // The trail's own target counts only when both numbers are non-zero; with just one of them set,
  // the element is still the target.
  if (t.x != 0 && t.y != 0) {
    tx = t.x;
    ty = t.y;
  }
  m->trail->InitFastArc(sx, sy, tx, ty, t.colour);
  morphTrails.push_back(std::move(m));
  SamplePlay(shootSound, 0, -1);
}

void CHouse::Land(CHouseMorphTrail& m) {
  SamplePlay(hitSound, 0, -1);
  m.landingHandled = true;
  if (m.change < 1 || m.change > CHouseChanges::kCount || !set) return;
  const CHouseTrail& t = changes[m.change - 1].trails[m.slot];
  for (int id : t.objectIds) {
    // Ids are filled from the front, so the first 0 ends the list.
    if (id == 0) break;
    if (quarn) quarn->System_Log("House element %d ready", id);
    // The place in the block is taken from the id itself, while ElementShown counts from startId.
    // The two agree only while startId is a multiple of kIdsPerChange.
    const bool after = id % CHouseChanges::kIdsPerChange >= CHouseChanges::kAfterOffset;
    const CPicturesSet::Element* e = set->GetElement(id);
    // An id without an element, or with one that is no texture, goes to the plain fades.
    const bool flash = e && e->kind == ELEMENT_TEXTURE && id != kPlainFadeId &&
                       (id != kFlashWhenHiddenId || set->GetElementAlpha(kFlashWhenHiddenId) == 0);
    if (flash && after) set->FadeInElementFlash(id, 1.0, 0.2, 1.5, 3);
    else if (flash) set->FadeOutElementFlash(id, 1.0, 0.2, 1.5, 3);
    else if (after) set->FadeInElement(id, kLandingFade);
    else set->FadeOutElement(id, kLandingFade);
  }
}

void CHouse::UpdateMorphTrails(double dt) {
  for (std::size_t i = 0; i < morphTrails.size();) {
    CHouseMorphTrail* m = morphTrails[i].get();
    m->trail->Update(dt);
    if (m->star) m->star->Update(static_cast<float>(dt));
    if (m->sparks) m->sparks->Update(static_cast<float>(dt));
    if (m->trail->arrived) {
      if (!m->landingHandled) Land(*m);
      // Both bursts are made together, so either both are null or both can be used in the branch
      // below.
      if (!m->star && !m->sparks) {
        // Each landing starts the shake again at full strength.
        shakePhase = kShakeStart;
        const auto x = static_cast<float>(m->trail->lastX), y = static_cast<float>(m->trail->lastY);
        m->star = std::make_unique<CBeamParticleSystem>();
        m->star->Init(landingStar);
        m->star->FireAt(x, y);
        m->sparks = std::make_unique<CParticleSystem>();
        m->sparks->Init(landingSparks);
        m->sparks->FireAt(x, y);
      } else if (m->star->IsFinished() && m->sparks->IsFinished()) {
        morphTrails.erase(morphTrails.begin() + static_cast<std::ptrdiff_t>(i));
        // The next trail has moved into place i, so i must not advance.
        continue;
      }
    }
    ++i;
  }
}

// Needs a set; Update returns before this call when there is none. Any rain value other than 1
// counts as dry.
void CHouse::ApplyWeather() {
  if (rain == 1) {
    if (CParticleSystem* ps = RainEmitter()) ps->Fire();
    set->FadeOutElement(kDryId, kWeatherFade);
    for (int id : kFairWeatherIds) set->FadeOutElement(id, kWeatherFade);
    set->FadeInElement(kRainId, kWeatherFade);
    rainJustStarted = true;
  } else {
    if (CParticleSystem* ps = RainEmitter()) ps->Stop(false);
    set->FadeInElement(kDryId, kWeatherFade);
    for (int id : kFairWeatherIds) set->FadeInElement(id, kWeatherFade);
    set->FadeOutElement(kRainId, kWeatherFade);
    SampleStop(rainSound);
    SampleStop(rainFadeInSound);
  }
  appliedRain = rain;
}

void CHouse::Update(double dt) {
  if (runningChange >= 1 && runningChange <= CHouseChanges::kCount) {
    morphTime += dt;
    CHouseChange& c = changes[runningChange - 1];
    for (int j = 0; j < CHouseChange::kMaxTrails; ++j) {
      CHouseTrail& t = c.trails[j];
      // The time must be strictly past: a trail due at 0.5 waits while morphTime is exactly 0.5.
      if (!t.active || t.launched || !(t.time < morphTime)) continue;
      // Later frames pass this trail over, and the finish test below sees that it no longer waits.
      t.launched = true;
      Launch(j);
    }
  } else if (runningChange != 0) {
    // Not a change of the file: nothing to play.
    runningChange = 0;
  }

  // Comes after the launches, so a new trail already moves in its first frame.
  UpdateMorphTrails(dt);

  // An empty list alone is not the end: trails due later may still wait while the earlier ones
  // have already gone.
  if (runningChange != 0 && morphTrails.empty()) {
    const CHouseChange& c = changes[runningChange - 1];
    bool allLaunched = true;
    for (const CHouseTrail& t : c.trails)
      if (t.active && !t.launched) allLaunched = false;
    if (allLaunched) {
      lastFinishedChange = runningChange;
      // Cleared before the host is called, so IsMorphing is already false when the story scene
      // opens.
      runningChange = 0;
      if (!c.when_ready.empty() && g_HouseHost) g_HouseHost->OpenStoryScene(c.when_ready.c_str());
    }
  }

  if (shakePhase > 0) {
    // The phase falls from 8 pi to 0 in 25.13 / 40, about 0.63 of dt's unit. That is four swings
    // of at most one pixel, shrinking to an offset of exactly 0, so the city comes to rest in its
    // place.
    shakePhase = std::max(0.0, shakePhase - 40 * dt);
    if (set) set->SetOrigin(0, std::sin(shakePhase) * shakePhase / kShakeStart);
  }

  if (!set) return;
  if (rain != appliedRain) ApplyWeather();

  // Whenever neither sound is playing, the next one starts: the fade-in once after the rain
  // begins, then the steady rain again each time it ends. Nothing new starts while a game is open.
  if (rain == 1 && !(g_HouseHost && g_HouseHost->IsGameOpen()) && !SampleIsPlaying(rainSound) &&
      !SampleIsPlaying(rainFadeInSound)) {
    if (rainJustStarted) {
      SamplePlay(rainFadeInSound, 0, -1);
      rainJustStarted = false;
    } else {
      SamplePlay(rainSound, 0, -1);
    }
  }

  // Must follow ApplyWeather, whose dry branch fades these elements in; in a completed game they
  // stay out.
  if (GameCompleted())
    for (int id : kFairWeatherIds) set->FadeOutElement(id, kWeatherFade);

  // A hidden aurora is not advanced; it goes on from where it stood.
  if (AuroraAlpha() > 0)
    for (const std::unique_ptr<CLightning>& l : aurora)
      if (l) l->Update(dt);
}

void CHouse::Render() {
  // The aurora is drawn last, over the trails and their bursts.
  for (const std::unique_ptr<CHouseMorphTrail>& m : morphTrails) {
    if (!m->trail->IsFinished()) m->trail->Render(1.0);
    if (m->star) m->star->Render(1.0);
    if (m->sparks) m->sparks->Render(1.0);
  }
  if (aurora[0] && set) {
    const double a = AuroraAlpha();
    if (a > 0)
      for (const std::unique_ptr<CLightning>& l : aurora)
        if (l) l->Render(a);
  }
}

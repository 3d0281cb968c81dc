// What the hidden-object and find-the-difference games share: the sets, the hint button and bubbles, the sounds, the
// way out.
#include "game/hog/hog_game.h"

#include "framework/effects/beam_particle_system.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/hog/hog_layout.h"
#include "game/hog/hog_sound.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"

CHogGame::CHogGame() = default;

CHogGame::~CHogGame() {
  // Members are destroyed in reverse order of declaration, so left alone mainSet would go last.
  // Both sets were given this game as their message target and are destroyed here while the other
  // members still exist.
  mainSet.reset();
  completeSet.reset();
  if (g_ResourceManager) g_ResourceManager->ReleaseTexture(background);
  hint.reset();
}

CTexture* CHogGame::LoadPicture(const char* folder, int level, const std::string& name) {
  if (name.empty() || !g_ResourceManager) return nullptr;
  return g_ResourceManager->GetTexture(LayoutPicturePath(folder, level, name).c_str(), false);
}

void CHogGame::OpenMainSet(const char* file) {
  mainSet = std::make_unique<CPicturesSet>(this, kZ);
  mainSet->Load(file);
  mainSet->FadeIn(-1);
  mainSet->SetShiftClock(false, 1.0);
  if (g_ResourceManager) openBeam = g_ResourceManager->GetBpsParam("hog\\open.psb");
}

// Call after OpenMainSet, because without a main set the beam and the render callback are skipped.
// The beam's position of 0, 0 is provisional: Launch moves it to the target, and UpdateFlight
// fires it on arrival.
void CHogGame::SetUpHintButton(int beamLayer, void (*renderCallback)()) {
  if (mainSet) {
    auto beam = std::make_unique<CBeamParticleSystem>();
    beam->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("graph\\hog\\hint_finish.psb") : nullptr);
    mainSet->AddPsb(std::move(beam), kHintBeamId, 0, 0, beamLayer);
  }
  hintButton.charge = 1.0;
  if (mainSet) {
    // UpdateCharge returns early at full charge and fires sparkle 7 only when a recharge
    // completes, so the initial full state has to light it here.
    mainSet->FireElement(7);
    mainSet->SetRenderCallback(renderCallback);
  }
  if (g_ResourceManager) hintButton.flightParams = g_ResourceManager->GetPsParam("particles\\to_sunduk_green.psi");
}

void CHogGame::LoadSamples() {
  sndOpen = HogSample("hog_open.ogg");
  sndFalse = HogSample("hog_false.ogg");
  sndTrail = HogSample("hog_trail.ogg");
  sndTrailFinish = HogSample("hog_trail_finish.ogg");
  sndFanfare = HogSample("LevelCompleteFanfares.ogg");
  sndCanUseHint = HogSample("can_use_hint.ogg");
}

void CHogGame::OpenCompletion() {
  completeSet = CPicturesSet::Open(this, kCompletionZ, "dialogs\\minigame_complete.xml", -1);
  // Without its dialog the game goes on as if the player had closed it.
  if (!completeSet && !leaving) StartLeaving();
}

void CHogGame::OpenHint(const char* file, int kind) {
  hint.reset();
  hint = std::make_unique<CHint>();
  // A bubble that fails to open is dropped, so a non-null hint means one was created.
  // UpdateIdleHint relies on this to hold its timer.
  if (!hint->Create(this, file, kind)) {
    hint.reset();
  }
}

void CHogGame::PointHintAt(const CTexture* picture, int xh, int yh) {
  double w = 0, h = 0;
  TexGetSize(picture, &w, &h);
  // The centre is truncated to whole pixels: xh 300 with a width of 81 gives 340. If Launch
  // refuses the target, the idle timer keeps running.
  const int tx = static_cast<int>(xh + w / 2), ty = static_cast<int>(yh + h / 2);
  if (hintButton.Launch(mainSet.get(), tx, ty, sndTrail)) idleTimer = -1;
}

void CHogGame::PlayMiss() {
  if (!SampleIsPlaying(sndTrail)) SamplePlay(sndFalse, 0, -1);
}

void CHogGame::StartLeaving() {
  leaving = true;
  if (mainSet) mainSet->StartShiftOut();
}

void CHogGame::LeaveOnceSlidOut() {
  // Does nothing until StartLeaving has set the flag and the slide has stopped, so it can be
  // called on every frame.
  if (leaving && mainSet && !mainSet->shiftRunning) mainSet->FadeOut(-1);
}

void CHogGame::UpdateIdleHint(double dt, bool allowed, const char* file) {
  if (idleTimer < 0) return;
  idleTimer += dt;
  if (hint) idleTimer = 0;
  // While not allowed the timer still counts, so an overdue hint opens on the first allowed frame.
  // Setting -1 afterwards keeps it from reopening until other code restarts the timer.
  if (idleTimer > 20 && !hint && allowed) {
    OpenHint(file, 0);
    idleTimer = -1;
  }
}

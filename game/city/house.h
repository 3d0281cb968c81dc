// CHouse: the city behind the main menu and every game. One full-screen
// picture set, "graph\city\city.xml", at z 5, whose elements change look as
// the player wins match-3 levels, plus the weather (rain, aurora).
//
//   g_House = new CHouse();
//   g_House->Load(listener);          // the set, "graph\city\changes.xml", the aurora
//   g_House->RefreshElements();       // before/after looks from the profile
//   every frame: g_House->Update(dt); // the set draws itself and calls Render after its elements
//   after a won level: if (int c = g_House->FindChangeByLevel(level)) g_House->StartChange(c);
//
// A city change is played as a show: each of its trails is shot, at its
// time after the change's start, as a glowing flying trail from outside the
// screen to its first element (or its own x, y). Where it lands the trail's
// elements flash (or fade) into their "after" look or out of their "before"
// look, the city shakes, and a star burst and a spark burst go off. When
// the last trail's bursts have died the change is finished and its story
// scene (when_ready) opens in the game host.
//
// Element ids the city file must keep: 1..3 fair-weather elements, 50 the
// rain's particle element, 61 dry-weather and 62 rain-only elements,
// 100..29999 change elements (see CHouseChanges), 153 always fades plainly,
// 550 flashes only while invisible, 2450 and 2451 govern the aurora.
//
// It reads and writes the current profile through g_ProfileManager (none:
// level 1, dry, not completed) and reaches the game host through
// g_HouseHost (none: no story scene opens, no game counts as open).
//
// What it does NOT do: no input, no music; it never deletes itself.
#pragma once

#include <memory>
#include <vector>

#include "framework/effects/lightning_params.h"
#include "game/city/house_changes.h"
#include "gui/message.h"

class CPicturesSet;
class CFlyingTrail;
class CParticleSystem;
class CBeamParticleSystem;
class CLightning;
class CSoundSample;
struct PsParam;
struct BpsParam;

// What the city asks of the game host; the host registers itself in
// g_HouseHost while it lives.
class IHouseHost {
 public:
  virtual ~IHouseHost() = default;
  // A match-3 level, solitaire, hidden-object or find-the-difference game is open.
  virtual bool IsGameOpen() const = 0;
  // Creates a story scene, makes it the host's, and shows `name` in it.
  virtual void OpenStoryScene(const char* name) = 0;
};

// Set by CMainMenu::Init, cleared by that host's destructor; null while no host exists.
extern IHouseHost* g_HouseHost;

// One shot trail of the running show.
struct CHouseMorphTrail {
  CHouseMorphTrail();
  ~CHouseMorphTrail();
  CHouseMorphTrail(const CHouseMorphTrail&) = delete;
  CHouseMorphTrail& operator=(const CHouseMorphTrail&) = delete;

  std::unique_ptr<CFlyingTrail> trail;        // with its emitter
  std::unique_ptr<CParticleSystem> sparks;    // null until landing
  std::unique_ptr<CBeamParticleSystem> star;  // null until landing
  int slot = 0;                               // index in its change's trails
  int firstObjectId = 0;
  bool landingHandled = false;
  // The change that shot it: a change started while this one flies must
  // not get this trail's elements.
  int change = 0;
};

class CHouse : public CMessage {
 public:
  static constexpr int kZ = 5;
  static constexpr double kShakeStart = 25.132742;  // 8 pi in single precision
  static constexpr int kCompletedShows = 28;

  CHouse();
  ~CHouse() override;
  CHouse(const CHouse&) = delete;
  CHouse& operator=(const CHouse&) = delete;

  void OnMessage(int, CPicturesSet*) override {}

  void Load(CMessage* listener);
  void RefreshElements();
  void Update(double dt);
  void Render();
  static void RenderCallback();

  void StartChange(int change);
  bool IsMorphing() const { return runningChange != 0; }
  int FindChangeByLevel(int level) const;
  int GetLevelsToNextChange() const;
  const char* GetNextChangeTitle() const;
  void ToggleRain();
  void StopWeather();

  // The smaller alpha of the aurora's two elements (0 without a set).
  double AuroraAlpha() const;

  std::unique_ptr<CPicturesSet> set;
  CMessage* listener = nullptr;  // a view: the game screen that loaded the city
  int lastFinishedChange = 0;
  CHouseChanges changes;
  std::vector<std::unique_ptr<CHouseMorphTrail>> morphTrails;  // in launch order
  double morphTime = 0;
  int runningChange = 0;
  // Shared from the resource cache, and the samples from the sound manager.
  PsParam* trailParticles = nullptr;
  PsParam* landingSparks = nullptr;
  BpsParam* landingStar = nullptr;
  double shakePhase = 0;
  CSoundSample* hitSound = nullptr;
  CSoundSample* shootSound = nullptr;
  CSoundSample* rainSound = nullptr;
  CSoundSample* rainFadeInSound = nullptr;
  int rain = 0;
  int appliedRain = -1;
  bool rainJustStarted = false;
  CLightningParams auroraParams;
  std::unique_ptr<CLightning> aurora[2];

 private:
  void Launch(int slot);
  void Land(CHouseMorphTrail& m);
  void UpdateMorphTrails(double dt);
  void ApplyWeather();
  CParticleSystem* RainEmitter();
};

// Set by CGame::Init, deleted and cleared by CGame::DeleteScreens (its destructor, a restart); null outside the game screen.
extern CHouse* g_House;

// CHogGame: what the two picture-hunting side games (CHog, CFtd) share: the
// main set and the completion dialog, the owner to tell at the end, the hint
// button with its flight, the hint bubbles, the sounds, and the way out
// (slide out, then fade out, then the owner's finish notice).
//
//   class CHog : public CHogGame { ... };
//   Start:  OpenMainSet("dialogs\\hog.xml"); ...layout...; SetUpHintButton(0, &CHog::RenderCallback);
//           LoadSamples();
//   frame:  hintButton.UpdateCharge(...); hintButton.UpdateFlight(...); ...;
//           LeaveOnceSlidOut(); UpdateIdleHint(dt, allowed, file);
//
// What it does NOT do: no objects, no hit testing, no rules of either game;
// it never sends the finish notice itself.
#pragma once

#include <memory>

#include <string>

#include "game/hog/hog_hint_button.h"
#include "gui/message.h"

class CTexture;
class CHint;
class CSoundSample;
struct BpsParam;

class CHogGame : public CMessage {
 public:
  static constexpr int kZ = 125;
  static constexpr int kCompletionZ = 130;
  static constexpr int kHintBeamId = 931;
  // Buttons: the completion dialog's one, and the main set's skip and hint.
  static constexpr int kCompleteOk = 1, kSkipButton = 3, kHintButton = 4;

  CHogGame();
  ~CHogGame() override;
  CHogGame(const CHogGame&) = delete;
  CHogGame& operator=(const CHogGame&) = delete;

  std::unique_ptr<CPicturesSet> mainSet;
  std::unique_ptr<CPicturesSet> completeSet;  // null until shown
  CMessage* owner = nullptr;
  std::unique_ptr<CHint> hint;
  int level = 1;
  double doneTimer = 0;  // seconds since everything was found
  bool leaving = false;  // the main set fades out once its slide-out stops
  bool skipped = false;  // read by the host
  CTexture* background = nullptr;
  BpsParam* openBeam = nullptr;  // "hog\open.psb", shared from the cache
  CHogHintButton hintButton;
  double idleTimer = 0;  // seconds without a find; -1: off
  double slideInTimer = 0;
  CSoundSample* sndOpen = nullptr;
  CSoundSample* sndFalse = nullptr;
  CSoundSample* sndTrail = nullptr;
  CSoundSample* sndTrailFinish = nullptr;
  CSoundSample* sndFanfare = nullptr;
  CSoundSample* sndCanUseHint = nullptr;

 protected:
  // "<folder>\<level>\<name>" from the cache; null for an empty name.
  static CTexture* LoadPicture(const char* folder, int level, const std::string& name);
  // The main set at depth 125, fading in with its sliding elements at
  // their start; takes the opening-beam parameters.
  void OpenMainSet(const char* file);
  // The arrival beam 931 on the given layer, a full charge, sparkle 7 lit,
  // the flight's parameters and the render callback.
  void SetUpHintButton(int beamLayer, void (*renderCallback)());
  void LoadSamples();
  void OpenCompletion();
  void OpenHint(const char* file, int kind);
  // A flight to the centre of the picture at (xh, yh).
  void PointHintAt(const CTexture* picture, int xh, int yh);
  // The miss sound, unless the hint flight is sounding.
  void PlayMiss();
  void StartLeaving();
  void LeaveOnceSlidOut();
  // The stuck hint after 20 s without a find, while `allowed`; held at 0
  // while any hint shows.
  void UpdateIdleHint(double dt, bool allowed, const char* file);
};

// CHog: the hidden-object game. A scene fills the screen; the objects to
// find are separate pictures drawn into it, and a bar at the top shows a
// pale icon of each. A press finds an object where its own pixels are drawn
// (see hog_hit_test.h); the found object turns into its "open" picture,
// swells once and flies into its place in the bar. A hint button (see
// hog_hint_button.h) points at a random object still hidden; a skip button
// ends the game. When all are found a fanfare plays and, half a second
// later, the completion dialog opens; once it closes the game slides out,
// fades out and tells its owner MSG_HOG_DONE.
//
//   hog = new CHog();
//   hog->Start(this, level);          // "dialogs\hog.xml" + layout `level` of "hog\layouts.xml"
//   input:  hog->OnClick(x, y);       // every mouse press, whatever set is on top
//   frame:  hog->Update(dt);
//   OnMessage(MSG_HOG_DONE, nullptr): bool skipped = hog->skipped; delete hog;
//
// Element ids of the main set for object i (i < 20): 110 + i its icon,
// 130 + i the hidden picture, 150 + i the open picture and 170 + i the lit
// icon (both from the find on), 190 + i the opening beam, 230 + i the
// sparkle where it lands. The dialog file supplies 3 (skip), 4 to 8 (the
// hint button and its bar), 35 to 37 (the final sparkles), 38 (coins) and
// 100 (the scene picture).
//
// Level 1 teaches: a kind-1 hint asks for the third object, and only that
// one can be found while it shows; after 20 s without a find a kind-0 hint
// suggests the hint button.
//
// A level without a readable layout plays as a game without objects: it
// ends at once.
//
// What it does NOT do: no drawing of its own except the hint flight (the
// set draws the rest), no profile changes other than counting a completed
// game. At most one CHog exists at a time (g_Hog).
#pragma once

#include "game/hog_hint_button.h"
#include "gui/message.h"

class CTexture;
class CTrail;
class CHint;
class CSoundSample;
struct BpsParam;

class CHog : public CMessage {
 public:
  static constexpr int kSlots = 30;
  static constexpr int kZ = 125;
  static constexpr int kCompletionZ = 130;

  enum State { kUnused = 0, kHidden = 1, kOpening = 2, kHiding = 3, kSwelling = 4, kFlying = 5 };

  struct Picture {
    CTexture* hidden = nullptr;
    CTexture* open = nullptr;
    CTexture* icon = nullptr;
    int x = 0, y = 0;
    int xh = 0, yh = 0;
    int hx = 0, hy = 0;
  };
  struct PictureState {
    int state = kUnused;
    double timer = 0;
    CTrail* flight = nullptr;
  };

  CHog() = default;
  ~CHog() override;
  CHog(const CHog&) = delete;
  CHog& operator=(const CHog&) = delete;

  void Start(CMessage* owner, int level);
  void LoadLayout(int level);
  void OnClick(double x, double y);
  void Update(float dt);
  void OnMessage(int id, CPicturesSet* sender) override;
  static void RenderCallback();

  CPicturesSet* mainSet = nullptr;
  CPicturesSet* completeSet = nullptr;
  CMessage* owner = nullptr;
  int level = 1;
  double doneTimer = 0;
  bool leaving = false;
  CTexture* background = nullptr;
  double iconAlpha = 0.5;
  Picture pictures[kSlots];
  int pictureCount = 0;
  PictureState states[kSlots];
  BpsParam* openBeam = nullptr;
  CHogHintButton hintButton;  // the charge, the flight and its parameters
  double idleTimer = 0;       // -1: off
  CSoundSample* sndOpen = nullptr;
  CSoundSample* sndFalse = nullptr;
  CSoundSample* sndTrail = nullptr;
  CSoundSample* sndTrailFinish = nullptr;
  CSoundSample* sndFanfare = nullptr;
  CSoundSample* sndCanUseHint = nullptr;
  CSoundSample* sndClick = nullptr;
  CHint* hint = nullptr;
  bool firstUpdateDone = false;
  double slideInTimer = 0;
  bool skipped = false;
  // The completion has been counted and celebrated; guards against a frame
  // of zero length repeating it.
  bool completionCounted = false;

 private:
  void OpenPicture(int i);
  void UseHint();
  void UpdatePicture(int i, double dt);
};

extern CHog* g_Hog;

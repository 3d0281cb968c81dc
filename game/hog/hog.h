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
//   hog = std::make_unique<CHog>();
//   hog->Start(this, level);          // "dialogs\hog.xml" + layout `level` of "hog\layouts.xml"
//   input:  hog->OnClick(x, y);       // every mouse press, whatever set is on top
//   frame:  hog->Update(dt);
//   OnMessage(MSG_HOG_DONE, nullptr): bool skipped = hog->skipped; hog.reset();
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

#include <memory>

#include "game/hog/hog_game.h"

class CTexture;
class CTrail;
class CSoundSample;

class CHog : public CHogGame {
 public:
  static constexpr int kSlots = 30;

  enum State { kUnused = 0, kHidden = 1, kOpening = 2, kHiding = 3, kSwelling = 4, kFlying = 5 };

  struct Picture {
    // Taken from the resource cache; the game's destructor releases them.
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
    std::unique_ptr<CTrail> flight;  // from the find until it reaches the bar
  };

  CHog();
  ~CHog() override;

  void Start(CMessage* owner, int level);
  void LoadLayout(int level);
  void OnClick(double x, double y);
  void Update(float dt);
  void OnMessage(int id, CPicturesSet* sender) override;
  static void RenderCallback();

  double iconAlpha = 0.5;
  Picture pictures[kSlots];
  int pictureCount = 0;
  PictureState states[kSlots];
  CSoundSample* sndClick = nullptr;  // the sound manager's
  bool firstUpdateDone = false;
  // The completion has been counted and celebrated; guards against a frame
  // of zero length repeating it.
  bool completionCounted = false;

 private:
  void OpenPicture(int i);
  void UseHint();
  void UpdatePicture(int i, double dt);
};

// Set by CHog::LoadLayout (from Start), cleared by that game's destructor; null while no hidden-object game runs.
extern CHog* g_Hog;

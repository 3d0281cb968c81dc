// CFtd: the find-the-difference game. The same scene stands twice side by
// side, the right copy 512 pixels further right; each difference is an
// object picture that stands in the left scene and is missing from the
// right. A press on either place finds it: a beam plays for a second, then
// the object fades out of the left half (left press) or into the right one
// (right press), so that both halves agree. A counter (element 39) shows
// how many remain. The hint button, the hint flight and the way out work as
// in the hidden-object game (see hog_hint_button.h); the completion dialog
// opens as soon as the last difference is found, and when it has closed the
// game slides out, fades out and tells its owner MSG_FTD_DONE.
//
//   ftd = std::make_unique<CFtd>();
//   ftd->Start(this, level);          // "dialogs\ftd.xml" + layout `level` of "ftd\layouts.xml"
//   input:  ftd->OnClick(x, y);       // every mouse press, whatever set is on top
//   frame:  ftd->Update(dt);
//   OnMessage(MSG_FTD_DONE, nullptr): bool skipped = ftd->skipped; ftd.reset();
//
// Element ids for picture i (i < 20): 130 + i the picture in the left half,
// 150 + i its copy in the right half (hidden until found, unless a coin),
// 190 + i and 210 + i the beams of the two places. Coin pictures stand in
// both halves, can be pressed like a difference, but never count, never
// end the game and are never a hint's target.
//
// Level 1 opens a tutorial bubble 1.5 s in and a stuck bubble after 20 s
// without a find, both only while the player's hints are on.
//
// A level without a readable layout plays as a game without differences:
// it ends at once.
//
// What it does NOT do: no coin rewards (nothing in the game starts them),
// no drawing of its own except the hint flight. At most one CFtd exists at
// a time (g_Ftd).
#pragma once

#include "game/hog/hog_game.h"

class CTexture;

class CFtd : public CHogGame {
 public:
  static constexpr int kSlots = 30;
  static constexpr int kHalf = 512;  // x of the right copy relative to the left

  enum State { kUnused = 0, kHidden = 1, kFound = 2, kChanging = 3, kChanged = 4, kDone = 5 };

  struct Picture {
    bool coin = false;
    CTexture* hidden = nullptr;
    CTexture* open = nullptr;  // coin pictures only; never shown
    int xh = 0, yh = 0;
  };
  struct PictureState {
    int state = kUnused;
    double timer = 0;
    bool left = false;  // the press was on the left copy
  };

  CFtd() = default;
  ~CFtd() override;

  void Start(CMessage* owner, int level);
  void LoadLayout(int level);
  void OnClick(double x, double y);
  void Update(float dt);
  void OnMessage(int id, CPicturesSet* sender) override;
  static void RenderCallback();

  Picture pictures[kSlots];
  int pictureCount = 0;
  PictureState states[kSlots];
  bool ended = false;  // all found or skipped: hint and skip are refused

 private:
  void UseHint();
};

// Set by CFtd::LoadLayout (from Start), cleared by that game's destructor; null while no find-the-difference game runs.
extern CFtd* g_Ftd;

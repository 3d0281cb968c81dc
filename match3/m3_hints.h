// CM3Hints: the match-3 board explaining itself through hint bubbles.
//
// Two kinds of hint. Timed checkpoints come from "Hints\checkpoints.xml":
// per level file, hints due some seconds into the level, maybe repeating,
// waiting for items, cells or Zhuks of the board to be there (or to change
// or vanish), possibly chained after one another, and cutting holes in the
// bubble's dimming picture over the cells they talk about. Tutorial hints
// appear the first time a situation occurs (two coin halves one swap apart,
// a key one swap from its lock, a drop above a coin mould or a jar, a dice
// bonus, a swap tried through a wall, the torches about to go); a bit in the
// player's profile keeps each from coming again. While the player has hints
// switched off nothing is shown.
//
//   board.hints->LoadCheckpoints();   // after the level file (CM3::LoadLevel)
//   board.hints->RefreshCellIds();    // once the items exist (CM3::CreateItems)
//   every frame: board.hints->Update(dt);
//   the rules call the tutorial checks where their situation may arise.
//
// The bubble itself is the board's (`CM3::hint`), listened to by the board;
// a new bubble replaces a shown one. Holes cut into a bubble's picture are
// put back when the bubble goes (CM3::CloseHint), so a picture shared by
// several bubbles never keeps the holes of an earlier one.
//
// What it does NOT do: it never decides when the board's input is blocked
// and never deletes a bubble behind the board's back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CM3;
class CTexture;

// One thing a checkpoint looks at: the item or the Zhuk that stood in a cell
// when the level started (followed by its id wherever it goes), or the cell.
struct CM3CellRef {
  int column = 0, row = 0;
  bool isItem = false, isCell = false, isZhuk = false;
  int id = -1;       // the item's serial id, or the Zhuk's id, at the start
  int onChange = 0;  // the checkpoint waits for it to change or vanish
  bool found = false;
  int foundColumn = -1, foundRow = -1;
};

// One timed hint of a level. Times are whole seconds of the hint timer.
struct CM3Checkpoint {
  std::vector<CM3CellRef> references;
  int Num = 0;
  int TimeFromStart = 0;
  int RepeatingPeriod = 0;  // 0: shown once
  std::string fname;        // the bubble's file; empty: a silent checkpoint
  bool disabled = false;
  int nextDue = 0;
  int NeedAll = 0;
  int HintMask = 0;    // the bubble element holes are cut in; 0: none
  int NumToStart = 0;  // the Num that must be done with first; 0: none
  int lastShown = 0;   // when shown or given up; 0: never
  int HelpPageAfterHint = 0;
};

class CM3Hints {
 public:
  // The profile's hint-status bits the tutorial hints use.
  static constexpr int kDiceBit = 2, kCoinHalvesBit = 5, kKeyBit = 6, kDropBit = 7, kWallBit = 8;
  static constexpr int kTorchesLevel = 107;  // the level file that announces the torches' end
  static constexpr int kFnameMax = 99;

  explicit CM3Hints(CM3& board) : board_(board) {}

  // Reads this level file's checkpoints; nothing while hints are off.
  void LoadCheckpoints();
  // Takes the ids of the items and Zhuks the checkpoints name; nothing while
  // hints are off.
  void RefreshCellIds();
  void Reset();
  void Update(double dt);
  // After every accepted swap: the tutorial's coin hint; a kind-1 bubble goes.
  void OnSwapDone();
  void ResetIdleTimer() { idleTimer = 0; }

  // --- tutorial checks; each true when it showed (or, hints off, noted) its hint ---
  // After every coin pass.
  bool CheckCoinHalvesHint();
  // A key at (x, y) has finished a slide.
  bool CheckKeyHint(int x, int y);
  // Every update of a drop at (x, y).
  bool CheckKapljaHint(int x, int y);
  // A bonus at (x, y) has finished its creation.
  bool CheckBonusHint(int x, int y, int bonusKind);
  // A swap was refused by a wall while the board asked for the hint.
  bool ShowThroughWallHint();
  // Whether the torches may go now; on the torches level the bubble that
  // announces it comes first.
  bool CheckTorchesHint();
  // The pointing bubble at a cell's screen position with one of its texts
  // shown; `hole` cuts the cell out of the dimming picture.
  bool ShowPositionedHint(int x, int y, int textElement, bool hole);

  // Puts back the pixels the holes of the shown bubble took.
  void RestoreHoles();

  std::vector<CM3Checkpoint> checkpoints;
  bool torchesHintShown = false;
  double idleTimer = 0;
  int coinHintsShown = 0;
  bool idsReady = false;
  double hintTimer = 0;

 private:
  struct Hole {
    CTexture* picture;
    int x0, y0, x1, y1;
    std::vector<std::uint32_t> pixels;
  };
  struct Rect {
    int x0, y0, x1, y1;
  };

  bool HintsOff() const;
  // No bubble, help pages, menu or skip dialog in the way.
  bool BubbleMayOpen(bool needsHelpClosed, bool needsSkipClosed) const;
  // A new bubble in place of a shown one; false when its file cannot be read.
  bool Open(const char* file, int helpPage);
  void CutHoles(int elementId, const std::vector<Rect>& rects);
  // A tutorial situation found: its bit is set and, hints on, the pointing
  // bubble shows at the cell.
  bool Found(int bit, int x, int y, int text, bool hole);
  bool Evaluate(CM3Checkpoint& c, int index);

  CM3& board_;
  std::vector<Hole> holes_;
};

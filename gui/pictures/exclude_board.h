// IExcludeBoard: what a picture set needs of the running match-3 board to
// cut "Exclude" holes given as board-cell ranges ("cx", "cy").
//
// The board registers itself while it exists and clears the pointer when it
// goes; files with cell ranges are read only while a board exists. Without
// one such a hole is skipped with a log line.
//
//   g_ExcludeBoard = this;       // in the board's start
//   g_ExcludeBoard = nullptr;    // in its destructor
//
// What it does NOT do: it holds no state of its own.
#pragma once

class IExcludeBoard {
 public:
  virtual ~IExcludeBoard() = default;
  // A single number gives from = to = it (false); "a-b" gives a and b (true).
  virtual bool ParseIntRange(int* from, int* to, const char* text) const = 0;
  // The top-left corner of board cell (x, y) in game space.
  virtual void CellToScreen(int x, int y, double* px, double* py) const = 0;
  virtual int CellWidth() const = 0;
  virtual int CellHeight() const = 0;
};

// Set by CM3::Start, cleared by its destructor; null when no board is open.
extern IExcludeBoard* g_ExcludeBoard;

// The lab's bots: the swaps the board accepts now, and the greedy and random choices among them.
#include "tools/m3lab/lab_bot.h"

#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"

namespace {

int CellsRemoved(CM3& board, int x1, int y1, int x2, int y2) {
  M3Snapshot snap;
  board.SnapshotItems(snap);
  std::swap(snap[M3Index(x1, y1)], snap[M3Index(x2, y2)]);
  M3Mask mask = {};
  if (board.FindMatches(snap, mask) == 0) return 0;
  int n = 0;
  for (std::uint8_t m : mask) n += m != 0;
  return n;
}

// The colour at (x, y) once the figures of (x1, y1) and (x2, y2) have
// changed places; -1 for anything but a figure.
int ColourAfterSwap(const CM3& board, int x, int y, int x1, int y1, int x2, int y2) {
  if (x == x1 && y == y1) x = x2, y = y2;
  else if (x == x2 && y == y2) x = x1, y = y1;
  const CM3Cell* c = board.CellAt(x, y);
  return c ? c->GetItemColor() : -1;
}

// Cells of one colour in a row with (x, y), along one axis, after the swap.
bool ColourRunOfThree(const CM3& board, int x, int y, int dx, int dy, int x1, int y1, int x2, int y2) {
  const int colour = ColourAfterSwap(board, x, y, x1, y1, x2, y2);
  int run = 1;
  for (int step = 1; step <= 2 && ColourAfterSwap(board, x + step * dx, y + step * dy, x1, y1, x2, y2) == colour;
       ++step)
    ++run;
  for (int step = 1; step <= 2 && ColourAfterSwap(board, x - step * dx, y - step * dy, x1, y1, x2, y2) == colour;
       ++step)
    ++run;
  return run >= 3;
}

// Two figures at rest make a line only through one of their new cells: a
// window of three of that cell's colour along its row or column. Colours
// alone cannot make a line that the board would refuse to see here (walls,
// fog, arrows only take lines away), so without such a run the swap makes
// none. This spares the board's line search for nearly every pair and
// never skips a line.
bool MayMakeLine(const CM3& board, int x1, int y1, int x2, int y2) {
  for (const int* p : {&x1, &x2}) {
    const int x = *p, y = p == &x1 ? y1 : y2;
    if (ColourRunOfThree(board, x, y, 1, 0, x1, y1, x2, y2) || ColourRunOfThree(board, x, y, 0, 1, x1, y1, x2, y2))
      return true;
  }
  return false;
}

void Consider(CM3& board, int x1, int y1, int x2, int y2, std::vector<LabMove>* out) {
  if (!board.CanSwap(x1, y1, x2, y2)) return;
  const CM3Cell* a = board.CellAt(x1, y1);
  const CM3Cell* b = board.CellAt(x2, y2);
  if (a->GetItemType() == CM3Item::Standart && b->GetItemType() == CM3Item::Standart) {
    // Two figures: the board accepts their swap for a line and nothing else.
    if (a->GetItemColor() == b->GetItemColor() || !MayMakeLine(board, x1, y1, x2, y2)) return;
    const int cells = CellsRemoved(board, x1, y1, x2, y2);
    if (cells > 0) out->push_back({x1, y1, x2, y2, cells});
    return;
  }
  if (!board.WouldSwapMatch(x1, y1, x2, y2)) return;
  out->push_back({x1, y1, x2, y2, CellsRemoved(board, x1, y1, x2, y2)});
}

}  // namespace

// Asked only of a board at rest: there no line is ready, so any line after
// a swap runs through one of the two cells.
std::vector<LabMove> LabPossibleMoves(CM3& board) {
  // CanSwap takes the request of the through-the-wall hint; a question
  // asked by the lab must not use up the player's.
  const bool request = board.wallHintRequest;
  board.wallHintRequest = false;
  std::vector<LabMove> moves;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x + 1 < kM3Columns; ++x) Consider(board, x, y, x + 1, y, &moves);
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y + 1 < kM3Rows; ++y) Consider(board, x, y, x, y + 1, &moves);
  board.wallHintRequest = request;
  return moves;
}

std::uint64_t LabPicker::Next() {
  // splitmix64: small, and the same numbers on every machine.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int LabPicker::Pick(const std::vector<LabMove>& moves) {
  if (moves.empty()) return -1;
  if (bot_ == LabBot::Greedy) {
    int best = 0;
    for (size_t i = 1; i < moves.size(); ++i)
      if (moves[i].cells > moves[static_cast<size_t>(best)].cells) best = static_cast<int>(i);
    return best;
  }
  if (bot_ == LabBot::Random) return static_cast<int>(Next() % moves.size());
  return -1;
}

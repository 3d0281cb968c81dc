// The level lab's players: the swaps the board would accept right now, in
// the board's own possible-move order (every horizontal pair, rows 0 to 15
// and in each columns 0 to 17; then every vertical pair, columns 0 to 18 and
// in each rows 0 to 14), and the choice of one of them.
//
//   std::vector<LabMove> moves = LabPossibleMoves(board);
//   LabPicker picker(LabBot::Greedy, 1);
//   int i = picker.Pick(moves);           // -1 when there is none
//
// A move is a swap the board allows (CM3::CanSwap) and accepts
// (CM3::WouldSwapMatch): a line, a bonus, a key beside its coin, two coin
// halves or a drop onto its target. Its worth is the number of cells its
// lines remove at once. Ask it of a board at rest (LabRun::AtRest): with no
// line ready, a swap of two figures is tried only where a line can form.
//
// What it does NOT do: it never changes the board (the asking leaves the
// board's wall-hint request as it found it) and never draws from the
// engine's generator; the random player has a generator of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/m3lab/lab_options.h"

class CM3;

struct LabMove {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int cells = 0;  // cells in the lines the swap makes
};

std::vector<LabMove> LabPossibleMoves(CM3& board);

class LabPicker {
 public:
  LabPicker(LabBot bot, std::uint64_t seed) : bot_(bot), state_(seed) {}
  // Greedy: the first of the moves that remove the most cells. Random: one
  // drawn uniformly. None (and Off): -1.
  int Pick(const std::vector<LabMove>& moves);

 private:
  std::uint64_t Next();
  LabBot bot_;
  std::uint64_t state_;
};

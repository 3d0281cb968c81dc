// What stands on the board, counted by class: every item kind with its own
// kinds (coins by kind, stones set or loose, bonuses by kind, a barrel with
// or without its shield), what lies over a cell (ice, chains, both fogs,
// bomb-button and toggle spaces, fire, Zhuks by kind), the walls by type,
// the bonuses a big match is forming, and what the trunks have let out.
// A run keeps, for each class, the most it saw at one time (--seen).
//
//   LabCensus seen;
//   every frame: seen.Take(board);
//   seen.most  // "coin_dusty" -> 4, "wall_stone" -> 3, ...
//
// What it does NOT do: it never changes the board, and names only what is
// there: a class never seen has no entry.
#pragma once

#include <map>
#include <string>

class CM3;

// The classes on the board right now, each with how many there are.
std::map<std::string, int> LabBoardCensus(const CM3& board);

struct LabCensus {
  std::map<std::string, int> most;
  void Take(const CM3& board);
};

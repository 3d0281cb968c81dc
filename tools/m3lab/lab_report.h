// What the level lab prints: the board as rows of letters, a hash over the
// state of every cell, and the one JSON object of a run.
//
//   LabOutcome out = ...;            // filled by the run
//   std::string json = LabJson(out); // one line, ends with '\n'
//
// Letters: a lowercase letter per standard figure kind (a = the level's
// first "Item" element), '$' a coin, 'D' a dice bonus, the other items and
// bonuses an uppercase letter of the table of LabBoardLegend, '_' a cell with
// nothing in it, '.' no cell.
//
// What it does NOT do: it never changes the board; the same board state
// always gives the same rows and the same hash, on every machine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CM3;

// The rows of the bounding box of the level's cells, the smallest row first.
std::vector<std::string> LabBoardRows(const CM3& board);
// 64-bit FNV-1a over every position's cell, item kind, colour and state, in
// board order.
std::uint64_t LabBoardHash(const CM3& board);
// The letter table for --help, one "X  what" line per entry.
std::string LabBoardLegend();

struct LabOutcome {
  int level = 0;
  int seed = 0;
  std::string result;  // "won", "lost" or "running"
  std::int64_t frames = 0;
  double gameSeconds = 0;
  int moves = 0;
  std::uint64_t draws = 0;
  std::uint32_t rngState = 0;
  int possibleMoves = 0;
  std::uint64_t boardHash = 0;
  std::map<std::string, int> sounds;
  bool withHints = false;
  std::vector<std::string> hints;  // the hint bubbles' files, in the order they opened
  bool withSeen = false;
  std::map<std::string, int> seen;  // class -> the most at one time (lab_census.h)
  bool withBoard = false;
  std::vector<std::string> board;
};

std::string LabJson(const LabOutcome& out);

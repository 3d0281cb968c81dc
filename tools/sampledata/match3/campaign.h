// The sample campaign: the order of play (match-3 levels with a side game
// now and then), the match-3 levels drawn as letters, and the city change
// each won level unlocks. The level table, the level files, the hint
// checkpoints and the city's changes are all written from these tables, so
// they cannot disagree.
//
// Letters of a level drawing (a level may add its own):
//   ' ' a hole          o a figure of any colour   1-6 a figure of that colour
//   c d l p n f ( ) z   coins: plain, dusty, locked, shape, stoned, frozen,
//                       left half, right half, with a beetle
//   k key   w drop   L leaves   B barrel   S set stone   R loose stone
//   T torch   D dynamite   r rocket   * star   X dynamite box   ? dice
//   @ static bomb   i iced figure   h chained figure   g fogged figure
//   b figure under black fog   Q trunk (its contents on its top-left cell)
//   V bottle (two cells, one above the other)
#pragma once

#include <string>
#include <vector>

namespace sampledata {

// One cell's attributes beyond its letter (walls, trunk contents, regions).
struct CellNote {
  int x, y;
  std::string attributes;  // e.g. "RightWall=\"1\""
};

// A checkpoint hint of a level: a bubble shown after `time` seconds of play,
// pointing at the cells or items given (a hole is cut for them).
struct LevelHint {
  std::string name;   // bubble file "Hints\<name>.xml"
  std::string title;  // the bubble's first line
  std::string text;   // and the rest
  int time = 2;
  std::string references;  // <Item/> and <Cell/> elements of the checkpoint
  int helpPage = 0;        // the page the help button opens after it
  int repeat = 0;          // seconds between repeats, 0 once
  int after = 0;           // shown after the checkpoint with this number
};

struct M3Level {
  int file;  // "level\%03d.xml"
  int time, moves;
  int colours;         // figure kinds, the first of the six gems
  bool arrow = false;  // the arrow figure joins the kinds
  std::vector<std::string> rows;
  std::vector<std::pair<char, std::string>> letters;  // this level's own letters
  std::vector<CellNote> notes;
  std::vector<LevelHint> hints;
  std::string introduces;  // what the player meets here first
};

enum class EntryKind { Match3, Solitaire, Hog, Ftd };

struct CampaignEntry {
  EntryKind kind;
  int number;      // match-3: index into M3Levels(); side games: layout number
  int change = 0;  // the city change this entry unlocks when won (match-3 only)
};

const std::vector<M3Level>& M3Levels();
const std::vector<CampaignEntry>& Campaign();

}  // namespace sampledata

// The level table: the fixed order in which the game's tasks follow each
// other, read from "level\\levels.xml". Each "Levels" group lists its entries
// in order: a match-3 "Level" always takes a place; "Solitaire", "Mahjong",
// "Hog" and "Ftd" take one only with a non-zero "number"; other elements are
// passed over.
//
//   LevelEntry table[kMax];
//   const int count = ReadLevelTable(table, kMax);   // 0, logged, when unreadable
//
// What it does NOT do: it keeps no state; the profile manager holds the table
// and answers which entry a player is at.
#pragma once

// The kind of a level-table entry, named after its element in the level file.
enum LevelKind {
  LEVEL_MATCH3 = 0,     // "Level"
  LEVEL_SOLITAIRE = 1,  // "Solitaire"
  LEVEL_MAHJONG = 2,    // "Mahjong": there is no such game; the host skips it
  LEVEL_HOG = 3,        // "Hog": a hidden-object scene
  LEVEL_FTD = 4,        // "Ftd": a find-the-difference picture
};

struct LevelEntry {
  int kind = LEVEL_MATCH3;
  // Match-3: the running count of match-3 entries, 1 for the first.
  // Other kinds: the entry's "number" attribute.
  int number = 0;
  // Match-3: the entry's "number" attribute (0 when absent); else 0.
  int extra = 0;
};

// Reads the game's level file into table (at most capacity entries) and
// returns how many it holds; a missing or broken file logs a line and gives 0.
int ReadLevelTable(LevelEntry* table, int capacity);

// CHouseChanges: the thirty city changes of "graph\city\changes.xml" as plain
// records, and every question the game asks of them that needs no window:
// which change a won match-3 level unlocks, how far the next change is, which
// look (before or after) a city element shows, which element belongs to
// which change.
//
//   CHouseChanges ch;
//   ch.Read(text, [](int num, int level) { /* check the level */ });
//   int change = ch.FindByLevel(level);                 // 1-based, 0 for none
//   bool shown = ch.ElementShown(id, lastFinished);      // the look of element id
//
// Element ids of a change lie in startId .. startId + 99: offsets 0..49 are
// its "before" look, 50..99 its "after" look. The element search walks the
// records from the first and stops at the first startId of 0.
//
// What it does NOT do: no profile access (callers pass the current level and
// whether the game is completed), no drawing, no message boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct CHouseTrail {
  static constexpr int kMaxObjects = 20;
  static constexpr std::uint32_t kDefaultColour = 0x50DD70;

  bool active = false;    // the slot holds a trail of the file
  bool launched = false;  // shot during the running change
  double time = 0;        // seconds after the change's start
  int objectIds[kMaxObjects] = {};  // the first 0 ends the list
  std::uint32_t colour = kDefaultColour;  // 0x00RRGGBB
  int x = 0, y = 0;       // target; only used when both are non-zero
};

struct CHouseChange {
  static constexpr int kMaxTrails = 20;

  int level = 0;  // level-table position (1-based) that unlocks it; 0 = none
  CHouseTrail trails[kMaxTrails];
  std::string title;       // string-table key
  std::string when_ready;  // story scene to open once played; empty for none
  int startId = 0;         // first id of its 100 element ids; 0 ends the element search
};

class CHouseChanges {
 public:
  static constexpr int kCount = 30;
  static constexpr int kIdsPerChange = 100;
  static constexpr int kAfterOffset = 50;
  static constexpr int kFirstElementId = 100;
  static constexpr int kLastElementId = 29999;
  // A "level" of 200 in the file stands for "no level".
  static constexpr int kNoLevelMark = 200;

  // Empties every record.
  void Clear();
  // Parses the text of "graph\city\changes.xml" (single-byte encoding) into
  // the records, after emptying them. onLevel hears every change number and
  // level stored, in file order, so the caller can check the level. False
  // (records empty) when the text is null or does not parse.
  bool Read(const char* text, const std::function<void(int num, int level)>& onLevel);

  // Number (1-based) of the first change whose level equals level; 0 = none.
  int FindByLevel(int level) const;
  // The highest change number whose level lies below currentLevel; 0 = none.
  int LastFinished(int currentLevel) const;
  // Record index of the first change whose level is at least currentLevel; -1 = none.
  int NextIndex(int currentLevel) const;
  // Match-3 entries from currentLevel to the next change's level, both
  // included; isMatch3 tells the kind of a level-table position. 0 = none.
  int LevelsToNext(int currentLevel, const std::function<bool(int position)>& isMatch3) const;
  // Record index of the change that owns element id; -1 = none.
  int ChangeOfElement(int id) const;
  // Whether element id (100..29999) shows, with lastFinished changes played:
  // a "before" element until its change is played, an "after" one from then.
  bool ElementShown(int id, int lastFinished) const;

  CHouseChange& operator[](int index) { return m_changes[index]; }
  const CHouseChange& operator[](int index) const { return m_changes[index]; }

 private:
  CHouseChange m_changes[kCount];
};

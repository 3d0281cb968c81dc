// Reading "graph\city\changes.xml" and the questions asked of the city changes (by level, the next one, the last
// finished).
#include "game/city/house_changes.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/quarn.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

namespace {

// Turns the XML text into a fixed table of changes, stored at change number minus one, and answers
// questions from it. Read comes first and empties the table before filling it. A level of 0 marks
// a change without a level, which the level searches skip. They take the first or last match in
// table order, not the nearest level, so levels have to rise with the change number.
void Log(const char* format, int value) {
  if (quarn) quarn->System_Log(format, value);
}

bool Named(const TiXmlElement* e, const char* name) { return std::strcmp(e->Value(), name) == 0; }

void ReadTrail(const TiXmlElement* node, CHouseTrail* trail) {
  *trail = CHouseTrail();
  // Set only for trails found in the file; the city passes over the other slots.
  trail->active = true;
  xml::ReadReal(node, "time", &trail->time);
  xml::ReadHexColour(node, "color", &trail->colour);
  xml::ReadInt(node, "x", &trail->x);
  xml::ReadInt(node, "y", &trail->y);
  int k = 0;
  for (const TiXmlElement* o = node->FirstChildElement(); o; o = o->NextSiblingElement()) {
    if (!Named(o, "Object")) continue;
    int id = 0;
    xml::ReadInt(o, "id", &id);
    // The record has room for twenty; one more would have nowhere to go.
    if (k == CHouseTrail::kMaxObjects) {
      Log("changes.xml: object %d past the twentieth of its trail skipped", id);
      // Goes on instead of stopping, so each surplus object gets its own log line.
      continue;
    }
    trail->objectIds[k++] = id;
  }
}

}  // namespace

void CHouseChanges::Clear() {
  for (CHouseChange& c : m_changes) c = CHouseChange();
}

bool CHouseChanges::Read(const char* text, const std::function<void(int num, int level)>& onLevel) {
  Clear();
  if (!text) return false;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  // The table was cleared above, so unreadable text leaves it empty rather than holding old data.
  if (doc.Error()) return false;
  for (const TiXmlElement* list = doc.FirstChildElement(); list; list = list->NextSiblingElement()) {
    if (!Named(list, "ElementsList")) continue;
    for (const TiXmlElement* node = list->FirstChildElement(); node; node = node->NextSiblingElement()) {
      if (!Named(node, "Change")) continue;
      int num = 0;
      xml::ReadInt(node, "num", &num);
      if (num < 1 || num > kCount) {
        Log("changes.xml: change number %d is not from 1 to 30, skipped", num);
        continue;
      }
      // A number that comes twice writes into the same record: its trails replace the earlier ones
      // from the first slot on, and any beyond them stay.
      CHouseChange& change = m_changes[num - 1];
      int level = 0;
      if (xml::ReadInt(node, "level", &level) && level != kNoLevelMark) {
        change.level = level;
        if (onLevel) onLevel(num, level);
      }
      xml::ReadInt(node, "startId", &change.startId);
      xml::ReadText(node, "title", &change.title);
      xml::ReadText(node, "when_ready", &change.when_ready);
      int k = 0;
      for (const TiXmlElement* t = node->FirstChildElement(); t; t = t->NextSiblingElement()) {
        if (!Named(t, "Trail")) continue;
        if (k == CHouseChange::kMaxTrails) {
          Log("changes.xml: a trail past the twentieth of change %d skipped", num);
          break;
        }
        ReadTrail(t, &change.trails[k++]);
      }
    }
  }
  return true;
}

int CHouseChanges::FindByLevel(int level) const {
  for (int k = 0; k < kCount; ++k)
    if (m_changes[k].level != 0 && m_changes[k].level == level) return k + 1;
  return 0;
}

// The comparison is strict because the current level is not won yet: with levels 3, 7 and 12 and
// current level 7 the answer is change 1, and NextIndex gives index 1, the change at level 7.
int CHouseChanges::LastFinished(int currentLevel) const {
  int last = 0;
  for (int k = 0; k < kCount; ++k)
    if (m_changes[k].level != 0 && m_changes[k].level < currentLevel) last = k + 1;
  return last;
}

// Gives an index from 0, with -1 for none, unlike FindByLevel and LastFinished, which give numbers
// from 1.
int CHouseChanges::NextIndex(int currentLevel) const {
  for (int k = 0; k < kCount; ++k)
    if (m_changes[k].level != 0 && m_changes[k].level >= currentLevel) return k;
  return -1;
}

int CHouseChanges::LevelsToNext(int currentLevel, const std::function<bool(int position)>& isMatch3) const {
  const int k = NextIndex(currentLevel);
  if (k < 0) return 0;
  int count = 0;
  // Both ends count: from level 5 to a change at 7 it asks about 5, 6 and 7, and gives 2 if 6 is
  // not match-3.
  for (int position = currentLevel; position <= m_changes[k].level; ++position)
    if (isMatch3 && isMatch3(position)) ++count;
  return count;
}

int CHouseChanges::ChangeOfElement(int id) const {
  for (int k = 0; k < kCount; ++k) {
    const int start = m_changes[k].startId;
    // The first change without a startId ends the search, so changes with elements must fill the
    // table from number 1 without a gap.
    if (start == 0) return -1;
    if (start <= id && id <= start + kIdsPerChange - 1) return k;
  }
  return -1;
}

bool CHouseChanges::ElementShown(int id, int lastFinished) const {
  const int k = ChangeOfElement(id);
  if (k < 0) return false;
  const bool after = id - m_changes[k].startId >= kAfterOffset;
  // k counts from 0, so the change's number is k + 1: elements of change 3 show "before" while
  // lastFinished is 2 and "after" from 3 on.
  return lastFinished < k + 1 ? !after : after;
}

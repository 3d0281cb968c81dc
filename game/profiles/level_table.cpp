// The level table's reader: the entries of "level\\levels.xml" in order.
#include "game/profiles/level_table.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

namespace {

// Turns the level file's XML into an array of LevelEntry values for the caller. ReadLevelTable
// loads the text, parses it and walks the groups in document order, so an entry's place in the
// array is its place in the game. kSideKinds maps the element names of side tasks to their kinds,
// while match-3 levels are numbered by counting them.
const char kLevelFile[] = "level\\levels.xml";

struct KindName {
  const char* element;
  int kind;
};

// Side tasks take a place in the table only with a "number"; a match-3
// "Level" always does.
const KindName kSideKinds[] = {
    {"Solitaire", LEVEL_SOLITAIRE},
    {"Mahjong", LEVEL_MAHJONG},
    {"Hog", LEVEL_HOG},
    {"Ftd", LEVEL_FTD},
};

}  // namespace

int ReadLevelTable(LevelEntry* table, int capacity) {
  int count = 0;
  char* text = CResourceManager::LoadText(kLevelFile);
  if (!text) {
    quarn->System_Log("Levels: cannot read %s", kLevelFile);
    return 0;
  }
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  // The parser works on its own copy of the text, so the buffer can go before either way out
  // below.
  std::free(text);
  if (doc.Error() || !doc.FirstChildElement()) {
    quarn->System_Log("Levels: %s is not a level list", kLevelFile);
    return 0;
  }
  // Runs on across groups and side tasks: a Level, a numbered Hog and a Level give match-3 numbers
  // 1 and 2 at positions 1 and 3.
  int match3 = 0;
  for (const TiXmlElement* group = doc.FirstChildElement(); group; group = group->NextSiblingElement()) {
    if (std::strcmp(group->Value(), "Levels") != 0) continue;
    for (const TiXmlElement* e = group->FirstChildElement(); e && count < capacity;
         e = e->NextSiblingElement()) {
      LevelEntry entry;
      if (std::strcmp(e->Value(), "Level") == 0) {
        entry.kind = LEVEL_MATCH3;
        entry.number = ++match3;
        xml::ReadInt(e, "number", &entry.extra);
      } else {
        const KindName* k = std::find_if(std::begin(kSideKinds), std::end(kSideKinds),
                                         [e](const KindName& n) { return std::strcmp(e->Value(), n.element) == 0; });
        if (k == std::end(kSideKinds)) continue;
        if (!xml::ReadInt(e, "number", &entry.number) || entry.number == 0) continue;
        entry.kind = k->kind;
      }
      table[count++] = entry;
    }
  }
  return count;
}

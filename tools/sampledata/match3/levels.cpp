// The level table and the match-3 level files.
#include <cstdio>
#include <string>

#include "tools/sampledata/match3/figures.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

// The first levels: a full 8x8 board, more colours as the player goes on.
void MakeLevels() {
  const int colours[] = {4, 5, 5, 6, 6};
  const int movesLimits[] = {0, 0, 40, 0, 35};
  for (int n = 1; n <= 5; ++n) {
    std::string xml = "<Level num=\"" + std::to_string(n) + "\" Version=\"1\"" +
                      (movesLimits[n - 1] ? " MovesLimit=\"" + std::to_string(movesLimits[n - 1]) + "\"" : std::string()) +
                      ">\n";
    for (int k = 0; k < colours[n - 1]; ++k) xml += "  <Item fname=\"" + std::string(kFigures[k].name) + "\"/>\n";
    for (int y = 0; y < 8; ++y) {
      xml += "  <Line num=\"" + std::to_string(y) + "\">\n";
      for (int x = 0; x < 8; ++x) xml += "    <Cell num=\"" + std::to_string(x) + "\" AnyItem=\"1\"/>\n";
      xml += "  </Line>\n";
    }
    char name[32];
    std::snprintf(name, sizeof name, "level\\%03d.xml", n);
    Text(name, xml + "</Level>\n");
  }
}

// The order of play: match-3 levels ("number" is the level file) with a side
// game now and then.
void MakeLevelTable() {
  Text("level\\levels.xml",
       "<Levels>\n"
       "  <Level number=\"1\"/>\n"
       "  <Level number=\"2\"/>\n"
       "  <Level number=\"3\"/>\n"
       "  <Solitaire number=\"1\"/>\n"
       "  <Level number=\"4\"/>\n"
       "  <Hog number=\"1\"/>\n"
       "  <Level number=\"5\"/>\n"
       "  <Ftd number=\"1\"/>\n"
       "</Levels>\n");
}

}  // namespace sampledata

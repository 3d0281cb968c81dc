// The match-3 figure pictures.
#include "tools/sampledata/match3/figures.h"

#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

const Figure kFigures[6] = {
    {"FIG_gem_red", 0xFFFF9A9A, 0xFFB01828, 6, 0},          {"FIG_gem_orange", 0xFFFFC690, 0xFFC05008, 0, 0},
    {"FIG_gem_yellow", 0xFFFFF0A0, 0xFFC09010, 4, kPi / 4}, {"FIG_gem_green", 0xFFA8F8A8, 0xFF168028, 8, kPi / 8},
    {"FIG_gem_blue", 0xFFA8D8FF, 0xFF1848B0, 3, 0},         {"FIG_gem_purple", 0xFFE8B0FF, 0xFF6A1AA8, -5, 0},
};

void MakeFigures() {
  for (const Figure& f : kFigures) {
    Image img(64, 64);
    if (f.sides == -5) {
      Shape star = Star(32, 34, 29, 14, 5, 0);
      img.Shadow(star, 2, 3, 4, 0.45f);
      img.Fill(star, Radial(f.light, f.dark, 24, 22, 40));
      img.Fill(Star(32, 34, 16, 8, 5, 0), Radial(0xFFFFFFFF, f.light, 28, 28, 18), 0.45f);
      img.Fill(Ellipse(25, 22, 6, 3), Solid(0xFFFFFFFF), 0.8f);
    } else {
      // Triangles sit lower so their weight looks centred.
      DrawGem(img, 32, f.sides == 3 ? 36 : 32, f.sides == 3 ? 30 : 27, f.light, f.dark, f.sides, f.turn);
    }
    Png(std::string("graph\\m3\\") + f.name + ".png", img);
  }
}

// The board stands on an 8x8 square centred where the game centres a full

}  // namespace sampledata

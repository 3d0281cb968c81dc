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

// Drawn at twice their size, as every board picture: the board halves them.
void MakeFigures() {
  for (const Figure& f : kFigures) {
    Image img(128, 128);
    if (f.sides == -5) {
      Shape star = Star(64, 68, 58, 28, 5, 0);
      img.Shadow(star, 4, 6, 8, 0.45f);
      img.Fill(star, Radial(f.light, f.dark, 48, 44, 80));
      img.Fill(Star(64, 68, 32, 16, 5, 0), Radial(0xFFFFFFFF, f.light, 56, 56, 36), 0.45f);
      img.Fill(Ellipse(50, 44, 12, 6), Solid(0xFFFFFFFF), 0.8f);
    } else {
      // Triangles sit lower so their weight looks centred.
      DrawGem(img, 64, f.sides == 3 ? 72 : 64, f.sides == 3 ? 60 : 54, f.light, f.dark, f.sides, f.turn);
    }
    Png(std::string("graph\\m3\\") + f.name + ".png", img);
  }
}

}  // namespace sampledata

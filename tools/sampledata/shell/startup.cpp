// What the game reads before its menu: the texts, the preload list, the
// logos, the loading screen, the pointer and the wide-screen borders.
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

void MakeStartupTexts() {
  Text("strings.xml",
       "<String en=\"Click to continue\" tr=\"Click to continue\"/>\n"
       "<String en=\"Loading...\" tr=\"Loading...\"/>\n"
       "<String en=\"Player\" tr=\"Player\"/>\n");
  // The logo and loading screens are whole-screen windows; their pictures are
  // drawn by their own widgets.
  Text("dialogs\\logogui.txt", "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"1\"/>\n");
  Text("dialogs\\loading.txt", "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"2\"/>\n");
  // 20 the bar's frame, 22 the bar (cropped as it fills), 21 the prompt.
  Text("graph\\loading\\loading.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
       "  <Texture id=\"1\" fname=\"graph\\loading\\back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
       "  <Texture id=\"20\" fname=\"graph\\loading\\bar_frame.png\" x=\"302\" y=\"640\" z=\"1\"/>\n"
       "  <Texture id=\"22\" fname=\"graph\\loading\\bar.png\" x=\"310\" y=\"648\" z=\"2\"/>\n"
       "  <Text id=\"21\" font=\"FONT_title\" txt=\"Click to continue\" x1=\"0\" x2=\"1024\" y=\"700\" z=\"3\" "
       "alpha=\"0\"/>\n"
       "</ElementsList>\n");
}

void MakePreloadList() {
  // What the loading screen reads ahead, so that a level never waits for a
  // file: the pointer and borders, every picture, effect and scene of the
  // board, and every sound. The bar moves by these weights.
  std::string list;
  int total = 0;
  auto entry = [&](const char* kind, const std::string& file, int weight) {
    list += std::string("<") + kind + " file=\"" + file + "\" val=\"" + std::to_string(weight) + "\"/>\n";
    total += weight;
  };
  auto under = [](const std::string& name, const char* folder) { return name.rfind(folder, 0) == 0; };
  auto ends = [](const std::string& name, const char* ext) {
    const std::string e = ext;
    return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  for (const char* t : {"graph\\cursor.png", "graph\\iface\\IFACE_side_pattern_01.png", "graph\\iface\\IFACE_side_pattern_02.png"})
    entry("texture", t, 1);
  for (const std::string& n : Written()) {
    if (ends(n, ".png") && (under(n, "graph\\m3\\") || under(n, "graph\\scene_tex\\") || under(n, "particles\\")))
      entry("texture", n, 1);
    else if (ends(n, ".psi"))
      entry("psparam", n, 1);
    else if (ends(n, ".psb"))
      entry("bpsparam", n, 1);
    else if (ends(n, ".scn"))
      entry("scn", n, 2);
    else if (under(n, "sound\\") && ends(n, ".ogg"))
      entry("sound", n.substr(6), 1);
  }
  Text("reslist.xml", "<total val=\"" + std::to_string(total) + "\"/>\n" + list);
}

void MakeLogos() {
  // The maker's logo: a ring of small gems around a large one.
  {
    Image img(512, 384, 0xFF000000);
    img.Over(Radial(0xFF20264A, 0xFF000000, 256, 192, 300));
    img.Glow(Circle(256, 180, 60), 0x5080A0FF, 70);
    DrawGem(img, 256, 180, 60, 0xFF9FD8FF, 0xFF1A4FA0, 8, kPi / 8);
    const std::uint32_t ring[6][2] = {{0xFFFF9A9A, 0xFFA01E2A}, {0xFFFFE38A, 0xFFB07A10}, {0xFF9CF0A0, 0xFF1E8030},
                                      {0xFFE0A8FF, 0xFF6A2AA0}, {0xFFFFC690, 0xFFB05010}, {0xFFB0FFF4, 0xFF148C80}};
    for (int i = 0; i < 6; ++i) {
      const float a = kPi * 2 * i / 6;
      DrawGem(img, 256 + 110 * std::sin(a), 180 - 110 * std::cos(a), 18, ring[i][0], ring[i][1], 0, 0);
    }
    img.Fill(RoundRect(176, 312, 336, 318, 3), Solid(0xFF8090C0), 0.8f);
    Png("graph\\logo\\KWB_Logo.png", img);
  }
  // The game's own title picture, shown first from the logo folder.
  {
    Image img(512, 384);
    DrawSkyline(img, 300, 7);
    DrawGem(img, 256, 80, 40, 0xFFFFB0C8, 0xFFB01850, 6, 0);
    DrawGem(img, 186, 96, 24, 0xFFFFE38A, 0xFFB07A10, 4, kPi / 4);
    DrawGem(img, 326, 96, 24, 0xFF9CF0A0, 0xFF1E8030, 0, 0);
    DrawTitle(img, 256, 140, 1.4f);
    Png("logo\\01_title.png", img);
  }
}

void MakeLoadingScreen() {
  Image back(1024, 768);
  DrawSkyline(back, 600, 11);
  DrawPanel(back, 262, 120, 762, 300, 30, 0xE02A2250, 0xE0140F2A, 0xFFE8C070);
  DrawGem(back, 512, 176, 36, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  DrawGem(back, 420, 186, 22, 0xFFFFE38A, 0xFFB07A10, 4, kPi / 4);
  DrawGem(back, 604, 186, 22, 0xFF9CF0A0, 0xFF1E8030, 0, 0);
  DrawTitle(back, 512, 214, 1.4f);
  Png("graph\\loading\\back.png", back);

  Image frame(420, 36);
  DrawPanel(frame, 2, 2, 418, 32, 15, 0xFF1A1430, 0xFF2E2450, 0xFFE8C070);
  Png("graph\\loading\\bar_frame.png", frame);
  Image bar(404, 20);
  bar.Fill(RoundRect(0, 0, 404, 20, 10), Vertical(0xFFFFE9A0, 0xFFE0902A, 0, 20));
  bar.Fill(RoundRect(6, 3, 398, 8, 3), Solid(0xFFFFFFFF), 0.4f);
  Png("graph\\loading\\bar.png", bar);
}

void MakeCursorAndBorders() {
  // An arrow whose tip is the hot spot (8, 0) of the 42x55 pointer.
  Image cursor(42, 55);
  const std::vector<float> arrow = {8, 1, 8, 42, 17, 34, 24, 50, 31, 47, 24, 31, 36, 31};
  cursor.Shadow(Polygon(arrow), 2, 2, 2, 0.5f);
  cursor.Fill(Polygon(arrow), Solid(0xFF3A2410));
  std::vector<float> inner = {10.5f, 7, 10.5f, 36.5f, 17.5f, 30, 25, 46, 28, 44.5f, 20.5f, 28.5f, 30.5f, 28.5f};
  cursor.Fill(Polygon(inner), Vertical(0xFFFFF2B0, 0xFFE0A030, 0, 50));
  Png("graph\\cursor.png", cursor);

  // Side decorations for wide screens: an edge strip and a tile beyond it.
  Image edge(48, 768);
  edge.Over(Vertical(0xFF2A2250, 0xFF120E22, 0, 768));
  edge.Fill(RoundRect(40, -10, 44, 778, 2), Solid(0xFFE8C070));
  for (int y = 32; y < 768; y += 64) DrawGem(edge, 22, static_cast<float>(y), 9, 0xFFE0A8FF, 0xFF6A2AA0, 4, kPi / 4);
  Png("graph\\iface\\IFACE_side_pattern_01.png", edge);
  Image tile(64, 768);
  tile.Over(Vertical(0xFF1E1840, 0xFF0C0A18, 0, 768));
  for (int y = 0; y < 768; y += 64)
    tile.Fill(Star(32, static_cast<float>(y) + 32, 10, 4, 4, 0), Solid(0xFF4A3D6E), 0.8f, Box{20, y + 20, 44, y + 44});
  Png("graph\\iface\\IFACE_side_pattern_02.png", tile);
}

}  // namespace sampledata

// quarn_sampledata: writes the game's sample data set (pictures, sounds,
// music and every text file the game reads) into a folder, from code alone.
// The fonts are made separately by the font maker (fonts/ is left alone).
//
//   quarn_sampledata data/sample
//
// Every run writes the same bytes, so the committed set only changes when
// this program does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image.h"
#include "ogg_writer.h"

namespace {

std::filesystem::path g_root;
bool g_ok = true;

// Asset names are the game's own, with backslashes.
std::filesystem::path PathOf(const std::string& name) {
  std::string p = name;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::filesystem::path full = g_root / p;
  std::filesystem::create_directories(full.parent_path());
  return full;
}

void Fail(const std::string& name) {
  std::fprintf(stderr, "quarn_sampledata: cannot write %s\n", name.c_str());
  g_ok = false;
}

void Text(const std::string& name, const std::string& content) {
  std::ofstream out(PathOf(name), std::ios::binary);
  out << content;
  if (!out) Fail(name);
}

void Png(const std::string& name, const Image& img) {
  if (!img.SavePng(PathOf(name).string())) Fail(name);
}

constexpr float kPi = 3.14159265f;

// A small fixed generator: the same set on every run and every machine.
struct Lcg {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

// --- pictures ---------------------------------------------------------------

// Evening sky over a row of houses with lit windows.
void DrawSkyline(Image& img, float horizon, std::uint32_t seed) {
  const int w = img.width(), h = img.height();
  img.Over(Vertical(0xFF1B1F4A, 0xFFE08A5A, 0, horizon));
  img.Fill(Circle(w * 0.78f, horizon * 0.55f, h * 0.05f), Solid(0xFFFFF1C8), 1.0f);
  img.Glow(Circle(w * 0.78f, horizon * 0.55f, h * 0.05f), 0x60FFE0A0, h * 0.06f);
  Lcg rnd{seed};
  for (int i = 0; i < 40; ++i) {
    const float x = rnd.Next() * w, y = rnd.Next() * horizon * 0.5f;
    img.Fill(Circle(x, y, 0.6f + rnd.Next()), Solid(0xFFFFFFFF), 0.8f,
             Box{static_cast<int>(x) - 3, static_cast<int>(y) - 3, static_cast<int>(x) + 4, static_cast<int>(y) + 4});
  }
  // Two rows of houses: the far one pale, the near one dark with windows.
  for (int row = 0; row < 2; ++row) {
    const std::uint32_t colour = row == 0 ? 0xFF4A3D6E : 0xFF231A33;
    float x = -10;
    while (x < w) {
      const float bw = w * (0.04f + rnd.Next() * 0.06f);
      const float bh = h * (row == 0 ? 0.10f + rnd.Next() * 0.16f : 0.06f + rnd.Next() * 0.12f);
      const float top = horizon - bh + (row == 0 ? 0 : h * 0.04f);
      const Box box{static_cast<int>(x) - 2, static_cast<int>(top - bw), static_cast<int>(x + bw) + 2, h};
      img.Fill(RoundRect(x, top, x + bw, static_cast<float>(h) + 10, 2), Solid(colour), 1.0f, box);
      // A pitched roof on some of them.
      if (rnd.Next() < 0.5f)
        img.Fill(Polygon({x - 2, top + 1, x + bw / 2, top - bw * 0.45f, x + bw + 2, top + 1}), Solid(colour), 1.0f, box);
      if (row == 1) {
        for (float wy = top + 8; wy < h - 8; wy += 18)
          for (float wx = x + 6; wx + 8 < x + bw - 4; wx += 14)
            if (rnd.Next() < 0.45f)
              img.Fill(RoundRect(wx, wy, wx + 7, wy + 9, 1.5f), Solid(0xFFFFC766), 1.0f,
                       Box{static_cast<int>(wx) - 1, static_cast<int>(wy) - 1, static_cast<int>(wx) + 9,
                           static_cast<int>(wy) + 11});
      }
      x += bw + w * 0.004f;
    }
  }
}

// A faceted gem: the match-3 figures and the emblem of the logos.
void DrawGem(Image& img, float cx, float cy, float r, std::uint32_t light, std::uint32_t dark, int sides, float turn) {
  const Box box{static_cast<int>(cx - r) - 6, static_cast<int>(cy - r) - 6, static_cast<int>(cx + r) + 8,
                static_cast<int>(cy + r) + 8};
  Shape body = sides == 0 ? Circle(cx, cy, r) : RegularPolygon(cx, cy, r, sides, turn);
  img.Shadow(body, r * 0.06f, r * 0.1f, r * 0.15f, 0.45f);
  img.Fill(body, Radial(light, dark, cx - r * 0.3f, cy - r * 0.35f, r * 1.6f), 1.0f, box);
  Shape table = sides == 0 ? Circle(cx, cy, r * 0.55f) : RegularPolygon(cx, cy, r * 0.55f, sides, turn);
  img.Fill(table, Radial(0xFFFFFFFF, light, cx - r * 0.2f, cy - r * 0.25f, r * 0.9f), 0.45f, box);
  img.Fill(Ellipse(cx - r * 0.32f, cy - r * 0.38f, r * 0.22f, r * 0.12f), Solid(0xFFFFFFFF), 0.8f, box);
}

// A rounded panel with a light rim, for dialogs and bars.
void DrawPanel(Image& img, float x1, float y1, float x2, float y2, float radius, std::uint32_t top,
               std::uint32_t bottom, std::uint32_t rim) {
  img.Shadow(RoundRect(x1, y1, x2, y2, radius), 2, 3, 4, 0.5f);
  img.Fill(RoundRect(x1, y1, x2, y2, radius), Solid(rim));
  img.Fill(RoundRect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, radius - 2), Vertical(top, bottom, y1, y2));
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
    DrawGem(img, 256, 130, 54, 0xFFFFB0C8, 0xFFB01850, 6, 0);
    DrawGem(img, 170, 150, 30, 0xFFFFE38A, 0xFFB07A10, 4, kPi / 4);
    DrawGem(img, 342, 150, 30, 0xFF9CF0A0, 0xFF1E8030, 0, 0);
    Png("logo\\01_title.png", img);
  }
}

void MakeLoadingScreen() {
  Image back(1024, 768);
  DrawSkyline(back, 600, 11);
  DrawPanel(back, 262, 120, 762, 300, 30, 0xE02A2250, 0xE0140F2A, 0xFFE8C070);
  DrawGem(back, 512, 210, 50, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  DrawGem(back, 380, 220, 28, 0xFFFFE38A, 0xFFB07A10, 4, kPi / 4);
  DrawGem(back, 644, 220, 28, 0xFF9CF0A0, 0xFF1E8030, 0, 0);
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

// --- sounds -----------------------------------------------------------------

struct Tone {
  float freq;     // Hz of the first partial
  float length;   // seconds
  float attack;   // seconds
  float decay;    // e-folds per second after the attack
  float sweep;    // frequency change per second, in octaves
  int partials;   // odd harmonics above the first, softer each
  float noise;    // 0..1 of a short noise burst at the start
};

void WriteTone(const std::string& name, const Tone& t) {
  const int rate = 22050;
  const int n = static_cast<int>(t.length * rate);
  std::vector<float> pcm(static_cast<size_t>(n));
  Lcg rnd{static_cast<std::uint32_t>(name.size() * 7919 + 17)};
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / rate;
    const float env = (s < t.attack ? s / t.attack : std::exp(-(s - t.attack) * t.decay)) *
                      std::min(1.0f, (t.length - s) * 50);  // no click at the end
    phase += 2 * kPi * t.freq * std::pow(2.0f, t.sweep * s) / rate;
    float v = 0;
    for (int k = 0; k <= t.partials; ++k) v += std::sin(static_cast<float>(phase) * (2 * k + 1)) / (1 + 2.0f * k);
    v += t.noise * (rnd.Next() * 2 - 1) * std::exp(-s * 60);
    pcm[static_cast<size_t>(i)] = 0.5f * env * v;
  }
  if (!WriteOgg(PathOf("sound\\" + name).string(), pcm, 1, rate, 0.0f)) Fail(name);
}

// A looping tune: a bass note, a chord pad and a bell melody over a few bars,
// its end joining its start.
void WriteLoop(const std::string& name, const std::vector<int>& chords, const std::vector<int>& melody, float bpm,
               float brightness) {
  const int rate = 22050;
  const float beat = 60.0f / bpm;
  const float length = beat * 4 * static_cast<float>(chords.size());
  const int n = static_cast<int>(length * rate);
  std::vector<float> pcm(static_cast<size_t>(n) * 2);
  auto note = [](int semitone) { return 220.0f * std::pow(2.0f, semitone / 12.0f); };
  for (int i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / rate;
    const size_t bar = static_cast<size_t>(s / (beat * 4)) % chords.size();
    const float inBar = std::fmod(s, beat * 4);
    const int root = chords[bar];
    float pad = 0;
    for (int iv : {0, 4, 7}) pad += std::sin(2 * kPi * note(root + iv) * s) * 0.12f;
    pad *= 0.6f + 0.4f * std::sin(2 * kPi * s / (beat * 4));
    const float bass = std::sin(2 * kPi * note(root - 12) * s) * 0.25f * std::exp(-std::fmod(s, beat * 2) * 2);
    const float step = beat / 2;
    const size_t m = static_cast<size_t>(s / step) % melody.size();
    const float inStep = std::fmod(s, step);
    float bell = 0;
    if (melody[m] >= 0) {
      const float f = note(melody[m] + 12);
      bell = (std::sin(2 * kPi * f * inStep) + brightness * 0.3f * std::sin(2 * kPi * f * 3 * inStep)) * 0.18f *
             std::exp(-inStep * 6);
    }
    (void)inBar;
    pcm[static_cast<size_t>(i) * 2] = pad + bass + bell * 0.8f;
    pcm[static_cast<size_t>(i) * 2 + 1] = pad + bass * 0.9f + bell;
  }
  if (!WriteOgg(PathOf("music\\" + name).string(), pcm, 2, rate, -0.1f)) Fail(name);
}

void MakeSounds() {
  struct Named {
    const char* name;
    Tone tone;
  };
  // Clicks are short and noisy, chimes ring, whooshes sweep.
  const Named sounds[] = {
      {"mouse_click.ogg", {1400, 0.08f, 0.002f, 60, 0, 1, 0.3f}},
      {"volume_adjust.ogg", {880, 0.12f, 0.003f, 30, 0, 1, 0}},
      {"LevelCompleteFanfares.ogg", {523, 1.4f, 0.01f, 2.5f, 0.6f, 3, 0}},
      {"can_use_hint.ogg", {1046, 0.5f, 0.005f, 6, 0.2f, 2, 0}},
      {"hint_appears.ogg", {784, 0.4f, 0.005f, 7, 0.3f, 2, 0}},
      {"star_appears.ogg", {1318, 0.6f, 0.005f, 5, 0.4f, 2, 0}},
      {"bonus_star.ogg", {1568, 0.5f, 0.004f, 6, -0.3f, 2, 0}},
      {"break_ice.ogg", {2200, 0.3f, 0.001f, 14, -1.0f, 0, 0.8f}},
      {"spawn_ice.ogg", {1900, 0.35f, 0.01f, 10, 0.5f, 1, 0.2f}},
      {"box_explosion.ogg", {110, 0.5f, 0.002f, 8, -1.2f, 2, 0.9f}},
      {"rocket_start.ogg", {300, 0.6f, 0.02f, 4, 2.0f, 1, 0.6f}},
      {"pyramid_shoot.ogg", {660, 0.3f, 0.002f, 10, -1.5f, 1, 0.3f}},
      {"shield_hit.ogg", {440, 0.3f, 0.001f, 12, 0, 3, 0.4f}},
      {"second_collapse.ogg", {392, 0.35f, 0.003f, 9, -0.5f, 1, 0.2f}},
      {"item_drop.ogg", {520, 0.15f, 0.002f, 25, -1.0f, 0, 0.1f}},
      {"key_moving.ogg", {990, 0.25f, 0.01f, 8, 0.8f, 1, 0}},
      {"locked_area_clear.ogg", {659, 0.8f, 0.005f, 4, 0.3f, 2, 0}},
      {"hit_in_house.ogg", {330, 0.4f, 0.002f, 7, -0.4f, 2, 0.5f}},
      {"remove_aurora.ogg", {740, 1.0f, 0.2f, 3, -0.5f, 1, 0}},
      {"rain.ogg", {200, 2.0f, 0.3f, 0.2f, 0, 0, 1.0f}},
      {"rain_fadein.ogg", {200, 1.5f, 1.0f, 0.5f, 0, 0, 1.0f}},
      {"hog_open.ogg", {587, 0.5f, 0.01f, 5, 0.5f, 1, 0}},
      {"hog_false.ogg", {196, 0.3f, 0.005f, 8, -0.3f, 2, 0}},
      {"hog_trail.ogg", {1174, 0.6f, 0.05f, 4, 0.8f, 1, 0}},
      {"hog_trail_finish.ogg", {1568, 0.5f, 0.005f, 5, 0, 2, 0}},
      {"sol_take.ogg", {900, 0.1f, 0.002f, 40, 0.3f, 0, 0.4f}},
      {"sol_take_from_deck.ogg", {700, 0.12f, 0.002f, 35, 0.5f, 0, 0.5f}},
      {"sol_false.ogg", {180, 0.3f, 0.005f, 9, -0.2f, 2, 0}},
      {"sol_undo.ogg", {800, 0.2f, 0.005f, 15, -0.8f, 1, 0}},
      {"click.ogg", {1200, 0.07f, 0.002f, 70, 0, 1, 0.3f}},
      {"coin_taken.ogg", {1760, 0.35f, 0.002f, 9, 0.2f, 2, 0}},
      {"ambient1.ogg", {262, 2.5f, 0.8f, 0.8f, 0, 1, 0}},
      {"ambient2.ogg", {330, 2.5f, 0.8f, 0.8f, 0.1f, 1, 0}},
      {"ambient3.ogg", {196, 2.5f, 0.8f, 0.8f, -0.1f, 1, 0}},
      {"bonus_appears.ogg", {988, 0.5f, 0.01f, 5, 0.7f, 2, 0}},
      {"bonus_m6.ogg", {1175, 0.5f, 0.005f, 5, 0.5f, 2, 0}},
      {"bonus_m7.ogg", {1397, 0.6f, 0.005f, 5, 0.6f, 3, 0}},
      {"bonus_shuffle.ogg", {600, 0.6f, 0.02f, 4, 1.0f, 1, 0.3f}},
      {"button_bomb_start.ogg", {440, 0.3f, 0.005f, 8, 0.8f, 1, 0.2f}},
      {"button_bomb_explode.ogg", {90, 0.7f, 0.002f, 6, -1.0f, 2, 1.0f}},
      {"button_bomb_frozen.ogg", {2000, 0.4f, 0.005f, 9, -0.6f, 1, 0.3f}},
      {"CannonShot.ogg", {140, 0.4f, 0.001f, 9, -1.5f, 2, 1.0f}},
      {"CannonExplosion.ogg", {80, 0.8f, 0.002f, 5, -0.8f, 2, 1.0f}},
      {"ChainClear.ogg", {1046, 0.4f, 0.003f, 8, -0.4f, 1, 0.3f}},
      {"GroundClear.ogg", {261, 0.5f, 0.003f, 7, -0.3f, 1, 0.6f}},
      {"collapse3a.ogg", {698, 0.25f, 0.002f, 14, -0.3f, 1, 0.15f}},
      {"drop_figures.ogg", {440, 0.3f, 0.003f, 12, -0.8f, 0, 0.1f}},
  };
  for (const Named& s : sounds) WriteTone(s.name, s.tone);
  std::string table;
  for (const Named& s : sounds)
    table += "<Sample file=\"" + std::string(s.name) + "\" volume=\"" + (s.tone.noise >= 1 ? "0.6" : "0.9") + "\"/>\n";
  Text("sound\\volumes.xml", table);

  // Semitones above A3; -1 in a melody is a rest.
  WriteLoop("menu.ogg", {3, 10, 0, 8}, {15, -1, 19, 22, 20, -1, 19, 15, 12, -1, 15, 19, 17, 15, 12, -1}, 84, 0.5f);
  WriteLoop("mustrack1.ogg", {0, 5, 7, 5}, {12, 16, 19, 16, 17, 21, 24, 21, 19, 23, 26, 23, 17, 21, 24, -1}, 108, 1);
  WriteLoop("mustrack2.ogg", {-3, 5, 0, 7}, {9, -1, 12, 16, 17, -1, 16, 12, 12, 16, 19, -1, 19, 17, 14, -1}, 96, 0.7f);
  WriteLoop("mustrack3.ogg", {2, 7, 9, 5}, {14, 18, 21, -1, 19, 23, 26, -1, 21, 25, 28, 25, 17, 21, 24, -1}, 120, 1);
  WriteLoop("mustrack4.ogg", {-5, 0, 3, -2}, {7, -1, 10, 12, 12, -1, 15, 12, 15, 19, -1, 17, 14, -1, 10, -1}, 90, 0.6f);
  WriteLoop("outro.ogg", {0, 8, 5, 7}, {24, -1, 19, -1, 20, -1, 17, -1, 17, -1, 21, -1, 19, -1, -1, -1}, 72, 0.4f);
  // Between the match-3 tracks the playlist rests on a quiet bar.
  WriteLoop("silence.ogg", {0}, {-1}, 60, 0);
}

// --- text files ---------------------------------------------------------------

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
  // What the loading screen reads ahead; the bar moves by these weights.
  Text("reslist.xml",
       "<total val=\"12\"/>\n"
       "<texture file=\"graph\\cursor.png\" val=\"1\"/>\n"
       "<texture file=\"graph\\iface\\IFACE_side_pattern_01.png\" val=\"1\"/>\n"
       "<texture file=\"graph\\iface\\IFACE_side_pattern_02.png\" val=\"1\"/>\n"
       "<sound file=\"mouse_click.ogg\" val=\"1\"/>\n"
       "<sound file=\"volume_adjust.ogg\" val=\"1\"/>\n"
       "<sound file=\"LevelCompleteFanfares.ogg\" val=\"2\"/>\n"
       "<sound file=\"hint_appears.ogg\" val=\"1\"/>\n"
       "<sound file=\"can_use_hint.ogg\" val=\"1\"/>\n"
       "<sound file=\"item_drop.ogg\" val=\"1\"/>\n"
       "<sound file=\"second_collapse.ogg\" val=\"1\"/>\n"
       "<sound file=\"star_appears.ogg\" val=\"1\"/>\n");
}

// --- the game screen: city, menu, name dialogs ---------------------------------

const char kButton[] = "graph\\iface\\button.png";
const char kButtonGlow[] = "graph\\iface\\button_glow.png";
constexpr int kButtonW = 220, kButtonH = 56;

// A button with its label laid over it by the font.
std::string Button(int id, int x, int y, const std::string& label) {
  return "  <Button id=\"" + std::to_string(id) + "\" fname=\"" + kButton + "\" glow=\"" + kButtonGlow + "\" x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" z=\"5\"/>\n" + "  <Text font=\"FONT_text\" txt=\"" +
         label + "\" x1=\"" + std::to_string(x) + "\" x2=\"" + std::to_string(x + kButtonW) + "\" y=\"" +
         std::to_string(y + 16) + "\" z=\"6\"/>\n";
}

std::string Panel(const std::string& picture, int x, int y) {
  return "  <Texture fname=\"" + picture + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" z=\"1\"/>\n";
}

// A text from x1, centred up to x2 when x2 is given (positive).
std::string Label(const char* font, const std::string& text, int x1, int x2, int y, int id = 0) {
  return "  <Text id=\"" + std::to_string(id) + "\" font=\"" + font + "\" txt=\"" + text + "\" x1=\"" +
         std::to_string(x1) + (x2 > 0 ? "\" x2=\"" + std::to_string(x2) : std::string()) + "\" y=\"" +
         std::to_string(y) + "\" z=\"6\"/>\n";
}

void MakeInterfacePictures() {
  Image button(kButtonW, kButtonH);
  DrawPanel(button, 3, 3, kButtonW - 3, kButtonH - 5, 22, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  button.Fill(RoundRect(14, 8, kButtonW - 14, 20, 6), Solid(0xFFFFFFFF), 0.18f);
  Png(kButton, button);
  Image glow(kButtonW, kButtonH);
  glow.Glow(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), 0xC0FFE9A0, 6);
  glow.Fill(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), Solid(0xFFFFE9A0), 0.25f);
  Png(kButtonGlow, glow);

  Image dialog(520, 300);
  DrawPanel(dialog, 4, 4, 516, 294, 28, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\dialog.png", dialog);
  Image field(360, 48);
  DrawPanel(field, 2, 2, 358, 46, 12, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\name_field.png", field);

  Image menu(360, 460);
  DrawPanel(menu, 4, 4, 356, 456, 32, 0xE82A2250, 0xE8140F2A, 0xFFE8C070);
  DrawGem(menu, 180, 60, 30, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  Png("graph\\iface\\menu_panel.png", menu);
}

void MakeOptionsPictures() {
  Image panel(600, 540);
  DrawPanel(panel, 4, 4, 596, 536, 30, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\options_panel.png", panel);
  Image off(36, 36);
  DrawPanel(off, 2, 2, 34, 34, 8, 0xFF0E0A1C, 0xFF1E1838, 0xFFE8C070);
  Png("graph\\iface\\check_off.png", off);
  Image on = off;
  on.Fill(Polygon({8, 18, 12, 14, 16, 19, 27, 7, 31, 11, 16, 27}), Vertical(0xFFFFF2B0, 0xFFE0A030, 6, 28));
  Png("graph\\iface\\check_on.png", on);
  Image bar(300, 18);
  DrawPanel(bar, 1, 1, 299, 16, 7, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\slider_bar.png", bar);
  Image knob(28, 28);
  DrawGem(knob, 14, 13, 11, 0xFFFFE38A, 0xFFB07A10, 0, 0);
  Png("graph\\iface\\slider_knob.png", knob);
}

void MakeCity() {
  Image city(1024, 768);
  DrawSkyline(city, 520, 23);
  // The ground the player's changes build on.
  city.Fill(RoundRect(-20, 600, 1044, 800, 40), Vertical(0xFF3E6B3A, 0xFF1D3A1E, 600, 768));
  Png("graph\\city\\city_back.png", city);
  // The first change: a fountain in the square.
  Image fountain(160, 120);
  fountain.Fill(Ellipse(80, 96, 70, 18), Vertical(0xFFB8B0A0, 0xFF7A7060, 78, 114));
  fountain.Fill(Ellipse(80, 92, 58, 12), Vertical(0xFF7FC8F0, 0xFF2A70B0, 80, 104));
  fountain.Fill(RoundRect(72, 30, 88, 94, 4), Vertical(0xFFD8D0C0, 0xFF8A8070, 30, 94));
  fountain.Fill(Circle(80, 26, 10), Radial(0xFFFFFFFF, 0xFF7FC8F0, 76, 22, 14), 0.9f);
  Png("graph\\city\\fountain.png", fountain);

  Text("graph\\city\\city.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
       "  <Texture id=\"1\" fname=\"graph\\city\\city_back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
       "  <Texture id=\"100\" fname=\"graph\\city\\fountain.png\" x=\"432\" y=\"600\" z=\"1\"/>\n"
       "</ElementsList>\n");
  // The fountain appears once the third level of the table (a match-3 one) is done.
  Text("graph\\city\\changes.xml",
       "<ElementsList>\n"
       "  <Change num=\"1\" level=\"3\" startId=\"100\" title=\"The fountain\" when_ready=\"Fountain\">\n"
       "    <Trail time=\"1.0\" color=\"FFFFE9A0\" x=\"512\" y=\"640\">\n"
       "      <Object id=\"100\"/>\n"
       "    </Trail>\n"
       "  </Change>\n"
       "</ElementsList>\n");
}

// The town's mayor, who tells the story between the levels.
void MakePersonage() {
  Image mayor(260, 400);
  mayor.Shadow(Ellipse(130, 380, 90, 14), 0, 0, 6, 0.4f);
  mayor.Fill(Polygon({50, 390, 70, 200, 190, 200, 210, 390}), Vertical(0xFF3A5FA0, 0xFF1E3260, 200, 390));
  mayor.Fill(Polygon({112, 200, 130, 260, 148, 200}), Solid(0xFFF0F0F0));
  mayor.Fill(Circle(130, 140, 58), Radial(0xFFFFE0C8, 0xFFD89A78, 115, 125, 70));
  mayor.Fill(Circle(108, 135, 6), Solid(0xFF2A1A10));
  mayor.Fill(Circle(152, 135, 6), Solid(0xFF2A1A10));
  mayor.Fill(Subtract(Circle(130, 158, 22), Circle(130, 146, 24)), Solid(0xFF8A3A2A));
  mayor.Fill(RoundRect(70, 82, 190, 96, 6), Solid(0xFF2A2030));
  mayor.Fill(RoundRect(92, 20, 168, 90, 8), Vertical(0xFF3A3048, 0xFF2A2030, 20, 90));
  mayor.Fill(RoundRect(92, 70, 168, 80, 2), Solid(0xFFE8C070));
  Png("graph\\city\\mayor.png", mayor);
  Image bubble(600, 260);
  // The font is light: the bubble is a dark one.
  DrawPanel(bubble, 4, 4, 596, 256, 34, 0xF03A2E5E, 0xF01E1838, 0xFFE8C070);
  Png("graph\\city\\speech.png", bubble);

  // Pages are text elements added by the scene; a press anywhere turns them (1000).
  Text("dialogs\\personage.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n  <Mask alpha=\"0.4\" z=\"0\"/>\n"
       "  <Texture fname=\"graph\\city\\mayor.png\" x=\"80\" y=\"250\" z=\"1\"/>\n"
       "  <Texture fname=\"graph\\city\\speech.png\" x=\"327\" y=\"224\" z=\"1\"/>\n"
       "  <Touch id=\"1000\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\"/>\n"
       "</ElementsList>\n");
  Text("graph\\city\\personage.xml",
       "<Personage name=\"Intro\" pause=\"0.5\">\n"
       "  <Text txt=\"Welcome to our little town! The evenings here are lovely, but the square has grown so dull.\"/>\n"
       "  <Text txt=\"Match the gems and we shall build it up again, one change at a time.\"/>\n"
       "</Personage>\n"
       "<Personage name=\"Fountain\" pause=\"1\">\n"
       "  <Text txt=\"A fountain! Listen to it sing. Thank you, friend.\"/>\n"
       "</Personage>\n"
       "<Personage name=\"Outro\" pause=\"1\">\n"
       "  <Text txt=\"The whole town is yours to enjoy, %s. Come back any evening!\"/>\n"
       "</Personage>\n");
}

void MakeMenuDialogs() {
  Text("dialogs\\game.txt", "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"3\"/>\n");
  // Play 1, Options 2, Exit 3, Help 4, Change name 5; the player's name 6.
  Text("dialogs\\logomenu.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n" +
                                    Panel("graph\\iface\\menu_panel.png", 332, 150) +
                                    Label("username", "", 342, 682, 250, 6) + Button(1, 402, 290, "Play") +
                                    Button(2, 402, 356, "Options") + Button(5, 402, 422, "Change name") +
                                    Button(4, 402, 488, "Help") + Button(3, 402, 554, "Exit") + "</ElementsList>\n");
  // The name dialogs: the typed name is text 10, OK 1, Cancel 2.
  auto nameDialog = [](const char* title, bool cancel) {
    return "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", title, 252, 772, 190) +
           Panel("graph\\iface\\name_field.png", 332, 266) + Label("username", "", 342, 0, 280, 10) +
           (cancel ? Button(1, 282, 360, "OK") + Button(2, 522, 360, "Cancel") : Button(1, 402, 360, "OK")) +
           "</ElementsList>\n";
  };
  Text("dialogs\\first_name.xml", nameDialog("Welcome! Enter your name", false));
  Text("dialogs\\new_name.xml", nameDialog("Enter a new name", true));
  // Sliders: sound 1, music 2. Check boxes: full screen 3, own pointer 4,
  // moves limit 10, time limit 11, relaxed 12, hints 13. Cancel 6, OK 7.
  auto check = [](int id, int x, int y, const std::string& label) {
    return "  <Checkbox id=\"" + std::to_string(id) + "\" fname=\"graph\\iface\\check_on.png\" "
           "fname_off=\"graph\\iface\\check_off.png\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"5\"/>\n" + Label("FONT_text", label, x + 48, 0, y + 6);
  };
  auto slider = [](int id, int y, const std::string& label) {
    return Label("FONT_text", label, 262, 0, y - 4) +
           "  <Slider id=\"" + std::to_string(id) + "\" bar=\"graph\\iface\\slider_bar.png\" "
           "slider=\"graph\\iface\\slider_knob.png\" x=\"442\" y=\"" + std::to_string(y) +
           "\" slider_offset_x=\"-14\" slider_offset_y=\"-5\" sidemarginw=\"8\" z=\"5\"/>\n";
  };
  Text("dialogs\\options.xml", "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                                   Panel("graph\\iface\\options_panel.png", 212, 110) +
                                   Label("FONT_title", "Options", 212, 812, 136) + slider(1, 210, "Sound") +
                                   slider(2, 260, "Music") + check(3, 262, 300, "Full screen") +
                                   check(4, 542, 300, "Game pointer") + check(12, 262, 360, "Relaxed") +
                                   check(11, 262, 410, "Time limit") + check(10, 542, 360, "Moves limit") +
                                   check(13, 542, 410, "Hints") + Button(6, 272, 560, "Cancel") +
                                   Button(7, 532, 560, "OK") + "</ElementsList>\n");
  // Close 2.
  Text("dialogs\\no_windowed_mode.xml",
       "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) +
           Label("FONT_text", "This screen is too small for a window", 252, 772, 220) + Button(2, 402, 360, "OK") +
           "</ElementsList>\n");
  // Yes 1, No 2.
  Text("dialogs\\exit_confirm.xml", "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                                        Panel("graph\\iface\\dialog.png", 252, 150) +
                                        Label("FONT_title", "Leave the game?", 252, 772, 200) +
                                        Button(1, 282, 360, "Yes") + Button(2, 522, 360, "No") + "</ElementsList>\n");
}

// --- match-3 ---------------------------------------------------------------------

// The figures: each its own colour and shape, so they read apart at a glance.
struct Figure {
  const char* name;
  std::uint32_t light, dark;
  int sides;  // 0 a round gem, -5 a five-pointed star
  float turn;
};
const Figure kFigures[] = {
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
// board: cells from (256, 153), 64 pixels each.
void MakeBoard() {
  Image back(1024, 768);
  DrawSkyline(back, 560, 31);
  back.Over([](float, float) { return Rgba{0.05f, 0.03f, 0.12f, 0.35f}; });
  DrawPanel(back, 240, 137, 784, 681, 22, 0xE0201A3C, 0xE0100C20, 0xFFE8C070);
  // The figures are drawn under the game dialog: the board's square is a hole.
  for (int y = 155; y < 153 + 510; ++y)
    for (int x = 258; x < 256 + 510; ++x) back.At(x, y).a = 0;
  // The level's number sits in a badge at the top left.
  DrawPanel(back, 40, 40, 200, 110, 18, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\m3\\board_back.png", back);

  // 8 the level number; 12 the clock and 13 the moves left (shown in their modes).
  const std::string dialog = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"1\" fname=\"graph\\m3\\board_back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n" +
                             Label("FONT_text", "Level", 40, 200, 50) + Label("FONT_title", "", 40, 200, 72, 8);
  Text("dialogs\\m3_game.xml", dialog + "</ElementsList>\n");
  Text("dialogs\\m3_game_limits.xml", dialog + Label("FONT_text", "", 824, 1000, 60, 12) +
                                           Label("FONT_text", "", 824, 1000, 90, 13) + "</ElementsList>\n");
}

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

// --- solitaire -------------------------------------------------------------------

constexpr int kCardW = 100, kCardH = 150;

// A suit's sign centred at (cx, cy), `size` pixels tall.
Shape SuitShape(int suit, float cx, float cy, float size) {
  const float r = size * 0.27f;
  switch (suit) {
    case 0: {  // clubs
      Shape leaves = Union(Union(Circle(cx, cy - r * 0.9f, r), Circle(cx - r * 0.95f, cy + r * 0.35f, r)),
                           Circle(cx + r * 0.95f, cy + r * 0.35f, r));
      return Union(leaves, Polygon({cx - r * 0.25f, cy, cx + r * 0.25f, cy, cx + r * 0.7f, cy + size * 0.5f,
                                    cx - r * 0.7f, cy + size * 0.5f}));
    }
    case 1:  // diamonds
      return Polygon({cx, cy - size / 2, cx + size * 0.36f, cy, cx, cy + size / 2, cx - size * 0.36f, cy});
    case 2:  // hearts
      return Union(Union(Circle(cx - r * 0.95f, cy - r * 0.6f, r * 1.05f), Circle(cx + r * 0.95f, cy - r * 0.6f, r * 1.05f)),
                   Polygon({cx - r * 1.95f, cy - r * 0.35f, cx + r * 1.95f, cy - r * 0.35f, cx, cy + size / 2}));
    default: {  // spades
      Shape blade = Union(Union(Circle(cx - r * 0.95f, cy + r * 0.3f, r * 1.05f), Circle(cx + r * 0.95f, cy + r * 0.3f, r * 1.05f)),
                          Polygon({cx - r * 1.95f, cy + r * 0.05f, cx + r * 1.95f, cy + r * 0.05f, cx, cy - size / 2}));
      return Union(blade, Polygon({cx - r * 0.2f, cy, cx + r * 0.2f, cy, cx + r * 0.7f, cy + size * 0.5f,
                                   cx - r * 0.7f, cy + size * 0.5f}));
    }
  }
}

Image CardBase(std::uint32_t top, std::uint32_t bottom) {
  Image card(kCardW, kCardH);
  card.Fill(RoundRect(1, 1, kCardW - 1, kCardH - 1, 9), Solid(0xFF8A7A60));
  card.Fill(RoundRect(2, 2, kCardW - 2, kCardH - 2, 8), Vertical(top, bottom, 0, kCardH));
  return card;
}

void MakeCards(const GlyphFont& font) {
  static const char* const kSuits[4] = {"c", "d", "h", "s"};
  static const char* const kRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  for (int suit = 0; suit < 4; ++suit) {
    const std::uint32_t ink = suit == 1 || suit == 2 ? 0xFFC81E32 : 0xFF1E1A2A;
    for (int rank = 0; rank < 13; ++rank) {
      Image card = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
      const std::string text = kRanks[rank];
      font.Draw(card, text, 8, 6, ink, 0.8f);
      card.Fill(SuitShape(suit, 16, 50, 16), Solid(ink));
      // Upside down in the far corner, as cards are read from either end.
      font.Draw(card, text, kCardW - 8 - font.Width(text) * 0.8f, kCardH - 6 - font.Height() * 0.8f, ink, 0.8f);
      if (rank >= 9 && rank <= 11) {
        // The court cards: a crown over a large sign.
        card.Fill(RoundRect(28, 36, 72, 114, 8), Solid(ink), 0.12f);
        card.Fill(Polygon({34, 62, 38, 44, 46, 56, 50, 40, 54, 56, 62, 44, 66, 62}), Solid(0xFFE0A030));
        card.Fill(SuitShape(suit, 50, 88, 34), Solid(ink));
      } else {
        card.Fill(SuitShape(suit, 50, 77, rank == 12 ? 56 : 40), Solid(ink));
      }
      Png(std::string("graph\\Cards\\card_") + kSuits[suit] + "_" + text + ".png", card);
    }
  }
  Image back = CardBase(0xFF4A3D9E, 0xFF241C5A);
  back.Fill(RoundRect(9, 9, kCardW - 9, kCardH - 9, 5), Solid(0xFFE8C070), 0.7f);
  back.Fill(RoundRect(11, 11, kCardW - 11, kCardH - 11, 4), Vertical(0xFF3A2E80, 0xFF1E1848, 0, kCardH));
  DrawGem(back, 50, 75, 22, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  Png("graph\\Cards\\cards_back.png", back);
  Image joker = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
  joker.Fill(Star(50, 70, 34, 14, 5, 0), Radial(0xFFFFF0A0, 0xFFE08020, 44, 60, 40));
  font.Draw(joker, "JOKER", 50 - font.Width("JOKER") * 0.35f, 112, 0xFF6A1AA8, 0.7f);
  Png("graph\\Cards\\card_JOKER.png", joker);
  Image shadow(kCardW, kCardH);
  shadow.Shadow(RoundRect(4, 4, kCardW - 4, kCardH - 4, 9), 0, 0, 4, 0.5f);
  Png("graph\\Cards\\cards_shadow.png", shadow);
  Png("graph\\Cards\\cards_face.png", CardBase(0xFFFFFDF6, 0xFFF2EBDA));
  Image blocked = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
  blocked.Fill(RoundRect(0, 0, kCardW, kCardH, 9), Solid(0xFF202040), 0.35f);
  Png("graph\\Cards\\cards_face_blocked.png", blocked);
  Image glow(kCardW, kCardH);
  glow.Glow(RoundRect(4, 4, kCardW - 4, kCardH - 4, 8), 0xE0FFE9A0, 4);
  Png("graph\\Cards\\cards_glow.png", glow);

  // The table: felt, the put-aside slot at (237, 525), buttons along the
  // bottom: skip 3, undo 4, put aside 5, help 6; status 37, coins 38.
  Image felt(1024, 768);
  felt.Over(Radial(0xFF2E7A4A, 0xFF103A22, 512, 330, 700));
  felt.Fill(RoundRect(233, 521, 341, 679, 12), Solid(0xFFE8C070), 0.5f);
  felt.Fill(RoundRect(236, 524, 338, 676, 10), Solid(0xFF0C2A18), 0.6f);
  Png("graph\\Cards\\table.png", felt);
  Text("dialogs\\solitaire.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                                   "  <Texture fname=\"graph\\Cards\\table.png\" x=\"0\" y=\"0\" z=\"0\"/>\n" +
                                       Button(3, 790, 700, "Skip") + Button(4, 560, 700, "Undo") +
                                       Button(5, 20, 700, "Put aside") + Button(6, 790, 20, "Help") +
                                       Label("FONT_text", " ", 262, 762, 480, 37) + Label("FONT_text", "0", 20, 120, 30, 38) +
                                       "</ElementsList>\n");
  // The end of a side game: OK 1. No more cards: go on 1, deal again 2.
  Text("dialogs\\minigame_complete.xml",
       "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", "Well done!", 252, 772, 200) +
           Button(1, 402, 360, "OK") + "</ElementsList>\n");
  Text("dialogs\\no_more_cards.xml",
       "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", "No more cards", 252, 772, 200) +
           Button(1, 282, 360, "Go on") + Button(2, 522, 360, "Deal again") + "</ElementsList>\n");

  // The first table: six cards at the back, each under the two of the seven
  // in front of it; the deck below holds the rest, drawn at random.
  std::string layout = "<layout level=\"1\">\n";
  for (int i = 0; i < 6; ++i)
    layout += "  <card num=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(262 + 90 * i) +
              "\" y=\"120\">\n    <blocked_with num=\"" + std::to_string(7 + i) + "\"/>\n    <blocked_with num=\"" +
              std::to_string(8 + i) + "\"/>\n  </card>\n";
  for (int i = 0; i < 7; ++i)
    layout += "  <card num=\"" + std::to_string(7 + i) + "\" x=\"" + std::to_string(217 + 90 * i) + "\" y=\"220\"/>\n";
  layout += "  <deck>\n";
  for (int i = 0; i < 20; ++i) layout += "    <card/>\n";
  Text("graph\\Cards\\Layout.xml", layout + "  </deck>\n</layout>\n");
}

// --- the picture-hunting games ----------------------------------------------------

// A cosy room at evening: the hidden objects sit on its shelves and floor.
Image Room(int w, int h, std::uint32_t seed) {
  Image room(w, h);
  room.Over(Vertical(0xFF6A4A6E, 0xFF3E2A48, 0, h * 0.7f));
  room.Fill(RoundRect(-10, h * 0.7f, w + 10, h + 10, 0), Vertical(0xFF7A4E30, 0xFF4A2E1C, h * 0.7f, h));
  for (int i = 1; i < 8; ++i) {
    const float y = h * 0.7f + i * h * 0.045f;
    room.Fill(RoundRect(-10, y, w + 10, y + 2, 1), Solid(0xFF3A2214), 0.6f);
  }
  // A window onto the evening town.
  const float wx = w * 0.55f, wy = h * 0.12f, ww = w * 0.3f, wh = h * 0.35f;
  room.Fill(RoundRect(wx - 8, wy - 8, wx + ww + 8, wy + wh + 8, 6), Solid(0xFFE8D8B0));
  room.Fill(RoundRect(wx, wy, wx + ww, wy + wh, 3), Vertical(0xFF1B1F4A, 0xFFE08A5A, wy, wy + wh));
  room.Fill(Circle(wx + ww * 0.7f, wy + wh * 0.35f, wh * 0.08f), Solid(0xFFFFF1C8));
  room.Fill(RoundRect(wx + ww / 2 - 3, wy, wx + ww / 2 + 3, wy + wh, 1), Solid(0xFFE8D8B0));
  // Shelves and a cupboard.
  for (int i = 0; i < 2; ++i) {
    const float y = h * (0.25f + 0.2f * i);
    room.Shadow(RoundRect(w * 0.06f, y, w * 0.42f, y + 12, 3), 0, 6, 6, 0.4f);
    room.Fill(RoundRect(w * 0.06f, y, w * 0.42f, y + 12, 3), Vertical(0xFFA07048, 0xFF704A2C, y, y + 12));
  }
  room.Fill(RoundRect(w * 0.08f, h * 0.52f, w * 0.4f, h * 0.8f, 8), Vertical(0xFF8A5A38, 0xFF5A3820, h * 0.52f, h * 0.8f));
  room.Fill(Circle(w * 0.22f, h * 0.66f, 5), Solid(0xFFE8C070));
  room.Fill(Circle(w * 0.26f, h * 0.66f, 5), Solid(0xFFE8C070));
  Lcg rnd{seed};
  for (int i = 0; i < 5; ++i) {
    const float x = w * (0.08f + 0.06f * i), y = h * 0.25f;
    const float bh = 30 + rnd.Next() * 20;
    room.Fill(RoundRect(x, y - bh, x + 18, y, 2), Solid(i % 2 ? 0xFF2E5A8A : 0xFF8A2E3A));
  }
  return room;
}

struct HiddenThing {
  const char* name;
  int x, y;
};

Image Thing(const char* name) {
  const std::string n = name;
  Image img(56, 56);
  if (n == "key") {
    img.Fill(Ring(16, 28, 10, 5), Solid(0xFFE0B030));
    img.Fill(RoundRect(24, 25, 52, 31, 2), Solid(0xFFE0B030));
    img.Fill(RoundRect(42, 30, 46, 40, 1), Solid(0xFFE0B030));
    img.Fill(RoundRect(48, 30, 52, 38, 1), Solid(0xFFE0B030));
  } else if (n == "cup") {
    img.Fill(RoundRect(10, 16, 40, 48, 8), Vertical(0xFFFFFFFF, 0xFFC8C8E0, 16, 48));
    img.Fill(Ring(42, 30, 7, 4), Solid(0xFFC8C8E0));
    img.Fill(RoundRect(12, 16, 38, 22, 3), Solid(0xFF6A3A1A));
  } else if (n == "star") {
    img.Fill(Star(28, 30, 24, 10, 5, 0), Radial(0xFFFFF0A0, 0xFFE08020, 24, 22, 30));
  } else if (n == "book") {
    img.Fill(RoundRect(8, 12, 48, 46, 3), Vertical(0xFF3AA060, 0xFF1E6034, 12, 46));
    img.Fill(RoundRect(8, 40, 48, 46, 2), Solid(0xFFF0E8D0));
    img.Fill(RoundRect(24, 18, 40, 22, 1), Solid(0xFFE8C070));
  } else if (n == "clock") {
    img.Fill(Circle(28, 28, 22), Solid(0xFF8A5A38));
    img.Fill(Circle(28, 28, 18), Solid(0xFFFFF8E8));
    img.Fill(RoundRect(27, 14, 29, 29, 1), Solid(0xFF202020));
    img.Fill(RoundRect(27, 27, 40, 29, 1), Solid(0xFF202020));
  } else {  // a gem
    DrawGem(img, 28, 28, 20, 0xFFA8D8FF, 0xFF1848B0, 6, 0);
  }
  return img;
}

void MakeHiddenObjectGames() {
  Png("hog\\1\\room.png", Room(1024, 640, 41));
  const HiddenThing things[] = {{"key", 120, 520}, {"cup", 300, 108}, {"star", 610, 70},
                                {"book", 860, 420}, {"clock", 420, 250}, {"gem", 700, 560}};
  std::string layout = "<hint trasparency=\"0.5\"/>\n<layout level=\"1\" back=\"room.png\">\n";
  int slot = 0;
  for (const HiddenThing& t : things) {
    Png(std::string("hog\\1\\") + t.name + ".png", Thing(t.name));
    // The list of things to find runs along the bottom strip.
    const int hx = 150 + 125 * slot++, hy = 680;
    layout += "  <picture hidden=\"" + std::string(t.name) + ".png\" hint_on=\"" + t.name + ".png\" x=\"" +
              std::to_string(t.x) + "\" y=\"" + std::to_string(t.y) + "\" xh=\"" + std::to_string(t.x) + "\" yh=\"" +
              std::to_string(t.y) + "\" hx=\"" + std::to_string(hx) + "\" hy=\"" + std::to_string(hy) + "\"/>\n";
  }
  Text("hog\\layouts.xml", layout + "</layout>\n");

  // Find the difference: one half of the scene, shown twice side by side;
  // each difference is a picture laid over one copy.
  Png("ftd\\1\\half.png", Room(512, 640, 43));
  const HiddenThing diffs[] = {{"star", 60, 80}, {"cup", 300, 420}, {"book", 400, 160}, {"clock", 150, 330}};
  std::string ftd = "<layout level=\"1\" back=\"half.png\">\n";
  for (const HiddenThing& d : diffs) {
    Png(std::string("ftd\\1\\") + d.name + ".png", Thing(d.name));
    ftd += "  <picture hidden=\"" + std::string(d.name) + ".png\" xh=\"" + std::to_string(d.x) + "\" yh=\"" +
           std::to_string(d.y) + "\"/>\n";
  }
  Text("ftd\\layouts.xml", ftd + "</layout>\n");

  // The games' screens: 100 (and 101) take the scene; the hint button is 4
  // with its charge bar 5; 38 the coins.
  Image strip(1024, 128);
  DrawPanel(strip, -20, 4, 1044, 150, 20, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\hog\\strip.png", strip);
  Image hintBar(216, 41);
  DrawPanel(hintBar, 2, 2, 214, 39, 16, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  Png("graph\\hog\\hint.png", hintBar);
  Image charge(174, 10);
  charge.Fill(RoundRect(0, 0, 174, 10, 5), Vertical(0xFFB0FFB0, 0xFF30A040, 0, 10));
  Png("graph\\hog\\charge.png", charge);
  const std::string hintButton =
      "  <Button id=\"4\" fname=\"graph\\hog\\hint.png\" x=\"808\" y=\"27\" z=\"5\"/>\n"
      "  <Texture id=\"5\" fname=\"graph\\hog\\charge.png\" x=\"829\" y=\"55\" z=\"6\"/>\n" +
      Label("FONT_text", "Hint", 808, 1024, 30) + Label("FONT_text", "0", 20, 120, 30, 38);
  Text("dialogs\\hog.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"100\" fname=\"hog\\1\\room.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\"/>\n" +
                                 hintButton + "</ElementsList>\n");
  Text("dialogs\\ftd.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"100\" fname=\"ftd\\1\\half.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture id=\"101\" fname=\"ftd\\1\\half.png\" x=\"512\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\"/>\n" +
                                 hintButton + "</ElementsList>\n");
}

// --- help ------------------------------------------------------------------------

void MakeHelp() {
  Image page(760, 560);
  DrawPanel(page, 4, 4, 756, 556, 30, 0xF82A2250, 0xF8140F2A, 0xFFE8C070);
  Png("graph\\iface\\help_page.png", page);
  Text("helps\\help_back.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n  <Mask alpha=\"0.6\" z=\"0\"/>\n" +
                                    Panel("graph\\iface\\help_page.png", 132, 70) + "</ElementsList>\n");
  // Previous 1, next 2, close 3.
  Text("helps\\help_iface.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Button(1, 162, 540, "Back") +
                                     Button(3, 402, 540, "Close") + Button(2, 642, 540, "Next") + "</ElementsList>\n");
  struct Page {
    const char* title;
    const char* text;
  };
  const Page pages[9] = {
      {"Matching gems", "Swap two neighbouring gems to line up three or more of a kind. Lines vanish and new gems fall in."},
      {"Bonuses", "Match four or five at once and a bonus appears. Click it or match it to set it off."},
      {"The town", "Every level you finish brings the town a little closer to its old charm."},
      {"Hints", "Stuck? Wait a moment and the game shows you a move you can make."},
      {"Game modes", "Play relaxed, against the clock or with a limited number of moves: choose in Options."},
      {"Hidden objects", "Find every thing in the list below the picture. The hint bar refills as you play."},
      {"Solitaire", "Take a card one higher or lower than the open card. The slot keeps one card aside."},
      {"The main menu", "Play goes on where you left off. Change name keeps a separate game for each player."},
      {"Find the difference", "The two pictures differ in a few places: click them on either side."},
  };
  // Pages 8 and 9 have room for links and lie above the buttons, so they
  // take the presses: touch areas over the buttons pass them on.
  std::string touches;
  for (int id : {1, 3, 2})
    touches += "  <Touch id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(162 + 240 * (id == 1 ? 0 : id == 3 ? 1 : 2)) +
               "\" y=\"540\" width=\"" + std::to_string(kButtonW) + "\" height=\"" + std::to_string(kButtonH) + "\"/>\n";
  for (int i = 0; i < 9; ++i)
    Text("helps\\" + std::to_string(i + 1) + ".xml",
         "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Label("FONT_title", pages[i].title, 132, 892, 110) +
             "  <Text font=\"FONT_text\" txt=\"" + pages[i].text + "\" x1=\"182\" y=\"200\" line=\"52\" z=\"6\"/>\n" +
             (i + 1 >= 8 ? touches : std::string()) + "</ElementsList>\n");
  // Help links, one a line; the sample game links nowhere.
  Text("links.txt", "NULL\nNULL\nNULL\nNULL\n");
}

// --- particle and effect files -------------------------------------------------

struct Field {
  const char* name;
  double value;
};

std::string Attributes(std::initializer_list<Field> fields) {
  std::string out;
  char buf[64];
  for (const Field& f : fields) {
    std::snprintf(buf, sizeof buf, "%g", f.value);
    out += std::string(" ") + f.name + "=\"" + buf + "\"";
  }
  return out;
}

// A burst of soft sparks in one colour.
void Sparks(const std::string& name, float r, float g, float b, double speed, double life) {
  Text(name, "<ps" +
                 Attributes({{"Lifetime", 0.3},        {"ParticleLifeMin", life * 0.6}, {"ParticleLifeMax", life},
                             {"Direction", 0},         {"Spread", 6.283},              {"SpeedMin", speed * 0.5},
                             {"SpeedMax", speed},      {"GravityMin", 20},             {"GravityMax", 60},
                             {"RadialAccelMin", 0},    {"RadialAccelMax", 0},          {"TangentialAccelMin", 0},
                             {"TangentialAccelMax", 0}, {"SizeStart", 1},              {"SizeEnd", 0.2},
                             {"SizeVar", 0.3},         {"SpinStart", 0},               {"SpinEnd", 2},
                             {"SpinVar", 0.5},         {"ColorVar", 0.1},              {"AlphaVar", 0.1},
                             {"ColorStartR", r},       {"ColorStartG", g},             {"ColorStartB", b},
                             {"ColorStartA", 1},       {"ColorEndR", r},               {"ColorEndG", g},
                             {"ColorEndB", b},         {"ColorEndA", 0},               {"BlendMode", 1},
                             {"ParticleWidth", 32},    {"ParticleHeight", 32},         {"ParticleHotX", 16},
                             {"ParticleHotY", 16},     {"nEmission", 120},             {"bRandomAngle", 1}}) +
                 " Tex=\"particles\\spark.png\"/>\n");
}

void MakeEffects() {
  Image spark(32, 32);
  spark.Fill(Circle(16, 16, 15), Radial(0xFFFFFFFF, 0x00FFFFFF, 16, 16, 15));
  Png("particles\\spark.png", spark);
  Image beam(16, 64);
  beam.Fill(RoundRect(4, 0, 12, 64, 4), Radial(0xFFFFFFFF, 0x00FFFFFF, 8, 32, 32));
  Png("particles\\beam.png", beam);

  Sparks("particles\\house_morph_trail.psi", 1.0f, 0.9f, 0.6f, 30, 0.6);
  Sparks("particles\\house_morph_area_hit.psi", 1.0f, 0.8f, 0.4f, 160, 0.8);
  Sparks("particles\\spark.psi", 1.0f, 1.0f, 0.8f, 120, 0.5);
  Sparks("particles\\to_sunduk_green.psi", 0.6f, 1.0f, 0.6f, 40, 0.5);
  Text("particles\\star_appears.psb",
       "<ps" +
           Attributes({{"Lifetime", 0.5},        {"ParticleLifeMin", 0.4}, {"ParticleLifeMax", 0.8},
                       {"Direction", 0},         {"Spread", 6.283},       {"BeamWidthMin", 6},
                       {"BeamWidthMax", 12},     {"BeamLengthMin", 40},   {"BeamLengthMax", 90},
                       {"SpawnRadiusMin", 0},    {"SpawnRadiusMax", 10},  {"BeamEndWidenMin", 1},
                       {"BeamEndWidenMax", 2},   {"BeamLScaleMin", 1},    {"BeamLScaleMax", 1.5},
                       {"BeamWScaleMin", 1},     {"BeamWScaleMax", 1.2},  {"AppearingInterval", 0.02},
                       {"StartRotVelMin", -1},   {"StartRotVelMax", 1},   {"RotAccelMin", 0},
                       {"RotAccelMax", 0},       {"ColorVar", 0.1},       {"AlphaVar", 0.1},
                       {"ColorStartR", 1},       {"ColorStartG", 0.95},   {"ColorStartB", 0.7},
                       {"ColorStartA", 1},       {"ColorEndR", 1},        {"ColorEndG", 0.8},
                       {"ColorEndB", 0.4},       {"ColorEndA", 0},        {"BlendMode", 1},
                       {"nEmission", 40}}) +
           " Tex=\"particles\\beam.png\"/>\n");
  // The picture-hunting games' beams share the star's look.
  for (const char* beamFile : {"hog\\open.psb", "graph\\hog\\hint_finish.psb"}) {
    std::ifstream in(PathOf("particles\\star_appears.psb"), std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Text(beamFile, copy);
  }
  std::string lightning = "<lightningFX" +
      Attributes({{"brushPointStep", 2}, {"childFilterMinLengthChildParentRatio", 0.1},
                  {"childFilterMinLengthChildRootRatio", 0.05}, {"childFilterMinLengthAbsoluteValue", 8},
                  {"childFilterMinTipFadeAlpha", 0.05}, {"childFilterMinTipFadeThickness", 0.3},
                  {"detachedChildFilterMinLengthChildRootRatio", 0.05}, {"detachedChildFilterMinLengthAbsoluteValue", 8},
                  {"detachedChildFilterMinTipFadeAlpha", 0.05}, {"detachedChildFilterMinTipFadeThickness", 0.3},
                  {"childrenMaxGenerations", 2}, {"childrenMaxDetachedGenerations", 1},
                  {"childrenProbability", 0.3}, {"childrenProbabilityDecay", 0.5},
                  {"childrenDetachedProbability", 0.1}, {"childrenDetachedProbabilityDecay", 0.5},
                  {"childrenMaxCount", 3}, {"childrenMaxCountDecay", 1}, {"childrenMaxDetachedCount", 1},
                  {"childrenMaxDetachedCountDecay", 1}, {"detachedChildrenLengthDecay", 0.5},
                  {"detachedChildrenAngleVariation", 0.5}, {"childrenLifeSpanMin", 0.5},
                  {"childrenLifeSpanMax", 1.0}, {"detachedChildrenLifeSpanMin", 0.3},
                  {"detachedChildrenLifeSpanMax", 0.6}, {"smallHarmonicAmplitudeMultiplier", 0.02},
                  {"bigHarmonicAmplitudeMultiplier", 0.08}, {"bigHarmonicWavelengthMultiplier", 1},
                  {"bigHarmonicSpeedMultiplier", 0.3}, {"smallHarmonicSpeedMultiplier", 1}, {"baseAlpha", 0.6},
                  {"baseAlphaDecay", 0.7}, {"thickness", 12}, {"thicknessDecay", 0.7}, {"stepPerLength", 0.05},
                  {"smoothPoint1", 0.2}, {"smoothPoint2", 0.8}, {"smoothMaxSmoothing1", 0.5},
                  {"smoothMaxSmoothing2", 0.5}, {"childSmoothPoint1", 0.2}, {"childSmoothPoint2", 0.8},
                  {"childSmoothMaxSmoothing1", 0.5}, {"childSmoothMaxSmoothing2", 0.5}, {"branchAppearTime", 0.5},
                  {"branchDisappearTime", 0.5}, {"thicknessFadePoint1", 0.8}, {"thicknessFadeMax", 1},
                  {"alphaFadePoint1", 0.8}, {"alphaFadeMax", 1}, {"colorR", 120}, {"colorG", 255}, {"colorB", 200},
                  {"initialBranchCount", 2}});
  for (const char* run : {"childGenThickness", "childGenBaseAlpha", "childGenProbability",
                          "childGenDetachedProbability", "detachedChildGenThickness", "detachedChildGenBaseAlpha",
                          "detachedChildGenProbability", "detachedChildGenDetachedProbability"})
    for (int g = 1; g <= 4; ++g) lightning += " " + std::string(run) + std::to_string(g) + "=\"" + (g == 1 ? "1" : "0.6") + "\"";
  Text("particles\\aurora.lfx", lightning + " Tex=\"particles\\beam.png\"/>\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarn_sampledata OUTPUT_FOLDER\n");
    return 2;
  }
  g_root = argv[1];
  MakeStartupTexts();
  MakeLogos();
  MakeLoadingScreen();
  MakeCursorAndBorders();
  MakeSounds();
  MakeLevelTable();
  MakeFigures();
  MakeBoard();
  MakeLevels();
  MakeInterfacePictures();
  MakeOptionsPictures();
  MakeCity();
  MakeMenuDialogs();
  MakePersonage();
  MakeEffects();
  MakeHiddenObjectGames();
  MakeHelp();
  // Labels inside pictures use the made fonts, which the font maker writes first.
  GlyphFont title;
  if (!title.Load((g_root / "fonts").string(), "FONT_title")) {
    std::fprintf(stderr, "quarn_sampledata: the fonts must be made first (fonts/FONT_title)\n");
    return 1;
  }
  MakeCards(title);
  return g_ok ? 0 : 1;
}

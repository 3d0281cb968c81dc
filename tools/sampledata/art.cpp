// The shared drawing pieces of the sample pictures.
#include "tools/sampledata/art.h"

#include <cmath>
#include <string>

#include "tools/sampledata/output.h"

namespace sampledata {

// Evening sky over a row of houses with lit windows.
void DrawSkyline(Image& img, float horizon, std::uint32_t seed, bool moon) {
  const int w = img.width(), h = img.height();
  img.Over(Vertical(0xFF1B1F4A, 0xFFE08A5A, 0, horizon));
  if (moon) {
    img.Fill(Circle(w * 0.78f, horizon * 0.55f, h * 0.05f), Solid(0xFFFFF1C8), 1.0f);
    img.Glow(Circle(w * 0.78f, horizon * 0.55f, h * 0.05f), 0x60FFE0A0, h * 0.06f);
  }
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

void DrawTitle(Image& img, float cx, float top, float scale) {
  const GlyphFont& font = TitleFont();
  const std::string name = "Morvandine";
  const float w = font.Width(name) * scale;
  const float x = cx - w / 2 - font.Height() * scale * 0.35f;
  // A dark rim drawn around, then the gold letters with a light top.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 10) font.Draw(img, name, x + dx, top + dy + 2, 0xC0201030, scale);
  font.Draw(img, name, x, top, 0xFFE8A830, scale);
  font.Draw(img, name, x, top - 1.5f, 0xA0FFF0B0, scale);
  // The sequel's number sits in a gem after the name.
  const float r = font.Height() * scale * 0.42f;
  const float gx = x + w + r * 1.3f, gy = top + font.Height() * scale * 0.5f;
  DrawGem(img, gx, gy, r, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  font.Draw(img, "2", gx - font.Width("2") * scale * 0.3f, gy - font.Height() * scale * 0.3f, 0xFFFFFFFF, scale * 0.6f);
}

}  // namespace sampledata

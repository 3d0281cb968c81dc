// The drawing pieces shared by the match-3 item pictures.
#include "tools/sampledata/match3/item_art.h"

#include <algorithm>
#include <cmath>

#include "tools/sampledata/output.h"

namespace sampledata {

// Builds item pictures from simple shapes painted over whatever the caller's image already holds,
// back to front, with most measures scaled from one given size. Outlines are flat lists of x, y
// pairs with y growing downwards. Turned() rotates such a list about a point, clockwise on screen
// for a positive angle, which lets a tilted stick keep its body, bands and fuse together. No state
// is kept between calls, and shards take their randomness from the caller's seed, so equal
// arguments draw equal pictures.
std::vector<float> Turned(std::vector<float> xy, float cx, float cy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // The test i + 1 < size also copes with an empty list, and leaves an odd last value as it is.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    // Both offsets are taken before either coordinate is written, because the new y still needs
    // the old x.
    const float dx = xy[i] - cx, dy = xy[i + 1] - cy;
    xy[i] = cx + dx * c - dy * s;
    xy[i + 1] = cy + dx * s + dy * c;
  }
  return xy;
}

// A squeeze of 1 shows the full face and 0 the coin edge on; only the width changes, the height
// stays at r.
void DrawCoin(Image& img, float cx, float cy, float r, float squeeze) {
  // The face never gets thinner than 12% of r, so an edge-on coin of radius 46 is still 5.5 pixels
  // to each side.
  const float rx = std::max(r * squeeze, r * 0.12f);
  // The edge shows as a darker band beside the face while it turns.
  const float edge = r * 0.16f * (1 - squeeze);
  img.Shadow(Ellipse(cx, cy, rx + edge, r), 3, 5, 5, 0.45f);
  // The band is painted before the face and shifted right, so only a sliver shows. It is skipped
  // at half a pixel or less: with r = 46, a squeeze of 0.97 gives 0.2 and no band, 0.87 gives
  // about 1.
  if (edge > 0.5f) img.Fill(Ellipse(cx + edge, cy, rx, r), Vertical(0xFFC88A18, 0xFF7A4E08, cy - r, cy + r));
  img.Fill(Ellipse(cx, cy, rx, r), Radial(0xFFFFF6C0, 0xFFC88A18, cx - rx * 0.35f, cy - r * 0.4f, r * 1.5f));
  img.Fill(Subtract(Ellipse(cx, cy, rx, r), Ellipse(cx, cy, rx * 0.8f, r * 0.8f)), Solid(0xFFB07A10), 0.55f);
  // On a narrow face the star would be a smear. Of the twelve spin frames, 5, 6 and 7 fall below
  // the limit.
  if (squeeze > 0.35f) {
    // The town's star stamped in the middle.
    const float k = rx / r;
    std::vector<float> star;
    // Ten points alternate between the outer and inner radius, starting at the top; k narrows x
    // just as the face is narrowed.
    for (int i = 0; i < 10; ++i) {
      const float a = kPi * i / 5, rr = i % 2 ? r * 0.22f : r * 0.5f;
      star.push_back(cx + rr * std::sin(a) * k);
      star.push_back(cy - rr * std::cos(a));
    }
    img.Fill(Polygon(star), Solid(0xFF9A6A0C), 0.55f);
    std::vector<float> inner;
    for (size_t i = 0; i < star.size(); i += 2) {
      // The smaller copy is also moved up and left, so more of the dark star shows at the lower
      // right and the stamp looks raised.
      inner.push_back(cx + (star[i] - cx) * 0.8f - 1);
      inner.push_back(cy + (star[i + 1] - cy) * 0.8f - 1.5f);
    }
    img.Fill(Polygon(inner), Solid(0xFFFFF0A0), 0.8f);
  }
  img.Fill(Ellipse(cx - rx * 0.4f, cy - r * 0.5f, rx * 0.28f, r * 0.14f), Solid(0xFFFFFFFF), 0.7f);
}

// cy is the middle of the body, not of the whole lock. With size 56 at cy = 76, the body spans y
// 54 to 98 and the shackle rises to 29.
void DrawPadlock(Image& img, float cx, float cy, float size, const Material& m) {
  const float w = size, h = size * 0.8f;
  // The cut-out reaches lower than the shackle, which leaves two open legs; the body painted next
  // hides their ends.
  img.Fill(Subtract(RoundRect(cx - w * 0.32f, cy - h * 1.05f, cx + w * 0.32f, cy + 2, w * 0.3f),
                    RoundRect(cx - w * 0.2f, cy - h * 0.9f, cx + w * 0.2f, cy + 4, w * 0.2f)),
           Vertical(m.light, m.dark, cy - h, cy));
  img.Shadow(RoundRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, w * 0.14f), 2, 3, 3, 0.4f);
  img.Fill(RoundRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, w * 0.14f), Solid(m.rim));
  img.Fill(RoundRect(cx - w / 2 + 2, cy - h / 2 + 2, cx + w / 2 - 2, cy + h / 2 - 2, w * 0.12f),
           Vertical(m.light, m.dark, cy - h / 2, cy + h / 2));
  img.Fill(Circle(cx, cy - h * 0.08f, w * 0.1f), Solid(m.rim));
  img.Fill(Polygon({cx - w * 0.05f, cy - h * 0.05f, cx + w * 0.05f, cy - h * 0.05f, cx + w * 0.03f, cy + h * 0.3f,
                    cx - w * 0.03f, cy + h * 0.3f}),
           Solid(m.rim));
}

void DrawBeetle(Image& img, float cx, float cy, float length, std::uint32_t shell, std::uint32_t dark) {
  const float L = length, W = length * 0.72f;
  // Six legs under the shell.
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 3; ++k) {
      const float y = cy - L * 0.12f + k * L * 0.2f;
      // The factor k - 1 splays the legs: the front pair points forward, the middle pair stays
      // level and the rear pair points back.
      const float x0 = cx + side * W * 0.3f, x1 = cx + side * W * 0.62f, y1 = y + (k - 1) * L * 0.12f;
      img.Fill(Polygon({x0, y - 2, x1, y1 - 2, x1 + side * 2, y1 + 2, x0, y + 2}), Solid(0xFF1A1020));
    }
  img.Shadow(Ellipse(cx, cy, W / 2, L / 2), 2, 4, 4, 0.5f);
  // Head with two feelers.
  img.Fill(Ellipse(cx, cy - L * 0.42f, W * 0.26f, L * 0.16f), Solid(0xFF1E1426));
  for (int side = -1; side <= 1; side += 2)
    img.Fill(Polygon({cx + side * W * 0.08f, cy - L * 0.52f, cx + side * W * 0.32f, cy - L * 0.7f,
                      cx + side * W * 0.36f, cy - L * 0.68f, cx + side * W * 0.12f, cy - L * 0.5f}),
             Solid(0xFF1E1426));
  // The shell goes over the head and the leg roots, so it has to follow them.
  img.Fill(Ellipse(cx, cy + L * 0.05f, W / 2, L * 0.42f), Radial(shell, dark, cx - W * 0.15f, cy - L * 0.1f, L * 0.6f));
  img.Fill(RoundRect(cx - 1.2f, cy - L * 0.35f, cx + 1.2f, cy + L * 0.46f, 1), Solid(dark));
  // Spots and a shine.
  for (int side = -1; side <= 1; side += 2) {
    img.Fill(Circle(cx + side * W * 0.2f, cy - L * 0.05f, L * 0.07f), Solid(0xFF1E1426), 0.85f);
    img.Fill(Circle(cx + side * W * 0.22f, cy + L * 0.22f, L * 0.06f), Solid(0xFF1E1426), 0.85f);
  }
  img.Fill(Ellipse(cx - W * 0.2f, cy - L * 0.2f, W * 0.1f, L * 0.06f), Solid(0xFFFFFFFF), 0.6f);
}

// r is the ball alone. The fuse rises to 1.25 r above the centre, 45 pixels for r = 36, so the
// caller must leave room there.
void DrawBomb(Image& img, float cx, float cy, float r, std::uint32_t light, std::uint32_t dark, bool lit) {
  img.Shadow(Circle(cx, cy, r), 3, 5, 5, 0.5f);
  img.Fill(RoundRect(cx + r * 0.35f, cy - r * 1.05f, cx + r * 0.75f, cy - r * 0.7f, 3), Solid(0xFF5A5A66));
  img.Fill(Circle(cx, cy, r), Radial(light, dark, cx - r * 0.35f, cy - r * 0.4f, r * 1.5f));
  img.Fill(Ellipse(cx - r * 0.38f, cy - r * 0.42f, r * 0.26f, r * 0.16f), Solid(0xFFFFFFFF), 0.55f);
  // The fuse curls up from the cap.
  std::vector<float> fuse;
  for (int i = 0; i <= 8; ++i) {
    const float t = i / 8.0f;
    fuse.push_back(cx + r * (0.55f + 0.35f * t) + std::sin(t * 5) * r * 0.08f);
    fuse.push_back(cy - r * (0.9f + 0.35f * t));
  }
  // Joins each point to the next: nine points make eight strips, 4 pixels wide whatever r is.
  for (size_t i = 0; i + 3 < fuse.size(); i += 2)
    img.Fill(Polygon({fuse[i] - 2, fuse[i + 1], fuse[i + 2] - 2, fuse[i + 3], fuse[i + 2] + 2, fuse[i + 3],
                      fuse[i] + 2, fuse[i + 1]}),
             Solid(0xFFD8C8A0));
  if (lit) {
    // The last pair in the list is the fuse's tip, where the spark sits.
    const float fx = fuse[fuse.size() - 2], fy = fuse.back();
    img.Glow(Circle(fx, fy, r * 0.12f), 0xC0FFC040, r * 0.3f);
    img.Fill(Star(fx, fy, r * 0.25f, r * 0.08f, 6, 0.2f), Solid(0xFFFFF0A0));
  }
}

void DrawDynamiteStick(Image& img, float cx, float cy, float len, float angle) {
  const float w = len * 0.3f;
  const std::vector<float> body = Turned({cx - w / 2, cy - len / 2, cx + w / 2, cy - len / 2, cx + w / 2, cy + len / 2,
                                          cx - w / 2, cy + len / 2},
                                         cx, cy, angle);
  img.Shadow(Polygon(body), 2, 4, 4, 0.45f);
  // The highlight is not turned with the stick, so the light falls from the upper left at any
  // tilt.
  img.Fill(Polygon(body), Radial(0xFFFF8A6A, 0xFFA81E1E, cx - w * 0.2f, cy - len * 0.2f, len * 0.7f));
  for (float band : {-0.3f, 0.3f})
    img.Fill(Polygon(Turned({cx - w / 2, cy + len * band - 3, cx + w / 2, cy + len * band - 3, cx + w / 2,
                             cy + len * band + 3, cx - w / 2, cy + len * band + 3},
                            cx, cy, angle)),
             Solid(0xFFF0E0B0));
  const std::vector<float> fuse = Turned({cx - 2, cy - len / 2 - len * 0.2f, cx + 2, cy - len / 2 - len * 0.2f, cx + 2,
                                          cy - len / 2, cx - 2, cy - len / 2},
                                         cx, cy, angle);
  img.Fill(Polygon(fuse), Solid(0xFFD8C8A0));
}

void DrawShard(Image& img, float cx, float cy, float r, const Material& m, std::uint32_t seed, int corners) {
  // The multiplication wraps in 32 bits and spreads neighbouring seeds far apart. The order of the
  // draws below is part of the shape: an added or moved one changes the shards.
  Lcg rnd{seed * 2654435761u + 17};
  std::vector<float> xy;
  const float turn = rnd.Next() * kPi * 2;
  for (int i = 0; i < corners; ++i) {
    // A draw from 0 to 1 shifts a corner by at most half a step, so the corners stay in order
    // around the centre. With four corners that is up to 45 of the 90 degrees.
    const float a = turn + kPi * 2 * (i + rnd.Next() * 0.5f) / corners;
    const float rr = r * (0.55f + rnd.Next() * 0.45f);
    xy.push_back(cx + rr * std::cos(a));
    xy.push_back(cy + rr * std::sin(a));
  }
  img.Shadow(Polygon(xy), 1, 2, 2, 0.4f);
  img.Fill(Polygon(xy), Solid(m.rim));
  std::vector<float> inner;
  for (size_t i = 0; i < xy.size(); i += 2) {
    // Shrinking towards the centre leaves the rim colour as a border, wider at far corners: one 10
    // pixels out keeps 1.8.
    inner.push_back(cx + (xy[i] - cx) * 0.82f);
    inner.push_back(cy + (xy[i + 1] - cy) * 0.82f);
  }
  img.Fill(Polygon(inner), Radial(m.light, m.dark, cx - r * 0.3f, cy - r * 0.3f, r * 1.4f));
}

}  // namespace sampledata

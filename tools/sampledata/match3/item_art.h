// Drawing pieces shared by the match-3 item pictures: the gold coin, a
// padlock, the beetle's shell, broken shards and the board's materials.
// Board pictures are drawn at twice the size they are shown at (the board
// draws them at half size), so a cell is 128 pixels across here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sampledata/image.h"

namespace sampledata {

// One colour ramp of a material: light face, dark edge, rim line.
struct Material {
  std::uint32_t light, dark, rim;
};
inline constexpr Material kGold{0xFFFFF0A0, 0xFFC88A18, 0xFF7A4E08};
inline constexpr Material kWood{0xFFC8925A, 0xFF7A4E2A, 0xFF3E2412};
inline constexpr Material kStone{0xFFB8B4C0, 0xFF6A6676, 0xFF34303E};
inline constexpr Material kIce{0xC0E8F8FF, 0x90A0D8F0, 0xFFF0FCFF};
inline constexpr Material kLeaf{0xFF9CE070, 0xFF3E8A2A, 0xFF1E4A14};
inline constexpr Material kIron{0xFF9AA0B0, 0xFF4A4E5E, 0xFF24262E};
inline constexpr Material kGlass{0x80D8F0FF, 0x6080B8E0, 0xFFE8F8FF};

// A gold coin centred at (cx, cy): `squeeze` 1 shows its face, smaller
// values turn it towards its edge (the spin of the coin animation).
void DrawCoin(Image& img, float cx, float cy, float r, float squeeze);
// A padlock whose body is centred at (cx, cy), `size` its body width.
void DrawPadlock(Image& img, float cx, float cy, float size, const Material& m);
// A beetle seen from above, head towards smaller y, centred at (cx, cy).
void DrawBeetle(Image& img, float cx, float cy, float length, std::uint32_t shell, std::uint32_t dark);
// A round bomb with a fuse, the body centred at (cx, cy).
void DrawBomb(Image& img, float cx, float cy, float r, std::uint32_t light, std::uint32_t dark, bool lit);
// A stick of dynamite, centred at (cx, cy), `len` long, turned by `angle`.
void DrawDynamiteStick(Image& img, float cx, float cy, float len, float angle);
// A sharp-edged fragment of a material with `corners` points, about `r`
// across, for the debris pieces; `seed` varies its outline.
void DrawShard(Image& img, float cx, float cy, float r, const Material& m, std::uint32_t seed, int corners = 5);

// Points of a polygon turned by `angle` about (cx, cy).
std::vector<float> Turned(std::vector<float> xy, float cx, float cy, float angle);

}  // namespace sampledata

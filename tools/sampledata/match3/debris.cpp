// The pieces things break into on the board: each set is a few fragments
// of its thing's material, thrown apart from the cell when it breaks.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// Turns a table of fragment sets into numbered picture files. MakeDebrisPieces() walks the table
// and, for each number from 1 to the set's count, builds the file name from the set's pattern and
// has Piece() draw that fragment. Piece() chooses the outline by the set's look and colours it
// with the set's material. Nothing is random between runs: the variation comes from the piece
// number and the set's own fields.
enum class Look { Shard, Leaf, Link };

struct PieceSet {
  const char* pattern;  // printf pattern of the piece number, from 1
  int count;
  Material material;
  Look look;
  int size;  // picture side in pixels
};

Image Piece(const PieceSet& set, int n) {
  Image img(set.size, set.size);
  // The radius of 0.42 of the side leaves a margin for the shadow: a 30 pixel picture has its
  // centre at 15, a radius of 12.6 and 2.4 pixels to spare.
  const float c = set.size / 2.0f, r = set.size * 0.42f;
  // The seed depends on the piece number, the count and the pattern's length, so changing a path's
  // length or a count reshapes that set's shards. Piece 1 of the horizontal boards gets 97 + 65 +
  // 41 = 203; the vertical boards have equal values and so equal shapes.
  const std::uint32_t seed = static_cast<std::uint32_t>(n * 97 + set.count * 13 + std::string(set.pattern).size());
  switch (set.look) {
    case Look::Shard:
      // The corner count cycles with the number: 5, 6, 4, then 5 again.
      DrawShard(img, c, c, r, set.material, seed, 4 + n % 3);
      break;
    case Look::Leaf: {
      std::vector<float> leaf;
      // The upper edge runs left to right and the next loop brings the lower edge back, so the
      // outline does not cross itself. The sine is zero at both ends, which makes the tips, and
      // widest at k = 5.
      for (int k = 0; k <= 10; ++k) leaf.insert(leaf.end(), {c - r + 2 * r * k / 10, c - std::sin(kPi * k / 10) * r * 0.45f});
      for (int k = 10; k >= 0; --k) leaf.insert(leaf.end(), {c - r + 2 * r * k / 10, c + std::sin(kPi * k / 10) * r * 0.45f});
      const std::vector<float> turned = Turned(leaf, c, c, n * 1.1f);
      img.Shadow(Polygon(turned), 1, 2, 2, 0.4f);
      img.Fill(Polygon(turned), Radial(set.material.light, set.material.dark, c - 3, c - 3, r * 1.5f));
      break;
    }
    case Look::Link: {
      // The look depends only on size and material here, so all pieces of a link set are alike.
      const Shape link = Subtract(Ellipse(c, c, r, r * 0.6f), Ellipse(c, c, r * 0.55f, r * 0.25f));
      img.Shadow(link, 1, 2, 2, 0.4f);
      img.Fill(link, Radial(set.material.light, set.material.dark, c - 3, c - 3, r * 1.5f));
      break;
    }
  }
  return img;
}

}  // namespace

void MakeDebrisPieces() {
  const Material wood = kWood, stone = kStone, ice = kIce, leaf = kLeaf, iron = kIron, glass = kGlass;
  const Material earth{0xFF8A6A48, 0xFF4A3420, 0xFF2A1C10};
  const Material orange{0xFFFFB070, 0xFFB04010, 0xFF5A2008}, blue{0xFF80C8FF, 0xFF1E4AA0, 0xFF0E2050};
  const Material red{0xFFFF9A8A, 0xFFA83A2A, 0xFF4A1A12}, green{0xFFA8F0B0, 0xFF2A8A4A, 0xFF124A24};
  const Material goldLeaf{0xFFFFF0A0, 0xFFC88A18, 0xFF7A4E08};
  // Patterns with a literal 0 before the number give two digits only while the count stays at 9 or
  // below.
  const PieceSet sets[] = {
      {"graph\\m3\\item_eff\\walls\\boards\\hor\\%d.png", 5, wood, Look::Shard, 30},
      {"graph\\m3\\item_eff\\walls\\boards\\ver\\%d.png", 5, wood, Look::Shard, 30},
      {"graph\\m3\\item_eff\\walls\\stones\\hor\\%d.png", 5, stone, Look::Shard, 26},
      {"graph\\m3\\item_eff\\walls\\stones\\ver\\%d.png", 5, stone, Look::Shard, 26},
      {"graph\\m3\\item_eff\\FIG_spec_ICE_01_0%d.png", 8, ice, Look::Shard, 24},
      {"graph\\m3\\item_eff\\FIG_spec_BOX_ver_0%d.png", 9, wood, Look::Shard, 24},
      {"graph\\m3\\item_eff\\bottle\\%d.png", 6, glass, Look::Shard, 28},
      {"graph\\m3\\item_eff\\stone\\ground\\p%d.png", 5, earth, Look::Shard, 26},
      {"graph\\m3\\item_eff\\stone\\dropping\\piece%d.png", 5, Material{0xFFC8B49A, 0xFF6A5440, 0xFF34281C}, Look::Shard, 28},
      {"graph\\m3\\item_eff\\tree\\p%d.png", 4, leaf, Look::Leaf, 34},
      {"graph\\m3\\item_eff\\FIG_spec_COIN_LOCK_0%d.png", 5, iron, Look::Shard, 22},
      {"graph\\m3\\item_eff\\stoned_coin\\p%d.png", 5, stone, Look::Shard, 24},
      {"graph\\m3\\item_eff\\chain\\%d.png", 3, iron, Look::Link, 26},
      {"graph\\m3\\item_eff\\toggle_button\\1\\%d.png", 5, red, Look::Shard, 26},
      {"graph\\m3\\item_eff\\toggle_button\\2\\%d.png", 5, green, Look::Shard, 26},
      {"graph\\m3\\item_eff\\coin_leaf\\1\\piece%d.png", 4, goldLeaf, Look::Leaf, 28},
      {"graph\\m3\\item_eff\\coin_leaf\\2\\piece%d.png", 3, goldLeaf, Look::Leaf, 28},
      {"graph\\m3\\item_eff\\coin_leaf\\3\\piece%d.png", 4, goldLeaf, Look::Leaf, 28},
      {"graph\\m3\\item_eff\\OrangeBomb%d.png", 9, orange, Look::Shard, 26},
      {"graph\\m3\\item_eff\\BlueBomb%d.png", 9, blue, Look::Shard, 26},
  };
  for (const PieceSet& set : sets)
    for (int n = 1; n <= set.count; ++n) {
      char name[96];
      // The pattern is used as the format string, so it must hold exactly one conversion, for an
      // int.
      std::snprintf(name, sizeof name, set.pattern, n);
      Png(name, Piece(set, n));
    }
}

}  // namespace sampledata

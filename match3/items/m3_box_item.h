// CM3BoxItem: a barrel that blocks its cell until a match beside it or a
// blast destroys it. A barrel may carry a shield on one side (its closed
// side): a match on that side only shakes it, and area blasts cannot enter
// its cell through that side.
//
//   cell->item = std::make_unique<CM3BoxItem>(cell->Box);   // a BoxSide value
//   g_M3->HitBoxes(mask, M3HitCause::Match);              // after a match
//
// What it does NOT do: it never falls sideways (the board's gravity lets a
// box fall straight only) and it draws its debris through CM3Shatter.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CM3Cell;
class CParticleSystem;

// The shielded side of a barrel, as the level file gives it ("Box").
namespace BoxSide {
enum : int { None = 0, Right = 1, Top = 2, Left = 3, Bottom = 4 };
}

class CM3BoxItem : public CM3Item {
 public:
  explicit CM3BoxItem(int box);
  ~CM3BoxItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;

  int variant = 0;
  double tilt = 0;
  int closedSide = BoxSide::None;
  double shakeX = 0, shakeY = 0;
  std::unique_ptr<CParticleSystem> explosion;
  bool appearingBox = true;
  double appearTimeBox = 0;
};

// The closed side (a BoxSide) of the box in a cell, BoxSide::None for anything else.
int BoxClosedSide(const CM3Cell* cell);

// CM3CannonItem: a cannon over two neighbouring cells — the breech (mode 2,
// the working part) and the muzzle (mode 1, an inert placeholder) — with a
// fuse cell behind the breech. A match or blast on the fuse cell fires a
// ball along the cannon's row or column to the first cell that stops it
// (CM3::IsCannonStop); the ball strikes that cell on landing. Once nothing
// in its line is left to shoot at, the cannon removes itself and its muzzle.
//
//   auto c = std::make_unique<CM3CannonItem>();   // column and row set first
//   c->SetMode(cell->Cannon);        // 2 finds its muzzle and fuse
//   g_M3->HitCannons(mask, M3HitCause::Match);
//
// What it does NOT do: the fuse cell draws its own sparks.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CParticleSystem;

namespace CannonDirection {
enum : int { Left = 0, Right = 1, Down = 2, Up = 3 };
}

class CM3CannonItem : public CM3Item {
 public:
  CM3CannonItem();
  ~CM3CannonItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  void SetMode(int mode);
  // The step from the muzzle along the line of fire.
  void Step(int* dx, int* dy) const;

  int mode = 0;
  int direction = CannonDirection::Left;
  bool appearingCannon = true;
  double appearTimeCannon = 0;
  int fuseColumn = 0, fuseRow = 0;
  int muzzleColumn = 0, muzzleRow = 0;
  int shotColumn = 0, shotRow = 0;
  double shotTime = 0;
  double shotDuration = 0;
  bool firing = false;
  std::unique_ptr<CParticleSystem> shotPs;

 private:
  void Land();
  bool Exhausted() const;
};

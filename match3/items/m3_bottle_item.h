// CM3BottleItem: a bottle standing over two cells of one column. Drops that
// reach the cell above it pour in; with no drop on its way it turns the
// figure in its drop cell above into a new drop. The third drop makes it
// glow for half a second and burst: it hits the six cells around its two
// cells and leaves with its lower half.
//
//   auto b = std::make_unique<CM3BottleItem>();
//   b->active = false;            // the lower half stays inert
//   b->AddDrop();                 // a drop has poured in
//
// What it does NOT do: the lower half neither updates nor draws.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CParticleSystem;

class CM3BottleItem : public CM3Item {
 public:
  CM3BottleItem();
  ~CM3BottleItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  void AddDrop();

  bool appearingBottle = true;
  double appearTimeBottle = 0;
  bool active = true;
  int drops = 0;
  std::unique_ptr<CParticleSystem> bubbles;
  bool full = false;
  double glow = 0;

 private:
  void Burst();
  bool DropOnItsWay() const;
  void Release();
};

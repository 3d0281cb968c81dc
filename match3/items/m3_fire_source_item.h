// CM3FireSourceItem: a torch. Matches next to a torch, or next to a burning
// cell, set the matched cells burning ring by ring (CM3::HitCells); burning
// cells thaw the frozen coins beside them and die out after a number of the
// player's moves. Once no frozen coin is left the torches fade away and
// every fire goes out (CM3::FadeOutFireSources).
//
//   cell->item = std::make_unique<CM3FireSourceItem>();
//   every frame, per cell: UpdateCellFire(cell, dt);
//
// What it does NOT do: the spread itself is the board's fire step.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CM3Cell;
class CParticleSystem;

class CM3FireSourceItem : public CM3Item {
 public:
  CM3FireSourceItem();
  ~CM3FireSourceItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  int stepsToFireOff = 2;
  int unused[2] = {0, 0};
  bool appearingTorch = true;
  double appearProgress = 0;
  std::unique_ptr<CParticleSystem> flame;
};

// The fire life of one cell: ignition after its delay, burning, dying.
void UpdateCellFire(CM3Cell& cell, double dt);

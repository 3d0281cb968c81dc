// CM3LeafItem: a blocker of leafy branches that fills a cell. It never
// falls, swaps or matches; a match beside it breaks it into debris and
// leaves the cell to the refill.
//
//   cell->item = std::make_unique<CM3LeafItem>();
//   g_M3->HitLeavesNextToMatches(mask, M3HitCause::Match);
//
// What it does NOT do: blasts on its own cell are the cell's hit.
#pragma once

#include "match3/items/m3_item.h"

class CM3LeafItem : public CM3Item {
 public:
  CM3LeafItem();

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;

  int picture = 0;
  bool appearingLeaf = true;
  double appearProgress = 0;
  double tilt = 0;
};

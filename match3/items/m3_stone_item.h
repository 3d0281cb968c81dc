// CM3StoneItem: an obstacle that fills a cell and never matches. A stone set
// in the ground (stone kind 1) never falls and casts a shadow; a loose stone
// (kind 2) falls like a figure. Only a hit on its own cell removes it, in a
// burst of debris and dust.
//
//   auto s = std::make_unique<CM3StoneItem>();
//   s->stoneKind = cell->Stone;
//
// What it does NOT do: it never reacts to matches beside it.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CParticleSystem;

class CM3StoneItem : public CM3Item {
 public:
  CM3StoneItem();
  ~CM3StoneItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;

  int variant = 0;
  int stoneKind = 0;
  bool appearingStone = true;
  double appearTimeStone = 0;
  std::unique_ptr<CParticleSystem> explosion;
};

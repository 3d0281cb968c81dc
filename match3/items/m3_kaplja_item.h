// CM3KapljaItem: a drop of liquid. It swaps and falls straight like a
// figure but never matches; standing on a coin shape or a bottle it pours
// itself into the cell below and vanishes — the shape starts turning into a
// coin, the bottle gets one drop nearer to bursting.
//
//   auto d = std::make_unique<CM3KapljaItem>();   // variant 2: a bottle's drop
//
// What it does NOT do: it never falls diagonally (the board's gravity).
#pragma once

#include <memory>

#include "framework/effects/scene2d.h"
#include "match3/items/m3_item.h"

class CParticleSystem;

class CM3KapljaItem : public CM3Item {
 public:
  CM3KapljaItem();
  ~CM3KapljaItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  int variant = 0;
  CSceneInstance animation;
  std::unique_ptr<CParticleSystem> shine[2];
  bool appearingDrop = true;
  double appearProgress = 0;
  bool pouring = false;
  double pourProgress = 0;
};

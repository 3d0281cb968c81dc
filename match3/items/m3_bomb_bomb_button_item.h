// CM3BombBombButtonItem: a bomb that waits for its group's trigger (a bomb
// button or a bomb-button space). Launch sends a flight from the trigger to
// the bomb; on arrival CM3::ExplodeBombPattern blasts a plus around it and
// the bomb goes with it.
//
//   auto bomb = std::make_unique<CM3BombBombButtonItem>();
//   bomb->group = cell->BombBombButton;
//   bomb->Launch(buttonColumn, buttonRow);
//
// What it does NOT do: it never falls and is hit only by its own blast.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CParticleSystem;

class CM3BombBombButtonItem : public CM3Item {
 public:
  CM3BombBombButtonItem();
  ~CM3BombBombButtonItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  bool TakeHit(CM3Cell& cell, const CM3Hit& hit) override;

  void Launch(int x, int y);

  int group = 0;
  bool appearingBomb = true;
  double appearTimeBomb = 0;
  double pulseValue = 0;
  enum : int { PulseIdle = 0, PulseWaiting = 1, PulseRising = 2, PulseFalling = 3 };
  int pulseState = PulseIdle;
  double pulseLevel = 0;
  double angle = 0;
  double alpha = 1.0;
  std::unique_ptr<CParticleSystem> particles;
};

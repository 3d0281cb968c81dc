// CM3BombButtonItem: the trigger of a bomb group (1 or 2). A match next to
// it, or a hit on a bomb-button space of its group, sends a glowing flight
// to every bomb of the group (CM3BombBombButtonItem), and each bomb blasts a
// small plus when its flight lands. An ice space (group 3) freezes itself
// and its four neighbours instead. The button marks itself once no bomb of
// its group is left.
//
//   auto b = std::make_unique<CM3BombButtonItem>();   // placed in its cell first
//   b->SetGroup(cell->BombButtonItem);
//   g_M3->HitBombButtons(mask, M3HitCause::Match);   // after a match or a blast
//
// What it does NOT do: the flights are CM3Projectile; the space state lives
// in the cell.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CM3Cell;
class CParticleSystem;

class CM3BombButtonItem : public CM3Item {
 public:
  CM3BombButtonItem();
  ~CM3BombButtonItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  bool TakeHit(CM3Cell& cell, const CM3Hit& hit) override;

  void SetGroup(int group);
  void Activate();

  bool appearingButton = true;
  double appearTimeButton = 0;
  int group = 0;
  std::unique_ptr<CParticleSystem> buttonPs[2];
  bool activated = false;
  double alpha = 1.0;
  std::unique_ptr<CParticleSystem> clearPs[2];
  std::unique_ptr<CParticleSystem> activator;
  double phase = 0;
};

// Sets off the bomb-button space of a hit cell (nothing for other cells).
void ActivateBombButtonSpace(CM3Cell& cell);

// CM3BonusItem: the power-ups of the match-3 board — dynamite, rocket, star,
// dynamite box, dice and static bomb.
//
// Bonuses come from large matches (CM3::CreateBonusesFromMatches), from the
// timed rocket, from the level file and from dynamite-box flights. The player
// arms one with a click and fires it with a second click or a swap; blasts
// and matches set some of them off by themselves. Firing (Activate) does the
// kind's work: an area blast cut by walls and shielded box sides (Explode),
// flights to chosen targets (SelectTargets), a chain of lightning strikes
// (the star), or a shuffle request (the dice).
//
//   auto b = std::make_unique<CM3BonusItem>();
//   b->SetKind(BonusKind::Rocket, false);
//   cell->item = b;                     // placed like any item
//   b->Activate(false, false);          // fire it now
//
// What it does NOT do: the flights themselves are CM3Projectile; the order
// of the hit passes after a blast is the board's (CM3::RunExplosionPasses).
#pragma once

#include <memory>

#include <utility>
#include <vector>

#include "match3/items/m3_item.h"

class CBeamParticleSystem;
class CLightning;
class CParticleSystem;
class CM3Cell;

// The picture of a bonus kind (1..6), or null.
const char* BonusPictureName(int bonusKind);

class CM3BonusItem : public CM3Item {
 public:
  CM3BonusItem();
  ~CM3BonusItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  bool TakeHit(CM3Cell& cell, const CM3Hit& hit) override;

  void SetKind(int kind, bool fromCreation);
  bool Activate(bool deferred, bool chained);
  void Explode(int pattern, bool chained);
  bool SelectTargets(int kind);
  void ScheduleStrikes(bool shuffle);
  void RenderTrails();
  // The creation effects of a bonus formed in a cell.
  void StartCreation();
  bool InFirstHalfSecondOfCreation() const { return created && creationTime < 0.5; }

  int bonusKind = BonusKind::None;
  bool activated = false;
  bool armed = false;
  bool activationPending = false;
  double jitterX = 0, jitterY = 0;
  double jitterTime = 0;
  bool appearingBonus = true;
  double appearTimeBonus = 0;
  bool created = false;
  double creationTime = 0;
  std::unique_ptr<CParticleSystem> creationGlow;
  std::unique_ptr<CBeamParticleSystem> creationBeams;
  bool sliding = false;
  double slideTime = 0, slideDuration = 0;
  bool fuseOn = false;
  double fuseTime = 0;
  double idlePhase = 0;
  int swappedColour = -1;
  int swappedColumn = -1, swappedRow = -1;
  bool striking = false;
  double strikeInterval = 0;
  std::unique_ptr<CLightning> lightning;
  double strikeTime = 0;
  int targetCount = 0;
  int nextTarget = 0;
  std::vector<std::pair<int, int>> targets;
  // The star has handed its targets' cells back (their bonus reservation
  // cleared); it does so once, at the end of its strikes or when it goes.
  bool targetsReleased = false;
  double charge = 0;
  // A dice that asked the board for its shuffle; removed when it ends.
  bool askedShuffle = false;
  // The start cell of a slide (the end is the item's target cell).
  int slideFromColumn = 0, slideFromRow = 0;

 private:
  void UpdateStrikes(double dt);
  void UpdateSlide(double dt);
  void ReleaseTargets();
  bool SelectRocketTarget();
  bool SelectStarTargets();
  bool SelectDynamiteBoxTargets();
  void ForEachSlideCell(void (*fn)(CM3Cell&));
};

// Cuts a 5 x 5 blast mask around (c, r) ([column offset + 2][row offset + 2])
// by holes, walls and shielded box sides. `passes` says whether a neighbour
// of the centre lets the blast on to the cell beyond it.
void CutBlastMask(bool local[5][5], int c, int r, bool (*passes)(int x, int y));

// A bonus item in a cell, or null.
CM3BonusItem* AsBonus(CM3Item* item);

// What the blasts and the timed rocket look for: a plain or dusty coin, a
// Zhuk (false for a hole).
bool HasNormalCoin(const CM3Cell* c);
bool HasZhuk(const CM3Cell* c);

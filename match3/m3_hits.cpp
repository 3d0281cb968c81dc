// Resolving matched lines, the explosion passes, walls, black fog and the
// fire carried along matched lines.
#include <algorithm>
#include <cstring>

#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_fire_source_item.h"
#include "match3/items/m3_item.h"
#include "match3/m3_effects.h"

namespace {

const float kFogAlpha[11] = {1.0f, 0.75f, 0.65f, 0.6f, 0.55f, 0.45f, 0.4f, 0.3f, 0.2f, 0.15f, 0.0f};

// Neighbour orders of the passes.
const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const int kDownRightLeftUp[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};

}  // namespace

bool CM3::WallBetween(int x, int y, int dx, int dy) const {
  if (dx > 0) return CellAt(x, y) && CellAt(x, y)->HasRightWall();
  if (dx < 0) return CellAt(x - 1, y) && CellAt(x - 1, y)->HasRightWall();
  if (dy > 0) return CellAt(x, y) && CellAt(x, y)->HasBottomWall();
  if (dy < 0) return CellAt(x, y - 1) && CellAt(x, y - 1)->HasBottomWall();
  return false;
}

void CM3::BreakChain(CM3Cell& cell) {
  if (cell.item) cell.item->chained = false;
  services->PlaySample("ChainClear.ogg");
  services->StartShatter(M3Pieces::Chain, cell.screenX, cell.screenY);
}

void CM3::ResolveMatches() {
  M3Mask mask = {};
  M3Snapshot snap;
  SnapshotItems(snap);
  int lines = FindMatches(snap, mask);
  if (lines > 0) {
    matchedLines += lines;
    bool byPlayer = false;
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y) {
        int i = M3Index(x, y);
        CM3Cell* c = cells[i].get();
        if (!mask[i] || !c || !c->item) continue;
        if (c->GetItemType() == CM3Item::Standart && c->item->chained) {
          BreakChain(*c);
          mask[i] = 0;
          continue;
        }
        c->item->marked = true;
        if (c->icePresent) c->iceHit = true;
        for (int s = 0; s < 2; ++s)
          if (swapCells.live[s] && swapCells.x[s] == x && swapCells.y[s] == y) {
            c->item->movedItem = true;
            swapCells.live[s] = false;
            byPlayer = true;
          }
        if (c->bombSpace.active) services->ActivateBombButtonSpace(*c);
      }
    services->PlaySample(byPlayer ? "collapse3a.ogg" : "second_collapse.ogg");
    services->RunPass("HitBoxes", mask, M3HitCause::Match);
    services->RunPass("HitBombButtons", mask, M3HitCause::Match);
    services->RunPass("HitLeavesNextToMatches", mask, M3HitCause::Match);
    services->RunPass("HitItemFog", mask, M3HitCause::Match);
    HitItemFog(mask);
    HitFog(mask, moves);
    HitCells(mask, byPlayer);
    services->RunPass("WakeZhuksNextToMatches", mask, M3HitCause::Match);
    services->RunPass("HitCannons", mask, M3HitCause::Match);
    services->RunPass("CollectToggleGroups", mask, M3HitCause::Match);
    DamageWallsAround(mask);
  }
  services->RunPass("CollectTrunkOpenings", mask, M3HitCause::Match);
  services->RunPass("CreateBonusesFromMatches", mask, M3HitCause::Match);
  services->RunPass("HitCoins", mask, M3HitCause::Match);
  services->RunPass("MoveKeys", mask, M3HitCause::Match);
  services->RunPass("HitLineBonuses", mask, M3HitCause::Match);
}

void CM3::RunExplosionPasses(const std::uint8_t* mask, BlastSource source) {
  services->RunPass("HitCoins", mask, M3HitCause::Explosion);
  services->RunPass("MoveKeys", mask, M3HitCause::Explosion);
  services->RunPass("HitLineBonuses", mask, M3HitCause::Explosion);
  HitCells(mask, false);
  services->RunPass("WakeZhuksNextToMatches", mask, M3HitCause::Match);
  services->RunPass("HitCannons", mask, M3HitCause::Match);
  if (source == BlastSource::BombOrBottle) {
    services->RunPass("CollectTrunkOpenings", mask, M3HitCause::Match);
    services->RunPass("HitBombButtons", mask, M3HitCause::Match);
    services->RunPass("CollectToggleGroups", mask, M3HitCause::Match);
  } else {
    services->RunPass("CollectToggleGroups", mask, M3HitCause::Match);
    services->RunPass("CollectTrunkOpenings", mask, M3HitCause::Match);
    services->RunPass("HitBombButtons", mask, M3HitCause::Match);
  }
  DamageWallsAround(mask);
}

void CM3::OnCellHit(int x, int y) {
  if (x < 0 || y < 0) return;
  CM3Cell* c = CellAt(x, y);
  if (!c) return;
  c->hitMark = true;
  BreakWallsAround(x, y, true, false);
}

void CM3::DamageWallsAround(const std::uint8_t* mask) {
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!mask[M3Index(x, y)] || !c || c->itemFogCovered || c->icePresent || c->HasStandingToggleSpace()) continue;
      int type = c->GetItemType();
      if (type != CM3Item::Standart && type != CM3Item::Bonus) continue;
      BreakWallsAround(x, y, false, true);
    }
}

void CM3::BreakWallsAround(int x, int y, bool stones_too, bool with_sound) {
  CM3Cell* c = CellAt(x, y);
  if (!c) return;
  // Its right wall, its bottom wall, the left cell's right wall, the upper
  // cell's bottom wall. Boards always break; stones only when asked.
  struct Wall {
    CM3Cell* owner;
    bool right;
  };
  const Wall walls[4] = {{c, true}, {c, false}, {CellAt(x - 1, y), true}, {CellAt(x, y - 1), false}};
  for (const Wall& w : walls) {
    if (!w.owner) continue;
    const int type = w.right ? w.owner->GetRightWallType() : w.owner->GetBottomWallType();
    double& value = w.right ? w.owner->rightWallBreak : w.owner->bottomWallBreak;
    if (!(type == WallType::Boards || (stones_too && type == WallType::Stones)) || value != 0) continue;
    value = 1.0;
    const M3Pieces set =
        w.right ? (type == WallType::Boards ? M3Pieces::BoardWallVertical : M3Pieces::StoneWallVertical)
                : (type == WallType::Boards ? M3Pieces::BoardWallHorizontal : M3Pieces::StoneWallHorizontal);
    if (w.right)
      services->StartShatter(set, w.owner->screenX + CellW / 2, w.owner->screenY);
    else
      services->StartShatter(set, w.owner->screenX, w.owner->screenY + CellH / 2);
    if (with_sound) services->PlaySample("box_explosion.ogg");
  }
}

void CM3::CreateFogParticles(int x, int y) {
  CM3Cell* c = CellAt(x, y);
  if (!c) return;
  c->fogCounter = 0;
  c->fogPs.reset();
  c->fogPs = M3FirePs("particles\\black_fog.psi", c->screenX + CellW / 2, c->screenY + CellH / 2);
}

void CM3::HitFog(const std::uint8_t* mask, int movesNow) {
  bool newMove = movesNow != fogMovesSeen;
  fogMovesSeen = movesNow;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || !c->BlackFog) continue;
      c->fogTarget = kFogAlpha[std::clamp(c->fogCounter, 0, 10)];
      if (c->fogCounter > 0 && newMove && flow.levelTime < 180) --c->fogCounter;
      if (c->HasStandingToggleSpace()) continue;
      for (const auto& d : kDownUpRightLeft) {
        int nx = x + d[0], ny = y + d[1];
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1])) continue;
        bool wasStanding = c->fogCounter == 0;
        c->fogCounter = 10;
        c->fogTarget = 0;
        if (wasStanding && !services->IsSamplePlaying("remove_aurora.ogg")) services->PlaySample("remove_aurora.ogg");
        break;
      }
    }
}

void CM3::HitCells(const std::uint8_t* mask, bool byPlayer) {
  if (fire.phase == M3FirePhase::Over) return;
  int distance[kM3Cells] = {};
  int steps[kM3Cells] = {};
  int generation[kM3Cells] = {};
  int fireCells = 0;
  for (int i = 0; i < kM3Cells; ++i) {
    CM3Cell* c = cells[i].get();
    if (!c) continue;
    if (c->fireState != FireState::None) {
      distance[i] = 1;
      steps[i] = c->fireSteps;
      generation[i] = c->fireGeneration;
      ++fireCells;
    }
    if (c->GetItemType() == CM3Item::FireSource) {
      distance[i] = 1;
      if (c->item->delay <= 0) {
        steps[i] = services->TorchSteps(c->item.get());
        generation[i] = 0;
      }
    }
  }

  int reached = 0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    bool grew = false;
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        int i = M3Index(x, y);
        CM3Cell* c = cells[i].get();
        if (!c) continue;
        if (mask[i] && c->fireState == FireState::Burning) c->fireMovesLeft = c->fireSteps;
        if (mask[i] && c->fireState == FireState::Dying) {
          c->fireIgnitionPending = true;
          c->fireIgnitionDelay = 0.01;
          c->fireIgnitionSteps = c->fireSteps;
          c->fireIgnitionGeneration = c->fireGeneration;
        }
        if (!distance[i]) continue;
        for (const auto& d : kDownRightLeftUp) {
          int nx = x + d[0], ny = y + d[1];
          CM3Cell* n = CellAt(nx, ny);
          if (!n || WallBetween(x, y, d[0], d[1])) continue;
          if (n->GetItemType() == CM3Item::Coin && services->CoinKind(n->item.get()) == CoinKind::Frozen) {
            services->ThawCoin(n->item.get());
            n->icePs.reset();
            n->icePs = M3FirePs("particles\\freeze_single_break.psi", n->screenX + CellW / 2, n->screenY + CellH / 2);
            services->StartShatter(M3Pieces::Ice, n->screenX, n->screenY);
            services->PlaySample("break_ice.ogg");
          }
          int ni = M3Index(nx, ny);
          if (mask[ni] && !distance[ni] && n->DisableFire == 0) {
            distance[ni] = sweep + 2;
            steps[ni] = steps[i];
            generation[ni] = generation[i] + 1;
            grew = true;
            ++reached;
          }
        }
      }
    if (!grew) break;
  }

  for (int i = 0; i < kM3Cells; ++i) {
    if (distance[i] <= 1) continue;
    CM3Cell* c = cells[i].get();
    c->fireIgnitionPending = true;
    c->fireIgnitionDelay = (distance[i] - 2) * 0.2 + 0.01;
    c->fireIgnitionSteps = steps[i];
    c->fireIgnitionGeneration = generation[i];
    fire.reach = std::max(fire.reach, generation[i]);
  }

  int counted = fireCells + reached;
  if (counted > 8 && byPlayer && flow.levelTime < 360) {
    int thin = counted - 8;
    for (int y = 0; y < kM3Rows && thin > 0; ++y)
      for (int x = 0; x < kM3Columns && thin > 0; ++x) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        if (c && c->fireState == FireState::Burning && c->fireMovesLeft > 0 && c->fireGeneration < fire.reach / 2.0) {
          --c->fireMovesLeft;
          --thin;
        }
      }
  }
}

void CM3::TickFireCountdowns() {
  for (const std::unique_ptr<CM3Cell>& c : cells) {
    if (!c || c->fireState == FireState::None) continue;
    if (flow.levelTime < 180) c->fireMovesLeft = std::max(0, c->fireMovesLeft - 1);
    c->fireSinceMove = 0;
  }
}

bool CM3::FadeOutFireSources() {
  if (!hints->CheckTorchesHint()) return false;
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (c && c->GetItemType() == CM3Item::FireSource) c->item->marked = true;
  fire.phase = M3FirePhase::Over;
  return true;
}

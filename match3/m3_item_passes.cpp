// The board's passes over its special items after a match or a blast, in the
// order the resolution runs them (CM3::ResolveMatches, RunExplosionPasses):
// barrels, bomb buttons and their bombs, leaves, cannons, the bonuses that
// large matches form, coins, keys and line bonuses; and the timed rocket.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/quarn.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_bomb_bomb_button_item.h"
#include "match3/items/m3_bomb_button_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_box_item.h"
#include "match3/items/m3_cannon_item.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_key_item.h"
#include "match3/items/m3_leaf_item.h"
#include "match3/items/m3_standart_item.h"

namespace {

// A bomb's blast goes on through figures and empty cells only.
bool BombBlastPasses(int x, int y) {
  // The board is reached through g_M3 because CutBlastMask takes this test as a plain function. A
  // place without a cell stops the blast.
  const CM3Cell* c = g_M3->CellAt(x, y);
  if (!c) return false;
  bool blocks = c->fireState == FireState::Burning || c->icePresent || (c->item && c->item->kind != CM3Item::Standart);
  return !blocks;
}

}  // namespace

// Marks a box that has a masked neighbour on an open side; a hit on the closed side only shakes
// it. A box under fire, ice or a standing toggle space is passed over whole, without even the
// shake.
void CM3::HitBoxes(const std::uint8_t* mask, M3HitCause /*cause*/) {
  // Below, above, right, left: the side a neighbour is on, as a closed side.
  static const int kDirs[4][3] = {
      {0, 1, BoxSide::Bottom}, {0, -1, BoxSide::Top}, {1, 0, BoxSide::Right}, {-1, 0, BoxSide::Left}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->GetItemType() != CM3Item::Box || c->fireState == FireState::Burning || c->icePresent ||
          c->HasStandingToggleSpace())
        continue;
      auto* box = static_cast<CM3BoxItem*>(c->item.get());
      for (const auto& d : kDirs) {
        int nx = x + d[0], ny = y + d[1];
        // box->marked is tested for each side, so an open side that marks the box ends its hits.
        // The order of kDirs shows: with the bottom closed and the cells below and above both
        // masked, the box first shakes, then is marked; with the left closed, a hit from above
        // marks it and the left is not tried.
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1]) || box->marked) continue;
        if (box->closedSide == d[2]) {
          // The shake starts away from the blow: a hit from the right sets x to -2, and one from
          // below sets y to -2, which is up, since y grows downwards.
          if (d[2] == BoxSide::Right) box->shakeX = -2;
          if (d[2] == BoxSide::Top) box->shakeY = 2;
          if (d[2] == BoxSide::Left) box->shakeX = 2;
          if (d[2] == BoxSide::Bottom) box->shakeY = -2;
          services->PlaySample("shield_hit.ogg", 1.0);
        } else {
          box->marked = true;
        }
      }
    }
}

// Works as HitBoxes does, but a button has no closed side: a masked neighbour with no wall between
// them calls Activate, unless the button is already marked.
void CM3::HitBombButtons(const std::uint8_t* mask, M3HitCause /*cause*/) {
  static const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->GetItemType() != CM3Item::BombButton || c->fireState == FireState::Burning || c->icePresent ||
          c->HasStandingToggleSpace())
        continue;
      auto* button = static_cast<CM3BombButtonItem*>(c->item.get());
      for (const auto& d : kDownUpRightLeft) {
        int nx = x + d[0], ny = y + d[1];
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1]) || button->marked) continue;
        button->Activate();
      }
    }
}

// Blasts in two stages: the cells of the plus are hit directly, then those that gave way form a
// mask for RunExplosionPasses, which carries the blast on to the special items around them.
void CM3::ExplodeBombPattern(int x, int y, int pattern) {
  if (CM3Cell* centre = CellAt(x, y)) ActivateBombButtonSpace(*centre);
  services->PlaySample("button_bomb_explode.ogg", 1.0);
  // Both groups blast the same plus of radius 1.
  static const int kPlus[5][5] = {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}};
  (void)pattern;
  bool local[5][5] = {};
  // Places with no cell are left out here, which lets the loops below use the result of CellAt
  // without a null test.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) local[i + 2][j + 2] = kPlus[i + 2][j + 2] && CellAt(x + i, y + j);
  CutBlastMask(local, x, y, &BombBlastPasses);
  // The hits come before the mask is built because the mask depends on what they leave behind: an
  // item gone, marked or still standing.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      if (local[i + 2][j + 2]) CellAt(x + i, y + j)->Hit(x, y, 0);
  M3Mask mask = {};
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      if (!local[i + 2][j + 2]) continue;
      CM3Cell* c = CellAt(x + i, y + j);
      // An item that took the hit and is not marked keeps its cell out of the mask, so the passes
      // do not act on the neighbours of that cell. The centre counts whatever it holds, as long as
      // it is still in local.
      if (!c->item || c->item->marked || (i == 0 && j == 0)) mask[M3Index(x + i, y + j)] = 1;
    }
  RunExplosionPasses(mask, BlastSource::BombOrBottle);
}

// Marks an uncovered leaf that has a masked neighbour with no wall between. One such neighbour is
// enough, so the search stops at the first.
void CM3::HitLeavesNextToMatches(const std::uint8_t* mask, M3HitCause /*cause*/) {
  static const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->GetItemType() != CM3Item::Leaf || c->item->marked) continue;
      if (c->IsCovered()) continue;
      for (const auto& d : kDownUpRightLeft) {
        int nx = x + d[0], ny = y + d[1];
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1])) continue;
        c->item->marked = true;
        break;
      }
    }
}

// Tells whether a cannon shot ends at this cell or flies over it; HitCannons asks it cell by cell
// from the muzzle. Loose figures, dynamites, coin halves and locked coins are flown over.
bool CM3::IsCannonStop(int x, int y) {
  CM3* board = g_M3;
  const CM3Cell* c = board ? board->CellAt(x, y) : nullptr;
  if (!c) return false;
  // The cover is tested before the item, so a burning or frozen cell stops the shot even when it
  // is empty or its item is in motion.
  if (c->fireState == FireState::Burning || c->icePresent || c->iceForming || c->HiddenCannonTarget) return true;
  const CM3Item* it = c->item.get();
  if (!it || it->falling || it->marked || it->swapping) return false;
  switch (it->kind) {
    case CM3Item::Box:
    case CM3Item::Stone:
    case CM3Item::Leaf:
    case CM3Item::BombButton:
      return true;
    case CM3Item::Standart:
      return it->chained;
    case CM3Item::Bonus: {
      int bk = board->services->BonusKind(it);
      return bk == BonusKind::Rocket || bk == BonusKind::StaticBomb;
    }
    case CM3Item::Coin: {
      int ck = board->services->CoinKind(it);
      return ck == CoinKind::Normal || ck == CoinKind::Dusty || ck == CoinKind::Stoned || ck == CoinKind::WithZhuk;
    }
    default:
      return false;
  }
}

// Fires an idle cannon when its fuse cell is in the mask. The shot is only set up here: its
// target, clock and length are stored in the cannon, and the target's item is left alone.
void CM3::HitCannons(const std::uint8_t* mask, M3HitCause /*cause*/) {
  static const char* const kShotPs[4] = {"particles\\cannon_shot_left.psi", "particles\\cannon_shot_right.psi",
                                         "particles\\cannon_shot_down.psi", "particles\\cannon_shot_up.psi"};
  static const int kShotOffset[4][2] = {{4, 32}, {60, 32}, {32, 60}, {32, 4}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->GetItemType() != CM3Item::Cannon) continue;
      auto* cannon = static_cast<CM3CannonItem*>(c->item.get());
      // The range test on the fuse must come before the mask lookup, since a fuse position outside
      // the board would index outside the mask.
      if (cannon->mode != 2 || cannon->firing || !M3Inside(cannon->fuseColumn, cannon->fuseRow) ||
          !mask[M3Index(cannon->fuseColumn, cannon->fuseRow)])
        continue;
      int dx, dy;
      cannon->Step(&dx, &dy);
      int tx = cannon->muzzleColumn + dx, ty = cannon->muzzleRow + dy, distance = 1;
      bool found = false;
      // Gaps in the board are stepped over; without a stop, only the board's edge ends the search.
      for (; M3Inside(tx, ty); tx += dx, ty += dy, ++distance)
        if (CellAt(tx, ty) && IsCannonStop(tx, ty)) {
          found = true;
          break;
        }
      // With nothing to hit, the cannon does not fire and keeps its state, so a later mask over
      // the fuse can try again.
      if (!found) continue;
      cannon->shotColumn = tx;
      cannon->shotRow = ty;
      cannon->shotTime = 0;
      cannon->firing = true;
      // The flight lengthens with the way: 0.4 for a target next to the muzzle, 1.0 for one four
      // cells off.
      cannon->shotDuration = 0.2 + 0.2 * distance;
      if (CM3Cell* fuse = CellAt(cannon->fuseColumn, cannon->fuseRow)) fuse->fuseTimers[0] = 1.0;
      double mx, my;
      CellToScreen(cannon->muzzleColumn, cannon->muzzleRow, &mx, &my);
      // kShotPs and kShotOffset share one order: left, right, down, up. The values of
      // cannon->direction must follow it.
      cannon->shotPs = M3FirePs(kShotPs[cannon->direction], mx + kShotOffset[cannon->direction][0],
                                my + kShotOffset[cannon->direction][1]);
      services->PlaySample("CannonShot.ogg", 1.0);
      CM3Cell* target = CellAt(tx, ty);
      if (target->zhuk.state >= ZhukState::Appearing && target->zhuk.state <= ZhukState::Awake)
        services->SetZhukCannonHit(*target);
    }
}

// True for a figure with no fire, ice or standing black fog on it. A chain is not tested, so a
// chained figure counts as plain here.
bool CM3::IsPlainItemAt(int x, int y) const {
  const CM3Cell* c = CellAt(x, y);
  return c && c->GetItemType() == CM3Item::Standart && c->fireState != FireState::Burning && !c->icePresent &&
         !c->HasStandingBlackFog();
}

// Counts the matched figures by colour and, for a large enough group, leaves an order for a bonus
// in pendingBonus of one cell. Then it starts the bonuses that were waiting to go off, which does
// not depend on the mask.
void CM3::CreateBonusesFromMatches(const std::uint8_t* mask, M3HitCause /*cause*/) {
  // One colour's share of the mask. The grouping goes by colour alone, so two separate lines of
  // three in one colour make a count of 6.
  struct Group {
    int colour = -1, count = 0;
    bool moved = false;
    int movedX = 0, movedY = 0;
    int kept = 0;
    int cx[7] = {}, cy[7] = {};
  } groups[7];
  int groupCount = 0;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!mask[M3Index(x, y)] || !c || c->GetItemType() != CM3Item::Standart) continue;
      int colour = c->GetItemColor();
      Group* g = nullptr;
      for (int i = 0; i < groupCount; ++i)
        if (groups[i].colour == colour) g = &groups[i];
      if (!g) {
        if (groupCount == 7) continue;
        g = &groups[groupCount++];
        g->colour = colour;
      }
      g->count = std::min(7, g->count + 1);
      if (c->item->movedItem) {
        g->moved = true;
        g->movedX = x;
        g->movedY = y;
      }
      // count and kept both stop at 7, and from the eighth cell on the last slot is overwritten,
      // so the places 0 to count - 1 are always filled for the random pick.
      int slot = std::min(g->kept, 6);
      g->cx[slot] = x;
      g->cy[slot] = y;
      g->kept = std::min(7, g->kept + 1);
    }
  for (int i = 0; i < groupCount; ++i) {
    Group& g = groups[i];
    // A group of four to six needs a moved figure in it, and the bonus appears where that figure
    // stands. Seven give a bonus in any case, at a random cell of the group if none was moved.
    if (g.count < 4 || !(g.moved || g.count == 7)) continue;
    CM3Cell* target;
    if (g.moved) {
      target = CellAt(g.movedX, g.movedY);
    } else {
      int pick = quarn->Random_Int(0, g.count - 1);
      target = CellAt(g.cx[pick], g.cy[pick]);
      target->lockedByBonus = true;
      services->PlaySample("star_appears.ogg");
    }
    // Four figures give 1, five 2, six 3, seven or more 4.
    target->pendingBonus = g.count - 3;
  }

  for (const std::unique_ptr<CM3Cell>& c : cells) {
    CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr;
    if (!b || b->delay > 0 || !b->activationPending) continue;
    b->activationPending = false;
    c->pendingBonus = 0;
    b->Activate(false, false);
  }
}

// Does three jobs in turn: counts the coins, lets a match act on the coins next to it, and moves
// the sliding halves on. The counting and the sliding run on every call, whatever the mask holds.
// A pair of halves counts once, through the left one.
void CM3::HitCoins(const std::uint8_t* mask, M3HitCause cause) {
  const bool explosion = cause == M3HitCause::Explosion;
  coinsPresent = 0;
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (CM3CoinItem* coin = c ? AsCoin(c->item.get()) : nullptr)
      if (coin->coinKind != CoinKind::RightHalf) ++coinsPresent;

  if (!explosion) {
    static const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        CM3CoinItem* coin = c ? AsCoin(c->item.get()) : nullptr;
        if (!coin || c->IsCovered() || coin->marked || coin->delay > 0) continue;
        for (const auto& d : kDownUpRightLeft) {
          int nx = x + d[0], ny = y + d[1];
          if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1])) continue;
          // A Normal coin is marked, a Dusty one is only set to change, and the other kinds take
          // no notice.
          if (coin->coinKind == CoinKind::Normal && coin->changedFade == 0) {
            coin->marked = true;
            hints->ResetIdleTimer();
          } else if (coin->coinKind == CoinKind::Dusty && !coin->changePending) {
            coin->changePending = true;
            services->PlaySample("break_leaf.ogg");
          }
          break;
        }
      }
  }

  // Sliding halves advance a cell at a time and join when they meet.
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      CM3CoinItem* half = c ? AsCoin(c->item.get()) : nullptr;
      if (!half || !half->IsHalf() || !half->sliding || half->slideDirection == 0) continue;
      int nx = x + half->slideDirection;
      CM3Cell* next = CellAt(nx, y);
      if (!next) {
        half->sliding = false;
        continue;
      }
      // The half's x runs ahead of its column: the step is taken only when the half has reached
      // the screen place of the next cell, so the comparison turns with the direction.
      bool passed = half->slideDirection > 0 ? half->x >= next->screenX : half->x <= next->screenX;
      if (!passed) continue;
      CM3CoinItem* other = AsCoin(next->item.get());
      int wanted = half->coinKind == CoinKind::LeftHalf ? CoinKind::RightHalf : CoinKind::LeftHalf;
      if (other && other->coinKind == wanted) {
        // Both halves are destroyed here, so half and other must not be used below; the new coin
        // takes its place from next.
        c->DeleteItem(false);
        next->DeleteItem(false);
        auto coin = std::make_unique<CM3CoinItem>();
        coin->column = coin->targetColumn = nx;
        coin->row = coin->targetRow = y;
        coin->x = next->screenX;
        coin->y = next->screenY;
        coin->appearingCoin = false;
        coin->SetKind(CoinKind::Normal);
        next->item = std::move(coin);
        services->PlaySample("coin_halves_joins.ogg");
        for (int rx = 0; rx < kM3Columns; ++rx)
          if (CM3Cell* rc = CellAt(rx, y)) rc->lockedByCoinHalves = false;
        break;
      }
      if (!next->item) {
        // Moving the pointer passes the item on without destroying it, so half stays valid. If
        // something else stands in the next cell, the half keeps its cell and tries again on the
        // next call.
        next->item = std::move(c->item);
        half->column = nx;
        half->x = next->screenX;
        if (nx == half->targetColumn) half->sliding = false;
        ++x;  // it has moved on this pass
      }
    }
  hints->CheckCoinHalvesHint();
}

// Slides keys along the cleared cells of their row, onto a locked coin if one can be reached. A
// match starts them only if its mask holds a moved item; an explosion needs none.
void CM3::MoveKeys(const std::uint8_t* mask, M3HitCause cause) {
  bool run = cause == M3HitCause::Explosion;
  for (int i = 0; i < kM3Cells && !run; ++i)
    if (mask[i] && cells[i] && cells[i]->item && cells[i]->item->movedItem) run = true;
  if (!run) return;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      CM3KeyItem* key = c ? AsKey(c->item.get()) : nullptr;
      if (!key || key->sliding || key->swapping) continue;
      int length[2] = {0, 0};
      bool atCoin[2] = {false, false};
      for (int s = 0; s < 2; ++s) {
        int d = s == 0 ? -1 : 1;
        for (int px = x;;) {
          int nx = px + d;
          CM3Cell* n = CellAt(nx, y);
          if (!n || WallBetween(px, y, d, 0) || (n->item && n->item->appearSparkle) || n->forming) break;
          CM3CoinItem* coin = AsCoin(n->item.get());
          // A locked coin ends the path and counts as part of it, even outside the mask, so the
          // key's goal is the coin's own cell.
          if (coin && coin->coinKind == CoinKind::Locked && !n->itemFogCovered && !n->icePresent) {
            ++length[s];
            atCoin[s] = true;
            break;
          }
          if (!mask[M3Index(nx, y)] || n->IsLocked() ||
              (n->GetItemType() == CM3Item::Standart && (n->pendingBonus || n->pendingFreshFigure)))
            break;
          ++length[s];
          px = nx;
        }
      }
      int l = length[0], r = length[1];
      if (l == 0 && r == 0) continue;
      bool right;
      // A coin within reach wins, the right one first, whatever the distances. Without one the
      // longer way is taken, and on a tie the key goes right if a coin lies anywhere to the right
      // in the row. A key in column 3 with 2 free cells on both sides slides to column 5 with such
      // a coin, otherwise to column 1.
      if (atCoin[1])
        right = true;
      else if (atCoin[0])
        right = false;
      else if (l == r) {
        right = false;
        for (int cx = x + 1; cx < kM3Columns; ++cx)
          if (CellAt(cx, y) && CellAt(cx, y)->GetItemType() == CM3Item::Coin) right = true;
      } else {
        right = r > l;
      }
      key->StartSlide(right ? x + r : x - l);
    }
}

// Dynamites slide along the cleared cells, but only if the mask holds a moved figure; static bombs
// go off beside the mask if it holds an item at all. An explosion meets both conditions by itself.
void CM3::HitLineBonuses(const std::uint8_t* mask, M3HitCause cause) {
  const bool forced = cause == M3HitCause::Explosion;
  bool moved = forced;
  bool anyItem = forced;
  for (int i = 0; i < kM3Cells; ++i) {
    if (!mask[i] || !cells[i] || !cells[i]->item) continue;
    anyItem = true;
    if (cells[i]->GetItemType() == CM3Item::Standart && cells[i]->item->movedItem) moved = true;
  }
  static const int kLeftRightUpDown[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  if (moved) {
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr;
        // A dynamite half-way through a swap is about to change cells: a
        // slide started now would reserve a line from the cell it leaves.
        if (!b || b->bonusKind != BonusKind::Dynamite || b->activated || b->activationPending || b->chained ||
            b->sliding || b->swapping || b->InFirstHalfSecondOfCreation() || c->fireState == FireState::Burning ||
            c->icePresent)
          continue;
        int run[4] = {};
        for (int d = 0; d < 4; ++d) {
          int px = x, py = y;
          for (;;) {
            int nx = px + kLeftRightUpDown[d][0], ny = py + kLeftRightUpDown[d][1];
            CM3Cell* n = CellAt(nx, ny);
            if (!n || !mask[M3Index(nx, ny)] || n->IsLocked() || WallBetween(px, py, nx - px, ny - py)) break;
            if (n->GetItemType() == CM3Item::Standart && (n->pendingBonus || n->pendingFreshFigure)) break;
            ++run[d];
            px = nx;
            py = ny;
          }
        }
        if (!run[0] && !run[1] && !run[2] && !run[3]) continue;
        int horizontal = std::max(run[0], run[1]), vertical = std::max(run[2], run[3]);
        // Ties go to the vertical, and to left or up within an axis. With runs of 2 left, 2 right,
        // 2 up and 1 down, horizontal equals vertical and d is 2: the slide goes two cells up.
        int d = horizontal > vertical ? (run[1] > run[0] ? 1 : 0) : (run[3] > run[2] ? 3 : 2);
        b->slideFromColumn = x;
        b->slideFromRow = y;
        b->targetColumn = x + kLeftRightUpDown[d][0] * run[d];
        b->targetRow = y + kLeftRightUpDown[d][1] * run[d];
        b->sliding = true;
        b->slideTime = 0;
        b->slideDuration = 0.3 * run[d];
        // The count starts at 0, so the dynamite's own cell is reserved together with the path and
        // the goal.
        for (int s = 0; s <= run[d]; ++s)
          if (CM3Cell* lc = CellAt(x + kLeftRightUpDown[d][0] * s, y + kLeftRightUpDown[d][1] * s))
            lc->lockedByLineBonus = true;
      }
  }

  if (!anyItem) return;
  static const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr;
      if (!b || b->bonusKind != BonusKind::StaticBomb || b->activated || b->activationPending || b->sliding ||
          b->marked || b->chained || c->fireState == FireState::Burning || c->icePresent)
        continue;
      for (const auto& d : kDownUpRightLeft) {
        int nx = x + d[0], ny = y + d[1];
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || WallBetween(x, y, d[0], d[1])) continue;
        // A masked stone, coin or box does not set off the bomb beside it; a cleared cell or a
        // figure does.
        int nt = cells[M3Index(nx, ny)] ? cells[M3Index(nx, ny)]->GetItemType() : -1;
        if (nt == CM3Item::Stone || nt == CM3Item::Coin || nt == CM3Item::Box) continue;
        b->activationPending = false;
        b->Activate(false, true);
        break;
      }
    }
}

// Counts down and then turns a random movable figure into a rocket, but only while the board holds
// a zhuk or a normal coin.
void CM3::SpawnTimedBonus(double dt) {
  timedBonusTimer -= dt;
  if (timedBonusTimer >= 0) return;
  // The timer is restarted before the board is examined, so a try that finds no place or no reason
  // waits the full 60 again.
  timedBonusTimer = 60;
  std::vector<CM3Cell*> candidates;
  bool qualifies = false;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c) continue;
      if (HasZhuk(c) || HasNormalCoin(c)) qualifies = true;
      if (c->GetItemType() == CM3Item::Standart && !c->DisableBonus && IsCellMovable(x, y)) candidates.push_back(c);
    }
  if (candidates.empty() || !qualifies) return;
  CM3Cell* c = candidates[static_cast<size_t>(quarn->Random_Int(0, static_cast<int>(candidates.size()) - 1))];
  // The cell gets the same kind of order as a large match leaves, and its figure is marked. The
  // item exists, since candidates hold a figure.
  c->pendingBonus = BonusKind::Rocket;
  c->item->marked = true;
}

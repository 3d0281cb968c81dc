// The player's moves: selection and drag, which swaps are allowed and
// accepted, and the search for lines of three.
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_kaplja_item.h"
#include "match3/items/m3_key_item.h"
#include "match3/items/m3_standart_item.h"

bool CM3::IsTutorialActive() const {
  // The first counted move ends the tutorial limits, because moves is then no longer 0.
  return fileNumber == GetTutorialLevelNumber() && !services->HintsOff() && moves == 0;
}

bool CM3::IsInputAllowed() const { return !flow.ended && !shuffle.running && !shuffle.requested && !movedThisFrame; }

bool CM3::IsCellMovable(int x, int y) const {
  if (!M3Inside(x, y)) return false;
  // While the tutorial runs, only the cells (3,4) and (3,5) can be moved; CanSwap allows just the
  // exchange of these two.
  if (IsTutorialActive() && !(x == 3 && (y == 4 || y == 5))) return false;
  const CM3Cell* c = cells[M3Index(x, y)].get();
  // The cell's own obstacles are tested before its item, so a fine item under fog, ice or a lock
  // still cannot move.
  if (!c || c->forming || c->HasStandingToggleSpace() || c->HasStandingBlackFog() || c->IsLocked() || c->incoming ||
      c->icePresent || c->itemFogCovered)
    return false;
  const CM3Item* it = c->item.get();
  // An item already in a swap, marked, appearing or chained is refused whatever its kind.
  if (!it || it->swapping || it->marked || it->appearing || it->chained) return false;
  switch (it->kind) {
    case CM3Item::Standart:
    case CM3Item::Kaplja:
      return true;
    case CM3Item::Bonus:
      return services->BonusKind(it) != BonusKind::StaticBomb;
    case CM3Item::Key:
      return !services->IsKeySliding(it);
    case CM3Item::Coin: {
      int ck = services->CoinKind(it);
      // Of the coins only the two halves move, and not while they are joining.
      return (ck == CoinKind::LeftHalf || ck == CoinKind::RightHalf) && !services->IsCoinHalfJoining(it);
    }
    default:
      return false;
  }
}

bool CM3::CanSwap(int x1, int y1, int x2, int y2) {
  if (IsTutorialActive() && !(x1 == 3 && x2 == 3 && ((y1 == 4 && y2 == 5) || (y1 == 5 && y2 == 4)))) return false;
  // The request is good for one question: it is taken and cleared before the checks below, so a
  // refusal there does not leave it set for a later swap.
  bool hintRequest = wallHintRequest;
  wallHintRequest = false;
  if (!IsCellMovable(x1, y1) || !IsCellMovable(x2, y2)) return false;
  const int i = M3Index(x1, y1), j = M3Index(x2, y2);
  bool wall = false;
  if (std::abs(x1 - x2) + std::abs(y1 - y2) == 1) {
    // A wall is stored on the upper or left cell of the pair, and the minima pick that cell. For
    // (4,2) and (3,2) it is the right wall of (3,2). The pointer is valid since both cells passed
    // IsCellMovable.
    const CM3Cell* first = cells[M3Index(std::min(x1, x2), std::min(y1, y2))].get();
    wall = x1 == x2 ? first->HasBottomWall() : first->HasRightWall();
  }
  SwapRefusal refusal = RefusalOf(x1, y1, x2, y2, cells[i]->GetItemType(), cells[j]->GetItemType(), wall);
  // RefusalOf reports Wall only after distance and kinds have passed, so the hint appears just for
  // swaps that the wall alone prevents.
  if (refusal == SwapRefusal::Wall && hintRequest) hints->ShowThroughWallHint();
  return refusal == SwapRefusal::None;
}

CM3::SwapRefusal CM3::RefusalOf(int x1, int y1, int x2, int y2, int kindA, int kindB, bool wallBetween) {
  // The distances are added, so a diagonal neighbour (2) and the same cell (0) are both refused.
  if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1) return SwapRefusal::NotNeighbours;
  if (x1 == x2) {
    // Keys and coin halves move sideways only.
    if (kindA == CM3Item::Key || kindA == CM3Item::Coin || kindB == CM3Item::Key || kindB == CM3Item::Coin)
      return SwapRefusal::Kind;
  } else if (kindA == CM3Item::Kaplja || kindB == CM3Item::Kaplja) {
    return SwapRefusal::Kind;  // drops move up and down only
  }
  return wallBetween ? SwapRefusal::Wall : SwapRefusal::None;
}

// Tries the swap on a snapshot of item pointers; the cells keep their items. A line anywhere on
// the board is enough, not only one through the two cells.
bool CM3::WouldSwapMatch(int x1, int y1, int x2, int y2) {
  M3Snapshot snap;
  SnapshotItems(snap);
  std::swap(snap[M3Index(x1, y1)], snap[M3Index(x2, y2)]);
  bool match = FindMatches(snap, nullptr) > 0;
  // A bonus on either side makes the swap valid without a line.
  if (CM3Item::GetType(snap[M3Index(x1, y1)]) == CM3Item::Bonus ||
      CM3Item::GetType(snap[M3Index(x2, y2)]) == CM3Item::Bonus)
    match = true;
  // Each combination is asked even when an earlier one holds.
  bool key = services->IsKeySwapCombo(snap, x1, y1, x2, y2);
  bool halves = services->CanJoinCoinHalves(snap, x1, y1, x2, y2);
  bool drop = services->IsDropSwapCombo(snap, x1, y1, x2, y2);
  return match || key || halves || drop;
}

void CM3::TrySwap(int x1, int y1, int x2, int y2) {
  services->OnBonusClicked(-1, -1);
  // Must be asked before the flags below are set: FindMatches passes over items with swapping set,
  // so the pair could no longer form a line.
  bool accepted = WouldSwapMatch(x1, y1, x2, y2);
  CM3Item* a = cells[M3Index(x1, y1)]->item.get();
  CM3Item* b = cells[M3Index(x2, y2)]->item.get();
  // Each item gets the other's cell as its target. The cells do not exchange their items here.
  // Both pointers are used unchecked, so CanSwap must have accepted the pair first.
  for (auto [it, tx, ty] : {std::tuple{a, x2, y2}, std::tuple{b, x1, y1}}) {
    it->swapping = true;
    it->swappingBack = false;
    it->swapProgress = 0;
    it->swapAccepted = accepted;
    it->targetColumn = tx;
    it->targetRow = ty;
  }
  // A refused swap has its progress started too, with swapAccepted false, but it costs no move and
  // ticks no countdown.
  if (!accepted) return;

  services->TickFireCountdowns();
  services->TickZhukCounters();
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (c) c->lockedByCoinHalves = false;
  swapCells.live[0] = swapCells.live[1] = true;
  swapCells.x[0] = x1, swapCells.y[0] = y1;
  swapCells.x[1] = x2, swapCells.y[1] = y2;

  // The last allowed move, made with a star, is free.
  bool starTakesPart = false;
  int bkA = a->kind == CM3Item::Bonus ? services->BonusKind(a) : 0;
  int bkB = b->kind == CM3Item::Bonus ? services->BonusKind(b) : 0;
  if (bkB == BonusKind::Star) starTakesPart = true;
  // A star in b counts whatever a is; a star in a counts unless b is a bonus of another kind.
  if (bkA == BonusKind::Star && !(b->kind == CM3Item::Bonus && bkB != BonusKind::Star)) starTakesPart = true;
  // With a limit of 20 and no added moves, a star swap at moves = 19 is free because 19 + 1
  // reaches 20; at moves = 18 it is counted.
  bool free = limitedMoves && starTakesPart && moves + 1 >= movesLimit + services->AddedMoves();
  if (!free) ++moves;

  idleTime = 0;
  shuffle.lastMoveCount = 0;
  hints->OnSwapDone();
}

bool CM3::IsDiceWaiting() const {
  // Looks at bonuses still pending in a cell, which CanPlaceBonus tests together with a dice
  // already on the board so that no second one is placed.
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (c && c->pendingBonus == BonusKind::Dice) return true;
  return false;
}

bool CM3::CanPlaceBonus(int x, int y, int bonusKind) {
  if (bonusKind == BonusKind::Dice && (services->IsDiceOnBoard() || IsDiceWaiting())) return false;
  if (!IsCellMovable(x, y)) return false;
  const CM3Cell* c = cells[M3Index(x, y)].get();
  // The cell is known to exist here, because IsCellMovable has refused missing ones.
  return c->GetItemType() == CM3Item::Standart && c->DisableBonus == 0;
}

void CM3::OnMouseDown(double x, double y) {
  // A bubble the hints opened during this frame's update holds the board too.
  if (dialogOpen || hint || !IsInputAllowed() || intro.running || scatter.running) return;
  // A press on a fading or hidden board only brings it back; it selects nothing.
  if (fade.boardState == M3BoardFade::FadingOut || fade.boardState == M3BoardFade::Hidden) {
    fade.boardState = M3BoardFade::FadingIn;
    return;
  }
  if (fade.boardState == M3BoardFade::FadingIn) return;
  int cx, cy;
  if (!ScreenToCell(&cx, &cy, x, y)) return;

  if (selection.active) {
    if (!services->IsHintStatusSet(8) && !services->HintsOff() && wallHintCount < 2) wallHintRequest = true;
    // The new press is tried as a swap with the selected cell first. Only if that is refused does
    // it count as a deselection, a bonus click or a new selection.
    if (CanSwap(cx, cy, selection.x, selection.y)) {
      TrySwap(cx, cy, selection.x, selection.y);
      ClearSelection();
      return;
    }
    if (cx == selection.x && cy == selection.y) {
      ClearSelection();
      services->OnBonusClicked(x, y);
      return;
    }
    // The old selection stays when the pressed cell cannot move.
    if (!IsCellMovable(cx, cy)) {
      services->OnBonusClicked(x, y);
      return;
    }
    selection.dragArmed = true;
  } else {
    if (!IsCellMovable(cx, cy)) {
      services->OnBonusClicked(x, y);
      return;
    }
    selection.active = true;
    selection.dragArmed = true;
  }
  // Reached by a first selection and by a move of the selection to another cell. The press point
  // becomes the origin from which OnMouseMove measures the drag.
  selection.pressX = x;
  selection.pressY = y;
  selection.x = cx;
  selection.y = cy;
  services->OnBonusClicked(x, y);
}

void CM3::OnMouseMove(double x, double y) {
  // A bubble the hints opened during this frame's update holds the board too.
  if (dialogOpen || hint || !IsInputAllowed() || intro.running || scatter.running) return;
  if (!selection.active || !selection.dragArmed) return;
  double dx = x - selection.pressX, dy = y - selection.pressY;
  // Compares squares, so the pointer must travel more than 10 units: an offset of (6, 8) gives
  // exactly 100 and is not yet a drag.
  if (dx * dx + dy * dy <= 100) return;
  int tx = selection.x, ty = selection.y;
  // The larger offset decides the direction, and a tie goes sideways. At the board's edge the
  // target stays the selected cell, which CanSwap then refuses as no neighbour.
  if (std::abs(dx) >= std::abs(dy)) {
    if (selection.pressX > x) {
      if (tx > 0) --tx;
    } else if (tx < kM3Columns - 1) {
      ++tx;
    }
  } else if (selection.pressY > y) {
    if (ty > 0) --ty;
  } else if (ty < kM3Rows - 1) {
    ++ty;
  }
  if (!services->HintsOff() && wallHintCount < 2) wallHintRequest = true;
  // After a refusal the selection and the armed drag remain, so further movement asks again.
  if (CanSwap(tx, ty, selection.x, selection.y)) {
    TrySwap(tx, ty, selection.x, selection.y);
    ClearSelection();
  }
}

// Only the drag ends; the selection survives the release, which is what lets a second press
// complete the swap.
void CM3::OnMouseUp(double, double) { selection.dragArmed = false; }

bool CM3::IsStraightPathOpen(int px, int py) const {
  const CM3Cell* p = CellAt(px, py);
  // A missing cell counts as closed here, whereas IsDiagonalPathOpen treats missing cells as
  // having no walls.
  return p && !p->HasBottomWall();
}

bool CM3::IsDiagonalPathOpen(int px, int py, int side) const {
  // The wall between two columns belongs to the left one. From px = 3, side -1 reads the right
  // walls of column 2 and side 1 those of column 3, on both rows the path touches.
  int left = side < 0 ? px - 1 : px;
  for (int row : {py, py + 1}) {
    const CM3Cell* l = CellAt(left, row);
    if (l && l->HasRightWall()) return false;
  }
  const CM3Cell* p = CellAt(px, py);
  const CM3Cell* beside = CellAt(px + side, py);
  return !(p && p->HasBottomWall()) && !(beside && beside->HasBottomWall());
}

int CM3::FindMatches(CM3Item* const* snap, std::uint8_t* mask) {
  if (flow.matchingStopped) return 0;
  // Lines are gathered here and copied at the end, so giving up halfway leaves the caller's mask
  // zeroed, not partly filled.
  M3Mask local = {};
  if (mask) std::memset(mask, 0, kM3Cells);
  int count = 0;

  // Gives the item from the snapshot but the obstacles from the live cell, so a tried swap is
  // judged with the cells as they stand. Null means the place cannot be part of a line.
  auto matchable = [&](int x, int y) -> const CM3StandartItem* {
    const CM3Item* it = snap[M3Index(x, y)];
    if (CM3Item::GetType(it) != CM3Item::Standart) return nullptr;
    if (it->swapping || it->marked || it->appearing || it->delay > 0) return nullptr;
    const CM3Cell* c = cells[M3Index(x, y)].get();
    if (!c || c->forming || c->itemFogCovered || c->HasStandingBlackFog() || c->HasStandingToggleSpace())
      return nullptr;
    return static_cast<const CM3StandartItem*>(it);
  };
  auto line = [&](int x0, int y0, int dx, int dy) {
    const CM3StandartItem* a = matchable(x0, y0);
    // Each lookup runs only if the one before succeeded. The loops below keep the third place on
    // the board.
    const CM3StandartItem* b = a ? matchable(x0 + dx, y0 + dy) : nullptr;
    const CM3StandartItem* c = b ? matchable(x0 + 2 * dx, y0 + 2 * dy) : nullptr;
    return c && a->GetColour() == b->GetColour() && b->GetColour() == c->GetColour();
  };
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x <= kM3Columns - 3; ++x) {
      if (!line(x, y, 1, 0)) continue;
      // One such falling item cancels the whole search, including lines already found, and not
      // just this one.
      if (FallingItemStopsBeside(x, y, true)) return 0;
      // Only the two walls inside the triple break it; one to the right of the third cell does not
      // matter.
      if (cells[M3Index(x, y)]->HasRightWall() || cells[M3Index(x + 1, y)]->HasRightWall()) continue;
      local[M3Index(x, y)] = local[M3Index(x + 1, y)] = local[M3Index(x + 2, y)] = 1;
      // Counts triples, not whole lines: four equal figures in a row give 2, with four cells
      // marked.
      ++count;
    }

  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y <= kM3Rows - 3; ++y) {
      if (!line(x, y, 0, 1)) continue;
      const CM3Cell* top = cells[M3Index(x, y)].get();
      // An arrow figure on top rules out a vertical triple only. The cast holds because line() has
      // already found a standard item at this place of the snapshot.
      if (top->GetItemType() == CM3Item::Standart &&
          static_cast<const CM3StandartItem*>(snap[M3Index(x, y)])->IsArrowFigure())
        continue;
      if (FallingItemStopsBeside(x, y, false)) return 0;
      if (top->HasBottomWall() || cells[M3Index(x, y + 1)]->HasBottomWall()) continue;
      local[M3Index(x, y)] = local[M3Index(x, y + 1)] = local[M3Index(x, y + 2)] = 1;
      ++count;
    }

  if (count && mask) std::memcpy(mask, local, kM3Cells);
  return count;
}

void CM3::OnBonusClicked(int x, int y) {
  // Visits the whole board so that a click on one bonus disarms the others. The first click on a
  // bonus arms it and the next one activates it; coordinates off the board only disarm. Bonuses
  // skipped by the test below keep their state.
  for (int cx = 0; cx < kM3Columns; ++cx)
    for (int cy = 0; cy < kM3Rows; ++cy) {
      CM3Cell* c = cells[M3Index(cx, cy)].get();
      CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr;
      if (!b || !IsCellMovable(cx, cy) || b->InFirstHalfSecondOfCreation() || b->bonusKind == BonusKind::Star) continue;
      if (cx != x || cy != y || b->bonusKind == BonusKind::StaticBomb) {
        b->armed = false;
      } else if (b->armed) {
        ResetCoinHalves();
        b->Activate(false, false);
      } else {
        b->armed = true;
      }
    }
}

bool CM3::IsKeySwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const {
  auto keyAt = [&](int x, int y) -> CM3KeyItem* {
    if (!M3Inside(x, y)) return nullptr;
    CM3KeyItem* k = AsKey(snapshot[M3Index(x, y)]);
    return k && !k->sliding ? k : nullptr;
  };
  // Expects a snapshot with the pair already exchanged. A key that is not sliding is taken from
  // the second place if there is one, else from the first, and only that key is examined.
  int kx = x2, ky = y2;
  if (!keyAt(x2, y2)) {
    kx = x1;
    ky = y1;
  }
  if (!keyAt(kx, ky)) return false;
  for (int d : {-1, 1}) {
    if (!M3Inside(kx + d, ky)) continue;
    CM3CoinItem* coin = AsCoin(snapshot[M3Index(kx + d, ky)]);
    if (coin && coin->coinKind == CoinKind::Locked && !WallBetween(kx, ky, d, 0)) return true;
  }
  return false;
}

bool CM3::StartKeyToCoin(int x1, int y1, int x2, int y2) {
  CM3Cell* c = CellAt(x2, y2);
  CM3KeyItem* key = c ? AsKey(c->item.get()) : nullptr;
  // Works on the live cells, with the same preference for the second place as IsKeySwapCombo.
  if (!key || key->sliding) {
    c = CellAt(x1, y1);
    key = c ? AsKey(c->item.get()) : nullptr;
  }
  if (!key || key->sliding) return false;
  // The result is 0 for no locked coin, otherwise the column step towards it.
  int side = LockedCoinBeside(key->column, key->row);
  if (!side) return false;
  key->StartSlide(key->column + side);
  return true;
}

bool CM3::IsDropSwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const {
  if (x1 != x2 || !M3Inside(x1, y1) || !M3Inside(x2, y2)) return false;
  CM3Item* a = snapshot[M3Index(x1, y1)];
  CM3Item* b = snapshot[M3Index(x2, y2)];
  if (!a || !b || (a->kind != CM3Item::Kaplja && b->kind != CM3Item::Kaplja)) return false;
  // Rows grow downwards, so this is the cell under the lower of the two: rows 4 and 5 give 6. A
  // pair ending in the last row has nothing beneath it.
  int below = std::max(y1, y2) + 1;
  if (!M3Inside(x1, below)) return false;
  CM3Item* under = snapshot[M3Index(x1, below)];
  CM3CoinItem* coin = AsCoin(under);
  return (coin && coin->coinKind == CoinKind::Shape) || CM3Item::GetType(under) == CM3Item::Bottle;
}

bool CM3::CanJoinCoinHalves(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const {
  auto halfAt = [&](int x, int y) -> CM3CoinItem* {
    if (!M3Inside(x, y)) return nullptr;
    CM3CoinItem* coin = AsCoin(snapshot[M3Index(x, y)]);
    return coin && coin->IsHalf() && !coin->sliding ? coin : nullptr;
  };
  int hx = x2, hy = y2;
  CM3CoinItem* half = halfAt(x2, y2);
  if (!half) {
    half = halfAt(x1, y1);
    hx = x1;
    hy = y1;
  }
  if (!half) return false;
  // Two equal halves never join; the neighbour must be the opposite one, with no wall between.
  int wanted = half->coinKind == CoinKind::LeftHalf ? CoinKind::RightHalf : CoinKind::LeftHalf;
  for (int d : {-1, 1}) {
    if (!M3Inside(hx + d, hy)) continue;
    CM3CoinItem* other = AsCoin(snapshot[M3Index(hx + d, hy)]);
    if (other && other->coinKind == wanted && !WallBetween(hx, hy, d, 0)) return true;
  }
  return false;
}

bool CM3::TryJoinCoinHalves(int x1, int y1, int x2, int y2) {
  // No pair is exchanged here: the snapshot shows the board as it stands at the call.
  M3Snapshot snap;
  SnapshotItems(snap);
  if (!CanJoinCoinHalves(snap, x1, y1, x2, y2)) return false;
  CM3Cell* c = CellAt(x2, y2);
  CM3CoinItem* half = c ? AsCoin(c->item.get()) : nullptr;
  int hx = x2, hy = y2;
  if (!half || !half->IsHalf() || half->sliding) {
    c = CellAt(x1, y1);
    // Needs no null test, because CanJoinCoinHalves has just found a usable half in one of the two
    // places.
    half = AsCoin(c->item.get());
    hx = x1;
    hy = y1;
  }
  int wanted = half->coinKind == CoinKind::LeftHalf ? CoinKind::RightHalf : CoinKind::LeftHalf;
  for (int d : {-1, 1}) {
    CM3Cell* n = CellAt(hx + d, hy);
    CM3CoinItem* other = n ? AsCoin(n->item.get()) : nullptr;
    if (!other || other->coinKind != wanted || WallBetween(hx, hy, d, 0)) continue;
    // Both cells stay locked until the flag is cleared, as TrySwap does for the whole board at the
    // next accepted swap.
    c->lockedByCoinHalves = n->lockedByCoinHalves = true;
    // Only this half is sent sliding; its partner waits in the target cell.
    half->targetColumn = hx + d;
    half->targetRow = hy;
    half->sliding = true;
    half->slideTime = 0;
    half->slideDirection = d;
    return true;
  }
  return false;
}

void CM3::ResetCoinHalves() {
  // Clears the direction alone; a half's sliding flag and target are left as they are.
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (CM3CoinItem* coin = c ? AsCoin(c->item.get()) : nullptr)
      if (coin->IsHalf()) coin->slideDirection = 0;
}

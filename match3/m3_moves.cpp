// Possible moves, the reshuffle and the dice bonus offered for a last move.
#include <algorithm>
#include <cstring>
#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

namespace {
constexpr int kRegions = 4;
constexpr int kStar = 3;
constexpr int kDice = 5;
}  // namespace

int CM3::CountPossibleMoves() {
  M3Snapshot snap;
  SnapshotItems(snap);
  M3Snapshot copies[kRegions];
  bool present[kRegions] = {};
  for (int k = 0; k < kRegions; ++k) std::memcpy(copies[k], snap, sizeof snap);
  for (int i = 0; i < kM3Cells; ++i) {
    if (!cells[i]) continue;
    int k = cells[i]->NeedMoves;
    if (k < 0 || k >= kRegions) k = 0;
    present[k] = true;
    for (int o = 0; o < kRegions; ++o)
      if (o != k) copies[o][i] = nullptr;
  }

  int best = 0;
  bool anyEmpty = false;
  regionsPresent = 0;
  for (int k = 0; k < kRegions; ++k) {
    if (!present[k]) continue;
    ++regionsPresent;
    CM3Item** copy = copies[k];
    int count = 0;
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns - 1; ++x) {
        int i = M3Index(x, y), j = M3Index(x + 1, y);
        const CM3Item* it = copy[i];
        if (CM3Item::GetType(it) == CM3Item::Bonus && services->BonusKind(it) != kStar) ++count;
        if (cells[i] && cells[i]->pendingBonus == kDice) ++count;
        if (CanSwap(x, y, x + 1, y)) {
          std::swap(copy[i], copy[j]);
          if (FindMatches(copy, nullptr) > 0) ++count;
          std::swap(copy[i], copy[j]);
        }
      }
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows - 1; ++y) {
        int i = M3Index(x, y), j = M3Index(x, y + 1);
        if (CanSwap(x, y, x, y + 1)) {
          std::swap(copy[i], copy[j]);
          if (FindMatches(copy, nullptr) > 0) ++count;
          std::swap(copy[i], copy[j]);
        }
      }
    if (count == 0) anyEmpty = true;
    best = std::max(best, count);
  }
  return anyEmpty ? 0 : best;
}

int CM3::ReplaceRollable(bool shuffle) {
  int replaced = 0;
  for (int y = kM3Rows - 1; y >= 0; --y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)];
      if (!c || c->GetItemType() != CM3Item::Standart) continue;
      auto* old = static_cast<CM3StandartItem*>(c->item);
      if (old->chained || c->HasStandingToggleSpace() || c->DisableBonus != 0) continue;
      c->item = CM3StandartItem::Create(ChooseItemColour(x), old, shuffle);
      ++replaced;
    }
  return replaced;
}

void CM3::MarkDiceCandidate() {
  CM3Cell* target = nullptr;
  for (int s = 0; s < 2 && !target; ++s)
    if (CanPlaceBonus(swapCellX[s], swapCellY[s], kDice)) target = CellAt(swapCellX[s], swapCellY[s]);
  for (int x = 0; x < kM3Columns && !target; ++x)
    for (int y = 0; y < kM3Rows && !target; ++y)
      if (CanPlaceBonus(x, y, kDice)) target = CellAt(x, y);
  if (!target) return;
  target->pendingBonus = kDice;
  target->item->marked = true;
}

void CM3::CheckMovesAndShuffle(double dt) {
  if (!matchingStopped && !shuffleRunning &&
      ((idleTime > 1.5 && lastMoveCount < 2) || (idleTime > 0.2 && shuffleRequested))) {
    int count = CountPossibleMoves();
    lastMoveCount = count;
    if (count == 0 || shuffleRequested) {
      shuffleRunning = true;
      shuffleTime = 0;
      for (int attempt = 0; attempt < 10000; ++attempt) {
        int replaced = ReplaceRollable(true);
        M3Snapshot snap;
        SnapshotItems(snap);
        if (FindMatches(snap, nullptr) == 0 && CountPossibleMoves() > 0) break;
        // Nothing to roll: every further try would see the same board.
        if (replaced == 0) break;
      }
    } else if (count == 1 && moves > 0) {
      MarkDiceCandidate();
    }
  }
  if (shuffleRunning) {
    shuffleTime += dt;
    shuffleAnim[0] += 2 * dt;
    shuffleAnim[1] += shuffleAnim[0];
    if (shuffleTime >= 1.0) {
      shuffleRunning = false;
      shuffleAnim[0] = shuffleAnim[1] = 0;
      if (shuffleRequested) {
        shuffleRequested = false;
        services->RemoveAskingDice();
      }
    }
  }
}

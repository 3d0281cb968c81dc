// Possible moves, the reshuffle and the dice bonus offered for a last move.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

namespace {
constexpr int kRegions = 4;
}  // namespace

// The count asks, for every swap the live board allows, whether the line
// search would find a line once the two items trade places. Only the windows
// of three through the two swapped cells can change, so the search over the
// unswapped board is made once per region and each swap re-reads its ten
// windows. The search's own rules are kept window by window: a line beside
// a falling item that will stop next to it stops the whole search (nothing
// is found anywhere), a wall across a line or a column starting at an arrow
// figure only drops that line.
namespace {

constexpr int kNoMatch = INT_MIN;  // colours may be -1 (not rolled yet)

// The counter's grid: the board with two empty positions before and three
// after it in both directions, so every window around a swap can be read
// without a bounds test (empty positions never match).
constexpr int kPadRows = kM3Rows + 5;
constexpr int kPadCells = (kM3Columns + 5) * kPadRows;
constexpr int Pad(int x, int y) { return (x + 2) * kPadRows + y + 2; }

enum Window : std::uint8_t { kNoLine, kCounted, kDropped, kStopsSearch };

struct MoveCounter {
  // Per position: the colour its own item matches with there, per region
  // (kNoMatch where nothing matches); the item's colour, the region it
  // belongs to (-1 without an item) and whether it could match at all; and
  // whether the cell lets an item match.
  int matchColour[kRegions][kPadCells];
  int colour[kPadCells];
  int region[kPadCells];
  bool itemOk[kPadCells], cellOk[kPadCells], arrow[kPadCells], liveStandard[kPadCells];
  // Per window start (rows: the window runs right; columns: down): a falling
  // item beside it stops the search; a wall breaks it.
  bool rowStops[kPadCells], rowWall[kPadCells], colStops[kPadCells], colWall[kPadCells];
  // What the search does with each window of the unswapped board, and the
  // sums over it.
  std::uint8_t rowWindow[kRegions][kPadCells], colWindow[kRegions][kPadCells];
  int counted[kRegions], stops[kRegions];

  // A window that is a line: what the search does with it. `top` is the
  // position whose item stands at the start of a column window.
  Window Status(bool row, int start, int top) const {
    if (row) return rowStops[start] ? kStopsSearch : rowWall[start] ? kDropped : kCounted;
    if (liveStandard[start] && arrow[top]) return kDropped;
    return colStops[start] ? kStopsSearch : colWall[start] ? kDropped : kCounted;
  }
  static bool Line(int c0, int c1, int c2) { return c0 != kNoMatch && c0 == c1 && c1 == c2; }

  void ReadBoard(int k) {
    const int* mc = matchColour[k];
    counted[k] = stops[k] = 0;
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y) {
        const int p = Pad(x, y);
        Window w = Line(mc[p], mc[p + kPadRows], mc[p + 2 * kPadRows]) ? Status(true, p, p) : kNoLine;
        rowWindow[k][p] = w;
        counted[k] += w == kCounted;
        stops[k] += w == kStopsSearch;
        w = Line(mc[p], mc[p + 1], mc[p + 2]) ? Status(false, p, p) : kNoLine;
        colWindow[k][p] = w;
        counted[k] += w == kCounted;
        stops[k] += w == kStopsSearch;
      }
  }

  // Whether the search finds a line in region k once the neighbours a and b
  // (b right of or below a) trade their items: the line along the pair
  // (four windows) and the two lines across it (three each) are read again.
  bool SwapMakesLine(int k, int a, int b, bool horizontal) const {
    const int* mc = matchColour[k];
    const int atA = region[b] == k && itemOk[b] && cellOk[a] ? colour[b] : kNoMatch;
    const int atB = region[a] == k && itemOk[a] && cellOk[b] ? colour[a] : kNoMatch;
    const int along = horizontal ? kPadRows : 1;
    const int across = horizontal ? 1 : kPadRows;
    const std::uint8_t* alongWindows = horizontal ? rowWindow[k] : colWindow[k];
    const std::uint8_t* acrossWindows = horizontal ? colWindow[k] : rowWindow[k];
    int c = counted[k], s = stops[k];
    auto reread = [&](std::uint8_t before, bool row, int start, int c0, int c1, int c2, int top) {
      const std::uint8_t after = Line(c0, c1, c2) ? Status(row, start, top) : kNoLine;
      if (after == before) return;
      c += (after == kCounted) - (before == kCounted);
      s += (after == kStopsSearch) - (before == kStopsSearch);
    };
    const int l0 = mc[a - 2 * along], l1 = mc[a - along], l4 = mc[b + along], l5 = mc[b + 2 * along];
    reread(alongWindows[a - 2 * along], horizontal, a - 2 * along, l0, l1, atA, a - 2 * along);
    reread(alongWindows[a - along], horizontal, a - along, l1, atA, atB, a - along);
    reread(alongWindows[a], horizontal, a, atA, atB, l4, b);
    reread(alongWindows[b], horizontal, b, atB, l4, l5, a);
    for (int side = 0; side < 2; ++side) {
      const int p = side ? b : a, shown = side ? atB : atA, moved = side ? a : b;
      const int u2 = mc[p - 2 * across], u1 = mc[p - across], d1 = mc[p + across], d2 = mc[p + 2 * across];
      reread(acrossWindows[p - 2 * across], !horizontal, p - 2 * across, u2, u1, shown, p - 2 * across);
      reread(acrossWindows[p - across], !horizontal, p - across, u1, shown, d1, p - across);
      reread(acrossWindows[p], !horizontal, p, shown, d1, d2, moved);
    }
    return c > 0 && s == 0;
  }
};

}  // namespace

bool CM3::FallingItemStopsBeside(int x, int y, bool row) const {
  auto stopsBeside = [&](int fx, int fy, std::initializer_list<std::pair<int, int>> landings) {
    for (auto [lx, ly] : landings) {
      const CM3Cell* l = CellAt(lx, ly);
      if (!l) continue;
      bool open = lx == fx ? IsStraightPathOpen(fx, fy) : IsDiagonalPathOpen(fx, fy, lx - fx);
      if (open && !l->item) return false;
    }
    return true;
  };
  if (row) {
    const CM3Cell* L = CellAt(x - 1, y);
    if (L && !L->HasRightWall() && L->incoming && stopsBeside(x - 1, y, {{x - 2, y + 1}, {x - 1, y + 1}, {x, y + 1}}))
      return true;
    const CM3Cell* last = CellAt(x + 2, y);
    const CM3Cell* R = CellAt(x + 3, y);
    return R && last && !last->HasRightWall() && R->incoming &&
           stopsBeside(x + 3, y, {{x + 2, y + 1}, {x + 3, y + 1}, {x + 4, y + 1}});
  }
  const CM3Cell* A = CellAt(x, y - 1);
  return A && !A->HasBottomWall() && A->incoming && stopsBeside(x, y - 1, {{x - 1, y}, {x + 1, y}});
}

int CM3::CountPossibleMoves() {
  // Some 20 KB, refilled by every count: kept off the stack.
  static thread_local MoveCounter m;
  bool present[kRegions] = {};
  bool bonusCounts[kM3Cells] = {};
  bool movable[kM3Cells] = {};
  int kinds[kM3Cells];
  std::fill(std::begin(m.region), std::end(m.region), -1);
  std::fill(std::begin(m.colour), std::end(m.colour), kNoMatch);
  for (bool* flags : {m.itemOk, m.cellOk, m.arrow, m.liveStandard, m.rowStops, m.rowWall, m.colStops, m.colWall})
    std::fill(flags, flags + kPadCells, false);
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      const int i = M3Index(x, y), p = Pad(x, y);
      const CM3Cell* c = cells[i].get();
      kinds[i] = -1;
      if (!c) continue;
      const CM3Item* it = c->item.get();
      kinds[i] = CM3Item::GetType(it);
      int k = c->NeedMoves;
      if (k < 0 || k >= kRegions) k = 0;
      present[k] = true;
      m.region[p] = it ? k : -1;
      m.cellOk[p] = !c->forming && !c->itemFogCovered && !c->HasStandingBlackFog() && !c->HasStandingToggleSpace();
      if (kinds[i] == CM3Item::Standart) {
        const auto* f = static_cast<const CM3StandartItem*>(it);
        m.liveStandard[p] = true;
        m.itemOk[p] = !it->swapping && !it->marked && !it->appearing && !(it->delay > 0);
        m.colour[p] = f->GetColour();
        m.arrow[p] = f->IsArrowFigure();
      } else if (kinds[i] == CM3Item::Bonus) {
        bonusCounts[i] = services->BonusKind(it) != BonusKind::Star;
      }
      movable[i] = IsCellMovable(x, y);
      // The falling-item rule and the walls, for the windows that start here.
      if (x <= kM3Columns - 3 && cells[i + kM3Rows] && cells[i + 2 * kM3Rows]) {
        m.rowStops[p] = FallingItemStopsBeside(x, y, true);
        m.rowWall[p] = c->HasRightWall() || cells[i + kM3Rows]->HasRightWall();
      }
      if (y <= kM3Rows - 3 && cells[i + 1] && cells[i + 2]) {
        m.colStops[p] = FallingItemStopsBeside(x, y, false);
        m.colWall[p] = c->HasBottomWall() || cells[i + 1]->HasBottomWall();
      }
    }

  shuffle.regionsPresent = 0;
  for (int k = 0; k < kRegions; ++k) {
    if (!present[k]) continue;
    ++shuffle.regionsPresent;
    for (int p = 0; p < kPadCells; ++p)
      m.matchColour[k][p] = m.region[p] == k && m.itemOk[p] && m.cellOk[p] ? m.colour[p] : kNoMatch;
    std::fill(std::begin(m.rowWindow[k]), std::end(m.rowWindow[k]), kNoLine);
    std::fill(std::begin(m.colWindow[k]), std::end(m.colWindow[k]), kNoLine);
    m.ReadBoard(k);
  }

  // CanSwap on the live board, from the movable cells found above. While a
  // through-the-wall request is pending the real question is asked, in the
  // order of the passes, so the first one takes the request as it would.
  // (The tutorial's one allowed swap is the only one between its two
  // movable cells.)
  auto canSwap = [&](int x1, int y1, int x2, int y2) {
    if (wallHintRequest) return CanSwap(x1, y1, x2, y2);
    const int i = M3Index(x1, y1), j = M3Index(x2, y2);
    if (!movable[i] || !movable[j]) return false;
    const bool wall = x1 == x2 ? cells[i]->HasBottomWall() : cells[i]->HasRightWall();
    return RefusalOf(x1, y1, x2, y2, kinds[i], kinds[j], wall) == SwapRefusal::None;
  };
  int count[kRegions] = {};
  // The horizontal pass also counts the region's bonuses other than a star
  // and every cell waiting to form a dice bonus, columns 0 to 17.
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns - 1; ++x) {
      const int i = M3Index(x, y);
      const bool dice = cells[i] && cells[i]->pendingBonus == BonusKind::Dice;
      const bool swap = canSwap(x, y, x + 1, y) && !flow.matchingStopped;
      for (int k = 0; k < kRegions; ++k) {
        if (!present[k]) continue;
        count[k] += (bonusCounts[i] && m.region[Pad(x, y)] == k) + dice;
        if (swap && m.SwapMakesLine(k, Pad(x, y), Pad(x + 1, y), true)) ++count[k];
      }
    }
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows - 1; ++y) {
      if (!canSwap(x, y, x, y + 1) || flow.matchingStopped) continue;
      for (int k = 0; k < kRegions; ++k)
        if (present[k] && m.SwapMakesLine(k, Pad(x, y), Pad(x, y + 1), false)) ++count[k];
    }

  int best = 0;
  for (int k = 0; k < kRegions; ++k) {
    if (!present[k]) continue;
    if (count[k] == 0) return 0;
    best = std::max(best, count[k]);
  }
  return best;
}

int CM3::ReplaceRollable(bool shuffle) {
  int replaced = 0;
  for (int y = kM3Rows - 1; y >= 0; --y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->GetItemType() != CM3Item::Standart) continue;
      auto* old = static_cast<CM3StandartItem*>(c->item.get());
      if (old->chained || c->HasStandingToggleSpace() || c->DisableBonus != 0) continue;
      std::unique_ptr<CM3StandartItem> from = CM3StandartItem::TakeFrom(c->item);
      c->item = CM3StandartItem::Create(ChooseItemColour(x), std::move(from), shuffle);
      ++replaced;
    }
  return replaced;
}

void CM3::MarkDiceCandidate() {
  CM3Cell* target = nullptr;
  for (int s = 0; s < 2 && !target; ++s)
    if (CanPlaceBonus(swapCells.x[s], swapCells.y[s], BonusKind::Dice)) target = CellAt(swapCells.x[s], swapCells.y[s]);
  for (int x = 0; x < kM3Columns && !target; ++x)
    for (int y = 0; y < kM3Rows && !target; ++y)
      if (CanPlaceBonus(x, y, BonusKind::Dice)) target = CellAt(x, y);
  if (!target) return;
  target->pendingBonus = BonusKind::Dice;
  target->item->marked = true;
}

void CM3::CheckMovesAndShuffle(double dt) {
  if (!flow.matchingStopped && !shuffle.running &&
      ((idleTime > 1.5 && shuffle.lastMoveCount < 2) || (idleTime > 0.2 && shuffle.requested))) {
    int count = CountPossibleMoves();
    shuffle.lastMoveCount = count;
    if (count == 0 || shuffle.requested) {
      shuffle.running = true;
      shuffle.time = 0;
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
  if (shuffle.running) {
    shuffle.time += dt;
    shuffle.anim[0] += 2 * dt;
    shuffle.anim[1] += shuffle.anim[0];
    if (shuffle.time >= 1.0) {
      shuffle.running = false;
      shuffle.anim[0] = shuffle.anim[1] = 0;
      if (shuffle.requested) {
        shuffle.requested = false;
        services->RemoveAskingDice();
      }
    }
  }
}

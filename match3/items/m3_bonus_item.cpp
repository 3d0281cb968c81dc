// The bonuses: a hit on them, what each kind does when fired, blast masks, star strikes, slides, drawing.
#include "match3/items/m3_bonus_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/effects/lightning.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/items/m3_box_item.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_projectile.h"
#include "match3/items/m3_standart_item.h"
#include "match3/m3_effects.h"

namespace {

// The star's strike: its bolt and the sparks where it lands.
const char* const kStrikeLightning = "particles\\green.lfx";
const char* const kStrikeImpact = "particles\\bonus_explosion2-1.psi";

// [column offset + 2][row offset + 2]
const int kPatterns[2][5][5] = {
    {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}},
};

// Null without a board, or when its services are not of this richer type; callers test the result
// and go on without the extra service.
CM3ItemServices* ItemServices() { return g_M3 ? dynamic_cast<CM3ItemServices*>(g_M3->services) : nullptr; }

int CoinKindAt(const CM3Cell* c) { return c && g_M3 ? g_M3->services->CoinKind(c->item.get()) : 0; }
// Expects a cell; callers rule out null before asking.
bool Burning(const CM3Cell* c) { return c->fireState == FireState::Burning; }

void CellCentre(int x, int y, double* cx, double* cy) {
  g_M3->CellToScreen(x, y, cx, cy);
  *cx += g_M3->CellW / 2;
  *cy += g_M3->CellH / 2;
}

template <typename T>
void Shuffle(std::vector<T>& v) {
  // Fisher-Yates from the back: each place swaps with itself or an earlier one. Lists of no or one
  // element stay untouched.
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[quarn->Random_Int(0, i)]);
}

}  // namespace

bool HasNormalCoin(const CM3Cell* c) {
  int k = CoinKindAt(c);
  // Both tests are needed, because the kind is asked for whatever item the cell holds. A dusty
  // coin counts as normal here.
  return c && c->GetItemType() == CM3Item::Coin && (k == CoinKind::Normal || k == CoinKind::Dusty);
}

bool HasZhuk(const CM3Cell* c) { return c && c->zhuk.state != ZhukState::None; }

const char* BonusPictureName(int bonusKind) {
  static const char* const names[] = {
      "graph\\m3\\Bonus\\powerup_dynamite.png", "graph\\m3\\Bonus\\powerup_rocket.png",
      "graph\\m3\\Bonus\\powerup_star.png",     "graph\\m3\\Bonus\\powerup_dyna_box.png",
      "graph\\m3\\Bonus\\FIG_bonus_DICE.png",   "graph\\m3\\Bonus\\powerup_staticbomb.png"};
  // The table is in the order of the kinds and starts at Dynamite, so a new kind needs its picture
  // at the matching place. Kinds outside the range give null.
  return bonusKind >= BonusKind::Dynamite && bonusKind <= BonusKind::StaticBomb ? names[bonusKind - 1] : nullptr;
}

// Clears from a 5 by 5 blast mask, in place, what walls, closed boxes, holes and blocking items
// shield from the centre (c, r). local[i + 2][j + 2] stands for the cell at offset (i, j); passes
// gets board coordinates and says whether the blast goes on beyond that item.
void CutBlastMask(bool local[5][5], int c, int r, bool (*passes)(int x, int y)) {
  CM3* board = g_M3;
  auto cellAt = [&](int i, int j) { return board->CellAt(c + i, r + j); };
  auto dropColumns = [&](int from, int to) {
    for (int i = from; i <= to; ++i)
      for (int j = 0; j < 5; ++j) local[i + 2][j] = false;
  };
  auto dropRows = [&](int from, int to) {
    for (int j = from; j <= to; ++j)
      for (int i = 0; i < 5; ++i) local[i][j + 2] = false;
  };
  auto side = [&](int i, int j) { return BoxClosedSide(cellAt(i, j)); };
  auto plain = [&](int i, int j) { return passes(c + i, r + j); };

  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      // Places off the board are ignored, unlike holes inside it: a hole right next to the centre
      // shields everything on its side. With no cell to the right, columns 1 and 2 are both
      // dropped.
      if (!M3Inside(c + i, r + j)) continue;
      CM3Cell* cell = cellAt(i, j);
      if (!cell) {
        if (i == -1 && j == 0) dropColumns(-2, -1);
        if (i == 1 && j == 0) dropColumns(1, 2);
        if (i == 0 && j == -1) dropRows(-2, -1);
        if (i == 0 && j == 1) dropRows(1, 2);
        continue;
      }
      // A cell already cut shields nothing further. Holes are dealt with before this test because
      // their mask entry may be false already.
      if (!local[i + 2][j + 2]) continue;
      // Left of the centre, a cell's right wall lies between it and the blast, so the cell itself
      // is cut.
      if (i < 0 && (cell->HasRightWall() || side(i, j) == BoxSide::Right)) local[i + 2][j + 2] = false;
      // From the centre rightwards the same wall shields the next cell instead: for i = 1 that is
      // offset 2, index 4. The two row tests below work the same way with bottom walls.
      if ((i == 0 || i == 1) && (cell->HasRightWall() || side(i + 1, j) == BoxSide::Left)) local[i + 3][j + 2] = false;
      if (j < 0 && (cell->HasBottomWall() || side(i, j) == BoxSide::Bottom)) local[i + 2][j + 2] = false;
      if ((j == 0 || j == 1) && (cell->HasBottomWall() || side(i, j + 1) == BoxSide::Top)) local[i + 2][j + 3] = false;
      // The cell beside the centre decides for its whole side. A wall drops both columns; an item
      // that stops the blast drops only the outer one, so the item itself is still hit.
      if (i == -1 && j == 0) {
        if (cell->HasRightWall() || side(i, j) == BoxSide::Right) dropColumns(-2, -1);
        if (!plain(i, j)) dropColumns(-2, -2);
      }
      // Walls are asked for only as right and bottom walls, so the centre cell answers for its
      // right and lower sides, and the left and upper neighbours answer for theirs.
      if (i == 0 && j == 0) {
        if (cell->HasRightWall() || side(1, 0) == BoxSide::Left) dropColumns(1, 2);
        if (cell->HasBottomWall() || side(0, 1) == BoxSide::Top) dropRows(1, 2);
      }
      if (i == 1 && j == 0 && !plain(i, j)) dropColumns(2, 2);
      if (i == 0 && j == -1) {
        if (cell->HasBottomWall() || side(i, j) == BoxSide::Bottom) dropRows(-2, -1);
        if (!plain(i, j)) dropRows(-2, -2);
      }
      if (i == 0 && j == 1 && !plain(i, j)) dropRows(2, 2);
    }
}

CM3BonusItem* AsBonus(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Bonus ? static_cast<CM3BonusItem*>(item) : nullptr;
}

// A random start keeps several bonuses from swaying in step.
CM3BonusItem::CM3BonusItem() : CM3Item(Bonus) { idlePhase = quarn->Random_Float(0, 100); }

CM3BonusItem::~CM3BonusItem() {
  if (creationGlow) creationGlow->Stop(true);
  if (creationBeams) creationBeams->Stop(true);
  creationGlow.reset();
  creationBeams.reset();
  // A bonus destroyed in mid-slide still has its path locked; without this those cells would stay
  // locked.
  if (sliding) ForEachSlideCell([](CM3Cell& c) { c.lockedByBonus = c.lockedByLineBonus = false; });
  // A star taken off the board before its last strike (a blast reached it)
  // must not leave the figures it had chosen reserved for good.
  if (striking) ReleaseTargets();
  lightning.reset();
}

void CM3BonusItem::ReleaseTargets() {
  // Works once. A second pass could take away a lock that another bonus has since put on the same
  // cell.
  if (targetsReleased || !g_M3) return;
  targetsReleased = true;
  for (auto [tx, ty] : targets)
    if (CM3Cell* t = g_M3->CellAt(tx, ty)) t->lockedByBonus = false;
}

void CM3BonusItem::SetKind(int k, bool /*fromCreation*/) {
  // A value outside 1 to 6 becomes None, which keeps bonusKind usable as an index into the sound
  // and picture tables.
  bonusKind = k >= 1 && k <= 6 ? k : BonusKind::None;
  // charge is the star's opacity in Render, so it has to be full from the start.
  if (bonusKind == BonusKind::Star) charge = 1.0;
}

void CM3BonusItem::StartCreation() {
  created = true;
  creationTime = 0;
  double cx = x + (g_M3 ? g_M3->CellW / 2 : 0), cy = y + (g_M3 ? g_M3->CellH / 2 : 0);
  creationGlow = M3FirePs("particles\\bonus_appears.psi", cx, cy);
  creationBeams = std::make_unique<CBeamParticleSystem>();
  creationBeams->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("particles\\bonus_appears.psb") : nullptr);
  creationBeams->FireAt(static_cast<float>(cx), static_cast<float>(cy));
}

// Steps from the start to the target, both included: from (2, 5) to (5, 5) it visits columns 2, 3,
// 4 and 5. The path must be a row, a column or an even diagonal, or the walk would not meet its
// target; equal ends give one cell.
void CM3BonusItem::ForEachSlideCell(void (*fn)(CM3Cell&)) {
  if (!g_M3) return;
  int dx = (targetColumn > slideFromColumn) - (targetColumn < slideFromColumn);
  int dy = (targetRow > slideFromRow) - (targetRow < slideFromRow);
  for (int cx = slideFromColumn, cy = slideFromRow;; cx += dx, cy += dy) {
    if (CM3Cell* c = g_M3->CellAt(cx, cy)) fn(*c);
    if ((cx == targetColumn && cy == targetRow) || (dx == 0 && dy == 0)) break;
  }
}

// --- firing ---

bool CM3BonusItem::TakeHit(CM3Cell& cell, const CM3Hit& hit) {
  CM3* board = g_M3;
  // A dynamite or a static bomb goes off at once (chained); the others wait.
  if (bonusKind == BonusKind::Dynamite || bonusKind == BonusKind::StaticBomb) Activate(false, true);
  // Kinds from Star upwards do not set off the bomb-button space under them here.
  if (hit.source && bonusKind < BonusKind::Star) board->services->ActivateBombButtonSpace(cell);
  board->OnCellHit(cell.column, cell.row);
  return true;
}

bool CM3BonusItem::Activate(bool deferred, bool chained) {
  CM3* board = g_M3;
  // A star needs the colour it was swapped with to choose its targets. This is tested before
  // deferred, so a star without a colour is not even left pending.
  if (bonusKind == BonusKind::Star && swappedColour < 0) return false;
  if (deferred) {
    activationPending = true;
    return false;
  }
  // A bonus fires once; this also ends chains in which two bonuses hit each other.
  if (activated || !board) return false;

  ++board->bonusActivations;
  if (CM3ItemServices* is = ItemServices()) is->IncTotalBonusUsed();
  static const char* const sounds[7] = {nullptr, nullptr, "rocket_start.ogg", "bonus_m6.ogg", "bonus_m7.ogg",
                                        "bonus_shuffle.ogg", nullptr};
  // Dynamite and the static bomb have no entry because their sound comes with the blast.
  if (sounds[bonusKind]) board->services->PlaySample(sounds[bonusKind], 1.0);
  board->ClearSelection();
  board->swapCells.live[0] = board->swapCells.live[1] = false;
  activated = true;
  armed = false;

  switch (bonusKind) {
    case BonusKind::Dynamite:
      fuseOn = true;
      // Update blasts once fuseTime passes 0.3, so starting at 0.2 leaves about 0.1 s. A chained
      // static bomb starts at 0 and waits the full 0.3 s.
      fuseTime = 0.2;
      break;
    case BonusKind::Rocket:
      // The rocket sends its flight and also blasts around its own cell; a missing target does not
      // stop the blast.
      SelectTargets(2);
      Explode(2, chained);
      break;
    case BonusKind::Star:
      // No blast here: the targets are locked now and struck one at a time by UpdateStrikes.
      SelectTargets(3);
      break;
    case BonusKind::DynamiteBox:
      SelectTargets(4);
      Explode(2, chained);
      break;
    case BonusKind::Dice:
      // The dice only asks; the shuffle itself is carried out by the board.
      board->shuffle.requested = true;
      askedShuffle = true;
      break;
    case BonusKind::StaticBomb:
      if (chained) {
        fuseOn = true;
        fuseTime = 0;
      } else {
        Explode(2, false);
        board->services->PlaySample("bonus_star.ogg", 1.0);
      }
      break;
    default:
      break;
  }
  return true;
}

// Blasts around the bonus: pattern 1 is a plus of 5 cells, anything else a diamond of 13. A
// chained blast adds its cells to the board's shared hitMask and leaves the explosion passes to
// whoever started that mask; otherwise the mask is cleared first and the passes run at the end.
void CM3BonusItem::Explode(int pattern, bool chained) {
  CM3* board = g_M3;
  if (!board) return;
  const int c = column, r = row;
  if (!chained) std::memset(board->hitMask, 0, sizeof board->hitMask);
  const int(&pat)[5][5] = kPatterns[pattern == 1 ? 0 : 1];

  bool local[5][5] = {};
  auto cellAt = [&](int i, int j) { return board->CellAt(c + i, r + j); };
  // Only existing cells enter the mask, so the loops below use cellAt without a null test.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) local[i + 2][j + 2] = pat[i + 2][j + 2] && cellAt(i, j);
  CutBlastMask(local, c, r, [](int x, int y) { return g_M3->IsPlainItemAt(x, y); });

  // One delay for the whole blast, set by the farthest cell that counts: a cell two steps away
  // gives 1.1 + 0.2 = 1.3. It stays 0 if none counts.
  double hold = 0;
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      if (!local[i + 2][j + 2]) continue;
      CM3Cell* cell = cellAt(i, j);
      if (cell->BlackFog) {
        cell->fogCounter = 10;
        cell->fogTarget = 0;
      }
      if (i == 0 && j == 0) {
        // The bonus marks itself and is left out of the delay.
        marked = true;
        board->services->ActivateBombButtonSpace(*cell);
        continue;
      }
      double d = std::sqrt(static_cast<double>(i * i + j * j));
      int type = cell->GetItemType();
      bool counts = type == -1 || type == Standart || type == BombButton || type == Box || type == Stone ||
                    type == Leaf || type == Bonus;
      // A coin counts only if it is free to go: not locked, shaped or frozen, and not on a
      // standing toggle space.
      if (type == Coin && !cell->HasStandingToggleSpace()) {
        int ck = board->services->CoinKind(cell->item.get());
        counts = ck != CoinKind::Locked && ck != CoinKind::Shape && ck != CoinKind::Frozen;
      }
      if (counts) hold = std::max(hold, 1.1 + 0.1 * d);
    }

  // A loop of its own, because the delay is final only after all cells have been looked at.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      if (local[i + 2][j + 2]) cellAt(i, j)->Hit(c, r, hold);

  // Read after the hits, which may have marked or removed items. A cell whose item survived
  // unmarked stays out of the mask.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      if (!local[i + 2][j + 2]) continue;
      CM3Cell* cell = cellAt(i, j);
      if (!cell->item || cell->item->marked || (i == 0 && j == 0)) board->hitMask[M3Index(c + i, r + j)] = 1;
    }

  if (!chained) board->RunExplosionPasses(board->hitMask, CM3::BlastSource::BonusOrFlight);
}

// --- targets ---

bool CM3BonusItem::SelectTargets(int k) {
  // The numbers are those Activate passes in; others select nothing.
  if (k == 2) return SelectRocketTarget();
  if (k == 3) return SelectStarTargets();
  if (k == 4) return SelectDynamiteBoxTargets();
  return false;
}

bool CM3BonusItem::SelectRocketTarget() {
  CM3* board = g_M3;
  // One list per sort of target, best first. A cell can be in several lists at once.
  std::vector<std::pair<int, int>> lists[12];
  auto scan = [&](bool withDisabled) {
    for (auto& l : lists) l.clear();
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y) {
        CM3Cell* c = board->CellAt(x, y);
        if (!c || (!withDisabled && c->DisableBonus)) continue;
        int type = c->GetItemType();
        // The order of these tests is the order of preference: pick does not look at a later list
        // while an earlier one still yields a free target.
        bool in[12] = {
            HasZhuk(c),
            HasNormalCoin(c),
            type == Stone && board->services->StoneKind(c->item.get()) == StoneKind::None,
            type == Stone && board->services->StoneKind(c->item.get()) != StoneKind::None,
            type == Leaf,
            Burning(c) || c->HasStandingBlackFog(),
            type == Box && BoxClosedSide(c) >= BoxSide::Right && BoxClosedSide(c) <= BoxSide::Bottom,
            type == Box && !(BoxClosedSide(c) >= BoxSide::Right && BoxClosedSide(c) <= BoxSide::Bottom),
            c->icePresent,
            c->item && c->item->chained,
            type == BombButton,
            c->fuseCell,
        };
        for (int l = 0; l < 12; ++l)
          if (in[l]) lists[l].push_back({x, y});
      }
  };
  // Each attempt draws five random entries and keeps the farthest from the bonus, which favours
  // distant targets without fixing them. After eight attempts that end on cells already being
  // flown to, the next list is tried.
  auto pick = [&](int* tx, int* ty) {
    for (auto& l : lists) {
      if (l.empty()) continue;
      int n = static_cast<int>(l.size());
      for (int attempt = 0; attempt < 8; ++attempt) {
        int best = -1, bestD = -1;
        for (int draw = 0; draw < 5; ++draw) {
          int e = quarn->Random_Int(0, n - 1);
          int dx = l[e].first - column, dy = l[e].second - row;
          // Squared distances are enough to compare: an offset of (3, 4) gives 25 and beats (4, 2)
          // with 20. Starting at -1 lets the first draw win even at distance 0.
          if (dx * dx + dy * dy > bestD) {
            bestD = dx * dx + dy * dy;
            best = e;
          }
        }
        if (!board->IsFlightTarget(l[best].first, l[best].second)) {
          *tx = l[best].first;
          *ty = l[best].second;
          return true;
        }
      }
    }
    return false;
  };
  auto allEmpty = [&] {
    for (auto& l : lists)
      if (!l.empty()) return false;
    return true;
  };

  int tx = -1, ty = -1;
  scan(false);
  bool found = pick(&tx, &ty);
  // Cells closed to bonuses are considered only when nothing else is on the board, not when the
  // other targets are merely taken.
  if (!found && allEmpty()) {
    scan(true);
    found = pick(&tx, &ty);
  }
  if (!found) return false;
  CM3Projectile::Launch(this, tx, ty, BonusKind::Rocket);
  charge = 1.0;
  return true;
}

bool CM3BonusItem::SelectStarTargets() {
  CM3* board = g_M3;
  // The targets are already chosen and locked; choosing again would add them twice.
  if (striking) return true;
  // Expects a cell holding a standard figure. The lock reserves it until ReleaseTargets, and the
  // phase starts where a sine is at its lowest.
  auto take = [&](int x, int y) {
    CM3Cell* c = board->CellAt(x, y);
    c->lockedByBonus = true;
    auto* f = static_cast<CM3StandartItem*>(c->item.get());
    f->targeted = true;
    f->pulsePhase = -kPi / 2;
    targets.push_back({x, y});
    ++targetCount;
  };
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      // The figure the star was swapped with is kept for the end: it is added after the shuffle
      // and so is struck last.
      if (x == swappedColumn && y == swappedRow) continue;
      CM3Cell* c = board->CellAt(x, y);
      if (!c || c->GetItemColor() != swappedColour || c->DisableBonus || Burning(c) || c->HasStandingBlackFog())
        continue;
      take(x, y);
    }
  Shuffle(targets);
  CM3Cell* own = board->CellAt(swappedColumn, swappedRow);
  if (own && own->GetItemColor() == swappedColour) take(swappedColumn, swappedRow);
  // Passes false because shuffling again would lose that last place.
  ScheduleStrikes(false);
  return true;
}

bool CM3BonusItem::SelectDynamiteBoxTargets() {
  CM3* board = g_M3;
  int flights = 0;
  // Random tries with a ceiling, so a board with few suitable cells ends with fewer than five
  // flights instead of looping on.
  for (int attempt = 0; attempt < 1000 && flights < 5; ++attempt) {
    int x = quarn->Random_Int(0, 18);
    int y = quarn->Random_Int(0, 15);
    CM3Cell* c = board->CellAt(x, y);
    // The movable test stands first, ahead of the use of c.
    if (!board->IsCellMovable(x, y) || (x == column && y == row) || c->DisableBonus) continue;
    int type = c->GetItemType();
    if ((type != Standart && type != Stone) || c->hitDelay > 0) continue;
    // The first four flights look for a cell with a normal coin or a zhuk on it or next to it. The
    // fifth, and all of them after 500 tries, take any suitable cell.
    if (flights < 4 && attempt < 500) {
      bool near = false;
      for (int i = -1; i <= 1 && !near; ++i)
        for (int j = -1; j <= 1 && !near; ++j) {
          CM3Cell* n = board->CellAt(x + i, y + j);
          near = HasNormalCoin(n) || HasZhuk(n);
        }
      if (!near) continue;
    }
    if (board->IsFlightTarget(x, y)) continue;
    CM3Projectile::Launch(this, x, y, BonusKind::DynamiteBox);
    ++flights;
  }
  return flights > 0;
}

void CM3BonusItem::ScheduleStrikes(bool shuffle) {
  striking = true;
  if (shuffle) Shuffle(targets);
  int n = static_cast<int>(targets.size());
  if (n > 0) {
    // More targets mean a longer show but faster strikes: 5 targets take 2.3 s, 0.46 s each, while
    // 20 would need 5.3 s, are held to 5 and come every 0.25 s.
    double total = std::clamp(0.2 * n + 1.3, 1.5, 5.0);
    strikeInterval = total / n;
  } else {
    // With no targets there is nothing to divide by; the star just waits 0.1 s and is then marked.
    strikeInterval = 0.1;
  }
}

// --- the frame ---

void CM3BonusItem::UpdateStrikes(double dt) {
  CM3* board = g_M3;
  if (board->outOfLimits) {
    lightning.reset();
  }
  if (!striking) return;
  // strikeTime at exactly 0 is the signal to strike. Adding dt below leaves that state, and the
  // end of the interval sets it back to 0 for the next target.
  if (strikeTime == 0 && nextTarget < targetCount && !board->outOfLimits) {
    auto [tx, ty] = targets[static_cast<size_t>(nextTarget)];
    CM3Cell* t = board->CellAt(tx, ty);
    lightning = std::make_unique<CLightning>();
    board->services->PlaySample("locked_area_clear.ogg", 1.0);
    if (CM3ItemServices* is = ItemServices()) lightning->params = is->StrikeLightning(kStrikeLightning);
    double sx, sy, ex, ey;
    CellCentre(column, row, &sx, &sy);
    CellCentre(tx, ty, &ex, &ey);
    lightning->Start(sx, sy, ex, ey, 0);
    if (t) {
      t->toggleSpace.presence -= 0.01;
      t->bonusPs.reset();
      t->bonusPs = M3FirePs(kStrikeImpact, ex, ey);
      // The cell may hold something else by now, so only a standard figure is marked and cleared.
      if (t->GetItemType() == Standart) {
        if (t->icePresent) t->iceHit = true;
        t->item->marked = true;
        t->lockedByBonus = true;
        // Each strike is an explosion of its own with a single cell in the mask. Boxes, leaves and
        // fog around it then react as they would to a match.
        std::memset(board->hitMask, 0, sizeof board->hitMask);
        board->hitMask[M3Index(tx, ty)] = 1;
        board->RunExplosionPasses(board->hitMask, CM3::BlastSource::BonusOrFlight);
        board->HitBoxes(board->hitMask, M3HitCause::Match);
        board->HitLeavesNextToMatches(board->hitMask, M3HitCause::Match);
        board->services->RunPass("HitItemFog", board->hitMask, M3HitCause::Match);
        board->HitFog(board->hitMask, board->moves);
        board->idleTime = 0;
      }
    }
    ++nextTarget;
    strikeTime += dt;
  } else {
    strikeTime += dt;
    if (strikeTime > strikeInterval) {
      strikeTime = 0;
      // The star is marked one interval after its last strike, or at the end of the current one
      // when the board is out of limits, and the cells it reserved are freed then.
      if ((nextTarget >= targetCount || board->outOfLimits) && !marked) {
        marked = true;
        ReleaseTargets();
      }
    }
  }
  if (lightning) lightning->Update(dt);
}

void CM3BonusItem::UpdateSlide(double dt) {
  CM3* board = g_M3;
  bool blocked = false;
  int dx = (targetColumn > slideFromColumn) - (targetColumn < slideFromColumn);
  int dy = (targetRow > slideFromRow) - (targetRow < slideFromRow);
  for (int cx = slideFromColumn, cy = slideFromRow;; cx += dx, cy += dy) {
    CM3Cell* c = board->CellAt(cx, cy);
    // A locked cell on the path that still has a hit delay holds the slide where it is; slideTime
    // stands still until the delay is over.
    if (c && c->lockedByBonus && c->hitDelay > 0) blocked = true;
    if ((cx == targetColumn && cy == targetRow) || (dx == 0 && dy == 0)) break;
  }
  // The first free frame, so the sound plays once even after a wait.
  if (slideTime == 0 && !blocked) {
    board->services->PlaySample("key_moving.ogg", 1.0);
    slideTime += dt;
  } else if (!blocked) {
    slideTime += dt;
  }
  if (slideTime <= slideDuration) {
    double t = slideDuration > 0 ? slideTime / slideDuration : 1.0;
    // Speeds up in the first half and slows down in the second: t = 0.25 gives 0.125, 0.5 gives
    // 0.5 and 0.75 gives 0.875.
    double e = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    double ax, ay, bx, by;
    board->CellToScreen(slideFromColumn, slideFromRow, &ax, &ay);
    board->CellToScreen(targetColumn, targetRow, &bx, &by);
    x = ax + (bx - ax) * e;
    y = ay + (by - ay) * e;
    return;
  }
  ForEachSlideCell([](CM3Cell& c) { c.lockedByLineBonus = false; });
  CM3Cell* from = board->CellAt(column, row);
  CM3Cell* to = board->CellAt(targetColumn, targetRow);
  // A bonus taken off the board on its way (a blast reached it) ends its
  // slide in the removing list: it must not land in a cell, where the board
  // would keep pointing at it once it is deleted.
  if (to && to != from && !removing) {
    // The target's old item goes first. The bonus then moves from cell to cell by its unique_ptr,
    // so it is not destroyed on the way, and only if the old cell still holds it.
    to->DeleteItem(false);
    if (from && from->item.get() == this) to->item = std::move(from->item);
    column = targetColumn;
    row = targetRow;
  }
  // Comes after column and row have changed, so the bonus rests at its new cell.
  RestAtCell();
  sliding = false;
}

void CM3BonusItem::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  UpdateStrikes(dt);

  if (fuseOn) {
    fuseTime += dt;
    if (fuseTime > 0.3) {
      fuseOn = false;
      // The blast runs as one of its own, with its own mask and passes, even if another blast lit
      // the fuse.
      Explode(bonusKind == BonusKind::Dynamite ? 1 : 2, false);
      board->services->PlaySample("bonus_star.ogg", 1.0);
    }
  }
  if (!removing && board->IsCellMovable(column, row)) idlePhase += dt;

  if (falling) armed = false;
  if (armed) {
    jitterTime += dt;
    // After 0.1 s the offset is drawn anew each frame, up to 2 either way, until the bonus is
    // disarmed or falls.
    if (jitterTime > 0.1) {
      jitterX = quarn->Random_Float(-2, 2);
      jitterY = quarn->Random_Float(-2, 2);
    }
  } else {
    jitterX = jitterY = jitterTime = 0;
  }

  if (removing) {
    // A full charge is gone in a third of a second, and done follows on the next update. A bonus
    // without charge is done at once.
    if (charge > 0)
      charge -= 3 * dt;
    else
      done = true;
  }
  if (appearingBonus) {
    appearTimeBonus += dt;
    if (appearTimeBonus > 1.0) appearingBonus = false;
  }
  const CM3Cell* own = board->CellAt(column, row);
  // The creation effects stand still while another bonus holds the cell.
  if (created && !(own && own->lockedByBonus)) {
    creationTime += dt;
    if (creationGlow) {
      creationGlow->Update(static_cast<float>(dt));
      if (creationGlow->IsFinished()) {
        creationGlow.reset();
      }
    }
    if (creationBeams) {
      creationBeams->Update(static_cast<float>(dt));
      if (creationBeams->IsFinished()) {
        creationBeams.reset();
      }
    }
    // The hint waits until both effects have ended and at least half a second has passed.
    if (creationTime > 0.5 && !creationGlow && !creationBeams) {
      created = false;
      board->hints->CheckBonusHint(column, row, bonusKind);
    }
  }

  if (sliding)
    UpdateSlide(dt);
  else
    CM3Item::Update(dt);
}

// --- drawing ---

void CM3BonusItem::RenderTrails() {
  // The bolt is drawn apart from Render, which handles only the bonus and its effects.
  if (striking && lightning) lightning->Render(1.0);
}

void CM3BonusItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 17 && layer != 26)) return;
  if (appearSparkle) appearSparkle->Render(1.0);

  double a = 1.0;
  if (appearingBonus) a = Clamp01((appearTimeBonus - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  const double cx = x + board->CellW / 2, cy = y + board->CellH / 2;
  if (created) {
    // A new bonus fades in over half a second, in place of the opacity worked out above.
    a = Clamp01(2 * creationTime);
    if (creationBeams) {
      creationBeams->centreX = static_cast<float>(cx);
      creationBeams->centreY = static_cast<float>(cy);
      creationBeams->Render(1.0);
    }
  }

  CTexture* tex = g_ResourceManager ? g_ResourceManager->GetTexture(BonusPictureName(bonusKind)) : nullptr;
  double w = 0, h = 0;
  if (tex) tex->GetSize(&w, &h);
  const double phi = idlePhase;
  if (bonusKind == BonusKind::Dice || bonusKind == BonusKind::None) {
    if (!removing && tex) {
      double alpha = a, angle = 0;
      if (bonusKind == BonusKind::Dice && board->shuffle.running) {
        // Full until the last third of the shuffle, then fading: at time 0.8 it is 0.6.
        alpha = Clamp01((1 - board->shuffle.time) * 3);
        angle = board->shuffle.anim[1];
      }
      if (marked) alpha = 0;
      tex->Render(x - (w - board->CellW) / 2 + jitterX, y - (h - board->CellH) / 2 + jitterY, alpha, 1.0, angle);
    }
  } else if (tex && (!removing || bonusKind == BonusKind::Star)) {
    double k = 1 - std::sin(5 * phi) / 64;
    double angle = bonusKind == BonusKind::Star ? std::sin(5 * phi) / 80 : std::sin(10 * phi) / 80;
    // A fixed tilt of pi / 15, or 12 degrees, on top of the sway.
    if (bonusKind == BonusKind::Rocket) angle -= 0.20943951606750488;
    if (bonusKind == BonusKind::Star) {
      tex->SetHotSpot(0.5, 0.35);
      tex->Render(x - jitterX - 19, y - jitterY - 19, charge * a, 0.5, angle);
      // The extra glow swings between 0 and 0.2 and is dropped once the strikes begin.
      if (!striking)
        tex->Render(x - jitterX - 19, y - jitterY - 19, (0.1 * std::sin(3 * phi) + 0.1) * charge * a, 0.5, angle,
                    true);
    } else {
      double o = (w / 2 - board->CellW) * k / 2;
      tex->Render(x - o + jitterX, y - o + jitterY, a, 0.5, angle);
    }
  }
  if (created && creationGlow) {
    // Moved every frame so the glow follows a bonus that changes place while it appears.
    creationGlow->MoveTo(static_cast<float>(cx), static_cast<float>(cy), true);
    creationGlow->Render(1.0);
  }
}

// --- the board's bonus rules ---

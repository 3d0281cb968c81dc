// The motion every item shares: falling, swapping and swinging back, the landing bounce, the sparkle.
#include "match3/items/m3_item.h"

#include <algorithm>
#include <cmath>

#include "engine/crt_rand.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"

int g_M3ItemSerial = 0;

namespace {
// 4 pi as the game stores it, in single precision.
constexpr double kBounceEnd = 12.566370964050293;
const double kLandingVolumes[5] = {1.0, 0.7, 0.5, 0.4, 0.3};
}  // namespace

CM3Item::CM3Item(int k) : kind(k), serial(g_M3ItemSerial++) {}

CM3Item::~CM3Item() = default;

bool CM3Item::TakeHit(CM3Cell& cell, const CM3Hit& /*hit*/) { return cell.TakePlainHit(); }

void CM3Item::RemoveToList() {
  // An item taken off the board half-way through a swap (a trunk's content
  // landing on it) must not finish the swap from the removing list: that
  // would put it back into a cell. It stops; its partner swings back home.
  if (swapping && g_M3) {
    CM3Cell* other = g_M3->CellAt(targetColumn, targetRow);
    CM3Item* partner = other ? other->item.get() : nullptr;
    if (partner && partner != this && partner->swapping && partner->targetColumn == column &&
        partner->targetRow == row)
      partner->swappingBack = true;
    swapping = swappingBack = false;
  }
  // The cell has let go of the item (CM3Cell::RemoveItem): the list owns it.
  if (g_M3) g_M3->removingList.emplace_back(this);
  removing = true;
}

void CM3Item::RestAtCell() {
  if (g_M3) g_M3->CellToScreen(column, row, &x, &y);
}

void CM3Item::Interpolate(double progress) {
  if (!g_M3) return;
  double ox, oy, tx, ty;
  g_M3->CellToScreen(column, row, &ox, &oy);
  g_M3->CellToScreen(targetColumn, targetRow, &tx, &ty);
  x = ox + (tx - ox) * progress;
  y = oy + (ty - oy) * progress;
}

void CM3Item::Update(double dt) {
  if (delay > 0) delay = std::max(0.0, delay - dt);

  if (appearing) {
    bool first = appearTime == 0 && !appearSparkle;
    appearTime += dt;
    if (first && g_M3) {
      appearSparkle = std::make_unique<CBeamParticleSystem>();
      appearSparkle->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("particles\\star_appears.psb") : nullptr);
      double cx, cy;
      g_M3->CellToScreen(column, row, &cx, &cy);
      appearSparkle->FireAt(static_cast<float>(cx + g_M3->CellW / 2), static_cast<float>(cy + g_M3->CellH / 2));
    }
    if (appearTime > 1.0) appearing = false;
  }
  if (appearSparkle) {
    appearSparkle->Update(static_cast<float>(dt));
    if (appearSparkle->IsFinished()) {
      appearSparkle.reset();
    }
  }

  if (falling) {
    UpdateFall(dt);
  } else if (swapping && !swappingBack) {
    UpdateSwap(dt);
  } else if (swappingBack) {
    swapProgress -= 6 * dt;
    if (swapProgress > 0) {
      Interpolate(swapProgress);
    } else {
      swapProgress = 0;
      swappingBack = false;
      swapping = false;
      RestAtCell();
    }
  } else if (bouncing) {
    bouncePhase += 30 * dt;
    if (bouncePhase >= kBounceEnd) {
      bouncing = false;
      bouncePhase = 0;
      fallSpeed = 6.0;
      diagonalStarted = true;
    }
    RestAtCell();
    y += std::sin(bouncePhase) * (2 - 2 * bouncePhase / kBounceEnd);
  } else if (!removing && !MovesItself()) {
    RestAtCell();
  }

  if (g_M3 && !g_M3->intro.running && chained && chainTime < 2.0) chainTime = std::min(2.0, chainTime + dt);
}

void CM3Item::UpdateFall(double dt) {
  if (g_M3) g_M3->idleTime = 0;
  bouncing = false;
  if (column == targetColumn) {
    diagonalStarted = false;
    fallProgress += fallSpeed * dt;
    fallSpeed = std::min(60.0, fallSpeed + 50 * dt);
  } else {
    if (!diagonalStarted) {
      fallSpeed = std::min(42.0, fallSpeed * 0.7);
      diagonalStarted = true;
    }
    fallProgress += fallSpeed * dt * 0.7;
    fallSpeed = std::min(42.0, fallSpeed + 5 * dt);
  }
  if (fallProgress >= 1.0) {
    fallProgress = 1.0;
    if (!landed) {
      landed = true;
      if (g_M3) g_M3->services->PlaySample("item_drop.ogg", kLandingVolumes[Quarn_Rand() % 5]);
    }
  }
  Interpolate(fallProgress);
}

void CM3Item::UpdateSwap(double dt) {
  swapProgress += 6 * dt;
  if (swapProgress < 1.0) {
    Interpolate(swapProgress);
    return;
  }
  if (!swapAccepted) {
    swapProgress = 1.0;
    swappingBack = true;
    return;
  }
  Exchange();
}

void CM3Item::Exchange() {
  if (!g_M3) return;
  CM3Cell* mine = g_M3->CellAt(column, row);
  CM3Cell* theirs = g_M3->CellAt(targetColumn, targetRow);
  if (!mine || !theirs) return;
  CM3Item* partner = theirs->item.get();
  int ox = column, oy = row;

  swapping = false;
  swapProgress = 0;
  column = targetColumn;
  row = targetRow;
  RestAtCell();
  // The item leaves its cell for the partner's, and the partner (if any) comes the other way.
  std::swap(mine->item, theirs->item);
  if (partner && partner != this) {
    partner->swapping = false;
    partner->swapProgress = 0;
    partner->column = ox;
    partner->row = oy;
    partner->targetColumn = ox;
    partner->targetRow = oy;
    partner->RestAtCell();
  }
  targetColumn = column;
  targetRow = row;
  if (partner) {
    g_M3->services->OnSwapExchanged(this, partner);
    g_M3->services->OnSwapExchanged(partner, this);
  }
}

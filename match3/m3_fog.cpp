// Item fog: a cloud over one cell that hides its item from the hit passes
// until a match beside it blows the cloud away. It drifts up, fades, and
// the item is uncovered 0.3 s after the clearing starts.
#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

void CM3::AddItemFog(int column, int row) {
  CM3Cell* c = CellAt(column, row);
  if (!c) return;
  // Clearing takes back only itemFogCovered; itemFogged stays set, so HitItemFog also needs its
  // itemFogClear test to pass over a cloud already going.
  c->itemFogCovered = c->itemFogged = true;
  int i = quarn->Random_Int(0, 2);
  static const char* const kFiles[3] = {"particles\\item_fog1.psi", "particles\\item_fog2.psi",
                                        "particles\\item_fog3.psi"};
  c->itemFogPs.reset();
  c->itemFogPs = M3FirePs(kFiles[i], c->screenX + CellW / 2, c->screenY + CellH / 2);
  // The rise depends on the cloud drawn: 2.0, 3.5 or 5.0 for i = 0, 1, 2.
  c->itemFogRate = 1.5 * i + 2.0;
}

void CM3::HitItemFog(const std::uint8_t* mask) {
  static const int kSides[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || !c->itemFogged || c->itemFogClear > 0 || c->zhuk.state != ZhukState::None ||
          c->HasStandingToggleSpace())
        continue;
      for (const auto& d : kSides) {
        int nx = x + d[0], ny = y + d[1];
        // M3Inside must come first, as it keeps the mask from being read outside the board. Only
        // the request is set here; the cell's own UpdateItemFog starts the clearing.
        if (M3Inside(nx, ny) && mask[M3Index(nx, ny)] && !WallBetween(x, y, d[0], d[1])) {
          c->itemFogClearRequested = true;
          break;
        }
      }
    }
}

void CM3Cell::UpdateItemFog(double dt) {
  if (itemFogClearRequested && itemFogClear == 0) {
    if (itemFogPs) itemFogPs->Stop(false);
    // Zero means not clearing, so the clock starts just above it. That also keeps the request,
    // which stays set, from starting the clearing twice.
    itemFogClear = 0.0001;
    if (g_M3) g_M3->services->PlaySample("fog_disabled.ogg");
  }
  if (itemFogPs) {
    itemFogPs->Update(static_cast<float>(dt));
    if (itemFogPs->IsFinished()) {
      itemFogPs.reset();
      itemFogPs = nullptr;
    }
  }
  // The clock runs without the particle system too, so the item is uncovered even when the cloud
  // has already finished.
  if (itemFogClear > 0) {
    itemFogClear += dt;
    if (itemFogClear > 0.3) itemFogCovered = false;
    if (itemFogPs) {
      itemFogSpeed += itemFogRate * dt;
      // The speed is added once per update, not scaled by dt: at rate 2.0 and dt 0.01 the first
      // two updates add 0.02 and 0.04, a drift of 0.06.
      itemFogDrift += itemFogSpeed;
      int hw = g_M3 ? g_M3->CellW / 2 : 0, hh = g_M3 ? g_M3->CellH / 2 : 0;
      itemFogPs->MoveTo(static_cast<float>(screenX + hw), static_cast<float>(screenY + hh - itemFogDrift), true);
    }
  }
}

// The toggle button: a match beside it opens its group's closed cells one after another.
#include "match3/items/m3_toggle_button_item.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "framework/effects/lightning.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_effects.h"

// Opens the closed cells of a group, one lightning strike at a time. CollectGroups finds buttons
// beside the hit mask, gives each its list of cells and calls StartToggle, which shuffles the list
// and sets the pace. Update then strikes the cells in turn by nudging their presence below 1, and
// UpdateToggleSpace carries each opening through from there. After the last cell the button is
// marked, and once it is being removed it fades out and sets done.
CM3ToggleButtonItem::CM3ToggleButtonItem() : CM3Item(ToggleButton) {}

CM3ToggleButtonItem::~CM3ToggleButtonItem() {
  // Left alone, array elements would be destroyed from last to first.
  for (std::unique_ptr<CLightning>& l : lightning) l.reset();  // first to last
}

void CM3ToggleButtonItem::CollectGroups(CM3* board, const std::uint8_t* mask, M3HitCause cause) {
  if (!board) return;
  static const int kDownUpRightLeft[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = board->CellAt(x, y);
      if (!c || c->GetItemType() != ToggleButton) continue;
      if (cause == M3HitCause::Match && c->IsCovered()) continue;
      auto* button = static_cast<CM3ToggleButtonItem*>(c->item.get());
      for (const auto& d : kDownUpRightLeft) {
        int nx = x + d[0], ny = y + d[1];
        // StartToggle sets toggling, so a button with several hit neighbours collects its cells
        // only once. A wall between the button and the hit cell blocks the trigger.
        if (!M3Inside(nx, ny) || !mask[M3Index(nx, ny)] || !board->CellAt(nx, ny) || button->marked ||
            board->WallBetween(x, y, d[0], d[1]) || button->toggling)
          continue;
        for (int cx = 0; cx < kM3Columns; ++cx)
          for (int cy = 0; cy < kM3Rows; ++cy) {
            CM3Cell* s = board->CellAt(cx, cy);
            if (s && s->toggleSpace.active && s->toggleSpace.group == button->group) {
              button->groupCells.push_back({cx, cy});
              ++button->cellsTotal;
            }
          }
        button->StartToggle();
      }
    }
}

void CM3ToggleButtonItem::StartToggle() {
  toggling = true;
  // Fisher-Yates shuffle: each position from the end swaps with a random one at or before it.
  for (int i = static_cast<int>(groupCells.size()) - 1; i > 0; --i)
    std::swap(groupCells[static_cast<size_t>(i)], groupCells[static_cast<size_t>(Quarn_Rand() % (i + 1))]);
  int n = static_cast<int>(groupCells.size());
  // The whole sequence is kept between 1.5 and 5.0 and shared among the cells: 5 cells give 2.3 /
  // 5 = 0.46 each, 20 cells give 5.0 / 20 = 0.25. An empty group uses 0.1 and avoids dividing by
  // zero.
  stepDelay = n ? std::clamp(0.2 * n + 1.3, 1.5, 5.0) / n : 0.1;
}

void CM3ToggleButtonItem::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  if (toggling) {
    // A timer of exactly 0 means a strike is due. The strike sets it to dt, and the wait below
    // resets it to 0.
    if (stepTimer == 0 && nextCell < cellsTotal) {
      auto [tx, ty] = groupCells[static_cast<size_t>(nextCell)];
      CM3Cell* t = board->CellAt(tx, ty);
      lightning[0] = std::make_unique<CLightning>();
      if (auto* is = dynamic_cast<CM3ItemServices*>(board->services))
        lightning[0]->params = is->StrikeLightning(group == 2 ? "particles\\green.lfx" : "particles\\red.lfx");
      double sx = x + board->CellW / 2, sy = y + board->CellH / 2;
      double ex = (t ? t->screenX : 0) + board->CellW / 2, ey = (t ? t->screenY : 0) + board->CellH / 2;
      lightning[0]->Start(sx, sy, ex, ey, 0);
      board->services->PlaySample("locked_area_clear.ogg");
      if (t) {
        // UpdateToggleSpace ignores a presence of 1.0 or more, so this small step is what starts
        // the opening.
        t->toggleSpace.presence -= 0.01;
        char name[48];
        std::snprintf(name, sizeof name, "particles\\toggle_button_ps%d.psi", group);
        t->bonusPs.reset();
        t->bonusPs = M3FirePs(name, ex, ey);
      }
      ++nextCell;
      stepTimer = dt;
    } else {
      stepTimer += dt;
      if (stepTimer > stepDelay) {
        stepTimer = 0;
        // The button waits one more delay after the last strike before it is marked. With no cells
        // it gets here after the first delay.
        if (nextCell >= cellsTotal) marked = true;
      }
    }
    for (const std::unique_ptr<CLightning>& l : lightning)
      if (l) l->Update(dt);
    flickerTick += dt;
    if (flickerTick >= 0.04) {
      flickerTick = 0;
      flicker = quarn->Random_Float(0, 1);
    }
  }
  if (removing) {
    fade -= 3 * dt;
    if (fade <= 0) {
      fade = 0;
      done = true;
    }
  }
  appearProgress += dt;
  if (appearProgress > 1.0) appearingButton = false;
  pulsePhase += dt;
  CM3Item::Update(dt);
}

void CM3ToggleButtonItem::RenderEffects() {
  if (!toggling) return;
  for (const std::unique_ptr<CLightning>& l : lightning)
    if (l) l->Render(1.0);
}

void CM3ToggleButtonItem::Render(int layer) {
  CM3* board = g_M3;
  // The group is part of the file name, so groups outside 1 to 4 draw nothing.
  if (!board || (layer != 23 && layer != 26) || group < 1 || group > 4 || !g_ResourceManager) return;
  double a = appearingButton ? Clamp01((appearProgress - 0.5) * 2) : 1.0;
  if (board->fade.itemOn) a *= board->fade.item;
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.5) * 2);
  char name[48];
  std::snprintf(name, sizeof name, "graph\\m3\\ToggleButton%d.png", group);
  CTexture* tex = g_ResourceManager->GetTexture(name);
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  double ox = (w - board->CellW) / 2, oy = (h - board->CellH) / 2;
  tex->Render(x - ox + 1, y - oy + 2, a * fade);
  if (toggling) tex->Render(x - ox + 1, y - oy + 2, a * fade * flicker, 1.0, 0, true);
  // Each step in group shifts the phase by half a cycle, so odd and even groups pulse in
  // opposition.
  double s = std::sin((group - 1) * kPi + 6 * pulsePhase);
  if (CTexture* gem = g_ResourceManager->GetTexture("graph\\m3\\border\\AlphaBlendGem.png"))
    gem->Render(x - ox, y - oy, (0.3 * s + 0.35) * 0.35 * fade, 1.0, 0, true);
}

// Does nothing until a strike has lowered the presence. From 0.99 the cell opens after about a
// third of a time unit; clearing `active` then makes sure the debris starts once and that later
// searches skip the cell.
void UpdateToggleSpace(CM3Cell& cell, double dt) {
  if (!cell.toggleSpace.active || cell.toggleSpace.presence >= 1.0) return;
  cell.toggleSpace.presence -= 3 * dt;
  if (cell.toggleSpace.presence > 0) return;
  cell.toggleSpace.presence = 0;
  cell.toggleSpace.active = false;
  if (g_M3)
    g_M3->services->StartShatter(cell.toggleSpace.group == 2 ? M3Pieces::Toggle2 : M3Pieces::Toggle1, cell.screenX,
                                 cell.screenY);
}

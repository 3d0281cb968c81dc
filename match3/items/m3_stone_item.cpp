// The stone, set in the ground or loose: its burst on a hit and its drawing.
#include "match3/items/m3_stone_item.h"

#include <algorithm>
#include <cstdio>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

// Draws a stone and plays the burst that ends it. Remove starts the debris and an explosion owned
// by the item; Update runs that explosion and sets done only once it is gone, so the item outlives
// its own effect. Render shows the explosion in place of the stone, and the stone kind selects the
// debris, the picture and whether there is a shadow.
CM3StoneItem::CM3StoneItem() : CM3Item(Stone) { variant = quarn->Random_Int(0, 2); }

CM3StoneItem::~CM3StoneItem() {
  if (explosion) explosion->Stop(true);
}

void CM3StoneItem::Remove() {
  RemoveToList();
  if (!g_M3) return;
  if (stoneKind == 1) {
    g_M3->services->StartShatter(M3Pieces::Ground, x, y);
    g_M3->services->PlaySample("GroundClear.ogg", 1.0);
  } else {
    g_M3->services->StartShatter(M3Pieces::FallingStone, x, y);
  }
  explosion = M3FirePs("particles\\stone_explosion.psi", x + g_M3->CellW / 2, y + g_M3->CellH / 2);
}

void CM3StoneItem::Update(double dt) {
  // Tested before the explosion is updated, so the item ends one update after the effect is
  // released, or on the next update if no effect was created.
  if (removing && !explosion) done = true;
  if (appearingStone) {
    appearTimeStone += dt;
    if (appearTimeStone > 1.0) appearingStone = false;
  }
  if (explosion) {
    explosion->Update(static_cast<float>(dt));
    if (explosion->IsFinished()) {
      explosion->Stop(true);
      explosion.reset();
    }
  }
  CM3Item::Update(dt);
}

void CM3StoneItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 19 && layer != 20 && layer != 26)) return;
  if (layer == 19 && stoneKind == 2) return;
  double a = 1.0;
  if (appearingStone) a = Clamp01((appearTimeStone - 0.3) / 0.7);
  // A running scatter replaces the appearing alpha instead of multiplying it, and runs the same
  // ramp backwards.
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  const CM3Cell* cell = board->CellAt(column, row);
  if (cell && cell->HasStandingToggleSpace()) a *= 0.7;
  if (layer != 19 && explosion) {
    explosion->Render(1.0);
    return;
  }
  if (removing || !g_ResourceManager) return;
  if (layer == 19) {
    CTexture* shadow = g_ResourceManager->GetTexture("graph\\m3\\Stone\\Shadow.png");
    if (!shadow) return;
    double w, h;
    shadow->GetSize(&w, &h);
    shadow->Render(x - (w - board->CellW) / 2, y - (h - board->CellH) / 2, a, 1.0, 0);
    return;
  }
  char name[64];
  // Kind 1 with variant 0 gives FIG_spec_WALL_01.png; other kinds take the bomb_ name.
  std::snprintf(name, sizeof name, "graph\\m3\\Stone\\FIG_spec_WALL_%s0%d.png", stoneKind == 1 ? "" : "bomb_",
                variant + 1);
  CTexture* tex = g_ResourceManager->GetTexture(name);
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  tex->Render(x - (w / 2 - board->CellW) / 2, y - (h / 2 - board->CellH) / 2, a, 0.5, 0);
}

// The leaf blocker: its drawing and the debris of its break.
#include "match3/items/m3_leaf_item.h"

#include <algorithm>
#include <cstdio>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"

// Draws a leafy blocker that fades in, and replaces it with debris when it is removed. The random
// picture and tilt are fixed at creation, so the look stays the same from frame to frame. Remove
// starts the debris, and the next Update sets done.
CM3LeafItem::CM3LeafItem() : CM3Item(Leaf) {
  picture = quarn->Random_Int(0, 2);
  tilt = quarn->Random_Float(-0.2f, 0.2f);
}

void CM3LeafItem::Remove() {
  RemoveToList();
  if (!g_M3) return;
  g_M3->services->PlaySample("break_leaf.ogg");
  g_M3->services->StartShatter(M3Pieces::Tree, x, y);
}

void CM3LeafItem::Update(double dt) {
  if (removing) {
    done = true;
    return;
  }
  appearProgress += dt;
  if (appearProgress > 1.0) appearingLeaf = false;
  CM3Item::Update(dt);
}

void CM3LeafItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || layer != 13 || !g_ResourceManager) return;
  // Invisible until 0.3, then rising to full at 1.0: a progress of 0.65 gives (0.65 - 0.3) / 0.7 =
  // 0.5.
  double a = appearingLeaf ? std::clamp((appearProgress - 0.3) / 0.7, 0.0, 1.0) : 1.0;
  if (board->scatter.running) a = std::clamp(((1 - board->scatter.time) - 0.3) / 0.7, 0.0, 1.0);
  if (board->fade.itemOn) a *= board->fade.item;
  char name[48];
  std::snprintf(name, sizeof name, "graph\\m3\\FIG_spec_TREE_BLOCK_0%d.png", picture + 1);
  CTexture* tex = g_ResourceManager->GetTexture(name);
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  // The picture is drawn at half size, so w / 2 is what gets centred in the cell.
  tex->Render(x + (board->CellW - w / 2) / 2, y + (board->CellH - h / 2) / 2, a, 0.5, tilt);
}

// The drop: it pours itself into a coin shape or a bottle below it.
#include "match3/items/m3_kaplja_item.h"

#include <algorithm>

#include "framework/effects/beam_particle_system.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/items/m3_bottle_item.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_coin_item.h"
#include "match3/m3_effects.h"

// Draws a drop and, on each update at rest, looks at the cell beneath it for a coin shape or a
// bottle to pour into. Update then calls Remove, which aims the drop at that cell, and gives up
// the cell's ownership to the board's removing list. Later updates from that list move and fade
// the drop until pourProgress passes 1, when the receiver is served and done is set.
CM3KapljaItem::CM3KapljaItem() : CM3Item(Kaplja) {
  animation.scene = g_ResourceManager ? g_ResourceManager->GetScene("graph\\m3\\drop_idle.scn") : nullptr;
  animation.SetLoop(true);
  animation.period = 1.0 / 30;
  // x and y are still 0 here, so the effects start near the screen's corner; Render moves them
  // onto the drop before drawing them.
  double cx = x + (g_M3 ? g_M3->CellW / 2 : 0), cy = y + (g_M3 ? g_M3->CellH / 2 : 0);
  shine[0] = M3FirePs("particles\\drop_shining.psi", cx, cy);
  shine[1] = M3FirePs("particles\\drop_shining1.psi", cx, cy);
}

// Left to the language, the array's elements would be destroyed last to first.
CM3KapljaItem::~CM3KapljaItem() {
  for (std::unique_ptr<CParticleSystem>& ps : shine) ps.reset();  // first to last
}

// Starts the pour rather than ending the drop. It does not touch the cell's pointer: a caller
// whose cell still holds the drop must release it.
void CM3KapljaItem::Remove() {
  RemoveToList();
  targetColumn = column;
  targetRow = row + 1;
  pouring = true;
  for (const std::unique_ptr<CParticleSystem>& ps : shine)
    if (ps) ps->Stop(false);
  if (g_M3) g_M3->services->PlaySample(variant == 2 ? "bottle_drop.ogg" : "gold_to_shape.ogg");
}

void CM3KapljaItem::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  CM3Cell* below = board->CellAt(column, row + 1);
  // The cell below is looked up afresh, since its item may have changed during the pour; if
  // neither a coin nor a bottle is there, the drop just ends.
  if (removing && pourProgress > 1.0) {
    done = true;
    if (below && below->GetItemType() == Coin) {
      auto* coin = static_cast<CM3CoinItem*>(below->item.get());
      coin->fillPs[1] = M3FirePs("particles\\coin_from_shape2.psi", below->screenX + board->CellW / 2,
                                 below->screenY + board->CellH / 2);
    } else if (below && below->GetItemType() == Bottle) {
      static_cast<CM3BottleItem*>(below->item.get())->AddDrop();
    }
    return;
  }
  appearProgress += dt;
  if (appearProgress > 1.0) appearingDrop = false;

  // A drop in a swap waits for the swap to end: pouring aims the drop at the
  // cell below, and the swap would then put it there.
  if (!falling && !removing && !swapping && !swappingBack && below) {
    CM3CoinItem* coin = AsCoin(below->item.get());
    bool pour = false;
    if (coin && coin->coinKind == CoinKind::Shape) {
      coin->filling = true;
      coin->fillPs[0] = M3FirePs("particles\\coin_from_shape1.psi", below->screenX + board->CellW / 2,
                                 below->screenY + board->CellH / 2);
      pour = true;
    } else if (below->GetItemType() == Bottle) {
      pour = true;
    }
    if (pour) {
      CM3Cell* own = board->CellAt(column, row);
      Remove();
      // release, not reset: reset would delete the object whose Update is still running and which
      // the removing list now owns. The comparison protects a different item in that cell.
      if (own && own->item.get() == this) own->item.release();  // the removing list has it now
    }
  }
  if (!falling && !removing) board->hints->CheckKapljaHint(column, row);
  if (pouring) {
    // The pour lasts until dt has added up to 0.2. The clamp below keeps a last step to, say, 1.03
    // from carrying the drop past its target.
    pourProgress += 5 * dt;
    double ax, ay, bx, by;
    board->CellToScreen(column, row, &ax, &ay);
    board->CellToScreen(targetColumn, targetRow, &bx, &by);
    double t = std::min(pourProgress, 1.0);
    x = ax + (bx - ax) * t;
    y = ay + (by - ay) * t;
  }
  animation.Update(dt);
  for (const std::unique_ptr<CParticleSystem>& ps : shine)
    if (ps) ps->Update(static_cast<float>(dt));
  CM3Item::Update(dt);
}

void CM3KapljaItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 16 && layer != 26)) return;
  // Invisible for the first 0.3, then a linear rise: appearProgress 0.65 gives 0.5. The order of
  // the next lines matters: the board's fade multiplies this value, while removal and then scatter
  // replace it.
  double a = appearingDrop ? std::clamp((appearProgress - 0.3) / 0.7, 0.0, 1.0) : 1.0;
  if (board->fade.itemOn) a *= board->fade.item;
  if (removing) a = std::clamp(1 - pourProgress, 0.0, 1.0);
  if (board->scatter.running) a = std::clamp(((1 - board->scatter.time) - 0.3) / 0.7, 0.0, 1.0);
  if (appearSparkle) appearSparkle->Render(1.0);
  double cx = x + board->CellW / 2, cy = y + board->CellH / 2;
  if (animation.scene) animation.Render(a, cx, cy, 0, 1.0);
  for (int i = 0; i < 2; ++i)
    if (shine[i]) {
      shine[i]->MoveTo(static_cast<float>(cx), static_cast<float>(cy + (i == 0 ? 20 : 10)), true);
      shine[i]->Render(a);
    }
}

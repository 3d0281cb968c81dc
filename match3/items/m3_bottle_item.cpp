// The bottle: filled by drops from above, it bursts over the cells around it.
#include "match3/items/m3_bottle_item.h"

#include <algorithm>
#include <cstring>

#include "framework/effects/matrix3f.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/items/m3_box_item.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_kaplja_item.h"
#include "match3/m3_effects.h"

// Runs a bottle from filling to bursting, all driven by Update. Below three drops, Update looks up
// the column for a drop already coming and, if there is none, has Release turn a figure into one.
// AddDrop counts what arrives, and from the third drop Update raises the glow until Burst hits the
// neighbours and hands a mask to the board. The drop count, the glow and the marked flag carry the
// state between frames, and Render reads the same values.
CM3BottleItem::CM3BottleItem() : CM3Item(Bottle) { bubbles = M3NewPs("particles\\bottle.psi"); }

CM3BottleItem::~CM3BottleItem() {
  if (bubbles) bubbles->Stop(true);
}

void CM3BottleItem::AddDrop() {
  if (drops == 0 && bubbles) bubbles->FireAt(static_cast<float>(x + 27), static_cast<float>(y + 81));
  ++drops;
}

// Not a pure query: a drop of variant 0 met on the way becomes variant 2. The scan therefore goes
// on after the first find, up to the top or the first hole.
bool CM3BottleItem::DropOnItsWay() const {
  bool any = false;
  for (int y = row - 1; y >= 0; --y) {
    CM3Cell* c = g_M3->CellAt(column, y);
    if (!c) break;
    if (c->GetItemType() == Kaplja) {
      auto* d = static_cast<CM3KapljaItem*>(c->item.get());
      if (d->variant == 0) d->variant = 2;
      any = true;
    }
    if (CM3Item::GetType(c->incoming.get()) == Kaplja) any = true;
  }
  return any;
}

// Waits until the board has been idle for more than half a second. Update calls it again each
// frame while no drop is coming, so an attempt that does nothing is simply repeated.
void CM3BottleItem::Release() {
  CM3* board = g_M3;
  if (board->idleTime <= 0.5) return;
  for (int y = row - 1; y >= 0; --y) {
    CM3Cell* c = board->CellAt(column, y);
    if (!c) return;
    if (!c->Kaplja) continue;
    if (c->GetItemType() == Standart && !c->item->falling) {
      c->RemoveItem();
      auto drop = std::make_unique<CM3KapljaItem>();
      drop->variant = 2;
      drop->column = drop->targetColumn = column;
      drop->row = drop->targetRow = y;
      drop->x = c->screenX;
      drop->y = c->screenY;
      c->item = std::move(drop);
    }
    // Only the nearest drop cell counts: if its figure is falling or of another type, cells higher
    // up are not tried.
    return;
  }
}

void CM3BottleItem::Burst() {
  CM3* board = g_M3;
  board->services->StartShatter(M3Pieces::Bottle, x, y);
  const double cx = x + board->CellW / 2, cy = y + board->CellH / 2;
  for (int dy = 0; dy <= 1; ++dy) {
    CM3Cell* c = board->CellAt(column, row + dy);
    if (!c) continue;
    if (!c->hitPs[0]) c->hitPs[0] = M3NewPs("particles\\bottle_explosion.psi");
    c->hitPs[0]->FireAt(static_cast<float>(cx), static_cast<float>(cy));
    // This flag also makes the neighbour loop below skip a cell whose hit effect is already on.
    c->hitEffect = true;
    c->hitDelay = 0;
  }
  M3Mask mask = {};
  // Offsets from the upper half: one above, one below the lower half, and two on each side.
  static const int kNeighbours[6][2] = {{0, -1}, {0, 2}, {-1, 0}, {-1, 1}, {1, 0}, {1, 1}};
  for (const auto& o : kNeighbours) {
    int nx = column + o[0], ny = row + o[1];
    CM3Cell* n = board->CellAt(nx, ny);
    if (!n || n->hitEffect) continue;
    // The half that touches this neighbour: a row offset of -1 clamps to the upper half, 2 to the
    // lower.
    CM3Cell* own = board->CellAt(column, row + std::clamp(o[1], 0, 1));
    int side = BoxClosedSide(n);
    // A box stops the burst with the side that faces the bottle, so a left neighbour is checked
    // for a closed right side.
    if (o[0] < 0 && ((own && own->HasLeftWall()) || side == BoxSide::Right)) continue;
    if (o[0] > 0 && ((own && own->HasRightWall()) || side == BoxSide::Left)) continue;
    if (o[0] == 0 && o[1] < 0 && (n->HasBottomWall() || side == BoxSide::Bottom)) continue;
    if (o[0] == 0 && o[1] > 1) {
      CM3Cell* lower = board->CellAt(column, row + 1);
      if ((lower && lower->HasBottomWall()) || side == BoxSide::Top) continue;
    }
    n->Hit(column, row, 0);
    // A cell whose item survived the hit unmarked stays out of the mask.
    if (!n->item || n->item->marked) mask[M3Index(nx, ny)] = 1;
  }
  mask[M3Index(column, row)] = 1;
  if (M3Inside(column, row + 1)) mask[M3Index(column, row + 1)] = 1;
  // Both halves are marked so that they leave together; the mark also keeps Update from bursting
  // again.
  marked = true;
  if (CM3Cell* lower = board->CellAt(column, row + 1))
    if (lower->item) lower->item->marked = true;
  if (bubbles) bubbles->Stop(false);
  board->services->PlaySample("rocket_start.ogg", 1.0);
  board->services->PlaySample("break_ice.ogg", 1.0);
  board->RunExplosionPasses(mask, CM3::BlastSource::BombOrBottle);
}

void CM3BottleItem::Update(double dt) {
  CM3* board = g_M3;
  // Comes before the active test so that the inert lower half can finish too.
  if (removing) {
    done = true;
    return;
  }
  if (!active || !board) return;
  if (appearingBottle) {
    appearTimeBottle += dt;
    if (appearTimeBottle > 1.0) appearingBottle = false;
  }
  // The first frame only sets full, then the glow grows by 2 per second. With dt 0.25 it reads
  // 0.5, then 1.0, and the fourth frame bursts.
  if (drops >= 3) {
    if (!marked) {
      if (!full)
        full = true;
      else if (glow < 1.0)
        glow += 2 * dt;
      else
        Burst();
    }
  } else if (!DropOnItsWay()) {
    Release();
  }
  if (bubbles) bubbles->Update(static_cast<float>(dt));
  CM3Item::Update(dt);
}

void CM3BottleItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || !active || done || (layer != 13 && layer != 26)) return;
  // Invisible for 0.3 s, then opaque at 1 s: at 0.65 s the alpha is 0.5. A running scatter
  // replaces this value, the item fade scales it, and a marked bottle ignores all of them.
  double a = appearingBottle ? Clamp01((appearTimeBottle - 0.3) / 0.7) : 1.0;
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  if (marked) a = Clamp01(1 - removalProgress);
  const float s = static_cast<float>(0.5 + 0.1 * glow);
  matrix3f b, step;
  b.Translate(static_cast<float>(x + 30), static_cast<float>(y + 61));
  b.Multiply(step.Scale(s, s), b);
  b.Multiply(step.Translate(-80, -125), b);
  CTexture* bottle = M3Picture("graph\\m3\\bottle\\bottle.png");
  CTexture* front = M3Picture("graph\\m3\\bottle\\front.png");
  if (bottle) {
    bottle->RenderTransformed(b, a, false);
    bottle->RenderTransformed(b, a * glow, true);
  }
  if (CTexture* liquid = M3Picture("graph\\m3\\bottle\\liquid.png")) {
    matrix3f l;
    // Each missing drop lowers the liquid by 35 and takes a third off its height: one drop gives
    // an offset of 72 and a scale of about 0.17. The clamp to 3 keeps extra drops from overfilling
    // it.
    l.Translate(static_cast<float>(x - 10), static_cast<float>(y + 2 + 35 * (3 - std::min(drops, 3))));
    l.Multiply(step.Scale(0.5f, static_cast<float>(0.5 * std::min(drops, 3) / 3.0)), l);
    liquid->RenderTransformed(l, a, false);
  }
  if (bubbles) bubbles->Render(a);
  if (front) {
    front->RenderTransformed(b, a, false);
    front->RenderTransformed(b, a * glow, true);
  }
}

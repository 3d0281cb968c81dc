// The barrel and its shield: drawing and its burst.
#include "match3/items/m3_box_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

// Keeps a barrel from its appearance to the end of its explosion, and tells other code which side
// is shielded. Remove starts the debris and the explosion, Update holds the item until that effect
// has finished, and Render shows either the barrel or the effect. The shake values are only
// decayed and drawn here.
int BoxClosedSide(const CM3Cell* cell) {
  if (!cell || cell->GetItemType() != CM3Item::Box) return BoxSide::None;
  return static_cast<const CM3BoxItem*>(cell->item.get())->closedSide;
}

// The argument has two uses: 0 to 4 is the closed side, while 5 means no shield and a random
// picture variant. Any other value gives a plain barrel.
CM3BoxItem::CM3BoxItem(int box) : CM3Item(Box) {
  closedSide = box >= BoxSide::None && box <= BoxSide::Bottom ? box : BoxSide::None;
  variant = box == 5 ? quarn->Random_Int(0, 2) : 0;
  tilt = quarn->Random_Float(-0.1f, 0.1f);
  if (g_M3) g_M3->hadBoxes = true;
}

CM3BoxItem::~CM3BoxItem() {
  if (explosion) explosion->Stop(true);
}

void CM3BoxItem::Remove() {
  RemoveToList();
  if (!g_M3) return;
  g_M3->services->PlaySample("box_explosion.ogg");
  g_M3->services->StartShatter(M3Pieces::Barrel, x, y);
  explosion = M3FirePs("particles\\box_mech_explosion.psi", x + g_M3->CellW / 2, y + g_M3->CellH / 2);
}

void CM3BoxItem::Update(double dt) {
  // Tested before the effect is advanced, so the item is done one Update after its explosion ends,
  // or at once if none was started.
  if (removing && !explosion) done = true;
  if (appearingBox) {
    appearTimeBox += dt;
    if (appearTimeBox > 1.0) appearingBox = false;
  }
  if (explosion) {
    explosion->Update(static_cast<float>(dt));
    if (explosion->IsFinished()) {
      explosion.reset();
    }
  }
  CM3Item::Update(dt);
  // Moves a shake towards zero by one unit per second from either sign, without crossing it: -0.05
  // with dt 0.1 becomes 0.
  auto decay = [dt](double& v) { v = v > 0 ? std::max(0.0, v - dt) : std::min(0.0, v + dt); };
  decay(shakeX);
  decay(shakeY);
}

void CM3BoxItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 21 && layer != 26)) return;
  double a = 1.0;
  if (appearingBox) a = Clamp01((appearTimeBox - 0.3) / 0.7);
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  if (explosion) {
    explosion->Render(1.0);
    return;
  }
  // Covers the frames when the explosion is over but the item is still there.
  if (removing) return;
  char name[64];
  std::snprintf(name, sizeof name, "graph\\m3\\fig_spec_BARREL_0%d.png", variant + 1);
  CTexture* tex = M3Picture(name);
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  // The picture is drawn at half size, so this is half its overhang and centres it: 160 wide over
  // a cell of 60 gives 10.
  double ox = (w / 2 - board->CellW) / 2, oy = (h / 2 - board->CellH) / 2;
  tex->Render(x - ox, y - oy, a, 0.5, tilt);
  if (closedSide == BoxSide::None) return;
  if (CTexture* hub = M3Picture("graph\\m3\\shield\\hub.png")) hub->Render(x - 5 - ox, y - 5 - oy, a, 0.5, 0);
  // Indexed by BoxSide; the picture shows the top shield, so Top needs no turn.
  static const double kSideAngle[5] = {0, kPi / 2, 0, -kPi / 2, kPi};
  // The swing shrinks with the shake value and ends at rest: 0.25 gives sin(1.5 pi) * 0.25 =
  // -0.25.
  if (CTexture* top = M3Picture("graph\\m3\\shield\\top.png"))
    top->Render(x - ox - 5 + std::sin(std::fabs(6 * kPi * shakeX)) * shakeX,
                y - 5 - oy + std::sin(std::fabs(6 * kPi * shakeY)) * shakeY, a, 0.5, kSideAngle[closedSide]);
}

// The bomb button and its space: setting its group's bombs off, the space's glow and its clearing.
#include "match3/items/m3_bomb_button_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/items/m3_bomb_bomb_button_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

namespace {

void StopEmitting(CParticleSystem* ps) {
  if (ps) ps->Stop(false);
}

const char* ClearName(int group, int i) {
  static const char* const names[2][2] = {{"particles\\button1-clear-1.psi", "particles\\button1-clear-2.psi"},
                                          {"particles\\button2-clear-1.psi", "particles\\button2-clear-2.psi"}};
  // Group 2 picks the second row and every other group the first; i must be 0 or 1.
  return names[group == 2][i];
}

CM3BombBombButtonItem* AsBomb(CM3Item* item) {
  // The type tag is checked before the cast, so an item of another type gives null and callers
  // need only one test.
  return CM3Item::GetType(item) == CM3Item::BombBombButton ? static_cast<CM3BombBombButtonItem*>(item) : nullptr;
}

// Launches every bomb of a group, rows outer, from the trigger cell.
void LaunchGroup(int group, int fromX, int fromY) {
  // Uses g_M3 without a test: both callers have checked the board first. Whether a bomb really
  // gets a flight is decided in its Launch.
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = g_M3->CellAt(x, y);
      CM3BombBombButtonItem* bomb = c ? AsBomb(c->item.get()) : nullptr;
      if (bomb && bomb->group == group) bomb->Launch(fromX, fromY);
    }
}

}  // namespace

CM3BombButtonItem::CM3BombButtonItem() : CM3Item(BombButton) {}

// The systems go in the order they always have, not the reverse of their declaration.
CM3BombButtonItem::~CM3BombButtonItem() {
  buttonPs[0].reset();
  buttonPs[1].reset();
  clearPs[0].reset();
  clearPs[1].reset();
  activator.reset();
}

void CM3BombButtonItem::SetGroup(int g) {
  group = g;
  // Without a board only the group is stored and no effects are made. With one, the effects are
  // fired at the current x and y, which is why the button has to be placed before this call.
  if (!g_M3) return;
  double cx = x + g_M3->CellW / 2, cy = y + g_M3->CellH / 2;
  bool one = g != 2;
  // The old systems go before the new ones are made, as they always have.
  activator.reset();
  activator = M3FirePs(one ? "particles\\activator_red.psi" : "particles\\activator_blue.psi", cx, cy);
  buttonPs[0].reset();
  buttonPs[1].reset();
  buttonPs[0] = M3FirePs(one ? "particles\\button1-1.psi" : "particles\\button2-1.psi", cx, cy);
  buttonPs[1] = M3FirePs(one ? "particles\\button1-2.psi" : "particles\\button2-2.psi", cx, cy);
}

bool CM3BombButtonItem::TakeHit(CM3Cell& /*cell*/, const CM3Hit& /*hit*/) {
  // Whatever the source of the hit, it sets the group off and counts as taken.
  Activate();
  return true;
}

// Nothing here stops a second activation: the group is launched again, and Launch drops the
// flights whose target cell is already being flown to.
void CM3BombButtonItem::Activate() {
  CM3* board = g_M3;
  if (!board) return;
  activated = true;
  alpha = 1.0;
  StopEmitting(buttonPs[0].get());
  StopEmitting(buttonPs[1].get());
  // Only an empty slot is filled, so another hit does not restart a clearing effect that is still
  // held.
  for (int i = 0; i < 2; ++i)
    if (!clearPs[i]) clearPs[i] = M3FirePs(ClearName(group, i), x + board->CellW / 2, y + board->CellH / 2);
  StopEmitting(activator.get());
  LaunchGroup(group, column, row);
}

void CM3BombButtonItem::Remove() {
  // The clearing effects are not stopped here; they go on playing while the button fades.
  RemoveToList();
  StopEmitting(buttonPs[0].get());
  StopEmitting(buttonPs[1].get());
  StopEmitting(activator.get());
}

void CM3BombButtonItem::Update(double dt) {
  CM3* board = g_M3;
  if (removing) {
    alpha -= 2 * dt;
    if (alpha <= 0) done = true;
  }
  if (appearingButton) {
    appearTimeButton += dt;
    if (appearTimeButton > 1.0) appearingButton = false;
  }
  // The button waits until the whole board holds no bomb of its group and no trunk is opening. It
  // need not have been activated: a button whose group has no bombs is marked too.
  if (board && !marked && !removing) {
    bool bombLeft = false;
    for (const std::unique_ptr<CM3Cell>& c : board->cells) {
      CM3BombBombButtonItem* bomb = c ? AsBomb(c->item.get()) : nullptr;
      if (bomb && bomb->group == group) bombLeft = true;
    }
    if (!bombLeft && !board->services->AnyTrunkOpening()) marked = true;
  }
  M3UpdatePs(buttonPs[0], dt, false);
  M3UpdatePs(buttonPs[1], dt, false);
  M3UpdatePs(clearPs[0], dt, false);
  M3UpdatePs(clearPs[1], dt, false);
  M3UpdatePs(activator, dt, false);
  // Clock of the glow on the neighbouring tiles.
  phase += dt;
  CM3Item::Update(dt);
}

void CM3BombButtonItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board) return;
  double a = 1.0;
  if (appearingButton) a = Clamp01((appearTimeButton - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  // During a scatter the opacity depends on its time alone: 1 at time 0, 0.5 at 0.35 and 0 from
  // 0.7 on.
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (layer == 3) {
    // Swings between 0.1 and 0.7 of the button's opacity.
    double g = (0.3 * std::sin(4 * phase) + 0.4) * a;
    CTexture* tile = g_ResourceManager ? g_ResourceManager->GetTexture("graph\\m3\\bomb_button_tile.png") : nullptr;
    static const int kLeftUpRightDown[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& d : kLeftUpRightDown) {
      int nx = column + d[0], ny = row + d[1];
      CM3Cell* n = board->CellAt(nx, ny);
      // A neighbour glows only if its item is idle and no wall stands between it and the button.
      if (!tile || !n || !board->IsItemIdle(n->item.get()) || board->WallBetween(column, row, d[0], d[1])) continue;
      tile->Render(n->screenX, n->screenY, g, 1.0, 0, true);
    }
  } else if (layer == 32) {
    if (activator) activator->Render(a);
  } else if (layer == 9 || layer == 26) {
    CTexture* tex = g_ResourceManager ? g_ResourceManager->GetTexture(group == 2 ? "graph\\m3\\BombButton2.png"
                                                                                 : "graph\\m3\\BombButton1.png")
                                      : nullptr;
    if (tex) {
      double w, h;
      tex->GetSize(&w, &h);
      double ox = (w / 2 - board->CellW) / 2, oy = (h / 2 - board->CellH) / 2;
      tex->Render(x - ox, y - oy, a * alpha, 0.5, 0);
      // The board's pulse: this group's turn to glow.
      if (board->bombPulse.group == group)
        tex->Render(x - ox, y - oy, board->bombPulse.value * a * 0.3 * alpha, 0.5, 0, true);
    }
    // These fade in and out with the button, while the clearing effects below are drawn at full
    // strength so that they outlast its fade.
    for (const std::unique_ptr<CParticleSystem>& ps : buttonPs)
      if (ps) ps->Render(a);
    for (const std::unique_ptr<CParticleSystem>& ps : clearPs)
      if (ps) ps->Render(1.0);
  }
}

void ActivateBombButtonSpace(CM3Cell& cell) {
  CM3* board = g_M3;
  if (!board || !cell.bombSpace.active) return;
  // The ice group acts on the hit cell and its neighbours alone. It has no check for an earlier
  // activation, so each hit plays the sound and starts the freezing again where it can.
  if (cell.bombSpace.group == 3) {
    cell.bombSpace.fade = 1.0;
    cell.bombSpace.activated = true;
    board->services->PlaySample("button_bomb_frozen.ogg", 1.0);
    static const int kSelfAndNeighbours[5][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& d : kSelfAndNeighbours) {
      CM3Cell* n = board->CellAt(cell.column + d[0], cell.row + d[1]);
      // Missing cells, cells already under ice and cells holding a bomb are left as they are.
      if (!n || n->icePresent || n->GetItemType() == CM3Item::BombBombButton) continue;
      n->icePs.reset();
      // Only the forming state is started; icePresent stays false at this point.
      n->iceForming = true;
      n->iceFormingTime = 1.0;
      n->icePresent = false;
    }
    return;
  }
  // One hit lights up every space of the same group on the board. Spaces already activated are
  // passed over, so their clearing effects start once.
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* s = board->CellAt(x, y);
      if (!s || !s->bombSpace.active || s->bombSpace.group != cell.bombSpace.group || s->bombSpace.activated) continue;
      s->bombSpace.activated = true;
      s->bombSpace.fade = 1.0;
      StopEmitting(s->bombSpace.ps[0].get());
      StopEmitting(s->bombSpace.ps[1].get());
      for (int i = 0; i < 2; ++i) {
        s->bombSpace.clearPs[i].reset();
        s->bombSpace.clearPs[i] = M3FirePsAtCell(ClearName(cell.bombSpace.group, i), *s);
      }
      StopEmitting(s->bombSpace.extraPs.get());
    }
  // Runs once per call, outside the loop: the flights start from the hit cell, not from each space
  // of the group. It is also reached when all the spaces were activated before.
  LaunchGroup(cell.bombSpace.group, cell.column, cell.row);
}

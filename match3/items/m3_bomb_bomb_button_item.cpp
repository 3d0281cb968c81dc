// The bomb of a bomb button: its flight when its group goes off, its glow and its debris.
#include "match3/items/m3_bomb_bomb_button_item.h"

#include <algorithm>
#include <cstdio>

#include "engine/quarn.h"
#include "framework/effects/flying_trail.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_projectile.h"
#include "match3/m3_effects.h"

CM3BombBombButtonItem::CM3BombBombButtonItem() : CM3Item(BombBombButton) {
  // A random number of quarter turns (1.5707964 is half of pi), so neighbouring bombs don't all
  // lie the same way.
  angle = quarn->Random_Int(0, 3) * 1.5707964f;
}

CM3BombBombButtonItem::~CM3BombBombButtonItem() {
  if (particles) particles->Stop(true);
}

// Sends one projectile from the trigger's cell to this bomb. The sound comes before the checks, so
// it plays even when no flight is made.
void CM3BombBombButtonItem::Launch(int fromX, int fromY) {
  CM3* board = g_M3;
  if (!board) return;
  board->services->PlaySample("button_bomb_start.ogg", 1.0);
  // A bomb in the trigger's own cell gets no flight, and a cell already being flown to gets no
  // second one. This is what makes repeated triggering of a group harmless to flights under way.
  if ((fromX == column && fromY == row) || board->IsFlightTarget(column, row)) return;
  auto p = std::make_unique<CM3Projectile>();
  p->targetColumn = column;
  p->targetRow = row;
  // The group travels inside the kind as an offset from kM3BombFlight, so the two must be changed
  // together.
  p->kind = kM3BombFlight + group;
  p->arc = std::make_unique<CFlyingTrail>();
  p->arc->emitter = M3NewPs(group == 2 ? "particles\\bomb2-flight.psi" : "particles\\bomb1-flight.psi");
  double sx, sy, ex, ey;
  board->CellToScreen(fromX, fromY, &sx, &sy);
  board->CellToScreen(column, row, &ex, &ey);
  // Half a cell is added at both ends so the arc runs from centre to centre.
  double hw = board->CellW / 2, hh = board->CellH / 2;
  std::uint32_t colour = group == 1 ? (255u << 16) | (227u << 8) | 65u : 0x0000FF00u;
  p->arc->InitRandomArc(sx + hw, sy + hh, ex + hw, ey + hh, colour);
  board->projectiles.push_back(std::move(p));
}

bool CM3BombBombButtonItem::TakeHit(CM3Cell& cell, const CM3Hit& hit) {
  // Only the blast of its own cell sets a bomb off; other hits pass it by.
  if (!hit.fromSelf) return false;
  return CM3Item::TakeHit(cell, hit);
}

void CM3BombBombButtonItem::Remove() {
  // The fade that follows is done by Update while removing is set; done is raised when alpha runs
  // out, half a second later.
  RemoveToList();
  if (particles) particles->Stop(false);
  if (g_M3) g_M3->services->StartShatter(group == 2 ? M3Pieces::Bomb2 : M3Pieces::Bomb1, x, y);
}

void CM3BombBombButtonItem::Update(double dt) {
  CM3* board = g_M3;
  if (removing) {
    alpha -= 2 * dt;
    if (alpha <= 0) done = true;
  }
  if (appearingBomb) {
    appearTimeBomb += dt;
    if (appearTimeBomb > 1.0) appearingBomb = false;
  }
  // Created on the first update that has a board, when x and y can be used, and first advanced on
  // the next one.
  if (!particles && board) {
    particles = M3FirePs(group == 2 ? "particles\\bomb2.psi" : "particles\\bomb1.psi", x + board->CellW / 2,
                         y + board->CellH / 2);
  } else if (particles) {
    particles->Update(static_cast<float>(dt));
  }
  // pulseValue has two uses: the delay left while waiting, and the brightness otherwise. The glow
  // rises in half a second, falls in one second and then rests at 0.
  switch (pulseState) {
    case PulseIdle:
      pulseValue = 0;
      break;
    case PulseWaiting:
      pulseValue -= dt;
      if (pulseValue <= 0) {
        pulseValue = 0;
        pulseState = PulseRising;
      }
      break;
    case PulseRising:
      pulseValue += 2 * dt;
      if (pulseValue >= 1.0) {
        pulseValue = 1.0;
        pulseState = PulseFalling;
      }
      break;
    default:
      pulseValue -= dt;
      if (pulseValue <= 0) {
        pulseValue = 0;
        pulseState = PulseIdle;
      }
      break;
  }
  // The level is held during the wait, or the remaining delay would be drawn as brightness.
  if (pulseState != PulseWaiting) pulseLevel = pulseValue;
  CM3Item::Update(dt);
}

void CM3BombBombButtonItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 9 && layer != 26) || !g_ResourceManager) return;
  double a = 1.0;
  // Invisible for the first 0.3 s, then rising over 0.7 s: at 0.65 s the opacity is 0.5.
  if (appearingBomb) a = Clamp01((appearTimeBomb - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  // A running scatter replaces the opacity worked out so far instead of multiplying it.
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  const CM3Cell* cell = board->CellAt(column, row);
  static const char* const kVariant[4] = {"1", "2", "1", "2"};
  char name[48];
  // The picture follows the cell's randomValue, so it stays the same from frame to frame; without
  // a cell the first variant is used.
  std::snprintf(name, sizeof name, "graph\\m3\\Bomb%d-%s.png", group == 2 ? 2 : 1,
                kVariant[(cell ? cell->randomValue : 0) % 4]);
  CTexture* tex = g_ResourceManager->GetTexture(name);
  if (tex) {
    double w, h;
    tex->GetSize(&w, &h);
    // The picture is drawn at half scale and centred on the cell: 128 wide over a cell of 40 gives
    // (64 - 40) / 2 = 12 to the left.
    double ox = (w / 2 - board->CellW) / 2, oy = (h / 2 - board->CellH) / 2;
    if (CTexture* shadow = g_ResourceManager->GetTexture("graph\\m3\\BombShadow.png"))
      shadow->Render(x - ox + 5, y - oy + 5, alpha * a, 0.5, 0);
    tex->Render(x - ox, y - oy, alpha * a, 0.5, angle);
    if (board->bombPulse.group == group) tex->Render(x - ox, y - oy, pulseLevel * a * 0.5 * alpha, 0.5, angle, true);
  }
  if (particles) particles->Render(alpha * a);
}

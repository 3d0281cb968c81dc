// The cannon: its fuse, the shot along its row or column, and where the ball lands.
#include "match3/items/m3_cannon_item.h"

#include <algorithm>
#include <cmath>

#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/items/m3_bomb_button_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_box_item.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

namespace {

// Picks the coin kinds that keep a cannon waiting in Exhausted. Normal, Dusty and Stoned are not
// among them, so those coins count there only through IsCannonStop or the cell's incoming flag.
bool HasSpecialCoin(const CM3Cell* c) {
  if (!c || c->GetItemType() != CM3Item::Coin) return false;
  int k = g_M3->services->CoinKind(c->item.get());
  return k == CoinKind::Locked || k == CoinKind::Shape || k == CoinKind::Frozen || k == CoinKind::LeftHalf ||
         k == CoinKind::RightHalf || k == CoinKind::WithZhuk;
}

}  // namespace

CM3CannonItem::CM3CannonItem() : CM3Item(Cannon) {}

CM3CannonItem::~CM3CannonItem() {
  if (shotPs) shotPs->Stop(true);
}

// The search starts from column and row, so both must be set before the call. The first neighbour
// in kOrder with Cannon == 1 becomes the muzzle, and the fuse goes on the opposite side: a breech
// at (3, 4) with its muzzle at (4, 4) fires right and has its fuse at (2, 4). If no muzzle is
// found, both positions stay on the breech's own cell and the direction stays Left.
void CM3CannonItem::SetMode(int m) {
  mode = m;
  fuseColumn = muzzleColumn = column;
  fuseRow = muzzleRow = row;
  direction = CannonDirection::Left;
  CM3* board = g_M3;
  if (m != 2 || !board) return;
  // Below, right, left, above.
  static const int kOrder[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
  for (const auto& d : kOrder) {
    CM3Cell* n = board->CellAt(column + d[0], row + d[1]);
    if (!n || n->Cannon != 1) continue;
    muzzleColumn = column + d[0];
    muzzleRow = row + d[1];
    direction = d[0] > 0 ? CannonDirection::Right
                : d[0] < 0 ? CannonDirection::Left
                : d[1] > 0 ? CannonDirection::Down
                           : CannonDirection::Up;
    // With no cell behind the breech, the fuse position stays on the breech itself.
    if (CM3Cell* fuse = board->CellAt(column - d[0], row - d[1])) {
      fuseColumn = column - d[0];
      fuseRow = row - d[1];
      fuse->fuseCell = true;
      double cx = fuse->screenX + board->CellW / 2, cy = fuse->screenY + board->CellH / 2;
      for (int i = 0; i < 2; ++i) {
        fuse->fusePs[i].reset();
        fuse->fusePs[i] = M3FirePs(i ? "particles\\cannon_fuse2.psi" : "particles\\cannon_fuse1.psi", cx, cy);
      }
    }
    return;
  }
}

void CM3CannonItem::Step(int* dx, int* dy) const {
  *dx = direction == CannonDirection::Right ? 1 : direction == CannonDirection::Left ? -1 : 0;
  *dy = direction == CannonDirection::Down ? 1 : direction == CannonDirection::Up ? -1 : 0;
}

// Update calls this when the flight time is up. The first test that matches takes the hit and the
// rest are skipped, so an item under ice is left alone while the ice takes the blow.
void CM3CannonItem::Land() {
  CM3* board = g_M3;
  board->services->PlaySample("CannonExplosion.ogg", 1.0);
  shotPs.reset();
  // Cleared before the target lookup can return: with firing still set, Update would land the same
  // ball again on the next frame.
  firing = false;
  CM3Cell* t = board->CellAt(shotColumn, shotRow);
  if (!t) return;
  t->hitEffect = true;
  t->hitDelay = 0;
  double cx = t->screenX + board->CellW / 2, cy = t->screenY + board->CellH / 2;
  if (!t->hitPs[0]) t->hitPs[0] = M3FirePs("particles\\ball_mech_explosion.psi", cx, cy);
  if (!t->hitPs[1]) t->hitPs[1] = M3FirePs("particles\\ball_mech_explosion2.psi", cx, cy);
  if (board->services->HitZhuk(*t)) return;

  int type = t->GetItemType();
  CM3Item* it = t->item.get();
  if (t->fireState == FireState::Burning) {
    board->services->HitFire(*t);
  } else if (t->icePresent) {
    t->iceHit = true;
  } else if ((type == Standart || type == Bonus) && it->chained) {
    board->BreakChain(*t);
  } else if (type == Coin) {
    int ck = board->services->CoinKind(it);
    if (ck == CoinKind::Normal) it->marked = true;
    if (ck == CoinKind::Dusty || ck == CoinKind::Stoned) board->services->SetCoinHitFlag(it);
  } else if (type == BombButton) {
    board->services->ActivateBombButton(it);
  } else if (type == Bonus) {
    if (board->services->BonusKind(it) == BonusKind::StaticBomb) static_cast<CM3BonusItem*>(it)->Activate(false, false);
  } else if (type == Box) {
    auto* box = static_cast<CM3BoxItem*>(it);
    static const int kFacing[4] = {1, 3, 2, 4};  // by direction: left, right, down, up
    // kFacing gives the closed side that stops a ball flying in each direction. A ball flying
    // right has direction 1, so a box with closedSide 3 stops it and gets shakeX = 2, a nudge
    // along the flight. With a different closedSide the box is marked.
    if (box->closedSide == kFacing[direction]) {
      if (box->closedSide == 1) box->shakeX = -2;
      if (box->closedSide == 3) box->shakeX = 2;
      if (box->closedSide == 2) box->shakeY = 2;
      if (box->closedSide == 4) box->shakeY = -2;
      board->services->PlaySample("shield_hit.ogg", 1.0);
    } else {
      box->marked = true;
    }
  } else if (it && type != Cannon && type != Key && type != Kaplja && type != FireSource && type != BombBombButton &&
             type != Standart) {
    it->marked = true;
  }
}

bool CM3CannonItem::Exhausted() const {
  CM3* board = g_M3;
  // Falling items set idleTime back to 0 (CM3Item::UpdateFall), so the line is judged only after
  // half a second without a fall.
  if (board->idleTime < 0.5) return false;
  int dx, dy;
  Step(&dx, &dy);
  for (int x = muzzleColumn + dx, y = muzzleRow + dy; M3Inside(x, y); x += dx, y += dy) {
    const CM3Cell* c = board->CellAt(x, y);
    if (c && (CM3::IsCannonStop(x, y) || HasSpecialCoin(c) || c->incoming)) return false;
  }
  return true;
}

// CM3Item::Update is not called from here, so a cannon gets none of the shared falling, swapping
// or resting in its cell.
void CM3CannonItem::Update(double dt) {
  CM3* board = g_M3;
  if (removing) {
    done = true;
    return;
  }
  // The muzzle half stops here and never tests the line itself; the breech has to mark it for
  // removal below.
  if (mode != 2 || !board) return;
  if (appearingCannon) {
    appearTimeCannon += dt;
    if (appearTimeCannon > 1.0) appearingCannon = false;
  }
  if (firing) {
    shotTime += dt;
    if (shotTime >= shotDuration) Land();
  }
  if (!firing && !marked && Exhausted()) {
    marked = true;
    CM3Cell* muzzle = board->CellAt(muzzleColumn, muzzleRow);
    if (muzzle && muzzle->GetItemType() == Cannon) muzzle->item->marked = true;
    if (CM3Cell* fuse = board->CellAt(fuseColumn, fuseRow)) {
      fuse->fuseTimers[1] = 0.01;
      for (M3Ps& ps : fuse->fusePs)
        if (ps) ps->Stop(false);
    }
  }
  if (shotPs) {
    shotPs->Update(static_cast<float>(dt));
    if (shotPs->IsFinished()) {
      shotPs.reset();
    }
  }
}

void CM3CannonItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || mode != 2 || (layer != 15 && layer != 26 && layer != 32) || board->fade.itemOn || !g_ResourceManager)
    return;
  // The later assignments replace the earlier ones, so the removal fade wins over the others.
  // While appearing, the cannon is invisible until 0.3 s, half visible at 0.65 s and full at 1 s.
  double a = 1.0;
  if (appearingCannon) a = Clamp01((appearTimeCannon - 0.3) / 0.7);
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (marked) a = Clamp01(1 - removalProgress);
  double mx, my;
  board->CellToScreen(muzzleColumn, muzzleRow, &mx, &my);
  if (layer == 32) {
    if (!firing) return;
    double tx, ty;
    board->CellToScreen(shotColumn, shotRow, &tx, &ty);
    double f = shotDuration > 0 ? shotTime / shotDuration : 1;
    if (CTexture* ball = g_ResourceManager->GetTexture("graph\\m3\\Ball.png"))
      ball->Render(mx + (tx - mx) * f, my + (ty - my) * f, a, 1.0, 1.2 * shotTime);
    if (shotPs) shotPs->Render(1.0);
    return;
  }
  // The recoil grows evenly to 15 pixels in 0.1 s, then eases back by a cube: at 0.25 s it is 15 *
  // 0.5^3, about 1.9, and at 0.4 s it is gone. Each case below applies it against the direction of
  // the shot.
  double r = 0;
  if (firing) {
    if (shotTime <= 0.1)
      r = 15 * (shotTime / 0.1);
    else if (shotTime < 0.4)
      r = 15 * std::pow((0.4 - shotTime) / 0.3, 3);
  }
  CTexture* tex = g_ResourceManager->GetTexture("graph\\m3\\Cannon.png");
  if (!tex) return;
  const double w = board->CellW;
  // The picture points left when not rotated. Its anchor is the left or upper cell of the pair:
  // the muzzle for Left and Up, the breech for Right and Down.
  switch (direction) {
    case CannonDirection::Left:
      tex->Render(mx + r + 7, y + 2, a, 0.5, 0);
      break;
    case CannonDirection::Right:
      tex->Render(x - w - r + 14, y, a, 0.5, kPi);
      break;
    case CannonDirection::Up:
      tex->Render(mx - w + 11, my + board->CellH + r - 2, a, 0.5, kPi / 2);
      break;
    default:
      tex->Render(x - w, y - r, a, 0.5, -kPi / 2);
      break;
  }
}

// One board cell: its walls, a hit reaching it, and its frame (fog, ice, fire, spaces, marked items).
#include "match3/m3_cell.h"

#include <algorithm>
#include <cmath>

#include "framework/effects/particle_system.h"
#include "framework/effects/scene2d.h"
#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/items/m3_fire_source_item.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_toggle_button_item.h"
#include "match3/items/m3_standart_item.h"
#include "match3/m3_effects.h"

CM3Cell* M3CellAt(int x, int y) { return g_M3 ? g_M3->CellAt(x, y) : nullptr; }

CM3Cell::CM3Cell() = default;

CM3Cell::~CM3Cell() {
  ClearZhuk();
  item.reset();
  incoming.reset();
}

void CM3Cell::DeleteItem(bool incomingItem) { (incomingItem ? incoming : item).reset(); }

void CM3Cell::RemoveItem() {
  // Remove puts the item on the removing list, which owns it from then on.
  if (CM3Item* old = item.release()) old->Remove();
}

int CM3Cell::GetItemType() const { return CM3Item::GetType(item.get()); }

int CM3Cell::GetItemColor() const {
  if (GetItemType() != CM3Item::Standart) return -1;
  return static_cast<const CM3StandartItem*>(item.get())->GetColour();
}

bool CM3Cell::HasLeftWall() const {
  const CM3Cell* left = column > 0 ? M3CellAt(column - 1, row) : nullptr;
  return left && left->HasRightWall();
}

bool CM3Cell::HasTopWall() const {
  const CM3Cell* up = row > 0 ? M3CellAt(column, row - 1) : nullptr;
  return up && up->HasBottomWall();
}

double CM3Cell::GetRightWallValue() const {
  if (!rightWall) return 0.0;
  return rightWallBreak == 0 ? 1.0 : rightWallBreak;
}

double CM3Cell::GetBottomWallValue() const {
  if (!bottomWall) return 0.0;
  return bottomWallBreak == 0 ? 1.0 : bottomWallBreak;
}

void CM3Cell::Hit(int fromX, int fromY, double effectTime) {
  CM3* board = g_M3;
  if (!board) return;
  CM3Services* sv = board->services;
  const bool bomb = GetItemType() == CM3Item::BombBombButton;
  if (!bomb && timeSinceHit < 0.05) return;
  timeSinceHit = 0;

  const bool fromSelf = fromX == column && fromY == row;
  if (fromSelf && !bomb) {
    if (GetItemType() == CM3Item::Bonus) item->marked = true;
    sv->ActivateBombButtonSpace(*this);
    board->OnCellHit(column, row);
  } else if (!sv->HitZhuk(*this)) {
    // What covers the cell takes the hit first, then the item answers it.
    int type = GetItemType();
    if (itemFogCovered) {
      itemFogClearRequested = true;
    } else if (icePresent) {
      iceHit = true;
    } else if ((type == CM3Item::Standart || type == CM3Item::Bonus) && item->chained) {
      board->BreakChain(*this);
    } else if (!(item ? item->TakeHit(*this, {board->CellAt(fromX, fromY), fromSelf}) : TakePlainHit())) {
      return;
    }
  }

  // The hit effect.
  hitEffect = true;
  const CM3Cell* source = board->CellAt(fromX, fromY);
  const bool fromBomb = source && source->GetItemType() == CM3Item::BombBombButton;
  const char* names[2];
  if (fromBomb) {
    names[0] = "particles\\bomb_mech_explosion.psi";
    names[1] = "particles\\bomb_mech_explosion2.psi";
  } else if (fromSelf) {
    names[0] = "particles\\bonus_explosion1-1.psi";
    names[1] = "particles\\bonus_explosion1-2.psi";
  } else {
    names[0] = "particles\\bonus_explosion2-1.psi";
    names[1] = "particles\\bonus_explosion2-2.psi";
  }
  for (int i = 0; i < 2; ++i) {
    if (fromSelf) hitPs[i].reset();
    if (!hitPs[i]) hitPs[i] = M3FirePsAtCell(names[i], *this);
  }
  hitEffectTime = effectTime;
  if (fromX < 0 && fromY < 0) {
    hitDelay = 0;
  } else {
    double dx = column - fromX, dy = row - fromY;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0) distance = 0.0001;
    if (hitDelay <= 0 || distance < 0.01) hitDelay = 0.1 * distance;
  }
  board->OnCellHit(fromX, fromY);
}

bool CM3Cell::TakePlainHit() {
  CM3* board = g_M3;
  if (HasStandingToggleSpace()) return false;
  board->services->ActivateBombButtonSpace(*this);
  if (item) {
    item->marked = true;
    if (item->kind == CM3Item::Standart || item->kind == CM3Item::Bonus) board->OnCellHit(column, row);
  }
  int inType = CM3Item::GetType(incoming.get());
  if (incoming && inType != CM3Item::Bonus && inType != CM3Item::Kaplja) DeleteItem(true);
  for (int i = 0; i < 2; ++i)
    if (board->swapCells.x[i] == column && board->swapCells.y[i] == row) board->swapCells.live[i] = false;
  return true;
}

void CM3Cell::UpdateFog(double dt) {
  if (!fogPs) return;
  fogTarget = std::clamp(fogTarget, 0.0f, 1.0f);
  if (std::fabs(fogAlpha - fogTarget) < 0.05f)
    fogAlpha = fogTarget;
  else if (fogAlpha < fogTarget)
    fogAlpha += static_cast<float>(dt);
  else
    fogAlpha -= static_cast<float>(4 * dt);
  fogAlpha = std::clamp(fogAlpha, 0.0f, 1.0f);
  M3UpdatePs(fogPs, dt, true);
}

void CM3Cell::RemoveMarkedItem() {
  CM3* board = g_M3;
  CM3Item* old = item.get();  // the removing list's from here on
  RemoveItem();
  if (old->kind == CM3Item::Standart && pendingFreshFigure) lockedByBonus = false;
  if (old->kind == CM3Item::Trunk) item = board->services->TakeTrunkHeldItem(old);
  if (item) {
    // A content that landed inside the trunk takes the cell.
  } else if (pendingBonus) {
    // The bonus class places its own item; until then the cell waits empty.
    item = board->services->CreateSpecialItem(*this);
    if (item) board->services->PlaySample("bonus_appears.ogg");
  } else if (pendingFreshFigure) {
    std::unique_ptr<CM3StandartItem> f = CM3StandartItem::Create(0, nullptr, false);
    f->column = f->targetColumn = column;
    f->row = f->targetRow = row;
    f->x = screenX;
    f->y = screenY;
    f->delay = 0.5;
    f->appearing = true;
    item = std::move(f);
  } else {
    refillDelay = 0.1;
  }
  // The cell was reserved for the bonus it was to form; the bonus stands
  // now (or the cell went to a trunk's content), so the reservation ends
  // here: nothing else would clear it, and the cell would refuse every swap.
  if (pendingBonus) lockedByBonus = false;
  pendingBonus = 0;
  pendingFreshFigure = false;
  formingFlash = 0;
}

void CM3Cell::UpdateHitEffect(double dt) {
  if (hitDelay > 0) {
    hitDelay -= dt;
    if (hitDelay <= 0) {
      hitDelay = 0;
      static const int d[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (const auto& o : d) {
        CM3Cell* n = M3CellAt(column + o[0], row + o[1]);
        if (n && n->GetItemType() == CM3Item::Standart) static_cast<CM3StandartItem*>(n->item.get())->StartWobble();
      }
    }
  } else {
    M3UpdatePs(hitPs[0], dt, true);
    M3UpdatePs(hitPs[1], dt, true);
  }
  hitEffectTime -= 2 * dt;
  if (hitEffect && !hitPs[0] && !hitPs[1] && hitEffectTime <= 0) hitEffect = false;
  if (hitEffect && g_M3) g_M3->idleTime = 0;
}

void CM3Cell::UpdateIce(double dt) {
  CM3* board = g_M3;
  if (iceHit && hitDelay <= 0 && !icePs) {
    iceHit = false;
    if (icePresent) {
      icePresent = false;
      icePs = M3FirePsAtCell("particles\\freeze_single_break.psi", *this);
      board->services->StartShatter(M3Pieces::Ice, screenX, screenY);
      board->services->PlaySample("break_ice.ogg");
    }
  }
  if (iceForming) {
    if (board->moves == 0) board->movedThisFrame = true;
    double before = iceFormingTime;
    iceFormingTime += dt;
    if (before <= 1.0 && iceFormingTime > 1.0) {
      icePs = M3FirePsAtCell("particles\\freeze_spawn.psi", *this);
      board->services->PlaySample("spawn_ice.ogg");
    }
    if (iceFormingTime > 1.0 && icePs) {
      icePs->Update(static_cast<float>(dt));
      if (icePs->IsFinished()) {
        icePs.reset();
        icePresent = true;
        iceForming = false;
      }
    }
    return;
  }
  M3UpdatePs(icePs, dt, true);
}

void CM3Cell::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;

  if (forming) {
    formingTime += 2 * dt;
    if (formingTime >= 0.6) {
      forming = false;
      formingFlash = 1.0;
    }
  }
  timeSinceHit += dt;
  if (zhuk.state != ZhukState::None) UpdateZhuk(dt);
  if (formingFlash > 0) {
    formingFlash += 2 * dt;
    if (formingFlash >= 1.1) {
      formingFlash = 0;
      lockedByBonus = false;
    }
  }

  if (item) {
    item->Update(dt);
    // A sliding key or dynamite, or a pouring drop, may leave its cell
    // during its own update.
    if (item && item->marked && hitDelay <= 0 && !forming && !item->swapping) {
      item->removalProgress += 10 * dt;
      if (item->removalProgress > 1.0) RemoveMarkedItem();
    }
  }
  if (refillDelay > 0) refillDelay = std::max(0.0, refillDelay - dt);
  if (incoming) incoming->Update(dt);

  if (itemFogged) UpdateItemFog(dt);
  UpdateFog(dt);
  UpdateHitEffect(dt);
  UpdateIce(dt);
  UpdateCellFire(*this, dt);
  UpdateToggleSpace(*this, dt);

  for (int i = 0; i < 2; ++i) M3UpdatePs(bombSpace.ps[i], dt, true), M3UpdatePs(bombSpace.clearPs[i], dt, true);
  M3UpdatePs(bombSpace.extraPs, dt, true);
  // A space that has been set off fades for a second, then is gone.
  if (bombSpace.active && bombSpace.activated) {
    bombSpace.fade -= dt;
    if (bombSpace.fade <= 0) {
      bombSpace.fade = 0;
      bombSpace.active = false;
    }
  }
  // The mark of a cell fire cannot enter: two systems for the whole level.
  if (DisableFire) {
    static const char* const kMarks[2] = {"particles\\disable_fire1.psi", "particles\\disable_fire2.psi"};
    for (int i = 0; i < 2; ++i) {
      if (!disableFirePs[i]) disableFirePs[i] = M3FirePsAtCell(kMarks[i], *this);
      M3UpdatePs(disableFirePs[i], dt, false);
    }
  }
  // A cannon's fuse: the flash of a shot dies in half a second; a spent
  // cannon's fuse tile fades over a second.
  if (fuseCell) {
    if (fuseTimers[0] > 0) fuseTimers[0] = std::max(0.0, fuseTimers[0] - 2 * dt);
    if (fuseTimers[1] > 0) fuseTimers[1] = std::min(1.0, fuseTimers[1] + dt);
    M3UpdatePs(fusePs[0], dt, true);
    M3UpdatePs(fusePs[1], dt, true);
  }
  M3UpdatePs(bonusPs, dt, true);

  if (rightWallBreak > 0) {
    rightWallBreak -= 30 * dt;
    if (rightWallBreak < 0) {
      rightWall = false;
      rightWallBreak = 0;
    }
  }
  if (bottomWallBreak > 0) {
    bottomWallBreak -= 30 * dt;
    if (bottomWallBreak < 0) {
      bottomWall = false;
      bottomWallBreak = 0;
    }
  }
}

// Gravity: items fall into the gaps, diagonally around holes and fixed
// items, and new figures enter the columns from above.
#include "engine/quarn.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

bool CM3::IsSpawnPoint(int x, int y) const {
  if (y == 0) return true;
  const CM3Cell* above = CellAt(x, y - 1);
  if (above) return above->HasBottomWall();
  // Below a hole the cell is fed diagonally when a neighbour above can.
  const CM3Cell* self = CellAt(x, y);
  const CM3Cell* upRight = CellAt(x + 1, y - 1);
  if (upRight && !upRight->HasBottomWall() && !(self && self->HasRightWall())) return false;
  const CM3Cell* upLeft = CellAt(x - 1, y - 1);
  const CM3Cell* left = CellAt(x - 1, y);
  if (upLeft && !upLeft->HasBottomWall() && (!left || !left->HasRightWall())) return false;
  return true;
}

bool CM3::CanItemFall(int x, int y, bool diagonal) const {
  const CM3Cell* c = CellAt(x, y);
  if (!c || !c->item || c->HasStandingToggleSpace()) return false;
  const CM3Item* it = c->item.get();
  if (it->swapping || it->marked || it->appearing) return false;
  if (c->forming || c->pendingBonus || c->pendingFreshFigure || c->HasBottomWall()) return false;
  switch (it->kind) {
    case CM3Item::Standart:
      return !it->chained && !static_cast<const CM3StandartItem*>(it)->IsHeld();
    case CM3Item::Stone:
      return services->StoneKind(it) != StoneKind::Ground;
    case CM3Item::Kaplja:
    case CM3Item::Box:
      return !diagonal;
    default:
      return false;
  }
}

bool CM3::CanItemMoveInto(int x, int y, bool dropsAndBoxesBlock) const {
  const CM3Cell* c = CellAt(x, y);
  if (!c || c->HasBottomWall() || y == 0) return false;
  if (c->HasStandingToggleSpace()) return false;
  if (const CM3Item* it = c->item.get()) {
    switch (it->kind) {
      case CM3Item::Bonus:
      case CM3Item::Cannon:
      case CM3Item::Coin:
      case CM3Item::FireSource:
      case CM3Item::Key:
      case CM3Item::BombBombButton:
      case CM3Item::Trunk:
      case CM3Item::Bottle:
      case CM3Item::BombButton:
        return false;
      case CM3Item::Stone:
        if (services->StoneKind(it) == StoneKind::Ground) return false;
        break;
      case CM3Item::Standart:
        if (it->chained || static_cast<const CM3StandartItem*>(it)->IsHeld()) return false;
        break;
      case CM3Item::Kaplja:
      case CM3Item::Box:
        if (dropsAndBoxesBlock) return false;
        break;
      default:
        break;
    }
  }
  for (int row = y; row >= 1; --row) {
    const CM3Cell* s = CellAt(x, row);
    if (!s) continue;
    if (row != y && s->HasBottomWall()) return false;
    if (s->incoming) return true;
  }
  return false;
}

void CM3::FillEmptyCells(double) {
  for (int pass = 0; pass < 3; ++pass)
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        if (!c || c->item || c->refillDelay > 0 || c->hitEffect || c->IsLocked()) continue;
        if (c->incoming) {
          CM3Item* it = c->incoming.get();
          if (!it->landed) continue;
          c->item = std::move(c->incoming);
          it->falling = false;
          it->column = x;
          it->row = y;
          it->bouncing = true;
          it->bouncePhase = 0;
          if (it->kind == CM3Item::Standart) static_cast<CM3StandartItem*>(it)->enteringFromSpawn = false;
          continue;
        }
        if (IsSpawnPoint(x, y)) {
          std::unique_ptr<CM3StandartItem> f = CM3StandartItem::Create(ChooseItemColour(x), nullptr, false);
          f->column = x;
          f->row = y - 1;
          CellToScreen(x, y - 1, &f->x, &f->y);
          f->enteringFromSpawn = true;
          f->targetColumn = x;
          f->targetRow = y;
          f->falling = true;
          f->fallProgress = 0;
          f->landed = false;
          c->incoming = std::move(f);
          continue;
        }
        int sx = x;
        if (pass == 0) {
          if (!CanItemFall(x, y - 1, false)) continue;
        } else {
          sx = pass == 1 ? x - 1 : x + 1;
          if (!CanItemFall(sx, y - 1, true) || CanItemFall(x, y - 1, false) || CanItemMoveInto(x, y - 1, false) ||
              !IsDiagonalPathOpen(sx, y - 1, x - sx))
            continue;
        }
        CM3Cell* source = cells[M3Index(sx, y - 1)].get();
        CM3Item* it = source->item.get();
        c->incoming = std::move(source->item);
        it->targetColumn = x;
        it->targetRow = y;
        it->falling = true;
        it->fallProgress = 0;
        it->landed = false;
      }
}

int CM3::ChooseItemColour(int column) {
  if (figureKindCount <= 0) return 0;
  double total = 0;
  int choosable = 0;
  for (int i = 0; i < figureKindCount; ++i) {
    total += figureKinds[i].chance;
    if (figureKinds[i].chance > 0) ++choosable;
  }
  double low = (fileNumber == GetTutorialLevelNumber() && !services->HintsOff() && moves == 1) ? 1.0 : 0.0;
  bool history = column >= 0 && column < kM3Columns;
  for (int attempt = 0;; ++attempt) {
    double r = quarn->Random_Float(static_cast<float>(low), static_cast<float>(total));
    int colour = 0;
    double sum = 0;
    for (int i = 0; i < figureKindCount; ++i) {
      sum += figureKinds[i].chance;
      if (sum >= r) {
        colour = i;
        break;
      }
    }
    if (!history) return colour;
    if (colour != refill.lastColour[column]) {
      refill.lastColour[column] = colour;
      refill.run[column] = 1;
      return colour;
    }
    if (refill.run[column] < 2) {
      ++refill.run[column];
      return colour;
    }
    // A level with a single colour can never meet the rule: take it anyway
    // rather than draw for ever.
    if (choosable < 2 || attempt >= 1000) return colour;
  }
}

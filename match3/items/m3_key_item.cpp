#include "match3/items/m3_key_item.h"

#include <algorithm>
#include <cmath>

#include "framework/effects/beam_particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_coin_item.h"

namespace {

CM3KeyItem* AsKey(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Key ? static_cast<CM3KeyItem*>(item) : nullptr;
}

bool IsLockedCoin(const CM3Cell* c) {
  CM3CoinItem* coin = c ? AsCoin(c->item) : nullptr;
  return coin && coin->coinKind == CoinKind::Locked;
}

// The side (-1 left first, +1 right) of a locked coin beside (x, y) with no
// wall between, 0 for none.
int LockedCoinBeside(int x, int y) {
  for (int d : {-1, 1})
    if (IsLockedCoin(g_M3->CellAt(x + d, y)) && !g_M3->WallBetween(x, y, d, 0)) return d;
  return 0;
}

}  // namespace

CM3KeyItem::CM3KeyItem() : CM3Item(Key) {
  sparkle = new CBeamParticleSystem();
  sparkle->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("particles\\key.psb") : nullptr);
  sparkle->FireAt(static_cast<float>(x), static_cast<float>(y));
}

CM3KeyItem::~CM3KeyItem() {
  if (sparkle) sparkle->Stop(true);
  delete sparkle;
}

void CM3KeyItem::StartSlide(int tx) {
  CM3* board = g_M3;
  slideFromColumn = column;
  targetColumn = tx;
  targetRow = row;
  for (int x = std::min(column, tx); x <= std::max(column, tx); ++x)
    if (CM3Cell* c = board->CellAt(x, row)) c->lockedByKey = true;
  slideDuration = 0.3 * std::abs(tx - column);
  CM3Cell* target = board->CellAt(tx, row);
  endsAtCoin = target && target->GetItemType() == Coin;
  sliding = true;
  slideTime = 0;
  slideSoundPlayed = false;
  keyAlpha = 1.0;
}

bool CM3KeyItem::RowWaits() const {
  for (int x = 0; x < kM3Columns; ++x) {
    const CM3Cell* c = g_M3->CellAt(x, row);
    if (c && c->IsLocked() && c->hitEffect) return true;
  }
  return false;
}

void CM3KeyItem::Finish() {
  CM3* board = g_M3;
  for (int x = std::min(slideFromColumn, targetColumn); x <= std::max(slideFromColumn, targetColumn); ++x)
    if (CM3Cell* c = board->CellAt(x, row)) c->lockedByKey = false;
  sliding = false;
  CM3Cell* own = board->CellAt(column, row);
  CM3Cell* target = board->CellAt(targetColumn, targetRow);
  if (target && target->GetItemType() == Coin) {
    auto* coin = static_cast<CM3CoinItem*>(target->item);
    if (coin->coinKind == CoinKind::Locked) {
      coin->coinKind = CoinKind::Normal;
      coin->animating = coin->shaking = false;
      coin->frame = 0;
      coin->shakeX = coin->shakeY = 0;
      board->services->StartShatter(M3Pieces::CoinLock, target->screenX, target->screenY);
    }
    if (own && own->item == this) own->item = nullptr;
    Remove();
    return;
  }
  if (target && target != own) {
    if (own && own->item == this) own->item = nullptr;
    target->DeleteItem(false);
    target->item = this;
    column = targetColumn;
  }
  RestAtCell();
  board->hints->CheckKeyHint(column, row);
}

void CM3KeyItem::Update(double dt) {
  CM3* board = g_M3;
  if (sparkle) sparkle->Update(static_cast<float>(dt));
  wobblePhase += dt;
  if (removing) {
    done = true;
    return;
  }
  if (!board) return;
  appearProgress += dt;
  if (appearProgress > 1.0) appearingKey = false;
  if (!sliding) {
    if (!swapping) {
      int side = LockedCoinBeside(column, row);
      if (side) StartSlide(column + side);
    }
    if (!sliding) {
      CM3Item::Update(dt);
      return;
    }
  }
  bool waits = RowWaits();
  if (!slideSoundPlayed && !waits) {
    board->services->PlaySample("key_moving.ogg");
    slideSoundPlayed = true;
  }
  if (!waits) slideTime += dt;
  if (slideTime <= slideDuration) {
    double u = slideDuration > 0 ? slideTime / slideDuration : 1;
    double e = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    double ax, ay, bx, by;
    board->CellToScreen(slideFromColumn, row, &ax, &ay);
    board->CellToScreen(targetColumn, row, &bx, &by);
    x = ax + (bx - ax) * e;
    y = ay;
    double distance = std::fabs(bx - x);
    if (endsAtCoin && distance < 40) {
      if (!board->services->IsSamplePlaying("lock_unlocked.ogg")) board->services->PlaySample("lock_unlocked.ogg");
      keyAlpha = distance / 40;
    }
    return;
  }
  Finish();
}

void CM3KeyItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || layer != 16) return;
  double a = appearingKey ? std::clamp((appearProgress - 0.3) / 0.7, 0.0, 1.0) : 1.0;
  if (board->fade.itemOn) a *= board->fade.item;
  if (sliding) a = keyAlpha;
  if (board->scatter.running) a = std::clamp(((1 - board->scatter.time) - 0.3) / 0.7, 0.0, 1.0);
  if (appearSparkle) appearSparkle->Render(1.0);
  if (sparkle) {
    sparkle->centreX = static_cast<float>(x + board->CellW / 2);
    sparkle->centreY = static_cast<float>(y + board->CellH / 2);
    sparkle->Render(a);
  }
  CTexture* tex = g_ResourceManager ? g_ResourceManager->GetTexture("graph\\m3\\FIG_spec_KEY_01.png") : nullptr;
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  tex->Render(x + (board->CellW - w / 2) / 2, y + (board->CellH - h / 2) / 2, a, 0.5,
              0.05 * std::sin(3 * wobblePhase));
}

// --- the board's key rules ---

bool CM3::IsKeySwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const {
  auto keyAt = [&](int x, int y) -> CM3KeyItem* {
    if (!M3Inside(x, y)) return nullptr;
    CM3KeyItem* k = AsKey(snapshot[M3Index(x, y)]);
    return k && !k->sliding ? k : nullptr;
  };
  int kx = x2, ky = y2;
  if (!keyAt(x2, y2)) {
    kx = x1;
    ky = y1;
  }
  if (!keyAt(kx, ky)) return false;
  for (int d : {-1, 1}) {
    if (!M3Inside(kx + d, ky)) continue;
    CM3CoinItem* coin = AsCoin(snapshot[M3Index(kx + d, ky)]);
    if (coin && coin->coinKind == CoinKind::Locked && !WallBetween(kx, ky, d, 0)) return true;
  }
  return false;
}

bool CM3::StartKeyToCoin(int x1, int y1, int x2, int y2) {
  CM3Cell* c = CellAt(x2, y2);
  CM3KeyItem* key = c ? AsKey(c->item) : nullptr;
  if (!key || key->sliding) {
    c = CellAt(x1, y1);
    key = c ? AsKey(c->item) : nullptr;
  }
  if (!key || key->sliding) return false;
  int side = LockedCoinBeside(key->column, key->row);
  if (!side) return false;
  key->StartSlide(key->column + side);
  return true;
}

void CM3::MoveKeys(const std::uint8_t* mask, bool forced) {
  bool run = forced;
  for (int i = 0; i < kM3Cells && !run; ++i)
    if (mask[i] && cells[i] && cells[i]->item && cells[i]->item->movedItem) run = true;
  if (!run) return;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)];
      CM3KeyItem* key = c ? AsKey(c->item) : nullptr;
      if (!key || key->sliding || key->swapping) continue;
      int length[2] = {0, 0};
      bool atCoin[2] = {false, false};
      for (int s = 0; s < 2; ++s) {
        int d = s == 0 ? -1 : 1;
        for (int px = x;;) {
          int nx = px + d;
          CM3Cell* n = CellAt(nx, y);
          if (!n || WallBetween(px, y, d, 0) || (n->item && n->item->appearSparkle) || n->forming) break;
          CM3CoinItem* coin = AsCoin(n->item);
          if (coin && coin->coinKind == CoinKind::Locked && !n->itemFogCovered && !n->icePresent) {
            ++length[s];
            atCoin[s] = true;
            break;
          }
          if (!mask[M3Index(nx, y)] || n->IsLocked() ||
              (n->GetItemType() == CM3Item::Standart && (n->pendingBonus || n->pendingFreshFigure)))
            break;
          ++length[s];
          px = nx;
        }
      }
      int l = length[0], r = length[1];
      if (l == 0 && r == 0) continue;
      bool right;
      if (atCoin[1])
        right = true;
      else if (atCoin[0])
        right = false;
      else if (l == r) {
        right = false;
        for (int cx = x + 1; cx < kM3Columns; ++cx)
          if (CellAt(cx, y) && CellAt(cx, y)->GetItemType() == CM3Item::Coin) right = true;
      } else {
        right = r > l;
      }
      key->StartSlide(right ? x + r : x - l);
    }
}

// The key: its slides along its row and the locked coin it opens.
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

// Moves a key along its row to open a locked coin or to take over the target cell. Update starts a
// slide when a locked coin stands beside the key, StartSlide locks the cells on the way, and
// Finish unlocks them and settles the result. Until Finish the key still belongs to its starting
// cell, and only x, y change. The helpers use g_M3 unchecked, so they need a live board; Update
// tests for it before calling them.
bool IsLockedCoin(const CM3Cell* c) {
  CM3CoinItem* coin = c ? AsCoin(c->item.get()) : nullptr;
  return coin && coin->coinKind == CoinKind::Locked;
}

}  // namespace

CM3KeyItem* AsKey(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Key ? static_cast<CM3KeyItem*>(item) : nullptr;
}

// Gives the step to the coin, or 0 for none. The left side is tried first, so locked coins on both
// sides give -1. A wall between the cells rules that side out.
int LockedCoinBeside(int x, int y) {
  for (int d : {-1, 1})
    if (IsLockedCoin(g_M3->CellAt(x + d, y)) && !g_M3->WallBetween(x, y, d, 0)) return d;
  return 0;
}

CM3KeyItem::CM3KeyItem() : CM3Item(Key) {
  sparkle = std::make_unique<CBeamParticleSystem>();
  sparkle->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("particles\\key.psb") : nullptr);
  sparkle->FireAt(static_cast<float>(x), static_cast<float>(y));
}

CM3KeyItem::~CM3KeyItem() {
  if (sparkle) sparkle->Stop(true);
}

void CM3KeyItem::StartSlide(int tx) {
  CM3* board = g_M3;
  slideFromColumn = column;
  targetColumn = tx;
  targetRow = row;
  // Both ends are included and either direction works: from column 5 to 2, cells 2 to 5 are locked
  // and the slide takes 0.3 * 3 = 0.9.
  for (int x = std::min(column, tx); x <= std::max(column, tx); ++x)
    if (CM3Cell* c = board->CellAt(x, row)) c->lockedByKey = true;
  slideDuration = 0.3 * std::abs(tx - column);
  CM3Cell* target = board->CellAt(tx, row);
  // Noted once for the fade and the unlocking sound on the way; Finish looks at the target again
  // for the outcome.
  endsAtCoin = target && target->GetItemType() == Coin;
  sliding = true;
  slideTime = 0;
  slideSoundPlayed = false;
  keyAlpha = 1.0;
}

// True while a locked cell in the key's row still has a hit effect. It pauses the slide's clock
// and holds back its sound, but does not cancel the slide.
bool CM3KeyItem::RowWaits() const {
  for (int x = 0; x < kM3Columns; ++x) {
    const CM3Cell* c = g_M3->CellAt(x, row);
    if (c && c->IsLocked() && c->hitEffect) return true;
  }
  return false;
}

void CM3KeyItem::Finish() {
  CM3* board = g_M3;
  // Walks the same span StartSlide locked, so slideFromColumn and targetColumn must not change
  // during a slide, or cells would stay locked.
  for (int x = std::min(slideFromColumn, targetColumn); x <= std::max(slideFromColumn, targetColumn); ++x)
    if (CM3Cell* c = board->CellAt(x, row)) c->lockedByKey = false;
  sliding = false;
  CM3Cell* own = board->CellAt(column, row);
  CM3Cell* target = board->CellAt(targetColumn, targetRow);
  // A coin of whatever kind ends the key; only a locked one is opened, with its shake cleared so
  // that it rests in place.
  if (target && target->GetItemType() == Coin) {
    auto* coin = static_cast<CM3CoinItem*>(target->item.get());
    if (coin->coinKind == CoinKind::Locked) {
      coin->coinKind = CoinKind::Normal;
      coin->animating = coin->shaking = false;
      coin->frame = 0;
      coin->shakeX = coin->shakeY = 0;
      board->services->StartShatter(M3Pieces::CoinLock, target->screenX, target->screenY);
    }
    if (own && own->item.get() == this) own->item.release();  // Remove hands it to the removing list
    Remove();
    return;
  }
  // The old item goes first, then the cell's pointer moves over, and column follows last so that
  // it names the cell that now owns the key.
  if (target && target != own) {
    target->DeleteItem(false);
    if (own && own->item.get() == this) target->item = std::move(own->item);
    column = targetColumn;
  }
  // The step that passes slideDuration skips the easing, so the exact end position has to be set
  // here.
  RestAtCell();
  board->hints->CheckKeyHint(column, row);
}

void CM3KeyItem::Update(double dt) {
  CM3* board = g_M3;
  if (sparkle) sparkle->Update(static_cast<float>(dt));
  wobblePhase += dt;
  // A removed key has no closing animation: its next update reports it done.
  if (removing) {
    done = true;
    return;
  }
  if (!board) return;
  appearProgress += dt;
  if (appearProgress > 1.0) appearingKey = false;
  if (!sliding) {
    // StartSlide overwrites the target cell, so no slide begins while a swap is running.
    if (!swapping) {
      int side = LockedCoinBeside(column, row);
      if (side) StartSlide(column + side);
    }
    if (!sliding) {
      // The base motion runs only without a slide; a slide started just above goes on below in the
      // same frame.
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
    // Speeds up to the middle and slows down after it: u = 0.25 gives 0.125, 0.5 gives 0.5 and
    // 0.75 gives 0.875.
    double e = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    double ax, ay, bx, by;
    board->CellToScreen(slideFromColumn, row, &ax, &ay);
    board->CellToScreen(targetColumn, row, &bx, &by);
    x = ax + (bx - ax) * e;
    y = ay;
    double distance = std::fabs(bx - x);
    // Within 40 of the coin the key fades with the distance, so 10 left gives 0.25. This runs
    // every frame, and the playing test keeps the sound from restarting each time.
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
  // During a slide keyAlpha replaces the appear and board fades; a running scatter replaces it in
  // turn.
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
  // The picture is drawn at half size, hence w / 2: a width of 100 in a cell of 60 gives an offset
  // of 5. The sine makes the key sway between -0.05 and 0.05.
  tex->Render(x + (board->CellW - w / 2) / 2, y + (board->CellH - h / 2) / 2, a, 0.5,
              0.05 * std::sin(3 * wobblePhase));
}

// --- the board's key rules ---

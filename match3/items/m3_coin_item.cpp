// Coins: a hit on them, a kind turning plain, the flight of a collected coin, the halves, drawing.
#include "match3/items/m3_coin_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/m3_effects.h"

namespace {

// Draws a picture centred in the coin's cell.
void DrawCentred(CTexture* tex, double x, double y, double alpha, double scale, bool additive = false) {
  // A missing picture draws nothing. The offset uses the scaled size: an 80 pixel wide picture at
  // scale 0.5 in a 50 pixel cell starts 5 pixels in.
  if (!tex || !g_M3) return;
  double w, h;
  tex->GetSize(&w, &h);
  tex->Render(x + (g_M3->CellW - w * scale) / 2, y + (g_M3->CellH - h * scale) / 2, alpha, scale, 0, additive);
}

// The cover test of the hit passes.

}  // namespace

// A checked downcast: an item of another type gives null, so callers must test the result.
CM3CoinItem* AsCoin(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Coin ? static_cast<CM3CoinItem*>(item) : nullptr;
}

CM3CoinItem::CM3CoinItem() : CM3Item(Coin) {
  // The random first wait keeps coins created together from all glinting at the same moment.
  idlePeriod = quarn->Random_Float(3.0f, 30.0f);
  glowPs = M3NewPs("particles\\coin_glow.psi");
}

// The language would destroy these members in reverse order of declaration; the explicit resets
// fix the order instead.
CM3CoinItem::~CM3CoinItem() {
  // Stopped and deleted first to last.
  std::unique_ptr<CParticleSystem>* all[] = {&trails[0], &trails[1], &fillPs[0], &fillPs[1], &releasePs,
                                             &frozenPs,  &glowPs,    &shinePs,   &cleaningPs};
  for (std::unique_ptr<CParticleSystem>* p : all) p->reset();
}

// Nothing turns plain here. A stoned coin only gets changePending, and Update makes the change
// once the cell's hitDelay has run out.
bool CM3CoinItem::TakeHit(CM3Cell& cell, const CM3Hit& /*hit*/) {
  if (cell.HasStandingToggleSpace()) return false;
  switch (coinKind) {
    case CoinKind::Normal:
    case CoinKind::Dusty:
      marked = true;
      cell.hitMark = true;
      return true;
    case CoinKind::Stoned:
      changePending = true;  // the stone breaks off: a plain coin
      return true;
    case CoinKind::Locked:
    case CoinKind::Shape:
    case CoinKind::Frozen:
      return false;  // a key, a drop or fire frees these
    default:
      return true;  // halves and a coin under a Zhuk show the effect only
  }
}

// The effects are placed from x and y, so the coin must have its position first. The shine is
// created for every kind but moves and shows only on a Normal coin; it is thus ready when another
// kind turns plain, which sets coinKind directly and does not come through here.
void CM3CoinItem::SetKind(int k) {
  coinKind = k;
  double cx = x + (g_M3 ? g_M3->CellW / 2 : 0), cy = y + (g_M3 ? g_M3->CellH / 2 : 0);
  if (k == CoinKind::Frozen) {
    frozenPs = M3NewPs("graph\\m3\\Coin\\FrozenCoinIdleParticle.psi");
    frozenPs->FireAt(static_cast<float>(cx), static_cast<float>(cy));
  }
  shinePs = M3NewPs("particles\\coin_shine.psi");
  shinePs->FireAt(static_cast<float>(cx), static_cast<float>(cy));
}

void CM3CoinItem::ChangeToPlain() {
  CM3* board = g_M3;
  double cx = x + board->CellW / 2, cy = y + board->CellH / 2;
  switch (coinKind) {
    case CoinKind::Dusty:
      coinKind = CoinKind::Normal;
      // The dust is still drawn over the plain coin while this runs down, which takes one second.
      changedFade = 1.0;
      cleaningPs = M3NewPs("particles\\coin_from_dusty.psi");
      cleaningPs->FireAt(static_cast<float>(cx), static_cast<float>(cy));
      break;
    case CoinKind::Stoned:
      coinKind = CoinKind::Normal;
      board->services->StartShatter(M3Pieces::StonedCoin, x, y);
      board->services->PlaySample("DirtyClear.ogg");
      break;
    case CoinKind::Frozen:
      if (frozenPs) frozenPs->Stop(false);
      [[fallthrough]];
    case CoinKind::WithZhuk:
      coinKind = CoinKind::Normal;
      serial += 10000;
      break;
    default:
      break;
  }
  animating = shaking = false;
  shakeLeft = shakeTick = shakeX = shakeY = 0;
  frame = 0;
  frameTime = 0;
  // Cleared for the kinds that do not change as well; otherwise Update would come back every frame
  // and keep resetting the animation.
  changePending = false;
}

void CM3CoinItem::Remove() {
  CM3* board = g_M3;
  // Collected here, once: a coin deleted with the board (a restart, the
  // level's end) was never collected. A half is never collected; one taken
  // off the board by something else counts for nothing.
  if (board && !IsHalf()) {
    ++board->collectedCoins;
    board->services->AddTotalCoins(1);
  }
  // This hands ownership to the removing list without deleting the coin, so the flight can still
  // be set up on it afterwards.
  RemoveToList();
  if (!board) return;
  board->services->PlaySample("coin_taken.ogg");
  gravity = quarn->Random_Float(1000, 1250);
  maxFallSpeed = quarn->Random_Float(800, 900);
  fadeDuration = quarn->Random_Float(0.2f, 0.3f);
  fadeStart = quarn->Random_Float(0.6f, 1.0f);
  // Screen y grows downwards, so the negative velocityY throws the coin up first. At 60 degrees
  // and speed 300 it starts with 150 sideways and about 260 upwards, and gravity of 1100 turns it
  // round after roughly 0.24 s.
  double angle = quarn->Random_Float(40, 75) * kPi / 180;
  double speed = quarn->Random_Float(250, 350);
  velocityX = std::cos(angle) * speed;
  velocityY = -std::sin(angle) * speed;
  if (quarn->Random_Int(0, 1) == 1) velocityX = -velocityX;
  shaking = false;
  shakeX = shakeY = 0;
  double cx = x + board->CellW / 2, cy = y + board->CellH / 2;
  for (int i = 0; i < 2; ++i) {
    trails[i] = M3NewPs(i ? "particles\\amulet_trail2.psi" : "particles\\amulet_trail.psi");
    trails[i]->FireAt(static_cast<float>(cx), static_cast<float>(cy));
  }
}

// The flight ends by time, not by position: fadeStart + fadeDuration lies between 0.8 and 1.3 s,
// the moment when Render has faded the coin to nothing. Update has already checked the board, so
// g_M3 is used here directly.
void CM3CoinItem::UpdateFlight(double dt) {
  sinceCollection += dt;
  x += velocityX * dt;
  y += velocityY * dt;
  velocityY = std::min(velocityY + gravity * dt, maxFallSpeed);
  double cx = x + g_M3->CellW / 2, cy = y + g_M3->CellH / 2;
  for (const std::unique_ptr<CParticleSystem>& t : trails)
    if (t) t->MoveTo(static_cast<float>(cx), static_cast<float>(cy), false);
  if (sinceCollection >= fadeStart + fadeDuration) done = true;
}

// Update calls this only while the coin is not animating, so the wait starts after the last
// animation has ended. Halves, shapes and coins with a Zhuk have no idle animation.
void CM3CoinItem::UpdateIdle(double dt) {
  CM3* board = g_M3;
  if (coinKind != CoinKind::Normal && coinKind != CoinKind::Dusty && coinKind != CoinKind::Locked &&
      coinKind != CoinKind::Stoned && coinKind != CoinKind::Frozen)
    return;
  idleTime += dt;
  if (idleTime < idlePeriod) return;
  int present = board->coinsPresent;
  if (coinKind == CoinKind::Normal) {
    // The fewer coins are left on the board, the more often each one draws attention to itself.
    idlePeriod = present < 4    ? quarn->Random_Float(2, 6)
                 : present < 11 ? quarn->Random_Float(8, 15)
                                : quarn->Random_Float(15, 25);
    // A coin showing the trunk glow does not spin, but its wait still restarts and its glow effect
    // still fires.
    if (!trunkGlow) animating = true;
  } else {
    idlePeriod = coinKind == CoinKind::Locked ? quarn->Random_Float(2, 5)
                 : present < 4                ? quarn->Random_Float(2, 6)
                                              : quarn->Random_Float(10, 50);
    animating = shaking = true;
    shakeLeft = 1.0;
    shakeTick = 0;
  }
  idleTime = 0;
  if (glowPs) glowPs->FireAt(static_cast<float>(x + board->CellW / 2), static_cast<float>(y + board->CellH / 2));
}

// Moves the coin sideways only; y is left as it is. From a cell's width away it runs at 150 pixels
// a second, then slows down: 20 pixels away the factor is 1.3, which gives 65. The last step lands
// exactly on the target. The sound relies on slideTime being 0 at the start, and sliding is not
// cleared here.
void CM3CoinItem::UpdateSlide(double dt) {
  CM3* board = g_M3;
  if (slideTime == 0) board->services->PlaySample("key_moving.ogg");
  slideTime += dt;
  double tx, ty;
  board->CellToScreen(targetColumn, targetRow, &tx, &ty);
  double distance = std::fabs(tx - x);
  double s = distance >= board->CellW ? 3.0 : 0.5 + 0.04 * distance;
  double step = 50 * dt * s;
  x = distance <= step ? tx : x + (tx > x ? step : -step);
}

void CM3CoinItem::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  // Halves only ever join. A blast or a bursting bottle that marks one would
  // leave its other half alone on the board for good: the mark is dropped
  // before the cell acts on it.
  if (IsHalf() && marked && !removing) {
    marked = false;
    removalProgress = 0;
  }
  if (appearingCoin) {
    appearProgress += dt;
    if (appearProgress > 1.0) appearingCoin = false;
  }
  // Only the NoFrozenCoin phase is changed, so a frozen coin cannot undo a later phase such as
  // Over.
  if (coinKind == CoinKind::Frozen && board->fire.phase == M3FirePhase::NoFrozenCoin)
    board->fire.phase = M3FirePhase::FrozenCoin;
  const CM3Cell* cell = board->CellAt(column, row);
  if (changePending && !removing && !(cell && cell->hitDelay > 0)) ChangeToPlain();
  if (changedFade > 0) changedFade = std::max(0.0, changedFade - dt);
  // A closed trunk on the board makes the plain coins show that they block it.
  if (coinKind == CoinKind::Normal) {
    trunkGlow = board->trunkClosed;
    // A rate of 2 a second brings the glow in or out in half a second.
    trunkGlowAlpha = std::clamp(trunkGlowAlpha + (trunkGlow ? 2 : -2) * dt, 0.0, 1.0);
  }
  if (filling) {
    fillProgress += dt;
    if (fillProgress >= 1.0) {
      serial += 10000;
      filling = false;
      coinKind = CoinKind::Normal;
    }
  }
  // The release has two stages. The countdown, which stands still while a dialog is open, ends by
  // setting the overlay to 0.99; any value below 1 starts the second stage. That fades the overlay
  // in about half a second and then asks for the change to a plain coin, which a following update
  // carries out.
  if (coinKind == CoinKind::WithZhuk && releaseCountdown > 0 && !board->dialogOpen) {
    releaseCountdown -= dt;
    if (releaseCountdown <= 0) {
      releaseCountdown = 0;
      zhukOverlayAlpha = 0.99;
      releasePs = M3NewPs("particles\\from_zhuk.psi");
      releasePs->FireAt(static_cast<float>(x + board->CellW / 2), static_cast<float>(y + board->CellH / 2));
      board->services->PlaySample("coin_halves_joins.ogg");
    }
  }
  if (coinKind == CoinKind::WithZhuk && zhukOverlayAlpha < 1) {
    zhukOverlayAlpha -= 2 * dt;
    if (zhukOverlayAlpha < 0) {
      zhukOverlayAlpha = 0;
      changePending = true;
    }
  }

  // Setting this on every frame keeps a collected coin spinning for its whole flight.
  if (removing) {
    animating = true;
    UpdateFlight(dt);
  } else if (!animating) {
    UpdateIdle(dt);
  }
  // Shaking and spinning exclude each other, so a shaking coin holds its frame. The swing shrinks
  // with the time left: with 0.4 s to go the offsets stay within 1 pixel.
  if (animating && shaking) {
    shakeLeft -= dt;
    if (shakeLeft >= 0) {
      shakeTick += dt;
      if (shakeTick >= 0.04) {
        shakeTick = 0;
        shakeX = quarn->Random_Float(static_cast<float>(-2.5 * shakeLeft), static_cast<float>(2.5 * shakeLeft));
        shakeY = quarn->Random_Float(static_cast<float>(-2.5 * shakeLeft), static_cast<float>(2.5 * shakeLeft));
      }
    } else {
      shaking = animating = false;
      shakeTick = shakeX = shakeY = 0;
    }
  } else if (animating) {
    // A collected coin spins ever faster: 1.5 times the normal speed at first and 3.75 times after
    // half a second.
    double k = removing ? (3 * sinceCollection + 1) * 1.5 : 1.0;
    frameTime += dt * k;
    // The loop catches up when a long frame covers several pictures. An idle spin is 12 pictures
    // of 0.05 s, 0.6 s in all, and stops at picture 0.
    while (frameTime >= 0.05) {
      frameTime -= 0.05;
      if (++frame > 11) {
        frame = 0;
        if (!removing) animating = false;
      }
    }
  }
  if (sliding) UpdateSlide(dt);

  std::unique_ptr<CParticleSystem>* systems[] = {&trails[0], &trails[1], &releasePs, &glowPs, &cleaningPs};
  for (std::unique_ptr<CParticleSystem>* p : systems) M3UpdatePs(*p, dt, false);
  M3UpdatePs(fillPs[0], dt, true);
  M3UpdatePs(fillPs[1], dt, true);
  M3UpdatePs(frozenPs, dt, false);
  if (coinKind == CoinKind::Normal) M3UpdatePs(shinePs, dt, false);
  // The base update can put x and y back at the cell, which would undo a slide or a flight, so it
  // is left out for both.
  if (!removing && !sliding) CM3Item::Update(dt);
}

void CM3CoinItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 12 && layer != 26)) return;
  double a = appearingCoin ? Clamp01((appearProgress - 0.5) * 2) : 1.0;
  if (board->fade.itemOn) a *= board->fade.item;
  if (removing && sinceCollection > fadeStart && fadeDuration > 0)
    a *= Clamp01(1 - (sinceCollection - fadeStart) / fadeDuration);
  if (trails[1]) trails[1]->Render(a * a * 0.5);
  const double sx = x + (shaking ? shakeX : 0), sy = y + (shaking ? shakeY : 0);
  char name[48];
  std::snprintf(name, sizeof name, "graph\\m3\\Coin\\%02d.png", frame);
  switch (coinKind) {
    case CoinKind::LeftHalf:
      DrawCentred(M3Picture("graph\\m3\\Coin\\Left.png"), x, y, a, 0.5);
      break;
    case CoinKind::RightHalf:
      DrawCentred(M3Picture("graph\\m3\\Coin\\Right.png"), x, y, a, 0.5);
      break;
    case CoinKind::Shape:
      // The coin fades in over the first half of the filling and the shape fades out over the
      // second, so there is no gap between them: at 0.25 the coin is at half strength over a full
      // shape, at 0.75 it is the reverse.
      DrawCentred(M3Picture("graph\\m3\\FIG_spec_COINSHAPE.png"), x, y, a * (filling ? Clamp01((1 - fillProgress) * 2) : 1),
                  0.5);
      if (filling) DrawCentred(M3Picture("graph\\m3\\Coin\\00.png"), x, y, a * Clamp01(2 * fillProgress), 0.5);
      break;
    case CoinKind::Stoned:
      DrawCentred(M3Picture("graph\\m3\\Coin\\Stoned.png"), sx, sy, a, 1.0);
      break;
    case CoinKind::Frozen:
      DrawCentred(M3Picture("graph\\m3\\Coin\\Frozen.png"), sx, sy, a, 0.5);
      break;
    // Normal, Dusty, Locked and WithZhuk coins share the spinning picture, with their dust, lock
    // or creature drawn on top.
    default:
      DrawCentred(M3Picture(name), sx, sy, a, 0.5);
      if (trunkGlowAlpha > 0) DrawCentred(M3Picture("graph\\m3\\Coin\\TrunkBlockingCoin.png"), x, y, a * trunkGlowAlpha, 0.5);
      if (trails[0]) trails[0]->Render(a);
      if (glowPs) glowPs->Render(a);
      if (coinKind == CoinKind::Normal && shinePs) shinePs->Render(a);
      if (coinKind == CoinKind::Dusty || changedFade > 0)
        DrawCentred(M3Picture("graph\\m3\\FIG_spec_CoinDusty.png"), sx, sy, coinKind == CoinKind::Dusty ? a : a * changedFade,
                    0.5);
      if (coinKind == CoinKind::Locked) DrawCentred(M3Picture("graph\\m3\\FIG_spec_COIN_LOCK.png"), sx, sy, a, 0.5);
      if (coinKind == CoinKind::WithZhuk)
        DrawCentred(M3Picture("graph\\m3\\Coin\\WithBug.png"), x, y, a * zhukOverlayAlpha, 0.5);
      break;
  }
  for (const std::unique_ptr<CParticleSystem>& ps : fillPs)
    if (ps) ps->Render(1.0);
  if (frozenPs) frozenPs->Render(1.0);
  if (releasePs) releasePs->Render(a);
  if (cleaningPs) cleaningPs->Render(a);
}

// --- the board's coin rules ---

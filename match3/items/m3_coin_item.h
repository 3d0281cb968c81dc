// CM3CoinItem: the goal item of a match-3 level. A plain coin is collected
// by a match beside it or a blast on its cell and flies off the bottom of
// the screen; the other coin kinds first turn into plain coins (a dusty coin
// is cleaned by a match, a stoned one by a blast, a frozen one by fire, a
// shape by a drop, a locked one by a key, a coin under a creature when the
// last creature leaves); two halves join into a coin when a swap puts them
// side by side.
//
//   auto c = std::make_unique<CM3CoinItem>();
//   c->x = cell.screenX; c->y = cell.screenY;
//   c->SetKind(CoinKind::Dusty);
//   g_M3->HitCoins(mask, M3HitCause::Match);    // after a match
//
// What it does NOT do: coins never fall and never match.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CParticleSystem;

class CM3CoinItem : public CM3Item {
 public:
  CM3CoinItem();
  ~CM3CoinItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  bool TakeHit(CM3Cell& cell, const CM3Hit& hit) override;

  void SetKind(int kind);
  bool IsHalf() const { return coinKind == CoinKind::LeftHalf || coinKind == CoinKind::RightHalf; }

  bool appearingCoin = true;
  double appearProgress = 0;
  bool animating = false, shaking = false;
  double shakeLeft = 0, shakeTick = 0;
  double shakeX = 0, shakeY = 0;
  int frame = 0;
  double frameTime = 0;
  double idleTime = 0, idlePeriod = 0;
  double gravity = 0, maxFallSpeed = 0, fadeDuration = 0, fadeStart = 0;
  double velocityX = 0, velocityY = 0, sinceCollection = 0;
  std::unique_ptr<CParticleSystem> trails[2];
  bool filling = false;
  double fillProgress = 0;
  std::unique_ptr<CParticleSystem> fillPs[2];
  bool sliding = false;
  double slideTime = 0;
  int slideDirection = 0;
  double releaseCountdown = 0;
  double zhukOverlayAlpha = 1.0;
  std::unique_ptr<CParticleSystem> releasePs;
  std::unique_ptr<CParticleSystem> frozenPs;
  int coinKind = CoinKind::Normal;
  bool changePending = false;
  bool trunkGlow = false;
  double trunkGlowAlpha = 0;
  std::unique_ptr<CParticleSystem> glowPs;
  std::unique_ptr<CParticleSystem> shinePs;
  double changedFade = 0;
  std::unique_ptr<CParticleSystem> cleaningPs;

 private:
  void ChangeToPlain();
  void UpdateIdle(double dt);
  void UpdateFlight(double dt);
  void UpdateSlide(double dt);
};

CM3CoinItem* AsCoin(CM3Item* item);

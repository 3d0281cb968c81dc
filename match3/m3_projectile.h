// CM3Projectile: one flight across the match-3 board that acts on its target
// cell when it arrives — the rocket strike, the dynamite-box flight that
// turns a figure into a dynamite, and the bomb flight of a bomb button.
//
// A bonus flight follows a CTrail path with a trailing particle system and
// the flying bonus picture; a bomb flight follows a CFlyingTrail arc. The
// board keeps every projectile in its list, updates it each frame, draws it
// on layer 35 and deletes it once `arrived` is set.
//
//   CM3Projectile::Launch(rocketBonus, x, y, BonusKind::Rocket);   // joins g_M3->projectiles
//
// What it does NOT do: it never chooses its target (the bonus does).
#pragma once

#include <memory>

class CM3BonusItem;
class CTrail;
class CParticleSystem;
class CFlyingTrail;

// The kind of a bomb flight: this plus the bomb pattern (the bomb's group).
constexpr int kM3BombFlight = 10;

class CM3Projectile {
 public:
  // Out of line: the owned parts' types are complete there.
  CM3Projectile();
  ~CM3Projectile();
  CM3Projectile(const CM3Projectile&) = delete;
  CM3Projectile& operator=(const CM3Projectile&) = delete;

  // A flight from a bonus to a cell, handed to the board's list (which owns
  // it until it arrives); nothing without a board or a bonus.
  static void Launch(CM3BonusItem* bonus, int x, int y, int mode);
  void Init(CM3BonusItem* bonus, int x, int y, int mode);
  void Update(double dt);
  void Render();

  int targetColumn = 0, targetRow = 0;
  // What flies: BonusKind::Dynamite (makes one), BonusKind::Rocket (strikes), or
  // kM3BombFlight + g (bomb pattern g).
  int kind = 0;
  int mode = 0;  // the BonusKind of the bonus that sent it
  double age = 0;
  double delay = 0;
  int secondColumn = -1, secondRow = -1;
  bool arrived = false;
  double progress = 0;
  std::unique_ptr<CTrail> path;
  std::unique_ptr<CParticleSystem> trail;
  std::unique_ptr<CFlyingTrail> arc;
  std::unique_ptr<CFlyingTrail> secondArc;

 private:
  void UpdateAlongPath(double dt);
  void UpdateArc(CFlyingTrail* a, bool second, double dt);
};

// Flights across the board: the rocket strike, the dynamite-box flight and a bomb's flight.
#include "match3/m3_projectile.h"

#include <cmath>
#include <cstring>

#include "framework/effects/flying_trail.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "framework/effects/trail.h"
#include "match3/m3.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/m3_cell.h"
#include "match3/m3_shatter.h"
#include "match3/items/m3_toggle_button_item.h"
#include "match3/m3_effects.h"

namespace {
constexpr const char* kTrail = "particles\\bonus_trails.psi";
void ExplodeBombPattern(int x, int y, int group) { g_M3->ExplodeBombPattern(x, y, group); }
}  // namespace

CM3Projectile::CM3Projectile() = default;

CM3Projectile::~CM3Projectile() {
  path.reset();
  arc.reset();
  secondArc.reset();
  trail.reset();
}

// The projectile is fully set up before it joins the list, so the board never holds one without a
// path or an arc. Flights launched from inside another flight's landing also come through here.
void CM3Projectile::Launch(CM3BonusItem* bonus, int x, int y, int mode) {
  if (!g_M3 || !bonus) return;
  auto p = std::make_unique<CM3Projectile>();
  p->Init(bonus, x, y, mode);
  g_M3->projectiles.push_back(std::move(p));
}

// The mode picks the carrier. Rocket and DynamiteBox follow a path and act by kind; any other mode
// rides secondArc and leaves kind at 0, because UpdateArc decides that landing from mode and its
// second flag. Both ends are shifted by half a cell so the flight runs from centre to centre.
void CM3Projectile::Init(CM3BonusItem* bonus, int x, int y, int m) {
  CM3* board = g_M3;
  if (!board || !bonus) return;
  targetColumn = x;
  targetRow = y;
  mode = m;
  double sx = bonus->x + board->CellW / 2.0, sy = bonus->y + board->CellH / 2.0;
  double ex, ey;
  board->CellToScreen(x, y, &ex, &ey);
  ex += board->CellW / 2.0;
  ey += board->CellH / 2.0;
  if (m == BonusKind::Rocket || m == BonusKind::DynamiteBox) {
    kind = m == BonusKind::Rocket ? BonusKind::Rocket : BonusKind::Dynamite;
    path = std::make_unique<CTrail>();
    path->InitArc(sx, sy, ex, ey);
    trail = M3FirePs(kTrail, sx, sy);
  } else {
    secondArc = std::make_unique<CFlyingTrail>();
    secondArc->emitter = M3NewPs(kTrail);
    secondArc->InitFastArc(sx, sy, ex, ey, (152u << 16) | (232u << 8) | 66u);
  }
}

// Runs in stages over many frames: fly until the path finishes, act on the target, then fade out.
// The delay test comes before the action so that a dynamite already placed only counts down and is
// not placed again.
void CM3Projectile::UpdateAlongPath(double dt) {
  CM3* board = g_M3;
  path->UpdateAccelerating(dt);
  if (trail) {
    trail->MoveTo(static_cast<float>(path->x), static_cast<float>(path->y), false);
    trail->Update(static_cast<float>(dt));
  }
  if (!path->finished) {
    age += dt;
    return;
  }
  if (delay > 0) {
    delay -= dt;
    if (delay <= 0) {
      delay = 0;
      arrived = true;
    }
    age += dt;
    return;
  }
  CM3Cell* target = board->CellAt(targetColumn, targetRow);
  // Kinds below kM3BombFlight are bonus kinds, the rest carry a pattern: kind 12 explodes pattern
  // 2. A bonus flight hangs over its target while an item is still falling into the cell, and
  // tries again next frame.
  if (kind < kM3BombFlight) {
    if (target && target->incoming) return;
    if (kind == BonusKind::Dynamite) {
      if (!board->IsCellMovable(targetColumn, targetRow)) return;
      if (target->GetItemType() == CM3Item::Standart) {
        target->item->marked = true;
        target->pendingBonus = BonusKind::Dynamite;
      }
      // Starts the one-second fade that Render reads as alpha; the countdown above then sets
      // arrived. It starts even if the target held no standard item, so such a flight ends without
      // placing anything.
      delay = 1.0;
    } else if (kind == BonusKind::Rocket) {
      // Zero progress means the strike has not happened yet. The step below makes it positive, so
      // later frames only fade the picture, over a third of a second.
      if (progress == 0) {
        if (target) target->Hit(-1, -1, 0.001);
        if (CM3Cell* second = board->CellAt(secondColumn, secondRow)) second->Hit(-1, -1, 0.001);
        if (trail) trail->Stop(false);
      }
      progress += 3 * dt;
      if (progress > 1) {
        progress = 1;
        arrived = true;
      }
    }
  } else {
    ExplodeBombPattern(targetColumn, targetRow, kind - kM3BombFlight);
    arrived = true;
  }
  age += dt;
}

void CM3Projectile::UpdateArc(CFlyingTrail* a, bool second, double dt) {
  CM3* board = g_M3;
  a->Update(dt);
  // The arc stays alive after landing while its particles die out, so this latch keeps the blast
  // or hit from repeating each frame.
  if (a->arrived && !a->arrivalHandled) {
    a->arrivalHandled = true;
    if (!second) {
      if (kind >= kM3BombFlight) ExplodeBombPattern(targetColumn, targetRow, kind - kM3BombFlight);
    } else if (CM3Cell* target = board->CellAt(targetColumn, targetRow)) {
      target->Hit(-1, -1, 0.001);
      // Read after the hit, which may have changed the item. The board's shared mask is cleared
      // first so that the explosion passes start from this one cell.
      if (mode == BonusKind::Star && target->item && target->item->marked) {
        std::memset(board->hitMask, 0, sizeof board->hitMask);
        board->hitMask[M3Index(targetColumn, targetRow)] = 1;
        board->RunExplosionPasses(board->hitMask, CM3::BlastSource::BonusOrFlight);
      }
    }
  }
  // The flight ends with its ribbon's particles, but never before its head
  // has landed: an emitter that died early (or never started for want of
  // its particle file) must not swallow the blast.
  if (a->arrivalHandled && a->IsFinished()) arrived = true;
  age += dt;
}

// With no carrier at all the flight counts as arrived, so the board drops it instead of keeping it
// forever.
void CM3Projectile::Update(double dt) {
  if (!g_M3) return;
  if (path)
    UpdateAlongPath(dt);
  else if (arc)
    UpdateArc(arc.get(), false, dt);
  else if (secondArc)
    UpdateArc(secondArc.get(), true, dt);
  else
    arrived = true;
}

void CM3Projectile::Render() {
  CM3* board = g_M3;
  if (!board) return;
  if (arc || secondArc) {
    (arc ? arc : secondArc)->Render(1.0);
    return;
  }
  if (!path) return;
  if (trail) trail->Render(1.0);
  int pictureKind = kind > kM3BombFlight ? kind - kM3BombFlight : kind;
  CTexture* tex = g_ResourceManager ? g_ResourceManager->GetTexture(BonusPictureName(pictureKind)) : nullptr;
  if (!tex) return;
  double w, h;
  tex->GetSize(&w, &h);
  // A rocket turns with its heading; other pictures spin once over the whole path, so halfway
  // along the angle is pi. The length test avoids dividing by zero.
  double angle = mode == BonusKind::Rocket ? kPi / 2 - path->GetHeading()
                                           : 2 * kPi * (path->length > 0 ? path->position / path->length : 0);
  // Only one factor fades at a time: progress for a rocket, 0.25 giving alpha 0.75, and the
  // remaining delay for a dynamite. A delay of zero counts as full opacity, as it also does in
  // flight.
  double alpha = (1 - progress) * (delay > 0 ? delay : 1.0);
  tex->Render(path->x - (w - board->CellW) / 2, path->y - (h - board->CellH) / 2, alpha, 0.5, angle);
}

// A cell stays a target until its flight leaves the list, fade included. A rocket's second cell is
// not counted.
bool CM3::IsFlightTarget(int x, int y) const {
  for (const std::unique_ptr<CM3Projectile>& p : projectiles)
    if (p->targetColumn == x && p->targetRow == y) return true;
  return false;
}

void CM3::UpdateEffects(double dt) {
  UpdateFlyingZhuks(dt);
  // A flight's arrival may launch more flights: the list grows under the walk.
  for (size_t i = 0; i < projectiles.size();) {
    CM3Projectile* p = projectiles[i].get();
    p->Update(dt);
    if (p->arrived) {
      // Ownership moves out before the erase, so the projectile is destroyed only after the list
      // has closed the gap. The index stays put because the next flight now sits there.
      std::unique_ptr<CM3Projectile> spent = std::move(projectiles[i]);
      projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < shatters.size();) {
    shatters[i]->Update(dt);
    if (shatters[i]->done)
      shatters.erase(shatters.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void CM3::RenderEffects(int layer) {
  if (layer == 31)
    for (const std::unique_ptr<CM3Shatter>& s : shatters) s->Render();
  if (layer == 35) {
    for (const std::unique_ptr<CM3Projectile>& p : projectiles) p->Render();
    RenderFlyingZhuks();
  }
  if (layer == 36)
    for (const std::unique_ptr<CM3Cell>& c : cells) {
      if (CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr) b->RenderTrails();
      if (c && c->GetItemType() == CM3Item::ToggleButton)
        static_cast<CM3ToggleButtonItem*>(c->item.get())->RenderEffects();
    }
}

// Flights still in the air are dropped without their landing action.
void CM3::ClearEffects() {
  projectiles.clear();
  shatters.clear();
  ClearFlyingZhuks();
}

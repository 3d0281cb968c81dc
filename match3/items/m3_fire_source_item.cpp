// The torch and the fire of the cells: lighting, burning out and the torches' end.
#include "match3/items/m3_fire_source_item.h"

#include <algorithm>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/m3_effects.h"

namespace {
CM3FireSourceItem* AsTorch(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::FireSource ? static_cast<CM3FireSourceItem*>(item) : nullptr;
}
}  // namespace

CM3FireSourceItem::CM3FireSourceItem() : CM3Item(FireSource) {
  // Any new torch starts the count that Update compares with 15 from zero again.
  if (g_M3) g_M3->fire.reach = 0;
}

CM3FireSourceItem::~CM3FireSourceItem() {
  if (flame) flame->Stop(true);
}

// The torch stays on the removing list until its flame has burnt out, because Update sets done
// only when flame is empty.
void CM3FireSourceItem::Remove() {
  if (flame) flame->Stop(false);
  RemoveToList();
}

void CM3FireSourceItem::Update(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  if (removing && !flame) {
    done = true;
    return;
  }
  appearProgress += dt;
  if (appearProgress > 1.0) appearingTorch = false;
  if (!flame) {
    // Created here and not in the constructor because it needs the torch's position. If the flame
    // ends while the torch still stands, the next update lights a new one.
    if (!removing) flame = M3FirePs("particles\\cells_on_fire_1.psi", x + board->CellW / 2, y + board->CellH / 2);
  } else {
    flame->Update(static_cast<float>(dt));
    if (flame->IsFinished()) {
      flame.reset();
    }
  }
  CM3Item::Update(dt);

  bool anyFire = false;
  for (const std::unique_ptr<CM3Cell>& c : board->cells)
    if (c && c->fireState != FireState::None) anyFire = true;
  // Each torch runs this test, but the first to pass sets reach to 0 and raises the steps of all
  // torches at once. With two torches both go from 2 to 4, not to 6.
  if (!anyFire && board->fire.reach > 15) {
    board->fire.reach = 0;
    for (const std::unique_ptr<CM3Cell>& c : board->cells)
      if (CM3FireSourceItem* torch = c ? AsTorch(c->item.get()) : nullptr) {
        torch->stepsToFireOff += 2;
        if (quarn) quarn->System_Log("Changing steps_to_fire_off to %d", torch->stepsToFireOff);
      }
  }
  if (appearSparkle) CM3Item::Update(dt);
}

void CM3FireSourceItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || (layer != 11 && layer != 26)) return;
  // The board's item fade multiplies the value so far, while a marked torch replaces it with its
  // own removal fade.
  double a = appearingTorch ? std::clamp((appearProgress - 0.3) / 0.7, 0.0, 1.0) : 1.0;
  if (board->scatter.running) a = std::clamp(((1 - board->scatter.time) - 0.3) / 0.7, 0.0, 1.0);
  if (board->fade.itemOn) a *= board->fade.item;
  if (marked) a = std::clamp(1 - removalProgress, 0.0, 1.0);
  if (appearSparkle) appearSparkle->Render(1.0);
  if (CTexture* tex = g_ResourceManager ? g_ResourceManager->GetTexture("graph\\m3\\fig_spec_TORCH.png") : nullptr) {
    double w, h;
    tex->GetSize(&w, &h);
    tex->Render(x + (board->CellW - w * 0.7) / 2, y + (board->CellH - h * 0.7) / 2, a, 0.7, 0);
  }
  if (flame) flame->Render(a);
}

// Takes a cell from waiting to Burning, Dying and back to None. The last step comes only when both
// flame effects are gone, so a dying fire stays visible to its end.
void UpdateCellFire(CM3Cell& c, double dt) {
  CM3* board = g_M3;
  if (!board) return;
  const double cx = c.screenX + board->CellW / 2, cy = c.screenY + board->CellH / 2;
  // This must come before the test for None, since a cell waiting to catch fire is usually still
  // in that state and would otherwise never light.
  if (c.fireIgnitionPending) {
    c.fireIgnitionDelay -= dt;
    if (c.fireIgnitionDelay <= 0) {
      c.fireIgnitionPending = false;
      c.fireIgnitionDelay = 0;
      c.fireState = FireState::Burning;
      c.fireSteps = c.fireIgnitionSteps;
      c.fireGeneration = c.fireIgnitionGeneration;
      c.fireMovesLeft = c.fireSteps;
      static const char* const kFlames[2] = {"particles\\cells_on_fire_1.psi", "particles\\cells_on_fire_2.psi"};
      bool sounded = false;
      for (int i = 0; i < 2; ++i) {
        // A cell lit again keeps the flames it has. The sound is considered once, for the first
        // new flame, and skipped if it is already playing.
        if (c.firePs[i]) continue;
        c.firePs[i] = M3FirePs(kFlames[i], cx, cy);
        if (!sounded && !board->services->IsSamplePlaying("FireAppears.ogg"))
          board->services->PlaySample("FireAppears.ogg");
        sounded = true;
      }
      c.fireFlickerGuard = 0.8;
    }
  }
  if (c.fireState == FireState::None) return;
  c.fireSinceMove += dt;
  // The guard stops at exactly 0, which the comparison below relies on. It gives a new fire at
  // least 0.8 s even when the Over phase has already begun.
  c.fireFlickerGuard = std::max(0.0, c.fireFlickerGuard - dt);
  for (M3Ps& ps : c.firePs) M3UpdatePs(ps, dt, true);
  if (!c.firePs[0] && !c.firePs[1]) {
    c.fireState = FireState::None;
    return;
  }
  // A fire with no moves left still burns until more than a second has passed on fireSinceMove.
  if ((board->fire.phase == M3FirePhase::Over && c.fireFlickerGuard == 0) ||
      (c.fireMovesLeft == 0 && c.fireSinceMove > 1.0)) {
    for (M3Ps& ps : c.firePs)
      if (ps) ps->Stop(false);
    c.fireState = FireState::Dying;
  }
}

// The board's particle helpers.
#include "match3/m3_effects.h"

#include "match3/m3.h"
#include "match3/m3_cell.h"

std::unique_ptr<CParticleSystem> M3NewPs(const char* name) {
  auto ps = std::make_unique<CParticleSystem>();
  ps->Init(M3PsParam(name));
  return ps;
}

std::unique_ptr<CParticleSystem> M3FirePs(const char* name, double x, double y) {
  std::unique_ptr<CParticleSystem> ps = M3NewPs(name);
  ps->FireAt(static_cast<float>(x), static_cast<float>(y));
  return ps;
}

std::unique_ptr<CParticleSystem> M3FirePsAtCell(const char* name, const CM3Cell& cell) {
  // Without a board both halves are 0 and the effect fires at the cell's top left corner. The
  // halves are whole pixels, so an odd size rounds down.
  const int hw = g_M3 ? g_M3->CellW / 2 : 0, hh = g_M3 ? g_M3->CellH / 2 : 0;
  return M3FirePs(name, cell.screenX + hw, cell.screenY + hh);
}

// Takes the owner's pointer by reference because reaping leaves it null: test it again before
// using it after the call. Without `reap` a finished system stays in its slot until the owner
// drops it.
void M3UpdatePs(std::unique_ptr<CParticleSystem>& ps, double dt, bool reap) {
  if (!ps) return;
  ps->Update(static_cast<float>(dt));
  if (reap && ps->IsFinished()) ps.reset();
}

// CM3ToggleButtonItem: a button of a colour group that opens the closed
// cells (toggle spaces) of its group. A match next to it sends lightning
// from the button to the group's cells one after another in random order,
// each opening its cell; when every cell has been reached the button fades
// away.
//
//   auto b = std::make_unique<CM3ToggleButtonItem>();
//   b->SetGroup(cell->ToggleButton);
//   CM3ToggleButtonItem::CollectGroups(g_M3, mask, M3HitCause::Match);
//
// What it does NOT do: the space's own opening runs in the cell
// (UpdateToggleSpace).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "match3/items/m3_item.h"

class CM3;
class CM3Cell;
class CLightning;
enum class M3HitCause;  // match3/m3_services.h

class CM3ToggleButtonItem : public CM3Item {
 public:
  CM3ToggleButtonItem();
  ~CM3ToggleButtonItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  void SetGroup(int g) { group = g; }
  // The buttons beside the mask start opening their groups; a match passes
  // covered buttons by, an explosion reaches them too.
  static void CollectGroups(CM3* board, const std::uint8_t* mask, M3HitCause cause);
  void StartToggle();
  void RenderEffects();

  bool appearingButton = true;
  double appearProgress = 0;
  int group = 0;
  double pulsePhase = 0;
  bool toggling = false;
  double stepDelay = 0;
  std::unique_ptr<CLightning> lightning[10];
  double stepTimer = 0;
  int cellsTotal = 0, nextCell = 0;
  double flickerTick = 0, flicker = 0;
  std::vector<std::pair<int, int>> groupCells;
  double fade = 1.0;
};

// A toggle space that has started opening fades at 3 per second and opens.
void UpdateToggleSpace(CM3Cell& cell, double dt);

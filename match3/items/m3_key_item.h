// CM3KeyItem: a key that opens a locked coin. Keys move only along their
// row: the player swaps them like figures, and a key slides by itself
// through cells a match has just cleared (CM3::MoveKeys) or into a locked
// coin beside it. At the coin the key is used up and the coin turns plain.
//
//   cell->item = std::make_unique<CM3KeyItem>();
//   g_M3->MoveKeys(mask, M3HitCause::Match);   // after the player's match
//
// What it does NOT do: keys never swap or slide vertically.
#pragma once

#include <memory>

#include "match3/items/m3_item.h"

class CM3KeyItem : public CM3Item {
 public:
  CM3KeyItem();

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  // Starts a slide to (tx, row): reserves the cells on the way.
  void StartSlide(int tx);

  double wobblePhase = 0;
  bool sliding = false;
  double slideTime = 0, slideDuration = 0;
  bool endsAtCoin = false;
  double keyAlpha = 1.0;
  bool appearingKey = true;
  double appearProgress = 0;
  std::unique_ptr<CBeamParticleSystem> sparkle;
  int slideFromColumn = 0;
  bool slideSoundPlayed = false;

  ~CM3KeyItem() override;

 private:
  void Finish();
  bool RowWaits() const;
};

// A key item in a cell, or null.
CM3KeyItem* AsKey(CM3Item* item);
// The side (-1 left first, +1 right) of a locked coin beside (x, y) with no
// wall between, 0 for none.
int LockedCoinBeside(int x, int y);

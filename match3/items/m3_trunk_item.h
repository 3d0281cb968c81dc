// CM3TrunkItem: a 2x2 chest that holds a list of items. It stays locked
// while plain coins are on the board and while the trunks it needs are
// still there; unlocked, it wobbles and glows, and a match or explosion
// beside it opens it: each content flies on an arc to its own cell and
// becomes an item there (or a Zhuk). Once all have landed the chest goes.
//
// Every cell of the block gets its own trunk; only the top-left one carries
// the contents (the level's "Param" string) and is drawn; the other three
// are inert and leave with it.
//
//   auto t = std::make_unique<CM3TrunkItem>();
//   t->ParseContents(cell.Param);              // "Coin=1x=3-4y=2 Need=x=5y=6"
//   CM3TrunkItem::CollectOpenings(board, mask); // every hit pass
//
// What it does NOT do: the level's win rule about trunks and the glow of
// the coins that block it belong to the level flow and the coins.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/items/m3_item.h"

class CFlyingTrail;
class CBeamParticleSystem;
class CM3;

// One thing a trunk releases, aimed at one cell. The first non-zero field in
// this order decides what it becomes; a Zhuk kind decides first.
struct CM3TrunkContent {
  int coinKind = 0;
  int key = 0, drop = 0, fire = 0, bonus = 0;
  int figureColour = 0;  // 1-based
  int stoneValue = 0;
  int bombButtonGroup = 0, bombBombButtonGroup = 0;
  int boxSide = 0;
  int zhukKind = 0;
  int targetColumn = 0, targetRow = 0;
  enum : int { Waiting = 0, Flying = 1, Landed = 2 };
  int state = Waiting;
  std::unique_ptr<CFlyingTrail> trail;
};

class CM3TrunkItem : public CM3Item {
 public:
  CM3TrunkItem();
  ~CM3TrunkItem() override;

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override { RemoveToList(); }
  // Hits from elsewhere pass it by.
  bool TakeHit(CM3Cell&, const CM3Hit&) override { return false; }

  void ParseContents(const std::string& contents);
  void AddContent(int type, int value, int column, int row);
  void Open();
  // Hands over the item a content flight delivered into this trunk's cell.
  std::unique_ptr<CM3Item> TakeHeldItem();

  static void CollectOpenings(CM3& board, const unsigned char* mask);
  static bool AnyOpening(const CM3& board);
  static bool IsCellIdle(int column, int row);

  bool appearingTrunk = true;
  double appearTimeTrunk = 0;
  std::vector<CM3TrunkContent> contents;
  bool hasContents = false;
  std::vector<std::pair<int, int>> neededCells;
  enum : int { Locked = 0, Unlocked = 1, Opening = 2 };
  int state = Locked;
  double openFade = 1.0;
  double jitterTick = 0, pulseScale = 1.0, glow = 0, wobblePhase = 0;
  double lidX = 0, lidY = 0, bodyX = 0, bodyY = 0;
  double activation = 0, haloPhase = 0;
  double lockAngle = 0, lockPhase = 0;
  std::unique_ptr<CBeamParticleSystem> beam;
  std::unique_ptr<CM3Item> held;

 private:
  void Deliver(CM3TrunkContent& c);
};

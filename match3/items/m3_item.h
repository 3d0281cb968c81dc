// CM3Item: the base of everything that stands in a board cell (figures,
// bonuses, coins, boxes, keys...), with the motion every item shares:
// falling into the cell below, swapping with a neighbour and swinging back,
// the landing bounce, the appear sparkle and the chain's flash.
//
// An item belongs to its cell until it is removed; then it belongs to the
// board's removing list, which updates it until it reports done and deletes
// it. Derived classes override Update, call the base from it, and draw
// themselves on their layers.
//
//   item->falling = true; item->targetColumn = x; item->targetRow = y + 1;
//   every frame: item->Update(dt);            // moves, lands, bounces
//
// What it does NOT do: it never decides when to fall or what to match (the
// board's gravity and matching do), and it never deletes itself.
#pragma once

#include <memory>

class CBeamParticleSystem;
class CM3Cell;

// A hit from elsewhere (an explosion, a strike, a flight) reaching a cell:
// the cell it came from (null from nowhere or from a hole), and whether that
// is the hit cell itself (a bomb going off in its own cell).
struct CM3Hit {
  const CM3Cell* source = nullptr;
  bool fromSelf = false;
};

class CM3Item {
 public:
  enum Kind {
    None = -1,
    Standart = 1,
    BombBombButton = 2,
    BombButton = 3,
    Kaplja = 4,
    Coin = 5,
    Box = 6,
    Stone = 7,
    Leaf = 8,
    Bonus = 9,
    Key = 10,
    FireSource = 11,
    Cannon = 12,
    ToggleButton = 13,
    Trunk = 14,
    Bottle = 15,
  };

  explicit CM3Item(int kind);
  CM3Item(const CM3Item&) = delete;
  CM3Item& operator=(const CM3Item&) = delete;

  virtual void Update(double dt);
  virtual void Render(int layer) = 0;
  virtual void Remove() = 0;
  virtual void RenderUnder(int /*layer*/) {}
  // The item's answer to a hit on its cell, once a Zhuk, item fog, ice or a
  // chain there has not taken it (CM3Cell::Hit); false when the hit leaves
  // the cell without its hit effect. By default the item is taken as a
  // figure is (CM3Cell::TakePlainHit).
  virtual bool TakeHit(CM3Cell& cell, const CM3Hit& hit);
  // The chain over a chained item (its own layer 18).
  void RenderChain();
  virtual ~CM3Item();

  static int GetType(const CM3Item* item) { return item ? item->kind : -1; }

  // The removal shared by bonuses, bottles, cannons, keys, toggle buttons
  // and trunks: the item joins the board's removing list.
  void RemoveToList();
  // Position rests at the corner of its own cell.
  void RestAtCell();

  int kind;
  bool chained = false;
  double chainTime = 0;
  int serial;
  double x = 0, y = 0;
  int column = 0, row = 0;
  int targetColumn = 0, targetRow = 0;
  double swapProgress = 0;
  bool swappingBack = false;
  bool swapping = false;
  bool swapAccepted = false;
  bool marked = false;
  bool movedItem = false;
  double removalProgress = 0;
  bool done = false;
  bool removing = false;
  bool appearing = false;
  double appearTime = 0;
  std::unique_ptr<CBeamParticleSystem> appearSparkle;
  bool falling = false;
  double fallProgress = 0;
  bool landed = false;
  double fallSpeed = 6.0;
  bool diagonalStarted = true;
  bool bouncing = false;
  double bouncePhase = 0;
  double delay = 0;

 protected:
  // Items that place themselves (a figure on its fly-in path) skip the rest.
  virtual bool MovesItself() const { return false; }

 private:
  void UpdateFall(double dt);
  void UpdateSwap(double dt);
  void Exchange();
  void Interpolate(double progress);
};

// The kinds within an item kind, as the level file numbers them: the bonus
// of a bonus item (also a cell's pending creation), the coin of a coin item,
// the stone of a stone item. The board asks them through its services.
namespace BonusKind {
enum : int { None = 0, Dynamite = 1, Rocket = 2, Star = 3, DynamiteBox = 4, Dice = 5, StaticBomb = 6 };
}

namespace CoinKind {
enum : int {
  Normal = 1,
  Dusty = 2,
  Locked = 3,
  Shape = 4,
  Stoned = 5,
  Frozen = 6,
  LeftHalf = 7,
  RightHalf = 8,
  WithZhuk = 9,
};
}

// A stone set in the ground never falls; a loose one falls like a figure.
namespace StoneKind {
enum : int { None = 0, Ground = 1, Loose = 2 };
}

// Serial ids of items: read then incremented by every item made in the run
// (CM3Item's constructor); never cleared, so ids stay unique across levels.
// Main thread only, like the board.
extern int g_M3ItemSerial;

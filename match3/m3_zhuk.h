// Zhuks: beetles that sit on board cells on top of the cell's item. A Zhuk
// covers its cell, wakes when a match is made beside it, then crawls one cell
// per player move to a random free neighbour; explosions, cannon balls and a
// periodic poke use up its hits, and then it flies off the screen. Kinds 2
// and 4 leave a gold coin behind.
//
// A Zhuk is not an item: its state lives in the cell (the zhuk* fields of
// CM3Cell, moved as one block when it crawls), and the board keeps the ones
// flying away in a fixed array of CM3FlyingZhuk records.
//
//   board.PlaceZhuk(x, y, kind);          // level start, trunk contents
//   board.WakeZhuksNextToMatches(mask);   // the hit passes
//   cell->HitZhuk(false);                 // an explosion reaches the cell
//   every frame: cell->UpdateZhuk(dt); board.UpdateFlyingZhuks(dt);
//
// What it does NOT do: the coins a Zhuk guards and the coin it leaves are the
// coins' business, reached through the board's services.
#pragma once

#include <memory>
#include <string>

class CTrail;
struct CSceneInstance;

// One Zhuk leaving the board: its path (none until the flight starts) and
// the animation it took from its cell (null: the record is free). The
// record owns both; the board's destructor, where the types are complete,
// lets them go.
struct CM3FlyingZhuk {
  std::unique_ptr<CTrail> path;
  std::unique_ptr<CSceneInstance> anim;
  double heading = 0;  // degrees
  double x = 0, y = 0;
};

constexpr int kM3FlyingZhuks = 100;

// The kinds of Zhuk: how many hits it takes and whether it leaves a coin.
// A sleepy one wakes in the first hit pass and becomes a plain one.
namespace ZhukKind {
enum : int { Plain = 1, WithCoin = 2, Strong = 3, StrongWithCoin = 4, Sleepy = 5 };
}

// An ease that overshoots to 1.113 before settling at 1.0: t runs over
// 0..scale, read from a table of 21 points.
double OvershootEase(double t, double scale);

// Hits a Zhuk of a kind can take, and the counter drawn over it ("" none).
int ZhukHitsForKind(int kind);
std::string ZhukCounterText(int kind, int hitsLeft);

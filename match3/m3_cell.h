// CM3Cell: one cell of the match-3 board (19 columns x 16 rows; a hole has
// no cell at all).
//
// A cell owns its item and the item falling into it, keeps the 38 integer
// attributes of the level file under their file names, the walls to its
// right and below, and the state of the obstacles that live on the cell
// rather than in an item: ice, black fog, item fog, toggle and bomb-button
// spaces, fire, creatures and the hit effect of explosions. The board makes
// the cells while it reads a level and deletes them when it clears; the
// rules reach the board through g_M3.
//
//   CM3Cell* c = g_M3->cells[x * 16 + y].get();      // null: a hole
//   if (c && !c->IsLocked() && c->GetItemType() == CM3Item::Standart) ...
//   c->Hit(-1, -1, 1.0);                        // an explosion reaches it
//
// What it does NOT do: it never looks at its neighbours except through the
// board (walls of the left and upper cells, the wobble of a landed hit).
#pragma once

#include <memory>
#include <string>

class CM3;
class CM3Item;
class CParticleSystem;

// A particle system the cell owns (its destructor is in m3_cell.cpp, where
// the type is complete).
using M3Ps = std::unique_ptr<CParticleSystem>;
struct CSceneInstance;

// The life of a Zhuk on its cell (CM3Cell::ZhukBlock::state).
namespace ZhukState {
enum : int { None = 0, Appearing = 1, Idle = 2, Awake = 3, Moving = 4 };
}

// What a Zhuk's animation plays (CM3Cell::ZhukBlock::animMode).
namespace ZhukAnimMode {
enum : int { IdleLoops = 0, Walking = 2 };
}

// The wall to a cell's right or below it: a plain wall never breaks, stones
// break in explosions, boards also beside a match.
namespace WallType {
enum : int { None = 0, Plain = 1, Stones = 2, Boards = 3 };
}

// The fire on a cell (CM3Cell::fireState).
namespace FireState {
enum : int { None = 0, Burning = 1, Dying = 2 };
}

class CM3Cell {
 public:
  CM3Cell();
  ~CM3Cell();
  CM3Cell(const CM3Cell&) = delete;
  CM3Cell& operator=(const CM3Cell&) = delete;

  void DeleteItem(bool incoming);
  // Takes the item off the cell and hands it to the board's removing list,
  // where it plays its removal (CM3Item::Remove); nothing on an empty cell.
  void RemoveItem();
  int GetItemType() const;
  int GetItemColor() const;

  bool HasRightWall() const { return rightWall; }
  bool HasBottomWall() const { return bottomWall; }
  bool HasLeftWall() const;
  bool HasTopWall() const;
  int GetRightWallType() const { return rightWall ? rightWallType : WallType::None; }
  int GetBottomWallType() const { return bottomWall ? bottomWallType : WallType::None; }
  double GetRightWallValue() const;
  double GetBottomWallValue() const;

  bool IsLocked() const { return lockedByKey || lockedByBonus || lockedByCoinHalves || lockedByLineBonus; }

  // The obstacles that cover a cell and keep its item out of play.
  bool HasStandingToggleSpace() const { return toggleSpace.active && toggleSpace.presence >= 1.0; }
  bool HasStandingBlackFog() const { return BlackFog != 0 && fogCounter == 0; }
  // Covered: under item fog, iced, carrying a Zhuk or under a standing
  // toggle space; the passes beside a match leave such a cell's item alone.
  bool IsCovered() const {
    return itemFogCovered || icePresent || zhuk.state != ZhukState::None || HasStandingToggleSpace();
  }

  void Hit(int fromX, int fromY, double effectTime);
  // A hit on a cell whose item has no rule of its own (a figure, a stone, a
  // box, a leaf) or that is empty: the item is marked, a falling item that
  // is not a bonus or a drop is dropped, the bomb-button space goes off.
  // False under a standing toggle space (nothing happens).
  bool TakePlainHit();
  void Update(double dt);
  void UpdateFog(double dt);
  void UpdateItemFog(double dt);

  // --- state ---
  bool hitMark = false;
  std::unique_ptr<CM3Item> item;
  std::unique_ptr<CM3Item> incoming;
  double timeSinceHit = 0;
  int column = 0, row = 0;
  double screenX = 0, screenY = 0;
  double refillDelay = 0;
  int pendingBonus = 0;
  bool pendingFreshFigure = false;
  bool forming = false;
  double formingTime = 0;
  double formingFlash = 0;

  // The level attributes, named as in the level file.
  int Stone = 0, AnyItem = 0, Bricks = 0, Frozen = 0, Fog = 0, Box = 0, Bonus = 0, Item = 0, Tiles = 0, Key = 0,
      Lock = 0, IsEmpty = 0, DisableFire = 0, FireSource = 0, Zhuk = 0, DisableBonus = 0, Hint = 0, Moving = 0,
      Coin = 0, Kaplja = 0, BombButton = 0, BombBombButton = 0, Chain = 0, Cannon = 0, BlackFog = 0,
      HiddenCannonTarget = 0, ToggleButton = 0, ToggleButtonSpace = 0, Trunk = 0, Bottle = 0, BombButtonItem = 0,
      NeedMoves = 0, BottomWall = 0, BottomStones = 0, BottomBoards = 0, RightWall = 0, RightStones = 0,
      RightBoards = 0;
  std::string Param;

  // A Zhuk that sits on the cell, one block that moves with it (m3_zhuk.h).
  struct ZhukBlock {
    int id = 0;
    int state = ZhukState::None;
    int kind = 0;  // a ZhukKind value
    int hits = 0;  // hits left
    std::unique_ptr<CSceneInstance> anim;  // owned; moves with the block
    int targetX = 0, targetY = 0;  // the cell it moves to
    int animMode = ZhukAnimMode::IdleLoops;
    double heading = 0, targetHeading = 0;         // degrees: 0 up, 90 left, 180 down, 270 right
    double progress = 0;                           // seconds appearing, then 0..1 along a move
    double sinceMove = 0;                          // seconds since its last move
    int idleLoops = 0;                             // idle loops left before the next count is drawn
    double animRate = 30;                          // frames per second
    int movesToWait = 0;                           // player moves before it may move again
    int stepX = 0, stepY = 0, stepRetries = 0;     // the preferred step and its uses left
    bool present = false;                          // also set on the target of a moving Zhuk
    double drawX = 0, drawY = 0, drawHeading = 0;  // as last drawn: centre and radians
  } zhuk;

  // One hit for the Zhuk of the cell (or the one moving in past half way).
  bool HitZhuk(bool chained);
  bool IsZhukBlocking() const;
  void UpdateZhuk(double dt);
  void RenderZhuk(double alpha);
  // What the cell itself draws on a layer: tiles, selection, chains, ice, walls.
  void Render(int layer);
  // Drops the cell's Zhuk block (its animation too, unless a flight took it).
  void ClearZhuk();

  // Bomb-button space: the space of a bomb group under a cell, set off by a
  // hit; it then fades for a second.
  struct BombSpace {
    bool active = false;
    int group = 0;
    M3Ps ps[2];
    bool activated = false;
    double fade = 0;  // seconds left of the fade once set off
    M3Ps clearPs[2];
    M3Ps extraPs;
  } bombSpace;

  // Toggle space: a cover of a toggle group that stands up or lies down.
  struct ToggleSpace {
    bool active = false;
    int group = 0;
    double phase = 0;
    double presence = 0;  // 0 lying down .. 1 standing
  } toggleSpace;

  M3Ps bonusPs;

  // Ice.
  bool iceForming = false;
  double iceFormingTime = 0;
  bool icePresent = false;
  M3Ps icePs;
  bool iceHit = false;

  // Item fog.
  M3Ps itemFogPs;
  bool itemFogCovered = false;
  bool itemFogged = false;
  double itemFogDrift = 0, itemFogClear = 0;  // pixels upwards; seconds clearing, 0 = not
  double itemFogRate = 0, itemFogSpeed = 0;   // pixels per second squared; pixels per frame
  bool itemFogClearRequested = false;

  // Black fog.
  M3Ps fogPs;
  int fogCounter = 0;
  float fogAlpha = 1.0f, fogTarget = 1.0f;

  // Hit effect of an explosion.
  bool hitEffect = false;
  M3Ps hitPs[2];
  double hitDelay = 0;
  double hitEffectTime = 0;

  // Fire.
  M3Ps firePs[2];
  int fireState = FireState::None;
  int fireMovesLeft = 0, fireSteps = 0;
  double fireSinceMove = 0, fireIgnitionDelay = 0, fireFlickerGuard = 0;
  M3Ps disableFirePs[2];
  int fireGeneration = 0;
  // A lighting that the fire step scheduled: its delay, steps and generation.
  bool fireIgnitionPending = false;
  int fireIgnitionSteps = 0, fireIgnitionGeneration = 0;

  // Cannon fuse.
  bool fuseCell = false;
  M3Ps fusePs[2];
  double fuseTimers[2] = {0, 0};

  // Reservations.
  bool lockedByKey = false;
  bool lockedByBonus = false;
  bool lockedByCoinHalves = false;
  bool lockedByLineBonus = false;

  int randomValue = 0;

  bool rightWall = false;
  int rightWallType = WallType::None;
  double rightWallBreak = 0;
  bool bottomWall = false;
  int bottomWallType = WallType::None;
  double bottomWallBreak = 0;

 private:
  // UpdateZhuk by phase.
  void UpdateZhukAppearing(double dt);
  void UpdateZhukAwake(CM3& board, double dt);
  void StartZhukMove(CM3& board);
  void UpdateZhukMoving(CM3& board, double dt);
  void UpdateHitEffect(double dt);
  void UpdateIce(double dt);
  void RemoveMarkedItem();
};

// The neighbour of a cell on the current board (null for a hole, outside
// the board, or without a board).
CM3Cell* M3CellAt(int x, int y);

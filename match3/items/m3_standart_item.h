// CM3StandartItem: the ordinary coloured figure the player swaps and
// matches.
//
// Its colour indexes the level's figure kinds (picture, chance, arrow flag).
// It draws one textured quad placed by a 3x3 transform (plus an additive
// pass for glows), flies in along a path at level start, wobbles when a hit
// lands next to it, glows while marked, tumbles off the board after its
// removal and, during a reshuffle, keeps the figure it replaced to draw it
// fading underneath.
//
//   auto f = CM3StandartItem::Create(colour, nullptr, false);  // unplaced
//   auto g = CM3StandartItem::Create(newColour, std::move(f), true);  // takes f's place; f fades under it
//
// What it does NOT do: it never picks its own colour (CM3::ChooseItemColour
// does) and never starts its flights (the level start and end do).
#pragma once

#include <memory>

#include "framework/effects/matrix3f.h"
#include "match3/items/m3_item.h"

class CTrail;

class CM3StandartItem : public CM3Item {
 public:
  CM3StandartItem();
  ~CM3StandartItem() override;

  static std::unique_ptr<CM3StandartItem> Create(int colour, std::unique_ptr<CM3StandartItem> from, bool keepOld);
  // Takes the figure out of a cell's slot, which must hold a standard figure.
  static std::unique_ptr<CM3StandartItem> TakeFrom(std::unique_ptr<CM3Item>& slot);

  void Update(double dt) override;
  void Render(int layer) override;
  void Remove() override;
  void RenderUnder(int layer) override;
  virtual void Draw();

  int GetColour() const { return colour; }
  bool IsArrowFigure() const;
  void StartWobble();
  void ComputeTransform();
  // Flying in or out: the figure follows its path, not the board's gravity.
  bool IsHeld() const { return flyingIn || flyingOut; }

  int colour = -1;
  double spinAngle = 0, spinSpeed = 0;
  double gravity = 0, maxFallSpeed = 0;
  double fadeDuration = 0, fadeDelay = 0;
  double velocityX = 0, velocityY = 0;
  double sinceRemoval = 0;
  bool flyingIn = false;
  double flyInProgress = 0;
  std::unique_ptr<CTrail> flyInPath;
  double flyInSpin = 0;
  bool flyingOut = false;
  double flyOutProgress = 0;
  std::unique_ptr<CTrail> flyOutPath;
  double flyOutSpin = 0;
  bool wobbling = false;
  double wobbleAmplitude = 0;
  double wobbleSpeedX = 0, wobbleSpeedY = 0;
  bool keySwap = false;
  double drawnX = 0, drawnY = 0;
  double rotation = 0, alpha = 0, scale = 0, glow = 0;
  matrix3f transform{};
  bool halfSize = false;
  bool holdsReplaced = false;
  std::unique_ptr<CM3StandartItem> replaced;  // the figure fading under this one
  bool isReplaced = false;
  bool targeted = false;
  double pulsePhase = 0;
  // A new figure entering from a spawn point: it fades in while it falls.
  bool enteringFromSpawn = false;

 protected:
  bool MovesItself() const override { return flyingIn || flyingOut; }

 private:
  void AdvancePath(std::unique_ptr<CTrail>& path, double& progress, bool flyIn, double dt);
};

// The picture name that marks the arrow figure, compared byte by byte.
bool IsArrowFigureName(const char* name);

// CLightning: an animated electric bolt between two points of the game space.
//
// A bolt is a tree of branches. Root branches follow the straight path
// between the ends; their points wander sideways with two octaves of
// gradient noise while both ends stay pinned. Children sprout from a branch
// for a while (attached ones between two of its points, detached ones
// shooting off from one point), fade in and out and are deleted with their
// own children. Every segment is drawn as a row of soft brush stamps.
//
//   CLightningParams fx;                      // loaded once from an ".lfx" file
//   fx.Load("particles\\bolt.lfx");
//   CLightning bolt;
//   bolt.params = fx;                         // each bolt keeps its own copy
//   bolt.Start(x1, y1, x2, y2, 0);
//   every frame:  bolt.Update(dt); bolt.Render(alpha);
//
// Roots never end by themselves; the owner deletes the bolt. All randomness
// comes from the engine's generator.
//
// What it does NOT do: no hit tests, no sound, no re-targeting (start a new
// bolt instead of starting one twice).
#pragma once

#include <memory>
#include <vector>

#include "framework/effects/lightning_params.h"
#include "framework/effects/perlin_noise.h"
#include "framework/effects/spline2d.h"

class CLightning;

struct LightningPoint {
  double x = 0, y = 0;       // undisplaced
  double position = 0;       // distance from the branch's first point
  double nx = 0, ny = 0;     // unit normal of the step into this point
  double smallNoise = 0;
  double bigNoise = 0;
  double dx = 0, dy = 0;     // displaced: what is drawn
  double factor = 1;         // end pinning, 0..1
  double thicknessFade = 1;
  double alphaFade = 1;
};

class CLightningBranch {
 public:
  // Most points a branch gets, however long it is or however small the
  // point spacing: a bolt across the screen needs a few hundred.
  static constexpr int kMaxPoints = 4096;

  void Generate(CLightning* owner, int generation);
  void Update(double dt);
  void Render(double alpha);

  double life = -1;  // seconds; -1 for a root
  double age = 0;
  bool finished = false;
  double ownFade = 0;
  double totalFade = 0;
  bool detached = false;
  double baseAlpha = 0;
  int pointCount = 0;
  double attachedBudget = 0;
  double attachedProbability = 0;
  double detachedBudget = 0;
  double detachedProbability = 0;
  double thickness = 0;
  double length = 0;
  int smallSeed = 0;
  int bigSeed = 0;
  double smallPhase = 0;
  double bigPhase = 0;
  double startOffsetX = 0, startOffsetY = 0;
  double endOffsetX = 0, endOffsetY = 0;
  int startIndex = 0;
  int endIndex = -1;
  std::vector<LightningPoint> points;
  int generation = 0;
  std::vector<std::unique_ptr<CLightningBranch>> attached;
  std::vector<std::unique_ptr<CLightningBranch>> detachedChildren;
  CLightningBranch* parent = nullptr;
  CLightning* owner = nullptr;

  // Points along the owner's path (roots).
  void PointsAlongPath();
  // Points on the straight line from (x1, y1) to (x2, y2).
  void PointsOnLine(double x1, double y1, double x2, double y2, double len);
  void TipFade(double alpha0, double thickness0);
  void EndSmoothing();
  void Displace();
  // A child's budgets, chances, thickness and alpha: the parent's, decayed,
  // then the file's override for the child's generation where it has one.
  void Inherit(CLightningBranch& parent, bool detached);
  void TryAttachedChild();
  void TryDetachedChild();

 private:
  void Stamp(double x, double y, std::uint32_t colour, double size) const;
  void RenderPlain(const LightningPoint& a, const LightningPoint& b, double base) const;
  void RenderFading(const LightningPoint& a, const LightningPoint& b, double base) const;
};

class CLightning {
 public:
  CLightning();
  ~CLightning();
  CLightning(const CLightning&) = delete;
  CLightning& operator=(const CLightning&) = delete;

  void Start(double x1, double y1, double x2, double y2, double harmonicOverride);
  void Update(double dt);
  void Render(double alpha);

  // The small-noise amplitude in effect: the override when above 0.
  double SmallAmplitude() const;

  CLightningParams params;
  double harmonicOverride = 0;
  CPerlinNoise noise;
  Spline2D path{g_SplineBasisBezier, 3};
  double pathLength = 0;
  std::vector<std::unique_ptr<CLightningBranch>> roots;
};

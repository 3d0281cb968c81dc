// A lightning bolt: its points generated and displaced, its branches, its fading, and its drawing.
#include "framework/effects/lightning.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/texture.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The spacing is a distance, so the count is length over step, cut to a whole number and held
// between 5 and kMaxPoints. A length of 300 at step 4 gives 75 points; 12 at step 4 gives 3,
// raised to 5. The limits are tested while the value is still a double, so a huge quotient never
// reaches the int conversion, and the negated test sends NaN to 5 as well.
int PointCountFor(double length, double step) {
  const double n = step > 0 ? std::trunc(length / step) : 0;
  if (!(n >= 5)) return 5;
  return n > CLightningBranch::kMaxPoints ? CLightningBranch::kMaxPoints : static_cast<int>(n);
}

// Each normal is the step into the point turned a quarter: a step of (3, 4) gives (-0.8, 0.6).
// Coincident points get a zero normal, which leaves them unmoved by noise instead of dividing by
// zero. The first point has no step into it and borrows the second one's normal.
void SetNormals(std::vector<LightningPoint>& pts) {
  for (size_t i = 1; i < pts.size(); ++i) {
    const double dx = pts[i].x - pts[i - 1].x;
    const double dy = pts[i].y - pts[i - 1].y;
    const double l = std::sqrt(dx * dx + dy * dy);
    pts[i].nx = l > 0 ? -dy / l : 0;
    pts[i].ny = l > 0 ? dx / l : 0;
  }
  if (pts.size() > 1) {
    pts[0].nx = pts[1].nx;
    pts[0].ny = pts[1].ny;
  }
}

// Rounded to the nearest integer and held to a byte: stamp alphas of bright
// branches or over-bright files cannot wrap into the colour bits.
std::uint32_t StampAlpha(double v) { return EffectByte(v + 0.5); }

}  // namespace

// ---------------------------------------------------------------------------
// Branch

void CLightningBranch::PointsAlongPath() {
  const int n = PointCountFor(length, owner->params.stepPerLength);
  points.assign(static_cast<size_t>(n), LightningPoint{});
  const std::vector<vector2f>& cp = owner->path.points;
  points[0].x = cp.front().x;
  points[0].y = cp.front().y;
  points[0].position = 0;
  for (int i = 1; i < n - 1; ++i) {
    // Interior points are spaced by length / n while the last is put on the very end, so the final
    // gap is twice the others: 5 points over 100 lie at 0, 20, 40, 60 and 100.
    const double at = i * length / n;
    const vector2f p = owner->path.GetPoint(static_cast<float>(at));
    points[static_cast<size_t>(i)].x = p.x;
    points[static_cast<size_t>(i)].y = p.y;
    points[static_cast<size_t>(i)].position = at;
  }
  points[static_cast<size_t>(n - 1)].x = cp.back().x;
  points[static_cast<size_t>(n - 1)].y = cp.back().y;
  points[static_cast<size_t>(n - 1)].position = length;
  SetNormals(points);
  pointCount = n;
}

// Unlike PointsAlongPath this sets neither length nor fades; the caller does. The value of len
// decides the count and the positions, so it has to match the real distance between the two ends
// for the points to be evenly laid.
void CLightningBranch::PointsOnLine(double x1, double y1, double x2, double y2, double len) {
  const int n = PointCountFor(len, owner->params.stepPerLength);
  points.assign(static_cast<size_t>(n), LightningPoint{});
  const double dx = x2 - x1, dy = y2 - y1;
  const double l = std::sqrt(dx * dx + dy * dy);
  const double ux = l > 0 ? dx / l : 0, uy = l > 0 ? dy / l : 0;
  for (int i = 0; i < n; ++i) {
    LightningPoint& p = points[static_cast<size_t>(i)];
    if (i == 0) {
      p.x = x1, p.y = y1, p.position = 0;
    } else if (i == n - 1) {
      p.x = x2, p.y = y2, p.position = len;
    } else {
      p.position = i * len / n;
      p.x = x1 + ux * p.position;
      p.y = y1 + uy * p.position;
    }
    p.nx = -uy;
    p.ny = ux;
  }
  pointCount = n;
}

// Holds the starting fades up to a fraction of the length, then runs linearly to the file's value
// at the tip. With a0 = 1, a length of 100, a fade point of 0.6 and a maximum of 0.2, the point at
// 80 is halfway along the ramp and gets 0.6. A fade point at or past the end leaves the starting
// value everywhere. Needs length and the point positions set beforehand.
void CLightningBranch::TipFade(double a0, double t0) {
  const CLightningParams& fx = owner->params;
  const double L = length;
  const double pa = fx.alphaFadePoint1 * L;
  const double pt = fx.thicknessFadePoint1 * L;
  for (LightningPoint& p : points) {
    const double d = p.position;
    p.alphaFade = (d <= pa || L - pa <= 0) ? a0 : a0 + (1 - (L - d) / (L - pa)) * (fx.alphaFadeMax - a0);
    p.thicknessFade = (d <= pt || L - pt <= 0) ? t0 : t0 + (1 - (L - d) / (L - pt)) * (fx.thicknessFadeMax - t0);
  }
}

// Fills each point's factor, which Displace multiplies into the noise. The outer stretch at either
// end is held at 1 minus its smoothing, then a ramp rises to 1. With 100 points, fractions 0.1 and
// 0.3 and a smoothing of 1, points 0 to 9 have factor 0, point 20 has 0.5 and point 30 has 1.
void CLightningBranch::EndSmoothing() {
  const CLightningParams& fx = owner->params;
  const bool root = generation == 0;
  const double p1 = root ? fx.smoothPoint1 : fx.childSmoothPoint1;
  const double p2 = root ? fx.smoothPoint2 : fx.childSmoothPoint2;
  const double m1 = root ? fx.smoothMaxSmoothing1 : fx.childSmoothMaxSmoothing1;
  // A detached branch has a free tip, so its far end gets no smoothing and swings with the full
  // noise.
  const double m2 = root ? fx.smoothMaxSmoothing2 : (detached ? 0.0 : fx.childSmoothMaxSmoothing2);
  const int n = static_cast<int>(points.size());
  // The pinned stretches are held inside the branch, whatever fractions the
  // file gives.
  auto index = [n](double f) {
    const double v = std::trunc(n * f);
    return v <= 0 ? 0 : (v >= n ? n : static_cast<int>(v));
  };
  const int i1 = index(p1);
  const int i2 = index(p2);
  const double s1 = 1 - m1, s2 = 1 - m2;
  for (LightningPoint& p : points) p.factor = 1;
  // One pass writes both ends, mirrored through n - 1 - i. Where the stretches reach past the
  // middle, the later write stands.
  for (int i = 0; i < i1; ++i) {
    points[static_cast<size_t>(i)].factor = s1;
    points[static_cast<size_t>(n - 1 - i)].factor = s2;
  }
  for (int i = i1; i < i2; ++i) {
    const double t = static_cast<double>(i - i1) / (i2 - i1);
    points[static_cast<size_t>(i)].factor = s1 + t * (1 - s1);
    points[static_cast<size_t>(n - 1 - i)].factor = s2 + t * (1 - s2);
  }
}

// Works from the undisplaced x and y each time, so movement never accumulates from frame to frame.
// The phase enters both noise coordinates: the pattern slides along the branch and also changes
// shape.
void CLightningBranch::Displace() {
  const CLightningParams& fx = owner->params;
  double fS = 0.15;
  double fB = fx.bigHarmonicWavelengthMultiplier != 0 ? 0.0075 / fx.bigHarmonicWavelengthMultiplier : 0.0;
  // A shorter child steps through the noise faster, so it shows about as many wiggles as the root.
  // A child a quarter of the path long, with a quarter of the points, samples four times as far
  // apart.
  if (generation > 0 && length > 0) {
    fS *= owner->pathLength / length;
    fB *= owner->pathLength / length;
  }
  const double amp = owner->SmallAmplitude();
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    LightningPoint& p = points[static_cast<size_t>(i)];
    p.smallNoise = owner->noise.Noise2((std::abs(smallSeed) + i + smallPhase) * fS, smallPhase * fS);
    p.bigNoise = owner->noise.Noise2((std::abs(bigSeed) + i + bigPhase) * fB, bigPhase * fB);
    // The sideways shift grows with the branch's own length: a weighted noise sum of 0.1 at factor
    // 1 on a branch 200 long moves the point by 10.
    const double d = (p.bigNoise * fx.bigHarmonicAmplitudeMultiplier + p.smallNoise * amp) * p.factor * 0.5 * length;
    const double s = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    // The end offsets are blended linearly along the branch, so each end takes its own offset
    // whole and the middle takes half of each.
    p.dx = p.x + p.nx * d + startOffsetX * (1 - s) + endOffsetX * s;
    p.dy = p.y + p.ny * d + startOffsetY * (1 - s) + endOffsetY * s;
  }
}

// Only a root builds its points here. For a child, Inherit must have run and points, length and
// life must be set before this call, because EndSmoothing and Displace use them at once.
void CLightningBranch::Generate(CLightning* o, int g) {
  owner = o;
  generation = g;
  age = 0;
  bigSeed = quarn->Random_Int(0, 65535);
  smallSeed = quarn->Random_Int(0, 65535);
  smallPhase = bigPhase = 0;
  finished = false;
  startOffsetX = startOffsetY = endOffsetX = endOffsetY = 0;
  // Both fades start at 0, so a branch has no visible alpha until its first Update.
  ownFade = totalFade = 0;
  if (g == 0) {
    const CLightningParams& fx = owner->params;
    detached = false;
    // A negative life skips the ageing test in Update, which keeps a root from finishing.
    life = -1;
    baseAlpha = fx.baseAlpha;
    attachedBudget = fx.childrenMaxCount;
    attachedProbability = fx.childrenProbability;
    detachedBudget = fx.childrenMaxDetachedCount;
    detachedProbability = fx.childrenDetachedProbability;
    thickness = fx.thickness;
    length = owner->pathLength;
    PointsAlongPath();
    TipFade(1, 1);
  }
  EndSmoothing();
  Displace();
}

// The order matters: a branch settles its fade, offsets and displaced points first, and its
// children, updated last, read all three results from it.
void CLightningBranch::Update(double dt) {
  const CLightningParams& fx = owner->params;
  age += dt;
  // An appear time of 0 takes the first arm, so there is no division by zero.
  double f = age >= fx.branchAppearTime ? 1.0 : age / fx.branchAppearTime;
  if (life > 0) {
    if (age >= life) {
      finished = true;
      f = 0;
    } else if (age > life - fx.branchDisappearTime && fx.branchDisappearTime > 0) {
      // The fade-out replaces the fade-in value instead of multiplying it. With a life of 1 and a
      // disappear time of 0.25, age 0.9 gives 0.4.
      f = (life - age) / fx.branchDisappearTime;
    }
  }
  ownFade = f;
  // The parent's total already holds its ancestors' fades, so a whole subtree dims with the branch
  // it hangs from.
  totalFade = parent ? f * parent->totalFade : f;

  double vS = fx.smallHarmonicSpeedMultiplier;
  // The wavelength multiplier here cancels the one Displace divides by, so changing the wavelength
  // does not change how fast the big noise evolves. The length ratio below does the same for
  // children.
  double vB = 0.8 * fx.bigHarmonicWavelengthMultiplier * fx.bigHarmonicSpeedMultiplier;
  if (generation > 0 && owner->pathLength > 0) {
    vS *= length / owner->pathLength;
    vB *= length / owner->pathLength;
  }
  // Speeds and sprouting chances are given per 0.04 second; a dt of 0.02 halves them.
  const double k = dt / 0.04;
  smallPhase += k * vS;
  bigPhase += k * vB;

  // A child's points are laid out from the parent's undisplaced ones, so it must add the parent's
  // current displacement at its anchors to stay joined to the drawn bolt.
  if (parent) {
    const auto& pp = parent->points;
    if (startIndex >= 0 && static_cast<size_t>(startIndex) < pp.size()) {
      startOffsetX = pp[static_cast<size_t>(startIndex)].dx - pp[static_cast<size_t>(startIndex)].x;
      startOffsetY = pp[static_cast<size_t>(startIndex)].dy - pp[static_cast<size_t>(startIndex)].y;
    }
    if (!detached && endIndex >= 0 && static_cast<size_t>(endIndex) < pp.size()) {
      endOffsetX = pp[static_cast<size_t>(endIndex)].dx - pp[static_cast<size_t>(endIndex)].x;
      endOffsetY = pp[static_cast<size_t>(endIndex)].dy - pp[static_cast<size_t>(endIndex)].y;
    } else {
      // The free tip follows nothing, so the offset taken at the start dies out towards it.
      endOffsetX = endOffsetY = 0;
    }
  }
  Displace();

  // At most one child of each kind is tried per update. A probability of 0.1 with k = 0.5 gives a
  // chance of 0.05.
  if (attachedProbability * k > quarn->Random_Float(0, 1)) TryAttachedChild();
  if (detachedProbability * k > quarn->Random_Float(0, 1)) TryDetachedChild();

  // A child born just above is updated here too, so it has its offsets before it is first drawn.
  // Erasing a child frees its whole subtree. The raw parent pointers survive changes to these
  // lists, since the vectors move only the unique_ptrs and not the branches.
  for (auto* list : {&attached, &detachedChildren}) {
    for (auto it = list->begin(); it != list->end();) {
      (*it)->Update(dt);
      if ((*it)->finished)
        it = list->erase(it);
      else
        ++it;
    }
  }
}

namespace {

// The per-generation override for children of this generation + 1.
double Override(const double (&values)[4], int g, double current) {
  // The index is the parent's generation, so slot 0 serves children of generation 1. Children of
  // parents beyond the table keep the decayed value.
  if (g < 0 || g >= 4) return current;
  // Zero is a real override; only a negative entry means none.
  return values[g] >= 0 ? values[g] : current;
}

}  // namespace

// Must run before Generate, which relies on the detached flag. Budgets stay fractional: 3 decayed
// by 0.5 is 1.5, and since the list size is compared with "less than", that still allows two
// children.
void CLightningBranch::Inherit(CLightningBranch& from, bool detach) {
  const CLightningParams& fx = from.owner->params;
  parent = &from;
  owner = from.owner;
  detached = detach;
  attachedBudget = (1 - fx.childrenMaxCountDecay) * from.attachedBudget;
  attachedProbability = (1 - fx.childrenProbabilityDecay) * from.attachedProbability;
  detachedBudget = (1 - fx.childrenMaxDetachedCountDecay) * from.detachedBudget;
  detachedProbability = (1 - fx.childrenDetachedProbabilityDecay) * from.detachedProbability;
  thickness = (1 - fx.thicknessDecay) * from.thickness;
  baseAlpha = (1 - fx.baseAlphaDecay) * from.baseAlpha;
  const int g = from.generation;
  // The table is chosen by the kind of the new child, not by the kind of its parent.
  thickness = Override(detach ? fx.detachedChildGenThickness : fx.childGenThickness, g, thickness);
  baseAlpha = Override(detach ? fx.detachedChildGenBaseAlpha : fx.childGenBaseAlpha, g, baseAlpha);
  attachedProbability =
      Override(detach ? fx.detachedChildGenProbability : fx.childGenProbability, g, attachedProbability);
  detachedProbability = Override(detach ? fx.detachedChildGenDetachedProbability : fx.childGenDetachedProbability,
                                 g, detachedProbability);
}

void CLightningBranch::TryAttachedChild() {
  const CLightningParams& fx = owner->params;
  // A limit of 1 lets only roots sprout.
  if (!(generation < fx.childrenMaxGenerations)) return;
  if (!(static_cast<double>(attached.size()) < attachedBudget)) return;
  const int n = static_cast<int>(points.size());
  // Ten draws of an index pair in all, the pairs too close together
  // included, so a branch of few points cannot keep drawing for ever.
  for (int draw = 0; draw < 10; ++draw) {
    int a = quarn->Random_Int(0, n - 1);
    int b = quarn->Random_Int(0, n - 1);
    // Keeps at least six points in a child; a branch of five points therefore never gets an
    // attached one.
    if (std::abs(a - b) < 5) continue;
    if (a > b) std::swap(a, b);
    const LightningPoint& tip = points[static_cast<size_t>(b)];
    const double len = tip.position - points[static_cast<size_t>(a)].position;
    if (len < fx.childFilterMinLengthChildParentRatio * length || len < fx.childFilterMinLengthChildRootRatio * owner->pathLength ||
        len < fx.childFilterMinLengthAbsoluteValue || tip.alphaFade < fx.childFilterMinTipFadeAlpha ||
        tip.thicknessFade < fx.childFilterMinTipFadeThickness)
      continue;
    auto child = std::make_unique<CLightningBranch>();
    child->life = quarn->Random_Float(static_cast<float>(fx.childrenLifeSpanMin), static_cast<float>(fx.childrenLifeSpanMax));
    child->Inherit(*this, false);
    child->startIndex = a;
    child->endIndex = b;
    // The copied points keep the parent's undisplaced places, normals and fades, so the child is
    // as faint as the stretch it spans. Generate then recomputes factor and displacement.
    child->points.assign(points.begin() + a, points.begin() + b + 1);
    const double base = child->points.front().position;
    // Positions restart at 0 for the child: a stretch from 40 to 90 becomes 0 to 50, and the last
    // position is then the child's length.
    for (LightningPoint& p : child->points) p.position -= base;
    child->length = child->points.back().position;
    child->pointCount = static_cast<int>(child->points.size());
    child->Generate(owner, generation + 1);
    attached.push_back(std::move(child));
    return;
  }
}

void CLightningBranch::TryDetachedChild() {
  const CLightningParams& fx = owner->params;
  if (!(generation < fx.childrenMaxDetachedGenerations)) return;
  if (!(static_cast<double>(detachedChildren.size()) < detachedBudget)) return;
  const int n = static_cast<int>(points.size());
  for (int draw = 0; draw < 10; ++draw) {
    const int a = quarn->Random_Int(0, n - 1);
    const LightningPoint& from = points[static_cast<size_t>(a)];
    // The length tests look at this branch, not at the child to come, so another draw can only
    // change the outcome of the fade tests.
    if (length < fx.detachedChildFilterMinLengthChildRootRatio * owner->pathLength ||
        length < fx.detachedChildFilterMinLengthAbsoluteValue || from.alphaFade < fx.detachedChildFilterMinTipFadeAlpha ||
        from.thicknessFade < fx.detachedChildFilterMinTipFadeThickness)
      continue;
    auto child = std::make_unique<CLightningBranch>();
    child->life = quarn->Random_Float(static_cast<float>(fx.detachedChildrenLifeSpanMin),
                                      static_cast<float>(fx.detachedChildrenLifeSpanMax));
    child->Inherit(*this, true);
    child->startIndex = a;
    child->endIndex = -1;
    child->length = (1 - fx.detachedChildrenLengthDecay) * length;
    const double v = fx.detachedChildrenAngleVariation;
    // The normal's angle less a quarter turn is the direction of the parent at this point. The
    // random part spreads evenly around it by up to v times pi either way: 0.25 gives 45 degrees
    // to each side.
    const double theta = quarn->Random_Float(0, 1) * v * 2 * kPi + std::atan2(from.ny, from.nx) - kPi / 2 - v * kPi;
    child->PointsOnLine(from.x, from.y, from.x + std::cos(theta) * child->length,
                        from.y + std::sin(theta) * child->length, child->length);
    // Starting from the parent point's fades avoids a jump in brightness or thickness at the
    // joint.
    child->TipFade(from.alphaFade, from.thicknessFade);
    child->Generate(owner, generation + 1);
    detachedChildren.push_back(std::move(child));
    return;
  }
}

// Draws one textured square of the given size, centred half a pixel past (x, y), with the same
// colour at all corners. Without a texture nothing is drawn.
void CLightningBranch::Stamp(double x, double y, std::uint32_t colour, double size) const {
  const CTexture* tex = owner->params.texture;
  if (!tex) return;
  Quad q;
  SetRegionCorners(&q, *tex);
  q.blend = 0;
  const float h = static_cast<float>(size / 2);
  const float cx = static_cast<float>(x + 0.5), cy = static_cast<float>(y + 0.5);
  const float xs[4] = {cx - h, cx + h, cx + h, cx - h};
  const float ys[4] = {cy - h, cy - h, cy + h, cy + h};
  for (int c = 0; c < 4; ++c) {
    q.v[c].x = xs[c];
    q.v[c].y = ys[c];
    q.v[c].col = colour;
  }
  quarn->Gfx_DrawQuad(&q);
}

// Used where neither end is faded, so one colour and size serve the whole segment. A length of 10
// at step 3 gives stamps at 0, 3 and 6. The end point is left to the next segment, and counts
// below 2 or above 1000 draw nothing.
void CLightningBranch::RenderPlain(const LightningPoint& a, const LightningPoint& b, double base) const {
  const double step = owner->params.brushPointStep;
  const double ex = b.dx - a.dx, ey = b.dy - a.dy;
  const double len = std::sqrt(ex * ex + ey * ey);
  const double count = std::trunc(len / step);
  if (!(count >= 2 && count <= 1000)) return;
  const double ux = ex / len, uy = ey / len;
  const std::uint32_t colour = (StampAlpha(base * 255) << 24) | owner->params.color;
  for (int k = 0; k < static_cast<int>(count); ++k) Stamp(a.dx + k * step * ux, a.dy + k * step * uy, colour, thickness);
}

// Stamps the start point whatever the length, then walks towards b with alpha and size
// interpolated. Thin stretches are stamped more densely: for a length of 10, a step of 3 and a
// start thickness fade of 0.5, the stamps lie at 0, 1.5, 3, 4.5 and 6, and 7.5 is past the limit
// of 7.
void CLightningBranch::RenderFading(const LightningPoint& a, const LightningPoint& b, double base) const {
  const CLightningParams& fx = owner->params;
  const double step = fx.brushPointStep;
  Stamp(a.dx, a.dy, (StampAlpha(base * a.alphaFade * 255) << 24) | fx.color, a.thicknessFade * thickness);
  const double ex = b.dx - a.dx, ey = b.dy - a.dy;
  const double len = std::sqrt(ex * ex + ey * ey);
  const double rem = len - step;
  if (!(rem >= 0) || !(len > 0)) return;
  // At least 0.3 pixel apart, at most a step; for a step under 0.3 the step.
  double inc = step * a.thicknessFade;
  if (!(inc >= 0.3)) inc = 0.3;
  if (inc > step) inc = step;
  const double ux = ex / len, uy = ey / len;
  // As many stamps as a plain segment may have, and a few more.
  constexpr int kMaxStamps = 4096;
  // The first distance needs no test against rem: inc is at most a step, and the segment is at
  // least a step long here.
  double d = inc;
  for (int k = 0; k < kMaxStamps; ++k) {
    const double t = d / len;
    const double alpha = (a.alphaFade + t * (b.alphaFade - a.alphaFade)) * base * 255;
    const double size = (a.thicknessFade + t * (b.thicknessFade - a.thicknessFade)) * thickness;
    Stamp(a.dx + ux * d, a.dy + uy * d, (StampAlpha(alpha) << 24) | fx.color, size);
    d += inc;
    if (d > rem) break;
  }
}

void CLightningBranch::Render(double alpha) {
  // Children are passed the plain alpha, not this product, because their own totalFade already
  // includes this branch's fade.
  const double base = baseAlpha * totalFade * alpha;
  for (size_t i = 1; i < points.size(); ++i) {
    const LightningPoint& a = points[i - 1];
    const LightningPoint& b = points[i];
    // The exact comparison works because points before the fade point hold a stored 1, not a
    // computed one.
    if (a.alphaFade == 1 && b.alphaFade == 1 && a.thicknessFade == 1 && b.thicknessFade == 1)
      RenderPlain(a, b, base);
    else
      RenderFading(a, b, base);
  }
  for (auto& c : attached) c->Render(alpha);
  for (auto& c : detachedChildren) c->Render(alpha);
}

// ---------------------------------------------------------------------------
// Bolt

CLightning::CLightning() = default;
CLightning::~CLightning() = default;

double CLightning::SmallAmplitude() const {
  return harmonicOverride > 0 ? harmonicOverride : params.smallHarmonicAmplitudeMultiplier;
}

// Set params before calling, as the roots read them at once. The noise, the path and pathLength
// must also be ready before the loop, since Generate lays out and displaces the points straight
// away. Roots are added to those already held.
void CLightning::Start(double x1, double y1, double x2, double y2, double override) {
  harmonicOverride = override > 0 ? override : 0;
  noise.Init();
  // Ends that nearly coincide would give a path of almost no length. The differences are under 10
  // here, so adding 10 to both coordinates always leaves a positive distance.
  if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < 10) {
    x2 += 10;
    y2 += 10;
  }
  const vector2f a{static_cast<float>(x1), static_cast<float>(y1)};
  const vector2f b{static_cast<float>(x2), static_cast<float>(y2)};
  // Doubling each end as its own control point keeps the cubic Bezier on the straight line between
  // them.
  path.points = {a, a, b, b};
  path.Build();
  pathLength = path.Length();
  for (int i = 0; i < params.initialBranchCount; ++i) {
    auto root = std::make_unique<CLightningBranch>();
    root->Generate(this, 0);
    roots.push_back(std::move(root));
  }
}

void CLightning::Update(double dt) {
  for (auto it = roots.begin(); it != roots.end();) {
    (*it)->Update(dt);
    // Roots from Start have a life of -1 and do not finish, so this erase acts only if life is
    // changed from outside.
    if ((*it)->finished)
      it = roots.erase(it);
    else
      ++it;
  }
}

void CLightning::Render(double alpha) {
  for (auto& r : roots) r->Render(alpha);
}

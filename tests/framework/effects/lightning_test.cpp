// Lightning bolts: the .lfx loader, lengthened short bolts, calm bolts, tip fades, children, smoothing, seeded replay.
#include "framework/effects/lightning.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "tests/framework/effect_test_support.h"

namespace {

// A calm, plain bolt: no noise, no children, no tip fades, no end pinning.
Attrs CalmLfx() {
  // Every attribute is present because the loader accepts no gaps. Tests change single entries on
  // top of this, so each effect can be looked at on its own.
  Attrs a = {{"brushPointStep", "4"},
             {"childFilterMinLengthChildParentRatio", "0"},
             {"childFilterMinLengthChildRootRatio", "0"},
             {"childFilterMinLengthAbsoluteValue", "0"},
             {"childFilterMinTipFadeAlpha", "0"},
             {"childFilterMinTipFadeThickness", "0"},
             {"detachedChildFilterMinLengthChildRootRatio", "0"},
             {"detachedChildFilterMinLengthAbsoluteValue", "0"},
             {"detachedChildFilterMinTipFadeAlpha", "0"},
             {"detachedChildFilterMinTipFadeThickness", "0"},
             {"childrenMaxGenerations", "0"},
             {"childrenMaxDetachedGenerations", "0"},
             {"childrenProbability", "0"},
             {"childrenProbabilityDecay", "0"},
             {"childrenDetachedProbability", "0"},
             {"childrenDetachedProbabilityDecay", "0"},
             {"childrenMaxCount", "0"},
             {"childrenMaxCountDecay", "0"},
             {"childrenMaxDetachedCount", "0"},
             {"childrenMaxDetachedCountDecay", "0"},
             {"detachedChildrenLengthDecay", "0.5"},
             {"detachedChildrenAngleVariation", "0.1"},
             {"childrenLifeSpanMin", "0.5"},
             {"childrenLifeSpanMax", "1"},
             {"detachedChildrenLifeSpanMin", "0.5"},
             {"detachedChildrenLifeSpanMax", "1"},
             {"smallHarmonicAmplitudeMultiplier", "0"},
             {"bigHarmonicAmplitudeMultiplier", "0"},
             {"bigHarmonicWavelengthMultiplier", "1"},
             {"bigHarmonicSpeedMultiplier", "1"},
             {"smallHarmonicSpeedMultiplier", "1"},
             {"baseAlpha", "1"},
             {"baseAlphaDecay", "0.2"},
             {"thickness", "8"},
             {"thicknessDecay", "0.3"},
             {"stepPerLength", "20"},
             {"smoothPoint1", "0"},
             {"smoothPoint2", "0"},
             {"smoothMaxSmoothing1", "0"},
             {"smoothMaxSmoothing2", "0"},
             {"childSmoothPoint1", "0"},
             {"childSmoothPoint2", "0"},
             {"childSmoothMaxSmoothing1", "0"},
             {"childSmoothMaxSmoothing2", "0"},
             {"branchAppearTime", "0"},
             {"branchDisappearTime", "0.2"},
             {"thicknessFadePoint1", "1"},
             {"thicknessFadeMax", "0.5"},
             {"alphaFadePoint1", "1"},
             {"alphaFadeMax", "0.5"},
             {"colorR", "16"},
             {"colorG", "32"},
             {"colorB", "48"}};
  // Eight names with the suffixes 1 to 4 add 32 entries, such as childGenThickness1, all set to
  // -1. With the 53 above and the two below that makes 87.
  for (const char* run : {"childGenThickness", "childGenBaseAlpha", "childGenProbability", "childGenDetachedProbability",
                          "detachedChildGenThickness", "detachedChildGenBaseAlpha", "detachedChildGenProbability",
                          "detachedChildGenDetachedProbability"})
    for (int g = 1; g <= 4; ++g) a.emplace_back(run + std::to_string(g), "-1");
  a.emplace_back("initialBranchCount", "1");
  a.emplace_back("Tex", "particles\\brush.png");
  return a;
}

// A lively bolt that grows children of every kind.
Attrs LivelyLfx() {
  Attrs a = CalmLfx();
  // With replaces an existing value instead of appending, so the element has no duplicate
  // attributes and stays complete.
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"childrenMaxGenerations", "3"}, {"childrenMaxDetachedGenerations", "2"}, {"childrenProbability", "0.8"},
           {"childrenDetachedProbability", "0.5"}, {"childrenMaxCount", "3"}, {"childrenMaxDetachedCount", "2"},
           {"smallHarmonicAmplitudeMultiplier", "0.1"}, {"bigHarmonicAmplitudeMultiplier", "0.2"},
           {"smoothPoint1", "0.05"}, {"smoothPoint2", "0.2"}, {"smoothMaxSmoothing1", "1"},
           {"smoothMaxSmoothing2", "1"}, {"childSmoothPoint1", "0.1"}, {"childSmoothPoint2", "0.3"},
           {"childSmoothMaxSmoothing1", "1"}, {"childSmoothMaxSmoothing2", "1"}, {"branchAppearTime", "0.1"},
           {"thicknessFadePoint1", "0.6"}, {"alphaFadePoint1", "0.5"}, {"childGenThickness2", "3"}})
    a = With(a, k, v);
  return a;
}

class LightningTest : public EffectTest {
 protected:
  // Loading fails without the brush picture, so it is registered before any test writes an .lfx
  // file.
  LightningTest() { fq->AddTexture("particles\\brush.png", 16, 16); }
  int files = 0;
  // Writes the attributes to a file with a fresh name and hands back the loader's own verdict, so
  // tests can check refusals as well as successes.
  bool Load(const Attrs& attrs, CLightningParams* out) {
    const std::string name = "particles\\l" + std::to_string(files++) + ".lfx";
    fq->AddFile(name, Element("lightningFX", attrs));
    return out->Load(name.c_str());
  }
  // Fills the bolt passed in, because a function that uses ASSERT must return void. Call it before
  // Start, which builds the branches from these parameters.
  void Bolt(const Attrs& attrs, CLightning& bolt) {
    ASSERT_TRUE(Load(attrs, &bolt.params));
  }
};

// Counts the branch itself plus everything below it, attached or detached. maxGeneration is only
// ever raised, so the caller sets its start value and can gather one maximum over many calls.
int CountBranches(const CLightningBranch& b, int* maxGeneration) {
  *maxGeneration = std::max(*maxGeneration, b.generation);
  int n = 1;
  for (const auto& c : b.attached) n += CountBranches(*c, maxGeneration);
  for (const auto& c : b.detachedChildren) n += CountBranches(*c, maxGeneration);
  return n;
}

TEST_F(LightningTest, LoaderNeedsEveryAttributeAndRefusesZeroSteps) {
  const Attrs base = CalmLfx();
  // Guards the loop below: an entry lost from the table would otherwise go untested without
  // notice.
  ASSERT_EQ(base.size(), 87u);
  CLightningParams ok;
  ASSERT_TRUE(Load(base, &ok));
  // 16, 32 and 48 are 0x10, 0x20 and 0x30, packed with red highest and blue lowest.
  EXPECT_EQ(ok.color, 0x102030u);
  EXPECT_EQ(ok.initialBranchCount, 1);
  // The names count from 1 and the array from 0, so index 3 holds childGenThickness4.
  EXPECT_EQ(ok.childGenThickness[3], -1);
  EXPECT_EQ(ok.thickness, 8);
  EXPECT_NE(ok.texture, nullptr);
  for (const auto& [name, value] : base) {
    CLightningParams p;
    EXPECT_FALSE(Load(Without(base, name), &p)) << name;
    // The picture name is free text; only the numeric attributes can be malformed.
    if (name != "Tex") {
      CLightningParams q;
      EXPECT_FALSE(Load(With(base, name, "n/a"), &q)) << name;
    }
  }
  // Lengths are divided by both steps, so zero is refused, and so is a negative step per length. A
  // brush step of 0.1 must still pass, which a check on a value cut to a whole number would fail.
  struct Case { const char* name; const char* value; bool ok; } cases[] = {
      {"brushPointStep", "0", false}, {"stepPerLength", "0", false}, {"stepPerLength", "-3", false},
      {"brushPointStep", "0.1", true}, {"Tex", "particles\\none.png", false}};
  for (const auto& c : cases) {
    CLightningParams p;
    EXPECT_EQ(Load(With(base, c.name, c.value), &p), c.ok) << c.name << "=" << c.value;
  }
  CLightningParams bright;
  ASSERT_TRUE(Load(With(With(base, "colorR", "300"), "colorB", "-1"), &bright));
  // 300 is held at 255 instead of wrapping to 44, and -1 ends up as 255 too, not as 0.
  EXPECT_EQ(bright.color, 0xFF20FFu);
  // All attributes are valid here; the name of the element alone makes the load fail.
  fq->AddFile("particles\\wrong.lfx", Element("lightning", base));
  CLightningParams wrong;
  EXPECT_FALSE(wrong.Load("particles\\wrong.lfx"));
  EXPECT_FALSE(wrong.Load("particles\\absent.lfx"));
  EXPECT_TRUE(fq->log.empty());
}

TEST_F(LightningTest, ShortBoltsAreLengthenedAndKeepFivePoints) {
  CLightning bolt;
  Bolt(CalmLfx(), bolt);
  // This bolt is only 5 px long. Its end is pushed out by 10 in both x and y, from (104, 103) to
  // (114, 113).
  bolt.Start(100, 100, 104, 103, 0);
  EXPECT_EQ(bolt.path.points.back().x, 114);
  EXPECT_EQ(bolt.path.points.back().y, 113);
  ASSERT_EQ(bolt.roots.size(), 1u);
  EXPECT_EQ(bolt.roots[0]->points.size(), 5u);

  // The point count is length / step rounded down, but at least 5: 40 / 20 = 2 becomes 5, 410 / 20
  // = 20.5 becomes 20, and 400 / 7 = 57.1 becomes 57.
  struct Case { double length, step; size_t points; } cases[] = {{40, 20, 5}, {400, 20, 20}, {410, 20, 20}, {400, 7, 57}};
  for (const auto& c : cases) {
    CLightning b;
    Bolt(With(CalmLfx(), "stepPerLength", std::to_string(c.step)), b);
    b.Start(0, 300, c.length, 300, 0);
    ASSERT_EQ(b.roots.size(), 1u);
    const auto& pts = b.roots[0]->points;
    ASSERT_EQ(pts.size(), c.points) << c.length << "/" << c.step;
    EXPECT_EQ(pts.front().position, 0);
    // The last point sits at the full length whatever the rounding did, so the bolt always reaches
    // its target.
    EXPECT_NEAR(pts.back().position, c.length, 1e-3);
    // Spacing is length / count, not length / (count - 1). With 20 points on 400 px the positions
    // run 0, 20 and so on to 360, then jump to 400, so the last piece is twice as long.
    EXPECT_NEAR(pts[1].position, c.length / static_cast<double>(c.points), 1e-3);
    EXPECT_NEAR(pts[0].ny, 1, 1e-9);  // normal of a rightward step points down
  }
}

TEST_F(LightningTest, CalmBoltLiesOnItsLineAndStampsEveryStep) {
  CLightning bolt;
  // Both initial branches follow the same line, as there is no noise to part them; the number of
  // stamps doubles.
  Bolt(With(CalmLfx(), "initialBranchCount", "2"), bolt);
  bolt.Start(100, 200, 500, 200, 0);
  for (int f = 0; f < 10; ++f) bolt.Update(1.0 / 64);
  ASSERT_EQ(bolt.roots.size(), 2u);
  for (const auto& r : bolt.roots) {
    EXPECT_TRUE(r->attached.empty());
    for (const auto& p : r->points) {
      // dx and dy are the displaced position. With both harmonic amplitudes at 0 it has to equal
      // the undisplaced one.
      EXPECT_NEAR(p.dy, 200, 1e-9);
      EXPECT_NEAR(p.dx, p.x, 1e-9);
    }
  }
  bolt.Render(0.5);
  // 20 points: 18 pieces of 20 px (5 stamps each) and a last one of 40 px (10).
  ASSERT_EQ(fq->quads.size(), 2u * (18 * 5 + 10));
  const Quad& q = fq->quads[0];
  // A stamp is a square of the thickness 8 centred on the point plus half a pixel, so its left
  // edge is 4 before 100.5.
  EXPECT_FLOAT_EQ(q.v[0].x, 100.5f - 4);
  EXPECT_FLOAT_EQ(q.v[2].y, 200.5f + 4);
  // Render's factor of 0.5 gives 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(q.v[0].col, (128u << 24) | 0x102030u);
  EXPECT_EQ(q.blend, 0);
  // The next stamp lies one brush step of 4 px further along.
  EXPECT_FLOAT_EQ(fq->quads[1].v[0].x, 104.5f - 4);

  // A piece shorter than two brush steps draws no stamp.
  fq->quads.clear();
  CLightning tight;
  Bolt(With(CalmLfx(), "brushPointStep", "11"), tight);
  tight.Start(100, 200, 500, 200, 0);
  tight.Update(1.0 / 64);
  tight.Render(1);
  EXPECT_EQ(fq->quads.size(), 3u);  // only the last, 40 px piece: 3 stamps

  // A bright file's stamps stay fully opaque rather than wrapping.
  fq->quads.clear();
  CLightning bright;
  // Base alpha 3 comes to 765, which would leave 253 in eight bits if it were not limited to 255.
  Bolt(With(CalmLfx(), "baseAlpha", "3"), bright);
  bright.Start(100, 200, 500, 200, 0);
  bright.Update(1.0 / 64);
  bright.Render(1);
  ASSERT_FALSE(fq->quads.empty());
  EXPECT_EQ(fq->quads[0].v[0].col >> 24, 255u);
}

TEST_F(LightningTest, TipFadesDrawFadingStampsTowardsTheEnd) {
  CLightning bolt;
  Bolt(With(With(CalmLfx(), "alphaFadePoint1", "0.5"), "thicknessFadePoint1", "0.5"), bolt);
  bolt.Start(0, 100, 400, 100, 0);
  bolt.Update(1.0 / 64);
  const auto& pts = bolt.roots[0]->points;
  // Point 5 is at 100 of 400 px, a quarter of the way and before the fade begins at 0.5, so it
  // keeps its full value. From there both fades sink to 0.5 at the tip.
  EXPECT_EQ(pts[5].alphaFade, 1);
  EXPECT_NEAR(pts.back().alphaFade, 0.5, 1e-9);
  EXPECT_NEAR(pts.back().thicknessFade, 0.5, 1e-9);
  bolt.Render(1);
  // The last stamp is smaller and dimmer than the first.
  const Quad& first = fq->quads.front();
  const Quad& last = fq->quads.back();
  EXPECT_LT(last.v[1].x - last.v[0].x, first.v[1].x - first.v[0].x);
  EXPECT_LT(last.v[0].col >> 24, first.v[0].col >> 24);
  // The tip is dimmed but still drawn, since the fade ends at 0.5 and not at zero.
  EXPECT_GT(last.v[0].col >> 24, 0u);
}

TEST_F(LightningTest, ChildrenKeepToTheirGenerationsBudgetsAndFades) {
  {
    // No attached generation allowed: never an attached child.
    CLightning bolt;
    // The generation limits of 0 have to win even over a probability of 25.
    Bolt(With(With(With(LivelyLfx(), "childrenMaxGenerations", "0"), "childrenMaxDetachedGenerations", "0"),
              "childrenProbability", "25"),
         bolt);
    bolt.Start(100, 300, 900, 300, 0);
    for (int f = 0; f < 200; ++f) bolt.Update(1.0 / 64);
    EXPECT_TRUE(bolt.roots[0]->attached.empty());
    EXPECT_TRUE(bolt.roots[0]->detachedChildren.empty());
  }
  CLightning bolt;
  Bolt(With(LivelyLfx(), "childrenProbability", "25"), bolt);  // a try every frame
  bolt.Start(100, 300, 900, 300, 0);
  int most = 0, maxGen = 0, sawChildren = 0;
  bool sawGrandchild = false, sawDetached = false;
  // A std::function rather than a plain lambda, because the check calls itself for every child by
  // name. It captures by reference, so the flags gather over all frames.
  std::function<void(const CLightningBranch&)> check = [&](const CLightningBranch& b) {
    for (const auto& c : b.attached) {
      // Fades multiply down the tree: an own fade of 0.5 under a parent at 0.8 gives 0.4, so a
      // child never outshines a fading parent.
      EXPECT_NEAR(c->totalFade, c->ownFade * b.totalFade, 1e-12);
      EXPECT_EQ(c->generation, b.generation + 1);
      sawGrandchild |= c->generation >= 2;
      // Attached children begin and end on their parent's points.
      EXPECT_NEAR(c->points.front().dx, b.points[static_cast<size_t>(c->startIndex)].dx, 1e-6);
      // startIndex and endIndex refer to the parent's points, and the displaced positions are
      // compared, so the child has to move along with its parent.
      EXPECT_NEAR(c->points.back().dx, b.points[static_cast<size_t>(c->endIndex)].dx, 1e-6);
      check(*c);
    }
    for (const auto& c : b.detachedChildren) {
      sawDetached = true;
      // -1 marks a branch whose far end is not tied to any point of its parent.
      EXPECT_EQ(c->endIndex, -1);
      // The length decay of 0.5 halves the length with each detached generation.
      EXPECT_NEAR(c->length, 0.5 * b.length, 1e-9);
      check(*c);
    }
  };
  // Children come and go within about a second, so the limits are checked after every frame and
  // not only at the end.
  for (int f = 0; f < 300; ++f) {
    bolt.Update(1.0 / 64);
    const CLightningBranch& root = *bolt.roots[0];
    most = std::max(most, static_cast<int>(root.attached.size()));
    EXPECT_LE(root.attached.size(), 3u);
    EXPECT_LE(root.detachedChildren.size(), 2u);
    // Adds 1 for each frame in which the root has any child, and raises maxGen in the same walk.
    sawChildren += CountBranches(root, &maxGen) > 1;
    check(root);
  }
  EXPECT_LE(maxGen, 3);
  EXPECT_GT(sawChildren, 0);
  EXPECT_TRUE(sawGrandchild);
  EXPECT_TRUE(sawDetached);
  // The cap of 3 must actually be reached; otherwise the limits above could pass just because few
  // children grew.
  EXPECT_EQ(most, 3);
}

TEST_F(LightningTest, OutOfRangeSmoothingFractionsStayInsideTheBranch) {
  CLightning bolt;
  // Smoothing points are fractions of a branch's length. 3, 7 and -2 lie outside 0 to 1 and would
  // lead to points beyond the ends of the branch if they were used without limits.
  Bolt(With(With(With(LivelyLfx(), "smoothPoint1", "3"), "smoothPoint2", "7"), "childSmoothPoint2", "-2"), bolt);
  bolt.Start(0, 100, 300, 100, 0);
  for (int f = 0; f < 50; ++f) bolt.Update(1.0 / 64);
  // With both points held at the far end and full smoothing from the lively set, the factor is 0
  // at every point and the noise moves none of them.
  for (const auto& p : bolt.roots[0]->points) EXPECT_EQ(p.factor, 0);  // pinned all along
}

TEST_F(LightningTest, OneSeedDrawsTheSameBoltEveryTime) {
  auto draw = [&](std::uint32_t seed) {
    // Seeded before the bolt is created and started, so every random draw of its life comes from
    // the same sequence.
    fq->Random_Seed(static_cast<int>(seed));
    fq->quads.clear();
    CLightning bolt;
    Bolt(LivelyLfx(), bolt);
    bolt.Start(120, 400, 880, 260, 0);
    for (int f = 0; f < 40; ++f) bolt.Update(1.0 / 64);
    bolt.Render(1);
    // FNV-1a over the drawn quads.
    std::uint64_t h = 1469598103934665603ull;
    for (const Quad& q : fq->quads) {
      unsigned char bytes[sizeof(Quad)];
      // Hashes the raw bytes, so the coordinates must match bit for bit, not just nearly.
      std::memcpy(bytes, &q, sizeof bytes);
      for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return std::make_pair(fq->quads.size(), h);
  };
  const auto a = draw(2024);
  EXPECT_EQ(a, draw(2024));
  // Only the hashes are compared here, as two different bolts may well have the same number of
  // quads.
  EXPECT_NE(a.second, draw(2025).second);
  // Two empty drawings would also compare equal, so the bolt has to have drawn something.
  EXPECT_GT(a.first, 0u);
}

}  // namespace

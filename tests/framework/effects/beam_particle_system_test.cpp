// The beam particle system: the .psb and .cpsparam loaders, the centre, beams growing and changing colour, the cap.
#include "framework/effects/beam_particle_system.h"

#include <cmath>

#include "framework/effects/bps_param.h"
#include "framework/effects/cps_param.h"
#include "tests/framework/effect_test_support.h"

namespace {

// Each Min equals its Max and the spread and variations are 0, so random draws have only one
// outcome and the tests can assert exact positions and colours. Emission of 64 a second gives one
// beam for a step of 1/64.
const Attrs kPsb = {
    {"Tx", "5"}, {"Ty", "6"}, {"Lifetime", "-1"}, {"ParticleLifeMin", "2"}, {"ParticleLifeMax", "2"},
    {"Direction", "0"}, {"Spread", "0"}, {"BeamWidthMin", "4"}, {"BeamWidthMax", "4"}, {"BeamLengthMin", "20"},
    {"BeamLengthMax", "20"}, {"SpawnRadiusMin", "10"}, {"SpawnRadiusMax", "10"}, {"BeamEndWidenMin", "2"},
    {"BeamEndWidenMax", "2"}, {"BeamLScaleMin", "1"}, {"BeamLScaleMax", "1"}, {"BeamWScaleMin", "1"},
    {"BeamWScaleMax", "1"}, {"AppearingInterval", "0"}, {"StartRotVelMin", "0"}, {"StartRotVelMax", "0"},
    {"RotAccelMin", "0"}, {"RotAccelMax", "0"}, {"ColorVar", "0"}, {"AlphaVar", "0"}, {"ColorStartR", "1"},
    {"ColorStartG", "0.5"}, {"ColorStartB", "0"}, {"ColorStartA", "1"}, {"ColorEndR", "0"}, {"ColorEndG", "0.5"},
    {"ColorEndB", "1"}, {"ColorEndA", "0.5"}, {"BlendMode", "5"}, {"nEmission", "64"}, {"Tex", "particles\\ray.png"}};

// The four optional entries have values unlike their defaults (3, 4, 7 and 8 against 0 and 2), so
// a loader that ignored them would be noticed.
const Attrs kCps = {
    {"Lifetime", "1"}, {"ParticleLifeMin", "1"}, {"ParticleLifeMax", "2"}, {"Direction", "0"}, {"Spread", "1"},
    {"SpeedMin", "1"}, {"SpeedMax", "2"}, {"GravityMin", "0"}, {"GravityMax", "0"}, {"RadialAccelMin", "0"},
    {"RadialAccelMax", "0"}, {"TangentialAccelMin", "0"}, {"TangentialAccelMax", "0"}, {"InitialDistMin", "3"},
    {"InitialDistMax", "4"}, {"OriginXAmplitude", "7"}, {"OriginYAmplitude", "8"}, {"ScaleStart", "1"},
    {"ScaleEnd", "1"}, {"ScaleVar", "0"}, {"SpinStart", "0"}, {"SpinEnd", "0"}, {"SpinVar", "0"},
    {"AlphaMultiplierStart", "1"}, {"AlphaMultiplierEnd", "0"}, {"AlphaVar", "0"}, {"nEmission", "9"},
    {"bRelative", "1"}, {"bAlwaysMoveParticles", "1"}};

class BeamTest : public EffectTest {
 protected:
  // The .psb loader fails without its picture, so the texture must exist before any file is
  // loaded.
  BeamTest() { fq->AddTexture("particles\\ray.png", 64, 16); }
  // Gives every written file a new name, so the resource cache cannot answer with the parameters
  // of an earlier load.
  int files = 0;
  BpsParam* LoadPsb(const Attrs& attrs) {
    const std::string name = "particles\\b" + std::to_string(files++) + ".psb";
    fq->AddFile(name, Element("ps", attrs));
    return rm.GetBpsParam(name.c_str());
  }
  CpsParam* LoadCps(const Attrs& attrs) {
    const std::string name = "particles\\c" + std::to_string(files++) + ".cpsparam";
    fq->AddFile(name, Element("ps", attrs));
    return rm.GetCpsParam(name.c_str());
  }
  // Obtained from rm and not deleted here. rm belongs to the base fixture, so it outlives the
  // beams that use the parameters.
  BpsParam* param = nullptr;
  CBeamParticleSystem beams;
  // A failed ASSERT returns from this helper only, not from the calling test. Binding again within
  // one test initialises the system anew, centre included.
  void Bind(const Attrs& attrs) {
    param = LoadPsb(attrs);
    ASSERT_NE(param, nullptr);
    beams.Init(param);
  }
  // Head of the live list. There must be at least one live beam, so the tests assert the count
  // before they call it.
  const BeamParticle& First() { return beams.pool[beams.pool.First()]; }
};

TEST_F(BeamTest, PsbLoaderRequiresAllButTheCentre) {
  for (const auto& [name, value] : kPsb) {
    BpsParam* p = LoadPsb(Without(kPsb, name));
    if (name == "Tx" || name == "Ty") {
      ASSERT_NE(p, nullptr) << name;
      // A missing centre coordinate is no error and reads as 0.
      EXPECT_EQ(name == "Tx" ? p->Tx : p->Ty, 0.0f);
      continue;
    }
    EXPECT_EQ(p, nullptr) << name;
    // Any text is a possible file name, so the malformed number check makes sense only for the
    // other attributes.
    if (name != "Tex") {
      EXPECT_EQ(LoadPsb(With(kPsb, name, "x1")), nullptr) << name;
    }
  }
  BpsParam* p = LoadPsb(kPsb);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Tx, 5.0f);
  EXPECT_EQ(p->BlendMode, 5);
  EXPECT_EQ(p->nEmission, 64);
  EXPECT_FLOAT_EQ(p->ColorEndA, 0.5f);
  // A well-formed file still fails when its picture cannot be found.
  EXPECT_EQ(LoadPsb(With(kPsb, "Tex", "particles\\none.png")), nullptr);
  EXPECT_EQ(rm.GetBpsParam("particles\\absent.psb"), nullptr);
  EXPECT_TRUE(fq->log.empty());  // beam files fail silently
}

TEST_F(BeamTest, CpsLoaderReadsItsTableWithoutATexture) {
  for (const auto& [name, value] : kCps) {
    CpsParam* p = LoadCps(Without(kCps, name));
    // Prefixes cover both InitialDist entries and the two amplitudes; everything else in the table
    // is required.
    const bool optional = name.starts_with("InitialDist") || name.starts_with("OriginXA") || name.starts_with("OriginYA");
    if (!optional) {
      EXPECT_EQ(p, nullptr) << name;
      EXPECT_EQ(LoadCps(With(kCps, name, "?")), nullptr) << name;
      continue;
    }
    ASSERT_NE(p, nullptr) << name;
    // Missing amplitudes default to 2, missing initial distances to 0.
    const float def = name.starts_with("Origin") ? 2.0f : 0.0f;
    const float got = name == "InitialDistMin" ? p->InitialDistMin
                      : name == "InitialDistMax" ? p->InitialDistMax
                      : name == "OriginXAmplitude" ? p->OriginXAmplitude
                                                   : p->OriginYAmplitude;
    EXPECT_EQ(got, def) << name;
  }
  CpsParam* p = LoadCps(kCps);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nEmission, 9);
  EXPECT_EQ(p->bAlwaysMoveParticles, 1);
  EXPECT_EQ(p->OriginYAmplitude, 8.0f);
  EXPECT_EQ(p->AlphaMultiplierStart, 1.0f);
  EXPECT_EQ(rm.GetCpsParam("particles\\none.cpsparam"), nullptr);
}

TEST_F(BeamTest, CentreFollowsFileFireAtAndTheOwner) {
  Bind(Without(Without(kPsb, "Tx"), "Ty"));
  EXPECT_EQ(beams.centreX, 0);
  EXPECT_EQ(beams.centreY, 0);
  Bind(kPsb);
  EXPECT_EQ(beams.centreX, 5);
  // A position given here replaces the centre from the file.
  beams.FireAt(100, 100);
  EXPECT_EQ(beams.centreX, 100);
  beams.Update(1.0f / 64);
  // Ends emission but keeps the living beams. Without it each later Update would add more beams
  // and the count of 1 would not hold.
  beams.Stop(false);
  ASSERT_EQ(beams.count, 1);
  beams.Render(1.0);
  ASSERT_EQ(fq->quads.size(), 1u);
  // Angle 0: inner end 10 px right of the centre, outer end 20 px further,
  // half widths 2 and 4 across.
  const float xs[4] = {110, 130, 130, 110}, ys[4] = {98, 96, 104, 102};
  const Quad& q = fq->quads[0];
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(q.v[c].x, xs[c], 1e-4) << c;
    EXPECT_NEAR(q.v[c].y, ys[c], 1e-4) << c;
  }
  // BlendMode 5 from the file reaches the quad as blend 1.
  EXPECT_EQ(q.blend, 1);
  EXPECT_EQ(q.v[1].tx, 1.0f);
  EXPECT_EQ(q.v[3].ty, 1.0f);
  // Moving the centre carries the beam.
  beams.centreX = 200;
  beams.Render(1.0);
  EXPECT_NEAR(fq->quads.back().v[0].x, 210, 1e-4);
  // Angles grow anticlockwise: a quarter turn points up the screen.
  beams.pool[beams.pool.First()].angle = static_cast<float>(M_PI / 2);
  beams.Render(1.0);
  EXPECT_NEAR(fq->quads.back().v[1].y, 100 - 30, 1e-4);
}

TEST_F(BeamTest, BeamsAppearGrowAndChangeColour) {
  // An interval of 0.5 is a share of the life: 0.5 * 2 s gives an appearing time of 1 s. A length
  // scale of 2 takes the beam from 20 to 40 px over its life.
  Bind(With(With(With(kPsb, "AppearingInterval", "0.5"), "BeamLScaleMin", "2"), "BeamLScaleMax", "2"));
  beams.FireAt(0, 0);
  beams.Update(1.0f / 64);
  beams.Stop(false);
  ASSERT_EQ(beams.count, 1);
  EXPECT_EQ(First().a, 0);  // appearing beams start invisible
  EXPECT_EQ(First().appearTime, 1.0f);
  beams.Update(0.5f);
  EXPECT_NEAR(First().a, 0.5, 1e-5);
  beams.Update(0.5f);
  EXPECT_NEAR(First().a, 1, 1e-5);
  beams.Update(0.5f);  // half-way from the start alpha to ColorEndA
  // Alpha runs from 1 at age 1 to 0.5 at age 2, so at age 1.5 it is 0.75. Red and blue run over
  // the whole life instead: 1.5 / 2 = 0.75 of the way.
  EXPECT_NEAR(First().a, 0.75, 1e-5);
  EXPECT_NEAR(First().r, 0.25, 1e-5);  // 1 -> 0 over the life
  EXPECT_NEAR(First().b, 0.75, 1e-5);
  // Stops just short of the 2 s life, so the length can be read before the beam is removed.
  beams.Update(0.49f);
  EXPECT_NEAR(First().length, 20 + 20 * 1.99 / 2, 0.01);  // on its way to twice as long
  beams.Update(0.01f);
  // Finished means both that emission has stopped and that no beam is left.
  EXPECT_TRUE(beams.IsFinished());
}

TEST_F(BeamTest, ZeroAppearingIntervalAndOutOfRangeColoursStayDrawable) {
  Bind(With(With(kPsb, "ColorStartA", "4"), "ColorEndA", "4"));
  beams.FireAt(0, 0);
  beams.Update(1.0f / 64);
  // Puts the beam back at age 0, where dividing the age by an appearing time of 0 would be 0 / 0
  // and give NaN.
  beams.pool[beams.pool.First()].age = 0;
  beams.Update(0);  // at its birth instant, inside a zero appearing time
  ASSERT_EQ(beams.count, 1);
  // The stored alpha keeps its value above 1; the limit is applied when drawing. Unclamped, 4 *
  // 255 = 1020 would not fit the 8 alpha bits.
  EXPECT_EQ(First().a, 4.0f);
  beams.Render(1.0);
  ASSERT_FALSE(fq->quads.empty());
  EXPECT_EQ(fq->quads[0].v[0].col >> 24, 255u);
}

TEST_F(BeamTest, EmissionCapAndLifetime) {
  Bind(With(With(kPsb, "nEmission", "500000"), "Lifetime", "0.5"));
  beams.Fire();
  beams.Update(0.25f);
  // 500000 a second asks for 125000 beams in this step; the system holds at most 1500.
  EXPECT_EQ(beams.count, 1500);
  beams.Update(0.25f);
  EXPECT_EQ(beams.count, 1500);
  // Two steps of 0.25 reach the lifetime of 0.5 and end emission, but beams that live 2 s remain,
  // so the system is not finished yet.
  EXPECT_EQ(beams.age, CBeamParticleSystem::kStopped);
  EXPECT_FALSE(beams.IsFinished());
  // Unlike Stop(false), this drops the living beams at once.
  beams.Stop(true);
  EXPECT_TRUE(beams.IsFinished());
}

}  // namespace

// The particle system: the .psi loader, emission and its cap, the moving emitter, motion, fades, quads, seeded replay.
#include "framework/effects/particle_system.h"

#include <cmath>

#include "framework/effects/ps_param.h"
#include "tests/framework/effect_test_support.h"

namespace {

// Every random range collapsed, so each particle is predictable.
const Attrs kPsi = {
    {"Lifetime", "-1"}, {"ParticleLifeMin", "10"}, {"ParticleLifeMax", "10"}, {"Direction", "0"},
    {"Spread", "0"}, {"SpeedMin", "0"}, {"SpeedMax", "0"}, {"GravityMin", "0"}, {"GravityMax", "0"},
    {"RadialAccelMin", "0"}, {"RadialAccelMax", "0"}, {"TangentialAccelMin", "0"}, {"TangentialAccelMax", "0"},
    {"InitialDistMin", "0"}, {"InitialDistMax", "0"}, {"FadeIn", "0"}, {"FadeOut", "0"},
    {"OriginXAmplitude", "0"}, {"OriginYAmplitude", "0"}, {"SizeStart", "1"}, {"SizeEnd", "1"},
    {"SizeVar", "0"}, {"SpinStart", "0"}, {"SpinEnd", "0"}, {"SpinVar", "0"}, {"ColorVar", "0"},
    {"AlphaVar", "0"}, {"ColorStartR", "1"}, {"ColorStartG", "0.5"}, {"ColorStartB", "0.25"},
    {"ColorStartA", "1"}, {"ColorEndR", "1"}, {"ColorEndG", "0.5"}, {"ColorEndB", "0.25"}, {"ColorEndA", "1"},
    {"BlendMode", "6"}, {"ParticleHotX", "8"}, {"ParticleHotY", "4"}, {"ParticleWidth", "16"},
    {"ParticleHeight", "8"}, {"nEmission", "64"}, {"bRelative", "0"}, {"bRandomAngle", "0"},
    {"Tex", "particles\\spark.png"}};

// The fixture registers the sprite texture, and Bind writes an attribute set out as a .psi record,
// loads it through the resource manager and hands it to ps. The system reads the record through
// the pointer while it runs, so tests can change a field such as FadeIn on param between updates
// and see the effect without another Init.
class ParticleTest : public EffectTest {
 protected:
  // The sprite covers 32 x 16 of a 64 x 32 texture, so its texture coordinates end at 0.5 both
  // ways.
  ParticleTest() { fq->AddTexture("particles\\spark.png", 32, 16, 64, 32); }

  // Returns null when the loader rejects the record; callers that go on to use it must check
  // first.
  PsParam* Load(const Attrs& attrs, const char* name = "particles\\t.psi") {
    fq->AddFile(name, Element("ps", attrs));
    return rm.GetPsParam(name);
  }
  PsParam* param = nullptr;
  CParticleSystem ps;
  // ASSERT_NE needs a void function, and on failure it leaves only this helper: the test body
  // still runs on with a null param.
  void Bind(const Attrs& attrs) {
    param = Load(attrs);
    ASSERT_NE(param, nullptr);
    ps.Init(param);
  }
};

TEST_F(ParticleTest, LoaderRequiresItsRealsAndTexAndDefaultsTheRest) {
  // For these attributes there is no default: leaving out a single one makes the whole record fail
  // to load.
  const char* required[] = {"Lifetime", "ParticleLifeMin", "ParticleLifeMax", "Direction", "Spread", "SpeedMin",
                            "SpeedMax", "GravityMin", "GravityMax", "RadialAccelMin", "RadialAccelMax",
                            "TangentialAccelMin", "TangentialAccelMax", "SizeStart", "SizeEnd", "SizeVar",
                            "SpinStart", "SpinEnd", "SpinVar", "ColorVar", "AlphaVar", "ColorStartR",
                            "ColorStartG", "ColorStartB", "ColorStartA", "ColorEndR", "ColorEndG", "ColorEndB",
                            "ColorEndA", "Tex"};
  int n = 0;
  for (const char* name : required) {
    const std::string file = "particles\\missing" + std::to_string(n++) + ".psi";
    EXPECT_EQ(Load(Without(kPsi, name), file.c_str()), nullptr) << name;
    // Tex is text, so "abc" is not malformed there; a name that matches no texture is checked in
    // the next test.
    if (std::string(name) != "Tex") {
      const std::string bad = file + "x";
      EXPECT_EQ(Load(With(kPsi, name, "abc"), bad.c_str()), nullptr) << name;
    }
  }
  struct Opt { const char* name; float PsParam::*field; float def; } optional[] = {
      {"InitialDistMin", &PsParam::InitialDistMin, 0}, {"InitialDistMax", &PsParam::InitialDistMax, 0},
      {"FadeIn", &PsParam::FadeIn, 0}, {"FadeOut", &PsParam::FadeOut, 0},
      {"OriginXAmplitude", &PsParam::OriginXAmplitude, 2}, {"OriginYAmplitude", &PsParam::OriginYAmplitude, 2}};
  // Pointers to members let one loop check the fields. The origin amplitudes default to 2 while
  // kPsi sets them to 0, so a default cannot be mistaken for the loaded value.
  for (const auto& o : optional) {
    const std::string file = std::string("particles\\opt_") + o.name + ".psi";
    PsParam* p = Load(Without(kPsi, o.name), file.c_str());
    ASSERT_NE(p, nullptr) << o.name;
    EXPECT_EQ(p->*o.field, o.def) << o.name;
    // A malformed optional value also takes the default.
    PsParam* q = Load(With(kPsi, o.name, "zz"), (file + "bad").c_str());
    ASSERT_NE(q, nullptr) << o.name;
    EXPECT_EQ(q->*o.field, o.def) << o.name;
  }
  // Integers are lenient, unlike the required reals: a missing or unparsable one becomes 0 and the
  // record still loads. The kPsi values are all non-zero, so a 0 proves the fallback.
  struct Int { const char* name; int PsParam::*field; int value; } ints[] = {
      {"BlendMode", &PsParam::BlendMode, 6}, {"ParticleHotX", &PsParam::ParticleHotX, 8},
      {"ParticleHotY", &PsParam::ParticleHotY, 4}, {"ParticleWidth", &PsParam::ParticleWidth, 16},
      {"ParticleHeight", &PsParam::ParticleHeight, 8}, {"nEmission", &PsParam::nEmission, 64}};
  PsParam* full = Load(kPsi, "particles\\full.psi");
  ASSERT_NE(full, nullptr);
  for (const auto& i : ints) {
    EXPECT_EQ(full->*i.field, i.value) << i.name;
    PsParam* gone = Load(Without(kPsi, i.name), (std::string("particles\\int_") + i.name).c_str());
    ASSERT_NE(gone, nullptr) << i.name;
    EXPECT_EQ(gone->*i.field, 0) << i.name;
    PsParam* bad = Load(With(kPsi, i.name, "q1"), (std::string("particles\\intbad_") + i.name).c_str());
    ASSERT_NE(bad, nullptr) << i.name;
    EXPECT_EQ(bad->*i.field, 0) << i.name;
  }
  EXPECT_EQ(full->Tex, "particles\\spark.png");
  ASSERT_NE(full->texture, nullptr);
  EXPECT_FLOAT_EQ(full->ColorStartG, 0.5f);
  // The rejections above are silent, including the one for an absent Tex attribute.
  EXPECT_EQ(fq->log.size(), 0u);
}

TEST_F(ParticleTest, LoaderFailuresAndTheirMessages) {
  EXPECT_EQ(rm.GetPsParam("particles\\none.psi"), nullptr);
  ASSERT_EQ(fq->log.size(), 1u);
  EXPECT_NE(fq->log[0].find("Cannot find particle"), std::string::npos);
  EXPECT_NE(fq->log[0].find("particles\\none.psi"), std::string::npos);

  // A Tex that is present but unknown does get logged, and the message names the picture.
  EXPECT_EQ(Load(With(kPsi, "Tex", "particles\\gone.png"), "particles\\notex.psi"), nullptr);
  ASSERT_EQ(fq->log.size(), 2u);
  EXPECT_NE(fq->log[1].find("Cannot find texture for particle"), std::string::npos);
  EXPECT_NE(fq->log[1].find("particles\\gone.png"), std::string::npos);

  // The tag is never closed, so this exercises broken markup; the next case is well formed but
  // holds no "ps" element.
  fq->AddFile("particles\\bad.psi", "<ps Lifetime=\"1\"");
  EXPECT_EQ(rm.GetPsParam("particles\\bad.psi"), nullptr);
  fq->AddFile("particles\\other.psi", "<other/>" + Element("notps", kPsi));
  EXPECT_EQ(rm.GetPsParam("particles\\other.psi"), nullptr);
  EXPECT_EQ(fq->log.size(), 2u);  // silent failures
  // The record is the first "ps" element, even after other elements.
  fq->AddFile("particles\\late.psi", "<x/>" + Element("ps", kPsi));
  EXPECT_NE(rm.GetPsParam("particles\\late.psi"), nullptr);
}

TEST_F(ParticleTest, EmissionCarriesFractionsAndEndsAfterTheLifetime) {
  Bind(With(kPsi, "nEmission", "10"));
  ps.FireAt(0, 0);
  EXPECT_EQ(ps.age, CParticleSystem::kEndless);
  // At 10 per second a 0.016 s frame is worth 0.16 of a particle. Six frames add up to 0.96 and
  // give none; the seventh reaches 1.12, which gives one. Dropping the fraction each frame would
  // mean never emitting at this rate.
  for (int frame = 1; frame <= 6; ++frame) {
    ps.Update(0.016f);
    EXPECT_EQ(ps.count, 0) << frame;
  }
  ps.Update(0.016f);
  EXPECT_EQ(ps.count, 1);
  EXPECT_EQ(ps.age, CParticleSystem::kEndless);

  param->Lifetime = 1;
  param->nEmission = 100;
  ps.Init(param);
  ps.FireAt(0, 0);
  // At 100 per second, 0.3 s gives 30. The fourth update passes the 1 s lifetime, so only its
  // first 0.1 s emits, adding 10. The tolerance of 1 absorbs float rounding in the carried
  // fraction.
  const int counts[4] = {30, 60, 90, 100};  // 0.3, 0.3, 0.3 and the last 0.1 s
  for (int update = 0; update < 4; ++update) {
    EXPECT_NE(ps.age, CParticleSystem::kStopped) << update;
    ps.Update(0.3f);
    EXPECT_NEAR(ps.count, counts[update], 1) << update;
  }
  EXPECT_EQ(ps.age, CParticleSystem::kStopped);
  // Stopped means no more births; finished also requires that the last live particle has died.
  EXPECT_FALSE(ps.IsFinished());
  // 40 updates of 0.3 s make 12 s, longer than the 10 s each particle lives.
  for (int i = 0; i < 40; ++i) ps.Update(0.3f);
  EXPECT_EQ(ps.count, 0);
  EXPECT_TRUE(ps.IsFinished());
}

TEST_F(ParticleTest, NoMoreThan1500LiveParticles) {
  Bind(With(kPsi, "nEmission", "1000000"));
  ps.FireAt(10, 10);
  // This frame is due 100000 particles, far beyond the cap; the surplus is not born.
  ps.Update(0.1f);
  EXPECT_EQ(ps.count, 1500);
  EXPECT_EQ(ps.pool.Count(), 1500u);
  ps.Update(0.1f);
  EXPECT_EQ(ps.count, 1500);
  ps.Render(1.0);
  EXPECT_EQ(fq->quads.size(), 1500u);
  // Passing true discards the live particles at once, while Stop(false) in the later tests ends
  // emission and lets them live on.
  ps.Stop(true);
  EXPECT_TRUE(ps.IsFinished());
  EXPECT_EQ(ps.pool.Count(), 0u);
}

TEST_F(ParticleTest, MovingTheEmitter) {
  Bind(With(kPsi, "nEmission", "640"));
  // Stopped: the move is a jump, and Fire starts everything at the new place.
  ps.MoveTo(100, 50, false);
  ps.Fire();
  // 640 per second over 1/64 s is exactly 10, and 1/64 has no rounding error in binary, so the
  // counts can be compared exactly.
  ps.Update(1.0f / 64);
  ASSERT_EQ(ps.count, 10);
  for (auto i = ps.pool.First(); i != ps.pool.End(); i = ps.pool.Next(i)) {
    EXPECT_FLOAT_EQ(ps.pool[i].x, 100);
    EXPECT_FLOAT_EQ(ps.pool[i].y, 50);
  }
  // Emitting: this frame's particles spread along the old-to-new segment.
  ps.MoveTo(200, 50, false);
  ps.Update(1.0f / 64);
  ASSERT_EQ(ps.count, 20);
  int spread = 0;
  for (auto i = ps.pool.First(); i != ps.pool.End(); i = ps.pool.Next(i)) {
    const Particle& p = ps.pool[i];
    if (p.age > 1.5f / 64) {
      EXPECT_FLOAT_EQ(p.x, 100);  // the first frame's ones stayed
      continue;
    }
    EXPECT_GE(p.x, 100);
    EXPECT_LE(p.x, 200);
    // Counts births well inside the segment; if they all landed on one end, the range checks above
    // would still pass.
    spread += p.x > 101 && p.x < 199;
  }
  EXPECT_GT(spread, 0);
  // Carrying the particles shifts every one rigidly.
  std::vector<std::pair<float, float>> before;
  for (auto i = ps.pool.First(); i != ps.pool.End(); i = ps.pool.Next(i))
    before.emplace_back(ps.pool[i].x, ps.pool[i].y);
  // The emitter goes from (200, 50) to (230, 10), so each particle must shift by (30, -40). The
  // comparison pairs particles by pool order, which the move must keep.
  ps.MoveTo(230, 10, true);
  size_t k = 0;
  for (auto i = ps.pool.First(); i != ps.pool.End(); i = ps.pool.Next(i), ++k) {
    EXPECT_FLOAT_EQ(ps.pool[i].x, before[k].first + 30);
    EXPECT_FLOAT_EQ(ps.pool[i].y, before[k].second - 40);
  }
  EXPECT_EQ(ps.curX, 230);
  // The previous position moves along too, leaving no old-to-new segment to spread the next births
  // over.
  EXPECT_EQ(ps.prevX, 230);
}

TEST_F(ParticleTest, MotionLaws) {
  // One particle a frame, thrown right (Direction pi/2) at 100 px/s,
  // falling at 64 px/s^2, with a radial push away from the emitter.
  Bind(With(With(With(With(With(kPsi, "SpeedMin", "100"), "SpeedMax", "100"), "Direction", "1.5707963"),
                 "GravityMin", "64"),
            "GravityMax", "64"));
  param->nEmission = 64;
  ps.FireAt(0, 0);
  ps.Update(1.0f / 64);
  // Ending emission keeps this one particle alone in the pool, so the references to it below stay
  // usable across updates.
  ps.Stop(false);
  ASSERT_EQ(ps.count, 1);
  const Particle& p = ps.pool[ps.pool.First()];
  EXPECT_NEAR(p.vx, 100, 1e-3);
  EXPECT_NEAR(p.vy, 0, 1e-3);
  // Velocity is updated before position: vy becomes 64 * 0.5 = 32, and y then moves 32 * 0.5 = 16.
  // Moving with the old velocity would leave y at 0.
  ps.Update(0.5f);
  EXPECT_NEAR(p.vy, 32, 1e-3);
  EXPECT_NEAR(p.x, 50, 1e-2);
  EXPECT_NEAR(p.y, 16, 1e-2);
  // Radial acceleration pushes along the emitter-to-particle direction.
  param->RadialAccelMin = param->RadialAccelMax = 0;
  Particle& q = ps.pool[ps.pool.First()];
  q.radialAccel = 10;
  q.gravity = 0;
  q.vx = q.vy = 0;
  // (30, 40) is 50 away from the emitter at the origin, a direction of (0.6, 0.8); an acceleration
  // of 10 for 1 s gives (6, 8).
  q.x = 30;
  q.y = 40;
  ps.Update(1.0f);
  EXPECT_NEAR(q.vx, 6, 0.05);  // FastInvSqrt is a little low
  EXPECT_NEAR(q.vy, 8, 0.05);
}

TEST_F(ParticleTest, FadesAndTheirGuards) {
  Bind(With(With(kPsi, "FadeIn", "0.5"), "nEmission", "64"));
  ps.alphaFactor = 0.8;
  ps.FireAt(0, 0);
  ps.Update(1.0f / 64);
  ps.Stop(false);
  Particle& p = ps.pool[ps.pool.First()];
  EXPECT_EQ(p.a, 0);  // born invisible
  ps.Update(0.25f);
  // A newborn has age 0, so 0.25 s is half of the fade-in, and alphaFactor scales the result.
  EXPECT_NEAR(p.a, 0.5 * 0.8, 1e-5);

  // Fade-out: alpha falls to 0 at the end of the life.
  param->FadeIn = 0;
  param->FadeOut = 2;
  // With a life of 10 the fade-out starts at age 8, so one second later it is halfway through.
  p.age = 8;
  p.a = 1;
  ps.Update(1);
  EXPECT_NEAR(p.a, 0.8 * 0.5, 1e-5);

  // Life exactly as long as both fades: the middle phase has no length and
  // the alpha stays finite.
  param->FadeIn = 4;
  param->FadeOut = 6;
  // The update brings the age to 4, where the fade-in ends and the fade-out begins (10 - 6), so
  // alpha is at its full 0.8.
  p.age = 3;
  ps.Update(1);
  EXPECT_TRUE(std::isfinite(p.a));
  EXPECT_NEAR(p.a, 0.8, 1e-5);
}

TEST_F(ParticleTest, QuadsCornersAndColours) {
  Bind(kPsi);
  param->nEmission = 64;
  ps.FireAt(100, 200);
  ps.Update(1.0f / 64);
  ps.Stop(false);
  ASSERT_EQ(ps.count, 1);
  ps.Render(1.0);
  ASSERT_EQ(fq->quads.size(), 1u);
  const Quad& q = fq->quads[0];
  // Hot spot (8, 4) of a 16 x 8 sprite at size 1.
  const float xs[4] = {92, 108, 108, 92}, ys[4] = {196, 196, 204, 204};
  const float us[4] = {0, 0.5f, 0.5f, 0}, vs[4] = {0, 0, 0.5f, 0.5f};
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(q.v[c].x, xs[c]) << c;
    EXPECT_FLOAT_EQ(q.v[c].y, ys[c]) << c;
    EXPECT_FLOAT_EQ(q.v[c].tx, us[c]) << c;
    EXPECT_FLOAT_EQ(q.v[c].ty, vs[c]) << c;
    // Channels are truncated, not rounded: 0.5 * 255 = 127.5 becomes 7F and 0.25 * 255 = 63.75
    // becomes 3F.
    EXPECT_EQ(q.v[c].col, 0xFFFF7F3Fu) << c;
    EXPECT_EQ(q.v[c].z, 0);
  }
  EXPECT_EQ(q.blend, 2);  // only the colour-add and alpha-blend bits
  EXPECT_EQ(q.tex, param->texture->tex);

  ps.Render(0.5);
  EXPECT_EQ(fq->quads.back().v[0].col >> 24, 127u);
  ps.Render(0);
  // Fully transparent rendering adds no quad, so the count stays at the two drawn before.
  EXPECT_EQ(fq->quads.size(), 2u);

  // Rotation by angle + spin turns the corners about the particle.
  Particle& p = ps.pool[ps.pool.First()];
  // With y down, a quarter turn takes (x, y) to (-y, x); added to the particle's (100, 200), the
  // first corner lands on (104, 192).
  p.spin = static_cast<float>(M_PI / 2);
  ps.Render(1.0);
  EXPECT_NEAR(fq->quads.back().v[0].x, 104, 1e-4);  // (-8, -4) -> (4, -8)
  EXPECT_NEAR(fq->quads.back().v[0].y, 192, 1e-4);
  p.spin = 0;

  // White particles ignore R, G, B; channels beyond 0..1 are clamped.
  param->ColorStartR = -1;
  ps.Render(1.0);
  EXPECT_EQ(fq->quads.back().v[2].col, 0xFFFFFFFFu);
  param->ColorStartR = 1;
  // Alpha 3 and blue 1.7 clamp to FF and green -2 to 00, while red is still 1.
  p.a = 3;
  p.g = -2;
  p.b = 1.7f;
  ps.Render(1.0);
  EXPECT_EQ(fq->quads.back().v[1].col, 0xFFFF00FFu);

  // Without a texture nothing is drawn.
  const size_t n = fq->quads.size();
  param->texture = nullptr;
  ps.Render(1.0);
  EXPECT_EQ(fq->quads.size(), n);
}

TEST_F(ParticleTest, ASeededSystemReplaysItsQuadsExactly) {
  auto run = [&](std::uint32_t seed) {
    fq->Random_Seed(static_cast<int>(seed));
    fq->quads.clear();
    CParticleSystem s;
    // Spread, speed and colour variance are opened up again, because with every range collapsed
    // two different seeds would draw the same quads.
    PsParam* p = Load(With(With(With(With(kPsi, "Spread", "6.28"), "SpeedMax", "80"), "ColorVar", "1"),
                           "ColorEndB", "0.9"),
                      "particles\\seeded.psi");
    s.Init(p);
    s.FireAt(512, 384);
    for (int f = 0; f < 20; ++f) s.Update(1.0f / 64);
    s.Render(1.0);
    // Returned by value, since the next run clears the recorded quads.
    return fq->quads;
  };
  const auto a = run(99), b = run(99), c = run(100);
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes leaves no tolerance: a difference in the last bit of one float fails the
  // replay.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)), 0);
  EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(Quad)), 0);
}

}  // namespace

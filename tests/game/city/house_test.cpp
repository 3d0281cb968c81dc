// The city: element looks by progress, trails shot and landing, the change's story, rain and its sound, the aurora.
#include "game/city/house.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/effects/flying_trail.h"
#include "framework/effects/lightning.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"
#include "platform/headless/offline_audio_device.h"
#include "platform/headless/scripted_window.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/fake_quarn.h"

namespace {

// A level table of 60 match-3 levels, side games where a test says, and one
// current player whose record the test changes directly.
struct Profiles {
  CProfileManager pm;
  CProfile* player = nullptr;
  Profiles() {
    pm.levelCount = 60;
    for (int i = 0; i < pm.levelCount; ++i) pm.table[i] = {LEVEL_MATCH3, i + 1, i + 1};
    pm.SelectProfile(pm.AddProfile("Anna", false));
    player = pm.Current();
  }
  void SideGames(std::initializer_list<int> positions) {
    for (int p : positions) pm.table[p - 1] = {LEVEL_HOG, 1, 0};
  }
};

struct FakeHost : IHouseHost {
  bool gameOpen = false;
  std::vector<std::string> scenes;
  bool IsGameOpen() const override { return gameOpen; }
  void OpenStoryScene(const char* name) override { scenes.push_back(name); }
};

// Change 1 (level 3, ids 100..199) has two trails shot at once and one
// later; change 2 (level 7, ids 200..299) none; change 3 (level 12) one
// trail aimed at its own point.
const char* kChanges = R"(<ElementsList>
  <Change num="1" level="3" startId="100" title="Mill" when_ready="MillStory">
    <Trail time="0"><Object id="151"/><Object id="100"/><Object id="153"/></Trail>
    <Trail time="0" x="0" y="300"><Object id="160"/></Trail>
    <Trail time="1.0"><Object id="170"/></Trail>
  </Change>
  <Change num="2" level="7" startId="200" title="Bridge"/>
  <Change num="3" level="12" startId="300" title="Tower">
    <Trail time="0.25" x="640" y="90" color="FF0000"><Object id="350"/></Trail>
  </Change>
</ElementsList>)";

const char* kCity = R"(<ElementsList fadein="0">
  <Texture id="1" fname="p.png"/><Texture id="2" fname="p.png"/><Texture id="3" fname="p.png"/>
  <Texture id="61" fname="p.png"/><Texture id="62" fname="p.png"/>
  <Texture id="100" fname="p.png" x="10" y="10"/>
  <Texture id="151" fname="p.png" x="100" y="200"/>
  <Texture id="153" fname="p.png"/>
  <Ghost id="160" x="300" y="400"/>
  <Texture id="170" fname="p.png"/>
  <Texture id="250" fname="p.png"/><Texture id="201" fname="p.png"/>
  <Texture id="350" fname="p.png"/><Texture id="301" fname="p.png"/>
  <Texture id="550" fname="p.png"/>
  <Texture id="2450" fname="p.png"/><Texture id="2451" fname="p.png"/>
</ElementsList>)";

class HouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ResourceManager = &rm;
    g_ProfileManager = &profiles.pm;
    g_HouseHost = &host;
    fq->window = &window;
    fq->AddTexture("p.png", 40, 20);
    fq->AddFile("graph\\city\\city.xml", kCity);
    fq->AddFile("graph\\city\\changes.xml", kChanges);
  }
  void TearDown() override {
    house.reset();
    g_House = nullptr;
    g_HouseHost = nullptr;
    g_ProfileManager = nullptr;
    g_ResourceManager = nullptr;
    g_StringTable = nullptr;
  }
  CHouse& Load() {
    house = std::make_unique<CHouse>();
    g_House = house.get();
    house->Load(nullptr);
    return *house;
  }
  // Updates the city by 1/64 s steps until the change has played, at most 30 s.
  void PlayOut() {
    for (int i = 0; i < 64 * 30 && house->IsMorphing(); ++i) house->Update(1.0 / 64);
    ASSERT_FALSE(house->IsMorphing());
  }
  const CPictureAnimation& Anim(int id) { return house->set->GetElement(id)->animation; }

  FakeQuarnScope fq;
  ScriptedWindow window;
  CResourceManager rm;
  Profiles profiles;
  CProfile& profile = *profiles.player;
  FakeHost host;
  std::unique_ptr<CHouse> house;
};

TEST_F(HouseTest, ElementsShowTheLookOfTheProfilesProgress) {
  profile.level = 5;  // change 1 (level 3) played, 2 (level 7) not yet
  CHouse& h = Load();
  h.RefreshElements();
  EXPECT_EQ(h.lastFinishedChange, 1);
  struct Case { int id; double alpha; } cases[] = {
      {100, 0}, {151, 1}, {153, 1}, {170, 1}, {201, 1}, {250, 0}, {301, 1}, {350, 0},
      {550, 0}, {2450, 0},  // in the range but in no change: hidden
      {1, 1}, {61, 1},      // outside the change range: untouched
  };
  for (const Case& c : cases) EXPECT_EQ(h.set->GetElementAlpha(c.id), c.alpha) << c.id;

  // A completed game shows changes 1 to 28 as played, whatever the level.
  profile.completed = 1;
  profile.level = 1;
  h.RefreshElements();
  EXPECT_EQ(h.lastFinishedChange, 28);
  EXPECT_EQ(h.set->GetElementAlpha(250), 1);
  EXPECT_EQ(h.set->GetElementAlpha(350), 1);
  EXPECT_EQ(h.set->GetElementAlpha(301), 0);
}

TEST_F(HouseTest, ProgressQueriesAndTheCompletedGame) {
  fq->AddFile("strings.xml", R"(<String en="Bridge" tr="Pont"/>)");
  CStringTable strings;
  ASSERT_TRUE(strings.Load());
  g_StringTable = &strings;
  profiles.SideGames({5, 6});
  CHouse& h = Load();
  struct Case { int level, toNext; const char* title; } cases[] = {
      {3, 1, "Mill"}, {4, 2, "Pont"}, {7, 1, "Pont"}, {8, 5, "Tower"}, {13, 0, nullptr},
  };
  for (const Case& c : cases) {
    profile.level = c.level;
    EXPECT_EQ(h.GetLevelsToNextChange(), c.toNext) << c.level;
    if (c.title) EXPECT_STREQ(h.GetNextChangeTitle(), c.title) << c.level;
    else EXPECT_EQ(h.GetNextChangeTitle(), nullptr) << c.level;
  }
  EXPECT_EQ(h.FindChangeByLevel(7), 2);
  EXPECT_EQ(h.FindChangeByLevel(8), 0);
  profile.completed = 1;
  profile.level = 4;
  EXPECT_EQ(h.FindChangeByLevel(7), 0);
  EXPECT_EQ(h.GetLevelsToNextChange(), 0);
  EXPECT_EQ(h.GetNextChangeTitle(), nullptr);
}

TEST_F(HouseTest, AChangeWhoseLevelIsNoMatch3LevelIsReportedAndKept) {
  profiles.SideGames({7});
  CHouse& h = Load();
  // (The missing particle files of the test have boxes of their own.)
  std::vector<ScriptedWindow::Box> ours;
  for (const auto& b : window.boxes)
    if (b.caption == "Problem in changes.xml") ours.push_back(b);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].text, "For change 2 not found M3 level");
  EXPECT_EQ(ours[0].icon, MessageBoxIcon::Error);
  EXPECT_EQ(h.FindChangeByLevel(7), 2);
}

TEST_F(HouseTest, TrailsAreShotAtTheirTimesInSlotOrderTowardsTheirTargets) {
  CHouse& h = Load();
  h.StartChange(1);
  EXPECT_TRUE(h.IsMorphing());
  h.Update(0);  // no time has passed: a trail at time 0 waits
  EXPECT_TRUE(h.morphTrails.empty());
  h.Update(1.0 / 64);
  ASSERT_EQ(h.morphTrails.size(), 2u);
  EXPECT_EQ(h.morphTrails[0]->slot, 0);
  EXPECT_EQ(h.morphTrails[1]->slot, 1);
  EXPECT_EQ(h.morphTrails[0]->firstObjectId, 151);
  // A picture's centre; a ghost has no size; y alone does not make a target.
  EXPECT_EQ(h.morphTrails[0]->trail->x3, 100 + 20);
  EXPECT_EQ(h.morphTrails[0]->trail->y3, 200 + 10);
  EXPECT_EQ(h.morphTrails[1]->trail->x3, 300);
  EXPECT_EQ(h.morphTrails[1]->trail->y3, 400);
  EXPECT_EQ(h.morphTrails[0]->trail->colour, 0x50DD70u);
  // Every start point lies just outside the screen.
  for (const auto& m : h.morphTrails) {
    const double x = m->trail->x0, y = m->trail->y0;
    EXPECT_TRUE(x == -30 || x == 1054 || y == -30 || y == 1054) << x << "," << y;
  }
  for (int i = 0; i < 63; ++i) h.Update(1.0 / 64);  // morph time exactly 1.0: not yet
  EXPECT_FALSE(h.changes[0].trails[2].launched);
  h.Update(1.0 / 64);
  EXPECT_TRUE(h.changes[0].trails[2].launched);

  h.StartChange(3);
  h.Update(0.25);
  EXPECT_FALSE(h.changes[2].trails[0].launched);
  h.Update(1.0 / 64);
  ASSERT_TRUE(h.changes[2].trails[0].launched);
  const CFlyingTrail* own = h.morphTrails.back()->trail.get();
  EXPECT_EQ(own->x3, 640);
  EXPECT_EQ(own->y3, 90);
  EXPECT_EQ(own->colour, 0xFF0000u);
}

TEST_F(HouseTest, LandingFadesItsElementsShakesTheCityAndTheChangeEndsWithItsStory) {
  profile.level = 3;
  CHouse& h = Load();
  h.RefreshElements();
  h.StartChange(1);
  h.Update(1.0 / 64);
  CHouseMorphTrail* first = h.morphTrails[0].get();
  bool shook = false;
  while (!first->trail->arrived) h.Update(1.0 / 64);
  // The update in which it arrived handled the landing.
  EXPECT_TRUE(first->landingHandled);
  ASSERT_NE(first->star, nullptr);
  ASSERT_NE(first->sparks, nullptr);
  EXPECT_GT(h.shakePhase, 0);
  // 151 is an "after" picture: it flashes in; 100 a "before" one: flashes out;
  // 153 (an "after" picture) always fades plainly over two seconds.
  EXPECT_TRUE(Anim(151).fadingIn);
  EXPECT_EQ(Anim(151).GetFlashCount(), 3);
  EXPECT_TRUE(Anim(100).fadingOut);
  EXPECT_EQ(Anim(100).GetFlashCount(), 3);
  EXPECT_TRUE(Anim(153).fadingIn);
  EXPECT_EQ(Anim(153).GetFlashCount(), 0);
  EXPECT_EQ(Anim(153).fadeDuration, 2.0);
  EXPECT_NE(std::find(fq->log.begin(), fq->log.end(), "House element 151 ready"), fq->log.end());
  EXPECT_TRUE(host.scenes.empty());

  for (int i = 0; i < 64 * 30 && h.IsMorphing(); ++i) {
    h.Update(1.0 / 64);
    if (h.set->originY != 0) shook = true;
  }
  ASSERT_FALSE(h.IsMorphing());
  for (int i = 0; i < 64; ++i) {
    if (h.set->originY != 0) shook = true;
    h.Update(1.0 / 64);
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(h.set->originY, 0);  // the shake dies out at rest
  EXPECT_EQ(h.shakePhase, 0);
  // The ghost 160 fades plainly too.
  EXPECT_TRUE(Anim(160).fadingIn);
  EXPECT_EQ(Anim(160).fadeDuration, 2.0);
  EXPECT_TRUE(h.morphTrails.empty());
  EXPECT_EQ(h.lastFinishedChange, 1);
  EXPECT_EQ(host.scenes, (std::vector<std::string>{"MillStory"}));

  // A change without trails ends at its first update, with no story.
  h.StartChange(2);
  h.Update(0);
  EXPECT_FALSE(h.IsMorphing());
  EXPECT_EQ(h.lastFinishedChange, 2);
  EXPECT_EQ(host.scenes.size(), 1u);
}

TEST_F(HouseTest, ATrailInFlightKeepsItsOwnChangeWhenAnotherStarts) {
  CHouse& h = Load();
  PsParam sparkles;  // an emitter that runs keeps its ribbon drawn
  sparkles.Lifetime = -1;
  h.trailParticles = &sparkles;
  h.RefreshElements();
  h.StartChange(1);
  for (int i = 0; i < 4; ++i) h.Update(1.0 / 64);
  ASSERT_EQ(h.morphTrails.size(), 2u);
  fq->quads.clear();
  h.Render();  // the ribbons in flight
  EXPECT_FALSE(fq->quads.empty());
  h.StartChange(3);  // replaces the running number; the two trails fly on
  EXPECT_EQ(h.runningChange, 3);
  while (!h.morphTrails[0]->landingHandled) h.Update(1.0 / 64);
  // Slot 0 of change 1 landed on change 1's elements, not on slot 0 of change 3.
  EXPECT_TRUE(Anim(151).fadingIn);
  EXPECT_FALSE(Anim(350).fadingIn);
  for (int i = 0; i < 64 * 30 && h.IsMorphing(); ++i) h.Update(1.0 / 64);
  EXPECT_EQ(h.lastFinishedChange, 3);
  EXPECT_TRUE(Anim(350).fadingIn);
  EXPECT_FALSE(h.changes[0].trails[2].launched);  // change 1 was left before its last shot
  EXPECT_TRUE(host.scenes.empty());
}

TEST_F(HouseTest, Element550FlashesOnlyWhileInvisible) {
  fq->AddFile("graph\\city\\changes.xml", R"(<ElementsList><Change num="5" level="9" startId="500">
      <Trail><Object id="550"/></Trail></Change></ElementsList>)");
  for (double alpha : {0.0, 0.4}) {
    CHouse& h = Load();
    h.set->SetElementAlpha(550, alpha);
    h.StartChange(5);
    for (int i = 0; i < 64 * 30 && !(h.morphTrails.size() == 1 && h.morphTrails[0]->landingHandled); ++i)
      h.Update(1.0 / 64);
    EXPECT_EQ(Anim(550).GetFlashCount(), alpha == 0 ? 3 : 0) << alpha;
    EXPECT_TRUE(Anim(550).fadingIn);  // 550 mod 100 = 50: an "after" element
  }
}

TEST_F(HouseTest, RainTogglesThroughTheProfileAndDrivesTheWeatherElements) {
  PsParam rainParam;
  rainParam.Lifetime = -1;
  CHouse& h = Load();
  auto owned = std::make_unique<CParticleSystem>();
  CParticleSystem* emitter = owned.get();
  emitter->Init(&rainParam);
  h.set->AddPs(std::move(owned), 50, 0, 0, 0);

  // First update applies the profile's weather (dry).
  h.Update(1.0 / 64);
  EXPECT_EQ(h.appliedRain, 0);
  EXPECT_TRUE(Anim(61).fadingIn);
  EXPECT_TRUE(Anim(62).fadingOut);

  h.ToggleRain();
  EXPECT_EQ(profile.rain, 1);
  EXPECT_EQ(h.appliedRain, -1);
  h.Update(1.0 / 64);
  EXPECT_EQ(emitter->age, CParticleSystem::kEndless);  // fired
  for (int id : {61, 1, 2, 3}) EXPECT_TRUE(Anim(id).fadingOut) << id;
  EXPECT_TRUE(Anim(62).fadingIn);

  h.StopWeather();
  EXPECT_EQ(emitter->age, CParticleSystem::kStopped);
  EXPECT_EQ(h.rain, 1);  // the flags stay

  h.ToggleRain();  // twice: back to where the profile started
  EXPECT_EQ(profile.rain, 0);

  profile.completed = 1;
  profile.rain = 0;
  h.ToggleRain();
  EXPECT_EQ(profile.rain, 0);
  // A completed game keeps the fair-weather elements away every frame.
  h.Update(1.0 / 64);
  for (int id : {1, 2, 3}) EXPECT_TRUE(Anim(id).fadingOut) << id;
}

TEST_F(HouseTest, TheRainSoundStartsWithItsFadeInLoopsAndKeepsQuietDuringGames) {
  OfflineAudioDevice dev;
  CSoundManager sm(&dev);
  sm.SetVolumeSource([] { return SoundVolumes{100, 100}; });
  sm.SetStreamThreading(StreamThreading::Manual);
  const std::string ogg = MakeOgg(Tone(2205, 1, 22050, 440, 9000), 1, 22050);  // 0.1 s
  for (const char* name : {"rain.ogg", "rain_fadein.ogg", "pyramid_shoot.ogg", "hit_in_house.ogg"})
    fq->AddFile(std::string("sound\\") + name, ogg);
  ASSERT_TRUE(sm.Init());
  g_SoundManager = &sm;
  {
    CHouse& h = Load();
    ASSERT_NE(h.rainSound, nullptr);
    auto drain = [&] { dev.Pull(22050); };
    h.Update(1.0 / 64);  // dry: silence
    EXPECT_FALSE(SampleIsPlaying(h.rainSound) || SampleIsPlaying(h.rainFadeInSound));

    h.ToggleRain();
    host.gameOpen = true;  // a game keeps the rain quiet
    h.Update(1.0 / 64);
    EXPECT_FALSE(SampleIsPlaying(h.rainFadeInSound));
    host.gameOpen = false;
    h.Update(1.0 / 64);
    EXPECT_TRUE(SampleIsPlaying(h.rainFadeInSound));
    EXPECT_FALSE(SampleIsPlaying(h.rainSound));
    h.Update(1.0 / 64);  // one rain sound at a time
    EXPECT_FALSE(SampleIsPlaying(h.rainSound));
    drain();
    h.Update(1.0 / 64);
    EXPECT_TRUE(SampleIsPlaying(h.rainSound));
    drain();
    h.Update(1.0 / 64);  // looped by starting it again
    EXPECT_TRUE(SampleIsPlaying(h.rainSound));
    EXPECT_FALSE(SampleIsPlaying(h.rainFadeInSound));

    h.StopWeather();
    EXPECT_FALSE(SampleIsPlaying(h.rainSound));
    drain();

    // A shot and a landing each have their sound.
    h.StartChange(3);
    for (int i = 0; i < 64 && h.morphTrails.empty(); ++i) h.Update(1.0 / 64);
    EXPECT_TRUE(SampleIsPlaying(h.shootSound));
    EXPECT_FALSE(SampleIsPlaying(h.hitSound));
    while (!h.morphTrails.empty() && !h.morphTrails[0]->landingHandled) h.Update(1.0 / 64);
    EXPECT_TRUE(SampleIsPlaying(h.hitSound));
    house.reset();
  }
  g_SoundManager = nullptr;
  sm.Shutdown();
}

TEST_F(HouseTest, WithoutTheChangesFileTheCityHasNoChangesNoAuroraAndStaysDry) {
  fq->files.erase("graph\\city\\changes.xml");
  profile.rain = 1;
  CHouse& h = Load();
  EXPECT_EQ(h.aurora[0], nullptr);
  EXPECT_EQ(h.rain, 0);
  EXPECT_EQ(h.FindChangeByLevel(3), 0);
  EXPECT_EQ(h.GetLevelsToNextChange(), 0);
  EXPECT_EQ(h.GetNextChangeTitle(), nullptr);
  h.Update(1.0 / 64);
  h.Render();
}

// A plain one-branch bolt: every attribute of an ".lfx" file, most of them 0.
std::string AuroraLfx() {
  std::string xml = "<lightningFX Tex=\"particles\\brush.png\" brushPointStep=\"4\" stepPerLength=\"20\" "
                    "thickness=\"8\" baseAlpha=\"1\" initialBranchCount=\"1\" thicknessFadePoint1=\"1\" "
                    "alphaFadePoint1=\"1\" colorR=\"16\" colorG=\"32\" colorB=\"48\"";
  const char* zeros =
      "childFilterMinLengthChildParentRatio childFilterMinLengthChildRootRatio childFilterMinLengthAbsoluteValue "
      "childFilterMinTipFadeAlpha childFilterMinTipFadeThickness detachedChildFilterMinLengthChildRootRatio "
      "detachedChildFilterMinLengthAbsoluteValue detachedChildFilterMinTipFadeAlpha "
      "detachedChildFilterMinTipFadeThickness childrenMaxGenerations childrenMaxDetachedGenerations "
      "childrenProbability childrenProbabilityDecay childrenDetachedProbability childrenDetachedProbabilityDecay "
      "childrenMaxCount childrenMaxCountDecay childrenMaxDetachedCount childrenMaxDetachedCountDecay "
      "detachedChildrenLengthDecay detachedChildrenAngleVariation childrenLifeSpanMin childrenLifeSpanMax "
      "detachedChildrenLifeSpanMin detachedChildrenLifeSpanMax smallHarmonicAmplitudeMultiplier "
      "bigHarmonicAmplitudeMultiplier bigHarmonicWavelengthMultiplier bigHarmonicSpeedMultiplier "
      "smallHarmonicSpeedMultiplier baseAlphaDecay thicknessDecay smoothPoint1 smoothPoint2 smoothMaxSmoothing1 "
      "smoothMaxSmoothing2 childSmoothPoint1 childSmoothPoint2 childSmoothMaxSmoothing1 childSmoothMaxSmoothing2 "
      "branchAppearTime branchDisappearTime thicknessFadeMax alphaFadeMax";
  for (const char *p = zeros, *q; *p; p = *q ? q + 1 : q) {
    q = std::strchr(p, ' ');
    if (!q) q = p + std::strlen(p);
    xml += " " + std::string(p, q) + "=\"0\"";
  }
  for (const char* run : {"childGenThickness", "childGenBaseAlpha", "childGenProbability", "childGenDetachedProbability",
                          "detachedChildGenThickness", "detachedChildGenBaseAlpha", "detachedChildGenProbability",
                          "detachedChildGenDetachedProbability"})
    for (int g = 1; g <= 4; ++g) xml += " " + std::string(run) + std::to_string(g) + "=\"-1\"";
  return xml + "/>";
}

TEST_F(HouseTest, TheAuroraFollowsTheSmallerOfItsTwoElements) {
  fq->AddTexture("particles\\brush.png", 16, 16);
  fq->AddFile("particles\\aurora.lfx", AuroraLfx());
  CHouse& h = Load();
  ASSERT_NE(h.auroraParams.texture, nullptr);
  ASSERT_NE(h.aurora[0], nullptr);
  ASSERT_NE(h.aurora[1], nullptr);
  struct Case { double a, b, expected; } cases[] = {{0.3, 1.0, 0.3}, {1.0, 0.6, 0.6}, {0, 1, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    h.set->SetElementAlpha(2450, c.a);
    h.set->SetElementAlpha(2451, c.b);
    EXPECT_EQ(h.AuroraAlpha(), c.expected);
  }
  // The two strokes run over the same span in opposite directions.
  ASSERT_EQ(h.aurora[0]->roots.size(), 1u);
  ASSERT_EQ(h.aurora[1]->roots.size(), 1u);
  EXPECT_EQ(h.aurora[0]->roots[0]->points.front().x, 350);
  EXPECT_EQ(h.aurora[1]->roots[0]->points.front().x, 685);

  // Hidden: neither updated nor drawn; visible: drawn at the smaller alpha.
  struct Draw { double a, b; bool drawn; } draws[] = {{0, 1, false}, {0.3, 1, true}};
  for (const Draw& d : draws) {
    h.set->SetElementAlpha(2450, d.a);
    h.set->SetElementAlpha(2451, d.b);
    const double age = h.aurora[0]->roots[0]->age;
    h.Update(0.25);
    EXPECT_EQ(h.aurora[0]->roots[0]->age > age, d.drawn) << d.a;
    fq->quads.clear();
    h.Render();
    EXPECT_EQ(!fq->quads.empty(), d.drawn) << d.a;
    for (const Quad& q : fq->quads) EXPECT_EQ(q.v[0].col >> 24, 77u);  // 0.3 of 255, rounded
  }
}

}  // namespace

// Shared set-up of the side-game tests: a fake engine with a font, the
// resource cache, a player profile, a sound manager over the offline mixer
// with every sample the games play, particle files for the dialogs, and a
// host that deletes the game on its finish notice.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/psi_fixture.h"

// A particle file with every required attribute; endless emission.
inline std::string SideGamePsi() { return StillParticlesPsi("particles\\spark.png", 8, 1, 3); }

// The game's dialog: skip 3 and hint 4 buttons, bar 5, sparkles 6 and 7,
// the running spark 8, texts 38 and 39, the scene pictures 100 and 101.
inline std::string SideGameDialog() {
  return R"(<ElementsList fadein="0.5" fadeout="0.5">
    <Texture id="100" fname="graph\bar.png" x="0" y="0" z="1"/>
    <Texture id="101" fname="graph\bar.png" x="512" y="0" z="1"/>
    <Button id="3" fname="graph\button.png" x="900" y="700" width="40" height="20" z="2"/>
    <Button id="4" fname="graph\button.png" x="950" y="700" width="40" height="20" z="2"/>
    <Texture id="5" fname="graph\bar.png" x="805" y="40" z="2"/>
    <Ps id="6" fname="particles\spark.psi" x="1" y="1" z="2"/>
    <Ps id="7" fname="particles\spark.psi" x="1" y="1" z="2"/>
    <Ps id="8" fname="particles\bar_spark.psi" x="1" y="1" z="2"/>
    <Text id="38" font="main" x="10" y="10" z="2"/>
    <Text id="39" font="main" x="10" y="40" z="3"/>
  </ElementsList>)";
}

struct SideGameHost : CMessage {
  std::vector<int> got;
  std::function<void(int)> onMessage;
  void OnMessage(int id, CPicturesSet* sender) override {
    EXPECT_EQ(sender, nullptr);
    got.push_back(id);
    if (onMessage) onMessage(id);
  }
};

class SideGameTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fq->AddTexture("particles\\spark.png", 4, 4);
    fq->AddTexture("graph\\bar.png", 174, 10);
    fq->AddTexture("graph\\button.png", 40, 20);
    fq->AddFile("particles\\spark.psi", SideGamePsi());
    fq->AddFile("particles\\bar_spark.psi", SideGamePsi());
    fq->AddFile("particles\\to_sunduk_green.psi", SideGamePsi());
    fq->AddFile("dialogs\\minigame_complete.xml",
                R"(<ElementsList><Button id="1" fname="graph\button.png" x="500" y="400" width="40" height="20"/></ElementsList>)");
    // The level-1 bubbles of both games.
    for (const char* h : {"Hints\\hog_click_to_item.xml", "Hints\\hog_hint_stuck.xml",
                          "Hints\\hog_find_the_difference.xml", "Hints\\ftd_hint_stuck.xml"})
      fq->AddFile(h, R"(<ElementsList><Texture fname="graph\button.png" x="300" y="300"/></ElementsList>)");
    pm.AddProfile("Anna", false);
    pm.SelectProfile(0);
    g_ProfileManager = &pm;

    sm.SetVolumeSource([] { return SoundVolumes{100, 100}; });
    sm.SetStreamThreading(StreamThreading::Manual);
    // Two seconds: long enough to be still playing during a test step.
    const std::string ogg = MakeOgg(Tone(44100, 1, 22050, 440, 9000), 1, 22050);
    for (const char* s : {"hog_open.ogg", "hog_false.ogg", "hog_trail.ogg", "hog_trail_finish.ogg",
                          "LevelCompleteFanfares.ogg", "can_use_hint.ogg", "mouse_click.ogg", "hint_appears.ogg"})
      fq->AddFile(std::string("sound\\") + s, ogg);
    ASSERT_TRUE(sm.Init());
    g_SoundManager = &sm;
  }
  void TearDown() override {
    g_SoundManager = nullptr;
    sm.Shutdown();
    g_ProfileManager = nullptr;
    GuiTest::TearDown();
  }

  // One frame of the game and of every live set, as the host and the
  // widget manager run it; sets deleted on the way are passed over.
  template <class Game>
  void Frame(Game*& game, float dt = 1.0f / 64) {
    if (game) game->Update(dt);
    const std::vector<CPicturesSet*> sets = g_PicturesSets;
    for (CPicturesSet* s : sets)
      if (std::find(g_PicturesSets.begin(), g_PicturesSets.end(), s) != g_PicturesSets.end())
        s->Update(dt, s == g_PicturesSets.back());
  }
  template <class Game>
  void Run(Game*& game, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n; ++i) Frame(game);
  }

  bool Playing(const char* name) { return SampleIsPlaying(sm.GetSample(name)); }
  void StopSounds() {
    for (const char* s : {"hog_open.ogg", "hog_false.ogg", "hog_trail.ogg", "hog_trail_finish.ogg",
                          "LevelCompleteFanfares.ogg", "can_use_hint.ogg", "mouse_click.ogg", "hint_appears.ogg"})
      SampleStop(sm.GetSample(s));
  }

  // Paints the picture loaded under `name`: transparent, with the opaque
  // rectangle [x0, x1) x [y0, y1).
  void Paint(const std::string& name, int x0, int y0, int x1, int y1) {
    CTexture* t = rm.GetTexture(name.c_str(), false);
    if (!t) return;  // a picture the test took away
    FakeQuarn::Texture& tex = fq->textures[t->tex];
    tex.pixels.assign(static_cast<size_t>(tex.width) * tex.height, 0);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) tex.pixels[static_cast<size_t>(y) * tex.width + x] = 0xFF102030;
  }

  bool Fired(CPicturesSet* set, int id) {
    CPicturesSet::Element* e = set->GetElement(id);
    if (!e || !e->object) return false;
    if (e->kind == ELEMENT_PS) return static_cast<CParticleSystem*>(e->object)->age != CParticleSystem::kStopped;
    return false;
  }
  bool Logged(const std::string& line) {
    return std::find(fq->log.begin(), fq->log.end(), line) != fq->log.end();
  }

  CProfileManager pm;
  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
  SideGameHost host;
};

// The match-3 board's effects: particle sprites, the particle and beam
// files of every item, the two strike lightnings, and the scene
// animations of the beetle and the drop.
//
// Bursts end by themselves (lifetime > 0): several items wait for theirs to
// finish before they go. Idle effects (fire, fog, glows, fuses, the
// bottle's bubbles) emit until their item stops them (lifetime -1).
#include <cmath>
#include <string>

#include "tools/sampledata/effects.h"
#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"
#include "tools/sampledata/scene_file.h"

namespace sampledata {
namespace {

constexpr char kSmoke[] = "particles\\smoke.png";
constexpr char kFlame[] = "particles\\flame.png";
constexpr char kFlake[] = "particles\\flake.png";
constexpr char kTwinkle[] = "particles\\twinkle.png";
constexpr char kChip[] = "particles\\chip.png";

void MakeSprites() {
  Image smoke(64, 64);
  for (int i = 0; i < 5; ++i) {
    const float a = kPi * 2 * i / 5;
    const float x = 32 + 9 * std::cos(a), y = 32 + 9 * std::sin(a);
    smoke.Fill(Circle(x, y, 18), Radial(0x80FFFFFF, 0x00FFFFFF, x, y, 18));
  }
  smoke.Fill(Circle(32, 32, 20), Radial(0xA0FFFFFF, 0x00FFFFFF, 32, 32, 22));
  Png(kSmoke, smoke);
  Image flame(32, 32);
  flame.Fill(Polygon({16, 1, 25, 16, 22, 27, 16, 31, 10, 27, 7, 16}), Radial(0xFFFFFFFF, 0x00FFFFFF, 16, 20, 16));
  Png(kFlame, flame);
  Image flake(32, 32);
  for (int i = 0; i < 3; ++i)
    flake.Fill(Polygon(Turned({15, 2, 17, 2, 17, 30, 15, 30}, 16, 16, kPi * i / 3)), Solid(0xFFFFFFFF));
  flake.Fill(Circle(16, 16, 4), Solid(0xFFFFFFFF));
  Png(kFlake, flake);
  Image twinkle(32, 32);
  twinkle.Fill(Star(16, 16, 15, 3, 4, 0), Radial(0xFFFFFFFF, 0x40FFFFFF, 16, 16, 15));
  Png(kTwinkle, twinkle);
  Image chip(32, 32);
  chip.Fill(Polygon({6, 10, 20, 4, 28, 16, 18, 28, 8, 22}), Solid(0xFFFFFFFF));
  Png(kChip, chip);
}

// A short burst in one colour: `speed` pixels per second outwards.
Emitter Burst(float r, float g, float b, double speed, double life, const char* tex = "particles\\spark.png") {
  Emitter e;
  e.r = r;
  e.g = g;
  e.b = b;
  e.speedMin = speed * 0.4;
  e.speedMax = speed;
  e.lifeMin = life * 0.6;
  e.lifeMax = life;
  e.lifetime = 0.15;
  e.emission = 200;
  e.tex = tex;
  return e;
}

// A steady glow that stays on its point until stopped.
Emitter Idle(float r, float g, float b, double emission, double size, const char* tex = "particles\\spark.png") {
  Emitter e;
  e.lifetime = -1;
  e.r = r;
  e.g = g;
  e.b = b;
  e.emission = emission;
  e.speedMin = 2;
  e.speedMax = 12;
  e.gravityMin = e.gravityMax = 0;
  e.sizeStart = size;
  e.sizeEnd = size * 0.4;
  e.lifeMin = 0.5;
  e.lifeMax = 1.0;
  e.originX = e.originY = 8;
  e.tex = tex;
  return e;
}

// The trail a flying thing leaves: particles that hang where they were born.
Emitter Trail(float r, float g, float b) {
  Emitter e = Idle(r, g, b, 90, 0.7);
  e.speedMax = 6;
  e.originX = e.originY = 3;
  e.lifeMin = 0.3;
  e.lifeMax = 0.6;
  return e;
}

Emitter Fog(float r, float g, float b, double alpha, int variant) {
  Emitter e;
  e.lifetime = -1;
  e.tex = kSmoke;
  e.texSize = 64;
  e.blend = 2;
  e.r = r;
  e.g = g;
  e.b = b;
  e.a = static_cast<float>(alpha);
  e.a2 = 0;
  e.emission = 14 + 4 * variant;
  e.lifeMin = 1.4;
  e.lifeMax = 2.2;
  e.speedMin = 2;
  e.speedMax = 8;
  e.gravityMin = -6;
  e.gravityMax = 0;
  e.originX = e.originY = 16;
  e.sizeStart = 1.1 + 0.1 * variant;
  e.sizeEnd = 1.4;
  e.sizeVar = 0.4;
  e.spinStart = -0.5;
  e.spinEnd = 0.5;
  return e;
}

void MakeParticleFiles() {
  // The bottle's bubbles rise while it stands; its burst sprays glass.
  Emitter bubbles = Idle(0.7f, 0.95f, 1.0f, 6, 0.35);
  bubbles.gravityMin = bubbles.gravityMax = -40;
  WritePs("particles\\bottle.psi", bubbles);
  WritePs("particles\\bottle_explosion.psi", Burst(0.6f, 0.9f, 1.0f, 220, 0.7, kChip));
  // Trunk: the flight of its contents and the open glow.
  WritePs("particles\\from_trunk.psi", Trail(1.0f, 0.9f, 0.5f));
  WritePsb("particles\\trunk_activated.psb", Beams{0.6, 0.4, 0.8, 6, 12, 50, 110, 1, 0.95f, 0.6f, 1, 0.7f, 0.3f, 50});
  // Toggle groups: the spark where a closed cell opens.
  WritePs("particles\\toggle_button_ps1.psi", Burst(1.0f, 0.45f, 0.4f, 90, 0.5));
  WritePs("particles\\toggle_button_ps2.psi", Burst(0.45f, 1.0f, 0.55f, 90, 0.5));
  // Cannon: the fuse sputters until the shot; the shot's puff by direction;
  // the ball's impact.
  Emitter fuse = Idle(1.0f, 0.7f, 0.3f, 30, 0.4);
  fuse.speedMax = 40;
  fuse.gravityMin = fuse.gravityMax = 60;
  WritePs("particles\\cannon_fuse1.psi", fuse);
  Emitter fuseSmoke = Fog(0.5f, 0.5f, 0.55f, 0.5, 0);
  fuseSmoke.emission = 6;
  fuseSmoke.sizeStart = 0.4;
  fuseSmoke.sizeEnd = 0.8;
  fuseSmoke.gravityMin = fuseSmoke.gravityMax = -30;
  WritePs("particles\\cannon_fuse2.psi", fuseSmoke);
  const char* const shots[4] = {"left", "right", "down", "up"};
  const double directions[4] = {-kPi / 2, kPi / 2, kPi, 0};
  for (int i = 0; i < 4; ++i) {
    Emitter puff = Burst(0.85f, 0.85f, 0.9f, 160, 0.6, kSmoke);
    puff.texSize = 64;
    puff.blend = 2;
    puff.direction = directions[i];
    puff.spread = 0.8;
    puff.sizeStart = 0.5;
    puff.sizeEnd = 1.0;
    WritePs(std::string("particles\\cannon_shot_") + shots[i] + ".psi", puff);
  }
  WritePs("particles\\ball_mech_explosion.psi", Burst(1.0f, 0.7f, 0.3f, 200, 0.6));
  WritePs("particles\\ball_mech_explosion2.psi", Burst(0.6f, 0.55f, 0.5f, 120, 0.7, kChip));
  // Fire on cells, the small flames of a dying fire, the ward against it.
  Emitter flames = Idle(1.0f, 0.55f, 0.15f, 40, 0.9, kFlame);
  flames.gravityMin = flames.gravityMax = -90;
  flames.originX = 16;
  flames.originY = 10;
  flames.r2 = 1.0f;
  flames.g2 = 0.2f;
  flames.b2 = 0.05f;
  flames.lifeMin = 0.4;
  flames.lifeMax = 0.8;
  WritePs("particles\\cells_on_fire_1.psi", flames);
  Emitter embers = Idle(1.0f, 0.85f, 0.4f, 20, 0.35);
  embers.gravityMin = embers.gravityMax = -60;
  embers.originX = 20;
  WritePs("particles\\cells_on_fire_2.psi", embers);
  Emitter small = flames;
  small.emission = 14;
  small.sizeStart = 0.5;
  WritePs("particles\\cells_fire_small.psi", small);
  Emitter ward = Idle(0.5f, 0.8f, 1.0f, 10, 0.4, kTwinkle);
  ward.radialMin = ward.radialMax = 0;
  ward.tangentialMin = ward.tangentialMax = 40;
  WritePs("particles\\disable_fire1.psi", ward);
  WritePs("particles\\disable_fire2.psi", Idle(0.6f, 0.85f, 1.0f, 6, 0.8));
  // Ice forming and breaking.
  WritePs("particles\\freeze_spawn.psi", Burst(0.8f, 0.95f, 1.0f, 60, 0.8, kFlake));
  WritePs("particles\\freeze_single_break.psi", Burst(0.85f, 0.95f, 1.0f, 160, 0.6, kChip));
  // Coins: cleaned of dust, filled by a drop, glowing, shining, the trail of
  // a collected coin, the frost on a frozen one, set free by a beetle.
  Emitter dust = Burst(0.7f, 0.62f, 0.52f, 70, 0.8, kSmoke);
  dust.texSize = 64;
  dust.blend = 2;
  dust.sizeStart = 0.4;
  dust.sizeEnd = 0.8;
  WritePs("particles\\coin_from_dusty.psi", dust);
  WritePs("particles\\coin_from_shape1.psi", Burst(0.5f, 0.8f, 1.0f, 100, 0.6));
  WritePs("particles\\coin_from_shape2.psi", Burst(1.0f, 0.9f, 0.5f, 60, 0.8, kTwinkle));
  WritePs("particles\\coin_glow.psi", Idle(1.0f, 0.5f, 0.3f, 8, 1.2));
  Emitter shine = Idle(1.0f, 0.95f, 0.7f, 2, 0.5, kTwinkle);
  shine.originX = shine.originY = 18;
  WritePs("particles\\coin_shine.psi", shine);
  WritePs("particles\\amulet_trail.psi", Trail(1.0f, 0.9f, 0.4f));
  WritePs("particles\\amulet_trail2.psi", Trail(1.0f, 0.7f, 0.2f));
  WritePs("graph\\m3\\Coin\\FrozenCoinIdleParticle.psi", Idle(0.8f, 0.95f, 1.0f, 4, 0.4, kFlake));
  WritePs("particles\\from_zhuk.psi", Burst(0.5f, 1.0f, 0.7f, 90, 0.6));
  // The drop's shine, the key's sparkle.
  WritePs("particles\\drop_shining.psi", Idle(0.7f, 0.9f, 1.0f, 4, 0.4, kTwinkle));
  WritePs("particles\\drop_shining1.psi", Idle(0.8f, 0.95f, 1.0f, 3, 0.3, kTwinkle));
  WritePsb("particles\\key.psb", Beams{-1, 0.3, 0.6, 3, 6, 12, 24, 1, 0.95f, 0.6f, 1, 0.8f, 0.4f, 3});
  // Barrels, stones, fog.
  WritePs("particles\\box_mech_explosion.psi", Burst(0.8f, 0.6f, 0.35f, 180, 0.7, kChip));
  for (int i = 0; i < 3; ++i)
    WritePs("particles\\item_fog" + std::to_string(i + 1) + ".psi", Fog(0.78f, 0.74f, 0.9f, 0.85, i));
  WritePs("particles\\black_fog.psi", Fog(0.06f, 0.04f, 0.1f, 0.9, 2));
  WritePs("particles\\stone_explosion.psi", Burst(0.7f, 0.68f, 0.72f, 180, 0.7, kChip));
  // Bonuses: their trail, the flash they appear with, the static bomb's
  // crackle, and the two blasts.
  WritePs("particles\\bonus_trails.psi", Trail(1.0f, 0.8f, 0.4f));
  WritePs("particles\\bonus_appears.psi", Burst(1.0f, 0.95f, 0.6f, 80, 0.5, kTwinkle));
  WritePs("particles\\staticbomb_background_lightnings.psi", Burst(0.7f, 0.6f, 1.0f, 60, 0.4));
  WritePsb("particles\\bonus_appears.psb", Beams{});
  WritePs("particles\\bonus_explosion1-1.psi", Burst(1.0f, 0.75f, 0.3f, 260, 0.6));
  WritePs("particles\\bonus_explosion1-2.psi", Burst(0.6f, 0.5f, 0.45f, 120, 0.8, kChip));
  WritePs("particles\\bonus_explosion2-1.psi", Burst(1.0f, 0.95f, 0.6f, 200, 0.5, kTwinkle));
  WritePs("particles\\bonus_explosion2-2.psi", Burst(1.0f, 0.6f, 0.2f, 140, 0.7));
  // Bomb buttons and their cells glow in their group's colour; the ice bomb
  // snows; a launch clears with a flash; bombs trail, fizz and burst.
  WritePs("particles\\activator_red.psi", Idle(1.0f, 0.55f, 0.3f, 8, 0.9));
  WritePs("particles\\activator_blue.psi", Idle(0.4f, 0.7f, 1.0f, 8, 0.9));
  WritePs("particles\\button1-1.psi", Idle(1.0f, 0.6f, 0.3f, 5, 0.6, kTwinkle));
  WritePs("particles\\button1-2.psi", Idle(1.0f, 0.5f, 0.2f, 4, 1.0));
  WritePs("particles\\button2-1.psi", Idle(0.4f, 0.75f, 1.0f, 5, 0.6, kTwinkle));
  WritePs("particles\\button2-2.psi", Idle(0.3f, 0.6f, 1.0f, 4, 1.0));
  WritePs("particles\\ice_bomb.psi", Idle(0.85f, 0.95f, 1.0f, 6, 0.5, kFlake));
  WritePs("particles\\button1-clear-1.psi", Burst(1.0f, 0.6f, 0.3f, 150, 0.5));
  WritePs("particles\\button1-clear-2.psi", Burst(1.0f, 0.85f, 0.5f, 80, 0.6, kTwinkle));
  WritePs("particles\\button2-clear-1.psi", Burst(0.4f, 0.7f, 1.0f, 150, 0.5));
  WritePs("particles\\button2-clear-2.psi", Burst(0.6f, 0.85f, 1.0f, 80, 0.6, kTwinkle));
  WritePs("particles\\bomb1-flight.psi", Trail(1.0f, 0.6f, 0.25f));
  WritePs("particles\\bomb2-flight.psi", Trail(0.4f, 0.7f, 1.0f));
  Emitter fizz = Idle(1.0f, 0.8f, 0.4f, 12, 0.35);
  fizz.speedMax = 30;
  WritePs("particles\\bomb1.psi", fizz);
  fizz.r = 0.6f;
  fizz.g = 0.8f;
  fizz.b = 1.0f;
  WritePs("particles\\bomb2.psi", fizz);
  WritePs("particles\\bomb_mech_explosion.psi", Burst(1.0f, 0.7f, 0.3f, 240, 0.6));
  WritePs("particles\\bomb_mech_explosion2.psi", Burst(0.5f, 0.45f, 0.45f, 130, 0.8, kChip));
  WritePs("particles\\dynamite_particle.psi", Burst(1.0f, 0.8f, 0.3f, 90, 0.4));
  // The fireworks of a won level.
  const float salut[3][3] = {{1.0f, 0.5f, 0.4f}, {0.5f, 1.0f, 0.6f}, {0.5f, 0.7f, 1.0f}};
  for (int i = 0; i < 3; ++i) {
    Emitter e = Burst(salut[i][0], salut[i][1], salut[i][2], 260, 1.2, i == 1 ? kTwinkle : "particles\\spark.png");
    e.gravityMin = e.gravityMax = 120;
    e.emission = 400;
    WritePs("particles\\level_complete_salut" + std::to_string(i + 1) + ".psi", e);
  }
  // The strikes of the two toggle groups and of the star bonus.
  WriteLightning("particles\\red.lfx", 255, 110, 90, 10);
  WriteLightning("particles\\green.lfx", 110, 255, 140, 10);
}

// The beetle: a shell over six legs; walking swings the legs, the idles
// twitch the feelers or turn the head, flying spreads the wings.
void MakeBeetleScenes() {
  Image shell(128, 160);
  DrawBeetle(shell, 64, 84, 128, 0xFF70D0A0, 0xFF1E6040);
  // The legs are separate quads: wipe the drawn ones off the shell.
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 128; ++x)
      if (std::fabs(x - 64.0f) > 47) shell.At(x, y).a = 0;
  Png("graph\\scene_tex\\zhuk_body.png", shell);
  Image leg(16, 48);
  leg.Fill(Polygon({6, 0, 10, 0, 12, 44, 4, 44}), Vertical(0xFF2A1E34, 0xFF120A18, 0, 48));
  Png("graph\\scene_tex\\zhuk_leg.png", leg);
  Image wing(64, 128);
  wing.Fill(Ellipse(32, 64, 28, 60), Radial(0xA0E8F8FF, 0x40A0D8F0, 24, 40, 70));
  Png("graph\\scene_tex\\zhuk_wing.png", wing);

  enum Move { Walk, Twitch, Look, Fly };
  const struct {
    const char* name;
    Move move;
    int frames;
  } scenes[] = {{"fig_spec_BUG_anim_go.scn", Walk, 16},
                {"fig_spec_BUG_anim_idle_01.scn", Twitch, 20},
                {"fig_spec_BUG_anim_idle_02.scn", Look, 24},
                {"fig_spec_BUG_anim_fly.scn", Fly, 8}};
  for (const auto& s : scenes) {
    SceneFile scene(s.frames);
    // Scene units are pixels at scale 1; the board draws the beetle at half.
    const float hipX[3] = {-24, -28, -24}, hipZ[3] = {22, 0, -22};
    int legs[6];
    for (int i = 0; i < 6; ++i) legs[i] = scene.AddQuad("zhuk_leg.png", -4, -42, 4, 0);
    int wings[2] = {-1, -1};
    if (s.move == Fly) {
      wings[0] = scene.AddQuad("zhuk_wing.png", -60, -56, 0, 56);
      wings[1] = scene.AddQuad("zhuk_wing.png", 0, -56, 60, 56);
    }
    const int body = scene.AddQuad("zhuk_body.png", -64, -84, 64, 76);
    for (int f = 0; f < s.frames; ++f) {
      const float t = kPi * 2 * f / s.frames;
      for (int i = 0; i < 6; ++i) {
        const int side = i < 3 ? -1 : 1, k = i % 3;
        // Legs splay outwards from the hips; tripod gait when walking.
        const float rest = -side * (kPi / 2 + (1 - k) * 0.5f);
        const float swing = s.move == Walk ? 0.35f * std::sin(t + ((k + (side > 0)) % 2) * kPi)
                            : s.move == Fly ? 0.2f
                                            : 0.05f * std::sin(t);
        scene.Place(legs[i], f, side * -hipX[k], hipZ[k], rest + side * swing);
      }
      float bodyTurn = 0, bodyScale = 1;
      if (s.move == Look) bodyTurn = 0.12f * std::sin(t);
      if (s.move == Twitch) bodyScale = 1 + 0.03f * std::sin(2 * t);
      if (s.move == Walk) bodyTurn = 0.05f * std::sin(2 * t);
      if (s.move == Fly) {
        const float flap = 0.55f + 0.45f * std::fabs(std::sin(t));
        scene.Place(wings[0], f, -4, 10, -0.35f, flap, 1);
        scene.Place(wings[1], f, 4, 10, 0.35f, flap, 1);
        bodyScale = 1.08f;
      }
      scene.Place(body, f, 0, 0, bodyTurn, bodyScale, bodyScale);
    }
    scene.Write(std::string("graph\\m3\\zhuk\\") + s.name);
  }
}

// The drop: a wobbling bead of water (its texture is chosen by the board).
void MakeDropScene() {
  SceneFile scene(24);
  const int drop = scene.AddQuad("waterdrop_texture.png", -20, -22, 20, 22);
  for (int f = 0; f < 24; ++f) {
    const float t = kPi * 2 * f / 24;
    scene.Place(drop, f, 0, 2 * std::sin(t), 0, 1 + 0.06f * std::sin(2 * t), 1 - 0.06f * std::sin(2 * t));
  }
  scene.Write("graph\\m3\\drop_idle.scn");
}

}  // namespace

void MakeBoardEffects() {
  MakeSprites();
  MakeParticleFiles();
  MakeBeetleScenes();
  MakeDropScene();
}

}  // namespace sampledata

// The board's resource slots: every picture, particle description,
// lightning, scene and font the board and its items draw, taken once per
// level screen from the caches, and the level's sound samples. The slots
// point into the caches, which own everything.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "match3/m3.h"

namespace {
// "pattern" with n = from..to filled in, in that order.
void Numbered(std::vector<std::string>& out, const char* pattern, int from, int to) {
  // Both ends are included, so from == to adds exactly one name and from > to adds none.
  for (int n = from; n <= to; ++n) {
    // The buffer is reused for each number; push_back builds its own string from it, so no entry
    // points into it.
    char name[160];
    // The pattern must take exactly one int. snprintf cuts a result longer than 159 characters
    // instead of overrunning the buffer, and a cut name would lose its extension and match no
    // loader in LoadResources.
    std::snprintf(name, sizeof name, pattern, n);
    out.push_back(name);
  }
}

// Builds the list anew on each call and returns it by value. Each string serves twice, as the path
// handed to the loader and as the key of the loaded slot, so spelling, case and backslashes must
// match the names that lookups ask for. Order matters only for the .lfx names.
std::vector<std::string> ResourceNames() {
  std::vector<std::string> v = {
      // bottle
      "graph\\m3\\bottle\\bottle.png", "graph\\m3\\bottle\\front.png", "graph\\m3\\bottle\\liquid.png",
      "particles\\bottle.psi", "graph\\m3\\bottle\\kaplja_texture.png", "particles\\bottle_explosion.psi",
      "graph\\scene_tex\\waterdrop_texture.png",
      // trunk
      "graph\\m3\\Trunk\\Trunk.png", "particles\\trunk_activated.psb", "graph\\m3\\Trunk\\TrunkCap.png",
      "graph\\m3\\Trunk\\TrunkHing.png", "graph\\m3\\Trunk\\TrunkLock.png", "particles\\from_trunk.psi",
      "graph\\m3\\trunk_tile.png"};
  // Each Numbered call here has equal bounds and adds one name, so the four names for 1 come
  // before the four for 2.
  for (int g = 1; g <= 2; ++g) {
    Numbered(v, "graph\\m3\\ToggleButton%d.png", g, g);
    // Only %d is replaced and the letters after it stay: g = 1 gives ToggleButtonSpace1on.png, the
    // name FillCellPictures looks up.
    Numbered(v, "graph\\m3\\ToggleButtonSpace%don.png", g, g);
    Numbered(v, "graph\\m3\\border\\iFace_mainTile_blocker_0%d.png", g, g);
    Numbered(v, "particles\\toggle_button_ps%d.psi", g, g);
  }
  // The order of the two .lfx names decides their slots: LoadResources puts red in lightning[0]
  // and green in lightning[1].
  v.insert(v.end(), {
      "particles\\red.lfx", "particles\\green.lfx",
      // gems and cannon
      "graph\\m3\\border\\AlphaBlendGem.png", "graph\\m3\\border\\AlphaBlendGemBlocker.png", "graph\\m3\\Cannon.png",
      "graph\\m3\\Ball.png", "graph\\m3\\border\\iFace_mainTile_Cannon.png", "graph\\m3\\border\\white_square.png",
      "particles\\cannon_fuse1.psi", "particles\\cannon_fuse2.psi", "particles\\cannon_shot_left.psi",
      "particles\\cannon_shot_right.psi", "particles\\cannon_shot_down.psi", "particles\\cannon_shot_up.psi",
      "particles\\ball_mech_explosion.psi", "particles\\ball_mech_explosion2.psi",
      // creatures
      "graph\\m3\\zhuk\\fig_spec_BUG_anim_go.scn", "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_01.scn",
      "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_02.scn", "graph\\m3\\zhuk\\fig_spec_BUG_anim_fly.scn",
      "graph\\m3\\zhuk\\monster_dark_bg.png",
      // chain, torch, fire, ice
      "graph\\m3\\Chain.png", "graph\\m3\\fig_spec_TORCH.png", "particles\\cells_on_fire_1.psi",
      "particles\\cells_on_fire_2.psi", "particles\\cells_fire_small.psi", "graph\\m3\\DisableFire.png",
      "particles\\disable_fire1.psi", "particles\\disable_fire2.psi", "graph\\m3\\fig_spec_ICE.png",
      "particles\\freeze_spawn.psi", "particles\\freeze_single_break.psi"});
  // Twelve names, padded to two digits: 00.png, 01.png and so on up to 11.png.
  Numbered(v, "graph\\m3\\Coin\\%02d.png", 0, 11);
  v.insert(v.end(), {
      "graph\\m3\\Coin\\TrunkBlockingCoin.png", "graph\\m3\\FIG_spec_CoinDusty.png", "particles\\coin_from_dusty.psi",
      "graph\\m3\\FIG_spec_COIN_LOCK.png", "graph\\m3\\FIG_spec_COINSHAPE.png", "particles\\coin_from_shape1.psi",
      "particles\\coin_from_shape2.psi", "particles\\coin_glow.psi", "particles\\coin_shine.psi",
      "particles\\amulet_trail.psi", "particles\\amulet_trail2.psi", "graph\\m3\\Coin\\Stoned.png",
      "graph\\m3\\Coin\\Frozen.png", "graph\\m3\\Coin\\WithBug.png", "graph\\m3\\Coin\\FrozenCoinIdleParticle.psi",
      "graph\\m3\\Coin\\Left.png", "graph\\m3\\Coin\\Right.png", "particles\\from_zhuk.psi",
      // drop, key
      "graph\\m3\\drop_idle.scn", "particles\\drop_shining.psi", "particles\\drop_shining1.psi",
      "graph\\m3\\FIG_spec_KEY_01.png", "particles\\key.psb"});
  // The zero belongs to the pattern and is no padding: this yields BARREL_01 to BARREL_03, while a
  // number such as 10 would come out as BARREL_010.
  Numbered(v, "graph\\m3\\fig_spec_BARREL_0%d.png", 1, 3);
  v.insert(v.end(), {"graph\\m3\\shield\\top.png", "graph\\m3\\shield\\hub.png", "particles\\box_mech_explosion.psi"});
  Numbered(v, "particles\\item_fog%d.psi", 1, 3);
  v.push_back("particles\\black_fog.psi");
  Numbered(v, "graph\\m3\\Stone\\FIG_spec_WALL_0%d.png", 1, 3);
  Numbered(v, "graph\\m3\\Stone\\FIG_spec_WALL_bomb_0%d.png", 1, 3);
  v.insert(v.end(), {"particles\\stone_explosion.psi", "graph\\m3\\Stone\\Shadow.png"});
  Numbered(v, "graph\\m3\\FIG_spec_TREE_BLOCK_0%d.png", 1, 3);
  // bonus_appears occurs as .psi and as .psb, which land in different maps. The Bomb1 and Bomb2
  // pictures are listed twice; the second time the same key is assigned again, so no slot is
  // added.
  v.insert(v.end(), {
      "graph\\m3\\Bonus\\powerup_dynamite.png", "graph\\m3\\Bonus\\powerup_rocket.png",
      "graph\\m3\\Bonus\\powerup_star.png", "graph\\m3\\Bonus\\powerup_dyna_box.png",
      "graph\\m3\\Bonus\\FIG_bonus_DICE.png", "graph\\m3\\Bonus\\powerup_staticbomb.png",
      "particles\\bonus_trails.psi", "particles\\bonus_appears.psi", "particles\\staticbomb_background_lightnings.psi",
      "particles\\bonus_appears.psb", "particles\\bonus_explosion1-1.psi", "particles\\bonus_explosion1-2.psi",
      "particles\\bonus_explosion2-1.psi", "particles\\bonus_explosion2-2.psi",
      // bomb buttons and bombs
      "graph\\m3\\BombButton1.png", "graph\\m3\\BombButton2.png", "particles\\activator_blue.psi",
      "particles\\activator_red.psi", "graph\\m3\\Button1.png", "graph\\m3\\Button2.png", "particles\\button1-1.psi",
      "particles\\button1-2.psi", "particles\\button2-1.psi", "particles\\button2-2.psi", "particles\\ice_bomb.psi",
      "particles\\button1-clear-1.psi", "particles\\button1-clear-2.psi", "particles\\button2-clear-1.psi",
      "particles\\button2-clear-2.psi", "particles\\bomb1-flight.psi", "particles\\bomb2-flight.psi",
      "graph\\m3\\IceBomb\\IceBombCenter.png", "graph\\m3\\IceBomb\\SnowTop.png", "graph\\m3\\IceBomb\\SnowLeft.png",
      "graph\\m3\\IceBomb\\SnowRight.png", "graph\\m3\\IceBomb\\SnowBottom.png", "graph\\m3\\Bomb1-1.png",
      "graph\\m3\\Bomb1-2.png", "graph\\m3\\Bomb1-1.png", "graph\\m3\\Bomb1-2.png", "graph\\m3\\BombShadow.png",
      "particles\\bomb1.psi", "graph\\m3\\Bomb2-1.png", "graph\\m3\\Bomb2-2.png", "graph\\m3\\Bomb2-1.png",
      "graph\\m3\\Bomb2-2.png", "particles\\bomb2.psi", "particles\\bomb_mech_explosion.psi",
      "particles\\bomb_mech_explosion2.psi", "graph\\m3\\bomb_button_tile.png", "particles\\star_appears.psb",
      // figure effects (held in the cache; no board rule draws them)
      "graph\\m3\\fig_dynamite.png", "graph\\m3\\sfx\\sfx1_candle_fire.png"});
  // The short names get their folder and extension here, so they too can be looked up only by the
  // full path.
  for (const char* n : {"sfx_amulet", "sfx_arrow", "sfx_mice", "sfx_skull", "sfx_skulljaw", "sfx_vial_liquid",
                        "sfx_rune_glow", "sfx_book_pages", "sfx_cup_rear", "sfx_cup_front", "sfx_cup_liquid",
                        "sfx_cup_liquidglow", "sfx_lightning_base", "sfx_lightning_glow"})
    v.push_back(std::string("graph\\m3\\sfx\\") + n + ".png");
  v.push_back("particles\\dynamite_particle.psi");
  Numbered(v, "particles\\level_complete_salut%d.psi", 1, 3);
  return v;
}

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::char_traits<char>::length(tail);
  // The length test must come first: for a shorter string the unsigned s.size() - n would wrap
  // round and compare would throw. For "key.psb" and ".psb" the four characters from position 3
  // are compared; case counts.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
}  // namespace

// The level screen takes every sample of its load list. Two of them,
// "bug_coin_unlocked.ogg" and "level_complete_firework.ogg", are never played
// on the board; they stay because the list names them.
const char* const CM3::kSampleNames[kM3SampleCount] = {
    "bottle_drop.ogg", "zhuk_moving.ogg", "item_from_trunk.ogg", "bonus_appears.ogg", "trunk_activated.ogg",
    "trunk_active.ogg", "shield_hit.ogg", "rocket_start.ogg", "bonus_m6.ogg", "bonus_m7.ogg", "bonus_shuffle.ogg",
    "bonus_star.ogg", "box_explosion.ogg", "coin_taken.ogg", "collapse3a.ogg", "second_collapse.ogg",
    "fog_disabled.ogg", "break_ice.ogg", "spawn_ice.ogg", "item_drop.ogg", "key_moving.ogg", "break_leaf.ogg",
    "drop_figures.ogg", "drop_figures2.ogg", "lock_unlocked.ogg", "click_timed.ogg", "LevelCompleteFanfares.ogg",
    "gold_to_shape.ogg", "button_bomb_start.ogg", "button_bomb_explode.ogg", "button_bomb_frozen.ogg",
    "ChainClear.ogg", "DirtyClear.ogg", "CannonShot.ogg", "CannonExplosion.ogg", "FireAppears.ogg",
    "GroundClear.ogg", "level_complete_transfer.ogg", "zhuk_fly.ogg", "star_appears.ogg", "remove_aurora.ogg",
    "coin_halves_joins.ogg", "bug_coin_unlocked.ogg", "locked_area_clear.ogg", "level_complete_firework.ogg"};

void CM3::LoadResources() {
  // Without a manager nothing is loaded, but the cell pictures are still reset and looked up, so a
  // picture with no entry in the map becomes null.
  if (!g_ResourceManager) {
    FillCellPictures();
    return;
  }
  // Counts the .lfx names met so far, which is also the slot the next one takes.
  int lightningIndex = 0;
  for (const std::string& name : ResourceNames()) {
    const char* n = name.c_str();
    // The extension alone chooses the loader and the map. A name with another extension is passed
    // over silently, so a new file type needs its own branch here.
    if (EndsWith(name, ".png")) {
      textures[name] = g_ResourceManager->GetTexture(n, false);
    } else if (EndsWith(name, ".psi")) {
      psParams[name] = g_ResourceManager->GetPsParam(n);
    } else if (EndsWith(name, ".psb")) {
      bpsParams[name] = g_ResourceManager->GetBpsParam(n);
    } else if (EndsWith(name, ".scn")) {
      scenes[name] = g_ResourceManager->GetScene(n);
    } else if (EndsWith(name, ".lfx") && lightningIndex < 2) {
      // The result of Load is kept per slot, under the same index as the lightning itself. A third
      // .lfx name would not get here, because the branch admits only indices 0 and 1.
      lightningLoaded[lightningIndex] = lightning[lightningIndex].Load(n);
      // Advances even when Load fails, so a failed red file does not shift green into slot 0.
      ++lightningIndex;
    }
  }
  // The font is found by its name and not by a path, which is why ResourceNames does not list it.
  usernameFont = g_ResourceManager->FindFont("username");
  services->PreparePieces();
  // Has to follow the loop, because it copies pointers out of the texture map; run earlier, it
  // would miss the pictures just loaded.
  FillCellPictures();
}

// Copies the pointers of the cell pictures from the texture map into plain fields. The copies do
// not follow later changes of the map, so this must run again after each reload.
void CM3::FillCellPictures() {
  CellPictures& p = cellPictures;
  // Starts from an empty set, so a field that is not assigned below cannot keep a pointer from an
  // earlier load.
  p = CellPictures();
  p.button[0] = Texture("graph\\m3\\Button1.png");
  p.button[1] = Texture("graph\\m3\\Button2.png");
  p.iceBombCentre = Texture("graph\\m3\\IceBomb\\IceBombCenter.png");
  // The order fixes the meaning of the index: 0 top, 1 left, 2 right, 3 bottom.
  const char* const snow[4] = {"graph\\m3\\IceBomb\\SnowTop.png", "graph\\m3\\IceBomb\\SnowLeft.png",
                               "graph\\m3\\IceBomb\\SnowRight.png", "graph\\m3\\IceBomb\\SnowBottom.png"};
  for (int i = 0; i < 4; ++i) p.snow[i] = Texture(snow[i]);
  p.disableFire = Texture("graph\\m3\\DisableFire.png");
  p.fuseTile = Texture("graph\\m3\\border\\iFace_mainTile_Cannon.png");
  p.fuseFlash = Texture("graph\\m3\\border\\white_square.png");
  // The slot is one less than the number in the file name, here and for the buttons and blockers.
  p.toggleSpace[0] = Texture("graph\\m3\\ToggleButtonSpace1on.png");
  p.toggleSpace[1] = Texture("graph\\m3\\ToggleButtonSpace2on.png");
  p.toggleBlocker[0] = Texture("graph\\m3\\border\\iFace_mainTile_blocker_01.png");
  p.toggleBlocker[1] = Texture("graph\\m3\\border\\iFace_mainTile_blocker_02.png");
  p.gemBlocker = Texture("graph\\m3\\border\\AlphaBlendGemBlocker.png");
}

void CM3::LoadSounds() {
  // Slot i belongs to kSampleNames[i], so the two arrays share one order and one length. Without a
  // sound manager each slot is set to null, not left as it was.
  for (int i = 0; i < kM3SampleCount; ++i)
    sampleSlots[i] = g_SoundManager ? g_SoundManager->GetSample(kSampleNames[i]) : nullptr;
}

CTexture* CM3::Texture(const char* name) const {
  // A null name is replaced first, since building a std::string key from a null pointer is
  // undefined. find is used because operator[] would add an entry for an unknown name and cannot
  // be called in a const method.
  auto it = textures.find(name ? name : "");
  // Null covers both a name that was never loaded and a slot whose stored pointer is null; callers
  // cannot tell the two apart.
  return it == textures.end() ? nullptr : it->second;
}

PsParam* CM3::Particles(const char* name) const {
  // Same lookup rules as Texture, but only .psi names live in this map; a .psb name gives null
  // here.
  auto it = psParams.find(name ? name : "");
  return it == psParams.end() ? nullptr : it->second;
}

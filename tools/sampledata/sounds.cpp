// The sound effects, their volume table and the music tracks: tones and
// looping tunes synthesised from a few numbers each.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/ogg_writer.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// Computes mono effects and stereo tunes as float samples at 22050 Hz and hands each buffer to
// WriteOgg, with a failed write going to Fail. MakeSounds drives it all: each row of its table
// goes through WriteTone, the same rows then give the volume table, so both list the same names,
// and the tunes follow through WriteLoop. A sound depends just on its own numbers and its name, as
// buffer, phase and random generator are local to each call. New effects are therefore added as
// one table row.
struct Tone {
  float freq;     // Hz of the first partial
  float length;   // seconds
  float attack;   // seconds
  // A decay of 60 falls to about 37% in 1/60 s, so large values make clicks and small ones let a
  // chime ring.
  float decay;    // e-folds per second after the attack
  // 1 doubles the pitch in a second, -1 halves it, 0 holds it.
  float sweep;    // frequency change per second, in octaves
  // 0 leaves a plain sine; 2 adds the 3rd and 5th harmonics at 1/3 and 1/5 of the first one's
  // strength.
  int partials;   // odd harmonics above the first, softer each
  float noise;    // 0..1 of a short noise burst at the start
};

// Adds up the partials and the noise sample by sample, shapes the sum with one envelope and writes
// it as a single channel.
void WriteTone(const std::string& name, const Tone& t) {
  const int rate = 22050;
  const int n = static_cast<int>(t.length * rate);
  std::vector<float> pcm(static_cast<size_t>(n));
  // The seed comes from the length of the name, not from a clock, so another run gives the same
  // noise. "mouse_click.ogg" has 15 characters: 15 * 7919 + 17 = 118802.
  Lcg rnd{static_cast<std::uint32_t>(name.size() * 7919 + 17)};
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / rate;
    // The linear rise ends at 1, just where the exponential starts, so there is no jump between
    // them. An attack of 0 never reaches the division. The last factor falls below 1 in the final
    // 0.02 s: for a length of 0.08 s it is 0.5 at 0.07 s.
    const float env = (s < t.attack ? s / t.attack : std::exp(-(s - t.attack) * t.decay)) *
                      std::min(1.0f, (t.length - s) * 50);  // no click at the end
    // The pitch moves during the tone, so the phase is summed step by step; multiplying the
    // current frequency by the time would bend the sweep too far. With freq 300 and sweep 2 the
    // pitch is 600 Hz after half a second.
    phase += 2 * kPi * t.freq * std::pow(2.0f, t.sweep * s) / rate;
    float v = 0;
    for (int k = 0; k <= t.partials; ++k) v += std::sin(static_cast<float>(phase) * (2 * k + 1)) / (1 + 2.0f * k);
    // The noise has its own fast decay, down to about 0.25% after 0.1 s, and the envelope below
    // scales it as well.
    v += t.noise * (rnd.Next() * 2 - 1) * std::exp(-s * 60);
    // Halving leaves headroom: with partials at 3 the sines add up to at most 1.68, so 0.84 before
    // any noise.
    pcm[static_cast<size_t>(i)] = 0.5f * env * v;
  }
  if (!WriteOgg(PathOf("sound\\" + name).string(), pcm, 1, rate, 0.0f)) Fail(name);
  NoteWritten("sound\\" + name);
}

// A looping tune: a bass note, a chord pad and a bell melody over a few bars,
// its end joining its start.
void WriteLoop(const std::string& name, const std::vector<int>& chords, const std::vector<int>& melody, float bpm,
               float brightness) {
  const int rate = 22050;
  const float beat = 60.0f / bpm;
  // Each chord lasts one bar of four beats. At 120 bpm a beat is 0.5 s, so four chords make 8 s.
  const float length = beat * 4 * static_cast<float>(chords.size());
  const int n = static_cast<int>(length * rate);
  // Two floats per frame, left then right.
  std::vector<float> pcm(static_cast<size_t>(n) * 2);
  // Equal temperament: 0 gives 220 Hz, 12 gives 440 Hz, and negative values go below.
  auto note = [](int semitone) { return 220.0f * std::pow(2.0f, semitone / 12.0f); };
  for (int i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / rate;
    // The remainder keeps the index in range should rounding push the last samples to the end of
    // the final bar. Both chords and melody must hold at least one entry, or the remainder divides
    // by zero.
    const size_t bar = static_cast<size_t>(s / (beat * 4)) % chords.size();
    const float inBar = std::fmod(s, beat * 4);
    const int root = chords[bar];
    float pad = 0;
    // Root, major third and fifth; a root of 0 sounds 220, 277 and 330 Hz. Together they reach at
    // most 0.36.
    for (int iv : {0, 4, 7}) pad += std::sin(2 * kPi * note(root + iv) * s) * 0.12f;
    // One swell per bar between 0.2 and 1.0. It passes through 0.6 at every bar line, so the pad's
    // level matches where the end meets the start.
    pad *= 0.6f + 0.4f * std::sin(2 * kPi * s / (beat * 4));
    // An octave below the root, struck again every two beats as the fmod returns to 0.
    const float bass = std::sin(2 * kPi * note(root - 12) * s) * 0.25f * std::exp(-std::fmod(s, beat * 2) * 2);
    // Melody steps are half a beat, eight to a bar. A 16-step melody over four chords thus plays
    // twice and finishes with the last bar; other lengths should divide the step count too, or the
    // loop cuts the melody short.
    const float step = beat / 2;
    const size_t m = static_cast<size_t>(s / step) % melody.size();
    const float inStep = std::fmod(s, step);
    float bell = 0;
    // Any negative entry is a rest, so a melody cannot use notes below 0, while chords can. A
    // melody of just -1 leaves pad and bass alone.
    if (melody[m] >= 0) {
      const float f = note(melody[m] + 12);
      // Time is counted from the start of the step, so each strike begins at zero amplitude and
      // full envelope. Brightness scales the partial at three times the pitch.
      bell = (std::sin(2 * kPi * f * inStep) + brightness * 0.3f * std::sin(2 * kPi * f * 3 * inStep)) * 0.18f *
             std::exp(-inStep * 6);
    }
    (void)inBar;
    // The left side carries more bass and the right more bell. With brightness up to 1 the peaks
    // stay below full scale: at most 0.36 + 0.25 + 0.19 on the left and 0.36 + 0.23 + 0.24 on the
    // right.
    pcm[static_cast<size_t>(i) * 2] = pad + bass + bell * 0.8f;
    pcm[static_cast<size_t>(i) * 2 + 1] = pad + bass * 0.9f + bell;
  }
  if (!WriteOgg(PathOf("music\\" + name).string(), pcm, 2, rate, -0.1f)) Fail(name);
}

}  // namespace

void MakeSounds() {
  struct Named {
    const char* name;
    Tone tone;
  };
  // Clicks are short and noisy, chimes ring, whooshes sweep.
  const Named sounds[] = {
      {"mouse_click.ogg", {1400, 0.08f, 0.002f, 60, 0, 1, 0.3f}},
      {"volume_adjust.ogg", {880, 0.12f, 0.003f, 30, 0, 1, 0}},
      {"LevelCompleteFanfares.ogg", {523, 1.4f, 0.01f, 2.5f, 0.6f, 3, 0}},
      {"can_use_hint.ogg", {1046, 0.5f, 0.005f, 6, 0.2f, 2, 0}},
      {"hint_appears.ogg", {784, 0.4f, 0.005f, 7, 0.3f, 2, 0}},
      {"star_appears.ogg", {1318, 0.6f, 0.005f, 5, 0.4f, 2, 0}},
      {"bonus_star.ogg", {1568, 0.5f, 0.004f, 6, -0.3f, 2, 0}},
      {"break_ice.ogg", {2200, 0.3f, 0.001f, 14, -1.0f, 0, 0.8f}},
      {"spawn_ice.ogg", {1900, 0.35f, 0.01f, 10, 0.5f, 1, 0.2f}},
      {"box_explosion.ogg", {110, 0.5f, 0.002f, 8, -1.2f, 2, 0.9f}},
      {"rocket_start.ogg", {300, 0.6f, 0.02f, 4, 2.0f, 1, 0.6f}},
      {"pyramid_shoot.ogg", {660, 0.3f, 0.002f, 10, -1.5f, 1, 0.3f}},
      {"shield_hit.ogg", {440, 0.3f, 0.001f, 12, 0, 3, 0.4f}},
      {"second_collapse.ogg", {392, 0.35f, 0.003f, 9, -0.5f, 1, 0.2f}},
      {"item_drop.ogg", {520, 0.15f, 0.002f, 25, -1.0f, 0, 0.1f}},
      {"key_moving.ogg", {990, 0.25f, 0.01f, 8, 0.8f, 1, 0}},
      {"locked_area_clear.ogg", {659, 0.8f, 0.005f, 4, 0.3f, 2, 0}},
      {"hit_in_house.ogg", {330, 0.4f, 0.002f, 7, -0.4f, 2, 0.5f}},
      {"remove_aurora.ogg", {740, 1.0f, 0.2f, 3, -0.5f, 1, 0}},
      {"rain.ogg", {200, 2.0f, 0.3f, 0.2f, 0, 0, 1.0f}},
      {"rain_fadein.ogg", {200, 1.5f, 1.0f, 0.5f, 0, 0, 1.0f}},
      {"hog_open.ogg", {587, 0.5f, 0.01f, 5, 0.5f, 1, 0}},
      {"hog_false.ogg", {196, 0.3f, 0.005f, 8, -0.3f, 2, 0}},
      {"hog_trail.ogg", {1174, 0.6f, 0.05f, 4, 0.8f, 1, 0}},
      {"hog_trail_finish.ogg", {1568, 0.5f, 0.005f, 5, 0, 2, 0}},
      {"sol_take.ogg", {900, 0.1f, 0.002f, 40, 0.3f, 0, 0.4f}},
      {"sol_take_from_deck.ogg", {700, 0.12f, 0.002f, 35, 0.5f, 0, 0.5f}},
      {"sol_false.ogg", {180, 0.3f, 0.005f, 9, -0.2f, 2, 0}},
      {"sol_undo.ogg", {800, 0.2f, 0.005f, 15, -0.8f, 1, 0}},
      {"click.ogg", {1200, 0.07f, 0.002f, 70, 0, 1, 0.3f}},
      {"coin_taken.ogg", {1760, 0.35f, 0.002f, 9, 0.2f, 2, 0}},
      {"ambient1.ogg", {262, 2.5f, 0.8f, 0.8f, 0, 1, 0}},
      {"ambient2.ogg", {330, 2.5f, 0.8f, 0.8f, 0.1f, 1, 0}},
      {"ambient3.ogg", {196, 2.5f, 0.8f, 0.8f, -0.1f, 1, 0}},
      {"bonus_appears.ogg", {988, 0.5f, 0.01f, 5, 0.7f, 2, 0}},
      {"bonus_m6.ogg", {1175, 0.5f, 0.005f, 5, 0.5f, 2, 0}},
      {"bonus_m7.ogg", {1397, 0.6f, 0.005f, 5, 0.6f, 3, 0}},
      {"bonus_shuffle.ogg", {600, 0.6f, 0.02f, 4, 1.0f, 1, 0.3f}},
      {"button_bomb_start.ogg", {440, 0.3f, 0.005f, 8, 0.8f, 1, 0.2f}},
      {"button_bomb_explode.ogg", {90, 0.7f, 0.002f, 6, -1.0f, 2, 1.0f}},
      {"button_bomb_frozen.ogg", {2000, 0.4f, 0.005f, 9, -0.6f, 1, 0.3f}},
      {"CannonShot.ogg", {140, 0.4f, 0.001f, 9, -1.5f, 2, 1.0f}},
      {"CannonExplosion.ogg", {80, 0.8f, 0.002f, 5, -0.8f, 2, 1.0f}},
      {"ChainClear.ogg", {1046, 0.4f, 0.003f, 8, -0.4f, 1, 0.3f}},
      {"GroundClear.ogg", {261, 0.5f, 0.003f, 7, -0.3f, 1, 0.6f}},
      {"collapse3a.ogg", {698, 0.25f, 0.002f, 14, -0.3f, 1, 0.15f}},
      {"drop_figures.ogg", {440, 0.3f, 0.003f, 12, -0.8f, 0, 0.1f}},
      {"drop_figures2.ogg", {392, 0.35f, 0.003f, 11, -0.9f, 0, 0.15f}},
      {"bottle_drop.ogg", {1320, 0.3f, 0.002f, 14, -1.2f, 1, 0}},
      {"zhuk_moving.ogg", {180, 0.25f, 0.01f, 12, 0.3f, 0, 0.5f}},
      {"zhuk_fly.ogg", {240, 0.8f, 0.05f, 3, 0.8f, 1, 0.4f}},
      {"item_from_trunk.ogg", {880, 0.35f, 0.005f, 8, 0.6f, 2, 0.1f}},
      {"trunk_activated.ogg", {523, 0.7f, 0.01f, 4, 0.5f, 3, 0}},
      {"trunk_active.ogg", {330, 0.5f, 0.02f, 6, 0.2f, 2, 0.2f}},
      {"fog_disabled.ogg", {500, 0.6f, 0.05f, 5, 0.8f, 0, 0.7f}},
      {"break_leaf.ogg", {700, 0.25f, 0.002f, 14, -0.5f, 0, 0.9f}},
      {"lock_unlocked.ogg", {1500, 0.3f, 0.001f, 12, 0.4f, 2, 0.3f}},
      {"click_timed.ogg", {1000, 0.1f, 0.001f, 40, 0, 0, 0.2f}},
      {"gold_to_shape.ogg", {1175, 0.6f, 0.005f, 5, 0.5f, 2, 0}},
      {"DirtyClear.ogg", {300, 0.4f, 0.005f, 8, -0.4f, 0, 0.8f}},
      {"FireAppears.ogg", {160, 0.6f, 0.05f, 4, 0.6f, 0, 0.9f}},
      {"level_complete_transfer.ogg", {1568, 0.12f, 0.002f, 25, 0.2f, 1, 0}},
      {"level_complete_firework.ogg", {220, 0.9f, 0.002f, 4, -1.0f, 1, 1.0f}},
      {"coin_halves_joins.ogg", {988, 0.5f, 0.003f, 6, 0.5f, 2, 0}},
      {"bug_coin_unlocked.ogg", {784, 0.5f, 0.005f, 6, 0.7f, 2, 0.1f}},
      {"blocks_coin_taked.ogg", {1760, 0.3f, 0.002f, 10, 0.3f, 2, 0}},
  };
  for (const Named& s : sounds) WriteTone(s.name, s.tone);
  std::string table;
  // Effects with full noise get the lower volume: "rain.ogg" at 1.0 is listed with 0.6,
  // "FireAppears.ogg" at 0.9 still with 0.9.
  for (const Named& s : sounds)
    table += "<Sample file=\"" + std::string(s.name) + "\" volume=\"" + (s.tone.noise >= 1 ? "0.6" : "0.9") + "\"/>\n";
  Text("sound\\volumes.xml", table);

  // Semitones above A3; -1 in a melody is a rest.
  WriteLoop("menu.ogg", {3, 10, 0, 8}, {15, -1, 19, 22, 20, -1, 19, 15, 12, -1, 15, 19, 17, 15, 12, -1}, 84, 0.5f);
  WriteLoop("mustrack1.ogg", {0, 5, 7, 5}, {12, 16, 19, 16, 17, 21, 24, 21, 19, 23, 26, 23, 17, 21, 24, -1}, 108, 1);
  // The chord -3 is a real note here, about 185 Hz, since just the melody treats negatives as
  // rests.
  WriteLoop("mustrack2.ogg", {-3, 5, 0, 7}, {9, -1, 12, 16, 17, -1, 16, 12, 12, 16, 19, -1, 19, 17, 14, -1}, 96, 0.7f);
  WriteLoop("mustrack3.ogg", {2, 7, 9, 5}, {14, 18, 21, -1, 19, 23, 26, -1, 21, 25, 28, 25, 17, 21, 24, -1}, 120, 1);
  WriteLoop("mustrack4.ogg", {-5, 0, 3, -2}, {7, -1, 10, 12, 12, -1, 15, 12, 15, 19, -1, 17, 14, -1, 10, -1}, 90, 0.6f);
  WriteLoop("outro.ogg", {0, 8, 5, 7}, {24, -1, 19, -1, 20, -1, 17, -1, 17, -1, 21, -1, 19, -1, -1, -1}, 72, 0.4f);
  // Between the match-3 tracks the playlist rests on a quiet bar.
  WriteLoop("silence.ogg", {0}, {-1}, 60, 0);
}

}  // namespace sampledata

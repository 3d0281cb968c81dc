// The music playlist's order: which entry plays next, drawn from its own generator.
#include "framework/sound/music_playlist.h"

#include <vector>

#include "engine/lcg.h"

void CMusicPlaylist::Reset() {
  next_ = 0;
  last_played_[0] = last_played_[1] = last_played_[2] = -1;
  silence_repeats_ = 0;
}

int CMusicPlaylist::Random(int lo, int hi) {
  if (hi <= lo) return lo;
  const int r = LcgRandBits(LcgAdvance(rand_state_));
  return lo + r % (hi - lo + 1);
}

int CMusicPlaylist::DrawMusic(int count) {
  const int tracks = count - 1;
  if (tracks <= 1) return 0;
  // Drawing from the allowed entries directly, rather than redrawing until a
  // draw misses the last two, ends even when the playlist is too short for
  // the rule (a missing file leaves fewer tracks than it needs).
  std::vector<int> allowed;
  for (int avoid = 2; avoid >= 0 && allowed.empty(); --avoid) {
    for (int i = 0; i < tracks; ++i) {
      bool excluded = false;
      for (int k = 0; k < avoid; ++k) excluded = excluded || last_played_[k] == i;
      if (!excluded) allowed.push_back(i);
    }
  }
  return allowed[static_cast<std::size_t>(Random(0, static_cast<int>(allowed.size()) - 1))];
}

void CMusicPlaylist::Begin(int count) {
  silence_repeats_ = 0;
  next_ = count <= 1 ? 0 : DrawMusic(count);
}

void CMusicPlaylist::Advance(int prepared, int count) {
  if (count <= 1) {
    next_ = 0;
    return;
  }
  if (prepared != count - 1) {
    last_played_[2] = last_played_[1];
    last_played_[1] = last_played_[0];
    last_played_[0] = prepared;
    silence_repeats_ = Random(3, 4);
    next_ = count - 1;
    return;
  }
  if (--silence_repeats_ < 1) {
    silence_repeats_ = 0;
    next_ = DrawMusic(count);
  } else {
    next_ = count - 1;
  }
}

// CMusicPlaylist: which entry of the music playlist plays next. The last
// entry of a playlist of several is the silence file: after each music track
// it plays three or four times, then a random music track follows that is not
// one of the two played last.
//
// It lives on the music thread and draws from a generator of its own (the
// classic rand recurrence), never from the engine's, so the two threads share
// no random state.
//
//   playlist.Begin(count);                 // when the music thread starts
//   int i = playlist.next();               // open entry i ...
//   playlist.Advance(i, count);            // ... then choose the one after it
//
// What it does NOT do: it knows only counts and indexes, never files.
#pragma once

#include <cstdint>

class CMusicPlaylist {
 public:
  // Forgets what was played (the manager's start-up state).
  void Reset();
  void Seed(std::uint32_t seed) { rand_state_ = seed; }

  // The first entry of a run of the music thread.
  void Begin(int count);
  // After the entry `prepared` has been opened: the entry to open next.
  void Advance(int prepared, int count);

  int next() const { return next_; }
  int silence_repeats() const { return silence_repeats_; }
  // Newest first; -1 where nothing was played.
  int last_played(int i) const { return last_played_[i]; }

  // lo..hi inclusive, from the playlist's own generator.
  int Random(int lo, int hi);

 private:
  // A music entry (0..count-2) that avoids the two played last where the
  // playlist has enough tracks for that, else the newest only, else any.
  int DrawMusic(int count);

  int next_ = 0;
  int last_played_[3] = {-1, -1, -1};
  int silence_repeats_ = 0;
  std::uint32_t rand_state_ = 1;
};

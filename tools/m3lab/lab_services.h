// LabServices: the game's own answers to the board (the special items and
// everything CM3GameServices says), with the profile replaced by the lab's
// settings and the sound device by a counter. The profile is a fresh one:
// no tutorial hint has been seen when the run starts, and one that has been
// shown is not shown again in the run.
//
//   LabServices s(LabMode::Timed, false);
//   board.services = &s;          // before Start
//   ... s.sounds["collapse3a.ogg"] is how often the board asked for it
//
// What it does NOT do: it never writes a profile, never opens a window (the
// help pages and options are never shown) and never plays a sound; no sample
// counts as playing, so a rule that waits for a sample to end never waits.
#pragma once

#include <map>
#include <set>
#include <string>

#include "game/screens/m3_game_services.h"
#include "tools/m3lab/lab_options.h"

class LabServices : public CM3GameServices {
 public:
  LabServices(LabMode mode, bool hints) : mode_(mode), hints_(hints) {}

  void PlaySample(const char* name, double volume) override;
  bool IsSamplePlaying(const char*) override { return false; }
  void StopSample(const char*) override {}
  void SetMusic(int, int) override {}

  bool LimitedMovesMode() override { return mode_ == LabMode::Moves; }
  bool TimedMode() override { return mode_ == LabMode::Timed; }
  bool HintsOff() override { return !hints_; }
  bool IsHintStatusSet(int bit) override { return hintBits_.count(bit) != 0; }
  void SetHintStatus(int bit) override { hintBits_.insert(bit); }

  void ShowHelp(CMessage*, int) override {}
  void DeleteHelp() override {}
  void ShowOptions(CMessage*) override {}
  bool DeleteOptions() override { return false; }
  void MessageBox(const char* text, const char* caption) override;

  std::map<std::string, int> sounds;

 private:
  LabMode mode_;
  bool hints_;
  std::set<std::string> reported_;
  std::set<int> hintBits_;  // the tutorial hints seen in this run
};

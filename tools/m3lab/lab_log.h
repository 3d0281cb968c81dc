// The level lab's input log: every input event the board was given, with
// the frame it came in, so a run can be fed back exactly (--record and
// --replay). One event per line, "FRAME KIND X Y": the frame number counted
// from 0 (the event comes before that frame's update), the kind "down",
// "up" or "move", and the point in game coordinates. Comment lines start
// with '#'; the lab writes the run's settings as comments at the top and the
// number of frames it ran at the end:
//
//   # m3lab input log
//   # level 2
//   # seed 5
//   # dt 1/60
//   # mode relaxed
//   # hints off
//   73 down 480 312
//   73 up 480 312
//   74 down 544 312
//   74 up 544 312
//   # frames 400
//
// What it does NOT do: it does not check that the points lie on the board;
// a replay gives the board whatever the log says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/m3lab/lab_options.h"

struct LabInput {
  enum Kind { Down, Up, Move };
  std::int64_t frame = 0;
  Kind kind = Down;
  double x = 0, y = 0;
};

struct LabLog {
  // The settings a log names; the flags say which it names.
  bool hasLevel = false, hasSeed = false, hasDt = false, hasMode = false, hasHints = false;
  int level = 1, seed = 1;
  std::string dtText;
  double dt = 0;
  LabMode mode = LabMode::Relaxed;
  bool hints = false;
  std::vector<LabInput> events;  // in frame order
  std::int64_t frames = -1;      // -1: not given
};

std::string LabLogHeader(const LabOptions& options);
std::string LabLogLine(const LabInput& input);
std::string LabLogFooter(std::int64_t frames);
// False with "line N: reason" when the text is not a log.
bool ParseLabLog(const std::string& text, LabLog* out, std::string* error);

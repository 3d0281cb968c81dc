// The level lab's command line: what to play and how, parsed and checked
// before anything is loaded, so a bad argument never starts the engine.
//
//   LabOptions o;
//   std::string error;
//   if (!ParseLabOptions(args, &o, &error)) { print error; exit 2; }
//
// Also the script language of --script ("settle; wait 2; swap 3 4 3 5").
//
// What it does NOT do: it never reads the data folder or the files named by
// --record and --replay; those are checked when the run opens them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class LabMode { Relaxed, Timed, Moves };
// Off: no --bot given, the run ends with the script.
enum class LabBot { Off, Greedy, Random, None };

struct LabCommand {
  enum Kind { Settle, Wait, Swap, Click };
  Kind kind = Settle;
  double seconds = 0;            // Wait
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Swap: both cells; Click: the first
};

struct LabOptions {
  std::string dataDir;  // empty: the folder of the tool
  int level = 1;
  int seed = 1;
  double dt = 1.0 / 60;
  std::string dtText = "1/60";  // as given, so a log can name it exactly
  LabMode mode = LabMode::Relaxed;
  bool hints = false;
  std::vector<LabCommand> script;
  LabBot bot = LabBot::Off;
  std::uint64_t botSeed = 1;
  int maxMoves = 500;
  double maxSeconds = 3600;
  std::string recordFile, replayFile;
  bool board = false;
  bool seen = false;  // --seen: the classes met on the board
  bool help = false;
  // Which of the run's settings were given, so a replay can tell a clash
  // with its log from a default.
  bool levelGiven = false, seedGiven = false, dtGiven = false, modeGiven = false, hintsGiven = false;
};

// args without the program name. False with a one-line reason on a bad
// argument.
bool ParseLabOptions(const std::vector<std::string>& args, LabOptions* out, std::string* error);
bool ParseLabScript(const std::string& text, std::vector<LabCommand>* out, std::string* error);
// "0.015625" or "1/64": a positive number of seconds.
bool ParseLabSeconds(const std::string& text, double* out);
const char* LabModeName(LabMode mode);
bool ParseLabMode(const std::string& text, LabMode* out);

// The --help text, with the board's letters.
std::string LabUsage();

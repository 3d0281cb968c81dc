// m3lab: plays one match-3 level of the game headless, from a seed and a
// script, a bot or an input log, and prints what became of it as one JSON
// object. The same arguments always print the same bytes, and a log written
// with --record played back with --replay prints the output of the run that
// wrote it. Run it with --help for the options.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/m3lab/lab_engine.h"
#include "tools/m3lab/lab_log.h"
#include "tools/m3lab/lab_options.h"
#include "tools/m3lab/lab_run.h"

namespace {

constexpr int kBadArguments = 2;

int Fail(const std::string& why) {
  std::fprintf(stderr, "m3lab: %s\n", why.c_str());
  return kBadArguments;
}

bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return !in.bad();
}

// The run's settings come from the log; given ones must agree with it.
bool TakeLogSettings(const LabLog& log, LabOptions* o, std::string* error) {
  auto clash = [&](const char* option, const std::string& logged) {
    *error = "--replay: the log was recorded with " + std::string(option) + " " + logged;
    return false;
  };
  if (log.hasLevel) {
    if (o->levelGiven && o->level != log.level) return clash("--level", std::to_string(log.level));
    o->level = log.level;
  }
  if (log.hasSeed) {
    if (o->seedGiven && o->seed != log.seed) return clash("--seed", std::to_string(log.seed));
    o->seed = log.seed;
  }
  if (log.hasDt) {
    if (o->dtGiven && o->dt != log.dt) return clash("--dt", log.dtText);
    o->dt = log.dt;
    o->dtText = log.dtText;
  }
  if (log.hasMode) {
    if (o->modeGiven && o->mode != log.mode) return clash("--mode", LabModeName(log.mode));
    o->mode = log.mode;
  }
  if (log.hasHints) {
    if (o->hintsGiven && o->hints != log.hints) return clash("--hints", log.hints ? "on" : "off");
    o->hints = log.hints;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LabOptions options;
  std::string error;
  if (!ParseLabOptions(args, &options, &error)) return Fail(error);
  if (options.help) {
    std::fputs(LabUsage().c_str(), stdout);
    return 0;
  }

  LabLog log;
  if (!options.replayFile.empty()) {
    std::string text;
    if (!ReadWhole(options.replayFile, &text)) return Fail("--replay: cannot read \"" + options.replayFile + "\"");
    if (!ParseLabLog(text, &log, &error)) return Fail("--replay: \"" + options.replayFile + "\": " + error);
    if (!TakeLogSettings(log, &options, &error)) return Fail(error);
  }
  // The log file is opened before the run, so a bad path costs no run.
  std::ofstream record;
  if (!options.recordFile.empty()) {
    record.open(options.recordFile, std::ios::binary | std::ios::trunc);
    if (!record) return Fail("--record: cannot write \"" + options.recordFile + "\"");
  }

  LabEngine engine;
  if (!engine.Open(options.dataDir, &error)) return Fail(error);
  LabOutcome outcome;
  std::string logText;
  {
    LabRun run(options);
    if (!run.Start(&error)) return Fail(error);
    run.Play(options.replayFile.empty() ? nullptr : &log);
    outcome = run.Outcome();
    logText = run.LogText();
  }
  if (record.is_open()) {
    record << logText;
    record.close();
    if (!record) return Fail("--record: cannot write \"" + options.recordFile + "\"");
  }
  std::fputs(LabJson(outcome).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

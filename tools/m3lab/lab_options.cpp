// Command line and script parsing of the level lab. Numbers are read whole:
// "12x" or "" is an error, never a silent 12 or 0.
#include "tools/m3lab/lab_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/m3lab/lab_report.h"

namespace {

// Both bounds are included, and out is written only on success, so a caller's variable keeps its
// old value after a failure. Leading spaces and a plus sign pass, because strtoll takes them.
bool ParseLong(const std::string& text, long long lo, long long hi, long long* out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The character filter lets through shapes that are no number, such as "e" or "1-2"; the end check
// after strtod refuses those. A value too large for a double, such as 1e999, fails on errno.
bool ParseDecimal(const std::string& text, double* out) {
  if (text.empty()) return false;
  // Only plain decimals: no hex floats, no "inf" or "nan".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Both coordinates are checked before either is stored, so a bad row does not leave a new column
// behind.
bool Cell(const std::string& xs, const std::string& ys, int* x, int* y) {
  long long vx = 0, vy = 0;
  if (!ParseLong(xs, 0, 18, &vx) || !ParseLong(ys, 0, 15, &vy)) return false;
  *x = static_cast<int>(vx);
  *y = static_cast<int>(vy);
  return true;
}

}  // namespace

// These spellings go into the log header and come back through ParseLabMode, so the two functions
// must change together.
const char* LabModeName(LabMode mode) {
  switch (mode) {
    case LabMode::Timed: return "timed";
    case LabMode::Moves: return "moves";
    default: return "relaxed";
  }
}

bool ParseLabMode(const std::string& text, LabMode* out) {
  if (text == "relaxed") *out = LabMode::Relaxed;
  else if (text == "timed") *out = LabMode::Timed;
  else if (text == "moves") *out = LabMode::Moves;
  else return false;
  return true;
}

// Takes "1/64" or "0.02". Both parts of a fraction are whole numbers from 1 to 1000000, so the
// division never meets a zero; "1/2/3" fails because "2/3" is not a whole number. The upper limit
// is the caller's: --dt and the log's dt both stop at 1.0.
bool ParseLabSeconds(const std::string& text, double* out) {
  double v = 0;
  size_t slash = text.find('/');
  if (slash != std::string::npos) {
    long long num = 0, den = 0;
    if (!ParseLong(text.substr(0, slash), 1, 1000000, &num) || !ParseLong(text.substr(slash + 1), 1, 1000000, &den))
      return false;
    v = static_cast<double>(num) / static_cast<double>(den);
  } else if (!ParseDecimal(text, &v)) {
    return false;
  }
  // Only the decimal form can get here with zero or a negative number.
  if (!(v > 0)) return false;
  *out = v;
  return true;
}

// Commands are cut at semicolons and checked one at a time. The first bad one ends the parse, with
// the commands before it still in out.
bool ParseLabScript(const std::string& text, std::vector<LabCommand>* out, std::string* error) {
  out->clear();
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ';');) {
    std::vector<std::string> w = Words(part);
    // Empty parts are dropped, so "settle; ; wait 1;" gives two commands.
    if (w.empty()) continue;
    LabCommand c;
    const std::string& name = w[0];
    bool ok = false;
    if (name == "settle") {
      c.kind = LabCommand::Settle;
      ok = w.size() == 1;
    } else if (name == "wait") {
      c.kind = LabCommand::Wait;
      // The word count is tested first, which keeps w[1] from being read when the number is
      // missing. The other commands rely on the same order.
      ok = w.size() == 2 && ParseDecimal(w[1], &c.seconds) && c.seconds >= 0 && c.seconds <= 1e6;
    } else if (name == "swap") {
      c.kind = LabCommand::Swap;
      // Only the range of each cell is checked here, not whether the two are neighbours.
      ok = w.size() == 5 && Cell(w[1], w[2], &c.x1, &c.y1) && Cell(w[3], w[4], &c.x2, &c.y2);
    } else if (name == "click") {
      c.kind = LabCommand::Click;
      ok = w.size() == 3 && Cell(w[1], w[2], &c.x1, &c.y1);
    } else {
      *error = "--script: unknown command \"" + name + "\" (settle, wait S, swap X1 Y1 X2 Y2, click X Y)";
      return false;
    }
    if (!ok) {
      *error = "--script: bad command \"" + part + "\": settle takes nothing, wait a number of seconds, swap "
               "two cells X1 Y1 X2 Y2 and click one cell X Y (columns 0..18, rows 0..15)";
      return false;
    }
    out->push_back(c);
  }
  return true;
}

// Each element of args is read as an option or its value, so the program's name must not be among
// them. Options may come in any order, and a repeated one overwrites the earlier value. After
// false, o may hold a part of the settings, even the refused value.
bool ParseLabOptions(const std::vector<std::string>& args, LabOptions* o, std::string* error) {
  bool scriptGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Reading goes on after --help, so a bad option later in the line still gives an error.
      o->help = true;
      continue;
    }
    if (a == "--board") {
      o->board = true;
      continue;
    }
    if (a == "--seen") {
      o->seen = true;
      continue;
    }
    static const char* const kValued[] = {"--data",     "--level",     "--seed",       "--dt",       "--mode",
                                          "--hints",    "--script",    "--bot",        "--bot-seed", "--max-moves",
                                          "--max-seconds", "--record", "--replay"};
    // The name is checked before its value is looked for, so a misspelt last option is reported as
    // unknown and not as lacking a value. A new option with a value needs an entry in this list as
    // well as a branch below.
    bool valued = false;
    for (const char* v : kValued) valued = valued || a == v;
    if (!valued) {
      *error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
    if (i + 1 >= args.size()) {
      *error = a + " needs a value";
      return false;
    }
    // The next argument is taken whatever it looks like: "--data --board" names a folder called
    // --board.
    const std::string& v = args[++i];
    long long n = 0;
    bool ok = true;
    if (a == "--data") {
      o->dataDir = v;
      ok = !v.empty();
    } else if (a == "--level") {
      ok = ParseLong(v, 1, 100000, &n);
      // After a failed ParseLong n is still 0, so the cast is harmless and the ok check below ends
      // the parse.
      o->level = static_cast<int>(n);
      // The flag tells an explicit "--level 1" from the same number left as the default.
      o->levelGiven = true;
    } else if (a == "--seed") {
      // Seed 0 would make the engine seed itself from the clock: a run
      // that can never be seen again.
      ok = ParseLong(v, -2147483648LL, 2147483647LL, &n) && n != 0;
      o->seed = static_cast<int>(n);
      o->seedGiven = true;
    } else if (a == "--dt") {
      ok = ParseLabSeconds(v, &o->dt) && o->dt <= 1.0;
      // The text is kept beside the number because LabLogHeader writes the text.
      o->dtText = v;
      o->dtGiven = true;
    } else if (a == "--mode") {
      ok = ParseLabMode(v, &o->mode);
      o->modeGiven = true;
    } else if (a == "--hints") {
      ok = v == "on" || v == "off";
      o->hints = v == "on";
      o->hintsGiven = true;
    } else if (a == "--script") {
      // ParseLabScript has already written its own message; going on to the ok check would replace
      // it with the general one.
      if (!ParseLabScript(v, &o->script, error)) return false;
      // Set for an empty script too, so --script "" still clashes with --replay.
      scriptGiven = true;
    } else if (a == "--bot") {
      // None is a choice of its own and differs from Off, the value the --replay check below looks
      // for; "--bot none" is therefore refused beside a replay.
      if (v == "greedy") o->bot = LabBot::Greedy;
      else if (v == "random") o->bot = LabBot::Random;
      else if (v == "none") o->bot = LabBot::None;
      else ok = false;
    } else if (a == "--bot-seed") {
      // The limit is the largest signed 64-bit number, so the cast below keeps the value. Zero is
      // allowed here, unlike in --seed.
      ok = ParseLong(v, 0, 9223372036854775807LL, &n);
      o->botSeed = static_cast<std::uint64_t>(n);
    } else if (a == "--max-moves") {
      // Zero is a valid limit, and the upper bound fits an int.
      ok = ParseLong(v, 0, 100000000, &n);
      o->maxMoves = static_cast<int>(n);
    } else if (a == "--max-seconds") {
      ok = ParseDecimal(v, &o->maxSeconds) && o->maxSeconds > 0 && o->maxSeconds <= 1e7;
    } else if (a == "--record") {
      o->recordFile = v;
      ok = !v.empty();
    } else if (a == "--replay") {
      o->replayFile = v;
      ok = !v.empty();
    }
    if (!ok) {
      // Only the exact text "0" gets this message; "00" is refused as well, but with the general
      // one.
      if (a == "--seed" && n == 0 && v == "0")
        *error = "--seed 0 would seed the generator from the clock; give a non-zero seed";
      else
        *error = "bad value \"" + v + "\" for " + a + " (see --help)";
      return false;
    }
  }
  // Clashes are checked after the loop because either option may come first.
  if (!o->replayFile.empty() && (scriptGiven || o->bot != LabBot::Off)) {
    *error = "--replay feeds a log in place of a script and a bot; give one or the other";
    return false;
  }
  if (!o->replayFile.empty() && !o->recordFile.empty()) {
    *error = "--record and --replay cannot be used together";
    return false;
  }
  return true;
}

// The ranges and defaults are plain text here, not taken from LabOptions or the parser, so a
// change there has to be repeated by hand. The board letters do come from LabBoardLegend.
std::string LabUsage() {
  return "m3lab [options]: plays one match-3 level of the game headless and prints the outcome as JSON\n"
         "  --data DIR      the program folder to read (loose files and data.bin); default: the tool's folder\n"
         "  --level K       the K-th match-3 entry of the level table (default 1)\n"
         "  --seed N        the engine's random seed, set right before the level starts (default 1; not 0)\n"
         "  --dt X          seconds per frame, a decimal or a fraction such as 1/64 (default 1/60)\n"
         "  --mode relaxed|timed|moves   the profile's game mode (default relaxed)\n"
         "  --hints on|off  the profile's hints, for a player who has seen none yet (default off); with them\n"
         "        on, settle and the bot press a hint bubble that waits for a click closed, in the middle of\n"
         "        the screen (512 384), as a logged input event; the output adds \"hints\", the files of the\n"
         "        bubbles that opened, in order\n"
         "  --script \"CMD; CMD; ...\"     run in order:\n"
         "        settle             update until the board is at rest and takes input (at most 60 s)\n"
         "        wait S             update for S seconds of game time\n"
         "        swap X1 Y1 X2 Y2   press and release on the first cell, one frame later on the second\n"
         "        click X Y          a press and release on a cell\n"
         "  --bot greedy|random|none     after the script, play whenever the board is at rest and takes input:\n"
         "        greedy: the move that removes the most cells at once (ties: the first in the board's order)\n"
         "        random: a uniformly chosen possible move, drawn from the bot's own generator (--bot-seed)\n"
         "        none:   no moves; wait for the level's result\n"
         "        The run ends when the level shows its result or after --max-seconds of game time; a bot\n"
         "        that has made --max-moves moves makes no more.\n"
         "  --bot-seed N    the random bot's seed (default 1)\n"
         "  --max-moves N, --max-seconds S   the bot's limits (defaults 500 moves, 3600 s of game time)\n"
         "  --record FILE   write the input log, one line per input event: FRAME KIND X Y (game coordinates)\n"
         "  --replay FILE   feed a log back in place of a script and a bot\n"
         "  --board         add the board rows to the output\n"
         "  --seen          add \"seen\": for each class of thing met on the board during the run (figures,\n"
         "        items, coins and stones by kind, bonuses by kind and those forming, barrels with a shield, ice,\n"
         "        chains, fogs, spaces, fire, Zhuks by kind, walls by type, trunks and what they let out), the\n"
         "        most there were at one time\n"
         "Cells are named by column X (0..18) and row Y (0..15), row 0 at the top.\n"
         "Exit code 0 when the run did its work, 2 on bad arguments or an unreadable level.\n"
         "Board letters:\n" +
         LabBoardLegend();
}

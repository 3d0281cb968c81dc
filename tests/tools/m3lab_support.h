// Shared pieces of the level lab's tests: running the built tool, reading
// its JSON line, writing a tiny program folder with one drawn level, and a
// model of the engine's generator and of the board's colour choice, written
// from their rules, to derive what a run must print.
//
//   LabData data("lab_");                          // a scratch program folder
//   data.Level({"aaba%"});                         // level 1, drawn
//   LabResult r = RunLab("--data " + data.Arg() + " --script \"wait 2\" --board");
//   EXPECT_EQ(r.json.board, (std::vector<std::string>{"aaba$"}));
//
// Drawn cells: 'a'..'e' a figure of that fixed colour (Item), '?' a figure of
// a rolled colour (AnyItem), '$' a plain coin, '%' a shape coin (nothing but
// a drop fills it, so it keeps a level running), '_' a cell with nothing in
// it, ' ' or '.' no cell. Further attributes of a cell go in `extras`.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"

// The one JSON object the lab prints, read back.
struct LabJsonLine {
  bool ok = false;  // the line parsed
  std::map<std::string, std::string> fields;  // scalars as written (strings unquoted)
  std::map<std::string, int> sounds;
  std::map<std::string, int> seen;  // --seen: class -> the most at one time
  std::vector<std::string> board;
  std::vector<std::string> hints;  // --hints on: the bubbles' files, as they opened
  long long Int(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? -1 : std::stoll(it->second);
  }
  std::string Str(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string("<none>") : it->second;
  }
};

// A reader for exactly the shapes the lab writes: one object of numbers,
// strings, objects of counts and arrays of strings.
inline LabJsonLine ParseLabJson(const std::string& text) {
  LabJsonLine out;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
  };
  auto str = [&](std::string* s) {
    if (i >= text.size() || text[i] != '"') return false;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\') ++i;
      if (i < text.size()) *s += text[i];
    }
    return i++ < text.size();
  };
  auto scalar = [&](std::string* s) {
    if (i < text.size() && text[i] == '"') return str(s);
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']') *s += text[i++];
    return !s->empty();
  };
  skip();
  if (i >= text.size() || text[i++] != '{') return out;
  while (i < text.size() && text[i] != '}') {
    std::string key;
    if (!str(&key) || i >= text.size() || text[i++] != ':') return out;
    if (key == "sounds" || key == "seen") {
      std::map<std::string, int>& counts = key == "sounds" ? out.sounds : out.seen;
      if (text[i++] != '{') return out;
      while (i < text.size() && text[i] != '}') {
        std::string name, count;
        if (!str(&name) || text[i++] != ':' || !scalar(&count)) return out;
        counts[name] = std::stoi(count);
        if (text[i] == ',') ++i;
      }
      ++i;
    } else if (key == "board" || key == "hints") {
      std::vector<std::string>& rows = key == "board" ? out.board : out.hints;
      if (text[i++] != '[') return out;
      while (i < text.size() && text[i] != ']') {
        std::string row;
        if (!str(&row)) return out;
        rows.push_back(row);
        if (text[i] == ',') ++i;
      }
      ++i;
    } else {
      std::string v;
      if (!scalar(&v)) return out;
      out.fields[key] = v;
    }
    if (i < text.size() && text[i] == ',') ++i;
  }
  ++i;
  skip();
  out.ok = i == text.size();
  return out;
}

struct LabResult {
  int status = -1;
  std::string out, err;
  LabJsonLine json;
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the built lab with the arguments (shell words) and reads its output.
inline LabResult RunLab(const std::string& args) {
  static int calls = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++calls);
  const std::filesystem::path out = dir / ("m3lab_out_" + tag), err = dir / ("m3lab_err_" + tag);
  const std::string cmd = Quote(BuiltBin("m3lab")) + " " + args + " >" + Quote(out.string()) + " 2>" +
                          Quote(err.string());
  const int status = std::system(cmd.c_str());
  LabResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  r.json = ParseLabJson(r.out);
  return r;
}

// Attributes of one cell beyond its letter, e.g. {{2, 0}, "RightWall=\"1\""}.
using LabExtras = std::map<std::pair<int, int>, std::string>;

// A program folder of its own with a level table and drawn levels.
class LabData {
 public:
  // The level screen's dialogs are there, each one element: without them
  // the board would play on as a level whose dialogs cannot be opened.
  explicit LabData(const std::string& prefix) : dir_(ScratchFolder(prefix)) {
    for (const char* name : {"m3_game", "m3_game_limits", "m3_menu", "level_complete", "level_failed", "skip_m3"})
      WriteFile((dir_ / "dialogs" / (std::string(name) + ".xml")).string(), "<ElementsList><Ghost id=\"1\"/></ElementsList>");
  }
  ~LabData() { std::filesystem::remove_all(dir_); }
  LabData(const LabData&) = delete;
  LabData& operator=(const LabData&) = delete;

  // Level file `number` from rows (row 0 first), with `kinds` figure kinds
  // fig_a, fig_b... of chance 1; appended to the level table.
  void Level(const std::vector<std::string>& rows, const LabExtras& extras = {}, int kinds = 2,
             const std::string& levelAttrs = "") {
    const int number = ++levels_;
    std::string xml = "<Level num=\"" + std::to_string(number) + "\" " + levelAttrs + ">\n";
    for (int k = 0; k < kinds; ++k) xml += "<Item fname=\"fig_" + std::string(1, static_cast<char>('a' + k)) + "\"/>\n";
    for (size_t y = 0; y < rows.size(); ++y) {
      xml += "<Line num=\"" + std::to_string(y) + "\">";
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const char ch = rows[y][x];
        if (ch == ' ' || ch == '.') continue;
        std::string a;
        if (ch >= 'a' && ch <= 'e') a = "Item=\"" + std::to_string(ch - 'a' + 1) + "\"";
        if (ch == '?') a = "AnyItem=\"1\"";
        if (ch == '$') a = "Coin=\"1\"";
        if (ch == '%') a = "Coin=\"4\"";
        auto it = extras.find({static_cast<int>(x), static_cast<int>(y)});
        if (it != extras.end()) a += " " + it->second;
        xml += "<Cell num=\"" + std::to_string(x) + "\" " + a + "/>";
      }
      xml += "</Line>\n";
    }
    char name[32];
    std::snprintf(name, sizeof name, "%03d.xml", number);
    WriteFile((dir_ / "level" / name).string(), xml + "</Level>\n");
    table_ += "<Level number=\"" + std::to_string(number) + "\"/>";
    WriteFile((dir_ / "level" / "levels.xml").string(), "<Levels>" + table_ + "</Levels>");
  }
  std::string Arg() const { return Quote(dir_.string()); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  int levels_ = 0;
  std::string table_;
};

// The engine's generator by its rule: each draw first moves the state to
// state * 214013 + 2531011 (mod 2^32); a float in [lo, hi] is
// (state >> 16) * (1 / 65535) * (hi - lo) + lo, all in single precision.
struct ModelRandom {
  explicit ModelRandom(std::uint32_t seed) : state(seed) {}
  std::uint32_t Next() {
    ++draws;
    return state = state * 214013u + 2531011u;
  }
  void Skip(int n) {
    for (int i = 0; i < n; ++i) Next();
  }
  float Float(float lo, float hi) {
    const float k = 1.0f / 65535.0f;
    const float unit = static_cast<float>(Next() >> 16) * k;
    return unit * (hi - lo) + lo;
  }
  std::uint32_t state;
  std::uint64_t draws = 0;
};

// The colour of a new figure: r drawn from 0 to the sum of the chances, the
// first kind whose running sum reaches r; a column never gets one colour a
// third time in a row (the draw is repeated). Every column starts with
// colour 0 and a run of 0.
struct ModelColumns {
  int Choose(ModelRandom& rng, const std::vector<double>& chances, int column) {
    double total = 0;
    for (double c : chances) total += c;
    for (;;) {
      const double r = rng.Float(0.0f, static_cast<float>(total));
      int colour = 0;
      double sum = 0;
      for (size_t k = 0; k < chances.size(); ++k) {
        sum += chances[k];
        if (sum >= r) {
          colour = static_cast<int>(k);
          break;
        }
      }
      if (colour != last[column]) {
        last[column] = colour;
        run[column] = 1;
        return colour;
      }
      if (run[column] < 2) {
        ++run[column];
        return colour;
      }
    }
  }
  int last[19] = {};
  int run[19] = {};
};

// The lab's input log: one line per event written, and read back with every field checked.
#include "tools/m3lab/lab_log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

const char* KindName(LabInput::Kind k) {
  switch (k) {
    case LabInput::Up: return "up";
    case LabInput::Move: return "move";
    default: return "down";
  }
}

// The shortest text that reads back as the same double.
std::string Number(double v) {
  // A double's shortest form takes at most 24 characters, so the buffer cannot run short and r.ec
  // needs no check. to_chars writes no terminator, hence the string built from a pointer range.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The whole word must be used up: "12x" stops at x and fails. from_chars also reads "inf" and
// "nan", which isfinite turns away.
bool ReadNumber(const std::string& s, double* out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, *out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(*out);
}

bool ReadFrame(const std::string& s, std::int64_t* out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, *out);
  return r.ec == std::errc() && r.ptr == end && *out >= 0;
}

}  // namespace

// Each "# key value" line has to keep the key and spelling ParseLabLog looks for. The step goes
// out as its original text, so 1/60 is read back as the same fraction and not as a rounded
// decimal.
std::string LabLogHeader(const LabOptions& o) {
  return "# m3lab input log\n# level " + std::to_string(o.level) + "\n# seed " + std::to_string(o.seed) +
         "\n# dt " + o.dtText + "\n# mode " + LabModeName(o.mode) + "\n# hints " + (o.hints ? "on" : "off") + "\n";
}

std::string LabLogLine(const LabInput& in) {
  return std::to_string(in.frame) + " " + KindName(in.kind) + " " + Number(in.x) + " " + Number(in.y) + "\n";
}

std::string LabLogFooter(std::int64_t frames) { return "# frames " + std::to_string(frames) + "\n"; }

// On failure out keeps what was read before the bad line, so use it only after true.
bool ParseLabLog(const std::string& text, LabLog* out, std::string* error) {
  *out = LabLog();
  std::istringstream in(text);
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    // Only a lone # followed by exactly two words is a setting. The title line has four words and
    // is passed over, as is "#level 2".
    if (w[0][0] == '#') {
      // "# key value"; other comments are the reader's business.
      if (w[0] != "#" || w.size() != 3) continue;
      const std::string& key = w[1];
      const std::string& v = w[2];
      std::int64_t n = 0;
      if (key == "level") {
        if (!ReadFrame(v, &n) || n < 1 || n > 100000) return fail("bad level \"" + v + "\"");
        out->level = static_cast<int>(n), out->hasLevel = true;
      } else if (key == "seed") {
        char* end = nullptr;
        errno = 0;
        long long s = std::strtoll(v.c_str(), &end, 10);
        // v comes from a stream of words and is never empty, so text without digits leaves end on
        // its first character and fails here.
        if (errno || *end || s == 0 || s < -2147483648LL || s > 2147483647LL) return fail("bad seed \"" + v + "\"");
        out->seed = static_cast<int>(s), out->hasSeed = true;
      } else if (key == "dt") {
        if (!ParseLabSeconds(v, &out->dt) || out->dt > 1.0) return fail("bad dt \"" + v + "\"");
        out->dtText = v, out->hasDt = true;
      } else if (key == "mode") {
        if (!ParseLabMode(v, &out->mode)) return fail("bad mode \"" + v + "\"");
        out->hasMode = true;
      } else if (key == "hints") {
        if (v != "on" && v != "off") return fail("bad hints \"" + v + "\"");
        out->hints = v == "on", out->hasHints = true;
      } else if (key == "frames") {
        // A log without this line keeps frames at -1, which skips the check after the loop.
        if (!ReadFrame(v, &out->frames)) return fail("bad frame count \"" + v + "\"");
      }
      // A key that matches none of the names above is ignored.
      continue;
    }
    if (w.size() != 4) return fail("an event is FRAME KIND X Y");
    LabInput e;
    if (!ReadFrame(w[0], &e.frame)) return fail("bad frame \"" + w[0] + "\"");
    if (w[1] == "down") e.kind = LabInput::Down;
    else if (w[1] == "up") e.kind = LabInput::Up;
    else if (w[1] == "move") e.kind = LabInput::Move;
    else return fail("unknown kind \"" + w[1] + "\" (down, up, move)");
    if (!ReadNumber(w[2], &e.x) || !ReadNumber(w[3], &e.y)) return fail("bad point");
    // Equal frames are allowed, since a press and its release may share one.
    if (!out->events.empty() && e.frame < out->events.back().frame) return fail("frames go backwards");
    out->events.push_back(e);
  }
  // Frames count from 0, so an event in frame 74 needs a count of at least 75; 74 is refused.
  if (out->frames >= 0 && !out->events.empty() && out->frames <= out->events.back().frame)
    return fail("the frame count ends before the last event");
  return true;
}

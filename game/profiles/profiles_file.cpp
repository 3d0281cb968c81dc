// Reading and writing "Profiles.dat", and the copies kept of damaged ones.
#include "game/profiles/profiles_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/atomic_file.h"
#include "framework/xml_attr.h"
#include "game/app/user_folder.h"
#include "game/profiles/profile_manager.h"
#include "game/profiles/profile_text.h"
#include "framework/xml_parse.h"

namespace {

// The ceiling of a counter read from the file: far beyond any real play, and
// far enough below INT_MAX that adding to it never overflows.
constexpr int kMaxCounter = 1000000000;
// Bought extra seconds and moves are added to a level's limits.
constexpr int kMaxBought = 1000000;
// Play times, in seconds.
constexpr double kMaxSeconds = 1e9;
// A real file holds a few kilobytes per player.
constexpr off_t kMaxFileBytes = off_t{64} << 20;

// The integer attributes of "profile" in the order they are written, with
// the value a reader assumes when one is absent and the range the game can
// use. "name" and the two reals are handled on their own around this table;
// "Completed" is written only when set. The file-only values keep whatever
// the file says.
enum class Range {
  kAny,    // kept as written
  kFlag,   // any non-zero value is 1, as the game reads it
  kClamp,  // least..most
};

struct IntAttribute {
  const char* name;
  int CProfile::*field;
  int readDefault;
  Range range = Range::kAny;
  int least = INT_MIN;
  int most = INT_MAX;
};

constexpr Range kFlag = Range::kFlag;
constexpr Range kClamp = Range::kClamp;

const IntAttribute kIntAttributes[] = {
    {"level", &CProfile::level, 1, kClamp, 1, CProfileManager::kMaxLevels},
    {"Completed", &CProfile::completed, 0, kFlag},
    {"CoinsCount", &CProfile::coinsCount, 30, kClamp, 0, CProfile::kMaxCoins},
    {"TotalCoinsCount", &CProfile::totalCoinsCount, 0, kClamp, 0, kMaxCounter},
    {"Status", &CProfile::status, 0},
    {"TotalBonusUsed", &CProfile::totalBonusUsed, 0, kClamp, 0, kMaxCounter},
    {"CityPosition", &CProfile::cityPosition, 1024},
    {"AddedTime", &CProfile::addedTime, 0, kClamp, 0, kMaxBought},
    {"AddedMoves", &CProfile::addedMoves, 0, kClamp, 0, kMaxBought},
    {"OopsHintCount", &CProfile::oopsHintCount, 0, kClamp, 0, kMaxCounter},
    {"TimedMode", &CProfile::timedMode, 0, kFlag},
    {"MovesLimitMode", &CProfile::movesLimitMode, 0, kFlag},
    {"InitStatus", &CProfile::initStatus, 1, kFlag},
    // Shown when above 0.
    {"OutroStatus", &CProfile::outroStatus, 0, kClamp, 0, 1},
    {"HogCompleted", &CProfile::hogCompleted, 0, kClamp, 0, kMaxCounter},
    {"SolitaireCompleted", &CProfile::solitaireCompleted, 0, kClamp, 0, kMaxCounter},
    {"BarrelLevelCompleted", &CProfile::barrelLevelCompleted, 0, kClamp, 0, kMaxCounter},
    {"GreatTimingCounter", &CProfile::greatTimingCounter, 0, kClamp, 0, kMaxCounter},
    {"ComboCount", &CProfile::comboCount, 0, kClamp, 0, kMaxCounter},
    // Skips in a row, or the +-10000 of "always" and "never".
    {"SkipSolitairesCount", &CProfile::skipSolitairesCount, 0, kClamp, -10000, 10000},
    {"SkipMahjongCount", &CProfile::skipMahjongCount, 0},
    {"WasChallengeMode", &CProfile::wasChallengeMode, 0, kFlag},
    {"LastBuilding", &CProfile::lastBuilding, 0},
    {"Season", &CProfile::season, 0},
    {"Clouds", &CProfile::clouds, 0},
    // The city's rain: 1 on, 0 off.
    {"Rain", &CProfile::rain, 0, kClamp, 0, 1},
    {"Rainbow", &CProfile::rainbow, 0},
    {"CurrentDate", &CProfile::currentDate, 1},
    {"Fog", &CProfile::fog, 0},
    {"Illumination", &CProfile::illumination, 1},
    {"Snow", &CProfile::snow, 0},
    {"EnabledHints", &CProfile::enabledHints, 1, kFlag},
    {"MahjongCompleted", &CProfile::mahjongCompleted, 0},
    {"SnowInM3", &CProfile::snowInM3, 1},
};

struct RealAttribute {
  const char* name;
  double CProfile::*field;
};

const RealAttribute kRealAttributes[] = {
    {"TotalTime", &CProfile::totalTime},
    {"TimeInLevel", &CProfile::timeInLevel},
};

// The flag children: one element per set slot, naming it by "num".
struct FlagChild {
  const char* element;
  int (CProfile::*slots)[CProfile::kStatusSlots];
};

const FlagChild kFlagChildren[] = {
    {"hintstatus", &CProfile::hintStatus},
    {"GhostStatus", &CProfile::ghostStatus},
    {"RandomCoinStatus", &CProfile::randomCoinStatus},
};

// --- reading ---

struct Reader {
  ProfilesFileContents* out;

  void Note(const std::string& text) {
    out->partial = true;
    out->notes.push_back(text);
  }

  int Clamped(const std::string& profile, const char* what, int v, int least, int most) {
    if (v >= least && v <= most) return v;
    const int c = std::clamp(v, least, most);
    Note("profile \"" + profile + "\": " + what + " " + std::to_string(v) + " is out of range, taken as " +
         std::to_string(c));
    return c;
  }

  // A slot index read from a child: false when missing, not an integer or
  // outside first..last.
  bool Slot(const TiXmlElement* child, const char* attribute, int first, int last, int* slot) {
    int v = 0;
    if (!xml::ReadInt(child, attribute, &v) || v < first || v > last) return false;
    *slot = v;
    return true;
  }

  void Children(const TiXmlElement* element, CProfile* p) {
    for (const TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement()) {
      const char* kind = c->Value();
      int slot = 0;
      bool used = false;
      if (std::strcmp(kind, "buildings") == 0) {
        if ((used = Slot(c, "id", 0, CProfile::kBuildings - 1, &slot))) {
          int value = 0;
          xml::ReadInt(c, "value", &value);
          p->buildings[slot] = value;
        }
      } else if (std::strcmp(kind, "achievement") == 0) {
        if ((used = Slot(c, "id", 0, CProfile::kAchievements - 1, &slot))) {
          int value = 0;
          xml::ReadInt(c, "value", &value);
          // An achievement earned in an earlier run counts as already announced.
          p->achievements[slot] = value != 0 ? 2 : 0;
        }
      } else if (std::strcmp(kind, "level") == 0) {
        if ((used = Slot(c, "num", 1, CProfile::kLevelRecords, &slot))) {
          int moves = 0, time = 0;
          xml::ReadInt(c, "moves", &moves);
          xml::ReadInt(c, "time", &time);
          p->bestMoves[slot - 1] = Clamped(p->name, "a best move count", moves, 0, kMaxCounter);
          p->bestTimes[slot - 1] = Clamped(p->name, "a best time", time, 0, kMaxCounter);
        }
      } else {
        for (const FlagChild& f : kFlagChildren) {
          if (std::strcmp(kind, f.element) == 0 && Slot(c, "num", 0, CProfile::kStatusSlots - 1, &slot)) {
            (p->*f.slots)[slot] = 1;
            used = true;
          }
        }
      }
      if (!used) Note("profile \"" + p->name + "\": a \"" + kind + "\" element is left out");
    }
  }

  std::unique_ptr<CProfile> Profile(const TiXmlElement* element, const std::string& name) {
    int timed = 0;
    xml::ReadInt(element, "TimedMode", &timed);
    auto p = std::make_unique<CProfile>(name, timed != 0);
    for (const IntAttribute& a : kIntAttributes) {
      int v = a.readDefault;
      xml::ReadInt(element, a.name, &v);
      if (a.range == Range::kFlag) v = v != 0 ? 1 : 0;
      else if (a.range == Range::kClamp) v = Clamped(name, a.name, v, a.least, a.most);
      (*p).*a.field = v;
    }
    for (const RealAttribute& a : kRealAttributes) {
      double v = 0;
      xml::ReadReal(element, a.name, &v);
      if (!(v >= 0 && v <= kMaxSeconds)) {
        Note("profile \"" + name + "\": " + a.name + " is out of range, taken as 0");
        v = 0;
      }
      (*p).*a.field = v;
    }
    Children(element, p.get());
    return p;
  }

  bool NameTaken(const std::string& name) const {
    return std::any_of(out->profiles.begin(), out->profiles.end(),
                       [&name](const std::unique_ptr<CProfile>& p) { return p->name == name; });
  }

  // The name as read, or one of its own when an earlier profile has it.
  std::string UniqueName(const std::string& name) {
    if (!NameTaken(name)) return name;
    for (int n = 2;; ++n) {
      std::string other = name + " (" + std::to_string(n) + ")";
      if (!NameTaken(other)) {
        Note("a second profile \"" + name + "\" is kept as \"" + other + "\"");
        return other;
      }
    }
  }

  // The top-level elements in order, up to the node stop (the damaged one).
  void Document(const TiXmlDocument& doc, const TiXmlNode* stop) {
    for (const TiXmlNode* n = doc.FirstChild(); n && n != stop; n = n->NextSibling()) {
      const TiXmlElement* e = n->ToElement();
      if (!e) continue;
      if (std::strcmp(e->Value(), "meta") == 0) {
        int active = -1;
        if (xml::ReadInt(e, "active", &active)) {
          out->active = active;
        } else {
          Note("a \"meta\" without a usable \"active\" is passed over");
        }
      } else if (std::strcmp(e->Value(), "profile") == 0) {
        const char* raw = xml::Text(e, "name");
        if (!raw) Note("a profile without a name is kept with an empty name");
        const std::string name = UniqueName(raw ? raw : "");
        out->profiles.push_back(Profile(e, name));
      } else {
        Note(std::string("a \"") + e->Value() + "\" element is left out");
      }
    }
    const int count = static_cast<int>(out->profiles.size());
    if (out->active < 0 || out->active >= count) out->active = count > 0 ? 0 : -1;
  }
};

bool StartsWith(const std::string& s, std::size_t at, const char* prefix) {
  return s.compare(at, std::strlen(prefix), prefix) == 0;
}

// The encoding named by the document's declaration, lower case; empty when
// it names none.
std::string DeclaredEncoding(const std::string& text, std::size_t from) {
  while (from < text.size() && std::strchr(" \t\r\n", text[from])) ++from;
  if (!StartsWith(text, from, "<?xml")) return std::string();
  const std::size_t end = text.find("?>", from);
  const std::string decl = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  const std::size_t at = decl.find("encoding");
  if (at == std::string::npos) return std::string();
  std::size_t q = decl.find_first_of("\"'", at);
  if (q == std::string::npos) return std::string();
  const std::size_t close = decl.find(decl[q], q + 1);
  std::string name = decl.substr(q + 1, close == std::string::npos ? std::string::npos : close - q - 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

// --- writing ---

// An attribute value as XML holds it: the markup characters as entities,
// control characters as character references, every other byte as it is.
void AppendEscaped(std::string* out, const std::string& value) {
  for (unsigned char c : value) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      default:
        if (c < 32) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "&#x%02X;", c);
          *out += buf;
        } else {
          *out += static_cast<char>(c);
        }
    }
  }
}

void AppendAttribute(std::string* out, const char* name, const std::string& value) {
  *out += ' ';
  *out += name;
  *out += "=\"";
  AppendEscaped(out, value);
  *out += '"';
}

void AppendAttribute(std::string* out, const char* name, int value) { AppendAttribute(out, name, std::to_string(value)); }

void AppendReal(std::string* out, const char* name, double v) {
  // Six decimals, as the file always held them ("%g" would round long play
  // times to whole tens of seconds).
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  AppendAttribute(out, name, buf);
}

void AppendProfile(std::string* out, const CProfile& p) {
  *out += "<profile";
  AppendAttribute(out, "name", p.name);
  for (const IntAttribute& a : kIntAttributes) {
    const int v = p.*a.field;
    if (a.field == &CProfile::completed) {
      if (v != 0) AppendAttribute(out, a.name, 1);
    } else {
      AppendAttribute(out, a.name, v);
    }
  }
  for (const RealAttribute& a : kRealAttributes) AppendReal(out, a.name, p.*a.field);

  std::string children;
  auto child = [&children](const char* element) {
    children += "    <";
    children += element;
  };
  for (int id = 0; id < CProfile::kBuildings; ++id) {
    if (!p.buildings[id]) continue;
    child("buildings");
    AppendAttribute(&children, "id", id);
    AppendAttribute(&children, "value", p.buildings[id]);
    children += " />\n";
  }
  for (int id = 0; id < CProfile::kAchievements; ++id) {
    if (!p.achievements[id]) continue;
    child("achievement");
    AppendAttribute(&children, "id", id);
    AppendAttribute(&children, "value", p.achievements[id]);
    children += " />\n";
  }
  // Every record slot the game keeps, levels 1 to 150.
  for (int num = 1; num <= CProfile::kLevelRecords; ++num) {
    const int moves = p.bestMoves[num - 1], time = p.bestTimes[num - 1];
    if (!moves && !time) continue;
    child("level");
    AppendAttribute(&children, "num", num);
    AppendAttribute(&children, "moves", moves);
    AppendAttribute(&children, "time", time);
    children += " />\n";
  }
  for (const FlagChild& f : kFlagChildren) {
    for (int num = 0; num < CProfile::kStatusSlots; ++num) {
      if (!(p.*f.slots)[num]) continue;
      child(f.element);
      AppendAttribute(&children, "num", num);
      children += " />\n";
    }
  }
  if (children.empty()) {
    *out += " />\n";
  } else {
    *out += ">\n" + children + "</profile>\n";
  }
}

}  // namespace

std::string GetProfilesFilePath() { return UserFilePath("Profiles.dat"); }

bool ProfilesFileExists() {
  ProfilesFileContents c;
  return ReadProfilesFile(GetProfilesFilePath(), &c) == ProfilesFileStatus::kRead;
}

ProfilesFileStatus ReadProfilesText(const std::string& text, ProfilesFileContents* out) {
  *out = ProfilesFileContents();
  Reader reader{out};
  // TinyXML reads up to the first NUL.
  std::string body = text.substr(0, text.find('\0'));
  bool utf8 = false;
  if (StartsWith(body, 0, "\xEF\xBB\xBF")) {
    utf8 = true;
    body.erase(0, 3);
  }
  const std::string encoding = DeclaredEncoding(body, 0);
  // A UTF-8 document becomes the game's text as a whole, so that it parses
  // as every other file does, byte by byte.
  if (utf8 || encoding == "utf-8" || encoding == "utf8") body = Utf8ToGameText(body);
  // The line ends as TinyXML's own file reader leaves them.
  std::string normal;
  normal.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') {
      normal += '\n';
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else {
      normal += body[i];
    }
  }
  TiXmlDocument doc;
  ParseXml(&doc, normal.c_str(), TIXML_ENCODING_LEGACY);
  if (!doc.Error()) {
    reader.Document(doc, nullptr);
    return ProfilesFileStatus::kRead;
  }
  // The node being read when the damage was found is the last one TinyXML
  // kept; everything before it was read whole.
  out->error = doc.ErrorDesc() ? doc.ErrorDesc() : "not XML";
  reader.Document(doc, doc.LastChild());
  out->partial = true;
  return ProfilesFileStatus::kDamaged;
}

ProfilesFileStatus ReadProfilesFile(const std::string& path, ProfilesFileContents* out) {
  *out = ProfilesFileContents();
  // Not blocking: a pipe standing where the file should be must not hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ProfilesFileStatus::kMissing;
    out->error = std::strerror(errno);
    return ProfilesFileStatus::kUnreadable;
  }
  struct stat st {};
  std::string bytes;
  std::string why;
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size > kMaxFileBytes) {
    why = "larger than any profiles file";
  } else {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t r = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        why = std::strerror(errno);
        break;
      }
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!why.empty()) {
    out->error = why;
    return ProfilesFileStatus::kUnreadable;
  }
  const ProfilesFileStatus status = ReadProfilesText(bytes, out);
  out->bytes = std::move(bytes);
  return status;
}

std::string ProfilesFileText(int active, const std::vector<std::unique_ptr<CProfile>>& profiles) {
  std::string out = std::string("<?xml version=\"1.0\" encoding=\"") + kGameTextEncoding + "\" ?>\n";
  out += "<meta";
  AppendAttribute(&out, "active", active);
  out += " />\n";
  for (const auto& p : profiles)
    if (p) AppendProfile(&out, *p);
  return out;
}

bool WriteProfilesFile(const std::string& path, int active,
                       const std::vector<std::unique_ptr<CProfile>>& profiles) {
  const std::string text = ProfilesFileText(active, profiles);
  return WriteFileAtomically(path, [&text](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
}

std::string UnreadableProfilesNotice() {
  const std::string path = GetProfilesFilePath();
  ProfilesFileContents c;
  if (ReadProfilesFile(path, &c) != ProfilesFileStatus::kUnreadable) return std::string();
  return "The players' file cannot be read:\n" + path + "\n(" + c.error +
         ")\n\nIt is left as it is, and nothing played in this run is saved into it.\n"
         "Make the file readable again and restart the game to play on with your players.";
}

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  const std::string prefix = file.filename().string() + ".damaged-";
  std::vector<long> numbers;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stol(digits));
  }
  std::sort(numbers.begin(), numbers.end());
  auto copyPath = [&](long n) { return path + ".damaged-" + std::to_string(n); };
  if (!numbers.empty()) {
    // The same damaged file found again at the next start is kept once.
    std::FILE* f = std::fopen(copyPath(numbers.back()).c_str(), "rb");
    std::string newest;
    if (f) {
      char buf[4096];
      for (std::size_t r; (r = std::fread(buf, 1, sizeof buf, f)) > 0;) newest.append(buf, r);
      std::fclose(f);
      if (newest == bytes) return copyPath(numbers.back());
    }
  }
  const long next = numbers.empty() ? 1 : numbers.back() + 1;
  const std::string copy = copyPath(next);
  if (!WriteFileAtomically(copy, [&bytes](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); }))
    return std::string();
  numbers.push_back(next);
  for (std::size_t i = 0; i + kKeptCopies < numbers.size(); ++i) fs::remove(copyPath(numbers[i]), ec);
  return copy;
}

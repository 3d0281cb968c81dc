#include "game/profiles/profiles_file.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "engine/atomic_file.h"
#include "framework/xml_attr.h"
#include "game/profiles/profile_manager.h"
#include "game/app/user_folder.h"

namespace {

// The integer attributes of "profile" in the order they are written, with
// the value a reader assumes when one is absent. "name", "Completed" and the
// two reals are handled on their own around this table.
struct IntAttribute {
  const char* name;
  int CProfile::*field;
  int readDefault;
};

const IntAttribute kIntAttributes[] = {
    {"level", &CProfile::level, 1},
    {"Completed", &CProfile::completed, 0},
    {"CoinsCount", &CProfile::coinsCount, 30},
    {"TotalCoinsCount", &CProfile::totalCoinsCount, 0},
    {"Status", &CProfile::status, 0},
    {"TotalBonusUsed", &CProfile::totalBonusUsed, 0},
    {"CityPosition", &CProfile::cityPosition, 1024},
    {"AddedTime", &CProfile::addedTime, 0},
    {"AddedMoves", &CProfile::addedMoves, 0},
    {"OopsHintCount", &CProfile::oopsHintCount, 0},
    {"TimedMode", &CProfile::timedMode, 0},
    {"MovesLimitMode", &CProfile::movesLimitMode, 0},
    {"InitStatus", &CProfile::initStatus, 1},
    {"OutroStatus", &CProfile::outroStatus, 0},
    {"HogCompleted", &CProfile::hogCompleted, 0},
    {"SolitaireCompleted", &CProfile::solitaireCompleted, 0},
    {"BarrelLevelCompleted", &CProfile::barrelLevelCompleted, 0},
    {"GreatTimingCounter", &CProfile::greatTimingCounter, 0},
    {"ComboCount", &CProfile::comboCount, 0},
    {"SkipSolitairesCount", &CProfile::skipSolitairesCount, 0},
    {"SkipMahjongCount", &CProfile::skipMahjongCount, 0},
    {"WasChallengeMode", &CProfile::wasChallengeMode, 0},
    {"LastBuilding", &CProfile::lastBuilding, 0},
    {"Season", &CProfile::season, 0},
    {"Clouds", &CProfile::clouds, 0},
    {"Rain", &CProfile::rain, 0},
    {"Rainbow", &CProfile::rainbow, 0},
    {"CurrentDate", &CProfile::currentDate, 1},
    {"Fog", &CProfile::fog, 0},
    {"Illumination", &CProfile::illumination, 1},
    {"Snow", &CProfile::snow, 0},
    {"EnabledHints", &CProfile::enabledHints, 1},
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

// The "level" children hold the records of match-3 levels 1..100 only; the
// rest of the record slots live in memory.
constexpr int kFileLevelRecords = 100;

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

bool ModeField(int CProfile::*field) {
  return field == &CProfile::timedMode || field == &CProfile::movesLimitMode;
}

// A slot index read from a child: false when missing, not an integer or
// outside first..last.
bool ReadSlot(const TiXmlElement* child, const char* attribute, int first, int last, int* slot) {
  int v = 0;
  if (!xml::ReadInt(child, attribute, &v) || v < first || v > last) return false;
  *slot = v;
  return true;
}

void ReadChildren(const TiXmlElement* element, CProfile* p) {
  for (const TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const char* kind = c->Value();
    int slot = 0;
    if (std::strcmp(kind, "buildings") == 0) {
      if (!ReadSlot(c, "id", 0, CProfile::kBuildings - 1, &slot)) continue;
      int value = 0;
      xml::ReadInt(c, "value", &value);
      p->buildings[slot] = value;
    } else if (std::strcmp(kind, "achievement") == 0) {
      if (!ReadSlot(c, "id", 0, CProfile::kAchievements - 1, &slot)) continue;
      int value = 0;
      xml::ReadInt(c, "value", &value);
      // An achievement earned in an earlier run counts as already announced.
      p->achievements[slot] = value != 0 ? 2 : 0;
    } else if (std::strcmp(kind, "level") == 0) {
      if (!ReadSlot(c, "num", 1, kFileLevelRecords, &slot)) continue;
      int moves = 0, time = 0;
      xml::ReadInt(c, "moves", &moves);
      xml::ReadInt(c, "time", &time);
      p->bestMoves[slot - 1] = moves;
      p->bestTimes[slot - 1] = time;
    } else {
      for (const FlagChild& f : kFlagChildren) {
        if (std::strcmp(kind, f.element) == 0 && ReadSlot(c, "num", 0, CProfile::kStatusSlots - 1, &slot))
          (p->*f.slots)[slot] = 1;
      }
    }
  }
}

std::unique_ptr<CProfile> ReadProfile(const TiXmlElement* element, const char* name) {
  int timed = 0;
  xml::ReadInt(element, "TimedMode", &timed);
  auto p = std::make_unique<CProfile>(name, timed != 0);
  for (const IntAttribute& a : kIntAttributes) {
    int v = a.readDefault;
    xml::ReadInt(element, a.name, &v);
    (*p).*a.field = ModeField(a.field) ? (v != 0 ? 1 : 0) : v;
  }
  for (const RealAttribute& a : kRealAttributes) {
    double v = 0;
    xml::ReadReal(element, a.name, &v);
    (*p).*a.field = v;
  }
  ReadChildren(element, p.get());
  return p;
}

bool NameTaken(const ProfilesFileContents& c, const char* name) {
  for (const auto& p : c.profiles)
    if (p->name == name) return true;
  return false;
}

void ReadDocument(const TiXmlDocument& doc, ProfilesFileContents* out) {
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "meta") == 0) {
      if (!xml::ReadInt(e, "active", &out->active)) {
        out->partial = e->NextSiblingElement() != nullptr;
        break;
      }
    } else if (std::strcmp(e->Value(), "profile") == 0) {
      const char* name = xml::Text(e, "name");
      if (!name) {
        out->partial = true;
        continue;
      }
      if (NameTaken(*out, name)) {
        out->partial = true;
        break;
      }
      out->profiles.push_back(ReadProfile(e, name));
    }
  }
  const int count = static_cast<int>(out->profiles.size());
  if (out->active < 0 || out->active >= count) out->active = count > 0 ? 0 : -1;
}

void SetReal(TiXmlElement* e, const char* name, double v) {
  // Six decimals, as the file always held them ("%g" would round long play
  // times to whole tens of seconds).
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  e->SetAttribute(name, buf);
}

TiXmlElement* WriteProfile(const CProfile& p) {
  auto* e = new TiXmlElement("profile");
  e->SetAttribute("name", p.name.c_str());
  for (const IntAttribute& a : kIntAttributes) {
    const int v = p.*a.field;
    if (a.field == &CProfile::completed) {
      if (v != 0) e->SetAttribute(a.name, 1);
    } else {
      e->SetAttribute(a.name, v);
    }
  }
  for (const RealAttribute& a : kRealAttributes) SetReal(e, a.name, p.*a.field);

  for (int id = 0; id < CProfile::kBuildings; ++id) {
    if (!p.buildings[id]) continue;
    auto* c = new TiXmlElement("buildings");
    c->SetAttribute("id", id);
    c->SetAttribute("value", p.buildings[id]);
    e->LinkEndChild(c);
  }
  for (int id = 0; id < CProfile::kAchievements; ++id) {
    if (!p.achievements[id]) continue;
    auto* c = new TiXmlElement("achievement");
    c->SetAttribute("id", id);
    c->SetAttribute("value", p.achievements[id]);
    e->LinkEndChild(c);
  }
  for (int num = 1; num <= kFileLevelRecords; ++num) {
    const int moves = p.bestMoves[num - 1], time = p.bestTimes[num - 1];
    if (!moves && !time) continue;
    auto* c = new TiXmlElement("level");
    c->SetAttribute("num", num);
    c->SetAttribute("moves", moves);
    c->SetAttribute("time", time);
    e->LinkEndChild(c);
  }
  for (const FlagChild& f : kFlagChildren) {
    for (int num = 0; num < CProfile::kStatusSlots; ++num) {
      if (!(p.*f.slots)[num]) continue;
      auto* c = new TiXmlElement(f.element);
      c->SetAttribute("num", num);
      e->LinkEndChild(c);
    }
  }
  return e;
}

}  // namespace

std::string GetProfilesFilePath() { return UserFilePath("Profiles.dat"); }

bool ProfilesFileExists() {
  TiXmlDocument doc;
  return doc.LoadFile(GetProfilesFilePath().c_str());
}

ProfilesFileStatus ReadProfilesFile(const std::string& path, ProfilesFileContents* out) {
  *out = ProfilesFileContents();
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str()))
    return doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE ? ProfilesFileStatus::kMissing
                                                                 : ProfilesFileStatus::kDamaged;
  ReadDocument(doc, out);
  return ProfilesFileStatus::kRead;
}

bool WriteProfilesFile(const std::string& path, int active, const std::vector<CProfile*>& profiles) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* meta = new TiXmlElement("meta");
  meta->SetAttribute("active", active);
  doc.LinkEndChild(meta);
  for (const CProfile* p : profiles)
    if (p) doc.LinkEndChild(WriteProfile(*p));
  return WriteFileAtomically(path, [&doc](std::FILE* f) { return doc.SaveFile(f); });
}

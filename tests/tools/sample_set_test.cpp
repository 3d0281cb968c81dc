// The sample data set against what the game asks for: every asset name
// written in the game's sources and every file named inside the set's own
// data files must be shipped, the set's cross references must hold (level
// table, city changes, story scenes, checkpoints, layouts, links), and the
// committed set must be exactly what the generator makes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"

namespace fs = std::filesystem;

namespace {

// Each test below first asserts that this path is not empty. With QUARN_SOURCE_DIR unset, Sample()
// would otherwise become the relative path data/sample and depend on the working directory.
fs::path Source() {
  const char* s = std::getenv("QUARN_SOURCE_DIR");
  return s ? fs::path(s) : fs::path();
}
fs::path Sample() { return Source() / "data" / "sample"; }

// Asset names keep the game's backslashes throughout the checks and messages; only here do they
// turn into file paths, so graph\m3\a.png becomes graph/m3/a.png. The argument is a copy, so the
// caller's name stays as it was.
std::string Path(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}
// Only a regular file counts. An empty name, or a folder prefix with nothing after it such as
// "sound\", resolves to a folder and is therefore reported as missing, which is how an absent
// required attribute shows up.
bool Shipped(const std::string& name) { return fs::is_regular_file(Sample() / Path(name)); }

// The missing names of a check, one a line, for the failure message.
struct Missing {
  // Holds finished message lines, not bare names. The same file needed from two places appears
  // twice, each time with the place that named it; the data walk also adds unlisted fonts here
  // directly.
  std::vector<std::string> names;
  void Need(const std::string& name, const std::string& from) {
    if (!Shipped(name)) names.push_back(name + "  (" + from + ")");
  }
  std::string List() const {
    std::string out;
    for (const std::string& n : names) out += "\n  " + n;
    return out;
  }
};

// Removes comments but copies string and character literals unchanged, so the literal search that
// follows sees neither names in comments nor quotes in comments that would upset the pairing of
// quotes. In each branch i ends on the last character consumed, because the loop's own ++i steps
// past it.
std::string StripComments(const std::string& code) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '"') {  // a string literal stays whole
      // An escape advances by two, so an escaped quote does not end the literal. i stops on the
      // closing quote, hence the + 1 in the copied length.
      const size_t start = i++;
      while (i < code.size() && code[i] != '"') i += code[i] == '\\' ? 2 : 1;
      out.append(code, start, i - start + 1);
    } else if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') ++i;
      // The scan stopped on the newline and the loop will step over it, so it is put back here to
      // keep the lines apart.
      out += '\n';
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (code[i] == '\'') {  // a character literal: '"' must not open a string
      // j moves to the closing quote: one character on for a plain literal, two for a simple
      // escape. For '\'' it goes from the opening quote to the backslash, then over the escaped
      // quote, and four characters are copied.
      size_t j = i + 1;
      j += j < code.size() && code[j] == '\\' ? 2 : 1;
      out.append(code, i, j - i + 1);
      i = j;
    } else {
      out += code[i];
    }
  }
  return out;
}

// Printf patterns of asset names in the sources and the values the game
// fills in. A pattern not listed here fails the test: whoever adds one says
// here what it expands to.
const std::map<std::string, std::vector<std::vector<std::string>>>& Patterns() {
  // Both ends are included and nothing is padded: n(1, 3) gives 1, 2, 3. The zero in names such as
  // BARREL_01 comes from the pattern's own text.
  auto n = [](int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
    return v;
  };
  // Each pattern has one list of values per conversion, in the order the conversions appear, and
  // the expansion takes every combination: Bomb%d-%s.png with two lists of two gives four names,
  // the card pattern 4 * 13 = 52. Values are pasted in as text, so the %02d of the coins needs its
  // values written with the zero already there. Being static, the map is built once and the
  // returned reference stays valid.
  static const std::map<std::string, std::vector<std::vector<std::string>>> p = {
      {"graph\\m3\\Bomb%d-%s.png", {n(1, 2), n(1, 2)}},
      {"graph\\m3\\Coin\\%02d.png", {{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}}},
      {"graph\\m3\\FIG_spec_TREE_BLOCK_0%d.png", {n(1, 3)}},
      {"graph\\m3\\Stone\\FIG_spec_WALL_%s0%d.png", {{"", "bomb_"}, n(1, 3)}},
      {"graph\\m3\\Stone\\FIG_spec_WALL_0%d.png", {n(1, 3)}},
      {"graph\\m3\\Stone\\FIG_spec_WALL_bomb_0%d.png", {n(1, 3)}},
      {"graph\\m3\\ToggleButton%d.png", {n(1, 2)}},
      {"graph\\m3\\ToggleButtonSpace%don.png", {n(1, 2)}},
      {"graph\\m3\\border\\iFace_mainTile_blocker_0%d.png", {n(1, 2)}},
      {"graph\\m3\\fig_spec_BARREL_0%d.png", {n(1, 3)}},
      {"graph\\m3\\item_eff\\BlueBomb%d.png", {n(1, 9)}},
      {"graph\\m3\\item_eff\\OrangeBomb%d.png", {n(1, 9)}},
      {"graph\\m3\\item_eff\\FIG_spec_BOX_ver_0%d.png", {n(1, 9)}},
      {"graph\\m3\\item_eff\\FIG_spec_COIN_LOCK_0%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\FIG_spec_ICE_01_0%d.png", {n(1, 8)}},
      {"graph\\m3\\item_eff\\bottle\\%d.png", {n(1, 6)}},
      {"graph\\m3\\item_eff\\chain\\%d.png", {n(1, 3)}},
      {"graph\\m3\\item_eff\\stone\\dropping\\piece%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\stone\\ground\\p%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\stoned_coin\\p%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\toggle_button\\1\\%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\toggle_button\\2\\%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\toggle_button\\%d\\%d.png", {n(1, 2), n(1, 5)}},
      {"graph\\m3\\item_eff\\coin_leaf\\%d\\piece%d.png", {n(1, 3), n(1, 3)}},
      {"graph\\m3\\item_eff\\tree\\p%d.png", {n(1, 4)}},
      {"graph\\m3\\item_eff\\walls\\boards\\hor\\%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\walls\\boards\\ver\\%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\walls\\stones\\hor\\%d.png", {n(1, 5)}},
      {"graph\\m3\\item_eff\\walls\\stones\\ver\\%d.png", {n(1, 5)}},
      {"helps\\%d.xml", {n(1, 9)}},
      {"particles\\item_fog%d.psi", {n(1, 3)}},
      {"particles\\level_complete_salut%d.psi", {n(1, 3)}},
      {"particles\\toggle_button_ps%d.psi", {n(1, 2)}},
      {"graph\\Cards\\card_%s_%s.png",
       {{"c", "d", "h", "s"}, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"}}},
  };
  return p;
}

// Patterns whose values the data chooses (level files, figure pictures,
// layouts): the data walk below checks them.
bool DataNamed(const std::string& pattern) {
  // These are compared as whole patterns, after unescaping and after a folder was added to a bare
  // name. A pattern that merely resembles one of them still needs an entry in Patterns().
  static const char* const kData[] = {"level\\%03d.xml", "graph\\m3\\%s.png", "%s\\%d\\%s", "hog\\%d\\%s", "ftd\\%d\\%s",
                                      "graph\\m3\\border\\%s", "graph\\scene_tex\\%s", "fonts\\%s", "sound\\%s"};
  for (const char* d : kData)
    if (pattern == d) return true;
  return false;
}

// Replaces the first remaining conversion with each value of list k and recurses for the next
// list; a name is finished when the lists run out. The pattern must have as many conversions as
// there are lists, and the values must not contain a percent sign. FIG_spec_WALL_%s0%d.png with
// {"", "bomb_"} and 1 to 3 gives six names, from FIG_spec_WALL_01.png to
// FIG_spec_WALL_bomb_03.png.
void Expand(const std::string& pattern, const std::vector<std::vector<std::string>>& values, size_t k,
            std::vector<std::string>* out) {
  if (k == values.size()) {
    out->push_back(pattern);
    return;
  }
  const size_t at = pattern.find('%');
  // Looking for the closing letter rather than a fixed length lets widths through, so %02d is
  // replaced as a whole. Only d and s conversions are understood.
  const size_t end = pattern.find_first_of("ds", at);
  for (const std::string& v : values[k]) Expand(pattern.substr(0, at) + v + pattern.substr(end + 1), values, k + 1, out);
}

// Every asset name written in a source file of the game, with printf
// patterns expanded; `unknown` collects patterns that have no expansion.
std::map<std::string, std::string> NamesInTheSources(std::vector<std::string>* unknown) {
  // emplace keeps the first entry, so a name used in several sources is reported once, with the
  // first file the folder walk met.
  std::map<std::string, std::string> names;  // name -> the file that names it
  // Captures the body of a literal, taking a backslash together with the character after it so
  // that an escaped quote does not end the match.
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  // The whole literal must look like an asset name with one of these extensions. A new kind of
  // asset file is not checked until its extension is added here.
  const std::regex asset(R"re(^[A-Za-z0-9_ %.\\-]+\.(png|jpg|xml|psi|psb|lfx|scn|ogg|txt)$)re");
  for (const char* folder : {"engine", "framework", "gui", "match3", "game"})
    for (const auto& entry : fs::recursive_directory_iterator(Source() / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      // Stripping comes before the search, so an asset mentioned only in a comment is not required
      // to exist.
      const std::string code = StripComments(ReadFile(entry.path()));
      const std::string file = entry.path().lexically_relative(Source()).string();
      for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
        std::string s = (*it)[1];
        // Unescape the doubled backslashes of C++.
        std::string name;
        // A backslash is dropped and the character after it kept, so a doubled backslash in the
        // source becomes the single one used in names.
        for (size_t i = 0; i < s.size(); ++i) name += s[i] == '\\' && i + 1 < s.size() ? s[++i] : s[i];
        // The match has to come first: it guarantees at least one character, which front() needs.
        if (!std::regex_match(name, asset) || name.find(' ') != std::string::npos || name.front() == '.') continue;
        // The folder is added before the pattern tests below, so a bare sample pattern is looked
        // up with "sound\" in front. A bare name that fits none of the three cases is ignored, so
        // a new file at the top of the data set has to be added to the last condition to be
        // checked.
        if (name.find('\\') == std::string::npos) {
          // Bare names: sound samples live under "sound\", the frame's
          // pictures under the board's border folder, three files at the top.
          if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0)
            name = "sound\\" + name;
          else if (file.find("m3_board_frame") != std::string::npos)
            name = "graph\\m3\\border\\" + name;
          else if (name != "strings.xml" && name != "reslist.xml" && name != "links.txt")
            continue;
        }
        if (name.find('%') == std::string::npos) {
          names.emplace(name, file);
          continue;
        }
        // This has to precede the lookup, since these patterns have no entry in Patterns() and
        // would otherwise be reported as unknown.
        if (DataNamed(name)) continue;
        auto p = Patterns().find(name);
        if (p == Patterns().end()) {
          // The scan carries on after an unknown pattern, so one run lists them together.
          unknown->push_back(name + "  (" + file + ")");
          continue;
        }
        std::vector<std::string> expanded;
        Expand(name, p->second, 0, &expanded);
        for (const std::string& e : expanded) names.emplace(e, file);
      }
    }
  return names;
}

TEST(SampleSet, EveryNameInTheGameSourcesIsShipped) {
  ASSERT_FALSE(Source().empty()) << "the test runs under ctest's environment";
  std::vector<std::string> unknown;
  // The scan fills both results: concrete names with the file that names them, and patterns nobody
  // has explained.
  const auto names = NamesInTheSources(&unknown);
  // The scan must see the game's big name lists, or it is not scanning.
  EXPECT_TRUE(names.count("graph\\m3\\Trunk\\TrunkLock.png"));
  EXPECT_TRUE(names.count("sound\\zhuk_fly.ogg"));
  // p4 is the last value of the tree pattern's range 1 to 4, so this entry also watches over the
  // expansion.
  EXPECT_TRUE(names.count("graph\\m3\\item_eff\\tree\\p4.png"));
  std::string patterns;
  for (const std::string& u : unknown) patterns += "\n  " + u;
  // An expectation rather than an assertion, so the missing files are still listed in the same
  // run.
  EXPECT_TRUE(unknown.empty()) << "asset name patterns without a known expansion:" << patterns;
  Missing missing;
  for (const auto& [name, file] : names) missing.Need(name, file);
  EXPECT_TRUE(missing.names.empty()) << "named in the sources, not in the sample set:" << missing.List();
}

// --- the data's own references ---------------------------------------------------

struct Xml {
  // Owns the parsed elements. The pointers from Top() and Children() are valid only while this
  // object lives, so callers keep it in a named variable as long as they use them.
  TiXmlDocument doc;
  // False for empty text as well as for a parse error. Callers that open one fixed file do not
  // look at it; a damaged .xml is reported by the walk over the .xml files of the set.
  bool ok = false;
  explicit Xml(const std::string& name) {
    const std::string text = ReadFile(Sample() / Path(name));
    // The legacy encoding makes TinyXML take the bytes as they are, without switching to UTF-8
    // because of a byte order mark or a declaration.
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    ok = !text.empty() && !doc.Error();
  }
  // The document's top-level elements, named `tag` (all when empty).
  std::vector<const TiXmlElement*> Top(const char* tag = nullptr) const {
    // The data files may have several elements side by side at the top, as the preload list does,
    // so this walks siblings instead of taking a single root.
    std::vector<const TiXmlElement*> v;
    for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
      if (!tag || std::strcmp(e->Value(), tag) == 0) v.push_back(e);
    return v;
  }
};

// Direct children only, in document order. A null parent gives an empty list, so calls can be
// nested without a check.
std::vector<const TiXmlElement*> Children(const TiXmlElement* e, const char* tag) {
  std::vector<const TiXmlElement*> v;
  for (const TiXmlElement* c = e ? e->FirstChildElement(tag) : nullptr; c; c = c->NextSiblingElement(tag)) v.push_back(c);
  return v;
}

// An absent attribute and an empty one both come back as "". Where the difference matters, the
// callers test Attribute() themselves.
std::string Attr(const TiXmlElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? v : "";
}

// An absent or non-numeric attribute reads as 0, so the checks that follow see a 0 rather than a
// separate error.
int IntAttr(const TiXmlElement* e, const char* name) {
  int v = 0;
  if (e) e->QueryIntAttribute(name, &v);
  return v;
}

// Walks the whole set and returns names relative to it, with backslashes, in the form Xml, Path()
// and the messages take. The extension includes its dot and must match exactly.
std::vector<std::string> SampleFiles(const std::string& ext) {
  std::vector<std::string> v;
  for (const auto& entry : fs::recursive_directory_iterator(Sample()))
    if (entry.is_regular_file() && entry.path().extension() == ext) {
      std::string name = entry.path().lexically_relative(Sample()).string();
      std::replace(name.begin(), name.end(), '/', '\\');
      v.push_back(name);
    }
  return v;
}

// Returns copies of the names, so the set outlives the document it was read from.
std::set<std::string> FontNames() {
  std::set<std::string> names;
  const Xml fonts("fonts\\fonts.xml");
  for (const TiXmlElement* f : fonts.Top("font")) names.insert(Attr(f, "name"));
  return names;
}

TEST(SampleSet, EveryFileTheDataNamesIsShippedAndEveryFontIsListed) {
  ASSERT_FALSE(Source().empty());
  Missing missing;
  std::vector<std::string> broken;
  const std::set<std::string> fonts = FontNames();
  for (const char* f : {"FONT_text", "FONT_text_italic", "username", "FONT_title"})
    EXPECT_TRUE(fonts.count(f)) << "the game looks up the font " << f;
  // (The documents are kept in names: the elements live in them.)
  const Xml fontList("fonts\\fonts.xml"), volumes("sound\\volumes.xml"), preload("reslist.xml");
  for (const TiXmlElement* f : fontList.Top("font"))
    for (const char* a : {"tex", "fnt"}) missing.Need("fonts\\" + Attr(f, a), "fonts\\fonts.xml");
  // A Sample without a file attribute becomes the bare folder name "sound\" and is reported.
  for (const TiXmlElement* s : volumes.Top("Sample")) missing.Need("sound\\" + Attr(s, "file"), "volumes.xml");
  for (const TiXmlElement* r : preload.Top()) {
    const std::string kind = r->Value(), file = Attr(r, "file");
    // The total is a count, not a file, and entries without a file attribute have nothing to look
    // up here.
    if (kind == "total" || file.empty()) continue;
    // Sound entries are written relative to the sound folder, the others from the top of the set:
    // a sound entry a.ogg is looked up as sound\a.ogg.
    missing.Need(kind == "sound" ? "sound\\" + file : file, "reslist.xml");
  }
  for (const std::string& name : SampleFiles(".xml")) {
    Xml x(name);
    if (!x.ok) {
      // A file that does not parse is noted and skipped, so the remaining files are still checked.
      broken.push_back(name);
      continue;
    }
    // Picture sets: pictures, scenes, effects, fonts.
    for (const TiXmlElement* list : x.Top("ElementsList"))
      for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Only these element kinds have their attributes read as file names. A new kind that names
        // files must be added here, and a new file attribute to the list below, or its files go
        // unchecked.
        static const std::set<std::string> kElements = {"Texture", "Scn", "Psb", "Ps", "Button", "Checkbox", "Slider"};
        if (kElements.count(e->Value()))
          for (const char* a : {"fname", "glow", "title", "fname_d", "fname_off", "bar", "slider"})
            if (e->Attribute(a)) missing.Need(Attr(e, a), name);
        // Here the font is a name from fonts.xml, not a file, so it is compared with the font set.
        // A Text without a font attribute is looked up as "".
        if (std::strcmp(e->Value(), "Text") == 0 && !fonts.count(Attr(e, "font")))
          missing.names.push_back("font " + Attr(e, "font") + "  (" + name + ")");
      }
  }
  for (const char* ext : {".psi", ".psb", ".lfx"})
    for (const std::string& name : SampleFiles(ext)) {
      Xml x(name);
      const auto top = x.Top();
      // These formats are XML too, and must hold at least one element because the first one is
      // read next.
      if (!x.ok || top.empty()) {
        broken.push_back(name);
        continue;
      }
      // Only the first element's Tex is read. If it is absent, the empty name counts as missing.
      missing.Need(Attr(top[0], "Tex"), name);
    }
  // Scenes name their textures under "graph\scene_tex\": a length-prefixed
  // name after each material's alphas.
  for (const std::string& name : SampleFiles(".scn")) {
    const std::string b = ReadFile(Sample() / Path(name));
    // Reads four bytes, lowest first. Past the end of the file it gives 0, so a file too short to
    // hold the material count fails the check after the loop.
    auto u32 = [&](size_t at) {
      return at + 4 <= b.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) |
                                                              static_cast<unsigned char>(b[at + 1]) << 8 |
                                                              static_cast<unsigned char>(b[at + 2]) << 16 |
                                                              static_cast<unsigned char>(b[at + 3]) << 24)
                                : 0u;
    };
    // The material count follows 136 bytes that this check does not read.
    size_t at = 8 + 128;
    const std::uint32_t materials = u32(at);
    at += 4;
    for (std::uint32_t m = 0; m < materials && at < b.size(); ++m) {
      // Steps over the count and its entries of eight bytes each: a count of 2 moves on by 4 + 16
      // = 20 bytes, to the length of the name.
      at += 4 + 8 * u32(at);
      const std::uint32_t length = u32(at);
      at += 4;
      missing.Need("graph\\scene_tex\\" + b.substr(at, length), name);
      at += length;
    }
    // Without this, a scene whose count reads as 0 would pass with no texture checked.
    EXPECT_GT(materials, 0u) << name;
  }
  std::string unreadable;
  for (const std::string& b : broken) unreadable += "\n  " + b;
  EXPECT_TRUE(broken.empty()) << "data files that do not parse:" << unreadable;
  EXPECT_TRUE(missing.names.empty()) << "named by the data, not shipped:" << missing.List();
}

// The level table and what hangs on it: level files and their figures,
// checkpoints, side-game layouts, the city's changes and story scenes.
TEST(SampleSet, TheCampaignsReferencesHold) {
  ASSERT_FALSE(Source().empty());
  Missing missing;
  // One row of the level table: the element's name and its number attribute. For a Level the
  // number picks the level file, for the side games the layout.
  struct Entry {
    std::string kind;
    int number;
  };
  // Order matters: the city's changes refer to entries by their position here, counted from 1 over
  // all kinds of entry.
  std::vector<Entry> table;
  const Xml levelTable("level\\levels.xml");
  for (const TiXmlElement* levels : levelTable.Top("Levels"))
    for (const TiXmlElement* e = levels->FirstChildElement(); e; e = e->NextSiblingElement())
      table.push_back({e->Value(), IntAttr(e, "number")});
  // An empty table would leave the loops below with little to check.
  ASSERT_FALSE(table.empty());
  std::set<int> levelFiles;
  std::map<std::string, std::set<int>> sideGames;
  for (const Entry& e : table) {
    if (e.kind == "Level") {
      char file[32];
      // Padded to three digits, so number 7 gives level\007.xml. The longest int still fits in the
      // 32 bytes.
      std::snprintf(file, sizeof file, "level\\%03d.xml", e.number);
      missing.Need(file, "levels.xml");
      levelFiles.insert(e.number);
      Xml level(file);
      // An item gives its picture without folder or extension, so both are added before the
      // lookup.
      for (const TiXmlElement* l : level.Top("Level"))
        for (const TiXmlElement* item : Children(l, "Item")) missing.Need("graph\\m3\\" + Attr(item, "fname") + ".png", file);
    } else {
      // Grouped by element name; the checks below ask for "Hog", "Ftd" and "Solitaire" with
      // exactly this spelling.
      sideGames[e.kind].insert(e.number);
    }
  }
  // Checkpoints belong to levels of the table and name their bubbles.
  const Xml checkpoints("Hints\\checkpoints.xml");
  for (const TiXmlElement* root : checkpoints.Top())
    for (const TiXmlElement* l : Children(root, "Level")) {
      // The xml attribute is the number of a level file, not a position in the table.
      EXPECT_TRUE(levelFiles.count(IntAttr(l, "xml"))) << "checkpoints for level file " << IntAttr(l, "xml");
      for (const TiXmlElement* c : Children(l, "Checkpoint"))
        if (!Attr(c, "fname").empty()) missing.Need(Attr(c, "fname"), "checkpoints.xml");
    }
  // Side-game layouts of every level the table plays, and their pictures.
  auto layouts = [&](const char* game, const char* file, const std::set<int>& levels, std::vector<const char*> attrs) {
    // Each layout in the file has its pictures checked, whether the table plays it or not; this
    // set then shows which played levels have none.
    std::set<int> found;
    const Xml x(file);
    for (const TiXmlElement* layout : x.Top("layout")) {
      const int level = IntAttr(layout, "level");
      found.insert(level);
      // Pictures lie in a folder per level, so level 3 of "hog" looks in hog\3\.
      const std::string folder = std::string(game) + "\\" + std::to_string(level) + "\\";
      if (!Attr(layout, "back").empty()) missing.Need(folder + Attr(layout, "back"), file);
      for (const TiXmlElement* p : Children(layout, "picture"))
        for (const char* a : attrs)
          if (p->Attribute(a)) missing.Need(folder + Attr(p, a), file);
      EXPECT_LE(Children(layout, "picture").size(), 20u) << file << " level " << level;
    }
    // One direction only: a layout that the table does not play is allowed.
    for (int l : levels) EXPECT_TRUE(found.count(l)) << file << " has no layout " << l;
  };
  // If the table has no entry of this kind, the lookup creates an empty set, and only the layouts
  // present in the file are checked.
  layouts("hog", "hog\\layouts.xml", sideGames["Hog"], {"hidden", "open", "hint_on"});
  layouts("ftd", "ftd\\layouts.xml", sideGames["Ftd"], {"hidden", "open"});
  std::set<int> tables;
  const Xml cards("graph\\Cards\\Layout.xml");
  for (const TiXmlElement* layout : cards.Top("layout")) tables.insert(IntAttr(layout, "level"));
  // For solitaire only the presence of the layout is checked; the card pictures are covered by the
  // card pattern in Patterns().
  for (int l : sideGames["Solitaire"]) EXPECT_TRUE(tables.count(l)) << "no solitaire layout " << l;
  // City: every change unlocked by a match-3 entry, its elements in the
  // city picture, its story scene written; the intro and the outro too.
  std::set<int> elements;
  const Xml city("graph\\city\\city.xml"), story("graph\\city\\personage.xml"), changeList("graph\\city\\changes.xml");
  for (const TiXmlElement* list : city.Top("ElementsList"))
    for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) elements.insert(IntAttr(e, "id"));
  // These ids are required whether or not a change names them.
  for (int id : {1, 2, 3, 50, 61, 62}) EXPECT_TRUE(elements.count(id)) << "city element " << id;
  std::set<std::string> scenes;
  for (const TiXmlElement* p : story.Top("Personage")) {
    scenes.insert(Attr(p, "name"));
    EXPECT_FALSE(Children(p, "Text").empty()) << "story " << Attr(p, "name") << " has no page";
  }
  // Checked by name because the loop below only looks at scenes that a change starts.
  EXPECT_TRUE(scenes.count("Intro"));
  int changes = 0;
  // Keeps its value after the loop, where it must name the scene of the last change in the file.
  std::string lastScene;
  for (const TiXmlElement* list : changeList.Top("ElementsList"))
    for (const TiXmlElement* c : Children(list, "Change")) {
      ++changes;
      const int position = IntAttr(c, "level");
      // Both bounds are assertions because position indexes the table just below. An absent level
      // attribute reads as 0 and stops here.
      ASSERT_GE(position, 1);
      ASSERT_LE(position, static_cast<int>(table.size()));
      // Positions count from 1, so position 1 is table[0]. The entry there must be a match-3
      // level, not a side game.
      EXPECT_EQ(table[position - 1].kind, "Level") << "change " << IntAttr(c, "num") << " at table position " << position;
      lastScene = Attr(c, "when_ready");
      EXPECT_TRUE(scenes.count(lastScene)) << "no story " << lastScene;
      for (const TiXmlElement* t : Children(c, "Trail"))
        for (const TiXmlElement* o : Children(t, "Object"))
          EXPECT_TRUE(elements.count(IntAttr(o, "id"))) << "change " << IntAttr(c, "num") << " names element " << IntAttr(o, "id");
      // The last change is the ending: it is unlocked by the table's last entry.
      if (lastScene == "Outro") {
        EXPECT_EQ(position, static_cast<int>(table.size()));
      }
    }
  EXPECT_GE(changes, 6);
  // Together with the check inside the loop, this makes the ending both the last change in the
  // file and tied to the table's last entry.
  EXPECT_EQ(lastScene, "Outro");
  // Help links open in a browser: web addresses only.
  const std::string links = ReadFile(Sample() / "links.txt");
  size_t start = 0, count = 0;
  while (start < links.size()) {
    const size_t end = links.find('\n', start);
    // The last line may lack its newline: end is then npos and the rest of the text is taken.
    // Empty lines and NULL are neither checked nor counted.
    const std::string line = links.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line != "NULL") {
      ++count;
      // rfind with position 0 can only match at the start, so this is a prefix test.
      EXPECT_TRUE(line.rfind("http://", 0) == 0 || line.rfind("https://", 0) == 0) << line;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_GT(count, 0u);
  EXPECT_TRUE(missing.names.empty()) << "named by the campaign, not shipped:" << missing.List();
}

// The committed set is the generator's output byte for byte: a file
// edited by hand, or a generator change committed without its data, shows.
TEST(SampleSet, TheCommittedSetIsWhatTheGeneratorMakes) {
  ASSERT_FALSE(Source().empty());
  const std::string tool = BuiltTool("sampledata", "quarn_sampledata");
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const fs::path out = ScratchFolder("sampleset_");
  // The fonts are the font maker's; the generator reads them.
  fs::copy(Sample() / "fonts", out / "fonts", fs::copy_options::recursive);
  // The paths are quoted for the shell so that spaces survive. A failing generator stops the test
  // here, before its partial output is compared.
  ASSERT_EQ(std::system(("'" + tool + "' '" + out.string() + "' >/dev/null").c_str()), 0);
  std::vector<std::string> differ;
  std::set<std::string> made;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = e.path().lexically_relative(out).string();
    // Relative paths let the two folders be compared. The copied fonts are recorded too, so the
    // second loop does not report them as not made.
    made.insert(rel);
    if (ReadFile(e.path()) != ReadFile(Sample() / rel)) differ.push_back(rel);
  }
  // The first loop cannot see a committed file that the generator no longer writes; this one goes
  // the other way to find it.
  for (const auto& e : fs::recursive_directory_iterator(Sample()))
    if (e.is_regular_file() && !made.count(e.path().lexically_relative(Sample()).string()))
      differ.push_back(e.path().lexically_relative(Sample()).string() + " (not made)");
  fs::remove_all(out);
  std::string list;
  for (const std::string& d : differ) list += "\n  " + d;
  EXPECT_TRUE(differ.empty()) << "run tools/sampledata/make-sample-data.sh; differing files:" << list;
}

}  // namespace

// An ini file: parsed, values read and set, written back.
#include "engine/ini_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/atomic_file.h"

namespace {

// Holds an ini file as a list of lines, each with its raw text and, for section headers and keys,
// the parsed name and value. Parse sorts the lines into these kinds; Get and Set walk the list
// from the top and track which section they are in; Text and Save join the raw texts, so a line
// that Set did not touch comes out as Parse kept it. Load drops the old lines before it tries the
// file, so a failed load leaves an empty object. Names are compared byte by byte with only A to Z
// folded, whatever the locale.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool IniFile::Load(const std::string& path) {
  lines_.clear();
  // Only a plain file: a pipe of that name would block the game for ever.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  // An empty file puts nothing in the stream and sets only text's fail bit, so it loads as no
  // lines and returns true.
  text << in.rdbuf();
  if (in.bad()) return false;
  Parse(text.str());
  return true;
}

void IniFile::Parse(const std::string& text) {
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    // Every carriage return at the end goes: Save ends each line with a bare
    // newline, so one left here would be lost at the next save instead and
    // two saves in a row would differ.
    while (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line line;
    line.text = raw;
    std::string t = Trim(raw);
    if (!t.empty() && t[0] == '[') {
      // A header ends at the first ']' and what follows is ignored; with no ']' the line stays
      // kOther and does not change the section.
      size_t close = t.find(']');
      if (close != std::string::npos) {
        line.kind = Line::kSection;
        line.name = Trim(t.substr(1, close - 1));
      }
    } else if (!t.empty() && t[0] != ';' && t[0] != '#') {
      size_t eq = t.find('=');
      // t is trimmed, so an '=' beyond position 0 guarantees a name. The first '=' splits: "a=b=c"
      // gives a and "b=c", while "=5" stays kOther.
      if (eq != std::string::npos && eq > 0) {
        line.kind = Line::kKey;
        line.name = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::string IniFile::Text() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += '\n';
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  const std::string text = Text();
  return WriteFileAtomically(path, [&text](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  bool in_section = false;
  for (const Line& line : lines_) {
    // Sections of the same name act as one, in file order; keys above the first header belong to
    // none and are not found.
    if (line.kind == Line::kSection) in_section = SameName(line.name, section);
    else if (in_section && line.kind == Line::kKey && SameName(line.name, key)) return line.value;
  }
  return std::nullopt;
}

bool IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  // Names that would read back differently (or as another kind of line).
  std::string s = Trim(section), k = Trim(key);
  if (s.empty() || s != section || section.find(']') != std::string::npos) return false;
  if (k.empty() || k != key || key.find('=') != std::string::npos || key[0] == '[' || key[0] == ';' || key[0] == '#')
    return false;

  Line fresh;
  fresh.kind = Line::kKey;
  fresh.text = key + "=" + value;
  fresh.name = key;
  // The text keeps blanks around the value, but value holds what Parse would make of it, so Get
  // answers the same before and after a save.
  fresh.value = Trim(value);

  bool in_section = false;
  size_t insert_at = lines_.size();  // after the last key of the first matching section
  bool found_section = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == Line::kSection) {
      in_section = SameName(line.name, section);
      if (in_section && !found_section) {
        found_section = true;
        insert_at = i + 1;
      }
    } else if (in_section && line.kind == Line::kKey) {
      if (SameName(line.name, key)) {
        // Blanks around the old name are dropped: "width = 5" becomes "width=1280".
        fresh.text = line.name + "=" + value;  // keep the spelling the file uses
        line = std::move(fresh);
        return true;
      }
      // Keeps the new key next to its neighbours: for "[A]", "x=1", a blank line and "[B]", a new
      // key of A goes in at index 2, before the blank line.
      if (found_section && insert_at <= i) insert_at = i + 1;
    }
  }
  if (!found_section) {
    Line header;
    header.kind = Line::kSection;
    header.text = "[" + section + "]";
    header.name = section;
    lines_.push_back(std::move(header));
    insert_at = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(fresh));
  return true;
}

int IniFile::GetPrivateProfileInt(const std::string& section, const std::string& key, int def) const {
  std::optional<std::string> v = Get(section, key);
  if (!v || v->empty()) return def;
  const std::string& s = *v;
  size_t i = 0;
  while (i < s.size() && (IsBlank(s[i]) || s[i] == '\v' || s[i] == '\f')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint32_t base = 10;
  // Looks for the prefix after the sign, so "-0x10" gives -16; "0x" alone gives 0.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::uint32_t n = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    std::uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else break;
    n = n * base + d;
  }
  // 0 - 5 is 0xFFFFFFFB, which the cast turns into -5; likewise 3000000000 comes out as
  // -1294967296.
  if (negative) n = 0u - n;
  return static_cast<int>(n);
}

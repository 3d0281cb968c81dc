// IniFile: a small reader and writer of ini text ("[section]" headers and
// "key=value" lines), standing in for the Windows private-profile functions.
//
// What it does: Load reads a plain file into memory line by line (false when
// there is none, or it cannot be read, or it is not a plain file); Get/Set look up and
// change values; Save writes everything back atomically (temp file + rename).
// Every line it does not understand (comments, blank lines, junk) and every
// section or key nobody asked about is kept and written back unchanged, so a
// file shared with other code survives a load + set + save.
// Section and key names compare ASCII case-insensitively; keys and values are
// trimmed of surrounding spaces and tabs; the first of duplicate keys wins.
//
// What it does not do: no quoting or escapes, no comments after values, no
// file locking. Set refuses anything that would not read back as written
// (line breaks, "]" in a section name, "=" in a key, an empty name).
//
//   IniFile ini;
//   ini.Load(path);                        // false if missing: start empty
//   int w = ini.GetPrivateProfileInt("Video", "Width", 1024);
//   ini.Set("Video", "Width", "1280");
//   ini.Save(path);
#pragma once

#include <optional>
#include <string>
#include <vector>

class IniFile {
 public:
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  // The same from and into text held in memory.
  void Parse(const std::string& text);
  std::string Text() const;
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  // Missing or empty value -> def; otherwise leading blanks, an optional sign,
  // then decimal digits or "0x" and hex digits, up to the first other
  // character; no digits -> 0. Wraps modulo 2^32 like the Windows original.
  int GetPrivateProfileInt(const std::string& section, const std::string& key, int def) const;

 private:
  struct Line {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string text;   // the line as read or written, without its line break
    std::string name;   // section name or key, trimmed
    std::string value;  // trimmed value of a key line
  };
  std::vector<Line> lines_;
};

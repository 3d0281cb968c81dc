// Player names in the game's single-byte code page.
#include "game/profiles/profile_text.h"

#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for; the five
// unused bytes hold 0.
const char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Below 0x80 and from 0xA0 to 0xFF, Unicode and Windows-1252 agree, so the value is the byte. The
// rest is looked up by position: 0x20AC at index 0 gives 0x80.
char GameByteFor(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

bool HasControlCharacter(const std::string& text) {
  for (char c : text)
    if (IsControlCharacter(c)) return true;
  return false;
}

std::string Utf8ToGameText(const std::string& utf8) {
  std::string out;
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow; -1 marks one that cannot start a character, such
    // as a stray continuation byte.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The whole sequence must fit in what is left, or the loop below would read past the end.
    bool ok = extra >= 0 && n - i > static_cast<std::size_t>(extra);
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (t & 0x3F);
    }
    // Over-long forms and surrogates are not characters.
    static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (ok && extra > 0 && (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    // Only one byte is given up, so reading resumes at the very next one: 0xE2 followed by "ab"
    // becomes "?ab".
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += GameByteFor(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Narrow (UTF-8) and wide text, both ways, including text that is not UTF-8.
#include "game/app/wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, BothWays) {
  struct Case {
    std::string narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"Settings.dat", L"Settings.dat"},
      {"Caf\xC3\xA9", L"Caf\u00E9"},
      {"\xE2\x82\xAC 5", L"\u20AC 5"},
      {"\xF0\x9F\x8E\xB2", std::wstring(1, static_cast<wchar_t>(0x1F3B2))},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToWide(c.narrow), c.wide) << c.narrow;
    EXPECT_EQ(WideToString(c.wide), c.narrow) << c.narrow;
  }
}

TEST(WideText, WhatIsNotUtf8NeverFails) {
  const wchar_t bad = static_cast<wchar_t>(0xFFFD);
  struct Case {
    std::string narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {"\xE9t\xE9", {bad, L't', bad}},            // a single-byte code page
      {"\xC3", {bad}},                            // cut short at the end
      {"\xE2\x82", {bad, bad}},
      {"\xC0\xAF", {bad, bad}},                   // overlong '/'
      {"\xED\xA0\x80", {bad, bad, bad}},          // a surrogate
      {"\xF4\x90\x80\x80", {bad, bad, bad, bad}}, // beyond U+10FFFF
      {"\x80x", {bad, L'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToWide(c.narrow), c.wide) << c.narrow;
  EXPECT_EQ(WideToString(std::wstring(1, static_cast<wchar_t>(0xD800))), "?");
  EXPECT_EQ(WideToString(std::wstring(1, static_cast<wchar_t>(0x110000))), "?");
}

}  // namespace

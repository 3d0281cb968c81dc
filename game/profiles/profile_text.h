// The text of a player's name: bytes of the game's single-byte code page
// (Windows-1252, the code page the fonts are made for), in memory and in the
// profiles file alike.
//
//   if (HasControlCharacter(name)) refuse it;
//   std::string name = Utf8ToGameText("Zo\xC3\xAB");   // "Zo\xEB"
//
// What it does NOT do: no other code pages, no normalisation of letters.
#pragma once

#include <string>

// The name of the code page, as the profiles file declares it.
inline constexpr char kGameTextEncoding[] = "windows-1252";

// A byte below 32 or 127 (DEL): nothing a player types, and nothing the
// fonts can draw.
inline bool IsControlCharacter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}
bool HasControlCharacter(const std::string& text);

// UTF-8 into the game's code page: each character the code page holds
// becomes its byte, every other one (and every byte that is not UTF-8)
// becomes '?'.
std::string Utf8ToGameText(const std::string& utf8);

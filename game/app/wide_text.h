// Narrow and wide text of the shell. Narrow text is UTF-8 (the code page of
// this platform's file names and of the engine's paths); wide text holds one
// code point per wchar_t.
//
//   std::wstring w = StringToWide("Café");   // 4 characters
//   std::string  n = WideToString(w);        // "Café" again
//
// Bytes that are not UTF-8 become U+FFFD one by one; code points that have no
// UTF-8 form (surrogates, beyond U+10FFFF) become '?'. Neither ever fails.
#pragma once

#include <string>

std::wstring StringToWide(const std::string& text);
std::string WideToString(const std::wstring& text);

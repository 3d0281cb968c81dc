// Narrow <-> wide text for paths: the C library's conversion, or byte by byte
// (each byte an unsigned code) when the text is not valid in the locale.
#pragma once

#include <string>

std::string ToNarrow(const std::wstring& w);
std::wstring ToWide(const std::string& s);

// Narrow and wide text conversion for paths.
#include "engine/narrow_wide.h"

#include <cwchar>

// Converts in two passes: the C library first measures the result, then fills a string of exactly
// that length; a failed measurement switches to copying code by code.
std::string ToNarrow(const std::wstring& w) {
  std::mbstate_t st{};
  const wchar_t* src = w.c_str();
  size_t len = std::wcsrtombs(nullptr, &src, 0, &st);
  if (len != static_cast<size_t>(-1)) {
    std::string out(len, '\0');
    src = w.c_str();
    st = std::mbstate_t{};
    std::wcsrtombs(out.data(), &src, len, &st);
    return out;
  }
  std::string out;
  // Only the low byte survives: code 0x141 becomes 0x41.
  for (wchar_t c : w) out += static_cast<char>(static_cast<unsigned char>(c));
  return out;
}

std::wstring ToWide(const std::string& s) {
  std::mbstate_t st{};
  const char* src = s.c_str();
  size_t len = std::mbsrtowcs(nullptr, &src, 0, &st);
  if (len != static_cast<size_t>(-1)) {
    std::wstring out(len, L'\0');
    src = s.c_str();
    // The second pass must start from the initial shift state, as the first did.
    st = std::mbstate_t{};
    std::mbsrtowcs(out.data(), &src, len, &st);
    return out;
  }
  std::wstring out;
  for (char c : s) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

// Fuzzes the ini reader and writer with a round-trip oracle: any bytes as
// "Settings.dat". The first save settles the text: a second save of what the
// first wrote gives the same bytes, and every value the settings read comes
// back the same; a value set reads back as set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ini_file.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

const char* const kKeys[][2] = {
    {"Audio", "SoundVol"},       {"Audio", "MusicVol"},     {"Graphics", "VideoModeW"}, {"Graphics", "VideoModeH"},
    {"Graphics", "Fullscreen"},  {"Graphics", "Widescreen"}, {"Graphics", "CustomCursor"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniFile first;
  first.Parse(fuzz::Text(data, size));
  const std::string once = first.Text();
  IniFile second;
  second.Parse(once);
  fuzz::Check(second.Text() == once);
  for (const auto& k : kKeys) {
    fuzz::Check(first.Get(k[0], k[1]) == second.Get(k[0], k[1]));
    fuzz::Check(first.GetPrivateProfileInt(k[0], k[1], 7) == second.GetPrivateProfileInt(k[0], k[1], 7));
  }
  // The settings' own writes read back as written, whatever else the file holds.
  for (const auto& k : kKeys) fuzz::Check(second.Set(k[0], k[1], "42"));
  IniFile third;
  third.Parse(second.Text());
  for (const auto& k : kKeys) fuzz::Check(third.GetPrivateProfileInt(k[0], k[1], 7) == 42);
  return 0;
}

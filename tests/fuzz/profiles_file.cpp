// Fuzzes the profiles file reader with a write-then-read oracle: any bytes as
// "Profiles.dat". Whatever reads, writes; what is written reads back whole
// (nothing to mend, every profile there, the same current player) and
// writes again byte for byte, so no number of saves and starts changes a
// profile.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/profiles/profile_manager.h"
#include "game/profiles/profiles_file.h"
#include "tests/fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProfilesFileContents first;
  const ProfilesFileStatus status = ReadProfilesText(fuzz::Text(data, size), &first);
  fuzz::Check(status == ProfilesFileStatus::kRead || status == ProfilesFileStatus::kDamaged);
  const int count = static_cast<int>(first.profiles.size());
  fuzz::Check(count == 0 ? first.active == -1 : first.active >= 0 && first.active < count);

  const std::string once = ProfilesFileText(first.active, first.profiles);
  ProfilesFileContents second;
  fuzz::Check(ReadProfilesText(once, &second) == ProfilesFileStatus::kRead);
  fuzz::Check(!second.partial);
  fuzz::Check(second.profiles.size() == first.profiles.size());
  fuzz::Check(second.active == first.active);
  for (std::size_t i = 0; i < first.profiles.size(); ++i) {
    const CProfile& a = *first.profiles[i];
    const CProfile& b = *second.profiles[i];
    fuzz::Check(a.name == b.name && a.coinsCount == b.coinsCount && a.level == b.level);
    for (int k = 0; k < CProfile::kLevelRecords; ++k)
      fuzz::Check(a.bestMoves[k] == b.bestMoves[k] && a.bestTimes[k] == b.bestTimes[k]);
  }
  fuzz::Check(ProfilesFileText(second.active, second.profiles) == once);
  return 0;
}

// IHouseProfile: the little that the city and the story scenes read and
// write of the current player's profile and the level table. The shell
// points g_HouseProfile at the profile manager; with none set every answer
// is that of a fresh game (level 1, dry, not completed, no name, no table).
#pragma once

#include <string>

class IHouseProfile {
 public:
  virtual ~IHouseProfile() = default;
  virtual bool IsGameCompleted() const = 0;
  virtual int GetCurrentLevel() const = 0;
  // The running match-3 index of a level-table position; 0 when it is not a match-3 entry.
  virtual int GetMatch3LevelOf(int position) const = 0;
  virtual int GetRain() const = 0;
  virtual void SetRain(int rain) = 0;
  virtual std::string GetProfileName() const = 0;
};

extern IHouseProfile* g_HouseProfile;

namespace house_profile {
inline bool GameCompleted() { return g_HouseProfile && g_HouseProfile->IsGameCompleted(); }
inline int CurrentLevel() { return g_HouseProfile ? g_HouseProfile->GetCurrentLevel() : 1; }
inline bool IsMatch3(int position) { return g_HouseProfile && g_HouseProfile->GetMatch3LevelOf(position) != 0; }
inline int Rain() { return g_HouseProfile ? g_HouseProfile->GetRain() : 0; }
inline std::string Name() { return g_HouseProfile ? g_HouseProfile->GetProfileName() : std::string(); }
}  // namespace house_profile

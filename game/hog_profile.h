// IHogProfile: the three things the picture-hunting side games ask of the
// current player's profile: the coins shown in the bar, the count of
// completed hidden-object games (finished find-the-difference games count
// there too), and whether the player turned hints off.
//
//   if (g_HogProfile) g_HogProfile->IncHogCompleted();
//
// Start-up points g_HogProfile at the profile manager's adapter; tests point
// it at a fake. While it is null the games show 0 coins, count nothing and
// keep hints on.
#pragma once

class IHogProfile {
 public:
  virtual ~IHogProfile() = default;
  virtual int GetCoins() const = 0;
  virtual void IncHogCompleted() = 0;
  virtual bool AreHintsOff() const = 0;
};

extern IHogProfile* g_HogProfile;

inline int HogProfileCoins() { return g_HogProfile ? g_HogProfile->GetCoins() : 0; }
inline void HogProfileCountCompleted() {
  if (g_HogProfile) g_HogProfile->IncHogCompleted();
}
inline bool HogProfileHintsOff() { return g_HogProfile && g_HogProfile->AreHintsOff(); }

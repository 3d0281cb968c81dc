// CM3GameServices: the match-3 board's link to the rest of the game. It keeps
// the special items' rules of CM3ItemServices and answers the profile, city,
// help and options questions of the board from g_ProfileManager, g_House,
// CHelp and COptions, which the match3 folder cannot see.
//
//   m3 = std::make_unique<CM3>();
//   InstallM3GameServices(*m3);   // before Start
//   m3->Start(this);
//
// Without a profile manager or a house the answers are those of a fresh
// profile (normal mode, level 1, no coins) and the writes do nothing.
//
// The help pages and the options it opens are its own until the board, told
// they closed, asks for them to go (DeleteHelp, DeleteOptions).
//
// What it does NOT do: it never owns the board; one instance serves the one
// board of the level screen.
#pragma once

#include <memory>

#include "match3/items/m3_item_services.h"

class CM3;
class CHelp;
class COptions;

class CM3GameServices : public CM3ItemServices {
 public:
  CM3GameServices();
  ~CM3GameServices() override;
  CM3GameServices(const CM3GameServices&) = delete;
  CM3GameServices& operator=(const CM3GameServices&) = delete;

  bool LimitedMovesMode() override;
  bool TimedMode() override;
  bool HintsOff() override;
  bool IsHintStatusSet(int hint) override;
  void SetHintStatus(int hint) override;
  void SetWasChallengeMode() override;
  int AddedMoves() override;
  int AddedTime() override;
  int Coins() override;
  void AddCoins(int n) override;
  void SetCoins(int n) override;
  int CurrentLevel() override;
  int LevelCount() override;
  bool IsGameCompleted() override;
  void AdvanceLevel() override;
  void SetLevelRecord(int level, int seconds, int moves) override;
  void AddBonusMoves() override;
  void AddBonusTime() override;
  void AddComboCount(int n) override;
  void IncBarrelLevelCompleted() override;
  void UpdateGreatTimingCounter(bool reset) override;
  void AddTimeInLevel(double seconds) override;
  double TimeInLevel() override;
  void ResetTimeInLevel() override;
  int FindChangeByLevel(int level) override;
  int LevelsToNextChange() override;
  const char* NextChangeTitle() override;
  void ShowHelp(CMessage* owner, int page) override;
  void DeleteHelp() override;
  void ShowOptions(CMessage* owner) override;
  bool DeleteOptions() override;

  std::unique_ptr<CHelp> help;        // while open
  std::unique_ptr<COptions> options;  // while open
};

// Points the board at the game's services (one shared instance).
void InstallM3GameServices(CM3& board);

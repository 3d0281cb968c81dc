// CProfileManager: the players' profiles, the current player and the level
// table (the fixed order in which the game's tasks follow each other).
//
// One instance, g_ProfileManager, made at start-up after the resource cache:
//   g_ProfileManager = new CProfileManager();
//   g_ProfileManager->Load();          // "level\levels.xml", then "Profiles.dat"
//   int i = g_ProfileManager->AddProfile("Anna", false);   // -1: name taken
//   g_ProfileManager->SelectProfile(i);
//   g_ProfileManager->Save();
//   ... at shutdown: Save when a profile exists, Clear, delete.
//
// Every operation on the current player checks the current index first:
// without a current profile setters do nothing and getters return a neutral
// value (0, false, level 1). Operations that say "then Save" write the whole
// profiles file; everything else (coins, records, counters, play time)
// reaches the disk with the next save.
//
// The current index, the profile list and the level count are public: the
// game screen, the name dialogs and the application read them directly, and
// the name dialogs set the index.
//
// Names never hold control characters: AddProfile refuses them.
//
// What it does NOT do: no drawing, no dialogs (the program's start-up tells
// the player about a profiles file it cannot read, UnreadableProfilesNotice).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/profiles/level_table.h"

// One player's record. The names in quotes are the profiles file's attribute
// names; the fields marked "file only" are loaded and saved and used by
// nothing else while the game runs.
struct CProfile {
  static constexpr int kMaxCoins = 9999;
  static constexpr int kAchievements = 50;
  static constexpr int kBuildings = 100;
  static constexpr int kLevelRecords = 150;  // match-3 level numbers 1..150
  static constexpr int kStatusSlots = 10;

  CProfile(const std::string& playerName, bool timed) : timedMode(timed ? 1 : 0), name(playerName) {}

  int timedMode = 0;           // "TimedMode"
  int enabledHints = 1;        // "EnabledHints"
  int movesLimitMode = 0;      // "MovesLimitMode"
  int completed = 0;           // "Completed": the level table has been played through once
  int coinsCount = 0;          // "CoinsCount", at most kMaxCoins
  int achievements[kAchievements] = {};  // file only
  int buildings[kBuildings] = {};        // file only
  int level = 1;               // "level": 1-based position in the level table
  int totalBonusUsed = 0;      // "TotalBonusUsed"
  int solitaireCompleted = 0;  // "SolitaireCompleted"
  int mahjongCompleted = 0;    // "MahjongCompleted", file only
  int hogCompleted = 0;        // "HogCompleted"
  int initStatus = 1;          // "InitStatus": 1 until the intro story has been shown
  int comboCount = 0;          // "ComboCount"
  double totalTime = 0;        // "TotalTime": seconds of play as the current player
  double timeInLevel = 0;      // "TimeInLevel": seconds in the running level
  int skipSolitairesCount = 0; // "SkipSolitairesCount": skips in a row; +-10000 always/never
  int skipMahjongCount = 0;    // "SkipMahjongCount", file only
  int addedTime = 0;           // "AddedTime": extra seconds bought for timed levels
  int addedMoves = 0;          // "AddedMoves": extra moves bought for limited-moves levels
  int bestMoves[kLevelRecords] = {};  // per match-3 level number; 0 = no record
  int bestTimes[kLevelRecords] = {};  // seconds, per match-3 level number; 0 = no record
  int oopsHintCount = 0;       // "OopsHintCount"
  int outroStatus = 0;         // "OutroStatus": outro shown when > 0; nothing sets it
  int status = 0;              // "Status", file only
  int cityPosition = 0;        // "CityPosition", file only
  int hintStatus[kStatusSlots] = {};  // 1 = tutorial hint i already shown
  int greatTimingCounter = 0;  // "GreatTimingCounter": consecutive quick levels
  int barrelLevelCompleted = 0;  // "BarrelLevelCompleted"
  int wasChallengeMode = 0;    // "WasChallengeMode": the challenge offer has been made
  std::string name;            // "name", unique among the profiles
  int ghostStatus[kStatusSlots] = {};       // file only
  int lastBuilding = 0;        // "LastBuilding", file only
  int randomCoinStatus[kStatusSlots] = {};  // 1 = random coin slot i already given
  int totalCoinsCount = 0;     // "TotalCoinsCount": coins ever collected
  int season = 0;              // "Season", file only
  int clouds = 0;              // "Clouds", file only
  int rain = 0;                // "Rain": the city's rain state
  int snow = 0;                // "Snow", file only
  int rainbow = 0;             // "Rainbow", file only
  int fog = 0;                 // "Fog", file only
  int illumination = 1;        // "Illumination", file only
  int currentDate = 1;         // "CurrentDate", file only
  int snowInM3 = 1;            // "SnowInM3", file only
};

class CProfileManager {
 public:
  static constexpr int kMaxLevels = 200;
  static constexpr int kLastLevels = 5;

  CProfileManager();
  ~CProfileManager();
  CProfileManager(const CProfileManager&) = delete;
  CProfileManager& operator=(const CProfileManager&) = delete;

  // Profiles and selection.
  void Load();
  void Save();
  void Clear();
  int AddProfile(const std::string& name, bool timedMode);
  bool HasProfile(const std::string& name) const;
  bool DeleteProfile(int i);
  bool SelectProfile(int i);
  std::string GetProfileName() const;
  std::string MakeDefaultName() const;
  // The current profile, or null.
  CProfile* Current() const;

  // Level table and progress.
  void LoadLevelList();
  int GetCurrentLevel() const;
  int GetMatch3Level(int* fileNumber) const;
  int GetMatch3LevelOf(int level, int* fileNumber) const;
  int GetSolitaireNumber() const;
  int GetMahjongNumber() const;
  int GetHogNumber() const;
  int GetFtdNumber() const;
  void AdvanceLevel();
  bool IsGameCompleted() const;
  void SetLevelRecord(int level, int time, int moves);
  bool GetLevelRecord(int level, int* time, int* moves) const;

  // Coins, modes and counters of the current profile.
  void AddCoins(int n);
  void SetCoins(int n);
  int GetCoins() const;
  void AddTotalCoins(int n);
  int GetTotalCoins() const;
  void AddBonusMoves();
  void AddBonusTime();
  int GetAddedMoves() const;
  int GetAddedTime() const;
  bool IsTimedMode() const;
  void SetTimedMode(bool on);
  bool IsMovesLimitMode() const;
  void SetMovesLimitMode(bool on);
  void SetHintsEnabled(bool on);
  bool AreHintsOff() const;
  bool IsHintStatusSet(int i) const;
  void SetHintStatus(int i);
  int GetInitStatus() const;
  int ResetInitStatus();
  bool IsOutroShown() const;
  int GetRain() const;
  void SetRain(int n);
  void AddTimeInLevel(double seconds);
  double GetTimeInLevel() const;
  void ResetTimeInLevel();
  void AddTotalTime(double seconds);
  void IncBarrelLevelCompleted();
  void IncHogCompleted();
  void IncSolitaireCompleted();
  void IncTotalBonusUsed();
  void IncOopsHintCount();
  int GetOopsHintCount() const;
  void AddComboCount(int n);
  void UpdateGreatTimingCounter(bool reset);
  bool IsSolitaireAllowed() const;
  void SetSkipSolitaires(bool always);
  bool CountSolitaireSkip(bool skipped);
  bool TestSetChallengeMode(bool set);

  LevelEntry table[kMaxLevels];
  int levelCount = 0;
  int current = -1;  // index into profiles; -1 for none
  int lastLevels[kLastLevels];  // the positions chosen by the last advances, newest first
  std::vector<std::unique_ptr<CProfile>> profiles;  // in the order of the file, never null
  // Set by Load when a profiles file is there but cannot be read: Save then
  // writes nothing for the rest of the run, so the players in it survive.
  bool fileLocked = false;

 private:
  bool lockLogged_ = false;
  const LevelEntry* EntryAt(int level) const;
  int NumberIfKind(int kind) const;
  int DrawRandomMatch3Level() const;
};

// Set by RunGame before the first screen, deleted and cleared at its shutdown; null outside a run.
extern CProfileManager* g_ProfileManager;

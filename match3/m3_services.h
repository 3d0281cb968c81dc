// CM3Services: everything the match-3 board asks of the world around it and
// of its item classes, behind one replaceable object.
//
// The board calls the sound manager, the current profile, the debris effect and the special items (bonuses, coins, keys,
// drops, bomb buttons, torches, creatures...) only through this class. The
// defaults here do what a board without those pieces would do (the game and
// the tests that need items install CM3ItemServices): samples go to
// g_SoundManager, the profile plays the normal mode with hints on, no special
// item exists, and every item pass does nothing. Tests derive from it to see
// which samples play, to switch modes, and to record the order of the passes.
//
//   struct Recorder : CM3Services {
//     void RunPass(const char* name, const std::uint8_t*, M3HitCause) override { passes.push_back(name); }
//     std::vector<std::string> passes;
//   } rec;
//   board.services = &rec;
//
// What it does NOT do: no state of its own; it never owns the board.
#pragma once

#include <cstdint>
#include <memory>

class CM3Cell;
class CM3Item;
class CMessage;
class CPicturesSet;

// The debris piece sets the board's own rules throw apart.
enum class M3Pieces {
  Chain,
  BoardWallHorizontal,
  BoardWallVertical,
  StoneWallHorizontal,
  StoneWallVertical,
  Ice,
  Barrel,
  Ground,
  FallingStone,
  StonedCoin,
  Tree,
  Bottle,
  CoinLock,
  Toggle1,
  Toggle2,
  Bomb1,
  Bomb2,
};

// What set off a hit pass: a matched line beside the cells, or an
// explosion on them (a blast, a strike, a flight). Coins, keys and line
// bonuses answer the two differently; the other passes take both alike.
enum class M3HitCause { Match, Explosion };

class CM3Services {
 public:
  virtual ~CM3Services() = default;

  // --- sound (g_SoundManager; nothing without it) ---
  virtual void PlaySample(const char* name, double volume = -1.0);
  virtual bool IsSamplePlaying(const char* name);
  virtual void StopSample(const char* name);

  // --- the current profile ---
  virtual bool LimitedMovesMode() { return false; }
  virtual bool TimedMode() { return false; }
  virtual bool HintsOff() { return false; }
  // The tutorial hints already shown (bits 0 to 9 of the profile).
  virtual bool IsHintStatusSet(int /*hint*/) { return false; }
  virtual void SetHintStatus(int /*hint*/) {}
  virtual void SetWasChallengeMode() {}
  virtual void AddTotalCoins(int /*coins*/) {}
  virtual int AddedMoves() { return 0; }
  virtual int AddedTime() { return 0; }
  virtual int Coins() { return 0; }
  virtual void AddCoins(int /*n*/) {}
  virtual void SetCoins(int /*n*/) {}
  virtual int CurrentLevel() { return 1; }
  // Entries of the level table (the progress bar's denominator).
  virtual int LevelCount() { return 0; }
  virtual bool IsGameCompleted() { return false; }
  virtual void AdvanceLevel() {}
  virtual void SetLevelRecord(int /*level*/, int /*seconds*/, int /*moves*/) {}
  virtual void AddBonusMoves() {}
  virtual void AddBonusTime() {}
  virtual void AddComboCount(int /*n*/) {}
  virtual void IncBarrelLevelCompleted() {}
  // Counts up, or resets to 0 when `reset`.
  virtual void UpdateGreatTimingCounter(bool /*reset*/) {}
  virtual void AddTimeInLevel(double /*seconds*/) {}
  virtual double TimeInLevel() { return 0; }
  virtual void ResetTimeInLevel() {}

  // --- the city (the level-complete tally reports on it) ---
  virtual int FindChangeByLevel(int /*level*/) { return 0; }
  virtual int LevelsToNextChange() { return 0; }
  virtual const char* NextChangeTitle() { return ""; }

  // --- music (g_SoundManager) ---
  virtual void SetMusic(int track, int fadeMs);

  // --- the game's own windows over the board: help pages and options ---
  // Each opens with the board as owner; the board hears MSG_HELP_CLOSED or
  // MSG_OPTIONS_CLOSED and then asks for the window to be deleted.
  virtual void ShowHelp(CMessage* /*owner*/, int /*page*/) {}
  virtual void DeleteHelp() {}
  virtual void ShowOptions(CMessage* /*owner*/) {}
  // Deletes the options window; true when the player changed the play mode.
  virtual bool DeleteOptions() { return false; }

  // --- effects ---
  virtual void StartShatter(M3Pieces /*set*/, double /*x*/, double /*y*/) {}
  // Builds every debris piece set now, so that no break waits for a file
  // (the board's resource loading).
  virtual void PreparePieces() {}
  // A missing figure picture is reported to the player.
  virtual void MessageBox(const char* text, const char* caption);

  // --- the special items ---
  // The item a cell's level attributes ask for when it is not a standard
  // figure (coin, box, key...), or null.
  virtual std::unique_ptr<CM3Item> CreateSpecialItem(CM3Cell& cell);
  // One of the item passes over a hit mask ("HitBoxes", "HitCoins"...).
  virtual void RunPass(const char* /*name*/, const std::uint8_t* /*mask*/, M3HitCause /*cause*/) {}
  // Bonus kind of a bonus item (BonusKind values), coin kind of a coin.
  virtual int BonusKind(const CM3Item* /*item*/) { return 0; }
  virtual int CoinKind(const CM3Item* /*item*/) { return 0; }
  virtual int StoneKind(const CM3Item* /*item*/) { return 0; }
  virtual bool IsKeySliding(const CM3Item* /*item*/) { return false; }
  virtual bool IsCoinHalfJoining(const CM3Item* /*item*/) { return false; }
  virtual bool IsDiceOnBoard() { return false; }
  // The group of a bomb button (BombGroup), of a bomb; 0 for anything else.
  virtual int BombButtonGroup(const CM3Item* /*item*/) { return 0; }
  virtual int BombGroup(const CM3Item* /*item*/) { return 0; }
  // The bomb's own glow starts after `wait` seconds (the board's pulse).
  virtual void StartBombPulse(CM3Item* /*bomb*/, double /*wait*/) {}
  // The pulse phase of a toggle button (seconds), 0 for anything else.
  virtual double TogglePulsePhase(const CM3Item* /*item*/) { return 0; }
  // The pair rules at the end of an accepted swap (bonus, key, coin).
  virtual void OnSwapExchanged(CM3Item* /*a*/, CM3Item* /*b*/) {}
  // Swaps that act without a line: key beside a locked coin, coin halves,
  // a drop onto a bottle or a waiting coin. Asked on an exchanged snapshot.
  virtual bool IsKeySwapCombo(CM3Item* const* /*snapshot*/, int, int, int, int) { return false; }
  virtual bool CanJoinCoinHalves(CM3Item* const* /*snapshot*/, int, int, int, int) { return false; }
  virtual bool IsDropSwapCombo(CM3Item* const* /*snapshot*/, int, int, int, int) { return false; }
  virtual void OnBonusClicked(double /*x*/, double /*y*/) {}
  virtual void TickFireCountdowns() {}
  virtual void TickZhukCounters() {}
  // A hit reaching a cell: the creature may take it (true when it did).
  virtual bool HitZhuk(CM3Cell& /*cell*/) { return false; }
  virtual void ActivateBombButton(CM3Item* /*button*/) {}
  virtual void ActivateBombButtonSpace(CM3Cell& /*cell*/) {}
  virtual void SetCoinHitFlag(CM3Item* /*coin*/) {}
  // Fire beside a frozen coin thaws it.
  virtual void ThawCoin(CM3Item* /*coin*/) {}
  // The fire steps a torch hands on (its delay over), 0 without a torch.
  virtual int TorchSteps(const CM3Item* /*torch*/) { return 0; }
  // A creature of that kind sits down on the cell at level start.
  virtual void PlaceZhuk(CM3Cell& /*cell*/, int /*kind*/) {}
  // Removes the dice bonuses that asked for a shuffle.
  virtual void RemoveAskingDice() {}
  // A cannon ball lands on a burning cell, or aims at a creature.
  virtual void HitFire(CM3Cell& /*cell*/) {}
  virtual void SetZhukCannonHit(CM3Cell& /*cell*/) {}
  // A trunk is still opening (its contents may hold bombs).
  virtual bool AnyTrunkOpening() { return false; }
  // The item a content flight left inside a trunk, handed to the cell when
  // the trunk's removal completes (null: none).
  virtual std::unique_ptr<CM3Item> TakeTrunkHeldItem(CM3Item* trunk);
};

// The board's services when nobody installed others.
CM3Services* DefaultM3Services();

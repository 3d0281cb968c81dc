// The match-3 board's services, answered from the profile manager, the city, the sound and the host.
#include "game/screens/m3_game_services.h"

#include "game/screens/help.h"
#include "game/city/house.h"
#include "game/screens/options.h"
#include "game/profiles/profile_manager.h"
#include "match3/m3.h"

namespace {
CProfileManager* Profile() { return g_ProfileManager && g_ProfileManager->Current() ? g_ProfileManager : nullptr; }
}  // namespace

CM3GameServices::CM3GameServices() = default;
CM3GameServices::~CM3GameServices() = default;

bool CM3GameServices::LimitedMovesMode() { return Profile() && Profile()->IsMovesLimitMode(); }
bool CM3GameServices::TimedMode() { return Profile() && Profile()->IsTimedMode(); }
bool CM3GameServices::HintsOff() { return Profile() && Profile()->AreHintsOff(); }
bool CM3GameServices::IsHintStatusSet(int hint) { return Profile() && Profile()->IsHintStatusSet(hint); }
void CM3GameServices::SetHintStatus(int hint) {
  if (Profile()) Profile()->SetHintStatus(hint);
}
void CM3GameServices::SetWasChallengeMode() {
  if (Profile()) Profile()->TestSetChallengeMode(true);
}
int CM3GameServices::AddedMoves() { return Profile() ? Profile()->GetAddedMoves() : 0; }
int CM3GameServices::AddedTime() { return Profile() ? Profile()->GetAddedTime() : 0; }
int CM3GameServices::Coins() { return Profile() ? Profile()->GetCoins() : 0; }
void CM3GameServices::AddCoins(int n) {
  if (Profile()) Profile()->AddCoins(n);
}
void CM3GameServices::SetCoins(int n) {
  if (Profile()) Profile()->SetCoins(n);
}
int CM3GameServices::CurrentLevel() { return Profile() ? Profile()->GetCurrentLevel() : 1; }
int CM3GameServices::LevelCount() { return g_ProfileManager ? g_ProfileManager->levelCount : 0; }
bool CM3GameServices::IsGameCompleted() { return Profile() && Profile()->IsGameCompleted(); }
void CM3GameServices::AdvanceLevel() {
  if (Profile()) Profile()->AdvanceLevel();
}
void CM3GameServices::SetLevelRecord(int level, int seconds, int moves) {
  if (Profile()) Profile()->SetLevelRecord(level, seconds, moves);
}
void CM3GameServices::AddBonusMoves() {
  if (Profile()) Profile()->AddBonusMoves();
}
void CM3GameServices::AddBonusTime() {
  if (Profile()) Profile()->AddBonusTime();
}
void CM3GameServices::AddComboCount(int n) {
  if (Profile()) Profile()->AddComboCount(n);
}
void CM3GameServices::IncBarrelLevelCompleted() {
  if (Profile()) Profile()->IncBarrelLevelCompleted();
}
void CM3GameServices::UpdateGreatTimingCounter(bool reset) {
  if (Profile()) Profile()->UpdateGreatTimingCounter(reset);
}
void CM3GameServices::AddTimeInLevel(double seconds) {
  if (Profile()) Profile()->AddTimeInLevel(seconds);
}
double CM3GameServices::TimeInLevel() { return Profile() ? Profile()->GetTimeInLevel() : 0; }
void CM3GameServices::ResetTimeInLevel() {
  if (Profile()) Profile()->ResetTimeInLevel();
}
int CM3GameServices::FindChangeByLevel(int level) { return g_House ? g_House->FindChangeByLevel(level) : 0; }
int CM3GameServices::LevelsToNextChange() { return g_House ? g_House->GetLevelsToNextChange() : 0; }
const char* CM3GameServices::NextChangeTitle() { return g_House ? g_House->GetNextChangeTitle() : ""; }

// The board waits for the closed notice of what it opened: a dialog whose
// file is missing tells it at once, so the level goes on.
void CM3GameServices::ShowHelp(CMessage* owner, int page) {
  help.reset();
  help = std::make_unique<CHelp>();
  if (help->Show(owner, page, false)) return;
  DeleteHelp();
  if (owner) owner->OnMessage(MSG_HELP_CLOSED, nullptr);
}

// The board calls it from inside the help's closed notice, the last thing the help does.
void CM3GameServices::DeleteHelp() { help.reset(); }

void CM3GameServices::ShowOptions(CMessage* owner) {
  options.reset();
  options = std::make_unique<COptions>();
  if (options->Show(owner, 0)) return;
  DeleteOptions();
  if (owner) owner->OnMessage(MSG_OPTIONS_CLOSED, nullptr);
}

// The board calls it from inside the options' closed notice, the last thing they do.
bool CM3GameServices::DeleteOptions() {
  const bool changed = options && options->modesChanged;
  options.reset();
  return changed;
}

void InstallM3GameServices(CM3& board) {
  // Raw and never destroyed on purpose: an open help page must not outlive its engine at exit.
  static CM3GameServices* services = new CM3GameServices();
  board.services = services;
}

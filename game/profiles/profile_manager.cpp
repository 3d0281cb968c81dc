// The players' profiles (load, save, add, delete, select), the table position they play at, and the current player's
// records and counters.
#include "game/profiles/profile_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/atomic_file.h"
#include "engine/quarn.h"
#include "framework/string_table.h"
#include "game/profiles/profile_text.h"
#include "game/profiles/profiles_file.h"

// Keeps the player records in memory between the read of the profiles file at start and the
// whole-file writes later. Load fills the level table and the list and sets the current index;
// operations on a player reach the record through Current(), which answers null when no valid
// player is selected. A player's level is a position in the shared table, which AdvanceLevel moves
// on. Load must come first, since it also decides whether Save may write at all.
CProfileManager* g_ProfileManager = nullptr;

namespace {

// The next save rewrites the file from what was read, so a file that did not
// read whole is copied aside first: nothing the player had is ever thrown away.
void KeepCopyOf(const std::string& path, const std::string& bytes, const std::string& why) {
  if (bytes.empty()) return;  // nothing worth keeping
  // KeepDamagedCopy answers with the path of the newest copy when its bytes are the same, so an
  // unchanged damaged file does not add a copy at each start.
  const std::string copy = KeepDamagedCopy(path, bytes);
  if (!copy.empty())
    quarn->System_Log("Profiles: %s %s; a copy is kept as %s", path.c_str(), why.c_str(), copy.c_str());
  else
    quarn->System_Log("Profiles: %s %s, and no copy of it could be made", path.c_str(), why.c_str());
}

}  // namespace

CProfileManager::CProfileManager() { std::fill(std::begin(lastLevels), std::end(lastLevels), -1); }

CProfileManager::~CProfileManager() { Clear(); }

// --- profiles and selection ---

void CProfileManager::Load() {
  LoadLevelList();
  Clear();
  current = -1;
  fileLocked = false;
  lockLogged_ = false;
  const std::string path = GetProfilesFilePath();
  RemoveStaleTempFiles(path);
  ProfilesFileContents read;
  const ProfilesFileStatus status = ReadProfilesFile(path, &read);
  if (status == ProfilesFileStatus::kUnreadable) {
    // Whatever stands there holds players we cannot see: it is never written over.
    fileLocked = true;
    quarn->System_Log("Profiles: cannot read %s (%s); it is left as it is and nothing is saved over it in this run",
                      path.c_str(), read.error.c_str());
    return;
  }
  for (const std::string& note : read.notes) quarn->System_Log("Profiles: %s: %s", path.c_str(), note.c_str());
  if (status == ProfilesFileStatus::kDamaged)
    KeepCopyOf(path, read.bytes, "is damaged (" + read.error + ")");
  else if (status == ProfilesFileStatus::kRead && read.partial)
    KeepCopyOf(path, read.bytes, "was not read exactly as it stands");
  for (auto& p : read.profiles) profiles.push_back(std::move(p));
  // For a file that was read, the index is already in range: active 7 with three players has
  // become 0, and with no players it is -1.
  current = read.active;
}

void CProfileManager::Save() {
  // Without a profile an existing file keeps what it holds.
  if (profiles.empty()) return;
  const std::string path = GetProfilesFilePath();
  if (fileLocked) {
    // Save is called from many setters, so the refusal is logged once; Load clears lockLogged_
    // again.
    if (!lockLogged_) quarn->System_Log("Profiles: %s could not be read at start; it is not written over", path.c_str());
    lockLogged_ = true;
    return;
  }
  if (!WriteProfilesFile(path, current, profiles)) quarn->System_Log("Profiles: cannot write %s", path.c_str());
}

// Destroys the records, so pointers taken from Current() are dead afterwards. The index is left
// alone; with the list empty, Current() answers null whatever it holds.
void CProfileManager::Clear() {
  profiles.clear();
}

int CProfileManager::AddProfile(const std::string& name, bool timedMode) {
  // A control character is nothing a player can type or a font can draw.
  if (HasProfile(name) || HasControlCharacter(name)) return -1;
  profiles.push_back(std::make_unique<CProfile>(name, timedMode));
  return static_cast<int>(profiles.size()) - 1;
}

bool CProfileManager::HasProfile(const std::string& name) const {
  return std::any_of(profiles.begin(), profiles.end(), [&name](const std::unique_ptr<CProfile>& p) { return p->name == name; });
}

bool CProfileManager::DeleteProfile(int i) {
  const int count = static_cast<int>(profiles.size());
  if (i < 0 || i >= count) return false;
  // Records after i move down by one and the index must follow: of three players with 2 current,
  // deleting 0 makes 1 current. Deleting the current one in the middle keeps the index, which then
  // names the next player.
  if (current > i) --current;
  profiles.erase(profiles.begin() + i);
  // The current player deleted as the last of the list leaves no one current.
  if (current >= count - 1) current = -1;
  return true;
}

bool CProfileManager::SelectProfile(int i) {
  if (i < 0 || i >= static_cast<int>(profiles.size())) return false;
  current = i;
  return true;
}

// The range is checked on each call because current is public and the list can shrink. The pointer
// survives growth of the vector, since each record is its own heap object.
CProfile* CProfileManager::Current() const {
  if (current < 0 || current >= static_cast<int>(profiles.size())) return nullptr;
  return profiles[static_cast<size_t>(current)].get();
}

std::string CProfileManager::GetProfileName() const {
  const CProfile* p = Current();
  return p ? p->name : std::string();
}

// Takes the first free number: with Player1 and Player2 in the list the answer is Player3. With
// all hundred taken it returns the first again, which AddProfile refuses with -1.
std::string CProfileManager::MakeDefaultName() const {
  std::string base = g_StringTable ? g_StringTable->Translate("Player") : "Player";
  // A translation with control characters in it would make a name that
  // AddProfile refuses.
  base.erase(std::remove_if(base.begin(), base.end(), IsControlCharacter), base.end());
  for (int n = 1; n <= 100; ++n) {
    std::string name = base + std::to_string(n);
    if (!HasProfile(name)) return name;
  }
  return base + "1";
}

// --- level table ---

void CProfileManager::LoadLevelList() { levelCount = ReadLevelTable(table, kMaxLevels); }

const LevelEntry* CProfileManager::EntryAt(int level) const {
  if (level < 1 || level > levelCount) return nullptr;
  return &table[level - 1];
}

int CProfileManager::GetCurrentLevel() const {
  const CProfile* p = Current();
  return p ? p->level : 1;
}

int CProfileManager::GetMatch3Level(int* fileNumber) const { return GetMatch3LevelOf(GetCurrentLevel(), fileNumber); }

int CProfileManager::GetMatch3LevelOf(int level, int* fileNumber) const {
  const LevelEntry* e = EntryAt(level);
  const bool match3 = e && e->kind == LEVEL_MATCH3;
  if (fileNumber) *fileNumber = match3 ? e->extra : 0;
  return match3 ? e->number : 0;
}

// A result of 0 can only mean that the current entry is of another kind or absent, because
// ReadLevelTable drops side entries numbered 0.
int CProfileManager::NumberIfKind(int kind) const {
  const LevelEntry* e = EntryAt(GetCurrentLevel());
  return e && e->kind == kind ? e->number : 0;
}

int CProfileManager::GetSolitaireNumber() const { return NumberIfKind(LEVEL_SOLITAIRE); }
int CProfileManager::GetMahjongNumber() const { return NumberIfKind(LEVEL_MAHJONG); }
int CProfileManager::GetHogNumber() const { return NumberIfKind(LEVEL_HOG); }
int CProfileManager::GetFtdNumber() const { return NumberIfKind(LEVEL_FTD); }

int CProfileManager::DrawRandomMatch3Level() const {
  auto recent = [this](int level) { return std::find(std::begin(lastLevels), std::end(lastLevels), level) != std::end(lastLevels); };
  // This scan settles beforehand whether the loop below can end. If the match-3 positions are 3, 5
  // and 8 and all are among the last five, anyFresh stays false and the loop accepts any of them.
  bool anyMatch3 = false, anyFresh = false;
  for (int level = 1; level <= levelCount; ++level) {
    if (table[level - 1].kind != LEVEL_MATCH3) continue;
    anyMatch3 = true;
    anyFresh = anyFresh || !recent(level);
  }
  // A table too small to avoid the last five levels would make the draw
  // below spin for ever: replay a recent level, or the first position.
  if (!anyMatch3) {
    quarn->System_Log("Levels: no match-3 level to replay");
    return 1;
  }
  int level = 0;
  do {
    level = quarn->Random_Int(1, levelCount);
  } while (table[level - 1].kind != LEVEL_MATCH3 || (anyFresh && recent(level)));
  return level;
}

// Without a current player the position counts as 1 and no record is changed. The save comes last
// so that the halved bonuses, the coin and the new position reach the file together.
void CProfileManager::AdvanceLevel() {
  CProfile* p = Current();
  int level = GetCurrentLevel();
  if (p) {
    // Integer halving lets a bonus fade out: 40 extra seconds become 20, 10, 5, 2, 1 and 0 over
    // six advances.
    p->addedTime /= 2;
    p->addedMoves /= 2;
  }
  ++level;
  // With 80 entries, advancing from 80 gives 81, which wraps to 1 and sets completed; the random
  // draw below then replaces that 1, now and on later advances.
  if (level > levelCount) {
    level = 1;
    if (p) p->completed = 1;
  }
  if (p && !p->completed) {
    // Every fifth position from the tenth on hands out one of the ten random coins.
    int* coins = p->randomCoinStatus;
    // Looking for a free slot first guards the loop below, which could not end with all ten given.
    // Positions 10, 15 and so on up to 55 are enough to use them up.
    if (level >= 10 && level % 5 == 0 && std::find(coins, coins + CProfile::kStatusSlots, 0) != coins + CProfile::kStatusSlots) {
      int slot = 0;
      do {
        slot = quarn->Random_Int(0, CProfile::kStatusSlots - 1);
      } while (coins[slot] != 0);
      coins[slot] = 1;
    }
  }
  if (p && p->completed) level = DrawRandomMatch3Level();
  // Moves the list one place towards the end and drops the oldest. It copies from the back because
  // source and target overlap; a forward copy would spread the first value over all slots.
  std::copy_backward(std::begin(lastLevels), std::end(lastLevels) - 1, std::end(lastLevels));
  lastLevels[0] = level;
  if (p) p->level = level;
  Save();
}

bool CProfileManager::IsGameCompleted() const {
  const CProfile* p = Current();
  return p && p->completed != 0;
}

// Time and moves are judged apart, so the stored pair can come from two different wins. A best
// time of 75 gives way to 60 but not to 90.
void CProfileManager::SetLevelRecord(int level, int time, int moves) {
  CProfile* p = Current();
  if (!p || level < 1 || level > CProfile::kLevelRecords) return;
  // 0 marks an empty slot, so a value of 0 (a level won in under a second,
  // or without a move) is no record and never replaces a best one.
  int& bestTime = p->bestTimes[level - 1];
  int& bestMoves = p->bestMoves[level - 1];
  if (time > 0 && (bestTime == 0 || time < bestTime)) bestTime = time;
  if (moves > 0 && (bestMoves == 0 || moves < bestMoves)) bestMoves = moves;
}

// False means no record, but the outputs differ: without a player or outside the range they are
// left untouched, while for an empty slot they are set to 0.
bool CProfileManager::GetLevelRecord(int level, int* time, int* moves) const {
  const CProfile* p = Current();
  if (!p || level < 1 || level > CProfile::kLevelRecords) return false;
  const int t = p->bestTimes[level - 1], m = p->bestMoves[level - 1];
  if (time) *time = t;
  if (moves) *moves = m;
  return t != 0 || m != 0;
}

// --- coins, modes and counters ---

void CProfileManager::AddCoins(int n) {
  // The sum is taken in long long so that a large n cannot overflow before the cap applies: 9990
  // plus 25 gives 10015 and is stored as 9999.
  if (CProfile* p = Current())
    p->coinsCount = static_cast<int>(std::min<long long>(static_cast<long long>(p->coinsCount) + n, CProfile::kMaxCoins));
}

void CProfileManager::SetCoins(int n) {
  if (CProfile* p = Current()) p->coinsCount = std::min(n, CProfile::kMaxCoins);
}

int CProfileManager::GetCoins() const {
  const CProfile* p = Current();
  return p ? p->coinsCount : 0;
}

void CProfileManager::AddTotalCoins(int n) {
  if (CProfile* p = Current()) p->totalCoinsCount += n;
}

int CProfileManager::GetTotalCoins() const {
  const CProfile* p = Current();
  return p ? p->totalCoinsCount : 0;
}

void CProfileManager::AddBonusMoves() {
  if (CProfile* p = Current()) {
    p->addedMoves += 5;
    Save();
  }
}

void CProfileManager::AddBonusTime() {
  if (CProfile* p = Current()) {
    p->addedTime += 40;
    Save();
  }
}

int CProfileManager::GetAddedMoves() const {
  const CProfile* p = Current();
  return p ? p->addedMoves : 0;
}

int CProfileManager::GetAddedTime() const {
  const CProfile* p = Current();
  return p ? p->addedTime : 0;
}

bool CProfileManager::IsTimedMode() const {
  const CProfile* p = Current();
  return p && p->timedMode != 0;
}

void CProfileManager::SetTimedMode(bool on) {
  if (CProfile* p = Current()) {
    p->timedMode = on ? 1 : 0;
    Save();
  }
}

bool CProfileManager::IsMovesLimitMode() const {
  const CProfile* p = Current();
  return p && p->movesLimitMode != 0;
}

void CProfileManager::SetMovesLimitMode(bool on) {
  if (CProfile* p = Current()) {
    p->movesLimitMode = on ? 1 : 0;
    Save();
  }
}

void CProfileManager::SetHintsEnabled(bool on) {
  if (CProfile* p = Current()) {
    p->enabledHints = on ? 1 : 0;
    Save();
  }
}

// A completed game turns hints off whatever enabledHints says; without a player they count as on.
bool CProfileManager::AreHintsOff() const {
  const CProfile* p = Current();
  return p && (p->completed != 0 || p->enabledHints == 0);
}

bool CProfileManager::IsHintStatusSet(int i) const {
  const CProfile* p = Current();
  return p && i >= 0 && i < CProfile::kStatusSlots && p->hintStatus[i] != 0;
}

void CProfileManager::SetHintStatus(int i) {
  CProfile* p = Current();
  if (p && i >= 0 && i < CProfile::kStatusSlots) p->hintStatus[i] = 1;
}

int CProfileManager::GetInitStatus() const {
  const CProfile* p = Current();
  return p ? p->initStatus : 0;
}

int CProfileManager::ResetInitStatus() {
  CProfile* p = Current();
  if (!p) return 0;
  p->initStatus = 0;
  Save();
  return p->initStatus;
}

bool CProfileManager::IsOutroShown() const {
  const CProfile* p = Current();
  return p && p->outroStatus > 0;
}

int CProfileManager::GetRain() const {
  const CProfile* p = Current();
  return p ? p->rain : 0;
}

void CProfileManager::SetRain(int n) {
  if (CProfile* p = Current()) p->rain = n;
}

void CProfileManager::AddTimeInLevel(double seconds) {
  if (CProfile* p = Current()) p->timeInLevel += seconds;
}

double CProfileManager::GetTimeInLevel() const {
  const CProfile* p = Current();
  return p ? p->timeInLevel : 0.0;
}

void CProfileManager::ResetTimeInLevel() {
  if (CProfile* p = Current()) p->timeInLevel = 0;
}

void CProfileManager::AddTotalTime(double seconds) {
  if (CProfile* p = Current()) p->totalTime += seconds;
}

void CProfileManager::IncBarrelLevelCompleted() {
  if (CProfile* p = Current()) ++p->barrelLevelCompleted;
}

void CProfileManager::IncHogCompleted() {
  if (CProfile* p = Current()) ++p->hogCompleted;
}

void CProfileManager::IncSolitaireCompleted() {
  if (CProfile* p = Current()) ++p->solitaireCompleted;
}

void CProfileManager::IncTotalBonusUsed() {
  if (CProfile* p = Current()) ++p->totalBonusUsed;
}

void CProfileManager::IncOopsHintCount() {
  if (CProfile* p = Current()) ++p->oopsHintCount;
}

int CProfileManager::GetOopsHintCount() const {
  const CProfile* p = Current();
  return p ? p->oopsHintCount : 0;
}

void CProfileManager::AddComboCount(int n) {
  if (CProfile* p = Current()) p->comboCount += n;
}

void CProfileManager::UpdateGreatTimingCounter(bool reset) {
  if (CProfile* p = Current()) p->greatTimingCounter = reset ? 0 : p->greatTimingCounter + 1;
}

// The limit separates counted skips from the fixed choice: 10000 from SetSkipSolitaires(true)
// blocks the game, while -10000 and small counts allow it.
bool CProfileManager::IsSolitaireAllowed() const {
  const CProfile* p = Current();
  return !p || p->skipSolitairesCount < 1001;
}

void CProfileManager::SetSkipSolitaires(bool always) {
  if (CProfile* p = Current()) p->skipSolitairesCount = always ? 10000 : -10000;
}

// True just on the third skip in a row, so the caller can react once: from 0 the count goes 1, 2,
// 3, 4, and the fourth skip answers false again.
bool CProfileManager::CountSolitaireSkip(bool skipped) {
  CProfile* p = Current();
  if (!p) return false;
  p->skipSolitairesCount = skipped ? p->skipSolitairesCount + 1 : 0;
  return p->skipSolitairesCount == 3;
}

// Two uses in one: with true it sets the mark and answers false, with false it only reads the
// mark. Neither saves.
bool CProfileManager::TestSetChallengeMode(bool set) {
  CProfile* p = Current();
  if (!p) return false;
  if (set) {
    p->wasChallengeMode = 1;
    return false;
  }
  return p->wasChallengeMode != 0;
}

// The level's course: when it is won or lost, the time and move limits, the
// dialogs of the level screen and their buttons, the level-complete tally
// that pays the coins into the city, the scatter that ends or restarts a
// level, and the finish notice MSG_M3_DONE to the owner.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/quarn.h"
#include "framework/effects/trail.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

namespace {

constexpr const char* kGameFile = "dialogs\\m3_game.xml";
constexpr const char* kGameLimitsFile = "dialogs\\m3_game_limits.xml";
constexpr const char* kMenuFile = "dialogs\\m3_menu.xml";
constexpr const char* kCompleteFile = "dialogs\\level_complete.xml";
constexpr const char* kFailedFile = "dialogs\\level_failed.xml";
constexpr const char* kSkipFile = "dialogs\\skip_m3.xml";

// The buttons of the level's dialogs, as their files number them.
namespace GameButton {
enum : int { Menu = 1, Look = 2, Help = 4 };
}
namespace MenuButton {
enum : int { Back = 1, Restart = 2, Options = 3, Leave = 4, Close = 6 };
}
namespace CompleteButton {
enum : int { TakeCoins = 1, PlayAgain = 2 };
}
namespace FailedButton {
enum : int { TryAgain = 1, Leave = 2 };
}
namespace SkipButton {
enum : int { Skip = 1, KeepPlaying = 2 };
}

// The game dialog draws nothing of the board's own.
void NoRender() {}

void Format(CPicturesSet* set, int id, const char* format, int a, int b = 0, int c = 0, int d = 0) {
  if (!set) return;
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  set->SetElementText(id, text);
}

// A format from a dialog file may only ask for what the board hands it:
// `kinds` lists the conversions in order ('d' an integer, 's' a text).
// Anything else (%n, a width star, a text where an integer goes) would read
// arguments that are not there.
bool FormatFits(const std::string& f, const char* kinds) {
  size_t conversions = 0, allowed = std::strlen(kinds);
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (++i >= f.size()) return false;
    if (f[i] == '%') continue;
    while (i < f.size() && std::strchr("-+ #0123456789", f[i])) ++i;
    if (i >= f.size() || conversions >= allowed) return false;
    char want = kinds[conversions++];
    bool ok = want == 'd' ? (f[i] == 'd' || f[i] == 'i') : f[i] == 's';
    if (!ok) return false;
  }
  return true;
}

int Whole(double seconds) { return static_cast<int>(seconds); }
}  // namespace

// --- the dialogs of the level screen ---

// A dialog of the board: the board hears its buttons and its closing.
std::unique_ptr<CPicturesSet> CM3::OpenDialog(const char* file) {
  return CPicturesSet::Open(this, 0, file, -1);
}

std::unique_ptr<CPicturesSet> CM3::OpenGameDialog(bool limits) {
  std::unique_ptr<CPicturesSet> set = CPicturesSet::OpenHidden(this, 0, limits ? kGameLimitsFile : kGameFile);
  if (set) set->SetRenderCallback(&NoRender);
  return set;
}

void CM3::RetireDialog(std::unique_ptr<CPicturesSet>& slot) { dialogs.closing.push_back(std::move(slot)); }

void CM3::FillGameDialog() {
  if (!gameDialog) return;
  double limits = limitedMoves || timedMode ? 1.0 : 0.0;
  for (int id : {10, 11, 14}) gameDialog->SetElementAlpha(id, limits);
  gameDialog->SetElementAlpha(12, timedMode ? 1.0 : 0.0);
  gameDialog->SetElementAlpha(13, limitedMoves ? 1.0 : 0.0);
  Format(gameDialog.get(), 8, "%d", levelNumber);
}

bool CM3::SwapGameDialog() {
  limitedMoves = services->LimitedMovesMode();
  timedMode = services->TimedMode();
  std::unique_ptr<CPicturesSet> fresh = OpenGameDialog(limitedMoves || timedMode);
  if (!fresh) return false;
  // The menu has slid the old dialog out: the new one stands as it did,
  // shown, its elements out, and slides in when the menu has gone.
  fresh->FadeIn(0);
  fresh->SetShiftClock(false, 1.0);
  gameDialog = std::move(fresh);  // the old one goes
  FillGameDialog();
  return true;
}

void CM3::OfferSkip() {
  dialogs.skip = OpenDialog(kSkipFile);
  // Without its file there is nothing to offer: the player plays on, and
  // the offer is not tried again in this level.
  if (!dialogs.skip) flow.skipOfferUsed = true;
}

void CM3::AfterDialogClosed() {
  if (!scatter.running || !gameDialog) return;
  if (scatter.restart)
    gameDialog->StartShiftIn(-1);
  else
    gameDialog->FadeOut(-1);
}

void CM3::UpdateLevelState(double dt) {
  bool coinsLeft = false;
  if (!flow.skipped)
    for (const std::unique_ptr<CM3Cell>& c : cells)
      if (c && c->item && (c->item->kind == CM3Item::Coin || c->item->kind == CM3Item::Trunk)) {
        coinsLeft = true;
        break;
      }
  if (!coinsLeft) flow.ended = flow.matchingStopped = true;

  if (timedMode) {
    double allowed = AllowedTime();
    if (flow.levelTime > allowed) flow.ended = true;
    if (!flow.resultShown && !flow.timeWarningPlayed && allowed - flow.levelTime < 10) {
      flow.timeWarningPlayed = true;
      services->PlaySample("click_timed.ogg");
    }
  }
  if (limitedMoves && moves >= AllowedMoves()) flow.ended = true;

  if (flow.ended && !flow.resultShown && (idleTime > 1.0 || flow.endTimer > 3.0) && !dialogs.menu &&
      !dialogs.helpOpen && !hint && !dialogs.skip && !scatter.running) {
    flow.resultShown = true;
    if (!coinsLeft) {
      flow.won = true;
      ShowLevelComplete();
    } else {
      ShowLevelFailed();
    }
  }
  idleTime += dt;
  if (flow.ended) flow.endTimer += dt;
}

void CM3::ShowLevelComplete() {
  dialogs.complete.reset();
  dialogs.complete = OpenDialog(kCompleteFile);
  if (dialogs.complete) FillLevelComplete();

  if (gameDialog) gameDialog->StartShiftOut();
  services->AddComboCount(matchedLines);
  if (hadBoxes) {
    bool boxLeft = false;
    for (const std::unique_ptr<CM3Cell>& c : cells)
      boxLeft = boxLeft || (c && CM3Item::GetType(c->item.get()) == CM3Item::Box);
    if (!boxLeft) services->IncBarrelLevelCompleted();
  }
  services->PlaySample("LevelCompleteFanfares.ogg");
  services->SetMusic(-1, 1500);
  tally.counter = 0;
  tally.timer = 0;

  if (dialogs.complete) return;
  // Nothing to count the coins in: they are taken at once, as by the
  // dialog's first button, and the level ends as after it.
  services->ResetTimeInLevel();
  transferMode = true;
  PayOut();
  AfterDialogClosed();
}

void CM3::FillLevelComplete() {
  const int ids[4] = {35, 34, 131, 132};
  for (int i = 0; i < 4; ++i) {
    const char* t = dialogs.complete->GetElementText(ids[i]);
    tally.formats[i] = t ? t : "";
    static const char* const kinds[4] = {"ds", "d", "dddd", "dd"};
    if (!FormatFits(tally.formats[i], kinds[i])) {
      quarn->System_Log("Error: %s: element %d has an unusable format", kCompleteFile, ids[i]);
      tally.formats[i] = "";
    }
  }
  dialogs.complete->SetElementText(12, "0");
  Format(dialogs.complete.get(), 34, tally.formats[1].c_str(), services->Coins());
  UpdateProgressBar(0);
  if (!services->IsGameCompleted())
    ShowHouseProgress(0);
  else
    dialogs.complete->SetElementText(35, " ");

  int t = Whole(flow.levelTime);
  if (timedMode) {
    int allowed = AllowedTime();
    Format(dialogs.complete.get(), 13, tally.formats[2].c_str(), t / 60, t % 60, allowed / 60, allowed % 60);
  } else if (limitedMoves) {
    Format(dialogs.complete.get(), 13, tally.formats[3].c_str(), moves, AllowedMoves());
  } else {
    Format(dialogs.complete.get(), 13, "%d:%02d", t / 60, t % 60);
  }
}

void CM3::UpdateProgressBar(int delta) {
  if (!dialogs.complete) return;
  double p = 1.0;
  if (!services->IsGameCompleted()) {
    int count = services->LevelCount();
    p = count > 0 ? static_cast<double>(services->CurrentLevel() + delta - 1) / count : 1.0;
  }
  p = std::fmin(1.0, std::fmax(0.0, p));
  dialogs.complete->SetElementCrop(38, 0, p, 0, 1);
}

void CM3::ShowHouseProgress(int n) {
  if (!dialogs.complete) return;
  if (services->IsGameCompleted()) {
    dialogs.complete->SetElementText(35, "");
    return;
  }
  const char* title = services->NextChangeTitle();
  // No change of the city lies ahead: a line counting towards nothing
  // ("0 points to ") would read as broken, so it stays empty.
  if (!title || !*title) {
    dialogs.complete->SetElementText(35, " ");
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text, tally.formats[0].c_str(), 20 * services->LevelsToNextChange() - n, title);
  dialogs.complete->SetElementText(35, text);
}

void CM3::UpdateTally(double dt) {
  if (tally.paidOut || !dialogs.complete || dialogs.complete->fadeLevel != 1.0) return;
  tally.timer += dt;
  double step = 0.07;
  if (transferMode) {
    step = dialogs.complete->GetCustomDouble("transfer_down_delay");
    if (step == 0) step = 0.03;
  }
  if (!(tally.timer > step || (transferMode && tally.counter == 0))) return;
  tally.timer = 0;
  if (!transferMode) {
    if (tally.counter < totalCoins) {
      ++tally.counter;
      Format(dialogs.complete.get(), 12, "- %d", tally.counter);
      services->PlaySample("level_complete_transfer.ogg");
    }
  } else if (tally.counter >= 1) {
    --tally.counter;
    Format(dialogs.complete.get(), 12, "- %d", tally.counter);
    services->PlaySample("level_complete_transfer.ogg");
    ShowHouseProgress(20 - tally.counter);
    Format(dialogs.complete.get(), 34, tally.formats[1].c_str(), services->Coins());
    tally.pause = 1.0;
    if (tally.counter == 0) tally.pause = dialogs.complete->GetCustomDouble("pause_after_transfer_down");
  } else if (tally.pause > 0) {
    tally.pause -= dt;
  } else {
    PayOut();
  }
}

void CM3::PayOut() {
  // Paid out once, whatever the dialog's fade does next.
  if (tally.paidOut) return;
  tally.paidOut = true;
  int level = services->CurrentLevel();
  changeFound = services->FindChangeByLevel(level);
  completed = services->IsGameCompleted();
  services->UpdateGreatTimingCounter(!(timedMode && flow.levelTime < timeLimit));
  if (dialogs.complete) dialogs.complete->FadeOut(-1);
  ScatterItems(false);
  services->AddCoins(totalCoins);
  services->AdvanceLevel();
  // A skipped level carries the limits as its time and moves: no record.
  if (!flow.skipped) services->SetLevelRecord(levelNumber, Whole(flow.levelTime), moves);
  if (changeFound) services->SetCoins(0);
}

void CM3::ShowLevelFailed() {
  services->UpdateGreatTimingCounter(true);
  dialogs.failed.reset();
  dialogs.failed = OpenDialog(kFailedFile);
  if (dialogs.failed) {
    dialogs.failed->SetElementAlpha(10, 0);
    dialogs.failed->SetElementAlpha(11, 0);
  }
  if (limitedMoves) {
    if (dialogs.failed) dialogs.failed->SetElementAlpha(10, 1);
    services->AddBonusMoves();
  } else if (timedMode) {
    if (dialogs.failed) dialogs.failed->SetElementAlpha(11, 1);
    services->AddBonusTime();
  }
  if (gameDialog) gameDialog->StartShiftOut();
  services->SetMusic(-1, 1500);
  if (dialogs.failed) return;
  // Nothing to ask with: the level is tried again (with the moves or time
  // just given), as by the dialog's first button.
  ScatterItems(true);
  AfterDialogClosed();
}

void CM3::ScatterItems(bool restart) {
  if (services->IsSamplePlaying("click_timed.ogg")) services->StopSample("click_timed.ogg");
  for (const std::unique_ptr<CM3Cell>& c : cells) {
    if (!c || CM3Item::GetType(c->item.get()) != CM3Item::Standart) continue;
    auto* f = static_cast<CM3StandartItem*>(c->item.get());
    double x = f->x, y = f->y;
    double tx = x >= 512 ? quarn->Random_Float(static_cast<float>(x + 50), 1030)
                         : quarn->Random_Float(-50, static_cast<float>(x - 50));
    double ty = y <= 380 ? quarn->Random_Float(-50, static_cast<float>(y - 50))
                         : quarn->Random_Float(static_cast<float>(y + 50), 780);
    f->flyOutPath.reset();
    f->flyOutPath = std::make_unique<CTrail>();
    f->flyOutPath->InitHalfArc(x, y, tx, ty);
    f->flyOutSpin = quarn->Random_Float(3.0f, 3.5f);
    f->flyOutProgress = 0;
    f->flyingOut = true;
  }
  scatter.running = true;
  scatter.time = 0;
  scatter.restart = restart;
  services->PlaySample("drop_figures2.ogg");
}

void CM3::UpdateLimitsDisplay() {
  if (!gameDialog) return;
  double progress = 0;
  char text[32] = "";
  if (limitedMoves) {
    int allowed = AllowedMoves();
    progress = allowed > 0 ? static_cast<double>(moves) / allowed : 1.0;
    int left = std::min(1000, std::max(0, allowed - moves));
    std::snprintf(text, sizeof text, "%d", left);
  } else if (timedMode) {
    double allowed = AllowedTime();
    progress = allowed > 0 ? flow.levelTime / allowed : 1.0;
    int left = static_cast<int>(std::fmin(10000.0, std::fmax(0.0, allowed - flow.levelTime)));
    std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
  }
  progress = std::fmin(1.0, std::fmax(0.0, progress));
  if (dialogs.failed) {
    text[0] = 0;
    progress = 1;
  }
  gameDialog->SetElementCrop(11, 0, 1 - progress, 0, 1);
  gameDialog->SetElementText(14, text);
}

void CM3::OnMessage(int id, CPicturesSet* sender) {
  if (sender && sender == gameDialog.get()) {
    OnGameDialogMessage(id);  // its last notice may end with the board deleted
    return;
  }
  bool closed = false;  // a dialog has just gone: step on the scatter
  if (!sender)
    OnWindowMessage(id);
  else if (sender == dialogs.skip.get())
    OnSkipDialogMessage(id);
  else if (sender == dialogs.complete.get())
    closed = OnCompleteDialogMessage(id);
  else if (sender == dialogs.failed.get())
    closed = OnFailedDialogMessage(id);
  else if (sender == dialogs.menu.get())
    closed = OnMenuDialogMessage(id);
  if (closed) AfterDialogClosed();
}

void CM3::OnWindowMessage(int id) {
  if (id == MSG_HELP_CLOSED) {
    services->DeleteHelp();
    dialogs.helpOpen = false;
  } else if (id == MSG_OPTIONS_CLOSED) {
    dialogs.optionsOpen = false;
    if (services->DeleteOptions()) {
      // The play mode changed: the level starts again with the game
      // dialog of the new mode. Without that dialog it cannot be shown in
      // this mode, and the level is left instead (nothing is recorded).
      const bool swapped = SwapGameDialog();
      if (!swapped) quarn->System_Log("Error: the level cannot be shown in this play mode; back to the menu");
      if (dialogs.menu) dialogs.menu->FadeOut(1.0);
      ScatterItems(swapped);
      if (!dialogs.menu) AfterDialogClosed();
    }
  } else if (id >= MSG_HINT_CLOSED && id <= MSG_HINT_CLOSED + 2 && hint) {
    // The bubble reports its end from inside its set's update: it is kept
    // until the board's next update, like a closed dialog.
    hints->RestoreHoles();
    dialogs.closingHints.push_back(std::move(hint));
    if (dialogs.hintHelpPage) dialogs.helpAfterHint = dialogs.hintHelpPage;
    dialogs.hintHelpPage = 0;
  }
}

void CM3::OnSkipDialogMessage(int id) {
  if (id == SkipButton::Skip) {
    dialogs.skip->FadeOut(-1);
    flow.skipOfferUsed = true;
  } else if (id == SkipButton::KeepPlaying) {
    services->ResetTimeInLevel();
    dialogs.skip->FadeOut(-1);
  } else if (id == MSG_SET_HIDDEN) {
    if (services->TimeInLevel() > 0) {
      flow.skipped = true;
      moves = movesLimit;
      flow.levelTime = timeLimit;
    }
    RetireDialog(dialogs.skip);
  }
}

bool CM3::OnCompleteDialogMessage(int id) {
  services->ResetTimeInLevel();
  if (id == CompleteButton::PlayAgain && !transferMode) {
    services->UpdateGreatTimingCounter(true);
    dialogs.complete->FadeOut(-1);
    ScatterItems(true);
  } else if (id == CompleteButton::TakeCoins && !transferMode) {
    transferMode = true;
    tally.counter = totalCoins;
    UpdateProgressBar(1);
  } else if (id == MSG_SET_HIDDEN) {
    RetireDialog(dialogs.complete);
    return true;
  }
  return false;
}

bool CM3::OnFailedDialogMessage(int id) {
  if (id == FailedButton::TryAgain) {
    dialogs.failed->FadeOut(-1);
    ScatterItems(true);
  } else if (id == FailedButton::Leave) {
    dialogs.failed->FadeOut(-1);
    ScatterItems(false);
  } else if (id == MSG_SET_HIDDEN) {
    RetireDialog(dialogs.failed);
    return true;
  }
  return false;
}

void CM3::OnGameDialogMessage(int id) {
  if (id == MSG_SET_HIDDEN) {
    if (owner) owner->OnMessage(MSG_M3_DONE, nullptr);  // the owner may delete the board here
    return;
  }
  if (intro.running) return;
  if (id == GameButton::Help) {
    dialogs.helpOpen = true;
    services->ShowHelp(this, dialogs.helpAfterHint ? dialogs.helpAfterHint : 1);
    dialogs.helpAfterHint = 0;
  } else if (id == GameButton::Look) {
    fade.boardState = M3BoardFade::FadingOut;
    fade.board = 1.0;
    gameDialog->StartShiftOut();
  } else if (id == GameButton::Menu && !hint && !flow.ended && !dialogs.menu) {
    // Without its file the button does nothing (the log names the file)
    // and the board plays on.
    dialogs.menu = OpenDialog(kMenuFile);
    if (dialogs.menu) gameDialog->StartShiftOut();
  }
}

bool CM3::OnMenuDialogMessage(int id) {
  if (id == MenuButton::Back || id == MenuButton::Close) {
    dialogs.menu->FadeOut(-1);
  } else if (id == MenuButton::Restart) {
    dialogs.menu->FadeOut(1.0);
    if (limitedMoves && AllowedMoves() - moves < 7) services->AddBonusMoves();
    if (timedMode && AllowedTime() - flow.levelTime < 20) services->AddBonusTime();
    ScatterItems(true);
  } else if (id == MenuButton::Options) {
    dialogs.optionsOpen = true;
    services->ShowOptions(this);
  } else if (id == MenuButton::Leave) {
    dialogs.menu->FadeOut(-1);
    if (gameDialog) gameDialog->StartShiftOut();
    ScatterItems(false);
  } else if (id == MSG_SET_HIDDEN) {
    RetireDialog(dialogs.menu);
    if (scatter.running)
      return true;
    else if (gameDialog)
      gameDialog->StartShiftIn(-1);
  }
  return false;
}

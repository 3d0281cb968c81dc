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
CPicturesSet* CM3::OpenDialog(const char* file) { return CPicturesSet::Open(this, 0, file, -1); }

CPicturesSet* CM3::OpenGameDialog(bool limits) {
  CPicturesSet* set = CPicturesSet::OpenHidden(this, 0, limits ? kGameLimitsFile : kGameFile);
  if (set) set->SetRenderCallback(&NoRender);
  return set;
}

void CM3::FillGameDialog() {
  if (!gameDialog) return;
  double limits = limitedMoves || timedMode ? 1.0 : 0.0;
  for (int id : {10, 11, 14}) gameDialog->SetElementAlpha(id, limits);
  gameDialog->SetElementAlpha(12, timedMode ? 1.0 : 0.0);
  gameDialog->SetElementAlpha(13, limitedMoves ? 1.0 : 0.0);
  Format(gameDialog, 8, "%d", levelNumber);
}

bool CM3::SwapGameDialog() {
  limitedMoves = services->LimitedMovesMode();
  timedMode = services->TimedMode();
  CPicturesSet* fresh = OpenGameDialog(limitedMoves || timedMode);
  if (!fresh) return false;
  // The menu has slid the old dialog out: the new one stands as it did,
  // shown, its elements out, and slides in when the menu has gone.
  fresh->FadeIn(0);
  fresh->SetShiftClock(false, 1.0);
  delete gameDialog;
  gameDialog = fresh;
  FillGameDialog();
  return true;
}

void CM3::OfferSkip() {
  skipDialog = OpenDialog(kSkipFile);
  // Without its file there is nothing to offer: the player plays on, and
  // the offer is not tried again in this level.
  if (!skipDialog) skipOfferUsed = true;
}

void CM3::AfterDialogClosed() {
  if (!scatterRunning || !gameDialog) return;
  if (scatterRestart)
    gameDialog->StartShiftIn(-1);
  else
    gameDialog->FadeOut(-1);
}

void CM3::UpdateLevelState(double dt) {
  bool coinsLeft = false;
  if (!skipped)
    for (CM3Cell* c : cells)
      if (c && c->item && (c->item->kind == CM3Item::Coin || c->item->kind == CM3Item::Trunk)) {
        coinsLeft = true;
        break;
      }
  if (!coinsLeft) levelEnded = matchingStopped = true;

  if (timedMode) {
    double allowed = AllowedTime();
    if (levelTime > allowed) levelEnded = true;
    if (!resultShown && !timeWarningPlayed && allowed - levelTime < 10) {
      timeWarningPlayed = true;
      services->PlaySample("click_timed.ogg");
    }
  }
  if (limitedMoves && moves >= AllowedMoves()) levelEnded = true;

  if (levelEnded && !resultShown && (idleTime > 1.0 || endTimer > 3.0) && !menuDialog && !helpOpen && !hint &&
      !skipDialog && !scatterRunning) {
    resultShown = true;
    if (!coinsLeft) {
      levelWon = true;
      ShowLevelComplete();
    } else {
      ShowLevelFailed();
    }
  }
  idleTime += dt;
  if (levelEnded) endTimer += dt;
}

void CM3::ShowLevelComplete() {
  delete completeDialog;
  completeDialog = OpenDialog(kCompleteFile);
  if (completeDialog) FillLevelComplete();

  if (gameDialog) gameDialog->StartShiftOut();
  services->AddComboCount(matchedLines);
  if (hadBoxes) {
    bool boxLeft = false;
    for (CM3Cell* c : cells) boxLeft = boxLeft || (c && CM3Item::GetType(c->item) == CM3Item::Box);
    if (!boxLeft) services->IncBarrelLevelCompleted();
  }
  services->PlaySample("LevelCompleteFanfares.ogg");
  services->SetMusic(-1, 1500);
  tallyCounter = 0;
  tallyTimer = 0;

  if (completeDialog) return;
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
    const char* t = completeDialog->GetElementText(ids[i]);
    completeFormats[i] = t ? t : "";
    static const char* const kinds[4] = {"ds", "d", "dddd", "dd"};
    if (!FormatFits(completeFormats[i], kinds[i])) {
      quarn->System_Log("Error: %s: element %d has an unusable format", kCompleteFile, ids[i]);
      completeFormats[i] = "";
    }
  }
  completeDialog->SetElementText(12, "0");
  Format(completeDialog, 34, completeFormats[1].c_str(), services->Coins());
  UpdateProgressBar(0);
  if (!services->IsGameCompleted())
    ShowHouseProgress(0);
  else
    completeDialog->SetElementText(35, " ");

  int t = Whole(levelTime);
  if (timedMode) {
    int allowed = AllowedTime();
    Format(completeDialog, 13, completeFormats[2].c_str(), t / 60, t % 60, allowed / 60, allowed % 60);
  } else if (limitedMoves) {
    Format(completeDialog, 13, completeFormats[3].c_str(), moves, AllowedMoves());
  } else {
    Format(completeDialog, 13, "%d:%02d", t / 60, t % 60);
  }
}

void CM3::UpdateProgressBar(int delta) {
  if (!completeDialog) return;
  double p = 1.0;
  if (!services->IsGameCompleted()) {
    int count = services->LevelCount();
    p = count > 0 ? static_cast<double>(services->CurrentLevel() + delta - 1) / count : 1.0;
  }
  p = std::fmin(1.0, std::fmax(0.0, p));
  completeDialog->SetElementCrop(38, 0, p, 0, 1);
}

void CM3::ShowHouseProgress(int n) {
  if (!completeDialog) return;
  if (services->IsGameCompleted()) {
    completeDialog->SetElementText(35, "");
    return;
  }
  const char* title = services->NextChangeTitle();
  // No change of the city lies ahead: a line counting towards nothing
  // ("0 points to ") would read as broken, so it stays empty.
  if (!title || !*title) {
    completeDialog->SetElementText(35, " ");
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text, completeFormats[0].c_str(), 20 * services->LevelsToNextChange() - n, title);
  completeDialog->SetElementText(35, text);
}

void CM3::UpdateTally(double dt) {
  if (paidOut || !completeDialog || completeDialog->fadeLevel != 1.0) return;
  tallyTimer += dt;
  double step = 0.07;
  if (transferMode) {
    step = completeDialog->GetCustomDouble("transfer_down_delay");
    if (step == 0) step = 0.03;
  }
  if (!(tallyTimer > step || (transferMode && tallyCounter == 0))) return;
  tallyTimer = 0;
  if (!transferMode) {
    if (tallyCounter < totalCoins) {
      ++tallyCounter;
      Format(completeDialog, 12, "- %d", tallyCounter);
      services->PlaySample("level_complete_transfer.ogg");
    }
  } else if (tallyCounter >= 1) {
    --tallyCounter;
    Format(completeDialog, 12, "- %d", tallyCounter);
    services->PlaySample("level_complete_transfer.ogg");
    ShowHouseProgress(20 - tallyCounter);
    Format(completeDialog, 34, completeFormats[1].c_str(), services->Coins());
    tallyPause = 1.0;
    if (tallyCounter == 0) tallyPause = completeDialog->GetCustomDouble("pause_after_transfer_down");
  } else if (tallyPause > 0) {
    tallyPause -= dt;
  } else {
    PayOut();
  }
}

void CM3::PayOut() {
  // Paid out once, whatever the dialog's fade does next.
  if (paidOut) return;
  paidOut = true;
  int level = services->CurrentLevel();
  changeFound = services->FindChangeByLevel(level);
  completed = services->IsGameCompleted();
  services->UpdateGreatTimingCounter(!(timedMode && levelTime < timeLimit));
  if (completeDialog) completeDialog->FadeOut(-1);
  ScatterItems(false);
  services->AddCoins(totalCoins);
  services->AdvanceLevel();
  // A skipped level carries the limits as its time and moves: no record.
  if (!skipped) services->SetLevelRecord(levelNumber, Whole(levelTime), moves);
  if (changeFound) services->SetCoins(0);
}

void CM3::ShowLevelFailed() {
  services->UpdateGreatTimingCounter(true);
  delete failedDialog;
  failedDialog = OpenDialog(kFailedFile);
  if (failedDialog) {
    failedDialog->SetElementAlpha(10, 0);
    failedDialog->SetElementAlpha(11, 0);
  }
  if (limitedMoves) {
    if (failedDialog) failedDialog->SetElementAlpha(10, 1);
    services->AddBonusMoves();
  } else if (timedMode) {
    if (failedDialog) failedDialog->SetElementAlpha(11, 1);
    services->AddBonusTime();
  }
  if (gameDialog) gameDialog->StartShiftOut();
  services->SetMusic(-1, 1500);
  if (failedDialog) return;
  // Nothing to ask with: the level is tried again (with the moves or time
  // just given), as by the dialog's first button.
  ScatterItems(true);
  AfterDialogClosed();
}

void CM3::ScatterItems(bool restart) {
  if (services->IsSamplePlaying("click_timed.ogg")) services->StopSample("click_timed.ogg");
  for (CM3Cell* c : cells) {
    if (!c || CM3Item::GetType(c->item) != CM3Item::Standart) continue;
    auto* f = static_cast<CM3StandartItem*>(c->item);
    double x = f->x, y = f->y;
    double tx = x >= 512 ? quarn->Random_Float(static_cast<float>(x + 50), 1030)
                         : quarn->Random_Float(-50, static_cast<float>(x - 50));
    double ty = y <= 380 ? quarn->Random_Float(-50, static_cast<float>(y - 50))
                         : quarn->Random_Float(static_cast<float>(y + 50), 780);
    delete f->flyOutPath;
    f->flyOutPath = new CTrail();
    f->flyOutPath->InitHalfArc(x, y, tx, ty);
    f->flyOutSpin = quarn->Random_Float(3.0f, 3.5f);
    f->flyOutProgress = 0;
    f->flyingOut = true;
  }
  scatterRunning = true;
  scatterTime = 0;
  scatterRestart = restart;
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
    progress = allowed > 0 ? levelTime / allowed : 1.0;
    int left = static_cast<int>(std::fmin(10000.0, std::fmax(0.0, allowed - levelTime)));
    std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
  }
  progress = std::fmin(1.0, std::fmax(0.0, progress));
  if (failedDialog) {
    text[0] = 0;
    progress = 1;
  }
  gameDialog->SetElementCrop(11, 0, 1 - progress, 0, 1);
  gameDialog->SetElementText(14, text);
}

void CM3::OnMessage(int id, CPicturesSet* sender) {
  bool afterClose = false;  // a dialog has just gone: step on the scatter
  if (!sender) {
    if (id == MSG_HELP_CLOSED) {
      services->DeleteHelp();
      helpOpen = false;
    } else if (id == MSG_OPTIONS_CLOSED) {
      optionsOpen = false;
      if (services->DeleteOptions()) {
        // The play mode changed: the level starts again with the game
        // dialog of the new mode. Without that dialog it cannot be shown in
        // this mode, and the level is left instead (nothing is recorded).
        const bool swapped = SwapGameDialog();
        if (!swapped) quarn->System_Log("Error: the level cannot be shown in this play mode; back to the menu");
        if (menuDialog) menuDialog->FadeOut(1.0);
        ScatterItems(swapped);
        if (!menuDialog) AfterDialogClosed();
      }
    } else if (id >= MSG_HINT_CLOSED && id <= MSG_HINT_CLOSED + 2 && hint) {
      CloseHint();
      if (hintHelpPage) helpAfterHint = hintHelpPage;
      hintHelpPage = 0;
    }
  } else if (sender == skipDialog) {
    if (id == SkipButton::Skip) {
      skipDialog->FadeOut(-1);
      skipOfferUsed = true;
    } else if (id == SkipButton::KeepPlaying) {
      services->ResetTimeInLevel();
      skipDialog->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      if (services->TimeInLevel() > 0) {
        skipped = true;
        moves = movesLimit;
        levelTime = timeLimit;
      }
      delete skipDialog;
      skipDialog = nullptr;
    }
  } else if (sender == completeDialog) {
    services->ResetTimeInLevel();
    if (id == CompleteButton::PlayAgain && !transferMode) {
      services->UpdateGreatTimingCounter(true);
      completeDialog->FadeOut(-1);
      ScatterItems(true);
    } else if (id == CompleteButton::TakeCoins && !transferMode) {
      transferMode = true;
      tallyCounter = totalCoins;
      UpdateProgressBar(1);
    } else if (id == MSG_SET_HIDDEN) {
      delete completeDialog;
      completeDialog = nullptr;
      afterClose = true;
    }
  } else if (sender == failedDialog) {
    if (id == FailedButton::TryAgain) {
      failedDialog->FadeOut(-1);
      ScatterItems(true);
    } else if (id == FailedButton::Leave) {
      failedDialog->FadeOut(-1);
      ScatterItems(false);
    } else if (id == MSG_SET_HIDDEN) {
      delete failedDialog;
      failedDialog = nullptr;
      afterClose = true;
    }
  } else if (sender == gameDialog) {
    if (id == MSG_SET_HIDDEN) {
      if (owner) owner->OnMessage(MSG_M3_DONE, nullptr);
      return;
    }
    if (introRunning) return;
    if (id == GameButton::Help) {
      helpOpen = true;
      services->ShowHelp(this, helpAfterHint ? helpAfterHint : 1);
      helpAfterHint = 0;
    } else if (id == GameButton::Look) {
      boardFadeState = M3BoardFade::FadingOut;
      boardFade = 1.0;
      gameDialog->StartShiftOut();
    } else if (id == GameButton::Menu && !hint && !levelEnded && !menuDialog) {
      // Without its file the button does nothing (the log names the file)
      // and the board plays on.
      menuDialog = OpenDialog(kMenuFile);
      if (menuDialog) gameDialog->StartShiftOut();
    }
  } else if (sender == menuDialog) {
    if (id == MenuButton::Back || id == MenuButton::Close) {
      menuDialog->FadeOut(-1);
    } else if (id == MenuButton::Restart) {
      menuDialog->FadeOut(1.0);
      if (limitedMoves && AllowedMoves() - moves < 7) services->AddBonusMoves();
      if (timedMode && AllowedTime() - levelTime < 20) services->AddBonusTime();
      ScatterItems(true);
    } else if (id == MenuButton::Options) {
      optionsOpen = true;
      services->ShowOptions(this);
    } else if (id == MenuButton::Leave) {
      menuDialog->FadeOut(-1);
      if (gameDialog) gameDialog->StartShiftOut();
      ScatterItems(false);
    } else if (id == MSG_SET_HIDDEN) {
      delete menuDialog;
      menuDialog = nullptr;
      if (scatterRunning)
        afterClose = true;
      else if (gameDialog)
        gameDialog->StartShiftIn(-1);
    }
  }

  if (afterClose) AfterDialogClosed();
}

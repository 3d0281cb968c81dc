// The board's life, its geometry and the frame driver of the rules.
#include "match3/m3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/scene2d.h"
#include "framework/effects/trail.h"
#include "framework/texture.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3_cell.h"
#include "match3/m3_hints.h"
#include "match3/m3_projectile.h"
#include "match3/m3_shatter.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

// Drives one match-3 board from level start to teardown, once per frame. Start makes the board
// current through `g_M3` and `g_ExcludeBoard`, loads what it draws and plays, and opens the game
// dialog. Update then advances cells first, matches and refill next, then leaving items, effects,
// level checks, intro, hints and scatter; later steps read flags that the cell walk has just set.
// Render draws numbered layers in rising order from the same cells and removal list. ClearBoard
// returns the level state to its start, and the destructor uses it too.
CM3* g_M3 = nullptr;

int GetTutorialLevelNumber() { return -1; }

namespace {
// The layers on which the cells let their items draw.
bool IsItemLayer(int layer) {
  return layer == 3 || layer == 9 || (layer >= 11 && layer <= 17) || (layer >= 19 && layer <= 21) || layer == 23 ||
         layer == 32 || layer == 36;
}
}  // namespace

CM3::CM3() : services(DefaultM3Services()), hints(std::make_unique<CM3Hints>(*this)) {}

CM3::~CM3() {
  // The help pages and options report to the board: they go first.
  if (dialogs.helpOpen) services->DeleteHelp();
  if (dialogs.optionsOpen) services->DeleteOptions();
  // ClearBoard resets the hint controller and CloseHint has it restore the holes, so both must run
  // in the body, while the `hints` member is still alive.
  ClearBoard();
  for (std::unique_ptr<CPicturesSet>* d :
       {&gameDialog, &dialogs.menu, &dialogs.complete, &dialogs.failed, &dialogs.skip})
    d->reset();
  dialogs.closing.clear();
  CloseHint();
  dialogs.closingHints.clear();
  // The globals are cleared only if they still name this board. If another board has started in
  // the meantime, they are its pointers and must stay.
  if (g_ExcludeBoard == &excludeBoard) g_ExcludeBoard = nullptr;
  if (g_M3 == this) g_M3 = nullptr;
}

void CM3::Start(CMessage* ownerIn) {
  g_M3 = this;
  // Set before the game dialog opens, because the holes of picture sets find the board's cell
  // geometry through this pointer.
  g_ExcludeBoard = &excludeBoard;
  owner = ownerIn;
  // Everything the board and its items draw and play, once per level screen.
  LoadResources();
  LoadSounds();
  LoadBoardDef();
  gameDialog.reset();
  gameDialog = OpenGameDialog(services->LimitedMovesMode() || services->TimedMode());
  // Without it the level cannot be shown (its buttons are the only way out
  // of the level): the first update goes back to the menu, as for a level
  // file that cannot be read.
  if (!gameDialog) quarn->System_Log("Error: the level cannot be shown without its game dialog; back to the menu");
}

void CM3::SetUpGameDialog() {
  if (!gameDialog) return;
  gameDialog->SetShiftClock(false, 1.0);
  gameDialog->FadeIn(-1);
  gameDialog->StartShiftIn(-1);
  FillGameDialog();
}

// Resets the course of a level but leaves the game dialog, the loaded resources and `levelNumber`
// alone, so a level can start again on the same screen. A field added for one level's course needs
// a reset too, or its old value carries into the next level.
void CM3::ClearBoard() {
  for (std::unique_ptr<CM3Cell>& c : cells) c.reset();
  removingList.clear();
  ClearEffects();
  figureKindCount = 0;
  for (CM3FigureKind& k : figureKinds) k = CM3FigureKind();
  for (CTexture*& t : figureTextures) t = nullptr;
  timeLimit = movesLimit = 0;
  totalCoins = collectedCoins = 0;
  ClearSelection();
  swapCells.live[0] = swapCells.live[1] = false;
  matchedLines = 0;
  moves = 0;
  wallHintRequest = false;
  wallHintCount = 0;
  idleTime = 0;
  shuffle.lastMoveCount = 0;
  shuffle.regionsPresent = 0;
  shuffle.running = shuffle.requested = false;
  shuffle.time = 0;
  shuffle.anim[0] = shuffle.anim[1] = 0;
  scatter.running = false;
  scatter.time = 0;
  flow.ended = flow.matchingStopped = flow.won = false;
  flow.levelTime = 0;
  flow.resultShown = false;
  flow.endTimer = 0;
  flow.timeWarningPlayed = false;
  flow.skipped = flow.skipOfferUsed = false;
  scatter.restart = false;
  transferMode = false;
  tally.counter = 0;
  tally.timer = tally.pause = 0;
  tally.paidOut = false;
  for (int i = 0; i < kM3Columns; ++i) refill.lastColour[i] = refill.run[i] = 0;
  hints->Reset();
  fire.phase = M3FirePhase::FrozenCoin;
  fire.reach = 0;
  zhuks.nextId = 1;
  zhuks.pokeTimer = 180;
  timedBonusTimer = 180;
  fogMovesSeen = 255;
  intro.running = true;
  intro.time = 0;
  intro.soundPlayed = false;
}

// Gives the top-left corner of a cell, without a bounds check. With an origin of 100 and a width
// of 64, column 3 starts at 3 * 64 + 100 = 292. Either output may be null.
void CM3::CellToScreen(int x, int y, double* px, double* py) const {
  if (px) *px = CellW * x + originX;
  if (py) *py = CellH * y + originY;
}

bool CM3::ScreenToCell(int* x, int* y, double px, double py) {
  // The bounds are tested before the casts below, which cut toward zero: a point just left of the
  // origin would otherwise land in column 0. The right and bottom edges are already outside. A
  // miss also drops the player's selection and leaves the outputs unwritten.
  if (px < originX || py < originY || px >= originX + kM3Columns * CellW || py >= originY + kM3Rows * CellH ||
      CellW <= 0 || CellH <= 0) {
    ClearSelection();
    return false;
  }
  int cx = static_cast<int>((px - originX) / CellW);
  int cy = static_cast<int>((py - originY) / CellH);
  if (x) *x = cx;
  if (y) *y = cy;
  // A hole inside the grid also gives false, but by then the column and row have been written;
  // callers must go by the result.
  return CellAt(cx, cy) != nullptr;
}

void CM3::SnapshotItems(M3Snapshot out) const {
  // Holes and cells without an item both become null. The pointers are only views and go stale
  // once an item is deleted.
  for (int i = 0; i < kM3Cells; ++i) out[i] = cells[i] ? cells[i]->item.get() : nullptr;
}


// Reads "3-4" as 3 and 4 and returns true; "7" gives 7 for both ends and returns false. The first
// dash is always the separator, so "-5" means 0 to 5 and a negative start cannot be written.
bool CM3::ParseIntRange(int* from, int* to, const char* text) {
  if (!text) text = "";
  const char* dash = std::strchr(text, '-');
  if (!dash) {
    int v = std::atoi(text);
    if (from) *from = v;
    if (to) *to = v;
    return false;
  }
  // The part before the dash is read on its own: atoi stops at the dash.
  if (from) *from = dash == text ? 0 : std::atoi(text);
  if (to) *to = std::atoi(dash + 1);
  return true;
}

void CM3::CloseHint() {
  hints->RestoreHoles();
  hint.reset();
}

bool CM3::FindCellByItemId(int id, int* column, int* row, bool zhuk) const {
  if (id != -1)
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y) {
        const CM3Cell* c = cells[M3Index(x, y)].get();
        if (!c) continue;
        // A Zhuk's id counts only while its state is not None. For items, the one still arriving
        // in `incoming` matches as well as the one in place.
        const bool match = zhuk ? c->zhuk.state != ZhukState::None && c->zhuk.id == id
                                : (c->item && c->item->serial == id) || (c->incoming && c->incoming->serial == id);
        if (!match) continue;
        if (column) *column = x;
        if (row) *row = y;
        return true;
      }
  if (column) *column = -1;
  if (row) *row = -1;
  return false;
}

bool CM3::AnyMovingZhuk() const {
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (c && c->zhuk.state == ZhukState::Moving) return true;
  return false;
}

bool CM3::IsItemIdle(const CM3Item* item) const {
  if (CM3Item::GetType(item) != CM3Item::Standart) return false;
  if (item->swapping || item->marked || item->appearing || item->delay > 0) return false;
  // The cell is found through the item's own column and row, so these must be up to date for the
  // answer to hold.
  const CM3Cell* cell = CellAt(item->column, item->row);
  if (!cell) return false;
  return !cell->forming && !cell->itemFogCovered && !cell->HasStandingBlackFog() && !cell->HasStandingToggleSpace();
}

void CM3::Update(double dt) {
  // The dialogs that closed since the last update have returned from it.
  dialogs.closing.clear();
  dialogs.closingHints.clear();
  if (gameDialog) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", collectedCoins, totalCoins);
    gameDialog->SetElementText(15, text);
  }
  if (moves > 0 && !flow.resultShown && !flow.ended && !IsPlayBlocked()) {
    PokeRandomZhuk(dt);
    SpawnTimedBonus(dt);
  }
  if (CannotBeShown() && !leavingUnplayable) {
    // The game dialog's end sends the finish notice (CM3::OnMessage).
    leavingUnplayable = true;
    if (gameDialog) {
      gameDialog->FadeOut(-1);
    } else if (owner) {
      owner->OnMessage(MSG_M3_DONE, nullptr);  // the owner deletes the board here
      // The board may no longer exist after the notice, so nothing below may run, not even a read
      // of a member.
      return;
    }
  }
  if (fire.phase == M3FirePhase::FrozenCoin) fire.phase = M3FirePhase::NoFrozenCoin;
  if (fade.boardState == M3BoardFade::FadingOut) {
    fade.board -= dt;
    if (fade.board < 0) fade.boardState = M3BoardFade::Hidden, fade.board = 0;
  } else if (fade.boardState == M3BoardFade::FadingIn) {
    fade.board += dt;
    if (fade.board > 1) fade.boardState = M3BoardFade::Shown, fade.board = 1;
  }
  // Wider than IsPlayBlocked: the result dialogs and the options also set this flag, though they
  // do not hold back the steps below that test IsPlayBlocked.
  dialogOpen = IsPlayBlocked() || dialogs.complete || dialogs.failed || dialogs.optionsOpen;

  if (levelLoaded) {
    movedThisFrame = false;
    flyInThisFrame = false;

    // A frozen coin's update puts the fire phase back to 0 while one exists.
    if (fire.phase == M3FirePhase::FrozenCoin) fire.phase = M3FirePhase::NoFrozenCoin;
    bombPulse.groupsSeen = bombPulse.lastSeen = 0;
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        if (!c) continue;
        c->Update(dt);
        // The bomb groups on the board, counted as they change along the walk.
        int group = c->bombSpace.active && c->bombSpace.group < 3 ? c->bombSpace.group : 0;
        if (!group && c->GetItemType() == CM3Item::BombButton) group = services->BombButtonGroup(c->item.get());
        // Counts changes of group, not distinct groups: buttons met as 1, 1, 2, 1 make three
        // changes, which the cap holds at 2. `lastSeen` ends as the last group met.
        if (group != 0 && group != bombPulse.lastSeen) {
          bombPulse.groupsSeen = std::min(2, bombPulse.groupsSeen + 1);
          bombPulse.lastSeen = group;
        }
      }
    // Must follow the whole cell walk: only then does a phase still at NoFrozenCoin prove that no
    // frozen coin was updated in this frame.
    if (fire.phase == M3FirePhase::NoFrozenCoin && !services->AnyTrunkOpening()) FadeOutFireSources();

    ResolveMatches();
    FillEmptyCells(dt);

    // Walks by index and reads the size anew each time, so the list may grow during an item's
    // update. After an erase the index stays: with A, B, C and B done at 1, C moves to 1 and is
    // updated next.
    for (size_t i = 0; i < removingList.size();) {
      CM3Item* item = removingList[i].get();
      item->Update(dt);
      if (item->done) {
        // Off the list, then deleted as `spent` goes.
        std::unique_ptr<CM3Item> spent = std::move(removingList[i]);
        removingList.erase(removingList.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }

    UpdateEffects(dt);

    // The level clock: it starts with the first move or fired bonus and
    // stands while a window covers the board.
    if ((moves > 0 || bonusActivations > 0) && !flow.resultShown && !flow.ended && !dialogs.menu && !IsPlayBlocked()) {
      flow.levelTime += dt;
      services->AddTimeInLevel(dt);
    }
    if (!IsPlayBlocked()) {
      UpdateLevelState(dt);
      CheckMovesAndShuffle(dt);
    }

    if (intro.running) {
      intro.time += dt;
      if (intro.time > 0.5 && !intro.soundPlayed) {
        intro.soundPlayed = true;
        services->PlaySample("drop_figures.ogg");
      }
      // The time is held at 1.0 while a skip or complete dialog is open, so the intro ends, and
      // the music starts, only once that dialog has gone.
      if (intro.time >= 1.0) {
        intro.time = 1.0;
        if (!dialogs.skip && !dialogs.complete) {
          intro.running = false;
          services->SetMusic(2, 1500);
          intro.restart = false;
        }
      }
    }

    hints->Update(dt);
    UpdateBombPulse(dt);
    UpdateLimitsDisplay();

    if (scatter.running) {
      scatter.time = std::min(1.0, scatter.time + dt);
      // Without `restart` the scatter simply rests at 1.0. With it, the level is set up again, and
      // the intro is marked as a restart only afterwards, so that the tiles and walls stay at full
      // strength.
      if (scatter.time >= 1.0 && scatter.restart) {
        InitLevel(levelNumber);
        intro.restart = true;
      }
    }
  }

  // Tested every frame once the time is reached, so the open dialog and the declined flag are what
  // keep the offer from being made again and again.
  if (!hint && !dialogs.helpOpen && !dialogs.skip && !dialogs.complete && !flow.skipOfferUsed &&
      services->TimeInLevel() > 1200)  // twenty minutes in the level
    OfferSkip();
  UpdateTally(dt);
}

// Cycles through Waiting for 5 s, Rising for 0.2 s (the timer gains 5 per second up to 1) and
// Falling for 1 s. With no group on the board the glow is 0, but state and timer stay put and go
// on from there when a group returns.
void CM3::UpdateBombPulse(double dt) {
  BombPulse& p = bombPulse;
  if (p.groupsSeen == 0) {
    p.value = 0;
    return;
  }
  if (p.state == BombPulse::Waiting) {
    p.timer += dt;
    p.value = 0;
    if (p.timer > 5.0) {
      p.state = BombPulse::Rising;
      p.timer = 0;
      // Two groups take turns; a single one pulses every time.
      p.group = p.group == 0 || p.groupsSeen == 1 ? p.lastSeen : 3 - p.group;
      for (int y = 0; y < kM3Rows; ++y)
        for (int x = 0; x < kM3Columns; ++x)
          if (CM3Cell* c = cells[M3Index(x, y)].get())
            if (c->GetItemType() == CM3Item::BombBombButton && services->BombGroup(c->item.get()) == p.group)
              services->StartBombPulse(c->item.get(), quarn->Random_Float(0.2f, 0.7f));
    }
    return;
  }
  if (p.state == BombPulse::Rising) {
    p.timer += 5 * dt;
    if (p.timer >= 1.0) p.timer = 1.0, p.state = BombPulse::Falling;
  } else {
    p.timer -= dt;
    if (p.timer <= 0) p.timer = 0, p.state = BombPulse::Waiting;
  }
  // Outside Waiting the timer is itself the glow, which is why it is reset to 0 before Rising and
  // clamped to 0 to 1.
  p.value = p.timer;
}

void CM3::Render() {
  RenderDim();
  if (!levelLoaded) return;
  for (int layer = 0; layer <= 36; ++layer) RenderLayer(layer);
}

void CM3::RenderLayer(int layer) {
  // Comes before the returns below, so effects are drawn on every layer, under the board on 8 and
  // alone on 31 and 35.
  RenderEffects(layer);
  if (layer == 8) {
    RenderBoard(1.0);
    return;
  }
  if (layer == 26 || layer == 30 || layer == 33) {
    // A removing bonus draws its layer 26 on all three.
    for (const std::unique_ptr<CM3Item>& item : removingList) {
      if (item->kind == CM3Item::Bonus)
        item->Render(26);
      else if (layer != 33)
        item->Render(layer);
    }
    return;
  }
  if (layer == 31 || layer == 35) return;  // debris; flights and flying creatures
  if (layer == 28) {
    // Cleared first so that the phase is 0 when no toggle button is left, and found before the
    // cells draw this layer below.
    toggleGemPhase = 0;
    bool found = false;
    for (int x = kM3Columns - 1; x >= 0 && !found; --x)
      for (int y = 0; y < kM3Rows && !found; ++y)
        if (const CM3Cell* c = cells[M3Index(x, y)].get(); c && c->GetItemType() == CM3Item::ToggleButton) {
          toggleGemPhase = services->TogglePulsePhase(c->item.get());
          found = true;
        }
  }
  const bool items = IsItemLayer(layer);
  for (const std::unique_ptr<CM3Cell>& c : cells) {
    if (!c) continue;
    c->Render(layer);
    if (!items) continue;
    // Both under-pictures of a cell are drawn before either of its items, so the arriving item's
    // underlay cannot cover the item already there.
    if (layer == 13) {
      if (c->item) c->item->RenderUnder(layer);
      if (c->incoming) c->incoming->RenderUnder(layer);
    }
    if (c->item) c->item->Render(layer);
    if (c->incoming) c->incoming->Render(layer);
  }
}

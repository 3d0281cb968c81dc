// One lab run: the level started, each frame's input fed in, and the outcome gathered for the output.
#include "tools/m3lab/lab_run.h"

#include <cmath>
#include <cstdio>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"
#include "tools/m3lab/lab_bot.h"

namespace {
// How long "settle" waits at most for the board to come to rest.
constexpr double kSettleSeconds = 60;
// Where the lab presses to close a hint bubble: the middle of the screen. A
// bubble that waits for a click takes a press anywhere, and the board takes
// none while a bubble is open.
constexpr double kHintPressX = 512, kHintPressY = 384;

bool ItemMoving(const CM3Item* it) {
  if (!it) return false;
  if (it->falling || it->swapping || it->swappingBack || it->marked || it->appearing || it->bouncing ||
      it->delay > 0)
    return true;
  if (it->kind == CM3Item::Standart) {
    const auto* f = static_cast<const CM3StandartItem*>(it);
    if (f->flyingIn) return true;
  }
  return false;
}

}  // namespace

LabRun::LabRun(const LabOptions& options)
    : options_(options), services_(options.mode, options.hints) {
  board_.services = &services_;
  log_ = LabLogHeader(options_);
}

LabRun::~LabRun() = default;

bool LabRun::Start(std::string* error) {
  board_.Start(nullptr);
  Quarn_SRand(1);
  quarn->Random_Seed(options_.seed);
  board_.InitLevel(options_.level);
  bool anyCell = false;
  for (const std::unique_ptr<CM3Cell>& c : board_.cells) anyCell = anyCell || c;
  // A level file that cannot be played leaves the board unloaded too.
  if (!board_.levelLoaded && !board_.levelFileFailed) {
    *error = "the level table \"level\\levels.xml\" is missing or has no match-3 entry " +
             std::to_string(options_.level);
    return false;
  }
  if (board_.levelFileFailed || !anyCell) {
    char name[32];
    std::snprintf(name, sizeof name, "level\\%03d.xml", board_.fileNumber);
    *error = "match-3 level " + std::to_string(options_.level) + ": its file \"" + name +
             "\" is missing, unreadable or has no cell";
    return false;
  }
  if (options_.seen) census_.Take(board_);
  return true;
}

std::int64_t LabRun::FramesFor(double seconds) const {
  return static_cast<std::int64_t>(std::llround(seconds / options_.dt));
}

CPicturesSet* LabRun::HintSet() { return board_.hint ? board_.hint->set.get() : nullptr; }

void LabRun::Step() {
  for (const LabInput& e : pending_) {
    log_ += LabLogLine(e);
    // As in the game's window, the open hint bubble sees the event first
    // (it answers only while it is the top set, fully shown); the board
    // ignores presses while a bubble is open.
    if (CPicturesSet* set = HintSet()) {
      if (e.kind == LabInput::Down) set->OnMouseDown(e.x, e.y);
      else if (e.kind == LabInput::Up) set->OnMouseUp(e.x, e.y);
      else set->OnMouseMove(e.x, e.y);
    }
    if (e.kind == LabInput::Down) board_.OnMouseDown(e.x, e.y);
    else if (e.kind == LabInput::Up) board_.OnMouseUp(e.x, e.y);
    else board_.OnMouseMove(e.x, e.y);
  }
  pending_.clear();
  board_.Update(options_.dt);
  // The bubble's fades and clock, which the game's window runs every frame;
  // once it has faded out it tells the board, which lets go of it (the
  // last thing its update does) and deletes it at its next update.
  if (CPicturesSet* set = HintSet()) set->Update(static_cast<float>(options_.dt), true);
  if (options_.seen) census_.Take(board_);
  if (board_.hint && board_.hint.get() != lastHint_) hintsOpened_.push_back(board_.hint->fileName);
  lastHint_ = board_.hint.get();
  ++frames_;
}

bool LabRun::HintWaitsForClick() {
  // A bubble of kind 0 closes on a press once it is fully shown, on top,
  // and past its first second; the others go by themselves.
  CPicturesSet* set = HintSet();
  return set && board_.hint->kind == 0 && set->fadeLevel == 1.0 && set->runClock > 1.0 && !g_PicturesSets.empty() &&
         g_PicturesSets.back() == set;
}

void LabRun::CloseHint() {
  pending_.push_back({frames_, LabInput::Down, kHintPressX, kHintPressY});
  pending_.push_back({frames_, LabInput::Up, kHintPressX, kHintPressY});
  Step();
}

void LabRun::Input(LabInput::Kind kind, int x, int y) {
  // The middle of the cell, as a player would press it.
  double px = 0, py = 0;
  board_.CellToScreen(x, y, &px, &py);
  pending_.push_back({frames_, kind, px + board_.CellW / 2, py + board_.CellH / 2});
}

bool LabRun::AtRest() { return LabBoardAtRest(board_); }

bool LabBoardAtRest(CM3& board_) {
  const CM3& b = board_;
  if (!b.levelLoaded || b.intro.running || b.scatter.running || !b.IsInputAllowed()) return false;
  // dialogOpen is what the board's presses test: it is taken in the board's
  // update, so in the frame after a bubble has closed it still says open.
  if (b.IsPlayBlocked() || b.dialogOpen || b.dialogs.complete || b.dialogs.failed || b.dialogs.optionsOpen)
    return false;
  if (!b.removingList.empty() || !b.projectiles.empty()) return false;
  for (const std::unique_ptr<CM3Cell>& c : b.cells) {
    if (!c) continue;
    if (c->incoming || c->forming || c->formingFlash > 0 || c->hitEffect || c->pendingBonus ||
        c->pendingFreshFigure || c->refillDelay > 0 || c->IsLocked() || c->iceForming || ItemMoving(c->item.get()))
      return false;
  }
  M3Snapshot snap;
  board_.SnapshotItems(snap);
  return board_.FindMatches(snap, nullptr) == 0;
}

void LabRun::Settle() {
  const std::int64_t end = frames_ + FramesFor(kSettleSeconds);
  while (frames_ < end && !AtRest()) {
    if (HintWaitsForClick()) CloseHint();
    else Step();
  }
}

void LabRun::Wait(double seconds) {
  for (std::int64_t n = FramesFor(seconds); n > 0; --n) Step();
}

void LabRun::Click(int x, int y) {
  Input(LabInput::Down, x, y);
  Input(LabInput::Up, x, y);
  Step();
}

void LabRun::Swap(int x1, int y1, int x2, int y2) {
  Click(x1, y1);
  Click(x2, y2);
}

void LabRun::RunBot() {
  if (options_.bot == LabBot::Off) return;
  LabPicker picker(options_.bot, options_.botSeed);
  const std::int64_t end = FramesFor(options_.maxSeconds);
  int botMoves = 0;
  while (frames_ < end && !board_.flow.resultShown) {
    // A player reads a bubble and clicks it away; one who has stopped
    // playing (--bot none, or out of moves) leaves it open.
    if (options_.bot != LabBot::None && botMoves < options_.maxMoves && HintWaitsForClick()) {
      CloseHint();
      continue;
    }
    if (options_.bot != LabBot::None && botMoves < options_.maxMoves && AtRest()) {
      std::vector<LabMove> moves = LabPossibleMoves(board_);
      int i = picker.Pick(moves);
      if (i >= 0) {
        const LabMove& m = moves[static_cast<size_t>(i)];
        Swap(m.x1, m.y1, m.x2, m.y2);
        ++botMoves;
        continue;
      }
    }
    Step();
  }
}

void LabRun::Replay(const LabLog& log) {
  std::int64_t end = log.frames;
  if (end < 0) end = log.events.empty() ? 0 : log.events.back().frame + 1;
  size_t next = 0;
  while (frames_ < end) {
    while (next < log.events.size() && log.events[next].frame == frames_) pending_.push_back(log.events[next++]);
    Step();
  }
}

void LabRun::Play(const LabLog* replay) {
  if (replay) {
    Replay(*replay);
    return;
  }
  for (const LabCommand& c : options_.script) {
    switch (c.kind) {
      case LabCommand::Settle: Settle(); break;
      case LabCommand::Wait: Wait(c.seconds); break;
      case LabCommand::Swap: Swap(c.x1, c.y1, c.x2, c.y2); break;
      case LabCommand::Click: Click(c.x1, c.y1); break;
    }
  }
  RunBot();
}

LabOutcome LabRun::Outcome() {
  LabOutcome o;
  o.level = options_.level;
  o.seed = options_.seed;
  o.result = !board_.flow.resultShown ? "running" : board_.flow.won ? "won" : "lost";
  o.frames = frames_;
  o.gameSeconds = static_cast<double>(frames_) * options_.dt;
  o.moves = board_.moves;
  o.draws = Quarn_RandomDraws();
  o.rngState = Quarn_RandomState();
  o.boardHash = LabBoardHash(board_);
  o.sounds = services_.sounds;
  o.withHints = options_.hints;
  o.hints = hintsOpened_;
  o.withSeen = options_.seen;
  if (o.withSeen) o.seen = census_.most;
  o.withBoard = options_.board;
  if (o.withBoard) o.board = LabBoardRows(board_);
  const bool request = board_.wallHintRequest;
  board_.wallHintRequest = false;
  o.possibleMoves = board_.CountPossibleMoves();
  board_.wallHintRequest = request;
  return o;
}

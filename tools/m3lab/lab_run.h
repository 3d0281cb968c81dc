// LabRun: one level played on the real board, frame by frame, with the
// input a player would give: a script, a bot, or a log fed back.
//
//   LabEngine engine;  engine.Open(dir, &error);
//   LabRun run(options);
//   if (!run.Start(&error)) ...          // the level could not be read
//   run.Play();                          // script then bot, or the replay
//   LabOutcome out = run.Outcome();
//
// A frame is: the input events of that frame go to the board
// (CM3::OnMouseDown / OnMouseUp / OnMouseMove, in game coordinates, as the
// game host forwards them), then one CM3::Update with the frame time. The
// engine's generator is seeded right before CM3::InitLevel and the C
// library's rand is put back to its start state, so a run depends on its
// arguments only.
//
// The board is at rest when the level is loaded and its intro over, no
// scatter, shuffle or window is running, the board takes input, nothing is
// falling, swapping, being removed, flying, forming or exploding, no cell is
// waiting to be refilled or reserved (the board's own lock, CM3Cell::IsLocked:
// a reservation lasts only while what it waits for is under way), and no
// line is ready to go.
//
// With hints on, the open hint bubble gets the frame's input events before
// the board and is updated after it, as the game's window does; "settle"
// and the bot press a bubble that waits for a click closed (a press and a
// release in the middle of the screen, logged like any other input), as a
// player does, and go on.
//
// What it does NOT do: it never draws the board, never closes a dialog, and
// presses no dialog button; a run ends with the level's result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match3/m3.h"
#include "tools/m3lab/lab_census.h"
#include "tools/m3lab/lab_log.h"
#include "tools/m3lab/lab_options.h"
#include "tools/m3lab/lab_report.h"
#include "tools/m3lab/lab_services.h"

class CPicturesSet;

// The board waits for the player: no intro, scatter or dialog, nothing
// falling, forming, flying or held up, and no line left to resolve. The
// lab's runs and the game's play-through test ask it before each swap.
bool LabBoardAtRest(CM3& board);

class LabRun {
 public:
  explicit LabRun(const LabOptions& options);
  ~LabRun();
  LabRun(const LabRun&) = delete;
  LabRun& operator=(const LabRun&) = delete;

  // Starts the level; false with a reason when there is no such level or
  // its file gives no board.
  bool Start(std::string* error);
  // The script, then the bot; or, with a log, the log.
  void Play(const LabLog* replay = nullptr);

  // --- the pieces Play is made of ---
  void Step();
  void Input(LabInput::Kind kind, int x, int y);
  bool AtRest();
  void Settle();
  void Wait(double seconds);
  void Swap(int x1, int y1, int x2, int y2);
  void Click(int x, int y);
  void RunBot();
  void Replay(const LabLog& log);
  // A hint bubble is open that a press would close now.
  bool HintWaitsForClick();
  // Presses the bubble closed: one frame with a press and a release.
  void CloseHint();

  LabOutcome Outcome();
  // The input log of everything given so far (--record).
  std::string LogText() const { return log_ + LabLogFooter(frames_); }
  std::int64_t Frames() const { return frames_; }
  CM3& Board() { return board_; }
  LabServices& Services() { return services_; }

 private:
  std::int64_t FramesFor(double seconds) const;
  CPicturesSet* HintSet();  // the open hint bubble's set, or null
  LabOptions options_;
  LabServices services_;
  CM3 board_;
  std::int64_t frames_ = 0;
  std::vector<LabInput> pending_;  // this frame's events
  std::string log_;
  LabCensus census_;  // with --seen, taken after every frame
  const void* lastHint_ = nullptr;  // the bubble open after the last frame
  std::vector<std::string> hintsOpened_;  // with --hints on: each bubble's file, as it opened
};

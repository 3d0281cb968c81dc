// Fuzzes the match-3 level readers: any bytes as a level file, as the level
// table "level\levels.xml", as the board description and as the timed hints
// "Hints\checkpoints.xml". The board is then
// played for five seconds of board time, a swap tried whenever one would
// match, and drawn, as the level screen runs it; the level table is walked
// through fifty advances of a player and opens a level; the board with the
// description is drawn. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/profiles/profile_manager.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

// The board's own rules and items, without sound, boxes or windows.
struct QuietServices : CM3ItemServices {
  void PlaySample(const char*, double) override {}
  bool IsSamplePlaying(const char*) override { return false; }
  void StopSample(const char*) override {}
  void SetMusic(int, int) override {}
  void MessageBox(const char*, const char*) override {}
};

// The first swap of two neighbours that would make a line, tried.
void TryAMove(CM3& board) {
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      for (const auto& d : {std::pair{1, 0}, std::pair{0, 1}}) {
        const int x2 = x + d.first, y2 = y + d.second;
        if (!M3Inside(x2, y2) || !board.CanSwap(x, y, x2, y2) || !board.WouldSwapMatch(x, y, x2, y2)) continue;
        board.TrySwap(x, y, x2, y2);
        return;
      }
    }
  }
}

// Plays the board for `frames` frames of 1/64 s, trying a move every half
// second and drawing every `drawEvery` frames.
void Play(fuzz::World& world, int level, int frames, int drawEvery) {
  QuietServices services;
  CM3 board;
  board.services = &services;
  board.Start(nullptr);
  world.fq->Random_Seed(1);
  board.InitLevel(level);
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % 32 == 31) TryAMove(board);
    board.Update(1.0 / 64);
    if (frame % drawEvery == 0) {
      world.fq->quads.clear();
      board.Render();
    }
  }
}

void LevelFile(const std::string& text) {
  fuzz::World world;
  world.fq->files["level\\levels.xml"] = "<Levels><Level number=\"1\"/></Levels>";
  world.fq->files["level\\001.xml"] = text;
  Play(world, 1, 320, 40);
}

void LevelTable(const std::string& text) {
  fuzz::World world;
  world.fq->files["level\\levels.xml"] = text;
  CProfileManager profiles;
  profiles.LoadLevelList();
  profiles.fileLocked = true;  // never a file on disk
  profiles.SelectProfile(profiles.AddProfile("Fuzz", false));
  for (int i = 0; i < 50; ++i) {
    int file = 0;
    profiles.GetMatch3Level(&file);
    profiles.GetHogNumber();
    profiles.AdvanceLevel();
  }
  // The board reads the table too, for the file of its level.
  Play(world, 2, 1, 1);
}

void BoardDescription(const std::string& text) {
  fuzz::World world;
  world.fq->files["graph\\m3\\border\\board_def.xml"] = text;
  Play(world, 1, 4, 2);
}

// The timed hints of the level: the board reads them when the level starts
// and shows each when it is due.
void Checkpoints(const std::string& text) {
  fuzz::World world;
  world.fq->files["Hints\\checkpoints.xml"] = text;
  Play(world, 1, 96, 48);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  LevelFile(text);
  LevelTable(text);
  BoardDescription(text);
  Checkpoints(text);
  return 0;
}

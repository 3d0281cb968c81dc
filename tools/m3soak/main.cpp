// m3soak: plays the sample match-3 levels one after the other in one
// process with the level lab's random bot, until a number of bot moves has
// been made, and reports the memory in use at intervals, so that a slow leak
// or a cache that never stops growing shows as a rising line.
//
//   m3soak [--moves N] [--report-every K] [--level-moves M] [--data DIR]
//          [--max-growth-kb G]
//
// Each level is played by a fresh board (LabRun) with its own seed, in the
// three modes in turn (relaxed, timed, limited moves), for at most M bot
// moves (and four seconds of board time a move) or until it ends; then the
// next level of the table, starting over after the last. A report line, every K moves and at the end:
//
//   moves 5000 levels 31 rss_kb 81234 heap_kb 40321
//
// heap_kb is the memory the program holds from the allocator: under
// AddressSanitizer its own count of live bytes, else glibc's. The first
// report is taken after a whole round of the levels, once every picture the
// levels use is in the cache; with --max-growth-kb, a live heap at the end
// that is more than G kB above that first report fails the run (exit 1).
//
// What it does NOT do: no sound, no drawing, no profile; the outcome of the
// levels is not checked (m3lab's tests do that).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/m3lab/lab_engine.h"
#include "tools/m3lab/lab_options.h"
#include "tools/m3lab/lab_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(SOAK_ASAN)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

struct Options {
  long long moves = 100000;
  long long reportEvery = 5000;
  int levelMoves = 200;
  long long maxGrowthKb = -1;  // no check
  std::string dataDir;
};

bool ParseCount(const char* text, long long lo, long long* out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < lo) return false;
  *out = v;
  return true;
}

bool Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    long long n = 0;
    if (a == "--moves" && ParseCount(v, 1, &n)) o->moves = n;
    else if (a == "--report-every" && ParseCount(v, 1, &n)) o->reportEvery = n;
    else if (a == "--level-moves" && ParseCount(v, 1, &n) && n < 1000000) o->levelMoves = static_cast<int>(n);
    else if (a == "--max-growth-kb" && ParseCount(v, 0, &n)) o->maxGrowthKb = n;
    else if (a == "--data") o->dataDir = v;
    else return false;
  }
  return true;
}

long long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long HeapKb() {
#if defined(SOAK_ASAN)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<long long>((mi.uordblks + mi.hblkhd) / 1024);
#endif
}

long long g_lastReported = -1;

void Report(long long moves, int levels, long long heap) {
  std::printf("moves %lld levels %d rss_kb %lld heap_kb %lld\n", moves, levels, ResidentKb(), heap);
  std::fflush(stdout);
  g_lastReported = moves;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: m3soak [--moves N] [--report-every K] [--level-moves M] [--data DIR] [--max-growth-kb G]\n");
    return 2;
  }
  LabEngine engine;
  std::string error;
  if (!engine.Open(o.dataDir, &error)) {
    std::fprintf(stderr, "m3soak: %s\n", error.c_str());
    return 2;
  }
  const LabMode modes[] = {LabMode::Relaxed, LabMode::Timed, LabMode::Moves};
  long long moves = 0, nextReport = o.reportEvery;
  int played = 0, level = 1, levelsInTable = 0, idle = 0;
  long long firstHeap = -1;
  while (moves < o.moves) {
    LabOptions lab;
    lab.level = level;
    lab.seed = played + 1;
    lab.botSeed = static_cast<std::uint64_t>(played) + 1;
    lab.mode = modes[played % 3];
    lab.bot = LabBot::Random;
    lab.maxMoves = static_cast<int>(std::min<long long>(o.levelMoves, o.moves - moves));
    // A level that outlasts its moves (relaxed play with goals the bot
    // never reaches) ends a little after its last one.
    lab.maxSeconds = 4.0 * lab.maxMoves + 30;
    int made = 0;
    {
      LabRun run(lab);
      if (!run.Start(&error)) {
        if (level == 1) {
          std::fprintf(stderr, "m3soak: %s\n", error.c_str());
          return 2;
        }
        levelsInTable = level - 1;
        level = 1;
        continue;
      }
      run.Play();
      made = run.Outcome().moves;
    }
    ++played;
    ++level;
    moves += made;
    // A level the bot cannot move on must not keep the soak going for ever.
    idle = made > 0 ? 0 : idle + 1;
    if (idle > 100) {
      std::fprintf(stderr, "m3soak: a hundred levels in a row without a move\n");
      return 2;
    }
    if (firstHeap < 0 && levelsInTable > 0 && played >= levelsInTable) {
      firstHeap = HeapKb();
      Report(moves, played, firstHeap);
    }
    if (moves >= nextReport) {
      Report(moves, played, HeapKb());
      while (nextReport <= moves) nextReport += o.reportEvery;
    }
  }
  const long long lastHeap = HeapKb();
  if (g_lastReported != moves) Report(moves, played, lastHeap);
  if (firstHeap >= 0) {
    std::printf("heap growth since the first round: %lld kB\n", lastHeap - firstHeap);
    if (o.maxGrowthKb >= 0 && lastHeap - firstHeap > o.maxGrowthKb) {
      std::fprintf(stderr, "m3soak: the heap grew by %lld kB, more than %lld kB\n", lastHeap - firstHeap,
                   o.maxGrowthKb);
      return 1;
    }
  }
  return 0;
}

// The board's hints: the checkpoints read from "Hints\checkpoints.xml", when
// each is shown, repeated, chained or given up, the holes its bubble cuts,
// the tutorial's situations with their profile bits, the tutorial's coin
// hint, the torches' announcement and the pointing bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/message.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3_hints.h"
#include "tests/match3/m3_test_support.h"

namespace {

// A power of two, so adding it up in a double has no rounding error: 64 frames make exactly 1.0.
// The tests that compare timers and due times with == rely on this.
constexpr double kFrame = 1.0 / 64;

// A tiny level and its hints. Each bubble file is one full-screen dimming
// picture (element 1) of its own, filled before the test so a hole shows.
class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* bubble : {"a", "b", "c", "wall", "torch"}) {
      // The backslashes are part of the names under which the files are registered, so lookups
      // such as PixelAt must spell a picture the same way.
      const std::string picture = std::string("graph\\hints\\") + bubble + ".png";
      b.fq->AddTexture(picture, 1024, 768);
      b.fq->AddFile(std::string("Hints\\") + bubble + ".xml",
                    "<ElementsList><Texture id=\"1\" fname=\"" + picture + "\" x=\"0\" y=\"0\"/></ElementsList>");
    }
    b.fq->AddTexture("graph\\hints\\pointer.png", 300, 100);
    b.fq->AddTexture("graph\\hints\\shade.png", 1024, 768);
    std::string positioning = R"(<ElementsList><Texture id="1" fname="graph\hints\shade.png"/>)"
                              R"(<Texture id="2" fname="graph\hints\pointer.png"/>)";
    // Elements 3 to 6 are the bubble's frames and 10 to 15 its texts. They start at alpha 0, so
    // one found at alpha 1 was raised by the call under test.
    for (int id = 3; id <= 6; ++id)
      positioning += "<Texture id=\"" + std::to_string(id) + R"(" fname="graph\hints\pointer.png" alpha="0"/>)";
    for (int id = 10; id <= 15; ++id)
      positioning += "<Texture id=\"" + std::to_string(id) + R"(" fname="graph\hints\pointer.png" alpha="0"/>)";
    b.fq->AddFile("Hints\\positioning.xml", positioning + "</ElementsList>");
    b.fq->AddFile("Hints\\through_the_wall.xml", "<ElementsList><Texture fname=\"graph\\hints\\wall.png\"/></ElementsList>");
    b.fq->AddFile("Hints\\torches_disappears_as_soon.xml",
                  "<ElementsList><Texture fname=\"graph\\hints\\torch.png\"/></ElementsList>");
  }

  // Level file `file` of the table's first entry, with these checkpoints.
  void LoadLevel(const std::vector<std::string>& rows, const CellExtras& extras, const std::string& checkpoints,
                 int file = 1) {
    // The table has one entry, so InitLevel(1) opens whatever file number the test asks for. With
    // "%03d", 1 gives "level\001.xml", 107 gives "level\107.xml" and -1, the tutorial, gives
    // "level\-01.xml". The same number selects the Level elements in checkpoints.xml.
    b.fq->AddFile("level\\levels.xml", "<Levels><Level number=\"" + std::to_string(file) + "\"/></Levels>");
    b.fq->AddFile("Hints\\checkpoints.xml", checkpoints);
    char name[32];
    std::snprintf(name, sizeof name, "level\\%03d.xml", file);
    // Cells whose extras make an item hold no figure.
    std::vector<std::string> drawn = rows;
    // The keys are (column, row) while the rows are indexed by row first: an extra at {2, 1}
    // blanks drawn[1][2].
    for (const auto& [pos, attrs] : extras)
      for (const char* item : {"Coin=", "Key=", "Kaplja="})
        if (attrs.find(item) != std::string::npos) drawn[pos.second][pos.first] = '.';
    b.fq->AddFile(name, LevelXml(drawn, extras));
    b.board.InitLevel(1);
    b.Settle();
    // Checkpoints wait for the intro, so it is put at its end here. A test that needs the intro
    // sets the time back after this call.
    b.board.intro.time = 1.0;
    // The dimming pictures, loaded into the cache now and filled dark.
    for (const char* picture : {"graph\\hints\\a.png", "graph\\hints\\shade.png"}) {
      // A failed ASSERT leaves only this helper, not the test that called it. The fill must come
      // after the load, because Pixels finds a picture among the textures that already exist.
      ASSERT_NE(b.cache.GetTexture(picture), nullptr);
      for (std::uint32_t& p : Pixels(picture)) p = 0xFF000000u;
    }
  }

  // Returns the texture's own pixel storage, sized to width times height, so writing through the
  // reference changes what a bubble draws and what PixelAt reads. An unknown name gives a shared
  // empty vector, which makes a fill loop do nothing.
  std::vector<std::uint32_t>& Pixels(const std::string& picture) {
    for (auto& [handle, t] : b.fq->textures)
      if (t.name == picture) {
        t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
        return t.pixels;
      }
    static std::vector<std::uint32_t> none;
    return none;
  }
  std::uint32_t PixelAt(const std::string& picture, int x, int y) {
    // 1024 is the row length of the full-screen pictures from SetUp. The picture must be loaded
    // and the point must lie inside it, as nothing is checked here.
    return Pixels(picture)[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  }

  // Runs the hints (only) for `seconds`; returns the bubble file opened, if any.
  std::string RunHints(double seconds) {
    // Stops at the first bubble, so the hint timer stays at the moment of showing. The frame count
    // is rounded up: 0.9 s runs 58 updates, or 0.90625 s. The small epsilon keeps a whole number
    // of frames from gaining one more. With a bubble already open no update runs and its file name
    // is returned.
    for (double t = 0; t < seconds - 1e-9 && !b.board.hint; t += kFrame) b.board.hints->Update(kFrame);
    return b.board.hint ? b.board.hint->fileName : "";
  }
  // The bubble's end, as its set reports it.
  void CloseBubble() { b.board.OnMessage(MSG_HINT_CLOSED, nullptr); }
  double CellX(int x) {
    double sx, sy;
    // Row 0 serves for any column, as only the x coordinate is kept. CellY does the same with
    // column 0.
    b.board.CellToScreen(x, 0, &sx, &sy);
    return sx;
  }
  double CellY(int y) {
    double sx, sy;
    b.board.CellToScreen(0, y, &sx, &sy);
    return sy;
  }
  bool Logged(const std::string& text) {
    // Matches part of a line, so a test can leave out whatever the logger puts around the text.
    return std::any_of(b.fq->log.begin(), b.fq->log.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // The test framework builds a new fixture for each test, so profile bits, log and files start
  // afresh there. Within one test, repeated LoadLevel calls share this board, and its service
  // settings have to be put back by hand.
  M3Board b;
};

// Five columns by four rows, each row shifted by one letter. No two neighbours in a row or column
// are alike, so no line is ready to collapse and the cells named by the checkpoints keep their
// figures.
const std::vector<std::string> kRows = {"ABCDA", "BCDAB", "CDABC", "DABCD"};

TEST_F(HintTest, CheckpointsOfTheLevelFileAreReadInOrderWithTheirCells) {
  // Longer than a checkpoint keeps of a file name: of these 150 characters 99 remain, as checked
  // below.
  const std::string longName(150, 'x');
  // The Level for file 2 must be skipped, and the two for file 1 are joined into one list. The
  // first checkpoint gets four references from the 2 by 2 cell range, one from Item and one from
  // Zhuk. The unknown element Other adds none, which makes six.
  LoadLevel(kRows, {},
            R"(<Checkpoints><Level xml="2"><Checkpoint Num="9" fname="Hints\c.xml"/></Level>)"
            R"(<Level xml="1"><Checkpoint Num="1" TimeFromStart="4" RepeatingPeriod="6" NeedAll="1" HintMask="1")"
            R"( NumToStart="3" HelpPageAfterHint="5" fname="Hints\a.xml">)"
            R"(<Cell x="1-2" y="0-1"/><Item x="3" y="2" OnChange="1"/><Zhuk x="0" y="0"/><Other x="1" y="1"/>)"
            R"(</Checkpoint></Level>)"
            R"(<Level xml="1"><Checkpoint Num="2" fname=")" +
                longName + R"("><Cell x="17-40" y="0"/></Checkpoint></Level></Checkpoints>)");
  const auto& cps = b.board.hints->checkpoints;
  ASSERT_EQ(cps.size(), 2u) << "every Level of the file's number, in order";
  const CM3Checkpoint& c = cps[0];
  EXPECT_EQ(c.Num, 1);
  EXPECT_EQ(c.TimeFromStart, 4);
  // The due time starts as TimeFromStart even though this checkpoint is chained by NumToStart.
  // Showing a repeating hint, or the hint a chained one waits for, moves it later.
  EXPECT_EQ(c.nextDue, 4);
  EXPECT_EQ(c.RepeatingPeriod, 6);
  EXPECT_EQ(c.NeedAll, 1);
  EXPECT_EQ(c.HintMask, 1);
  EXPECT_EQ(c.NumToStart, 3);
  EXPECT_EQ(c.HelpPageAfterHint, 5);
  EXPECT_EQ(c.fname, "Hints\\a.xml");
  ASSERT_EQ(c.references.size(), 6u);
  const int cells[4][2] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}};  // x outer, y inner
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(c.references[i].isCell);
    EXPECT_EQ(c.references[i].column, cells[i][0]);
    EXPECT_EQ(c.references[i].row, cells[i][1]);
  }
  EXPECT_TRUE(c.references[4].isItem);
  EXPECT_EQ(c.references[4].onChange, 1);
  EXPECT_EQ(c.references[4].id, b.ItemAt(3, 2)->serial) << "ids are taken once the items exist";
  EXPECT_TRUE(c.references[5].isZhuk);
  EXPECT_EQ(c.references[5].id, -1) << "no Zhuk there";
  EXPECT_EQ(cps[1].fname.size(), 99u);
  // Of columns 17 to 40 just 17 and 18 are kept, since the board is 19 columns wide.
  EXPECT_EQ(cps[1].references.size(), 2u) << "cells off the board are left out";
  EXPECT_TRUE(Logged("names cells off the board"));

  // With hints off nothing is read.
  b.services.hintsOff = true;
  // Called directly, not through LoadLevel: the checkpoints file of the first load is still there,
  // so an empty list can come only from the switch.
  b.board.InitLevel(1);
  EXPECT_TRUE(b.board.hints->checkpoints.empty());
  EXPECT_FALSE(b.board.hints->idsReady);
}

TEST_F(HintTest, ATimedHintShowsAtItsTimeCutsItsHolesAndAChainedOneFollows) {
  // The first shines a light on two cells; the second, chained to it, comes
  // two seconds after it was shown, naming the help page to open next.
  LoadLevel(kRows, {},
            R"(<Checkpoints><Level xml="1">)"
            R"(<Checkpoint Num="1" TimeFromStart="1" HintMask="1" fname="Hints\a.xml"><Cell x="1" y="1-2"/></Checkpoint>)"
            R"(<Checkpoint Num="2" TimeFromStart="2" NumToStart="1" HelpPageAfterHint="4" fname="Hints\b.xml"/>)"
            R"(</Level></Checkpoints>)");
  // Not during the intro, nor in a frame where the board moved.
  b.board.intro.time = 0.5;
  EXPECT_EQ(RunHints(3), "");
  b.board.intro.time = 1.0;
  // The time below must count from zero, whatever the three seconds above did to the timer.
  b.board.hints->hintTimer = 0;
  EXPECT_EQ(RunHints(0.9), "");
  // The first run ended at 58 frames. Six more bring the timer to 64 frames, exactly 1, which is
  // the value in the log line.
  EXPECT_EQ(RunHints(0.2), "Hints\\a.xml");
  EXPECT_TRUE(Logged("hint timer=1 show hint 1 (Hints\\a.xml)"));
  EXPECT_TRUE(Logged("hint timer=1 Hint 1 disabled after display"));
  // Holes over both cells, 9 pixels around them.
  const int x = static_cast<int>(CellX(1)), y1 = static_cast<int>(CellY(1)), y2 = static_cast<int>(CellY(2));
  // Zero is a fully transparent pixel, and the opaque black of LoadLevel means untouched. The hole
  // runs from x - 9 to x + 74, so x - 10 and x + 75 are the first dark pixels on either side.
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", x + 30, y1 + 30), 0u);
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", x - 9, y2 + 74), 0u);
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", x - 10, y1 + 30), 0xFF000000u);
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", x + 75, y1 + 30), 0xFF000000u);
  // While the bubble is open the hint timer stands.
  const double held = b.board.hints->hintTimer;
  // A whole second passes in one step. If it counted, the time a player spends reading would use
  // up the delay of the chained hint.
  b.board.hints->Update(1.0);
  EXPECT_EQ(b.board.hints->hintTimer, held);
  // Closed: the picture is whole again, for whoever shows it next.
  CloseBubble();
  EXPECT_EQ(b.board.hint, nullptr);
  // The hole is cut into the cached texture itself, so without this restoring the next bubble with
  // the same picture would show old holes.
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", x + 30, y1 + 30), 0xFF000000u);

  // The timer resumes at 1. After 116 updates it stands at 2.8125, still short of 3, and 12 more
  // reach it.
  EXPECT_EQ(RunHints(1.8), "");
  EXPECT_EQ(RunHints(0.3), "Hints\\b.xml") << "2 s after the first was shown at 1 s";
  // The page number is held here while the bubble is open and is passed on to helpAfterHint when
  // it closes.
  EXPECT_EQ(b.board.dialogs.hintHelpPage, 4);
  CloseBubble();
  EXPECT_EQ(b.board.dialogs.helpAfterHint, 4) << "the help button opens that page next";
}

TEST_F(HintTest, WhenCheckpointsWaitShowOrGiveUp) {
  // Each case is tried as loaded and again with its change. Unwatched references must still be
  // usable, and if none is left the checkpoint is given up. Watched ones (OnChange) work the other
  // way round: the hint waits until the item has gone or has another serial. With NeedAll, one
  // remaining unwatched item is enough, but all watched ones must be gone, so deleting one of two
  // leaves that hint waiting.
  struct Case {
    const char* name;
    std::string refs;  // inside the checkpoint
    int needAll;
    std::function<void(M3Board&)> change;  // done after 3 s of waiting
    bool shownBefore, shownAfter, givenUp;
  } cases[] = {
      {"no references: a plain timed hint", "", 0, nullptr, true, true, false},
      {"no references, all needed", "", 1, nullptr, true, true, false},
      {"an item that is there", R"(<Item x="1" y="1"/>)", 0, nullptr, true, true, false},
      {"a watched item waits until it is gone", R"(<Item x="1" y="1" OnChange="1"/>)", 0,
       [](M3Board& m) { m.Cell(1, 1)->DeleteItem(false); }, false, true, false},
      {"or until it changed kind", R"(<Item x="1" y="1" OnChange="1"/>)", 0,
       [](M3Board& m) { m.ItemAt(1, 1)->serial += 10000; }, false, true, false},
      {"an item that is not there cannot be used", R"(<Item x="1" y="1"/>)", 0,
       [](M3Board& m) { m.Cell(1, 1)->DeleteItem(false); }, true, false, true},
      {"a cell not hit yet", R"(<Cell x="2" y="2"/>)", 0, nullptr, true, true, false},
      {"a cell already hit is no lesson", R"(<Cell x="2" y="2"/>)", 0,
       [](M3Board& m) { m.Cell(2, 2)->hitMark = true; }, true, false, true},
      {"all needed: any item there", R"(<Item x="1" y="1"/><Item x="2" y="2"/>)", 1,
       [](M3Board& m) { m.Cell(1, 1)->DeleteItem(false); }, true, true, false},
      {"all needed and watched: every one gone", R"(<Item x="1" y="1" OnChange="1"/><Item x="2" y="2" OnChange="1"/>)",
       1, [](M3Board& m) { m.Cell(1, 1)->DeleteItem(false); }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool changeFirst : {false, true}) {
      M3Board& m = b;
      LoadLevel(kRows, {},
                "<Checkpoints><Level xml=\"1\"><Checkpoint Num=\"1\" TimeFromStart=\"5\" NeedAll=\"" +
                    std::to_string(c.needAll) + "\" fname=\"Hints\\c.xml\">" + c.refs +
                    "</Checkpoint></Level></Checkpoints>");
      // Made right after loading and before the hints run, so the changed board is what the
      // checkpoint finds when it falls due at 5 s.
      if (changeFirst && c.change) c.change(m);
      // Without a change the second pass would only repeat the first.
      if (changeFirst && !c.change) continue;
      const bool want = changeFirst ? c.shownAfter : c.shownBefore;
      EXPECT_EQ(RunHints(6) == "Hints\\c.xml", want) << (changeFirst ? "changed" : "as loaded");
      if (changeFirst) {
        // A hint without a repeat is also disabled once shown, so both outcomes set the flag. In
        // the last case it must stay clear: the checkpoint was neither shown nor given up and can
        // still come later.
        EXPECT_EQ(m.board.hints->checkpoints[0].disabled, c.givenUp || want);
      }
      if (changeFirst && c.givenUp) {
        EXPECT_TRUE(Logged("Hint 1 disabled: cannot use"));
      }
      // An open bubble would make the next RunHints return at once with the old file name.
      m.board.CloseHint();
    }
  }
}

TEST_F(HintTest, RepeatsSilentOnesAndWalkingZhuks) {
  // A repeating hint every 10 s; a silent one at 2 s that only keeps time
  // and releases the one chained to it.
  LoadLevel(kRows, {},
            R"(<Checkpoints><Level xml="1">)"
            R"(<Checkpoint Num="1" TimeFromStart="3" RepeatingPeriod="10" fname="Hints\a.xml"/>)"
            R"(<Checkpoint Num="2" TimeFromStart="2"/>)"
            R"(<Checkpoint Num="3" TimeFromStart="2" NumToStart="2" fname="Hints\b.xml"/>)"
            R"(</Level></Checkpoints>)");
  EXPECT_EQ(RunHints(3.1), "Hints\\a.xml");
  EXPECT_TRUE(b.board.hints->checkpoints[1].disabled) << "the silent one, due at 2 s";
  // A checkpoint without a file still records its time, and the third one is timed from that: 2 +
  // 2 = 4.
  EXPECT_EQ(b.board.hints->checkpoints[1].lastShown, 2);
  CloseBubble();
  // The timer stopped at 3 when the first bubble opened, so these 64 updates bring it to exactly
  // 4.
  EXPECT_EQ(RunHints(1), "Hints\\b.xml") << "due 2 s after the silent one: at 4 s";
  CloseBubble();
  // A walking Zhuk holds every checkpoint.
  b.Cell(2, 2)->zhuk.state = 4;
  EXPECT_EQ(RunHints(10), "");
  b.Cell(2, 2)->zhuk.state = 0;
  EXPECT_EQ(RunHints(0.1), "Hints\\a.xml") << "13 s: its repeat, held back by the Zhuk";
  // The repeat is counted from the time it was due, 13 + 10, not from the later moment when the
  // Zhuk let it through. Delays therefore do not add up.
  EXPECT_EQ(b.board.hints->checkpoints[0].nextDue, 23);
  CloseBubble();
  // A missing bubble file opens nothing and blocks nothing.
  b.fq->files.erase("Hints\\a.xml");
  // Runs past 23 s. The due time still moves on to 33, so the failed opening is not tried again in
  // each frame.
  EXPECT_EQ(RunHints(11), "");
  EXPECT_EQ(b.board.hint, nullptr);
  EXPECT_EQ(b.board.hints->checkpoints[0].nextDue, 33);
}

TEST_F(HintTest, ThePointingBubbleSitsByTheQuarterOfItsTarget) {
  LoadLevel(kRows, {}, "<Checkpoints/>");
  // The bubble's place follows from the target: x - 20 on the left half and x - 350 on the right,
  // y + 60 in the upper part and y - 180 in the lower. For (600, 500) that gives (250, 320). Each
  // quarter has its own frame element.
  struct Case {
    int x, y;
    double bubbleX, bubbleY;
    int frame;
  } cases[] = {
      {100, 100, 80, 160, 5},
      {100, 500, 80, 320, 3},
      {600, 100, 250, 160, 6},
      {600, 500, 250, 320, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // The bubble of the previous case is still open here, so this call has to replace it, unlike
    // the tutorial checks, which refuse while one is open.
    ASSERT_TRUE(b.board.hints->ShowPositionedHint(c.x, c.y, 13, false));
    // The set belongs to the current bubble and is fetched again after each call, because the old
    // pointer does not outlive its bubble.
    CPicturesSet* set = b.board.hint->set.get();
    double x = 0, y = 0;
    set->GetElementPos(2, &x, &y);
    EXPECT_EQ(x, c.bubbleX);
    EXPECT_EQ(y, c.bubbleY);
    for (int id = 3; id <= 6; ++id) EXPECT_EQ(set->GetElementAlpha(id), id == c.frame ? 1.0 : 0.0) << id;
    EXPECT_EQ(set->GetElementAlpha(13), 1.0) << "its text";
    EXPECT_EQ(set->GetElementAlpha(12), 0.0);
    EXPECT_EQ(set->GetElementAlpha(1), 0.0) << "without a hole the dimming goes";
  }
  ASSERT_TRUE(b.board.hints->ShowPositionedHint(600, 500, 10, true));
  EXPECT_EQ(b.board.hint->set->GetElementAlpha(1), 1.0);
  // The hole goes from 600 - 9 = 591 to 600 + 73 = 673 across, and from 491 to 573 down. The pixel
  // at (674, 574) is the first one past its lower right corner.
  EXPECT_EQ(PixelAt("graph\\hints\\shade.png", 591, 491), 0u);
  EXPECT_EQ(PixelAt("graph\\hints\\shade.png", 673, 573), 0u);
  EXPECT_EQ(PixelAt("graph\\hints\\shade.png", 674, 574), 0xFF000000u);
  b.board.CloseHint();
  EXPECT_EQ(PixelAt("graph\\hints\\shade.png", 600, 500), 0xFF000000u);
  b.services.hintsOff = true;
  EXPECT_FALSE(b.board.hints->ShowPositionedHint(600, 500, 10, true));
  EXPECT_EQ(b.board.hint, nullptr);
}

TEST_F(HintTest, TutorialSituationsShowOnceAndSetTheirBit) {
  // The extras put the pieces two cells apart, with one cell between them, in a row or, for the
  // drop, in a column. The last field tells what happens with hints off: the first three
  // situations still set their bit and return true, while the dice does neither and can be taught
  // later.
  struct Case {
    const char* name;
    CellExtras extras;
    int bit;
    std::function<bool(CM3Hints&)> check;
    int text;
    int cellX, cellY;  // the cell the bubble points at
    bool hintsOffStillNoted;
  } cases[] = {
      {"two coin halves a swap apart",
       {{{0, 1}, "Coin=\"7\""}, {{2, 1}, "Coin=\"8\""}},
       5,
       [](CM3Hints& h) { return h.CheckCoinHalvesHint(); },
       12, 0, 1, true},
      {"a key a swap from its lock",
       {{{0, 2}, "Key=\"1\""}, {{2, 2}, "Coin=\"3\""}},
       6,
       [](CM3Hints& h) { return h.CheckKeyHint(0, 2); },
       13, 0, 2, true},
      {"a drop above a coin mould",
       {{{3, 0}, "Kaplja=\"1\""}, {{3, 2}, "Coin=\"4\""}},
       7,
       [](CM3Hints& h) { return h.CheckKapljaHint(3, 0); },
       14, 3, 0, true},
      {"a dice",
       {},
       2,
       [](CM3Hints& h) { return h.CheckBonusHint(1, 1, 5); },
       11, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool off : {false, true}) {
      LoadLevel(kRows, c.extras, "<Checkpoints/>");
      // The bit from the previous pass would keep the hint away, so each pass starts without any.
      b.services.hintBits.clear();
      b.services.hintsOff = off;
      const bool result = c.check(*b.board.hints);
      EXPECT_EQ(result, !off || c.hintsOffStillNoted) << (off ? "hints off" : "hints on");
      EXPECT_EQ(b.services.hintBits.count(c.bit), result ? 1u : 0u);
      if (off) {
        EXPECT_EQ(b.board.hint, nullptr);
        b.services.hintsOff = false;
        continue;
      }
      ASSERT_NE(b.board.hint, nullptr);
      EXPECT_EQ(b.board.hint->fileName, "Hints\\positioning.xml");
      EXPECT_EQ(b.board.hint->set->GetElementAlpha(c.text), 1.0);
      double x = 0, y = 0;
      b.board.hint->set->GetElementPos(2, &x, &y);
      // 512 is the middle of the 1024 pixel screen, where the bubble changes sides.
      EXPECT_EQ(x, CellX(c.cellX) < 512 ? CellX(c.cellX) - 20 : CellX(c.cellX) - 350);
      // Once shown, the bit keeps it away, also after the bubble has gone.
      b.board.CloseHint();
      EXPECT_FALSE(c.check(*b.board.hints));
      EXPECT_EQ(b.board.hint, nullptr);
    }
  }
  // Not while another bubble is open.
  LoadLevel(kRows, {}, "<Checkpoints/>");
  b.services.hintBits.clear();
  ASSERT_TRUE(b.board.hints->ShowPositionedHint(100, 100, 10, false));
  EXPECT_FALSE(b.board.hints->CheckBonusHint(1, 1, 5));
  // A refused hint must leave its bit unset, or the situation would count as taught without having
  // been shown.
  EXPECT_EQ(b.services.hintBits.count(2), 0u);
  b.board.CloseHint();
  // No bubble is open and bit 2 is clear, so the kind, 1 in place of 5, is the only thing left to
  // refuse it.
  EXPECT_FALSE(b.board.hints->CheckBonusHint(1, 1, 1)) << "only a dice";
}

TEST_F(HintTest, TheWallHintComesAtMostTwiceALevel) {
  LoadLevel({"ABAB", "BABA"}, {{{1, 0}, "RightWall=\"1\""}, {{1, 1}, "RightWall=\"1\""}}, "<Checkpoints/>");
  for (int i = 0; i < 4; ++i) {
    // The selection is set directly, so the one click that follows is the second half of a swap
    // from column 1 to column 2. Rows 0 and 1 take turns, and both have the wall.
    b.board.selection.active = true, b.board.selection.x = 1, b.board.selection.y = i % 2;
    b.board.OnMouseDown(CellX(2) + 10, CellY(i % 2) + 10);  // across the wall
    if (b.board.hint) {
      EXPECT_EQ(b.board.hint->fileName, "Hints\\through_the_wall.xml");
      b.board.CloseHint();
      b.services.hintBits.clear();  // as if not seen: only the count holds it back
    }
  }
  // Four tries across a wall, with the profile bits cleared after each bubble, still count just
  // two.
  EXPECT_EQ(b.board.wallHintCount, 2);
}

TEST_F(HintTest, TheTutorialPointsAtACoinAfterTwoIdleMinutesTwiceALevel) {
  LoadLevel({"ABCDA", "BCDAB", "cDABc"}, {}, "<Checkpoints/>", -1);
  CM3Hints& h = *b.board.hints;
  // The timer is set by hand in place of two minutes of frames. The check itself happens when a
  // swap is done.
  h.idleTimer = 119;
  h.OnSwapDone();
  EXPECT_EQ(b.board.hint, nullptr) << "not before two minutes";
  for (int shown = 0; shown < 3; ++shown) {
    h.idleTimer = 120;
    // Profile bits are not cleared between the rounds and the second bubble still comes, so this
    // hint is limited by its count for the level and not by a bit.
    h.OnSwapDone();
    if (shown == 2) {
      EXPECT_EQ(b.board.hint, nullptr) << "twice a level";
      break;
    }
    ASSERT_NE(b.board.hint, nullptr);
    EXPECT_EQ(b.board.hint->set->GetElementAlpha(10), 1.0);
    EXPECT_EQ(h.idleTimer, 0);
    // It points at one of the two coins, with a hole over it.
    double x = 0, y = 0;
    b.board.hint->set->GetElementPos(2, &x, &y);
    // The coins are the two 'c' cells, in columns 0 and 4 of the last row. Either may be chosen,
    // and for column 4 both sides of the bubble are accepted.
    const bool atFirst = x == CellX(0) - 20, atLast = x == CellX(4) - 20 || x == CellX(4) - 350;
    EXPECT_TRUE(atFirst || atLast) << x;
    b.board.CloseHint();
  }
  // A collected coin starts the two minutes again.
  h.idleTimer = 100;
  h.ResetIdleTimer();
  EXPECT_EQ(h.idleTimer, 0);
}

TEST_F(HintTest, TheTorchesLevelAnnouncesTheEndOfTheFireFirst) {
  LoadLevel(kRows, {}, "<Checkpoints/>", 107);
  CM3Hints& h = *b.board.hints;
  // False tells the caller to keep the torches for now. This first call opens the announcement
  // itself, and the answer turns true only after the bubble is closed.
  EXPECT_FALSE(h.CheckTorchesHint());
  ASSERT_NE(b.board.hint, nullptr);
  EXPECT_EQ(b.board.hint->fileName, "Hints\\torches_disappears_as_soon.xml");
  EXPECT_FALSE(h.CheckTorchesHint()) << "not while it is shown";
  CloseBubble();
  EXPECT_TRUE(h.CheckTorchesHint());
  EXPECT_EQ(b.board.hint, nullptr) << "once a level";

  // Elsewhere the torches go as soon as no bubble is open; hints off, at once.
  LoadLevel(kRows, {}, "<Checkpoints/>", 3);
  // The reference h was taken before the second LoadLevel, so this relies on InitLevel keeping the
  // same CM3Hints object.
  ASSERT_TRUE(h.ShowPositionedHint(100, 100, 10, false));
  EXPECT_FALSE(h.CheckTorchesHint());
  b.board.CloseHint();
  EXPECT_TRUE(h.CheckTorchesHint());
  ASSERT_TRUE(h.ShowPositionedHint(100, 100, 10, false));
  b.services.hintsOff = true;
  EXPECT_TRUE(h.CheckTorchesHint()) << "hints off: whatever is open";
}

TEST_F(HintTest, TheTutorialLevelTeachesItsSwapThenPointsAtTheCoin) {
  // The tutorial's first lesson lights up its one allowed swap a second into
  // the level and holds the board until the bubble is closed; the second,
  // chained to it, points at the coin two seconds after the first was shown.
  LoadLevel({"ABCDAc", "CDABCD", "ABCDAB", "CDABCD", "BAACDB", "DCBADC"}, {},
            R"(<Checkpoints><Level xml="-1">)"
            R"(<Checkpoint Num="1" TimeFromStart="1" HintMask="1" fname="Hints\a.xml"><Cell x="3" y="4-5"/></Checkpoint>)"
            R"(<Checkpoint Num="2" TimeFromStart="2" NumToStart="1" fname="Hints\b.xml"><Item x="5" y="0"/></Checkpoint>)"
            R"(</Level></Checkpoints>)",
            -1);
  // LoadLevel has put the intro at its end, so it is started again here. From now on whole board
  // frames run, not the hints alone, to test the two together.
  b.board.intro.running = true;  // as the level starts
  b.board.intro.time = 0;
  int frames = 0;
  while (!b.board.hint && frames < 64 * 3) b.Frames(1), ++frames;
  ASSERT_NE(b.board.hint, nullptr);
  EXPECT_EQ(b.board.hint->fileName, "Hints\\a.xml");
  EXPECT_NEAR(frames * kFrame, 1.0, 2 * kFrame) << "when the intro has ended, at one second";
  // 32 pixels in from the corner, well inside the cell, for the clicks as well as for the pixel
  // check.
  const double x3 = CellX(3) + 32, y4 = CellY(4) + 32, y5 = CellY(5) + 32;
  EXPECT_EQ(PixelAt("graph\\hints\\a.png", static_cast<int>(x3), static_cast<int>(y5)), 0u) << "the swap shows through";

  // The board waits for the bubble.
  b.Frames(1);
  b.board.OnMouseDown(x3, y4);
  EXPECT_FALSE(b.board.selection.active);
  CloseBubble();
  b.Frames(1);
  // The first click selects the figure at (3, 4) and the second swaps it with the one below. The A
  // from row 5 then completes "BAAADB" in row 4, so the swap makes a line and counts as a move.
  b.board.OnMouseDown(x3, y4);
  b.board.OnMouseDown(x3, y5);
  EXPECT_EQ(b.board.moves, 1) << "the lesson's swap";
  while (!b.board.hint && frames < 64 * 6) b.Frames(1), ++frames;
  ASSERT_NE(b.board.hint, nullptr);
  EXPECT_EQ(b.board.hint->fileName, "Hints\\b.xml");
  // The count carries on from the first loop, so it is compared with 1 + 2 = 3 s. The two single
  // frames above are not in it: the timer stood during the first, while the bubble was open, and
  // the second is covered by the tolerance.
  EXPECT_NEAR(frames * kFrame, 3.0, 4 * kFrame);
}

}  // namespace

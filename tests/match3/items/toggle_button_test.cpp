// Toggle buttons opening the closed cells of their group.
#include <algorithm>

#include "match3/items/m3_item_services.h"
#include "match3/items/m3_toggle_button_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Checks how a button clears the closed cells of its group. CollectGroups looks at the matched
// cells, starts a button beside them and fixes its cell count and step delay; the button's Update
// then opens the cells in turn and finally marks the button for removal. Toggles records sample
// names, and its Step advances buttons and covers without running the rest of the board, so
// figures neither fall nor match in the meantime.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

struct Toggles {
  explicit Toggles(const CellExtras& extras) {
    std::vector<std::string> rows = {"ABCDAB", "CDABCD", "ABCDAB", "CDABCD"};
    // Just a button's own cell loses its letter. The search includes the equals sign, so
    // ToggleButtonSpace= does not match it and a closed cell keeps the figure under its cover.
    for (const auto& [pos, attrs] : extras)
      if (attrs.find("ToggleButton=") != std::string::npos)
        rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    services.samples.clear();
  }
  CM3ToggleButtonItem* Button(int x, int y) { return static_cast<CM3ToggleButtonItem*>(b.ItemAt(x, y)); }
  void Step(double seconds) {
    // Time goes by in whole steps of 1/64 s, rounded up: 0.05 s takes four steps.
    for (double t = 0; t < seconds; t += 1.0 / 64)
      for (const std::unique_ptr<CM3Cell>& c : b.board.cells) {
        if (!c) continue;
        if (c->GetItemType() == CM3Item::ToggleButton) c->item->Update(1.0 / 64);
        // Covers are updated in cells without a button too, since the cells of a group can lie
        // anywhere on the board.
        UpdateToggleSpace(*c, 1.0 / 64);
      }
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3ToggleButton, AMatchBesideItOpensItsGroupOneCellAtATime) {
  Toggles t({{{1, 1}, "ToggleButton=\"1\""},
             {{4, 0}, "ToggleButtonSpace=\"1\""},
             {{4, 3}, "ToggleButtonSpace=\"1\""},
             {{5, 2}, "ToggleButtonSpace=\"2\""}});
  CM3ToggleButtonItem* button = t.Button(1, 1);
  ASSERT_EQ(CM3Item::GetType(button), CM3Item::ToggleButton);
  EXPECT_TRUE(t.b.Cell(4, 0)->HasStandingToggleSpace());
  M3Mask mask = {};
  // The matched cell is directly below the button.
  mask[M3Index(1, 2)] = 1;
  CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Match);
  ASSERT_TRUE(button->toggling);
  EXPECT_EQ(button->cellsTotal, 2);
  // Two cells give (0.4 + 1.3) / 2 = 0.85 s between openings.
  EXPECT_NEAR(button->stepDelay, (0.2 * 2 + 1.3) / 2, 1e-12);

  // The first cell opens in the very first step, without waiting for the delay. The two seconds
  // that follow leave ample time for the second, 0.85 s later.
  t.Step(1.0 / 64);
  EXPECT_EQ(t.services.Count("locked_area_clear.ogg"), 1);
  t.Step(2.0);
  EXPECT_EQ(t.services.Count("locked_area_clear.ogg"), 2);
  EXPECT_FALSE(t.b.Cell(4, 0)->toggleSpace.active);
  EXPECT_FALSE(t.b.Cell(4, 3)->toggleSpace.active);
  EXPECT_TRUE(t.b.Cell(5, 2)->HasStandingToggleSpace()) << "the other group stays closed";
  EXPECT_TRUE(button->marked);
  EXPECT_EQ(t.b.board.shatters.size(), 2u);

  // The same match reported again must not collect the group anew, although its cells are open by
  // now.
  CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Match);
  EXPECT_EQ(button->cellsTotal, 2) << "a button collects its group once";
}

TEST(M3ToggleButton, WallsCoversAndEmptyGroups) {
  {
    Toggles t({{{1, 1}, "ToggleButton=\"1\" RightWall=\"1\""}, {{4, 0}, "ToggleButtonSpace=\"1\""}});
    M3Mask mask = {};
    mask[M3Index(2, 1)] = 1;
    CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Match);
    EXPECT_FALSE(t.Button(1, 1)->toggling) << "across a wall";
    t.b.Cell(1, 1)->icePresent = true;
    // The cell below the button is matched as well, with no wall between them, so now the ice
    // alone holds the button back.
    mask[M3Index(1, 2)] = 1;
    CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Match);
    EXPECT_FALSE(t.Button(1, 1)->toggling) << "an iced button is covered";
    CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Explosion);
    EXPECT_TRUE(t.Button(1, 1)->toggling) << "an explosion reaches it anyway";
  }
  {
    Toggles t({{{1, 1}, "ToggleButton=\"2\""}});
    M3Mask mask = {};
    mask[M3Index(0, 1)] = 1;
    CM3ToggleButtonItem::CollectGroups(&t.b.board, mask, M3HitCause::Match);
    CM3ToggleButtonItem* button = t.Button(1, 1);
    // With no cell to open the usual formula does not apply, and a fixed delay of 0.1 s takes its
    // place.
    EXPECT_DOUBLE_EQ(button->stepDelay, 0.1);
    t.Step(0.05);
    EXPECT_FALSE(button->marked);
    // The first four steps make 0.0625 s, short of the delay; seven more bring it to about 0.17 s,
    // past it.
    t.Step(0.1);
    EXPECT_TRUE(button->marked) << "no cell: it waits a tenth of a second and goes";
  }
}

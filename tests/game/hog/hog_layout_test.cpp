// Reading one level's layout of the hidden-object and find-the-difference
// files into records.
#include "game/hog/hog_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_quarn.h"

namespace {

// The level is matched on layout elements only, so the "other" element with level 2 is passed
// over, and of two layouts for level 2 the first wins: back is room.jpg, not second.jpg.
TEST(HogLayoutTest, ReadsTheLevelsLayoutWithTheIconAlphaOfTheHintBeforeIt) {
  const char* text = R"(
    <hint trasparency="0.25"/>
    <layout level="1" back="one.jpg"><picture hidden="a.png" hint_on="ai.png"/></layout>
    <hint trasparency="0.75"/>
    <other level="2"/>
    <layout level="2" back="room.jpg">
      <picture hidden="cup.png" open="cup_o.png" hint_on="cup_i.png" x="1" y="2" xh="3" yh="4" hx="5" hy="6"/>
      <note hidden="not a picture"/>
      <picture hidden="key.png" hint_on="key_i.png" x="10" y="20" xh="30" yh="40" hx="50" hy="60"/>
    </layout>
    <hint trasparency="0.1"/>
    <layout level="2" back="second.jpg"/>)";
  HogLayout l;
  ASSERT_TRUE(HogLayout::Parse(text, 2, &l));
  // Each hint applies to the layouts after it until the next one replaces it. Level 2 therefore
  // gets 0.75, neither the 0.25 that stood for level 1 nor the 0.1 that follows its layout.
  EXPECT_DOUBLE_EQ(l.iconAlpha, 0.75);
  EXPECT_EQ(l.back, "room.jpg");
  // The note element inside the layout is not counted. The size check is fatal because the lines
  // below index both entries.
  ASSERT_EQ(l.pictures.size(), 2u);
  const HogLayoutPicture& cup = l.pictures[0];
  EXPECT_EQ(cup.hidden, "cup.png");
  EXPECT_EQ(cup.open, "cup_o.png");
  EXPECT_EQ(cup.icon, "cup_i.png");
  EXPECT_EQ((std::array{cup.x, cup.y, cup.xh, cup.yh, cup.hx, cup.hy}), (std::array{1, 2, 3, 4, 5, 6}));
  // Without "open" the found object is the hidden picture itself.
  EXPECT_EQ(l.pictures[1].open, "key.png");
  EXPECT_EQ(l.pictures[1].hy, 60);
}

TEST(HogLayoutTest, IconAlphaDefaultsToHalf) {
  // In the third case a hint without the attribute puts the value back to 0.5 instead of keeping
  // the earlier 0.2. In the fourth the hint comes after the layout and has no effect on it.
  struct Case {
    const char* text;
    double alpha;
  } cases[] = {
      {R"(<layout level="3" back="b"/>)", 0.5},
      {R"(<hint/><layout level="3" back="b"/>)", 0.5},
      {R"(<hint trasparency="0.2"/><hint/><layout level="3" back="b"/>)", 0.5},
      {R"(<layout level="3" back="b"/><hint trasparency="0.2"/>)", 0.5},
  };
  for (const Case& c : cases) {
    HogLayout l;
    ASSERT_TRUE(HogLayout::Parse(c.text, 3, &l)) << c.text;
    EXPECT_DOUBLE_EQ(l.iconAlpha, c.alpha) << c.text;
  }
}

TEST(HogLayoutTest, RefusesFilesWithoutTheLevelOrThatDoNotParse) {
  // In order: empty text, a picture tag left unclosed, a layout for another level, a layout with
  // no level, and the right level on an element of another name.
  const char* cases[] = {
      "",
      "<layout level=\"1\"><picture></layout>",
      "<layout level=\"2\" back=\"b\"/>",
      "<layout back=\"b\"/>",
      "<level level=\"1\"/>",
  };
  for (const char* text : cases) {
    HogLayout h;
    FtdLayout f;
    EXPECT_FALSE(HogLayout::Parse(text, 1, &h)) << text;
    EXPECT_FALSE(FtdLayout::Parse(text, 1, &f)) << text;
  }
  HogLayout h;
  EXPECT_FALSE(HogLayout::Parse(nullptr, 1, &h));
}

TEST(HogLayoutTest, KeepsTwentyPicturesAndLogsTheRest) {
  FakeQuarnScope fq;
  std::string text = R"(<layout level="1" back="b">)";
  // Names run from p0 to p19 for the pictures kept; p20 to p22 are dropped.
  for (int i = 0; i < 23; ++i) text += "<picture hidden=\"p" + std::to_string(i) + ".png\"/>";
  text += "</layout>";
  HogLayout h;
  FtdLayout f;
  ASSERT_TRUE(HogLayout::Parse(text.c_str(), 1, &h));
  ASSERT_TRUE(FtdLayout::Parse(text.c_str(), 1, &f));
  ASSERT_EQ(h.pictures.size(), 20u);
  ASSERT_EQ(f.pictures.size(), 20u);
  EXPECT_EQ(h.pictures.back().hidden, "p19.png");
  // One line for each of the two parses, although each drops three pictures.
  ASSERT_EQ(fq->log.size(), 2u);
  EXPECT_NE(fq->log[0].find("more than 20 pictures"), std::string::npos);
}

TEST(FtdLayoutTest, ReadsCoinsAndTheirSecondPictureAndKeepsBytesAsTheyAre) {
  // The lone byte E9 is not valid UTF-8, so this name would change if the parser converted or
  // checked the encoding.
  const std::string text =
      "<layout level=\"4\" back=\"caf\xE9.jpg\">"
      "<picture hidden=\"lamp.png\" open=\"never.png\" x=\"7\" y=\"8\" xh=\"100\" yh=\"200\"/>"
      "<picture coin=\"1\" hidden=\"coin.png\" open=\"coin_o.png\" xh=\"-3\" yh=\"5\"/>"
      "<picture coin=\"0\" hidden=\"vase.png\"/>"
      "</layout>";
  FtdLayout l;
  ASSERT_TRUE(FtdLayout::Parse(text.c_str(), 4, &l));
  EXPECT_EQ(l.back, "caf\xE9.jpg");
  ASSERT_EQ(l.pictures.size(), 3u);
  EXPECT_FALSE(l.pictures[0].coin);
  EXPECT_EQ(l.pictures[0].open, "");  // only a coin's second picture is read
  EXPECT_EQ(l.pictures[0].xh, 100);
  EXPECT_EQ(l.pictures[0].yh, 200);
  EXPECT_TRUE(l.pictures[1].coin);
  EXPECT_EQ(l.pictures[1].open, "coin_o.png");
  EXPECT_EQ(l.pictures[1].xh, -3);
  // The value of the coin attribute decides, not its presence: "0" reads as no coin.
  EXPECT_FALSE(l.pictures[2].coin);
}

TEST(HogLayoutTest, PicturePathsJoinFolderLevelAndName) {
  EXPECT_EQ(LayoutPicturePath("hog", 7, "cup.png"), "hog\\7\\cup.png");
  EXPECT_EQ(LayoutPicturePath("ftd", 11, "a b.jpg"), "ftd\\11\\a b.jpg");
}

}  // namespace

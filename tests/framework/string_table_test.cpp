// The string table: exact keys with the first entry winning, picture entries and dialog texts, missing or broken files.
#include "framework/string_table.h"

#include <gtest/gtest.h>

#include "tests/support/fake_quarn.h"

namespace {

// Loads strings.xml from the fake engine's file list into a table and checks the lookups. Each
// test puts the file in place before Load, since the table is filled only there. The tests pin
// down the difference between an unknown key and a known entry that lacks the part asked for.
class StringTableTest : public ::testing::Test {
 protected:
  FakeQuarnScope fq;
  CStringTable table;
};

TEST_F(StringTableTest, TranslatesExactKeysFirstEntryWinning) {
  // The literals are split after \xe4 because a hex escape would otherwise take in the letters
  // "ff" that follow. Bytes above 0x7F must come back unchanged.
  fq->AddFile("strings.xml",
              "<?xml version=\"1.0\"?>"
              "<String en=\"Play\" tr=\"Jouer\"/>"
              "<String en=\"play\" tr=\"jouer (small)\"/>"
              "<Other en=\"Quit\" tr=\"no\"/>"
              "<String tr=\"no key\"/>"
              "<String en=\"Play\" tr=\"second\"/>"
              "<String en=\"Caf\xe9\" tr=\"K\xe4" "ffchen \xa0\xff\"/>");
  ASSERT_TRUE(table.Load());
  struct Case { const char* en; const char* tr; } cases[] = {
      {"Play", "Jouer"}, {"play", "jouer (small)"}, {"Caf\xe9", "K\xe4" "ffchen \xa0\xff"}};
  for (const auto& c : cases) EXPECT_STREQ(table.Translate(c.en), c.tr) << c.en;
  const char* unknown[] = {"Quit", "PLAY", "Play ", ""};
  // Comparing const char* values compares addresses, so this demands the caller's own pointer and
  // not an equal copy.
  for (const char* u : unknown) EXPECT_EQ(table.Translate(u), u) << u;  // the very pointer
  EXPECT_EQ(table.Translate(nullptr), nullptr);
}

TEST_F(StringTableTest, PictureEntriesAndDialogTexts) {
  fq->AddFile("strings.xml",
              "<String en=\"Logo\" png=\"graph\\logo_fr.png\" dx=\"4\" dy=\"-2\"/>"
              "<String en=\"Hello\" tr=\"Salut\" scale=\"0.8\" line_space=\"3\"/>"
              "<String en=\"Bad\" tr=\"Mauvais\" scale=\"x\" line_space=\"y\" dx=\"z\"/>");
  ASSERT_TRUE(table.Load());
  // A picture without a translation.
  EXPECT_STREQ(table.Translate("Logo"), "");
  const char* text = "Logo";
  // The nines show that a failed GetText leaves its outputs alone.
  double scale = 9;
  int lineSpace = 9;
  EXPECT_FALSE(table.GetText(&text, &scale, &lineSpace));
  EXPECT_STREQ(text, "Logo");
  EXPECT_EQ(scale, 9);
  int dx = 0, dy = 0;
  EXPECT_STREQ(table.GetPicture("Logo", &dx, &dy), "graph\\logo_fr.png");
  EXPECT_EQ(dx, 4);
  EXPECT_EQ(dy, -2);

  text = "Hello";
  ASSERT_TRUE(table.GetText(&text, &scale, &lineSpace));
  EXPECT_STREQ(text, "Salut");
  EXPECT_EQ(scale, 0.8);
  EXPECT_EQ(lineSpace, 3);
  dx = dy = 7;
  // A known entry without a picture gives an empty string and resets the offsets to 0; an unknown
  // key gives null and leaves them at 7.
  EXPECT_STREQ(table.GetPicture("Hello", &dx, &dy), "");
  EXPECT_EQ(dx, 0);
  dx = dy = 7;
  EXPECT_EQ(table.GetPicture("Nope", &dx, &dy), nullptr);
  EXPECT_EQ(dx, 7);
  EXPECT_EQ(dy, 7);

  text = "Bad";  // malformed numbers read as absent
  ASSERT_TRUE(table.GetText(&text, &scale, &lineSpace));
  // The zeros replace the 0.8 and 3 left over from "Hello".
  EXPECT_EQ(scale, 0);
  EXPECT_EQ(lineSpace, 0);
}

TEST_F(StringTableTest, MissingOrBrokenFileLeavesTheTableEmpty) {
  fq->AddFile("strings.xml", "<String en=\"Play\" tr=\"Jouer\"/>");
  ASSERT_TRUE(table.Load());
  EXPECT_STREQ(table.Translate("Play"), "Jouer");
  // Cut off before the closing "/>". The failed Load must also drop the entries of the earlier
  // good one, so "Play" is no longer translated.
  fq->files["strings.xml"] = "<String en=\"Play\" tr=\"Jouer\"";
  EXPECT_FALSE(table.Load());
  const char* play = "Play";
  EXPECT_EQ(table.Translate(play), play);
  fq->files.erase("strings.xml");
  EXPECT_FALSE(table.Load());
  EXPECT_EQ(table.Translate(play), play);
}

}  // namespace

// The help links file: NULL lines as empty slots, at most twelve lines, long lines spilling over, read only once.
#include "game/screens/help_links.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/fake_quarn.h"

namespace {

void ReadText(const std::string& text) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::rewind(f);
  ReadLinks(f);
  std::fclose(f);
}

TEST(HelpLinks, NullLeavesASlotEmptyWhileAnEmptyLineStillCounts) {
  ReadText("http://a.example/\nNULL\n\r\nhttps://b.example/x\r\n");
  EXPECT_STREQ(g_Links[0], "http://a.example/");
  EXPECT_STREQ(g_Links[1], "");
  EXPECT_STREQ(g_Links[2], "");
  EXPECT_STREQ(g_Links[3], "https://b.example/x");
  EXPECT_EQ(g_LinkCount, 3);
}

TEST(HelpLinks, TwelveLinesAtMostAndLongLinesSpillIntoTheNextSlot) {
  std::string text;
  for (int i = 0; i < 14; ++i) text += "l" + std::to_string(i) + "\n";
  ReadText(text);
  EXPECT_STREQ(g_Links[11], "l11");
  EXPECT_STREQ(g_Links[12], "");
  EXPECT_EQ(g_LinkCount, 12);

  // 600 characters: 511 in slot 0, the other 89 as slot 1; a last line without newline.
  ReadText(std::string(600, 'x') + "\nNULL");
  EXPECT_EQ(std::string(g_Links[0]), std::string(511, 'x'));
  EXPECT_EQ(std::string(g_Links[1]), std::string(89, 'x'));
  EXPECT_STREQ(g_Links[2], "");
  EXPECT_EQ(g_LinkCount, 2);
}

TEST(HelpLinks, AMissingFileLeavesNothingAndTheFileIsReadOnce) {
  ReadText("http://old.example/\n");
  FakeQuarnScope fq;  // its program folder does not exist
  g_LinksLoaded = false;
  LoadLinksOnce();
  EXPECT_TRUE(g_LinksLoaded);
  EXPECT_STREQ(g_Links[0], "");
  EXPECT_EQ(g_LinkCount, 0);
  ReadText("http://kept.example/\n");
  LoadLinksOnce();  // already read: untouched
  EXPECT_STREQ(g_Links[0], "http://kept.example/");
  g_LinksLoaded = false;
  ReadLinks(nullptr);
}

}  // namespace

// Reading the solitaire layouts: card codes, the file's shape (no root,
// deck anywhere, layouts adding up), and damaged data.
#include "game/solitaire/solitaire_layout.h"

#include <gtest/gtest.h>

#include "tests/support/fake_quarn.h"

namespace {

// Checks the reading of solitaire layouts from the single card code up to the whole file. A code
// gives a suit index and a rank counted from 0 for the 2, and the layout parser stores it in the
// card's record beside its place, flags and blocking numbers. Records are indexed by level minus
// one, and table and deck cards go into separate lists. Parsing works on text passed in directly,
// while loading takes the text from the layout file and clears the old records first, even when it
// then fails.
TEST(SolitaireCardCode, ReadsSuitAndRank) {
  struct Case {
    const char* code;
    bool ok;
    int suit, rank;
  } cases[] = {
      {"C2", true, 0, 0},   {"H10", true, 2, 8},  {"SA", true, 3, 12}, {"SQ", true, 3, 10},
      {"D9", true, 1, 7},   {"DJ", true, 1, 9},   {"HK", true, 2, 11},
      // Only the character after the suit decides a face card.
      {"SKING", true, 3, 11},
      {"X5", false, 0, 0},  {"c2", false, 0, 0},  {"H1", false, 0, 0}, {"H11", false, 0, 0},
      {"H", false, 0, 0},   {"", false, 0, 0},    {"Hx", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No suit or rank is ever -7, so a value written on a failed parse would show.
    int suit = -7, rank = -7;
    EXPECT_EQ(ParseSolitaireCardCode(c.code, &suit, &rank), c.ok) << c.code;
    if (c.ok) {
      EXPECT_EQ(suit, c.suit) << c.code;
      EXPECT_EQ(rank, c.rank) << c.code;
    } else {
      EXPECT_EQ(suit, -7) << c.code;  // untouched
    }
  }
  // A null code is refused before the output pointers are used, so they may be null as well.
  EXPECT_FALSE(ParseSolitaireCardCode(nullptr, nullptr, nullptr));
}

TEST(SolitaireLayouts, ReadsCardsDeckAndBlocking) {
  FakeQuarnScope fq;
  SolitaireLayouts layouts;
  // Level 2 mixes what the parser has to pass over: a foreign element in front, an unknown tag
  // between cards, and deck cards with no code or an unreadable one.
  const char* deckFirst =
      "<other level='1'/>"
      "<layout level='2'>"
      "  <deck><card val='H10' finish='1'/><card/><card val='ZZ'/><card val='C2'/></deck>"
      "  <card num='4' x='-30' y='15' hidden='1' angle='-12' coin='3' val='SA'>"
      "    <blocked_with num='5'/><blocked_with num='6'/>"
      "  </card>"
      "  <junk/>"
      "  <card num='5' x='10'/>"
      "</layout>";
  ASSERT_TRUE(ParseSolitaireLayouts(deckFirst, layouts));
  EXPECT_FALSE(layouts[0].defined);  // "other" is not a layout
  const SolitaireLayout& l = layouts[1];
  EXPECT_TRUE(l.defined);
  // Cards inside the deck element must not be counted here. The size check is an ASSERT because
  // the lines below index the list and hold references into it.
  ASSERT_EQ(l.tableCards.size(), 2u);
  const SolitaireCardDef& a = l.tableCards[0];
  EXPECT_EQ(a.number, 4);
  EXPECT_EQ(a.x, -30);
  EXPECT_EQ(a.y, 15);
  EXPECT_EQ(a.hidden, 1);
  EXPECT_EQ(a.angle, -12);
  EXPECT_EQ(a.coin, 3);
  EXPECT_TRUE(a.hasValue);
  EXPECT_EQ(a.suit, 3);
  EXPECT_EQ(a.rank, 12);
  EXPECT_STREQ(a.valueText, "SA");
  EXPECT_EQ(a.blockedWith, (std::vector<int>{5, 6}));
  const SolitaireCardDef& b = l.tableCards[1];
  EXPECT_EQ(b.number, 5);
  // The second card gives only num and x; an absent attribute reads as 0.
  EXPECT_EQ(b.y, 0);
  EXPECT_FALSE(b.hasValue);
  EXPECT_TRUE(b.blockedWith.empty());
  // Deck cards without a readable value are no cards.
  ASSERT_EQ(l.deckCards.size(), 2u);
  EXPECT_EQ(l.deckCards[0].rank, 8);
  EXPECT_EQ(l.deckCards[0].finish, 1);
  EXPECT_EQ(l.deckCards[1].suit, 0);
  EXPECT_EQ(l.deckCards[1].finish, 0);

  // The same layout with the deck last, in two parts, reads the same.
  SolitaireLayouts again;
  const char* deckLast =
      "<layout level='2'>"
      "  <card num='4' x='-30' y='15' hidden='1' angle='-12' coin='3' val='SA'>"
      "    <blocked_with num='5'/><blocked_with num='6'/></card>"
      "  <deck><card val='H10' finish='1'/></deck>"
      "  <card num='5' x='10'/>"
      "  <deck><card val='C2'/></deck>"
      "</layout>";
  ASSERT_TRUE(ParseSolitaireLayouts(deckLast, again));
  ASSERT_EQ(again[1].tableCards.size(), 2u);
  ASSERT_EQ(again[1].deckCards.size(), 2u);
  // Compared with the first parse, so the place of the deck among the cards must not disturb the
  // blocking numbers.
  EXPECT_EQ(again[1].tableCards[0].blockedWith, a.blockedWith);
  EXPECT_EQ(again[1].tableCards[1].number, 5);
  EXPECT_EQ(again[1].deckCards[0].rank, 8);
  EXPECT_EQ(again[1].deckCards[1].rank, 0);
}

TEST(SolitaireLayouts, SameLevelTwiceAddsUpAndOddLevelsAreSkipped) {
  FakeQuarnScope fq;
  SolitaireLayouts layouts;
  // Levels 1 to 50 have a record; 0 and 51 fall just outside. The two parts of level 3 are
  // separated by them, so skipping must not end the reading.
  ASSERT_TRUE(ParseSolitaireLayouts(
      "<layout level='3'><card num='1'/></layout>"
      "<layout level='0'><card num='9'/></layout>"
      "<layout level='51'><card num='9'/></layout>"
      "<layout level='3'><card num='2'/><deck><card val='DA'/></deck></layout>",
      layouts));
  ASSERT_EQ(layouts[2].tableCards.size(), 2u);
  EXPECT_EQ(layouts[2].tableCards[1].number, 2);
  EXPECT_EQ(layouts[2].deckCards.size(), 1u);
  int total = 0;
  // Summing over every record shows that the two cards numbered 9 did not land under some other
  // level.
  for (const SolitaireLayout& l : layouts) total += static_cast<int>(l.tableCards.size());
  EXPECT_EQ(total, 2);
  EXPECT_FALSE(fq->log.empty());
}

TEST(SolitaireLayouts, LongCodeIsCutAndBadCodeLeavesNoValue) {
  FakeQuarnScope fq;
  SolitaireLayouts layouts;
  ASSERT_TRUE(ParseSolitaireLayouts("<layout level='1'><card val='H10_and_a_long_tail'/><card val='Q7'/></layout>",
                                    layouts));
  // The stored text keeps the first 11 characters of the code.
  EXPECT_STREQ(layouts[0].tableCards[0].valueText, "H10_and_a_l");
  // The tail does not spoil the value: the digits after H still read as 10. Q7 fails because Q is
  // a rank letter, not a suit.
  EXPECT_TRUE(layouts[0].tableCards[0].hasValue);
  EXPECT_FALSE(layouts[0].tableCards[1].hasValue);
}

TEST(SolitaireLayouts, MissingBrokenOrEmptyFileLeavesEveryLayoutEmpty) {
  FakeQuarnScope fq;
  SolitaireLayouts layouts;
  fq->AddFile(kSolitaireLayoutFile, "<layout level='1'><card num='1'/></layout>");
  ASSERT_TRUE(LoadSolitaireLayouts(layouts));
  EXPECT_EQ(layouts[0].tableCards.size(), 1u);
  // Loading again starts from empty records rather than adding up.
  ASSERT_TRUE(LoadSolitaireLayouts(layouts));
  EXPECT_EQ(layouts[0].tableCards.size(), 1u);

  // The first text meets a record still holding a card from the load above, so it also proves that
  // a failed load drops the old contents. The second text leaves its tags open, and the third is
  // well formed but has no element.
  for (const char* text : {"", "<layout level='1'><card num='1'>", "<!-- nothing -->"}) {
    fq->AddFile(kSolitaireLayoutFile, text);
    EXPECT_FALSE(LoadSolitaireLayouts(layouts)) << text;
    EXPECT_FALSE(layouts[0].defined) << text;
    EXPECT_TRUE(layouts[0].tableCards.empty()) << text;
  }
}

}  // namespace

// The solitaire's rules without pictures: ranks, hit boxes, flights, the
// deal and its trial, plays, the slot, draws, the joker and the undo.
#include "game/solitaire/solitaire_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/fake_quarn.h"

namespace {

struct Def {
  int num, x, y;
  std::vector<int> blockedWith;
  int hidden = 0;
};

SolitaireLayout MakeLayout(const std::vector<Def>& defs) {
  SolitaireLayout l;
  l.defined = true;
  for (const Def& d : defs) {
    SolitaireCardDef c;
    c.number = d.num;
    c.x = d.x;
    c.y = d.y;
    c.blockedWith = d.blockedWith;
    c.hidden = d.hidden;
    l.tableCards.push_back(c);
  }
  return l;
}

void AddDeckCard(SolitaireLayout* l, const char* code, int finish = 0) {
  SolitaireCardDef d;
  ASSERT_TRUE(ParseSolitaireCardCode(code, &d.suit, &d.rank));
  d.hasValue = true;
  d.finish = finish;
  l->deckCards.push_back(d);
}

// Runs every flight to its landing, as the game's frame does (two progress
// steps per frame).
void FlyAll(CSolitaireTable& t) {
  for (int frame = 0; frame < 400; ++frame) {
    bool flying = false;
    for (int i = 0; i < static_cast<int>(t.cards.size()); ++i) {
      SolitaireCard* c = t.At(i);
      double x, y, a;
      if (c->Update(1.0 / 64, &x, &y, &a) == SolitaireCard::Flight::Landed) t.Land(i);
      c->Advance(1.0 / 64);
      flying = flying || c->IsFlying();
    }
    if (!flying) return;
  }
  FAIL() << "a flight never landed";
}

TEST(SolitaireRules, RanksFollowEachOtherAroundTheAce) {
  struct Case {
    int a, b;
    bool adjacent;
  } cases[] = {{0, 12, true}, {12, 0, true}, {11, 12, true}, {11, 10, true}, {0, 1, true},  {8, 9, true},
               {5, 5, false}, {0, 11, false}, {1, 12, false}, {0, 2, false}, {12, 13, true}, {3, 13, false}};
  for (const Case& c : cases) EXPECT_EQ(SolitaireRanksAdjacent(c.a, c.b), c.adjacent) << c.a << "," << c.b;
}

TEST(SolitaireRules, HitBoxIsInsetAndTurnsWithTheCard) {
  SolitaireCard c;
  c.x = 100;
  c.y = 200;
  struct Case {
    double px, py;
    bool in;
  } flat[] = {{105, 250, false}, {105.5, 250, true}, {194.5, 344.5, true}, {195, 300, false}, {150, 345, false}};
  for (const Case& k : flat) EXPECT_EQ(c.Contains(k.px, k.py), k.in) << k.px << "," << k.py;
  // Turned a quarter about its top-left corner, the card lies to the left.
  c.angle = 3.14159265358979 / 2;
  EXPECT_TRUE(c.Contains(100 - 75, 200 + 50));
  EXPECT_FALSE(c.Contains(150, 275));
  EXPECT_TRUE(SolitaireSlotContains(238, 526));
  EXPECT_FALSE(SolitaireSlotContains(237, 600));
  EXPECT_FALSE(SolitaireSlotContains(300, 675));
}

TEST(SolitaireRules, FlightArcsAndLandsOnTarget) {
  SolitaireCard c;
  c.state = FlyingToPile;
  c.sourceX = 100;
  c.sourceY = 100;
  c.targetX = 300;
  c.targetY = 500;
  c.sourceAngle = 1.0;
  double x = 0, y = 0, a = 0;
  ASSERT_EQ(c.Update(0.2, &x, &y, &a), SolitaireCard::Flight::Moving);
  const double p = 0.5;  // 0.2 * 2.5
  const double s = std::sin(3.1415927410125732 * p) * 40;
  EXPECT_DOUBLE_EQ(c.progress, p);
  EXPECT_DOUBLE_EQ(x, 100 + 200 * p + s);
  EXPECT_DOUBLE_EQ(y, 100 + 400 * (2.5 * p * p * p - 1.5 * p * p) + s);
  EXPECT_DOUBLE_EQ(a, 1.0 - p);
  int steps = 0;
  while (c.Update(0.2, &x, &y, &a) == SolitaireCard::Flight::Moving) ++steps;
  EXPECT_LT(steps, 10);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 500);
  EXPECT_EQ(a, 0);
  c.state = OnTable;
  EXPECT_EQ(c.Update(0.2, &x, &y, &a), SolitaireCard::Flight::Still);
}

// A small pyramid: 1 2 3 at the bottom, 4 on 1 and 2, 5 on 2 and 3, 6 on 4 and 5.
std::vector<Def> Pyramid() {
  return {{1, 0, 100, {4}}, {2, 100, 100, {4, 5}}, {3, 200, 100, {5}},
          {4, 50, 50, {6}}, {5, 150, 50, {6}},     {6, 100, 0, {}, 1}};
}

TEST(SolitaireDeal, ValuesFollowTheTrialAndTheLayoutIsCentred) {
  FakeQuarnScope fq;
  for (int seed = 1; seed <= 20; ++seed) {
    fq->Random_Seed(static_cast<int>(seed));
    CSolitaireTable t;
    SolitaireDeal d = t.Deal(MakeLayout(Pyramid()), false);
    ASSERT_TRUE(d.trialComplete);
    ASSERT_EQ(d.placement.size(), 6u);
    EXPECT_EQ(t.tableCardCount, 6);
    EXPECT_GE(t.jokerThreshold, 1);
    EXPECT_LE(t.jokerThreshold, 3);
    // A card's pictures go down before those of the cards lying on it.
    auto at = [&](int num) { return std::find(d.placement.begin(), d.placement.end(), num - 1) - d.placement.begin(); };
    for (int i = 0; i < 6; ++i)
      for (int n : t.cards[i]->blockedWith) EXPECT_LT(at(i + 1), at(n)) << "seed " << seed;
    std::set<std::pair<int, int>> values;
    for (const auto& c : t.cards) {
      EXPECT_TRUE(c->state == OnTable || c->state == PileTop);
      values.insert({c->suit, c->rank});
    }
    for (const auto& v : t.pool) values.insert({v.suit, v.rank});
    EXPECT_EQ(values.size(), 52u) << "every card once";
    EXPECT_EQ(t.pool.size(), 45u);
    EXPECT_EQ(d.poolSizeAtPile, 46);
    EXPECT_EQ(t.pileX, 607 - (3 * 46 + 204) / 2);
    EXPECT_EQ(t.deckX, t.pileX + 100);
    EXPECT_EQ(t.pile.size(), 1u);
    EXPECT_EQ(t.Top(), t.cards.back().get());
    // The open card is always one that a free card follows.
    EXPECT_TRUE(t.FreeCardFitsTop()) << "seed " << seed;
    // Bounding box 0..300 by 0..250 centred on (512, 290).
    EXPECT_EQ(t.cards[0]->x, 512 - 150);
    EXPECT_EQ(t.cards[5]->y, 290 - 125);
    EXPECT_TRUE(t.cards[5]->faceDown);
    EXPECT_FALSE(t.cards[0]->faceDown);
  }
}

TEST(SolitaireDeal, CentringTruncatesTowardZero) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  t.Deal(MakeLayout({{1, -101, -151, {}}, {2, 0, 0, {}}}), false);
  // (0 + 100 - 101) / 2 and (-151 + 0 + 150) / 2 are both 0, not -1.
  EXPECT_EQ(t.cards[0]->x, -101 + 512);
  EXPECT_EQ(t.cards[0]->y, -151 + 290);
}

TEST(SolitaireDeal, UnclearableLayoutDealsWhatTheTrialTookOff) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  SolitaireDeal d = t.Deal(MakeLayout({{1, 0, 0, {2}}, {2, 10, 0, {1}}, {3, 300, 0, {}}}), false);
  EXPECT_FALSE(d.trialComplete);
  ASSERT_EQ(d.placement.size(), 1u);
  EXPECT_EQ(d.placement[0], 2);
  EXPECT_EQ(t.cards[0]->state, DealPending);
  EXPECT_EQ(t.cards[1]->state, DealPending);
  EXPECT_EQ(t.cards[2]->state, OnTable);
  EXPECT_EQ(t.pool.size(), 50u);
}

TEST(SolitaireDeal, EmptyLayoutStillOpensAPile) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  SolitaireDeal d = t.Deal(SolitaireLayout{}, false);
  EXPECT_TRUE(d.placement.empty());
  EXPECT_EQ(t.pile.size(), 1u);
  EXPECT_EQ(t.pool.size(), 51u);
  EXPECT_FALSE(t.AnyLeftOnTable());
}

TEST(SolitaireDeal, FixedValuesAndAWholeFixedDeckKeepTheFileOrder) {
  FakeQuarnScope fq;
  SolitaireLayout l = MakeLayout({{1, 0, 0, {}}, {2, 200, 0, {}}});
  l.tableCards[0].hasValue = true;
  l.tableCards[0].suit = 0;  // C2
  l.tableCards[1].hasValue = true;
  l.tableCards[1].suit = 0;
  l.tableCards[1].rank = 1;  // C3
  std::vector<SolitaireCardValue> order;
  for (int suit = 3; suit >= 0; --suit)
    for (int rank = 0; rank < 13; ++rank)
      if (!(suit == 0 && rank < 2)) order.push_back({suit, rank});
  ASSERT_EQ(order.size(), 50u);
  static const char kSuits[] = "CDHS";
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string code = std::string(1, kSuits[order[i].suit]) + SolitaireRankText(order[i].rank);
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    AddDeckCard(&l, code.c_str(), i + 1 == order.size() ? 1 : 0);
  }
  CSolitaireTable t;
  t.Deal(l, false);
  EXPECT_EQ(t.cards[0]->rank, 0);
  EXPECT_EQ(t.cards[1]->rank, 1);
  EXPECT_EQ((SolitaireCardValue{t.Top()->suit, t.Top()->rank}), order[0]);
  ASSERT_EQ(t.pool.size(), 49u);
  EXPECT_TRUE(t.FinishPending());
  // Many draws without a table play: the finish card keeps the joker away.
  for (std::size_t i = 1; i < order.size(); ++i) {
    int k = t.Draw();
    ASSERT_GE(k, 0);
    EXPECT_EQ((SolitaireCardValue{t.At(k)->suit, t.At(k)->rank}), order[i]) << "draw " << i;
  }
  EXPECT_FALSE(t.FinishPending());
  EXPECT_FALSE(t.jokerDealt);
  EXPECT_EQ(t.Draw(), -1);

  // A shorter deck list fixes the open card only.
  SolitaireLayout shortDeck = MakeLayout({{1, 0, 0, {}}, {2, 200, 0, {}}});
  AddDeckCard(&shortDeck, "HQ");
  AddDeckCard(&shortDeck, "HK");
  CSolitaireTable s;
  s.Deal(shortDeck, false);
  EXPECT_EQ(s.Top()->suit, 2);
  EXPECT_EQ(s.Top()->rank, 10);
  EXPECT_EQ(s.pool.size(), 49u);
}

TEST(SolitaireDraw, JokerComesOnceAfterTheThresholdInPlaceOfARealCard) {
  FakeQuarnScope fq;
  for (int seed = 1; seed <= 6; ++seed) {
    fq->Random_Seed(static_cast<int>(seed * 77));
    CSolitaireTable t;
    t.Deal(MakeLayout({{1, 0, 0, {}}}), false);
    int jokers = 0, jokerDraw = 0, draws = 0;
    std::size_t poolBefore = t.pool.size();
    while (!t.pool.empty()) {
      int k = t.Draw();
      ++draws;
      ASSERT_EQ(t.pool.size(), poolBefore - draws);
      if (t.At(k)->IsJoker()) {
        ++jokers;
        jokerDraw = draws;
      }
    }
    EXPECT_EQ(jokers, 1);
    EXPECT_EQ(jokerDraw, t.jokerThreshold + 2);
  }
  // With the retry flag the deck's last card becomes the joker at the latest.
  CSolitaireTable r;
  r.retry = true;
  r.Deal(MakeLayout({{1, 0, 0, {}}}), false);
  r.jokerThreshold = 1000;
  int last = -1;
  while (!r.pool.empty()) last = r.Draw();
  EXPECT_TRUE(r.At(last)->IsJoker());
  // A press on the table, even one that moves nothing, starts the count again.
  CSolitaireTable p;
  p.Deal(MakeLayout({{1, 0, 0, {}}}), false);
  for (int i = 0; i <= p.jokerThreshold; ++i) p.Draw();
  p.PlayCard(0);
  EXPECT_FALSE(p.At(p.Draw())->IsJoker());
  EXPECT_FALSE(p.jokerDealt);
}

// Card 1 lies under card 2 (which overlaps its right half), card 3 apart.
void DealOverlap(CSolitaireTable& t) {
  t.Deal(MakeLayout({{1, 0, 0, {2}, 1}, {2, 50, 0, {}}, {3, 400, 0, {}}}), false);
  t.cards[0]->rank = 4;
  t.cards[1]->rank = 6;
  t.cards[2]->rank = 9;
  t.Top()->rank = 5;
}

TEST(SolitairePlay, FreeCardsGoToThePileTheSlotOrNowhere) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  DealOverlap(t);
  const SolitaireCard& lower = *t.cards[0];
  const SolitaireCard& upper = *t.cards[1];
  // Where both lie, the free upper card is taken; the lower one's own part is blocked.
  EXPECT_EQ(t.FindPressedCard(upper.x + 20, upper.y + 70), 1);
  EXPECT_EQ(t.FindPressedCard(lower.x + 20, lower.y + 70), -1);
  EXPECT_TRUE(lower.faceDown);

  SolitairePlay p = t.PlayCard(1);
  EXPECT_EQ(p.kind, SolitairePlay::ToPile);
  EXPECT_TRUE(p.fitted);
  EXPECT_FALSE(lower.faceDown);  // free now: turned at once
  EXPECT_EQ(t.topIndex, 1);
  FlyAll(t);
  EXPECT_EQ(upper.state, PileTop);
  EXPECT_EQ(t.pile.size(), 2u);
  EXPECT_EQ(t.moves, 1);
  EXPECT_TRUE(t.undoAvailable);

  // 4 does not fit on 6; 9 neither.
  ASSERT_EQ(t.FindPressedCard(lower.x + 20, lower.y + 70), 0);
  EXPECT_EQ(t.PlayCard(0).kind, SolitairePlay::NoFit);
  EXPECT_FALSE(t.IsPlayable(lower));
  // With the slot armed any free card goes there.
  t.TogglePutAside();
  EXPECT_TRUE(t.IsPlayable(*t.cards[2]));
  p = t.PlayCard(0);
  EXPECT_EQ(p.kind, SolitairePlay::ToSlot);
  EXPECT_FALSE(p.fitted);
  EXPECT_FALSE(t.slotArmed);
  EXPECT_EQ(t.slotCard, &lower);
  FlyAll(t);
  EXPECT_EQ(lower.state, InSlot);
  EXPECT_EQ(t.moves, 2);
  // The slot is full: the button cannot arm it.
  t.TogglePutAside();
  EXPECT_FALSE(t.slotArmed);

  // The slot card is pressed in the slot's rectangle once it fits.
  t.Top()->rank = 3;
  ASSERT_EQ(t.FindPressedCard(300, 600), 0);
  EXPECT_EQ(t.PlayCard(0).kind, SolitairePlay::ToPile);
  EXPECT_EQ(t.slotCard, nullptr);
  EXPECT_EQ(lower.sourceX, CSolitaireTable::kSlotX);
  // While it flies back to the pile the slot cannot be armed either.
  t.TogglePutAside();
  EXPECT_FALSE(t.slotArmed);
  FlyAll(t);
  t.TogglePutAside();
  EXPECT_TRUE(t.slotArmed);
  t.TogglePutAside();
  EXPECT_FALSE(t.slotArmed);

  // Anything goes on the joker.
  t.Top()->rank = kJokerRank;
  EXPECT_TRUE(t.Fits(*t.cards[2]));
  EXPECT_EQ(t.PlayCard(2).kind, SolitairePlay::ToPile);
}

// What the player feels: a card is playable only when it is free, nothing
// is on its way, and it fits (or the slot waits for it).
TEST(SolitairePlay, OnlyAFreeCardThatFitsWithNothingInFlightIsPlayable) {
  FakeQuarnScope fq;
  struct Case {
    const char* what;
    int lowerRank, upperRank;  // the covered card and the one on it (top: a 5)
    SolitaireCardState flying;  // a third card's state, OnTable for none
    bool armed;
    bool lowerPlayable, upperPlayable;
  } cases[] = {
      {"a covered card that fits", 4, 9, OnTable, false, false, false},
      {"a covered card, the slot armed", 4, 9, OnTable, true, false, true},
      {"the free card on it fits", 9, 6, OnTable, false, false, true},
      {"while a card flies to the pile", 4, 6, FlyingToPile, false, false, false},
      {"while a card flies to the slot", 4, 6, FlyingToSlot, true, false, false},
      {"an undo flight does not hold plays back", 4, 6, FlyingBack, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSolitaireTable t;
    DealOverlap(t);
    t.cards[0]->rank = c.lowerRank;
    t.cards[1]->rank = c.upperRank;
    t.cards[2]->rank = 11;  // fits nothing here
    t.cards[2]->state = c.flying;
    t.slotArmed = c.armed;
    EXPECT_EQ(t.IsPlayable(*t.cards[0]), c.lowerPlayable);
    EXPECT_EQ(t.IsPlayable(*t.cards[1]), c.upperPlayable);
    EXPECT_EQ(t.AnyPlayable(), c.lowerPlayable || c.upperPlayable);
  }
}

// The game ends as lost when the deck is empty and the only card that would
// fit is covered; it goes on while a free card fits.
TEST(SolitairePlay, NoMoreMovesWhenTheOnlyFittingCardIsCovered) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  DealOverlap(t);
  t.pool.clear();
  t.cards[0]->rank = 4;  // fits the 5, but lies under the 9
  t.cards[1]->rank = 9;
  t.cards[2]->rank = 11;
  EXPECT_TRUE(t.Fits(*t.cards[0]));
  EXPECT_FALSE(t.IsFree(*t.cards[0]));
  EXPECT_FALSE(t.AnyPlayable());
  EXPECT_FALSE(t.FreeCardFitsTop());
  EXPECT_EQ(t.FindPressedCard(t.cards[0]->x + 20, t.cards[0]->y + 70), -1);
  t.cards[1]->rank = 6;  // the card on it fits: a move is left
  EXPECT_TRUE(t.AnyPlayable());
}

TEST(SolitaireUndo, OnceAndBackToWhereTheCardCameFrom) {
  FakeQuarnScope fq;
  CSolitaireTable t;
  DealOverlap(t);
  SolitaireCard* open = t.Top();

  // A draw undone waits face up beside the deck; pressing it plays it again.
  int k = t.Draw();
  SolitaireCard& drawn = *t.At(k);
  FlyAll(t);
  EXPECT_EQ(t.moves, 1);
  EXPECT_EQ(t.pile.size(), 2u);
  ASSERT_TRUE(t.StartUndo());
  EXPECT_TRUE(t.undoRunning);
  EXPECT_FALSE(t.StartUndo()) << "not while the undo flies";
  SolitaireLanding land{};
  for (int frame = 0; frame < 100 && drawn.IsFlying(); ++frame) {
    double x, y, a;
    if (drawn.Update(1.0 / 64, &x, &y, &a) == SolitaireCard::Flight::Landed) land = t.Land(k);
  }
  EXPECT_EQ(drawn.state, ReturnedToDeck);
  EXPECT_TRUE(land.backToDeckSide);
  EXPECT_EQ(t.moves, 0);
  EXPECT_EQ(t.pile.size(), 1u);
  EXPECT_EQ(t.Top(), open);
  EXPECT_FALSE(t.StartUndo()) << "only the last move can be undone";
  EXPECT_EQ(t.ReturnedCard(), k);
  t.ReplayReturned(k);
  EXPECT_EQ(drawn.state, FlyingToPile);
  EXPECT_EQ(drawn.targetX, t.pileX);
  FlyAll(t);
  EXPECT_EQ(t.Top(), &drawn);
  EXPECT_EQ(t.ReturnedCard(), -1);

  // A card put aside goes back to the table; one played from the slot back into it.
  t.Top()->rank = 5;
  t.TogglePutAside();
  t.PlayCard(1);
  FlyAll(t);
  ASSERT_TRUE(t.StartUndo());
  FlyAll(t);
  EXPECT_EQ(t.cards[1]->state, OnTable);
  EXPECT_EQ(t.slotCard, nullptr);
  EXPECT_EQ(t.cards[1]->x, t.cards[1]->targetX);

  t.TogglePutAside();
  t.PlayCard(1);
  FlyAll(t);
  t.PlayCard(1);  // 6 on 5, from the slot
  FlyAll(t);
  EXPECT_EQ(t.slotCard, nullptr);
  const std::size_t pileSize = t.pile.size();
  ASSERT_TRUE(t.StartUndo());
  FlyAll(t);
  EXPECT_EQ(t.cards[1]->state, InSlot);
  EXPECT_EQ(t.slotCard, t.cards[1].get());
  EXPECT_EQ(t.pile.size(), pileSize - 1);
}

}  // namespace

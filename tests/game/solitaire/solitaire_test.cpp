// The solitaire over its picture set: the dealt table's elements, plays and
// draws with their pictures, undo, the end of the game (won, lost with a
// restart, skipped) and the tutorial and oops hints.
#include "game/solitaire/solitaire.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/crt_rand.h"
#include "framework/resource_manager.h"
#include "game/screens/help.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "tests/support/fake_quarn.h"

namespace {

constexpr double kDt = 1.0 / 64;

// Two cards side by side (level 2), a pyramid corner (level 3: card 1 under
// card 2), one card (level 4), and a pair blocking each other (level 5).
const char* kLayouts =
    "<layout level='1'><card num='1' x='0' y='0'/><card num='2' x='200' y='0'/></layout>"
    "<layout level='2'><card num='1' x='0' y='0'/><card num='2' x='200' y='0' hidden='1'/></layout>"
    "<layout level='3'><card num='1' x='0' y='0'><blocked_with num='2'/></card><card num='2' x='50' y='0'/></layout>"
    "<layout level='4'><card num='1' x='0' y='0'/></layout>"
    "<layout level='5'><card num='1' x='0' y='0'><blocked_with num='2'/></card>"
    "  <card num='2' x='50' y='0'><blocked_with num='1'/></card></layout>";

class SolitaireTest : public ::testing::Test {
 protected:
  struct Host : CMessage {
    SolitaireTest* test = nullptr;
    void OnMessage(int id, CPicturesSet* sender) override {
      if (id != MSG_SOLITAIRE_DONE || sender) return;
      ++test->done;
      test->doneSkipped = test->game->skipped;
      delete test->game;
      test->game = nullptr;
    }
  };

  void SetUp() override {
    g_ResourceManager = &rm;
    g_ProfileManager = &profiles;
    // The shuffles' generator is the process's: every test starts it alike.
    Quarn_SRand(1);
    profiles.SelectProfile(profiles.AddProfile("Anna", false));
    host.test = this;
    fq->AddFile(kSolitaireLayoutFile, kLayouts);
    static const char* const kSuits[] = {"c", "d", "h", "s"};
    for (const char* s : kSuits)
      for (int r = 0; r < 13; ++r)
        fq->AddTexture(std::string("graph\\Cards\\card_") + s + "_" + SolitaireRankText(r) + ".png", 100, 150);
    for (const char* n : {"cards_back", "card_JOKER", "cards_shadow", "cards_face", "cards_face_blocked", "cards_glow"})
      fq->AddTexture(std::string("graph\\Cards\\") + n + ".png", 100, 150);
    // The dialogs and bubbles the game opens: a picture and two buttons.
    const std::string dialog = R"(<ElementsList><Texture fname="graph\Cards\cards_glow.png"/>)"
                               R"(<Button id="1" fname="graph\Cards\cards_face.png" x="300" y="300"/>)"
                               R"(<Button id="2" fname="graph\Cards\cards_face.png" x="600" y="300"/></ElementsList>)";
    for (const char* f : {"dialogs\\minigame_complete.xml", "dialogs\\no_more_cards.xml", "Hints\\solit_click_card.xml",
                          "Hints\\use_slot_to_put_aside.xml", "Hints\\look_you_would_have_sequence.xml",
                          "Hints\\solit_no_suitable.xml", "Hints\\solit_ace.xml", "Hints\\you_can_pu_aside_too.xml",
                          "Hints\\you_can_pu_aside_too2.xml", "Hints\\you_can_take_a_card.xml", "Hints\\solit_oops.xml",
                          "helps\\help_back.xml", "helps\\help_iface.xml", "helps\\7.xml"})
      fq->AddFile(f, dialog);
  }
  void TearDown() override {
    delete game;
    g_ProfileManager = nullptr;
    g_ResourceManager = nullptr;
  }

  // The dialog file's own elements that the game drives: stand-ins.
  void StartLevel(int level) {
    game = new CSolitaire();
    game->Start(&host, level);
    for (int id : {CSolitaire::kUndoButton, CSolitaire::kUndoShown, CSolitaire::kUndoHidden, CSolitaire::kUndoHidden2,
                   CSolitaire::kSlotArmedLight, CSolitaire::kPutAsideLight})
      game->mainSet->AddTexture(nullptr, id, 0, 0, 1);
  }
  // Runs whole frames of the game and its sets, as the host and the widget
  // manager do, until the game is gone.
  void Frames(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n && game; ++i) {
      game->Update(static_cast<float>(kDt));
      for (std::unique_ptr<CPicturesSet> CSolitaire::*set :
           {&CSolitaire::mainSet, &CSolitaire::completionSet, &CSolitaire::noMoreCardsSet})
        if (game && game->*set) (game->*set)->Update(static_cast<float>(kDt), true);
    }
  }
  SolitaireCard& Card(int i) { return *game->table.At(i); }
  void Press(const SolitaireCard& c) { game->OnMouseDown(c.x + 50, c.y + 70); }
  void PressDeck() { game->OnMouseDown(game->table.TopBackX() + 50, game->table.deckY + 70); }
  void Button(int id) { game->OnMessage(id, game->mainSet.get()); }
  CPicturesSet::Element* El(int id) { return game->mainSet->GetElement(id); }
  CTexture* Tex(const char* name) { return rm.GetTexture(name, false); }

  FakeQuarnScope fq;
  CResourceManager rm;
  CProfileManager profiles;
  Host host;
  CSolitaire* game = nullptr;
  int done = 0;
  bool doneSkipped = false;
  // The open hint's file, or "" without one.
  std::string Hint() const { return game && game->hint ? game->hint->fileName : ""; }
  bool HintFading() const { return game->hint && game->hint->set && game->hint->set->fade.fadingOut; }
};

TEST_F(SolitaireTest, StartLaysOutTheTablePileAndDeck) {
  StartLevel(2);
  ASSERT_NE(game->mainSet, nullptr);
  EXPECT_EQ(g_Solitaire, game);
  EXPECT_EQ(game->mainSet->z, 126);
  EXPECT_TRUE(game->table.retry);
  EXPECT_EQ(Hint(), "");
  ASSERT_EQ(game->table.tableCardCount, 2);
  // Centred: the two cards span 0..300 by 0..150.
  EXPECT_EQ(Card(0).x, 362);
  EXPECT_EQ(Card(0).y, 215);
  for (int i = 0; i < 2; ++i) {
    const SolitaireCard& c = Card(i);
    EXPECT_GE(c.elementBase, CSolitaire::kFirstCardId);
    EXPECT_EQ((c.elementBase - CSolitaire::kFirstCardId) % 7, 0);
    for (int k : {2, 3, 4, 6}) {
      ASSERT_NE(El(c.elementBase + k), nullptr) << k;
      EXPECT_EQ(El(c.elementBase + k)->x, c.x);
    }
    EXPECT_EQ(El(c.elementBase + 2)->Picture(), Tex("graph\\Cards\\cards_shadow.png"));
    EXPECT_EQ(El(c.elementBase + 6)->Picture(), nullptr);
    EXPECT_EQ(El(c.elementBase + 1), nullptr);
  }
  // The hidden card shows its back and no picture; the other its face and value.
  EXPECT_EQ(El(Card(1).elementBase + 3)->Picture(), Tex("graph\\Cards\\cards_back.png"));
  EXPECT_EQ(El(Card(1).elementBase + 4)->Picture(), nullptr);
  EXPECT_EQ(El(Card(0).elementBase + 3)->Picture(), Tex("graph\\Cards\\cards_face.png"));
  const std::string name = std::string("graph\\Cards\\card_") + SolitaireSuitLetter(Card(0).suit) + "_" +
                           SolitaireRankText(Card(0).rank) + ".png";
  EXPECT_EQ(El(Card(0).elementBase + 4)->Picture(), Tex(name.c_str()));
  EXPECT_EQ(Tex(name.c_str())->rotateAboutCentre, 0);

  // The open card slides in with the deck.
  const SolitaireCard* open = game->table.Top();
  EXPECT_EQ(open->x, game->table.pileX);
  EXPECT_EQ(game->table.pileX, 430);
  EXPECT_EQ(El(open->elementBase + 3)->shiftDy, 300);
  EXPECT_EQ(El(open->elementBase + 3)->shiftT1, 0.5);
  // 49 backs over a shadow, three pixels apart.
  EXPECT_EQ(game->deckElementId, 1001 + 49);
  ASSERT_NE(El(1001), nullptr);
  EXPECT_EQ(El(1001)->layer, 2000);
  EXPECT_EQ(El(1002 + 48)->x, game->table.deckX + 3 * 48);
  EXPECT_EQ(El(1002 + 48)->layer, 2001 + 48);
  EXPECT_EQ(El(1002 + 48)->shiftDy, 300);
  EXPECT_EQ(El(1002 + 49), nullptr);
  EXPECT_EQ(El(CSolitaire::kDeckGlow)->layer, 9000);
  EXPECT_EQ(El(CSolitaire::kDeckGlow)->alpha, 0);
}

TEST_F(SolitaireTest, PlayFliesToThePileAndUndoBringsItBack) {
  StartLevel(2);
  Frames(1.0);
  game->table.Top()->rank = 5;
  Card(0).rank = 6;
  Card(1).rank = 7;
  game->table.At(1)->faceDown = false;
  const SolitaireCard* open = game->table.Top();
  Press(Card(0));
  EXPECT_EQ(Card(0).state, FlyingToPile);
  // The cooldown swallows a second press at once, though the 7 would fit the 6.
  Press(Card(1));
  EXPECT_EQ(Card(1).state, OnTable);
  Frames(0.1);
  EXPECT_NE(El(Card(0).elementBase + 3)->x, Card(0).x) << "the pictures fly";
  Frames(0.5);
  EXPECT_EQ(Card(0).state, PileTop);
  EXPECT_EQ(game->table.moves, 1);
  EXPECT_EQ(El(Card(0).elementBase + 3)->x, game->table.pileX);
  EXPECT_EQ(El(Card(0).elementBase + 3)->y, 525);
  // Only the pile's top shows.
  EXPECT_EQ(El(open->elementBase + 3)->alpha, 0);
  EXPECT_EQ(El(Card(0).elementBase + 3)->alpha, 1);
  EXPECT_TRUE(El(CSolitaire::kUndoButton)->active);
  EXPECT_EQ(El(CSolitaire::kUndoShown)->alpha, 1);
  EXPECT_EQ(El(CSolitaire::kUndoHidden2)->alpha, 0);

  Button(CSolitaire::kUndoButton);
  EXPECT_EQ(Card(0).state, FlyingBack);
  Frames(0.05);
  EXPECT_EQ(El(open->elementBase + 3)->alpha, 1) << "the card below shows while the undo runs";
  Frames(0.6);
  EXPECT_EQ(Card(0).state, OnTable);
  EXPECT_EQ(game->table.moves, 0);
  EXPECT_EQ(El(Card(0).elementBase + 3)->x, Card(0).x);
  EXPECT_FALSE(El(CSolitaire::kUndoButton)->active);
  EXPECT_EQ(El(CSolitaire::kUndoShown)->alpha, 0);
  EXPECT_EQ(El(CSolitaire::kUndoHidden)->alpha, 1);
  Button(CSolitaire::kUndoButton);
  EXPECT_EQ(Card(0).state, OnTable) << "one undo only";
}

TEST_F(SolitaireTest, DrawTakesTheTopBackAndAnUndoneDrawIsPlayedAgain) {
  StartLevel(2);
  Frames(1.0);
  const std::size_t pool = game->table.pool.size();
  const int topBack = game->deckElementId;
  PressDeck();
  EXPECT_EQ(El(topBack), nullptr);
  EXPECT_EQ(game->deckElementId, topBack - 1);
  const int drawn = static_cast<int>(game->table.cards.size()) - 1;
  EXPECT_EQ(Card(drawn).state, FlyingToPile);
  ASSERT_NE(El(Card(drawn).elementBase + 4), nullptr);
  Frames(0.6);
  EXPECT_EQ(game->table.Top(), &Card(drawn));
  Button(CSolitaire::kUndoButton);
  Frames(0.6);
  EXPECT_EQ(Card(drawn).state, ReturnedToDeck);
  EXPECT_EQ(El(Card(drawn).elementBase + 3)->shiftDy, 300);
  EXPECT_FALSE(El(CSolitaire::kUndoButton)->active);
  // The press on the returned card replays it; the deck stays as it is.
  game->OnMouseDown(Card(drawn).x + 50, Card(drawn).y + 70);
  EXPECT_EQ(Card(drawn).state, FlyingToPile);
  EXPECT_EQ(game->table.pool.size(), pool - 1);
  EXPECT_EQ(game->table.cards.size(), static_cast<std::size_t>(drawn + 1));
}

TEST_F(SolitaireTest, ClearingTheTableWinsThroughTheCompletionDialog) {
  StartLevel(4);
  Frames(1.0);
  game->table.Top()->rank = 0;
  Card(0).rank = 12;  // an ace on a 2
  Press(Card(0));
  Frames(0.6);
  ASSERT_TRUE(game->ended);
  EXPECT_TRUE(game->won);
  EXPECT_EQ(game->endPhase, 5);
  EXPECT_TRUE(game->mainSet->shiftBackwards);
  Frames(0.5);
  ASSERT_NE(game->completionSet, nullptr);
  EXPECT_EQ(game->completionSet->z, 130);
  EXPECT_EQ(profiles.Current()->solitaireCompleted, 1);
  // Presses after the end do nothing.
  Button(CSolitaire::kSkipButton);
  EXPECT_FALSE(game->skipped);
  Frames(0.6);
  game->OnMessage(1, game->completionSet.get());
  Frames(0.6);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->endPhase, 7);
  Frames(2.0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(doneSkipped);
}

// Without its end dialog the game ends as the dialog's first choice would
// have ended it, rather than waiting for a press that can never come.
TEST_F(SolitaireTest, AnEndDialogWhoseFileIsMissingLetsTheGameEnd) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "no more cards");
    const char* file = won ? "dialogs\\minigame_complete.xml" : "dialogs\\no_more_cards.xml";
    const std::string kept = fq->files[file];
    fq->files.erase(file);
    done = 0;
    StartLevel(4);
    Frames(1.0);
    game->table.Top()->rank = 0;
    Card(0).rank = won ? 12 : 5;
    if (won) Press(Card(0));
    else game->table.pool.clear();
    Frames(4.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(doneSkipped);
    fq->files[file] = kept;
  }
}

TEST_F(SolitaireTest, NoMoreCardsOffersRestartOrLeave) {
  for (int choice : {2, 1}) {
    SCOPED_TRACE(choice);
    done = 0;
    StartLevel(4);
    Frames(1.0);
    game->table.Top()->rank = 0;
    Card(0).rank = 5;
    game->table.pool.clear();
    Frames(kDt);
    ASSERT_TRUE(game->ended);
    EXPECT_FALSE(game->won);
    ASSERT_NE(game->noMoreCardsSet, nullptr);
    EXPECT_EQ(game->noMoreCardsSet->z, 140);
    Frames(0.6);
    game->OnMessage(choice, game->noMoreCardsSet.get());
    Frames(0.6);
    if (choice == 2) {
      EXPECT_EQ(game->noMoreCardsSet, nullptr);
      Frames(1.2);
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(done, 0);
      EXPECT_FALSE(game->ended);
      EXPECT_EQ(game->table.tableCardCount, 1);
      EXPECT_EQ(game->table.pool.size(), 50u);
      EXPECT_TRUE(game->table.retry);
      delete game;
      game = nullptr;
    } else {
      Frames(2.0);
      EXPECT_EQ(done, 1);
      EXPECT_FALSE(doneSkipped);
    }
  }
}

TEST_F(SolitaireTest, ACardWaitingBesideTheDeckIsStillAMove) {
  StartLevel(4);
  Frames(1.0);
  game->table.Top()->rank = 0;
  Card(0).rank = 5;
  PressDeck();
  Frames(0.6);
  const int drawn = static_cast<int>(game->table.cards.size()) - 1;
  Button(CSolitaire::kUndoButton);
  Frames(0.6);
  ASSERT_EQ(Card(drawn).state, ReturnedToDeck);
  game->table.pool.clear();
  Card(drawn).rank = 9;
  Frames(0.5);
  EXPECT_FALSE(game->ended) << "the returned card can still be played";
  game->OnMouseDown(Card(drawn).x + 50, Card(drawn).y + 70);
  Frames(0.6);
  EXPECT_TRUE(game->ended);
  EXPECT_FALSE(game->won);
  EXPECT_NE(game->noMoreCardsSet, nullptr);
}

TEST_F(SolitaireTest, SkipEndsWithTheSkippedFlag) {
  // While the table fades, in or out, no card is on the screen: faded
  // together, overlapping cards would show through one another. They wait
  // below it and slide in once it is shown, and slide out before it goes.
  auto cardsOffTheScreen = [this](const char* when) {
    for (const auto& c : game->table.cards)
      for (int k : {2, 3, 4}) {
        const CPicturesSet::Element* e = El(c->elementBase + k);
        ASSERT_NE(e, nullptr);
        double dx = 0, dy = 0;
        game->mainSet->ShiftOffset(*e, &dx, &dy);
        EXPECT_GE(e->y + dy, 768) << when << ": card " << c->number << " element +" << k;
      }
  };
  StartLevel(2);
  for (int i = 0; i < 64 && game->mainSet->fadeLevel < 1.0; ++i) {
    cardsOffTheScreen("fading in");
    Frames(kDt);
  }
  Frames(1.0);
  Button(CSolitaire::kSkipButton);
  EXPECT_TRUE(game->leaving);
  for (int i = 0; i < 200 && game && !game->mainSet->fade.fadingOut; ++i) Frames(kDt);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->mainSet->fade.fadingOut);
  cardsOffTheScreen("fading out");
  Frames(3.0);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(doneSkipped);
}

TEST_F(SolitaireTest, OverlookedDrawBringsTheOopsHintAndIsUndone) {
  StartLevel(2);
  Frames(1.0);
  game->table.moves = 6;
  game->table.Top()->rank = 5;
  Card(0).rank = 6;  // fits: drawing overlooks it
  PressDeck();
  EXPECT_EQ(game->oopsState, 1);
  EXPECT_EQ(profiles.GetOopsHintCount(), 1);
  const int drawn = static_cast<int>(game->table.cards.size()) - 1;
  Press(Card(0));
  EXPECT_EQ(Card(0).state, OnTable) << "presses wait while the overlooked draw flies";
  EXPECT_EQ(Hint(), "");
  Frames(0.6);
  EXPECT_EQ(Hint(), "Hints\\solit_oops.xml");
  EXPECT_EQ(game->hint->kind, 1);
  EXPECT_EQ(game->oopsState, 2);
  game->OnMouseDown(500, 300);
  EXPECT_FALSE(HintFading());
  game->OnMouseDown(800, 710);
  EXPECT_TRUE(HintFading());
  game->OnMessage(MSG_HINT_CLOSED + 1, nullptr);
  EXPECT_EQ(game->hint, nullptr);
  EXPECT_EQ(game->oopsState, 0);
  Frames(0.6);
  EXPECT_EQ(Card(drawn).state, ReturnedToDeck);

  // After three in a profile's life an overlooked draw just stands.
  profiles.Current()->oopsHintCount = 3;
  game->OnMouseDown(Card(drawn).x + 50, Card(drawn).y + 70);
  Frames(0.6);
  PressDeck();
  EXPECT_EQ(game->oopsState, 0);
  Frames(0.6);
  EXPECT_EQ(Hint(), "");
}

TEST_F(SolitaireTest, TutorialGuidesTheFirstLevel) {
  StartLevel(1);
  EXPECT_EQ(Hint(), "Hints\\solit_click_card.xml");
  Frames(1.0);
  game->table.Top()->rank = 2;
  Card(0).rank = 3;  // the 5
  Card(1).rank = 7;
  // While the hint is open the table is out of reach.
  Press(Card(0));
  EXPECT_EQ(Card(0).state, OnTable);
  game->OnMessage(MSG_HINT_CLOSED, nullptr);
  Frames(kDt);
  EXPECT_EQ(El(CSolitaire::kPutAsideLight)->alpha, 0) << "no lights before the first move";
  // Before the first move the put-aside button and the deck do nothing.
  Button(CSolitaire::kPutAsideButton);
  EXPECT_FALSE(game->table.slotArmed);
  const std::size_t pool = game->table.pool.size();
  PressDeck();
  EXPECT_EQ(game->table.pool.size(), pool);
  Press(Card(0));
  Frames(0.6);
  ASSERT_EQ(game->table.moves, 1);
  // The slot hint, once per deal, and the slot glow at move 1.
  EXPECT_EQ(Hint(), "Hints\\use_slot_to_put_aside.xml");
  game->OnMessage(MSG_HINT_CLOSED, nullptr);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(game->wrongChoiceDelay, 4.0);
  Frames(kDt);
  EXPECT_NE(El(CSolitaire::kSlotGlow), nullptr);
  EXPECT_EQ(Hint(), "") << "the slot hint shows once";
  Frames(0.5);
  // The put-aside button works at move 1, and its light moves to the slot.
  Frames(kDt);
  EXPECT_EQ(El(CSolitaire::kSlotArmedLight)->alpha, 0);
  Button(CSolitaire::kPutAsideButton);
  EXPECT_TRUE(game->table.slotArmed);
  Frames(kDt);
  EXPECT_EQ(El(CSolitaire::kSlotArmedLight)->alpha, 1);
  EXPECT_EQ(El(CSolitaire::kPutAsideLight)->alpha, 0);
  // Help pages: page 7, layered.
  Button(CSolitaire::kHelpButton);
  ASSERT_NE(game->help, nullptr);
  EXPECT_EQ(game->help->page, 7);
  EXPECT_TRUE(game->help->layered);
  // With the help open, the table is out of reach.
  game->table.Top()->rank = 2;
  Button(CSolitaire::kPutAsideButton);
  Press(Card(1));
  EXPECT_EQ(Card(1).state, OnTable);
  game->OnMessage(MSG_HELP_CLOSED, nullptr);
  EXPECT_EQ(game->help, nullptr);
}

// The lesson of the first level asks for certain moves. It refuses a press
// only when the player can do what it asks: a refusal with no way to follow
// it (no such card free, no bubble to say so, nothing else to play) would
// leave the game locked, as a first player once found it.
TEST_F(SolitaireTest, TheLessonRefusesOnlyWhatThePlayerCanFollow) {
  struct Case {
    const char* what;
    int moves, top, first, second;  // ranks: 3 is the 5, 8 the 10
    bool pressDeck;                  // else the second card is pressed
    const char* removedFile;         // a bubble taken from the data, or null
    bool slotFull;
    bool refused;
    const char* hint;
  } cases[] = {
      {"the 5 lies free, the slot can take it: another card is refused", 1, 6, 3, 7, false, nullptr, false, true,
       "Hints\\you_can_pu_aside_too.xml"},
      {"no 5 is free: the card plays", 1, 6, 9, 7, false, nullptr, false, false, ""},
      {"no bubble to explain: the card plays", 1, 6, 3, 7, false, "Hints\\you_can_pu_aside_too.xml", false, false,
       ""},
      {"the 10 lies free at move 7: another card is refused", 7, 6, 8, 7, false, nullptr, false, true,
       "Hints\\you_can_pu_aside_too2.xml"},
      {"the 10 fits nothing and the slot is full: the card plays", 7, 6, 8, 7, false, nullptr, true, false, ""},
      {"the deck waits while a card can be played", 2, 6, 9, 7, true, nullptr, false, true, ""},
      {"the deck draws when nothing can be played", 2, 0, 5, 7, true, nullptr, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string kept;
    if (c.removedFile) {
      kept = fq->files[c.removedFile];
      fq->files.erase(c.removedFile);
    }
    delete game;
    game = nullptr;
    StartLevel(1);
    game->OnMessage(MSG_HINT_CLOSED, nullptr);
    game->table.moves = c.moves;
    game->table.Top()->rank = c.top;
    Card(0).rank = c.first;
    Card(1).rank = c.second;
    if (c.slotFull) game->table.slotCard = game->table.Top();  // the slot holds a card
    Frames(0.5);  // past the cooldown; the no-suitable hint is not due yet
    game->hint.reset();
    const std::size_t pool = game->table.pool.size();
    if (c.pressDeck) {
      PressDeck();
      EXPECT_EQ(game->table.pool.size() == pool, c.refused);
    } else {
      Press(Card(1));
      EXPECT_EQ(Card(1).state == OnTable, c.refused);
    }
    EXPECT_EQ(Hint(), c.hint);
    if (c.removedFile) fq->files[c.removedFile] = kept;
  }
}

TEST_F(SolitaireTest, TutorialFrameHintsAndGlows) {
  // Level 1 with the start hint closed and the given move count and ranks.
  auto begin = [&](int moves, int top, int first, int second) {
    delete game;
    game = nullptr;
    StartLevel(1);
    game->OnMessage(MSG_HINT_CLOSED, nullptr);
    game->table.moves = moves;
    game->table.Top()->rank = top;
    Card(0).rank = first;
    Card(1).rank = second;
  };

  // Nothing playable for half a second: the no-suitable hint, once per deal.
  begin(2, 0, 5, 7);
  Frames(0.4);
  EXPECT_EQ(Hint(), "");
  Frames(0.2);
  EXPECT_EQ(Hint(), "Hints\\solit_no_suitable.xml");
  game->OnMessage(MSG_HINT_CLOSED, nullptr);
  Frames(1.0);
  EXPECT_EQ(Hint(), "");

  // An ace on top with a card to play.
  begin(2, 12, 0, 7);
  Frames(kDt);
  EXPECT_EQ(Hint(), "Hints\\solit_ace.xml");

  // From move 6 on (not at 7) the deck glows over its top back when nothing fits.
  begin(6, 0, 5, 7);
  Frames(kDt);
  double x = 0, y = 0;
  ASSERT_TRUE(game->mainSet->GetElementPos(CSolitaire::kDeckGlow, &x, &y));
  EXPECT_EQ(x, game->table.TopBackX());
  EXPECT_EQ(y, game->table.deckY);
  EXPECT_TRUE(El(CSolitaire::kDeckGlow)->animation.blinkOn);
  game->table.moves = 7;
  Frames(kDt);
  EXPECT_FALSE(El(CSolitaire::kDeckGlow)->animation.blinkOn);
  EXPECT_EQ(El(CSolitaire::kDeckGlow)->alpha, 0);
  // Playable cards glow and blink on their own glow element.
  game->table.moves = 8;
  Card(0).rank = 1;
  Frames(kDt);
  EXPECT_EQ(El(Card(0).elementBase + 6)->Picture(), Tex("graph\\Cards\\cards_glow.png"));
  EXPECT_TRUE(El(Card(0).elementBase + 6)->animation.blinkOn);
  EXPECT_FALSE(El(Card(1).elementBase + 6)->animation.blinkOn);

  // Move 6 sets the move-7 clock to 14 s: at move 7 the sequence hint follows a second later.
  begin(6, 0, 1, 7);
  Frames(kDt);
  game->table.moves = 7;
  Frames(0.9);
  EXPECT_EQ(Hint(), "");
  Frames(0.2);
  EXPECT_EQ(Hint(), "Hints\\look_you_would_have_sequence.xml");

  // A wrong choice makes the put-aside light blink three times, then stay on.
  begin(3, 0, 1, 7);
  game->wrongChoiceDelay = 0.1;
  int blinks = 0;
  double last = 1;
  for (int i = 0; i < 192; ++i) {
    Frames(kDt);
    const double a = El(CSolitaire::kPutAsideLight)->alpha;
    if (last == 0 && a == 1) ++blinks;
    last = a;
  }
  EXPECT_EQ(blinks, 3);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(game->pulsePhase, 0);

  // While a card could be played the deck draws only from move 15 on (at
  // move 6 the bubble about the card that fits comes first); with nothing
  // to play it always draws (TheLessonRefusesOnlyWhatThePlayerCanFollow).
  for (int moves : {3, 6, 14, 15}) {
    begin(moves, 6, 5, 7);
    const std::size_t pool = game->table.pool.size();
    PressDeck();
    EXPECT_EQ(game->table.pool.size(), moves == 15 ? pool - 1 : pool) << moves;
  }
}

TEST_F(SolitaireTest, FirstLevelWithHintsOffOnlyKeepsThePutAsideRule) {
  profiles.Current()->enabledHints = 0;
  StartLevel(1);
  EXPECT_EQ(Hint(), "");
  Frames(1.0);
  Button(CSolitaire::kPutAsideButton);
  EXPECT_FALSE(game->table.slotArmed);
  const std::size_t pool = game->table.pool.size();
  PressDeck();
  EXPECT_EQ(game->table.pool.size(), pool - 1) << "the deck draws at any move";
  Frames(0.6);
  Button(CSolitaire::kPutAsideButton);
  EXPECT_TRUE(game->table.slotArmed);
  Frames(1.0);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(El(CSolitaire::kSlotGlow), nullptr);
}

TEST_F(SolitaireTest, UnclearableLayoutIsReportedAndBlockedCardsIgnored) {
  StartLevel(5);
  bool reported = false;
  for (const std::string& line : fq->log) reported = reported || line.find("Problem with blocked card") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(Card(0).state, DealPending);
  Frames(1.0);
  game->OnMouseDown(Card(0).x + 20, Card(0).y + 70);
  EXPECT_EQ(Card(0).state, DealPending);

  // Level 3: the lower card cannot be pressed until the upper one has gone.
  delete game;
  game = nullptr;
  StartLevel(3);
  Frames(1.0);
  game->OnMouseDown(Card(0).x + 20, Card(0).y + 70);
  EXPECT_EQ(Card(0).state, OnTable);
  EXPECT_EQ(El(Card(0).elementBase + 3)->Picture(), Tex("graph\\Cards\\cards_face_blocked.png"));
}

}  // namespace

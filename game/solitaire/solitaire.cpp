// The solitaire game: its sets and card pictures, presses on the table and the deck, flights, hints and the end of
// the game.
#include "game/solitaire/solitaire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/quarn.h"
#include "framework/effects/effect_file.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "framework/texture.h"
#include "game/screens/help.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"

// Runs a card game whose rules and card states live in table, while this code keeps pictures,
// hints and the ending in step with them. A press changes the table and sets a card flying; Update
// moves its pictures, calls Land on arrival, repaints faces and glows from the table's state and
// then looks for a win or a dead end. Each card with pictures owns a block of seven element ids in
// mainSet. Buttons and popups answer through OnMessage, where mainSet's hidden notice either deals
// again or reports to the owner.
CSolitaire* g_Solitaire = nullptr;

namespace {

constexpr const char* kMainSetFile = "dialogs\\solitaire.xml";
constexpr const char* kCompletionFile = "dialogs\\minigame_complete.xml";
constexpr const char* kNoMoreCardsFile = "dialogs\\no_more_cards.xml";
constexpr int kMainZ = 126, kCompletionZ = 130, kNoMoreCardsZ = 140;
constexpr int kHelpPage = 7;
constexpr double kCooldown = 0.3;
constexpr double kPi = 3.14159265358979323846;

// Every slide of the game: 300 pixels down over the second half of the
// shift clock.
constexpr double kSlideDy = 300, kSlideFrom = 0.5, kSlideTo = 1.0;
// Far enough down that a card from the top of the table is off the screen.
constexpr double kLeaveDy = 800;

void SetMusic(int track) {
  if (g_SoundManager) g_SoundManager->SetMusic(track, 1500);
}

CSoundSample* Sample(const char* name) { return g_SoundManager ? g_SoundManager->GetSample(name) : nullptr; }

CTexture* CardPicture(const char* name) {
  CTexture* t = g_ResourceManager ? g_ResourceManager->GetTexture(name, false) : nullptr;
  // Cards turn about their top-left corner, as the layouts were drawn.
  if (t) t->rotateAboutCentre = 0;
  return t;
}

}  // namespace

CSolitaire::CSolitaire() {
  editor.active = false;
  editor.grid = 10;
}

// g_Solitaire is cleared only while it still points here, so a game that has registered itself
// since keeps its pointer.
CSolitaire::~CSolitaire() {
  mainSet.reset();
  completionSet.reset();
  noMoreCardsSet.reset();
  if (g_Solitaire == this) g_Solitaire = nullptr;
}

// Without a profile manager hints count as on.
bool CSolitaire::HintsOn() const { return !g_ProfileManager || !g_ProfileManager->AreHintsOff(); }

// Worked out anew at each call, so switching the hints off during level 1 ends the lesson at once.
bool CSolitaire::Tutorial() const { return level == 1 && HintsOn(); }

// Replaces any hint already held. The result matters to callers that refuse a press: they do so
// only when a bubble is there to explain it.
bool CSolitaire::ShowHint(const char* file, int kind) {
  hint = std::make_unique<CHint>();
  if (hint->Create(this, file, kind)) return true;
  hint.reset();  // its file is missing: the game goes on without it
  return false;
}

void CSolitaire::Play(CSoundSample* sample) const { SamplePlay(sample, 0, -1.0); }

// Fills m_cards by suit * 13 + rank, the index Picture uses. Suits follow the order of kSuits, so
// suit 2 (h) with rank 12 is entry 38.
void CSolitaire::LoadPictures() {
  static const char* const kSuits[4] = {"c", "d", "h", "s"};
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 13; ++rank) {
      std::string name = std::string("graph\\Cards\\card_") + kSuits[suit] + "_" + SolitaireRankText(rank) + ".png";
      m_cards[suit * 13 + rank] = CardPicture(name.c_str());
    }
  m_back = CardPicture("graph\\Cards\\cards_back.png");
  m_joker = CardPicture("graph\\Cards\\card_JOKER.png");
  m_shadow = CardPicture("graph\\Cards\\cards_shadow.png");
  m_face = CardPicture("graph\\Cards\\cards_face.png");
  m_blockedFace = CardPicture("graph\\Cards\\cards_face_blocked.png");
  m_glow = CardPicture("graph\\Cards\\cards_glow.png");
}

CTexture* CSolitaire::Picture(const Card& card) const {
  if (card.IsJoker()) return m_joker;
  // A card outside the tables gets a null texture, the same value AddCardPictures passes for a
  // face-down card.
  if (card.suit < 0 || card.suit > 3 || card.rank < 0 || card.rank > 12) return nullptr;
  return m_cards[card.suit * 13 + card.rank];
}

void CSolitaire::NewMainSet() {
  mainSet = std::make_unique<CPicturesSet>(this, kMainZ);
  mainSet->Load(kMainSetFile);
}

void CSolitaire::Start(CMessage* owner, int lvl) {
  m_falseSound = Sample("sol_false.ogg");
  m_undoSound = Sample("sol_undo.ogg");
  m_takeSound = Sample("sol_take.ogg");
  m_takeFromDeckSound = Sample("sol_take_from_deck.ogg");
  m_fanfare = Sample("LevelCompleteFanfares.ogg");
  LoadPictures();
  NewMainSet();
  LoadLayouts();
  Deal(lvl, false);
  // Deal has to come first: it adds the card pictures and registers their slides, which the fade
  // and the shift clock then bring in. Deal in turn needs the pictures and layouts loaded above.
  mainSet->FadeIn(-1);
  mainSet->SetShiftClock(false, 1.0);
  mainSet->StartShiftIn(-1);
  m_owner = owner;
  g_Solitaire = this;
  SetMusic(MUSIC_MINIGAME);
  table.retry = true;
  gameTime = 0;
}

void CSolitaire::MoveCard(int base, double x, double y, double angle) {
  CSolitaireLayoutEditor::MoveCardPictures(mainSet.get(), base, x, y, angle);
}

// Gives the card the next block of seven ids: +2 shadow, +3 front or back, +4 the suit and rank
// picture, +6 glow. The offsets 0, 1 and 5 get no picture here. Null textures hold a place that
// ShowFace and UpdateDisplay fill later.
void CSolitaire::AddCardPictures(Card& card, bool faceUp) {
  card.elementBase = elementIdCounter;
  const int b = card.elementBase;
  mainSet->AddTexture(m_shadow, b + 2, card.x, card.y, ++layerCounter);
  mainSet->AddTexture(faceUp ? m_face : m_back, b + 3, card.x, card.y, ++layerCounter);
  mainSet->AddTexture(faceUp ? Picture(card) : nullptr, b + 4, card.x, card.y, ++layerCounter);
  mainSet->AddTexture(nullptr, b + 6, card.x, card.y, ++layerCounter);
  // For these elements the value is the rotation, so all parts of the card turn together.
  for (int k : {2, 3, 4, 6}) mainSet->SetElementValue(b + k, card.angle);
  elementIdCounter += 7;
}

// Swaps the back for the front and fills in the rank picture. Only the pictures change;
// card.faceDown is left as it is.
void CSolitaire::ShowFace(const Card& card) {
  mainSet->SetElementTexture(card.elementBase + 3, m_face);
  mainSet->SetElementTexture(card.elementBase + 4, Picture(card));
}

// Uses the layers layerCounter to layerCounter + 6. The caller then adds 7 to the counter and
// calls SortByLayer, or the next raised card would share these layers.
void CSolitaire::RaiseCard(const Card& card) {
  for (int k = 0; k < 7; ++k) mainSet->SetElementLayer(card.elementBase + k, layerCounter + k);
}

// Only registers the movement for the card's whole id block; it runs once StartShiftIn or
// StartShiftOut starts the clock.
void CSolitaire::SlideDown(int base, double dy) {
  for (int k = 0; k < 7; ++k) mainSet->SetElementShift(base + k, 0, dy, kSlideFrom, kSlideTo);
}

void CSolitaire::SlidePileDown() {
  for (const Card* c : table.pile) SlideDown(c->elementBase);
  // The cards still out leave the screen too before the set fades: faded
  // together, overlapping cards would show through one another, letters and
  // all. Taken off below the screen, they are gone before the fade begins.
  for (const auto& c : table.cards)
    if (c->state == OnTable || c->state == InSlot || c->state == ReturnedToDeck) SlideDown(c->elementBase, kLeaveDy);
}

// Start passes restart as false. The restart path passes true, after clearing the table and
// replacing mainSet, because ids begin again at kFirstCardId and would clash with the old
// pictures.
void CSolitaire::Deal(int lvl, bool restart) {
  level = lvl;
  gameTime = 0;
  noSuitableHintShown = aceHintShown = slotHintShown = false;
  oopsState = 0;
  noPlayableTimer = 0;
  move7Timer = 20.0;
  wrongChoiceDelay = 0;
  pulsePhase = 0;
  restartWanted = false;
  layerCounter = 1;
  elementIdCounter = kFirstCardId;
  ended = won = false;
  endTimer = 0;
  if (!restart) endPhase = 0;
  skipped = false;
  clickCooldown = 0;

  static const SolitaireLayout kNoLayout;
  const SolitaireLayout* layout = &kNoLayout;
  // Levels count from 1 and layouts from 0. A level out of range is logged and dealt from the
  // empty layout.
  if (lvl >= 1 && lvl <= kSolitaireLevels) {
    layout = &layouts[lvl - 1];
  } else if (quarn) {
    quarn->System_Log("Solitaire: no layout for level %d", lvl);
  }
  if (layout->tableCards.empty() && quarn) quarn->System_Log("Solitaire: level %d has no table cards", lvl);

  SolitaireDeal deal = table.Deal(*layout, restart);
  if (!deal.trialComplete) effect_file::ErrorBox("Tindle", "Problem with blocked card");

  // Layers rise with each card added, so the placement order decides which card covers which.
  for (int i : deal.placement) {
    Card& c = *table.At(i);
    AddCardPictures(c, !c.faceDown);
    // The table's cards wait below the screen while the set fades in and
    // then slide up into place with the pile and the deck: faded in
    // together, overlapping cards would show through one another.
    SlideDown(c.elementBase, kLeaveDy);
  }
  if (Card* open = table.At(deal.pileCard)) {
    AddCardPictures(*open, true);
    SlideDown(open->elementBase);
  }
  mainSet->SortByLayer();

  // One back per card left once the pile has its first. With poolSizeAtPile 10 there are 9 backs
  // on layers 2001 to 2009, each 3 pixels right of the last; deckElementId becomes kDeckShadow + 9
  // and layerCounter 2010.
  const int backs = deal.poolSizeAtPile - 1;
  mainSet->AddTexture(m_shadow, kDeckShadow, table.deckX, table.deckY, 2000);
  for (int i = 0; i < backs; ++i)
    mainSet->AddTexture(m_back, kDeckShadow + 1 + i, table.deckX + 3 * i, table.deckY, 2001 + i);
  for (int i = 0; i <= backs; ++i)
    mainSet->SetElementShift(kDeckShadow + i, 0, kSlideDy, kSlideFrom, kSlideTo);
  // The topmost back, which PressDeck removes first before stepping down. With no backs this is
  // the shadow itself.
  deckElementId = kDeckShadow + backs;
  layerCounter = 2001 + backs;

  // Kept invisible above the cards until Update places it and makes it blink.
  mainSet->AddTexture(m_glow, kDeckGlow, 0, 0, 9000);
  mainSet->SetElementAlpha(kDeckGlow, 0);
  if (Tutorial()) ShowHint("Hints\\solit_click_card.xml");
}

// --- presses ---

void CSolitaire::OnMouseDown(double x, double y) {
  if (editor.active) {
    editor.OnMouseDown(x, y, mainSet.get(), m_face, m_blockedFace);
    return;
  }
  // State 1 lasts from the questionable draw until that card lands, state 2 while the bubble is
  // up. Both block the table, because closing the bubble undoes the draw.
  if (oopsState >= 1 && oopsState <= 9) {
    // Only the oops hint's own close area answers while it is up.
    if (oopsState == 2 && x > 796 && x < 973 && y > 700 && hint) hint->FadeOut();
    return;
  }
  // A card in flight does not block presses; only the 0.3 s cooldown does, so the next card can
  // start before the last one has landed.
  if (hint || help || ended || noMoreCardsSet || table.undoRunning || clickCooldown > 0) return;
  // The deck has the lower right corner: (600, 600) goes to it, while (600, 500) and (300, 600) go
  // to the table.
  if (y <= 525 || x <= 587) PressTable(x, y);
  else PressDeck(x, y);
}

void CSolitaire::PressTable(double x, double y) {
  const int i = table.FindPressedCard(x, y);
  if (i < 0) return;
  Card& card = *table.At(i);
  if (Tutorial()) {
    // Ranks start at 0 for a two, so rank 3 below is the five and rank 8 the ten.
    const int moves = table.moves;
    // The lesson asks for a card of one rank (a 5, later a 10). It refuses
    // the others only while the player can place that card, and only with
    // its bubble: a refusal the player cannot follow would end the game.
    if (moves == 1 && card.rank != 3 && table.CanPlaceFreeOfRank(3) && ShowHint("Hints\\you_can_pu_aside_too.xml"))
      return;
    if (moves == 7 && card.rank != 8 && table.CanPlaceFreeOfRank(8) && ShowHint("Hints\\you_can_pu_aside_too2.xml")) {
      wrongChoiceDelay = 0.1;
      return;
    }
    // A card that does not fit in these two moves starts the short countdown after which
    // UpdateTutorialStart flashes the put-aside light.
    if ((moves == 1 || moves == 7) && !table.Fits(card)) wrongChoiceDelay = 0.1;
  }
  const SolitairePlay play = table.PlayCard(i);
  // Raised only if the card really goes somewhere; a refused card keeps its place in the stack.
  if (play.kind != SolitairePlay::NoFit) RaiseCard(card);
  layerCounter += 7;
  mainSet->SortByLayer();
  clickCooldown = kCooldown;
  // The move may have uncovered other cards, so the front is set again on each card that is free
  // now.
  for (const auto& c : table.cards)
    if ((c->state == OnTable || c->state == InSlot) && table.IsFree(*c)) ShowFace(*c);
  Play(play.fitted ? m_takeSound : m_falseSound);
}

// Disarms the slot even if the press hits nothing. A card that an undo brought back is played
// again before a new one can be drawn; it kept its pictures, so it is raised and not added anew.
void CSolitaire::PressDeck(double x, double y) {
  table.slotArmed = false;
  const int r = table.ReturnedCard();
  if (r >= 0) {
    Card& card = *table.At(r);
    if (!card.Contains(x, y)) return;
    table.ReplayReturned(r);
    RaiseCard(card);
    ShowFace(card);
    layerCounter += 7;
    mainSet->SortByLayer();
    Play(m_takeFromDeckSound);
    clickCooldown = kCooldown;
    return;
  }
  if (table.pool.empty() || !table.TopBackContains(x, y)) return;

  const int moves = table.moves;
  // Reacts to a player who draws although a free card fits. On level 1, at moves 6 to 14, a hint
  // takes the place of the draw. Otherwise the draw goes ahead with oopsState 1, Land opens the
  // oops bubble when the card arrives, and closing that undoes the draw. The profile's count
  // limits this to three times.
  if (oopsState == 0 && g_ProfileManager && g_ProfileManager->GetOopsHintCount() < 3 && HintsOn() &&
      table.FreeCardFitsTop() && moves > 5) {
    if (level == 1 && moves < 15) {
      if (ShowHint("Hints\\you_can_take_a_card.xml")) return;
    } else {
      oopsState = 1;
      g_ProfileManager->IncOopsHintCount();
    }
  }
  // The lesson keeps the deck for its own moves, but never when no card on
  // the table can be played: then the deck is the only way on.
  if (Tutorial() && moves != 6 && moves < 15 && table.AnyPlayable()) return;

  mainSet->RemoveElement(deckElementId);
  --deckElementId;
  // On the last card the id has just stepped down to the deck's shadow, which goes too.
  if (table.pool.size() == 1) mainSet->RemoveElement(deckElementId);
  const int k = table.Draw();
  Card& card = *table.At(k);
  // Cards in the pool have no pictures until they are drawn, so this one gets its id block now.
  AddCardPictures(card, true);
  mainSet->SortByLayer();
  Play(m_takeFromDeckSound);
  clickCooldown = kCooldown;
}

void CSolitaire::OnMouseUp(double x, double y) {
  if (editor.active) editor.OnMouseUp(x, y, mainSet.get(), m_face, m_blockedFace);
}

void CSolitaire::OnMouseMove(double x, double y) {
  if (editor.active) editor.OnMouseMove(x, y, mainSet.get(), m_face, m_blockedFace);
  if (help) help->OnMouseMove(x, y);
}

// --- buttons ---

void CSolitaire::Undo() {
  // Only starts the undo; the card travels back over the following frames in UpdateFlights.
  if (help) return;
  table.StartUndo();
}

void CSolitaire::PutAside() {
  const int moves = table.moves;
  // Holds on level 1 even with hints off. The lesson further limits putting aside to moves 1 and 7
  // and to move 14 onwards.
  if (level == 1 && moves == 0) return;
  if (Tutorial() && moves != 1 && moves != 7 && moves < 14) return;
  if (help) return;
  table.TogglePutAside();
}

// --- the frame ---

void CSolitaire::Update(float dtf) {
  const double dt = dtf;
  if (editor.active) {
    editor.Update(mainSet.get(), level);
    return;
  }
  if (!mainSet) return;
  UpdateTutorialStart(dt);
  clickCooldown = std::max(0.0, clickCooldown - dt);
  // The clock starts with the first move, not with the deal.
  if (table.moves != 0) gameTime += dt;
  UpdateFlights(dt);
  // Read after UpdateFlights, so a card that landed in this frame no longer counts as flying in
  // the steps below.
  const bool flying = table.AnyFlyingForward();
  UpdateDisplay(flying);
  UpdateTutorialHints(dt, flying);
  UpdateEnd(dt, flying);
  if (!mainSet) return;
  // Waits until the cards have slid off before fading. A restart is left out because
  // LeaveAfterNoMoreCards has already started its fade.
  if (leaving && !restartWanted && !mainSet->shiftRunning) mainSet->FadeOut(-1);

  // The deck glow shows the tutorial's player where to draw.
  if (Tutorial() && !table.AnyPlayable() && !flying && !table.pool.empty() && !ended && table.moves >= 6 &&
      table.moves != 7) {
    // Moves the glow by one step of the deck, the 3 pixels between backs, while an undone card
    // waits there.
    const int x = table.TopBackX() + (table.ReturnedCard() >= 0 ? 3 : 0);
    mainSet->SetElementPos(kDeckGlow, x, table.deckY);
    mainSet->StartElementBlink(kDeckGlow, 0.5, 0.5, 1.0);
  } else {
    mainSet->SetElementAlpha(kDeckGlow, 0);
    mainSet->StopElementBlink(kDeckGlow);
  }
  mainSet->SetElementText(kStatusText, " ");
  // The longest int takes 11 characters and the terminator, so 16 is enough.
  char coins[16];
  std::snprintf(coins, sizeof coins, "%d", g_ProfileManager ? g_ProfileManager->GetCoins() : 0);
  mainSet->SetElementText(kCoinsText, coins);
}

void CSolitaire::UpdateTutorialStart(double dt) {
  const bool tutorial = Tutorial();
  const int moves = table.moves;
  if (tutorial && moves == 1 && !hint && !help && !slotHintShown) {
    // Set before the hint is tried, so a missing file is not looked for again in each frame.
    slotHintShown = true;
    ShowHint("Hints\\use_slot_to_put_aside.xml");
  }
  // Counts only while no hint is up: 4 s after a hint closes at move 1, or 0.1 s after a wrong
  // card. Then the pulse starts.
  if (tutorial && !hint && wrongChoiceDelay > 0) {
    wrongChoiceDelay -= dt;
    if (wrongChoiceDelay <= 0) {
      wrongChoiceDelay = 0;
      pulsePhase = 6 * kPi;
    }
  }
  if (tutorial) {
    // The slot glow is added once on entering move 1 or 7 and removed once after it. The check of
    // leaving stops it from coming back after the skip button removed it.
    const bool wanted = moves == 1 || moves == 7;
    if (wanted && !hint && !leaving && !mainSet->GetElement(kSlotGlow))
      mainSet->AddTexture(m_glow, kSlotGlow, CSolitaireTable::kSlotX, CSolitaireTable::kSlotY, mainSet->lastLayer);
    else if (!wanted && mainSet->GetElement(kSlotGlow))
      mainSet->RemoveElement(kSlotGlow);
  }
  m_pulse = 1;
  // The phase falls from 6 pi by 10 a second, about 1.9 s in all. The sine shifted by pi / 2
  // passes through three periods, so the light goes out three times and ends lit.
  if (pulsePhase > 0) {
    pulsePhase = std::max(0.0, pulsePhase - 10 * dt);
    m_pulse = std::sin(pulsePhase + kPi / 2) > 0 ? 1 : 0;
  }
  // Held near 14 during move 6, the timer passes 15 about one second into move 7 and the hint
  // opens. It then restarts from 0, so the hint can return after another 15 s without a hint on
  // the same move.
  if (moves == 6) move7Timer = 14.0;
  if (level == 1 && moves == 7 && !hint && move7Timer > 15.0 && !help && HintsOn()) {
    move7Timer = 0;
    ShowHint("Hints\\look_you_would_have_sequence.xml");
  }
  if (!hint) move7Timer += dt;
  // Before the first move neither light is on, matching PutAside, which refuses then. Afterwards
  // one of the two shows the state of the slot.
  if (tutorial && moves == 0) {
    mainSet->SetElementAlpha(kSlotArmedLight, 0);
    mainSet->SetElementAlpha(kPutAsideLight, 0);
  } else if (table.slotArmed) {
    mainSet->SetElementAlpha(kSlotArmedLight, m_pulse);
    mainSet->SetElementAlpha(kPutAsideLight, 0);
  } else {
    mainSet->SetElementAlpha(kSlotArmedLight, 0);
    mainSet->SetElementAlpha(kPutAsideLight, m_pulse);
  }
}

void CSolitaire::UpdateFlights(double dt) {
  for (std::size_t i = 0; i < table.cards.size(); ++i) {
    Card& c = *table.cards[i];
    double x, y, a;
    // x, y and a are read only for Moving; a landed card takes its target values in Land.
    switch (c.Update(dt, &x, &y, &a)) {
      case Card::Flight::Moving:
        MoveCard(c.elementBase, x, y, a);
        break;
      case Card::Flight::Landed:
        Land(static_cast<int>(i));
        break;
      case Card::Flight::Still:
        break;
    }
    // Each flight advances twice a frame: it lasts about 0.4 s.
    c.Advance(dt);
  }
}

void CSolitaire::Land(int index) {
  Card& c = *table.At(index);
  // The table settles the card's new state first, and the pictures follow its answer.
  const SolitaireLanding landing = table.Land(index);
  // Registers the slide now, so that the card goes down with the deck when the set shifts out.
  if (landing.backToDeckSide) SlideDown(c.elementBase);
  if (landing.onPile && oopsState == 1 && HintsOn()) {
    // Without the oops bubble there is nothing to explain an undo: none.
    oopsState = ShowHint("Hints\\solit_oops.xml", 1) ? 2 : 0;
  }
  // Sets the exact target, so no rest of the last flight step remains.
  MoveCard(c.elementBase, c.targetX, c.targetY, c.targetAngle);
}

void CSolitaire::UpdateDisplay(bool flying) {
  mainSet->SetElementActive(kUndoButton, !flying && table.undoAvailable && !table.undoRunning);
  // Leaves flying out, unlike the button's active state above: the button stops answering during a
  // flight, but its look does not flicker with each move.
  const double u = table.undoAvailable && !table.undoRunning ? 1.0 : 0.0;
  mainSet->SetElementAlpha(kUndoShown, u);
  mainSet->SetElementAlpha(kUndoHidden, 1 - u);
  mainSet->SetElementAlpha(kUndoHidden2, 1 - u);

  const std::size_t n = table.pile.size();
  for (std::size_t j = 0; j < n; ++j) {
    const int base = table.pile[j]->elementBase;
    // Only the top of the pile is visible, plus the card below it while an undo runs. With five
    // cards that is index 4, and index 3 as well during the undo.
    const bool shown = j + 1 == n || (j + 2 == n && table.undoRunning);
    for (int k = 1; k <= 5; ++k) mainSet->SetElementAlpha(base + k, shown ? 1 : 0);
    mainSet->SetElementAlpha(base + 6, 0);
    // The winning path does not call SlidePileDown, so the pile gets its slides here.
    if (ended && won) SlideDown(base);
  }

  const bool tutorial = Tutorial();
  for (const auto& cp : table.cards) {
    const Card& c = *cp;
    const int glow = c.elementBase + 6;
    if (c.state != OnTable && c.state != InSlot) {
      mainSet->FadeOutElement(glow, 0.2);
      mainSet->StopElementBlink(glow);
      continue;
    }
    const bool free = table.IsFree(c);
    // With the slot armed any free card may go there, so the fit with the pile is not asked for.
    const bool playable = free && !flying && (table.slotArmed || table.Fits(c));
    if (!playable) {
      mainSet->FadeOutElement(glow, 0.2);
      mainSet->StopElementBlink(glow);
    } else if (tutorial) {
      mainSet->SetElementTexture(glow, m_glow);
      mainSet->StartElementBlink(glow, 0.5, 0.5, 1.0);
    }
    if (!c.faceDown) mainSet->SetElementTexture(c.elementBase + 3, free ? m_face : m_blockedFace);
  }
}

void CSolitaire::UpdateTutorialHints(double dt, bool flying) {
  const bool playable = table.AnyPlayable();
  if (playable) noPlayableTimer = 0;
  if (!Tutorial()) return;
  // While an oops is pending other hints wait, since ShowHint would put them in the bubble's
  // place.
  const bool oopsQuiet = oopsState == 0 || oopsState > 10;
  if (table.moves > 1 && !hint && !playable && !flying && !noSuitableHintShown && oopsQuiet && !help) {
    noPlayableTimer += dt;
    // Half a second without a playable card, checked while nothing flies, before the hint opens;
    // it is shown once per deal.
    if (noPlayableTimer > 0.5) {
      noSuitableHintShown = true;
      ShowHint("Hints\\solit_no_suitable.xml");
    }
  }
  const Card* top = table.Top();
  if (!hint && !aceHintShown && top && top->rank == 12 && playable && oopsQuiet && !help) {
    aceHintShown = true;
    ShowHint("Hints\\solit_ace.xml");
  }
}

void CSolitaire::UpdateEnd(double dt, bool flying) {
  // A running undo may bring a card back to the table, so an empty table is a win only once
  // flights and undo are over.
  if (!ended && !table.AnyLeftOnTable() && !table.AnyFlying() && !table.undoRunning) {
    ended = won = true;
    endTimer = 0;
    endPhase = 0;
    SetMusic(-1);
  }
  // A card waiting beside the deck after an undo is still a move to make,
  // and so is a card an undo is bringing back.
  if (!ended && !table.AnyPlayable() && table.pool.empty() && !flying && !table.AnyFlying() &&
      table.ReturnedCard() < 0 && table.AnyLeftOnTable()) {
    ended = true;
    won = false;
    noMoreCardsSet = CPicturesSet::Open(this, kNoMoreCardsZ, kNoMoreCardsFile, -1);
    SetMusic(-1);
    // Without its dialog the game ends as its first choice (leave) would.
    if (!noMoreCardsSet) LeaveAfterNoMoreCards();
  }
  // A lost game does not use the phases below; it goes out through leaving or restartWanted.
  if (!ended || !won) return;
  endTimer += dt;
  // Phase 5 shifts the table out, phase 6 begins after more than 0.5 s with fanfare and popup, and
  // phase 7 follows when the popup is gone. Phase 6 has no branch of its own, so the profile
  // counts the win once.
  if (endPhase < 5) {
    endPhase = 5;
    endTimer = 0;
    mainSet->StartShiftOut();
  } else if (endPhase == 5 && endTimer > 0.5) {
    endTimer = 0;
    endPhase = 6;
    Play(m_fanfare);
    if (g_ProfileManager) g_ProfileManager->IncSolitaireCompleted();
    SetMusic(-1);
    completionSet = CPicturesSet::Open(this, kCompletionZ, kCompletionFile, -1);
    if (!completionSet) endPhase = 7;  // as if the player had closed it
  } else if (endPhase == 7 && !mainSet->shiftRunning) {
    mainSet->FadeOut(-1);
  }
}

// --- messages ---

void CSolitaire::OnMessage(int id, CPicturesSet* sender) {
  if (sender && sender == completionSet.get()) {
    if (id == kCompletionOk) {
      completionSet->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      SetMusic(-1);
      // Only moves the phase on; the next UpdateEnd that finds the shift finished fades the main
      // set.
      endPhase = 7;
    }
    return;
  }
  if (sender && sender == noMoreCardsSet.get()) {
    if (id == kNoMoreCardsGoOn || id == kNoMoreCardsDealAgain) {
      // The choice is only noted here and acted on once the dialog has faded out.
      restartWanted = id == kNoMoreCardsDealAgain;
      noMoreCardsSet->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      noMoreCardsSet.reset();
      LeaveAfterNoMoreCards();
    }
    return;
  }
  // After the end the buttons are dead, so a late skip cannot start a second way out. The hidden
  // notice must still pass, because it finishes the game.
  if (ended && id != MSG_SET_HIDDEN && id != MSG_HINT_CLOSED) return;
  if (sender) {
    if (sender == mainSet.get()) OnMainSetMessage(id);
    return;
  }
  switch (id) {
    case MSG_HELP_CLOSED:
      help.reset();
      break;
    case MSG_HINT_CLOSED:
      hint.reset();
      if (Tutorial() && table.moves == 1) wrongChoiceDelay = 4.0;
      break;
    case MSG_HINT_CLOSED + 1:
      hint.reset();
      // Cleared together with the hint, so that presses reach the table again after the undo.
      oopsState = 0;
      Undo();
      Play(m_undoSound);
      break;
    default:
      break;
  }
}

void CSolitaire::LeaveAfterNoMoreCards() {
  SlidePileDown();
  // Leaving lets Update fade the set after the slide; dealing again fades it right away, alongside
  // the slide.
  if (!restartWanted) leaving = true;
  else mainSet->FadeOut(1.0);
  mainSet->StartShiftOut();
  SetMusic(-1);
}

void CSolitaire::OnMainSetMessage(int id) {
  switch (id) {
    case MSG_SET_HIDDEN:
      if (!restartWanted) {
        // The host deletes this game inside the notice: nothing may follow.
        if (m_owner) m_owner->OnMessage(MSG_SOLITAIRE_DONE, nullptr);
        return;
      }
      // The old cards and set must be gone before the new deal numbers its elements from the
      // start. Deal also clears restartWanted, so the next hidden notice can end the game.
      table.Clear();
      mainSet.reset();
      NewMainSet();
      Deal(level, true);
      mainSet->FadeIn(-1);
      mainSet->SetShiftClock(false, 1.0);
      mainSet->StartShiftIn(-1);
      SetMusic(MUSIC_MINIGAME);
      return;
    case kSkipButton:
      SlidePileDown();
      // The two glows have no slide of their own and would stay in place while the cards move
      // down.
      mainSet->RemoveElement(kSlotGlow);
      mainSet->RemoveElement(kDeckGlow);
      mainSet->StartShiftOut();
      leaving = true;
      SetMusic(-1);
      skipped = true;
      return;
    case kUndoButton:
      Undo();
      return;
    case kPutAsideButton:
      PutAside();
      return;
    case kHelpButton:
      help = std::make_unique<CHelp>();
      // A help screen that failed to open must not stay in the pointer, because presses, undo and
      // putting aside are refused while it is set.
      if (!help->Show(this, kHelpPage, true)) help.reset();
      return;
    default:
      return;
  }
}

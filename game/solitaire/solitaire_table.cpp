// The solitaire's rules without pictures: the deal, what is free and what fits, plays, draws, undo and landings.
#include "game/solitaire/solitaire_table.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/crt_rand.h"
#include "engine/quarn.h"

// The cards go together with the raw pointers into them that pile and slotCard hold, so neither is
// left dangling. topIndex keeps its old value, but At checks the range and Top gives null while
// cards is empty.
void CSolitaireTable::Clear() {
  cards.clear();
  pool.clear();
  pile.clear();
  fixedDeck.clear();
  slotCard = nullptr;
}

int CSolitaireTable::IndexOf(const Card* card) const {
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i].get() == card) return static_cast<int>(i);
  return -1;
}

// The state picks which blockers count: RunTrial asks with DealPending, IsFree with OnTable. A
// card with an empty list is never blocked, and a blocker stops counting as soon as its flight
// starts, because its state has changed by then.
bool CSolitaireTable::BlockedBy(const Card& card, SolitaireCardState state) const {
  for (int n : card.blockedWith)
    for (const auto& other : cards)
      if (other->number == n && other->state == state) return true;
  return false;
}

bool CSolitaireTable::IsFree(const Card& card) const { return !BlockedBy(card, OnTable); }

bool CSolitaireTable::Fits(const Card& card) const {
  const Card* top = Top();
  if (!top) return false;
  return top->IsJoker() || SolitaireRanksAdjacent(card.rank, top->rank);
}

bool CSolitaireTable::IsPlayable(const Card& card) const {
  if (card.state != OnTable && card.state != InSlot) return false;
  return IsFree(card) && !AnyFlyingForward() && (slotArmed || Fits(card));
}

bool CSolitaireTable::AnyPlayable() const {
  for (const auto& c : cards)
    if (IsPlayable(*c)) return true;
  return false;
}

bool CSolitaireTable::AnyFlyingForward() const {
  for (const auto& c : cards)
    if (c->state == FlyingToPile || c->state == FlyingToSlot) return true;
  return false;
}

bool CSolitaireTable::AnyFlying() const {
  for (const auto& c : cards)
    if (c->IsFlying()) return true;
  return false;
}

bool CSolitaireTable::AnyLeftOnTable() const {
  for (const auto& c : cards)
    if (c->state == OnTable || c->state == InSlot) return true;
  return false;
}

bool CSolitaireTable::CanPlaceFreeOfRank(int rank) const {
  for (const auto& c : cards)
    if (c->state == OnTable && c->rank == rank && IsFree(*c) && (Fits(*c) || slotArmed || !slotCard)) return true;
  return false;
}

bool CSolitaireTable::FreeCardFitsTop() const {
  for (const auto& c : cards)
    if ((c->state == OnTable || c->state == InSlot) && IsFree(*c) && Fits(*c)) return true;
  return false;
}

int CSolitaireTable::ReturnedCard() const {
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i]->state == ReturnedToDeck) return static_cast<int>(i);
  return -1;
}

bool CSolitaireTable::TopBackContains(double px, double py) const {
  if (pool.empty()) return false;
  // A temporary card set down where the top back lies lends its own hit test.
  Card back;
  back.x = TopBackX();
  back.y = deckY;
  return back.Contains(px, py);
}

// Asks only about ranks and cards lying on the table; a card in the slot does not count.
bool CSolitaireTable::SomeFreeCardFollows(int rank) const {
  for (const auto& c : cards)
    if (c->state == OnTable && IsFree(*c) && SolitaireRanksAdjacent(c->rank, rank)) return true;
  return false;
}

void CSolitaireTable::ShufflePool() {
  // A uniform shuffle on the C library's generator, as every deal and draw
  // has always shuffled.
  for (std::size_t i = 1; i < pool.size(); ++i) std::swap(pool[i], pool[static_cast<std::size_t>(Quarn_Rand()) % (i + 1)]);
}

CSolitaireTable::Card* CSolitaireTable::AddCard() {
  // Each card has its own allocation, so the pointers in pile and slotCard stay valid when this
  // vector grows.
  cards.push_back(std::make_unique<Card>());
  return cards.back().get();
}

// A deal in its phases; the engine's random numbers are drawn in this
// order (the joker's threshold, the trial, the values, the open card), so a
// seed always deals the same table.
SolitaireDeal CSolitaireTable::Deal(const SolitaireLayout& layout, bool restart) {
  SolitaireDeal deal;
  ResetForDeal(layout, restart);
  LayOutTableCards(layout);
  std::vector<int> order;
  // Without table cards there is no index to pick from, so the trial is skipped and trialComplete
  // keeps its default, true.
  if (tableCardCount > 0) deal.trialComplete = RunTrial(&order);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 13; ++rank) pool.push_back({suit, rank});
  ShufflePool();
  ValueAlongTrial(order, &deal);
  DealOpenCard(&deal);
  return deal;
}

void CSolitaireTable::ResetForDeal(const SolitaireLayout& layout, bool restart) {
  Clear();
  tableCardCount = 0;
  slotArmed = false;
  topIndex = 0;
  undoAvailable = false;
  lastMoved = 0;
  lastMoveToPile = false;
  previousTop = 0;
  undoRunning = false;
  jokerDealt = false;
  drawsSinceTablePlay = 0;
  jokerThreshold = quarn->Random_Int(1, 3);
  moves = 0;
  finish = Value{};
  // A restart raises retry and nothing here lowers it, so the extra shuffle tries also hold for
  // later deals of this table.
  if (restart) retry = true;

  for (const SolitaireCardDef& d : layout.deckCards) {
    fixedDeck.push_back({d.suit, d.rank});
    // When several deck cards carry the mark, the last one wins.
    if (d.finish != 0) finish = {d.suit, d.rank};
  }
}

// The layout's table cards, waiting for the trial, centred on the table.
void CSolitaireTable::LayOutTableCards(const SolitaireLayout& layout) {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  for (const SolitaireCardDef& d : layout.tableCards) {
    Card* c = AddCard();
    c->number = d.number;
    c->x = d.x;
    c->y = d.y;
    c->faceDown = d.hidden != 0;
    c->angle = static_cast<float>(d.angle) * 3.1415927f / 180.0f;
    c->blockedWith = d.blockedWith;
    c->state = DealPending;
    if (d.hasValue) {
      c->hasFixedValue = true;
      c->fixedSuit = d.suit;
      c->fixedRank = d.rank;
    }
    ++tableCardCount;
    minX = std::min(minX, d.x);
    maxX = std::max(maxX, d.x);
    minY = std::min(minY, d.y);
    maxY = std::max(maxY, d.y);
  }
  // With no cards the limits are still INT_MAX and INT_MIN, and the sums below would overflow.
  if (tableCardCount > 0) {
    // The spread counts 100 for the width of the rightmost card and 150 for the height of the
    // lowest. With x from 100 to 700 the middle is (700 + 100 + 100) / 2 = 450, so dx is 62 and
    // the spread runs from 162 to 862, centred on 512. The open card is added later and is not
    // shifted.
    const int dx = 512 - (maxX + 100 + minX) / 2;
    const int dy = 290 - (minY + maxY + 150) / 2;
    for (auto& c : cards) {
      c->x += dx;
      c->y += dy;
    }
  }
}

// The trial: take free cards off at random until none is left. The order
// they came off in goes to *order; true when the table was cleared.
bool CSolitaireTable::RunTrial(std::vector<int>* order) {
  bool cleared = false;
  // A pass makes 20 random picks and then looks whether any card is still pending. Picks that hit
  // a removed or blocked card are wasted. Cards that block each other in a ring never come off, so
  // the limit on passes is what ends the trial for them.
  for (int pass = 0; pass < kTrialPasses && !cleared; ++pass) {
    for (int pick = 0; pick < kTrialPicksPerPass; ++pick) {
      int i = quarn->Random_Int(0, tableCardCount - 1);
      if (i < 0 || i >= tableCardCount) continue;
      Card& c = *cards[i];
      if (c.state == DealPending && !BlockedBy(c, DealPending)) {
        order->push_back(i);
        // The change counts at once: cards that this one blocked can come off in the same pass,
        // and it cannot enter the order twice.
        c.state = DealRemoved;
      }
    }
    cleared = std::none_of(cards.begin(), cards.end(), [](const auto& c) { return c->state == DealPending; });
  }
  return cleared;
}

// Values backwards along the trial: the card taken off last lies lowest.
void CSolitaireTable::ValueAlongTrial(const std::vector<int>& order, SolitaireDeal* deal) {
  const int tries = retry ? 3 : 1;
  int v = quarn->Random_Int(0, 12);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // One deck card must stay for the open card; a layout with more cards
    // than that leaves the rest out, as the trial leaves out what it cannot
    // clear.
    if (pool.size() < 2) {
      if (quarn) quarn->System_Log("Solitaire: layout has more cards than the deck; card %d left out", cards[*it]->number);
      continue;
    }
    Card& c = *cards[*it];
    c.state = OnTable;
    // Looks for a deck card whose rank neighbours the previous one, reshuffling after each miss.
    // The shuffle after the last miss is not checked, so the chain may break there.
    for (int t = 0; t < tries; ++t) {
      if (SolitaireRanksAdjacent(pool.back().rank, v)) break;
      ShufflePool();
    }
    c.suit = pool.back().suit;
    c.rank = pool.back().rank;
    v = c.rank;
    if (c.hasFixedValue) {
      c.suit = c.fixedSuit;
      c.rank = c.fixedRank;
    }
    // A fixed value uses up a deck card too, so the deck left over depends only on how many cards
    // were placed: 30 placed leave 22.
    pool.pop_back();
    ShufflePool();
    deal->placement.push_back(*it);
  }
}

// The open card, one that some free card follows where the deck allows; a
// layout's own deck replaces it (and, given whole, the draws' order).
void CSolitaireTable::DealOpenCard(SolitaireDeal* deal) {
  const int p = static_cast<int>(pool.size());
  deal->poolSizeAtPile = p;
  // Each back in the deck lies 3 further right, so a bigger deck starts further left. For p = 22,
  // k is (66 + 204) / 2 = 135, which puts the pile at 472 and the deck at 572.
  const int k = (3 * p + 204) / 2;
  pileX = 607 - k;
  deckX = 707 - k;
  pileY = deckY = 525;
  Card* open = AddCard();
  open->number = 0;
  open->x = pileX;
  open->y = 525;
  open->state = PileTop;
  // The deck holds at least one card here, since ValueAlongTrial stops placing at the last one. If
  // no rank can be followed, the loop ends after 1000 shuffles and the card then at the end is
  // taken.
  for (int t = 0; t < 1000; ++t) {
    if (SomeFreeCardFollows(pool.back().rank)) break;
    ShufflePool();
  }
  open->suit = pool.back().suit;
  open->rank = pool.back().rank;
  pool.pop_back();
  if (!fixedDeck.empty()) {
    open->suit = fixedDeck[0].suit;
    open->rank = fixedDeck[0].rank;
    if (pool.size() + 1 == fixedDeck.size()) {
      // A whole deck given: the draws take the file's order.
      pool.assign(fixedDeck.rbegin(), fixedDeck.rend() - 1);
    }
  }
  fixedDeck.clear();
  pile.push_back(open);
  topIndex = static_cast<int>(cards.size()) - 1;
  deal->pileCard = topIndex;
}

int CSolitaireTable::FindPressedCard(double px, double py) const {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& c = *cards[i];
    if (c.state != OnTable && c.state != InSlot) continue;
    bool hit = (&c == slotCard && SolitaireSlotContains(px, py)) || (c.state == OnTable && c.Contains(px, py));
    if (!hit || !IsFree(c)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

// Does not test whether the card is free; the caller must pass such a card, as FindPressedCard
// returns.
SolitairePlay CSolitaireTable::PlayCard(int index) {
  SolitairePlay play;
  Card* c = At(index);
  if (!c) return play;
  // Must be asked before topIndex moves, or the card would be compared with itself.
  play.fitted = Fits(*c);
  // An armed slot comes first, even for a card that would fit the pile.
  if (slotArmed && !slotCard) {
    c->previousState = c->state;
    c->state = FlyingToSlot;
    c->progress = 0;
    c->sourceX = static_cast<int>(c->x);
    c->sourceY = static_cast<int>(c->y);
    c->sourceAngle = c->angle;
    c->targetX = kSlotX;
    c->targetY = kSlotY;
    c->targetAngle = 0;
    // The slot counts as taken from the start of the flight, not from the landing.
    slotCard = c;
    slotArmed = false;
    play.kind = SolitairePlay::ToSlot;
  } else if (play.fitted) {
    if (c == slotCard) {
      slotCard = nullptr;
      c->sourceX = kSlotX;
      c->sourceY = kSlotY;
      c->sourceAngle = 0;
    } else {
      c->sourceX = static_cast<int>(c->x);
      c->sourceY = static_cast<int>(c->y);
      c->sourceAngle = c->angle;
    }
    c->targetX = pileX;
    c->targetY = pileY;
    c->targetAngle = 0;
    c->progress = 0;
    c->previousState = c->state;
    c->state = FlyingToPile;
    // The top changes at take-off, while pile gets the card only in Land. previousTop is what an
    // undo restores.
    previousTop = topIndex;
    topIndex = index;
    play.kind = SolitairePlay::ToPile;
  }
  // Runs after the state change, so cards that the played one covered turn up while it is still
  // flying.
  for (auto& other : cards)
    if ((other->state == OnTable || other->state == InSlot) && IsFree(*other)) other->faceDown = false;
  drawsSinceTablePlay = 0;
  return play;
}

void CSolitaireTable::ReplayReturned(int index) {
  Card* c = At(index);
  if (!c || c->state != ReturnedToDeck) return;
  // StartUndo had turned the course round; a second swap points it at the pile again.
  c->SwapSourceAndTarget();
  c->progress = 0;
  c->previousState = ReturnedToDeck;
  c->state = FlyingToPile;
  previousTop = topIndex;
  undoRunning = false;
  topIndex = lastMoved = index;
}

int CSolitaireTable::Draw() {
  if (pool.empty()) return -1;
  Card* c = AddCard();
  const int index = static_cast<int>(cards.size()) - 1;
  c->number = 0;
  c->x = TopBackX();
  c->y = deckY;
  c->angle = 0;
  c->sourceX = static_cast<int>(c->x) - 1;
  c->sourceY = deckY;
  c->sourceAngle = 0;
  c->targetX = pileX;
  c->targetY = pileY;
  c->targetAngle = 0;
  c->progress = 0;
  // A drawn card has no earlier place, so an undo leaves it beside the deck and does not put it
  // back into pool.
  c->previousState = ReturnedToDeck;
  c->state = FlyingToPile;
  previousTop = topIndex;

  const int tries = retry ? 5 : 2;
  for (int t = 0; t < tries; ++t) {
    if (SomeFreeCardFollows(pool.back().rank)) break;
    // While the finish card is still to come, the deck keeps its order and a miss changes nothing.
    if (!FinishPending()) ShufflePool();
  }
  // At most one joker comes per deal. With a threshold of 2, three draws without a press raise the
  // counter to 3, so the fourth can be the joker. On a retry the last deck card becomes the joker
  // if none came before.
  if (!jokerDealt && !FinishPending() &&
      (drawsSinceTablePlay > jokerThreshold || (retry && pool.size() == 1))) {
    // The joker takes the place of one real card.
    c->suit = 0;
    c->rank = kJokerRank;
    jokerDealt = true;
    pool.pop_back();
  } else {
    c->suit = pool.back().suit;
    c->rank = pool.back().rank;
    pool.pop_back();
    // Once the finish card is drawn, later draws may shuffle and bring the joker again.
    if (Value{c->suit, c->rank} == finish) finish = Value{};
  }
  undoRunning = false;
  topIndex = lastMoved = index;
  undoAvailable = true;
  ++drawsSinceTablePlay;
  return index;
}

bool CSolitaireTable::StartUndo() {
  if (!CanUndo()) return false;
  Card* c = At(lastMoved);
  if (!c) return false;
  c->SwapSourceAndTarget();
  // previousState is left alone, because Land reads it to put the card back.
  c->state = FlyingBack;
  c->progress = 0;
  undoRunning = true;
  return true;
}

SolitaireLanding CSolitaireTable::Land(int index) {
  SolitaireLanding landing;
  Card* c = At(index);
  if (!c) return landing;
  // Read before the switch changes the state. An undo takes its move off the count again.
  moves += c->state == FlyingBack ? -1 : 1;
  switch (c->state) {
    case FlyingToPile:
      pile.push_back(c);
      c->state = PileTop;
      lastMoveToPile = true;
      undoAvailable = true;
      landing.onPile = true;
      break;
    case FlyingToSlot:
      c->state = InSlot;
      lastMoveToPile = false;
      undoAvailable = true;
      break;
    case FlyingBack:
      if (lastMoveToPile) {
        // The open card at the bottom of the pile always stays.
        if (pile.size() > 1) pile.pop_back();
        topIndex = previousTop;
        landing.backToDeckSide = c->targetX > 551;
      }
      // The order matters: a card going back to the table empties the slot, while one that had
      // left the slot for the pile takes it again.
      if (slotCard == c) slotCard = nullptr;
      if (c->previousState == InSlot) slotCard = c;
      c->state = c->previousState;
      undoRunning = false;
      // There is one step of undo; the next landing on the pile or in the slot allows it again.
      undoAvailable = false;
      break;
    default:
      break;
  }
  landing.arrived = c->state;
  lastMoved = index;
  return landing;
}

void CSolitaireTable::TogglePutAside() {
  if (slotArmed) {
    slotArmed = false;
    return;
  }
  if (slotCard) return;
  // PlayCard has already cleared slotCard for such a card, so the test above does not catch it.
  for (const auto& c : cards)
    if (c->state == FlyingToPile && c->previousState == InSlot) return;
  slotArmed = true;
}

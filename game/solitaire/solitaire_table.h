// CSolitaireTable: the rules of the solitaire, without any pictures.
//
// It holds the cards in play (the table cards in layout order, then the
// drawn cards in drawing order), the face-down deck ("pool", drawn from its
// end), the open pile, the put-aside slot and the single undo. The game
// (CSolitaire) asks it what a press does and then moves the card pictures;
// everything here can be driven and checked without a window.
//
//   CSolitaireTable t;
//   SolitaireDeal d = t.Deal(layout, false);   // values for the layout's cards
//   int i = t.FindPressedCard(x, y);           // -1: no free card there
//   if (i >= 0) t.PlayCard(i);                 // to the slot, to the pile, or nothing
//   ... each frame, for a flying card: card.Update(...), and when it lands, t.Land(i)
//
// The deal is made so that the layout can be cleared: a trial takes the
// cards off in a random order that respects the blocking relations, and the
// values are given backwards along that order, each one following the one
// before where the deck allows. Randomness: the engine's generator for the
// trial and the first value, the C library's rand (Quarn_Rand) for every
// shuffle of the deck; the order of the draws is part of the deal.
//
// What it does NOT do: no pictures, sounds, hints or timers; no element ids
// or layers (the game numbers its own elements in the order the deal
// reports).
#pragma once

#include <memory>
#include <vector>

#include "game/solitaire/solitaire_card.h"
#include "game/solitaire/solitaire_layout.h"

struct SolitaireCardValue {
  int suit = -1, rank = -1;
  bool operator==(const SolitaireCardValue&) const = default;
};

// What a deal did, for the game to build the pictures.
struct SolitaireDeal {
  bool trialComplete = true;    // false: "Problem with blocked card"
  std::vector<int> placement;   // table cards that got a value, in the order their pictures go down
  int pileCard = -1;            // index of the open card
  int poolSizeAtPile = 0;       // the deck's size before the open card was taken (P)
};

struct SolitairePlay {
  enum Kind { ToSlot, ToPile, NoFit } kind = NoFit;
  bool fitted = false;  // the card's rank fitted the top when pressed
};

struct SolitaireLanding {
  SolitaireCardState arrived = PileTop;  // the state the card now has
  bool onPile = false;        // it arrived on the pile (the oops check runs)
  bool backToDeckSide = false;  // an undo sent it back beside the deck
};

class CSolitaireTable {
 public:
  using Card = SolitaireCard;
  using Value = SolitaireCardValue;

  static constexpr int kSlotX = 237, kSlotY = 525;
  static constexpr int kTrialPasses = 10000;
  static constexpr int kTrialPicksPerPass = 20;

  SolitaireDeal Deal(const SolitaireLayout& layout, bool restart);
  // Forgets every card, the deck and the pile (a restart builds anew).
  void Clear();

  // --- questions ---
  Card* At(int index) const { return index >= 0 && index < static_cast<int>(cards.size()) ? cards[index].get() : nullptr; }
  Card* Top() const { return At(topIndex); }
  int IndexOf(const Card* card) const;
  // No card numbered in its blocked-with list is still on the table.
  bool IsFree(const Card& card) const;
  // Its rank follows the top's, or the top is the joker.
  bool Fits(const Card& card) const;
  // Free, nothing flying (to the pile or the slot), and the slot armed or it fits.
  bool IsPlayable(const Card& card) const;
  bool AnyPlayable() const;
  // Some card flies to the pile or the slot (undo flights not counted).
  bool AnyFlyingForward() const;
  bool AnyFlying() const;
  bool AnyLeftOnTable() const;  // OnTable or InSlot
  // A free card of that rank lies on the table and can be placed now: it
  // fits the top, or the slot takes it (armed, or empty for the button).
  bool CanPlaceFreeOfRank(int rank) const;
  // A free table or slot card fits the top: drawing now would overlook it.
  bool FreeCardFitsTop() const;
  // The first card waiting beside the deck after an undo, or -1.
  int ReturnedCard() const;
  // Where the deck's top back lies.
  int TopBackX() const { return deckX + 3 * (static_cast<int>(pool.size()) - 1); }
  bool TopBackContains(double px, double py) const;
  bool FinishPending() const { return finish.rank >= 0; }

  // --- moves ---
  // The first free card of the list under a press on the table (the slot
  // card by the slot's rectangle), or -1. Blocked cards under the point are
  // passed over.
  int FindPressedCard(double px, double py) const;
  // Plays a free card: into the armed slot, onto the pile when it fits, or
  // nowhere. Every press resets the draws since a table play and turns the
  // free cards face up.
  SolitairePlay PlayCard(int index);
  // A card returned beside the deck flies to the pile again.
  void ReplayReturned(int index);
  // Draws the deck's next card (or the joker); returns its index, -1 when the
  // deck is empty.
  int Draw();
  // The last move flies back; false when no undo is possible now.
  bool StartUndo();
  bool CanUndo() const { return undoAvailable && !AnyFlying(); }
  // A flight arrived.
  SolitaireLanding Land(int index);
  // The put-aside button: disarms, or arms when the slot is empty and no slot
  // card is on its way to the pile.
  void TogglePutAside();

  // --- state (plain data; the game reads it for the pictures) ---
  std::vector<std::unique_ptr<Card>> cards;
  int tableCardCount = 0;
  Card* slotCard = nullptr;
  bool slotArmed = false;
  int topIndex = 0;
  std::vector<Value> pool;       // the face-down deck; its last entry is drawn next
  std::vector<Value> fixedDeck;  // the layout's deck cards, while dealing
  std::vector<Card*> pile;       // arrivals in order, the last on top
  bool undoAvailable = false;
  int lastMoved = 0;
  bool lastMoveToPile = false;
  int previousTop = 0;
  bool undoRunning = false;
  bool jokerDealt = false;
  int drawsSinceTablePlay = 0;
  int jokerThreshold = 0;
  int pileX = 0, pileY = 0, deckX = 0, deckY = 0;
  int moves = 0;
  bool retry = false;
  Value finish;

 private:
  // The phases of Deal, in their order.
  void ResetForDeal(const SolitaireLayout& layout, bool restart);
  void LayOutTableCards(const SolitaireLayout& layout);
  bool RunTrial(std::vector<int>* order);
  void ValueAlongTrial(const std::vector<int>& order, SolitaireDeal* deal);
  void DealOpenCard(SolitaireDeal* deal);
  bool BlockedBy(const Card& card, SolitaireCardState state) const;
  bool SomeFreeCardFollows(int rank) const;
  void ShufflePool();
  Card* AddCard();
};

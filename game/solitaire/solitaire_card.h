// One card of the solitaire in play, and the card rules that need no table:
// which ranks follow each other, where a card can be pressed, how it flies.
//
// Ranks 0..12 are the cards 2, 3, ..., 10, J, Q, K, A; 13 is the joker.
// Suits 0..3 are clubs, diamonds, hearts, spades. The sequence wraps: a 2
// and an ace follow each other.
//
//   SolitaireCard c;  c.x = 100; c.y = 50; c.angle = 0.3;
//   if (c.Contains(px, py)) ...                 // the hit box, tilt included
//   c.StartFlight(tx, ty, 0);                   // from where it lies
//   double x, y, a;
//   if (c.Update(dt, &x, &y, &a) == SolitaireCard::Flight::Moving) MoveCard(...);
//
// What it does NOT do: the card knows nothing of the table (blocking, the
// pile) and has no pictures; the game moves its picture elements.
#pragma once

#include <vector>

enum SolitaireCardState {
  DealPending = 0,     // only while dealing: still on the table in the trial
  DealRemoved = 1,     // only while dealing: taken off in the trial
  OnTable = 2,
  PileTop = 3,
  FlyingToPile = 4,
  ReturnedToDeck = 5,  // a drawn card that an undo sent back beside the deck, face up
  FlyingToSlot = 6,
  InSlot = 7,
  FlyingBack = 8,      // flying back to where it came from (undo)
};

inline constexpr int kJokerRank = 13;
inline constexpr int kCardWidth = 100;
inline constexpr int kCardHeight = 150;

// Two ranks follow each other: they differ by one, or they are a 2 and an ace.
bool SolitaireRanksAdjacent(int a, int b);
// The card picture names use these: "graph\Cards\card_<suit>_<rank>.png".
const char* SolitaireSuitLetter(int suit);
const char* SolitaireRankText(int rank);

// The slot's press rectangle (237 < x < 337, 525 < y < 675).
bool SolitaireSlotContains(double px, double py);

struct SolitaireCard {
  enum class Flight { Still, Moving, Landed };

  int suit = 0, rank = 0;
  SolitaireCardState state = DealPending;
  SolitaireCardState previousState = DealPending;
  int number = 0;                // the layout's "num" (0 for drawn cards)
  std::vector<int> blockedWith;  // numbers of the cards lying on this one
  int elementBase = 0;           // pictures at base+2 shadow, +3 face/back, +4 picture, +6 glow
  double x = 0, y = 0;           // table position (top-left), as dealt
  double angle = 0;              // radians; the card turns about its top-left corner
  bool faceDown = false;
  double progress = 0;
  double shake = 0;              // nothing starts a shake
  bool coin = false;             // no card carries a coin
  int targetX = 0, targetY = 0;
  double targetAngle = 0;
  int sourceX = 0, sourceY = 0;
  double sourceAngle = 0;
  int fixedSuit = 0, fixedRank = 0;
  bool hasFixedValue = false;

  bool IsFlying() const { return state == FlyingToPile || state == FlyingToSlot || state == FlyingBack; }
  bool IsJoker() const { return rank == kJokerRank; }

  // The press point, turned by -angle about the top-left corner, lies inside
  // the card inset by 5 pixels (edges excluded).
  bool Contains(double px, double py) const;
  // The flight's progress law: p += dt * (2.5 - 2p). The game applies it a
  // second time each frame, so a flight lasts about 0.4 s.
  void Advance(double dt) { progress += dt * (2.5 - 2 * progress); }
  // One step of a flight: advances the progress, then either gives the
  // position along the arc (Moving) or reports that the card arrived
  // (Landed; the position is the target). Cards not flying stay Still.
  Flight Update(double dt, double* px, double* py, double* pangle);
  // Turns the flight around (undo and replay of a returned card).
  void SwapSourceAndTarget();
};

// The solitaire's table layouts: "graph\Cards\Layout.xml", one layout per
// solitaire level 1..50.
//
// A layout says where each table card lies (top-left corner, before the deal
// centres the whole layout), its tilt, whether it starts face down, which
// cards lie on it ("blocked_with"), optionally a fixed value, and optionally
// the deck's cards in order. Values are card codes: a suit letter C, D, H, S
// and a rank text 2..10, J, Q, K, A ("H10", "SA").
//
//   std::array<SolitaireLayout, kSolitaireLevels> layouts;
//   LoadSolitaireLayouts(layouts);             // false: file missing or empty
//   const SolitaireLayout& l = layouts[level - 1];
//
// The file has no root element: every top-level "layout" is one layout, and
// two with the same level add up. What it does NOT do: no writing back, no
// check that the blocking relations can be cleared (the deal finds out).
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kSolitaireLevels = 50;
inline constexpr const char* kSolitaireLayoutFile = "graph\\Cards\\Layout.xml";

// One card of the file. Fields the file does not give stay 0.
struct SolitaireCardDef {
  int x = 0, y = 0;
  int number = 0;  // "num": the card's name in blocking relations
  int angle = 0;   // degrees
  int coin = 0;    // read and kept; nothing uses it
  int finish = 0;  // deck cards: the deck is not reshuffled until this one is drawn
  int hidden = 0;  // non-zero: face down until free
  int elementBase = 0;  // the layout editor's pictures
  bool hasValue = false;
  std::vector<int> blockedWith;  // numbers of the cards lying on this one
  int suit = 0, rank = 0;
  char valueText[12] = {};  // the code as written, cut to 11 characters
};

struct SolitaireLayout {
  std::vector<SolitaireCardDef> tableCards;
  std::vector<SolitaireCardDef> deckCards;
  bool defined = false;
};

using SolitaireLayouts = std::array<SolitaireLayout, kSolitaireLevels>;

// A card code to suit 0..3 and rank 0..12; false (outputs untouched) for a
// code that names no card.
bool ParseSolitaireCardCode(const char* code, int* suit, int* rank);

// Empties every layout, then reads the file. False when the file is missing,
// cannot be parsed or has no element (the layouts stay empty).
bool LoadSolitaireLayouts(SolitaireLayouts& layouts);
// The same reading from text already in memory.
bool ParseSolitaireLayouts(const char* text, SolitaireLayouts& layouts);

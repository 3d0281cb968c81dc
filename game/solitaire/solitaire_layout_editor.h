// CSolitaireLayoutEditor: places the cards of a solitaire layout with the
// mouse. Press selects the topmost card under the point and starts a drag,
// move drags it, release drops it on the grid; after each step the blocking
// relations are worked out again from how the cards overlap (a later card
// of the list lies on top) and covered cards show the blocked face.
//
//   editor.active = true;  editor.cards = layout.tableCards;   // element bases set
//   editor.OnMouseDown(x, y, set, face, blockedFace);
//   editor.OnMouseMove(x, y, set, face, blockedFace);
//   editor.OnMouseUp(x, y, set, face, blockedFace);
//   editor.Update(set, level);                                 // the status line
//
// The game keeps one, inactive: nothing in the game switches it on.
// What it does NOT do: no saving; it does not create the cards' pictures.
#pragma once

#include <vector>

#include "game/solitaire/solitaire_layout.h"

class CPicturesSet;
class CTexture;

class CSolitaireLayoutEditor {
 public:
  bool active = false;
  int grid = 10;  // snap step in pixels; 1 does not snap
  std::vector<SolitaireCardDef> cards;
  int selected = 0;
  bool dragging = false;
  double dragStartX = 0, dragStartY = 0;

  void OnMouseDown(double x, double y, CPicturesSet* set, CTexture* face, CTexture* blockedFace);
  void OnMouseMove(double x, double y, CPicturesSet* set, CTexture* face, CTexture* blockedFace);
  void OnMouseUp(double x, double y, CPicturesSet* set, CTexture* face, CTexture* blockedFace);
  // Element 37 shows the level, the card count and the selection.
  void Update(CPicturesSet* set, int level) const;

  // The point, turned back by the card's tilt about its corner, lies inside
  // the card inset by 5 pixels.
  static bool PointInCard(const SolitaireCardDef& card, double x, double y);
  // Some of nine sample points of one card lies in the other, either way.
  static bool Overlap(const SolitaireCardDef& a, const SolitaireCardDef& b);
  // Rebuilds every card's blocked-with list and shows the faces.
  void RecomputeBlocking(CPicturesSet* set, CTexture* face, CTexture* blockedFace);

  // A card's pictures (base+2, +3, +4 and +6) at a position and tilt.
  static void MoveCardPictures(CPicturesSet* set, int base, double x, double y, double angle);
};

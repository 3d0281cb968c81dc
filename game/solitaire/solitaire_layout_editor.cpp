// The layout editor: cards dragged about with the mouse, their blocking worked out again as they overlap.
#include "game/solitaire/solitaire_layout_editor.h"

#include <cmath>
#include <cstdio>

#include "gui/pictures/pictures_set.h"

namespace {

// Edits card positions by dragging. A press notes the selection and where the drag began, a move
// shows the selected card's pictures shifted by the distance from that point, and only the release
// writes the new position into the card. Hits and overlaps are worked out from the stored
// positions. Without a picture set, positions and blocking lists are still kept up, just not
// shown.
double Radians(int degrees) { return static_cast<float>(degrees) * 3.1415927f / 180.0f; }

}  // namespace

void CSolitaireLayoutEditor::MoveCardPictures(CPicturesSet* set, int base, double x, double y, double angle) {
  if (!set) return;
  for (int k : {2, 3, 4, 6}) {
    set->SetElementPos(base + k, x, y);
    set->SetElementValue(base + k, angle);
  }
}

// Turning the point back lets a tilted card be tested as an upright box. For a card at (100, 50)
// tilted 90 degrees, the point (40, 80) turns back to (130, 110), which is a hit.
bool CSolitaireLayoutEditor::PointInCard(const SolitaireCardDef& card, double x, double y) {
  const double a = -Radians(card.angle);
  const double dx = x - card.x, dy = y - card.y;
  const double px = card.x + dx * std::cos(a) - dy * std::sin(a);
  const double py = card.y + dx * std::sin(a) + dy * std::cos(a);
  return card.x + 5 < px && px < card.x + 95 && card.y + 5 < py && py < card.y + 145;
}

// Tested both ways because a corner of one card can lie between the sample points of the other.
// Upright cards side by side at the same height overlap when 89 pixels apart, but not at 90, since
// the inset edges are excluded.
bool CSolitaireLayoutEditor::Overlap(const SolitaireCardDef& a, const SolitaireCardDef& b) {
  auto samplesIn = [](const SolitaireCardDef& from, const SolitaireCardDef& other) {
    const double t = Radians(from.angle);
    for (double sx : {5.0, 50.0, 95.0})
      for (double sy : {5.0, 75.0, 145.0}) {
        const double x = from.x + sx * std::cos(t) - sy * std::sin(t);
        const double y = from.y + sx * std::sin(t) + sy * std::cos(t);
        if (PointInCard(other, x, y)) return true;
      }
    return false;
  };
  return samplesIn(a, b) || samplesIn(b, a);
}

void CSolitaireLayoutEditor::RecomputeBlocking(CPicturesSet* set, CTexture* face, CTexture* blockedFace) {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SolitaireCardDef& c = cards[i];
    c.blockedWith.clear();
    // Starting at i + 1 records an overlapping pair once, on the lower card; the last card is
    // never blocked.
    for (std::size_t j = i + 1; j < cards.size(); ++j)
      if (Overlap(c, cards[j])) c.blockedWith.push_back(cards[j].number);
    if (set) set->SetElementTexture(c.elementBase + 3, c.blockedWith.empty() ? face : blockedFace);
  }
}

void CSolitaireLayoutEditor::OnMouseDown(double x, double y, CPicturesSet* set, CTexture* face,
                                         CTexture* blockedFace) {
  // There is no early exit on a hit, so the last match, the topmost card, wins. A press that hits
  // none keeps the earlier selection.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!PointInCard(cards[i], x, y)) continue;
    selected = static_cast<int>(i);
    if (set)
      for (std::size_t k = 0; k < cards.size(); ++k)
        set->SetElementAlpha(cards[k].elementBase + 6, k == i ? 1.0 : 0.0);
  }
  dragStartX = x;
  dragStartY = y;
  dragging = true;
  RecomputeBlocking(set, face, blockedFace);
}

void CSolitaireLayoutEditor::OnMouseMove(double x, double y, CPicturesSet* set, CTexture* face,
                                         CTexture* blockedFace) {
  if (!dragging || selected < 0 || selected >= static_cast<int>(cards.size())) return;
  const SolitaireCardDef& c = cards[selected];
  MoveCardPictures(set, c.elementBase, c.x + x - dragStartX, c.y + y - dragStartY, Radians(c.angle));
  RecomputeBlocking(set, face, blockedFace);
}

void CSolitaireLayoutEditor::OnMouseUp(double x, double y, CPicturesSet* set, CTexture* face,
                                       CTexture* blockedFace) {
  if (!dragging) return;
  if (selected >= 0 && selected < static_cast<int>(cards.size())) {
    SolitaireCardDef& c = cards[selected];
    c.x = static_cast<int>(c.x + x - dragStartX);
    c.y = static_cast<int>(c.y + y - dragStartY);
    // With the default grid of 10, 124 becomes 129 / 10 * 10 = 120 and 125 becomes 130. The test
    // also keeps a grid of 0 from being a divisor.
    if (grid != 1 && grid > 0) {
      c.x = (c.x + 5) / grid * grid;
      c.y = (c.y + 5) / grid * grid;
    }
    MoveCardPictures(set, c.elementBase, c.x, c.y, Radians(c.angle));
  }
  dragging = false;
  RecomputeBlocking(set, face, blockedFace);
}

void CSolitaireLayoutEditor::Update(CPicturesSet* set, int level) const {
  if (!set) return;
  char text[160];
  // The selection starts at 0 and can point past the end when the list is empty or has been
  // replaced by a shorter one.
  if (selected >= 0 && selected < static_cast<int>(cards.size())) {
    const SolitaireCardDef& c = cards[selected];
    std::snprintf(text, sizeof text, "Level %d, Cnt=%d Selected %d,%d (%d) align=%d", level,
                  static_cast<int>(cards.size()), c.x, c.y, c.angle, grid);
  } else {
    std::snprintf(text, sizeof text, "Level %d, No selected", level);
  }
  set->SetElementText(37, text);
}

// The layout editor: its geometry (tilted hit boxes, overlap), the blocking
// relations it works out, and a drag that snaps to the grid.
#include "game/solitaire/solitaire_layout_editor.h"

#include <gtest/gtest.h>

#include "framework/resource_manager.h"
#include "gui/pictures/pictures_set.h"
#include "tests/support/fake_quarn.h"

namespace {

// Checks the layout editor on hand-made cards: first its static hit-box and overlap tests, then
// one editing session in which later checks build on the state left by earlier ones. Card records
// and picture elements are kept apart: a mouse move shifts only the elements, while the release
// writes the snapped place into the record and works out blockedWith again. Element ids start from
// the elementBase set here, 7 apart, so card 1 begins at 77, card 2 at 84, and their elements
// never share an id.
SolitaireCardDef At(int num, int x, int y, int angle = 0) {
  SolitaireCardDef d;
  d.number = num;
  d.x = x;
  d.y = y;
  d.angle = angle;
  d.elementBase = 70 + 7 * num;
  return d;
}

TEST(SolitaireLayoutEditor, GeometryOfTiltedCards) {
  // The hit box lies inside the 100 by 150 card, so for a card at (100, 200) x = 105 misses and
  // (194, 344) hits. Turning is about the top-left corner: the centre's offset (50, 75) becomes
  // (-75, 50) at 90 degrees and (75, -50) at -90.
  struct Case {
    int angle;
    double px, py;
    bool in;
  } cases[] = {{0, 150, 275, true}, {0, 105, 275, false}, {0, 194, 344, true}, {90, 150, 275, false},
               {90, 100 - 75, 200 + 50, true}, {-90, 100 + 75, 200 - 50, true}};
  for (const Case& c : cases)
    EXPECT_EQ(CSolitaireLayoutEditor::PointInCard(At(1, 100, 200, c.angle), c.px, c.py), c.in) << c.angle;

  // Overlap uses the inset boxes too: 95 apart, the pictures still share 5 pixels, yet the pair
  // does not count as overlapping.
  struct Pair {
    SolitaireCardDef a, b;
    bool overlap;
  } pairs[] = {{At(1, 0, 0), At(2, 80, 0), true},   {At(1, 0, 0), At(2, 95, 0), false},
               {At(1, 0, 0), At(2, 0, 130), true},  {At(1, 0, 0), At(2, 0, 140), false},  {At(1, 0, 0), At(2, 300, 300), false},
               // Turned a quarter, the second card reaches back over the first.
               {At(1, 0, 0), At(2, 150, 0, 90), true}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(CSolitaireLayoutEditor::Overlap(p.a, p.b), p.overlap) << p.b.x << "," << p.b.y;
    EXPECT_EQ(CSolitaireLayoutEditor::Overlap(p.b, p.a), p.overlap) << "either way";
  }
}

TEST(SolitaireLayoutEditor, DragSnapsAndRebuildsBlocking) {
  FakeQuarnScope fq;
  CResourceManager rm;
  g_ResourceManager = &rm;
  {
    // Declared before the set that points at them, the textures are destroyed after it.
    CTexture face(1), blocked(2);
    CPicturesSet set(nullptr, 126);
    CSolitaireLayoutEditor ed;
    ed.cards = {At(1, 0, 0), At(2, 300, 0), At(3, 600, 0)};
    for (const SolitaireCardDef& c : ed.cards)
      for (int k : {2, 3, 4, 6}) set.AddTexture(nullptr, c.elementBase + k, c.x, c.y, 1);

    // Card 3 dragged onto card 1 (it lies later in the list: on top).
    ed.OnMouseDown(650, 70, &set, &face, &blocked);
    EXPECT_EQ(ed.selected, 2);
    EXPECT_TRUE(ed.dragging);
    EXPECT_EQ(set.GetElementAlpha(ed.cards[2].elementBase + 6), 1);
    EXPECT_EQ(set.GetElementAlpha(ed.cards[0].elementBase + 6), 0);
    // The pointer has gone 553 left and 3 down since the press, so the card's pictures go from
    // (600, 0) to (47, 3).
    ed.OnMouseMove(650 - 553, 73, &set, &face, &blocked);
    double x = 0, y = 0;
    set.GetElementPos(ed.cards[2].elementBase + 3, &x, &y);
    EXPECT_EQ(x, 47);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(ed.cards[2].x, 600) << "the stored place changes only on release";
    EXPECT_EQ(ed.cards[0].blockedWith, std::vector<int>{}) << "blocking follows the stored places";
    ed.OnMouseUp(650 - 553, 76, &set, &face, &blocked);
    EXPECT_FALSE(ed.dragging);
    EXPECT_EQ(ed.cards[2].x, 50);  // (47 + 5) / 10 * 10
    EXPECT_EQ(ed.cards[2].y, 10);  // (6 + 5) / 10 * 10
    set.GetElementPos(ed.cards[2].elementBase + 4, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(ed.cards[0].blockedWith, std::vector<int>{3});
    EXPECT_TRUE(ed.cards[1].blockedWith.empty());
    EXPECT_EQ(set.GetElement(ed.cards[0].elementBase + 3)->Picture(), &blocked);
    EXPECT_EQ(set.GetElement(ed.cards[1].elementBase + 3)->Picture(), &face);

    ed.Update(&set, 4);  // no status element: nothing to write, nothing breaks
    set.AddTextCopy(nullptr, "", 37, 0, 0, 100, 20, 1);
    ed.Update(&set, 4);
    EXPECT_STREQ(set.GetElementText(37), "Level 4, Cnt=3 Selected 50,10 (0) align=10");
    // Valid indices are 0 to 2 here; one past the list reads as no selection.
    ed.selected = 7;
    ed.Update(&set, 4);
    EXPECT_STREQ(set.GetElementText(37), "Level 4, No selected");
    // A grid of 1 keeps the exact place.
    ed.grid = 1;
    ed.selected = 1;
    ed.OnMouseDown(350, 70, &set, &face, &blocked);
    ed.OnMouseUp(353, 77, &set, &face, &blocked);
    EXPECT_EQ(ed.cards[1].x, 303);
    EXPECT_EQ(ed.cards[1].y, 7);
  }
  g_ResourceManager = nullptr;
}

}  // namespace

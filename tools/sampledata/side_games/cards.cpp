// The solitaire: card faces drawn through the made title font, back,
// joker, shadow and glow, the table, its dialogs and layouts.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// Paints a deck of cards and saves each picture as a PNG under graph\Cards. CardBase gives a blank
// card and SuitShape a suit's outline; MakeCards joins them with the rank text, then makes the
// back, the joker and the overlays. They share the one size set here, so a shadow or glow lines up
// with a face laid at the same position. MakeCards ends by calling the functions for the table and
// the layouts.
constexpr int kCardW = 100, kCardH = 150;

// A suit's sign centred at (cx, cy), `size` pixels tall.
Shape SuitShape(int suit, float cx, float cy, float size) {
  // The round parts scale with r so that a sign comes out about `size` tall: at size 40, r is 10.8
  // and the club reaches from 20.5 above cy to 20 below it.
  const float r = size * 0.27f;
  switch (suit) {
    case 0: {  // clubs
      Shape leaves = Union(Union(Circle(cx, cy - r * 0.9f, r), Circle(cx - r * 0.95f, cy + r * 0.35f, r)),
                           Circle(cx + r * 0.95f, cy + r * 0.35f, r));
      return Union(leaves, Polygon({cx - r * 0.25f, cy, cx + r * 0.25f, cy, cx + r * 0.7f, cy + size * 0.5f,
                                    cx - r * 0.7f, cy + size * 0.5f}));
    }
    case 1:  // diamonds
      return Polygon({cx, cy - size / 2, cx + size * 0.36f, cy, cx, cy + size / 2, cx - size * 0.36f, cy});
    case 2:  // hearts
      return Union(Union(Circle(cx - r * 0.95f, cy - r * 0.6f, r * 1.05f), Circle(cx + r * 0.95f, cy - r * 0.6f, r * 1.05f)),
                   Polygon({cx - r * 1.95f, cy - r * 0.35f, cx + r * 1.95f, cy - r * 0.35f, cx, cy + size / 2}));
    // Much like the heart turned over, with a stalk added.
    default: {  // spades
      Shape blade = Union(Union(Circle(cx - r * 0.95f, cy + r * 0.3f, r * 1.05f), Circle(cx + r * 0.95f, cy + r * 0.3f, r * 1.05f)),
                          Polygon({cx - r * 1.95f, cy + r * 0.05f, cx + r * 1.95f, cy + r * 0.05f, cx, cy - size / 2}));
      return Union(blade, Polygon({cx - r * 0.2f, cy, cx + r * 0.2f, cy, cx + r * 0.7f, cy + size * 0.5f,
                                   cx - r * 0.7f, cy + size * 0.5f}));
    }
  }
}

Image CardBase(std::uint32_t top, std::uint32_t bottom) {
  Image card(kCardW, kCardH);
  // The rim is the outer shape showing one pixel around the inner one, so it must be filled first.
  card.Fill(RoundRect(1, 1, kCardW - 1, kCardH - 1, 9), Solid(0xFF8A7A60));
  card.Fill(RoundRect(2, 2, kCardW - 2, kCardH - 2, 8), Vertical(top, bottom, 0, kCardH));
  return card;
}

}  // namespace

void MakeCards(const GlyphFont& font) {
  // The order must match the cases of SuitShape. The letters and ranks also form the file names:
  // suit 2 with rank 9 gives card_h_J.png.
  static const char* const kSuits[4] = {"c", "d", "h", "s"};
  static const char* const kRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  for (int suit = 0; suit < 4; ++suit) {
    const std::uint32_t ink = suit == 1 || suit == 2 ? 0xFFC81E32 : 0xFF1E1A2A;
    for (int rank = 0; rank < 13; ++rank) {
      Image card = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
      const std::string text = kRanks[rank];
      font.Draw(card, text, 8, 6, ink, 0.8f);
      card.Fill(SuitShape(suit, 16, 50, 16), Solid(ink));
      // Upside down in the far corner, as cards are read from either end.
      font.Draw(card, text, kCardW - 8 - font.Width(text) * 0.8f, kCardH - 6 - font.Height() * 0.8f, ink, 0.8f);
      // These are indexes into kRanks, not card values: 9 to 11 are J, Q and K. The ace, 12, takes
      // the other branch and gets a larger sign.
      if (rank >= 9 && rank <= 11) {
        // The court cards: a crown over a large sign.
        card.Fill(RoundRect(28, 36, 72, 114, 8), Solid(ink), 0.12f);
        card.Fill(Polygon({34, 62, 38, 44, 46, 56, 50, 40, 54, 56, 62, 44, 66, 62}), Solid(0xFFE0A030));
        card.Fill(SuitShape(suit, 50, 88, 34), Solid(ink));
      } else {
        card.Fill(SuitShape(suit, 50, 77, rank == 12 ? 56 : 40), Solid(ink));
      }
      Png(std::string("graph\\Cards\\card_") + kSuits[suit] + "_" + text + ".png", card);
    }
  }
  Image back = CardBase(0xFF4A3D9E, 0xFF241C5A);
  back.Fill(RoundRect(9, 9, kCardW - 9, kCardH - 9, 5), Solid(0xFFE8C070), 0.7f);
  back.Fill(RoundRect(11, 11, kCardW - 11, kCardH - 11, 4), Vertical(0xFF3A2E80, 0xFF1E1848, 0, kCardH));
  DrawGem(back, 50, 75, 22, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  Png("graph\\Cards\\cards_back.png", back);
  Image joker = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
  joker.Fill(Star(50, 70, 34, 14, 5, 0), Radial(0xFFFFF0A0, 0xFFE08020, 44, 60, 40));
  // Half the text's width at scale 0.7 is 0.35 of its full width, which centres the word on x 50.
  font.Draw(joker, "JOKER", 50 - font.Width("JOKER") * 0.35f, 112, 0xFF6A1AA8, 0.7f);
  Png("graph\\Cards\\card_JOKER.png", joker);
  Image shadow(kCardW, kCardH);
  // Inset by 4, the same as the blur, to leave the soft edge room inside the picture.
  shadow.Shadow(RoundRect(4, 4, kCardW - 4, kCardH - 4, 9), 0, 0, 4, 0.5f);
  Png("graph\\Cards\\cards_shadow.png", shadow);
  Png("graph\\Cards\\cards_face.png", CardBase(0xFFFFFDF6, 0xFFF2EBDA));
  Image blocked = CardBase(0xFFFFFDF6, 0xFFF2EBDA);
  blocked.Fill(RoundRect(0, 0, kCardW, kCardH, 9), Solid(0xFF202040), 0.35f);
  Png("graph\\Cards\\cards_face_blocked.png", blocked);
  Image glow(kCardW, kCardH);
  glow.Glow(RoundRect(4, 4, kCardW - 4, kCardH - 4, 8), 0xE0FFE9A0, 4);
  Png("graph\\Cards\\cards_glow.png", glow);

  MakeSolitaireTable();
  MakeSolitaireLayouts();
}

}  // namespace sampledata

// The solitaire's table and its dialogs and hints, and the three table
// layouts: the first teaches the game with every card's value fixed, the
// other two are dealt by the game.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"
#include "tools/sampledata/side_games/hunt_scene.h"

namespace sampledata {
namespace {

struct TableCard {
  int x, y;
  std::vector<int> blockedWith;  // the numbers of the cards lying on it
  const char* value = nullptr;   // fixed value, e.g. "H10"
  bool hidden = false;
  int angle = 0;
};

std::string LayoutXml(int level, const std::vector<TableCard>& cards, const std::vector<std::string>& deck) {
  std::string xml = "<layout level=\"" + std::to_string(level) + "\">\n";
  for (size_t i = 0; i < cards.size(); ++i) {
    const TableCard& c = cards[i];
    xml += "  <card num=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) + "\"" +
           (c.value ? std::string(" val=\"") + c.value + "\"" : std::string()) + (c.hidden ? " hidden=\"1\"" : "") +
           (c.angle ? " angle=\"" + std::to_string(c.angle) + "\"" : std::string()) + ">\n";
    for (int b : c.blockedWith) xml += "    <blocked_with num=\"" + std::to_string(b) + "\"/>\n";
    xml += "  </card>\n";
  }
  if (!deck.empty()) {
    xml += "  <deck>\n";
    for (size_t i = 0; i < deck.size(); ++i)
      xml += "    <card val=\"" + deck[i] + "\"" + (i + 1 == deck.size() ? " finish=\"1\"" : "") + "/>\n";
    xml += "  </deck>\n";
  }
  return xml + "</layout>\n";
}

// A pyramid of rows: row r has `counts[r]` cards, each covered by the two
// cards below it; the first row lies furthest back.
std::vector<TableCard> Pyramid(const std::vector<int>& counts, int top, int rowStep, int cardStep) {
  std::vector<TableCard> cards;
  std::vector<int> rowStart;
  for (size_t r = 0; r < counts.size(); ++r) {
    rowStart.push_back(static_cast<int>(cards.size()));
    const int width = (counts[r] - 1) * cardStep;
    for (int i = 0; i < counts[r]; ++i) cards.push_back({512 - width / 2 + i * cardStep - 50, top + static_cast<int>(r) * rowStep, {}});
  }
  for (size_t r = 0; r + 1 < counts.size(); ++r)
    for (int i = 0; i < counts[r]; ++i) {
      // The cards below that overlap this one.
      const int shift = (counts[r + 1] - counts[r]) / 2;
      for (int k = i + shift - (counts[r + 1] > counts[r] ? 0 : 1); k <= i + shift + 1; ++k)
        if (k >= 0 && k < counts[r + 1] &&
            std::abs(cards[rowStart[r + 1] + k].x - cards[rowStart[r] + i].x) < 100)
          cards[rowStart[r] + i].blockedWith.push_back(rowStart[r + 1] + k + 1);
    }
  return cards;
}

}  // namespace

void MakeSolitaireLayouts() {
  // Level 1, the lesson: three rows (4, 5, 6), every value fixed, so that
  // each step of the lesson has one card that fits: the 6 on the open 7;
  // at move 1 the 5 (the slot is shown too); 4, 3, 2, A; at move 6 nothing
  // fits and the deck gives a 7; at move 7 the 10 goes aside and frees a
  // run 8, 9, the 10 from the slot, J, Q, K, A, 2; the last draw gives the
  // 3 for the last card, a 4. A draw lands on the pile and counts as a move.
  std::vector<TableCard> lesson = Pyramid({4, 5, 6}, 90, 70, 90);
  const char* const lessonValues[15] = {"S4", "CJ", "SK", "C2",                // back row
                                        "C4", "H2", "S9", "D8", "HA",          // middle row
                                        "H6", "S5", "D3", "CA", "H10", "DQ"};  // front row
  for (int i = 0; i < 15; ++i) {
    lesson[i].value = lessonValues[i];
    lesson[i].hidden = i < 4;
  }
  // The open card, the two draws of the lesson, then every other card.
  std::vector<std::string> deck = {"C7", "H7", "H3"};
  const char* const suits = "CDHS";
  const char* const ranks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  for (int r = 0; r < 13; ++r)
    for (int s = 0; s < 4; ++s) {
      const std::string code = std::string(1, suits[s]) + ranks[r];
      bool used = std::find(deck.begin(), deck.end(), code) != deck.end();
      for (const char* v : lessonValues) used = used || code == v;
      if (!used) deck.push_back(code);
    }
  std::string xml = LayoutXml(1, lesson, deck);

  // Level 2: a wider pyramid (5, 6, 7, 6 rows of cards: 24), its back row
  // face down.
  std::vector<TableCard> second = Pyramid({5, 6, 7, 6}, 60, 62, 88);
  for (int i = 0; i < 5; ++i) second[i].hidden = true;
  xml += LayoutXml(2, second, {});

  // Level 3: two fans of tilted cards around a middle column (28 cards).
  std::vector<TableCard> third;
  for (int side = 0; side < 2; ++side)
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 4; ++i) {
        TableCard c;
        const int dir = side ? 1 : -1;
        c.x = 512 + dir * (120 + i * 80) - 50;
        c.y = 70 + row * 75 + i * 10;
        c.angle = dir * (6 + 4 * i);
        c.hidden = row == 0;
        third.push_back(c);
      }
  // Each card is covered by the card in front of it (next row, same place).
  for (size_t k = 0; k < third.size(); ++k) {
    const int side = static_cast<int>(k) / 12, row = (static_cast<int>(k) % 12) / 4, i = static_cast<int>(k) % 4;
    if (row < 2) third[k].blockedWith.push_back(side * 12 + (row + 1) * 4 + i + 1);
  }
  for (int i = 0; i < 4; ++i) {
    TableCard c;
    c.x = 462;
    c.y = 60 + i * 60;
    c.hidden = i == 0;
    if (i < 3) c.blockedWith.push_back(static_cast<int>(third.size()) + 2);
    third.push_back(c);
  }
  xml += LayoutXml(3, third, {});
  Text("graph\\Cards\\Layout.xml", xml);
}

void MakeSolitaireTable() {
  Image felt(1024, 768);
  felt.Over(Radial(0xFF2E7A4A, 0xFF103A22, 512, 330, 700));
  felt.Fill(RoundRect(233, 521, 341, 679, 12), Solid(0xFFE8C070), 0.5f);
  felt.Fill(RoundRect(236, 524, 338, 676, 10), Solid(0xFF0C2A18), 0.6f);
  Png("graph\\Cards\\table.png", felt);
  Image slotGlow(116, 166);
  slotGlow.Glow(RoundRect(8, 8, 108, 158, 10), 0xE0FFE9A0, 8);
  Png("graph\\Cards\\slot_glow.png", slotGlow);
  Image buttonGlow(kButtonW + 16, kButtonH + 16);
  buttonGlow.Glow(RoundRect(8, 8, kButtonW + 8.0f, kButtonH + 6.0f, 22), 0x70FFE9A0, 8);
  Png("graph\\Cards\\button_light.png", buttonGlow);
  Image dim(kButtonW, kButtonH);
  dim.Fill(RoundRect(3, 3, kButtonW - 3.0f, kButtonH - 5.0f, 22), Solid(0x90101020));
  Png("graph\\Cards\\button_dim.png", dim);
  // Skip 3, undo 4, put aside 5, help 6; 10 the undo label while an undo is
  // possible, 11 and 16 the dimmed button while not; 13 lights the slot
  // once put aside is chosen, 14 the put-aside button; 37 status, 38 coins.
  Text("dialogs\\solitaire.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
       "  <Texture fname=\"graph\\Cards\\table.png\" x=\"0\" y=\"0\" z=\"0\"/>\n" +
           Label("FONT_text", "Aside", 233, 341, 684) + Button(3, 790, 700, "Skip") +
           "  <Button id=\"4\" fname=\"graph\\iface\\button.png\" glow=\"graph\\iface\\button_glow.png\" x=\"560\" y=\"700\" z=\"5\"/>\n"
           "  <Text id=\"10\" font=\"FONT_text\" txt=\"Undo\" x1=\"560\" x2=\"780\" y=\"716\" z=\"6\"/>\n"
           "  <Text id=\"11\" font=\"FONT_text\" txt=\"Undo\" x1=\"560\" x2=\"780\" y=\"716\" z=\"6\" alpha=\"0.35\"/>\n"
           "  <Texture id=\"16\" fname=\"graph\\Cards\\button_dim.png\" x=\"560\" y=\"700\" z=\"7\"/>\n" +
           Button(5, 20, 700, "Put aside") +
           "  <Texture id=\"14\" fname=\"graph\\Cards\\button_light.png\" x=\"12\" y=\"692\" z=\"4\" alpha=\"0\"/>\n"
           "  <Texture id=\"13\" fname=\"graph\\Cards\\slot_glow.png\" x=\"229\" y=\"517\" z=\"4\" alpha=\"0\"/>\n" +
           Button(6, 790, 20, "Help") + Label("FONT_text", " ", 262, 762, 480, 37) +
           "  <Texture fname=\"graph\\m3\\coin_icon.png\" x=\"20\" y=\"22\" z=\"5\"/>\n" +
           Label("FONT_title", "0", 66, 0, 20, 38) + "</ElementsList>\n");
  // The end of a side game: OK 1. No more cards: go on 1, deal again 2.
  Text("dialogs\\minigame_complete.xml", Popup("Well done!", {"The town thanks you."}, {{1, "OK"}}));
  Text("dialogs\\no_more_cards.xml",
       Popup("No more cards", {"The deck is empty and nothing fits."}, {{1, "Go on"}, {2, "Deal again"}}));

  // The lesson's hints (level 1): kind 0, closed by a press.
  const struct {
    const char* file;
    const char* title;
    const char* text;
  } hints[] = {
      {"solit_click_card", "Solitaire", "Click a card one higher or one lower than the open card beside the deck. Here: the 6."},
      {"use_slot_to_put_aside", "The slot", "The 5 fits the 6 now. A card that fits nothing yet can wait in the slot: press Put aside, then click it."},
      {"look_you_would_have_sequence", "Look closer", "Put the 10 aside and the cards under it run on from the 7: 8, 9, then the 10 from the slot."},
      {"solit_no_suitable", "Nothing fits", "No card fits the open one: click the deck for a new open card."},
      {"solit_ace", "Aces", "An ace goes on a king or on a 2, and the other way round."},
      {"you_can_pu_aside_too", "Not that one", "Take the 5: it fits the open 6. Or put a card aside in the slot."},
      {"you_can_pu_aside_too2", "Not that one", "Think ahead: press Put aside and click the 10 first."},
      {"you_can_take_a_card", "Wait!", "A card on the table fits the open card: take it before you draw."},
  };
  // Along the top, clear of the pile, the deck and the slot.
  for (const auto& h : hints) WriteHuntHint(std::string("Hints\\") + h.file + ".xml", h.title, h.text, true, 4);
  // The oops hint (kind 1) closes only through its own button, which sits
  // where the game takes a press as closing it (796 < x < 973, y > 700).
  Text("Hints\\solit_oops.xml",
       "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Panel("graph\\hints\\bubble.png", 192, 4) +
           Label("FONT_title", "Oops!", 192, 832, 14) +
           "  <Text font=\"FONT_text\" txt=\"A card on the table fitted the open card. The draw is taken back.\" x1=\"222\" "
           "y=\"60\" line=\"54\" z=\"6\"/>\n" + Label("FONT_text_italic", "Press OK below", 192, 820, 124) +
           "  <Texture fname=\"graph\\iface\\button_small.png\" x=\"810\" y=\"704\" z=\"6\"/>\n" +
           Label("FONT_text", "OK", 810, 960, 716) + "</ElementsList>\n");
}

}  // namespace sampledata

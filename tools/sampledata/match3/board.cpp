// The match-3 screen: the board description with its tiles, frame and
// walls, the game dialog around the board, and the level's own dialogs
// (menu, complete, failed, skip).
//
// The board is drawn over the town (the game dialog leaves the middle of
// the screen free), so "look at the picture" shows the town the player is
// building. Board pictures are twice their drawn size.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

constexpr std::uint32_t kRim = 0xFFE8C070;

void MakeTiles() {
  // Under the tiles: a dark plate a little larger than the cell, so that
  // neighbouring plates join into one board.
  Image back(132, 132);
  back.Fill(RoundRect(0, 0, 132, 132, 6), Solid(0xD0140F2A));
  Png("graph\\m3\\border\\tiles_back.png", back);
  const std::uint32_t tops[2] = {0x704A3D7E, 0x70382C62}, bottoms[2] = {0x70302656, 0x70241A46};
  for (int n = 0; n < 2; ++n) {
    Image tile(128, 128);
    tile.Fill(RoundRect(2, 2, 124, 124, 12), Vertical(tops[n], bottoms[n], 2, 124));
    tile.Fill(RoundRect(8, 6, 118, 20, 6), Solid(0xFFFFFFFF), 0.05f);
    Png("graph\\m3\\border\\tile" + std::to_string(n + 1) + ".png", tile);
  }
  Image glow(128, 128);
  glow.Fill(RoundRect(2, 2, 124, 124, 12), Radial(0x00FFE9A0, 0x80FFE9A0, 62, 62, 80));
  Png("graph\\m3\\border\\tile_glow.png", glow);
  Image mouse(128, 128);
  mouse.Fill(RoundRect(2, 2, 124, 124, 12), Solid(0x30FFFFFF));
  Png("graph\\m3\\border\\tile_mouse.png", mouse);
  // The selection is drawn at full size two pixels out from the cell.
  Image selected(68, 68);
  selected.Glow(RoundRect(4, 4, 64, 64, 8), 0xA0FFE9A0, 4);
  selected.Fill(Subtract(RoundRect(3, 3, 65, 65, 9), RoundRect(6, 6, 62, 62, 7)), Solid(0xFFFFE9A0));
  selected.Fill(RoundRect(6, 6, 62, 62, 7), Solid(0x30FFE9A0));
  Png("graph\\m3\\border\\tile_selected.png", selected);
}

// The frame: a gold band along every open side, its top edge facing away
// from the board; the shortened pieces leave room at an inner corner.
void MakeFrame() {
  auto band = [](float x1, float x2) {
    Image img(132, 24);
    img.Shadow(RoundRect(x1, 4, x2, 22, 4), 0, 2, 3, 0.4f);
    img.Fill(RoundRect(x1, 4, x2, 22, 4), Vertical(0xFFFFF0B0, 0xFF8A6020, 4, 22));
    img.Fill(RoundRect(x1, 14, x2, 18, 2), Solid(0xFF5A3A10), 0.5f);
    return img;
  };
  Png("graph\\m3\\border\\straight_border.png", band(0, 132));
  Png("graph\\m3\\border\\straight_shortl.png", band(24, 132));
  Png("graph\\m3\\border\\straight_shortr.png", band(0, 108));
  Png("graph\\m3\\border\\straight_shortlr.png", band(24, 108));
  Image corner(30, 30);
  corner.Shadow(Circle(17, 17, 9), 1, 2, 2, 0.4f);
  corner.Fill(Circle(17, 17, 9), Radial(0xFFFFF6C8, 0xFF8A6020, 14, 14, 12));
  corner.Fill(Circle(17, 17, 3.5f), Solid(0xFF5A3A10), 0.6f);
  Png("graph\\m3\\border\\border_corner.png", corner);
}

// Walls between cells: an upright bar in the middle of a larger picture
// (the board places and turns the picture around the cell edge).
void MakeWalls() {
  struct Kind {
    const char* name;
    std::uint32_t light, dark;
    int look;  // 0 iron, 1 stones, 2 planks
  };
  const Kind kinds[] = {{"wall", 0xFFB8BCC8, 0xFF34384A, 0},
                        {"stones", 0xFFB8B4C0, 0xFF56525E, 1},
                        {"boards", 0xFFC8925A, 0xFF6A3E1E, 2}};
  for (const Kind& k : kinds) {
    for (int shadow = 0; shadow < 2; ++shadow) {
      Image img(104, 216);
      if (shadow) {
        img.Shadow(RoundRect(42, 40, 62, 176, 8), 0, 0, 6, 0.55f);
      } else if (k.look == 1) {
        for (int i = 0; i < 6; ++i) {
          const float y = 42 + i * 23.0f;
          img.Fill(RoundRect(40 + (i % 2) * 2, y, 64 - (1 - i % 2) * 2, y + 21, 7),
                   Radial(k.light, k.dark, 46, y + 6, 20));
        }
      } else {
        img.Fill(RoundRect(40, 38, 64, 178, k.look == 0 ? 10 : 3), [k](float x, float) {
          const float t = (x - 40) / 24;
          return Mix(FromArgb(k.light), FromArgb(k.dark), t);
        });
        if (k.look == 2)
          for (float y : {60.0f, 108.0f, 156.0f}) img.Fill(Circle(52, y, 3), Solid(0xFF3E2412));
        else
          img.Fill(RoundRect(44, 44, 48, 172, 2), Solid(0xFFFFFFFF), 0.35f);
      }
      Png(std::string("graph\\m3\\border\\board_intercell_") + k.name + (shadow ? "_shadow" : "") + ".png", img);
    }
  }
}

// A progress bar: its dark frame and the fill (cropped by the game as it
// grows), `width` the frame's width.
void MakeBar(const std::string& frame, const std::string& fill, int width, std::uint32_t top, std::uint32_t bottom) {
  Image f(width, 26);
  DrawPanel(f, 1, 1, width - 1.0f, 25, 11, 0xFF0E0A1C, 0xFF1E1838, kRim);
  Png(frame, f);
  Image b(width - 10, 16);
  b.Fill(RoundRect(0, 0, width - 10.0f, 16, 8), Vertical(top, bottom, 0, 16));
  b.Fill(RoundRect(5, 2, width - 15.0f, 6, 2), Solid(0xFFFFFFFF), 0.4f);
  Png(fill, b);
}

const char kSmallButton[] = "graph\\iface\\button_small.png";
const char kSmallGlow[] = "graph\\iface\\button_small_glow.png";

std::string SmallButton(int id, int x, int y, const std::string& label) {
  return "  <Button id=\"" + std::to_string(id) + "\" fname=\"" + kSmallButton + "\" glow=\"" + kSmallGlow +
         "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" z=\"5\"/>\n" +
         Label("FONT_text", label, x, x + 150, y + 12);
}

// The game dialog: the level's badge and gold on the left, the limit in
// its modes, the buttons on the right; the middle stays open for the board.
void MakeGameDialogs() {
  Image small(150, 48);
  DrawPanel(small, 3, 3, 147, 44, 18, 0xFF6A4FB0, 0xFF34256A, kRim);
  small.Fill(RoundRect(12, 7, 138, 17, 5), Solid(0xFFFFFFFF), 0.18f);
  Png(kSmallButton, small);
  Image smallGlow(150, 48);
  smallGlow.Glow(RoundRect(6, 6, 144, 40, 16), 0xC0FFE9A0, 5);
  smallGlow.Fill(RoundRect(6, 6, 144, 40, 16), Solid(0xFFFFE9A0), 0.25f);
  Png(kSmallGlow, smallGlow);
  Image panel(170, 340);
  DrawPanel(panel, 4, 4, 166, 336, 24, 0xE82A2250, 0xE8140F2A, kRim);
  Png("graph\\m3\\hud_panel.png", panel);
  MakeBar("graph\\m3\\limit_frame.png", "graph\\m3\\limit_bar.png", 140, 0xFFB0FFB0, 0xFF30A040);
  Image coinIcon(40, 40);
  coinIcon.Shadow(Circle(20, 20, 15), 1, 2, 2, 0.4f);
  coinIcon.Fill(Circle(20, 20, 15), Radial(0xFFFFF6C0, 0xFFC88A18, 15, 14, 20));
  coinIcon.Fill(Star(20, 20, 8, 3.5f, 5, 0), Solid(0xFF9A6A0C), 0.6f);
  Png("graph\\m3\\coin_icon.png", coinIcon);

  // Left: level 8, gold 15. Right: menu 1, look at the town 2, help 4.
  const std::string head = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n" +
                           Panel("graph\\m3\\hud_panel.png", 8, 110) + Label("FONT_text", "Level", 8, 178, 136) +
                           Label("FONT_title", "", 8, 178, 162, 8) + Label("FONT_text", "Gold", 8, 178, 226) +
                           "  <Texture fname=\"graph\\m3\\coin_icon.png\" x=\"30\" y=\"256\" z=\"5\"/>\n" +
                           Label("FONT_title", "0/0", 72, 170, 254, 15) +
                           Panel("graph\\m3\\hud_panel.png", 846, 110) + SmallButton(1, 856, 150, "Menu") +
                           SmallButton(2, 856, 230, "Look") + SmallButton(4, 856, 310, "Help");
  Text("dialogs\\m3_game.xml", head + "</ElementsList>\n");
  // The limit: 12 "time left" in timed mode, 13 "moves left" in
  // limited-moves mode; 10 the bar's frame, 11 the bar, 14 the value.
  auto shown = [](const std::string& element) {
    std::string e = element;
    return e.insert(e.rfind("/>"), " alpha=\"0\"");
  };
  Text("dialogs\\m3_game_limits.xml",
       head + shown(Label("FONT_text", "Time left", 8, 178, 316, 12)) +
           shown(Label("FONT_text", "Moves left", 8, 178, 316, 13)) +
           shown("  <Texture id=\"10\" fname=\"graph\\m3\\limit_frame.png\" x=\"23\" y=\"348\" z=\"5\"/>\n") +
           shown("  <Texture id=\"11\" fname=\"graph\\m3\\limit_bar.png\" x=\"28\" y=\"353\" z=\"6\"/>\n") +
           shown(Label("FONT_title", "", 8, 178, 380, 14)) + "</ElementsList>\n");
}

std::string DialogHead(const char* picture, int x, int y, double fade) {
  char head[96];
  std::snprintf(head, sizeof head, "<ElementsList fadein=\"%g\" fadeout=\"%g\">\n", fade, fade);
  return std::string(head) + "  <Mask alpha=\"0.5\" z=\"0\"/>\n" + Panel(picture, x, y);
}

void MakeLevelDialogs() {
  Image tall(560, 440);
  DrawPanel(tall, 4, 4, 556, 436, 30, 0xF02A2250, 0xF0140F2A, kRim);
  Png("graph\\iface\\dialog_tall.png", tall);
  MakeBar("graph\\iface\\journey_frame.png", "graph\\iface\\journey_bar.png", 420, 0xFFFFE9A0, 0xFFE0902A);

  // Level complete: 12 the gold counter ("- %d"), 13 the result, 34 the
  // player's gold, 35 the town's progress (points, then the next change),
  // 38 the journey bar; 131 and 132 are the result's formats, never shown.
  Text("dialogs\\level_complete.xml",
       DialogHead("graph\\iface\\dialog_tall.png", 232, 120, 0.5) +
           "  <Custom key=\"transfer_down_delay\" value=\"0.03\"/>\n"
           "  <Custom key=\"pause_after_transfer_down\" value=\"1.0\"/>\n" +
           Label("FONT_title", "Level complete!", 232, 792, 146) + Label("FONT_text", "Result", 262, 0, 210) +
           Label("FONT_text", "", 400, 762, 210, 13) + Label("FONT_text", "Gold found", 262, 0, 246) +
           "  <Texture fname=\"graph\\m3\\coin_icon.png\" x=\"440\" y=\"238\" z=\"5\"/>\n" +
           Label("FONT_title", "0", 490, 762, 240, 12) + Label("FONT_text", "Gold: %d", 262, 0, 282, 34) +
           Label("FONT_text", "%d points to %s", 262, 0, 318, 35) + Label("FONT_text", "Journey", 262, 0, 356) +
           "  <Texture fname=\"graph\\iface\\journey_frame.png\" x=\"302\" y=\"384\" z=\"5\"/>\n"
           "  <Texture id=\"38\" fname=\"graph\\iface\\journey_bar.png\" x=\"307\" y=\"389\" z=\"6\"/>\n"
           "  <Text id=\"131\" font=\"FONT_text\" txt=\"Time %d:%02d of %d:%02d\" x1=\"0\" y=\"-100\" z=\"6\" alpha=\"0\"/>\n"
           "  <Text id=\"132\" font=\"FONT_text\" txt=\"%d of %d moves\" x1=\"0\" y=\"-100\" z=\"6\" alpha=\"0\"/>\n" +
           Button(1, 262, 440, "Take the gold") + Button(2, 542, 440, "Play again") + "</ElementsList>\n");
  // Level failed: 10 in limited-moves mode, 11 in timed mode.
  Text("dialogs\\level_failed.xml",
       DialogHead("graph\\iface\\dialog.png", 252, 150, 0.5) + Label("FONT_title", "Out of luck", 252, 772, 186) +
           "  <Text id=\"10\" font=\"FONT_text\" txt=\"No moves left. Next time you get five more.\" x1=\"252\" "
           "x2=\"772\" y=\"256\" z=\"6\" alpha=\"0\"/>\n"
           "  <Text id=\"11\" font=\"FONT_text\" txt=\"Time is up. Next time you get forty more seconds.\" x1=\"252\" "
           "x2=\"772\" y=\"256\" z=\"6\" alpha=\"0\"/>\n" +
           Button(1, 282, 360, "Try again") + Button(2, 522, 360, "Leave") + "</ElementsList>\n");
  // The level's menu: back 1 (and 6), restart 2, options 3, leave 4.
  Text("dialogs\\m3_menu.xml",
       DialogHead("graph\\iface\\dialog.png", 252, 150, 0.3) + Label("FONT_title", "Paused", 252, 772, 176) +
           Button(1, 282, 240, "Back") + Button(2, 522, 240, "Restart") + Button(3, 282, 330, "Options") +
           Button(4, 522, 330, "Leave") + "  <Touch id=\"6\" x=\"0\" y=\"0\" width=\"1024\" height=\"140\"/>\n" +
           "</ElementsList>\n");
  Text("dialogs\\skip_m3.xml",
       DialogHead("graph\\iface\\dialog.png", 252, 150, 0.3) + Label("FONT_title", "A hard one!", 252, 772, 186) +
           Label("FONT_text", "You have played this level for twenty minutes.", 252, 772, 246) +
           Label("FONT_text", "Skip it and go on?", 252, 772, 276) + Button(1, 282, 360, "Skip") +
           Button(2, 522, 360, "Keep playing") + "</ElementsList>\n");
}

}  // namespace

void MakeBoard() {
  Text("graph\\m3\\border\\board_def.xml",
       "<BoardDef>\n"
       "  <Layout CellW=\"64\" CellH=\"64\" CellOriginX=\"0\" CellOriginY=\"0\"/>\n"
       "  <set n=\"1\" tile=\"tile1.png\" glow=\"tile_glow.png\" selected=\"tile_selected.png\" "
       "mouse_highlight=\"tile_mouse.png\"/>\n"
       "  <set n=\"2\" tile=\"tile2.png\" glow=\"tile_glow.png\" selected=\"tile_selected.png\" "
       "mouse_highlight=\"tile_mouse.png\"/>\n"
       "</BoardDef>\n");
  MakeTiles();
  MakeFrame();
  MakeWalls();
  MakeGameDialogs();
  MakeLevelDialogs();
}

}  // namespace sampledata

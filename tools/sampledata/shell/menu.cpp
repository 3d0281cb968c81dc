// The menu, the name dialogs, options and their pictures.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

// Draws the pictures that the dialogs share. The layouts refer to them by name and place them at
// fixed coordinates, so a change of size here calls for new positions in Popup and in
// MakeMenuDialogs.
void MakeInterfacePictures() {
  Image button(kButtonW, kButtonH);
  DrawPanel(button, 3, 3, kButtonW - 3, kButtonH - 5, 22, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  button.Fill(RoundRect(14, 8, kButtonW - 14, 20, 6), Solid(0xFFFFFFFF), 0.18f);
  Png(kButton, button);
  // The glow has the button's full size because a Button element gives one x and y for both
  // pictures.
  Image glow(kButtonW, kButtonH);
  glow.Glow(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), 0xC0FFE9A0, 6);
  glow.Fill(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), Solid(0xFFFFE9A0), 0.25f);
  Png(kButtonGlow, glow);

  // Placed at (252, 150), this covers x 252 to 772 and y 150 to 450. Titles are centred between
  // those same x values, and the buttons at y 360 end at 416, inside the panel.
  Image dialog(520, 300);
  DrawPanel(dialog, 4, 4, 516, 294, 28, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\dialog.png", dialog);
  // The field is placed at (332, 266), so its middle is 332 + 180 = 512, the middle of the dialog;
  // the typed name at y 280 falls inside its 48 rows.
  Image field(360, 48);
  DrawPanel(field, 2, 2, 358, 46, 12, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\name_field.png", field);

  // Placed at (332, 150), the panel ends at y 610, exactly where the last menu button ends (554 +
  // 56). The gem at (180, 60) comes out at (512, 210) on the screen, above the player's name at y
  // 250.
  Image menu(360, 460);
  DrawPanel(menu, 4, 4, 356, 456, 32, 0xE82A2250, 0xE8140F2A, 0xFFE8C070);
  DrawGem(menu, 180, 60, 30, 0xFFFFB0C8, 0xFFB01850, 6, 0);
  Png("graph\\iface\\menu_panel.png", menu);
}

void MakeOptionsPictures() {
  Image panel(600, 540);
  DrawPanel(panel, 4, 4, 596, 536, 30, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\options_panel.png", panel);
  Image off(36, 36);
  DrawPanel(off, 2, 2, 34, 34, 8, 0xFF0E0A1C, 0xFF1E1838, 0xFFE8C070);
  Png("graph\\iface\\check_off.png", off);
  // The ticked box starts as a copy of the empty one, so the frame stays put when the game
  // switches between the two pictures.
  Image on = off;
  on.Fill(Polygon({8, 18, 12, 14, 16, 19, 27, 7, 31, 11, 16, 27}), Vertical(0xFFFFF2B0, 0xFFE0A030, 6, 28));
  Png("graph\\iface\\check_on.png", on);
  Image bar(300, 18);
  DrawPanel(bar, 1, 1, 299, 16, 7, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\slider_bar.png", bar);
  // The knob's size is tied to the slider offsets in MakeMenuDialogs: -14 is half its width, and
  // -5 is (18 - 28) / 2, which centres it on the 18-high bar.
  Image knob(28, 28);
  DrawGem(knob, 14, 13, 11, 0xFFFFE38A, 0xFFB07A10, 0, 0);
  Png("graph\\iface\\slider_knob.png", knob);
}

namespace {

// The player list: five rows of names (texts 10-14 over row buttons 20-24;
// the chosen row's button is inactive and shows its selected picture),
// arrows 5 and 6, OK 1, cancel 2, new 3, delete 4.
void MakeNameList() {
  Image panel(520, 560);
  DrawPanel(panel, 4, 4, 516, 556, 30, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\list_panel.png", panel);
  // The plain, chosen and glow pictures of a row are all 340x44, as one Button element shows them
  // at a single position.
  Image row(340, 44);
  DrawPanel(row, 2, 2, 338, 42, 12, 0xFF1E1838, 0xFF120E24, 0xFF8070B0);
  Png("graph\\iface\\name_row.png", row);
  Image chosen(340, 44);
  DrawPanel(chosen, 2, 2, 338, 42, 12, 0xFF6A4FB0, 0xFF34256A, 0xFFFFE9A0);
  Png("graph\\iface\\name_row_chosen.png", chosen);
  Image rowGlow(340, 44);
  rowGlow.Glow(RoundRect(4, 4, 336, 40, 10), 0xA0FFE9A0, 4);
  Png("graph\\iface\\name_row_glow.png", rowGlow);
  // The first pass draws the down arrow and the second the up arrow. Image y grows downwards, so
  // the triangle with its tip at y 10 points up.
  for (int up = 0; up < 2; ++up) {
    Image arrow(48, 40);
    DrawPanel(arrow, 2, 2, 46, 38, 10, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
    arrow.Fill(up ? Polygon({24, 10, 36, 28, 12, 28}) : Polygon({12, 12, 36, 12, 24, 30}), Solid(0xFFFFE9A0));
    Png(up ? "graph\\iface\\arrow_up.png" : "graph\\iface\\arrow_down.png", arrow);
  }
  std::string xml = "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                    Panel("graph\\iface\\list_panel.png", 252, 90) + Label("FONT_title", "Who is playing?", 252, 772, 112);
  // Rows are 54 apart and 44 high, at y 170 to 386, so the last one ends at 430, above the buttons
  // at 450. Row 2 has button 22 at y 278 and text 12 at y 289: the two ids always differ by 10,
  // and both depend on r.
  for (int r = 0; r < 5; ++r) {
    const int y = 170 + 54 * r;
    xml += "  <Button id=\"" + std::to_string(20 + r) + "\" fname=\"graph\\iface\\name_row.png\" "
           "fname_d=\"graph\\iface\\name_row_chosen.png\" glow=\"graph\\iface\\name_row_glow.png\" x=\"312\" y=\"" +
           std::to_string(y) + "\" z=\"5\"/>\n" + Label("username", " ", 312, 652, y + 11, 10 + r);
  }
  // The arrows stand to the right of the rows, which end at x 652. The down arrow at 390 is 40
  // high and ends at 430, level with the last row. Below, the two lines of buttons are 70 apart,
  // which leaves 14 between them.
  xml += "  <Button id=\"5\" fname=\"graph\\iface\\arrow_up.png\" x=\"666\" y=\"172\" z=\"5\"/>\n"
         "  <Button id=\"6\" fname=\"graph\\iface\\arrow_down.png\" x=\"666\" y=\"390\" z=\"5\"/>\n" +
         Button(3, 282, 450, "New player") + Button(4, 522, 450, "Delete") + Button(1, 282, 520, "OK") +
         Button(2, 522, 520, "Cancel");
  Text("dialogs\\change_name.xml", xml + "</ElementsList>\n");
  // Yes 1, no 2, the name to delete 10.
  Text("dialogs\\confirm_delete.xml",
       Popup("Delete this player?", {}, {{1, "Delete"}, {2, "Keep"}},
             Label("username", " ", 252, 772, 240, 10) + Label("FONT_text", "Their town and gold are lost.", 252, 772, 280)));
  // The only button has id 2, the same id as Keep and Cancel in the dialogs around it, not the id
  // 1 that confirms.
  Text("dialogs\\cannot_delete.xml",
       Popup("One player stays", {"The last player cannot be deleted.", "Make a new player first."}, {{2, "OK"}}));
  Text("dialogs\\already_name.xml",
       Popup("Name taken", {"A player with this name exists already.", "Choose another name."}, {{2, "OK"}}));
}

// The game host's popups.
void MakeHostPopups() {
  // Close 2 (1 does nothing).
  Text("dialogs\\no_audio.xml",
       Popup("No sound", {"The sound device could not be opened,", "so the game plays in silence."}, {{2, "OK"}}));
  // Always 1, never 2.
  Text("dialogs\\skip_solitaires.xml",
       Popup("Skip the card games?", {"You skipped three card games in a row.", "Skip them from now on?"},
             {{1, "Always skip"}, {2, "Keep them"}}));
  // Close 1, yes 2 (opens the options with a hint at the limits).
  Text("dialogs\\more_challenge.xml",
       Popup("You are quick!", {"You breeze through these levels.", "Try them against the clock or the moves?"},
             {{2, "Show me"}, {1, "Not now"}}));
  // Close 1, more 2 (help page 8).
  Text("dialogs\\try_more_games.xml",
       Popup("Well done!", {"You have come a long way.", "Read about the other games on the way?"},
             {{2, "Tell me"}, {1, "Later"}}));
  // Shown over the options: points up at the time limit, beside the moves limit.
  Text("Hints\\for_bigger_challenge.xml",
       "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Panel("graph\\hints\\pointer_bubble.png", 240, 458) +
           "  <Text font=\"FONT_text\" txt=\"Tick Time limit or Moves limit for a bigger challenge. Click to go on.\" "
           "x1=\"260\" y=\"480\" line=\"30\" z=\"3\"/>\n" +
           "  <Texture fname=\"graph\\hints\\pointer_up_left.png\" x=\"240\" y=\"398\" z=\"2\"/>\n</ElementsList>\n");
}

}  // namespace

// Writes the menu, the name dialogs, the options and the confirmations as layout files. Pictures
// drawn by other steps are only named here, not read, so this step does not depend on those steps
// having run first.
void MakeMenuDialogs() {
  Text("dialogs\\game.txt", "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"3\"/>\n");
  // The game's name above the menu, and the flash over it that fades out
  // when the menu first appears (33).
  Image title(620, 110);
  // The title picture is 620 wide and placed at x 202, so drawing at 310 puts the name around 512,
  // the middle of the screen.
  DrawTitle(title, 310, 18, 1.7f);
  Png("graph\\iface\\title.png", title);
  // The flash has the title's size and is placed at the same (202, 28), so it lies straight over
  // the name.
  Image flash(620, 110);
  flash.Fill(Ellipse(310, 55, 300, 50), Radial(0xE0FFF8E0, 0x00FFF0B0, 310, 55, 300));
  Png("graph\\iface\\title_flash.png", flash);
  // Play 1, Options 2, Exit 3, Help 4, Change name 5; the player's name 6;
  // 8 lights up with change name's glow: it tells whose game this is.
  Text("dialogs\\logomenu.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n" + Panel("graph\\iface\\title.png", 202, 28) +
           "  <Texture id=\"33\" fname=\"graph\\iface\\title_flash.png\" x=\"202\" y=\"28\" z=\"2\" additive=\"1\"/>\n" +
           Panel("graph\\iface\\menu_panel.png", 332, 150) + Label("username", "", 342, 682, 250, 6) +
           "  <Text id=\"8\" font=\"FONT_text_italic\" txt=\"Not you? Choose your name here\" x1=\"342\" x2=\"682\" "
           "y=\"620\" z=\"6\" alpha=\"0\"/>\n" +
           Button(1, 402, 290, "Play") + Button(2, 402, 356, "Options") + Button(5, 402, 422, "Change name") +
           Button(4, 402, 488, "Help") + Button(3, 402, 554, "Exit") + "</ElementsList>\n");
  // The name dialogs: the typed name is text 10 (the game centres it on
  // x 513 at y 280), OK 1, Cancel 2.
  auto nameDialog = [](const char* title, bool cancel) {
    // With cancel, the buttons take the two-button places of Popup, 282 and 522; without it, OK
    // stands alone at 402. Text 10 is given no x2, so the layout itself does not centre the typed
    // name.
    return "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", title, 252, 772, 190) +
           Panel("graph\\iface\\name_field.png", 332, 266) + Label("username", "", 342, 0, 280, 10) +
           (cancel ? Button(1, 282, 360, "OK") + Button(2, 522, 360, "Cancel") : Button(1, 402, 360, "OK")) +
           "</ElementsList>\n";
  };
  // The first name dialog offers only OK, so it has no button 2; the one for a further name has
  // both.
  Text("dialogs\\first_name.xml", nameDialog("Welcome! Enter your name", false));
  Text("dialogs\\new_name.xml", nameDialog("Enter a new name", true));
  MakeNameList();
  MakeHostPopups();
  // Sliders: sound 1, music 2. Check boxes: full screen 3, own pointer 4,
  // moves limit 10, time limit 11, relaxed 12, hints 13. Cancel 6, OK 7.
  auto check = [](int id, int x, int y, const std::string& label) {
    // The main picture is the ticked box and fname_off the empty one. The label starts 48 to the
    // right, 12 past the 36-wide box, and 6 lower to sit level with it.
    return "  <Checkbox id=\"" + std::to_string(id) + "\" fname=\"graph\\iface\\check_on.png\" "
           "fname_off=\"graph\\iface\\check_off.png\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"5\"/>\n" + Label("FONT_text", label, x + 48, 0, y + 6);
  };
  auto slider = [](int id, int y, const std::string& label) {
    // The bar runs from x 442 to 742, leaving room for the label that starts at 262. The label
    // begins 4 above the bar, as the text is taller than the bar is.
    return Label("FONT_text", label, 262, 0, y - 4) +
           "  <Slider id=\"" + std::to_string(id) + "\" bar=\"graph\\iface\\slider_bar.png\" "
           "slider=\"graph\\iface\\slider_knob.png\" x=\"442\" y=\"" + std::to_string(y) +
           "\" slider_offset_x=\"-14\" slider_offset_y=\"-5\" sidemarginw=\"8\" z=\"5\"/>\n";
  };
  // The panel covers x 212 to 812 and y 110 to 650, with check boxes in columns at 262 and 542.
  // Time limit at (262, 410) is what the pointer in Hints\\for_bigger_challenge.xml, placed at
  // (240, 398), refers to, so move both together. Nothing in this layout ties Relaxed, Time limit
  // and Moves limit to each other.
  Text("dialogs\\options.xml", "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                                   Panel("graph\\iface\\options_panel.png", 212, 110) +
                                   Label("FONT_title", "Options", 212, 812, 136) + slider(1, 210, "Sound") +
                                   slider(2, 260, "Music") + check(3, 262, 300, "Full screen") +
                                   check(4, 542, 300, "Game pointer") + check(12, 262, 360, "Relaxed") +
                                   check(11, 262, 410, "Time limit") + check(10, 542, 360, "Moves limit") +
                                   check(13, 542, 410, "Hints") + Button(6, 272, 560, "Cancel") +
                                   Button(7, 532, 560, "OK") + "</ElementsList>\n");
  // Close 2.
  Text("dialogs\\no_windowed_mode.xml",
       "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) +
           Label("FONT_text", "This screen is too small for a window", 252, 772, 220) + Button(2, 402, 360, "OK") +
           "</ElementsList>\n");
  // Yes 1, No 2.
  Text("dialogs\\exit_confirm.xml", "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                                        Panel("graph\\iface\\dialog.png", 252, 150) +
                                        Label("FONT_title", "Leave the game?", 252, 772, 200) +
                                        Button(1, 282, 360, "Yes") + Button(2, 522, 360, "No") + "</ElementsList>\n");
}

}  // namespace sampledata

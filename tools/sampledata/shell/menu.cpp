// The menu, the name dialogs, options and their pictures.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

void MakeInterfacePictures() {
  Image button(kButtonW, kButtonH);
  DrawPanel(button, 3, 3, kButtonW - 3, kButtonH - 5, 22, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  button.Fill(RoundRect(14, 8, kButtonW - 14, 20, 6), Solid(0xFFFFFFFF), 0.18f);
  Png(kButton, button);
  Image glow(kButtonW, kButtonH);
  glow.Glow(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), 0xC0FFE9A0, 6);
  glow.Fill(RoundRect(6, 6, kButtonW - 6, kButtonH - 8, 20), Solid(0xFFFFE9A0), 0.25f);
  Png(kButtonGlow, glow);

  Image dialog(520, 300);
  DrawPanel(dialog, 4, 4, 516, 294, 28, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\iface\\dialog.png", dialog);
  Image field(360, 48);
  DrawPanel(field, 2, 2, 358, 46, 12, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\name_field.png", field);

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
  Image on = off;
  on.Fill(Polygon({8, 18, 12, 14, 16, 19, 27, 7, 31, 11, 16, 27}), Vertical(0xFFFFF2B0, 0xFFE0A030, 6, 28));
  Png("graph\\iface\\check_on.png", on);
  Image bar(300, 18);
  DrawPanel(bar, 1, 1, 299, 16, 7, 0xFF0E0A1C, 0xFF1E1838, 0xFF8070B0);
  Png("graph\\iface\\slider_bar.png", bar);
  Image knob(28, 28);
  DrawGem(knob, 14, 13, 11, 0xFFFFE38A, 0xFFB07A10, 0, 0);
  Png("graph\\iface\\slider_knob.png", knob);
}

void MakeMenuDialogs() {
  Text("dialogs\\game.txt", "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"3\"/>\n");
  // Play 1, Options 2, Exit 3, Help 4, Change name 5; the player's name 6.
  Text("dialogs\\logomenu.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n" +
                                    Panel("graph\\iface\\menu_panel.png", 332, 150) +
                                    Label("username", "", 342, 682, 250, 6) + Button(1, 402, 290, "Play") +
                                    Button(2, 402, 356, "Options") + Button(5, 402, 422, "Change name") +
                                    Button(4, 402, 488, "Help") + Button(3, 402, 554, "Exit") + "</ElementsList>\n");
  // The name dialogs: the typed name is text 10, OK 1, Cancel 2.
  auto nameDialog = [](const char* title, bool cancel) {
    return "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
           Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", title, 252, 772, 190) +
           Panel("graph\\iface\\name_field.png", 332, 266) + Label("username", "", 342, 0, 280, 10) +
           (cancel ? Button(1, 282, 360, "OK") + Button(2, 522, 360, "Cancel") : Button(1, 402, 360, "OK")) +
           "</ElementsList>\n";
  };
  Text("dialogs\\first_name.xml", nameDialog("Welcome! Enter your name", false));
  Text("dialogs\\new_name.xml", nameDialog("Enter a new name", true));
  // Sliders: sound 1, music 2. Check boxes: full screen 3, own pointer 4,
  // moves limit 10, time limit 11, relaxed 12, hints 13. Cancel 6, OK 7.
  auto check = [](int id, int x, int y, const std::string& label) {
    return "  <Checkbox id=\"" + std::to_string(id) + "\" fname=\"graph\\iface\\check_on.png\" "
           "fname_off=\"graph\\iface\\check_off.png\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"5\"/>\n" + Label("FONT_text", label, x + 48, 0, y + 6);
  };
  auto slider = [](int id, int y, const std::string& label) {
    return Label("FONT_text", label, 262, 0, y - 4) +
           "  <Slider id=\"" + std::to_string(id) + "\" bar=\"graph\\iface\\slider_bar.png\" "
           "slider=\"graph\\iface\\slider_knob.png\" x=\"442\" y=\"" + std::to_string(y) +
           "\" slider_offset_x=\"-14\" slider_offset_y=\"-5\" sidemarginw=\"8\" z=\"5\"/>\n";
  };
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

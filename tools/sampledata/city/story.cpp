// The mayor, who tells the story between the levels: his picture, the
// story dialog and the scenes.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

// Paints two pictures and then writes two XML texts that belong with them. Each picture is built
// on an Image canvas layer by layer, later fills covering earlier ones, and handed to Png once
// finished. The dialog text refers to both pictures by file name and places them by pixel
// position, so sizes here and positions there must change together. The scene table at the end is
// plain data that a loop turns into one XML string.
void MakePersonage() {
  Image mayor(260, 400);
  // Goes first so that the coat covers its middle; the ellipse runs from x 40 to 220, leaving
  // about 10 pixels showing on each side of the coat's foot.
  mayor.Shadow(Ellipse(130, 380, 90, 14), 0, 0, 6, 0.4f);
  mayor.Fill(Polygon({50, 390, 70, 200, 190, 200, 210, 390}), Vertical(0xFF3A5FA0, 0xFF1E3260, 200, 390));
  mayor.Fill(Polygon({112, 200, 130, 260, 148, 200}), Solid(0xFFF0F0F0));
  mayor.Fill(Circle(130, 140, 58), Radial(0xFFFFE0C8, 0xFFD89A78, 115, 125, 70));
  mayor.Fill(Circle(108, 135, 6), Solid(0xFF2A1A10));
  mayor.Fill(Circle(152, 135, 6), Solid(0xFF2A1A10));
  // The mouth is what remains of the lower circle once the higher one is cut away: at x 130 the
  // circles end at y 180 and 170, so the smile is 10 pixels thick there and thins towards the
  // corners.
  mayor.Fill(Subtract(Circle(130, 158, 22), Circle(130, 146, 24)), Solid(0xFF8A3A2A));
  mayor.Fill(RoundRect(70, 82, 190, 96, 6), Solid(0xFF2A2030));
  mayor.Fill(RoundRect(92, 20, 168, 90, 8), Vertical(0xFF3A3048, 0xFF2A2030, 20, 90));
  mayor.Fill(RoundRect(92, 70, 168, 80, 2), Solid(0xFFE8C070));
  Png("graph\\city\\mayor.png", mayor);
  // The dialog puts this at x 327, so it spans 327 to 927, and the hint line from 352 to 902 keeps
  // 25 pixels free on both sides.
  Image bubble(600, 260);
  // The font is light: the bubble is a dark one.
  DrawPanel(bubble, 4, 4, 596, 256, 34, 0xF03A2E5E, 0xF01E1838, 0xFFE8C070);
  Png("graph\\city\\speech.png", bubble);

  // Pages are text elements added by the scene; a press anywhere turns them (1000).
  Text("dialogs\\personage.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n  <Mask alpha=\"0.4\" z=\"0\"/>\n"
       "  <Texture fname=\"graph\\city\\mayor.png\" x=\"80\" y=\"250\" z=\"1\"/>\n"
       "  <Texture fname=\"graph\\city\\speech.png\" x=\"327\" y=\"224\" z=\"1\"/>\n"
       "  <Text font=\"FONT_text_italic\" txt=\"Click to go on\" x1=\"352\" x2=\"902\" y=\"440\" z=\"2\"/>\n"
       "  <Touch id=\"1000\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\"/>\n"
       "</ElementsList>\n");
  // The scenes: the intro, one after each change (named by the change's
  // when_ready), and the ending, which greets the player by name (%s).
  struct Scene {
    const char* name;
    double pause;
    std::vector<const char*> pages;
  };
  const Scene scenes[] = {
      {"Intro", 0.5,
       {"Welcome to Morvandine! I am the mayor. Our town was the jewel of the valley once, but the years have been hard on it.",
        "The old gems under the town still hold gold. Match them, collect the gold, and we shall build the town up again, piece by piece.",
        "Every few levels the gold pays for something new. Let us start with the square: it needs its fountain back."}},
      {"Fountain", 1.0, {"Listen: the fountain sings again! The children are already splashing in it. Next we need a market."}},
      {"Market", 1.0, {"Stalls, awnings, fresh bread and apples! Traders are coming back to Morvandine. The old bridge is next."}},
      {"Bridge", 1.0, {"A stone bridge over the canal: now the farms on the other bank can reach the market. The clock tower waits."}},
      {"Clock", 1.0, {"Tick, tock! The whole town sets its watches by the tower again. The evenings are still dark, though."}},
      {"Lamps", 1.0, {"The square glows at night now. People stroll after dinner. Smell that? Someone wants to bake again."}},
      {"Bakery", 1.0, {"The bakery is open! Warm bread every morning. Up on the hill the old observatory is falling apart..."}},
      {"Sky", 1.0, {"The observatory's dome is mended, and look at the sky: the lights dance over Morvandine again!"}},
      {"Outro", 1.0,
       {"%s, you did it! The town hall stands proud, the flags fly, and Morvandine shines again. Thank you, and come back any evening!"}},
  };
  std::string xml;
  // Scenes come out in table order, one Personage element each, with a Text child for each page,
  // so Intro gets three.
  for (const Scene& s : scenes) {
    char pause[16];
    std::snprintf(pause, sizeof pause, "%.1f", s.pause);
    xml += std::string("<Personage name=\"") + s.name + "\" pause=\"" + pause + "\">\n";
    // Pages are pasted in unescaped, so a page must not hold a double quote, an ampersand or a
    // less-than sign; apostrophes are fine. Joining by + also leaves the %s of the ending
    // untouched.
    for (const char* page : s.pages) xml += std::string("  <Text txt=\"") + page + "\"/>\n";
    xml += "</Personage>\n";
  }
  Text("graph\\city\\personage.xml", xml);
}

}  // namespace sampledata

// The town between the levels: its picture, its changes and the mayor
// who tells the story.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

void MakeCity() {
  Image city(1024, 768);
  DrawSkyline(city, 520, 23);
  // The ground the player's changes build on.
  city.Fill(RoundRect(-20, 600, 1044, 800, 40), Vertical(0xFF3E6B3A, 0xFF1D3A1E, 600, 768));
  Png("graph\\city\\city_back.png", city);
  // The first change: a fountain in the square.
  Image fountain(160, 120);
  fountain.Fill(Ellipse(80, 96, 70, 18), Vertical(0xFFB8B0A0, 0xFF7A7060, 78, 114));
  fountain.Fill(Ellipse(80, 92, 58, 12), Vertical(0xFF7FC8F0, 0xFF2A70B0, 80, 104));
  fountain.Fill(RoundRect(72, 30, 88, 94, 4), Vertical(0xFFD8D0C0, 0xFF8A8070, 30, 94));
  fountain.Fill(Circle(80, 26, 10), Radial(0xFFFFFFFF, 0xFF7FC8F0, 76, 22, 14), 0.9f);
  Png("graph\\city\\fountain.png", fountain);

  Text("graph\\city\\city.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
       "  <Texture id=\"1\" fname=\"graph\\city\\city_back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
       "  <Texture id=\"100\" fname=\"graph\\city\\fountain.png\" x=\"432\" y=\"600\" z=\"1\"/>\n"
       "</ElementsList>\n");
  // The fountain appears once the third level of the table (a match-3 one) is done.
  Text("graph\\city\\changes.xml",
       "<ElementsList>\n"
       "  <Change num=\"1\" level=\"3\" startId=\"100\" title=\"The fountain\" when_ready=\"Fountain\">\n"
       "    <Trail time=\"1.0\" color=\"FFFFE9A0\" x=\"512\" y=\"640\">\n"
       "      <Object id=\"100\"/>\n"
       "    </Trail>\n"
       "  </Change>\n"
       "</ElementsList>\n");
}

// The town's mayor, who tells the story between the levels.
void MakePersonage() {
  Image mayor(260, 400);
  mayor.Shadow(Ellipse(130, 380, 90, 14), 0, 0, 6, 0.4f);
  mayor.Fill(Polygon({50, 390, 70, 200, 190, 200, 210, 390}), Vertical(0xFF3A5FA0, 0xFF1E3260, 200, 390));
  mayor.Fill(Polygon({112, 200, 130, 260, 148, 200}), Solid(0xFFF0F0F0));
  mayor.Fill(Circle(130, 140, 58), Radial(0xFFFFE0C8, 0xFFD89A78, 115, 125, 70));
  mayor.Fill(Circle(108, 135, 6), Solid(0xFF2A1A10));
  mayor.Fill(Circle(152, 135, 6), Solid(0xFF2A1A10));
  mayor.Fill(Subtract(Circle(130, 158, 22), Circle(130, 146, 24)), Solid(0xFF8A3A2A));
  mayor.Fill(RoundRect(70, 82, 190, 96, 6), Solid(0xFF2A2030));
  mayor.Fill(RoundRect(92, 20, 168, 90, 8), Vertical(0xFF3A3048, 0xFF2A2030, 20, 90));
  mayor.Fill(RoundRect(92, 70, 168, 80, 2), Solid(0xFFE8C070));
  Png("graph\\city\\mayor.png", mayor);
  Image bubble(600, 260);
  // The font is light: the bubble is a dark one.
  DrawPanel(bubble, 4, 4, 596, 256, 34, 0xF03A2E5E, 0xF01E1838, 0xFFE8C070);
  Png("graph\\city\\speech.png", bubble);

  // Pages are text elements added by the scene; a press anywhere turns them (1000).
  Text("dialogs\\personage.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n  <Mask alpha=\"0.4\" z=\"0\"/>\n"
       "  <Texture fname=\"graph\\city\\mayor.png\" x=\"80\" y=\"250\" z=\"1\"/>\n"
       "  <Texture fname=\"graph\\city\\speech.png\" x=\"327\" y=\"224\" z=\"1\"/>\n"
       "  <Touch id=\"1000\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\"/>\n"
       "</ElementsList>\n");
  Text("graph\\city\\personage.xml",
       "<Personage name=\"Intro\" pause=\"0.5\">\n"
       "  <Text txt=\"Welcome to our little town! The evenings here are lovely, but the square has grown so dull.\"/>\n"
       "  <Text txt=\"Match the gems and we shall build it up again, one change at a time.\"/>\n"
       "</Personage>\n"
       "<Personage name=\"Fountain\" pause=\"1\">\n"
       "  <Text txt=\"A fountain! Listen to it sing. Thank you, friend.\"/>\n"
       "</Personage>\n"
       "<Personage name=\"Outro\" pause=\"1\">\n"
       "  <Text txt=\"The whole town is yours to enjoy, %s. Come back any evening!\"/>\n"
       "</Personage>\n");
}

}  // namespace sampledata

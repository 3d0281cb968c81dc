// quarn_sampledata: writes the game's sample data set (pictures, sounds,
// music and every text file the game reads) into a folder, from code alone.
// The fonts are made separately by the font maker (fonts/ is left alone).
//
//   quarn_sampledata data/sample
//
// Every run writes the same bytes, so the committed set only changes when
// this program does. Each part of the game has its own source file; their
// steps are listed in sample_data.h.
#include <cstdio>

#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

using namespace sampledata;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarn_sampledata OUTPUT_FOLDER\n");
    return 2;
  }
  SetOutputRoot(argv[1]);
  // Labels inside pictures use the made fonts, which the font maker writes first.
  if (!LoadFonts()) {
    std::fprintf(stderr, "quarn_sampledata: the fonts must be made first (fonts/FONT_title, fonts/FONT_text)\n");
    return 1;
  }
  MakeStartupTexts();
  MakeLogos();
  MakeLoadingScreen();
  MakeCursorAndBorders();
  MakeSounds();
  MakeLevelTable();
  MakeFigures();
  MakeBoard();
  MakeLevels();
  MakeCoinPictures();
  MakeObstaclePictures();
  MakeMechanismPictures();
  MakeBonusPictures();
  MakeDebrisPieces();
  MakeBoardEffects();
  MakeInterfacePictures();
  MakeOptionsPictures();
  MakeCity();
  MakeMenuDialogs();
  MakePersonage();
  MakeEffects();
  MakeHiddenObjectGames();
  MakeDifferenceGames();
  MakeCards(TitleFont());
  // The help's pictures are made from the pictures above.
  MakeHelp();
  MakePreloadList();
  return AllWritten() ? 0 : 1;
}

// The steps of the sample-data generator, one per part of the game; main()
// runs them in order. Each writes its files through output.h.
#pragma once

#include "tools/sampledata/image.h"

namespace sampledata {

// Start-up: texts, preload list, logos, loading screen, pointer, borders.
void MakeStartupTexts();
// Last: the loading screen's preload list of what the steps wrote.
void MakePreloadList();
void MakeLogos();
void MakeLoadingScreen();
void MakeCursorAndBorders();
// Sound effects with their volume table, and the music.
void MakeSounds();
// Match-3: the level table, figures, the board screen, the levels.
void MakeLevelTable();
void MakeFigures();
void MakeBoard();
void MakeLevels();
// Match-3 items: coins, obstacles, mechanisms, bonuses, debris, effects.
void MakeCoinPictures();
void MakeObstaclePictures();
void MakeMechanismPictures();
void MakeBonusPictures();
void MakeDebrisPieces();
void MakeBoardEffects();
// The menu and its dialogs.
void MakeInterfacePictures();
void MakeOptionsPictures();
void MakeMenuDialogs();
// The town and its story.
void MakeCity();
void MakePersonage();
// Particle and effect files.
void MakeEffects();
// Side games.
void MakeHiddenObjectGames();
void MakeDifferenceGames();
void MakeCards(const GlyphFont& title);
// The card table's screen, dialogs and hints, and the three layouts.
void MakeSolitaireTable();
void MakeSolitaireLayouts();
// Help pages and links.
void MakeHelp();

}  // namespace sampledata

// CM3: the match-3 level screen. One object holds the board of cells, the
// level's figure kinds and limits, and every rule of play: reading a level
// file, placing the items, swapping and matching, hits, walls and fog,
// gravity and refill, the possible-move count and the reshuffle.
//
// The board is a 19 x 16 grid kept as one array of 304 owning cell pointers indexed
// x * 16 + y (column-major); a null pointer is a hole. Rules that visit every
// cell do so in fixed orders, and the order is part of the rule: each member
// below says which.
//
//   CM3 board;                   // the host owns it
//   board.Start(owner);          // sets g_M3
//   board.InitLevel(levelNumber);
//   every frame: board.Update(dt); board.Render();
//   mouse: board.OnMouseDown(x, y) / OnMouseMove / OnMouseUp (game space)
//
// Randomness comes only from the engine's generator (quarn->Random_*) and,
// where the game used the C library's rand, from Quarn_Rand().
//
// The level's dialogs, its end (goals, time and move limits, the result and
// skip dialogs) and the coin tally are the board's own too (m3_flow.cpp).
//
// The tutorial and the timed hints are the hint controller's (`hints`,
// match3/m3_hints.h); the bubble it opens is the board's `hint`.
//
// What it does NOT do: the item classes live in match3/items/; the board
// makes and reaches them, the sound manager and the profile through
// `services` (match3/m3_services.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/effects/lightning_params.h"

#include "gui/pictures/exclude_board.h"
#include "gui/message.h"
#include "match3/m3_services.h"
#include "match3/m3_zhuk.h"

class CM3Cell;
class CM3Hints;
class CM3Item;
class CM3StandartItem;
class CPicturesSet;
class CM3Projectile;
class CM3Shatter;
class CTexture;
class CHint;
class CBitmapFont;
class CScene2D;
class CSoundSample;
struct PsParam;
struct BpsParam;

constexpr int kM3Columns = 19;
constexpr int kM3Rows = 16;
constexpr int kM3Cells = kM3Columns * kM3Rows;
constexpr int kM3MaxFigureKinds = 10;
constexpr int kM3SampleCount = 45;

inline int M3Index(int x, int y) { return x * kM3Rows + y; }
inline bool M3Inside(int x, int y) { return x >= 0 && x < kM3Columns && y >= 0 && y < kM3Rows; }

struct CM3FigureKind {
  std::string fileName;
  double chance = 0;
  bool arrow = false;
};

using M3Snapshot = CM3Item* [kM3Cells];  // views of the cells' items; the cells own them
using M3Mask = std::uint8_t[kM3Cells];

// The tutorial level's file number.
int GetTutorialLevelNumber();

// The board's own fade, so that the player can look at the picture behind
// it (the game dialog's look button fades it out, a click fades it in).
namespace M3BoardFade {
enum : int { Shown = 0, FadingOut = 1, Hidden = 2, FadingIn = 3 };
}

// The fire of the level as a whole: a frozen coin holds the torches
// (every frozen coin's update sets it back), none seen in this frame, or
// the torches have faded and no fire spreads any more.
namespace M3FirePhase {
enum : int { FrozenCoin = 0, NoFrozenCoin = 1, Over = 2 };
}

class CM3 : public CMessage {
 public:
  CM3();
  ~CM3() override;
  CM3(const CM3&) = delete;
  CM3& operator=(const CM3&) = delete;

  // --- board and level file ---
  void Start(CMessage* owner);
  void InitLevel(int levelNumber);
  void LoadLevel(int fileNumber);
  void ClearBoard();
  void CellToScreen(int x, int y, double* px, double* py) const;
  bool ScreenToCell(int* x, int* y, double px, double py);
  void SnapshotItems(M3Snapshot out) const;
  static bool ParseIntRange(int* from, int* to, const char* text);
  // The dialogs of the level report here; the level flow answers them.
  void OnMessage(int id, CPicturesSet* sender) override;
  CM3Cell* CellAt(int x, int y) const { return M3Inside(x, y) ? cells[M3Index(x, y)].get() : nullptr; }

  // --- items ---
  void CreateItems();
  bool IsItemIdle(const CM3Item* item) const;

  // --- swapping and matching ---
  void OnMouseDown(double x, double y);
  void OnMouseMove(double x, double y);
  void OnMouseUp(double x, double y);
  bool IsInputAllowed() const;
  void ClearSelection() {
    selection.active = false;
    selection.dragArmed = false;
  }
  bool IsCellMovable(int x, int y) const;
  bool CanSwap(int x1, int y1, int x2, int y2);
  // Why CanSwap refuses two movable cells holding items of these kinds, if
  // it does (`wallBetween`: a wall separates the two cells).
  enum class SwapRefusal { None, NotNeighbours, Kind, Wall };
  static SwapRefusal RefusalOf(int x1, int y1, int x2, int y2, int kindA, int kindB, bool wallBetween);
  void TrySwap(int x1, int y1, int x2, int y2);
  bool WouldSwapMatch(int x1, int y1, int x2, int y2);
  // A dice bonus already stands on the board, or a cell waits to form one
  // (its figure marked, the dice not made yet): either way no second dice.
  bool CanPlaceBonus(int x, int y, int bonusKind);
  bool IsDiceWaiting() const;
  int FindMatches(CM3Item* const* snapshot, std::uint8_t* mask);
  // A falling item beside the window of three starting at (x, y) (a row
  // when `row`, else a column) will come to rest next to it and may lengthen
  // a line there: the line search then finds nothing until it has landed.
  bool FallingItemStopsBeside(int x, int y, bool row) const;
  bool IsTutorialActive() const;

  // --- hits, cascades and walls ---
  void ResolveMatches();
  void OnCellHit(int x, int y);
  void DamageWallsAround(const std::uint8_t* mask);
  // Breaks the walls around a cell: boards always, stones when asked.
  void BreakWallsAround(int x, int y, bool stones_too, bool with_sound);
  void HitFog(const std::uint8_t* mask, int moves);
  void CreateFogParticles(int x, int y);
  // Item fog: a cloud over a cell's item, cleared by a match beside it.
  void AddItemFog(int column, int row);
  void HitItemFog(const std::uint8_t* mask);
  void HitCells(const std::uint8_t* mask, bool byPlayer);
  // Breaks a chain: sound and debris at the cell's corner.
  void BreakChain(CM3Cell& cell);
  // The passes after an explosion has hit the cells of its mask. The bomb of
  // a bomb button and the bottle collect trunks before toggle groups; bonus
  // blasts and projectiles the other way round.
  enum class BlastSource { BonusOrFlight, BombOrBottle };
  void RunExplosionPasses(const std::uint8_t* mask, BlastSource source);
  // A wall stands between (x, y) and its neighbour (x + dx, y + dy).
  bool WallBetween(int x, int y, int dx, int dy) const;

  // --- gravity and refill ---
  void FillEmptyCells(double dt);
  bool IsSpawnPoint(int x, int y) const;
  bool CanItemFall(int x, int y, bool diagonal) const;
  bool CanItemMoveInto(int x, int y, bool dropsAndBoxesBlock) const;
  int ChooseItemColour(int column);
  // No wall between P and the cell below it (straight) or beside it below.
  bool IsStraightPathOpen(int px, int py) const;
  bool IsDiagonalPathOpen(int px, int py, int side) const;

  // --- possible moves and reshuffle ---
  int CountPossibleMoves();
  void CheckMovesAndShuffle(double dt);

  // --- special items: their passes (m3_item_passes.cpp), swap pairs (m3_swap.cpp), flights and debris ---
  void CreateBonusesFromMatches(const std::uint8_t* mask, M3HitCause cause);
  void HitLineBonuses(const std::uint8_t* mask, M3HitCause cause);
  void OnBonusClicked(int column, int row);
  void SpawnTimedBonus(double dt);
  bool IsPlainItemAt(int column, int row) const;
  void HitBoxes(const std::uint8_t* mask, M3HitCause cause);
  void HitBombButtons(const std::uint8_t* mask, M3HitCause cause);
  void HitCannons(const std::uint8_t* mask, M3HitCause cause);
  static bool IsCannonStop(int x, int y);
  void HitCoins(const std::uint8_t* mask, M3HitCause cause);
  void HitLeavesNextToMatches(const std::uint8_t* mask, M3HitCause cause);
  bool IsDropSwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const;
  bool IsKeySwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const;
  bool StartKeyToCoin(int x1, int y1, int x2, int y2);
  void MoveKeys(const std::uint8_t* mask, M3HitCause cause);
  void TickFireCountdowns();
  bool FadeOutFireSources();
  // Zhuks (rules in m3_zhuk.cpp).
  void PlaceZhuk(int column, int row, int kind);
  void WakeZhuksNextToMatches(const std::uint8_t* mask);
  void TickZhukCounters();
  void PokeRandomZhuk(double dt);
  void ReleaseZhukCoins();
  void AddFlyingZhuk(CM3Cell& cell);
  void UpdateFlyingZhuks(double dt);
  void RenderFlyingZhuks();
  void ClearFlyingZhuks();
  bool CanJoinCoinHalves(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) const;
  bool TryJoinCoinHalves(int x1, int y1, int x2, int y2);
  void ResetCoinHalves();
  void ExplodeBombPattern(int x, int y, int pattern);
  // A flight in the projectile list already aims at the cell.
  bool IsFlightTarget(int x, int y) const;
  void UpdateEffects(double dt);
  void RenderEffects(int layer);
  void ClearEffects();

  // --- frame ---
  void Update(double dt);
  void Render();
  // One of the 37 layers of Render, alone (the level must be loaded).
  void RenderLayer(int layer);
  // The bomb pulse of the frame: the bomb groups on the board take turns to
  // glow, one every 5 s (Update, after the hints).
  void UpdateBombPulse(double dt);

  // --- resources: slots into the caches (which own what they point at), filled once per level screen ---
  void LoadResources();
  void LoadSounds();
  void FillCellPictures();
  CTexture* Texture(const char* name) const;    // null when not loaded
  PsParam* Particles(const char* name) const;  // null when not loaded
  static const char* const kSampleNames[kM3SampleCount];
  std::map<std::string, CTexture*> textures;
  std::map<std::string, PsParam*> psParams;
  std::map<std::string, BpsParam*> bpsParams;
  std::map<std::string, CScene2D*> scenes;
  CLightningParams lightning[2];  // "particles\red.lfx", "particles\green.lfx"
  bool lightningLoaded[2] = {false, false};
  CBitmapFont* usernameFont = nullptr;
  CSoundSample* sampleSlots[kM3SampleCount] = {};
  // The pictures the cells draw on their own layers, taken from the slots
  // above (null when missing: nothing is drawn there).
  struct CellPictures {
    CTexture* button[2] = {};        // "graph\m3\Button1.png", "Button2.png"
    CTexture* iceBombCentre = nullptr;
    CTexture* snow[4] = {};          // top, left, right, bottom
    CTexture* disableFire = nullptr;
    CTexture* fuseTile = nullptr;    // "iFace_mainTile_Cannon.png"
    CTexture* fuseFlash = nullptr;   // "white_square.png"
    CTexture* toggleSpace[2] = {};   // "graph\m3\ToggleButtonSpace%don.png"
    CTexture* toggleBlocker[2] = {}; // "iFace_mainTile_blocker_0%d.png"
    CTexture* gemBlocker = nullptr;  // "AlphaBlendGemBlocker.png"
  } cellPictures;

  // --- board frame and tiles ---
  void LoadBoardDef();
  void RenderBoard(double alpha);
  // The black quad over the game space under the board.
  void RenderDim();
  // The cells' alpha; `steadyInRestart`: the tiles and walls stay at full
  // strength through the intro of a restarted level.
  double CellAlpha(bool steadyInRestart) const;
  // Two tile sets (column + row even: set 1), each: tile, glow, selected,
  // mouse highlight.
  CTexture* tileSets[2][4] = {};
  CTexture* tilesBack = nullptr;
  // straight_border, straight_shortl, straight_shortlr, straight_shortr
  CTexture* straightPieces[4] = {};
  CTexture* borderCorner = nullptr;
  // wall, its shadow, boards, their shadow, stones, their shadow
  CTexture* wallPictures[6] = {};

  // --- level flow: limits, results, dialogs, the scatter ---
  void UpdateLevelState(double dt);
  void ShowLevelComplete();
  void ShowLevelFailed();
  void ScatterItems(bool restart);
  void ShowHouseProgress(int n);
  void UpdateProgressBar(int delta);
  int AllowedMoves() { return services->AddedMoves() + movesLimit; }
  int AllowedTime() { return services->AddedTime() + timeLimit; }
  // The limit bar and text of the game dialog.
  void UpdateLimitsDisplay();
  // The coin count of a fully shown level-complete dialog, up and then down.
  void UpdateTally(double dt);
  // Any window over the board that holds the level clock and the end check.
  bool IsPlayBlocked() const { return dialogs.menu || dialogs.helpOpen || hint || dialogs.skip; }
  // The skip offer after twenty minutes in the level (CM3::Update).
  void OfferSkip();

  // --- the board model ---
  std::unique_ptr<CM3Cell> cells[kM3Cells];
  std::vector<std::unique_ptr<CM3Item>> removingList;
  bool levelLoaded = false;
  // The level file is missing, does not parse or holds no cell: the board
  // plays nothing and goes back to the menu; nothing is won or recorded.
  bool levelFileFailed = false;
  bool leavingUnplayable = false;
  // The level goes back to the menu as soon as it starts: its file cannot
  // be played, or its game dialog (the frame of buttons around the board,
  // the only way out of the level) could not be opened.
  bool CannotBeShown() const { return levelFileFailed || !gameDialog; }
  int totalCoins = 0;
  int fileNumber = 0;
  int version = 0;
  int offsetX = 0, offsetY = 0;
  int figureKindCount = 0;
  CM3FigureKind figureKinds[kM3MaxFigureKinds];
  int timeLimit = 0, movesLimit = 0;
  double originX = 0, originY = 0;
  int CellW = 64, CellH = 64;
  int collectedCoins = 0;
  CTexture* figureTextures[kM3MaxFigureKinds] = {};  // the cache's pictures
  int levelNumber = 0;
  CMessage* owner = nullptr;  // the host, which owns the board
  std::unique_ptr<CPicturesSet> gameDialog;
  CM3Services* services;  // installed by the host (or the shared default); not owned

  // --- selection and moves ---
  // The cell the player picked, and the press that may drag it.
  struct Selection {
    int x = 0, y = 0;
    bool active = false;
    bool dragArmed = false;  // a press on the cell: moving off it swaps
    double pressX = 0, pressY = 0;
  } selection;
  // The two cells of the last accepted swap; a cell's flag clears when a
  // match or a hit takes its item (a match there counts as the player's).
  struct SwapCells {
    bool live[2] = {false, false};
    int x[2] = {0, 0}, y[2] = {0, 0};
  } swapCells;
  int matchedLines = 0;
  int moves = 0;
  bool wallHintRequest = false;
  int wallHintCount = 0;
  bool limitedMoves = false, timedMode = false;

  // --- the bomb pulse: groups seen this frame, the group that glows ---
  struct BombPulse {
    int groupsSeen = 0;   // 0 to 2
    int lastSeen = 0;     // the last group met in this frame's cell walk
    int group = 0;        // the pulsing group; 0 before the first pulse
    enum : int { Waiting = 0, Rising = 1, Falling = 2 };
    int state = Waiting;
    double timer = 0;
    double value = 0;     // the glow, 0 to 1
  } bombPulse;
  // The pulse phase of the closed toggle spaces' gems: that of the top-most
  // toggle button of the right-most column holding one (set as layer 28 is
  // drawn).
  double toggleGemPhase = 0;

  // --- the frame and level state the rules read ---
  bool movedThisFrame = false;
  bool flyInThisFrame = false;
  // The figures fly in as the level starts (or starts again).
  struct Intro {
    bool running = false;
    double time = 0;  // seconds, held at 1.0
    bool soundPlayed = false;
    bool restart = false;  // the level started again: tiles and walls stay
  } intro;
  // The figures scatter as the level ends or restarts.
  struct Scatter {
    bool running = false;
    double time = 0;
    bool restart = false;  // the level starts again when it ends
  } scatter;
  // The items' fade (scatter, restart) and the board's own (M3BoardFade).
  struct Fade {
    bool itemOn = false;
    double item = 1.0;
    int boardState = M3BoardFade::Shown;
    double board = 1.0;
  } fade;
  // The level's course to its end (m3_flow.cpp).
  struct Flow {
    bool ended = false;
    bool matchingStopped = false;
    bool won = false;
    bool resultShown = false;
    double endTimer = 0;  // seconds since the level ended
    bool timeWarningPlayed = false;
    bool skipped = false;        // won by the skip offer: no record
    bool skipOfferUsed = false;  // declined: no further offer in this level
    double levelTime = 0;        // the level clock, seconds
  } flow;
  bool dialogOpen = false;  // a dialog, help page or hint blocks play

  // --- hints: the controller (owned, made with the board) and its bubble ---
  std::unique_ptr<CM3Hints> hints;
  // Deletes the open hint bubble, giving back what its holes covered.
  void CloseHint();
  // The first cell (columns outer) whose Zhuk (`zhuk`) or item or incoming
  // item has this id; -1, -1 and false when none does.
  bool FindCellByItemId(int id, int* column, int* row, bool zhuk) const;
  bool AnyMovingZhuk() const;

  // --- dialogs over the board ---
  // The dialog sets are owned. One that reports MSG_SET_HIDDEN does so from
  // inside its own update: it moves to `closing` and is deleted at the
  // board's next update (or with the board), once that update has returned.
  struct Dialogs {
    std::unique_ptr<CPicturesSet> menu;
    std::unique_ptr<CPicturesSet> complete;
    std::unique_ptr<CPicturesSet> failed;
    std::unique_ptr<CPicturesSet> skip;
    std::vector<std::unique_ptr<CPicturesSet>> closing;
    std::vector<std::unique_ptr<CHint>> closingHints;  // the same for the hint bubble
    bool helpOpen = false, optionsOpen = false;  // the game's own windows
    int hintHelpPage = 0;                        // the help page the open hint names
    int helpAfterHint = 0;                       // the page the last closed hint named
  } dialogs;
  std::unique_ptr<CHint> hint;  // the open hint bubble; its end reaches OnMessage
  // The tally of the level-complete dialog.
  struct Tally {
    int counter = 0;
    double timer = 0;
    double pause = 0;
    std::string formats[4];  // elements 35, 34, 131, 132
    bool paidOut = false;    // the level's coins and advance are given
  } tally;

  // --- results the game host reads when MSG_M3_DONE arrives ---
  int changeFound = 0;        // the city change this level unlocked; 0 for none
  bool completed = false;     // the profile had completed the game when the tally ended
  bool transferMode = false;  // the player took the coins: the level counts as won

  // --- gravity: the colours the refill of each column has dealt ---
  struct Refill {
    int lastColour[kM3Columns] = {};
    int run[kM3Columns] = {};  // how many of that colour in a row
  } refill;

  // --- possible moves and shuffle ---
  double idleTime = 0;
  struct Shuffle {
    int lastMoveCount = 0;
    int regionsPresent = 0;
    bool running = false;
    double time = 0;
    double anim[2] = {0, 0};
    bool requested = false;
  } shuffle;

  // --- fog and fire ---
  int fogMovesSeen = 255;
  struct Fire {
    int phase = M3FirePhase::FrozenCoin;
    int reach = 0;  // the largest generation reached since the last reset
  } fire;

  // --- special items ---
  std::vector<std::unique_ptr<CM3Projectile>> projectiles;
  std::vector<std::unique_ptr<CM3Shatter>> shatters;
  M3Mask hitMask = {};
  int bonusActivations = 0;
  bool hadBoxes = false;
  bool outOfLimits = false;
  int coinsPresent = 0;
  // Some trunk with contents is not opening: plain coins glow to show they block it.
  bool trunkClosed = false;
  // The Zhuks (m3_zhuk.cpp): ids, the periodic poke, the ones flying away.
  struct Zhuks {
    int nextId = 1;
    double pokeTimer = 180;
    CM3FlyingZhuk flying[kM3FlyingZhuks];
    bool anyFlying = false;
  } zhuks;
  double timedBonusTimer = 180;

 private:
  // The "Exclude" holes of picture sets cut board cells through this.
  class ExcludeBoard : public IExcludeBoard {
   public:
    explicit ExcludeBoard(const CM3& b) : board(b) {}
    bool ParseIntRange(int* from, int* to, const char* text) const override {
      return CM3::ParseIntRange(from, to, text);
    }
    void CellToScreen(int x, int y, double* px, double* py) const override { board.CellToScreen(x, y, px, py); }
    int CellWidth() const override { return board.CellW; }
    int CellHeight() const override { return board.CellH; }

   private:
    const CM3& board;
  };
  ExcludeBoard excludeBoard{*this};
  void SetUpGameDialog();
  // The board's dialogs open through CPicturesSet::Open: a dialog whose file
  // is missing or unreadable is null, the log names the file, and each
  // caller goes on as its comment says (m3_flow.cpp).
  std::unique_ptr<CPicturesSet> OpenDialog(const char* file);
  // The game dialog of a play mode (with the limit bar or without), hidden.
  std::unique_ptr<CPicturesSet> OpenGameDialog(bool limits);
  // A dialog of the level has reported its closing: out of its slot, kept
  // in `dialogs.closing` until the board's next update.
  void RetireDialog(std::unique_ptr<CPicturesSet>& slot);
  // The level number and the limit elements of the game dialog.
  void FillGameDialog();
  // The options changed the play mode: the game dialog of the new mode
  // takes the old one's place; false when it cannot be opened.
  bool SwapGameDialog();
  void FillLevelComplete();
  // The level's coins, advance and record; once, whatever the dialog does.
  void PayOut();
  // OnMessage by sender: the game's own windows (help, options) and the hint
  // bubble, then each dialog of the level. The dialogs whose closing steps
  // the scatter on say so (true).
  void OnWindowMessage(int id);
  void OnSkipDialogMessage(int id);
  bool OnCompleteDialogMessage(int id);
  bool OnFailedDialogMessage(int id);
  void OnGameDialogMessage(int id);
  bool OnMenuDialogMessage(int id);
  // A result or menu dialog has gone while the figures scatter: a restart
  // slides the game dialog in again, a leave fades it out (its end is the
  // finish notice).
  void AfterDialogClosed();
  bool ReadLevelFile(const char* text);
  int ReplaceRollable(bool shuffle);
  void MarkDiceCandidate();
  bool PassesBlocked(const CM3Cell* cell) const;
};

// The board being played: set by CM3::Start, cleared by that board's
// destructor; null before the first Start and once that board is gone (what
// reaches the board through it checks for null first). Main thread only.
extern CM3* g_M3;

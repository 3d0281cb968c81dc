// Choosing, reading and laying out a level; placing its items.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/effects/trail.h"
#include "framework/xml_attr.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"
#include "match3/m3_hints.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"
#include "framework/xml_parse.h"

namespace {

// Ties the name of a cell attribute to the field it fills, through a pointer to member, so that
// ReadLevelFile can read the whole table with one loop.
struct CellAttribute {
  const char* name;
  int CM3Cell::*field;
};

// In the order of the level format.
const CellAttribute kCellAttributes[] = {
    {"Stone", &CM3Cell::Stone},
    {"AnyItem", &CM3Cell::AnyItem},
    {"Bricks", &CM3Cell::Bricks},
    {"Frozen", &CM3Cell::Frozen},
    {"Fog", &CM3Cell::Fog},
    {"Box", &CM3Cell::Box},
    {"Bonus", &CM3Cell::Bonus},
    {"Item", &CM3Cell::Item},
    {"Tiles", &CM3Cell::Tiles},
    {"Key", &CM3Cell::Key},
    {"Lock", &CM3Cell::Lock},
    {"IsEmpty", &CM3Cell::IsEmpty},
    {"DisableFire", &CM3Cell::DisableFire},
    {"FireSource", &CM3Cell::FireSource},
    {"Zhuk", &CM3Cell::Zhuk},
    {"DisableBonus", &CM3Cell::DisableBonus},
    {"Hint", &CM3Cell::Hint},
    {"Moving", &CM3Cell::Moving},
    {"Coin", &CM3Cell::Coin},
    {"Kaplja", &CM3Cell::Kaplja},
    {"BombButton", &CM3Cell::BombButton},
    {"BombBombButton", &CM3Cell::BombBombButton},
    {"Chain", &CM3Cell::Chain},
    {"Cannon", &CM3Cell::Cannon},
    {"BlackFog", &CM3Cell::BlackFog},
    {"HiddenCannonTarget", &CM3Cell::HiddenCannonTarget},
    {"ToggleButton", &CM3Cell::ToggleButton},
    {"ToggleButtonSpace", &CM3Cell::ToggleButtonSpace},
    {"Trunk", &CM3Cell::Trunk},
    {"Bottle", &CM3Cell::Bottle},
    {"BombButtonItem", &CM3Cell::BombButtonItem},
    {"NeedMoves", &CM3Cell::NeedMoves},
    {"BottomWall", &CM3Cell::BottomWall},
    {"BottomStones", &CM3Cell::BottomStones},
    {"BottomBoards", &CM3Cell::BottomBoards},
    {"RightWall", &CM3Cell::RightWall},
    {"RightStones", &CM3Cell::RightStones},
    {"RightBoards", &CM3Cell::RightBoards},
};
// A new attribute needs its row above and a new count here; a row lost or doubled by mistake stops
// the build.
static_assert(sizeof(kCellAttributes) / sizeof(kCellAttributes[0]) == 38);

// A figure picture name that stays inside the figures' folder: no "..", no
// root or drive at its start.
bool IsPlainFigureName(const char* name) {
  // A colon is refused anywhere in the name, and so are two dots in a row: "a..b" fails too.
  if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  return std::strstr(name, "..") == nullptr;
}

}  // namespace

// Starts a level by its place in the level table: finds its file, loads it, centres the board,
// then places the items. The selection, refill and mode state at the end is set even when nothing
// could be loaded; levelLoaded turns true only after the items are placed.
void CM3::InitLevel(int number) {
  flow.ended = false;
  quarn->System_Log("InitLevel %d", number);
  levelNumber = number;
  levelLoaded = false;
  levelFileFailed = leavingUnplayable = false;

  int file = 0;
  bool haveTable = false;
  if (char* text = CResourceManager::LoadText("level\\levels.xml")) {
    TiXmlDocument doc;
    // TinyXML keeps its own copy of the strings, so the text can be freed right after parsing,
    // before the result is used.
    ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
    std::free(text);
    if (!doc.Error()) {
      haveTable = true;
      for (TiXmlElement* levels = doc.FirstChildElement("Levels"); levels;
           levels = levels->NextSiblingElement("Levels")) {
        int n = 0;
        // The level is found by position, counted from 1: number 3 takes the third Level, whose
        // "number" attribute names the file. The count starts afresh in each Levels element, so a
        // later one with enough entries can replace the earlier find. file stays 0 when nothing is
        // found.
        for (TiXmlElement* e = levels->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level"))
          if (++n == number) xml::ReadInt(e, "number", &file);
      }
    }
  }
  if (!haveTable) quarn->System_Log("Error: cannot read level\\levels.xml");

  if (haveTable) {
    // Cleared before LoadLevel, which appends figure kinds from figureKindCount on, and before
    // CreateItems, which counts totalCoins up.
    figureKindCount = 0;
    timeLimit = movesLimit = 0;
    totalCoins = collectedCoins = 0;
    if (file != 0) LoadLevel(file);
    if (levelFileFailed) {
      // Nothing to play: the level is neither won nor lost, and the board
      // goes back to the menu (CM3::Update) without a word to the profile.
      quarn->System_Log("Error: level %d (file %d) cannot be played; back to the menu", number, file);
    } else if (file != 0) {
      int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
      for (int x = 0; x < kM3Columns; ++x)
        for (int y = 0; y < kM3Rows; ++y)
          if (cells[M3Index(x, y)]) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
      if (minX <= maxX) {
        // The columns and rows in use are centred on the point 512, 409. If CellW were 64 and
        // columns 2 to 7 in use, originX would be 512 - 128 - 192 = 192: the cells then run from
        // 192 + 128 = 320 to 704, with 512 in the middle.
        originX = 512 - CellW * minX - ((maxX - minX + 1) * CellW) / 2;
        originY = 409 - CellH * minY - ((maxY - minY + 1) * CellH) / 2;
      }
      // The places stored while reading were worked out before the origin was set, and CreateItems
      // aims the figures' flight at screenX and screenY, so they are renewed in between.
      for (const std::unique_ptr<CM3Cell>& c : cells)
        if (c) CellToScreen(c->column, c->row, &c->screenX, &c->screenY);
      CreateItems();
      levelLoaded = true;
    }
  }

  ClearSelection();
  removingList.clear();
  for (int i = 0; i < kM3Columns; ++i) refill.lastColour[i] = refill.run[i] = 0;
  limitedMoves = services->LimitedMovesMode();
  timedMode = services->TimedMode();
  // Only a level that is shown has been played in its mode.
  if (levelLoaded && !CannotBeShown() && (limitedMoves || timedMode)) services->SetWasChallengeMode();
  SetUpGameDialog();
}

// Reads one level file onto a cleared board and judges the result: a missing file, a parse error
// or a board without a cell sets levelFileFailed. File 7 is read from level\007.xml.
void CM3::LoadLevel(int number) {
  ClearBoard();
  fileNumber = number;
  char name[32];
  std::snprintf(name, sizeof name, "level\\%03d.xml", number);
  char* text = CResourceManager::LoadText(name);
  bool complete = true;
  if (!text) {
    quarn->System_Log("Error: cannot read %s", name);
    levelFileFailed = true;
  } else {
    complete = ReadLevelFile(text);
    std::free(text);
  }
  bool anyCell = false;
  for (const std::unique_ptr<CM3Cell>& c : cells) anyCell = anyCell || c;
  if (!levelFileFailed && !anyCell) {
    quarn->System_Log("Error: %s has no cell", name);
    levelFileFailed = true;
  }
  // A file cut short at a figure without "fname" is not a failure by itself: the cells read up to
  // then are kept and can be played, but the checkpoints are not loaded.
  if (complete && !levelFileFailed) hints->LoadCheckpoints();
}

// False when an "Item" without "fname" stopped the load.
bool CM3::ReadLevelFile(const char* text) {
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  if (doc.Error()) {
    quarn->System_Log("Error: level file %d does not parse", fileNumber);
    levelFileFailed = true;
    // True although the file is unusable: the result only tells whether the reading was cut short,
    // while the failure itself is in levelFileFailed.
    return true;
  }
  for (TiXmlElement* level = doc.FirstChildElement("Level"); level; level = level->NextSiblingElement("Level")) {
    int ignored = 0;
    xml::ReadInt(level, "num", &ignored);
    xml::ReadInt(level, "OffsetX", &offsetX);
    xml::ReadInt(level, "OffsetY", &offsetY);
    xml::ReadInt(level, "TimeLimit", &timeLimit);
    xml::ReadInt(level, "MovesLimit", &movesLimit);
    xml::ReadInt(level, "Version", &version);
    for (TiXmlElement* e = level->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const char* tag = e->Value();
      if (std::strcmp(tag, "Item") == 0) {
        const char* fname = xml::Text(e, "fname");
        if (!fname) {
          quarn->System_Log("Error: level file %d: figure without fname", fileNumber);
          return false;
        }
        // Kinds over the limit are logged and skipped; the rest of the file is still read.
        if (figureKindCount >= kM3MaxFigureKinds) {
          quarn->System_Log("Error: level file %d: more than %d figure kinds", fileNumber, kM3MaxFigureKinds);
          continue;
        }
        // The index in figureKinds is the colour's number, in file order, and figureTextures runs
        // parallel to it; the count goes up only after both are filled.
        CM3FigureKind& kind = figureKinds[figureKindCount];
        kind.fileName = fname;
        kind.arrow = IsArrowFigureName(fname);
        if (!IsPlainFigureName(fname)) {
          // The picture is looked up under graph\m3\: a name that climbs out
          // of it or starts from a root is not followed. The colour stays,
          // drawn as nothing, so the colours after it keep their numbers.
          quarn->System_Log("Error: level file %d: figure picture \"%s\" refused", fileNumber, fname);
        } else {
          std::string picture = std::string("graph\\m3\\") + fname + ".png";
          figureTextures[figureKindCount] =
              g_ResourceManager ? g_ResourceManager->GetTexture(picture.c_str()) : nullptr;
          if (!figureTextures[figureKindCount]) services->MessageBox(fname, "Cannot find item");
        }
        kind.chance = 1.0;
        xml::ReadReal(e, "chance", &kind.chance);
        // A weight below nothing (or not a number) would upset the draw of
        // every other colour: it counts as 0.
        if (!(kind.chance >= 0)) {
          quarn->System_Log("Error: level file %d: figure \"%s\" has chance %g; 0 is used", fileNumber, fname,
                            kind.chance);
          kind.chance = 0;
        }
        ++figureKindCount;
      } else if (std::strcmp(tag, "Line") == 0) {
        int y = -1;
        // The row here and the column below are checked before M3Index makes an index of them; a
        // bad line or cell is dropped and the reading goes on.
        if (!xml::ReadInt(e, "num", &y) || y < 0 || y >= kM3Rows) {
          quarn->System_Log("Error: level file %d: line outside the board", fileNumber);
          continue;
        }
        for (TiXmlElement* c = e->FirstChildElement("Cell"); c; c = c->NextSiblingElement("Cell")) {
          int x = -1;
          if (!xml::ReadInt(c, "num", &x) || x < 0 || x >= kM3Columns) {
            quarn->System_Log("Error: level file %d: cell outside the board", fileNumber);
            continue;
          }
          std::unique_ptr<CM3Cell>& slot = cells[M3Index(x, y)];
          slot.reset();  // a cell listed twice: the last one stands
          slot = std::make_unique<CM3Cell>();
          slot->column = x;
          slot->row = y;
          CellToScreen(x, y, &slot->screenX, &slot->screenY);
          slot->randomValue = quarn->Random_Int(0, 255);
          // v is new for each attribute, so a missing one cannot take over the value before it.
          for (const CellAttribute& a : kCellAttributes) {
            int v = 0;
            xml::ReadInt(c, a.name, &v);
            (*slot).*a.field = v;
          }
          if (slot->Trunk != 0) xml::ReadText(c, "Param", &slot->Param);
        }
      }
    }
  }
  return true;
}

// Turns the numbers read for each cell into walls, items, covers and particle effects, then rolls
// colours for the figures the level leaves open. It needs the cells' final screen places.
void CM3::CreateItems() {
  movedThisFrame = true;
  for (int y = 0; y < kM3Rows; ++y) {
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c) continue;
      // A plain wall wins over stones, stones over boards.
      int bottom = c->BottomWall     ? WallType::Plain
                   : c->BottomStones ? WallType::Stones
                   : c->BottomBoards ? WallType::Boards
                                     : WallType::None;
      int right = c->RightWall     ? WallType::Plain
                  : c->RightStones ? WallType::Stones
                  : c->RightBoards ? WallType::Boards
                                   : WallType::None;
      c->bottomWall = bottom != WallType::None;
      c->bottomWallType = bottom;
      c->rightWall = right != WallType::None;
      c->rightWallType = right;

      // Item is counted from 1: Item 3 gives colour 2. With only AnyItem the colour is -1 until
      // the roll below; with both set, the figure starts with its colour but is rolled again all
      // the same.
      if (c->Item || c->AnyItem) {
        std::unique_ptr<CM3StandartItem> f = CM3StandartItem::Create(c->Item ? c->Item - 1 : -1, nullptr, false);
        f->column = f->targetColumn = x;
        f->row = f->targetRow = y;
        double cx = c->screenX, cy = c->screenY;
        // The figure flies in from its nearer side. One at cx 700 starts between 750 and 1030, one
        // at cx 300 between -50 and 250; the height is chosen alike, with 380 as the divide.
        double sx = cx >= 512 ? quarn->Random_Float(static_cast<float>(cx + 50), 1030)
                              : quarn->Random_Float(-50, static_cast<float>(cx - 50));
        double sy = cy <= 380 ? quarn->Random_Float(-50, static_cast<float>(cy - 50))
                              : quarn->Random_Float(static_cast<float>(cy + 50), 780);
        f->flyInPath = std::make_unique<CTrail>();
        f->flyInPath->InitHalfArc(sx, sy, cx, cy);
        f->flyInSpin = quarn->Random_Float(3.0f, 3.5f);
        quarn->Random_Int(0, 1);
        f->x = sx;
        f->y = sy;
        f->flyingIn = true;
        f->chained = c->Chain != 0;
        c->item = std::move(f);
      } else {
        c->item = services->CreateSpecialItem(*c);
        if (c->item) {
          c->item->column = c->item->targetColumn = x;
          c->item->row = c->item->targetRow = y;
          c->item->x = c->screenX;
          c->item->y = c->screenY;
        }
        // The coin goal: a pair of halves counts once, through its left half.
        if (c->Coin && c->Coin != 8) ++totalCoins;
      }

      if (c->Frozen) c->iceForming = true;
      if (c->Fog) AddItemFog(x, y);
      if (c->BlackFog) CreateFogParticles(x, y);
      if (c->Zhuk) services->PlaceZhuk(*c, c->Zhuk);
      if (c->ToggleButtonSpace) {
        c->toggleSpace.active = true;
        c->toggleSpace.group = c->ToggleButtonSpace;
        c->toggleSpace.presence = 1.0;
      }
      if (c->BombButton) {
        c->bombSpace.active = true;
        c->bombSpace.group = c->BombButton;
        // Groups 1 and 2 get two button effects and an activator each, group 3 only the one in
        // extraPs; another group is active without effects.
        if (c->BombButton == 1 || c->BombButton == 2) {
          bool one = c->BombButton == 1;
          c->bombSpace.ps[0] = M3FirePsAtCell(one ? "particles\\button1-1.psi" : "particles\\button2-1.psi", *c);
          c->bombSpace.ps[1] = M3FirePsAtCell(one ? "particles\\button1-2.psi" : "particles\\button2-2.psi", *c);
          c->bombSpace.extraPs =
              M3FirePsAtCell(one ? "particles\\activator_red.psi" : "particles\\activator_blue.psi", *c);
        } else if (c->BombButton == 3) {
          c->bombSpace.extraPs = M3FirePsAtCell("particles\\ice_bomb.psi", *c);
        }
      }
    }
  }

  // Roll the colours until the start position has no line and a move.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    // Counts the figures recoloured in this try. If all 10000 tries fail, the last board stands as
    // it is.
    int rolled = 0;
    for (int y = kM3Rows - 1; y >= 0; --y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* c = cells[M3Index(x, y)].get();
        if (!c || c->GetItemType() != CM3Item::Standart) continue;
        auto* old = static_cast<CM3StandartItem*>(c->item.get());
        // A colour set by the level is kept; figures from AnyItem are rolled again in each try.
        if (old->colour >= 0 && !c->AnyItem) continue;
        // The old figure leaves the cell here and is handed on to Create, so old must not be used
        // after this line.
        std::unique_ptr<CM3StandartItem> from = CM3StandartItem::TakeFrom(c->item);
        c->item = CM3StandartItem::Create(ChooseItemColour(x), std::move(from), false);
        ++rolled;
      }
    M3Snapshot snap;
    SnapshotItems(snap);
    int lines = FindMatches(snap, nullptr);
    // With a ready line the try fails whatever the count, so it is skipped:
    // the count has no effect that a later count would not redo.
    int possible = lines == 0 ? CountPossibleMoves() : 0;
    // A movable bonus can stand in for a move, so one is enough to accept a board with no other.
    // Each adds 5, but only whether the sum is above 0 counts here.
    if (lines == 0 && possible == 0)
      for (const std::unique_ptr<CM3Cell>& c : cells)
        if (c && c->GetItemType() == CM3Item::Bonus && IsCellMovable(c->column, c->row)) possible += 5;
    // Without a colour to roll every further try would see the same board.
    if ((lines == 0 && possible > 0) || rolled == 0) break;
  }
  // Comes after the rolls, when the items of the start position no longer change.
  hints->RefreshCellIds();
}

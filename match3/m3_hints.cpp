// The board's timed checkpoints and tutorial hints: reading
// "Hints\checkpoints.xml", deciding when each checkpoint's bubble is due,
// the tutorial situations, and the bubbles with their holes.
#include "match3/m3_hints.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"
#include "gui/pictures/element_kind.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"

namespace {

// The tutorial's coin hint: after two minutes without a coin collected, at
// most twice a level, unless the bonus of its second lesson stands ready.
constexpr double kCoinHintIdle = 120;
constexpr int kCoinHintsPerLevel = 2;
constexpr int kCoinHintBonusX = 8, kCoinHintBonusY = 1;

// The cells of "x" and "y" (each a number or a range "a-b"), x outer, kept
// on the board.
void AddReferences(const TiXmlElement* e, CM3Checkpoint& c, int fileNumber) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  CM3::ParseIntRange(&x0, &x1, xml::Text(e, "x"));
  CM3::ParseIntRange(&y0, &y1, xml::Text(e, "y"));
  if (x0 < 0 || y0 < 0 || x1 >= kM3Columns || y1 >= kM3Rows)
    quarn->System_Log("Error: Hints\\checkpoints.xml: level %d hint %d names cells off the board; they are left out",
                      fileNumber, c.Num);
  CM3CellRef ref;
  const std::string tag = e->Value();
  ref.isItem = tag == "Item";
  ref.isCell = tag == "Cell";
  ref.isZhuk = tag == "Zhuk";
  xml::ReadInt(e, "OnChange", &ref.onChange);
  for (int x = std::max(x0, 0); x <= std::min(x1, kM3Columns - 1); ++x)
    for (int y = std::max(y0, 0); y <= std::min(y1, kM3Rows - 1); ++y) {
      ref.column = x;
      ref.row = y;
      c.references.push_back(ref);
    }
}

}  // namespace

bool CM3Hints::HintsOff() const { return board_.services->HintsOff(); }

bool CM3Hints::BubbleMayOpen(bool needsHelpClosed, bool needsSkipClosed) const {
  if (board_.hint) return false;
  if (needsHelpClosed && board_.dialogs.helpOpen) return false;
  return !(needsSkipClosed && board_.dialogs.skip);
}

void CM3Hints::LoadCheckpoints() {
  checkpoints.clear();
  if (HintsOff()) return;
  char* text = CResourceManager::LoadText("Hints\\checkpoints.xml");
  if (!text) return;  // a level without timed hints
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  std::free(text);
  const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
  if (!root) {
    quarn->System_Log("Error: Hints\\checkpoints.xml does not parse");
    return;
  }
  for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    int xmlNumber = 0;
    if (!xml::ReadInt(level, "xml", &xmlNumber) || xmlNumber != board_.fileNumber) continue;
    for (const TiXmlElement* e = level->FirstChildElement("Checkpoint"); e;
         e = e->NextSiblingElement("Checkpoint")) {
      CM3Checkpoint c;
      xml::ReadInt(e, "Num", &c.Num);
      xml::ReadInt(e, "TimeFromStart", &c.TimeFromStart);
      xml::ReadInt(e, "RepeatingPeriod", &c.RepeatingPeriod);
      xml::ReadInt(e, "NeedAll", &c.NeedAll);
      xml::ReadInt(e, "HintMask", &c.HintMask);
      xml::ReadInt(e, "NumToStart", &c.NumToStart);
      xml::ReadInt(e, "HelpPageAfterHint", &c.HelpPageAfterHint);
      if (const char* f = xml::Text(e, "fname")) c.fname.assign(f, std::min<size_t>(std::strlen(f), kFnameMax));
      c.nextDue = c.TimeFromStart;
      for (const TiXmlElement* r = e->FirstChildElement(); r; r = r->NextSiblingElement()) {
        const std::string tag = r->Value();
        if (tag == "Item" || tag == "Cell" || tag == "Zhuk") AddReferences(r, c, board_.fileNumber);
      }
      checkpoints.push_back(std::move(c));
    }
  }
}

void CM3Hints::RefreshCellIds() {
  if (HintsOff()) return;
  for (CM3Checkpoint& c : checkpoints)
    for (CM3CellRef& r : c.references) {
      const CM3Cell* cell = board_.CellAt(r.column, r.row);
      r.id = -1;
      if (!cell) continue;
      if (r.isItem && cell->item) r.id = cell->item->serial;
      if (r.isZhuk && cell->zhuk.state != ZhukState::None) r.id = cell->zhuk.id;
    }
  idsReady = true;
}

void CM3Hints::Reset() {
  checkpoints.clear();
  torchesHintShown = false;
  idleTimer = 0;
  coinHintsShown = 0;
  idsReady = false;
  hintTimer = 0;
}

void CM3Hints::Update(double dt) {
  if (HintsOff() || !idsReady || board_.dialogs.helpOpen || board_.dialogs.menu || board_.dialogs.complete ||
      board_.hint)
    return;
  hintTimer += dt;
  if (board_.intro.time < 1.0 || board_.movedThisFrame) return;
  const bool zhukMoving = board_.AnyMovingZhuk();
  for (size_t i = 0; i < checkpoints.size() && !zhukMoving; ++i)
    if (Evaluate(checkpoints[i], static_cast<int>(i))) break;
  idleTimer += dt;
}

// True when the checkpoint opened its bubble: no other is looked at then.
bool CM3Hints::Evaluate(CM3Checkpoint& c, int index) {
  if (c.disabled) return false;
  int due = c.nextDue;
  if (c.NumToStart != 0) {
    for (int j = 0; j < static_cast<int>(checkpoints.size()); ++j) {
      if (j == index || checkpoints[static_cast<size_t>(j)].Num != c.NumToStart) continue;
      const CM3Checkpoint& first = checkpoints[static_cast<size_t>(j)];
      if (!first.disabled) return false;
      due = c.nextDue + first.lastShown;
      break;
    }
  }

  bool allFoundUnwatched = true, someFoundUnwatched = false, allChanged = true, anyWatched = false;
  bool vanished = false, cellsExist = false, cellHit = false;
  for (CM3CellRef& r : c.references) {
    if (r.onChange) anyWatched = true;
    if (r.isItem || r.isZhuk) {
      r.found = board_.FindCellByItemId(r.id, &r.foundColumn, &r.foundRow, r.isZhuk);
      if (!r.found || r.onChange) allFoundUnwatched = false;
      if (r.found && !r.onChange) someFoundUnwatched = true;
      if (r.found || !r.onChange) allChanged = false;
      if (r.isItem && r.onChange && !r.found && c.NeedAll == 0) vanished = true;
    } else {
      if (r.onChange) allFoundUnwatched = false;
      else allChanged = false;
      if (r.isCell)
        if (const CM3Cell* cell = board_.CellAt(r.column, r.row)) {
          cellsExist = true;
          if (cell->hitMark) cellHit = true;
        }
    }
  }

  const bool show = c.NeedAll == 0
                        ? (allFoundUnwatched && !cellsExist) || (cellsExist && !cellHit) || vanished
                        : someFoundUnwatched || (cellsExist && !cellHit) || allChanged;
  if (!show) {
    if (!anyWatched) {
      // Nothing it waits for can still come: given up for good.
      c.disabled = true;
      if (c.lastShown == 0) c.lastShown = static_cast<int>(hintTimer);
      quarn->System_Log("hint timer=%.0lf Hint %d disabled: cannot use\n", hintTimer, c.Num);
    }
    return false;
  }
  if (hintTimer < due) return false;

  std::vector<Rect> rects;
  if (!c.fname.empty()) {
    quarn->System_Log("hint timer=%.0lf show hint %d (%s)\n", hintTimer, c.Num, c.fname.c_str());
    if (c.HintMask != 0)
      for (const CM3CellRef& r : c.references) {
        int x = -1, y = -1;
        if ((r.isItem || r.isZhuk) && r.found) {
          x = r.foundColumn, y = r.foundRow;
        } else if (r.isCell) {
          const CM3Cell* cell = board_.CellAt(r.column, r.row);
          if (cell && !cell->hitMark) x = r.column, y = r.row;
        }
        if (x < 0) continue;
        double sx = 0, sy = 0;
        board_.CellToScreen(x, y, &sx, &sy);
        const int x0 = static_cast<int>(sx) - 9, y0 = static_cast<int>(sy) - 9;
        rects.push_back({x0, y0, x0 + board_.CellW + 20, y0 + board_.CellH + 20});
      }
  }
  c.lastShown = static_cast<int>(hintTimer);
  if (c.RepeatingPeriod == 0) {
    c.disabled = true;
    quarn->System_Log("hint timer=%.0lf Hint %d disabled after display\n", hintTimer, c.Num);
  } else {
    c.nextDue += c.RepeatingPeriod;
  }
  if (c.fname.empty() || !Open(c.fname.c_str(), c.HelpPageAfterHint)) return false;
  CutHoles(c.HintMask, rects);
  return true;
}

bool CM3Hints::Open(const char* file, int helpPage) {
  board_.CloseHint();
  auto bubble = std::make_unique<CHint>();
  // Nothing to show, and nothing would ever close it: the board plays on.
  if (!bubble->Create(&board_, file, 0)) return false;
  board_.hint = std::move(bubble);
  board_.dialogs.hintHelpPage = helpPage;
  return true;
}

void CM3Hints::CutHoles(int elementId, const std::vector<Rect>& rects) {
  if (elementId == 0 || rects.empty() || !board_.hint || !board_.hint->set || !quarn) return;
  CTexture* picture = nullptr;
  for (const CPicturesSet::Element& e : board_.hint->set->elements)
    if (e.id == elementId) {
      if (e.kind == ELEMENT_TEXTURE) picture = e.Picture();
      break;
    }
  if (!picture || !picture->tex) return;
  const int w = quarn->Texture_GetWidth(picture->tex, false), h = quarn->Texture_GetHeight(picture->tex, false);
  std::uint32_t* pixels = quarn->Texture_Lock(picture->tex, false, 0, 0, 0, 0);
  if (!pixels) return;
  for (const Rect& r : rects) {
    // Each hole keeps what it covered, in case another bubble uses the picture.
    Hole hole{picture, std::clamp(r.x0, 0, w), std::clamp(r.y0, 0, h), std::clamp(r.x1, 0, w),
              std::clamp(r.y1, 0, h), {}};
    for (int y = hole.y0; y < hole.y1; ++y)
      for (int x = hole.x0; x < hole.x1; ++x) {
        std::uint32_t& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        hole.pixels.push_back(p);
        p = 0;
      }
    holes_.push_back(std::move(hole));
  }
  quarn->Texture_Unlock(picture->tex);
}

void CM3Hints::RestoreHoles() {
  // The last hole first: overlapping holes give back what was there before.
  for (auto it = holes_.rbegin(); it != holes_.rend(); ++it) {
    const Hole& hole = *it;
    if (!quarn || !hole.picture->tex) continue;
    const int w = quarn->Texture_GetWidth(hole.picture->tex, false);
    std::uint32_t* pixels = quarn->Texture_Lock(hole.picture->tex, false, 0, 0, 0, 0);
    if (!pixels) continue;
    size_t k = 0;
    for (int y = hole.y0; y < hole.y1; ++y)
      for (int x = hole.x0; x < hole.x1; ++x)
        pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = hole.pixels[k++];
    quarn->Texture_Unlock(hole.picture->tex);
  }
  holes_.clear();
}

void CM3Hints::OnSwapDone() {
  const bool tutorial = board_.fileNumber == GetTutorialLevelNumber();
  const CM3Cell* lesson = board_.CellAt(kCoinHintBonusX, kCoinHintBonusY);
  if (tutorial && !HintsOff() && !(lesson && lesson->GetItemType() == CM3Item::Bonus) &&
      idleTimer >= kCoinHintIdle && coinHintsShown < kCoinHintsPerLevel && BubbleMayOpen(true, true)) {
    ++coinHintsShown;
    idleTimer = 0;
    std::vector<const CM3Cell*> coins;
    for (const std::unique_ptr<CM3Cell>& c : board_.cells)
      if (c && c->GetItemType() == CM3Item::Coin && !c->item->marked) coins.push_back(c.get());
    for (int i = static_cast<int>(coins.size()) - 1; i > 0; --i)
      std::swap(coins[static_cast<size_t>(i)], coins[static_cast<size_t>(Quarn_Rand() % (i + 1))]);
    if (!coins.empty())
      ShowPositionedHint(static_cast<int>(coins[0]->screenX), static_cast<int>(coins[0]->screenY), 10, true);
  }
  if (board_.hint && board_.hint->kind == 1) board_.hint->FadeOut();
}

bool CM3Hints::ShowPositionedHint(int x, int y, int textElement, bool hole) {
  if (HintsOff() || !Open("Hints\\positioning.xml", 0)) return false;
  CPicturesSet* set = board_.hint->set.get();
  set->SetElementAlpha(textElement, 1.0);
  // The bubble sits away from the target, towards the middle of the screen.
  const bool left = x < 512, top = y < 380;
  set->SetElementPos(2, left ? x - 20 : x - 350, top ? y + 60 : y - 180);
  set->SetElementAlpha(left ? (top ? 5 : 3) : (top ? 6 : 4), 1.0);
  if (!hole)
    set->SetElementAlpha(1, 0);
  else
    CutHoles(1, {{x - 9, y - 9, x + 10 + board_.CellW, y + 10 + board_.CellH}});
  return true;
}

bool CM3Hints::Found(int bit, int x, int y, int text, bool hole) {
  board_.services->SetHintStatus(bit);
  double sx = 0, sy = 0;
  board_.CellToScreen(x, y, &sx, &sy);
  return ShowPositionedHint(static_cast<int>(sx), static_cast<int>(sy), text, hole) || HintsOff();
}

bool CM3Hints::CheckCoinHalvesHint() {
  if (!BubbleMayOpen(true, false) || board_.services->IsHintStatusSet(kCoinHalvesBit)) return false;
  CM3Services& sv = *board_.services;
  auto half = [&](int x, int y, int kind) {
    const CM3Cell* c = board_.CellAt(x, y);
    return c && sv.CoinKind(c->item.get()) == kind && !sv.IsCoinHalfJoining(c->item.get());
  };
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      if (!half(x, y, CoinKind::LeftHalf)) continue;
      // Only a row's first left half is tried.
      if (half(x + 2, y, CoinKind::RightHalf) && board_.CanSwap(x, y, x + 1, y))
        return Found(kCoinHalvesBit, x, y, 12, false);
      break;
    }
  return false;
}

bool CM3Hints::CheckKeyHint(int x, int y) {
  if (!BubbleMayOpen(true, false) || board_.services->IsHintStatusSet(kKeyBit)) return false;
  CM3Services& sv = *board_.services;
  for (int side : {-1, 1}) {
    const CM3Cell* c = board_.CellAt(x + 2 * side, y);
    if (c && sv.CoinKind(c->item.get()) == CoinKind::Locked && !sv.IsCoinHalfJoining(c->item.get()) &&
        board_.CanSwap(x, y, x + side, y))
      return Found(kKeyBit, x, y, 13, false);
  }
  return false;
}

bool CM3Hints::CheckKapljaHint(int x, int y) {
  if (!BubbleMayOpen(true, false) || board_.services->IsHintStatusSet(kDropBit)) return false;
  const CM3Cell* target = board_.CellAt(x, y + 2);
  if (!target) return false;
  int text = 0;
  if (board_.services->CoinKind(target->item.get()) == CoinKind::Shape)
    text = 14;
  else if (target->GetItemType() == CM3Item::Bottle)
    text = 15;
  if (!text || !board_.CanSwap(x, y, x, y + 1)) return false;
  return Found(kDropBit, x, y, text, false);
}

bool CM3Hints::CheckBonusHint(int x, int y, int bonusKind) {
  if (HintsOff() || !BubbleMayOpen(false, false) || board_.services->IsHintStatusSet(kDiceBit)) return false;
  if (bonusKind != BonusKind::Dice) return false;
  return Found(kDiceBit, x, y, 11, true);
}

bool CM3Hints::ShowThroughWallHint() {
  if (HintsOff() || !BubbleMayOpen(true, true)) return false;
  board_.services->SetHintStatus(kWallBit);
  // Counted even when the bubble cannot be read: twice a level at most.
  ++board_.wallHintCount;
  return Open("Hints\\through_the_wall.xml", 0);
}

bool CM3Hints::CheckTorchesHint() {
  if (HintsOff()) return true;
  if (board_.fileNumber == kTorchesLevel) {
    if (board_.hint) return false;
    if (!board_.dialogs.menu && !board_.dialogs.helpOpen && !board_.dialogs.skip && !torchesHintShown) {
      torchesHintShown = true;
      if (Open("Hints\\torches_disappears_as_soon.xml", 0)) return false;
    }
  }
  return !board_.hint;
}

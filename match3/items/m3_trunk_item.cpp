// The trunk: its contents, what keeps it locked, its opening and the flights of its contents.
#include "match3/items/m3_trunk_item.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/effects/flying_trail.h"
#include "framework/effects/matrix3f.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/items/m3_bomb_bomb_button_item.h"
#include "match3/items/m3_bomb_button_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_box_item.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_fire_source_item.h"
#include "match3/items/m3_kaplja_item.h"
#include "match3/items/m3_key_item.h"
#include "match3/items/m3_standart_item.h"
#include "match3/items/m3_stone_item.h"
#include "match3/m3_effects.h"

namespace {

// Keyword order is the content type.
const char* const kKeywords[12] = {"Coin=",   "Key=",    "Drop=", "Fire=", "Need=", "Bonus=",
                                   "Item=",   "Stone=",  "Button=", "Bomb=", "Box=", "Zhuk="};
// Index of "Need=" in kKeywords. AddContent switches on the same indices, so a keyword inserted in
// the middle would shift the meaning of those after it.
constexpr int kNeed = 4;

// A checked downcast: anything other than a trunk gives null.
CM3TrunkItem* AsTrunk(CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Trunk ? static_cast<CM3TrunkItem*>(item) : nullptr;
}

bool Covered(const CM3Cell* c) { return c && c->IsCovered(); }

// Reads "key=" then a number and an optional "-number" range.
bool ReadRange(const std::string& s, size_t* pos, const char* key, int* from, int* to) {
  // Searches forward from *pos and moves it past the numbers only on success. "x=3-5" yields 3 and
  // 5, while "x=3" yields 3 twice.
  size_t k = s.find(key, *pos);
  if (k == std::string::npos) return false;
  // Skips the key itself, so keys must be two characters long.
  const char* start = s.c_str() + k + 2;
  char* end = nullptr;
  *from = *to = static_cast<int>(std::strtol(start, &end, 10));
  if (*end == '-') {
    const char* second = end + 1;
    *to = static_cast<int>(std::strtol(second, &end, 10));
  }
  *pos = static_cast<size_t>(end - s.c_str());
  return true;
}

}  // namespace

CM3TrunkItem::CM3TrunkItem() : CM3Item(Trunk) {}

// The trails go before the beam, as they always have, not in the reverse of their declaration.
CM3TrunkItem::~CM3TrunkItem() {
  for (CM3TrunkContent& c : contents) c.trail.reset();
  beam.reset();
}

// Reads records made of a keyword, a one-character value and a cell range. "Stone=2 x=3-4 y=5"
// becomes type 7 with value 2 and adds two contents, for cells (3, 5) and (4, 5).
void CM3TrunkItem::ParseContents(const std::string& text) {
  std::string s;
  for (char ch : text)
    if (!std::isspace(static_cast<unsigned char>(ch))) s += ch;
  if (s.size() > 9999) s.resize(9999);
  // Depends on the text alone, not on whether any record in it could be read.
  hasContents = !s.empty();
  size_t pos = 0;
  while (pos < s.size()) {
    int type = -1;
    size_t at = std::string::npos;
    for (int t = 0; t < 12; ++t) {
      size_t f = s.find(kKeywords[t], pos);
      // Picks the keyword that comes earliest in the text. npos is the largest size_t, so the
      // first hit beats it and a keyword that isn't found never wins.
      if (f < at) at = f, type = t;
    }
    if (type < 0) break;
    size_t v = at + std::strlen(kKeywords[type]);
    int value = v < s.size() ? s[v] - '0' : 0;
    pos = std::min(v + 1, s.size());
    int x1, x2, y1, y2;
    // A record without its cells ends the list.
    if (!ReadRange(s, &pos, "x=", &x1, &x2) || !ReadRange(s, &pos, "y=", &y1, &y2)) break;
    // The position is already past this record, so an off-board range is skipped and reading goes
    // on.
    if (!M3Inside(x1, y1) || !M3Inside(x2, y2)) continue;
    if (type == kNeed) {
      // A need names one cell, so only the start of each range is used.
      neededCells.push_back({x1, y1});
      continue;
    }
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) AddContent(type, value, x, y);
  }
}

void CM3TrunkItem::AddContent(int type, int value, int column, int row) {
  CM3TrunkContent c;
  switch (type) {
    case 0:
      // The coin is counted now, while it is still inside the trunk, so the total includes it
      // before it is delivered.
      c.coinKind = value;
      // A record of no coin kind makes no coin, so it is not counted either.
      if (value != 0 && value != CoinKind::RightHalf && g_M3) ++g_M3->totalCoins;
      break;
    case 1: c.key = 1; break;
    case 2: c.drop = 1; break;
    case 3: c.fire = 1; break;
    case 5: c.bonus = 1; break;
    // Stored one above the real colour index, because 0 means no figure; Deliver subtracts the 1.
    case 6: c.figureColour = value; break;
    case 7: c.stoneValue = value; break;
    case 8: c.bombButtonGroup = value; break;
    case 9: c.bombBombButtonGroup = value; break;
    // Deliver reads a side of 0 as no box, so a value of 0 is stored as 5.
    case 10: c.boxSide = value == 0 ? 5 : value; break;
    case 11: c.zhukKind = value; break;
    default: return;
  }
  c.targetColumn = column;
  c.targetRow = row;
  // The content owns its trail through a unique pointer, so it has to be moved.
  contents.push_back(std::move(c));
}

// Starts one flight per content from the trunk to its target cell. Only an unlocked trunk opens,
// so a second call has no effect.
void CM3TrunkItem::Open() {
  CM3* board = g_M3;
  if (state != CM3TrunkItem::Unlocked || !board) return;
  for (CM3TrunkContent& c : contents) {
    double tx, ty;
    board->CellToScreen(c.targetColumn, c.targetRow, &tx, &ty);
    c.trail.reset();  // the old trail goes before the new one is made
    c.trail = std::make_unique<CFlyingTrail>();
    c.trail->emitter = M3NewPs("particles\\from_trunk.psi");
    c.trail->InitArc(x + 54, y + 54, tx + board->CellW / 2.0, ty + board->CellH / 2.0, 0x98E742);
    c.state = CM3TrunkContent::Flying;
  }
  state = CM3TrunkItem::Opening;
  for (const std::unique_ptr<CM3Cell>& cell : board->cells)
    if (CM3TrunkItem* t = cell ? AsTrunk(cell->item.get()) : nullptr)
      if (t != this) t->state = CM3TrunkItem::Locked;
}

// Passes on the item that was delivered to this trunk's cell while the trunk still stood there, or
// null if there is none. Deliver makes no sound for such an item, so it is played here.
std::unique_ptr<CM3Item> CM3TrunkItem::TakeHeldItem() {
  std::unique_ptr<CM3Item> out = std::move(held);
  if (out && g_M3) g_M3->services->PlaySample("item_from_trunk.ogg");
  return out;
}

bool CM3TrunkItem::IsCellIdle(int column, int row) {
  const CM3Cell* c = g_M3 ? g_M3->CellAt(column, row) : nullptr;
  return c && g_M3->IsItemIdle(c->item.get());
}

bool CM3TrunkItem::AnyOpening(const CM3& board) {
  for (const std::unique_ptr<CM3Cell>& c : board.cells) {
    const CM3Item* it = c ? c->item.get() : nullptr;
    if (CM3Item::GetType(it) != Trunk) continue;
    const auto* t = static_cast<const CM3TrunkItem*>(it);
    if (t->hasContents && t->state == CM3TrunkItem::Opening) return true;
  }
  return false;
}

// Works in two passes: unlocked trunks beside the mask open first, then locked ones may unlock. A
// trunk unlocked here can therefore open only on a later call, not from the same hit.
void CM3TrunkItem::CollectOpenings(CM3& board, const unsigned char* mask) {
  static const int kDirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  static const int kBlock[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  int plainCoins = 0;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.cells[M3Index(x, y)].get();
      if (!cell) continue;
      // Plain coins are counted over the whole board, because any one left keeps the locked trunks
      // locked.
      if (cell->GetItemType() == Coin && board.services->CoinKind(cell->item.get()) == CoinKind::Normal) ++plainCoins;
      CM3TrunkItem* t = AsTrunk(cell->item.get());
      if (!t || !t->hasContents || t->state != CM3TrunkItem::Unlocked) continue;
      bool blocked = false, triggered = false;
      for (const auto& b : kBlock) {
        int bx = x + b[0], by = y + b[1];
        // One covered cell in the 2x2 block is enough to stop the trunk from opening, even when
        // another side was hit.
        if (Covered(board.CellAt(bx, by))) blocked = true;
        for (const auto& d : kDirs) {
          int nx = bx + d[0], ny = by + d[1];
          if (M3Inside(nx, ny) && mask[M3Index(nx, ny)] && !board.WallBetween(bx, by, d[0], d[1])) triggered = true;
        }
      }
      if (triggered && !blocked) {
        board.services->PlaySample("trunk_activated.ogg");
        t->Open();
      }
    }
  if (plainCoins == 0 && !AnyOpening(board)) {
    for (const std::unique_ptr<CM3Cell>& cell : board.cells) {
      CM3TrunkItem* t = cell ? AsTrunk(cell->item.get()) : nullptr;
      if (!t || !t->hasContents || t->state != CM3TrunkItem::Locked) continue;
      if (t->neededCells.empty()) {
        t->state = CM3TrunkItem::Unlocked;
        board.services->PlaySample("trunk_active.ogg");
        continue;
      }
      bool waiting = false;
      for (const auto& n : t->neededCells) {
        const CM3Cell* nc = board.CellAt(n.first, n.second);
        // The trunk stays locked while a needed cell still holds another trunk; an empty cell or
        // another item there no longer holds it back.
        if (nc && nc->GetItemType() == Trunk) waiting = true;
      }
      if (!waiting) t->state = CM3TrunkItem::Unlocked;
    }
  }
  // Worked out afresh on each call, after the state changes above: true while a trunk with
  // contents has not started opening.
  board.trunkClosed = false;
  for (const std::unique_ptr<CM3Cell>& cell : board.cells)
    if (CM3TrunkItem* t = cell ? AsTrunk(cell->item.get()) : nullptr)
      if (t->hasContents && t->state != CM3TrunkItem::Opening) board.trunkClosed = true;
}

// Turns a landed content into a real item. The fields are tested in order and the first non-zero
// one decides. The item goes straight into the target cell, or into a trunk that still occupies
// it.
void CM3TrunkItem::Deliver(CM3TrunkContent& c) {
  CM3* board = g_M3;
  if (!board) return;
  if (c.zhukKind) {
    board->PlaceZhuk(c.targetColumn, c.targetRow, c.zhukKind);
    return;
  }
  CM3Cell* cell = board->CellAt(c.targetColumn, c.targetRow);
  if (!cell) return;
  CM3TrunkItem* hostTrunk = AsTrunk(cell->item.get());
  // An ordinary item in the target cell gives way to the delivery, but a trunk must stay until its
  // own contents have landed.
  if (cell->item && !hostTrunk) cell->RemoveItem();
  cell->incoming.reset();
  std::unique_ptr<CM3Item> made;
  if (c.coinKind) {
    auto coin = std::make_unique<CM3CoinItem>();
    coin->SetKind(c.coinKind);
    made = std::move(coin);
  } else if (c.key) {
    made = std::make_unique<CM3KeyItem>();
  } else if (c.drop) {
    made = std::make_unique<CM3KapljaItem>();
    cell->Kaplja = 1;
  } else if (c.fire) {
    made = std::make_unique<CM3FireSourceItem>();
  } else if (c.bonus) {
    auto b = std::make_unique<CM3BonusItem>();
    b->SetKind(BonusKind::Rocket, false);
    made = std::move(b);
  } else if (c.figureColour) {
    made = CM3StandartItem::Create(c.figureColour - 1, nullptr, false);
  } else if (c.stoneValue) {
    auto s = std::make_unique<CM3StoneItem>();
    s->stoneKind = c.stoneValue;
    made = std::move(s);
  } else if (c.bombButtonGroup) {
    auto b = std::make_unique<CM3BombButtonItem>();
    b->x = cell->screenX;
    b->y = cell->screenY;
    b->SetGroup(c.bombButtonGroup);
    made = std::move(b);
  } else if (c.bombBombButtonGroup) {
    auto b = std::make_unique<CM3BombBombButtonItem>();
    b->group = c.bombBombButtonGroup;
    made = std::move(b);
  } else if (c.boxSide) {
    made = std::make_unique<CM3BoxItem>(c.boxSide);
  }
  // A content whose value was 0, such as a figure with colour value 0, creates nothing.
  if (!made) return;
  // Position and target are the same cell, so the new item has no move left to make.
  made->column = made->targetColumn = c.targetColumn;
  made->row = made->targetRow = c.targetRow;
  made->x = cell->screenX;
  made->y = cell->screenY;
  made->appearing = true;
  made->delay = 1.0;
  if (hostTrunk) {
    // The trunk keeps the new item until TakeHeldItem is called; replacing cell->item here would
    // destroy the trunk.
    hostTrunk->held = std::move(made);
  } else {
    cell->item = std::move(made);
    board->services->PlaySample("item_from_trunk.ogg");
  }
}

// Drives the flights, the delivery and the look of each state. Removal ends the update early, and
// a trunk without contents does nothing beyond the base update and its beam.
void CM3TrunkItem::Update(double dt) {
  CM3Item::Update(dt);
  if (beam) beam->Update(static_cast<float>(dt));
  if (removing) {
    done = true;
    return;
  }
  if (!hasContents) return;
  if (appearingTrunk) {
    appearTimeTrunk += dt;
    if (appearTimeTrunk > 1.0) appearingTrunk = false;
  }
  bool pending = false;
  for (CM3TrunkContent& c : contents) {
    if (c.trail) {
      c.trail->Update(dt);
      // The comparison relies on Landed coming after the earlier states in the enum. Setting the
      // state before the call makes each content arrive only once.
      if (c.state < CM3TrunkContent::Landed && c.trail->arrived) {
        c.state = CM3TrunkContent::Landed;
        Deliver(c);
      }
      // The ribbon fades after the landing; only then is the trail spent.
      if (c.state == CM3TrunkContent::Landed && c.trail->IsFinished()) {
        c.trail.reset();
      }
    }
    if (c.state < CM3TrunkContent::Landed) pending = true;
  }
  // Once no content is still to land, the items in all four cells of the block are marked
  // together. The check on `marked` keeps this from being repeated.
  if (!pending && !marked && g_M3) {
    static const int kBlock[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& b : kBlock)
      if (CM3Cell* cell = g_M3->CellAt(column + b[0], row + b[1]))
        if (cell->item) cell->item->marked = true;
  }
  if (state == CM3TrunkItem::Unlocked) {
    jitterTick += dt;
    // New random offsets are drawn only when the timer passes 0.05, so the shaking doesn't depend
    // on the frame rate.
    if (jitterTick > 0.05) {
      jitterTick = 0;
      bodyX = quarn->Random_Float(-0.3f, 0.3f);
      bodyY = quarn->Random_Float(-0.3f, 0.3f);
      lidX = quarn->Random_Float(-0.5f, 0.5f);
      lidY = quarn->Random_Float(-0.5f, 0.5f);
    }
    wobblePhase += 6 * dt;
    pulseScale = 1.0 + 0.01 * std::sin(wobblePhase);
    // Stays between 0 and 0.2; the quarter-turn shift puts its lowest point at phase 0.
    glow = (0.2 * std::sin(wobblePhase - kPi / 2) + 0.2) * 0.5;
    lockPhase += 5 * dt;
    lockAngle = 0.15 * std::sin(lockPhase);
  } else if (state == CM3TrunkItem::Locked) {
    bodyX = bodyY = lidX = lidY = 0;
    glow = 0;
    lockAngle = 0;
    pulseScale = 1.0;
  } else {
    // While opening, the lid, lock and hinge fade out, and Render keeps the trunk's body at full
    // strength.
    openFade = std::max(0.0, openFade - dt);
    lockAngle = 0;
  }
  if (state == CM3TrunkItem::Unlocked) {
    if (!beam) {
      beam = std::make_unique<CBeamParticleSystem>();
      beam->Init(g_ResourceManager ? g_ResourceManager->GetBpsParam("particles\\trunk_activated.psb") : nullptr);
    }
    // Fires the beam only when activation starts from exactly 0. The clamp below brings it back to
    // exactly 0 after a lock, so the beam can fire again at the next unlock.
    if (activation == 0 && g_M3)
      beam->FireAt(static_cast<float>(x + g_M3->CellW), static_cast<float>(y + g_M3->CellH));
    activation += dt;
  } else {
    activation -= dt;
  }
  activation = Clamp01(activation);
  haloPhase += dt;
}

// Splits the work by layer: 36 draws the trails, 3 the glowing tiles around the block, and 13 the
// trunk itself, or 26 during removal.
void CM3TrunkItem::Render(int layer) {
  CM3* board = g_M3;
  if (!board || !hasContents) return;
  if (layer == 36) {
    for (CM3TrunkContent& c : contents)
      if (c.trail) c.trail->Render(1.0);
    return;
  }
  if (layer == 3) {
    // At full activation the tiles pulse between 0.1 and 0.7; at zero they are not drawn.
    double a = (0.3 * std::sin(4 * haloPhase) + 0.4) * activation;
    CTexture* tile = M3Picture("graph\\m3\\trunk_tile.png");
    if (!tile || a <= 0) return;
    // The eight cells touching the block from outside: the block cell, then the step out.
    static const int kRing[8][4] = {{0, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {1, 1, 0, 1},
                                    {0, 0, -1, 0}, {0, 1, -1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}};
    for (const auto& r : kRing) {
      int bx = column + r[0], by = row + r[1], ox = bx + r[2], oy = by + r[3];
      // Tiles appear only on idle cells that no wall separates from the block.
      if (!IsCellIdle(ox, oy) || board->WallBetween(bx, by, r[2], r[3])) continue;
      double sx, sy;
      board->CellToScreen(ox, oy, &sx, &sy);
      tile->Render(sx, sy, a, 1.0, 0.0, true);
    }
    return;
  }
  if (done || layer != (removing ? 26 : 13)) return;
  double a = 1.0;
  if (appearingTrunk) a = Clamp01((appearTimeTrunk - 0.3) / 0.7);
  if (board->scatter.running) a = Clamp01(((1 - board->scatter.time) - 0.3) / 0.7);
  if (board->fade.itemOn) a *= board->fade.item;
  // Marking replaces the alpha computed above, so the fade-out follows removalProgress alone.
  if (marked) a = 1 - removalProgress;
  if (beam) beam->Render(1.0);
  matrix3f body, step;
  // Each multiplication adds a step that acts before the earlier ones, so read these from the
  // bottom up: shift by -54, scale, shift by 27, then place. Picture point 54 always lands at x +
  // 17 plus the jitter, so the pulse grows and shrinks about that point.
  body.Translate(static_cast<float>(x - 10 + bodyX), static_cast<float>(y - 10 + bodyY));
  body.Multiply(step.Translate(27, 27), body);
  body.Multiply(step.Scale(static_cast<float>(0.5 * pulseScale), static_cast<float>(0.5 * pulseScale)), body);
  body.Multiply(step.Translate(-54, -54), body);
  auto draw = [&](const char* name, const matrix3f& m, double alpha) {
    if (CTexture* t = M3Picture(name)) {
      t->RenderTransformed(m, alpha, false);
      // The additive pass uses the glow as its strength, so it adds nothing while the trunk is
      // locked.
      t->RenderTransformed(m, alpha * glow, true);
    }
  };
  draw("graph\\m3\\Trunk\\Trunk.png", body, a);
  matrix3f lid;
  // The lid offset is applied after the body matrix, so it is in screen units and adds to the
  // body's own jitter.
  step.Translate(static_cast<float>(lidX), static_cast<float>(lidY)).Multiply(body, lid);
  draw("graph\\m3\\Trunk\\TrunkCap.png", lid, a * openFade);
  matrix3f lock;
  // Here the turn comes before the body matrix, so the pivot (95, 126) is in picture coordinates
  // and the lock swings while following the body.
  body.Multiply(step.RotateAround(static_cast<float>(lockAngle), 95, 126), lock);
  draw("graph\\m3\\Trunk\\TrunkLock.png", lock, a * openFade);
  draw("graph\\m3\\Trunk\\TrunkHing.png", body, a * openFade);
}

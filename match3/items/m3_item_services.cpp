// The board's services with the items built in: making items, running item passes, kinds, debris sets.
#include "match3/items/m3_item_services.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/items/m3_bomb_bomb_button_item.h"
#include "match3/items/m3_bomb_button_item.h"
#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_cannon_item.h"
#include "match3/items/m3_box_item.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_bottle_item.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_fire_source_item.h"
#include "match3/items/m3_kaplja_item.h"
#include "match3/items/m3_key_item.h"
#include "match3/items/m3_leaf_item.h"
#include "match3/items/m3_standart_item.h"
#include "match3/items/m3_stone_item.h"
#include "match3/items/m3_toggle_button_item.h"
#include "match3/items/m3_trunk_item.h"

namespace {

// Ties the board to the concrete item classes: it builds the item a cell's attributes ask for,
// sends each named pass to the code that runs it, and reads fields that only one kind of item has.
// Those reads test the kind tag before a static_cast, so null or an item of another kind gives 0,
// false or no effect. Debris runs from the table below through ReadPieces into pieceSets_, and
// StartShatter hands a pointer to the kept set to a new CM3Shatter on the board. Calls that need
// the board go through g_M3 and do nothing, or answer false, when it is null.
struct PieceTable {
  M3Pieces set;
  // A printf pattern with a single %d, filled with 1, 2, 3 and so on. The finished name must fit
  // the 96 bytes of ReadPieces or it is cut short. A pattern with a fixed zero, such as the ice
  // one, gives 01 to 08 and would turn 10 into 010.
  const char* pattern;
  int count;
  // Row i belongs to picture i + 1. Ten rows are the ceiling for count, and the rows a set does
  // not fill stay zero.
  int offsets[10][2];
};

// One entry per set, found by a linear search on the first field. A set without an entry gives an
// empty PieceSet, not an error.
const PieceTable kPieceTables[] = {
    {M3Pieces::BoardWallHorizontal, "graph\\m3\\item_eff\\walls\\boards\\hor\\%d.png", 5,
     {{2, 22}, {-12, 16}, {32, 14}, {33, 24}, {1, 16}}},
    {M3Pieces::BoardWallVertical, "graph\\m3\\item_eff\\walls\\boards\\ver\\%d.png", 5,
     {{14, -12}, {25, 1}, {15, 7}, {13, 33}, {14, 40}}},
    {M3Pieces::StoneWallHorizontal, "graph\\m3\\item_eff\\walls\\stones\\hor\\%d.png", 5,
     {{46, 14}, {34, 13}, {11, 14}, {-13, 15}, {-5, 15}}},
    {M3Pieces::StoneWallVertical, "graph\\m3\\item_eff\\walls\\stones\\ver\\%d.png", 5,
     {{14, -14}, {14, 6}, {14, 7}, {16, 26}, {15, 30}}},
    {M3Pieces::Ice, "graph\\m3\\item_eff\\FIG_spec_ICE_01_0%d.png", 8,
     {{54, 9}, {25, 9}, {54, 33}, {12, 52}, {4, 9}, {6, 37}, {38, 40}, {28, 19}}},
    {M3Pieces::Barrel, "graph\\m3\\item_eff\\FIG_spec_BOX_ver_0%d.png", 9,
     {{7, 10}, {7, 37}, {59, 10}, {60, 38}, {18, 10}, {19, 24}, {19, 38}, {39, 38}, {19, 54}}},
    {M3Pieces::Ground, "graph\\m3\\item_eff\\stone\\ground\\p%d.png", 5,
     {{-6, -3}, {8, -5}, {-8, 12}, {13, 23}, {20, -1}}},
    {M3Pieces::FallingStone, "graph\\m3\\item_eff\\stone\\dropping\\piece%d.png", 5,
     {{5, 15}, {-10, 23}, {22, 27}, {25, -6}, {-9, -11}}},
    {M3Pieces::Chain, "graph\\m3\\item_eff\\chain\\%d.png", 3, {{39, 0}, {24, 16}, {0, 29}}},
    {M3Pieces::StonedCoin, "graph\\m3\\item_eff\\stoned_coin\\p%d.png", 5,
     {{16, 3}, {4, 18}, {15, 17}, {26, 45}, {36, 8}}},
    {M3Pieces::Tree, "graph\\m3\\item_eff\\tree\\p%d.png", 4, {{-7, -8}, {25, -9}, {-5, 26}, {31, 23}}},
    {M3Pieces::Bottle, "graph\\m3\\item_eff\\bottle\\%d.png", 6,
     {{15, 73}, {-6, 69}, {18, 38}, {3, 32}, {22, -2}, {7, 1}}},
    {M3Pieces::CoinLock, "graph\\m3\\item_eff\\FIG_spec_COIN_LOCK_0%d.png", 5,
     {{14, 9}, {7, 7}, {41, 7}, {6, 36}, {40, 36}}},
    {M3Pieces::Toggle1, "graph\\m3\\item_eff\\toggle_button\\1\\%d.png", 5,
     {{39, 0}, {24, 16}, {0, 29}, {16, 40}, {40, 36}}},
    {M3Pieces::Toggle2, "graph\\m3\\item_eff\\toggle_button\\2\\%d.png", 5,
     {{39, 0}, {24, 16}, {0, 29}, {16, 40}, {40, 36}}},
    {M3Pieces::Bomb1, "graph\\m3\\item_eff\\OrangeBomb%d.png", 9,
     {{-11, -9}, {36, -4}, {39, 25}, {23, 12}, {17, 48}, {-3, 44}, {18, 34}, {-4, 25}, {-5, -3}}},
    {M3Pieces::Bomb2, "graph\\m3\\item_eff\\BlueBomb%d.png", 9,
     {{-11, -9}, {36, -4}, {39, 25}, {23, 12}, {17, 48}, {-3, 44}, {18, 34}, {-4, 25}, {-5, -3}}},
};

// Compares the text, since two equal string literals in different source files need not share an
// address.
bool Named(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

// The order of the tests is a priority: a cell with several attributes gets only the first one
// that matches, so a cell with both Coin and Box set yields a coin. A cell with none of them gives
// null. The caller owns the result; the cell is only read.
std::unique_ptr<CM3Item> CM3ItemServices::CreateSpecialItem(CM3Cell& cell) {
  std::unique_ptr<CM3Item> made;
  // Tested ahead of the level's attributes, so a bonus waiting to be created wins over whatever
  // the level put in the cell.
  if (cell.pendingBonus) {
    auto b = std::make_unique<CM3BonusItem>();
    b->SetKind(cell.pendingBonus, true);
    // Set here although the common block at the end sets it again: StartCreation runs before that
    // block and would otherwise find the item where its constructor left it.
    b->x = cell.screenX;
    b->y = cell.screenY;
    b->StartCreation();
    made = std::move(b);
  } else if (cell.Coin) {
    auto coin = std::make_unique<CM3CoinItem>();
    coin->x = cell.screenX;
    coin->y = cell.screenY;
    coin->SetKind(cell.Coin);
    made = std::move(coin);
  } else if (cell.Box) {
    made = std::make_unique<CM3BoxItem>(cell.Box);
  } else if (cell.ToggleButton) {
    auto b = std::make_unique<CM3ToggleButtonItem>();
    b->SetGroup(cell.ToggleButton);
    made = std::move(b);
  } else if (cell.Cannon) {
    auto c = std::make_unique<CM3CannonItem>();
    // The cell's indices go in before SetMode, so the mode is set on a cannon that already knows
    // its place.
    c->column = cell.column;
    c->row = cell.row;
    c->SetMode(cell.Cannon);
    made = std::move(c);
  } else if (cell.Key) {
    made = std::make_unique<CM3KeyItem>();
  } else if (cell.Stone) {
    auto s = std::make_unique<CM3StoneItem>();
    s->stoneKind = cell.Stone;
    made = std::move(s);
  } else if (cell.BombButtonItem) {
    auto b = std::make_unique<CM3BombButtonItem>();
    b->x = cell.screenX;
    b->y = cell.screenY;
    b->SetGroup(cell.BombButtonItem);
    made = std::move(b);
  } else if (cell.Bonus) {
    auto b = std::make_unique<CM3BonusItem>();
    b->SetKind(cell.Bonus, false);
    // The only branch that carries the cell's chain over to the item; the bonus from a pending
    // creation above does not take it.
    b->chained = cell.Chain != 0;
    made = std::move(b);
  } else if (cell.Bricks) {
    made = std::make_unique<CM3LeafItem>();
  } else if (cell.Kaplja) {
    made = std::make_unique<CM3KapljaItem>();
  } else if (cell.BombBombButton) {
    auto b = std::make_unique<CM3BombBombButtonItem>();
    b->group = cell.BombBombButton;
    made = std::move(b);
  } else if (cell.FireSource) {
    made = std::make_unique<CM3FireSourceItem>();
  } else if (cell.Trunk) {
    auto t = std::make_unique<CM3TrunkItem>();
    t->ParseContents(cell.Param);
    made = std::move(t);
  } else if (cell.Bottle) {
    auto b = std::make_unique<CM3BottleItem>();
    // Only the top bottle of a stack starts active: with bottles in rows 2, 3 and 4 of a column,
    // the one in row 2 is active and the other two are not. The test reads the level attribute of
    // the cell above, not its item, so it does not depend on the order in which cells are filled.
    // No cell above counts as no bottle.
    const CM3Cell* above = g_M3 ? g_M3->CellAt(cell.column, cell.row - 1) : nullptr;
    b->active = !(above && above->Bottle);
    made = std::move(b);
  }
  // The target equals the own cell, so the new item starts at rest with no move pending.
  if (made) {
    made->column = made->targetColumn = cell.column;
    made->row = made->targetRow = cell.row;
    made->x = cell.screenX;
    made->y = cell.screenY;
  }
  return made;
}

// Passes are chosen by exact, case-sensitive name, and an unknown name is ignored without a sign,
// so a renamed pass must be changed at its caller too. The mask is handed on as it is. The trunk
// and Zhuk passes do not receive the cause.
void CM3ItemServices::RunPass(const char* name, const std::uint8_t* mask, M3HitCause cause) {
  CM3* board = g_M3;
  if (!board) return;
  if (Named(name, "MoveKeys"))
    board->MoveKeys(mask, cause);
  else if (Named(name, "HitCoins"))
    board->HitCoins(mask, cause);
  else if (Named(name, "CreateBonusesFromMatches"))
    board->CreateBonusesFromMatches(mask, cause);
  else if (Named(name, "HitLineBonuses"))
    board->HitLineBonuses(mask, cause);
  else if (Named(name, "HitBoxes"))
    board->HitBoxes(mask, cause);
  else if (Named(name, "HitLeavesNextToMatches"))
    board->HitLeavesNextToMatches(mask, cause);
  else if (Named(name, "CollectToggleGroups"))
    CM3ToggleButtonItem::CollectGroups(board, mask, cause);
  else if (Named(name, "HitCannons"))
    board->HitCannons(mask, cause);
  else if (Named(name, "CollectTrunkOpenings"))
    CM3TrunkItem::CollectOpenings(*board, mask);
  else if (Named(name, "WakeZhuksNextToMatches"))
    board->WakeZhuksNextToMatches(mask);
  else if (Named(name, "HitBombButtons"))
    board->HitBombButtons(mask, cause);
}

// GetType answers -1 for null, so an empty cell can be asked about directly. The 0 for other kinds
// equals BonusKind::None.
int CM3ItemServices::BonusKind(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Bonus ? static_cast<const CM3BonusItem*>(item)->bonusKind : 0;
}

int CM3ItemServices::StoneKind(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Stone ? static_cast<const CM3StoneItem*>(item)->stoneKind : 0;
}

bool CM3ItemServices::IsDiceOnBoard() {
  if (!g_M3) return false;
  // Entries of cells can be null and a cell can be empty; the first is tested here, the second by
  // BonusKind. Before a :: the name BonusKind means the namespace, elsewhere in this class the
  // method.
  for (const std::unique_ptr<CM3Cell>& c : g_M3->cells)
    if (c && BonusKind(c->item.get()) == BonusKind::Dice) return true;
  return false;
}

int CM3ItemServices::BombButtonGroup(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::BombButton ? static_cast<const CM3BombButtonItem*>(item)->group : 0;
}

int CM3ItemServices::BombGroup(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::BombBombButton ? static_cast<const CM3BombBombButtonItem*>(item)->group
                                                            : 0;
}

// Puts the bomb in its waiting state with the wait stored in pulseValue. Calling it again restarts
// the wait from the new value.
void CM3ItemServices::StartBombPulse(CM3Item* bomb, double wait) {
  if (CM3Item::GetType(bomb) != CM3Item::BombBombButton) return;
  auto* b = static_cast<CM3BombBombButtonItem*>(bomb);
  b->pulseState = CM3BombBombButtonItem::PulseWaiting;
  b->pulseValue = wait;
}

double CM3ItemServices::TogglePulsePhase(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::ToggleButton ? static_cast<const CM3ToggleButtonItem*>(item)->pulsePhase
                                                          : 0;
}

bool CM3ItemServices::IsDropSwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) {
  return g_M3 && g_M3->IsDropSwapCombo(snapshot, x1, y1, x2, y2);
}

int CM3ItemServices::CoinKind(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Coin ? static_cast<const CM3CoinItem*>(item)->coinKind : 0;
}

bool CM3ItemServices::IsCoinHalfJoining(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Coin && static_cast<const CM3CoinItem*>(item)->sliding;
}

bool CM3ItemServices::CanJoinCoinHalves(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) {
  return g_M3 && g_M3->CanJoinCoinHalves(snapshot, x1, y1, x2, y2);
}

// Only raises a flag on the coin; its kind is not changed during this call. Null and items that
// are not coins are ignored.
void CM3ItemServices::SetCoinHitFlag(CM3Item* coin) {
  if (CM3CoinItem* c = AsCoin(coin)) c->changePending = true;
}

// A thaw raises the same flag as a hit, so the flag alone does not tell the two apart.
void CM3ItemServices::ThawCoin(CM3Item* coin) { SetCoinHitFlag(coin); }

void CM3ItemServices::TickFireCountdowns() {
  if (g_M3) g_M3->TickFireCountdowns();
}

// 0 also answers for null and other kinds, so a caller that must tell them from a torch at 0 has
// to check the kind first.
int CM3ItemServices::TorchSteps(const CM3Item* torch) {
  return CM3Item::GetType(torch) == CM3Item::FireSource ? static_cast<const CM3FireSourceItem*>(torch)->stepsToFireOff
                                                         : 0;
}

bool CM3ItemServices::IsKeySliding(const CM3Item* item) {
  return CM3Item::GetType(item) == CM3Item::Key && static_cast<const CM3KeyItem*>(item)->sliding;
}

bool CM3ItemServices::IsKeySwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) {
  return g_M3 && g_M3->IsKeySwapCombo(snapshot, x1, y1, x2, y2);
}

// The two arguments are not interchangeable: only a is tested for being a key, a coin or a bonus.
// A figure as a with a bonus as b does nothing here.
void CM3ItemServices::OnSwapExchanged(CM3Item* a, CM3Item* b) {
  if (CM3Item::GetType(a) == CM3Item::Key && CM3Item::GetType(b) == CM3Item::Standart && g_M3) {
    // Coordinates go in as b's cell first, then a's. When no key-to-coin move starts, the figure
    // is flagged with keySwap instead.
    if (!g_M3->StartKeyToCoin(b->column, b->row, a->column, a->row)) static_cast<CM3StandartItem*>(b)->keySwap = true;
    return;
  }
  // A coin swapped with a figure ends here whether or not two halves joined. A coin or key swapped
  // with anything else falls through and leaves at the bonus test.
  if (AsCoin(a) && CM3Item::GetType(b) == CM3Item::Standart && g_M3) {
    g_M3->TryJoinCoinHalves(b->column, b->row, a->column, a->row);
    return;
  }
  CM3BonusItem* bonus = AsBonus(a);
  if (!bonus || !g_M3) return;
  g_M3->ResetCoinHalves();
  // Colour and cell of the figure are stored before Activate, so the bonus has them when it goes
  // off. With a partner that is not a figure these fields keep their earlier values.
  if (b && b->kind == CM3Item::Standart) {
    bonus->swappedColour = static_cast<CM3StandartItem*>(b)->GetColour();
    bonus->swappedColumn = b->column;
    bonus->swappedRow = b->row;
  }
  bonus->Activate(true, false);
}

void CM3ItemServices::OnBonusClicked(double x, double y) {
  CM3* board = g_M3;
  if (!board) return;
  int cx = -1, cy = -1;
  // The lower bounds matter because the cast cuts towards zero: a click slightly left of the board
  // gives -0.4, which would become column 0. Such clicks, and the pair -1, -1, go on as cell -1,
  // -1. With originX 100 and CellW 50, x = 230 gives 2.6 and so column 2. The size tests prevent a
  // division by zero.
  if (!(x == -1 && y == -1) && board->CellW > 0 && board->CellH > 0 && x >= board->originX && y >= board->originY) {
    cx = static_cast<int>((x - board->originX) / board->CellW);
    cy = static_cast<int>((y - board->originY) / board->CellH);
  }
  board->OnBonusClicked(cx, cy);
}

void CM3ItemServices::ActivateBombButton(CM3Item* button) {
  if (CM3Item::GetType(button) == CM3Item::BombButton) static_cast<CM3BombButtonItem*>(button)->Activate();
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
void CM3ItemServices::ActivateBombButtonSpace(CM3Cell& cell) { ::ActivateBombButtonSpace(cell); }

// Only sets marked on each bonus whose askedShuffle is up; the items stay in their cells during
// this call.
void CM3ItemServices::RemoveAskingDice() {
  if (!g_M3) return;
  for (const std::unique_ptr<CM3Cell>& c : g_M3->cells) {
    CM3BonusItem* b = c ? AsBonus(c->item.get()) : nullptr;
    if (b && b->askedShuffle) b->marked = true;
  }
}

// Reads a set on first use and keeps it, even if it came out empty, until PreparePieces refills
// it. The pointer stays valid while other sets are added, because std::map does not move its
// entries.
const PieceSet* CM3ItemServices::Pieces(M3Pieces set) {
  auto it = pieceSets_.find(static_cast<int>(set));
  if (it != pieceSets_.end()) return &it->second;
  PieceSet& ps = pieceSets_[static_cast<int>(set)];
  ReadPieces(set, &ps);
  return &ps;
}

void CM3ItemServices::ReadPieces(M3Pieces set, PieceSet* out) {
  PieceSet& ps = *out;
  // Cleared first, so a refill leaves no picture from the previous resource manager behind, even
  // when the new one finds fewer.
  ps = PieceSet();
  for (const PieceTable& t : kPieceTables) {
    if (t.set != set || !g_ResourceManager) continue;
    int n = 0;
    for (int i = 0; i < t.count; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, t.pattern, i + 1);
      CTexture* tex = g_ResourceManager->GetTexture(name);
      if (!tex) continue;
      // n moves only when a picture was found, so the pieces have no gaps, while the offset still
      // follows i. If the second chain picture is absent, pieces[1] holds the third picture with
      // its own offset 0, 29.
      ps.pieces[n++] = {tex, t.offsets[i][0], t.offsets[i][1]};
    }
  }
}

void CM3ItemServices::PreparePieces() {
  // Read anew with the resources the board has just loaded: the services
  // outlive a resource manager (a second run of the game in one process),
  // and pictures kept from the last one would be gone. Sets already made
  // are refilled where they stand, since debris in flight points at them.
  for (const PieceTable& t : kPieceTables) {
    auto it = pieceSets_.find(static_cast<int>(t.set));
    // Pieces would return a known set untouched, so a known set goes straight to ReadPieces, which
    // writes into the same entry.
    if (it == pieceSets_.end()) Pieces(t.set);
    else ReadPieces(t.set, &it->second);
  }
}

// The board owns the shatter, but its pieces belong to this object, which therefore has to outlive
// debris in flight.
void CM3ItemServices::StartShatter(M3Pieces set, double x, double y) {
  if (!g_M3) return;
  auto s = std::make_unique<CM3Shatter>();
  s->Init(x, y, Pieces(set));
  g_M3->shatters.push_back(std::move(s));
}

// Loaded at the first request for a file name and kept afterwards; PreparePieces does not reread
// it. The reference stays valid as other files are added, and the map holds its own copy of the
// name.
const CLightningParams& CM3ItemServices::StrikeLightning(const char* file) {
  auto it = lightning_.find(file);
  if (it != lightning_.end()) return it->second;
  CLightningParams& p = lightning_[file];
  p.Load(file);
  return p;
}

void CM3ItemServices::PlaceZhuk(CM3Cell& cell, int kind) {
  if (g_M3) g_M3->PlaceZhuk(cell.column, cell.row, kind);
}

void CM3ItemServices::TickZhukCounters() {
  if (g_M3) g_M3->TickZhukCounters();
}

bool CM3ItemServices::HitZhuk(CM3Cell& cell) { return cell.HitZhuk(false); }

bool CM3ItemServices::AnyTrunkOpening() { return g_M3 && CM3TrunkItem::AnyOpening(*g_M3); }

// Ownership of the held item passes to the caller. Null or an item that is not a trunk gives null.
std::unique_ptr<CM3Item> CM3ItemServices::TakeTrunkHeldItem(CM3Item* trunk) {
  return CM3Item::GetType(trunk) == CM3Item::Trunk ? static_cast<CM3TrunkItem*>(trunk)->TakeHeldItem() : nullptr;
}

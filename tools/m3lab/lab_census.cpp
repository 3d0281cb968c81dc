// The board counted by class, for the level lab's --seen.
#include "tools/m3lab/lab_census.h"

#include <algorithm>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_box_item.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_trunk_item.h"

namespace {

const char* ItemName(int kind) {
  switch (kind) {
    case CM3Item::Standart: return "figure";
    case CM3Item::BombBombButton: return "bomb";
    case CM3Item::BombButton: return "bomb_button";
    case CM3Item::Kaplja: return "drop";
    case CM3Item::Box: return "box";
    case CM3Item::Leaf: return "leaf";
    case CM3Item::Key: return "key";
    case CM3Item::FireSource: return "torch";
    case CM3Item::Cannon: return "cannon";
    case CM3Item::ToggleButton: return "toggle_button";
    case CM3Item::Bottle: return "bottle";
    default: return nullptr;  // coins, stones, bonuses and trunks are named by their own kinds below
  }
}

// Bonus kinds 1..6, as a level's "Bonus" attribute numbers them.
const char* const kBonusNames[] = {"dynamite", "rocket", "star", "dynamite_box", "dice", "static_bomb"};
const char* BonusName(int bonusKind) {
  return bonusKind >= 1 && bonusKind <= 6 ? kBonusNames[bonusKind - 1] : "bonus_unknown";
}

// Coin kinds 1..9, as a level's "Coin" attribute numbers them.
const char* CoinName(int coinKind) {
  static const char* const kNames[] = {"coin_normal", "coin_dusty",     "coin_locked",     "coin_shape",
                                       "coin_stoned", "coin_frozen",    "coin_left_half",  "coin_right_half",
                                       "coin_with_zhuk"};
  return coinKind >= 1 && coinKind <= 9 ? kNames[coinKind - 1] : "coin_unknown";
}

// What a trunk's content becomes, decided as the trunk decides it: a Zhuk
// kind first, then the first field set in the content's order.
const char* ContentName(const CM3TrunkContent& c) {
  if (c.zhukKind) return "trunk_zhuk";
  if (c.coinKind) return "trunk_coin";
  if (c.key) return "trunk_key";
  if (c.drop) return "trunk_drop";
  if (c.fire) return "trunk_fire";
  if (c.bonus) return "trunk_bonus";
  if (c.figureColour) return "trunk_figure";
  if (c.stoneValue) return "trunk_stone";
  if (c.bombButtonGroup) return "trunk_bomb_button";
  if (c.bombBombButtonGroup) return "trunk_bomb";
  if (c.boxSide) return "trunk_box";
  return "trunk_nothing";
}

const char* WallName(int type) {
  switch (type) {
    case 1: return "wall_plain";
    case 2: return "wall_stone";
    case 3: return "wall_board";
    default: return nullptr;
  }
}

}  // namespace

std::map<std::string, int> LabBoardCensus(const CM3& board) {
  std::map<std::string, int> n;
  for (const std::unique_ptr<CM3Cell>& c : board.cells) {
    if (!c) continue;
    if (const CM3Item* it = c->item.get()) {
      if (const char* name = ItemName(it->kind)) ++n[name];
      if (it->kind == CM3Item::Coin) ++n[CoinName(board.services->CoinKind(it))];
      if (it->kind == CM3Item::Stone) ++n[board.services->StoneKind(it) == 1 ? "stone_set" : "stone_loose"];
      if (it->kind == CM3Item::Bonus) ++n[BonusName(board.services->BonusKind(it))];
      if (it->kind == CM3Item::Box && BoxClosedSide(c.get()) != 0) ++n["box_shielded"];
      // Every cell of a trunk holds one; the one with the contents is the trunk.
      if (it->kind == CM3Item::Trunk) {
        const auto* t = static_cast<const CM3TrunkItem*>(it);
        if (t->hasContents) {
          ++n["trunk"];
          for (const CM3TrunkContent& content : t->contents)
            if (content.state != 0) ++n[ContentName(content)];
        }
      }
      if (it->chained) ++n["chain"];
    }
    // A bonus a match of four or more is forming in this cell (or one the
    // board is placing there of its own accord: a dice, a timed rocket).
    if (c->pendingBonus) ++n[std::string("forming_") + BonusName(c->pendingBonus)];
    if (c->icePresent) ++n["ice"];
    if (c->itemFogCovered) ++n["item_fog"];
    if (c->HasStandingBlackFog()) ++n["black_fog"];
    if (c->bombSpace.active) ++n[c->bombSpace.group == 3 ? "ice_bomb_space" : "bomb_space"];
    if (c->toggleSpace.active) ++n["toggle_space"];
    if (c->fireState == 1) ++n["fire"];
    if (c->DisableFire) ++n["no_fire_cell"];
    if (c->HiddenCannonTarget) ++n["cannon_target"];
    if (c->zhuk.state != 0 && c->zhuk.kind >= 1 && c->zhuk.kind <= 5) ++n["zhuk_" + std::to_string(c->zhuk.kind)];
    if (const char* w = WallName(c->GetRightWallType())) ++n[w];
    if (const char* w = WallName(c->GetBottomWallType())) ++n[w];
  }
  return n;
}

void LabCensus::Take(const CM3& board) {
  for (const auto& [name, count] : LabBoardCensus(board)) most[name] = std::max(most[name], count);
}

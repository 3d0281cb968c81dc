// Shared fixture of the match-3 tests: a fake engine, a resource cache, a
// board, and level files drawn as ASCII.
//
//   M3Board b;
//   b.Load({"ABA",
//           "BAB"});                       // one row per string, from row 0
//   EXPECT_EQ(b.Matches(), 0);              // the board's line search
//
// Cells: 'A'..'F' a figure of that fixed colour, '?' a figure of a rolled
// colour, '.' an empty cell, ' ' a hole; 'k', 'c', 'd', 'b', 't', 's'
// special items (key, coin, drop, bonus, torch, stone) made by the test
// services as plain items of that kind. Extra attributes go in per cell.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/effects/trail.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/m3_services.h"
#include "match3/items/m3_standart_item.h"
#include "tests/support/fake_quarn.h"

// A special item of a given kind: enough for the board's rules to see.
class TestItem : public CM3Item {
 public:
  explicit TestItem(int k, int sub = 0) : CM3Item(k), subKind(sub) {}
  void Render(int) override {}
  void Remove() override { RemoveToList(); done = true; }
  int subKind;
};

struct RecordingServices : CM3Services {
  void PlaySample(const char* name, double volume) override { samples.push_back({name, volume}); }
  bool IsSamplePlaying(const char*) override { return false; }
  bool LimitedMovesMode() override { return limited; }
  bool HintsOff() override { return hintsOff; }
  bool IsHintStatusSet(int bit) override { return hintBits.count(bit) != 0; }
  void SetHintStatus(int bit) override { hintBits.insert(bit); }
  void StartShatter(M3Pieces set, double x, double y) override { shatters.push_back({set, x, y}); }
  void MessageBox(const char* text, const char* caption) override { boxes.push_back(std::string(caption) + ":" + text); }
  void RunPass(const char* name, const std::uint8_t*, M3HitCause cause) override {
    passes.push_back(std::string(name) + (cause == M3HitCause::Explosion ? "+" : ""));
  }
  void OnBonusClicked(double x, double y) override { bonusClicks.push_back({x, y}); }
  std::unique_ptr<CM3Item> CreateSpecialItem(CM3Cell& c) override {
    if (c.Key) return std::make_unique<TestItem>(CM3Item::Key);
    if (c.Coin) return std::make_unique<TestItem>(CM3Item::Coin, c.Coin);
    if (c.Kaplja) return std::make_unique<TestItem>(CM3Item::Kaplja);
    if (c.Bonus) return std::make_unique<TestItem>(CM3Item::Bonus, c.Bonus);
    if (c.FireSource) return std::make_unique<TestItem>(CM3Item::FireSource, 3);
    if (c.Stone) return std::make_unique<TestItem>(CM3Item::Stone, c.Stone);
    if (c.Box) return std::make_unique<TestItem>(CM3Item::Box);
    return nullptr;
  }
  static int Sub(const CM3Item* it) { return it ? static_cast<const TestItem*>(it)->subKind : 0; }
  int BonusKind(const CM3Item* it) override { return CM3Item::GetType(it) == CM3Item::Bonus ? Sub(it) : 0; }
  int CoinKind(const CM3Item* it) override { return CM3Item::GetType(it) == CM3Item::Coin ? Sub(it) : 0; }
  int StoneKind(const CM3Item* it) override { return CM3Item::GetType(it) == CM3Item::Stone ? Sub(it) : 0; }
  int TorchSteps(const CM3Item* it) override { return Sub(it); }
  int CountSample(const std::string& name) const {
    int n = 0;
    for (const auto& s : samples) n += s.first == name;
    return n;
  }

  struct Shatter {
    M3Pieces set;
    double x, y;
  };
  bool limited = false, hintsOff = false;
  std::set<int> hintBits;  // the profile's hint statuses
  std::vector<std::pair<std::string, double>> samples;
  std::vector<Shatter> shatters;
  std::vector<std::string> boxes;
  std::vector<std::string> passes;
  std::vector<std::pair<double, double>> bonusClicks;
};

// Attributes of one cell beyond its letter, e.g. {{2, 0}, "RightWall=\"1\""}.
using CellExtras = std::map<std::pair<int, int>, std::string>;

inline std::string LevelXml(const std::vector<std::string>& rows, const CellExtras& extras = {}, int kinds = 6,
                            const std::string& levelAttrs = "") {
  std::string xml = "<Level num=\"1\" " + levelAttrs + ">\n";
  static const char* names[] = {"fig_a", "fig_b", "fig_c", "fig_d", "fig_e", "fig_f"};
  for (int k = 0; k < kinds; ++k) xml += std::string("<Item fname=\"") + names[k] + "\"/>\n";
  for (size_t y = 0; y < rows.size(); ++y) {
    xml += "<Line num=\"" + std::to_string(y) + "\">";
    for (size_t x = 0; x < rows[y].size(); ++x) {
      char ch = rows[y][x];
      if (ch == ' ') continue;
      std::string a;
      if (ch >= 'A' && ch <= 'F') a = "Item=\"" + std::to_string(ch - 'A' + 1) + "\"";
      if (ch == '?') a = "AnyItem=\"1\"";
      if (ch == 'k') a = "Key=\"1\"";
      if (ch == 'c') a = "Coin=\"1\"";
      if (ch == 'd') a = "Kaplja=\"1\"";
      if (ch == 'b') a = "Bonus=\"1\"";
      if (ch == 't') a = "FireSource=\"1\"";
      if (ch == 's') a = "Stone=\"2\"";
      if (ch == 'x') a = "Box=\"1\"";
      auto it = extras.find({static_cast<int>(x), static_cast<int>(y)});
      if (it != extras.end()) a += " " + it->second;
      xml += "<Cell num=\"" + std::to_string(x) + "\" " + a + "/>";
    }
    xml += "</Line>\n";
  }
  return xml + "</Level>\n";
}

// The full 19 x 16 board in colours A to E with no line and no move
// (neighbours in a row differ by 1, in a column by 2, modulo 5), with the
// given cells in F.
inline std::vector<std::string> FullBoardWith(std::initializer_list<std::pair<int, int>> f) {
  std::vector<std::string> rows(kM3Rows, std::string(kM3Columns, 'A'));
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) rows[y][x] = static_cast<char>('A' + (x + 2 * y) % 5);
  for (auto [x, y] : f) rows[y][x] = 'F';
  return rows;
}

class M3Board {
 public:
  M3Board() {
    g_ResourceManager = &cache;
    for (const char* n : {"fig_a", "fig_b", "fig_c", "fig_d", "fig_e", "fig_f", "fig_arrow"})
      fq->AddTexture(std::string("graph\\m3\\") + n + ".png", 64, 64);
    fq->AddFile("level\\levels.xml", "<Levels><Level number=\"1\"/></Levels>");
    // The level screen's dialogs, one element each: a board whose dialog
    // file is missing goes on without it (a level without its game dialog
    // is not shown at all).
    for (const char* name : {"m3_game", "m3_game_limits", "m3_menu", "level_complete", "level_failed", "skip_m3"})
      fq->AddFile(std::string("dialogs\\") + name + ".xml", "<ElementsList><Ghost id=\"1\"/></ElementsList>");
    board.services = &services;
    board.Start(nullptr);
  }
  ~M3Board() { g_ResourceManager = nullptr; }

  // Loads the drawn level and brings every figure to rest in its cell, as
  // after the level's intro.
  void Load(const std::vector<std::string>& rows, const CellExtras& extras = {}, int kinds = 6,
            const std::string& levelAttrs = "") {
    LoadXml(LevelXml(rows, extras, kinds, levelAttrs));
  }
  void LoadXml(const std::string& xml) {
    fq->AddFile("level\\001.xml", xml);
    board.InitLevel(1);
    Settle();
  }
  void Settle() {
    for (const std::unique_ptr<CM3Cell>& c : board.cells) {
      if (!c || !c->item) continue;
      if (c->GetItemType() == CM3Item::Standart) {
        auto* f = static_cast<CM3StandartItem*>(c->item.get());
        f->flyInPath.reset();
        f->flyingIn = false;
      }
      c->item->RestAtCell();
    }
    board.intro.running = false;
    board.movedThisFrame = false;
    services.samples.clear();
  }
  CM3Cell* Cell(int x, int y) { return board.CellAt(x, y); }
  CM3Item* ItemAt(int x, int y) { return Cell(x, y) ? Cell(x, y)->item.get() : nullptr; }
  int Colour(int x, int y) { return Cell(x, y) ? Cell(x, y)->GetItemColor() : -2; }
  // Puts a figure of a colour into a cell, at rest.
  CM3StandartItem* Put(int x, int y, int colour) {
    CM3Cell* c = Cell(x, y);
    c->DeleteItem(false);
    std::unique_ptr<CM3StandartItem> f = CM3StandartItem::Create(colour, nullptr, false);
    f->column = f->targetColumn = x;
    f->row = f->targetRow = y;
    f->RestAtCell();
    CM3StandartItem* placed = f.get();
    c->item = std::move(f);
    return placed;
  }
  // The cells of a mask as "x,y" strings, in board order.
  static std::vector<std::string> MaskCells(const std::uint8_t* mask) {
    std::vector<std::string> out;
    for (int i = 0; i < kM3Cells; ++i)
      if (mask[i]) out.push_back(std::to_string(i / kM3Rows) + "," + std::to_string(i % kM3Rows));
    return out;
  }
  int Matches(std::uint8_t* mask = nullptr) {
    M3Snapshot s;
    board.SnapshotItems(s);
    return board.FindMatches(s, mask);
  }
  void Frames(int n, double dt = 1.0 / 64) {
    for (int i = 0; i < n; ++i) board.Update(dt);
  }

  FakeQuarnScope fq;
  CResourceManager cache;
  RecordingServices services;
  CM3 board;
};

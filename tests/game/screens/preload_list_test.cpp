// The preload list: which cache each entry reaches, the entries that load
// nothing, the weights, the list's total, and damaged or missing lists.
#include "game/screens/preload_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "tests/support/fake_quarn.h"

namespace {

class PreloadListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_ResourceManager = &rm; }
  void TearDown() override { g_ResourceManager = nullptr; }

  // Loads a one-entry list and processes it; the files asked for in between.
  std::vector<std::string> Process(const std::string& entry, int* weight, bool* counts) {
    fq->AddFile("reslist.xml", entry);
    list.Load("reslist.xml");
    fq->loaded_files.clear();
    *weight = list.ProcessNext(counts);
    EXPECT_TRUE(list.AtEnd());
    return fq->loaded_files;
  }

  FakeQuarnScope fq;
  CResourceManager rm;
  CPreloadList list;
};

TEST_F(PreloadListTest, EachEntryReachesItsOwnCache) {
  fq->AddTexture("graph\\a.png", 8, 8);
  struct Case {
    const char* entry;
    const char* file;  // the file the load asks for; null: nothing is read
    int weight;
  } cases[] = {
      {R"(<bytes file="music\m.ogg"/>)", "music\\m.ogg", 1},
      {R"(<scn file="anim\s.scn" val="3"/>)", "anim\\s.scn", 3},
      {R"(<psparam file="ps\p.psi"/>)", "ps\\p.psi", 1},
      {R"(<bpsparam file="ps\b.bps"/>)", "ps\\b.bps", 1},
      {R"(<cpsparam file="ps\c.cps"/>)", "ps\\c.cps", 1},
      {R"(<texture file="graph\a.png" val="0"/>)", nullptr, 0},  // pictures go through the texture loader
      {R"(<texpack subdef="graph\menu.xml"/>)", "graph\\menu.xml", 1},
      {R"(<texture/>)", nullptr, 1},
      {R"(<scn val="2"/>)", nullptr, 2},
      {R"(<fonts/>)", nullptr, 1},
      {R"(<city file="graph\c.png"/>)", nullptr, 1},
  };
  for (const Case& c : cases) {
    int weight = -1;
    bool counts = false;
    const std::vector<std::string> read = Process(c.entry, &weight, &counts);
    EXPECT_TRUE(counts) << c.entry;
    EXPECT_EQ(weight, c.weight) << c.entry;
    if (c.file) {
      EXPECT_NE(std::find(read.begin(), read.end(), c.file), read.end()) << c.entry;
    } else {
      EXPECT_TRUE(read.empty()) << c.entry;
    }
  }
  // The picture entry put the picture into the cache.
  EXPECT_EQ(fq->LiveTextures(), 1);
  EXPECT_NE(rm.GetTexture("graph\\a.png"), nullptr);
  EXPECT_EQ(fq->LiveTextures(), 1);
}

TEST_F(PreloadListTest, EntriesComeInDocumentOrderAndTheTotalDoesNotCount) {
  fq->AddFile("reslist.xml", R"(<bytes file="a"/><total val="7"/><bytes file="b" val="2"/><total val="9"/>)");
  list.Load("reslist.xml");
  EXPECT_EQ(list.TotalWeight(), 7);  // the first total
  std::vector<std::pair<int, bool>> got;
  fq->loaded_files.clear();
  while (!list.AtEnd()) {
    bool counts = true;
    const int w = list.ProcessNext(&counts);
    got.emplace_back(w, counts);
  }
  EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, true}, {0, false}}));
  EXPECT_EQ(fq->loaded_files, (std::vector<std::string>{"a", "b"}));
  bool counts = true;
  EXPECT_EQ(list.ProcessNext(&counts), 0);
  EXPECT_FALSE(counts);
}

TEST_F(PreloadListTest, MissingOrDamagedListsAreEmptyWithWeightOne) {
  struct Case {
    const char* text;  // null: no file
    int total;
    bool empty;
  } cases[] = {
      {nullptr, 1, true},
      {"<bytes file=\"a\"", 1, true},
      {"<bytes file=\"a\"/>", 1, false},
      {"<total/><bytes file=\"a\"/>", 1, false},
      {"<list><total val=\"5\"/></list>", 1, false},  // only a top-level total counts
  };
  for (const Case& c : cases) {
    fq->files.erase("reslist.xml");
    if (c.text) fq->AddFile("reslist.xml", c.text);
    list.Load("reslist.xml");
    EXPECT_EQ(list.TotalWeight(), c.total) << (c.text ? c.text : "no file");
    EXPECT_EQ(list.AtEnd(), c.empty) << (c.text ? c.text : "no file");
  }
  EXPECT_EQ(fq->live_blocks, 0);
}

}  // namespace

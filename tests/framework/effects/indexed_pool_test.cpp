// The indexed pool: allocation in index order up to capacity, reuse of the last freed record, freeing while iterating.
#include "framework/effects/indexed_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
  int id = 0;
};

// Follows the links of the live list, so the result shows list order, which need not be index
// order.
std::vector<int> LiveIds(const IndexedPool<Item>& pool) {
  std::vector<int> ids;
  for (auto i = pool.First(); i != pool.End(); i = pool.Next(i)) ids.push_back(pool[i].id);
  return ids;
}

std::vector<std::uint16_t> LiveIndices(const IndexedPool<Item>& pool) {
  std::vector<std::uint16_t> out;
  for (auto i = pool.First(); i != pool.End(); i = pool.Next(i)) out.push_back(i);
  return out;
}

TEST(IndexedPool, AllocatesInIndexOrderUpToCapacity) {
  IndexedPool<Item> pool;
  pool.Init(3);
  for (int id = 1; id <= 3; ++id) {
    Item* it = pool.Alloc();
    ASSERT_NE(it, nullptr);
    it->id = id;
  }
  // A full pool returns null instead of growing, so its records are not moved.
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_EQ(pool.Count(), 3u);
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LiveIndices(pool), (std::vector<std::uint16_t>{0, 1, 2}));

  pool.Init(3);  // empties at once
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_EQ(pool.First(), pool.End());
  EXPECT_NE(pool.Alloc(), nullptr);
}

TEST(IndexedPool, ReusesTheLastFreedRecordFirstAndAppendsItAtTheTail) {
  IndexedPool<Item> pool;
  pool.Init(5);
  for (int id = 0; id < 5; ++id) pool.Alloc()->id = id;
  pool.Free(1);
  pool.Free(3);
  // If a second Free were accepted, record 3 would be on the free list twice and could be handed
  // to two owners.
  pool.Free(3);  // not live any more: ignored
  EXPECT_EQ(pool.Count(), 3u);
  // Freed records come back last in, first out: 3, then 1. Both join the end of the live list,
  // giving 0, 2, 4, 3, 1.
  Item* a = pool.Alloc();
  a->id = 30;
  Item* b = pool.Alloc();
  b->id = 10;
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_EQ(LiveIndices(pool), (std::vector<std::uint16_t>{0, 2, 4, 3, 1}));
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{0, 2, 4, 30, 10}));
  EXPECT_EQ(pool.Last(), 1);
}

TEST(IndexedPool, FreeingTheCurrentRecordWhileIteratingVisitsEveryRecord) {
  IndexedPool<Item> pool;
  pool.Init(8);
  for (int id = 0; id < 8; ++id) pool.Alloc()->id = id;
  std::vector<int> seen;
  for (auto i = pool.First(); i != pool.End();) {
    // The next index is read before the free, since freeing relinks the current record.
    const auto next = pool.Next(i);
    seen.push_back(pool[i].id);
    // Ids 0, 2, 4, 6 and 7 go, which covers unlinking at the head, in the middle and at the tail.
    if (pool[i].id % 2 == 0 || pool[i].id == 7) pool.Free(i);
    i = next;
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(LiveIds(pool), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(pool.Last(), 5);
  // Backwards links are intact too.
  std::vector<int> back;
  // The size limit ends the walk if the back links form a loop; the break at the first record
  // avoids relying on what Prev gives there.
  for (auto i = pool.Last(); back.size() < 10; i = pool.Prev(i)) {
    back.push_back(pool[i].id);
    if (i == pool.First()) break;
  }
  EXPECT_EQ(back, (std::vector<int>{5, 3, 1}));
}

}  // namespace

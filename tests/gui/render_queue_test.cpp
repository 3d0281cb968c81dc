// The render queue's order and removals.
#include "gui/render_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the order in which CRenderQueue calls its entries and which of them its removals take
// out. Owners append what they are asked to draw to a log they share by pointer, so one vector
// shows the order across owners, and comparing Drawn values checks owner, depth and object at
// once. RenderAll leaves the entries in the queue, so a test can clear the log and draw again.
struct Drawn {
  const CRenderable* owner;
  int z;
  void* object;
  bool operator==(const Drawn&) const = default;
};

struct Owner : CRenderable {
  explicit Owner(std::vector<Drawn>* l) : log(l) {}
  void RenderItem(int z, void* object) override {
    log->push_back({this, z, object});
    // Runs after the entry is logged, so a callback that removes this very entry still leaves its
    // trace.
    if (during) during(object);
  }
  std::vector<Drawn>* log;
  std::function<void(void*)> during;
};

int objects[8];

TEST(RenderQueue, AscendingDepthNewEntriesBehindEqualOnes) {
  std::vector<Drawn> log;
  Owner a(&log);
  CRenderQueue q;
  q.RenderAll();
  EXPECT_TRUE(log.empty());
  const int depths[] = {100, 5, 100, 1000, 5};
  // Depth 5 goes in at indices 1 and 4 and depth 100 at 0 and 2; each pair must come out in that
  // order.
  for (int i = 0; i < 5; ++i) q.Add(&a, depths[i], &objects[i]);
  q.RenderAll();
  const std::vector<Drawn> expected = {
      {&a, 5, &objects[1]}, {&a, 5, &objects[4]}, {&a, 100, &objects[0]}, {&a, 100, &objects[2]}, {&a, 1000, &objects[3]}};
  EXPECT_EQ(log, expected);
}

TEST(RenderQueue, DepthsCompareUnsigned) {
  std::vector<Drawn> log;
  Owner a(&log);
  CRenderQueue q;
  q.Add(&a, -1, &objects[0]);  // 0xFFFFFFFF: the very back
  q.Add(&a, 0, &objects[1]);
  q.Add(&a, 0x7FFFFFFF, &objects[2]);
  // 0xFFFFFFFE, so between 0x7FFFFFFF and -1. A signed comparison would draw both negative depths
  // before 0.
  q.Add(&a, -2, &objects[3]);
  q.RenderAll();
  std::vector<void*> order;
  for (const Drawn& d : log) order.push_back(d.object);
  EXPECT_EQ(order, (std::vector<void*>{&objects[1], &objects[2], &objects[3], &objects[0]}));
}

TEST(RenderQueue, Removals) {
  std::vector<Drawn> log;
  Owner a(&log), b(&log);
  CRenderQueue q;
  q.Add(&a, 100, &objects[0]);
  q.Add(&b, 100, &objects[0]);
  q.Add(&a, 100, &objects[0]);  // a duplicate triple
  q.Add(&a, 50, &objects[0]);
  q.Add(&a, 100, &objects[1]);
  q.Add(&b, 7, &objects[2]);

  Owner stranger(&log);
  q.RemoveOwner(&stranger);
  EXPECT_EQ(q.Count(), 6);
  q.Remove(&a, 100, &objects[0]);  // both duplicates, nothing else
  EXPECT_EQ(q.Count(), 4);
  q.RenderAll();
  EXPECT_EQ(log, (std::vector<Drawn>{{&b, 7, &objects[2]}, {&a, 50, &objects[0]}, {&b, 100, &objects[0]},
                                     {&a, 100, &objects[1]}}));
  // Drops a's entry at 50; b's entry for the same object and a's for objects[1] stay.
  q.RemoveObject(&a, &objects[0]);  // whatever its depth
  EXPECT_EQ(q.Count(), 3);
  q.RemoveOwner(&b);
  log.clear();
  q.RenderAll();
  EXPECT_EQ(log, (std::vector<Drawn>{{&a, 100, &objects[1]}}));
}

// An owner that changes the queue while it draws: removed entries are not
// drawn, added ones are kept for the next frame or drawn if they come later.
TEST(RenderQueue, ChangesWhileDrawing) {
  std::vector<Drawn> log;
  Owner a(&log), b(&log);
  CRenderQueue q;
  q.Add(&a, 1, &objects[0]);
  q.Add(&a, 2, &objects[1]);
  q.Add(&b, 3, &objects[2]);
  a.during = [&](void* o) {
    // Without this guard the draw of objects[3] would add another entry behind itself each time,
    // and the pass would not end.
    if (o != &objects[0]) return;
    q.Remove(&a, 1, &objects[0]);  // itself
    q.RemoveOwner(&b);             // a later one
    q.Add(&a, 9, &objects[3]);
  };
  q.RenderAll();
  EXPECT_EQ(log, (std::vector<Drawn>{{&a, 1, &objects[0]}, {&a, 2, &objects[1]}, {&a, 9, &objects[3]}}));
  EXPECT_EQ(q.Count(), 2);
  log.clear();
  a.during = nullptr;
  q.RenderAll();
  EXPECT_EQ(log, (std::vector<Drawn>{{&a, 2, &objects[1]}, {&a, 9, &objects[3]}}));
}

}  // namespace

// The per-frame list: order, removal and addition from inside a pass.
#include "framework/updater_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs one CUpdaterList through whole passes and compares the order in which its objects were
// updated. Each Recorder appends its name to a log shared by the test, then runs its optional
// action, which is how a case changes the list from inside UpdateAll. The recorders and the log
// are locals of the test, and the list is given plain pointers to them.
struct Recorder : CUpdatingObject {
  Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void Update(float) override {
    log->push_back(name);
    // The name is logged before the action runs, so an object that removes itself still appears in
    // that pass.
    if (action) action();
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> action;
};

TEST(UpdaterList, RemovalAndAdditionDuringAPass) {
  struct Case {
    const char* name;
    std::function<void(CUpdaterList&, Recorder&, Recorder&, Recorder&, Recorder&)> setup;
    // Names expected from two consecutive passes; the second shows what the first left in the
    // list.
    std::vector<std::string> first_pass, second_pass;
  };
  const Case cases[] = {
      {"plain order", [](CUpdaterList&, Recorder&, Recorder&, Recorder&, Recorder&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
      {"removes itself",
       [](CUpdaterList& l, Recorder&, Recorder& b, Recorder&, Recorder&) { b.action = [&l, &b] { l.Remove(&b); }; },
       {"a", "b", "c"},
       {"a", "c"}},
      {"removes a later one",
       [](CUpdaterList& l, Recorder& a, Recorder&, Recorder& c, Recorder&) { a.action = [&l, &c] { l.Remove(&c); }; },
       {"a", "b"},
       {"a", "b"}},
      {"removes an earlier one",
       [](CUpdaterList& l, Recorder& a, Recorder&, Recorder& c, Recorder&) { c.action = [&l, &a] { l.Remove(&a); }; },
       {"a", "b", "c"},
       {"b", "c"}},
      {"adds one",
       [](CUpdaterList& l, Recorder&, Recorder& b, Recorder&, Recorder& d) {
         b.action = [&l, &b, &d] {
           l.Add(&d);
           // Without this reset b would add d again in the second pass, and d would be logged
           // twice.
           b.action = nullptr;
         };
       },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"adds one and removes it at once",
       [](CUpdaterList& l, Recorder& a, Recorder&, Recorder&, Recorder& d) {
         a.action = [&l, &a, &d] {
           l.Add(&d);
           // d goes before the pass reaches the end of the list, so it is never updated.
           l.Remove(&d);
           a.action = nullptr;
         };
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"removes everything, then is cleared",
       [](CUpdaterList& l, Recorder& a, Recorder&, Recorder&, Recorder&) { a.action = [&l] { l.Clear(); }; },
       {"a"},
       {}},
      {"a stranger removed", [](CUpdaterList& l, Recorder&, Recorder&, Recorder&, Recorder& d) { l.Remove(&d); },
       {"a", "b", "c"},
       {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    // d is built but not added, which lets a case add it mid-pass or remove it as a stranger.
    Recorder a("a", &log), b("b", &log), cc("c", &log), d("d", &log);
    CUpdaterList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&cc);
    c.setup(list, a, b, cc, d);
    list.UpdateAll(0.01f);
    EXPECT_EQ(log, c.first_pass);
    // Count already leaves out what was removed during the pass: when b removes itself, 2 is
    // expected here.
    EXPECT_EQ(list.Count(), static_cast<int>(c.second_pass.size()));
    log.clear();
    list.UpdateAll(0.01f);
    EXPECT_EQ(log, c.second_pass);
  }
}

TEST(UpdaterList, DuplicatesRunTwiceAndLeaveTogether) {
  std::vector<std::string> log;
  Recorder a("a", &log);
  CUpdaterList list;
  list.Add(&a);
  list.Add(&a);
  list.UpdateAll(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  // One Remove drops both entries of a, so the count goes from 2 to 0.
  list.Remove(&a);
  EXPECT_EQ(list.Count(), 0);
  list.PurgeRemoved();
  log.clear();
  list.UpdateAll(0.5f);
  EXPECT_TRUE(log.empty());
}

}  // namespace

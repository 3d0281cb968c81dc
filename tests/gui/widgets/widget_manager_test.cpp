// Widgets, their windows and the manager: input routing, updates, drawing,
// layout, window replacement and deletion from inside handlers.
#include "gui/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/gui_command_sink.h"
#include "gui/gui_effect_flags.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_modal_wnd.h"
#include "tests/support/fake_quarn.h"

namespace {

// Drives CWidgetManager and its main and modal windows with probe widgets that append the calls
// they get to g_log, so a test compares one list of strings for who was called, in what order and
// with what arguments. Probe destructors count by name in g_destroyed, where a missing name means
// a widget is still alive and a count above one a double delete. Main, Add and Attach fill the
// main window, OnInput, Frame and the queue's RenderAll set it going, and Take reads and empties
// the log.
std::vector<std::string> g_log;
std::map<std::string, int> g_destroyed;

std::string Num(double v) {
  char b[32];
  // %g drops trailing zeros, so 10.0 is logged as "10" and 7.5 as "7.5".
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Logs every call as "name:what"; `on` runs after the call is logged.
struct Probe : CWidget {
  explicit Probe(std::string n, int widget_id = 0) : name(std::move(n)) { id = widget_id; }
  ~Probe() override { ++g_destroyed[name]; }
  void Log(const std::string& what) {
    g_log.push_back(name + ":" + what);
    // Has to stay the last step: the callback may delete this probe, and `on` with it. `what`
    // belongs to the caller and outlives that.
    if (on) on(what);
  }
  void Pt(const char* what, double px, double py) { Log(std::string(what) + " " + Num(px) + "," + Num(py)); }
  void OnMouseWheel(int n) override { Log("wheel " + std::to_string(n)); }
  void OnKeyDown(int key, int chr) override { Log("key " + std::to_string(key) + "/" + std::to_string(chr)); }
  void OnDoubleClick(double px, double py) override { Pt("dbl", px, py); }
  void OnMouseDown(double px, double py) override { Pt("down", px, py); }
  void OnRightMouseDown(double px, double py) override { Pt("rdown", px, py); }
  void OnMouseUp(double px, double py) override { Pt("up", px, py); }
  void OnMouseMove(double px, double py) override { Pt("move", px, py); }
  void Update(float, bool top) override { Log(top ? "update top" : "update"); }
  void Render() override { Log("render"); }
  void OnLayout() override { Log("layout"); }
  std::string name;
  std::function<void(const std::string&)> on;
};

struct Sink : CGUICommandSink {
  // Commands go into the same log as the widget calls, so a test can see that Enter's command
  // comes before the key.
  void OnCommand(int wnd, int widget, int event, CWidgetWnd*) override {
    g_log.push_back("cmd " + std::to_string(wnd) + "/" + std::to_string(widget) + "/" + std::to_string(event));
  }
};

InputEvent Ev(int type, int key = 0, int flags = 0, float x = 0, float y = 0) {
  InputEvent e;
  e.type = type;
  e.key = key;
  e.flags = flags;
  e.x = x;
  e.y = y;
  // Only key presses carry a character, equal to the key code, which is why Enter is logged as
  // 13/13.
  e.chr = type == INPUT_KEYDOWN ? key : 0;
  e.wheel = type == INPUT_MOUSEWHEEL ? -2 : 0;
  return e;
}

// A reader of widget window files that builds the windows from a table.
struct FileSpec {
  int id = 7;
  double left = 0, top = 0, right = 1024, bottom = 768;
  std::vector<std::string> widgets;
  // The reader's result once the window is filled; false makes a load fail with the widgets
  // already in place.
  bool ok = true;
};
std::map<std::string, FileSpec> g_files;
// An unknown name fails before the window is touched, a spec with ok false only after its id,
// edges and widgets are set, so both kinds of failed load can be tested.
bool ReadSpec(CWidgetMainWnd* wnd, const char* name) {
  auto it = g_files.find(name);
  if (it == g_files.end()) return false;
  wnd->windowId = it->second.id;
  wnd->left = it->second.left;
  wnd->top = it->second.top;
  wnd->right = it->second.right;
  wnd->bottom = it->second.bottom;
  for (const std::string& w : it->second.widgets) wnd->AppendWidget(std::make_unique<Probe>(w));
  return it->second.ok;
}

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_destroyed.clear();
    g_files.clear();
    // The manager is not handed the queue, so these globals are how widgets and windows get to the
    // fixture's own objects.
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    SetWidgetWindowReader(ReadSpec);
  }
  void TearDown() override {
    // Has to come before the globals are reset: dying widgets take their entries out of the queue,
    // which they reach through g_RenderQueue.
    manager.DestroyAll();
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    SetWidgetWindowReader(nullptr);
  }
  // Makes the main window on first use and returns the current one after that, so the result
  // changes once a test has replaced the window.
  CWidgetMainWnd* Main() {
    if (!manager.GetMainWindow()) manager.CreateMainWindow()->right = 1024;
    return manager.GetMainWindow();
  }
  // Owned by the main window.
  Probe* Add(const std::string& name, int id = 0) {
    auto p = std::make_unique<Probe>(name, id);
    Probe* view = p.get();
    Main()->AddWidget(std::move(p));
    return view;
  }
  // In the main window, owned by the test (as picture sets are by their creators).
  Probe* Attach(const std::string& name) {
    auto* p = new Probe(name);
    Main()->AttachWidget(p);
    return p;
  }
  // The frame callback's part for the widgets, then the render pass.
  void Frame(float dt = 1.0f / 64) {
    manager.Update(dt);
    manager.DeleteClosedModal();
    manager.DeleteRetiredWindows();
    // Comes last, so a modal window whose fade-out ends in this frame is still listed afterwards
    // and goes in the next frame's DeleteClosedModal. Nothing is drawn here; tests call
    // queue.RenderAll themselves.
    manager.UpdateModalFlags();
  }
  // Leaves out the layout calls, so that filling a window does not show in the expected lists, and
  // empties the log, so the next Take holds only what came since.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (const std::string& l : g_log)
      if (l.find(":layout") == std::string::npos) out.push_back(l);
    g_log.clear();
    return out;
  }

  FakeQuarnScope fq;
  CRenderQueue queue;
  CWidgetManager manager;
  Sink sink;
};

using Log = std::vector<std::string>;

TEST_F(WidgetTest, InputRouting) {
  struct Case {
    const char* name;
    InputEvent event;
    Log expected;
  };
  const Case cases[] = {
      {"left press", Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 10, 20), {"a:down 10,20"}},
      {"left double click", Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, INPUT_FLAG_REPEAT, 10, 20), {"a:dbl 10,20"}},
      {"middle press acts as left", Ev(INPUT_MBUTTONDOWN, QUARN_MBUTTON, 0, 1, 2), {"a:down 1,2"}},
      {"right press", Ev(INPUT_MBUTTONDOWN, QUARN_RBUTTON, 0, 3, 4), {"a:rdown 3,4"}},
      {"right double click is a right press", Ev(INPUT_MBUTTONDOWN, QUARN_RBUTTON, INPUT_FLAG_REPEAT, 3, 4),
       {"a:rdown 3,4"}},
      {"right release reaches nobody", Ev(INPUT_MBUTTONUP, QUARN_RBUTTON, 0, 3, 4), {}},
      {"left release", Ev(INPUT_MBUTTONUP, QUARN_LBUTTON, 0, 5, 6), {"a:up 5,6"}},
      {"move", Ev(INPUT_MOUSEMOVE, 0, 0, 7.5f, 8), {"a:move 7.5,8"}},
      {"wheel", Ev(INPUT_MOUSEWHEEL), {"a:wheel -2"}},
      {"Enter: the command first", Ev(INPUT_KEYDOWN, 13), {"cmd 7/1000/0", "a:key 13/13"}},
      {"Escape: the command first", Ev(INPUT_KEYDOWN, 27), {"cmd 7/1001/0", "a:key 27/27"}},
      {"repeated Enter notifies again", Ev(INPUT_KEYDOWN, 13, INPUT_FLAG_REPEAT), {"cmd 7/1000/0", "a:key 13/13"}},
      {"other key", Ev(INPUT_KEYDOWN, 'Q'), {"a:key 81/81"}},
      {"key up is ignored", Ev(INPUT_KEYUP, 13), {}},
      {"caption double click is ignored", Ev(INPUT_CAPTIONDBLCLICK), {}},
  };
  Main()->windowId = 7;
  Main()->sink = &sink;
  Add("a");
  Probe* off = Add("off");
  off->disabled = true;
  Add("hid")->hidden = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    // True even for events that reach no widget, such as a key release: with a main window there,
    // each case counts as taken.
    EXPECT_TRUE(manager.OnInput(c.event));
    // Command lines do not start with "a:" and stay single, so Enter expects cmd 7/1000/0, a:key
    // 13/13, hid:key 13/13.
    Log expected = c.expected;
    // The hidden widget gets the same as the visible one; the disabled none.
    for (const std::string& l : c.expected)
      if (l.rfind("a:", 0) == 0) expected.push_back("hid:" + l.substr(2));
    EXPECT_EQ(Take(), expected);
  }
  // Without a sink Enter sends no command, but the key still reaches the widgets.
  Main()->sink = nullptr;
  manager.OnInput(Ev(INPUT_KEYDOWN, 13));
  EXPECT_EQ(Take(), (Log{"a:key 13/13", "hid:key 13/13"}));
}

TEST_F(WidgetTest, PointsAreWindowRelative) {
  CWidgetMainWnd* wnd = Main();
  wnd->left = 100;
  wnd->top = 50;
  wnd->right = 600;
  wnd->bottom = 450;
  Add("a");
  // 150 - 100 = 50 and 80 - 50 = 30: the window's left and top are taken off before the widget
  // sees the point.
  manager.OnInput(Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 150, 80));
  EXPECT_EQ(Take(), (Log{"a:down 50,30"}));
  manager.DestroyAll();
  EXPECT_FALSE(manager.OnInput(Ev(INPUT_KEYDOWN, 13)));  // no main window: not taken
}

TEST_F(WidgetTest, DisabledIsDrawnButStill_HiddenMovesButIsNotDrawn) {
  Add("a");
  Add("off")->disabled = true;
  Add("hid")->hidden = true;
  Frame();
  queue.RenderAll();
  EXPECT_EQ(Take(), (Log{"a:update top", "hid:update top", "a:render", "off:render"}));
}

TEST_F(WidgetTest, DrawingFollowsDepth) {
  auto a = std::make_unique<Probe>("a");
  a->z = 300;
  Main()->AddWidget(std::move(a));
  // b keeps the default depth, which has to lie between 5 and 300 for the expected order to hold.
  Add("b");
  auto c = std::make_unique<Probe>("c");
  c->z = 5;
  Main()->AddWidget(std::move(c));
  queue.RenderAll();
  EXPECT_EQ(Take(), (Log{"c:render", "b:render", "a:render"}));
}

TEST_F(WidgetTest, AWidgetAddedDuringDispatchGetsTheSameEvent) {
  Probe* a = Add("a");
  Add("b");
  a->on = [this](const std::string& what) {
    // The widget list grows while OnInput walks it, so the walk can use neither iterators nor a
    // size taken at the start. The new probe has no callback, so only one is added.
    if (what.rfind("down", 0) == 0) Add("dialog");
  };
  manager.OnInput(Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 1, 1));
  EXPECT_EQ(Take(), (Log{"a:down 1,1", "b:down 1,1", "dialog:down 1,1"}));
}

// The update walk must neither skip a survivor nor call a dead widget. When w1 deletes itself, w2
// moves to index 1 and still has to be next. When w2 deletes w0, w2 moves to index 1 and w3 to
// index 2, so going on to index 3 would miss w3.
TEST_F(WidgetTest, WidgetsDeletingThemselvesAndNeighboursDuringAWalk) {
  struct Case {
    const char* name;
    int actor;               // index of the widget that acts in its update
    std::vector<int> kills;  // indices it deletes (itself included)
    Log updates;
  };
  const Case cases[] = {
      {"itself", 1, {1}, {"w0", "w1", "w2", "w3"}},
      {"itself and the next", 1, {1, 2}, {"w0", "w1", "w3"}},
      {"the next and itself", 1, {2, 1}, {"w0", "w1", "w3"}},
      {"an earlier one", 2, {0}, {"w0", "w1", "w2", "w3"}},
      {"an earlier one and itself", 2, {0, 2}, {"w0", "w1", "w2", "w3"}},
      {"everybody", 0, {3, 2, 1, 0}, {"w0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager.CreateMainWindow();
    manager.DeleteRetiredWindows();  // the previous case's widgets
    g_log.clear();
    // Emptied only after the previous window is deleted: its probes bear the same names w0 to w3
    // and would be counted for this case.
    g_destroyed.clear();
    std::vector<Probe*> w;
    for (int i = 0; i < 4; ++i) w.push_back(Add("w" + std::to_string(i)));
    std::vector<Probe*> victims;
    for (int k : c.kills) victims.push_back(w[k]);
    w[c.actor]->on = [victims](const std::string& what) {
      // The RenderAll below runs this callback again if the actor is still alive; without the
      // check it would delete the victims a second time.
      if (what != "update top") return;
      const std::vector<Probe*> doomed = victims;  // this closure may die with its widget
      for (Probe* v : doomed) delete v;
    };
    manager.Update(0.1f);
    Log names;
    for (const std::string& l : Take()) names.push_back(l.substr(0, l.find(':')));
    EXPECT_EQ(names, c.updates);
    EXPECT_EQ(Main()->Widgets().size(), 4 - c.kills.size());
    // Each deleted probe has to take its queue entry with it, or the next RenderAll would call a
    // destroyed object.
    EXPECT_EQ(queue.Count(), static_cast<int>(4 - c.kills.size()));
    queue.RenderAll();  // no entry of a dead widget is left
    EXPECT_EQ(Take().size(), 4 - c.kills.size());
    for (int k : c.kills) EXPECT_EQ(g_destroyed["w" + std::to_string(k)], 1);
  }
}

TEST_F(WidgetTest, ReplacingTheMainWindowFromAHandlerWaitsForTheEndOfTheFrame) {
  g_files["next.txt"] = FileSpec{8, 0, 0, 1024, 768, {"n0", "n1"}, true};
  Probe* a = Add("a");
  Add("b");
  CWidgetMainWnd* old = Main();
  bool transition = true;
  a->on = [&](const std::string& what) {
    if (what.rfind("down", 0) != 0) return;
    // Runs inside a call on a widget of the old window. Deleting that window here would destroy a
    // during its own handler and b before it got the press, so the window is only retired.
    EXPECT_TRUE(manager.LoadMainWindow("next.txt", &sink, &transition));
  };
  manager.OnInput(Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 1, 1));
  EXPECT_FALSE(transition);
  // The old window finished the dispatch and is still alive, but quiet.
  EXPECT_EQ(Take(), (Log{"a:down 1,1", "b:down 1,1"}));
  EXPECT_TRUE(g_destroyed.empty());
  EXPECT_NE(Main(), old);
  EXPECT_EQ(Main()->sink, &sink);
  EXPECT_EQ(Main()->windowId, 8);
  // Only the new window is drawn, although a and b still exist until the retired windows are
  // deleted in Frame.
  queue.RenderAll();
  EXPECT_EQ(Take(), (Log{"n0:render", "n1:render"}));
  Frame();
  EXPECT_EQ(g_destroyed["a"], 1);
  EXPECT_EQ(g_destroyed["b"], 1);
  EXPECT_EQ(queue.Count(), 2);
  // A second frame must not delete the retired window again; the counts below would show a 2.
  Frame();
  manager.DestroyAll();
  EXPECT_EQ(g_destroyed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"n0", 1}, {"n1", 1}}));
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(WidgetTest, FailedLoadsKeepThePartlyFilledWindowWithoutASink) {
  g_files["bad.txt"] = FileSpec{9, 0, 0, 1024, 768, {"p0"}, false};
  bool transition = true;
  EXPECT_FALSE(manager.LoadMainWindow("bad.txt", &sink, &transition));
  // The sink passed to the load is not set on a window that failed to load, so its widgets have
  // nobody to send commands to.
  EXPECT_EQ(Main()->sink, nullptr);
  EXPECT_EQ(Main()->Widgets().size(), 1u);
  EXPECT_FALSE(manager.LoadMainWindow("missing.txt", &sink, &transition));
  // With no reader set, the load has to fail as well instead of calling a null function pointer.
  SetWidgetWindowReader(nullptr);
  EXPECT_FALSE(manager.LoadMainWindow("next.txt", &sink, &transition));
  // A later load replaced p0's window although it failed itself, so that window is deleted here
  // with the retired ones.
  Frame();
  EXPECT_EQ(g_destroyed["p0"], 1);
}

// The game screen owns picture sets that live in the same window: deleting it
// deletes them, and they take themselves out of the window.
struct Owner : Probe {
  using Probe::Probe;
  ~Owner() override {
    // Each delete takes a probe out of the window's list, so the list shrinks while Clear is
    // working on it.
    for (Probe* p : owned) delete p;
  }
  std::vector<Probe*> owned;
};

TEST_F(WidgetTest, ClearDeletesOwnedWidgetsOnceAndLetsGoOfTheOthers) {
  Probe* keep = Attach("keep");
  // Earlier in the vector than the game, which deletes it first: the window
  // must not visit it again.
  Probe* mate = Add("mate");
  for (int i = 0; i < 250; ++i) Add("w" + std::to_string(i));
  auto owner = std::make_unique<Owner>("game");
  Owner* game = owner.get();
  Main()->AddWidget(std::move(owner));
  // Both the window and game would delete mate. Owner deletes what it holds without a check, so
  // Clear has to reach game, at index 252, before mate, at index 1; the other way round mate would
  // be deleted twice.
  game->owned.push_back(mate);
  for (int i = 0; i < 3; ++i) {
    game->owned.push_back(Attach("set" + std::to_string(i)));
  }
  Main()->Clear();
  EXPECT_TRUE(Main()->Widgets().empty());
  EXPECT_EQ(queue.Count(), 0);
  // mate, the 250 fillers, game and its three sets make 255; keep is not among them.
  EXPECT_EQ(g_destroyed.size(), 255u);
  for (const auto& [name, n] : g_destroyed) EXPECT_EQ(n, 1) << name;
  EXPECT_EQ(g_destroyed.count("keep"), 0u);
  // Let go of: it no longer knows the window, and may outlive it.
  EXPECT_EQ(keep->owner, nullptr);
  manager.DestroyAll();
  delete keep;
  EXPECT_EQ(g_destroyed["keep"], 1);
}

TEST_F(WidgetTest, WidgetsOutlivingTheirWindowLeaveItAlone) {
  CWidgetMainWnd* first = Main();
  // The constructor takes the current main window as owner, so a widget can know a window that
  // does not list it.
  Probe* stray = new Probe("stray");  // made in the window, never added
  EXPECT_EQ(stray->owner, first);
  Probe* twice = Add("twice");
  Main()->AttachWidget(twice);  // nothing prevents it; both copies go with it
  Probe* set = Attach("set");
  manager.CreateMainWindow();
  Frame();  // the first window is deleted with "twice" in it, once
  EXPECT_EQ(g_destroyed["twice"], 1);
  EXPECT_EQ(set->owner, nullptr);
  // Its window is gone and never listed it, so the destructor must not reach for that window
  // through owner.
  delete stray;
  delete set;
  EXPECT_EQ(g_destroyed["stray"], 1);
  EXPECT_EQ(g_destroyed["set"], 1);
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(WidgetTest, LayoutUsesTheScreenScale) {
  fq->ints[QUARN_SCREENWIDTH] = 1536;   // 1.5
  fq->ints[QUARN_SCREENHEIGHT] = 1152;  // 1.5
  auto owned = std::make_unique<Probe>("p");
  Probe* p = owned.get();
  p->x = 3;
  p->y = 1;
  p->w = 5;
  p->h = 3;
  CWidgetMainWnd* wnd = Main();
  wnd->left = 1;
  wnd->top = 3;
  wnd->right = 101;
  wnd->bottom = 33;
  wnd->AddWidget(std::move(owned));
  EXPECT_EQ(p->x1, 4);   // floor(4.5)
  EXPECT_EQ(p->y1, 1);   // floor(1.5)
  // The scaled width is added to the left edge after that edge was floored: 4 + 7.5 gives 11,
  // while scaling 3 + 5 as a whole would give 12. The window's own left of 1 is not part of it.
  EXPECT_EQ(p->x2, 11);  // floor(7.5 + 4)
  EXPECT_EQ(p->y2, 5);   // floor(4.5 + 1)
  // Window edges are scaled and floored one by one: 1.5, 4.5, 151.5 and 49.5 become 1, 4, 151 and
  // 49.
  EXPECT_EQ(wnd->x1, 1);
  EXPECT_EQ(wnd->y1, 4);
  EXPECT_EQ(wnd->x2, 151);
  EXPECT_EQ(wnd->y2, 49);
  fq->ints[QUARN_SCREENWIDTH] = 1024;
  fq->ints[QUARN_SCREENHEIGHT] = 768;
  g_log.clear();
  manager.Relayout();
  // Compared with g_log itself, as Take would drop the layout line. One Relayout means one call
  // for the widget.
  EXPECT_EQ(g_log, (Log{"p:layout"}));
  EXPECT_EQ(p->x1, 3);
  EXPECT_EQ(p->x2, 8);
}

TEST_F(WidgetTest, ModalWindowsTakeTheInputOnceShown) {
  Add("main");
  auto owned = std::make_unique<CWidgetModalWnd>();
  CWidgetModalWnd* modal = owned.get();
  modal->windowId = 3;
  modal->sink = &sink;
  modal->AddWidget(std::make_unique<Probe>("m"));
  manager.PushModal(std::move(owned));
  const InputEvent click = Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 1, 1);
  EXPECT_TRUE(manager.OnInput(click));  // swallowed while it fades in
  Frame(0.2f);
  // The main window's widgets go on being updated under a modal window, but after it and no longer
  // as top.
  EXPECT_EQ(Take(), (Log{"m:update top", "main:update"}));
  EXPECT_TRUE(manager.OnInput(click));
  EXPECT_TRUE(Take().empty());
  Frame(0.2f);  // 0.4 s: shown
  Take();
  EXPECT_TRUE(manager.OnInput(click));
  EXPECT_EQ(Take(), (Log{"m:down 1,1"}));
  queue.RenderAll();
  EXPECT_EQ(Take(), (Log{"main:render", "m:render"}));

  modal->RequestClose();
  EXPECT_TRUE(manager.OnInput(click));
  Frame(0.4f);  // closed at the end of this frame...
  EXPECT_EQ(manager.ModalWindows().size(), 1u);
  Take();
  // The zero step shows that no more time is needed. The closed window's widgets are updated once
  // more, then the notice goes out.
  Frame(0.0f);  // ...deleted in the next, with the closing notice
  EXPECT_TRUE(manager.ModalWindows().empty());
  EXPECT_EQ(Take(), (Log{"m:update top", "main:update", "cmd 3/0/0"}));
  EXPECT_EQ(g_destroyed["m"], 1);
  Frame();
  // With the modal window gone, the main window's widgets are updated as top again.
  EXPECT_EQ(Take(), (Log{"main:update top"}));

  // Without fades a window is shown at the end of its first frame; at
  // shutdown modal windows go without a notice.
  g_GuiEffects.WindowFades = false;
  auto quick = std::make_unique<CWidgetModalWnd>();
  quick->sink = &sink;
  quick->AddWidget(std::make_unique<Probe>("q"));
  manager.PushModal(std::move(quick));
  Frame(0.0f);
  Take();
  manager.OnInput(click);
  EXPECT_EQ(Take(), (Log{"q:down 1,1"}));
  // The flag is global and would carry over into later tests.
  g_GuiEffects.WindowFades = true;
  manager.DestroyAll();
  // The window has a sink, so an empty log shows that no closing notice was sent.
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(g_destroyed["q"], 1);
  EXPECT_EQ(g_destroyed["main"], 1);
}

// A modal window closed from its own widget's press, whose sink opens the
// next window from inside the closing notice: the closed one goes, the new
// one stays on top.
TEST_F(WidgetTest, AClosingNoticeMayOpenTheNextModalWindow) {
  g_GuiEffects.WindowFades = false;
  struct Opener : CGUICommandSink {
    CWidgetManager* manager = nullptr;
    CWidgetModalWnd* opened = nullptr;
    void OnCommand(int, int, int event, CWidgetWnd*) override {
      // The check on opened limits this to one window, whatever notices follow.
      if (event != EVT_CLOSED || opened) return;
      auto next = std::make_unique<CWidgetModalWnd>();
      next->AddWidget(std::make_unique<Probe>("next"));
      opened = next.get();
      // The list of modal windows grows while the closed one is being removed. Taking off the last
      // entry after the notice would delete the new window instead of the closed one.
      manager->PushModal(std::move(next));
    }
  } opener;
  opener.manager = &manager;
  auto first = std::make_unique<CWidgetModalWnd>();
  first->sink = &opener;
  CWidgetModalWnd* shown = first.get();
  auto button = std::make_unique<Probe>("ok");
  // The window owns the button, so the captured pointer is valid whenever the button can be
  // pressed.
  button->on = [shown](const std::string& what) {
    if (what.rfind("down", 0) == 0) shown->RequestClose();
  };
  first->AddWidget(std::move(button));
  manager.PushModal(std::move(first));
  Frame(0.0f);  // shown
  manager.OnInput(Ev(INPUT_MBUTTONDOWN, QUARN_LBUTTON, 0, 1, 1));
  Frame(0.0f);  // closed
  Frame(0.0f);  // deleted, and the next one opened
  // ASSERT stops the test here on a wrong count, since back() on an empty list is undefined.
  ASSERT_EQ(manager.ModalWindows().size(), 1u);
  EXPECT_EQ(manager.ModalWindows().back().get(), opener.opened);
  EXPECT_EQ(g_destroyed["ok"], 1);
  EXPECT_EQ(g_destroyed.count("next"), 0u);
  g_GuiEffects.WindowFades = true;
}

}  // namespace

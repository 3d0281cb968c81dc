// Shared set-up of the game screen tests: a fake engine, and the resource
// cache, render queue and widget manager a screen runs in, each wired in as
// the global the screens use. Frames run the widget manager at 64 per
// second; input goes to it as the host would send it.
//
//   class MyScreenTest : public ScreenTest {
//     CMyWidget* Widget() { return ScreenWidget<CMyWidget>(); }
//   };
//
// What it does NOT do: no sound manager, settings or window-file reader;
// fixtures that need them wire them up (and clear them) themselves.
#pragma once

#include <gtest/gtest.h>

#include "framework/resource_manager.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/support/fake_quarn.h"

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;

  void SetUp() override {
    g_ResourceManager = &rm;
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
  }
  void TearDown() override {
    manager.DestroyAll();
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    g_ResourceManager = nullptr;
  }
  // The main window's widget of kind W (found by W::kId), or null.
  template <class W>
  W* ScreenWidget() {
    CWidgetMainWnd* wnd = manager.GetMainWindow();
    return wnd ? dynamic_cast<W*>(wnd->FindWidget(W::kId)) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) manager.Update(kDt);
  }
  void Send(int type, int key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    manager.OnInput(e);
  }

  FakeQuarnScope fq;
  CResourceManager rm;
  CRenderQueue queue;
  CWidgetManager manager;
};

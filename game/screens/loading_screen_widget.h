// CLoadingScreenWidget: the full-screen widget of the loading screen. It owns
// the preload list and the loading dialog ("graph\loading\loading.xml", a
// picture set: element 20 the bar's frame, 22 the bar, 21 the prompt).
//
//   auto w = std::make_unique<CLoadingScreenWidget>();  // joins the manager's main window
//   if (w->Init()) wnd->AddWidget(std::move(w));  // else it goes with w
//
// Each update loads one entry of the list and moves the bar to done / total
// weight; the update after the last entry finishes: the bar and its frame
// fade out, the prompt blinks. A click (any button) after that notifies the
// window (Notify(100, 1)) 0.1 s later; clicks before the end do nothing.
// It draws nothing itself: the dialog draws itself.
#pragma once

#include <memory>

#include "game/screens/preload_list.h"
#include "gui/widgets/widget.h"

class CPicturesSet;

class CLoadingScreenWidget : public CWidget {
 public:
  static constexpr int kId = 100;
  static constexpr int kBar = 22;
  static constexpr int kBarFrame = 20;
  static constexpr int kPrompt = 21;

  CLoadingScreenWidget();
  ~CLoadingScreenWidget() override;

  // Fonts, volumes and the menu music; the dialog; the preload list.
  bool Init();

  void OnMouseDown(double x, double y) override;
  void OnRightMouseDown(double x, double y) override { OnMouseDown(x, y); }
  void OnDoubleClick(double x, double y) override { OnMouseDown(x, y); }
  void Update(float dt, bool isTop) override;
  void Render() override {}

  bool finished = false;
  double clickCountdown = 0;  // seconds
  double progress = 0;        // 0..1
  int totalWeight = 1;
  int doneWeight = 0;
  CPreloadList list;
  std::unique_ptr<CPicturesSet> dialog;  // goes with the widget

 private:
  void Finish();
};

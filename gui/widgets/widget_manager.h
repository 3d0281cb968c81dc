// CWidgetManager: owns the widget windows and routes the frame to them. There
// is one main window at a time (the logo, the loading or the game screen),
// with an optional stack of modal windows above it.
//
// The frame callback drives it:
//   g_WidgetManager->OnInput(event);      // each event the hot keys left
//   g_WidgetManager->Update(dt);
//   ... the application, cursor and sound updates ...
//   g_WidgetManager->DeleteClosedModal();
//   g_WidgetManager->DeleteRetiredWindows();
//   g_WidgetManager->UpdateModalFlags();
// A screen opens with LoadMainWindow (or CreateMainWindow + its own loading).
// The window it replaces is retired, not deleted: it stays alive, and silent,
// until DeleteRetiredWindows at the end of the frame, so a widget whose
// handler opened the new screen returns into a living window.
//
// The window transition is inert: nothing starts one (LoadMainWindow never
// reports one), so its branches only refuse input and drawing while running.
#pragma once

#include <memory>
#include <vector>

#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_modal_wnd.h"

class CGUICommandSink;
struct InputEvent;

class CWidgetManager : public CRenderable {
 public:
  CWidgetManager() = default;
  ~CWidgetManager() override;
  CWidgetManager(const CWidgetManager&) = delete;
  CWidgetManager& operator=(const CWidgetManager&) = delete;

  void RenderItem(int z, void* object) override;
  virtual void ClearTransition();
  virtual void Reserved() {}

  // Retires the main window and loads a new one; the sink is set only when
  // the file loaded. *transition is always false.
  bool LoadMainWindow(const char* file_name, CGUICommandSink* sink, bool* transition);
  // Retires the main window and makes a new, empty one.
  CWidgetMainWnd* CreateMainWindow();
  void RetireMainWindow();
  CWidgetMainWnd* GetMainWindow() const { return main_.get(); }

  // The top modal window gets the event unless it is fading; else the main
  // window. False when nothing took it.
  bool OnInput(const InputEvent& event);
  void Update(float dt);
  void DeleteClosedModal();
  void DeleteRetiredWindows();
  void UpdateModalFlags();
  // After a change of video mode.
  void Relayout();
  // Shutdown: modal windows (sinks cleared, no command sent), retired windows,
  // then the main window with everything in it.
  void DestroyAll();

  // Adopts a modal window as the new top one.
  void PushModal(std::unique_ptr<CWidgetModalWnd> window);
  const std::vector<std::unique_ptr<CWidgetModalWnd>>& ModalWindows() const { return modal_; }

  bool BeginTransition();
  bool TransitionRunning() const { return transition_running_; }

 private:
  bool transition_armed_ = false;
  bool transition_running_ = false;
  double transition_timer_ = 0;
  std::unique_ptr<CWidgetMainWnd> main_;
  std::vector<std::unique_ptr<CWidgetModalWnd>> modal_;  // bottom first
  std::vector<std::unique_ptr<CWidgetMainWnd>> retired_;  // deleted at the end of the frame
};

// Set by RunGame before any window opens, deleted and cleared at its shutdown; null outside a run.
extern CWidgetManager* g_WidgetManager;

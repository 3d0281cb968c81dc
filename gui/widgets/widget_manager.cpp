// The widget manager: main windows made and retired, modal windows stacked, input and frames routed, transitions.
#include "gui/widgets/widget_manager.h"

#include "engine/quarn.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_modal_wnd.h"

CWidgetManager* g_WidgetManager = nullptr;

CWidgetManager::~CWidgetManager() {
  // Nothing may outlive its manager: a closed top window, the other modal
  // windows bottom first, the retired windows oldest first, the main window
  // (emptied while it is still the main window).
  if (!modal_.empty() && modal_.back()->closed) {
    modal_.back().reset();
    modal_.pop_back();
  }
  for (std::unique_ptr<CWidgetModalWnd>& m : modal_) m.reset();
  modal_.clear();
  for (std::unique_ptr<CWidgetMainWnd>& w : retired_) w.reset();
  retired_.clear();
  if (main_) main_->Clear();
  main_.reset();
  transition_running_ = false;
}

void CWidgetManager::RenderItem(int, void*) {
  if (transition_running_ && transition_armed_) {
    transition_armed_ = false;
    transition_timer_ = 0;
  }
}

void CWidgetManager::ClearTransition() { transition_running_ = false; }

bool CWidgetManager::BeginTransition() {
  transition_armed_ = true;
  transition_running_ = false;
  return false;
}

bool CWidgetManager::LoadMainWindow(const char* file_name, CGUICommandSink* sink, bool* transition) {
  transition_running_ = false;
  if (transition) *transition = false;
  CWidgetMainWnd* wnd = CreateMainWindow();
  if (!wnd->LoadFromFile(file_name)) return false;
  wnd->sink = sink;
  return true;
}

CWidgetMainWnd* CWidgetManager::CreateMainWindow() {
  RetireMainWindow();
  main_ = std::make_unique<CWidgetMainWnd>();
  return main_.get();
}

void CWidgetManager::RetireMainWindow() {
  if (main_) retired_.push_back(std::move(main_));  // leaves main_ null
}

bool CWidgetManager::OnInput(const InputEvent& event) {
  if (transition_running_) return false;
  if (!modal_.empty()) {
    CWidgetModalWnd* top = modal_.back().get();
    if (top->TakesInput()) top->DispatchInput(event);
    return true;  // swallowed while the top window fades
  }
  if (!main_) return false;
  main_->DispatchInput(event);
  return true;
}

void CWidgetManager::Update(float dt) {
  if (transition_running_) {
    if (!transition_armed_) {
      transition_timer_ += dt;
      const double morph = main_ ? main_->morphTime : 0.5;
      if (transition_timer_ >= morph) transition_running_ = false;
    }
    return;
  }
  // A handler may open or close modal windows: index and length re-read.
  for (size_t i = 0; i < modal_.size(); ++i) modal_[i]->Update(dt, i + 1 == modal_.size());
  if (main_) main_->UpdateWidgets(dt, modal_.empty());
}

void CWidgetManager::DeleteClosedModal() {
  if (modal_.empty() || !modal_.back()->closed) return;
  // Off the stack before the notice: the sink may open or close others.
  std::unique_ptr<CWidgetModalWnd> top = std::move(modal_.back());
  modal_.pop_back();
  top->Notify(0, EVT_CLOSED);
}

void CWidgetManager::DeleteRetiredWindows() {
  // Deleting a window may run widget destructors that retire yet another:
  // each leaves the list before it is deleted.
  while (!retired_.empty()) {
    std::unique_ptr<CWidgetMainWnd> w = std::move(retired_.back());
    retired_.pop_back();
  }
}

void CWidgetManager::UpdateModalFlags() {
  for (const std::unique_ptr<CWidgetModalWnd>& m : modal_) m->UpdateFlags();
}

void CWidgetManager::Relayout() {
  for (const std::unique_ptr<CWidgetModalWnd>& m : modal_) m->LayoutWidgets();
  if (main_) main_->LayoutWidgets();
}

void CWidgetManager::DestroyAll() {
  for (int n = 0; n < 100 && !modal_.empty(); ++n) {
    std::unique_ptr<CWidgetModalWnd> m = std::move(modal_.back());
    modal_.pop_back();
    m->sink = nullptr;
  }
  DeleteRetiredWindows();
  if (main_) {
    // Emptied while it is still the main window, deleted once it no longer is.
    main_->Clear();
    std::unique_ptr<CWidgetMainWnd> w = std::move(main_);
  }
}

void CWidgetManager::PushModal(std::unique_ptr<CWidgetModalWnd> window) {
  if (!window) return;
  window->LayoutWidgets();
  modal_.push_back(std::move(window));
}

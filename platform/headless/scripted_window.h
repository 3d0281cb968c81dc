// A window for tests: plays the events a test pushes, keeps a keyboard state
// the test (or the pushed key events) set, and records what the engine asked
// of it: message boxes, cursor warps, captures, titles, opened addresses.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

class ScriptedWindow final : public IWindow {
 public:
  struct Box {
    std::string caption, text;
    MessageBoxIcon icon;
  };

  bool Create(const WindowDesc& desc) override;
  void Destroy() override { exists_ = false; ++destroy_count; }
  bool Exists() const override { return exists_; }
  void SetTitle(const std::string& utf8) override { title = utf8; }
  void SetIcon(const std::uint32_t*, int, int) override { ++icon_sets; }
  bool SetWindowed(int width, int height) override;
  bool SetFullscreen(const DisplayMode& mode) override;
  bool IsFullscreen() const override { return fullscreen; }
  void ClientSize(int* width, int* height) const override {
    *width = client_width;
    *height = client_height;
  }

  bool PollEvent(WindowEvent* event) override;
  void GetKeyboardState(std::uint8_t state[256]) override;
  void GetCursorPos(int* x, int* y) override {
    *x = cursor_x;
    *y = cursor_y;
  }
  bool CursorInClient() override { return cursor_in_client; }
  void WarpCursor(int x, int y) override;
  void SetCapture(bool captured) override { capture_calls.push_back(captured); capture = captured; }
  void ShowCursor(bool shown) override { cursor_shown = shown; }
  void MessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon) override {
    boxes.push_back({caption, text, icon});
  }
  bool OpenUrl(const std::string& url) override {
    opened_urls.push_back(url);
    return true;
  }
  PowerInfo GetPowerInfo() override { return power; }
  DisplayMode GetDesktopMode() override { return desktop; }

  // --- scripting ---
  void Push(const WindowEvent& e) { queue.push_back(e); }
  void PushKey(int vk, bool down, bool repeat = false);
  void PushMouse(WindowEventType type, int x, int y, int button = 0);
  // Sets a key as held (0x80) without queuing an event.
  void HoldKey(int vk, bool held);
  void SetToggle(int vk, bool on);
  // Called when the event queue runs dry, before PollEvent reports "none".
  std::function<void(ScriptedWindow&)> on_empty;

  std::deque<WindowEvent> queue;
  std::array<std::uint8_t, 256> keys{};
  int cursor_x = 0, cursor_y = 0;
  bool cursor_in_client = true;
  bool cursor_shown = true;
  bool capture = false;
  std::vector<bool> capture_calls;
  std::vector<std::pair<int, int>> warps;
  std::vector<Box> boxes;
  std::vector<std::string> opened_urls;
  std::string title;
  int icon_sets = 0;
  int destroy_count = 0;
  int create_count = 0;
  bool fail_create = false;
  bool fullscreen = false;
  int depth_bits = 0;  // as the window was created with
  int client_width = 0, client_height = 0;
  DisplayMode desktop{1920, 1080, 60};
  PowerInfo power{};

 private:
  bool exists_ = false;
};

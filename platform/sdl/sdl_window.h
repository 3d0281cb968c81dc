// The SDL2 window backend. Internal to platform/sdl/: the GL device reaches
// the SDL window through it.
#pragma once

#include "platform/sdl/url_launcher.h"
#include "platform/window.h"

// A forward declaration is enough for the pointers below and keeps SDL's headers out of files that
// include this one.
struct SDL_Window;

class SdlWindow final : public IWindow {
 public:
  SdlWindow();
  ~SdlWindow() override;

  bool Create(const WindowDesc& desc) override;
  void Destroy() override;
  bool Exists() const override { return window_ != nullptr; }
  void SetTitle(const std::string& utf8) override;
  void SetIcon(const std::uint32_t* argb, int width, int height) override;
  bool SetWindowed(int width, int height) override;
  bool SetFullscreen(const DisplayMode& mode) override;
  bool IsFullscreen() const override;
  void ClientSize(int* width, int* height) const override;
  bool PollEvent(WindowEvent* event) override;
  void GetKeyboardState(std::uint8_t state[256]) override;
  void GetCursorPos(int* x, int* y) override;
  bool CursorInClient() override;
  void WarpCursor(int x, int y) override;
  void SetCapture(bool captured) override;
  void ShowCursor(bool shown) override;
  void MessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon) override;
  bool OpenUrl(const std::string& url) override;
  PowerInfo GetPowerInfo() override;
  DisplayMode GetDesktopMode() override;

  // Lends the window without giving up ownership. It is null before Create succeeds, and the
  // pointer must be fetched again after Create or Destroy.
  SDL_Window* sdl_window() const { return window_; }

 private:
  // Owned here; null means no window exists, which most methods test before calling SDL.
  SDL_Window* window_ = nullptr;
  bool video_ok_ = false;
  bool cursor_shown_ = true;
  UrlLauncher url_launcher_;
  // Shared by all instances, so a second SdlWindow does not load the library again after a
  // successful load.
  static inline bool gl_loaded_ = false;
};

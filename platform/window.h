// IWindow: the one game window and the events it produces, already in the
// engine's terms.
//
// Keys are Win32 virtual-key codes (13 Enter, 27 Escape, 'A'..'Z', 0x70 F1...),
// because the game compares against those numbers. A key the backend cannot
// map arrives as 0. Mouse buttons are 1 left, 2 right, 4 middle. Coordinates
// are client (back-buffer) pixels. The maximise request of the window system
// (title-bar double click, maximise button) arrives as CaptionDoubleClick and
// never maximises the window.
//
// Backends: SdlWindow (platform/sdl/) and ScriptedWindow (platform/headless/),
// which plays event lists written by a test and records what the engine asked
// of it (message boxes, cursor warps, captures).
//
// What it does NOT do: no drawing (IGraphicsDevice), no frame pacing (the
// engine), no text layout. Key-to-character translation is KeyToChar in
// platform/keymap.h, shared by every backend.
#pragma once

#include <cstdint>
#include <string>

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refresh = 0;  // Hz, 0 when unknown
  bool operator==(const DisplayMode&) const = default;
};

enum class WindowEventType {
  None,
  KeyDown,           // key, repeat
  KeyUp,             // key
  MouseMove,         // x, y
  ButtonDown,        // key = button, x, y
  ButtonUp,          // key = button, x, y
  ButtonDoubleClick, // key = button, x, y: the second press of a double click
  Wheel,             // wheel notches (positive away from the user), x, y
  Activate,          // active: focused and not minimised
  CloseRequest,      // the user asked to close the window (close button, window manager)
  CaptionDoubleClick,
  Paint,             // the window needs redrawing
  Quit,              // the process was asked to end (SIGINT, SIGTERM, session end)
};

struct WindowEvent {
  WindowEventType type = WindowEventType::None;
  int key = 0;
  bool repeat = false;
  bool active = false;
  int x = 0, y = 0;
  int wheel = 0;
};

struct WindowDesc {
  std::string title;  // UTF-8
  int width = 800;    // client size in window mode; the display mode in full screen
  int height = 600;
  bool fullscreen = false;
  // The depth bits of the window's own GL framebuffer (0: none), which a
  // device drawing straight into it needs where it draws with depth.
  int depth_bits = 16;
};

enum class MessageBoxIcon { Error, Warning, Information };

struct PowerInfo {
  bool known = false;    // the system could tell
  bool on_mains = false;
  int battery_percent = -1;  // -1 when no battery or unknown
};

class IWindow {
 public:
  virtual ~IWindow() = default;

  virtual bool Create(const WindowDesc& desc) = 0;
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;
  virtual void SetTitle(const std::string& utf8) = 0;
  // Icon pixels: ARGB rows, top first.
  virtual void SetIcon(const std::uint32_t* argb, int width, int height) = 0;
  // Switches to a window of this client size, centred on the desktop.
  virtual bool SetWindowed(int width, int height) = 0;
  // Switches to full screen in exactly this display mode.
  virtual bool SetFullscreen(const DisplayMode& mode) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void ClientSize(int* width, int* height) const = 0;

  // Takes the next pending event; false when none is left.
  virtual bool PollEvent(WindowEvent* event) = 0;

  // 256 bytes indexed by virtual key: 0x80 down now, 0x01 toggled on.
  virtual void GetKeyboardState(std::uint8_t state[256]) = 0;

  // The cursor, in client pixels (may lie outside the client area).
  virtual void GetCursorPos(int* x, int* y) = 0;
  // True when the cursor is over the client area and no other window covers it.
  virtual bool CursorInClient() = 0;
  virtual void WarpCursor(int x, int y) = 0;
  virtual void SetCapture(bool captured) = 0;
  virtual void ShowCursor(bool shown) = 0;

  // Blocks until dismissed; when nothing can show a box the text goes to
  // standard error instead and the call returns at once.
  virtual void MessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon) = 0;
  // Opens an http or https address with the desktop's handler; false otherwise.
  virtual bool OpenUrl(const std::string& url) = 0;

  virtual PowerInfo GetPowerInfo() = 0;
  virtual DisplayMode GetDesktopMode() = 0;
};

// The SDL window: its events turned into the game's, the display modes, message boxes and the cursor.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/keymap.h"
#include "platform/sdl/sdl_keymap.h"

SdlWindow::SdlWindow() {
  // The engine asks before it lets the window close, so closing the last
  // window must not turn into a quit by itself.
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
  // Hints are set before the video subsystem starts, because SDL may read them during
  // initialisation.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
  // The click that gives the window focus also arrives as an ordinary button event.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A failure is remembered rather than thrown: Create then returns false, MessageBox writes to
  // standard error and GetDesktopMode gives its fallback.
  video_ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!video_ok_) std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
  // Load the GL library once for the process, so that destroying and
  // recreating the window (or a device reset) never unloads the driver.
  if (video_ok_ && !gl_loaded_) gl_loaded_ = SDL_GL_LoadLibrary(nullptr) == 0;
}

SdlWindow::~SdlWindow() {
  // The video subsystem and the GL library stay loaded until the process
  // ends: unloading the driver early would leave its own leftovers in leak
  // reports without a library name to suppress them by.
  Destroy();
}

// Replaces an existing window, so a pointer taken earlier from sdl_window() is dead after this
// call. If creation fails the old window is already gone and Exists() is false.
bool SdlWindow::Create(const WindowDesc& desc) {
  if (!video_ok_) return false;
  if (window_) Destroy();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  // SDL reads the GL attributes while creating the window, so they must all be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // 8-bit colour, as the device's back buffer has, and depth only where it
  // is drawn with: the device draws straight into a framebuffer of that
  // format.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depth_bits);
  window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                             desc.height, flags);
  if (!window_) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

// Clearing the pointer makes a second call harmless; the destructor relies on this when the window
// was destroyed earlier.
void SdlWindow::Destroy() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlWindow::SetTitle(const std::string& utf8) {
  if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
}

void SdlWindow::SetIcon(const std::uint32_t* argb, int width, int height) {
  if (!window_ || !argb || width <= 0 || height <= 0) return;
  // The surface borrows the caller's pixels, which must stay valid until it is freed below. The
  // row pitch is in bytes: an icon 32 pixels wide has 128 bytes a row.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

bool SdlWindow::SetWindowed(int width, int height) {
  if (!window_) return false;
  // Full screen is left first; if that fails, the size and position are not touched.
  if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  return true;
}

bool SdlWindow::SetFullscreen(const DisplayMode& mode) {
  if (!window_) return false;
  SDL_DisplayMode want{};
  want.w = mode.width;
  want.h = mode.height;
  want.refresh_rate = mode.refresh;
  SDL_DisplayMode got{};
  // A negative index means SDL could not tell which display holds the window, and display 0 is
  // used instead.
  int display = SDL_GetWindowDisplayIndex(window_);
  if (!SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got)) return false;
  // SDL may offer a larger mode than the one asked for: a request for 1000x700 can come back as
  // 1024x768, which is refused here. The refresh rate is not compared, so it may differ from the
  // request.
  if (got.w != mode.width || got.h != mode.height) return false;
  if (SDL_SetWindowDisplayMode(window_, &got) != 0) return false;
  SDL_SetWindowSize(window_, mode.width, mode.height);
  return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlWindow::IsFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
}

void SdlWindow::ClientSize(int* width, int* height) const {
  *width = *height = 0;
  // Without a window both sizes stay 0. The pointers are written unconditionally, so neither may
  // be null.
  if (window_) SDL_GetWindowSize(window_, width, height);
}

// Takes events off SDL's queue until one translates. Each continue below drops the current event
// and goes on to the next, so false means the queue ran dry, and *out is then left unchanged.
bool SdlWindow::PollEvent(WindowEvent* out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.type = WindowEventType::Quit;
        break;
      case SDL_WINDOWEVENT:
        // Drops events for other windows, including ones still queued for a window that has since
        // been destroyed.
        if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) continue;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: ev.type = WindowEventType::CloseRequest; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.type = WindowEventType::Activate;
            // Focus gained while minimised does not count as active; the RESTORED case reports
            // activation once the window is back with input focus.
            ev.active = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          // Minimising can raise both events, so the game may receive two inactive Activate events
          // in a row.
          case SDL_WINDOWEVENT_MINIMIZED:
            ev.type = WindowEventType::Activate;
            ev.active = false;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            ev.type = WindowEventType::Activate;
            ev.active = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
            break;
          case SDL_WINDOWEVENT_MAXIMIZED:
            // The title-bar double click: the game switches to full screen
            // itself and the window keeps its size.
            SDL_RestoreWindow(window_);
            ev.type = WindowEventType::CaptionDoubleClick;
            break;
          case SDL_WINDOWEVENT_EXPOSED: ev.type = WindowEventType::Paint; break;
          default: continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
        ev.key = SdlKeyToVk(e.key.keysym.sym);
        ev.repeat = e.key.repeat != 0;
        break;
      case SDL_MOUSEMOTION:
        ev.type = WindowEventType::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The codes are distinct bits: 1 for left, 2 for right and 4 for middle. Other buttons are
        // dropped.
        int button = 0;
        if (e.button.button == SDL_BUTTON_LEFT) button = 1;
        else if (e.button.button == SDL_BUTTON_RIGHT) button = 2;
        else if (e.button.button == SDL_BUTTON_MIDDLE) button = 4;
        else continue;
        ev.key = button;
        ev.x = e.button.x;
        ev.y = e.button.y;
        // SDL counts the clicks of a quick run, and the even ones become double clicks: presses
        // counted 1, 2, 3, 4 arrive as down, double, down, double. A double click replaces its
        // ButtonDown, so a handler must treat it as a press too.
        if (e.type == SDL_MOUSEBUTTONUP) ev.type = WindowEventType::ButtonUp;
        else if (e.button.clicks >= 2 && e.button.clicks % 2 == 0) ev.type = WindowEventType::ButtonDoubleClick;
        else ev.type = WindowEventType::ButtonDown;
        break;
      }
      case SDL_MOUSEWHEEL: {
        int notches = e.wheel.y;
        // A flipped wheel reports the opposite sign, so -2 becomes 2 here and the game sees one
        // direction convention.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // A purely horizontal scroll has no vertical notches and is dropped.
        if (notches == 0) continue;
        ev.type = WindowEventType::Wheel;
        ev.wheel = notches;
        // The position is the mouse state SDL holds now, not one stored with the wheel event.
        SDL_GetMouseState(&ev.x, &ev.y);
        break;
      }
      default:
        continue;
    }
    *out = ev;
    return true;
  }
  return false;
}

// Fills the table with 0x80 for a key that is down and 0x01 for a lock that is on. The two are
// combined by OR, so Caps Lock held down while on reads 0x81.
void SdlWindow::GetKeyboardState(std::uint8_t state[256]) {
  std::memset(state, 0, 256);
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!keys[sc]) continue;
    // Goes from physical key to key code through the current layout, so the table agrees with the
    // codes PollEvent reports. Unmapped keys give 0 and are skipped.
    int v = SdlKeyToVk(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)));
    if (v > 0 && v < 256) state[v] |= 0x80;
    // SdlKeyToVk merges left and right modifiers, so the sided entries are set from the scancode,
    // in addition to the shared one.
    switch (sc) {
      case SDL_SCANCODE_LSHIFT: state[vk::LSHIFT] |= 0x80; break;
      case SDL_SCANCODE_RSHIFT: state[vk::RSHIFT] |= 0x80; break;
      case SDL_SCANCODE_LCTRL: state[vk::LCONTROL] |= 0x80; break;
      case SDL_SCANCODE_RCTRL: state[vk::RCONTROL] |= 0x80; break;
      case SDL_SCANCODE_LALT: state[vk::LMENU] |= 0x80; break;
      case SDL_SCANCODE_RALT: state[vk::RMENU] |= 0x80; break;
      default: break;
    }
  }
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_CAPS) state[vk::CAPITAL] |= 0x01;
  if (mod & KMOD_NUM) state[vk::NUMLOCK] |= 0x01;
  if (mod & KMOD_SCROLL) state[vk::SCROLL] |= 0x01;
}

// Works outside the window too: with the window at 100, 50 and the cursor at 90, 60 the result is
// -10, 10. Without a window the result is in desktop coordinates.
void SdlWindow::GetCursorPos(int* x, int* y) {
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  if (window_) SDL_GetWindowPosition(window_, &wx, &wy);
  *x = gx - wx;
  *y = gy - wy;
}

bool SdlWindow::CursorInClient() {
  // Mouse focus is checked as well as the bounds, so a cursor over another window covering this
  // one does not count.
  if (!window_ || SDL_GetMouseFocus() != window_) return false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetMouseState(&x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // The far edges are exclusive: a window 800 wide accepts x from 0 to 799.
  return x >= 0 && y >= 0 && x < w && y < h;
}

void SdlWindow::WarpCursor(int x, int y) {
  if (window_) SDL_WarpMouseInWindow(window_, x, y);
}

void SdlWindow::SetCapture(bool captured) { SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::ShowCursor(bool shown) {
  // Repeated requests stop here; cursor_shown_ starts true, matching SDL's initially visible
  // cursor.
  if (shown == cursor_shown_) return;
  cursor_shown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::MessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // The offscreen and dummy drivers have no screen to show a box on, so the text goes to standard
  // error, as it does when SDL fails to show the box.
  bool can_show = video_ok_ && driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
  if (can_show && SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0) return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool SdlWindow::OpenUrl(const std::string& url) { return url_launcher_.Open(url); }

PowerInfo SdlWindow::GetPowerInfo() {
  PowerInfo info;
  int secs = -1, pct = -1;
  switch (SDL_GetPowerInfo(&secs, &pct)) {
    case SDL_POWERSTATE_ON_BATTERY:
      info.known = true;
      // SDL leaves the percentage at -1 when it cannot determine it, so battery_percent can be -1
      // even though known is true.
      info.battery_percent = pct;
      break;
    case SDL_POWERSTATE_NO_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
      info.known = true;
      info.on_mains = true;
      info.battery_percent = pct;
      break;
    // An unknown state or an error keeps the defaults of PowerInfo.
    default:
      break;
  }
  return info;
}

DisplayMode SdlWindow::GetDesktopMode() {
  SDL_DisplayMode m{};
  // Asks about display 0, whichever display the window is on. The fallback has a refresh rate of
  // 0.
  if (!video_ok_ || SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode{1024, 768, 0};
  return DisplayMode{m.w, m.h, m.refresh_rate};
}

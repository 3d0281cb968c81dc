// System_Initiate, the main loop and its frame pacing, the window's events,
// focus, power status, shutdown, the fall-back report and the splash.
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>

#include "engine/frame_pacing.h"
#include "engine/program_icon.h"
#include "engine/quarn_impl.h"
#include "engine/splash_picture.h"
#include "platform/keymap.h"
#include "platform/platform.h"

// Brings the engine up, runs its main loop and takes it down again. System_Initiate opens the
// window, graphics device and sound in that order, then may play the splash through the same loop
// the game uses. System_Start drains window events into the input queue, decides whether a frame
// is due, advances the timers and calls the game's callbacks. Closing the window only posts a quit
// flag that ends the loop; System_Finish releases the device and the window afterwards. The
// window, the active flag and the callbacks are shared by all these steps, so System_Initiate must
// succeed before System_Start.
bool Quarn_Impl::System_Initiate() {
  platform = quarn_wired_platform;
  if (!platform.window || !platform.clock || !platform.graphics) {
    // One missing service replaces all three, so wired and own services are never mixed.
    // owned_platform keeps the objects alive and is reused by a later call; platform only borrows
    // the pointers.
    if (!owned_platform) owned_platform = std::make_unique<PlatformServices>(CreateSdlPlatform());
    platform.clock = owned_platform->clock.get();
    platform.window = owned_platform->window.get();
    platform.graphics = owned_platform->graphics.get();
  }
  // Cleared here and not in System_Start, so that closing the window during the splash also ends
  // the game's own loop before its first frame, unless a host window is used.
  quit_posted = false;

  // 1. Start-up lines.
  LogLine("Quarn Started..\n");
  // High part and low byte, both in hex: 0x180 would print as 1.80.
  System_Log("Quarn version: %X.%X", QUARN_VERSION >> 8, QUARN_VERSION & 0xFF);
  LocalTime lt = platform.clock->Now();
  System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", lt.day, lt.month, lt.year, lt.hour, lt.minute, lt.second);
  System_Log("Application: %s", title.c_str());
  struct utsname un {};
  if (uname(&un) == 0) System_Log("OS: %s %s", un.sysname, un.release);
  struct sysinfo si {};
  if (sysinfo(&si) == 0) {
    unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    System_Log("Memory: %lluK total, %lluK free\n", si.totalram * unit / 1024, si.freeram * unit / 1024);
  }

  // 2. Remember what was asked.
  const bool asked_windowed = windowed;

  // 5. A host window forces window mode.
  if (parent_window) windowed = true;

  // 3, 4, 6. The window.
  WindowDesc desc;
  desc.title = title;
  desc.width = screen_width;
  desc.height = screen_height;
  desc.fullscreen = !windowed;
  desc.depth_bits = ScreenHasDepth() ? 16 : 0;
  if (!platform.window->Create(desc)) {
    _SetError("Can't create window");
    return false;
  }
  // Set only after Create succeeded, so System_Finish destroys only a window that was made.
  window = platform.window;
  display_hz = window->GetDesktopMode().refresh;
  if (icon) window->SetIcon(kProgramIcon, kProgramIconSize, kProgramIconSize);

  // 7.
  Random_Seed(0);
  _PowerOpen();
  _InputStart();

  // 8, 9. The device; full screen falls back to a window until one is made.
  while (!_GfxInit()) {
    // A failure in window mode is final. A failure in full screen switches to window mode and
    // tries once more.
    if (windowed) {
      System_Finish();
      return false;
    }
    windowed = true;
    window->SetWindowed(screen_width, screen_height);
  }

  // 10. Tell the player about a fall-back from full screen.
  if (windowed && !asked_windowed) {
    IEngineHost& host = Host();
    if (host.SettingsWantFullscreen() || !host.ProfilesFileExists()) {
      AskForGameMode(false);
      host.SaveSettings();
      System_ReportWindowedFallback();
    }
  }

  // 11.
  if (!_SoundOpen()) {
    // _SoundOpen fails only when use_sound is on and no library is loaded; the window and device
    // already made must then be released.
    System_Finish();
    return false;
  }

  // 12.
  LogLine("Init done.\n");
  time = 0;
  // Read after the slow start-up work, so that work does not count towards the first frame's time.
  t0 = t0_fps = platform.clock->Milliseconds();
  cfps = 0;
  dt = 0;
  fps = 0;

  // 13. The splash runs as a loop of its own with the game's callbacks put aside.
  if (splash) {
    platform.clock->Sleep(200);
    QuarnCallback frame = on_frame, render = on_render;
    QWindowHandle parent = parent_window;
    // With a host window set, System_Start would return after one frame and poll no events; the
    // splash needs the full loop.
    parent_window = nullptr;
    on_frame = [] { return quarn_instance->_SplashFrame(); };
    on_render = nullptr;
    if (_SplashSetup()) System_Start();
    _SplashRelease();
    parent_window = parent;
    on_frame = frame;
    on_render = render;
  }
  return true;
}

// Blocks until on_frame returns true or a quit is posted, or for one frame under a host window.
// False means only that a precondition failed; an ordinary quit returns true.
bool Quarn_Impl::System_Start() {
  if (!window) {
    _SetError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!on_frame) {
    _SetError("System_Start: No frame function defined");
    return false;
  }
  active = true;
  IClock& clock = *platform.clock;
  // The log says when the loop is running and, at its end, how many frames
  // it ran: a watcher (a player reading the log, a start test) knows the
  // game did more than start.
  unsigned frames = 0;

  for (;;) {
    // 1. Every pending event before a frame.
    if (!parent_window) {
      WindowEvent ev;
      // One event per pass, then back to the top, so no frame runs while events are waiting. The
      // second quit test catches a quit posted outside event handling, such as during the splash.
      if (window->PollEvent(&ev)) {
        HandleWindowEvent(ev);
        if (quit_posted) break;
        continue;
      }
      if (quit_posted) break;
    }

    // 2.
    _TrackMouseOver();

    // 3.
    if (!active && !run_while_inactive) {
      // t0 stays put while inactive, so the first dt after the pause covers all of it.
      clock.Sleep(1);
      continue;
    }

    // 4, 5.
    std::uint32_t now;
    // Waits for the millisecond clock to move, so dt is at least 1 from here on.
    do {
      now = clock.Milliseconds();
      dt = now - t0;
    } while (dt < 1);
    PaceStep step = DecidePace(dt, fixed_delta);
    if (frame_rate == -1) step = DecideVsyncPace(dt, display_hz);
    // Sleep gives up the processor and Spin retries at once. Neither moves t0, so dt keeps growing
    // until a frame is due, and events are still polled in between.
    if (step == PaceStep::Sleep) {
      clock.Sleep(1);
      continue;
    }
    if (step == PaceStep::Spin) continue;

    // 6, 7.
    delta = FrameDelta(dt, fixed_delta);
    time += delta;
    t0 = now;
    // With t0_fps at 5000, frames up to 6000 raise cfps. The first later frame publishes the count
    // as fps, restarts it at 0 without counting itself, and polls the power status, which
    // therefore happens about once a second.
    if (now - t0_fps <= 1000) {
      cfps++;
    } else {
      fps = cfps;
      cfps = 0;
      t0_fps = now;
      _PowerPoll();
    }

    // 8, 9.
    if (on_frame()) break;
    if (on_render) on_render();
    if (++frames == 1) System_Log("Frames running");

    // 10. A host window runs one frame per call.
    if (parent_window) break;

    // 11.
    _ResetFrameInput();
  }

  // The breaks above skip the reset inside the loop, so input is cleared here for every way out.
  _ResetFrameInput();
  active = false;
  System_Log("Frames run: %u", frames);
  return true;
}

bool Quarn_Impl::AskExit() { return !on_exit_request || on_exit_request(); }

void Quarn_Impl::CloseWindow() {
  // The window itself goes at System_Finish, after the device that draws into
  // it; for the loop the close is the quit message.
  active = false;
  quit_posted = true;
}

void Quarn_Impl::HandleWindowEvent(const WindowEvent& ev) {
  switch (ev.type) {
    case WindowEventType::KeyDown: {
      // Alt+F4 acts as a close request and is never queued, even when the exit is refused. F4
      // alone goes on as a normal key.
      if (ev.key == vk::F4) {
        std::uint8_t kbd[256];
        window->GetKeyboardState(kbd);
        if (kbd[vk::MENU] & 0x80) {
          if (AskExit()) CloseWindow();
          return;
        }
      }
      _QueueInputEvent(INPUT_KEYDOWN, ev.key, ev.repeat ? INPUT_FLAG_REPEAT : 0, 0, 0, false);
      break;
    }
    case WindowEventType::KeyUp: _QueueInputEvent(INPUT_KEYUP, ev.key, 0, 0, 0, false); break;
    case WindowEventType::MouseMove: _QueueInputEvent(INPUT_MOUSEMOVE, 0, 0, ev.x, ev.y, true); break;
    case WindowEventType::ButtonDown: _QueueInputEvent(INPUT_MBUTTONDOWN, ev.key, 0, ev.x, ev.y, true); break;
    case WindowEventType::ButtonUp: _QueueInputEvent(INPUT_MBUTTONUP, ev.key, 0, ev.x, ev.y, true); break;
    case WindowEventType::ButtonDoubleClick:
      // The second press of a double click arrives as a button down marked as repeat; unlike a
      // repeated key, it still sets the pressed bit.
      _QueueInputEvent(INPUT_MBUTTONDOWN, ev.key, INPUT_FLAG_REPEAT, ev.x, ev.y, true);
      break;
    case WindowEventType::Wheel: _QueueInputEvent(INPUT_MOUSEWHEEL, ev.wheel, 0, ev.x, ev.y, true); break;
    case WindowEventType::CaptionDoubleClick: _QueueInputEvent(INPUT_CAPTIONDBLCLICK, 0, 0, 0, 0, true); break;
    case WindowEventType::Activate:
      // Ignored before the device exists, and when the state is unchanged, so the focus callbacks
      // run only on a real change.
      if (gfx.device_exists && ev.active != active) _OnActivate(ev.active);
      break;
    case WindowEventType::CloseRequest:
      if (AskExit()) CloseWindow();
      break;
    case WindowEventType::Paint:
      if (gfx.device_exists) platform.graphics->ScreenLost();
      if (gfx.device_exists && on_render && windowed) on_render();
      break;
    // Unlike CloseRequest, this does not ask on_exit_request.
    case WindowEventType::Quit: quit_posted = true; break;
    case WindowEventType::None: break;
  }
}

void Quarn_Impl::_OnActivate(bool is_active) {
  // Set before the callbacks, so they already see the new state.
  active = is_active;
  if (active) {
    if (on_focus_gained) on_focus_gained();
  } else {
    if (on_focus_lost) on_focus_lost();
  }
}

void Quarn_Impl::_PowerOpen() {
  power_open = true;
  _PowerPoll();
}

void Quarn_Impl::_PowerPoll() {
  if (!power_open || !platform.window) {
    power_status = QUARN_POWER_UNKNOWN;
    return;
  }
  PowerInfo info = platform.window->GetPowerInfo();
  // Mains power wins over a known charge. On battery, the status is the percentage itself, such as
  // 63; a negative percentage means unknown.
  if (!info.known) power_status = QUARN_POWER_UNKNOWN;
  else if (info.on_mains) power_status = QUARN_POWER_MAINS;
  else if (info.battery_percent >= 0) power_status = info.battery_percent;
  else power_status = QUARN_POWER_UNKNOWN;
}

void Quarn_Impl::_PowerRelease() { power_open = false; }

void Quarn_Impl::System_Finish() {
  // Safe to call again: the entry point finishes once more after a failed
  // System_Initiate has already done so.
  if (!window && !gfx.device_exists && !power_open) return;
  LogLine("\nFinishing..");
  res.EndSearch();  // an open folder search does not outlive the system
  _ResetFrameInput();
  _SoundClose();
  // The device goes before the window it draws into.
  GfxDone();
  _PowerRelease();
  if (window) window->Destroy();
  window = nullptr;
  active = false;
  LogLine("The End.");
}

void Quarn_Impl::System_ReportWindowedFallback() {
  IWindow* w = window ? window : platform.window;
  if (!w) return;
  IEngineHost& host = Host();
  std::string caption = host.Translate("Problem launching");
  std::string text = host.Translate(
      "Game cannot be opened in fullscreen mode because some problems with driver of videoadapter. Game launched "
      "in windowed mode.");
  w->MessageBox(caption, text, MessageBoxIcon::Warning);
}

float Quarn_Impl::Timer_GetTime() { return time; }
float Quarn_Impl::Timer_GetDelta() { return delta; }
int Quarn_Impl::Timer_GetFPS() { return fps; }

// --- splash ---

bool Quarn_Impl::_SplashSetup() {
  splash_time = 0;
  splash_tex = Texture_Load(reinterpret_cast<const char*>(kSplashPng), sizeof(kSplashPng), false);
  // Centres the 128-pixel picture: at 800x600 its top left corner is (336, 236).
  float x = static_cast<float>(screen_width / 2 - 64);
  float y = static_cast<float>(screen_height / 2 - 64);
  splash_quad = Quad{};
  const float xs[4] = {x, x + 128, x + 128, x};
  const float ys[4] = {y, y, y + 128, y + 128};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    splash_quad.v[i] = Vertex{xs[i], ys[i], 0.5f, 0xFFFFFFFF, us[i], vs[i]};
  }
  splash_quad.tex = splash_tex;
  splash_quad.blend = BLEND_ALPHABLEND;
  return true;
}

bool Quarn_Impl::_SplashFrame() {
  splash_time += delta;
  const float t = splash_time;
  // Ends the splash loop. Testing this first also keeps the fade-out below from giving a negative
  // alpha, which must not be cast to unsigned.
  if (t >= 1.25f) return true;
  float alpha;
  // Fades in over 0.25 s, holds until 1 s, then fades out until 1.25 s. At t = 0.125 and again at
  // 1.125 alpha is 127, giving the colour 0x7FFFFFFF.
  if (t < 0.25f) alpha = 255.0f * 4.0f * t;
  else if (t < 1.0f) alpha = 255.0f;
  else alpha = 255.0f * (1.0f - 4.0f * (t - 1.0f));
  std::uint32_t a = static_cast<std::uint32_t>(alpha) & 0xFF;
  for (Vertex& v : splash_quad.v) v.col = (a << 24) | 0xFFFFFF;
  // If no scene can begin, the frame is skipped, but splash_time has already advanced, so the
  // splash still ends.
  if (Gfx_BeginScene(0)) {
    Gfx_Clear(0xFF000000);
    Gfx_DrawQuad(&splash_quad);
    Gfx_EndScene();
  }
  return false;
}

void Quarn_Impl::_SplashRelease() {
  if (splash_tex) Texture_Free(splash_tex);
  splash_tex = 0;
}

// Creation, reference count, states, error text and the log sink.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/quarn_impl.h"
#include "engine/narrow_wide.h"
#include "engine/program_icon.h"
#include "platform/platform.h"

// Keeps the engine's single instance with its reference count, and routes its settings, error text
// and log lines. Quarn_Create builds the object on the first call and counts the later ones;
// System_Release counts down and tears the object down on the last. Some setters only store a
// value, others also push it into the window, device or sound, and a few ignore a change once the
// thing they configure exists. The wired platform, the host and the log sink belong to the
// process, not to the instance, so they can be set before Quarn_Create and they outlast a release.
Quarn* quarn = nullptr;
Quarn_Impl* quarn_instance = nullptr;
int quarn_refcount = 0;
QuarnLogSink Quarn_Impl::log_sink;

namespace {

}  // namespace
// Sits outside the unnamed namespace so that other source files can refer to it. It copies the
// caller's pointers but does not own what they point to.
PlatformRefs quarn_wired_platform;
namespace {

// What the engine does when no game is attached: nothing is saved, nothing is
// translated, window mode is allowed.
class NullHost final : public IEngineHost {
 public:
  void SetVideoMode(int, int, bool, bool) override {}
  void SaveSettings() override {}
  bool SettingsWantFullscreen() override { return false; }
  bool ProfilesFileExists() override { return true; }
  const char* Translate(const char* text) override { return text; }
  bool CanWorkInWindowedMode() override { return true; }
};
NullHost g_null_host;
// Never null: Quarn_SetHost replaces a null argument with the built-in host, so Host() can
// dereference it without a test.
IEngineHost* g_host = &g_null_host;

std::string ProgramFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "./";
    // readlink adds no terminator and does not report truncation, so a result that fills the
    // buffer may be cut short. In that case the buffer doubles and the link is read again.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<size_t>(n));
      size_t slash = exe.rfind('/');
      // The slash stays on the end so that a file name can be appended directly: "/opt/game/run"
      // gives "/opt/game/".
      return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It works on a copy because vsnprintf uses up its va_list, and
  // the second pass still needs args. A format error and an empty result both come back as an
  // empty string.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  // The extra byte is for the terminator vsnprintf writes: a two-character text needs a buffer of
  // 3, which is then cut back to 2.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

void Quarn_SetPlatform(const PlatformRefs& platform) { quarn_wired_platform = platform; }
void Quarn_SetHost(IEngineHost* host) { g_host = host ? host : &g_null_host; }
void Quarn_SetLogSink(QuarnLogSink sink) { Quarn_Impl::log_sink = std::move(sink); }

Quarn* Quarn_Create(int version) {
  // A caller built for another interface version gets null, and no reference is counted for it.
  if (version != QUARN_VERSION) return nullptr;
  if (!quarn_instance) {
    quarn_instance = new Quarn_Impl();
    quarn_refcount = 0;
  }
  // Each successful call needs its own System_Release: the first leaves the count at 1, the second
  // at 2. Only quarn_instance is set here; the global quarn is left as it was.
  ++quarn_refcount;
  return quarn_instance;
}

Quarn_Impl::Quarn_Impl() {
  app_path = ProgramFolder();
  app_path_w = ToWide(app_path);
}

// The SDL platform goes first, before the rest of the engine's fields.
Quarn_Impl::~Quarn_Impl() { owned_platform.reset(); }

IEngineHost& Quarn_Impl::Host() { return *g_host; }

void Quarn_Impl::AskForGameMode(bool fullscreen) { Host().SetVideoMode(1024, 768, fullscreen, true); }

void Quarn_Impl::System_Release() {
  // Only the release that brings the count to 0 goes on. The window and the packs are then dealt
  // with while the object is still whole, before the destructor runs.
  if (--quarn_refcount > 0) return;
  if (window) System_Finish();
  Resource_UnregisterAllPacks();
  // Both globals are cleared before the delete, so neither keeps pointing at freed memory and the
  // next Quarn_Create builds a new engine.
  if (quarn == this) quarn = nullptr;
  quarn_instance = nullptr;
  quarn_refcount = 0;
  delete this;  // the last release frees the engine: the interface's contract
}

bool Quarn_Impl::System_IsWindowed() { return windowed; }
// The pointer leads into error_text, so the next _SetError may invalidate it; copy the text to
// keep it.
const char* Quarn_Impl::System_GetErrorMessage() { return error_text.c_str(); }

void Quarn_Impl::LogLine(const std::string& line) {
  if (log_sink) log_sink(line);
  if (!log_file.empty()) log_writer.Write(line);
}

void Quarn_Impl::System_Log(const char* format, ...) {
  // With neither a sink nor a log file nobody would receive the line, so the formatting is
  // skipped.
  if (!format || (!log_sink && log_file.empty())) return;
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  LogLine(line);
}

void Quarn_Impl::_SetError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The new text is complete before it replaces error_text, so the previous message may itself be
  // one of the arguments. It is stored even when no log is set.
  error_text = FormatV(format, args);
  va_end(args);
  LogLine(error_text);
}

bool Quarn_Impl::System_OpenUrl(const char* url) {
  // The wired platform's window stands in while the engine has no current window, so a link can
  // still be opened then.
  IWindow* w = window ? window : platform.window;
  if (!url || !w) return false;
  return w->OpenUrl(url);
}

void Quarn_Impl::System_SetStateBool(BoolStateId state, bool value) {
  switch (state) {
    case QUARN_WINDOWED: windowed = value; break;
    case QUARN_DEPTHBUFFER:
      // Once a device exists the change is dropped silently, and the getter goes on reporting the
      // old value. QUARN_DEPTHTEST and QUARN_BITSPERPIXEL follow the same rule.
      if (!gfx.device_exists) z_buffer = value;
      break;
    case QUARN_LINEARFILTER:
      texture_filter = value;
      if (gfx.device_exists) GfxApplyFilter();
      break;
    case QUARN_ENGINESOUND:
      // Only a real change opens or closes sound, so repeating a value does not open it twice.
      // Without a window just the flag is recorded.
      if (use_sound != value) {
        use_sound = value;
        if (window) {
          if (use_sound) _SoundOpen();
          else _SoundClose();
        }
      }
      break;
    case QUARN_RUNWHILEINACTIVE: run_while_inactive = value; break;
    case QUARN_HIDECURSOR: hide_mouse = value; break;
    case QUARN_SPLASH: splash = value; break;
    case QUARN_ALLOWWIDESCREEN: allow_wide_screen = value; break;
    case QUARN_DEPTHTEST:
      if (!gfx.device_exists) depth_test = value;
      break;
  }
}

void Quarn_Impl::System_SetStateFunc(FuncStateId state, QuarnCallback value) {
  switch (state) {
    case QUARN_ONFRAME: on_frame = value; break;
    case QUARN_ONRENDER: on_render = value; break;
    case QUARN_ONFOCUSLOST: on_focus_lost = value; break;
    case QUARN_ONFOCUSGAINED: on_focus_gained = value; break;
    case QUARN_ONDEVICERESTORED: on_device_restored = value; break;
    case QUARN_ONEXITREQUEST: on_exit_request = value; break;
  }
}

void Quarn_Impl::System_SetStateHwnd(HwndStateId state, QWindowHandle value) {
  // The parent can be chosen only while there is no window; later calls are ignored.
  if (state == QUARN_PARENTWINDOW && !window) parent_window = value;
}

void Quarn_Impl::System_SetStateInt(IntStateId state, int value) {
  switch (state) {
    case QUARN_SCREENWIDTH: screen_width = value; break;
    case QUARN_SCREENHEIGHT: screen_height = value; break;
    case QUARN_BITSPERPIXEL:
      if (!gfx.device_exists) screen_bpp = value;
      break;
    case QUARN_SAMPLERATE:
      if (!sound_library_loaded) sample_rate = value;
      break;
    case QUARN_EFFECTVOLUME: fx_volume = value; _ApplyEffectVolume(); break;
    case QUARN_MUSICVOLUME: mus_volume = value; _ApplyMusicVolume(); break;
    case QUARN_STREAMVOLUME: stream_volume = value; _ApplyStreamVolume(); break;
    case QUARN_FRAMERATE:
      if (GfxInScene()) break;
      // The device is told only when the rate crosses between negative and non-negative: 60 to 30
      // skips the call, 60 to -1 makes it. The test needs the old frame_rate, so it comes before
      // the assignment.
      if (gfx.device_exists && ((frame_rate < 0) != (value < 0))) GfxApplyFrameRate(value);
      frame_rate = value;
      // Whole milliseconds per frame, rounded down: 60 gives 16. Zero and negative rates give 0,
      // which also avoids dividing by zero.
      fixed_delta = value > 0 ? 1000 / value : 0;
      break;
    // Read-only: System_GetStateInt reports power_status, and setting it does nothing.
    case QUARN_POWERSTATUS: break;
  }
}

void Quarn_Impl::System_SetStateString(StringStateId state, const char* value) {
  switch (state) {
    case QUARN_ICON:
      // Any icon name means the program's own icon: there are no resource
      // sections to pick another from.
      icon = value;
      if (window && icon) window->SetIcon(kProgramIcon, kProgramIconSize, kProgramIconSize);
      break;
    case QUARN_TITLE:
      title = value ? value : "";
      if (window) window->SetTitle(title);
      break;
    case QUARN_INIFILE:
      if (!value) ini_file.clear();
      else ini_file = Resource_MakePath(value);
      break;
    case QUARN_LOGFILE:
      // Naming a file starts it afresh; a file that cannot be made leaves
      // the error lines going to standard error alone.
      log_writer.Close();
      if (!value) {
        // LogLine writes to the file only while log_file is non-empty, so a null name turns file
        // logging off.
        log_file.clear();
      } else {
        log_file = Resource_MakePath(value);
        log_writer.Open(log_file);
      }
      break;
  }
}

bool Quarn_Impl::System_GetStateBool(BoolStateId state) {
  switch (state) {
    case QUARN_WINDOWED: return windowed;
    case QUARN_DEPTHBUFFER: return z_buffer;
    case QUARN_LINEARFILTER: return texture_filter;
    case QUARN_ENGINESOUND: return use_sound;
    case QUARN_RUNWHILEINACTIVE: return run_while_inactive;
    case QUARN_HIDECURSOR: return hide_mouse;
    case QUARN_SPLASH: return splash;
    case QUARN_ALLOWWIDESCREEN: return allow_wide_screen;
    case QUARN_DEPTHTEST: return depth_test;
  }
  return false;
}

QuarnCallback Quarn_Impl::System_GetStateFunc(FuncStateId state) {
  switch (state) {
    case QUARN_ONFRAME: return on_frame;
    case QUARN_ONRENDER: return on_render;
    case QUARN_ONFOCUSLOST: return on_focus_lost;
    case QUARN_ONFOCUSGAINED: return on_focus_gained;
    case QUARN_ONDEVICERESTORED: return on_device_restored;
    case QUARN_ONEXITREQUEST: return on_exit_request;
  }
  return nullptr;
}

QWindowHandle Quarn_Impl::System_GetStateHwnd(HwndStateId state) {
  switch (state) {
    case QUARN_WINDOW: return window;
    case QUARN_PARENTWINDOW: return parent_window;
  }
  return nullptr;
}

int Quarn_Impl::System_GetStateInt(IntStateId state) {
  switch (state) {
    case QUARN_SCREENWIDTH: return screen_width;
    case QUARN_SCREENHEIGHT: return screen_height;
    case QUARN_BITSPERPIXEL: return screen_bpp;
    case QUARN_SAMPLERATE: return sample_rate;
    case QUARN_EFFECTVOLUME: return fx_volume;
    case QUARN_MUSICVOLUME: return mus_volume;
    case QUARN_STREAMVOLUME: return stream_volume;
    case QUARN_FRAMERATE: return frame_rate;
    case QUARN_POWERSTATUS: return power_status;
  }
  return 0;
}

const char* Quarn_Impl::System_GetStateString(StringStateId state) {
  switch (state) {
    // This is the caller's own pointer, not a copy, so that string must stay alive while it can be
    // read here. The other cases point into the engine's strings and hold only until the state is
    // set again.
    case QUARN_ICON: return icon;
    case QUARN_TITLE: return title.c_str();
    case QUARN_INIFILE: return ini_file.empty() ? nullptr : ini_file.c_str();
    case QUARN_LOGFILE: return log_file.empty() ? nullptr : log_file.c_str();
  }
  return nullptr;
}

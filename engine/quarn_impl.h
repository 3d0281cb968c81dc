// Quarn_Impl: the one implementation of the Quarn interface. Each area's
// operations live in their own source (quarn_system.cpp, quarn_loop.cpp,
// quarn_input.cpp, quarn_gfx*.cpp, quarn_resource*.cpp, quarn_sound.cpp);
// this header holds the engine object's fields grouped by area.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/impl/gfx_state.h"
#include "engine/impl/resource_state.h"
#include "engine/log/log_file.h"
#include "engine/quarn.h"
#include "engine/quarn_wiring.h"

class IClock;
class IWindow;
class IGraphicsDevice;
struct PlatformServices;
struct WindowEvent;

class Quarn_Impl final : public Quarn {
 public:
  // --- System ---
  void System_Release() override;
  bool System_Initiate() override;
  bool System_IsWindowed() override;
  void System_Finish() override;
  void System_ReportWindowedFallback() override;
  bool System_Start() override;
  const char* System_GetErrorMessage() override;
  void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  bool System_OpenUrl(const char* url) override;
  void System_Snapshot(const char* filename) override;
  void System_SetStateBool(BoolStateId state, bool value) override;
  void System_SetStateFunc(FuncStateId state, QuarnCallback value) override;
  void System_SetStateHwnd(HwndStateId state, QWindowHandle value) override;
  void System_SetStateInt(IntStateId state, int value) override;
  void System_SetStateString(StringStateId state, const char* value) override;
  bool System_GetStateBool(BoolStateId state) override;
  QuarnCallback System_GetStateFunc(FuncStateId state) override;
  QWindowHandle System_GetStateHwnd(HwndStateId state) override;
  int System_GetStateInt(IntStateId state) override;
  const char* System_GetStateString(StringStateId state) override;

  // --- Resources ---
  void* Resource_Load(const char* filename, std::uint32_t* size) override;
  void Resource_Free(void* res) override;
  bool Resource_RegisterPack(const char* filename, const char* password) override;
  void Resource_UnregisterPack(const char* filename) override;
  void Resource_UnregisterAllPacks() override;
  char* Resource_MakePath(const char* filename) override;
  std::wstring Resource_MakePathW(const wchar_t* filename) override;
  char* Resource_FindFile(const char* wildcard) override;
  char* Resource_FindFolder(const char* wildcard) override;

  // --- Ini ---
  void Ini_SetInt(const char* section, const char* name, int value) override;
  int Ini_GetInt(const char* section, const char* name, int def_val) override;
  void Ini_SetFloat(const char* section, const char* name, float value) override;
  float Ini_GetFloat(const char* section, const char* name, float def_val) override;
  void Ini_SetString(const char* section, const char* name, const char* value) override;
  char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

  // --- Random ---
  void Random_Seed(int seed) override;
  int Random_Int(int min, int max) override;
  float Random_Float(float min, float max) override;

  // --- Timer ---
  float Timer_GetTime() override;
  float Timer_GetDelta() override;
  int Timer_GetFPS() override;

  // --- Engine sound layer ---
  HEFFECT Effect_Load(const char* filename, std::uint32_t size) override;
  void Effect_Free(HEFFECT eff) override;
  HCHANNEL Effect_Play(HEFFECT eff) override;
  HCHANNEL Effect_PlayWith(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;
  HMUSIC Music_Load(const char* filename, std::uint32_t size) override;
  void Music_Free(HMUSIC mus) override;
  HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume, int order, int row) override;
  void Music_SetAmplify(HMUSIC music, int ampl) override;
  int Music_GetAmplify(HMUSIC music) override;
  int Music_GetOrderCount(HMUSIC music) override;
  void Music_SetOrderRow(HMUSIC music, int order, int row) override;
  bool Music_GetOrderRow(HMUSIC music, int* order, int* row) override;
  void Music_SetInstrumentVolume(HMUSIC music, int instrument, int volume) override;
  int Music_GetInstrumentVolume(HMUSIC music, int instrument) override;
  void Music_SetTrackVolume(HMUSIC music, int channel, int volume) override;
  int Music_GetTrackVolume(HMUSIC music, int channel) override;
  HSTREAM Stream_Load(const char* filename, std::uint32_t size) override;
  void Stream_Free(HSTREAM stream) override;
  HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;
  void Channel_SetPan(HCHANNEL chn, int pan) override;
  void Channel_SetVolume(HCHANNEL chn, int volume) override;
  void Channel_SetPitch(HCHANNEL chn, float pitch) override;
  void Channel_Pause(HCHANNEL chn) override;
  void Channel_Resume(HCHANNEL chn) override;
  void Channel_Stop(HCHANNEL chn) override;
  void Channel_PauseAll() override;
  void Channel_ResumeAll() override;
  void Channel_StopAll() override;
  bool Channel_IsActive(HCHANNEL chn) override;
  float Channel_GetLength(HCHANNEL chn) override;
  float Channel_GetPosition(HCHANNEL chn) override;
  void Channel_SetPosition(HCHANNEL chn, float seconds) override;
  void Channel_Slide(HCHANNEL channel, float time, int volume, int pan, float pitch) override;
  bool Channel_IsSliding(HCHANNEL channel) override;

  // --- Input ---
  void Input_GetMousePos(float* x, float* y) override;
  void Input_SetMousePos(float x, float y) override;
  int Input_GetMouseWheel() override;
  bool Input_IsMouseOver() override;
  bool Input_WasKeyPressed(int key) override;
  bool Input_WasKeyReleased(int key) override;
  bool Input_IsKeyHeld(int key) override;
  const char* Input_GetKeyName(int key) override;
  int Input_GetLastKey() override;
  int Input_GetLastChar() override;
  bool Input_PopEvent(InputEvent* event) override;

  // --- Graphics ---
  bool Gfx_BeginScene(HTARGET target) override;
  void Gfx_EndScene() override;
  int Gfx_GetWideScreenMargin() override;
  void Gfx_Clear(std::uint32_t color) override;
  void Gfx_DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z) override;
  void Gfx_DrawTriangle(const Triangle* triple) override;
  void Gfx_DrawQuad(const Quad* quad) override;
  Vertex* Gfx_OpenBatch(int prim_type, HTEXTURE tex, int blend, int* max_prim) override;
  void Gfx_CloseBatch(int nprim) override;
  void Gfx_SetClipRect(int x, int y, int w, int h) override;
  void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override;
  HTARGET Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(HTARGET target) override;
  HTEXTURE Target_GetTexture(HTARGET target) override;
  HTEXTURE Texture_Create(int width, int height) override;
  HTEXTURE Texture_Load(const char* filename, std::uint32_t size, bool mipmap) override;
  void Texture_Free(HTEXTURE tex) override;
  int Texture_GetWidth(HTEXTURE tex, bool original) override;
  int Texture_GetHeight(HTEXTURE tex, bool original) override;
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool read_only, int left, int top, int width, int height) override;
  void Texture_Unlock(HTEXTURE tex) override;
  bool Gfx_LendDevice(IGraphicsDevice** device, Matrix4* projection) override;
  void Gfx_RestoreDeviceState() override;
  void Gfx_DrawDualTextureQuad(const DualQuad* quad) override;
  bool ResetDevice() override;
  bool Gfx_TestWideScreenMode(int width, int height) override;
  void Gfx_WindowToGame(float* x, float* y) override;

  // ===== engine internals =====
  Quarn_Impl();
  ~Quarn_Impl();

  // System and loop (quarn_system.cpp, quarn_loop.cpp)
  void _SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogLine(const std::string& line);
  void _OnActivate(bool active);
  void _PowerOpen();
  void _PowerPoll();
  void _PowerRelease();
  void HandleWindowEvent(const WindowEvent& event);
  bool AskExit();  // OnExitRequest; true when the window may close
  void CloseWindow();
  bool _SplashSetup();
  bool _SplashFrame();
  void _SplashRelease();
  IEngineHost& Host();
  // Asks the game for its own 1024x768 mode (wide screen allowed), in a
  // window or full screen: the fall-backs after a failed start or a lost device.
  void AskForGameMode(bool fullscreen);

  // Input (quarn_input.cpp)
  void _QueueInputEvent(int type, int key, int flags, int x, int y, bool has_position);
  void _ResetFrameInput();
  void _InputStart();
  void _TrackMouseOver();

  // Sound layer (quarn_sound.cpp)
  bool _SoundOpen();
  void _SoundClose();
  void _ApplyEffectVolume();
  void _ApplyMusicVolume();
  void _ApplyStreamVolume();

  // Graphics (quarn_gfx*.cpp)
  bool _GfxInit();
  void GfxDone();
  bool GfxInScene() const;          // the batch's vertex array is locked
  void GfxApplyFrameRate(int new_rate);  // vsync switch when the rate's sign changes
  void GfxApplyFilter();             // LinearFilter changed while a device exists
  void GfxInputBounds(int* width, int* height) const;  // mouse clamp: chosen mode in wide screen
  void _GfxRelease();
  bool _GfxRecover();
  bool _CreateDeviceObjects();
  void ReleaseDeviceObjects();  // what a reset loses: buffers, target surfaces
  void _PickWideScreenMode(int width, int height);
  void _BuildProjection(int width, int height, bool wide);
  void _ApplyWindowMode();
  bool FillPresentParams();  // both blocks; false when no full-screen format fits
  // The screen's depth buffer is only ever cleared, tested or written while
  // the depth test is on, and both states are fixed once the window is
  // made: without the test the screen is made without one (the window's
  // framebuffer too), which a software driver fills much faster.
  bool ScreenHasDepth() const { return z_buffer && depth_test; }
  const DeviceParams& CurrentParams() const;
  void _FlushBatch(bool scene_ends);
  void _ApplyBlend(int blend);
  void ApplyPipeline();
  void SendFilter();
  void SendTransforms();
  bool DeviceReadyForScene() const;

  // ===== fields =====
  // Platform services; owned_platform is set when the engine made the SDL ones.
  PlatformRefs platform;
  std::unique_ptr<PlatformServices> owned_platform;

  IWindow* window = nullptr;  // the engine window while it exists
  bool active = false;
  std::string error_text;
  std::string app_path;    // program folder with a trailing backslash
  std::wstring app_path_w;

  QuarnCallback on_frame = nullptr;
  QuarnCallback on_render = nullptr;
  QuarnCallback on_focus_lost = nullptr;
  QuarnCallback on_focus_gained = nullptr;
  QuarnCallback on_device_restored = nullptr;
  QuarnCallback on_exit_request = nullptr;

  const char* icon = nullptr;
  std::string title = "Quarn";
  int screen_width = 800;
  int screen_height = 600;
  int screen_bpp = 32;
  bool windowed = false;
  bool z_buffer = false;
  bool depth_test = true;
  bool texture_filter = true;
  std::string ini_file;
  std::string log_file;
  bool use_sound = true;
  int sample_rate = 44100;
  int fx_volume = 100;
  int mus_volume = 100;
  int stream_volume = 100;
  int frame_rate = 0;
  int display_hz = 0;  // the desktop's refresh rate, 0 when unknown (paces vsync frames)
  bool hide_mouse = true;
  bool run_while_inactive = false;
  QWindowHandle parent_window = nullptr;
  bool allow_wide_screen = false;
  bool splash = true;
  int power_status = QUARN_POWER_UNKNOWN;
  bool power_open = false;

  GfxState gfx;
  ResourceState res;

  // Engine sound layer: the library never loads on this platform.
  bool sound_library_loaded = false;
  bool sound_silent = false;

  // Input
  int last_key = 0;
  int last_char = 0;
  int wheel = 0;
  float mouse_x = 0, mouse_y = 0;
  bool mouse_over = false;
  bool mouse_captured = false;
  std::uint8_t key_bits[256] = {};
  std::deque<InputEvent> events;

  // Timer
  float time = 0;
  float delta = 0;
  int fixed_delta = 0;
  int fps = 0;
  std::uint32_t t0 = 0;
  std::uint32_t t0_fps = 0;
  std::uint32_t dt = 0;
  int cfps = 0;

  // Loop control
  bool quit_posted = false;
  bool in_start = false;

  // Splash
  HTEXTURE splash_tex = 0;
  float splash_time = 0;
  Quad splash_quad{};

  // Log: every line goes to the installed sink, and to the file the LogFile
  // state names (with error lines on standard error) once that state is set.
  static QuarnLogSink log_sink;
  CLogFile log_writer;
};

// The single engine object and its reference count: made and counted by
// Quarn_Create, cleared by the System_Release that takes the count to 0;
// null (and 0) while no engine exists.
extern Quarn_Impl* quarn_instance;  // raw: the object deletes itself in System_Release, the interface's contract
extern int quarn_refcount;
// What Quarn_SetPlatform last set; never cleared (empty references before it).
extern PlatformRefs quarn_wired_platform;

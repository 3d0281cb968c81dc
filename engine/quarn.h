// The Quarn engine interface: the only way game code reaches the window, the
// frame loop, drawing, input, files, ini values, random numbers and the timer.
//
// How to use it:
//   1. quarn = Quarn_Create(QUARN_VERSION);            // one engine per process
//   2. quarn->System_SetState*(...)                    // title, screen size, callbacks
//   3. quarn->System_Initiate();                       // opens window and device
//   4. quarn->System_Start();                          // runs OnFrame/OnRender until done
//   5. quarn->System_Finish(); quarn->System_Release();
//
// The operations keep a fixed order (their slot numbers are part of the
// interface); new ones are never inserted in the middle. Which platform backend
// the engine runs on (SDL window and OpenGL, or the headless fakes used by the
// tests) is chosen before System_Initiate through engine/quarn_wiring.h; this
// header knows nothing about it.
//
// System_Log goes to an installable sink (for tests) and, once the LogFile
// state names a file, to that file started afresh, with the lines that report
// an error also on standard error (see engine/log/log_file.h).
//
// What it does NOT do: it never throws and owns no game objects.
#pragma once

#include <cstdint>
#include <string>

class IWindow;
class IGraphicsDevice;
struct Matrix4;

inline constexpr int QUARN_VERSION = 0x180;

// Opaque engine handles: small values the engine hands out and takes back.
// Zero is "none"; a zero texture draws untextured.
using HTEXTURE = std::uint32_t;
using HTARGET = std::uint32_t;
using HEFFECT = std::uint32_t;
using HMUSIC = std::uint32_t;
using HSTREAM = std::uint32_t;
using HCHANNEL = std::uint32_t;
// The engine window as handed out by the Window state.
using QWindowHandle = IWindow*;

using QuarnCallback = bool (*)();

enum BoolStateId {
  QUARN_WINDOWED = 1,
  QUARN_DEPTHBUFFER = 2,
  QUARN_LINEARFILTER = 3,
  QUARN_ENGINESOUND = 4,
  QUARN_RUNWHILEINACTIVE = 5,
  QUARN_HIDECURSOR = 6,
  QUARN_SPLASH = 7,
  QUARN_ALLOWWIDESCREEN = 100,
  QUARN_DEPTHTEST = 101,
};

enum FuncStateId {
  QUARN_ONFRAME = 8,
  QUARN_ONRENDER = 9,
  QUARN_ONFOCUSLOST = 10,
  QUARN_ONFOCUSGAINED = 11,
  QUARN_ONDEVICERESTORED = 12,
  QUARN_ONEXITREQUEST = 13,
};

enum HwndStateId {
  QUARN_WINDOW = 15,
  QUARN_PARENTWINDOW = 16,
};

enum IntStateId {
  QUARN_SCREENWIDTH = 17,
  QUARN_SCREENHEIGHT = 18,
  QUARN_BITSPERPIXEL = 19,
  QUARN_SAMPLERATE = 20,
  QUARN_EFFECTVOLUME = 21,
  QUARN_MUSICVOLUME = 22,
  QUARN_STREAMVOLUME = 23,
  QUARN_FRAMERATE = 24,
  QUARN_POWERSTATUS = 25,
};

enum StringStateId {
  QUARN_ICON = 26,
  QUARN_TITLE = 27,
  QUARN_INIFILE = 28,
  QUARN_LOGFILE = 29,
};

// Power status values besides a battery percentage.
inline constexpr int QUARN_POWER_MAINS = -1;
inline constexpr int QUARN_POWER_UNKNOWN = -2;

// Blend bits of a quad, triangle or batch.
enum BlendMode {
  BLEND_COLORADD = 1,    // vertex colour added to the texture colour (else multiplied)
  BLEND_ALPHABLEND = 2,  // destination weighted by 1 - source alpha (else additive)
  BLEND_ZWRITE = 4,      // depth write
  BLEND_NOTEXTURE = 8,   // vertex colour only
  BLEND_DEFAULT = BLEND_ALPHABLEND,
};

// Primitive types of the batch.
enum PrimitiveType {
  PRIM_LINES = 2,
  PRIM_TRIPLES = 3,
  PRIM_QUADS = 4,
};

struct Vertex {
  float x = 0, y = 0;  // game pixels
  float z = 0;         // 0..1
  std::uint32_t col = 0;  // ARGB, alpha in the top byte
  float tx = 0, ty = 0;   // texture coordinates
};

// Corners from the top left, clockwise.
struct Quad {
  Vertex v[4];
  HTEXTURE tex = 0;
  int blend = BLEND_DEFAULT;
};

struct Triangle {
  Vertex v[3];
  HTEXTURE tex = 0;
  int blend = BLEND_DEFAULT;
};

struct DualVertex {
  float x = 0, y = 0, z = 0;
  std::uint32_t col = 0;
  float tx1 = 0, ty1 = 0;
  float tx2 = 0, ty2 = 0;
};

// A quad over two textures, cross-faded.
struct DualQuad {
  DualVertex v[4];
  HTEXTURE tex1 = 0;
  HTEXTURE tex2 = 0;
  int blend = BLEND_DEFAULT;
};

static_assert(sizeof(Vertex) == 24);
static_assert(sizeof(Quad) == 104);
static_assert(sizeof(Triangle) == 80);
static_assert(sizeof(DualQuad) == 140);

enum InputEventType {
  INPUT_KEYDOWN = 1,
  INPUT_KEYUP = 2,
  INPUT_MBUTTONDOWN = 3,
  INPUT_MBUTTONUP = 4,
  INPUT_MOUSEMOVE = 5,
  INPUT_MOUSEWHEEL = 6,
  INPUT_CAPTIONDBLCLICK = 7,
};

enum InputFlag {
  INPUT_FLAG_SHIFT = 0x1,
  INPUT_FLAG_CTRL = 0x2,
  INPUT_FLAG_ALT = 0x4,
  INPUT_FLAG_CAPSLOCK = 0x8,
  INPUT_FLAG_SCROLLLOCK = 0x10,
  INPUT_FLAG_NUMLOCK = 0x20,
  INPUT_FLAG_REPEAT = 0x40,  // key auto-repeat, or a double click on a button
};

// Mouse button codes in button events.
enum MouseButton {
  QUARN_LBUTTON = 1,
  QUARN_RBUTTON = 2,
  QUARN_MBUTTON = 4,
};

struct InputEvent {
  int type = 0;     // InputEventType
  int key = 0;      // virtual key, or button code
  int flags = 0;    // InputFlag bits
  int chr = 0;      // character of a key event
  int wheel = 0;    // wheel notches, positive away from the user
  float x = 0, y = 0;  // window pixels
};
static_assert(sizeof(InputEvent) == 28);

class Quarn {
 public:
  // System (slots 0..19)
  virtual void System_Release() = 0;
  virtual bool System_Initiate() = 0;
  virtual bool System_IsWindowed() = 0;
  virtual void System_Finish() = 0;
  virtual void System_ReportWindowedFallback() = 0;
  virtual bool System_Start() = 0;
  virtual const char* System_GetErrorMessage() = 0;
  virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual bool System_OpenUrl(const char* url) = 0;
  virtual void System_Snapshot(const char* filename = nullptr) = 0;
  virtual void System_SetStateBool(BoolStateId state, bool value) = 0;
  virtual void System_SetStateFunc(FuncStateId state, QuarnCallback value) = 0;
  virtual void System_SetStateHwnd(HwndStateId state, QWindowHandle value) = 0;
  virtual void System_SetStateInt(IntStateId state, int value) = 0;
  virtual void System_SetStateString(StringStateId state, const char* value) = 0;
  virtual bool System_GetStateBool(BoolStateId state) = 0;
  virtual QuarnCallback System_GetStateFunc(FuncStateId state) = 0;
  virtual QWindowHandle System_GetStateHwnd(HwndStateId state) = 0;
  virtual int System_GetStateInt(IntStateId state) = 0;
  virtual const char* System_GetStateString(StringStateId state) = 0;

  // Resources (20..28)
  virtual void* Resource_Load(const char* filename, std::uint32_t* size = nullptr) = 0;
  virtual void Resource_Free(void* res) = 0;
  virtual bool Resource_RegisterPack(const char* filename, const char* password = nullptr) = 0;
  virtual void Resource_UnregisterPack(const char* filename) = 0;
  virtual void Resource_UnregisterAllPacks() = 0;
  virtual char* Resource_MakePath(const char* filename = nullptr) = 0;
  virtual std::wstring Resource_MakePathW(const wchar_t* filename = nullptr) = 0;
  virtual char* Resource_FindFile(const char* wildcard = nullptr) = 0;
  virtual char* Resource_FindFolder(const char* wildcard = nullptr) = 0;

  // Ini (29..34)
  virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
  virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
  virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
  virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
  virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
  virtual char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

  // Random numbers (35..37)
  virtual void Random_Seed(int seed = 0) = 0;
  virtual int Random_Int(int min, int max) = 0;
  virtual float Random_Float(float min, float max) = 0;

  // Timer (38..40)
  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  virtual int Timer_GetFPS() = 0;

  // Engine sound layer (41..74); silent in this game.
  virtual HEFFECT Effect_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Effect_Free(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_PlayWith(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) = 0;
  virtual HMUSIC Music_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Music_Free(HMUSIC mus) = 0;
  virtual HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume = 100, int order = -1, int row = -1) = 0;
  virtual void Music_SetAmplify(HMUSIC music, int ampl) = 0;
  virtual int Music_GetAmplify(HMUSIC music) = 0;
  virtual int Music_GetOrderCount(HMUSIC music) = 0;
  virtual void Music_SetOrderRow(HMUSIC music, int order, int row) = 0;
  virtual bool Music_GetOrderRow(HMUSIC music, int* order, int* row) = 0;
  virtual void Music_SetInstrumentVolume(HMUSIC music, int instrument, int volume) = 0;
  virtual int Music_GetInstrumentVolume(HMUSIC music, int instrument) = 0;
  virtual void Music_SetTrackVolume(HMUSIC music, int channel, int volume) = 0;
  virtual int Music_GetTrackVolume(HMUSIC music, int channel) = 0;
  virtual HSTREAM Stream_Load(const char* filename, std::uint32_t size = 0) = 0;
  virtual void Stream_Free(HSTREAM stream) = 0;
  virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;
  virtual void Channel_SetPan(HCHANNEL chn, int pan) = 0;
  virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0;
  virtual void Channel_SetPitch(HCHANNEL chn, float pitch) = 0;
  virtual void Channel_Pause(HCHANNEL chn) = 0;
  virtual void Channel_Resume(HCHANNEL chn) = 0;
  virtual void Channel_Stop(HCHANNEL chn) = 0;
  virtual void Channel_PauseAll() = 0;
  virtual void Channel_ResumeAll() = 0;
  virtual void Channel_StopAll() = 0;
  virtual bool Channel_IsActive(HCHANNEL chn) = 0;
  virtual float Channel_GetLength(HCHANNEL chn) = 0;
  virtual float Channel_GetPosition(HCHANNEL chn) = 0;
  virtual void Channel_SetPosition(HCHANNEL chn, float seconds) = 0;
  virtual void Channel_Slide(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) = 0;
  virtual bool Channel_IsSliding(HCHANNEL channel) = 0;

  // Input (75..85)
  virtual void Input_GetMousePos(float* x, float* y) = 0;
  virtual void Input_SetMousePos(float x, float y) = 0;
  virtual int Input_GetMouseWheel() = 0;
  virtual bool Input_IsMouseOver() = 0;
  virtual bool Input_WasKeyPressed(int key) = 0;
  virtual bool Input_WasKeyReleased(int key) = 0;
  virtual bool Input_IsKeyHeld(int key) = 0;
  virtual const char* Input_GetKeyName(int key) = 0;
  virtual int Input_GetLastKey() = 0;
  virtual int Input_GetLastChar() = 0;
  virtual bool Input_PopEvent(InputEvent* event) = 0;

  // Graphics (86..112)
  virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
  virtual void Gfx_EndScene() = 0;
  virtual int Gfx_GetWideScreenMargin() = 0;
  virtual void Gfx_Clear(std::uint32_t color) = 0;
  virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color = 0xFFFFFFFF, float z = 0.5f) = 0;
  virtual void Gfx_DrawTriangle(const Triangle* triple) = 0;
  virtual void Gfx_DrawQuad(const Quad* quad) = 0;
  virtual Vertex* Gfx_OpenBatch(int prim_type, HTEXTURE tex, int blend, int* max_prim) = 0;
  virtual void Gfx_CloseBatch(int nprim) = 0;
  virtual void Gfx_SetClipRect(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
  virtual void Gfx_SetViewTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                    float hscale = 0, float vscale = 0) = 0;
  virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(HTARGET target) = 0;
  virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;
  virtual HTEXTURE Texture_Create(int width, int height) = 0;
  virtual HTEXTURE Texture_Load(const char* filename, std::uint32_t size = 0, bool mipmap = false) = 0;
  virtual void Texture_Free(HTEXTURE tex) = 0;
  virtual int Texture_GetWidth(HTEXTURE tex, bool original = false) = 0;
  virtual int Texture_GetHeight(HTEXTURE tex, bool original = false) = 0;
  virtual std::uint32_t* Texture_Lock(HTEXTURE tex, bool read_only = true, int left = 0, int top = 0, int width = 0,
                                      int height = 0) = 0;
  virtual void Texture_Unlock(HTEXTURE tex) = 0;
  // Lends the graphics device to code that draws meshes (the 3D scenes, through
  // IGraphicsDevice's mesh calls); the batch is flushed first and the current
  // projection of the game space is handed out with it (either pointer may be
  // null). Gfx_RestoreDeviceState puts the batch's state back.
  virtual bool Gfx_LendDevice(IGraphicsDevice** device, Matrix4* projection) = 0;
  virtual void Gfx_RestoreDeviceState() = 0;
  virtual void Gfx_DrawDualTextureQuad(const DualQuad* quad) = 0;
  virtual bool ResetDevice() = 0;
  virtual bool Gfx_TestWideScreenMode(int width, int height) = 0;
  virtual void Gfx_WindowToGame(float* x, float* y) = 0;

 protected:
  ~Quarn() = default;  // released through System_Release, never deleted
};

// The engine's only entry point: null for any version but QUARN_VERSION.
Quarn* Quarn_Create(int version);

// The engine object held by the game. Set by the program from Quarn_Create,
// cleared by the last System_Release; null before and after a run.
extern Quarn* quarn;

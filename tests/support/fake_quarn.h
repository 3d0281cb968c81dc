// FakeQuarn: a test double of the whole engine interface for framework, gui
// and game tests that need no real engine. It serves files from memory,
// hands out textures of given sizes, records every drawing call, and draws
// random numbers from the engine's own generator (engine/engine_random.h),
// seeded to 12345 by its constructor; Quarn_RandomDraws counts them.
//
//   FakeQuarnScope fq;                       // installs itself as `quarn`
//   fq->AddFile("graph\\a.xml", "<a/>");
//   fq->AddTexture("graph\\a.png", 64, 32);
//   ... code under test ...
//   EXPECT_EQ(fq->quads.size(), 1u);
//
// The generator's state is the process's one state: a second FakeQuarn made
// inside a test reseeds it.
//
// What it does NOT do: no window, no pacing, no pixels (textures keep a CPU
// array only when created or locked), no ini files.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_random.h"
#include "engine/quarn.h"
#include "platform/graphics_device.h"
#include "platform/window.h"

// Stands in for the engine with plain containers: a test fills the lookup tables and state fields,
// the code under test calls the interface, and the test reads back what was recorded. Successful
// texture loads and creations go through NewTexture into one handle table, which the size, lock
// and free calls then look up. Drawing calls append copies to vectors in call order, and nothing
// here clears those vectors. Strings returned by the path and file searches live in members, so a
// later call can overwrite them. FakeQuarnScope points the global engine at a fake and puts the
// earlier pointer back when it ends.
class FakeQuarn final : public Quarn {
 public:
  FakeQuarn() { EngineRandomSetState(12345); }

  // One record per handle. It stays in the table after Texture_Free, so a test can still inspect
  // it, and pixels stays empty until the first Texture_Lock.
  struct Texture {
    std::string name;
    int width = 0, height = 0;                  // surface size
    int source_width = 0, source_height = 0;    // picture size
    std::vector<std::uint32_t> pixels;
    // Counts the locks granted. Texture_Unlock does nothing, so this never goes down and does not
    // tell whether a lock is still open.
    int locks = 0;
    bool freed = false;
  };
  // Marks where a scene starts in the shared quads list. With 3 quads already recorded,
  // quads_before is 3 and the scene's first quad, if it draws one, is quads[3].
  struct Scene {
    HTARGET target = 0;
    int quads_before = 0;
  };

  // --- set-up ---
  void AddFile(const std::string& name, const std::string& data) { files[name] = data; }
  // A picture Texture_Load will find under this name (size as decoded).
  void AddTexture(const std::string& name, int width, int height, int surface_width = 0, int surface_height = 0) {
    // The order is picture width, picture height, surface width, surface height, and Texture_Load
    // reads it by index. A surface size of 0 falls back to the picture's: 64, 32 is stored as {64,
    // 32, 64, 32}, while 100, 60, 128, 64 keeps both sizes.
    picture_sizes[name] = {width, height, surface_width ? surface_width : width, surface_height ? surface_height : height};
  }

  // Files found when `files` has no entry of that name: a set many fakes
  // share (the fuzz targets' sample data), never copied.
  const std::map<std::string, std::string>* shared_files = nullptr;
  // When above 0, every picture name not added loads as a square of this size.
  int any_picture_size = 0;

  // --- recorded ---
  std::map<std::string, std::string> files;
  std::vector<std::string> loaded_files;   // every Resource_Load name, found or not
  int live_blocks = 0;                     // Resource_Load results not yet freed
  std::map<HTEXTURE, Texture> textures;
  std::vector<Quad> quads;
  std::vector<Triangle> triangles;
  std::vector<DualQuad> dual_quads;
  struct Line { float x1, y1, x2, y2; std::uint32_t color; float z; };
  std::vector<Line> lines;
  std::vector<std::uint32_t> clears;
  struct ViewTransform { float x, y, dx, dy, rot, hscale, vscale; };
  std::vector<ViewTransform> view_transforms;
  struct ClipRect { int x, y, w, h; };
  std::vector<ClipRect> clip_rects;
  std::vector<Scene> scenes;
  std::vector<std::string> log;
  std::deque<InputEvent> events;
  bool in_scene = false;
  // Set to false to make Gfx_BeginScene refuse. A refused call records no scene and leaves
  // in_scene as it was.
  bool begin_scene_result = true;

  // --- engine state the code under test may read ---
  float delta = 1.0f / 64.0f;
  float time = 0;
  float mouse_x = 0, mouse_y = 0;
  bool mouse_over = true;
  int wheel = 0;
  int wide_margin = 0;
  // Indexed by key code. A key counts as held when bit 0x80 is set, so a test writes held[key] =
  // 0x80; a plain 1 is not seen.
  std::uint8_t held[256] = {};
  // The getters read bools, ints and funcs with operator[], so asking for a state nobody set adds
  // an entry of false, 0 or null.
  std::map<int, bool> bools{{QUARN_WINDOWED, true}};
  std::map<int, int> ints{{QUARN_SCREENWIDTH, 1024}, {QUARN_SCREENHEIGHT, 768}, {QUARN_BITSPERPIXEL, 32}};
  std::map<int, std::string> strings;
  std::map<int, QuarnCallback> funcs;
  bool reset_device_result = true;
  int reset_device_calls = 0;

  // --- system ---
  void System_Release() override {}
  bool System_IsWindowed() override { return bools[QUARN_WINDOWED]; }
  const char* System_GetErrorMessage() override { return ""; }
  void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    // vsnprintf cuts the text to fit, so a logged line holds at most 2047 characters.
    char buf[2048];
    va_list a;
    va_start(a, format);
    std::vsnprintf(buf, sizeof buf, format, a);
    va_end(a);
    log.emplace_back(buf);
  }
  void System_SetStateBool(BoolStateId s, bool v) override { bools[s] = v; }
  bool System_GetStateBool(BoolStateId s) override { return bools[s]; }
  void System_SetStateInt(IntStateId s, int v) override { ints[s] = v; }
  int System_GetStateInt(IntStateId s) override { return ints[s]; }
  // Null is stored as an empty string. The getter can therefore tell a state set to null, which
  // reads back as "", from one never set, which reads back as null.
  void System_SetStateString(StringStateId s, const char* v) override { strings[s] = v ? v : ""; }
  const char* System_GetStateString(StringStateId s) override {
    auto it = strings.find(s);
    // The pointer goes into the stored string, so it is good only until the same state is set
    // again.
    return it == strings.end() ? nullptr : it->second.c_str();
  }
  void System_SetStateFunc(FuncStateId s, QuarnCallback f) override { funcs[s] = f; }
  QuarnCallback System_GetStateFunc(FuncStateId s) override { return funcs[s]; }

  // --- files ---
  void* Resource_Load(const char* filename, std::uint32_t* size) override {
    // Cleared before any early return, so a failed load leaves the caller with a size of 0.
    if (size) *size = 0;
    if (!filename) return nullptr;
    // Recorded before the lookup, so a test can also check for names that were asked for and
    // missed.
    loaded_files.emplace_back(filename);
    const std::string* data = nullptr;
    // A file added by the test hides a shared one of the same name, even when the added one is
    // empty.
    if (auto it = files.find(filename); it != files.end()) data = &it->second;
    else if (shared_files && shared_files->count(filename)) data = &shared_files->at(filename);
    // An empty file fails like a missing one, so an entry with no data can be used to make a load
    // fail.
    if (!data || data->empty()) return nullptr;
    // The caller gets its own copy and must hand it to Resource_Free, which releases it with
    // std::free; the allocation here has to stay a malloc to match.
    void* p = std::malloc(data->size());
    std::memcpy(p, data->data(), data->size());
    if (size) *size = static_cast<std::uint32_t>(data->size());
    ++live_blocks;
    return p;
  }
  void Resource_Free(void* p) override {
    // Null never came from a successful load, so it must not lower the count. A test that frees
    // all it loaded ends with live_blocks at 0.
    if (p) --live_blocks;
    std::free(p);
  }
  char* Resource_MakePath(const char* filename) override {
    // The result lives in path_buffer and the next call overwrites it, so a caller needing two
    // paths at once must copy the first.
    path_buffer = std::string("/fake/") + (filename ? filename : "");
    return path_buffer.data();
  }

  // --- random: the engine's generator; a seed is its state as given ---
  void Random_Seed(int seed) override { EngineRandomSetState(static_cast<std::uint32_t>(seed)); }
  int Random_Int(int min, int max) override { return EngineRandomInt(min, max); }
  float Random_Float(float min, float max) override { return EngineRandomFloat(min, max); }

  // --- timer ---
  float Timer_GetTime() override { return time; }
  float Timer_GetDelta() override { return delta; }

  // --- input ---
  void Input_GetMousePos(float* x, float* y) override {
    // Either pointer may be null when the caller wants just one coordinate.
    if (x) *x = mouse_x;
    if (y) *y = mouse_y;
  }
  void Input_SetMousePos(float x, float y) override {
    mouse_x = x;
    mouse_y = y;
  }
  int Input_GetMouseWheel() override { return wheel; }
  bool Input_IsMouseOver() override { return mouse_over; }
  // The range check comes first so that a bad code never indexes held. Key 0 and anything outside
  // 1 to 255 read as not held.
  bool Input_IsKeyHeld(int key) override { return key > 0 && key < 256 && (held[key] & 0x80); }
  const char* Input_GetKeyName(int) override { return "?"; }
  bool Input_PopEvent(InputEvent* e) override {
    if (events.empty()) return false;
    // With a null pointer the event is still removed, just not delivered.
    if (e) *e = events.front();
    events.pop_front();
    return true;
  }

  // --- graphics ---
  bool Gfx_BeginScene(HTARGET target) override {
    if (!begin_scene_result) return false;
    in_scene = true;
    // The count is taken before the scene draws anything, which makes it the index of the scene's
    // first quad.
    scenes.push_back({target, static_cast<int>(quads.size())});
    return true;
  }
  void Gfx_EndScene() override { in_scene = false; }
  int Gfx_GetWideScreenMargin() override { return wide_margin; }
  void Gfx_Clear(std::uint32_t color) override { clears.push_back(color); }
  void Gfx_DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z) override {
    lines.push_back({x1, y1, x2, y2, color, z});
  }
  void Gfx_DrawTriangle(const Triangle* t) override {
    if (t) triangles.push_back(*t);
  }
  void Gfx_DrawQuad(const Quad* q) override {
    // Stored by value, so the caller may change and reuse its quad for the next call. Null is
    // ignored.
    if (q) quads.push_back(*q);
  }
  void Gfx_DrawDualTextureQuad(const DualQuad* q) override {
    if (q) dual_quads.push_back(*q);
  }
  Vertex* Gfx_OpenBatch(int, HTEXTURE, int, int* max_prim) override {
    // Offers room for 0 primitives and no vertex buffer, so nothing drawn through batches shows up
    // in the recorded lists.
    if (max_prim) *max_prim = 0;
    return nullptr;
  }
  void Gfx_CloseBatch(int) override {}
  void Gfx_SetClipRect(int x, int y, int w, int h) override { clip_rects.push_back({x, y, w, h}); }
  void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override {
    view_transforms.push_back({x, y, dx, dy, rot, hscale, vscale});
  }
  // Leaves both values alone, so window and game coordinates are the same here.
  void Gfx_WindowToGame(float*, float*) override {}
  // Lends `lend_device` when a test sets one (e.g. a RecordingDevice for the
  // 3D scenes), with `lend_projection`; refuses otherwise.
  bool Gfx_LendDevice(IGraphicsDevice** device, Matrix4* projection) override {
    // Written even on refusal, so the caller then holds null and not a stale pointer. The
    // projection and the lends count change only when a device is lent.
    if (device) *device = lend_device;
    if (!lend_device) return false;
    if (projection) *projection = lend_projection;
    ++lends;
    return true;
  }
  void Gfx_RestoreDeviceState() override { ++restores; }
  // Not owned: the test keeps the device alive for as long as the fake may lend it.
  IGraphicsDevice* lend_device = nullptr;
  Matrix4 lend_projection;
  int lends = 0;
  int restores = 0;
  bool ResetDevice() override {
    // Counted before the result is given, so failed resets are included.
    ++reset_device_calls;
    return reset_device_result;
  }

  HTEXTURE Texture_Load(const char* filename, std::uint32_t size, bool) override {
    if (!filename) return 0;
    // A picture in memory (size given) is found by its bytes as a file name.
    std::string key = size ? std::string(filename, size) : std::string(filename);
    // Both kinds of load share this one table: a picture passed as bytes is found only if
    // AddTexture was given those same bytes as its name.
    auto it = picture_sizes.find(key);
    Texture t;
    t.name = key;
    if (it != picture_sizes.end()) {
      t.source_width = it->second[0];
      t.source_height = it->second[1];
      t.width = it->second[2];
      t.height = it->second[3];
    } else if (any_picture_size > 0 && !size) {
      // Only loads by file name get the fallback square. Bytes in memory that match no entry
      // return 0 even when any_picture_size is set.
      t.source_width = t.width = t.source_height = t.height = any_picture_size;
    } else {
      return 0;
    }
    // Loading the same name twice gives two handles, each needing its own Texture_Free before
    // LiveTextures drops to 0.
    return NewTexture(std::move(t));
  }
  HTEXTURE Texture_Create(int width, int height) override {
    Texture t;
    t.width = t.source_width = width;
    t.height = t.source_height = height;
    return NewTexture(std::move(t));
  }
  void Texture_Free(HTEXTURE tex) override {
    auto it = textures.find(tex);
    // Marked, not erased, so sizes can still be read through the handle. Freeing twice or passing
    // an unknown handle changes nothing more.
    if (it != textures.end()) it->second.freed = true;
  }
  int Texture_GetWidth(HTEXTURE tex, bool original) override {
    auto it = textures.find(tex);
    if (it == textures.end()) return 0;
    // For a 100 pixel wide picture on a 128 pixel wide surface this gives 100 with original set
    // and 128 without.
    return original ? it->second.source_width : it->second.width;
  }
  int Texture_GetHeight(HTEXTURE tex, bool original) override {
    auto it = textures.find(tex);
    if (it == textures.end()) return 0;
    return original ? it->second.source_height : it->second.height;
  }
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool, int, int, int, int) override {
    auto it = textures.find(tex);
    if (it == textures.end()) return nullptr;
    Texture& t = it->second;
    // Sized for the whole surface whatever rectangle was asked for, so a 64x32 texture gets 2048
    // pixels in rows of 64. The first lock fills them with 0; later locks keep what was written,
    // since the size stays the same.
    t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    ++t.locks;
    return t.pixels.data();
  }
  void Texture_Unlock(HTEXTURE) override {}
  HTARGET Target_Create(int width, int height, bool) override {
    HTARGET t = next_target++;
    // The target's picture is an ordinary entry in textures, so LiveTextures counts it too.
    target_textures[t] = Texture_Create(width, height);
    return t;
  }
  // Removes only the link from target to texture, so Target_GetTexture gives 0 afterwards. The
  // texture keeps its own entry and is still counted as live.
  void Target_Free(HTARGET t) override { target_textures.erase(t); }
  HTEXTURE Target_GetTexture(HTARGET t) override {
    auto it = target_textures.find(t);
    return it == target_textures.end() ? 0 : it->second;
  }
  // Textures not freed yet.
  int LiveTextures() const {
    int n = 0;
    for (const auto& [h, t] : textures) n += t.freed ? 0 : 1;
    return n;
  }

  // --- everything else does nothing ---
  bool System_Initiate() override { return false; }
  void System_Finish() override {}
  void System_ReportWindowedFallback() override {}
  bool System_Start() override { return false; }
  // Both reach the window a test hands in (a ScriptedWindow records them).
  bool System_OpenUrl(const char* url) override { return window && url && window->OpenUrl(url); }
  void System_Snapshot(const char*) override {}
  void System_SetStateHwnd(HwndStateId, QWindowHandle) override {}
  QWindowHandle System_GetStateHwnd(HwndStateId state) override { return state == QUARN_WINDOW ? window : nullptr; }
  // Borrowed from the test. While it is null, System_OpenUrl returns false and the window handle
  // reads as null.
  IWindow* window = nullptr;
  bool Resource_RegisterPack(const char*, const char*) override { return false; }
  void Resource_UnregisterPack(const char*) override {}
  void Resource_UnregisterAllPacks() override {}
  std::wstring Resource_MakePathW(const wchar_t*) override { return std::wstring(); }
  // Lists the in-memory files of one folder that match "folder\\pre*post"
  // (one star at most), in name order as the engine does; then null.
  char* Resource_FindFile(const char* wildcard) override {
    // A wildcard starts a new search and returns its first match; null continues the current one.
    // The matches are gathered up front, so files added between calls do not appear.
    if (wildcard) {
      search.clear();
      search_next = 0;
      const std::string w = wildcard;
      const size_t slash = w.rfind('\\');
      // The folder keeps its last backslash. "graph\\a*.xml" splits into folder "graph\\", pre "a"
      // and post ".xml"; without a backslash the folder is empty.
      const std::string folder = slash == std::string::npos ? "" : w.substr(0, slash + 1);
      const std::string pattern = w.substr(folder.size());
      const size_t star = pattern.find('*');
      const std::string pre = pattern.substr(0, star);
      const std::string post = star == std::string::npos ? "" : pattern.substr(star + 1);
      // Walks files alone, so names that exist only in shared_files can be loaded but are not
      // listed.
      for (const auto& [name, data] : files) {
        if (name.compare(0, folder.size(), folder) != 0) continue;
        const std::string rest = name.substr(folder.size());
        // A further backslash means the file lies in a subfolder, which the search does not enter.
        if (rest.find('\\') != std::string::npos) continue;
        // The length test keeps the two ends from sharing characters: "ab*bc" needs at least 4, so
        // "abc" does not match. Without a star the name must be equal.
        const bool match = star == std::string::npos
                               ? rest == pattern
                               : rest.size() >= pre.size() + post.size() && rest.compare(0, pre.size(), pre) == 0 &&
                                     rest.compare(rest.size() - post.size(), post.size(), post) == 0;
        if (match) search.push_back(rest);
      }
    }
    if (search_next >= search.size()) return nullptr;
    // Copied to a member so the caller gets a writable string. It holds the name without its
    // folder and is replaced by the next match.
    found = search[search_next++];
    return found.data();
  }
  char* Resource_FindFolder(const char*) override { return nullptr; }
  void Ini_SetInt(const char*, const char*, int) override {}
  int Ini_GetInt(const char*, const char*, int) override { return 0; }
  void Ini_SetFloat(const char*, const char*, float) override {}
  float Ini_GetFloat(const char*, const char*, float) override { return 0; }
  void Ini_SetString(const char*, const char*, const char*) override {}
  char* Ini_GetString(const char*, const char*, const char*) override { return nullptr; }
  int Timer_GetFPS() override { return 0; }
  // The sound loads here all give handle 0, the value Texture_Load returns when it finds no
  // picture.
  HEFFECT Effect_Load(const char*, std::uint32_t) override { return 0; }
  void Effect_Free(HEFFECT) override {}
  HCHANNEL Effect_Play(HEFFECT) override { return 0; }
  HCHANNEL Effect_PlayWith(HEFFECT, int, int, float, bool) override { return 0; }
  HMUSIC Music_Load(const char*, std::uint32_t) override { return 0; }
  void Music_Free(HMUSIC) override {}
  HCHANNEL Music_Play(HMUSIC, bool, int, int, int) override { return 0; }
  void Music_SetAmplify(HMUSIC, int) override {}
  int Music_GetAmplify(HMUSIC) override { return -1; }
  int Music_GetOrderCount(HMUSIC) override { return -1; }
  void Music_SetOrderRow(HMUSIC, int, int) override {}
  bool Music_GetOrderRow(HMUSIC, int*, int*) override { return false; }
  void Music_SetInstrumentVolume(HMUSIC, int, int) override {}
  int Music_GetInstrumentVolume(HMUSIC, int) override { return -1; }
  void Music_SetTrackVolume(HMUSIC, int, int) override {}
  int Music_GetTrackVolume(HMUSIC, int) override { return -1; }
  HSTREAM Stream_Load(const char*, std::uint32_t) override { return 0; }
  void Stream_Free(HSTREAM) override {}
  HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
  void Channel_SetPan(HCHANNEL, int) override {}
  void Channel_SetVolume(HCHANNEL, int) override {}
  void Channel_SetPitch(HCHANNEL, float) override {}
  void Channel_Pause(HCHANNEL) override {}
  void Channel_Resume(HCHANNEL) override {}
  void Channel_Stop(HCHANNEL) override {}
  void Channel_PauseAll() override {}
  void Channel_ResumeAll() override {}
  void Channel_StopAll() override {}
  bool Channel_IsActive(HCHANNEL) override { return false; }
  float Channel_GetLength(HCHANNEL) override { return 0; }
  float Channel_GetPosition(HCHANNEL) override { return 0; }
  void Channel_SetPosition(HCHANNEL, float) override {}
  void Channel_Slide(HCHANNEL, float, int, int, float) override {}
  bool Channel_IsSliding(HCHANNEL) override { return false; }
  // Key edges are never reported, so simulated keys reach the code under test through held or the
  // events queue.
  bool Input_WasKeyPressed(int) override { return false; }
  bool Input_WasKeyReleased(int) override { return false; }
  int Input_GetLastKey() override { return 0; }
  int Input_GetLastChar() override { return 0; }
  bool Gfx_TestWideScreenMode(int, int) override { return false; }
 private:
  HTEXTURE NewTexture(Texture t) {
    // Counting starts at 1, which leaves 0 to mean no texture, and a handle is not reused after a
    // free.
    HTEXTURE h = next_texture++;
    textures[h] = std::move(t);
    return h;
  }
  std::map<std::string, std::array<int, 4>> picture_sizes;
  std::map<HTARGET, HTEXTURE> target_textures;
  HTEXTURE next_texture = 1;
  HTARGET next_target = 1;
  std::string path_buffer;
  std::vector<std::string> search;
  // Index of the next match to hand out; once it reaches the end, calls with null keep returning
  // null.
  size_t search_next = 0;
  std::string found;
};

// Installs a FakeQuarn as the global `quarn` for the scope's lifetime.
class FakeQuarnScope {
 public:
  // The old pointer is saved before it is replaced. Nested scopes therefore unwind correctly as
  // long as they end in reverse order, as locals do.
  FakeQuarnScope() : previous_(quarn) { quarn = &fake_; }
  ~FakeQuarnScope() { quarn = previous_; }
  // A copy would hold a second fake that was never installed, and its destructor would restore the
  // global a second time.
  FakeQuarnScope(const FakeQuarnScope&) = delete;
  FakeQuarnScope& operator=(const FakeQuarnScope&) = delete;
  FakeQuarn* operator->() { return &fake_; }
  FakeQuarn& get() { return fake_; }

 private:
  FakeQuarn fake_;
  Quarn* previous_;
};

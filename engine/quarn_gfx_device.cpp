// The graphics device: creation with its one retry, display formats and the
// wide-screen mode choice, present parameters, the projection of the game
// space, device resets and the lost-device recovery, the window-to-game
// mapping, and lending the device to the 3D scenes.
#include <cmath>
#include <cstdlib>

#include "engine/quarn_impl.h"
#include "platform/graphics_device.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

// Chooses display modes, creates the device and keeps it usable through resets. _GfxInit and
// ResetDevice take the same path: read the desktop mode, let _PickWideScreenMode fill gfx.wide,
// derive both parameter sets in FillPresentParams, apply the window mode and build the projection.
// Both end in _CreateDeviceObjects, which ResetDevice reaches through _GfxRecover. The scale and
// offsets in gfx.wide then serve the projection, the mouse mapping and the margin alike, so these
// must change together.
int FormatRank(PixelFormat f) {
  switch (f) {
    case PixelFormat::A8R8G8B8: return 5;
    case PixelFormat::X8R8G8B8: return 4;
    case PixelFormat::A1R5G5B5: return 3;
    case PixelFormat::X1R5G5B5: return 2;
    case PixelFormat::R5G6B5: return 1;
    default: return 0;
  }
}

const char* FormatName(PixelFormat f) {
  switch (f) {
    case PixelFormat::A8R8G8B8: return "A8R8G8B8";
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    case PixelFormat::X1R5G5B5: return "X1R5G5B5";
    case PixelFormat::R5G6B5: return "R5G6B5";
    default: return "UNKNOWN";
  }
}

bool Is32Bit(PixelFormat f) { return f == PixelFormat::A8R8G8B8 || f == PixelFormat::X8R8G8B8; }

// How often the recovery asks a lost device before it gives up; 25 ms apart,
// so about five seconds.
constexpr int kMaxRecoveryPolls = 200;

}  // namespace

// Both parameter sets stay filled and fullscreen_current picks one, so set that flag before
// calling this. The reference points into gfx and shows later changes to that set.
const DeviceParams& Quarn_Impl::CurrentParams() const {
  return gfx.fullscreen_current ? gfx.fullscreen_params : gfx.windowed_params;
}

bool Quarn_Impl::_GfxInit() {
  LogLine("_GfxInit()");
  IGraphicsDevice* dev = platform.graphics;
  if (!dev) {
    _SetError("Can't create D3D interface");
    return false;
  }
  AdapterInfo info = dev->Info();
  System_Log("D3D Driver: %s", info.driver.c_str());
  System_Log("Description: %s", info.description.c_str());
  System_Log("Version: %d.%d.%d.%d", info.version[0], info.version[1], info.version[2], info.version[3]);

  gfx.wide.desktop_known = false;
  gfx.wide.mode_found = false;
  gfx.retry = false;

  // Runs at most twice. A failed creation sets gfx.retry, which makes _PickWideScreenMode pass
  // over the exact desktop mode and choose by aspect ratio; a second failure ends the start.
  for (;;) {
    VideoMode dm;
    // A size of zero counts as a failure, because the height divides in the aspect ratio below.
    bool desktop_ok = dev->GetDesktopMode(&dm) && dm.width > 0 && dm.height > 0;
    if (desktop_ok) {
      gfx.desktop = dm;
      gfx.wide.desktop_width = dm.width;
      gfx.wide.desktop_height = dm.height;
      gfx.wide.desktop_aspect = static_cast<double>(dm.width) / static_cast<double>(dm.height);
      System_Log("Mode.Width %d Mode.Height %d", dm.width, dm.height);
      gfx.wide.desktop_known = true;
      _PickWideScreenMode(screen_width, screen_height);
    }
    // In a window a mode is still picked, but it stays inactive and the picture keeps the plain
    // screen size.
    gfx.wide.active = allow_wide_screen && !windowed && gfx.wide.mode_found && gfx.wide.desktop_known;
    if (!desktop_ok || dm.format == PixelFormat::Unknown) {
      _SetError("Can't determine desktop video mode");
      // Only the windowed parameters take their format from the desktop, so full screen can go on
      // without it.
      if (windowed) return false;
    }
    if (!FillPresentParams()) {
      _SetError("Can't find appropriate full screen video mode");
      // FillPresentParams reports on the full-screen format alone, so a window carries on when no
      // mode matches.
      if (!windowed) return false;
    }
    gfx.fullscreen_current = !windowed;
    // The next FillPresentParams reads this back: once it is 16, the 32-bit formats are no longer
    // considered.
    screen_bpp = Is32Bit(CurrentParams().format) ? 32 : 16;

    bool created = true;
    if (!windowed) {
      // The window takes the display mode first; the back buffer follows it.
      const DeviceParams& fp = gfx.fullscreen_params;
      created = window->SetFullscreen(DisplayMode{fp.width, fp.height, fp.refresh});
    }
    // Skipped when the window refused the mode, which counts as a failed creation and takes the
    // same retry.
    if (created) created = dev->Create(window, CurrentParams());
    if (created) break;
    _SetError("Can't create D3D device");
    if (gfx.retry) return false;
    gfx.retry = true;
  }
  gfx.device_exists = true;

  _ApplyWindowMode();
  DeviceCaps caps = dev->Caps();
  System_Log("Device memory: %u %lf Mb\n", static_cast<unsigned>(caps.texture_memory),
             static_cast<double>(caps.texture_memory) / (1024.0 * 1024.0));
  System_Log("Mode: %d x %d x %s\n", screen_width, screen_height, FormatName(CurrentParams().format));
  gfx.textures.clear();
  // A null vertex_array means that no scene is open.
  gfx.vertex_array = nullptr;
  gfx.cur_target = 0;
  _BuildProjection(screen_width, screen_height, gfx.wide.active);
  gfx.view = Matrix4::Identity();

  // On failure device_exists stays true, so _GfxRelease still gives the device back.
  if (!_CreateDeviceObjects()) return false;
  Gfx_Clear(0);
  return true;
}

// Fills both sets whichever is in use. The return value tells only whether a full-screen format
// was found for the exact size wanted.
bool Quarn_Impl::FillPresentParams() {
  DeviceParams& w = gfx.windowed_params;
  w.width = screen_width;
  w.height = screen_height;
  w.windowed = true;
  w.format = gfx.desktop.format;
  w.vsync = frame_rate == -1;
  w.depth_buffer = ScreenHasDepth();
  w.refresh = 0;

  DeviceParams& f = gfx.fullscreen_params;
  f.width = gfx.wide.active ? gfx.wide.mode_width : screen_width;
  f.height = gfx.wide.active ? gfx.wide.mode_height : screen_height;
  f.windowed = false;
  f.vsync = frame_rate == -1;
  f.depth_buffer = ScreenHasDepth();
  f.refresh = 0;

  PixelFormat best = PixelFormat::Unknown;
  for (const VideoMode& m : platform.graphics->DisplayModes()) {
    if (m.width != f.width || m.height != f.height) continue;
    int rank = FormatRank(m.format);
    // At 16 bits the ranks 4 and 5 are left out, so A1R5G5B5 is the best that can be chosen.
    if (screen_bpp == 16 && rank > FormatRank(PixelFormat::A1R5G5B5)) continue;
    // The comparison is strict: among equal formats the first is kept, and a format of rank 0
    // never replaces Unknown.
    if (rank > FormatRank(best)) best = m.format;
  }
  f.format = best;
  return best != PixelFormat::Unknown;
}

// Searches in three stages: the desktop's own mode, then a mode with nearly the desktop's aspect
// ratio, then the tallest one. With an empty list mode_found stays false and the offsets keep
// their former values.
void Quarn_Impl::_PickWideScreenMode(int width, int height) {
  WideScreenBlock& ws = gfx.wide;
  ws.mode_width = width;
  ws.mode_height = height;
  ws.mode_found = false;
  std::vector<VideoMode> modes = platform.graphics ? platform.graphics->DisplayModes() : std::vector<VideoMode>{};
  if (modes.empty()) return;

  const VideoMode* chosen = nullptr;
  if (!gfx.retry) {
    for (const VideoMode& m : modes) {
      if (m.width == gfx.desktop.width && m.height == gfx.desktop.height && m.refresh == gfx.desktop.refresh) {
        chosen = &m;
        System_Log("ky=%lf kx=%lf", static_cast<double>(height) / m.height, static_cast<double>(width) / m.width);
        break;
      }
    }
  }
  if (!chosen) {
    auto distance = [&](const VideoMode& m) {
      return std::fabs(static_cast<double>(m.width) / m.height - ws.desktop_aspect);
    };
    // Both passes start from the first mode that is at least as high as asked. Pass 1 moves on
    // only to modes of exactly that height with a closer aspect ratio; pass 2 also accepts a
    // height nearer to the one asked if the ratio is off by less than 0.1.
    for (int pass = 1; pass <= 2 && !chosen; ++pass) {
      const VideoMode* cand = nullptr;
      double cand_d = 0;
      for (const VideoMode& m : modes) {
        if (m.height < height) continue;
        double d = distance(m);
        if (!cand) {
          cand = &m;
          cand_d = d;
          continue;
        }
        bool better = m.height == height && d < cand_d;
        if (pass == 2 && m.height - height < cand->height - height && d < 0.1) better = true;
        if (better) {
          cand = &m;
          cand_d = d;
        }
      }
      // For a 1920x1080 desktop (ratio 1.778), 1366x768 is off by about 0.001 and passes, while
      // 1024x768 is off by 0.444 and does not.
      if (cand && cand_d < 0.12) {
        chosen = cand;
        System_Log("Use mode: %d x %d", cand->width, cand->height);
      }
    }
  }
  // The last resort ignores the aspect ratio and the height asked for, so a list with any mode in
  // it ends with mode_found true. Of equally tall modes the last one wins.
  if (!chosen) {
    for (const VideoMode& m : modes)
      if (!chosen || m.height >= chosen->height) chosen = &m;
  }

  ws.mode_width = chosen->width;
  ws.mode_height = chosen->height;
  ws.mode_found = true;
  // These are game pixels per mode pixel on each axis. The larger one makes the whole picture fit,
  // and what remains of the mode is split into two equal bars, measured in game pixels. In
  // 1280x1024 a 1024x768 game has kx 0.8 and ky 0.75, so ty = (1024 - 960) * 0.5 * 0.8 = 25.6, cut
  // to 25.
  const double ky = static_cast<double>(height) / ws.mode_height;
  const double kx = static_cast<double>(width) / ws.mode_width;
  if (ky <= kx) {
    ws.tx = 0;
    ws.ty = static_cast<int>((ws.mode_height - height / kx) * 0.5 * kx);
  } else {
    // Bars at the sides: in 1920x1080 a 1024x768 game has ky 0.711, so its picture is 1440 wide
    // and tx = (1920 - 1440) * 0.5 * 0.711, cut to 170.
    ws.ty = 0;
    ws.tx = static_cast<int>((ws.mode_width - width / ky) * 0.5 * ky);
  }
}

// Translations sit in row 3, so the factors apply from left to right: flip y, shift and scale for
// the wide screen, move back into range, then map to clip space. Changing the order of the
// products changes the picture.
void Quarn_Impl::_BuildProjection(int width, int height, bool wide) {
  Matrix4 m;
  m.m[1][1] = -1;  // game y runs down, clip-space y up
  float w = static_cast<float>(width), h = static_cast<float>(height);
  if (wide) {
    Matrix4 t;
    t.m[3][0] = static_cast<float>(gfx.wide.tx);
    // Negative because y is already flipped at this point; the picture still moves down by ty.
    t.m[3][1] = static_cast<float>(-gfx.wide.ty);
    const float ky = static_cast<float>(screen_height) / static_cast<float>(gfx.wide.mode_height);
    const float kx = static_cast<float>(screen_width) / static_cast<float>(gfx.wide.mode_width);
    float sx = 1, sy = 1;
    // Shrinks the axis that has the bars. For 1024x768 in 1920x1080, sx = 1080 / (768 / 0.533) =
    // 0.75, so the picture covers 1440 of the 1920 pixels across.
    if (ky <= kx) sy = static_cast<float>(gfx.wide.mode_width) / (static_cast<float>(screen_width) / ky);
    else sx = static_cast<float>(gfx.wide.mode_height) / (static_cast<float>(screen_height) / kx);
    Matrix4 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sx;
    m = m * t * s;
    System_Log("WideScreenData.translateX=%d, WideScreenData.translateY=%d", gfx.wide.tx, gfx.wide.ty);
    w = 1024;
    h = 768;
  }
  // No half-pixel shift: with GL's pixel centres a game pixel covers exactly
  // one back-buffer pixel as it is.
  Matrix4 t;
  // The flip left y in -h..0; adding h gives 0..h, so game y 0 ends at clip-space +1, the top, and
  // y = h at -1.
  t.m[3][1] = h;
  // Orthographic 0..w, 0..h, depth 0..1.
  Matrix4 o;
  o.m[0][0] = 2.0f / w;
  o.m[1][1] = 2.0f / h;
  o.m[2][2] = 1.0f;
  o.m[3][0] = -1.0f;
  o.m[3][1] = -1.0f;
  gfx.proj = m * t * o;
}

// Reads the parameter sets and not the screen size, so FillPresentParams and fullscreen_current
// must be up to date first.
void Quarn_Impl::_ApplyWindowMode() {
  if (!window) return;
  if (gfx.fullscreen_current) {
    const DeviceParams& f = gfx.fullscreen_params;
    window->SetFullscreen(DisplayMode{f.width, f.height, f.refresh});
  } else {
    window->SetWindowed(gfx.windowed_params.width, gfx.windowed_params.height);
  }
}

void Quarn_Impl::SendTransforms() {
  if (platform.graphics && gfx.device_exists) platform.graphics->SetTransforms(gfx.view, gfx.proj);
}

void Quarn_Impl::SendFilter() {
  TextureFilter f;
  f.linear = texture_filter;
  // Without linear filtering the device's limit decides: 4 or more gives anisotropy 4, 2 or 3
  // gives 2, and anything lower falls back to linear.
  if (!texture_filter) {
    int max = platform.graphics->Caps().max_anisotropy;
    if (max > 3) f.anisotropy = 4;
    else if (max > 1) f.anisotropy = 2;
    else f.linear = true;  // a device without anisotropy filters linearly
  }
  gfx.filter = f;
  platform.graphics->SetFilter(f);
}

// Serves both the first creation and every recovery. The projection must be built beforehand,
// since SendTransforms at the end sends whatever gfx.proj holds.
bool Quarn_Impl::_CreateDeviceObjects() {
  IGraphicsDevice* dev = platform.graphics;
  for (RenderTargetEntry& t : gfx.targets) {
    // Only surfaces with id 0 are made. The entry keeps its own id and size, so the game's target
    // handle outlives a reset.
    if (!t.texture) t.texture = dev->CreateTexture(t.width, t.height, PixelFormat::A8R8G8B8, true, false);
    if (t.has_depth && !t.depth) t.depth = dev->CreateDepthSurface(t.width, t.height);
  }
  if (!dev->CreateVertexBuffer(kBatchVertices)) {
    _SetError("Can't create D3D vertex buffer");
    return false;
  }
  // Six indices draw a quad as two triangles that share the diagonal from corner 0 to corner 2;
  // quad 1 gets 4, 5, 6 and 6, 7, 4. The indices are 16 bits wide, so kBatchQuads * 4 must not
  // exceed 65536.
  std::vector<std::uint16_t> idx(static_cast<size_t>(kBatchQuads) * 6);
  for (int q = 0; q < kBatchQuads; ++q) {
    const auto n = static_cast<std::uint16_t>(q * 4);
    std::uint16_t* p = &idx[static_cast<size_t>(q) * 6];
    p[0] = n;
    p[1] = static_cast<std::uint16_t>(n + 1);
    p[2] = static_cast<std::uint16_t>(n + 2);
    p[3] = static_cast<std::uint16_t>(n + 2);
    p[4] = static_cast<std::uint16_t>(n + 3);
    p[5] = n;
  }
  if (!dev->CreateIndexBuffer(idx.data(), static_cast<int>(idx.size()))) {
    _SetError("Can't create D3D index buffer");
    return false;
  }
  // Until this is set, DeviceReadyForScene turns every scene away.
  gfx.objects_exist = true;
  // After creation or a reset the device draws to the screen again.
  gfx.cur_target = 0;
  gfx.depth_on = z_buffer && depth_test;
  const DeviceParams& p = CurrentParams();
  // Covers the whole back buffer, which in wide-screen mode is larger than the game's screen size.
  dev->SetViewport(PixelRect{0, 0, p.width, p.height});
  SendFilter();
  gfx.prim_count = 0;
  gfx.prim_type = PRIM_QUADS;
  // The batch sends blend and texture only when they differ from these remembered values, so the
  // values and the device's real state are set together.
  gfx.cur_blend = BLEND_DEFAULT;
  gfx.cur_texture = 0;
  dev->SetTexture(0, 0);
  dev->SetTexture(1, 0);
  ApplyPipeline();
  SendTransforms();
  return true;
}

// Runs before a reset and leaves the loaded textures alone. The target entries stay with their ids
// zeroed, which tells _CreateDeviceObjects to make the surfaces again.
void Quarn_Impl::ReleaseDeviceObjects() {
  IGraphicsDevice* dev = platform.graphics;
  for (RenderTargetEntry& t : gfx.targets) {
    if (t.texture) dev->ReleaseTexture(t.texture);
    if (t.depth) dev->ReleaseDepthSurface(t.depth);
    t.texture = 0;
    t.depth = 0;
  }
  dev->ReleaseBuffers();
  gfx.objects_exist = false;
}

// Gives back everything made on the device before the device itself. Unlike ReleaseDeviceObjects
// it also drops the textures and target entries, so the game's handles end here. A second call
// does nothing.
void Quarn_Impl::_GfxRelease() {
  IGraphicsDevice* dev = platform.graphics;
  if (!dev || !gfx.device_exists) return;
  for (const LoadedTexture& t : gfx.textures) dev->ReleaseTexture(t.tex);
  gfx.textures.clear();
  for (RenderTargetEntry& t : gfx.targets) {
    if (t.texture) dev->ReleaseTexture(t.texture);
    if (t.depth) dev->ReleaseDepthSurface(t.depth);
  }
  gfx.targets.clear();
  dev->ReleaseBuffers();
  gfx.objects_exist = false;
  gfx.vertex_array = nullptr;
  dev->Release();
  gfx.device_exists = false;
}

void Quarn_Impl::GfxDone() { _GfxRelease(); }

bool Quarn_Impl::_GfxRecover() {
  IGraphicsDevice* dev = platform.graphics;
  if (!dev || !gfx.device_exists) return false;
  // Leaves before anything is released, so a later attempt finds the objects as they were.
  if (dev->Test() == DeviceStatus::Lost) return false;
  ReleaseDeviceObjects();
  bool reset_ok = dev->Reset(CurrentParams());
  // A device that stays lost is asked again, and reset again every 20 polls,
  // but not for ever: the game's frame loop must go on.
  int since_reset = 0;
  bool ok = false;
  for (int poll = 0; poll < kMaxRecoveryPolls; ++poll) {
    // A device that tests Ok counts only if the latest reset succeeded too.
    if (dev->Test() == DeviceStatus::Ok && reset_ok) {
      ok = true;
      break;
    }
    platform.clock->Sleep(25);
    // The 21st failed poll since the last reset brings the next one, 21 * 25 = 525 ms later.
    if (++since_reset > 20) {
      reset_ok = dev->Reset(CurrentParams());
      since_reset = 0;
    }
  }
  if (!ok) {
    _SetError("Can't reset D3D device");
    return false;
  }
  if (!_CreateDeviceObjects()) return false;
  // The callback comes last, when buffers and targets exist again, and its false makes the whole
  // recovery fail.
  return on_device_restored ? on_device_restored() : true;
}

bool Quarn_Impl::ResetDevice() {
  LogLine("quarn::ResetDevice");
  if (!gfx.device_exists) return false;
  // A host that cannot work in a window forces full screen, and everything below follows the
  // changed flag.
  if (!Host().CanWorkInWindowedMode()) windowed = false;
  VideoMode dm;
  if (platform.graphics->GetDesktopMode(&dm) && dm.width > 0 && dm.height > 0) {
    gfx.desktop = dm;
    gfx.wide.desktop_known = true;
    gfx.wide.desktop_width = dm.width;
    gfx.wide.desktop_height = dm.height;
    gfx.wide.desktop_aspect = static_cast<double>(dm.width) / static_cast<double>(dm.height);
  } else {
    _SetError("Can't determine desktop video mode");
    if (windowed) return false;
  }
  gfx.wide.mode_found = false;
  // gfx.retry still holds what _GfxInit left, so if creation needed its retry the exact desktop
  // mode is passed over here as well.
  _PickWideScreenMode(screen_width, screen_height);
  gfx.wide.active = allow_wide_screen && !windowed && gfx.wide.mode_found && gfx.wide.desktop_known;
  if (!FillPresentParams()) {
    _SetError("Can't find appropriate full screen video mode");
    if (!windowed) return false;
  }
  gfx.fullscreen_current = !windowed;
  _ApplyWindowMode();
  // Has to precede _GfxRecover, which sends this projection to the reset device.
  _BuildProjection(screen_width, screen_height, gfx.wide.active);
  bool ok = _GfxRecover();
  if (windowed) _ApplyWindowMode();
  // Unlike the first form of this call, the recovery's real result: a reset
  // that failed must not look like a working device to the settings.
  return ok;
}

// Vsync is one of the device parameters, so a new rate takes effect only through a full reset,
// which includes the game's restore callback.
void Quarn_Impl::GfxApplyFrameRate(int new_rate) {
  gfx.windowed_params.vsync = new_rate == -1;
  gfx.fullscreen_params.vsync = new_rate == -1;
  _GfxRecover();
}

void Quarn_Impl::GfxApplyFilter() {
  // Primitives already queued are drawn with the old filter before it changes.
  _FlushBatch(false);
  SendFilter();
}

bool Quarn_Impl::GfxInScene() const { return gfx.vertex_array != nullptr; }

void Quarn_Impl::GfxInputBounds(int* width, int* height) const {
  // In wide-screen mode the mouse ranges over the whole display mode, bars included;
  // Gfx_WindowToGame turns such a position into game pixels.
  if (gfx.wide.active) {
    *width = gfx.wide.mode_width;
    *height = gfx.wide.mode_height;
  } else {
    *width = screen_width;
    *height = screen_height;
  }
}

bool Quarn_Impl::Gfx_TestWideScreenMode(int width, int height) {
  if (!gfx.wide.desktop_known) return false;
  // The search writes its result into gfx.wide, so the block in use is saved and put back;
  // otherwise a mere question would move the current picture.
  WideScreenBlock saved = gfx.wide;
  _PickWideScreenMode(width, height);
  bool found = gfx.wide.mode_found;
  gfx.wide = saved;
  return found;
}

void Quarn_Impl::Gfx_WindowToGame(float* x, float* y) {
  if (!gfx.wide.active || !x || !y) return;
  const float ky = static_cast<float>(screen_height) / static_cast<float>(gfx.wide.mode_height);
  const float kx = static_cast<float>(screen_width) / static_cast<float>(gfx.wide.mode_width);
  // The same larger factor as in _PickWideScreenMode. In 1920x1080 with a 1024x768 game, x = 960
  // becomes 682.7 - 170 = 512.7, about the middle, and x = 0 becomes -170, a point in the left
  // bar.
  const float k = kx > ky ? kx : ky;
  *x = *x * k - static_cast<float>(gfx.wide.tx);
  *y = *y * k - static_cast<float>(gfx.wide.ty);
}

int Quarn_Impl::Gfx_GetWideScreenMargin() {
  if (!gfx.wide.active) return 0;
  // The sign tells where the bars are: positive at the sides, negative above and below. A tx of
  // 170 gives 175, a ty of 25 gives -30, and a picture without bars gives -5.
  if (gfx.wide.tx > 0) return gfx.wide.tx + 5;
  return -5 - gfx.wide.ty;
}

bool Quarn_Impl::Gfx_LendDevice(IGraphicsDevice** device, Matrix4* projection) {
  if (!gfx.device_exists) return false;
  if (gfx.vertex_array) {
    // Draws what is queued before the borrower's meshes, keeping the order on screen, and leaves
    // the scene open. vb_lent records whether a scene was open.
    _FlushBatch(false);
    gfx.vb_lent = true;
  } else {
    gfx.vb_lent = false;
  }
  if (device) *device = platform.graphics;
  if (projection) *projection = gfx.proj;
  return true;
}

void Quarn_Impl::Gfx_RestoreDeviceState() {
  if (!gfx.device_exists) return;
  IGraphicsDevice* dev = platform.graphics;
  // The borrower may have changed any state: the batch's is set again whole.
  ApplyPipeline();
  SendTransforms();
  // Both textures are unbound and cur_texture is zeroed with them, so the next textured primitive
  // binds its texture again and does not rely on the borrower's.
  dev->SetTexture(0, 0);
  dev->SetTexture(1, 0);
  gfx.cur_texture = 0;
  gfx.vb_lent = false;
}

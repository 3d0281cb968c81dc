// Graphics: first form. A device is created for the window, scenes clear and
// present; drawing, textures and targets report their failure values until the
// batched renderer lands.
#include "engine/quarn_impl.h"
#include "platform/graphics_device.h"

// Gives the engine a device it can create, clear, present and release, while the other graphics
// calls do nothing or return zero, false or null. gfx.device_exists ties the calls together:
// _GfxInit sets it once Create succeeds, _GfxDone clears it, and the scene calls test it before
// they reach platform.graphics. In a frame only Gfx_Clear and the Present in Gfx_EndScene get to
// the device.
bool Quarn_Impl::_GfxInit() {
  IGraphicsDevice* dev = platform.graphics;
  if (!dev) {
    _SetError("Can't create D3D device");
    return false;
  }
  DeviceParams p;
  p.width = screen_width;
  p.height = screen_height;
  p.windowed = windowed;
  // Any negative frame rate turns vsync on; zero and positive rates leave it off.
  p.vsync = frame_rate < 0;
  p.depth_buffer = z_buffer;
  if (!dev->Create(window, p)) {
    _SetError("Can't create D3D device");
    return false;
  }
  gfx.device_exists = true;
  return true;
}

void Quarn_Impl::_GfxDone() {
  // The flag limits the release to a device that Create made, so a second call, or one after a
  // failed _GfxInit, does nothing.
  if (platform.graphics && gfx.device_exists) platform.graphics->Release();
  gfx.device_exists = false;
}

bool Quarn_Impl::_GfxInScene() const { return false; }
void Quarn_Impl::_GfxApplyFrameRate(int) {}
void Quarn_Impl::_GfxApplyFilter() {}
void Quarn_Impl::_GfxInputBounds(int* width, int* height) const {
  *width = screen_width;
  *height = screen_height;
}

// Target 0 is the screen. Target_Create hands out no other id here, so any other value is refused.
bool Quarn_Impl::Gfx_BeginScene(HTARGET target) { return target == 0 && gfx.device_exists; }
void Quarn_Impl::Gfx_EndScene() {
  if (gfx.device_exists) platform.graphics->Present();
}
int Quarn_Impl::Gfx_GetWideScreenMargin() { return 0; }
void Quarn_Impl::Gfx_Clear(std::uint32_t color) {
  if (gfx.device_exists) platform.graphics->Clear(color);
}
void Quarn_Impl::Gfx_DrawLine(float, float, float, float, std::uint32_t, float) {}
void Quarn_Impl::Gfx_DrawTriangle(const Triangle*) {}
void Quarn_Impl::Gfx_DrawQuad(const Quad*) {}
Vertex* Quarn_Impl::Gfx_OpenBatch(int, HTEXTURE, int, int* max_prim) {
  // Room for zero primitives goes with the null pointer, so a caller that fills up to max_prim
  // writes nothing.
  if (max_prim) *max_prim = 0;
  return nullptr;
}
void Quarn_Impl::Gfx_CloseBatch(int) {}
void Quarn_Impl::Gfx_SetClipRect(int, int, int, int) {}
void Quarn_Impl::Gfx_SetViewTransform(float, float, float, float, float, float, float) {}
HTARGET Quarn_Impl::Target_Create(int, int, bool) { return 0; }
void Quarn_Impl::Target_Free(HTARGET) {}
HTEXTURE Quarn_Impl::Target_GetTexture(HTARGET) { return 0; }
HTEXTURE Quarn_Impl::Texture_Create(int, int) { return 0; }
HTEXTURE Quarn_Impl::Texture_Load(const char*, std::uint32_t, bool) { return 0; }
void Quarn_Impl::Texture_Free(HTEXTURE) {}
int Quarn_Impl::Texture_GetWidth(HTEXTURE, bool) { return 0; }
int Quarn_Impl::Texture_GetHeight(HTEXTURE, bool) { return 0; }
std::uint32_t* Quarn_Impl::Texture_Lock(HTEXTURE, bool, int, int, int, int) { return nullptr; }
void Quarn_Impl::Texture_Unlock(HTEXTURE) {}
bool Quarn_Impl::Gfx_LendDevice(IGraphicsDevice** device, void** vertex_buffer) {
  // The pointer is filled in even when no device was created, so the caller has to go by the
  // return value.
  if (device) *device = platform.graphics;
  if (vertex_buffer) *vertex_buffer = nullptr;
  return gfx.device_exists;
}
void Quarn_Impl::Gfx_RestoreDeviceState() {}
void Quarn_Impl::Gfx_DrawDualTextureQuad(const DualQuad*) {}
bool Quarn_Impl::ResetDevice() { return gfx.device_exists; }
bool Quarn_Impl::Gfx_TestWideScreenMode(int, int) { return false; }
void Quarn_Impl::Gfx_WindowToGame(float*, float*) {}
void Quarn_Impl::System_Snapshot(const char*) {}

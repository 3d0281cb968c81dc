// Textures (loaded, created, locked) and render targets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/image_decoder.h"
#include "engine/quarn_impl.h"
#include "platform/graphics_device.h"

namespace {

// Creates, fills, locks and frees textures and render targets through the platform's graphics
// device, and keeps the bookkeeping in the shared gfx state. Loading decodes a picture, creates a
// device texture, copies the pixels in and records the picture's own size, because the surface may
// be larger. A render target pairs a texture with an optional depth surface under an engine-made
// id. Before a texture bound for drawing is released, the pending batch is flushed and the binding
// cleared.
bool Lockable(PixelFormat f) { return f == PixelFormat::A8R8G8B8 || f == PixelFormat::X8R8G8B8; }

// A texture's size: that of the picture it was loaded from (original), or
// that of the surface the device holds for it; 0 by 0 when there is none.
void TextureDims(const GfxState& gfx, IGraphicsDevice* dev, HTEXTURE tex, bool original, int* w, int* h) {
  *w = *h = 0;
  // Only Texture_Load adds a record here, so the original size of a texture from Texture_Create or
  // of a target's texture comes back as 0 by 0.
  if (original) {
    for (const LoadedTexture& t : gfx.textures)
      if (t.tex == tex) {
        *w = t.width;
        *h = t.height;
        return;
      }
    return;
  }
  if (!tex || !dev || !dev->TextureSize(tex, w, h)) *w = *h = 0;
}

// Uploads decoded pixels into a texture whose surface may be wider and taller.
bool Upload(IGraphicsDevice* dev, std::uint32_t tex, const DecodedImage& img) {
  int sw = 0, sh = 0;
  if (!dev->TextureSize(tex, &sw, &sh)) return false;
  std::uint32_t* p = dev->LockTexture(tex, PixelRect{0, 0, sw, sh}, false);
  if (!p) return false;
  for (int y = 0; y < img.height && y < sh; ++y) {
    // Rows are packed at sw pixels in the surface and img.width in the picture, so each side steps
    // by its own width. For a 100x50 picture in a 128x64 surface, row 1 goes from pixel 100 to
    // pixel 128 and copies 400 bytes. Texels beyond the picture are not written.
    std::memcpy(p + static_cast<size_t>(y) * static_cast<size_t>(sw),
                img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width),
                static_cast<size_t>(std::min(img.width, sw)) * 4);
  }
  dev->UnlockTexture(tex);
  return true;
}

}  // namespace

HTEXTURE Quarn_Impl::Texture_Load(const char* filename, std::uint32_t size, bool mipmap) {
  if (!filename) return 0;
  IGraphicsDevice* dev = platform.graphics;
  if (!dev || !gfx.device_exists) {
    _SetError("Can't create texture");
    return 0;
  }
  const void* data = filename;
  void* loaded = nullptr;
  // A size of 0 means filename names a resource to load; otherwise filename points to size bytes
  // of encoded picture already in memory.
  if (size == 0) {
    loaded = Resource_Load(filename, &size);
    if (!loaded) return 0;
    data = loaded;
  }
  DecodedImage img;
  std::string why;
  HTEXTURE tex = 0;
  if (DecodeImage(data, size, &img, &why)) {
    tex = dev->CreateTexture(img.width, img.height, PixelFormat::A8R8G8B8, false, mipmap);
    if (tex && !Upload(dev, tex, img)) {
      dev->ReleaseTexture(tex);
      tex = 0;
    }
    if (!tex) why = "the device refused the texture";
  }
  // Only a buffer loaded here is freed, on success and failure alike; memory passed in stays the
  // caller's.
  if (loaded) Resource_Free(loaded);
  if (!tex) {
    System_Log("Texture_Load: %s", why.c_str());
    _SetError("Can't create texture");
    return 0;
  }
  gfx.textures.insert(gfx.textures.begin(), LoadedTexture{tex, img.width, img.height});
  return tex;
}

HTEXTURE Quarn_Impl::Texture_Create(int width, int height) {
  std::uint32_t tex = 0;
  if (platform.graphics && gfx.device_exists)
    tex = platform.graphics->CreateTexture(width, height, PixelFormat::A8R8G8B8, false, false);
  if (!tex) _SetError("Can't create texture");
  return tex;
}

void Quarn_Impl::Texture_Free(HTEXTURE tex) {
  if (!tex || !platform.graphics) return;
  auto it = std::find_if(gfx.textures.begin(), gfx.textures.end(),
                         [tex](const LoadedTexture& t) { return t.tex == tex; });
  if (it != gfx.textures.end()) gfx.textures.erase(it);
  if (gfx.cur_texture == tex) {
    // Primitives still queued use this texture, so they must be drawn before it is unbound and
    // released.
    _FlushBatch(false);
    gfx.cur_texture = 0;
    platform.graphics->SetTexture(0, 0);
  }
  if (gfx.device_exists) platform.graphics->ReleaseTexture(tex);
}

int Quarn_Impl::Texture_GetWidth(HTEXTURE tex, bool original) {
  int w = 0, h = 0;
  TextureDims(gfx, platform.graphics, tex, original, &w, &h);
  return w;
}

int Quarn_Impl::Texture_GetHeight(HTEXTURE tex, bool original) {
  int w = 0, h = 0;
  TextureDims(gfx, platform.graphics, tex, original, &w, &h);
  return h;
}

std::uint32_t* Quarn_Impl::Texture_Lock(HTEXTURE tex, bool read_only, int left, int top, int width, int height) {
  IGraphicsDevice* dev = platform.graphics;
  if (!tex || !dev || !Lockable(dev->TextureFormat(tex))) return nullptr;
  PixelRect r{left, top, width, height};
  // A zero width or height selects the whole surface, and left and top are then ignored.
  if (!width || !height) {
    r = PixelRect{};
    dev->TextureSize(tex, &r.width, &r.height);
  }
  std::uint32_t* p = dev->LockTexture(tex, r, read_only);
  if (!p) _SetError("Can't lock texture");
  return p;
}

void Quarn_Impl::Texture_Unlock(HTEXTURE tex) {
  if (tex && platform.graphics) platform.graphics->UnlockTexture(tex);
}

HTARGET Quarn_Impl::Target_Create(int width, int height, bool zbuffer) {
  IGraphicsDevice* dev = platform.graphics;
  if (!dev || !gfx.device_exists) {
    _SetError("Can't create render target texture: %08x", 0u);
    return 0;
  }
  RenderTargetEntry t;
  t.texture = dev->CreateTexture(width, height, PixelFormat::A8R8G8B8, true, false);
  if (!t.texture) {
    _SetError("Can't create render target texture: %08x", dev->LastError());
    return 0;
  }
  // The size is read back because the surface may differ from the request; the depth surface must
  // match the real one.
  dev->TextureSize(t.texture, &t.width, &t.height);
  if (zbuffer) {
    t.has_depth = true;
    t.depth = dev->CreateDepthSurface(t.width, t.height);
    if (!t.depth) {
      dev->ReleaseTexture(t.texture);
      _SetError("Can't create render target depth buffer");
      return 0;
    }
  }
  // The id is separate from the texture handle; callers get the latter from Target_GetTexture.
  t.id = gfx.next_target_id++;
  gfx.targets.insert(gfx.targets.begin(), t);
  return t.id;
}

void Quarn_Impl::Target_Free(HTARGET target) {
  auto it = std::find_if(gfx.targets.begin(), gfx.targets.end(),
                         [target](const RenderTargetEntry& t) { return t.id == target; });
  if (it == gfx.targets.end()) return;
  if (platform.graphics) {
    // The first test keeps a target without a texture from matching when nothing is bound, as both
    // values would be 0.
    if (gfx.cur_texture && gfx.cur_texture == it->texture) {
      _FlushBatch(false);
      gfx.cur_texture = 0;
      platform.graphics->SetTexture(0, 0);
    }
    if (it->texture) platform.graphics->ReleaseTexture(it->texture);
    if (it->depth) platform.graphics->ReleaseDepthSurface(it->depth);
  }
  gfx.targets.erase(it);
}

// The target still owns the returned texture, which Target_Free releases. An unknown id gives 0.
HTEXTURE Quarn_Impl::Target_GetTexture(HTARGET target) {
  for (const RenderTargetEntry& t : gfx.targets)
    if (t.id == target) return t.texture;
  return 0;
}

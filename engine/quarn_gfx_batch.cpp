// Batched drawing: scenes on the screen and on render targets, the batch of
// lines, triangles and quads with its flush rules, the two-texture quad, the
// view transform and the clip rectangle.
#include <cmath>
#include <cstring>

#include "engine/quarn_impl.h"
#include "platform/graphics_device.h"

static_assert(sizeof(Vertex) == sizeof(DeviceVertex));
static_assert(sizeof(DualVertex) == sizeof(DeviceDualVertex));

namespace {

// The blend bits as one whole pipeline state. Bits that were toggled one at a
// time would make the result depend on the previous blend; computed whole it
// depends on this blend alone. Vertex-colour-only wins over colour add.
PipelineState PipelineFor(int blend, bool depth_test) {
  PipelineState p;
  if (blend & BLEND_NOTEXTURE) p.color_op = PipelineState::ColorOp::VertexOnly;
  else if (blend & BLEND_COLORADD) p.color_op = PipelineState::ColorOp::Add;
  p.alpha_blend = (blend & BLEND_ALPHABLEND) != 0;
  p.depth_write = (blend & BLEND_ZWRITE) != 0;
  p.depth_test = depth_test;
  p.alpha_test = true;
  return p;
}

// The render target with that id, or null (the screen, or an id not made).
// Ids are unique; the last entry would win all the same.
const RenderTargetEntry* FindTarget(const GfxState& gfx, HTARGET id) {
  const RenderTargetEntry* found = nullptr;
  if (id)
    for (const RenderTargetEntry& e : gfx.targets)
      if (e.id == id) found = &e;
  return found;
}

Primitive PrimitiveOf(int type) {
  return type == PRIM_LINES ? Primitive::Lines : type == PRIM_TRIPLES ? Primitive::Triangles : Primitive::Quads;
}

}  // namespace

void Quarn_Impl::ApplyPipeline() {
  platform.graphics->SetPipeline(PipelineFor(gfx.cur_blend, gfx.depth_on));
}

void Quarn_Impl::_ApplyBlend(int blend) {
  gfx.cur_blend = blend;
  ApplyPipeline();
}

bool Quarn_Impl::DeviceReadyForScene() const {
  return gfx.device_exists && gfx.objects_exist && platform.graphics;
}

bool Quarn_Impl::Gfx_BeginScene(HTARGET target) {
  if (!gfx.device_exists || !platform.graphics) return false;
  IGraphicsDevice* dev = platform.graphics;
  DeviceStatus status = dev->Test();
  if (status == DeviceStatus::Lost) return false;
  if (status == DeviceStatus::NotReset) {
    // The game resets the device on its next frame. The wide-screen flag is
    // asked for as the game's own fall-backs ask for it.
    AskForGameMode(!windowed);
    return false;
  }
  if (!DeviceReadyForScene()) {
    _SetError("Gfx_BeginScene: Device objects are missing");
    return false;
  }
  if (gfx.vertex_array) {
    _SetError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  if (target != gfx.cur_target) {
    const RenderTargetEntry* t = FindTarget(gfx, target);
    bool ok = target ? (t && t->texture && dev->SetRenderTarget(t->texture, t->depth))
                     : dev->SetRenderTarget(0, 0);
    if (!ok) {
      _SetError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    gfx.depth_on = (t ? t->depth != 0 : z_buffer) && depth_test;
    if (t) _BuildProjection(t->width, t->height, false);
    else _BuildProjection(screen_width, screen_height, gfx.wide.active);
    gfx.view = Matrix4::Identity();
    gfx.cur_target = target;
    ApplyPipeline();
    SendTransforms();
  }
  dev->BeginScene();
  gfx.vertex_array = gfx.vertices.data();
  gfx.prim_count = 0;
  return true;
}

void Quarn_Impl::Gfx_EndScene() {
  if (!gfx.vertex_array) return;
  _FlushBatch(true);
  platform.graphics->EndScene();
  if (!gfx.cur_target) platform.graphics->Present();
}

void Quarn_Impl::Gfx_Clear(std::uint32_t color) {
  if (!gfx.device_exists) return;
  bool has_depth = false;
  if (gfx.cur_target) {
    if (const RenderTargetEntry* t = FindTarget(gfx, gfx.cur_target)) has_depth = t->depth != 0;
  } else {
    has_depth = z_buffer;
  }
  platform.graphics->Clear(color, has_depth && depth_test);
}

void Quarn_Impl::_FlushBatch(bool scene_ends) {
  if (!gfx.vertex_array) return;
  if (gfx.prim_count > 0) {
    platform.graphics->DrawPrimitives(PrimitiveOf(gfx.prim_type), gfx.vertex_array, gfx.prim_count);
  }
  gfx.prim_count = 0;
  if (scene_ends) gfx.vertex_array = nullptr;
}

namespace {
// What a primitive of the batch needs before it can be appended.
struct Append {
  int type;
  HTEXTURE tex;
  int blend;
};
}  // namespace

// Flushes when the primitive cannot join the batch, then brings the state in
// line with it. Returns where its vertices go.
static Vertex* PrepareAppend(Quarn_Impl& q, const Append& a) {
  GfxState& g = q.gfx;
  const int max = kBatchVertices / a.type;
  if (g.prim_type != a.type || g.prim_count >= max || g.cur_texture != a.tex || g.cur_blend != a.blend) {
    q._FlushBatch(false);
    g.prim_type = a.type;
    if (g.cur_blend != a.blend) q._ApplyBlend(a.blend);
    if (g.cur_texture != a.tex) {
      q.platform.graphics->SetTexture(0, a.tex);
      g.cur_texture = a.tex;
    }
  }
  return g.vertex_array + g.prim_count * a.type;
}

void Quarn_Impl::Gfx_DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z) {
  if (!gfx.vertex_array) return;
  Vertex* v = PrepareAppend(*this, Append{PRIM_LINES, 0, BLEND_DEFAULT});
  v[0] = Vertex{x1, y1, z, color, 0, 0};
  v[1] = Vertex{x2, y2, z, color, 0, 0};
  ++gfx.prim_count;
}

void Quarn_Impl::Gfx_DrawTriangle(const Triangle* triple) {
  if (!gfx.vertex_array || !triple) return;
  Vertex* v = PrepareAppend(*this, Append{PRIM_TRIPLES, triple->tex, triple->blend});
  std::memcpy(v, triple->v, sizeof(triple->v));
  ++gfx.prim_count;
}

void Quarn_Impl::Gfx_DrawQuad(const Quad* quad) {
  if (!gfx.vertex_array || !quad) return;
  Vertex* v = PrepareAppend(*this, Append{PRIM_QUADS, quad->tex, quad->blend});
  std::memcpy(v, quad->v, sizeof(quad->v));
  ++gfx.prim_count;
}

Vertex* Quarn_Impl::Gfx_OpenBatch(int prim_type, HTEXTURE tex, int blend, int* max_prim) {
  if (!gfx.vertex_array) return nullptr;
  // Only the three batch types exist; any other would index past the buffer.
  if (prim_type != PRIM_LINES && prim_type != PRIM_TRIPLES && prim_type != PRIM_QUADS) {
    _SetError("Gfx_OpenBatch: Unknown primitive type %d", prim_type);
    return nullptr;
  }
  _FlushBatch(false);
  gfx.prim_type = prim_type;
  if (gfx.cur_blend != blend) _ApplyBlend(blend);
  if (gfx.cur_texture != tex) {
    platform.graphics->SetTexture(0, tex);
    gfx.cur_texture = tex;
  }
  if (max_prim) *max_prim = kBatchVertices / prim_type;
  return gfx.vertex_array;
}

void Quarn_Impl::Gfx_CloseBatch(int nprim) {
  if (!gfx.vertex_array) return;
  const int max = kBatchVertices / gfx.prim_type;
  gfx.prim_count = nprim < 0 ? 0 : nprim > max ? max : nprim;
}

void Quarn_Impl::Gfx_DrawDualTextureQuad(const DualQuad* quad) {
  if (!gfx.vertex_array || !quad) return;
  IGraphicsDevice* dev = platform.graphics;
  _FlushBatch(false);
  dev->SetTexture(0, quad->tex1);
  dev->SetTexture(1, quad->tex2);
  PipelineState p = PipelineFor(BLEND_ALPHABLEND, gfx.depth_on);
  p.dual_texture = true;
  dev->SetPipeline(p);
  dev->DrawDualQuad(quad->v);
  // Back to the batch: quads, the quad's blend, no textures bound.
  gfx.prim_count = 0;
  gfx.prim_type = PRIM_QUADS;
  _ApplyBlend(quad->blend);
  dev->SetTexture(0, 0);
  dev->SetTexture(1, 0);
  gfx.cur_texture = 0;
}

void Quarn_Impl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) {
  if (!gfx.device_exists) return;
  _FlushBatch(false);
  Matrix4 m;
  if (vscale != 0.0f) {
    const float c = std::cos(rot), s = std::sin(rot);
    m.m[0][0] = hscale * c;
    m.m[0][1] = -hscale * s;
    m.m[1][0] = vscale * s;
    m.m[1][1] = vscale * c;
    m.m[3][0] = x + dx - x * hscale * c - y * vscale * s;
    m.m[3][1] = y + dy + x * hscale * s - y * vscale * c;
  }
  gfx.view = m;
  SendTransforms();
}

void Quarn_Impl::Gfx_SetClipRect(int x, int y, int w, int h) {
  if (!gfx.device_exists) return;
  int scr_w = screen_width, scr_h = screen_height;
  if (const RenderTargetEntry* t = FindTarget(gfx, gfx.cur_target)) {
    scr_w = t->width;
    scr_h = t->height;
  }
  _FlushBatch(false);
  IGraphicsDevice* dev = platform.graphics;
  if (w == 0) {
    // The whole target again, with the projection it had at the scene's
    // start (on the screen that keeps the wide-screen picture in place).
    if (gfx.cur_target) {
      dev->SetViewport(PixelRect{0, 0, scr_w, scr_h});
      _BuildProjection(scr_w, scr_h, false);
    } else {
      const DeviceParams& p = CurrentParams();
      dev->SetViewport(PixelRect{0, 0, p.width, p.height});
      _BuildProjection(screen_width, screen_height, gfx.wide.active);
    }
    SendTransforms();
    return;
  }
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > scr_w) w = scr_w - x;
  if (y + h > scr_h) h = scr_h - y;
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  dev->SetViewport(PixelRect{x, y, w, h});
  // y flipped, orthographic over x..x+w and y..y+h, no wide-screen offsets.
  Matrix4 o;
  if (w > 0 && h > 0) {
    const float l = static_cast<float>(x), r = static_cast<float>(x + w);
    const float b = static_cast<float>(-(y + h)), t = static_cast<float>(-y);
    o.m[0][0] = 2.0f / (r - l);
    o.m[1][1] = -2.0f / (t - b);  // the flip folded in
    o.m[3][0] = (l + r) / (l - r);
    o.m[3][1] = (t + b) / (b - t);
  }
  gfx.proj = o;
  SendTransforms();
}

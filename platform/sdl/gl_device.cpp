// The OpenGL 3.3 core device. Sections, in order: creation and release;
// the back buffer (the window's own or a framebuffer object) and Present;
// render targets, viewport, clear; the cached GL state; drawing; textures;
// meshes; read-back.
#include "platform/sdl/gl_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/gl_functions.h"
#include "platform/sdl/sdl_window.h"

namespace {

// The streaming ring holds this many batches before it is orphaned and
// started again, so a draw rarely waits for the driver to let go of it.
constexpr long kRingBatches = 32;

PixelFormat FromSdl(Uint32 f) {
  switch (f) {
    case SDL_PIXELFORMAT_ARGB8888: return PixelFormat::A8R8G8B8;
    case SDL_PIXELFORMAT_ARGB1555: return PixelFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_RGB555: return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_RGB565: return PixelFormat::R5G6B5;
    default:
      // The GL back buffer is 32-bit whatever the desktop reports (the
      // offscreen and some X drivers report no format at all).
      return PixelFormat::X8R8G8B8;
  }
}

// Every vertex starts with position (3 floats), ARGB colour and texture
// coordinates (2 floats); the cross-fade vertex adds a second pair after
// them. Sets the bound vertex array's first three attributes for the given
// vertex size.
void SetVertexLayout(const GlFunctions& gl, GLsizei stride) {
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  // ARGB u32 is B, G, R, A in memory.
  gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
}

}  // namespace

GlDevice::GlDevice() : gl_(std::make_unique<GlFunctions>()) {}

GlDevice::~GlDevice() { Release(); }

bool GlDevice::LoadFunctions() {
  bool ok = true;
#define QUARN_GL_LOAD(type, name)                                                  \
  gl_->name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));           \
  if (!gl_->name) {                                                                \
    std::fprintf(stderr, "GL: no gl%s\n", #name);                                  \
    ok = false;                                                                    \
  }
  QUARN_GL_FUNCTIONS(QUARN_GL_LOAD)
#undef QUARN_GL_LOAD
  return ok;
}

AdapterInfo GlDevice::Info() {
  AdapterInfo a;
  const char* d = SDL_GetCurrentVideoDriver();
  a.driver = d ? d : "none";
  a.description = "OpenGL 3.3 core";
  if (context_) {
    const GLubyte* r = gl_->GetString(GL_RENDERER);
    if (r) a.description = reinterpret_cast<const char*>(r);
  }
  a.version[0] = 3;
  a.version[1] = 3;
  return a;
}

bool GlDevice::GetDesktopMode(VideoMode* mode) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  *mode = VideoMode{m.w, m.h, m.refresh_rate, FromSdl(m.format)};
  return true;
}

std::vector<VideoMode> GlDevice::DisplayModes() {
  std::vector<VideoMode> out;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return out;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
      out.push_back(VideoMode{m.w, m.h, m.refresh_rate, FromSdl(m.format)});
  }
  // Some drivers (offscreen, a bare X server) list no usable mode; the
  // desktop itself is always one.
  VideoMode desktop;
  if (out.empty() && GetDesktopMode(&desktop)) out.push_back(desktop);
  std::sort(out.begin(), out.end(), [](const VideoMode& a, const VideoMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    if (a.refresh != b.refresh) return a.refresh < b.refresh;
    return static_cast<int>(a.format) < static_cast<int>(b.format);
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

DeviceCaps GlDevice::Caps() {
  DeviceCaps c;
  c.pow2_textures = false;
  c.max_anisotropy = static_cast<int>(max_anisotropy_);
  if (context_) {
    GLint max = 0;
    gl_->GetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (max > 0) c.max_texture_size = max;
  }
  return c;
}

// --- creation and release ---

bool GlDevice::Create(IWindow* window, const DeviceParams& params) {
  Release();
  auto* w = dynamic_cast<SdlWindow*>(window);
  if (!w || !w->sdl_window()) return false;
  SDL_Window* sw = w->sdl_window();
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return false;
  }
  context_ = ctx;
  sdl_window_ = sw;
  cache_ = GlCache{};
  if (!LoadFunctions() || !programs_.Build(*gl_)) {
    Release();
    return false;
  }
  // Anisotropic filtering is an extension on 3.3; ask for its limit safely.
  max_anisotropy_ = 1;
  if (SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
      SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic")) {
    GLfloat a = 1;
    gl_->GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &a);
    max_anisotropy_ = a;
  }
  ReadWindowFormat();
  gl_->GenSamplers(kSamplerKinds, samplers_);
  SetFilter(filter_);
  // "No texture" reads as opaque white, as a fixed-function stage without a
  // texture does (the untextured programs write that out and skip it).
  gl_->GenTextures(1, &white_);
  BindForUpload(white_);
  const std::uint32_t white = 0xFFFFFFFFu;
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_->GenFramebuffers(1, &target_fbo_);
  gl_->GenVertexArrays(1, &dual_vao_);
  gl_->GenBuffers(1, &dual_vbo_);
  // Fixed for the device's life: every channel is written, nothing is
  // culled. Blending is on (the factors follow the state) but for the solid
  // pieces of a picture drawn one to one.
  gl_->Enable(GL_BLEND);
  cache_.blend_on = 1;
  gl_->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_->Disable(GL_CULL_FACE);
  if (!Reset(params)) {
    Release();
    return false;
  }
  return true;
}

bool GlDevice::Reset(const DeviceParams& params) {
  if (!context_) return false;
  if (params.width <= 0 || params.height <= 0) return false;
  params_ = params;
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  if (!MakeBackBuffer(params.width, params.height, params.depth_buffer)) {
    last_error_ = static_cast<std::uint32_t>(gl_->GetError());
    return false;
  }
  cur_target_ = 0;
  cur_depth_ = 0;
  BindFramebuffer(ScreenFbo());
  viewport_ = PixelRect{0, 0, params.width, params.height};
  ApplyViewport();
  return true;
}

void GlDevice::DestroyAll() {
  ReleaseBuffers();
  for (auto& [id, t] : textures_) gl_->DeleteTextures(1, &t.gl);
  textures_.clear();
  for (auto& [id, d] : depths_) gl_->DeleteRenderbuffers(1, &d);
  depths_.clear();
  for (auto& [id, m] : meshes_) {
    gl_->DeleteVertexArrays(1, &m.vao);
    gl_->DeleteBuffers(1, &m.vbo);
    gl_->DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  FreeBackBuffer();
  if (target_fbo_) gl_->DeleteFramebuffers(1, &target_fbo_);
  if (dual_vao_) gl_->DeleteVertexArrays(1, &dual_vao_);
  if (dual_vbo_) gl_->DeleteBuffers(1, &dual_vbo_);
  if (white_) gl_->DeleteTextures(1, &white_);
  if (samplers_[0]) gl_->DeleteSamplers(kSamplerKinds, samplers_);
  programs_.Release(*gl_);
  target_fbo_ = dual_vao_ = dual_vbo_ = white_ = 0;
  for (unsigned& s : samplers_) s = 0;
}

void GlDevice::Release() {
  if (context_) {
    if (gl_->DeleteProgram) DestroyAll();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  *gl_ = GlFunctions{};
  sdl_window_ = nullptr;
  bound_[0] = bound_[1] = 0;
  direct_ = false;
  cache_ = GlCache{};
}

bool GlDevice::CreateVertexBuffer(int vertex_count) {
  if (!context_ || vertex_count <= 0) return false;
  if (!vao_) gl_->GenVertexArrays(1, &vao_);
  if (!vbo_) gl_->GenBuffers(1, &vbo_);
  BindVertexArray(vao_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, vbo_);
  cache_.array_buffer = vbo_;
  ring_bytes_ = static_cast<long>(vertex_count) * 24 * kRingBatches;
  ring_offset_ = 0;
  gl_->BufferData(GL_ARRAY_BUFFER, ring_bytes_, nullptr, GL_STREAM_DRAW);
  SetVertexLayout(*gl_, 24);
  gl_->VertexAttrib2f(3, 0, 0);
  vertex_capacity_ = vertex_count;
  return true;
}

bool GlDevice::CreateIndexBuffer(const std::uint16_t* indices, int count) {
  if (!context_ || !vao_ || !indices || count <= 0) return false;
  if (!ibo_) gl_->GenBuffers(1, &ibo_);
  BindVertexArray(vao_);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, indices, GL_STATIC_DRAW);
  // The cross-fade quad shares the first six indices.
  BindVertexArray(dual_vao_);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, dual_vbo_);
  cache_.array_buffer = dual_vbo_;
  gl_->BufferData(GL_ARRAY_BUFFER, 4 * 32, nullptr, GL_STREAM_DRAW);
  SetVertexLayout(*gl_, 32);
  gl_->EnableVertexAttribArray(3);
  gl_->VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
  index_count_ = count;
  return true;
}

void GlDevice::ReleaseBuffers() {
  if (!context_) return;
  if (cache_.vao == vao_) cache_.vao = ~0u;
  if (cache_.array_buffer == vbo_) cache_.array_buffer = ~0u;
  if (vao_) gl_->DeleteVertexArrays(1, &vao_);
  if (vbo_) gl_->DeleteBuffers(1, &vbo_);
  if (ibo_) gl_->DeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  vertex_capacity_ = 0;
  index_count_ = 0;
  ring_bytes_ = ring_offset_ = 0;
}

// --- the back buffer and Present ---

void GlDevice::ReadWindowFormat() {
  // The pictures must come out as in an RGBA8 buffer with a 16-bit depth
  // buffer: 8 bits per colour channel (alpha is never read back), and at
  // least 16 bits of depth where depth is asked for. The window's format
  // stays what it is for the context's life.
  GLint db = 0;
  gl_->GetIntegerv(GL_DOUBLEBUFFER, &db);
  const GLenum colour = db ? GL_BACK_LEFT : GL_FRONT_LEFT;
  GLint r = 0, g = 0, b = 0, type = GL_NONE, d = 0;
  BindFramebuffer(0);
  gl_->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &r);
  gl_->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &g);
  gl_->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &b);
  gl_->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type != GL_NONE)
    gl_->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &d);
  const bool ok = gl_->GetError() == GL_NO_ERROR;
  window_colour_fits_ = ok && r == 8 && g == 8 && b == 8;
  window_depth_fits_ = ok && d >= 16;
}

bool GlDevice::WindowFitsBackBuffer(int width, int height, bool depth) const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdl_window_), &dw, &dh);
  return dw == width && dh == height && window_colour_fits_ && (!depth || window_depth_fits_);
}

bool GlDevice::MakeBackBuffer(int width, int height, bool depth) {
  FreeBackBuffer();
  back_width_ = width;
  back_height_ = height;
  back_wants_depth_ = depth;
  direct_ = WindowFitsBackBuffer(width, height, depth);
  if (direct_) return true;
  gl_->GenTextures(1, &back_color_);
  BindForUpload(back_color_);
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_->GenFramebuffers(1, &back_fbo_);
  BindFramebuffer(back_fbo_);
  gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back_color_, 0);
  if (depth) {
    gl_->GenRenderbuffers(1, &back_depth_);
    gl_->BindRenderbuffer(GL_RENDERBUFFER, back_depth_);
    gl_->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, back_depth_);
  }
  return gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::FreeBackBuffer() {
  if (!context_) return;
  if (back_fbo_) {
    if (cache_.fbo == back_fbo_) BindFramebuffer(0);
    gl_->DeleteFramebuffers(1, &back_fbo_);
  }
  if (back_color_) {
    for (unsigned& t : cache_.texture)
      if (t == back_color_) t = ~0u;
    gl_->DeleteTextures(1, &back_color_);
  }
  if (back_depth_) gl_->DeleteRenderbuffers(1, &back_depth_);
  back_fbo_ = back_color_ = back_depth_ = 0;
  direct_ = false;
}

void GlDevice::Present() {
  if (!context_ || (!direct_ && !back_fbo_)) return;
  if (finish_before_present_) gl_->Finish();
  SDL_Window* window = static_cast<SDL_Window*>(sdl_window_);
  if (!direct_) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo_);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    cache_.fbo = ~0u;
    GLenum filter = (dw == back_width_ && dh == back_height_) ? GL_NEAREST : GL_LINEAR;
    gl_->BlitFramebuffer(0, 0, back_width_, back_height_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, filter);
  }
  SDL_GL_SwapWindow(window);
  // The window may have changed size (or taken it at last after a mode
  // change): the next frame draws where it now fits.
  if (!cur_target_) {
    const bool fits = WindowFitsBackBuffer(back_width_, back_height_, back_wants_depth_);
    if (fits != direct_) MakeBackBuffer(back_width_, back_height_, back_wants_depth_);
  }
  // Drawing goes on into whatever target was current.
  BindFramebuffer(cur_target_ ? target_fbo_ : ScreenFbo());
  ApplyViewport();
}

// --- render targets, viewport, clear ---

GlDevice::Texture* GlDevice::Find(std::uint32_t texture) {
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

int GlDevice::TargetHeight() const {
  if (cur_target_) {
    auto it = textures_.find(cur_target_);
    return it == textures_.end() ? 0 : it->second.height;
  }
  return back_height_;
}

bool GlDevice::SetRenderTarget(std::uint32_t texture, std::uint32_t depth) {
  if (!context_) return false;
  if (!texture) {
    BindFramebuffer(ScreenFbo());
    cur_target_ = cur_depth_ = 0;
    viewport_ = PixelRect{0, 0, back_width_, back_height_};
    ApplyViewport();
    return true;
  }
  Texture* t = Find(texture);
  if (!t || !t->render_target) return false;
  unsigned rb = 0;
  if (depth) {
    auto it = depths_.find(depth);
    if (it == depths_.end()) return false;
    rb = it->second;
  }
  // A texture cannot be drawn while it is being drawn into.
  for (int s = 0; s < 2; ++s)
    if (bound_[s] == texture) SetTexture(s, 0);
  BindFramebuffer(target_fbo_);
  gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->gl, 0);
  gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
  if (gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    BindFramebuffer(ScreenFbo());
    cur_target_ = cur_depth_ = 0;
    return false;
  }
  cur_target_ = texture;
  cur_depth_ = depth;
  viewport_ = PixelRect{0, 0, t->width, t->height};
  ApplyViewport();
  return true;
}

void GlDevice::ApplyViewport() {
  // Render targets are drawn flipped (row 0 is the top); the screen is read
  // bottom-up by GL, so its rectangle is mirrored.
  int y = cur_target_ ? viewport_.y : TargetHeight() - viewport_.y - viewport_.height;
  const PixelRect gl_rect{viewport_.x, y, viewport_.width, viewport_.height};
  if (gl_rect == cache_.viewport) return;
  cache_.viewport = gl_rect;
  gl_->Viewport(gl_rect.x, gl_rect.y, gl_rect.width, gl_rect.height);
}

void GlDevice::SetViewport(const PixelRect& rect) {
  if (!context_) return;
  viewport_ = rect;
  ApplyViewport();
}

void GlDevice::Clear(std::uint32_t argb, bool depth) {
  if (!context_) return;
  gl_->ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                  ((argb >> 24) & 0xFF) / 255.0f);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth) {
    if (cache_.depth_write != 1) {
      gl_->DepthMask(GL_TRUE);
      cache_.depth_write = 1;
    }
    gl_->ClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  gl_->Clear(bits);
}

void GlDevice::SetTransforms(const Matrix4& view, const Matrix4& projection) {
  view_ = view;
  proj_ = projection;
}

void GlDevice::SetFilter(const TextureFilter& filter) {
  filter_ = filter;
  if (!context_ || !samplers_[0]) return;
  for (int kind = 0; kind < kSamplerKinds; ++kind) {
    const unsigned s = samplers_[kind];
    // Point filtering between mip levels. A texture without levels filters
    // level 0 linearly either way; saying so spares the driver the level
    // choice at every pixel.
    GLint min = GL_LINEAR_MIPMAP_NEAREST, mag = GL_LINEAR;
    if (kind == kNearest) min = mag = GL_NEAREST;
    else if (kind == kFlat) min = GL_LINEAR;
    gl_->SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag);
    gl_->SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min);
    gl_->SamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->SamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (max_anisotropy_ > 1) {
      const bool aniso = (kind == kFlatAniso || kind == kMipAniso) && !filter.linear;
      float a = aniso ? std::min(static_cast<float>(filter.anisotropy), max_anisotropy_) : 1.0f;
      gl_->SamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, a);
    }
  }
}

void GlDevice::SetTexture(int stage, std::uint32_t texture) {
  if (stage != 0 && stage != 1) return;
  bound_[stage] = texture;
}

// --- the cached GL state ---

void GlDevice::BindFramebuffer(unsigned fbo) {
  if (cache_.fbo == fbo) return;
  cache_.fbo = fbo;
  gl_->BindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void GlDevice::BindForUpload(unsigned name) {
  if (cache_.active_unit != 0) {
    gl_->ActiveTexture(GL_TEXTURE0);
    cache_.active_unit = 0;
  }
  gl_->BindTexture(GL_TEXTURE_2D, name);
  cache_.texture[0] = name;
}

void GlDevice::BindVertexArray(unsigned vao) {
  if (cache_.vao == vao) return;
  cache_.vao = vao;
  gl_->BindVertexArray(vao);
}

void GlDevice::BindTextureUnit(int unit, std::uint32_t texture, TexelFootprint footprint) {
  Texture* t = texture ? Find(texture) : nullptr;
  const unsigned name = t ? t->gl : white_;
  const bool mip = t && t->mipmaps;
  SamplerKind kind = mip ? kMip : kFlat;
  if (footprint == TexelFootprint::Exact) kind = kNearest;
  else if (footprint == TexelFootprint::Anisotropic && !filter_.linear) kind = mip ? kMipAniso : kFlatAniso;
  const unsigned sampler = samplers_[kind];
  if (cache_.texture[unit] != name) {
    if (cache_.active_unit != unit) {
      gl_->ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      cache_.active_unit = unit;
    }
    gl_->BindTexture(GL_TEXTURE_2D, name);
    cache_.texture[unit] = name;
  }
  if (cache_.sampler[unit] != sampler) {
    gl_->BindSampler(static_cast<GLuint>(unit), sampler);
    cache_.sampler[unit] = sampler;
  }
}

TexelFootprint GlDevice::FootprintOf(int unit, const void* vertices, int stride, int uv_offset, Primitive kind,
                                     int count) {
  Texture* t = Find(bound_[unit]);
  if (!t) return TexelFootprint::Anisotropic;
  FootprintView v;
  v.view_projection = view_ * TargetProjection(proj_);
  v.viewport = cache_.viewport;
  v.texture_width = t->width;
  v.texture_height = t->height;
  return ClassifyFootprint(v, vertices, stride, uv_offset, kind, count);
}

void GlDevice::SetBlending(bool on) {
  if (cache_.blend_on == (on ? 1 : 0)) return;
  if (on) gl_->Enable(GL_BLEND);
  else gl_->Disable(GL_BLEND);
  cache_.blend_on = on ? 1 : 0;
}

void GlDevice::ApplyBlendDepth(const PipelineState& p) {
  SetBlending(true);
  const int dst = p.alpha_blend ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
  if (cache_.blend_dst != dst) {
    gl_->BlendFunc(GL_SRC_ALPHA, static_cast<GLenum>(dst));
    cache_.blend_dst = dst;
  }
  const bool has_depth = cur_target_ ? cur_depth_ != 0 : back_wants_depth_;
  const int test = p.depth_test && has_depth ? 1 : 0;
  if (cache_.depth_test != test) {
    if (test) {
      gl_->Enable(GL_DEPTH_TEST);
      gl_->DepthFunc(GL_LEQUAL);
    } else {
      gl_->Disable(GL_DEPTH_TEST);
    }
    cache_.depth_test = test;
  }
  const int write = test && p.depth_write ? 1 : 0;
  if (test && cache_.depth_write != write) {
    gl_->DepthMask(write ? GL_TRUE : GL_FALSE);
    cache_.depth_write = write;
  }
}

Matrix4 GlDevice::TargetProjection(const Matrix4& projection) const {
  if (!cur_target_) return projection;
  // Row 0 of a render target is the picture's top, as for loaded textures.
  Matrix4 flip;
  flip.m[1][1] = -1;
  return projection * flip;
}

void GlDevice::UseProgram(GlProgram& p, const Matrix4& world, const Matrix4& view, const Matrix4& proj,
                          float mesh_alpha) {
  if (cache_.program != p.id) {
    gl_->UseProgram(p.id);
    cache_.program = p.id;
  }
  if (!p.loaded || !(p.world == world)) gl_->UniformMatrix4fv(p.u_world, 1, GL_FALSE, &world.m[0][0]);
  if (!p.loaded || !(p.view == view)) gl_->UniformMatrix4fv(p.u_view, 1, GL_FALSE, &view.m[0][0]);
  if (!p.loaded || !(p.proj == proj)) gl_->UniformMatrix4fv(p.u_proj, 1, GL_FALSE, &proj.m[0][0]);
  if (p.u_mesh_alpha >= 0 && (!p.loaded || p.mesh_alpha != mesh_alpha)) gl_->Uniform1f(p.u_mesh_alpha, mesh_alpha);
  p.world = world;
  p.view = view;
  p.proj = proj;
  p.mesh_alpha = mesh_alpha;
  p.loaded = true;
}

void GlDevice::PrepareDraw(GlShade shade, const PipelineState& p, const Matrix4& world, const Matrix4& view,
                           const Matrix4& proj, float mesh_alpha, TexelFootprint f0, TexelFootprint f1) {
  // With blending always on, a fragment the alpha test would discard (8-bit
  // alpha 0) adds nothing to any colour byte; the test only shows where the
  // fragment would also write depth.
  const bool has_depth = cur_target_ ? cur_depth_ != 0 : back_wants_depth_;
  const bool alpha_test = p.alpha_test && p.depth_test && p.depth_write && has_depth;
  const std::uint32_t tex0 = bound_[0];
  const bool textured = tex0 != 0 && Find(tex0) != nullptr;
  GlProgram& prog = programs_.Get(shade, textured, alpha_test);
  UseProgram(prog, world, view, TargetProjection(proj), mesh_alpha);
  if (textured || shade == GlShade::Dual || shade == GlShade::Mesh) BindTextureUnit(0, tex0, f0);
  if (shade == GlShade::Dual) BindTextureUnit(1, bound_[1], f1);
  ApplyBlendDepth(p);
}

long GlDevice::StreamVertices(const void* data, long bytes) {
  if (bytes <= 0 || bytes > ring_bytes_) return -1;
  if (cache_.array_buffer != vbo_) {
    gl_->BindBuffer(GL_ARRAY_BUFFER, vbo_);
    cache_.array_buffer = vbo_;
  }
  GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
  if (ring_offset_ + bytes > ring_bytes_) {
    // Full: orphan the storage (the driver keeps the old one for the draws
    // that still read it) and start again at its beginning.
    gl_->BufferData(GL_ARRAY_BUFFER, ring_bytes_, nullptr, GL_STREAM_DRAW);
    ring_offset_ = 0;
  }
  void* dst = gl_->MapBufferRange(GL_ARRAY_BUFFER, ring_offset_, bytes, access);
  if (!dst) return -1;
  std::memcpy(dst, data, static_cast<size_t>(bytes));
  if (!gl_->UnmapBuffer(GL_ARRAY_BUFFER)) return -1;
  const long at = ring_offset_;
  // Every record starts on a vertex boundary, so an offset is a vertex index.
  ring_offset_ += bytes;
  return at;
}

// --- drawing ---

void GlDevice::DrawPrimitives(Primitive kind, const void* vertices, int count) {
  if (!context_ || !vao_ || !vertices || count <= 0) return;
  const int per = kind == Primitive::Lines ? 2 : kind == Primitive::Triangles ? 3 : 4;
  const int nverts = std::min(count * per, vertex_capacity_);
  count = nverts / per;
  if (count <= 0) return;
  if (kind == Primitive::Quads && count * 6 > index_count_) return;
  GlShade shade = GlShade::Modulate;
  if (pipeline_.color_op == PipelineState::ColorOp::Add) shade = GlShade::Add;
  else if (pipeline_.color_op == PipelineState::ColorOp::VertexOnly) shade = GlShade::VertexOnly;
  if (shade == GlShade::Modulate) {
    // Pictures drawn in their own colours (opaque white at every corner)
    // need no colour product at each pixel.
    const auto* v = static_cast<const DeviceVertex*>(vertices);
    bool white = true;
    for (int i = 0; i < nverts && white; ++i) white = v[i].color == 0xFFFFFFFFu;
    if (white) shade = GlShade::Texture;
  }
  const TexelFootprint f = FootprintOf(0, vertices, 24, 16, kind, count);
  PrepareDraw(shade, pipeline_, Matrix4::Identity(), view_, proj_, 1.0f, f, f);
  const bool has_depth = cur_target_ ? cur_depth_ != 0 : back_wants_depth_;
  if (kind == Primitive::Quads && f == TexelFootprint::Exact && split_by_cover_ &&
      !(pipeline_.depth_test && has_depth) && DrawQuadsByCover(static_cast<const DeviceVertex*>(vertices), count))
    return;
  BindVertexArray(vao_);
  const long at = StreamVertices(vertices, static_cast<long>(nverts) * 24);
  if (at < 0) return;
  const GLint first = static_cast<GLint>(at / 24);
  ++draw_calls_;
  switch (kind) {
    case Primitive::Lines: gl_->DrawArrays(GL_LINES, first, nverts); break;
    case Primitive::Triangles: gl_->DrawArrays(GL_TRIANGLES, first, nverts); break;
    case Primitive::Quads:
      gl_->DrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr, first);
      break;
  }
}

bool GlDevice::DrawQuadsByCover(const DeviceVertex* q, int count) {
  Texture* t = Find(bound_[0]);
  if (!t || t->cover.width() <= 0 || t->locked) return false;
  // Unblended, a solid texel gives itself; blended, it gives the same only
  // where the blend is by its alpha and the colour keeps that alpha whole.
  const bool unblend = pipeline_.alpha_blend;
  runs_.clear();
  pieces_.clear();
  auto add = [&](bool blend, const DeviceVertex* v, size_t quads) {
    if (quads == 0) return;
    if (runs_.empty() || runs_.back().blend != blend) runs_.push_back(CoverRun{blend, pieces_.size() / 4, 0});
    pieces_.insert(pieces_.end(), v, v + 4 * quads);
    runs_.back().quads += quads;
  };
  int first_split = -1;
  for (int i = 0; i < count; ++i) {
    const DeviceVertex* quad = q + 4 * i;
    solid_.clear();
    mixed_.clear();
    const bool opaque = unblend && (quad[0].color >> 24) == 0xFF;
    if (SplitQuadByCover(t->cover, quad, opaque ? &solid_ : &mixed_, &mixed_)) {
      if (first_split < 0) {
        first_split = i;
        add(true, q, static_cast<size_t>(i));  // the whole quads before it
      }
      add(false, solid_.data(), solid_.size() / 4);
      add(true, mixed_.data(), mixed_.size() / 4);
    } else if (first_split >= 0) {
      add(true, quad, 1);
    }
  }
  if (first_split < 0) return false;
  for (const auto& r : runs_) {
    SetBlending(r.blend);
    DrawQuadRun(pieces_.data() + 4 * r.first, static_cast<int>(r.quads));
  }
  return true;
}

void GlDevice::DrawQuadRun(const DeviceVertex* quads, int count) {
  const int most = std::min(vertex_capacity_ / 4, index_count_ / 6);
  if (most <= 0) return;
  BindVertexArray(vao_);
  for (int done = 0; done < count;) {
    const int n = std::min(most, count - done);
    const long at = StreamVertices(quads + 4 * done, static_cast<long>(n) * 4 * 24);
    if (at < 0) return;
    ++draw_calls_;
    gl_->DrawElementsBaseVertex(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLint>(at / 24));
    done += n;
  }
}

void GlDevice::DrawDualQuad(const void* vertices) {
  if (!context_ || !ibo_ || !vertices) return;
  const TexelFootprint f0 = FootprintOf(0, vertices, 32, 16, Primitive::Quads, 1);
  const TexelFootprint f1 = FootprintOf(1, vertices, 32, 24, Primitive::Quads, 1);
  PrepareDraw(GlShade::Dual, pipeline_, Matrix4::Identity(), view_, proj_, 1.0f, f0, f1);
  BindVertexArray(dual_vao_);
  if (cache_.array_buffer != dual_vbo_) {
    gl_->BindBuffer(GL_ARRAY_BUFFER, dual_vbo_);
    cache_.array_buffer = dual_vbo_;
  }
  gl_->BufferData(GL_ARRAY_BUFFER, 4 * 32, vertices, GL_STREAM_DRAW);
  ++draw_calls_;
  gl_->DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

// --- textures ---

std::uint32_t GlDevice::CreateTexture(int width, int height, PixelFormat format, bool render_target, bool mipmaps) {
  if (!context_ || width <= 0 || height <= 0) return 0;
  GLint max = 0;
  gl_->GetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  if (width > max || height > max) {
    last_error_ = GL_INVALID_VALUE;
    return 0;
  }
  // Only 32-bit surfaces exist here: every texture is stored as RGBA8.
  if (format != PixelFormat::A8R8G8B8 && format != PixelFormat::X8R8G8B8) format = PixelFormat::A8R8G8B8;
  Texture t;
  t.width = width;
  t.height = height;
  t.render_target = render_target;
  t.mipmaps = mipmaps && !render_target;
  gl_->GenTextures(1, &t.gl);
  BindForUpload(t.gl);
  if (!render_target) t.shadow.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  render_target ? nullptr : t.shadow.data());
  if (t.mipmaps) gl_->GenerateMipmap(GL_TEXTURE_2D);
  else gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (!render_target) t.cover.Reset(width, height);
  GLenum err = gl_->GetError();
  if (err != GL_NO_ERROR) {
    last_error_ = err;
    gl_->DeleteTextures(1, &t.gl);
    return 0;
  }
  std::uint32_t id = next_id_++;
  textures_[id] = std::move(t);
  return id;
}

std::uint32_t GlDevice::CreateDepthSurface(int width, int height) {
  if (!context_ || width <= 0 || height <= 0) return 0;
  unsigned rb = 0;
  gl_->GenRenderbuffers(1, &rb);
  gl_->BindRenderbuffer(GL_RENDERBUFFER, rb);
  gl_->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  if (gl_->GetError() != GL_NO_ERROR) {
    gl_->DeleteRenderbuffers(1, &rb);
    return 0;
  }
  std::uint32_t id = next_id_++;
  depths_[id] = rb;
  return id;
}

void GlDevice::ReleaseTexture(std::uint32_t texture) {
  Texture* t = Find(texture);
  if (!t) return;
  if (cur_target_ == texture) SetRenderTarget(0, 0);
  for (auto& b : bound_)
    if (b == texture) b = 0;
  // GL unbinds a deleted texture; the next draw binds afresh.
  for (unsigned& c : cache_.texture)
    if (c == t->gl) c = ~0u;
  if (context_) gl_->DeleteTextures(1, &t->gl);
  textures_.erase(texture);
}

void GlDevice::ReleaseDepthSurface(std::uint32_t depth) {
  auto it = depths_.find(depth);
  if (it == depths_.end()) return;
  if (cur_depth_ == depth) SetRenderTarget(0, 0);
  if (context_) gl_->DeleteRenderbuffers(1, &it->second);
  depths_.erase(it);
}

bool GlDevice::TextureSize(std::uint32_t texture, int* width, int* height) {
  Texture* t = Find(texture);
  if (!t) return false;
  *width = t->width;
  *height = t->height;
  return true;
}

PixelFormat GlDevice::TextureFormat(std::uint32_t texture) {
  return Find(texture) ? PixelFormat::A8R8G8B8 : PixelFormat::Unknown;
}

std::uint32_t* GlDevice::LockTexture(std::uint32_t texture, const PixelRect& r, bool read_only) {
  Texture* t = Find(texture);
  if (!t || t->render_target || t->locked) return nullptr;
  if (!r.FitsIn(t->width, t->height)) return nullptr;
  t->locked = true;
  t->lock_read_only = read_only;
  t->lock_rect = r;
  return t->shadow.data() + static_cast<size_t>(r.y) * static_cast<size_t>(t->width) + static_cast<size_t>(r.x);
}

void GlDevice::UnlockTexture(std::uint32_t texture) {
  Texture* t = Find(texture);
  if (!t || !t->locked) return;
  t->locked = false;
  if (t->lock_read_only || !context_) return;
  const PixelRect& r = t->lock_rect;
  BindForUpload(t->gl);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, t->width);
  gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const std::uint32_t* first =
      t->shadow.data() + static_cast<size_t>(r.y) * static_cast<size_t>(t->width) + static_cast<size_t>(r.x);
  gl_->TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, first);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (t->mipmaps) gl_->GenerateMipmap(GL_TEXTURE_2D);
  t->cover.Update(t->shadow.data(), t->width, r);
}

std::uint32_t GlDevice::CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                                   int index_count) {
  if (!context_ || !vertices || !indices || vertex_count <= 0 || index_count <= 0) return 0;
  Mesh m;
  gl_->GenVertexArrays(1, &m.vao);
  gl_->GenBuffers(1, &m.vbo);
  gl_->GenBuffers(1, &m.ibo);
  BindVertexArray(m.vao);
  gl_->BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  cache_.array_buffer = m.vbo;
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count) * 24, vertices, GL_STATIC_DRAW);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count) * 2, indices, GL_STATIC_DRAW);
  SetVertexLayout(*gl_, 24);
  m.index_count = index_count;
  std::uint32_t id = next_id_++;
  meshes_[id] = m;
  return id;
}

void GlDevice::DrawMesh(std::uint32_t mesh, const MeshDraw& draw) {
  auto it = meshes_.find(mesh);
  if (!context_ || it == meshes_.end()) return;
  const std::uint32_t saved = bound_[0];
  bound_[0] = draw.texture;
  PipelineState p = pipeline_;
  p.alpha_blend = true;
  p.depth_write = false;
  // A mesh of a 3D scene is seen in perspective: filtered as the filter says.
  PrepareDraw(GlShade::Mesh, p, draw.world, draw.view, draw.projection, draw.alpha, TexelFootprint::Anisotropic,
              TexelFootprint::Anisotropic);
  bound_[0] = saved;
  BindVertexArray(it->second.vao);
  ++draw_calls_;
  gl_->DrawElements(GL_TRIANGLES, it->second.index_count, GL_UNSIGNED_SHORT, nullptr);
}

void GlDevice::FreeMesh(std::uint32_t mesh) {
  auto it = meshes_.find(mesh);
  if (it == meshes_.end()) return;
  if (cache_.vao == it->second.vao) cache_.vao = ~0u;
  if (cache_.array_buffer == it->second.vbo) cache_.array_buffer = ~0u;
  if (context_) {
    gl_->DeleteVertexArrays(1, &it->second.vao);
    gl_->DeleteBuffers(1, &it->second.vbo);
    gl_->DeleteBuffers(1, &it->second.ibo);
  }
  meshes_.erase(it);
}

// --- read-back ---

bool GlDevice::ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (!context_ || (!direct_ && !back_fbo_)) return false;
  const int w = back_width_, h = back_height_;
  std::vector<std::uint32_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h));
  gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFbo());
  // The window's own back buffer still holds the last frame after a swap
  // where the window system copies it out (SDL's offscreen driver, Mesa's
  // software drivers); where it flips buffers it is undefined then, as a
  // flipped back buffer always is.
  if (direct_) gl_->ReadBuffer(GL_BACK);
  gl_->PixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl_->PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_->ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
  // Binding GL_FRAMEBUFFER again puts the read side back with the draw side.
  const unsigned current = cache_.fbo;
  cache_.fbo = ~0u;
  BindFramebuffer(current == ~0u ? (cur_target_ ? target_fbo_ : ScreenFbo()) : current);
  pixels->resize(raw.size());
  // GL reads bottom row first; the screen's back buffer has no alpha.
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = raw.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
    std::uint32_t* dst = pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  *width = w;
  *height = h;
  return true;
}

#include "platform/sdl/gl_device.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_window.h"

// Every GL entry point the device uses, loaded at creation.
#define QUARN_GL_FUNCTIONS(X)                                           \
  X(PFNGLGETSTRINGPROC, GetString)                                      \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                  \
  X(PFNGLGETFLOATVPROC, GetFloatv)                                      \
  X(PFNGLGETERRORPROC, GetError)                                        \
  X(PFNGLCLEARPROC, Clear)                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                    \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                    \
  X(PFNGLVIEWPORTPROC, Viewport)                                        \
  X(PFNGLENABLEPROC, Enable)                                            \
  X(PFNGLDISABLEPROC, Disable)                                          \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                      \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                      \
  X(PFNGLCOLORMASKPROC, ColorMask)                                      \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                  \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                              \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                    \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                              \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                            \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                  \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                            \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                  \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                      \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                    \
  X(PFNGLBUFFERDATAPROC, BufferData)                                    \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                  \
  X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                            \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                    \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                \
  X(PFNGLCREATESHADERPROC, CreateShader)                                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                  \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                  \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                              \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                    \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                      \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                        \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)            \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                  \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                        \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                  \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

struct GlFunctions {
#define QUARN_GL_MEMBER(type, name) type name = nullptr;
  QUARN_GL_FUNCTIONS(QUARN_GL_MEMBER)
#undef QUARN_GL_MEMBER
};

namespace {

const char* kVertexShader = R"(#version 330 core
in vec3 a_pos;
in vec4 a_col;
in vec2 a_uv;
in vec2 a_uv2;
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec4 v_col;
out vec2 v_uv;
out vec2 v_uv2;
void main() {
  // The matrices arrive row-major for row vectors: read as GL's column-major
  // they are transposed, so this is p * world * view * proj.
  gl_Position = u_proj * (u_view * (u_world * vec4(a_pos, 1.0)));
  v_col = a_col;
  v_uv = a_uv;
  v_uv2 = a_uv2;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 v_col;
in vec2 v_uv;
in vec2 v_uv2;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform int u_mode;
uniform int u_alpha_test;
uniform float u_mesh_alpha;
out vec4 o_col;
void main() {
  vec4 t = texture(u_tex0, v_uv);
  vec4 c;
  if (u_mode == 0) c = t * v_col;
  else if (u_mode == 1) c = vec4(min(t.rgb + v_col.rgb, vec3(1.0)), t.a * v_col.a);
  else if (u_mode == 2) c = vec4(v_col.rgb, t.a * v_col.a);
  else if (u_mode == 3) c = mix(t, texture(u_tex1, v_uv2), v_col.a);
  else c = vec4(t.rgb, t.a * u_mesh_alpha);
  // Alpha test: a fragment passes with an 8-bit alpha of at least 1.
  if (u_alpha_test != 0 && c.a * 255.0 < 0.5) discard;
  o_col = c;
}
)";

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
  if (!LoadFunctions() || !BuildProgram()) {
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
  gl_->GenSamplers(2, samplers_);
  SetFilter(filter_);
  // "No texture" reads as opaque white, as a fixed-function stage without a
  // texture does.
  gl_->GenTextures(1, &white_);
  gl_->BindTexture(GL_TEXTURE_2D, white_);
  const std::uint32_t white = 0xFFFFFFFFu;
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_->GenFramebuffers(1, &target_fbo_);
  gl_->GenVertexArrays(1, &dual_vao_);
  gl_->GenBuffers(1, &dual_vbo_);
  if (!Reset(params)) {
    Release();
    return false;
  }
  return true;
}

bool GlDevice::BuildProgram() {
  auto compile = [&](GLenum kind, const char* src) -> GLuint {
    GLuint s = gl_->CreateShader(kind);
    gl_->ShaderSource(s, 1, &src, nullptr);
    gl_->CompileShader(s);
    GLint ok = 0;
    gl_->GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024];
      gl_->GetShaderInfoLog(s, sizeof(log), nullptr, log);
      std::fprintf(stderr, "GL shader: %s\n", log);
      gl_->DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = gl_->CreateProgram();
  gl_->AttachShader(program_, vs);
  gl_->AttachShader(program_, fs);
  gl_->BindAttribLocation(program_, 0, "a_pos");
  gl_->BindAttribLocation(program_, 1, "a_col");
  gl_->BindAttribLocation(program_, 2, "a_uv");
  gl_->BindAttribLocation(program_, 3, "a_uv2");
  gl_->LinkProgram(program_);
  gl_->DeleteShader(vs);
  gl_->DeleteShader(fs);
  GLint ok = 0;
  gl_->GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    gl_->GetProgramInfoLog(program_, sizeof(log), nullptr, log);
    std::fprintf(stderr, "GL program: %s\n", log);
    return false;
  }
  gl_->UseProgram(program_);
  u_world_ = gl_->GetUniformLocation(program_, "u_world");
  u_view_ = gl_->GetUniformLocation(program_, "u_view");
  u_proj_ = gl_->GetUniformLocation(program_, "u_proj");
  u_mode_ = gl_->GetUniformLocation(program_, "u_mode");
  u_alpha_test_ = gl_->GetUniformLocation(program_, "u_alpha_test");
  u_mesh_alpha_ = gl_->GetUniformLocation(program_, "u_mesh_alpha");
  gl_->Uniform1i(gl_->GetUniformLocation(program_, "u_tex0"), 0);
  gl_->Uniform1i(gl_->GetUniformLocation(program_, "u_tex1"), 1);
  return true;
}

bool GlDevice::MakeBackBuffer(int width, int height, bool depth) {
  FreeBackBuffer();
  gl_->GenTextures(1, &back_color_);
  gl_->BindTexture(GL_TEXTURE_2D, back_color_);
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_->GenFramebuffers(1, &back_fbo_);
  gl_->BindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
  gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back_color_, 0);
  if (depth) {
    gl_->GenRenderbuffers(1, &back_depth_);
    gl_->BindRenderbuffer(GL_RENDERBUFFER, back_depth_);
    gl_->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, back_depth_);
  }
  bool ok = gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  back_width_ = width;
  back_height_ = height;
  return ok;
}

void GlDevice::FreeBackBuffer() {
  if (!context_) return;
  if (back_fbo_) gl_->DeleteFramebuffers(1, &back_fbo_);
  if (back_color_) gl_->DeleteTextures(1, &back_color_);
  if (back_depth_) gl_->DeleteRenderbuffers(1, &back_depth_);
  back_fbo_ = back_color_ = back_depth_ = 0;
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
  if (samplers_[0]) gl_->DeleteSamplers(2, samplers_);
  if (program_) gl_->DeleteProgram(program_);
  target_fbo_ = dual_vao_ = dual_vbo_ = white_ = program_ = 0;
  samplers_[0] = samplers_[1] = 0;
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
}

bool GlDevice::CreateVertexBuffer(int vertex_count) {
  if (!context_ || vertex_count <= 0) return false;
  if (!vao_) gl_->GenVertexArrays(1, &vao_);
  if (!vbo_) gl_->GenBuffers(1, &vbo_);
  gl_->BindVertexArray(vao_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count) * 24, nullptr, GL_STREAM_DRAW);
  SetVertexLayout(*gl_, 24);
  gl_->VertexAttrib2f(3, 0, 0);
  vertex_capacity_ = vertex_count;
  return true;
}

bool GlDevice::CreateIndexBuffer(const std::uint16_t* indices, int count) {
  if (!context_ || !vao_ || !indices || count <= 0) return false;
  if (!ibo_) gl_->GenBuffers(1, &ibo_);
  gl_->BindVertexArray(vao_);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, indices, GL_STATIC_DRAW);
  // The cross-fade quad shares the first six indices.
  gl_->BindVertexArray(dual_vao_);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, dual_vbo_);
  gl_->BufferData(GL_ARRAY_BUFFER, 4 * 32, nullptr, GL_STREAM_DRAW);
  SetVertexLayout(*gl_, 32);
  gl_->EnableVertexAttribArray(3);
  gl_->VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
  gl_->BindVertexArray(0);
  index_count_ = count;
  return true;
}

void GlDevice::ReleaseBuffers() {
  if (!context_) return;
  if (vao_) gl_->DeleteVertexArrays(1, &vao_);
  if (vbo_) gl_->DeleteBuffers(1, &vbo_);
  if (ibo_) gl_->DeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  vertex_capacity_ = 0;
  index_count_ = 0;
}

void GlDevice::Present() {
  if (!context_ || !back_fbo_) return;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdl_window_), &dw, &dh);
  gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo_);
  gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  GLenum filter = (dw == back_width_ && dh == back_height_) ? GL_NEAREST : GL_LINEAR;
  gl_->BlitFramebuffer(0, 0, back_width_, back_height_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, filter);
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdl_window_));
  // Drawing goes on into whatever target was current.
  if (cur_target_) gl_->BindFramebuffer(GL_FRAMEBUFFER, target_fbo_);
  else gl_->BindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
}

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
    gl_->BindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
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
  gl_->BindFramebuffer(GL_FRAMEBUFFER, target_fbo_);
  gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->gl, 0);
  gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
  if (gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    gl_->BindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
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
  // Render targets are drawn flipped (row 0 is the top); the back buffer is
  // read bottom-up by GL, so its rectangle is mirrored.
  int y = cur_target_ ? viewport_.y : TargetHeight() - viewport_.y - viewport_.height;
  gl_->Viewport(viewport_.x, y, viewport_.width, viewport_.height);
}

void GlDevice::SetViewport(const PixelRect& rect) {
  if (!context_) return;
  viewport_ = rect;
  ApplyViewport();
}

void GlDevice::Clear(std::uint32_t argb, bool depth) {
  if (!context_) return;
  gl_->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_->ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                  ((argb >> 24) & 0xFF) / 255.0f);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth) {
    gl_->DepthMask(GL_TRUE);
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
  for (unsigned s : samplers_) {
    gl_->SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Point filtering between mip levels; textures without levels stop at 0.
    gl_->SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl_->SamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->SamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (max_anisotropy_ > 1) {
      float a = filter.linear ? 1.0f : std::min(static_cast<float>(filter.anisotropy), max_anisotropy_);
      gl_->SamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, a);
    }
  }
}

void GlDevice::BindTextureUnit(int unit, std::uint32_t texture) {
  Texture* t = texture ? Find(texture) : nullptr;
  gl_->ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  gl_->BindTexture(GL_TEXTURE_2D, t ? t->gl : white_);
  gl_->BindSampler(static_cast<GLuint>(unit), samplers_[unit]);
}

void GlDevice::SetTexture(int stage, std::uint32_t texture) {
  if (stage != 0 && stage != 1) return;
  bound_[stage] = texture;
}

void GlDevice::ApplyBlendDepth(const PipelineState& p) {
  gl_->Enable(GL_BLEND);
  gl_->BlendFunc(GL_SRC_ALPHA, p.alpha_blend ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  bool has_depth = cur_target_ ? cur_depth_ != 0 : back_depth_ != 0;
  if (p.depth_test && has_depth) {
    gl_->Enable(GL_DEPTH_TEST);
    gl_->DepthFunc(GL_LEQUAL);
    gl_->DepthMask(p.depth_write ? GL_TRUE : GL_FALSE);
  } else {
    gl_->Disable(GL_DEPTH_TEST);
  }
  gl_->Disable(GL_CULL_FACE);
}

void GlDevice::ApplyDrawState(int mode, const Matrix4& world, const Matrix4& view, const Matrix4& projection,
                              float mesh_alpha) {
  gl_->UseProgram(program_);
  Matrix4 proj = projection;
  if (cur_target_) {
    // Row 0 of a render target is the picture's top, as for loaded textures.
    Matrix4 flip;
    flip.m[1][1] = -1;
    proj = proj * flip;
  }
  gl_->UniformMatrix4fv(u_world_, 1, GL_FALSE, &world.m[0][0]);
  gl_->UniformMatrix4fv(u_view_, 1, GL_FALSE, &view.m[0][0]);
  gl_->UniformMatrix4fv(u_proj_, 1, GL_FALSE, &proj.m[0][0]);
  gl_->Uniform1i(u_mode_, mode);
  gl_->Uniform1i(u_alpha_test_, pipeline_.alpha_test ? 1 : 0);
  gl_->Uniform1f(u_mesh_alpha_, mesh_alpha);
  BindTextureUnit(0, bound_[0]);
  BindTextureUnit(1, bound_[1]);
}

void GlDevice::DrawPrimitives(Primitive kind, const void* vertices, int count) {
  if (!context_ || !vao_ || !vertices || count <= 0) return;
  const int per = kind == Primitive::Lines ? 2 : kind == Primitive::Triangles ? 3 : 4;
  const int nverts = std::min(count * per, vertex_capacity_);
  count = nverts / per;
  if (count <= 0) return;
  int mode = kModulate;
  if (pipeline_.color_op == PipelineState::ColorOp::Add) mode = kAdd;
  else if (pipeline_.color_op == PipelineState::ColorOp::VertexOnly) mode = kVertexOnly;
  ApplyDrawState(mode, Matrix4::Identity(), view_, proj_, 1.0f);
  ApplyBlendDepth(pipeline_);
  gl_->BindVertexArray(vao_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the previous contents so the driver never waits for a draw.
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_) * 24, nullptr, GL_STREAM_DRAW);
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nverts) * 24, vertices, GL_STREAM_DRAW);
  ++draw_calls_;
  switch (kind) {
    case Primitive::Lines: gl_->DrawArrays(GL_LINES, 0, nverts); break;
    case Primitive::Triangles: gl_->DrawArrays(GL_TRIANGLES, 0, nverts); break;
    case Primitive::Quads:
      if (count * 6 <= index_count_) gl_->DrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
      break;
  }
  gl_->BindVertexArray(0);
}

void GlDevice::DrawDualQuad(const void* vertices) {
  if (!context_ || !ibo_ || !vertices) return;
  ApplyDrawState(kDual, Matrix4::Identity(), view_, proj_, 1.0f);
  ApplyBlendDepth(pipeline_);
  gl_->BindVertexArray(dual_vao_);
  gl_->BindBuffer(GL_ARRAY_BUFFER, dual_vbo_);
  gl_->BufferData(GL_ARRAY_BUFFER, 4 * 32, vertices, GL_STREAM_DRAW);
  ++draw_calls_;
  gl_->DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  gl_->BindVertexArray(0);
}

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
  gl_->ActiveTexture(GL_TEXTURE0);
  gl_->BindTexture(GL_TEXTURE_2D, t.gl);
  if (!render_target) t.shadow.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  render_target ? nullptr : t.shadow.data());
  if (t.mipmaps) gl_->GenerateMipmap(GL_TEXTURE_2D);
  else gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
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
  gl_->ActiveTexture(GL_TEXTURE0);
  gl_->BindTexture(GL_TEXTURE_2D, t->gl);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, t->width);
  gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const std::uint32_t* first =
      t->shadow.data() + static_cast<size_t>(r.y) * static_cast<size_t>(t->width) + static_cast<size_t>(r.x);
  gl_->TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, first);
  gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (t->mipmaps) gl_->GenerateMipmap(GL_TEXTURE_2D);
}

std::uint32_t GlDevice::CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                                   int index_count) {
  if (!context_ || !vertices || !indices || vertex_count <= 0 || index_count <= 0) return 0;
  Mesh m;
  gl_->GenVertexArrays(1, &m.vao);
  gl_->GenBuffers(1, &m.vbo);
  gl_->GenBuffers(1, &m.ibo);
  gl_->BindVertexArray(m.vao);
  gl_->BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count) * 24, vertices, GL_STATIC_DRAW);
  gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count) * 2, indices, GL_STATIC_DRAW);
  SetVertexLayout(*gl_, 24);
  gl_->BindVertexArray(0);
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
  ApplyDrawState(kMesh, draw.world, draw.view, draw.projection, draw.alpha);
  bound_[0] = saved;
  PipelineState p = pipeline_;
  p.alpha_blend = true;
  p.depth_write = false;
  ApplyBlendDepth(p);
  gl_->BindVertexArray(it->second.vao);
  ++draw_calls_;
  gl_->DrawElements(GL_TRIANGLES, it->second.index_count, GL_UNSIGNED_SHORT, nullptr);
  gl_->BindVertexArray(0);
}

void GlDevice::FreeMesh(std::uint32_t mesh) {
  auto it = meshes_.find(mesh);
  if (it == meshes_.end()) return;
  if (context_) {
    gl_->DeleteVertexArrays(1, &it->second.vao);
    gl_->DeleteBuffers(1, &it->second.vbo);
    gl_->DeleteBuffers(1, &it->second.ibo);
  }
  meshes_.erase(it);
}

bool GlDevice::ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (!context_ || !back_fbo_) return false;
  const int w = back_width_, h = back_height_;
  std::vector<std::uint32_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h));
  gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo_);
  gl_->PixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl_->PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_->ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
  gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, cur_target_ ? target_fbo_ : back_fbo_);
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

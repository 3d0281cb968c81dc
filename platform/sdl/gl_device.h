// OpenGL 3.3 core device over an SDL window. Every GL function is loaded
// through SDL_GL_GetProcAddress; nothing links libGL.
//
// How it maps the engine's model:
//   - the screen's back buffer is the window's own framebuffer whenever the
//     window's drawable has exactly the asked size, 8-bit colour and (when a
//     depth buffer is asked for) at least 16 bits of depth: the frame is
//     drawn straight into it and Present only swaps. Otherwise (a window of
//     another size, a poorer pixel format) it is a framebuffer object of
//     exactly the asked size, which Present scales onto the window. The
//     choice is made again at each Present, so a window that changes size
//     is followed. After a present the window's back buffer is read back as
//     it stands: the last frame where the window system copies it out (SDL's
//     offscreen driver, Mesa's software drivers), undefined where it flips.
//   - a small shader program for each colour mode, with and without the
//     alpha test (platform/sdl/gl_programs.h), made at creation. The alpha
//     test runs only while depth is written: with blending, a fragment it
//     would discard changes no colour byte.
//   - the GL state the device last set is kept (program, uniforms,
//     textures, samplers, blend, depth, buffers, framebuffer, viewport) and
//     a draw sets only what differs.
//   - the sampling follows how a run's texels meet the pixels: point
//     sampling where every picture is drawn one to one (it reads what
//     linear filtering would), anisotropic filtering only where a picture
//     is stretched more one way than the other (elsewhere it has nothing to
//     add, and a software driver's would blur a picture drawn one to one).
//   - a large picture drawn one to one is drawn in pieces by what its
//     texels hold (platform/texel_cover.h): its see-through blocks are left
//     out and, under alpha blending, its solid ones drawn without blending,
//     which a software driver fills several times faster; the pixels come
//     out the same. Not while the depth test runs (a see-through texel
//     still writes depth there).
//   - one vertex upload per draw into a streaming ring buffer, one static
//     index buffer for the quads; textures are RGBA8 uploaded from BGRA
//     (ARGB u32) memory and keep a CPU copy so they can be locked.
//   - render targets are framebuffer objects over their texture, with a
//     16-bit depth renderbuffer when asked. They are drawn upside down in GL
//     terms so that texture row 0 is the picture's top, as for loaded ones.
//   - OpenGL never loses its device: Test() is always Ok.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/sdl/gl_programs.h"
#include "platform/texel_cover.h"
#include "platform/texel_footprint.h"

struct GlFunctions;

class GlDevice final : public IGraphicsDevice {
 public:
  GlDevice();
  ~GlDevice() override;

  AdapterInfo Info() override;
  bool GetDesktopMode(VideoMode* mode) override;
  std::vector<VideoMode> DisplayModes() override;
  DeviceCaps Caps() override;
  bool Create(IWindow* window, const DeviceParams& params) override;
  DeviceStatus Test() override { return DeviceStatus::Ok; }
  bool Reset(const DeviceParams& params) override;
  void Release() override;
  bool Exists() const override { return context_ != nullptr; }
  std::uint32_t LastError() const override { return last_error_; }
  bool CreateVertexBuffer(int vertex_count) override;
  bool CreateIndexBuffer(const std::uint16_t* indices, int count) override;
  void ReleaseBuffers() override;
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override;
  bool SetRenderTarget(std::uint32_t texture, std::uint32_t depth) override;
  void Clear(std::uint32_t argb, bool depth) override;
  void SetViewport(const PixelRect& rect) override;
  void SetTransforms(const Matrix4& view, const Matrix4& projection) override;
  void SetPipeline(const PipelineState& state) override { pipeline_ = state; }
  void SetFilter(const TextureFilter& filter) override;
  void SetTexture(int stage, std::uint32_t texture) override;
  void DrawPrimitives(Primitive kind, const void* vertices, int count) override;
  void DrawDualQuad(const void* vertices) override;
  // Each frame is drawn whole: nothing kept to forget.
  void ScreenLost() override {}
  std::uint32_t CreateTexture(int width, int height, PixelFormat format, bool render_target, bool mipmaps) override;
  std::uint32_t CreateDepthSurface(int width, int height) override;
  void ReleaseTexture(std::uint32_t texture) override;
  void ReleaseDepthSurface(std::uint32_t depth) override;
  bool TextureSize(std::uint32_t texture, int* width, int* height) override;
  PixelFormat TextureFormat(std::uint32_t texture) override;
  std::uint32_t* LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) override;
  void UnlockTexture(std::uint32_t texture) override;
  std::uint32_t CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                           int index_count) override;
  void DrawMesh(std::uint32_t mesh, const MeshDraw& draw) override;
  void FreeMesh(std::uint32_t mesh) override;
  bool ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) override;

  // Draw calls issued so far (for benchmarks).
  long draw_calls() const { return draw_calls_; }
  // For benchmarks: wait for the GPU before each present, so that a frame's
  // time covers the drawing of all its pixels.
  void set_finish_before_present(bool on) { finish_before_present_ = on; }
  // Whether large pictures drawn one to one are drawn in pieces (on by
  // default; off, for a test or a bench, each quad is drawn whole).
  void set_split_by_cover(bool on) { split_by_cover_ = on; }

 private:
  struct Texture {
    unsigned gl = 0;
    int width = 0, height = 0;
    bool render_target = false;
    bool mipmaps = false;
    std::vector<std::uint32_t> shadow;  // managed textures only
    TexelCover cover;                   // of the shadow; empty for render targets
    bool locked = false;
    bool lock_read_only = false;
    PixelRect lock_rect;
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };

  bool LoadFunctions();
  bool MakeBackBuffer(int width, int height, bool depth);
  void ReadWindowFormat();
  bool WindowFitsBackBuffer(int width, int height, bool depth) const;
  void FreeBackBuffer();
  void DestroyAll();
  unsigned ScreenFbo() const { return direct_ ? 0u : back_fbo_; }
  void BindFramebuffer(unsigned fbo);
  void UseProgram(GlProgram& p, const Matrix4& world, const Matrix4& view, const Matrix4& proj, float mesh_alpha);
  void PrepareDraw(GlShade shade, const PipelineState& p, const Matrix4& world, const Matrix4& view,
                   const Matrix4& proj, float mesh_alpha, TexelFootprint f0, TexelFootprint f1);
  // How the texels of a run drawn with the texture bound to `unit` meet the
  // pixels (see platform/texel_footprint.h).
  TexelFootprint FootprintOf(int unit, const void* vertices, int stride, int uv_offset, Primitive kind, int count);
  void ApplyBlendDepth(const PipelineState& p);
  void SetBlending(bool on);
  // Draws a run of quads one to one with the texture on unit 0 in pieces
  // (see texel_cover.h); false, drawing nothing, where no quad splits.
  bool DrawQuadsByCover(const DeviceVertex* quads, int count);
  // Streams quads and draws them, as many at a time as the buffers hold.
  void DrawQuadRun(const DeviceVertex* quads, int count);
  void BindTextureUnit(int unit, std::uint32_t texture, TexelFootprint footprint);
  void BindVertexArray(unsigned vao);
  void BindForUpload(unsigned name);  // on unit 0, for uploads
  void ApplyViewport();
  // Copies bytes into the streaming ring; returns their offset, or -1.
  long StreamVertices(const void* data, long bytes);
  Texture* Find(std::uint32_t texture);
  int TargetHeight() const;
  Matrix4 TargetProjection(const Matrix4& projection) const;

  std::unique_ptr<GlFunctions> gl_;
  void* context_ = nullptr;
  void* sdl_window_ = nullptr;
  DeviceParams params_;
  std::uint32_t last_error_ = 0;

  GlPrograms programs_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;       // the batch
  long ring_bytes_ = 0, ring_offset_ = 0;      // vbo_ is a ring of this size
  unsigned dual_vao_ = 0, dual_vbo_ = 0;       // the cross-fade quad
  // Point sampling for pictures drawn one to one; linear filtering for
  // textures without and with mip levels; the same with the anisotropy the
  // filter asks for, for what is drawn stretched.
  enum SamplerKind { kNearest, kFlat, kMip, kFlatAniso, kMipAniso, kSamplerKinds };
  unsigned samplers_[kSamplerKinds] = {};
  unsigned white_ = 0;                         // stands in for "no texture"
  bool direct_ = false;                        // the back buffer is the window's
  bool window_colour_fits_ = false;            // the window's framebuffer format
  bool window_depth_fits_ = false;
  unsigned back_fbo_ = 0, back_color_ = 0, back_depth_ = 0;
  int back_width_ = 0, back_height_ = 0;
  bool back_wants_depth_ = false;
  unsigned target_fbo_ = 0;
  std::uint32_t cur_target_ = 0;               // 0: the back buffer
  std::uint32_t cur_depth_ = 0;
  int vertex_capacity_ = 0;
  int index_count_ = 0;
  float max_anisotropy_ = 1;

  PipelineState pipeline_;
  TextureFilter filter_;
  Matrix4 view_, proj_;
  PixelRect viewport_;
  std::uint32_t bound_[2] = {0, 0};

  // The GL state as last set (see Cached()); -1 or ~0u: unknown, set anew.
  struct GlCache {
    unsigned program = ~0u;
    unsigned vao = ~0u;
    unsigned array_buffer = ~0u;
    unsigned fbo = ~0u;
    int active_unit = -1;
    unsigned texture[2] = {~0u, ~0u};
    unsigned sampler[2] = {~0u, ~0u};
    int blend_on = -1;
    int blend_dst = -1;
    int depth_test = -1;
    int depth_write = -1;
    PixelRect viewport{-1, -1, -1, -1};
  } cache_;

  std::map<std::uint32_t, Texture> textures_;
  std::map<std::uint32_t, unsigned> depths_;
  std::map<std::uint32_t, Mesh> meshes_;
  std::uint32_t next_id_ = 1;
  long draw_calls_ = 0;
  bool finish_before_present_ = false;
  bool split_by_cover_ = true;
  // DrawQuadsByCover's, kept for their storage.
  std::vector<DeviceVertex> solid_, mixed_, pieces_;
  struct CoverRun {
    bool blend;
    size_t first, quads;
  };
  std::vector<CoverRun> runs_;
};

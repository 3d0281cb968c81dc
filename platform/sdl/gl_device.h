// OpenGL 3.3 core device over an SDL window. Every GL function is loaded
// through SDL_GL_GetProcAddress; nothing links libGL.
//
// How it maps the engine's model:
//   - the screen's back buffer is a framebuffer object of exactly the asked
//     size (optionally with a 16-bit depth buffer); Present blits it to the
//     window and swaps. Read-back reads that object, so it does not depend
//     on what the window system does with the default framebuffer.
//   - one shader program serves every draw; the pipeline state picks its
//     colour mode and the fixed blend, depth and alpha-test settings.
//   - one streaming vertex buffer for the batch, one static index buffer for
//     the quads; textures are RGBA8 uploaded from BGRA (ARGB u32) memory and
//     keep a CPU copy so they can be locked.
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

 private:
  struct Texture {
    unsigned gl = 0;
    int width = 0, height = 0;
    bool render_target = false;
    bool mipmaps = false;
    std::vector<std::uint32_t> shadow;  // managed textures only
    bool locked = false;
    bool lock_read_only = false;
    PixelRect lock_rect;
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };
  enum ShaderMode { kModulate = 0, kAdd = 1, kVertexOnly = 2, kDual = 3, kMesh = 4 };

  bool LoadFunctions();
  bool BuildProgram();
  bool MakeBackBuffer(int width, int height, bool depth);
  void FreeBackBuffer();
  void DestroyAll();
  void ApplyDrawState(int mode, const Matrix4& world, const Matrix4& view, const Matrix4& projection,
                      float mesh_alpha);
  void ApplyBlendDepth(const PipelineState& p);
  void BindTextureUnit(int unit, std::uint32_t texture);
  void ApplyViewport();
  Texture* Find(std::uint32_t texture);
  int TargetHeight() const;

  std::unique_ptr<GlFunctions> gl_;
  void* context_ = nullptr;
  void* sdl_window_ = nullptr;
  DeviceParams params_;
  std::uint32_t last_error_ = 0;

  unsigned program_ = 0;
  int u_world_ = -1, u_view_ = -1, u_proj_ = -1, u_mode_ = -1, u_alpha_test_ = -1, u_mesh_alpha_ = -1;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;       // the batch
  unsigned dual_vao_ = 0, dual_vbo_ = 0;       // the cross-fade quad
  unsigned samplers_[2] = {0, 0};
  unsigned white_ = 0;                         // stands in for "no texture"
  unsigned back_fbo_ = 0, back_color_ = 0, back_depth_ = 0;
  int back_width_ = 0, back_height_ = 0;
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

  std::map<std::uint32_t, Texture> textures_;
  std::map<std::uint32_t, unsigned> depths_;
  std::map<std::uint32_t, Mesh> meshes_;
  std::uint32_t next_id_ = 1;
  long draw_calls_ = 0;
};

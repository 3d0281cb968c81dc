// A graphics device for tests: records every call, keeps textures as CPU
// arrays, and can be told to fail or to lose itself.
//
// What a test configures before the engine starts (all public fields):
//   desktop / desktop_known   the desktop mode GetDesktopMode reports
//   modes                     the display-mode list (kept in the order given;
//                             tests give it sorted, as real backends do)
//   caps                      anisotropy, power-of-two surfaces, memory
//   fail_create, fail_fullscreen, fail_reset, fail_vertex_buffer ...
//   statuses                  what Test() answers next, one entry per call;
//                             Ok once the list is empty
// What a test reads afterwards: draws (every DrawPrimitives/DrawDualQuad/
// DrawMesh with the state it ran under), calls (the names of lifecycle calls
// in order), clears, presents, the textures.
//
// What it does NOT do: rasterise. Pixel results are the GL backend's tests.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics_device.h"

class RecordingDevice final : public IGraphicsDevice {
 public:
  struct Draw {
    enum class Kind { Primitives, Dual, Mesh };
    Kind kind = Kind::Primitives;
    Primitive primitive = Primitive::Quads;
    int count = 0;                 // primitives (a dual quad counts 1)
    std::uint32_t texture0 = 0;
    std::uint32_t texture1 = 0;
    std::uint32_t target = 0;      // render-target texture, 0 = screen
    PipelineState pipeline;
    TextureFilter filter;
    Matrix4 view, projection;
    PixelRect viewport;
    std::vector<DeviceVertex> vertices;
    std::vector<DeviceDualVertex> dual_vertices;
    std::uint32_t mesh = 0;
    MeshDraw mesh_draw;
  };
  struct Texture {
    int width = 0, height = 0;  // surface size
    PixelFormat format = PixelFormat::A8R8G8B8;
    bool render_target = false;
    bool mipmaps = false;
    std::vector<std::uint32_t> pixels;
    bool locked = false;
    bool lock_read_only = false;
    int uploads = 0;  // write unlocks
  };
  struct Mesh {
    std::vector<DeviceVertex> vertices;
    std::vector<std::uint16_t> indices;
  };

  // --- IGraphicsDevice ---
  AdapterInfo Info() override;
  bool GetDesktopMode(VideoMode* mode) override;
  std::vector<VideoMode> DisplayModes() override { return modes; }
  DeviceCaps Caps() override { return caps; }
  bool Create(IWindow* window, const DeviceParams& params) override;
  DeviceStatus Test() override;
  bool Reset(const DeviceParams& params) override;
  void Release() override;
  bool Exists() const override { return exists_; }
  std::uint32_t LastError() const override { return 0x8876017Cu; }
  bool CreateVertexBuffer(int vertex_count) override;
  bool CreateIndexBuffer(const std::uint16_t* indices, int count) override;
  void ReleaseBuffers() override;
  void BeginScene() override;
  void EndScene() override;
  void Present() override;
  bool SetRenderTarget(std::uint32_t texture, std::uint32_t depth) override;
  void Clear(std::uint32_t argb, bool depth) override;
  void SetViewport(const PixelRect& rect) override { viewport = rect; }
  void SetTransforms(const Matrix4& v, const Matrix4& p) override {
    view = v;
    projection = p;
  }
  void SetPipeline(const PipelineState& state) override {
    pipeline = state;
    ++pipeline_sets;
  }
  void SetFilter(const TextureFilter& f) override { filter = f; }
  void SetTexture(int stage, std::uint32_t texture) override;
  void DrawPrimitives(Primitive kind, const void* vertices, int count) override;
  void DrawDualQuad(const void* vertices) override;
  void ScreenLost() override { ++screens_lost; }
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

  // --- configuration ---
  VideoMode desktop{1024, 768, 60, PixelFormat::X8R8G8B8};
  bool desktop_known = true;
  std::vector<VideoMode> modes{{640, 480, 60, PixelFormat::X8R8G8B8},
                               {800, 600, 60, PixelFormat::X8R8G8B8},
                               {1024, 768, 60, PixelFormat::X8R8G8B8}};
  DeviceCaps caps;
  int fail_create = 0;            // the next N creations fail
  bool fail_fullscreen = false;   // creations and resets in full screen fail
  int fail_reset = 0;             // the next N resets fail
  bool fail_vertex_buffer = false;
  bool fail_index_buffer = false;
  bool fail_textures = false;     // CreateTexture fails
  bool fail_depth = false;        // CreateDepthSurface fails
  std::deque<DeviceStatus> statuses;
  std::uint32_t back_buffer_fill = 0xFF000000;  // what ReadBackBuffer returns
  bool keep_vertices = true;  // false: draws are counted without their vertices

  // --- record ---
  int create_calls = 0;
  int release_calls = 0;
  int reset_calls = 0;
  int test_calls = 0;
  int presents = 0;
  int screens_lost = 0;
  int pipeline_sets = 0;
  std::vector<std::uint32_t> clears;
  std::vector<bool> clear_depths;
  std::vector<std::string> calls;   // lifecycle calls in order
  std::vector<Draw> draws;
  std::vector<std::uint16_t> indices;
  int vertex_buffer_size = 0;       // 0 while no vertex buffer exists
  DeviceParams params;
  PipelineState pipeline;
  TextureFilter filter;
  Matrix4 view, projection;
  PixelRect viewport;
  std::uint32_t textures_bound[2] = {0, 0};
  std::uint32_t current_target = 0;
  std::uint32_t current_depth = 0;
  bool in_scene = false;
  std::map<std::uint32_t, Texture> textures;
  std::map<std::uint32_t, PixelRect> depth_surfaces;
  std::map<std::uint32_t, Mesh> meshes;

  Texture* Find(std::uint32_t texture);

 private:
  Draw Snapshot() const;
  bool exists_ = false;
  std::uint32_t next_id_ = 1;
};

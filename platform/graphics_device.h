// IGraphicsDevice: what the engine's batched 2D drawing (and the small 3D
// scenes) need of a GPU, and nothing more.
//
// Backends:
//   GlDevice (platform/sdl/)       OpenGL 3.3 core over the SDL window.
//   RecordingDevice (headless/)    records every call, keeps textures as CPU
//                                  arrays, can be scripted to fail or to lose
//                                  itself; for tests that run without a display.
//
// What it does NOT do: no batching (the engine collects quads and hands over
// whole runs), no picture decoding (the engine decodes PNG/JPEG to ARGB), no
// window management (IWindow switches between a window and full screen; the
// device only follows with its back buffer).
//
// A frame, step by step:
//   Create(window, params)                   once
//   CreateVertexBuffer, CreateIndexBuffer    the batch's buffers (quad indices)
//   SetPipeline / SetFilter / SetTransforms  whole state, never bit by bit
//   BeginScene()
//     SetRenderTarget(texture, depth)        0, 0 = the screen
//     Clear(argb, depth)
//     DrawPrimitives(kind, vertices, count)  as often as the state changes
//   EndScene(); Present()
// A device can report itself lost (Test); the owner then releases the
// buffers, render-target textures and depth surfaces, calls Reset and creates
// them again. Managed textures (CreateTexture without render_target) survive.
//
// Conventions: colours are ARGB u32 (alpha in the top byte). Texture pixels
// are ARGB u32 too, rows top first, tightly packed at the surface width.
// Matrices are row-major for row vectors (p' = p * M), as the engine builds
// them. Handles are small non-zero numbers; 0 is "none" or "failed".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IWindow;

enum class PixelFormat { Unknown, A8R8G8B8, X8R8G8B8, A1R5G5B5, X1R5G5B5, R5G6B5 };

// One display mode of the adapter. Lists are sorted by ascending width, then
// height, then refresh rate.
struct VideoMode {
  int width = 0;
  int height = 0;
  int refresh = 0;  // Hz, 0 when unknown
  PixelFormat format = PixelFormat::Unknown;
  bool operator==(const VideoMode&) const = default;
};

struct AdapterInfo {
  std::string driver;
  std::string description;
  int version[4] = {0, 0, 0, 0};
};

struct DeviceCaps {
  int max_anisotropy = 1;
  bool pow2_textures = false;           // surfaces round up to powers of two
  int max_texture_size = 8192;
  std::uint64_t texture_memory = 0;     // bytes, 0 when unknown
};

struct DeviceParams {
  int width = 1024;   // back-buffer size
  int height = 768;
  bool windowed = true;
  bool vsync = true;
  bool depth_buffer = false;  // a 16-bit depth buffer for the screen
  PixelFormat format = PixelFormat::X8R8G8B8;
  int refresh = 0;            // full screen only; 0 = the default
};

enum class DeviceStatus {
  Ok,
  Lost,      // lost and cannot be reset yet
  NotReset,  // lost, and Reset would now succeed
};

enum class Primitive { Lines, Triangles, Quads };

// The 24-byte vertex of every batched primitive (the engine's Vertex has the
// same layout). Quads are drawn through the static index buffer.
struct DeviceVertex {
  float x = 0, y = 0, z = 0;
  std::uint32_t color = 0;
  float u = 0, v = 0;
};
// The 32-byte vertex of the two-texture cross-fade quad.
struct DeviceDualVertex {
  float x = 0, y = 0, z = 0;
  std::uint32_t color = 0;
  float u1 = 0, v1 = 0;
  float u2 = 0, v2 = 0;
};
static_assert(sizeof(DeviceVertex) == 24);
static_assert(sizeof(DeviceDualVertex) == 32);

// The whole fixed-function state of a draw, computed from the engine's blend
// bits each time. How the texture colour T and the vertex colour V combine:
//   ColorOp::Modulate     rgb = T * V
//   ColorOp::Add          rgb = T + V (saturated)
//   ColorOp::VertexOnly   rgb = V
// Alpha is always T.a * V.a. A draw without texture reads T as opaque white.
// The destination is weighted by (1 - source alpha) with alpha_blend, else
// added in full; the source is always weighted by its alpha.
// dual_texture: the cross-fade quad; colour and alpha are
// T1 * (1 - V.a) + T2 * V.a and color_op is ignored.
struct PipelineState {
  enum class ColorOp { Modulate, Add, VertexOnly };
  ColorOp color_op = ColorOp::Modulate;
  bool alpha_blend = true;
  bool alpha_test = true;   // only fragments with alpha >= 1/255 are written
  bool depth_test = false;  // less-or-equal, when the current target has depth
  bool depth_write = false;
  bool dual_texture = false;
  bool operator==(const PipelineState&) const = default;
};

struct TextureFilter {
  bool linear = true;      // else anisotropic
  int anisotropy = 1;      // for anisotropic filtering
  bool operator==(const TextureFilter&) const = default;
};

struct Matrix4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4 Identity() { return Matrix4{}; }
  bool operator==(const Matrix4&) const = default;
};
// a * b: apply a first, then b (row vectors).
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// Pixel rectangle, top-left origin.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
  // Not empty, and wholly on a surface of the given size: the rectangles a
  // texture lock accepts.
  bool FitsIn(int surfaceWidth, int surfaceHeight) const {
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= surfaceWidth && y + height <= surfaceHeight;
  }
};

// A mesh of the 3D scenes: vertices in the DeviceVertex layout and a 16-bit
// triangle list, kept on the device until FreeMesh (they survive resets).
struct MeshDraw {
  std::uint32_t texture = 0;  // 0 draws untextured
  Matrix4 world, view, projection;
  // Colour comes from the texture alone; alpha is the texture alpha times
  // this factor. Drawn with alpha blending, the current depth test, no depth
  // write.
  float alpha = 1.0f;
};

class IGraphicsDevice {
 public:
  virtual ~IGraphicsDevice() = default;

  // --- adapter: usable before Create ---
  virtual AdapterInfo Info() = 0;
  // False when the desktop mode cannot be read.
  virtual bool GetDesktopMode(VideoMode* mode) = 0;
  virtual std::vector<VideoMode> DisplayModes() = 0;
  virtual DeviceCaps Caps() = 0;

  // --- device life ---
  virtual bool Create(IWindow* window, const DeviceParams& params) = 0;
  virtual DeviceStatus Test() = 0;
  virtual bool Reset(const DeviceParams& params) = 0;
  virtual void Release() = 0;
  virtual bool Exists() const = 0;
  virtual std::uint32_t LastError() const = 0;  // a backend code for log lines

  // --- buffers of the batch; released and made again around a reset ---
  virtual bool CreateVertexBuffer(int vertex_count) = 0;
  // The static index buffer of the quads: indices as the engine lays them out.
  virtual bool CreateIndexBuffer(const std::uint16_t* indices, int count) = 0;
  virtual void ReleaseBuffers() = 0;

  // --- frame ---
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  // texture: a render-target texture, depth: a depth surface or 0; both 0 =
  // the screen. The viewport becomes the whole new surface.
  virtual bool SetRenderTarget(std::uint32_t texture, std::uint32_t depth) = 0;
  virtual void Clear(std::uint32_t argb, bool depth) = 0;
  virtual void SetViewport(const PixelRect& rect) = 0;
  virtual void SetTransforms(const Matrix4& view, const Matrix4& projection) = 0;
  virtual void SetPipeline(const PipelineState& state) = 0;
  virtual void SetFilter(const TextureFilter& filter) = 0;
  virtual void SetTexture(int stage, std::uint32_t texture) = 0;
  // count primitives (lines, triangles or quads) of 24-byte DeviceVertex
  // records; quads take four vertices each.
  virtual void DrawPrimitives(Primitive kind, const void* vertices, int count) = 0;
  // Four DeviceDualVertex records, textures on stages 0 and 1.
  virtual void DrawDualQuad(const void* vertices) = 0;
  // The window lost what it showed (uncovered, restored): the next frame is
  // drawn and presented in full.
  virtual void ScreenLost() = 0;

  // --- textures ---
  // The surface may be larger than asked (see DeviceCaps::pow2_textures).
  // Managed textures start cleared to 0 and survive resets.
  virtual std::uint32_t CreateTexture(int width, int height, PixelFormat format, bool render_target,
                                      bool mipmaps) = 0;
  virtual std::uint32_t CreateDepthSurface(int width, int height) = 0;
  virtual void ReleaseTexture(std::uint32_t texture) = 0;
  virtual void ReleaseDepthSurface(std::uint32_t depth) = 0;
  virtual bool TextureSize(std::uint32_t texture, int* width, int* height) = 0;
  virtual PixelFormat TextureFormat(std::uint32_t texture) = 0;
  // Points at the rectangle's first pixel; rows are the surface width apart.
  // Null for render targets, a rectangle outside the surface, or a texture
  // already locked. read_only: Unlock uploads nothing.
  virtual std::uint32_t* LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) = 0;
  virtual void UnlockTexture(std::uint32_t texture) = 0;

  // --- meshes of the 3D scenes ---
  virtual std::uint32_t CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                                   int index_count) = 0;
  virtual void DrawMesh(std::uint32_t mesh, const MeshDraw& draw) = 0;
  virtual void FreeMesh(std::uint32_t mesh) = 0;

  // --- read-back of the screen's back buffer: ARGB rows, top first ---
  virtual bool ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) = 0;
};

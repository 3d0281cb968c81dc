// SameFrameSkipper: a device in front of another that holds each frame's
// drawing back until Present and, where the frame repeats the one on the
// screen call for call and nothing it reads has changed since, neither draws
// nor presents it: the window goes on showing that picture. A menu that
// sits still costs no drawing at all. Where the frame differs from the
// shown one only in the vertices of some draws, and the device keeps the
// screen between frames (KeepScreen), the whole frame is drawn again inside
// the rectangle those draws cover, old and new, and nothing outside it: a
// moved pointer or a few sparkles redraw a few squares, not the screen.
// Every other frame is drawn as before, in the same order, with the same
// calls.
//
//   auto device = std::make_unique<SameFrameSkipper>(std::make_unique<GlDevice>());
//
// What a frame is made of (and compared by): BeginScene, EndScene, Clear,
// SetViewport, SetTransforms, SetPipeline, SetFilter, SetTexture, the draws
// with their vertices, and SetRenderTarget back to the screen. Anything that
// changes what those calls read (a texture or mesh they use written or
// freed, a render target drawn into, the device created, reset or released,
// the window's pixels lost) first plays what the frame has held back, so every
// call reaches the inner device in its own order, and that frame and the
// next are drawn in full. Reading the back buffer after a skipped frame
// draws the shown frame into it again first, so it reads what the window
// shows.
//
// Each held frame starts with the state it is drawn under (viewport,
// transforms, pipeline, filter, textures), so two frames compare alike only
// where they start alike.
//
// What it does NOT do: compare pictures; redraw more than one rectangle;
// redraw part of a frame whose state calls differ, that draws a mesh
// differently, or that projects with perspective (those are drawn whole).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forwarding_device.h"

class SameFrameSkipper final : public ForwardingDevice {
 public:
  explicit SameFrameSkipper(IGraphicsDevice* inner) : ForwardingDevice(inner) {}
  explicit SameFrameSkipper(std::unique_ptr<IGraphicsDevice> inner)
      : ForwardingDevice(inner.get()), owned_(std::move(inner)) {}

  // Frames presented as they repeated the shown one, since creation.
  int skipped_frames() const { return skipped_; }
  // Frames drawn again only inside a rectangle, since creation.
  int partial_frames() const { return partial_; }

  bool Create(IWindow* window, const DeviceParams& params) override;
  bool Reset(const DeviceParams& params) override;
  void Release() override;
  bool CreateVertexBuffer(int vertex_count) override;
  bool CreateIndexBuffer(const std::uint16_t* indices, int count) override;
  void ReleaseBuffers() override;

  void BeginScene() override;
  void EndScene() override;
  void Present() override;
  bool SetRenderTarget(std::uint32_t texture, std::uint32_t depth) override;
  void Clear(std::uint32_t argb, bool depth) override;
  void SetViewport(const PixelRect& rect) override;
  void SetTransforms(const Matrix4& view, const Matrix4& projection) override;
  void SetPipeline(const PipelineState& state) override;
  void SetFilter(const TextureFilter& filter) override;
  void SetTexture(int stage, std::uint32_t texture) override;
  void DrawPrimitives(Primitive kind, const void* vertices, int count) override;
  void DrawDualQuad(const void* vertices) override;
  void ScreenLost() override;

  void ReleaseTexture(std::uint32_t texture) override;
  std::uint32_t* LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) override;
  void UnlockTexture(std::uint32_t texture) override;
  void DrawMesh(std::uint32_t mesh, const MeshDraw& draw) override;
  void FreeMesh(std::uint32_t mesh) override;
  bool ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) override;

 private:
  enum class Op : std::uint8_t {
    BeginScene, EndScene, ScreenTarget, Clear, Viewport, Transforms, Pipeline, Filter, Texture, Draw, DualQuad, Mesh
  };
  // The frame's calls so far, one after another: an Op, then its arguments.
  using Calls = std::vector<unsigned char>;

  // How a held frame differs from the shown one.
  enum class Change { None, Within, Whole };
  Change Compare(const Calls& now, const Calls& shown, PixelRect* within) const;

  // Bytes of arguments after an op, read from them where they vary.
  static size_t ArgBytes(Op op, const unsigned char* args);
  void OnNewScreen(const DeviceParams& params);

  // Puts an op; the first of a frame comes after the state it starts from.
  void Put(Op op);
  void Put(const void* bytes, size_t size);
  void PutPipeline(const PipelineState& s);
  void PutFilter(const TextureFilter& f);
  template <typename T>
  void PutValue(const T& value) { Put(&value, sizeof(value)); }
  // Something the frames read is about to change: what this frame holds
  // back is played first and the rest of it goes straight through; neither
  // it nor the next frame is skipped.
  void Changed();
  void Play(const Calls& calls);

  // The state every call leaves the inner device in, held or not.
  struct State {
    PixelRect viewport;
    Matrix4 view, projection;
    PipelineState pipeline;
    TextureFilter filter;
    std::uint32_t texture[2] = {0, 0};
  };
  State state_;
  int back_width_ = 0, back_height_ = 0;
  bool keeps_screen_ = false;  // the inner device keeps the screen between frames

  // The textures and meshes a frame's calls read.
  struct Reads {
    std::vector<std::uint32_t> textures, meshes;
    void Clear() {
      textures.clear();
      meshes.clear();
    }
  };
  bool ReadsTexture(std::uint32_t texture) const;
  bool ReadsMesh(std::uint32_t mesh) const;

  std::unique_ptr<IGraphicsDevice> owned_;
  Calls frame_, shown_;
  Reads frame_reads_, shown_reads_;
  bool holding_ = true;       // this frame's calls are held back
  bool shown_known_ = false;  // shown_ is what the window shows
  bool back_stale_ = false;   // the back buffer missed the last (skipped) frame
  std::vector<std::uint32_t> read_locks_;  // textures locked to be read only
  int skipped_ = 0;
  int partial_ = 0;
};

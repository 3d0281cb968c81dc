// SameFrameSkipper: a device in front of another that holds each frame's
// drawing back until Present and, where the frame repeats the one on the
// screen call for call and nothing it reads has changed since, neither draws
// nor presents it: the window goes on showing that picture. A menu that
// sits still costs no drawing at all; a frame in which anything moves is
// drawn as before, in the same order, with the same calls.
//
//   auto device = std::make_unique<SameFrameSkipper>(std::make_unique<GlDevice>());
//
// What a frame is made of (and compared by): BeginScene, EndScene, Clear,
// SetViewport, SetTransforms, SetPipeline, SetFilter, SetTexture, the draws
// with their vertices, and SetRenderTarget back to the screen. Anything that
// changes what those calls read (a texture or mesh made, written or freed, a
// render target drawn into, the device created, reset or released, the
// window's pixels lost) first plays what the frame has held back, so every
// call reaches the inner device in its own order, and that frame and the
// next are drawn in full. Reading the back buffer after a skipped frame
// draws the shown frame into it again first, so it reads what the window
// shows.
//
// What it does NOT do: compare pictures, or skip part of a frame; a frame is
// drawn whole or not at all.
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

  std::uint32_t CreateTexture(int width, int height, PixelFormat format, bool render_target, bool mipmaps) override;
  std::uint32_t CreateDepthSurface(int width, int height) override;
  void ReleaseTexture(std::uint32_t texture) override;
  void ReleaseDepthSurface(std::uint32_t depth) override;
  std::uint32_t* LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) override;
  void UnlockTexture(std::uint32_t texture) override;
  std::uint32_t CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                           int index_count) override;
  void DrawMesh(std::uint32_t mesh, const MeshDraw& draw) override;
  void FreeMesh(std::uint32_t mesh) override;
  bool ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) override;

 private:
  enum class Op : std::uint8_t {
    BeginScene, EndScene, ScreenTarget, Clear, Viewport, Transforms, Pipeline, Filter, Texture, Draw, DualQuad, Mesh
  };
  // The frame's calls so far, one after another: an Op, then its arguments.
  using Calls = std::vector<unsigned char>;

  void Put(Op op);
  void Put(const void* bytes, size_t size);
  template <typename T>
  void PutValue(const T& value) { Put(&value, sizeof(value)); }
  // Something the frames read is about to change: what this frame holds
  // back is played first and the rest of it goes straight through; neither
  // it nor the next frame is skipped.
  void Changed();
  void Play(const Calls& calls);

  std::unique_ptr<IGraphicsDevice> owned_;
  Calls frame_, shown_;
  bool holding_ = true;       // this frame's calls are held back
  bool shown_known_ = false;  // shown_ is what the window shows
  bool back_stale_ = false;   // the back buffer missed the last (skipped) frame
  std::vector<std::uint32_t> read_locks_;  // textures locked to be read only
  int skipped_ = 0;
};

// SameFrameSkipper: the frame's calls held back, compared with the shown
// frame's at Present, and played to the inner device when they differ.
#include "platform/same_frame_skipper.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads the values Put wrote, in the same order.
class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& calls) : p_(calls.data()), end_(p_ + calls.size()) {}
  bool done() const { return p_ >= end_; }
  template <typename T>
  T Value() {
    T v;
    std::memcpy(&v, p_, sizeof(v));
    p_ += sizeof(v);
    return v;
  }
  const unsigned char* Bytes(size_t n) {
    const unsigned char* at = p_;
    p_ += n;
    return at;
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

int VerticesPer(Primitive kind) { return kind == Primitive::Lines ? 2 : kind == Primitive::Triangles ? 3 : 4; }

}  // namespace

void SameFrameSkipper::Put(Op op) { frame_.push_back(static_cast<unsigned char>(op)); }

void SameFrameSkipper::Put(const void* bytes, size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  frame_.insert(frame_.end(), b, b + size);
}

void SameFrameSkipper::Changed() {
  shown_known_ = false;
  if (!holding_ || frame_.empty()) return;
  Play(frame_);
  frame_.clear();
  holding_ = false;
}

void SameFrameSkipper::Play(const Calls& calls) {
  IGraphicsDevice* d = inner();
  Reader r(calls);
  std::vector<unsigned char> vertices;
  while (!r.done()) {
    switch (static_cast<Op>(r.Value<unsigned char>())) {
      case Op::BeginScene: d->BeginScene(); break;
      case Op::EndScene: d->EndScene(); break;
      case Op::ScreenTarget: d->SetRenderTarget(0, 0); break;
      case Op::Clear: {
        const auto argb = r.Value<std::uint32_t>();
        d->Clear(argb, r.Value<bool>());
        break;
      }
      case Op::Viewport: d->SetViewport(r.Value<PixelRect>()); break;
      case Op::Transforms: {
        const auto view = r.Value<Matrix4>();
        d->SetTransforms(view, r.Value<Matrix4>());
        break;
      }
      case Op::Pipeline: {
        PipelineState s;
        s.color_op = r.Value<PipelineState::ColorOp>();
        s.alpha_blend = r.Value<bool>();
        s.alpha_test = r.Value<bool>();
        s.depth_test = r.Value<bool>();
        s.depth_write = r.Value<bool>();
        s.dual_texture = r.Value<bool>();
        d->SetPipeline(s);
        break;
      }
      case Op::Filter: {
        TextureFilter f;
        f.linear = r.Value<bool>();
        f.anisotropy = r.Value<int>();
        d->SetFilter(f);
        break;
      }
      case Op::Texture: {
        const int stage = r.Value<int>();
        d->SetTexture(stage, r.Value<std::uint32_t>());
        break;
      }
      case Op::Draw: {
        const auto kind = r.Value<Primitive>();
        const int count = r.Value<int>();
        const size_t bytes = static_cast<size_t>(count) * VerticesPer(kind) * sizeof(DeviceVertex);
        // A copy, so the inner device reads vertices as aligned as the
        // caller's were.
        const unsigned char* v = r.Bytes(bytes);
        vertices.assign(v, v + bytes);
        d->DrawPrimitives(kind, vertices.data(), count);
        break;
      }
      case Op::DualQuad: {
        const unsigned char* v = r.Bytes(4 * sizeof(DeviceDualVertex));
        vertices.assign(v, v + 4 * sizeof(DeviceDualVertex));
        d->DrawDualQuad(vertices.data());
        break;
      }
      case Op::Mesh: {
        const auto mesh = r.Value<std::uint32_t>();
        MeshDraw m;
        m.texture = r.Value<std::uint32_t>();
        m.world = r.Value<Matrix4>();
        m.view = r.Value<Matrix4>();
        m.projection = r.Value<Matrix4>();
        m.alpha = r.Value<float>();
        d->DrawMesh(mesh, m);
        break;
      }
    }
  }
}

// --- the device's life: everything drawn so far goes first ---

bool SameFrameSkipper::Create(IWindow* window, const DeviceParams& params) {
  Changed();
  holding_ = true;
  frame_.clear();
  return ForwardingDevice::Create(window, params);
}

bool SameFrameSkipper::Reset(const DeviceParams& params) {
  Changed();
  return ForwardingDevice::Reset(params);
}

void SameFrameSkipper::Release() {
  Changed();
  ForwardingDevice::Release();
}

bool SameFrameSkipper::CreateVertexBuffer(int vertex_count) {
  Changed();
  return ForwardingDevice::CreateVertexBuffer(vertex_count);
}

bool SameFrameSkipper::CreateIndexBuffer(const std::uint16_t* indices, int count) {
  Changed();
  return ForwardingDevice::CreateIndexBuffer(indices, count);
}

void SameFrameSkipper::ReleaseBuffers() {
  Changed();
  ForwardingDevice::ReleaseBuffers();
}

void SameFrameSkipper::ScreenLost() {
  Changed();
  ForwardingDevice::ScreenLost();
}

// --- the frame ---

void SameFrameSkipper::BeginScene() {
  if (!holding_) return ForwardingDevice::BeginScene();
  Put(Op::BeginScene);
}

void SameFrameSkipper::EndScene() {
  if (!holding_) return ForwardingDevice::EndScene();
  Put(Op::EndScene);
}

void SameFrameSkipper::Present() {
  if (holding_ && shown_known_ && frame_ == shown_) {
    ++skipped_;
    back_stale_ = true;
  } else {
    if (holding_) {
      Play(frame_);
      frame_.swap(shown_);
      shown_known_ = true;
    } else {
      shown_known_ = false;
    }
    ForwardingDevice::Present();
    back_stale_ = false;
  }
  frame_.clear();
  holding_ = true;
}

bool SameFrameSkipper::SetRenderTarget(std::uint32_t texture, std::uint32_t depth) {
  if (texture == 0 && depth == 0 && holding_ && Exists()) {
    Put(Op::ScreenTarget);
    return true;
  }
  // A render target's pixels are made by the frames themselves: frames
  // that draw into one are always drawn.
  Changed();
  return ForwardingDevice::SetRenderTarget(texture, depth);
}

void SameFrameSkipper::Clear(std::uint32_t argb, bool depth) {
  if (!holding_) return ForwardingDevice::Clear(argb, depth);
  Put(Op::Clear);
  PutValue(argb);
  PutValue(depth);
}

void SameFrameSkipper::SetViewport(const PixelRect& rect) {
  if (!holding_) return ForwardingDevice::SetViewport(rect);
  Put(Op::Viewport);
  PutValue(rect);
}

void SameFrameSkipper::SetTransforms(const Matrix4& view, const Matrix4& projection) {
  if (!holding_) return ForwardingDevice::SetTransforms(view, projection);
  Put(Op::Transforms);
  PutValue(view);
  PutValue(projection);
}

// Field by field: the padding between them holds nothing to compare.
void SameFrameSkipper::SetPipeline(const PipelineState& s) {
  if (!holding_) return ForwardingDevice::SetPipeline(s);
  Put(Op::Pipeline);
  PutValue(s.color_op);
  PutValue(s.alpha_blend);
  PutValue(s.alpha_test);
  PutValue(s.depth_test);
  PutValue(s.depth_write);
  PutValue(s.dual_texture);
}

void SameFrameSkipper::SetFilter(const TextureFilter& f) {
  if (!holding_) return ForwardingDevice::SetFilter(f);
  Put(Op::Filter);
  PutValue(f.linear);
  PutValue(f.anisotropy);
}

void SameFrameSkipper::SetTexture(int stage, std::uint32_t texture) {
  if (!holding_) return ForwardingDevice::SetTexture(stage, texture);
  Put(Op::Texture);
  PutValue(stage);
  PutValue(texture);
}

void SameFrameSkipper::DrawPrimitives(Primitive kind, const void* vertices, int count) {
  if (!holding_) return ForwardingDevice::DrawPrimitives(kind, vertices, count);
  if (!vertices || count <= 0) return;  // draws nothing on any device
  Put(Op::Draw);
  PutValue(kind);
  PutValue(count);
  Put(vertices, static_cast<size_t>(count) * VerticesPer(kind) * sizeof(DeviceVertex));
}

void SameFrameSkipper::DrawDualQuad(const void* vertices) {
  if (!holding_ || !vertices) return ForwardingDevice::DrawDualQuad(vertices);
  Put(Op::DualQuad);
  Put(vertices, 4 * sizeof(DeviceDualVertex));
}

void SameFrameSkipper::DrawMesh(std::uint32_t mesh, const MeshDraw& m) {
  if (!holding_) return ForwardingDevice::DrawMesh(mesh, m);
  Put(Op::Mesh);
  PutValue(mesh);
  PutValue(m.texture);
  PutValue(m.world);
  PutValue(m.view);
  PutValue(m.projection);
  PutValue(m.alpha);
}

// --- what the frames read ---

std::uint32_t SameFrameSkipper::CreateTexture(int width, int height, PixelFormat format, bool render_target,
                                              bool mipmaps) {
  Changed();
  return ForwardingDevice::CreateTexture(width, height, format, render_target, mipmaps);
}

std::uint32_t SameFrameSkipper::CreateDepthSurface(int width, int height) {
  Changed();
  return ForwardingDevice::CreateDepthSurface(width, height);
}

void SameFrameSkipper::ReleaseTexture(std::uint32_t texture) {
  Changed();
  std::erase(read_locks_, texture);
  ForwardingDevice::ReleaseTexture(texture);
}

void SameFrameSkipper::ReleaseDepthSurface(std::uint32_t depth) {
  Changed();
  ForwardingDevice::ReleaseDepthSurface(depth);
}

std::uint32_t* SameFrameSkipper::LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) {
  // Reading changes nothing: the pixels stay as every held-back draw saw them.
  if (!read_only) Changed();
  std::uint32_t* p = ForwardingDevice::LockTexture(texture, rect, read_only);
  if (p && read_only) read_locks_.push_back(texture);
  return p;
}

void SameFrameSkipper::UnlockTexture(std::uint32_t texture) {
  const auto it = std::find(read_locks_.begin(), read_locks_.end(), texture);
  if (it != read_locks_.end()) read_locks_.erase(it);
  else Changed();
  ForwardingDevice::UnlockTexture(texture);
}

std::uint32_t SameFrameSkipper::CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* indices,
                                           int index_count) {
  Changed();
  return ForwardingDevice::CreateMesh(vertices, vertex_count, indices, index_count);
}

void SameFrameSkipper::FreeMesh(std::uint32_t mesh) {
  Changed();
  ForwardingDevice::FreeMesh(mesh);
}

bool SameFrameSkipper::ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (holding_ && !frame_.empty()) {
    // In the middle of a frame: what it has drawn so far.
    Play(frame_);
    frame_.clear();
    holding_ = false;
  } else if (frame_.empty() && back_stale_ && shown_known_) {
    Play(shown_);
    back_stale_ = false;
  }
  return ForwardingDevice::ReadBackBuffer(pixels, width, height);
}

// SameFrameSkipper: the frame's calls held back, compared with the shown
// frame's at Present, and played to the inner device when they differ.
#include "platform/same_frame_skipper.h"

#include <algorithm>
#include <cmath>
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

// Bytes of vertices a held draw carries, from its kind and count.
size_t DrawBytes(const unsigned char* args) {
  Primitive kind;
  int count;
  std::memcpy(&kind, args, sizeof(kind));
  std::memcpy(&count, args + sizeof(kind), sizeof(count));
  return static_cast<size_t>(count) * VerticesPer(kind) * sizeof(DeviceVertex);
}

// The pixels a run of vertices can touch, growing as vertices are added.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
      return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
};

// Adds n vertices `stride` bytes apart (x, y, z first) as the screen shows
// them: through view and projection (row vectors) to clip space, then the
// viewport (clip y 1 at its top). False under a perspective projection.
bool Cover(const unsigned char* v, int n, int stride, const Matrix4& m, const PixelRect& viewport, Box* box) {
  for (int i = 0; i < n; ++i, v += stride) {
    float p[3];
    std::memcpy(p, v, sizeof(p));
    const double cx = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
    const double cy = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
    const double w = p[0] * m.m[0][3] + p[1] * m.m[1][3] + p[2] * m.m[2][3] + m.m[3][3];
    if (std::fabs(w - 1.0) > 1e-6 || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    box->Add(viewport.x + (cx + 1.0) * 0.5 * viewport.width, viewport.y + (1.0 - cy) * 0.5 * viewport.height);
  }
  return true;
}

}  // namespace

void SameFrameSkipper::Put(Op op) {
  if (frame_.empty()) {
    // The state the frame starts from, as calls of its own.
    frame_.push_back(static_cast<unsigned char>(Op::Viewport));
    PutValue(state_.viewport);
    frame_.push_back(static_cast<unsigned char>(Op::Transforms));
    PutValue(state_.view);
    PutValue(state_.projection);
    frame_.push_back(static_cast<unsigned char>(Op::Pipeline));
    PutPipeline(state_.pipeline);
    frame_.push_back(static_cast<unsigned char>(Op::Filter));
    PutFilter(state_.filter);
    for (int stage = 0; stage < 2; ++stage) {
      frame_.push_back(static_cast<unsigned char>(Op::Texture));
      PutValue(stage);
      PutValue(state_.texture[stage]);
      frame_reads_.textures.push_back(state_.texture[stage]);
    }
  }
  frame_.push_back(static_cast<unsigned char>(op));
}

// Field by field: the padding between them holds nothing to compare.
void SameFrameSkipper::PutPipeline(const PipelineState& s) {
  PutValue(s.color_op);
  PutValue(s.alpha_blend);
  PutValue(s.alpha_test);
  PutValue(s.depth_test);
  PutValue(s.depth_write);
  PutValue(s.dual_texture);
}

void SameFrameSkipper::PutFilter(const TextureFilter& f) {
  PutValue(f.linear);
  PutValue(f.anisotropy);
}

size_t SameFrameSkipper::ArgBytes(Op op, const unsigned char* args) {
  switch (op) {
    case Op::BeginScene:
    case Op::EndScene:
    case Op::ScreenTarget: return 0;
    case Op::Clear: return sizeof(std::uint32_t) + sizeof(bool);
    case Op::Viewport: return sizeof(PixelRect);
    case Op::Transforms: return 2 * sizeof(Matrix4);
    case Op::Pipeline: return sizeof(PipelineState::ColorOp) + 5 * sizeof(bool);
    case Op::Filter: return sizeof(bool) + sizeof(int);
    case Op::Texture: return sizeof(int) + sizeof(std::uint32_t);
    case Op::Draw: return sizeof(Primitive) + sizeof(int) + DrawBytes(args);
    case Op::DualQuad: return 4 * sizeof(DeviceDualVertex);
    case Op::Mesh: return 2 * sizeof(std::uint32_t) + 3 * sizeof(Matrix4) + sizeof(float);
  }
  return 0;
}

SameFrameSkipper::Change SameFrameSkipper::Compare(const Calls& now, const Calls& shown, PixelRect* within) const {
  if (now == shown) return Change::None;
  if (back_width_ <= 0 || back_height_ <= 0) return Change::Whole;
  const unsigned char *a = now.data(), *a_end = a + now.size();
  const unsigned char *b = shown.data(), *b_end = b + shown.size();
  PixelRect viewport;
  Matrix4 to_clip;
  Box box;
  while (a < a_end && b < b_end) {
    const auto op = static_cast<Op>(*a);
    if (*b != *a) return Change::Whole;
    const size_t na = ArgBytes(op, a + 1), nb = ArgBytes(op, b + 1);
    const bool same = na == nb && std::memcmp(a + 1, b + 1, na) == 0;
    if (op == Op::Draw && !same && na == nb && std::memcmp(a + 1, b + 1, sizeof(Primitive) + sizeof(int)) == 0) {
      // The same primitives in number: only those that changed, where they
      // were and where they are now.
      Primitive kind;
      std::memcpy(&kind, a + 1, sizeof(kind));
      const int per = VerticesPer(kind);
      const size_t bytes = static_cast<size_t>(per) * sizeof(DeviceVertex);
      const unsigned char* va = a + 1 + sizeof(Primitive) + sizeof(int);
      const unsigned char* vb = b + 1 + sizeof(Primitive) + sizeof(int);
      for (size_t at = 0; at + bytes <= na - sizeof(Primitive) - sizeof(int); at += bytes) {
        if (std::memcmp(va + at, vb + at, bytes) == 0) continue;
        if (!Cover(va + at, per, sizeof(DeviceVertex), to_clip, viewport, &box) ||
            !Cover(vb + at, per, sizeof(DeviceVertex), to_clip, viewport, &box))
          return Change::Whole;
      }
    } else if (op == Op::Draw || op == Op::DualQuad) {
      if (!same) {
        // Both pictures of the draw: where it was and where it is now.
        for (const unsigned char* args : {a + 1, b + 1}) {
          const unsigned char* v = args;
          int n = 4, stride = sizeof(DeviceDualVertex);
          if (op == Op::Draw) {
            Primitive kind;
            int count;
            std::memcpy(&kind, args, sizeof(kind));
            std::memcpy(&count, args + sizeof(kind), sizeof(count));
            v = args + sizeof(kind) + sizeof(count);
            n = count * VerticesPer(kind);
            stride = sizeof(DeviceVertex);
          }
          if (!Cover(v, n, stride, to_clip, viewport, &box)) return Change::Whole;
        }
      }
    } else {
      if (!same) return Change::Whole;
      if (op == Op::Viewport) std::memcpy(&viewport, a + 1, sizeof(viewport));
      if (op == Op::Transforms) {
        Matrix4 view, projection;
        std::memcpy(&view, a + 1, sizeof(view));
        std::memcpy(&projection, a + 1 + sizeof(view), sizeof(projection));
        to_clip = view * projection;
      }
      if (op == Op::ScreenTarget) viewport = PixelRect{0, 0, back_width_, back_height_};
    }
    a += 1 + na;
    b += 1 + nb;
  }
  if (a != a_end || b != b_end) return Change::Whole;
  // A pixel or two around what the corners reach, for rounding.
  constexpr int kMargin = 2;
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - kMargin);
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - kMargin);
  const int x1 = std::min(back_width_, static_cast<int>(std::ceil(box.x1)) + kMargin);
  const int y1 = std::min(back_height_, static_cast<int>(std::ceil(box.y1)) + kMargin);
  *within = box.any && x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
  return Change::Within;
}

void SameFrameSkipper::Put(const void* bytes, size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  frame_.insert(frame_.end(), b, b + size);
}

void SameFrameSkipper::Changed() {
  shown_known_ = false;
  if (!holding_ || frame_.empty()) return;
  Play(frame_);
  frame_.clear();
  frame_reads_.Clear();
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
  frame_reads_.Clear();
  keeps_screen_ = inner()->KeepScreen();
  const bool ok = ForwardingDevice::Create(window, params);
  state_.texture[0] = state_.texture[1] = 0;
  OnNewScreen(params);
  return ok;
}

bool SameFrameSkipper::Reset(const DeviceParams& params) {
  Changed();
  const bool ok = ForwardingDevice::Reset(params);
  OnNewScreen(params);
  return ok;
}

void SameFrameSkipper::OnNewScreen(const DeviceParams& params) {
  back_width_ = params.width;
  back_height_ = params.height;
  state_.viewport = PixelRect{0, 0, back_width_, back_height_};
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
  PixelRect within;
  const Change change = holding_ && shown_known_ ? Compare(frame_, shown_, &within) : Change::Whole;
  if (change == Change::None) {
    ++skipped_;
    back_stale_ = true;
  } else if (change == Change::Within && keeps_screen_) {
    if (within.width > 0) {
      inner()->SetScissor(within);
      Play(frame_);
      inner()->SetScissor(PixelRect{});
      ForwardingDevice::Present();
      ++partial_;
      back_stale_ = false;
    } else {
      // What changed lies wholly off the screen.
      ++skipped_;
      back_stale_ = true;
    }
    frame_.swap(shown_);
    std::swap(frame_reads_, shown_reads_);
  } else {
    if (holding_) {
      Play(frame_);
      frame_.swap(shown_);
      std::swap(frame_reads_, shown_reads_);
      shown_known_ = true;
    } else {
      shown_known_ = false;
    }
    ForwardingDevice::Present();
    back_stale_ = false;
  }
  frame_.clear();
  frame_reads_.Clear();
  holding_ = true;
}

bool SameFrameSkipper::SetRenderTarget(std::uint32_t texture, std::uint32_t depth) {
  if (texture == 0 && depth == 0 && holding_ && Exists()) {
    Put(Op::ScreenTarget);
    state_.viewport = PixelRect{0, 0, back_width_, back_height_};
    return true;
  }
  // A render target's pixels are made by the frames themselves: frames
  // that draw into one are always drawn.
  Changed();
  const bool ok = ForwardingDevice::SetRenderTarget(texture, depth);
  int w = back_width_, h = back_height_;
  if (ok && texture) TextureSize(texture, &w, &h);
  if (ok) state_.viewport = PixelRect{0, 0, w, h};
  return ok;
}

void SameFrameSkipper::Clear(std::uint32_t argb, bool depth) {
  if (!holding_) return ForwardingDevice::Clear(argb, depth);
  Put(Op::Clear);
  PutValue(argb);
  PutValue(depth);
}

// Each state call is held (after the state the frame starts from) or
// passed on, and then followed.

void SameFrameSkipper::SetViewport(const PixelRect& rect) {
  if (!holding_) {
    ForwardingDevice::SetViewport(rect);
  } else {
    Put(Op::Viewport);
    PutValue(rect);
  }
  state_.viewport = rect;
}

void SameFrameSkipper::SetTransforms(const Matrix4& view, const Matrix4& projection) {
  if (!holding_) {
    ForwardingDevice::SetTransforms(view, projection);
  } else {
    Put(Op::Transforms);
    PutValue(view);
    PutValue(projection);
  }
  state_.view = view;
  state_.projection = projection;
}

void SameFrameSkipper::SetPipeline(const PipelineState& s) {
  if (!holding_) {
    ForwardingDevice::SetPipeline(s);
  } else {
    Put(Op::Pipeline);
    PutPipeline(s);
  }
  state_.pipeline = s;
}

void SameFrameSkipper::SetFilter(const TextureFilter& f) {
  if (!holding_) {
    ForwardingDevice::SetFilter(f);
  } else {
    Put(Op::Filter);
    PutFilter(f);
  }
  state_.filter = f;
}

void SameFrameSkipper::SetTexture(int stage, std::uint32_t texture) {
  if (!holding_) {
    ForwardingDevice::SetTexture(stage, texture);
  } else {
    Put(Op::Texture);
    PutValue(stage);
    PutValue(texture);
    frame_reads_.textures.push_back(texture);
  }
  if (stage == 0 || stage == 1) state_.texture[stage] = texture;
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
  frame_reads_.meshes.push_back(mesh);
  frame_reads_.textures.push_back(m.texture);
  PutValue(mesh);
  PutValue(m.texture);
  PutValue(m.world);
  PutValue(m.view);
  PutValue(m.projection);
  PutValue(m.alpha);
}

// --- what the frames read ---

// A texture or mesh that neither the shown frame nor the held one reads
// can be made, written or freed without either of them changing: a frame
// that starts to read it binds it, and so differs from the shown one.

bool SameFrameSkipper::ReadsTexture(std::uint32_t texture) const {
  if (texture == 0) return false;
  if (texture == state_.texture[0] || texture == state_.texture[1]) return true;
  return std::find(frame_reads_.textures.begin(), frame_reads_.textures.end(), texture) !=
             frame_reads_.textures.end() ||
         std::find(shown_reads_.textures.begin(), shown_reads_.textures.end(), texture) !=
             shown_reads_.textures.end();
}

bool SameFrameSkipper::ReadsMesh(std::uint32_t mesh) const {
  return std::find(frame_reads_.meshes.begin(), frame_reads_.meshes.end(), mesh) != frame_reads_.meshes.end() ||
         std::find(shown_reads_.meshes.begin(), shown_reads_.meshes.end(), mesh) != shown_reads_.meshes.end();
}

void SameFrameSkipper::ReleaseTexture(std::uint32_t texture) {
  if (ReadsTexture(texture)) Changed();
  std::erase(read_locks_, texture);
  ForwardingDevice::ReleaseTexture(texture);
}

std::uint32_t* SameFrameSkipper::LockTexture(std::uint32_t texture, const PixelRect& rect, bool read_only) {
  // Reading changes nothing: the pixels stay as every held-back draw saw them.
  if (!read_only && ReadsTexture(texture)) Changed();
  std::uint32_t* p = ForwardingDevice::LockTexture(texture, rect, read_only);
  if (p && read_only) read_locks_.push_back(texture);
  return p;
}

void SameFrameSkipper::UnlockTexture(std::uint32_t texture) {
  const auto it = std::find(read_locks_.begin(), read_locks_.end(), texture);
  if (it != read_locks_.end()) read_locks_.erase(it);
  else if (ReadsTexture(texture)) Changed();
  ForwardingDevice::UnlockTexture(texture);
}

void SameFrameSkipper::FreeMesh(std::uint32_t mesh) {
  if (ReadsMesh(mesh)) Changed();
  ForwardingDevice::FreeMesh(mesh);
}

bool SameFrameSkipper::ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (holding_ && !frame_.empty()) {
    // In the middle of a frame: what it has drawn so far.
    Play(frame_);
    frame_.clear();
    frame_reads_.Clear();
    holding_ = false;
  } else if (frame_.empty() && back_stale_ && shown_known_) {
    Play(shown_);
    back_stale_ = false;
  }
  return ForwardingDevice::ReadBackBuffer(pixels, width, height);
}

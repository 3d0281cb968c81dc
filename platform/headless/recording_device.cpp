// The recording graphics device: each call logged, textures kept as CPU arrays, failures on request.
#include "platform/headless/recording_device.h"

#include <cstring>

namespace {
int RoundUpPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
}  // namespace

AdapterInfo RecordingDevice::Info() {
  AdapterInfo a;
  a.driver = "recording";
  a.description = "Recording test device";
  a.version[0] = 1;
  return a;
}

bool RecordingDevice::GetDesktopMode(VideoMode* mode) {
  if (!desktop_known) return false;
  *mode = desktop;
  return true;
}

bool RecordingDevice::Create(IWindow*, const DeviceParams& p) {
  ++create_calls;
  calls.push_back("Create");
  if (fail_create > 0) {
    --fail_create;
    return false;
  }
  if (fail_fullscreen && !p.windowed) return false;
  params = p;
  exists_ = true;
  viewport = PixelRect{0, 0, p.width, p.height};
  return true;
}

DeviceStatus RecordingDevice::Test() {
  ++test_calls;
  if (statuses.empty()) return DeviceStatus::Ok;
  DeviceStatus s = statuses.front();
  statuses.pop_front();
  return s;
}

bool RecordingDevice::Reset(const DeviceParams& p) {
  ++reset_calls;
  calls.push_back("Reset");
  if (fail_reset > 0) {
    --fail_reset;
    return false;
  }
  if (fail_fullscreen && !p.windowed) return false;
  params = p;
  current_target = current_depth = 0;
  viewport = PixelRect{0, 0, p.width, p.height};
  return true;
}

void RecordingDevice::Release() {
  if (exists_) calls.push_back("Release");
  exists_ = false;
  ++release_calls;
  vertex_buffer_size = 0;
  indices.clear();
}

bool RecordingDevice::CreateVertexBuffer(int vertex_count) {
  calls.push_back("CreateVertexBuffer");
  if (fail_vertex_buffer) return false;
  vertex_buffer_size = vertex_count;
  return true;
}

bool RecordingDevice::CreateIndexBuffer(const std::uint16_t* idx, int count) {
  calls.push_back("CreateIndexBuffer");
  if (fail_index_buffer) return false;
  indices.assign(idx, idx + count);
  return true;
}

void RecordingDevice::ReleaseBuffers() {
  calls.push_back("ReleaseBuffers");
  vertex_buffer_size = 0;
  indices.clear();
}

void RecordingDevice::BeginScene() {
  calls.push_back("BeginScene");
  in_scene = true;
}

void RecordingDevice::EndScene() {
  calls.push_back("EndScene");
  in_scene = false;
}

void RecordingDevice::Present() {
  calls.push_back("Present");
  ++presents;
}

bool RecordingDevice::SetRenderTarget(std::uint32_t texture, std::uint32_t depth) {
  calls.push_back("SetRenderTarget");
  int w = params.width, h = params.height;
  if (texture) {
    Texture* t = Find(texture);
    if (!t || !t->render_target) return false;
    w = t->width;
    h = t->height;
  }
  if (depth && !depth_surfaces.count(depth)) return false;
  current_target = texture;
  current_depth = depth;
  viewport = PixelRect{0, 0, w, h};
  return true;
}

void RecordingDevice::Clear(std::uint32_t argb, bool depth) {
  clears.push_back(argb);
  clear_depths.push_back(depth);
}

void RecordingDevice::SetTexture(int stage, std::uint32_t texture) {
  if (stage == 0 || stage == 1) textures_bound[stage] = texture;
}

RecordingDevice::Draw RecordingDevice::Snapshot() const {
  Draw d;
  d.texture0 = textures_bound[0];
  d.texture1 = textures_bound[1];
  d.target = current_target;
  d.pipeline = pipeline;
  d.filter = filter;
  d.view = view;
  d.projection = projection;
  d.viewport = viewport;
  return d;
}

void RecordingDevice::DrawPrimitives(Primitive kind, const void* vertices, int count) {
  Draw d = Snapshot();
  d.primitive = kind;
  d.count = count;
  int per = kind == Primitive::Lines ? 2 : kind == Primitive::Triangles ? 3 : 4;
  if (keep_vertices) d.vertices.resize(static_cast<size_t>(count) * static_cast<size_t>(per));
  if (!d.vertices.empty()) std::memcpy(d.vertices.data(), vertices, d.vertices.size() * sizeof(DeviceVertex));
  draws.push_back(std::move(d));
}

void RecordingDevice::DrawDualQuad(const void* vertices) {
  Draw d = Snapshot();
  d.kind = Draw::Kind::Dual;
  d.count = 1;
  d.dual_vertices.resize(4);
  std::memcpy(d.dual_vertices.data(), vertices, 4 * sizeof(DeviceDualVertex));
  draws.push_back(std::move(d));
}

std::uint32_t RecordingDevice::CreateTexture(int width, int height, PixelFormat format, bool render_target,
                                             bool mipmaps) {
  if (fail_textures || width <= 0 || height <= 0 || width > caps.max_texture_size ||
      height > caps.max_texture_size)
    return 0;
  Texture t;
  t.width = caps.pow2_textures ? RoundUpPow2(width) : width;
  t.height = caps.pow2_textures ? RoundUpPow2(height) : height;
  t.format = format;
  t.render_target = render_target;
  t.mipmaps = mipmaps;
  t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), 0);
  std::uint32_t id = next_id_++;
  textures[id] = std::move(t);
  return id;
}

std::uint32_t RecordingDevice::CreateDepthSurface(int width, int height) {
  if (fail_depth || width <= 0 || height <= 0) return 0;
  std::uint32_t id = next_id_++;
  depth_surfaces[id] = PixelRect{0, 0, width, height};
  return id;
}

void RecordingDevice::ReleaseTexture(std::uint32_t texture) {
  textures.erase(texture);
  for (auto& b : textures_bound)
    if (b == texture) b = 0;
}

void RecordingDevice::ReleaseDepthSurface(std::uint32_t depth) { depth_surfaces.erase(depth); }

RecordingDevice::Texture* RecordingDevice::Find(std::uint32_t texture) {
  auto it = textures.find(texture);
  return it == textures.end() ? nullptr : &it->second;
}

bool RecordingDevice::TextureSize(std::uint32_t texture, int* width, int* height) {
  Texture* t = Find(texture);
  if (!t) return false;
  *width = t->width;
  *height = t->height;
  return true;
}

PixelFormat RecordingDevice::TextureFormat(std::uint32_t texture) {
  Texture* t = Find(texture);
  return t ? t->format : PixelFormat::Unknown;
}

std::uint32_t* RecordingDevice::LockTexture(std::uint32_t texture, const PixelRect& r, bool read_only) {
  Texture* t = Find(texture);
  if (!t || t->render_target || t->locked) return nullptr;
  if (!r.FitsIn(t->width, t->height)) return nullptr;
  t->locked = true;
  t->lock_read_only = read_only;
  return t->pixels.data() + static_cast<size_t>(r.y) * static_cast<size_t>(t->width) + static_cast<size_t>(r.x);
}

void RecordingDevice::UnlockTexture(std::uint32_t texture) {
  Texture* t = Find(texture);
  if (!t || !t->locked) return;
  t->locked = false;
  if (!t->lock_read_only) ++t->uploads;
}

std::uint32_t RecordingDevice::CreateMesh(const void* vertices, int vertex_count, const std::uint16_t* idx,
                                          int index_count) {
  if (!vertices || !idx || vertex_count <= 0 || index_count <= 0) return 0;
  Mesh m;
  m.vertices.resize(static_cast<size_t>(vertex_count));
  std::memcpy(m.vertices.data(), vertices, m.vertices.size() * sizeof(DeviceVertex));
  m.indices.assign(idx, idx + index_count);
  std::uint32_t id = next_id_++;
  meshes[id] = std::move(m);
  return id;
}

void RecordingDevice::DrawMesh(std::uint32_t mesh, const MeshDraw& draw) {
  if (!meshes.count(mesh)) return;
  Draw d = Snapshot();
  d.kind = Draw::Kind::Mesh;
  d.mesh = mesh;
  d.mesh_draw = draw;
  d.texture0 = draw.texture;
  d.count = static_cast<int>(meshes[mesh].indices.size() / 3);
  draws.push_back(std::move(d));
}

void RecordingDevice::FreeMesh(std::uint32_t mesh) { meshes.erase(mesh); }

bool RecordingDevice::ReadBackBuffer(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (!exists_) return false;
  *width = params.width;
  *height = params.height;
  pixels->assign(static_cast<size_t>(params.width) * static_cast<size_t>(params.height), back_buffer_fill);
  return true;
}

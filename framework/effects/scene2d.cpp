// Scene animations: reading a scene file, its device objects, and drawing its frames flat in game space.
#include "framework/effects/scene2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/resource_manager.h"
#include "framework/texture.h"

namespace {

// Bounds-checked little-endian reading of the file.
class Reader {
 public:
  // The bytes are not copied, so the buffer must outlive the reader.
  Reader(const void* data, std::size_t size) : p_(static_cast<const unsigned char*>(data)), left_(size) {}
  bool U32(std::uint32_t* v) {
    // Too few bytes leave both the position and *v untouched. Building the value byte by byte
    // makes it independent of alignment and host byte order: 01 02 00 00 reads as 513.
    if (left_ < 4) return false;
    *v = static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
         static_cast<std::uint32_t>(p_[2]) << 16 | static_cast<std::uint32_t>(p_[3]) << 24;
    Skip(4);
    return true;
  }
  bool Count(std::uint32_t* v) { return U32(v) && *v >= 1 && *v <= CScene::kMaxCount; }
  // `count` records of `size` bytes, only when the file holds them all.
  bool Bytes(void* out, std::size_t count, std::size_t size) {
    // Dividing what is left avoids the overflow that count * size could have. The bytes are copied
    // as they stand, so a record's layout in memory must match the file.
    if (size != 0 && count > left_ / size) return false;
    std::memcpy(out, p_, count * size);
    Skip(count * size);
    return true;
  }
  // Lets a caller test a count before it resizes a container, so a bad count fails instead of
  // causing a huge allocation.
  bool Has(std::size_t count, std::size_t size) const { return size == 0 || count <= left_ / size; }
  // A counted array of plain records: its count (1 .. kMaxCount), then the
  // records, taken only when the file holds them all.
  template <class T>
  bool Array(std::vector<T>* out) {
    std::uint32_t n = 0;
    if (!Count(&n) || !Has(n, sizeof(T))) return false;
    out->resize(n);
    return Bytes(out->data(), n, sizeof(T));
  }

 private:
  // Does no check of its own: callers must have made sure that n bytes are left.
  void Skip(std::size_t n) {
    p_ += n;
    left_ -= n;
  }
  const unsigned char* p_;
  std::size_t left_;
};

Matrix4 ToMatrix(const float f[16]) {
  Matrix4 m;
  std::memcpy(m.m, f, sizeof m.m);
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------
// CScene

CScene::~CScene() = default;

// Reads the header, then materials, meshes and nodes, in that order because meshes name materials
// and nodes name meshes by index. Records are appended to the vectors, so the scene must be empty
// beforehand. A false return leaves it partly filled.
bool CScene::Read(const void* data, std::size_t size, int version) {
  if (!data) return false;
  Reader r(data, size);
  if (!r.U32(&frameCount)) return false;
  // Older files carry no play mode; for them playMode stays as it was, and Load sets it
  // afterwards.
  if (version >= 2) {
    std::uint32_t mode = 0;
    if (!r.U32(&mode) || mode > 2) return false;
    playMode = static_cast<int>(mode);
  }
  if (!r.Bytes(matrixA, 16, sizeof(float)) || !r.Bytes(matrixB, 16, sizeof(float))) return false;

  std::uint32_t count = 0;
  if (!r.Count(&count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each record is allocated on its own, so its address holds while the vector grows and the
    // plain pointers between records stay valid.
    Material* m = materials.emplace_back(std::make_unique<Material>()).get();
    m->owner = this;
    if (!r.Array(&m->alphas)) return false;
    std::uint32_t len = 0;
    if (!r.U32(&len) || len > kMaxNameLength || !r.Has(len, 1)) return false;
    m->textureName.resize(len);
    if (!r.Bytes(m->textureName.data(), len, 1)) return false;
  }

  if (!r.Count(&count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Mesh* m = meshes.emplace_back(std::make_unique<Mesh>()).get();
    m->owner = this;
    if (!r.Array(&m->vertices) || !r.Array(&m->indices)) return false;
    // Every index must name a vertex of the mesh, or a draw would read past it.
    for (std::uint16_t ix : m->indices)
      if (ix >= m->vertices.size()) return false;
    std::uint32_t material = 0;
    if (!r.U32(&material) || material >= materials.size()) return false;
    m->material = materials[material].get();
  }

  if (!r.Count(&count)) return false;
  std::uint32_t most = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    Node* node = nodes.emplace_back(std::make_unique<Node>()).get();
    node->owner = this;
    std::uint32_t n = 0;
    // 64 is the size of one matrix in the file, sixteen 4-byte floats.
    if (!r.Count(&n) || !r.Has(n, 64)) return false;
    node->matrices.resize(n);
    for (Matrix4& m : node->matrices) {
      float f[16];
      if (!r.Bytes(f, 16, sizeof(float))) return false;
      m = ToMatrix(f);
    }
    most = std::max(most, n);
    std::uint32_t mesh = 0;
    if (!r.U32(&mesh) || mesh >= meshes.size()) return false;
    node->mesh = meshes[mesh].get();
  }
  // Older files get the longest matrix list as their frame count, replacing the number read at the
  // top: nodes with 1, 30 and 12 matrices give 30.
  if (version < 2) frameCount = most;
  return true;
}

// Returns 0, or -1 if any texture or mesh could not be made. It carries on after a failure, so the
// rest is still created. Release existing device objects before calling it again, since the
// handles are overwritten.
int CScene::CreateDeviceObjects(IGraphicsDevice* dev) {
  device = dev;
  int result = 0;
  // Textures come first because the mesh coordinates below depend on their regions.
  for (const auto& m : materials) {
    m->texture = textureManager ? textureManager->LoadTexture(m->textureName, 0) : nullptr;
    if (!m->texture) result = -1;
  }
  for (const auto& mesh : meshes) {
    // Works on a copy, so the stored vertices keep their own coordinates and a second call does
    // not remap them twice. A region from u0 0.5 to u1 1 turns tx 0.5 into 0.75.
    std::vector<Vertex> v = mesh->vertices;
    if (const CTexture* t = mesh->material ? mesh->material->texture : nullptr) {
      for (Vertex& p : v) {
        p.tx = t->u0 + (t->u1 - t->u0) * p.tx;
        p.ty = t->v0 + (t->v1 - t->v0) * p.ty;
      }
    }
    mesh->deviceMesh = dev ? dev->CreateMesh(v.data(), static_cast<int>(v.size()), mesh->indices.data(),
                                             static_cast<int>(mesh->indices.size()))
                           : 0;
    if (!mesh->deviceMesh) result = -1;
  }
  return result;
}

// Handles and pointers are cleared as they go, so a repeated call does nothing. With no device the
// mesh handles are dropped without being freed, while textures are still released.
void CScene::ReleaseDeviceObjects() {
  for (const auto& mesh : meshes) {
    if (mesh->deviceMesh && device) device->FreeMesh(mesh->deviceMesh);
    mesh->deviceMesh = 0;
  }
  for (const auto& m : materials) {
    if (m->texture && textureManager) textureManager->ReleaseTexture(m->texture);
    m->texture = nullptr;
  }
  device = nullptr;
}

void CScene::DrawNode(const Node& node, int frame, double alpha, const Matrix4& view, const Matrix4& projection) {
  const Mesh* mesh = node.mesh;
  if (!mesh || !mesh->deviceMesh || !device || node.matrices.empty()) return;
  // Negative frames count as 0, and frames past the end of a list hold its last entry, so a node
  // with a single matrix stands still.
  const std::size_t f = static_cast<std::size_t>(std::max(frame, 0));
  // The material's alpha multiplies the caller's: 0.5 and 0.5 give 0.25, which becomes 64/255
  // below.
  double a = alpha;
  if (mesh->material && !mesh->material->alphas.empty())
    a *= mesh->material->alphas[std::min(f, mesh->material->alphas.size() - 1)];
  MeshDraw draw;
  draw.texture = mesh->material && mesh->material->texture ? mesh->material->texture->tex : 0;
  draw.world = node.matrices[std::min(f, node.matrices.size() - 1)];
  draw.view = view;
  draw.projection = projection;
  // Below full opacity the alpha goes through a byte-sized factor.
  draw.alpha = a == 1.0 ? 1.0f : static_cast<float>(std::clamp(std::trunc(a * 255 + 0.5), 0.0, 255.0) / 255.0);
  device->DrawMesh(mesh->deviceMesh, draw);
}

void CScene::DrawFrame(int frame, double alpha, const Matrix4& view, const Matrix4& projection) {
  currentFrame = frame;
  const std::size_t count = nodes.size();
  // Mode 0 draws all nodes, each with its own matrix for the frame; mode 1 draws the one node
  // whose index is the frame; mode 2 draws several nodes per frame.
  switch (playMode) {
    case 0:
      for (const auto& n : nodes) DrawNode(*n, frame, alpha, view, projection);
      break;
    case 1:
      if (frame >= 0 && static_cast<std::size_t>(frame) < count) DrawNode(*nodes[static_cast<std::size_t>(frame)], frame, alpha, view, projection);
      break;
    case 2: {
      if (frameCount == 0 || frame < 0) break;
      // Nodes of one frame lie frameCount apart. With 20 meshes and 10 frames k is 2, and frame 3
      // draws nodes 3 and 13. The check above keeps this from dividing by zero.
      const std::size_t k = meshes.size() / frameCount;
      for (std::size_t j = 0; j < k; ++j) {
        const std::size_t at = static_cast<std::size_t>(frame) + j * frameCount;
        if (at >= count) break;
        DrawNode(*nodes[at], frame, alpha, view, projection);
      }
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// CScene2D

CTexture* CScene2D::CViewerTextureManager::LoadTexture(const std::string& name, int) {
  // Null makes CreateDeviceObjects report failure for the scene.
  if (!g_ResourceManager) return nullptr;
  return g_ResourceManager->GetTexture(("graph\\scene_tex\\" + name).c_str(), true);
}

CScene2D::CScene2D() { textureManager = std::make_unique<CViewerTextureManager>(); }

CScene2D::~CScene2D() {
  // The meshes go back to the device the engine lends now, if it still has one.
  IGraphicsDevice* lent = nullptr;
  if (device && quarn && quarn->Gfx_LendDevice(&lent, nullptr) && lent) {
    device = lent;
    ReleaseDeviceObjects();
    quarn->Gfx_RestoreDeviceState();
  } else {
    // With the device cleared, the call below forgets the mesh handles and does not touch a device
    // that may be gone.
    device = nullptr;
    ReleaseDeviceObjects();
  }
}

// Returns 0 on success, otherwise -1. The mode argument matters only for versions below 2; later
// files bring their own.
int CScene2D::Load(const char* name, int version, int mode) {
  if (!name || !quarn) return -1;
  std::uint32_t size = 0;
  void* data = quarn->Resource_Load(name, &size);
  if (!data) return -1;
  const bool ok = Read(data, size, version);
  // Read has copied what it keeps, so the buffer can go at once, whether or not reading succeeded.
  quarn->Resource_Free(data);
  if (!ok) return -1;
  if (version < 2) {
    playMode = mode;
    // Mode 1 shows one node per frame, so the node count replaces the frame count that Read worked
    // out.
    if (mode == 1) frameCount = static_cast<std::uint32_t>(nodes.size());
  }
  IGraphicsDevice* dev = nullptr;
  if (!quarn->Gfx_LendDevice(&dev, nullptr) || !dev) return -1;
  const int result = CreateDeviceObjects(dev);
  quarn->Gfx_RestoreDeviceState();
  return result;
}

// Builds the view that lays the scene's x-z plane flat on the screen. Points are row vectors with
// the translation in the last row: x stays x and z becomes -y, so at position (100, 50) the point
// (2, 0, 3) lands on (102, 47).
Matrix4 CScene2D::ViewTransform(double x, double y, double angle, bool mirrored, double scale) {
  Matrix4 p;
  p.m[0][0] = 1;
  p.m[1][1] = 0;
  p.m[2][1] = -1;
  p.m[2][2] = 0;
  p.m[3][0] = static_cast<float>(x);
  p.m[3][1] = static_cast<float>(y);
  Matrix4 s;
  s.m[0][0] = static_cast<float>(mirrored ? -scale : scale);
  s.m[1][1] = static_cast<float>(scale);
  s.m[2][2] = static_cast<float>(scale);
  auto rotationY = [](double a) {
    Matrix4 r;
    const float c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    r.m[0][0] = c;
    r.m[0][2] = -sn;
    r.m[2][0] = sn;
    r.m[2][2] = c;
    return r;
  };
  const bool plain = !mirrored && scale == 1.0;
  // The turn's sign differs between the plain and the scaled or mirrored
  // case; callers pass their angles accordingly.
  if (angle == 0) return plain ? p : s * p;
  // The leftmost matrix acts first. The turn about y must come before p, which flattens the scene,
  // and mirroring acts on the scene already turned.
  return plain ? rotationY(-angle) * p : rotationY(angle) * s * p;
}

void CScene2D::Render(int frame, double alpha, double x, double y, double angle, bool mirrored, double scale) {
  currentFrame = frame;
  IGraphicsDevice* dev = nullptr;
  Matrix4 projection;
  if (!quarn || !quarn->Gfx_LendDevice(&dev, &projection) || !dev) return;
  // DrawNode draws through this member, so it must be the device lent for this call.
  device = dev;
  DrawFrame(frame, alpha, ViewTransform(x, y, angle, mirrored, scale), projection);
  quarn->Gfx_RestoreDeviceState();
}

void CScene2D::ReleaseTextures() {
  std::vector<CTexture*> released;
  for (const auto& m : materials) {
    if (!m->texture) continue;
    // Materials may share a picture: each region is released once.
    if (std::find(released.begin(), released.end(), m->texture) == released.end()) {
      released.push_back(m->texture);
      if (g_ResourceManager) g_ResourceManager->ReleaseTexture(m->texture);
    }
    // Cleared even for a shared picture already released, so that ReleaseDeviceObjects will not
    // release it again.
    m->texture = nullptr;
  }
}

CScene2D* CResourceManager::LoadScene(const char* name) {
  // A scene that fails may hold textures already: it goes through DestroyScene too.
  std::unique_ptr<CScene2D, void (*)(CScene2D*)> scene(new CScene2D(), &DestroyScene);
  // Any non-zero result refuses the scene, so a single missing texture is enough. Scenes returned
  // from here have at least one frame.
  if (scene->Load(name, 2, 0) != 0 || scene->frameCount < 1) return nullptr;
  return scene.release();
}

void CResourceManager::DestroyScene(CScene2D* scene) {
  if (!scene) return;
  // Must come before the delete: the destructor also releases textures, and skips those cleared
  // here.
  scene->ReleaseTextures();
  delete scene;
}

// ---------------------------------------------------------------------------
// CSceneInstance

void CSceneInstance::SetFps(double fps) {
  // 25 frames per second give a period of 0.04. A rate of 0 gives period 0, which makes Update
  // leave the frame alone. Looping is switched back on below, so turn it off after this call, not
  // before.
  period = fps != 0 ? 1.0 / fps : 0.0;
  frame = 0;
  time = 0;
  loop = true;
}

void CSceneInstance::Update(double dt) {
  // A non-finite dt would stay in time for good, so it is ignored.
  if (period <= 0 || !scene || !std::isfinite(dt)) return;
  const int count = static_cast<int>(scene->frameCount);
  time += dt;
  // A stall of many frames jumps there at once instead of stepping.
  if (time >= period * 1000) {
    // With period 0.5 and time 600.25, steps is 1200 and 0.25 stays over. From frame 3 of a
    // looping scene with 7 frames that gives 1203 mod 7, frame 6. The sum is kept in doubles
    // because steps may not fit an int.
    const double steps = std::floor(time / period);
    time -= steps * period;
    if (loop && count > 0)
      frame = static_cast<int>(std::fmod(frame + steps, static_cast<double>(count)));
    else
      frame = static_cast<int>(std::min(frame + steps, static_cast<double>(std::max(count - 1, 0))));
    return;
  }
  // One call may pass several frames, and the rest of the time carries over to the next. Without
  // looping the last frame is held.
  while (time >= period) {
    ++frame;
    time -= period;
    if (frame >= count) frame = loop ? 0 : std::max(count - 1, 0);
  }
}

void CSceneInstance::Render(double alpha, double x, double y, double angle, double scale) {
  // Nothing would be visible at alpha 0, so the device is not borrowed at all.
  if (alpha == 0 || !scene) return;
  scene->Render(frame, alpha, x, y, angle, mirrored, scale);
}

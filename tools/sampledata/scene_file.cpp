// Writing ".scn" scene animations.
#include "tools/sampledata/scene_file.h"

#include <cmath>
#include <cstring>

#include "tools/sampledata/output.h"

namespace sampledata {
namespace {

std::vector<float> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

}  // namespace

int SceneFile::AddQuad(const std::string& texture, float x1, float z1, float x2, float z2) {
  quads_.push_back(Quad{texture, x1, z1, x2, z2, std::vector<std::vector<float>>(frames_, Identity())});
  return static_cast<int>(quads_.size()) - 1;
}

void SceneFile::Place(int quad, int frame, float dx, float dz, float angle, float sx, float sz) {
  // Row vectors: p' = p * M, scale first, then the turn, then the move. The
  // screen's y runs down the scene's Z, so this turn is clockwise there.
  const float c = std::cos(angle), s = std::sin(angle);
  quads_[quad].matrices[frame] = {sx * c, 0, -sx * s, 0, 0, 1, 0, 0, sz * s, 0, sz * c, 0, dx, 0, dz, 1};
}

void SceneFile::Write(const std::string& name) const {
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto raw = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  auto f32 = [&](float v) { raw(&v, 4); };
  u32(static_cast<std::uint32_t>(frames_));
  u32(0);  // play mode 0: every node in every frame
  const std::vector<float> id = Identity();
  raw(id.data(), 64);
  raw(id.data(), 64);
  u32(static_cast<std::uint32_t>(quads_.size()));
  for (const Quad& q : quads_) {
    u32(1);
    const double alpha = 1.0;
    raw(&alpha, 8);
    u32(static_cast<std::uint32_t>(q.texture.size()));
    raw(q.texture.data(), q.texture.size());
  }
  u32(static_cast<std::uint32_t>(quads_.size()));
  for (size_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    u32(4);
    const float corners[4][4] = {{q.x1, q.z2, 0, 0}, {q.x2, q.z2, 1, 0}, {q.x2, q.z1, 1, 1}, {q.x1, q.z1, 0, 1}};
    for (const auto& c : corners) {
      f32(c[0]);
      f32(0);
      f32(c[1]);
      u32(0xFFFFFFFFu);
      f32(c[2]);
      f32(c[3]);
    }
    // Both windings, so the quad shows whichever way the view turns it.
    const std::uint16_t idx[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    u32(12);
    raw(idx, sizeof idx);
    u32(static_cast<std::uint32_t>(i));  // mesh i wears material i
  }
  u32(static_cast<std::uint32_t>(quads_.size()));
  for (size_t i = 0; i < quads_.size(); ++i) {
    u32(static_cast<std::uint32_t>(quads_[i].matrices.size()));
    for (const auto& m : quads_[i].matrices) raw(m.data(), 64);
    u32(static_cast<std::uint32_t>(i));
  }
  Text(name, out);
}

}  // namespace sampledata

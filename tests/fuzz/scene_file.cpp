// Fuzzes the ".scn" reader: any bytes as a whole scene file, in both file
// versions. A scene that reads must hold only counts in range, meshes whose
// indices name their own vertices, and links to its own records; nothing may
// be read outside the input.
#include <cstdint>
#include <cstdlib>

#include "framework/effects/scene2d.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int version : {1, 2}) {
    CScene scene;
    if (!scene.Read(data, size, version)) continue;
    if (scene.materials.empty() || scene.meshes.empty() || scene.nodes.empty()) std::abort();
    if (version >= 2 && (scene.playMode < 0 || scene.playMode > 2)) std::abort();
    for (const auto& m : scene.meshes) {
      for (std::uint16_t i : m->indices)
        if (i >= m->vertices.size()) std::abort();
      bool known = false;
      for (const auto& mat : scene.materials) known |= mat.get() == m->material;
      if (!known) std::abort();
    }
    for (const auto& n : scene.nodes) {
      if (n->matrices.empty() || n->matrices.size() > CScene::kMaxCount) std::abort();
      bool known = false;
      for (const auto& m : scene.meshes) known |= m.get() == n->mesh;
      if (!known) std::abort();
    }
  }
  return 0;
}

// A small writer of ".scn" scene files for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/quarn.h"

// Turns a scene held in plain public vectors into the byte stream of a scene file. A test fills
// the fields, then calls Bytes, or File for the same bytes in a string. Every array goes out
// behind its 32-bit count, in the order materials, meshes, nodes. Indices, material numbers and
// mesh numbers are written unchecked, so an inconsistent scene can be written too.
struct ScnWriter {
  struct Material {
    std::vector<double> alphas{1.0};
    std::string name = "tex.png";
  };
  struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t material = 0;
  };
  struct Node {
    std::vector<std::vector<float>> matrices;  // 16 floats each
    std::uint32_t mesh = 0;
  };

  std::uint32_t frameCount = 1;
  std::uint32_t playMode = 0;
  int version = 2;
  std::vector<Material> materials{Material{}};
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;

  // The offset sits in elements 12 to 14, so zero offsets give the identity matrix that Bytes
  // uses.
  static std::vector<float> Translation(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
  }
  // A square of side 2*h in the scene's X-Z plane, centred on the origin.
  static Mesh Square(float h, std::uint32_t material = 0) {
    Mesh m;
    m.vertices = {{-h, 0, -h, 0xFFFFFFFF, 0, 1}, {h, 0, -h, 0xFFFFFFFF, 1, 1},
                  {h, 0, h, 0xFFFFFFFF, 1, 0},   {-h, 0, h, 0xFFFFFFFF, 0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};  // both windings
    m.material = material;
    return m;
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    // Low byte first on any host: 0x0102 goes out as 02 01 00 00.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto raw = [&](const void* p, std::size_t n) {
      const auto* b = static_cast<const std::uint8_t*>(p);
      out.insert(out.end(), b, b + n);
    };
    u32(frameCount);
    // The version itself is not written; it only decides whether this word exists.
    if (version >= 2) u32(playMode);
    const std::vector<float> id = Translation(0, 0, 0);
    raw(id.data(), 64);
    raw(id.data(), 64);
    u32(static_cast<std::uint32_t>(materials.size()));
    for (const Material& m : materials) {
      u32(static_cast<std::uint32_t>(m.alphas.size()));
      raw(m.alphas.data(), m.alphas.size() * 8);
      u32(static_cast<std::uint32_t>(m.name.size()));
      raw(m.name.data(), m.name.size());
    }
    u32(static_cast<std::uint32_t>(meshes.size()));
    for (const Mesh& m : meshes) {
      u32(static_cast<std::uint32_t>(m.vertices.size()));
      // Copies the vertices as they lie in memory, so a change to Vertex changes the file layout.
      raw(m.vertices.data(), m.vertices.size() * sizeof(Vertex));
      u32(static_cast<std::uint32_t>(m.indices.size()));
      raw(m.indices.data(), m.indices.size() * 2);
      u32(m.material);
    }
    u32(static_cast<std::uint32_t>(nodes.size()));
    for (const Node& n : nodes) {
      u32(static_cast<std::uint32_t>(n.matrices.size()));
      // Takes 64 bytes whatever the vector's size, so each matrix must hold at least 16 floats.
      for (const auto& mat : n.matrices) raw(mat.data(), 64);
      u32(n.mesh);
    }
    return out;
  }
  std::string File() const {
    const auto b = Bytes();
    return std::string(b.begin(), b.end());
  }
};

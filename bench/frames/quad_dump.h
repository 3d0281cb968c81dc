// QuadRecorder: a device in front of the real one that can write down the
// quads of a frame as they reach it (already batched by the engine), with
// the pixels of their textures, so that another renderer can draw exactly
// the same quads (bench_sdl_quads_replay).
//
// The file, little-endian:
//   "QDMP", u32 version 1
//   u32 textures; each: u32 handle, u32 width, u32 height, width * height
//       u32 ARGB pixels, rows top first
//   u32 runs; each: u32 texture handle (0: none), u32 flags (bit 0: alpha
//       blending, else additive; bits 1-2: the colour op: 0 modulate,
//       1 add, 2 vertex colour only), u32 quads, then four vertices per
//       quad of float x, float y (pixels), u32 ARGB colour, float u, v
// Lines and triangles are not written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/forwarding_device.h"

class QuadRecorder final : public ForwardingDevice {
 public:
  using ForwardingDevice::ForwardingDevice;

  void SetTexture(int stage, std::uint32_t texture) override {
    if (stage == 0) texture_ = texture;
    ForwardingDevice::SetTexture(stage, texture);
  }
  void SetPipeline(const PipelineState& s) override {
    pipeline_ = s;
    ForwardingDevice::SetPipeline(s);
  }
  void DrawPrimitives(Primitive kind, const void* vertices, int count) override {
    if (recording && kind == Primitive::Quads && count > 0) {
      Run r;
      r.texture = texture_;
      r.flags = (pipeline_.alpha_blend ? 1u : 0u) | static_cast<std::uint32_t>(pipeline_.color_op) << 1;
      const auto* v = static_cast<const DeviceVertex*>(vertices);
      r.vertices.assign(v, v + 4 * count);
      runs_.push_back(std::move(r));
    }
    ForwardingDevice::DrawPrimitives(kind, vertices, count);
  }

  bool Write(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    auto u32 = [&](std::uint32_t x) { std::fwrite(&x, 4, 1, f); };
    std::fwrite("QDMP", 1, 4, f);
    u32(1);
    std::set<std::uint32_t> used;
    for (const Run& r : runs_)
      if (r.texture) used.insert(r.texture);
    std::vector<std::uint32_t> textures;
    for (std::uint32_t t : used) {
      int w = 0, h = 0;
      if (inner()->TextureSize(t, &w, &h) && w > 0 && h > 0) textures.push_back(t);
    }
    u32(static_cast<std::uint32_t>(textures.size()));
    for (std::uint32_t t : textures) {
      int w = 0, h = 0;
      inner()->TextureSize(t, &w, &h);
      u32(t);
      u32(static_cast<std::uint32_t>(w));
      u32(static_cast<std::uint32_t>(h));
      std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      if (const std::uint32_t* p = inner()->LockTexture(t, PixelRect{0, 0, w, h}, true)) {
        px.assign(p, p + px.size());
        inner()->UnlockTexture(t);
      }
      std::fwrite(px.data(), 4, px.size(), f);
    }
    u32(static_cast<std::uint32_t>(runs_.size()));
    for (const Run& r : runs_) {
      u32(used.count(r.texture) && std::find(textures.begin(), textures.end(), r.texture) != textures.end()
              ? r.texture
              : 0);
      u32(r.flags);
      u32(static_cast<std::uint32_t>(r.vertices.size() / 4));
      for (const DeviceVertex& v : r.vertices) {
        std::fwrite(&v.x, 4, 1, f);
        std::fwrite(&v.y, 4, 1, f);
        u32(v.color);
        std::fwrite(&v.u, 4, 1, f);
        std::fwrite(&v.v, 4, 1, f);
      }
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
  }

  bool recording = false;

 private:
  struct Run {
    std::uint32_t texture = 0;
    std::uint32_t flags = 0;
    std::vector<DeviceVertex> vertices;
  };
  std::uint32_t texture_ = 0;
  PipelineState pipeline_;
  std::vector<Run> runs_;
};

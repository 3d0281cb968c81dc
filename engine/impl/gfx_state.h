// Graphics fields of the engine object: present parameters, the wide-screen
// block, transforms, the batch, the texture list and the render targets.
// Sizes of the batch: 4000 vertices, 1000 quads in the static index buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/quarn.h"
#include "platform/graphics_device.h"

inline constexpr int kBatchVertices = 4000;
inline constexpr int kBatchQuads = 1000;

struct WideScreenBlock {
  bool active = false;
  bool desktop_known = false;
  bool mode_found = false;
  double desktop_aspect = 0;
  int desktop_width = 0, desktop_height = 0;
  int mode_width = 0, mode_height = 0;
  int tx = 0, ty = 0;  // picture offsets in game pixels
};

struct LoadedTexture {
  HTEXTURE tex = 0;
  int width = 0, height = 0;  // of the source picture
};

struct RenderTargetEntry {
  HTARGET id = 0;
  int width = 0, height = 0;  // of the texture's surface
  std::uint32_t texture = 0;  // 0 while released around a reset
  std::uint32_t depth = 0;
  bool has_depth = false;
};

struct GfxState {
  bool device_exists = false;
  bool objects_exist = false;  // buffers made; false between a failed recovery and the next

  DeviceParams windowed_params, fullscreen_params;
  bool fullscreen_current = false;  // which block is current
  VideoMode desktop;
  bool retry = false;
  WideScreenBlock wide;

  Matrix4 view, proj;

  // Batch. vertex_array is non-null exactly inside a scene.
  std::vector<Vertex> vertices = std::vector<Vertex>(kBatchVertices);
  Vertex* vertex_array = nullptr;
  int prim_count = 0;
  int prim_type = PRIM_QUADS;
  int cur_blend = BLEND_DEFAULT;
  HTEXTURE cur_texture = 0;
  HTARGET cur_target = 0;
  bool depth_on = false;  // depth test of the current surface
  TextureFilter filter;
  bool vb_lent = false;

  std::vector<LoadedTexture> textures;  // newest first
  std::vector<RenderTargetEntry> targets;  // newest first
  HTARGET next_target_id = 1;
};

// How the texels of a run of textured primitives meet the pixels they land
// on, so that a device can pick the cheapest sampling that gives the same
// picture:
//
//   Exact        every primitive shows its texels one to one on pixel
//                centres (unscaled, unrotated or turned by right angles,
//                whole-pixel aligned): point sampling reads what linear
//                filtering would.
//   Isotropic    every primitive is scaled alike in all directions (any
//                rotation, mirror, uniform scale): anisotropic filtering
//                has nothing to add to plain filtering.
//   Anisotropic  some primitive is stretched more one way than the other.
//
//   FootprintView view{view_projection, viewport, texture_width, texture_height};
//   TexelFootprint f = ClassifyFootprint(view, vertices, 24, 16, Primitive::Quads, count);
//
// Vertices are `stride` bytes apart, start with x, y, z (floats) and carry
// the texture's u, v at byte `uv_offset` (16 in DeviceVertex; 16 and 24 for
// the cross-fade's two textures). Lines, and a projection that is not
// affine (3D perspective), always give Anisotropic.
#pragma once

#include "platform/graphics_device.h"

enum class TexelFootprint { Exact, Isotropic, Anisotropic };

struct FootprintView {
  Matrix4 view_projection;  // game space to clip space, row vectors
  PixelRect viewport;       // where clip space lands, in pixels
  int texture_width = 0;
  int texture_height = 0;
};

TexelFootprint ClassifyFootprint(const FootprintView& view, const void* vertices, int stride, int uv_offset,
                                 Primitive kind, int count);

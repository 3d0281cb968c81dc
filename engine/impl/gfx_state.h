// Graphics fields of the engine object: device, buffers, batch, textures,
// render targets, wide-screen block, transforms.
#pragma once

#include "engine/quarn.h"

struct GfxState {
  bool device_exists = false;
};

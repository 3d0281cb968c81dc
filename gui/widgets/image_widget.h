// CImageWidget: a picture (or a plain rectangle without one) in one colour
// over the widget's rectangle. It takes no input.
#pragma once

#include <cstdint>

#include "engine/quarn.h"
#include "gui/widgets/widget.h"

class CTexture;

class CImageWidget : public CWidget {
 public:
  void Render() override { quarn->Gfx_DrawQuad(&quad); }
  void OnLayout() override;

  CTexture* picture = nullptr;
  std::uint32_t colour = 0xFFFFFFFFu;
  Quad quad;
};

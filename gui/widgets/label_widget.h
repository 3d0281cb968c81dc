// CLabelWidget: a line of text in a font, colour and scale, placed in the
// widget's rectangle by its alignments (0 left/top, 1 centre, 2
// right/bottom). At scale 1 it stands on whole pixels. It takes no input.
#pragma once

#include <cstdint>
#include <string>

#include "gui/widgets/widget.h"

class CBitmapFont;

class CLabelWidget : public CWidget {
 public:
  void Render() override;

  int halign = 0, valign = 1;
  std::uint32_t colour = 0xFFFFFFFFu;
  double scale = 1.0;
  CBitmapFont* font = nullptr;
  std::string text;
};

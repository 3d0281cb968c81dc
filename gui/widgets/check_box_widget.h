// CCheckBoxWidget: a check box of a widget window. A press inside its press
// rectangle (the widget's own rectangle unless the file gives one) toggles
// it and sends EVT_CLICKED; the check mark, centred in the widget, shows
// only while checked.
//
// What it does NOT do: no unchecked picture, no keyboard toggle.
#pragma once

#include "engine/quarn.h"
#include "gui/widgets/widget.h"

class CTexture;

class CCheckBoxWidget : public CWidget {
 public:
  void OnMouseDown(double x, double y) override;
  void Render() override;
  void OnLayout() override;

  int pressX = 0, pressY = 0, pressW = 0, pressH = 0;  // file values
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;           // scaled press rectangle
  bool checked = false;
  CTexture* mark = nullptr;
  Quad quad;
};

// CSliderWidget: a horizontal slider of a widget window. A knob on a track
// between two side margins; a press beside the knob jumps the value there,
// a press on the knob drags it. Every change sends EVT_CLICKED.
//
// Dragging follows the mouse within the widget grown by 100 pixels left and
// right and 50 up and down; leaving that area ends the drag.
//
// What it does NOT do: no keyboard steps, no vertical sliders.
#pragma once

#include "gui/widgets/widget.h"

class CTexture;

class CSliderWidget : public CWidget {
 public:
  void OnMouseDown(double x, double y) override;
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Render() override;
  void OnLayout() override;

  double KnobLeft() const;

  int dragging = 0;
  double value = 0.5;
  int fileMargin = 0, fileKnobW = 0, fileKnobH = 0;
  double margin = 0, knobW = 0, knobH = 0;
  CTexture* knob = nullptr;
  CTexture* bar = nullptr;

 private:
  void SetFromPoint(double x);
};

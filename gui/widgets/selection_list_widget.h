// CSelectionListWidget: a scrolling list of text rows with a selection
// marker and a scroll thumb. Row 0 of the widget is a margin; rows 1 to the
// number of visible rows show the items from the first visible one. A press
// selects (EVT_CLICKED), a double click selects (EVT_DOUBLE_CLICKED), the
// wheel scrolls by one row over 0.25 s, dragging the selection along when it
// would leave the view.
//
//   list->items = {"Anna", "Bob"};   // the owner fills the rows
//
// What it does NOT do: nothing in the game fills a list from a file; no
// keyboard navigation, no thumb dragging.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/widgets/widget.h"

class CBitmapFont;
class CTexture;

class CSelectionListWidget : public CWidget {
 public:
  static constexpr double kScrollTime = 0.25;

  void OnMouseWheel(int notches) override;
  void OnDoubleClick(double x, double y) override { Press(x, y, true); }
  void OnMouseDown(double x, double y) override { Press(x, y, false); }
  void Update(float dt, bool isTop) override;
  void Render() override;
  void OnLayout() override;

  int halign = 1;
  int thumbX = 0, thumbY1 = 0, thumbY2 = 0, thumbW = 0, thumbH = 0;      // file values
  double sThumbX = 0, sThumbY1 = 0, sThumbY2 = 0, sThumbW = 0, sThumbH = 0;
  int markerX1 = 0, markerX2 = 0, markerY1 = 0, markerY2 = 0;
  double sMarkerX1 = 0, sMarkerX2 = 0, sMarkerY1 = 0, sMarkerY2 = 0;
  int selection = 0;
  int firstVisible = 0;
  int visibleRows = 1;
  int rowHeight = 0;
  int step = 0;  // the file's row height; 0 = the font's line height
  std::vector<std::string> items;
  double scrollTimer = 0;
  int scrollDirection = 0;
  std::uint32_t colour = 0xFFFFFFFFu;
  CBitmapFont* font = nullptr;
  CTexture* thumb = nullptr;
  CTexture* marker = nullptr;

 private:
  void Press(double x, double y, bool twice);
  double ThumbFraction(int first) const;
};

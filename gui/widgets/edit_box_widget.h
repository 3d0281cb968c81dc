// CEditBoxWidget: a one-line text entry of at most 12 characters (player
// names). Letters, digits and a few symbols are accepted; Backspace or
// Delete removes the last character; every change sends EVT_CLICKED. A
// blinking cursor with four corner colours follows the text.
//
// Keys without a usable character are read from the virtual key: A to Z
// (upper case while Shift is held), 189 the minus sign, 190 the full stop.
//
// What it does NOT do: no caret movement, no selection, no clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "engine/quarn.h"
#include "gui/widgets/widget.h"

class CBitmapFont;

class CEditBoxWidget : public CWidget {
 public:
  static constexpr std::size_t kMaxLength = 12;

  void OnKeyDown(int key, int character) override;
  void Update(float dt, bool isTop) override;
  void Render() override;

  // Letters, digits and - ! $ space @ & * + .
  static bool Accepted(int c);

  int halign = 1, valign = 1;
  std::uint32_t cursorColours[4] = {0xFF0000u, 0xFF0000u, 0xFF00FFu, 0xFF00FFu};
  double blink = 0;
  std::uint32_t colour = 0xFFFFFFFFu;
  CBitmapFont* font = nullptr;
  std::string text;
  Quad cursor;
};

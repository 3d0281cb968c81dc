// ISolitaireOverlay: a hint bubble or the help pages, as the solitaire sees
// them. The solitaire opens one through the makers below, may ask a hint to
// close (FadeOut), forwards mouse moves to the help pages, and deletes the
// overlay when its closing notice arrives (MSG_HINT_CLOSED + kind for a
// hint, MSG_HELP_CLOSED for the help pages, sender null).
//
//   g_SolitaireOverlays.hint = [](CMessage* l, const char* file, int kind) { ... };
//   g_SolitaireOverlays.help = [](CMessage* l, int page, bool layered) { ... };
//
// The shell installs makers over its hint bubbles and help pages; with no
// maker installed nothing opens (the game plays on without the bubble).
// What it does NOT do: it owns nothing and draws nothing itself.
#pragma once

#include <functional>
#include <memory>

class CMessage;

class ISolitaireOverlay {
 public:
  virtual ~ISolitaireOverlay() = default;
  virtual void FadeOut() {}
  virtual void OnMouseMove(double /*x*/, double /*y*/) {}
};

struct SolitaireOverlayMakers {
  std::function<std::unique_ptr<ISolitaireOverlay>(CMessage* listener, const char* file, int kind)> hint;
  std::function<std::unique_ptr<ISolitaireOverlay>(CMessage* listener, int page, bool layered)> help;
};

extern SolitaireOverlayMakers g_SolitaireOverlays;

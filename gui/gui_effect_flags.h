// The GUI's effect switches, all on from start-up and never changed.
#pragma once

struct GuiEffectFlags {
  bool ButtonFades = true;  // buttons cross-fade their state pictures
  bool WindowFades = true;  // modal windows fade in and out
  bool Reserved = true;     // read by nothing
};

extern GuiEffectFlags g_GuiEffects;

// The GUI's effect switches, all on from start-up and never changed.
#pragma once

struct GuiEffectFlags {
  bool ButtonFades = true;  // buttons cross-fade their state pictures
  bool WindowFades = true;  // modal windows fade in and out
  bool Reserved = true;     // read by nothing
};

// Set all on by RunGame at each start; never cleared.
extern GuiEffectFlags g_GuiEffects;

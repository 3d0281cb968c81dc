// The GUI's effect switches.
#include "gui/gui_effect_flags.h"

GuiEffectFlags g_GuiEffects;

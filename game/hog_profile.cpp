/*
 * Defines the shared g_HogProfile pointer, null until other code sets it.
 */
#include "game/hog_profile.h"

IHogProfile* g_HogProfile = nullptr;

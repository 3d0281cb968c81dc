// The engine's own sound layer. Its audio library does not exist on this
// platform, so the layer is always in its library-absent state: switching
// EngineSound on makes opening fail, and every operation does nothing and
// returns 0, false or -1. The game plays its sound through the framework's
// sound manager instead.
#include "engine/quarn_impl.h"

bool Quarn_Impl::_SoundOpen() {
  if (!use_sound || sound_library_loaded) return true;
  _SetError("Can't load BASS.DLL");
  return false;
}

void Quarn_Impl::_SoundClose() {
  sound_library_loaded = false;
  sound_silent = false;
}

void Quarn_Impl::_ApplyEffectVolume() {}
void Quarn_Impl::_ApplyMusicVolume() {}
void Quarn_Impl::_ApplyStreamVolume() {}

HEFFECT Quarn_Impl::Effect_Load(const char*, std::uint32_t) { return 0; }
void Quarn_Impl::Effect_Free(HEFFECT) {}
HCHANNEL Quarn_Impl::Effect_Play(HEFFECT) { return 0; }
HCHANNEL Quarn_Impl::Effect_PlayWith(HEFFECT, int, int, float, bool) { return 0; }
HMUSIC Quarn_Impl::Music_Load(const char*, std::uint32_t) { return 0; }
void Quarn_Impl::Music_Free(HMUSIC) {}
HCHANNEL Quarn_Impl::Music_Play(HMUSIC, bool, int, int, int) { return 0; }
void Quarn_Impl::Music_SetAmplify(HMUSIC, int) {}
int Quarn_Impl::Music_GetAmplify(HMUSIC) { return -1; }
int Quarn_Impl::Music_GetOrderCount(HMUSIC) { return -1; }
void Quarn_Impl::Music_SetOrderRow(HMUSIC, int, int) {}
bool Quarn_Impl::Music_GetOrderRow(HMUSIC, int*, int*) { return false; }
void Quarn_Impl::Music_SetInstrumentVolume(HMUSIC, int, int) {}
int Quarn_Impl::Music_GetInstrumentVolume(HMUSIC, int) { return -1; }
void Quarn_Impl::Music_SetTrackVolume(HMUSIC, int, int) {}
int Quarn_Impl::Music_GetTrackVolume(HMUSIC, int) { return -1; }
HSTREAM Quarn_Impl::Stream_Load(const char*, std::uint32_t) { return 0; }
void Quarn_Impl::Stream_Free(HSTREAM) {}
HCHANNEL Quarn_Impl::Stream_Play(HSTREAM, bool, int) { return 0; }
void Quarn_Impl::Channel_SetPan(HCHANNEL, int) {}
void Quarn_Impl::Channel_SetVolume(HCHANNEL, int) {}
void Quarn_Impl::Channel_SetPitch(HCHANNEL, float) {}
void Quarn_Impl::Channel_Pause(HCHANNEL) {}
void Quarn_Impl::Channel_Resume(HCHANNEL) {}
void Quarn_Impl::Channel_Stop(HCHANNEL) {}
void Quarn_Impl::Channel_PauseAll() {}
void Quarn_Impl::Channel_ResumeAll() {}
void Quarn_Impl::Channel_StopAll() {}
bool Quarn_Impl::Channel_IsActive(HCHANNEL) { return false; }
float Quarn_Impl::Channel_GetLength(HCHANNEL) { return -1; }
float Quarn_Impl::Channel_GetPosition(HCHANNEL) { return -1; }
void Quarn_Impl::Channel_SetPosition(HCHANNEL, float) {}
void Quarn_Impl::Channel_Slide(HCHANNEL, float, int, int, float) {}
bool Quarn_Impl::Channel_IsSliding(HCHANNEL) { return false; }

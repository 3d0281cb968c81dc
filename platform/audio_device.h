// IAudioDevice: the sound manager's buffer model (declared here; filled by the
// audio work): buffers of 16-bit signed little-endian PCM, locked and
// unlocked, played once or looping, with a volume in hundredths of a decibel.
//
// Backends: a mixer of our own fed from an SDL2 audio callback, the same mixer
// run offline for tests, and a device that always fails (no-sound paths).
#pragma once

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
};

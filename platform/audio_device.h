// IAudioDevice: the sound manager's buffer model. A device holds secondary
// buffers of 16-bit signed little-endian PCM (1 or 2 channels, any rate from
// 100 to 200,000 Hz), each played once or looping at its own volume, and mixes
// them into one 44,100 Hz stereo output.
//
// Backends (all share AudioMixer, platform/audio_mixer.h):
//   SDL      CreateSdlAudioDevice() (platform/platform.h): the mixer fed from
//            SDL2's audio callback thread.
//   offline  OfflineAudioDevice (platform/headless/): a test pulls the mixed
//            samples itself and reads them.
//   failing  FailingAudioDevice (platform/headless/): Open fails, as on a
//            machine without any sound output.
//
// How to use it:
//   if (!dev->Open()) ...                               // no sound at all
//   AudioBuffer b = dev->CreateBuffer({2, 44100, bytes, AudioBufferKind::Static});
//   AudioLock lk;
//   dev->Lock(b, 0, 0, true, &lk);                      // whole buffer
//   memcpy(lk.region1, pcm, lk.bytes1);                 // region2 is empty here
//   dev->Unlock(b, lk);
//   dev->SetVolume(b, -1666);                           // hundredths of a dB
//   dev->Play(b, false);                                // once
//   ...
//   dev->ReleaseBuffer(b);
//   dev->Close();
//
// Rules kept from the buffer model the game was written against:
// - Volumes outside -10000..0 are refused with InvalidParam and the old volume
//   stays. Gain is 10^(v/2000): exactly 1 at 0, silence at -10000.
// - Play on a playing buffer does not restart it (only its looping flag
//   changes). A buffer played once stops at its end and its position returns
//   to 0; a looping one wraps.
// - Positions are bytes of the buffer's own format, always a whole frame.
// - A lock of a range running past the end wraps: region1 up to the end,
//   region2 from the start. The regions are the caller's until Unlock, which
//   copies them into the buffer; the mixer never sees a half-written region.
//
// Every call is thread-safe: one lock per device guards all buffers and the
// mixer; nothing ever calls back into the caller.
//
// What it does NOT do: no 3D, pan or frequency changes, no capture, no
// decoding (the game decodes Ogg Vorbis itself).
#pragma once

#include <cstdint>

// 0 is never a buffer.
using AudioBuffer = std::uint32_t;

enum class AudioResult {
  Ok,
  InvalidParam,  // an argument outside what the call accepts (nothing changed)
  InvalidCall,   // unknown buffer, a second lock, an unlock without a lock
  NoDevice,      // the device is not open
  OutOfMemory,
};

enum class AudioBufferKind { Static, Streaming };

struct AudioBufferDesc {
  int channels = 0;          // 1 or 2
  int rate = 0;              // frames per second, 100..200000
  std::uint32_t bytes = 0;   // a whole number of frames, at least one
  AudioBufferKind kind = AudioBufferKind::Static;
};

struct AudioLock {
  void* region1 = nullptr;
  std::uint32_t bytes1 = 0;
  void* region2 = nullptr;  // null unless the range wrapped
  std::uint32_t bytes2 = 0;
};

// Status bits, as GetStatus reports them.
inline constexpr std::uint32_t kAudioPlaying = 1;
inline constexpr std::uint32_t kAudioLooping = 4;

inline constexpr int kAudioVolumeMin = -10000;
inline constexpr int kAudioVolumeMax = 0;
// The mixer's output format.
inline constexpr int kAudioOutputRate = 44100;
inline constexpr int kAudioOutputChannels = 2;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  // Opens the output. False when there is no sound device.
  virtual bool Open() = 0;
  // Stops the output and releases every buffer.
  virtual void Close() = 0;

  // 0 when the description is refused or the device is not open.
  virtual AudioBuffer CreateBuffer(const AudioBufferDesc& desc) = 0;
  virtual void ReleaseBuffer(AudioBuffer buffer) = 0;

  // bytes from offset (wrapping past the end); entire locks the whole buffer
  // and ignores both numbers.
  virtual AudioResult Lock(AudioBuffer buffer, std::uint32_t offset, std::uint32_t bytes, bool entire,
                           AudioLock* out) = 0;
  virtual AudioResult Unlock(AudioBuffer buffer, const AudioLock& lock) = 0;

  virtual AudioResult Play(AudioBuffer buffer, bool looping) = 0;
  virtual AudioResult Stop(AudioBuffer buffer) = 0;
  // The play position in bytes; a set position is rounded down to a frame.
  virtual AudioResult SetPosition(AudioBuffer buffer, std::uint32_t byte) = 0;
  virtual AudioResult GetPosition(AudioBuffer buffer, std::uint32_t* byte) = 0;
  virtual AudioResult GetStatus(AudioBuffer buffer, std::uint32_t* status) = 0;
  // Hundredths of a decibel, -10000..0.
  virtual AudioResult SetVolume(AudioBuffer buffer, int volume) = 0;
  virtual AudioResult GetVolume(AudioBuffer buffer, int* volume) = 0;
};

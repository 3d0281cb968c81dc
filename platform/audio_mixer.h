// AudioMixer: the IAudioDevice buffer model and the mixer behind every real
// backend. It keeps the buffers, and Mix() renders the playing ones into
// 44,100 Hz interleaved stereo: linear resampling from each buffer's own rate,
// gain 10^(volume/2000), 32-bit sums saturated to 16 bits, mono buffers on
// both channels.
//
// A backend derives from it and calls Mix() from wherever its output wants
// samples: SdlAudioDevice from SDL's audio thread, OfflineAudioDevice from the
// test that pulls. Open() and Close() here only switch the buffer store on and
// off; a backend extends them to start and stop its output.
//
// What it does NOT do: no output of its own, no clock (time passes only as
// Mix renders frames), no callbacks into the caller.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"

class AudioMixer : public IAudioDevice {
 public:
  bool Open() override;
  void Close() override;

  AudioBuffer CreateBuffer(const AudioBufferDesc& desc) override;
  void ReleaseBuffer(AudioBuffer buffer) override;
  AudioResult Lock(AudioBuffer buffer, std::uint32_t offset, std::uint32_t bytes, bool entire,
                   AudioLock* out) override;
  AudioResult Unlock(AudioBuffer buffer, const AudioLock& lock) override;
  AudioResult Play(AudioBuffer buffer, bool looping) override;
  AudioResult Stop(AudioBuffer buffer) override;
  AudioResult SetPosition(AudioBuffer buffer, std::uint32_t byte) override;
  AudioResult GetPosition(AudioBuffer buffer, std::uint32_t* byte) override;
  AudioResult GetStatus(AudioBuffer buffer, std::uint32_t* status) override;
  AudioResult SetVolume(AudioBuffer buffer, int volume) override;
  AudioResult GetVolume(AudioBuffer buffer, int* volume) override;

  // Renders frames of stereo output into out (2 * frames samples) and moves
  // every playing buffer on by as much of its own time.
  void Mix(std::int16_t* out, int frames);

  // 10^(volume / 2000); 0 at -10000 and below.
  static double GainOf(int volume);

 private:
  struct Buffer {
    int channels = 0;
    int rate = 0;
    std::uint32_t frame_bytes = 0;
    std::uint32_t frames = 0;
    std::vector<std::uint8_t> data;
    // The regions handed out by Lock, copied in by Unlock.
    std::vector<std::uint8_t> lock_copy;
    std::uint32_t lock_offset = 0;
    bool locked = false;
    bool playing = false;
    bool looping = false;
    // Frame index in the high 32 bits, the fraction between two frames below.
    std::uint64_t position = 0;
    std::uint64_t step = 0;
    int volume = 0;
    double gain = 1.0;
  };
  Buffer* Find(AudioBuffer buffer);
  void MixOne(Buffer& b, std::int32_t* acc, int frames);

  std::mutex mutex_;
  bool open_ = false;
  std::map<AudioBuffer, Buffer> buffers_;
  AudioBuffer next_id_ = 1;
  std::vector<std::int32_t> acc_;
};

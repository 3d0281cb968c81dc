// A sound sample: played, stopped and asked whether it plays.
#include "framework/sound/sound_sample.h"

#include "framework/sound/sound_manager.h"

// Plays a decoded buffer through the device of the owning manager, which is asked for anew in each
// method, so that without a device calls do nothing. Play first decides whether to restart, then
// sets the volume, then rewinds and starts the buffer.
CSoundSample::CSoundSample(CSoundManager* owner, AudioBuffer buffer_, std::uint32_t bytes_per_second_,
                           std::string name_)
    : name(std::move(name_)), buffer(buffer_), bytes_per_second(bytes_per_second_), owner_(owner) {}

CSoundSample::~CSoundSample() {
  if (buffer && owner_->Device()) owner_->Device()->ReleaseBuffer(buffer);
}

int SamplePlayAttenuation(int percent) {
  if (percent == 100) return -1;
  if (percent == 0) return -10000;
  int a = PercentToAttenuation(percent);
  if (a >= 0) return -1;
  if (a < -10000) return -10000;
  return a;
}

void CSoundSample::Play(int min_restart_ms, double volume) {
  IAudioDevice* dev = owner_->Device();
  if (!dev) return;
  if (volume < 0) volume = 1.0;
  const double f = volume_factor * volume;

  bool restart = true;
  if (min_restart_ms != 0 && IsPlaying()) {
    std::uint32_t pos = 0;
    dev->GetPosition(buffer, &pos);
    // 64 bits: a long minimum time at a high byte rate overflows 32.
    const std::uint64_t min_bytes =
        static_cast<std::uint64_t>(bytes_per_second) * static_cast<std::uint32_t>(min_restart_ms) / 1000;
    // At 176400 bytes per second and 300 ms the limit is 52920 bytes. A swallowed call still sets
    // the new volume below.
    if (pos < min_bytes) restart = false;
  }

  // A negative volume_factor leaves the buffer's volume as it is.
  if (f >= 0) {
    const int p = static_cast<int>(owner_->SettingsVolumes().sound * f);
    owner_->SetBufferVolume(buffer, SamplePlayAttenuation(p));
  }

  if (restart) {
    dev->SetPosition(buffer, 0);
    dev->Play(buffer, false);
  }
}

bool CSoundSample::IsPlaying() const {
  IAudioDevice* dev = owner_->Device();
  std::uint32_t status = 0;
  // A failed status query counts as not playing, so Play then restarts the sample.
  return dev && dev->GetStatus(buffer, &status) == AudioResult::Ok && (status & kAudioPlaying);
}

void CSoundSample::Stop() {
  if (IAudioDevice* dev = owner_->Device()) dev->Stop(buffer);
}

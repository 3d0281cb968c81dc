// The mixer's buffers and its Mix(): each playing buffer resampled, set to its volume and summed into the output.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Keeps sound buffers in a map keyed by non-zero handles and renders the playing ones into one
// stereo stream. Control calls and Mix() take the same mutex, so a change lands between two Mix()
// calls, not inside one. Sample data enters through a Lock and Unlock pair working on a side copy.
// Play, Stop, SetPosition and SetVolume only change fields that MixOne reads on the next Mix(),
// and MixOne writes back the advanced position and the end of a buffer played once.
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

inline std::int32_t SampleAt(const std::uint8_t* data, std::uint32_t frame, std::uint32_t frame_bytes, int channel) {
  const std::uint8_t* p = data + static_cast<std::size_t>(frame) * frame_bytes + channel * 2;
  // Builds the sample low byte first whatever the host's byte order. The cast to int16_t restores
  // the sign: bytes FF FF give -1, not 65535.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

inline std::int32_t Scaled(double value, double gain) { return static_cast<std::int32_t>(std::lround(value * gain)); }

}  // namespace

double AudioMixer::GainOf(int volume) {
  if (volume <= kAudioVolumeMin) return 0.0;
  // Volume 0 gives 1.0, -2000 gives 0.1 and -6000 gives 0.001.
  return std::pow(10.0, volume / 2000.0);
}

bool AudioMixer::Open() {
  std::lock_guard<std::mutex> g(mutex_);
  open_ = true;
  return true;
}

void AudioMixer::Close() {
  std::lock_guard<std::mutex> g(mutex_);
  open_ = false;
  // Handles from before Close find nothing after a new Open, since next_id_ is not reset with the
  // map.
  buffers_.clear();
}

// Takes no lock itself: the caller must hold mutex_, and keep it for as long as it uses the
// pointer, because ReleaseBuffer and Close destroy the entry.
AudioMixer::Buffer* AudioMixer::Find(AudioBuffer buffer) {
  auto it = buffers_.find(buffer);
  return it == buffers_.end() ? nullptr : &it->second;
}

AudioBuffer AudioMixer::CreateBuffer(const AudioBufferDesc& desc) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return 0;
  if (desc.channels != 1 && desc.channels != 2) return 0;
  if (desc.rate < kMinRate || desc.rate > kMaxRate) return 0;
  const std::uint32_t frame_bytes = static_cast<std::uint32_t>(desc.channels) * 2;
  // At least one whole frame is required. MixOne reads frame 0 without a check and takes the
  // position modulo the length, which must not be zero.
  if (desc.bytes == 0 || desc.bytes % frame_bytes != 0) return 0;
  Buffer b;
  b.channels = desc.channels;
  b.rate = desc.rate;
  b.frame_bytes = frame_bytes;
  b.frames = desc.bytes / frame_bytes;
  b.data.assign(desc.bytes, 0);
  // Source frames per output frame in 32.32 fixed point, widened before the shift so the rate
  // isn't lost. At 22050 Hz against 44100 the step is 0x80000000, half a frame.
  b.step = (static_cast<std::uint64_t>(desc.rate) << 32) / kAudioOutputRate;
  AudioBuffer id = next_id_++;
  // 0 means failure to callers, so the counter skips it when it wraps.
  if (next_id_ == 0) next_id_ = 1;
  buffers_.emplace(id, std::move(b));
  return id;
}

void AudioMixer::ReleaseBuffer(AudioBuffer buffer) {
  std::lock_guard<std::mutex> g(mutex_);
  buffers_.erase(buffer);
}

AudioResult AudioMixer::Lock(AudioBuffer buffer, std::uint32_t offset, std::uint32_t bytes, bool entire,
                             AudioLock* out) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (!out) return AudioResult::InvalidParam;
  if (b->locked) return AudioResult::InvalidCall;
  const std::uint32_t size = static_cast<std::uint32_t>(b->data.size());
  if (entire) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return AudioResult::InvalidParam;
  // A range past the end wraps to the start: with size 1000, offset 900 and 300 bytes, the first
  // region has 100 bytes and the second 200.
  const std::uint32_t first = std::min(bytes, size - offset);
  const std::uint32_t second = bytes - first;
  // The caller writes to this copy after the mutex is released, while Mix() goes on reading data
  // undisturbed.
  b->lock_copy.resize(bytes);
  std::memcpy(b->lock_copy.data(), b->data.data() + offset, first);
  if (second) std::memcpy(b->lock_copy.data() + first, b->data.data(), second);
  b->lock_offset = offset;
  b->locked = true;
  *out = AudioLock{};
  out->region1 = b->lock_copy.data();
  out->bytes1 = first;
  if (second) {
    out->region2 = b->lock_copy.data() + first;
    out->bytes2 = second;
  }
  return AudioResult::Ok;
}

AudioResult AudioMixer::Unlock(AudioBuffer buffer, const AudioLock& lock) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b || !b->locked) return AudioResult::InvalidCall;
  const std::uint32_t size = static_cast<std::uint32_t>(b->data.size());
  // Rebuilds the split Lock made, from the copy's size and the saved offset.
  const std::uint32_t first = std::min(static_cast<std::uint32_t>(b->lock_copy.size()), size - b->lock_offset);
  const std::uint32_t second = static_cast<std::uint32_t>(b->lock_copy.size()) - first;
  // The caller may return fewer bytes than it locked, but not more. A refused call leaves the
  // buffer locked, so Unlock can be tried again.
  if (lock.region1 != b->lock_copy.data() || lock.bytes1 > first || lock.bytes2 > second)
    return AudioResult::InvalidParam;
  std::memcpy(b->data.data() + b->lock_offset, b->lock_copy.data(), lock.bytes1);
  if (lock.bytes2) std::memcpy(b->data.data(), b->lock_copy.data() + first, lock.bytes2);
  b->locked = false;
  b->lock_copy.clear();
  return AudioResult::Ok;
}

AudioResult AudioMixer::Play(AudioBuffer buffer, bool looping) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  // The position stays as it is, so Play resumes after a Stop; on a playing buffer it only changes
  // the looping flag.
  b->playing = true;
  b->looping = looping;
  return AudioResult::Ok;
}

AudioResult AudioMixer::Stop(AudioBuffer buffer) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  b->playing = false;
  return AudioResult::Ok;
}

AudioResult AudioMixer::SetPosition(AudioBuffer buffer, std::uint32_t byte) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (byte >= b->data.size()) return AudioResult::InvalidParam;
  // Rounds down to a whole frame and drops the fraction: byte 7 of a stereo buffer becomes frame
  // 1, which GetPosition reports as byte 4.
  b->position = static_cast<std::uint64_t>(byte / b->frame_bytes) << 32;
  return AudioResult::Ok;
}

AudioResult AudioMixer::GetPosition(AudioBuffer buffer, std::uint32_t* byte) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (!byte) return AudioResult::InvalidParam;
  *byte = static_cast<std::uint32_t>(b->position >> 32) * b->frame_bytes;
  return AudioResult::Ok;
}

// The looping bit is reported only together with the playing bit, even though the flag itself
// outlives a Stop.
AudioResult AudioMixer::GetStatus(AudioBuffer buffer, std::uint32_t* status) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (!status) return AudioResult::InvalidParam;
  *status = (b->playing ? kAudioPlaying : 0) | (b->playing && b->looping ? kAudioLooping : 0);
  return AudioResult::Ok;
}

AudioResult AudioMixer::SetVolume(AudioBuffer buffer, int volume) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (volume < kAudioVolumeMin || volume > kAudioVolumeMax) return AudioResult::InvalidParam;
  b->volume = volume;
  // Computed once here, so mixing needs no pow() per sample.
  b->gain = GainOf(volume);
  return AudioResult::Ok;
}

AudioResult AudioMixer::GetVolume(AudioBuffer buffer, int* volume) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!open_) return AudioResult::NoDevice;
  Buffer* b = Find(buffer);
  if (!b) return AudioResult::InvalidCall;
  if (!volume) return AudioResult::InvalidParam;
  *volume = b->volume;
  return AudioResult::Ok;
}

// Adds one buffer into acc, with mutex_ held by Mix(). On entry the position must lie below the
// buffer's length; SetPosition and the wrap below keep it so.
void AudioMixer::MixOne(Buffer& b, std::int32_t* acc, int frames) {
  const double frac_scale = 1.0 / 4294967296.0;
  const std::uint64_t length = static_cast<std::uint64_t>(b.frames) << 32;
  const std::uint8_t* data = b.data.data();
  for (int i = 0; i < frames; ++i) {
    const std::uint32_t frame = static_cast<std::uint32_t>(b.position >> 32);
    std::uint32_t next = frame + 1;
    // Past the last frame a looping buffer reads its start; a buffer played
    // once holds its last sample rather than reaching into silence.
    if (next >= b.frames) next = b.looping ? 0 : frame;
    // The low 32 bits as a fraction from 0 up to but not including 1. At 0x80000000 t is 0.5, so
    // samples 100 and 300 give 200.
    const double t = static_cast<double>(b.position & 0xFFFFFFFFu) * frac_scale;
    for (int c = 0; c < 2; ++c) {
      const int ch = b.channels == 2 ? c : 0;
      const std::int32_t s0 = SampleAt(data, frame, b.frame_bytes, ch);
      const std::int32_t s1 = SampleAt(data, next, b.frame_bytes, ch);
      acc[2 * i + c] += Scaled(s0 + (s1 - s0) * t, b.gain);
    }
    b.position += b.step;
    if (b.position >= length) {
      if (b.looping) {
        // A modulo, not one subtraction, because a step can span a very short buffer several
        // times. The fraction carries over, so the loop keeps its pitch across the seam.
        b.position %= length;
      } else {
        // Rewound, so the next Play starts from the beginning. The remaining output frames get
        // nothing from this buffer.
        b.playing = false;
        b.position = 0;
        return;
      }
    }
  }
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> g(mutex_);
  // Zeroed on each call; with the device closed or nothing playing, out is therefore filled with
  // silence.
  acc_.assign(static_cast<std::size_t>(frames) * 2, 0);
  if (open_) {
    for (auto& [id, b] : buffers_)
      if (b.playing) MixOne(b, acc_.data(), frames);
  }
  for (std::size_t i = 0; i < acc_.size(); ++i) {
    // Clamped only after all buffers are summed: 30000 + 10000 - 20000 comes out as 20000, while
    // 30000 + 10000 alone becomes 32767.
    const std::int32_t v = std::clamp<std::int32_t>(acc_[i], std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max());
    out[i] = static_cast<std::int16_t>(v);
  }
}

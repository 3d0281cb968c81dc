// The music side of CSoundManager: track requests, the playlist, the fades
// and the streaming thread.
#include <cstring>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"

namespace {

// Turns a requested track number into a playlist and streams it into one looping sound buffer,
// with a fade at each end. When idle, SetMusic loads and starts a track at once; otherwise it
// records the request and starts a fade out. The streaming side refills the buffer, moves the
// volume and goes to Stopping when the fade out ends. UpdateMusic then joins the thread and
// returns to Idle, and its next call starts the pending track, so it has to be called regularly.
// The state and the fade fields are shared between both sides under lock_.
const char* const kMenuTracks[] = {"music\\menu.ogg", nullptr};
// The closing nullptr is the end mark that LoadTrackList walks to, so each list needs one.
const char* const kMatch3Tracks[] = {"music\\mustrack1.ogg", "music\\mustrack2.ogg", "music\\mustrack3.ogg",
                                     "music\\mustrack4.ogg", "music\\silence.ogg",  nullptr};
const char* const kMinigameTracks[] = {"music\\mustrack1.ogg", nullptr};
const char* const kOutroTracks[] = {"music\\outro.ogg", nullptr};

const char* const* TracksOf(int track) {
  switch (track) {
    case MUSIC_MENU: return kMenuTracks;
    case MUSIC_MATCH3: return kMatch3Tracks;
    case MUSIC_MINIGAME: return kMinigameTracks;
    case MUSIC_OUTRO: return kOutroTracks;
    default: return nullptr;
  }
}

constexpr std::uint32_t kFadeInMs = 1500;
constexpr std::uint32_t kWakeMs = 50;

}  // namespace

MusicState CSoundManager::State() {
  std::lock_guard<std::mutex> g(lock_);
  return state_;
}

void CSoundManager::ClearPlaylist() { playlist_entries_.clear(); }

void CSoundManager::AddMusicTrack(const char* file) {
  // The playlist keeps the pointer f, and the decoders are opened straight on its bytes, so they
  // must stay loaded while the stream runs. A file without data is left out of the list.
  const RawFile* f = g_ResourceManager ? g_ResourceManager->GetBytes(file, false) : nullptr;
  if (f && f->data) playlist_entries_.push_back({file, f});
}

void CSoundManager::LoadTrackList(int track) {
  // The streaming side reads playlist_entries_ without taking lock_, so the list may be rebuilt
  // only while no stream exists.
  if (thread_exists_ || State() != MusicState::Idle) return;
  ClearPlaylist();
  if (const char* const* files = TracksOf(track))
    for (; *files; ++files) AddMusicTrack(*files);
  current_track_ = track;
}

void CSoundManager::SetMusic(int track, int fade_ms) {
  MusicState state;
  {
    std::lock_guard<std::mutex> g(lock_);
    state = state_;
    // During a fade out current_track_ is still the old track, so a repeated request is recognised
    // by pending_track_ instead. Asking for the old track again then makes it pending, and it
    // restarts after the fade.
    if (state == MusicState::FadingOut ? track == pending_track_ : track == current_track_) return;
    pending_track_ = track;
    // A fade out already under way keeps its duration; a later request only changes which track
    // follows it.
    if (state != MusicState::Idle && state != MusicState::FadingOut)
      fade_out_duration_ = static_cast<std::uint32_t>(fade_ms < 0 ? 0 : fade_ms);
  }
  switch (state) {
    case MusicState::Idle:
      current_track_ = track;
      pending_track_ = -1;
      LoadTrackList(track);
      if (track > 0) StartMusic();
      break;
    case MusicState::FadingOut:
      break;
    default:
      StartFadeOut();
      break;
  }
}

void CSoundManager::StartMusic() {
  if (current_track_ <= 0) return;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (state_ != MusicState::Idle) return;
    fade_from_ = -10000;
    fade_to_ = PercentToAttenuation(SettingsVolumes().music);
    fade_delta_ = fade_to_ - fade_from_;
    fade_duration_ = kFadeInMs;
    // Makes the first StreamThreadStep restart the clock, so time spent opening files and filling
    // the buffer does not eat into the fade in.
    fade_restart_ = true;
    fade_start_tick_ = Now();
  }
  // The buffer is made silent before the stream starts playing, so nothing is heard at the volume
  // left by the previous track.
  SetBufferVolume(stream_buffer_, -10000);
  if (StartStreamThread()) {
    std::lock_guard<std::mutex> g(lock_);
    state_ = MusicState::FadingIn;
  }
}

bool CSoundManager::StartStreamThread() {
  if (!stream_buffer_ || thread_exists_ || playlist_entries_.empty() || State() != MusicState::Idle) return false;
  // Cleared before the thread starts; clearing it afterwards could wipe out the mark of a thread
  // that had already finished.
  thread_finished_ = false;
  if (threading_ == StreamThreading::Thread) {
    try {
      thread_ = std::thread(&CSoundManager::StreamThreadProc, this);
    } catch (const std::system_error&) {
      return false;
    }
  }
  // Set in the other threading mode too, where no std::thread is made; hence the joinable test in
  // UpdateMusic.
  thread_exists_ = true;
  return true;
}

void CSoundManager::StartFadeOut() {
  std::lock_guard<std::mutex> g(lock_);
  if (state_ != MusicState::Playing && state_ != MusicState::FadingOut && state_ != MusicState::FadingIn) return;
  fade_from_ = PercentToAttenuation(SettingsVolumes().music);
  fade_to_ = -10000;
  fade_delta_ = fade_to_ - fade_from_;
  fade_restart_ = true;
  fade_start_tick_ = Now();
  fade_duration_ = fade_out_duration_;
  state_ = MusicState::FadingOut;
}

void CSoundManager::RequestMusicVolume() {
  const int attenuation = PercentToAttenuation(SettingsVolumes().music);
  std::lock_guard<std::mutex> g(lock_);
  // Only recorded here: StreamThreadStep applies it once no fade is running, because a fade sets
  // the volume itself.
  requested_attenuation_ = attenuation;
  volume_request_ = true;
}

void CSoundManager::UpdateMusic() {
  MusicState state = State();
  // A pending track of 0 or below means silence, so the manager just stays idle.
  if (state == MusicState::Idle && pending_track_ > 0) {
    const int track = pending_track_;
    LoadTrackList(track);
    current_track_ = track;
    pending_track_ = -1;
    StartMusic();
  } else if (state == MusicState::Stopping && thread_exists_ && thread_finished_) {
    // The join comes before Idle is set, since Idle lets the playlist be rebuilt. The state was
    // read once above, so a pending track starts on the next call.
    if (thread_.joinable()) thread_.join();
    current_track_ = -1;
    {
      std::lock_guard<std::mutex> g(lock_);
      state_ = MusicState::Idle;
    }
    // A stop event left set would end the next stream at its first wait.
    stop_event_.Reset();
    thread_exists_ = false;
  }
}

// --- the streaming thread ---

void CSoundManager::StreamThreadProc() {
  StreamThreadStart();
  // The wait both paces the refills and lets a stop request through without delay.
  while (!stop_event_.WaitFor(kWakeMs))
    if (!StreamThreadStep()) break;
  StreamThreadFinish();
}

void CSoundManager::StreamThreadStart() {
  const int count = static_cast<int>(playlist_entries_.size());
  playlist_.Begin(count);
  current_decoder_ = next_decoder_ = nullptr;
  PrepareNextTrack();
  if (next_decoder_) {
    // The first opened track becomes the current one, and the second call opens its successor in
    // the other slot, so a decoder is ready when the first track ends.
    current_decoder_ = next_decoder_;
    next_decoder_ = nullptr;
    PrepareNextTrack();
  }
  next_chunk_ = 0;
  for (int k = 0; k < kStreamChunks; ++k) FillStreamChunk(k);
  device_->SetPosition(stream_buffer_, 0);
  device_->Play(stream_buffer_, true);
}

bool CSoundManager::StreamThreadStep() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (state_ == MusicState::FadingIn || state_ == MusicState::FadingOut) {
      if (fade_restart_) {
        fade_start_tick_ = Now();
        fade_restart_ = false;
      } else {
        const std::uint32_t elapsed = Now() - fade_start_tick_;
        // Halfway through a 1500 ms fade from -10000 to -1666 this gives 750 * 8334 / 1500 - 10000
        // + 0.5 = -5832.5, cut to -5832. A zero duration fails the test and so never reaches the
        // division.
        if (elapsed < fade_duration_) {
          // Truncation, not rounding, for these negative values: a fade to
          // -1666 ends at -1665, as the game always did.
          SetBufferVolume(stream_buffer_,
                          static_cast<int>(elapsed * fade_delta_ / fade_duration_ + fade_from_ + 0.5));
        } else {
          SetBufferVolume(stream_buffer_, static_cast<int>(fade_to_ + 0.5));
          if (state_ == MusicState::FadingOut) {
            state_ = MusicState::Stopping;
            return false;
          }
          state_ = MusicState::Playing;
        }
      }
    } else if (volume_request_) {
      SetBufferVolume(stream_buffer_, requested_attenuation_);
      volume_request_ = false;
    }
  }
  std::uint32_t position = 0;
  if (device_->GetPosition(stream_buffer_, &position) == AudioResult::Ok) {
    const int playing = static_cast<int>(position / kStreamChunkBytes);
    // Refills the chunks the play position has left and stops before the one being played. With
    // next_chunk_ at 1 and the position in chunk 3, chunks 1 and 2 are written.
    while (next_chunk_ != playing) {
      FillStreamChunk(next_chunk_);
      next_chunk_ = (next_chunk_ + 1) % kStreamChunks;
    }
  }
  PrepareNextTrack();
  return true;
}

void CSoundManager::StreamThreadFinish() {
  slot_a_.Close();
  slot_b_.Close();
  current_decoder_ = next_decoder_ = nullptr;
  device_->Stop(stream_buffer_);
  // Set last, after the decoders are closed and the buffer stopped, because UpdateMusic takes it
  // as leave to go idle.
  thread_finished_ = true;
}

void CSoundManager::FillStreamChunk(int chunk) {
  AudioLock lk;
  if (device_->Lock(stream_buffer_, static_cast<std::uint32_t>(chunk) * kStreamChunkBytes, kStreamChunkBytes,
                    false, &lk) == AudioResult::Ok) {
    auto* out = static_cast<char*>(lk.region1);
    std::uint32_t filled = 0;
    if (current_decoder_ && !current_decoder_->ended) {
      while (filled < lk.bytes1) {
        const long n = current_decoder_->Read(out + filled, static_cast<int>(lk.bytes1 - filled));
        if (n <= 0) break;
        filled += static_cast<std::uint32_t>(n);
      }
    }
    // Whatever the decoder did not fill is zeroed, or the loop would repeat old sound there.
    std::memset(out + filled, 0, lk.bytes1 - filled);
    device_->Unlock(stream_buffer_, lk);
  }
  // The switch comes after the chunk is written, so a new track starts on a chunk boundary.
  // Without a prepared successor, the following chunks are silent.
  if (!current_decoder_ || current_decoder_->ended) {
    if (current_decoder_) current_decoder_->Close();
    current_decoder_ = next_decoder_;
    next_decoder_ = nullptr;
  }
}

void CSoundManager::PrepareNextTrack() {
  const int count = static_cast<int>(playlist_entries_.size());
  if (next_decoder_ || count == 0) return;
  const int index = playlist_.next();
  // Takes the slot that is not being played, so opening a file never disturbs the current decoder.
  COggStream* slot = current_decoder_ == &slot_a_ ? &slot_b_ : &slot_a_;
  const RawFile* f = playlist_entries_[static_cast<std::size_t>(index)].file;
  if (slot->Open(f->data, f->size)) next_decoder_ = slot;
  // Runs even when the open failed, so that a bad file does not hold its place; the next step
  // tries again.
  playlist_.Advance(index, count);
}

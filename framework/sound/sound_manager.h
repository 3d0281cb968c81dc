// CSoundManager: the game's sound effects and music, over an IAudioDevice
// (platform/audio_device.h). One instance, g_SoundManager, is made at the end
// of start-up and shut down after the profiles.
//
// Effects: GetSample(name) loads "sound\" + name (Ogg Vorbis, decoded whole
// into a static buffer) on first use and finds it again by name, ignoring
// ASCII case. A sample plays at the settings' sound percentage times its
// factor from "sound\volumes.xml" (top-level "Sample" elements with "file"
// and "volume"; names compared exactly).
//
// Music: SetMusic(track, fadeMs) with a MusicTrackId (1 menu, 2 the match-3
// playlist, 3 the side games' track, 4 outro; 0 or less stops). The music
// thread decodes into a looping 1.5 s buffer in half-second chunks, wakes every
// 50 ms (or at once on the stop event) and runs the fades; the main thread
// only requests, and hands a finished fade-out over in Update. The state, the
// fade parameters and the volume request are shared under the manager's lock,
// which is never held while decoding, filling or waiting.
//
//   g_SoundManager = new CSoundManager(platform.audio.get());
//   if (!g_SoundManager->Init()) log("Error: sound init failure");  // silent game
//   SamplePlay(g_SoundManager->GetSample("mouse_click.ogg"), 300, -1);
//   g_SoundManager->SetMusic(MUSIC_MENU, 1500);
//   ... every frame: g_SoundManager->Update(dt);
//   g_SoundManager->Shutdown(); delete g_SoundManager;
//
// Every volume change sets the target attenuation plus one first, then the
// target (an attenuation of 0 thus first asks for +1, which the device
// refuses, and then 0).
//
// Seams for tests and for the shell: the audio device (constructor), the
// settings' volumes (SetVolumeSource), the millisecond clock of the fades
// (SetTickSource), and
// StreamThreading::Manual, in which no thread is made and a test drives the
// thread's body with StreamThreadStart / StreamThreadStep / StreamThreadFinish.
//
// What it does NOT do: no positional sound, no pitch, no effect fades (no
// caller ever starts one), no files of its own: samples are read through the
// engine, the volume table and the music tracks through g_ResourceManager.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/sound/music_playlist.h"
#include "framework/sound/ogg_stream.h"
#include "platform/audio_device.h"

class CSoundSample;

enum MusicTrackId { MUSIC_NONE = 0, MUSIC_MENU = 1, MUSIC_MATCH3 = 2, MUSIC_MINIGAME = 3, MUSIC_OUTRO = 4 };

enum class MusicState { Idle = 0, Playing = 1, FadingOut = 2, FadingIn = 3, Stopping = 4 };

enum class StreamThreading { Thread, Manual };

// The settings' MusicVol and SoundVol, 0..100.
struct SoundVolumes {
  int music = 100;
  int sound = 100;
};

struct RawFile;

// One file of the playlist; the bytes belong to the resource manager's
// raw-file cache, which outlives the music thread.
struct PlaylistEntry {
  std::string name;
  const RawFile* file = nullptr;
};

struct SampleVolumeEntry {
  std::string name;
  float volume = 1.0f;
};

// Percent (0..100) to hundredths of a decibel: 100 -> 0, 0 -> -10000, else
// -(100 - p) * 3333.33... / 100 truncated towards zero.
int PercentToAttenuation(int percent);
// Both of the settings' percentages in one call.
void VolumePercentToAttenuation(int music_percent, int sound_percent, int* music_attenuation,
                                int* sound_attenuation);

class CSoundManager {
 public:
  static constexpr std::uint32_t kStreamChunkBytes = 88200;
  static constexpr int kStreamChunks = 3;
  static constexpr std::uint32_t kStreamBufferBytes = kStreamChunkBytes * kStreamChunks;
  static constexpr std::size_t kMaxVolumeEntries = 200;

  // device may be null (no sound at all); it is not owned.
  explicit CSoundManager(IAudioDevice* device);
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  bool Init();
  void Shutdown();
  void Update(double dt);

  CSoundSample* GetSample(const std::string& name);

  void SetVolumes(int music_percent, int sound_percent);
  void ApplySettingsVolumes();
  void SetMusicVolume(int music_percent, int sound_percent);

  void SetMusic(int track, int fade_ms);
  void RequestMusicVolume();

  bool IsInitialised() const { return initialised_; }

  // --- seams ---
  void SetVolumeSource(std::function<SoundVolumes()> source) { volume_source_ = std::move(source); }
  void SetTickSource(std::function<std::uint32_t()> source) { tick_source_ = std::move(source); }
  void SetStreamThreading(StreamThreading t) { threading_ = t; }
  void SeedMusicRandom(std::uint32_t seed) { playlist_.Seed(seed); }

  // --- the music thread's body; the real thread runs exactly these ---
  void StreamThreadStart();
  // One wake-up: fade or volume request, refill, prepare. False when a
  // fade-out has ended and the thread is to leave.
  bool StreamThreadStep();
  void StreamThreadFinish();

  // --- read-only views, for the shell and tests ---
  MusicState State();
  int CurrentTrack() const { return current_track_; }
  int PendingTrack() const { return pending_track_; }
  bool StreamThreadExists() const { return thread_exists_; }
  AudioBuffer StreamBuffer() const { return stream_buffer_; }
  const std::vector<PlaylistEntry>& Playlist() const { return playlist_entries_; }
  const std::vector<SampleVolumeEntry>& VolumeTable() const { return volume_table_; }
  SoundVolumes SettingsVolumes() const;
  IAudioDevice* Device() const { return device_; }
  // Sets the attenuation + 1, then the attenuation.
  void SetBufferVolume(AudioBuffer buffer, int attenuation);

 private:
  class StopEvent {
   public:
    void Set();
    void Reset();
    // True when the event is set (at once or within ms).
    bool WaitFor(std::uint32_t ms);

   private:
    std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;
  };

  void LoadVolumeTable();
  CSoundSample* FindSample(const std::string& name);
  CSoundSample* LoadSample(const std::string& name);
  void ReleaseAll();

  void UpdateMusic();
  void LoadTrackList(int track);
  void AddMusicTrack(const char* file);
  void ClearPlaylist();
  void StartMusic();
  bool StartStreamThread();
  void StartFadeOut();
  void StreamThreadProc();
  void FillStreamChunk(int chunk);
  void PrepareNextTrack();
  std::uint32_t Now() const;

  // Shared with the music thread, under lock_.
  MusicState state_ = MusicState::Idle;
  double fade_from_ = 0, fade_to_ = 0, fade_delta_ = 0;
  bool fade_restart_ = false;
  std::uint32_t fade_start_tick_ = 0, fade_duration_ = 0, fade_out_duration_ = 1500;
  bool volume_request_ = false;
  int requested_attenuation_ = 0;

  // Main thread.
  int current_track_ = -1;
  int pending_track_ = -1;
  std::vector<std::unique_ptr<CSoundSample>> samples_;
  IAudioDevice* device_;
  bool device_open_ = false;
  // Lives as long as the manager, so music calls after a failed Init still
  // find a lock to take.
  std::mutex lock_;
  bool initialised_ = false;
  StopEvent stop_event_;
  std::thread thread_;
  bool thread_exists_ = false;
  std::atomic<bool> thread_finished_{false};
  std::vector<PlaylistEntry> playlist_entries_;
  std::vector<SampleVolumeEntry> volume_table_;

  // Music thread (and the main thread only while no thread exists).
  CMusicPlaylist playlist_;
  AudioBuffer stream_buffer_ = 0;
  COggStream* current_decoder_ = nullptr;
  COggStream* next_decoder_ = nullptr;
  COggStream slot_a_, slot_b_;
  int next_chunk_ = 0;

  StreamThreading threading_ = StreamThreading::Thread;
  std::function<SoundVolumes()> volume_source_;
  std::function<std::uint32_t()> tick_source_;
};

// Set by RunGame (a manager even without a sound device), deleted and cleared at its shutdown; null outside a run.
extern CSoundManager* g_SoundManager;

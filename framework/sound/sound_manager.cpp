// The sound manager: samples loaded and found, volumes applied, the music set, shut down.
#include "framework/sound/sound_manager.h"

#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_sample.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

// Init opens the device, creates the stream buffer and reads the volume table; after that
// GetSample decodes effects on demand and the volume setters turn percentages into attenuations
// for the buffers. Shutdown ends the music thread first and only then lets ReleaseAll drop the
// samples, the playlist and the device. Samples are owned by samples_, and the pointers handed out
// stay valid until ReleaseAll clears that list.
CSoundManager* g_SoundManager = nullptr;

namespace {

// Only A to Z are folded; bytes outside ASCII must match exactly.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

int PercentToAttenuation(int percent) {
  if (percent == 100) return 0;
  // Zero needs its own case because the formula below would give only -3333. For comparison, 50
  // gives -1666 and 1 gives -3300.
  if (percent == 0) return -10000;
  return static_cast<int>(-(100 - percent) * 3333.3333333333335 / 100);
}

void VolumePercentToAttenuation(int music_percent, int sound_percent, int* music_attenuation,
                                int* sound_attenuation) {
  if (music_attenuation) *music_attenuation = PercentToAttenuation(music_percent);
  if (sound_attenuation) *sound_attenuation = PercentToAttenuation(sound_percent);
}

void CSoundManager::StopEvent::Set() {
  std::lock_guard<std::mutex> g(m_);
  set_ = true;
  cv_.notify_all();
}

void CSoundManager::StopEvent::Reset() {
  std::lock_guard<std::mutex> g(m_);
  set_ = false;
}

// The predicate makes a Set that came before the wait count at once and ignores spurious wake-ups.
// Waiting does not clear the event; it stays set until Reset.
bool CSoundManager::StopEvent::WaitFor(std::uint32_t ms) {
  std::unique_lock<std::mutex> g(m_);
  return cv_.wait_for(g, std::chrono::milliseconds(ms), [this] { return set_; });
}

CSoundManager::CSoundManager(IAudioDevice* device) : device_(device) {}

CSoundManager::~CSoundManager() { Shutdown(); }

// Without a volume source both percentages are the defaults of 100.
SoundVolumes CSoundManager::SettingsVolumes() const { return volume_source_ ? volume_source_() : SoundVolumes{}; }

std::uint32_t CSoundManager::Now() const {
  if (tick_source_) return tick_source_();
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CSoundManager::SetBufferVolume(AudioBuffer buffer, int attenuation) {
  // A zero handle is skipped, so the volume setters can be called before the stream buffer exists
  // or after it is released.
  if (!device_ || !buffer) return;
  device_->SetVolume(buffer, attenuation + 1);
  device_->SetVolume(buffer, attenuation);
}

bool CSoundManager::Init() {
  playlist_.Reset();
  playlist_.Seed(Now());
  current_track_ = pending_track_ = -1;
  {
    std::lock_guard<std::mutex> g(lock_);
    state_ = MusicState::Idle;
    fade_out_duration_ = 1500;
  }
  if (!device_ || !device_->Open()) return false;
  device_open_ = true;
  stream_buffer_ = device_->CreateBuffer({kAudioOutputChannels, kAudioOutputRate, kStreamBufferBytes,
                                          AudioBufferKind::Streaming});
  if (!stream_buffer_) {
    // The device is already open here, so ReleaseAll has to close it again.
    ReleaseAll();
    return false;
  }
  stop_event_.Reset();
  initialised_ = true;
  SoundVolumes v = SettingsVolumes();
  SetVolumes(v.music, v.sound);
  LoadVolumeTable();
  return true;
}

void CSoundManager::LoadVolumeTable() {
  volume_table_.clear();
  char* text = CResourceManager::LoadText("sound\\volumes.xml");
  if (!text) return;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  // The document holds its own copies of names and values, so the text can go before the elements
  // are read.
  std::free(text);
  if (doc.Error()) return;
  for (const TiXmlElement* e = doc.FirstChildElement(); e && volume_table_.size() < kMaxVolumeEntries;
       e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "Sample") != 0) continue;
    SampleVolumeEntry entry;
    // An element lacking either attribute is skipped whole, so no half-filled entry reaches the
    // table.
    if (!xml::ReadText(e, "file", &entry.name) || !xml::ReadFloat(e, "volume", &entry.volume)) continue;
    volume_table_.push_back(std::move(entry));
  }
}

void CSoundManager::ReleaseAll() {
  samples_.clear();
  ClearPlaylist();
  if (device_ && stream_buffer_) device_->ReleaseBuffer(stream_buffer_);
  stream_buffer_ = 0;
  // The device closes after its buffers are released. Clearing the handle and the flag makes a
  // second call harmless, which matters because the destructor runs Shutdown again after an
  // explicit one.
  if (device_ && device_open_) device_->Close();
  device_open_ = false;
}

void CSoundManager::Shutdown() {
  if (thread_exists_) {
    stop_event_.Set();
    if (thread_.joinable()) {
      // The join must come before ReleaseAll, which frees the buffer and playlist the thread works
      // with. lock_ is not held here, so the thread can still take it on its way out.
      thread_.join();
    } else if (!thread_finished_) {
      StreamThreadFinish();  // a test drove the thread's body itself
    }
    stop_event_.Reset();
    thread_exists_ = false;
    std::lock_guard<std::mutex> g(lock_);
    state_ = MusicState::Idle;
  }
  ReleaseAll();
  initialised_ = false;
}

CSoundSample* CSoundManager::FindSample(const std::string& name) {
  for (const auto& s : samples_)
    if (SameNameIgnoringCase(s->name, name)) return s.get();
  return nullptr;
}

CSoundSample* CSoundManager::GetSample(const std::string& name) {
  if (CSoundSample* s = FindSample(name)) return s;
  // LoadSample uses device_ without a null check; initialised_ is true only after Init has opened
  // a device.
  if (!initialised_) return nullptr;
  LoadSample(name);
  return FindSample(name);
}

CSoundSample* CSoundManager::LoadSample(const std::string& name) {
  const std::string path = "sound\\" + name;
  std::uint32_t size = 0;
  void* data = quarn->Resource_Load(path.c_str(), &size);
  if (!data) return nullptr;
  std::unique_ptr<CSoundSample> sample;
  CSoundSample* loaded = nullptr;
  COggStream ogg;
  if (ogg.Open(data, size)) {
    std::vector<std::uint8_t> pcm;
    std::vector<std::uint8_t> block(32768);
    while (long n = ogg.Read(block.data(), static_cast<int>(block.size())))
      pcm.insert(pcm.end(), block.begin(), block.begin() + n);
    // Bytes per sample frame at 16 bits per channel. Times the rate this gives bytes per second:
    // stereo at 44100 Hz is 4 * 44100 = 176400.
    const std::uint32_t frame = static_cast<std::uint32_t>(ogg.channels) * 2;
    AudioBuffer buffer = 0;
    if (!pcm.empty())
      buffer = device_->CreateBuffer({ogg.channels, ogg.rate, static_cast<std::uint32_t>(pcm.size()),
                                      AudioBufferKind::Static});
    AudioLock lk;
    if (buffer && device_->Lock(buffer, 0, 0, true, &lk) == AudioResult::Ok) {
      // The copy needs the whole buffer as one region of exactly the PCM size; otherwise no sample
      // is made and the buffer is released below.
      if (lk.bytes1 == pcm.size() && !lk.region2) {
        std::memcpy(lk.region1, pcm.data(), pcm.size());
        sample = std::make_unique<CSoundSample>(this, buffer, frame * static_cast<std::uint32_t>(ogg.rate), name);
      }
      device_->Unlock(buffer, lk);
    }
    if (sample) {
      for (const SampleVolumeEntry& e : volume_table_) {
        // The factor is looked up once, with the spelling of the request that loaded the sample,
        // and the first of several equal names wins.
        if (e.name == name) {
          sample->volume_factor = e.volume;
          break;
        }
      }
      loaded = samples_.emplace_back(std::move(sample)).get();
    } else if (buffer) {
      device_->ReleaseBuffer(buffer);
    }
  }
  // The decoder reads straight from data, so it is closed before the engine frees those bytes.
  ogg.Close();
  quarn->Resource_Free(data);
  return loaded;
}

void CSoundManager::SetVolumes(int music_percent, int /*sound_percent*/) {
  // The samples follow the settings' sound percentage, not the argument: the
  // volume setter's 0 and 1 calls at start-up reach the music only.
  SetBufferVolume(stream_buffer_, PercentToAttenuation(music_percent));
  const int sound = SettingsVolumes().sound;
  for (const auto& s : samples_) {
    // The product is truncated to a whole percent: sound 25 with factor 0.5 gives 12, hence -2933.
    // A product below 1 becomes 0 and takes the -10000 case.
    const int p = static_cast<int>(static_cast<float>(sound) * s->volume_factor);
    SetBufferVolume(s->buffer, PercentToAttenuation(p));
  }
}

void CSoundManager::ApplySettingsVolumes() {
  SoundVolumes v = SettingsVolumes();
  SetVolumes(v.music, v.sound);
}

// Unlike SetVolumes, this leaves every sample's buffer as it is.
void CSoundManager::SetMusicVolume(int music_percent, int /*sound_percent*/) {
  SetBufferVolume(stream_buffer_, PercentToAttenuation(music_percent));
}

void CSoundManager::Update(double /*dt*/) {
  // Effects side: the sample fade-out list is never filled by any caller, so
  // only the music hand-over runs here.
  UpdateMusic();
}

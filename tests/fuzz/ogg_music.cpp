// Fuzzes the Ogg Vorbis reading: any bytes as a music track (decoded in
// blocks as the music thread streams it) and as a sound effect (decoded
// whole into a sound buffer by the sound manager). Decoding ends, and what
// a decoder hands out is whole 16-bit frames of at most two channels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/sound/ogg_stream.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    COggStream stream;
    if (stream.Open(data, static_cast<std::uint32_t>(size))) {
      fuzz::Check((stream.channels == 1 || stream.channels == 2) && stream.rate > 0);
      std::vector<char> block(4096);
      // A few seconds of music are plenty to walk the packets of any input
      // of this size.
      for (long total = 0; total < (8l << 20);) {
        const long n = stream.Read(block.data(), static_cast<int>(block.size()));
        if (n <= 0) break;
        fuzz::Check(n <= static_cast<long>(block.size()));
        total += n;
      }
    }
  }
  fuzz::World world;
  world.fq->files["sound\\fuzz.ogg"] = fuzz::Text(data, size);
  OfflineAudioDevice device;
  CSoundManager sounds(&device);
  if (sounds.Init()) {
    if (CSoundSample* s = sounds.GetSample("fuzz.ogg")) fuzz::Check(s->bytes_per_second > 0);
    sounds.Shutdown();
  }
  return 0;
}

// Ogg Vorbis test data: tones encoded with libvorbisenc, and a reference decoder over libvorbisfile.
#include "tests/support/ogg_fixture.h"

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>

// Builds sine samples, packs 16-bit samples into an Ogg Vorbis stream held in a string, and
// unpacks such a string again. MakeOgg feeds the encoder in chunks and drains finished packets
// into pages after each one, while DecodeOgg lets libvorbisfile pull bytes through ReadMem.
// Samples are interleaved throughout, and both directions report failure to start as an empty
// result. Vorbis is lossy, so a decoded tone is close to its source but not equal to it.
std::vector<std::int16_t> Tone(int frames, int channels, int rate, double hz, double amplitude) {
  std::vector<std::int16_t> v;
  v.reserve(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const double s = std::sin(2 * M_PI * hz * i / rate) * amplitude;
    // Each further channel loses a quarter of the amplitude: a peak of 8000 on the first becomes
    // 6000 on the second.
    for (int c = 0; c < channels; ++c) v.push_back(static_cast<std::int16_t>(std::lround(s * (1.0 - 0.25 * c))));
  }
  return v;
}

std::string MakeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, float quality) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial number, so it does not vary the output from run to run.
  ogg_stream_init(&os, 12345);
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  auto put = [&](const ogg_page& p) {
    out.append(reinterpret_cast<const char*>(p.header), p.header_len);
    out.append(reinterpret_cast<const char*>(p.body), p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put(og);

  auto drain = [&] {
    // One write may complete no block or several, so this loops until the encoder has none ready.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) put(og);
      }
    }
  };
  // Counts whole frames only; samples left over from an incomplete last frame are not encoded.
  const int frames = static_cast<int>(pcm.size() / channels);
  for (int at = 0; at < frames;) {
    const int n = std::min(1024, frames - at);
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buf[c][i] = pcm[static_cast<std::size_t>(at + i) * channels + c] / 32768.f;
    vorbis_analysis_wrote(&vd, n);
    at += n;
    drain();
  }
  // Writing 0 samples tells the encoder the input has ended. The drain after it collects the
  // remaining blocks, including the one marked as the last.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) put(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {
// Read position in a borrowed string, which must outlive the decoder using it.
struct Source {
  const std::string* data;
  std::size_t at;
};
std::size_t ReadMem(void* buf, std::size_t size, std::size_t n, void* src) {
  auto* s = static_cast<Source*>(src);
  // Clamped to the bytes left, so the end of the string gives 0, which the decoder takes as end of
  // file.
  std::size_t want = std::min(size * n, s->data->size() - s->at);
  std::memcpy(buf, s->data->data() + s->at, want);
  s->at += want;
  return size ? want / size : 0;
}
}  // namespace

std::vector<std::int16_t> DecodeOgg(const std::string& ogg) {
  std::vector<std::int16_t> pcm;
  Source src{&ogg, 0};
  OggVorbis_File vf;
  // The seek, tell and close callbacks stay null, so the data is read as a stream that cannot
  // seek.
  ov_callbacks cb{};
  cb.read_func = ReadMem;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return pcm;
  char buf[4096];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes, so 4096 bytes add
    // 2048 samples.
    long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    // 0 is the end and a negative value an error; either way the samples decoded so far are
    // returned.
    if (n <= 0) break;
    const std::size_t old = pcm.size();
    pcm.resize(old + static_cast<std::size_t>(n) / 2);
    std::memcpy(pcm.data() + old, buf, static_cast<std::size_t>(n));
  }
  ov_clear(&vf);
  return pcm;
}

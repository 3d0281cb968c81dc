// PCM to Ogg Vorbis through libvorbisenc, for the sample sounds and music.
#include "tools/sampledata/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <algorithm>

namespace {

// Writes the pages the stream has ready. With flush false only pages libogg considers full come
// out and the rest waits for later packets; with flush true the partly filled page is forced out
// too. A short write returns false at once.
bool WritePages(FILE* f, ogg_stream_state* os, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

}  // namespace

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate, float quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "quarn_sampledata");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial: the same input always gives the same bytes.
  ogg_stream_init(&os, 0x4D32);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Forces the three header packets out now, because Vorbis audio must begin on a fresh page.
  bool ok = WritePages(f, &os, true);

  const size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool eos = false;
  while (ok && !eos) {
    // 2500 frames go in as 1024, 1024 and 452; the next chunk is 0.
    const size_t chunk = std::min<size_t>(1024, frames - done);
    if (chunk == 0) {
      // A count of zero tells the encoder the input has ended, so it marks its last packet e_o_s,
      // which stops the outer loop. Empty input comes straight here.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      // Splits the interleaved samples into one buffer per channel: in stereo, frame 3 of channel
      // 1 is samples[7].
      for (size_t i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    }
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        ok = WritePages(f, &os, false);
        if (packet.e_o_s) eos = true;
      }
    }
  }
  ok = ok && WritePages(f, &os, true);
  // Reached after a failed write as well. The block goes before the dsp state, and vi last, since
  // the state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose comes first so the file is closed even when ok is already false; it also reports errors
  // from the last buffered bytes.
  return std::fclose(f) == 0 && ok;
}

// COggStream: one Ogg Vorbis decoder over a file held whole in memory. It is
// both a decoder slot of the music stream and the decoder that sound samples
// are loaded with.
//
//   COggStream s;
//   if (s.Open(data, size)) {            // channels and rate now known
//     char buf[4096];
//     while (long n = s.Read(buf, sizeof buf)) ...   // 16-bit signed LE PCM
//   }
//   s.Close();                            // also done by the destructor
//
// The memory is read through a read callback only (no seek, close or tell),
// so libvorbisfile treats it as a plain stream. Only one or two channels are
// accepted. The bytes must outlive the stream; it never copies or frees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct OggVorbis_File;

class COggStream {
 public:
  COggStream();
  ~COggStream();
  COggStream(const COggStream&) = delete;
  COggStream& operator=(const COggStream&) = delete;

  // False for data that is not Ogg Vorbis or has more than two channels.
  bool Open(const void* data, std::uint32_t size);
  // Decodes up to bytes; 0 at the end of the stream or on an error, after
  // which the stream is marked ended.
  long Read(void* out, int bytes);
  void Close();

  bool open = false;
  bool ended = false;
  int channels = 0;
  int rate = 0;

 private:
  static std::size_t MemoryRead(void* buffer, std::size_t item_size, std::size_t items, void* self);

  std::unique_ptr<OggVorbis_File> file_;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t position_ = 0;
};

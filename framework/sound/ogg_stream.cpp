// An Ogg Vorbis decoder over a file in memory: open, read, close.
#include "framework/sound/ogg_stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

// Open points the decoder at the caller's bytes, libvorbisfile pulls them through MemoryRead as
// position_ advances, and Read hands out the decoded PCM. The open flag records whether file_
// holds decoder state, so Read and Close do nothing harmful on a closed stream and Open can reuse
// the object.
COggStream::COggStream() : file_(std::make_unique<OggVorbis_File>()) {}

COggStream::~COggStream() { Close(); }

std::size_t COggStream::MemoryRead(void* buffer, std::size_t item_size, std::size_t items, void* self) {
  auto* s = static_cast<COggStream*>(self);
  if (item_size == 0) return 0;
  const std::size_t left = s->size_ - s->position_;
  const std::size_t n = std::min(item_size * items, left);
  std::memcpy(buffer, s->data_ + s->position_, n);
  s->position_ += static_cast<std::uint32_t>(n);
  return n / item_size;
}

bool COggStream::Open(const void* data, std::uint32_t size) {
  Close();
  data_ = static_cast<const std::uint8_t*>(data);
  size_ = data ? size : 0;
  position_ = 0;
  ov_callbacks callbacks{};
  callbacks.read_func = &COggStream::MemoryRead;
  // On failure libvorbisfile clears its own structure, so open stays false and Close will not
  // clear it again.
  if (ov_open_callbacks(this, file_.get(), nullptr, 0, callbacks) != 0) return false;
  open = true;
  const vorbis_info* info = ov_info(file_.get(), -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    Close();
    return false;
  }
  channels = info->channels;
  rate = static_cast<int>(info->rate);
  ended = false;
  return true;
}

long COggStream::Read(void* out, int bytes) {
  if (!open || ended || bytes <= 0) return 0;
  int section = 0;
  // One call may return fewer bytes than asked for, so a caller that needs a full block must loop.
  long n = ov_read(file_.get(), static_cast<char*>(out), bytes, 0, 2, 1, &section);
  if (n <= 0) {
    ended = true;
    return 0;
  }
  return n;
}

void COggStream::Close() {
  if (open) ov_clear(file_.get());
  open = false;
  ended = false;
  channels = rate = 0;
}

// PNG and JPEG decoding into ARGB pixels, and PNG encoding for snapshots.
#include "engine/image_decoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Turns PNG and JPEG bytes in memory into ARGB pixels, and ARGB pixels back into PNG bytes.
// DecodeImage looks at the first bytes and hands over to DecodePng or DecodeJpeg, which set up the
// library objects and leave the reading to ReadPng or ReadJpeg. Library errors come back as a
// longjmp into those two, with the message kept in a struct the outer function owns, so cleanup
// follows in the outer function. The size test runs on the header's numbers: 8192x2048 is exactly
// 2^24 pixels and passes, 8192x2049 is refused.
bool SizeAcceptable(std::uint64_t w, std::uint64_t h, std::string* error) {
  if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(kMaxImageSide) ||
      h > static_cast<std::uint64_t>(kMaxImageSide) || w * h > kMaxImagePixels) {
    if (error) *error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " refused";
    return false;
  }
  return true;
}

// --- PNG ---

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  // Never passes size, which keeps the subtraction in PngRead from wrapping.
  std::size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "file ends early");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

struct PngErrorState {
  char message[200];
};

// libpng requires that an error handler never return, hence the jump to the setjmp in ReadPng. The
// text is copied first, cut to 199 characters, because msg need not outlive the jump.
void PngError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof(st->message), "%s", msg ? msg : "error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Every chunk must lie inside the file. libpng trusts a chunk's length field
// when it allocates the chunk's buffer, so a damaged length could ask for
// gigabytes; with the whole file in memory the walk costs nothing.
bool PngChunksFit(const std::uint8_t* data, std::size_t size) {
  // Starts behind the 8-byte signature; DecodePng has checked that size is at least 8, so size -
  // pos cannot wrap.
  std::size_t pos = 8;
  // Length, type and checksum take 12 bytes around the data. A 13-byte IHDR at 8 needs 25 bytes,
  // so the next chunk starts at 33.
  while (size - pos >= 12) {
    const std::uint32_t len = (std::uint32_t{data[pos]} << 24) | (std::uint32_t{data[pos + 1]} << 16) |
                              (std::uint32_t{data[pos + 2]} << 8) | data[pos + 3];
    if (len > size - pos - 12) return false;
    // Bytes after IEND are ignored, while a file that runs out before an IEND is refused below.
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + static_cast<std::size_t>(len);
  }
  return false;
}

// --- JPEG ---

struct JpegError {
  // Must stay the first member: JpegErrorExit gets a pointer to mgr and casts it to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return. The message is formatted before the jump, while the
// frames that raised the error still exist.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are dropped, and libjpeg reports recoverable data damage as a warning, so such a
// picture still decodes.
void JpegSilent(j_common_ptr, int) {}

}  // namespace

// The parts of the decoders that libpng and libjpeg can leave by a longjmp. A
// jump skips the destructors of every frame it leaves and makes this frame's
// locals changed after the setjmp indeterminate, so these functions hold no
// object with a destructor and change no local after the setjmp: everything
// they fill is the caller's.
namespace {

// kRefused means error already holds the reason; kDamaged means the reason is in the library's
// error struct and the outer function must copy it.
enum class DecodeStep { kDone, kRefused, kDamaged };

DecodeStep ReadPng(png_structp png, png_infop info, PngSource* src, DecodedImage* img,
                   std::vector<png_bytep>* rows, std::string* error) {
  if (setjmp(png_jmpbuf(png)) != 0) return DecodeStep::kDamaged;
  png_set_read_fn(png, src, PngRead);
  // A damaged length field must not make libpng allocate gigabytes for one
  // ancillary chunk.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_chunk_cache_max(png, 1000);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!SizeAcceptable(w, h, error)) return DecodeStep::kRefused;
  const int color = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // The steps below bring each colour type to 8-bit colour channels: palette entries and grey
  // become RGB, and a tRNS chunk becomes an alpha channel.
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // B, G, R, A in memory: an ARGB u32 on a little-endian machine.
  png_set_bgr(png);
  // Adds an opaque fourth byte only where the picture has no alpha; a real alpha channel is left
  // alone.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Has to follow the png_set calls: it makes them count in the row size that the next line tests.
  png_read_update_info(png, info);
  // Rows are written straight into pixels, so each must be exactly 4 bytes a pixel: 400 for a
  // width of 100. Anything wider would overrun the buffer.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");
  img->width = static_cast<int>(w);
  img->height = static_cast<int>(h);
  img->pixels.assign(static_cast<std::size_t>(w) * h, 0);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y)
    (*rows)[y] = reinterpret_cast<png_bytep>(img->pixels.data() + static_cast<std::size_t>(y) * w);
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return DecodeStep::kDone;
}

// `created` tells the caller whether the decompressor needs destroying.
DecodeStep ReadJpeg(jpeg_decompress_struct* cinfo, JpegError* err, const std::uint8_t* bytes, std::size_t size,
                    DecodedImage* img, std::vector<std::uint8_t>* row, bool* created, std::string* error) {
  if (setjmp(err->jump) != 0) return DecodeStep::kDamaged;
  // If this call itself fails, created is still false and the caller skips the destroy.
  jpeg_create_decompress(cinfo);
  *created = true;
  jpeg_mem_src(cinfo, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (!SizeAcceptable(cinfo->image_width, cinfo->image_height, error)) return DecodeStep::kRefused;
  // Comes after the header, because jpeg_read_header sets the default colour space, and before the
  // start call that acts on it.
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  const JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
  if (cinfo->output_components != 3) {
    std::snprintf(err->message, sizeof(err->message), "unsupported colour layout");
    return DecodeStep::kDamaged;
  }
  img->width = static_cast<int>(w);
  img->height = static_cast<int>(h);
  img->pixels.assign(static_cast<std::size_t>(w) * h, 0);
  row->resize(static_cast<std::size_t>(w) * 3);
  while (cinfo->output_scanline < h) {
    JSAMPROW rp = row->data();
    const JDIMENSION y = cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &rp, 1) != 1) break;
    std::uint32_t* dst = img->pixels.data() + static_cast<std::size_t>(y) * w;
    for (JDIMENSION x = 0; x < w; ++x) {
      const std::uint8_t* p = row->data() + static_cast<std::size_t>(x) * 3;
      // Bytes 12 34 56 (hex) become 0xFF123456; JPEG has no alpha, so the top byte is opaque.
      dst[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  // Raises an error if the loop stopped before the last row, so a short picture ends as kDamaged.
  jpeg_finish_decompress(cinfo);
  return DecodeStep::kDone;
}

}  // namespace

bool DecodePng(const void* data, std::size_t size, DecodedImage* out, std::string* error) {
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    if (error) *error = "not a PNG file";
    return false;
  }
  if (!PngChunksFit(static_cast<const std::uint8_t*>(data), size)) {
    if (error) *error = "damaged PNG: a chunk runs past the end of the file";
    return false;
  }
  PngErrorState est{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &est, PngError, PngWarning);
  if (!png) {
    if (error) *error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    if (error) *error = "out of memory";
    return false;
  }
  PngSource src{static_cast<const std::uint8_t*>(data), size, 0};
  std::vector<png_bytep> rows;
  // Filled here and moved to *out only on success, so a failed decode leaves the caller's image as
  // it was.
  DecodedImage img;
  const DecodeStep step = ReadPng(png, info, &src, &img, &rows, error);
  png_destroy_read_struct(&png, &info, nullptr);
  if (step == DecodeStep::kDamaged && error) *error = std::string("damaged PNG: ") + est.message;
  if (step != DecodeStep::kDone) return false;
  *out = std::move(img);
  return true;
}

bool DecodeJpeg(const void* data, std::size_t size, DecodedImage* out, std::string* error) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!data || size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    if (error) *error = "not a JPEG file";
    return false;
  }
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegSilent;
  DecodedImage img;
  std::vector<std::uint8_t> row;
  bool created = false;
  const DecodeStep step = ReadJpeg(&cinfo, &err, bytes, size, &img, &row, &created, error);
  if (step == DecodeStep::kDamaged && error) *error = std::string("damaged JPEG: ") + err.message;
  if (created) jpeg_destroy_decompress(&cinfo);
  if (step != DecodeStep::kDone) return false;
  *out = std::move(img);
  return true;
}

bool DecodeImage(const void* data, std::size_t size, DecodedImage* out, std::string* error) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (data && size >= 8 && png_sig_cmp(b, 0, 8) == 0) return DecodePng(data, size, out, error);
  if (data && size >= 3 && b[0] == 0xFF && b[1] == 0xD8) return DecodeJpeg(data, size, out, error);
  if (error) *error = "unknown picture format";
  return false;
}

bool EncodePng(int width, int height, const std::vector<std::uint32_t>& argb, std::vector<std::uint8_t>* out) {
  if (!out || width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(png ? &png : nullptr, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 4);
  // With no handlers given, libpng's own error handler jumps here; out may then hold part of a
  // file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      png_byte* o = &row[static_cast<size_t>(x) * 4];
      // PNG wants R, G, B, A in this order whatever the machine's byte order: 0x80FF0010 is stored
      // as FF 00 10 80.
      o[0] = static_cast<png_byte>(p >> 16);
      o[1] = static_cast<png_byte>(p >> 8);
      o[2] = static_cast<png_byte>(p);
      o[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

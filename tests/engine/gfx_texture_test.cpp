// Textures and render targets on the recording backend, and the picture
// decoders with pictures built inside the tests.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/image_decoder.h"
#include "tests/support/engine_fixture.h"

namespace {

// A PNG of the given ARGB pixels, RGBA with 8 bits per channel.
std::vector<std::uint8_t> MakePng(int w, int h, const std::vector<std::uint32_t>& argb,
                                  int color_type = PNG_COLOR_TYPE_RGB_ALPHA) {
  std::vector<std::uint8_t> out;
  // With no error handlers passed, libpng falls back on its own, which does not return after an
  // error. That is why none of the calls below checks a result.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        // libpng hands back the pointer given to png_set_write_fn, here the address of out. The
        // file arrives in several pieces, so each is appended and out must outlive the writing.
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A colour type other than the two RGB ones gets one byte per pixel, which fits 8-bit gray. A
  // type with another pixel size, such as gray with alpha, would need a case here, or libpng would
  // read past the row.
  const int channels = color_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : color_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::vector<std::uint8_t> row(static_cast<size_t>(w) * channels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = argb[static_cast<size_t>(y * w + x)];
      std::uint8_t* d = &row[static_cast<size_t>(x * channels)];
      if (channels == 1) {
        // Gray takes the lowest byte, which is blue in ARGB, with no weighing of the colours:
        // 0xFF102030 becomes 0x30. The expected gray values in PngColourLayoutsDecodeToArgb rest
        // on this.
        d[0] = static_cast<std::uint8_t>(p);
        continue;
      }
      // PNG stores red, green, blue, alpha in that byte order, while the source word has alpha on
      // top: 0x80A0B0C0 is written as A0 B0 C0 80.
      d[0] = static_cast<std::uint8_t>(p >> 16);
      d[1] = static_cast<std::uint8_t>(p >> 8);
      d[2] = static_cast<std::uint8_t>(p);
      if (channels == 4) d[3] = static_cast<std::uint8_t>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Builds a picture of one flat colour by writing the same row h times. A flat colour has no edges
// to blur, so the decoded pixels stay within a few steps of r, g, b despite the lossy format.
std::vector<std::uint8_t> MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer and size 0 make jpeg_mem_dest allocate the memory itself and grow it as needed.
  // The buffer then belongs to the caller.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults are chosen from in_color_space, so that has to be set first. The quality comes
  // afterwards because this call would reset it.
  jpeg_set_defaults(&c);
  // The last argument keeps the quantisation tables within baseline limits, so the frame header
  // carries the baseline marker FF C0 that WithJpegSize searches for.
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[static_cast<size_t>(x * 3)] = r;
    row[static_cast<size_t>(x * 3 + 1)] = g;
    row[static_cast<size_t>(x * 3 + 2)] = b;
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  // mem and size hold their final values only after jpeg_finish_compress has flushed the last
  // bytes, so the copy is made here, ahead of the free below. jpeg_destroy_compress does not
  // release this buffer.
  std::vector<std::uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// The picture with its header claiming another size (the PNG's header
// checksum made to match), its pixel data left as it was.
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  // The 8-byte signature, the 4-byte chunk length and the 4-byte type IHDR put the width at byte
  // 16 and the height at 20, both big-endian: 8193 is written as 00 00 20 01. The input must hold
  // at least those 33 bytes up to the end of IHDR.
  for (int k = 0; k < 4; ++k) {
    png[16 + k] = static_cast<std::uint8_t>(w >> (24 - 8 * k));
    png[20 + k] = static_cast<std::uint8_t>(h >> (24 - 8 * k));
  }
  // A PNG chunk checksum covers the type and the data but not the length: 4 + 13 = 17 bytes from
  // byte 12, stored at byte 29. With a stale checksum the file could fail for that instead of for
  // its size.
  const png_uint_32 crc = static_cast<png_uint_32>(crc32(0, &png[12], 17));
  for (int k = 0; k < 4; ++k) png[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  return png;
}

// Finds the baseline frame header and overwrites its size. After the marker come two length bytes
// and one precision byte, then the height at +5 and the width at +7, each 16 bits big-endian:
// 60000 becomes EA 60. Sizes above 65535 lose their upper bits, and a file without an FF C0 marker
// comes back unchanged.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, unsigned w, unsigned h) {
  // The scan starts behind the two-byte start marker, and the bound on i + 8 keeps the last write
  // inside the file.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return jpeg;
}

// The decoders take what the game can draw: at most 8192 pixels a side and
// 2^24 pixels in all. Larger headers are refused from the header alone; a
// header within the limits goes on to the pixel data (which these files
// lack, so they fail later for another reason, or decode grey).
TEST(ImageDecoderLimits, PicturesLargerThanTheGameCanUseAreRefusedFromTheirHeader) {
  struct Case {
    unsigned w, h;
    bool refused;
  };
  // The pairs sit right at the limits. 8192 x 2048 and 4096 x 4096 are exactly 2^24 = 16777216
  // pixels and pass, while 8192 x 2049 = 16785408 is refused although both sides are allowed. 8193
  // x 1 breaks the side limit alone.
  const Case cases[] = {
      {8193, 1, true},    {1, 8193, true},   {8192, 2049, true}, {4097, 4097, true},
      {10761, 4865, true},  // a 220-byte JPEG of 200 MB
      {8192, 2048, false}, {2048, 8192, false}, {4096, 4096, false}, {1, 8192, false},
  };
  const auto png = MakePng(1, 1, {0xFFFFFFFF});
  const auto jpeg = MakeJpeg(16, 16, 1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    for (const auto& file : {WithPngSize(png, c.w, c.h), WithJpegSize(jpeg, c.w, c.h)}) {
      DecodedImage img;
      std::string why;
      const bool ok = DecodeImage(file.data(), file.size(), &img, &why);
      // The word "refused" in the reason separates a size refusal from a later failure over
      // missing pixel data. A header within the limits may fail too, but not with that word.
      EXPECT_EQ(why.find("refused") != std::string::npos, c.refused) << why;
      if (c.refused) {
        EXPECT_FALSE(ok);
      }
      if (ok) {
        EXPECT_EQ(img.pixels.size(), static_cast<size_t>(c.w) * c.h);
      }
    }
  }
}

// Puts the position into the pixel, so a wrong row step or swapped channels show up: x = 123, y =
// 57 gives 0x967B395A. Pixel 0,0 is 0x0000005A, transparent but with some blue, which a decoder
// that multiplies colour by alpha would lose.
std::vector<std::uint32_t> Gradient(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y * w + x)] = (static_cast<std::uint32_t>((x * 7 + y) & 0xFF) << 24) |
                                           (static_cast<std::uint32_t>(x & 0xFF) << 16) |
                                           (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x5A;
  return px;
}

// Passes the file's bytes through the parameter that otherwise takes a path; the size argument
// goes with them. The result is 0 when the load fails.
HTEXTURE LoadFromMemory(const std::vector<std::uint8_t>& file) {
  return quarn->Texture_Load(reinterpret_cast<const char*>(file.data()), static_cast<std::uint32_t>(file.size()));
}

class GfxTextureTest : public EngineTest {
 protected:
  // Runs the fixture's own teardown and setup around a fresh device, so one test can start the
  // engine several times. Settings made on the old device are lost, so caps must be set after this
  // call and before Initiate.
  void Restart() {
    TearDown();
    device = RecordingDevice();
    SetUp();
  }
};

TEST_F(GfxTextureTest, PngKeepsSourceSizeAndExactPixels) {
  struct Case {
    bool pow2;
    int surface_w, surface_h;
  };
  for (Case c : {Case{false, 300, 200}, Case{true, 512, 256}}) {
    Restart();
    device.caps.pow2_textures = c.pow2;
    Initiate();
    const auto px = Gradient(300, 200);
    HTEXTURE t = LoadFromMemory(MakePng(300, 200, px));
    ASSERT_NE(t, 0u) << quarn->System_GetErrorMessage();
    EXPECT_EQ(quarn->Texture_GetWidth(t, true), 300);
    EXPECT_EQ(quarn->Texture_GetHeight(t, true), 200);
    // With pow2_textures each side grows to the next power of two, 300 to 512 and 200 to 256,
    // while the calls with true above still report the picture's own size.
    EXPECT_EQ(quarn->Texture_GetWidth(t), c.surface_w);
    EXPECT_EQ(quarn->Texture_GetHeight(t), c.surface_h);
    // Rows are the surface width apart; alpha and colour as in the file.
    std::uint32_t* p = quarn->Texture_Lock(t, true);
    ASSERT_NE(p, nullptr);
    // The two indexes differ when the surface is wider than the picture: for x = 123, y = 57 the
    // pixel is at 57 * 512 + 123 = 29307 in the surface but at 17223 in px.
    for (int y : {0, 57, 199})
      for (int x : {0, 123, 299}) EXPECT_EQ(p[y * c.surface_w + x], px[static_cast<size_t>(y * 300 + x)]);
    quarn->Texture_Unlock(t);
  }
}

TEST_F(GfxTextureTest, PngColourLayoutsDecodeToArgb) {
  const std::vector<std::uint32_t> px{0xFF102030, 0xFFA0B0C0, 0xFF000000, 0xFFFFFFFF};
  DecodedImage img;
  std::string why;
  // The file is built twice, once for its data and once for its size; the same input gives the
  // same length. Both temporaries last until the decode has finished.
  ASSERT_TRUE(DecodeImage(MakePng(2, 2, px, PNG_COLOR_TYPE_RGB).data(), MakePng(2, 2, px, PNG_COLOR_TYPE_RGB).size(),
                          &img, &why))
      << why;
  EXPECT_EQ(img.pixels, px);
  const auto gray_file = MakePng(2, 2, px, PNG_COLOR_TYPE_GRAY);
  ASSERT_TRUE(DecodeImage(gray_file.data(), gray_file.size(), &img, &why)) << why;
  // The one gray byte is repeated in red, green and blue, and alpha is filled in as FF because the
  // file has none.
  const std::vector<std::uint32_t> gray{0xFF303030, 0xFFC0C0C0, 0xFF000000, 0xFFFFFFFF};
  EXPECT_EQ(img.pixels, gray);
}

TEST_F(GfxTextureTest, JpegDecodesOpaque) {
  Initiate();
  HTEXTURE t = LoadFromMemory(MakeJpeg(24, 16, 200, 100, 50));
  ASSERT_NE(t, 0u) << quarn->System_GetErrorMessage();
  EXPECT_EQ(quarn->Texture_GetWidth(t, true), 24);
  EXPECT_EQ(quarn->Texture_GetHeight(t, true), 16);
  std::uint32_t* p = quarn->Texture_Lock(t, true);
  ASSERT_NE(p, nullptr);
  // The index uses the picture width as the row step, so it relies on the surface being 24 pixels
  // wide, with no rounding up to a power of two.
  const std::uint32_t c = p[5 * 24 + 7];
  EXPECT_EQ(c >> 24, 0xFFu);
  // JPEG is lossy, so colours are compared with a margin of 3, whereas alpha above must be exactly
  // FF.
  EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 100, 3);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), 50, 3);
  quarn->Texture_Unlock(t);
}

TEST_F(GfxTextureTest, DamagedPicturesAreRefusedWithTheErrorText) {
  Initiate();
  auto png = MakePng(40, 30, Gradient(40, 30));
  auto jpeg = MakeJpeg(32, 32, 1, 2, 3);
  // An IHDR that claims 100000 x 100000 pixels: refused before allocation.
  auto huge = WithPngSize(MakePng(1, 1, {0xFFFFFFFF}), 100000, 100000);
  // A JPEG frame header that claims 60000 x 60000 pixels.
  auto huge_jpeg = WithJpegSize(jpeg, 60000, 60000);
  // A chunk length that claims far more bytes than the file holds.
  auto long_chunk = png;
  // Byte 33 follows the signature (8) and the whole IHDR chunk (25), so it is the top byte of the
  // next chunk's length. 0x60 there claims over 1.6 billion bytes.
  long_chunk[33] = 0x60;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    const char* reason;
  };
  std::vector<Case> cases{
      {"garbage", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "unknown picture format"},
      {"short DDS magic", {'D', 'D'}, "unknown picture format"},
      {"DDS header", {'D', 'D', 'S', ' ', 0, 0, 0, 0}, "unknown picture format"},
      {"truncated PNG", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
       "damaged PNG"},
      {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "damaged PNG"},
      {"huge PNG", huge, "refused"},
      {"chunk past the end", long_chunk, "runs past the end"},
      {"huge JPEG", huge_jpeg, "refused"},
      {"truncated JPEG", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20), "damaged JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log for each case makes sure the reason found below comes from this picture.
    // The error text is the same for each case, and only the log tells them apart.
    log.clear();
    EXPECT_EQ(LoadFromMemory(c.data), 0u);
    EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create texture");
    EXPECT_TRUE(LogHas(c.reason));
  }
  EXPECT_EQ(device.textures.size(), 0u);
  // A missing file gives null too.
  EXPECT_EQ(quarn->Texture_Load("graph\\no_such_picture.png"), 0u);
}

TEST_F(GfxTextureTest, LockSemantics) {
  Initiate();
  HTEXTURE t = quarn->Texture_Create(8, 4);
  ASSERT_NE(t, 0u);
  // A texture made by Texture_Create has no source picture, so its source size is 0 while its
  // surface size is 8 x 4.
  EXPECT_EQ(quarn->Texture_GetWidth(t, true), 0);
  EXPECT_EQ(quarn->Texture_GetHeight(t, true), 0);
  EXPECT_EQ(quarn->Texture_GetWidth(t), 8);
  RecordingDevice::Texture* rt = device.Find(t);
  ASSERT_NE(rt, nullptr);

  // A rectangle: the pointer is its first pixel, rows the surface width apart.
  std::uint32_t* p = quarn->Texture_Lock(t, false, 2, 1, 3, 2);
  ASSERT_EQ(p, rt->pixels.data() + 1 * 8 + 2);
  p[0] = 0xFF112233;
  // One row down and two to the right of the rectangle's corner at 2,1 is pixel 4,2. The step is
  // the surface width 8, not the rectangle width 3, so the write lands at 2 * 8 + 4.
  p[8 + 2] = 0xFF445566;
  quarn->Texture_Unlock(t);
  EXPECT_EQ(rt->uploads, 1);
  EXPECT_EQ(rt->pixels[1 * 8 + 2], 0xFF112233u);
  EXPECT_EQ(rt->pixels[2 * 8 + 4], 0xFF445566u);

  // Read-only: nothing is uploaded.
  ASSERT_NE(quarn->Texture_Lock(t, true), nullptr);
  quarn->Texture_Unlock(t);
  EXPECT_EQ(rt->uploads, 1);

  // Width 0: the whole surface whatever left and top say.
  EXPECT_EQ(quarn->Texture_Lock(t, true, 5, 3, 0, 2), rt->pixels.data());
  quarn->Texture_Unlock(t);

  // Outside the surface: refused with the error text.
  EXPECT_EQ(quarn->Texture_Lock(t, true, 6, 0, 4, 1), nullptr);
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't lock texture");

  // A 16-bit surface cannot be locked, and that is not an error.
  std::uint32_t t16 = device.CreateTexture(8, 8, PixelFormat::R5G6B5, false, false);
  // This failure is deliberate: it replaces the earlier "Can't lock texture" text. Without it, the
  // check below could not tell whether the 16-bit lock had set an error of its own.
  EXPECT_EQ(quarn->Texture_Create(0, 0), 0u);
  EXPECT_EQ(quarn->Texture_Lock(t16, true), nullptr);
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create texture");  // still the earlier error
  EXPECT_EQ(quarn->Texture_Lock(0, true), nullptr);

  // Freeing: null does nothing; a loaded texture leaves the list.
  quarn->Texture_Free(0);
  HTEXTURE loaded = LoadFromMemory(MakePng(3, 3, Gradient(3, 3)));
  ASSERT_NE(loaded, 0u);
  EXPECT_EQ(quarn->Texture_GetWidth(loaded, true), 3);
  quarn->Texture_Free(loaded);
  // The freed handle is no longer known, so its source width reads as 0 instead of 3.
  EXPECT_EQ(quarn->Texture_GetWidth(loaded, true), 0);
  EXPECT_EQ(device.Find(loaded), nullptr);
}

TEST_F(GfxTextureTest, RenderTargets) {
  device.caps.pow2_textures = true;
  Initiate();
  HTARGET t = quarn->Target_Create(100, 60, true);
  ASSERT_NE(t, 0u);
  HTEXTURE tex = quarn->Target_GetTexture(t);
  EXPECT_EQ(quarn->Texture_GetWidth(tex), 128);
  EXPECT_EQ(quarn->Texture_GetHeight(tex), 64);
  ASSERT_EQ(device.depth_surfaces.size(), 1u);
  // The depth surface has the rounded size of the texture, 128 x 64, not the 100 x 60 asked for.
  EXPECT_EQ(device.depth_surfaces.begin()->second, (PixelRect{0, 0, 128, 64}));
  // Target textures cannot be locked.
  EXPECT_EQ(quarn->Texture_Lock(tex, true), nullptr);
  EXPECT_EQ(quarn->Target_GetTexture(0), 0u);

  device.fail_depth = true;
  const size_t before = device.textures.size();
  EXPECT_EQ(quarn->Target_Create(16, 16, true), 0u);
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create render target depth buffer");
  // The texture count is unchanged, so a target whose depth buffer fails leaves no texture behind.
  EXPECT_EQ(device.textures.size(), before);
  device.fail_textures = true;
  // fail_depth is still set, so no depth buffer is asked for here and the failure can come from
  // the texture alone.
  EXPECT_EQ(quarn->Target_Create(16, 16, false), 0u);
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create render target texture: 8876017c");

  quarn->Target_Free(12345);  // not a target: ignored
  quarn->Target_Free(t);
  EXPECT_EQ(quarn->Target_GetTexture(t), 0u);
  // Freeing the target also releases its texture and its depth surface; the caller does not free
  // tex separately.
  EXPECT_EQ(device.Find(tex), nullptr);
  EXPECT_TRUE(device.depth_surfaces.empty());
}

TEST_F(GfxTextureTest, FinishFreesEveryTexture) {
  Initiate();
  ASSERT_NE(LoadFromMemory(MakePng(4, 4, Gradient(4, 4))), 0u);
  ASSERT_NE(quarn->Target_Create(8, 8, true), 0u);
  // Neither the texture nor the target was freed by the test, so the empty lists below show that
  // finishing releases both kinds, depth surface included.
  quarn->System_Finish();
  EXPECT_TRUE(device.textures.empty());
  EXPECT_TRUE(device.depth_surfaces.empty());
  EXPECT_FALSE(device.Exists());
}

TEST_F(GfxTextureTest, SnapshotWritesTheBackBufferAsBmp) {
  Initiate();
  device.back_buffer_fill = 0xFF336699;
  const std::string path = testing::TempDir() + "gfx_snapshot_test.bmp";
  // A file left by an earlier run would make the checks pass without a snapshot, so it goes first.
  std::remove(path.c_str());
  quarn->System_Snapshot(path.c_str());
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f.good());
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // 54 header bytes, then 3 bytes per pixel. A row is 1024 * 3 = 3072 bytes, already a multiple of
  // 4, so BMP row padding adds nothing.
  ASSERT_EQ(b.size(), 54u + 1024u * 3u * 768u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // BMP numbers are little-endian. The low two bytes are enough for these sizes: 1024 is stored as
  // 00 04.
  EXPECT_EQ(b[18] | (b[19] << 8), 1024);
  EXPECT_EQ(b[22] | (b[23] << 8), 768);
  EXPECT_EQ(b[28], 24);
  EXPECT_EQ(b[54], 0x99);  // blue, green, red
  EXPECT_EQ(b[55], 0x66);
  EXPECT_EQ(b[56], 0x33);
  std::remove(path.c_str());

  // Without a name: the first free "shot%03d.bmp" in the program folder.
  const std::string first = std::string(quarn->Resource_MakePath("shot000.bmp"));
  const std::string second = std::string(quarn->Resource_MakePath("shot001.bmp"));
  // Both names must be free beforehand. The first snapshot then takes shot000.bmp, and the second
  // finds it taken and moves on to shot001.bmp.
  std::remove(first.c_str());
  std::remove(second.c_str());
  quarn->System_Snapshot();
  quarn->System_Snapshot();
  EXPECT_TRUE(std::ifstream(first).good());
  EXPECT_TRUE(std::ifstream(second).good());
  std::remove(first.c_str());
  std::remove(second.c_str());
}

}  // namespace

// The test double itself: files come back byte-exact and are counted, and
// textures report surface and source sizes separately.
#include "tests/support/fake_quarn.h"

#include <gtest/gtest.h>

// Loads one file and one picture through the global quarn while a FakeQuarnScope is alive, then
// frees them and checks that the fake's live counts drop back to zero.
TEST(FakeQuarn, ServesFilesAndCountsBlocks) {
  FakeQuarnScope fq;
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "x".
  fq->AddFile("a\\b.txt", std::string("x\0y", 3));
  std::uint32_t size = 0;
  void* p = quarn->Resource_Load("a\\b.txt", &size);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::memcmp(p, "x\0y", 3), 0);
  EXPECT_EQ(fq->live_blocks, 1);
  quarn->Resource_Free(p);
  EXPECT_EQ(fq->live_blocks, 0);
  EXPECT_EQ(quarn->Resource_Load("A\\B.TXT", &size), nullptr);
}

TEST(FakeQuarn, TextureSizes) {
  FakeQuarnScope fq;
  fq->AddTexture("p.png", 100, 50, 128, 64);
  HTEXTURE t = quarn->Texture_Load("p.png", 0, false);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(quarn->Texture_GetWidth(t, false), 128);
  // True asks for the source picture's size, false for the surface it sits on.
  EXPECT_EQ(quarn->Texture_GetWidth(t, true), 100);
  EXPECT_EQ(quarn->Texture_GetHeight(t, true), 50);
  EXPECT_EQ(quarn->Texture_Load("missing.png", 0, false), 0u);
  EXPECT_EQ(fq->LiveTextures(), 1);
  quarn->Texture_Free(t);
  EXPECT_EQ(fq->LiveTextures(), 0);
}

// One scene drawn by the real OpenGL backend (SDL's offscreen driver): the
// mesh must land where the game space says, not mirrored, flipped or shifted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/quarn.h"
#include "framework/effects/scene2d.h"
#include "framework/texture.h"
#include "tests/framework/scene_writer.h"
#include "tests/support/sdl_engine_fixture.h"

namespace {

class OneTexture : public CScene::CTextureManager {
 public:
  explicit OneTexture(CTexture* t) : texture_(t) {}
  CTexture* LoadTexture(const std::string&, int) override { return texture_; }
  void ReleaseTexture(CTexture*) override {}

 private:
  CTexture* texture_;
};

using SceneGlTest = SdlEngineTest;

TEST_F(SceneGlTest, ASquareDrawsAroundItsGamePosition) {
  const HTEXTURE white = quarn->Texture_Create(16, 16);
  ASSERT_NE(white, 0u);
  std::uint32_t* px = quarn->Texture_Lock(white, false);
  ASSERT_NE(px, nullptr);
  const int pitch = quarn->Texture_GetWidth(white, false);
  for (int i = 0; i < pitch * quarn->Texture_GetHeight(white, false); ++i) px[i] = 0xFFFFFFFF;
  quarn->Texture_Unlock(white);
  CTexture region(white);

  // A 20 x 20 square, moved 30 scene units right and 40 up by its node.
  ScnWriter w;
  w.meshes = {ScnWriter::Square(10)};
  w.nodes = {{{ScnWriter::Translation(30, 0, 40)}, 0}};
  const auto bytes = w.Bytes();
  std::vector<std::uint32_t> shot;
  int width = 0, height = 0;
  {
    CScene2D scene;
    scene.textureManager = std::make_unique<OneTexture>(&region);
    ASSERT_TRUE(scene.Read(bytes.data(), bytes.size(), 2));
    IGraphicsDevice* dev = nullptr;
    ASSERT_TRUE(quarn->Gfx_LendDevice(&dev, nullptr));
    ASSERT_EQ(scene.CreateDeviceObjects(dev), 0);
    quarn->Gfx_RestoreDeviceState();

    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(0xFF000000);
    scene.Render(0, 1.0, 300, 200, 0, false, 1);
    ASSERT_TRUE(services.graphics->ReadBackBuffer(&shot, &width, &height));
    quarn->Gfx_EndScene();
  }
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);
  auto lit = [&](int x, int y) { return (shot[static_cast<size_t>(y) * width + x] & 0xFFFFFF) > 0x808080; };
  // Centre (330, 160): scene X adds to x, scene Z goes up the screen.
  int inside = 0;
  for (int y = 152; y < 168; ++y)
    for (int x = 322; x < 338; ++x) inside += lit(x, y);
  EXPECT_EQ(inside, 16 * 16);
  struct Probe { int x, y; } outside[] = {{316, 160}, {344, 160}, {330, 146}, {330, 174}, {330, 240}, {270, 160}};
  for (const auto& p : outside) EXPECT_FALSE(lit(p.x, p.y)) << p.x << "," << p.y;
  int total = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) total += lit(x, y);
  EXPECT_GE(total, 18 * 18);
  EXPECT_LE(total, 22 * 22);
  quarn->Texture_Free(white);
}

}  // namespace

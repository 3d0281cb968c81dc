// The resource cache: textures in any case, retried failures, raw files, texture packs, releases, the font list.
#include "framework/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/fake_quarn.h"

namespace {

// A glyph file whose record i is (x, y, w, h) = (i * 4, 0, 3, 5).
std::string SmallGlyphFile() {
  // 256 records of 8 bytes, each field a 16-bit number with its low byte first. Record 255 has x =
  // 1020 = 0x3FC, stored as FC 03; with w = 3 it ends at 1023, inside the 1024-wide picture the
  // font tests register.
  std::string g(2048, '\0');
  for (int i = 0; i < 256; ++i) {
    const int v[4] = {i * 4, 0, 3, 5};
    for (int k = 0; k < 4; ++k) {
      g[i * 8 + k * 2] = static_cast<char>(v[k] & 0xFF);
      g[i * 8 + k * 2 + 1] = static_cast<char>(v[k] >> 8);
    }
  }
  return g;
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  // Must stay declared before rm: members are destroyed in reverse order, so the manager can still
  // free its textures and blocks through the fake.
  FakeQuarnScope fq;
  // Held by pointer so that a test can destroy the manager early and then read the fake's counts.
  std::unique_ptr<CResourceManager> rm = std::make_unique<CResourceManager>();
  // Counts load requests for exactly this spelling. Failed requests count too: one miss followed
  // by one hit gives 2.
  int Loads(const std::string& name) {
    int n = 0;
    for (const auto& f : fq->loaded_files) n += f == name;
    return n;
  }
};

TEST_F(ResourceManagerTest, TexturesMatchIgnoringCaseAndLoadOnce) {
  fq->AddTexture("graph\\Ok.png", 30, 20, 32, 32);
  CTexture* a = rm->GetTexture("graph\\Ok.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(rm->GetTexture("GRAPH\\ok.PNG"), a);
  EXPECT_EQ(fq->textures.size(), 1u);  // one engine load
  EXPECT_EQ(a->w, 30);
  EXPECT_EQ(a->h, 20);
  // The right and bottom edges are source size over surface size, 30 / 32 = 0.9375 and 20 / 32 =
  // 0.625, so the surface's padding is left out.
  EXPECT_FLOAT_EQ(a->u1, 30.0f / 32.0f);
  EXPECT_FLOAT_EQ(a->v1, 20.0f / 32.0f);
}

TEST_F(ResourceManagerTest, FailedLoadsAreTriedAgain) {
  // Neither miss may be remembered, or the same names would stay null once the files are
  // registered below.
  EXPECT_EQ(rm->GetTexture("graph\\late.png"), nullptr);
  EXPECT_EQ(rm->GetBytes("music\\late.ogg"), nullptr);
  fq->AddTexture("graph\\late.png", 8, 8);
  fq->AddFile("music\\late.ogg", "OggS");
  EXPECT_NE(rm->GetTexture("graph\\late.png"), nullptr);
  const RawFile* raw = rm->GetBytes("music\\late.ogg");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(Loads("music\\late.ogg"), 2);
  EXPECT_EQ(raw->size, 4u);
  EXPECT_EQ(std::memcmp(raw->data, "OggS", 4), 0);
}

TEST_F(ResourceManagerTest, RawFilesFindOnlyAndLifetime) {
  fq->AddFile("music\\a.ogg", "abc");
  // With true, GetBytes only looks in the cache: an existing file that was not loaded yet gives
  // null, and the engine is not asked for it.
  EXPECT_EQ(rm->GetBytes("music\\a.ogg", true), nullptr);
  EXPECT_EQ(Loads("music\\a.ogg"), 0);
  const RawFile* raw = rm->GetBytes("music\\a.ogg");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(rm->GetBytes("MUSIC\\A.OGG", true), raw);
  EXPECT_EQ(rm->GetBytes("music\\a.ogg"), raw);
  EXPECT_EQ(Loads("music\\a.ogg"), 1);
  EXPECT_EQ(fq->live_blocks, 1);  // kept, not copied
  // The manager owns the raw blocks, so raw must not be used after this.
  rm.reset();
  EXPECT_EQ(fq->live_blocks, 0);
}

TEST_F(ResourceManagerTest, LoadTextNeedsNoManager) {
  rm.reset();
  fq->AddFile("a.xml", "<a/>");
  fq->AddFile("nul.txt", std::string("ab\0cd", 5));
  // Static, so it works with the manager gone. The caller owns the returned text and releases it
  // with std::free; the engine's own block is already given back, as the final live_blocks check
  // shows.
  char* t = CResourceManager::LoadText("a.xml");
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "<a/>");
  std::free(t);
  t = CResourceManager::LoadText("nul.txt");
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "ab");  // a zero byte ends the text
  // All five bytes are copied and the terminator follows them, even though string functions stop
  // at index 2.
  EXPECT_EQ(t[5], '\0');
  std::free(t);
  EXPECT_EQ(CResourceManager::LoadText("missing.xml"), nullptr);
  EXPECT_EQ(fq->live_blocks, 0);
}

TEST_F(ResourceManagerTest, TexturePackRegionsTakeUvFromTheSurface) {
  fq->AddTexture("graph\\pack.png", 200, 100, 256, 128);
  fq->AddFile("graph\\pack.xml",
              "<texpack file=\"graph\\pack.png\">"
              "<texture name=\"graph\\a.png\" x=\"0\" y=\"0\" w=\"64\" h=\"32\"/>"
              "<comment name=\"skipped\"/>"
              "<texture name=\"graph\\b.png\" x=\"64\" y=\"32\" w=\"128\" h=\"64\"/>"
              "<texture name=\"graph\\c.png\" x=\"1\" y=\"1\" w=\"2\"/>"
              "<texture name=\"graph\\d.png\" x=\"oops\" y=\"1\" w=\"2\" h=\"2\"/>"
              "<texture name=\"graph\\e.png\" x=\"4\" y=\"4\" w=\"4\" h=\"4\"/>"
              "</texpack>");
  EXPECT_FALSE(rm->LoadTexPack("graph\\pack.xml"));  // incomplete entries, complete ones kept
  EXPECT_EQ(fq->textures.size(), 1u);
  CTexture* whole = rm->GetTexture("graph\\pack.png");
  CTexture* b = rm->GetTexture("GRAPH\\B.PNG");
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(b, nullptr);
  // Entry "e" stands after the two bad ones, so this shows that a bad region is skipped and
  // reading goes on, whereas LoadFonts stops at its first bad entry.
  ASSERT_NE(rm->GetTexture("graph\\e.png"), nullptr);
  EXPECT_EQ(fq->textures.size(), 1u);  // every region came from the pack
  // x = -1 marks the entry for the whole picture; a region carries its real offset and packRegion
  // 1.
  EXPECT_EQ(whole->x, -1);
  EXPECT_EQ(whole->w, 200);
  EXPECT_FLOAT_EQ(whole->u1, 200.0f / 256.0f);
  EXPECT_EQ(b->tex, whole->tex);
  EXPECT_EQ(b->packRegion, 1);
  EXPECT_EQ(b->x, 64);
  EXPECT_EQ(b->w, 128);
  EXPECT_EQ(b->h, 64);
  // u runs from 64 / 256 to (64 + 128) / 256 and v from 32 / 128 to (32 + 64) / 128. Dividing by
  // the 200-wide source instead would give u from 0.32 to 0.96.
  EXPECT_FLOAT_EQ(b->u0, 0.25f);
  EXPECT_FLOAT_EQ(b->v0, 0.25f);
  EXPECT_FLOAT_EQ(b->u1, 0.75f);
  EXPECT_FLOAT_EQ(b->v1, 0.75f);
  EXPECT_EQ(rm->GetTexture("graph\\c.png"), nullptr);  // incomplete: not cached, tried on disk
  EXPECT_EQ(rm->GetTexture("graph\\d.png"), nullptr);

  // In order: no file attribute, a wrong root element, a picture that does not exist, and XML cut
  // off in the middle.
  struct Bad { const char* xml; } bad[] = {{"<texpack/>"}, {"<other file=\"graph\\pack.png\"/>"},
                                           {"<texpack file=\"graph\\none.png\"/>"}, {"<texpack file="}};
  for (const auto& c : bad) {
    fq->AddFile("bad.xml", c.xml);
    EXPECT_FALSE(rm->LoadTexPack("bad.xml")) << c.xml;
  }
  EXPECT_FALSE(rm->LoadTexPack("missing.xml"));
  EXPECT_EQ(fq->textures.size(), 1u);
}

TEST_F(ResourceManagerTest, ReleasesRemoveEntriesAndSparePackPictures) {
  fq->AddTexture("graph\\one.png", 8, 8);
  CTexture* one = rm->GetTexture("graph\\one.png");
  ASSERT_NE(one, nullptr);
  // The handle is copied out first, because the entry must not be read once it has been released.
  HTEXTURE oneTex = one->tex;
  rm->ReleaseTexture(one);
  EXPECT_TRUE(fq->textures[oneTex].freed);
  EXPECT_NE(rm->GetTexture("graph\\one.png"), nullptr);  // loaded anew
  // The fake keeps freed textures in its list, so the reload makes a second record beside the
  // freed one.
  EXPECT_EQ(fq->textures.size(), 2u);

  fq->AddTexture("graph\\pack.png", 64, 64);
  fq->AddFile("graph\\pack.xml",
              "<texpack file=\"graph\\pack.png\">"
              "<texture name=\"a\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>"
              "<texture name=\"b\" x=\"8\" y=\"0\" w=\"8\" h=\"8\"/></texpack>");
  ASSERT_TRUE(rm->LoadTexPack("graph\\pack.xml"));
  CTexture* a = rm->GetTexture("a");
  CTexture* b = rm->GetTexture("b");
  HTEXTURE packTex = a->tex;
  rm->ReleaseTexture(a);  // a region never frees the pack's picture
  EXPECT_FALSE(fq->textures[packTex].freed);
  EXPECT_EQ(rm->GetTexture("b"), b);
  rm->ReleaseTexture(rm->GetTexture("graph\\pack.png"));  // region b still draws from it
  EXPECT_FALSE(fq->textures[packTex].freed);
  // Drawing through b after the picture's own entry was released shows that the region does not
  // depend on that entry.
  b->Render(0, 0);
  EXPECT_EQ(fq->quads.size(), 1u);
  rm->ReleaseTexture(b);  // the last user gone
  EXPECT_TRUE(fq->textures[packTex].freed);

  CTexture stranger(5);
  rm->ReleaseTexture(&stranger);  // not cached: nothing happens
  rm->ReleaseTexture(nullptr);
  rm->ReleaseScene(nullptr);
  // Only the reloaded one.png is still live here, and the destructor has to free it.
  rm.reset();
  EXPECT_EQ(fq->LiveTextures(), 0);
}

TEST_F(ResourceManagerTest, DestructorFreesEveryPictureOnce) {
  fq->AddTexture("graph\\x.png", 8, 8);
  fq->AddTexture("graph\\pack.png", 64, 64);
  fq->AddFile("graph\\pack.xml",
              "<texpack file=\"graph\\pack.png\"><texture name=\"a\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/></texpack>");
  ASSERT_TRUE(rm->LoadTexPack("graph\\pack.xml"));
  ASSERT_NE(rm->GetTexture("graph\\x.png"), nullptr);
  rm->ReleaseTexture(rm->GetTexture("graph\\pack.png"));  // kept for region "a"
  EXPECT_EQ(fq->LiveTextures(), 2);
  // The pack's surface must go too, although its own entry was released earlier and only region
  // "a" kept it alive.
  rm.reset();
  EXPECT_EQ(fq->LiveTextures(), 0);
}

// Supplies one glyph file and its picture; the tests write their own fonts\fonts.xml, which
// LoadFonts reads without being given a path. The list names "a.png" and "a.fnt" without a folder,
// and they are found under fonts\.
class FontListTest : public ResourceManagerTest {
 protected:
  void SetUp() override {
    fq->AddFile("fonts\\a.fnt", SmallGlyphFile());
    fq->AddTexture("fonts\\a.png", 1024, 8);
  }
};

TEST_F(FontListTest, ReadsFontsWithTheirOptionsAndStopsAtABadEntry) {
  fq->AddFile("fonts\\fonts.xml",
              "<font name=\"Main\" tex=\"a.png\" fnt=\"a.fnt\" marginw=\"2\" marginh=\"3\" spacew=\"7\"/>"
              "<other/>"
              "<font name=\"wide\" tex=\"a.png\" fnt=\"a.fnt\" scalew=\"1.5\" marginw=\"x\"/>"
              "<font name=\"broken\" tex=\"a.png\"/>"
              "<font name=\"after\" tex=\"a.png\" fnt=\"a.fnt\"/>");
  // "broken" has no fnt attribute, so loading ends there with false. The fonts read before it stay
  // usable, and "after" is never reached.
  EXPECT_FALSE(rm->LoadFonts());
  CBitmapFont* main = rm->FindFont("Main");
  CBitmapFont* wide = rm->FindFont("wide");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(rm->FindFont("main"), nullptr);  // font names are exact
  EXPECT_EQ(rm->FindFont("after"), nullptr);
  EXPECT_EQ(main->letterSpacing, 2);
  EXPECT_EQ(main->lineSpacing, 3);
  EXPECT_EQ(main->spaceWidth, 7u);
  EXPECT_EQ(main->scaleX, 1.0);
  EXPECT_EQ(wide->letterSpacing, -1);  // malformed: default kept
  EXPECT_EQ(wide->spaceWidth, 12u);
  EXPECT_EQ(wide->scaleX, 1.5);
  // Taken from the glyph records, which all have h = 5.
  EXPECT_EQ(main->maxGlyphHeight, 5u);
}

TEST_F(FontListTest, FailuresAndEmptyLists) {
  EXPECT_FALSE(rm->LoadFonts());  // no file
  struct Case { const char* xml; bool ok; const char* found; } cases[] = {
      {"<?xml version=\"1.0\"?><!-- none yet -->", true, nullptr},  // no element: nothing to read
      {"<font name=\"x\" tex=\"a.png\" fnt=\"a.fnt\"", false, nullptr},
      {"<font name=\"p\" tex=\"missing.png\" fnt=\"a.fnt\"/>", false, nullptr},
      {"<font name=\"q\" tex=\"a.png\" fnt=\"missing.fnt\"/>", false, nullptr},
      {"<font name=\"ok\" tex=\"a.png\" fnt=\"a.fnt\"/>", true, "ok"},
  };
  for (const auto& c : cases) {
    // The same manager reads each list in turn, so a failure must not spoil a later load: "ok"
    // still succeeds after three bad lists.
    fq->files["fonts\\fonts.xml"] = c.xml;
    EXPECT_EQ(rm->LoadFonts(), c.ok) << c.xml;
    if (c.found) {
      EXPECT_NE(rm->FindFont(c.found), nullptr);
    }
  }
  EXPECT_EQ(rm->FindFont("p"), nullptr);
  // The picture of the font that failed on its glyph file was not kept.
  rm.reset();
  EXPECT_EQ(fq->LiveTextures(), 0);
  // Glyph file blocks must be given back on the failing paths as well as on the successful one.
  EXPECT_EQ(fq->live_blocks, 0);
}

TEST_F(FontListTest, ScalesFollowTheScreenAndKeepTheFontsOwnFactor) {
  fq->ints[QUARN_SCREENWIDTH] = 1280;
  fq->ints[QUARN_SCREENHEIGHT] = 960;
  fq->AddFile("fonts\\fonts.xml",
              "<font name=\"n\" tex=\"a.png\" fnt=\"a.fnt\"/><font name=\"w\" tex=\"a.png\" fnt=\"a.fnt\" scalew=\"2\"/>");
  ASSERT_TRUE(rm->LoadFonts());
  // The scale is screen size over 1024 x 768: 1280 / 1024 = 960 / 768 = 1.25. Font "w" multiplies
  // that by its own scalew, 2 * 1.25 = 2.5, on the x axis only.
  EXPECT_DOUBLE_EQ(rm->FindFont("n")->scaleX, 1.25);
  EXPECT_DOUBLE_EQ(rm->FindFont("n")->scaleY, 1.25);
  EXPECT_DOUBLE_EQ(rm->FindFont("w")->scaleX, 2.5);
  fq->ints[QUARN_SCREENWIDTH] = 1024;
  fq->ints[QUARN_SCREENHEIGHT] = 768;
  // Scales are worked out afresh from the screen size and the font's own factor. Setting scaleX to
  // the bare screen ratio would turn the 2.0 expected for "w" into 1.0.
  rm->UpdateFontScales();
  EXPECT_DOUBLE_EQ(rm->FindFont("n")->scaleX, 1.0);
  EXPECT_DOUBLE_EQ(rm->FindFont("w")->scaleX, 2.0);  // not lost on the first change
  EXPECT_DOUBLE_EQ(rm->FindFont("w")->scaleY, 1.0);
  fq->ints[QUARN_SCREENWIDTH] = 2048;
  rm->UpdateFontScales();
  // Twice the base width times the font's own 2 gives 4; the height is still 768.
  EXPECT_DOUBLE_EQ(rm->FindFont("w")->scaleX, 4.0);
}

}  // namespace

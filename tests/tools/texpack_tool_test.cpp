// The texture-pack tool on a small data set built here: which pictures go
// into packs, that every packed picture comes back pixel for pixel with its
// edges repeated round it, that pictures overflow into further packs, and
// that the preload list names the packs first.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/image_decoder.h"
#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"

namespace fs = std::filesystem;

namespace {

// Pixels are stored row by row, one 32-bit value each, w * h in all, so pixel (x, y) is px[y * w +
// x].
struct Picture {
  int w, h;
  std::vector<std::uint32_t> px;
};

Picture Noise(int w, int h, std::uint32_t seed) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h)};
  for (std::uint32_t& v : p.px) {
    // A fixed recurrence that wraps at 32 bits: the same seed gives the same picture in each run,
    // and different seeds make mixed-up pictures show. Seed 1 starts with 1103515245 + 12345 =
    // 1103527590.
    seed = seed * 1103515245u + 12345u;
    v = seed;  // every alpha, from clear to opaque
  }
  return p;
}

// The assertion needs a void function and leaves only this one; the test that called it goes on,
// with the failure recorded.
void Save(const fs::path& path, const Picture& p) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodePng(p.w, p.h, p.px, &bytes));
  fs::create_directories(path.parent_path());
  WriteFile(path.string(), std::string(bytes.begin(), bytes.end()));
}

// Returns a value, so a failed decode is recorded with an expectation and the caller still gets a
// Picture.
Picture Load(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  DecodedImage img;
  std::string why;
  EXPECT_TRUE(DecodePng(bytes.data(), bytes.size(), &img, &why)) << path << ": " << why;
  return Picture{img.width, img.height, img.pixels};
}

int RunPacker(const fs::path& src, const fs::path& out, const std::string& extra, std::string* err) {
  const fs::path log = out / "stderr.txt";
  // The shell opens the log inside this folder before the tool starts, so the folder must exist by
  // then.
  fs::create_directories(out);
  // extra is left unquoted so that it can hold several arguments, such as "--pack-side 64".
  const std::string cmd = "'" + BuiltTool("texpack", "quarn_texpack") + "' '" + src.string() + "' '" + out.string() +
                          "' " + extra + " >/dev/null 2>'" + log.string() + "'";
  const int status = std::system(cmd.c_str());
  *err = ReadFile(log);
  // An end without a normal exit, by a signal for instance, gives -1, which none of the expected
  // codes equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds a small data set for each test. The map holds exactly the pictures that should be packed;
// those written without an entry in it must stay out, and CheckPacks fails on a packed name it
// cannot find there.
class TexpackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    src = ScratchFolder("texpack-src");
    out = ScratchFolder("texpack-out");
    pictures["graph/m3/a.png"] = Noise(3, 2, 1);
    pictures["graph/m3/items/b.png"] = Noise(40, 30, 2);
    pictures["graph/m3/items/c.png"] = Noise(30, 40, 3);
    pictures["particles/spark.png"] = Noise(8, 8, 4);
    for (const auto& [name, p] : pictures) Save(src / name, p);
    Save(src / "graph/menu/back.png", Noise(16, 16, 5));   // not a board picture
    Save(src / "graph/m3/huge.png", Noise(600, 4, 6));     // too large to pack
    // Starts like a PNG but cannot be decoded; the packer must report it and carry on.
    WriteFile((src / "graph/m3/broken.png").string(), "\x89PNG but not really");
    WriteFile((src / "reslist.xml").string(),
              "<total val=\"4\"/>\n<texture file=\"graph\\menu\\back.png\" val=\"3\"/>\n<sound file=\"a.ogg\"/>\n");
  }
  void TearDown() override {
    fs::remove_all(src);
    fs::remove_all(out);
  }

  // Every region of every pack, checked against its source picture; returns
  // the packed names with the pack each went to.
  std::map<std::string, int> CheckPacks(int border) {
    std::map<std::string, int> where;
    // Packs are numbered from 0 without gaps, so the first number without an .xml ends the search.
    for (int n = 0;; ++n) {
      const fs::path xml = out / ("graph/packs/board_" + std::to_string(n) + ".xml");
      if (!fs::exists(xml)) break;
      TiXmlDocument doc;
      doc.Parse(ReadFile(xml).c_str());
      const TiXmlElement* pack = doc.FirstChildElement("texpack");
      EXPECT_NE(pack, nullptr);
      if (!pack) break;
      EXPECT_STREQ(pack->Attribute("file"), ("graph\\packs\\board_" + std::to_string(n) + ".png").c_str());
      const Picture atlas = Load(out / ("graph/packs/board_" + std::to_string(n) + ".png"));
      for (const TiXmlElement* t = pack->FirstChildElement("texture"); t; t = t->NextSiblingElement("texture")) {
        std::string name = t->Attribute("name");
        for (char& c : name)
          if (c == '\\') c = '/';
        where[name] = n;
        const auto it = pictures.find(name);
        EXPECT_NE(it, pictures.end()) << name;
        if (it == pictures.end()) continue;
        const Picture& p = it->second;
        // The starting values are no real size, so a missing w or h fails the comparisons below.
        int x = -1, y = -1, w = 0, h = 0;
        t->QueryIntAttribute("x", &x);
        t->QueryIntAttribute("y", &y);
        t->QueryIntAttribute("w", &w);
        t->QueryIntAttribute("h", &h);
        EXPECT_EQ(w, p.w) << name;
        EXPECT_EQ(h, p.h) << name;
        int wrong = 0;
        // The range takes in the border: with border 2, a 3 by 2 picture has 7 * 6 = 42 pixels
        // compared.
        for (int dy = -border; dy < p.h + border; ++dy)
          for (int dx = -border; dx < p.w + border; ++dx) {
            // Clamping maps a border position to the nearest edge pixel: for width 3, dx = -2
            // reads column 0 and dx = 4 reads column 2.
            const int sx = std::clamp(dx, 0, p.w - 1), sy = std::clamp(dy, 0, p.h - 1);
            // Differences are counted, so a bad picture gives one failure instead of one per
            // pixel.
            wrong += atlas.px[static_cast<size_t>(y + dy) * atlas.w + (x + dx)] != p.px[static_cast<size_t>(sy) * p.w + sx];
          }
        EXPECT_EQ(wrong, 0) << name;
      }
    }
    return where;
  }

  fs::path src, out;
  std::map<std::string, Picture> pictures;
};

TEST_F(TexpackTool, PacksTheBoardPicturesAndListsThePacksFirst) {
  std::string err;
  ASSERT_EQ(RunPacker(src, out, "", &err), 0) << err;
  // The exit code is 0 although a picture could not be read; the tool names it on stderr.
  EXPECT_NE(err.find("graph/m3/broken.png"), std::string::npos) << err;
  const std::map<std::string, int> where = CheckPacks(2);
  // The equal size rules out extra names, and the loop below rules out missing ones.
  EXPECT_EQ(where.size(), pictures.size());  // not the menu's, the huge or the broken one
  for (const auto& [name, p] : pictures) EXPECT_EQ(where.count(name), 1u) << name;

  TiXmlDocument list;
  list.Parse(ReadFile(out / "reslist.xml").c_str());
  const TiXmlElement* e = list.FirstChildElement();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ValueStr(), "total");
  // The source list says 4, and the one pack entry adds 1.
  EXPECT_STREQ(e->Attribute("val"), "5");
  e = e->NextSiblingElement();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ValueStr(), "texpack");
  EXPECT_STREQ(e->Attribute("subdef"), "graph\\packs\\board_0.xml");
  e = e->NextSiblingElement();
  ASSERT_NE(e, nullptr);
  // The old entries follow the pack entry with their values unchanged.
  EXPECT_STREQ(e->Attribute("file"), "graph\\menu\\back.png");
  EXPECT_STREQ(e->Attribute("val"), "3");
  ASSERT_NE(e->NextSiblingElement("sound"), nullptr);
}

TEST_F(TexpackTool, PicturesThatDoNotFitGoToTheNextPack) {
  std::string err;
  // The 40 by 30 and 30 by 40 pictures cannot share a 64-pixel side: next to or above each other
  // they need 70, even without borders.
  ASSERT_EQ(RunPacker(src, out, "--pack-side 64", &err), 0) << err;
  const std::map<std::string, int> where = CheckPacks(2);
  EXPECT_EQ(where.size(), pictures.size());
  int packs = 0;
  // Packs count from 0, so the highest number plus one is how many were used.
  for (const auto& [name, n] : where) packs = std::max(packs, n + 1);
  EXPECT_GE(packs, 2);
  TiXmlDocument list;
  list.Parse(ReadFile(out / "reslist.xml").c_str());
  int listed = 0;
  for (const TiXmlElement* e = list.FirstChildElement("texpack"); e; e = e->NextSiblingElement("texpack")) ++listed;
  EXPECT_EQ(listed, packs);
  // Each pack adds one to the source list's total of 4.
  EXPECT_STREQ(list.FirstChildElement("total")->Attribute("val"), std::to_string(4 + packs).c_str());
}

TEST_F(TexpackTool, RefusesBadArgumentsAndLeavesAnUnreadableListAlone) {
  std::string err;
  // A side of 3 is refused with exit code 2, distinct from the 0 that unreadable input files still
  // give.
  EXPECT_EQ(RunPacker(src, out, "--pack-side 3", &err), 2);
  // The list breaks off inside a tag. The tool must name it on stderr and write no list of its
  // own, while the packs are still made.
  WriteFile((src / "reslist.xml").string(), "<total val=\"2\"><texture");
  ASSERT_EQ(RunPacker(src, out, "", &err), 0);
  EXPECT_NE(err.find("reslist.xml"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out / "reslist.xml"));
  EXPECT_TRUE(fs::exists(out / "graph/packs/board_0.xml"));
}

}  // namespace

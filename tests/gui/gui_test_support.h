// Shared set-up of the GUI tests: a fake engine, a resource cache with one
// font ("main"), pictures of chosen sizes, and a listener that records what
// a picture set tells it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "gui/message.h"
#include "gui/pictures/pictures_set.h"
#include "tests/support/fake_quarn.h"

// Glyph file with every byte 'a'..'z', 'A'..'Z' and '0'..'9' as a 10x20
// glyph (the space is the font's 32-pixel default unless "spacew" says).
inline std::string TestGlyphFile() {
  std::string g(CBitmapFont::kGlyphFileSize, '\0');
  auto put = [&](int c) {
    const int i = CBitmapFont::GlyphIndex(static_cast<unsigned char>(c));
    const int v[4] = {0, 0, 10, 20};
    for (int k = 0; k < 4; ++k) {
      g[i * 8 + k * 2] = static_cast<char>(v[k] & 0xFF);
      g[i * 8 + k * 2 + 1] = static_cast<char>((v[k] >> 8) & 0xFF);
    }
  };
  for (int c = 'a'; c <= 'z'; ++c) put(c);
  for (int c = 'A'; c <= 'Z'; ++c) put(c);
  for (int c = '0'; c <= '9'; ++c) put(c);
  return g;
}

struct Recorder : CMessage {
  std::vector<std::pair<int, CPicturesSet*>> got;
  std::function<void(int, CPicturesSet*)> onMessage;
  void OnMessage(int id, CPicturesSet* sender) override {
    got.emplace_back(id, sender);
    if (onMessage) onMessage(id, sender);
  }
  std::vector<int> Ids() const {
    std::vector<int> v;
    for (const auto& [id, s] : got) v.push_back(id);
    return v;
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ResourceManager = &rm;
    g_StringTable = &strings;
    fq->AddFile("fonts\\fonts.xml", R"(<font name="main" tex="main.png" fnt="main.fnt" marginw="0" marginh="4" spacew="10"/>)");
    fq->AddFile("fonts\\main.fnt", TestGlyphFile());
    fq->AddTexture("fonts\\main.png", 64, 64);
    ASSERT_TRUE(rm.LoadFonts());
    font = rm.FindFont("main");
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    g_ResourceManager = nullptr;
    g_StringTable = nullptr;
  }
  // Advances a set by whole 1/64 s steps.
  static void Step(CPicturesSet& s, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n; ++i) s.Update(1.0f / 64, true);
  }
  CTexture* Pic(const std::string& name, int w, int h) {
    fq->AddTexture(name, w, h);
    return rm.GetTexture(name.c_str(), false);
  }

  FakeQuarnScope fq;
  CResourceManager rm;
  CStringTable strings;
  CBitmapFont* font = nullptr;
};

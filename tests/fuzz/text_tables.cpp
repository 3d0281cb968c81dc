// Fuzzes the game's tables: any bytes as "strings.xml", "sound\volumes.xml",
// the preload list "reslist.xml", "fonts\fonts.xml", a font's glyph file, a
// texture pack and "links.txt". Each is read as the game reads it and then
// used: texts translated and drawn with every font, the preload list loaded
// entry by entry, the sound manager started on the volume table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/bitmap_font.h"
#include "framework/sound/sound_manager.h"
#include "game/screens/help_links.h"
#include "game/screens/preload_list.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

const char* const kFonts[] = {"FONT_text", "FONT_text_italic", "username", "FONT_title"};

// Every font the cache holds draws and wraps a text.
void DrawWithEveryFont(fuzz::World& world, const char* text) {
  for (const char* name : kFonts) {
    const CBitmapFont* f = world.cache.FindFont(name);
    if (!f) continue;
    f->Render(10, 10, text, 0xFFFFFFFF, 1.0);
    FontTextWidth(f, text, 0.5);
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    f->WrapText(copy.data(), 1.0, 200);
  }
  world.fq->quads.clear();
}

void Strings(const std::string& text) {
  fuzz::World world;
  world.fq->files["strings.xml"] = text;
  world.strings.Load();
  for (const char* key : {"Player", "Play", "Options", "", "Level %d"}) {
    DrawWithEveryFont(world, world.strings.Translate(key));
    int dx = 0, dy = 0;
    world.strings.GetPicture(key, &dx, &dy);
  }
}

void Volumes(const std::string& text) {
  fuzz::World world;
  world.fq->files["sound\\volumes.xml"] = text;
  OfflineAudioDevice device;
  CSoundManager sounds(&device);
  sounds.Init();
  sounds.ApplySettingsVolumes();
  sounds.Shutdown();
}

void PreloadList(const std::string& text) {
  fuzz::World world;
  world.fq->files["reslist.xml"] = text;
  CPreloadList list;
  list.Load("reslist.xml");
  list.TotalWeight();
  for (int i = 0; i < 10000 && !list.AtEnd(); ++i) {
    bool counts = false;
    list.ProcessNext(&counts);
  }
}

void Fonts(const std::string& text) {
  {
    fuzz::World world;
    world.fq->files["fonts\\fonts.xml"] = text;
    world.cache.LoadFonts();
    DrawWithEveryFont(world, "Morvandine 2\nAbc \xE9\r\t\x01");
  }
  // The input as the glyph file of every sample font.
  fuzz::World world;
  for (const char* name : {"FONT_text", "FONT_text_italic", "username", "FONT_title"})
    world.fq->files[std::string("fonts\\") + name + ".fnt"] = text;
  world.cache.LoadFonts();
  DrawWithEveryFont(world, "Morvandine 2\nAbc \xE9\r\t\x01\xFF");
}

void TexturePack(const std::string& text) {
  fuzz::World world;
  world.fq->files["graph\\fuzz.xml"] = text;
  world.cache.LoadTexPack("graph\\fuzz.xml");
}

void Links(const std::string& text) {
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ReadLinks(f);
  if (f) std::fclose(f);
  int stored = 0;
  for (const auto& link : g_Links) {
    fuzz::Check(std::memchr(link, '\0', sizeof link) != nullptr);  // every slot stays a C string
    stored += link[0] != '\0';
  }
  fuzz::Check(g_LinkCount >= stored && g_LinkCount <= kLinkLinesRead);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  Strings(text);
  Volumes(text);
  PreloadList(text);
  Fonts(text);
  TexturePack(text);
  if (size > 0) Links(text);  // fmemopen refuses an empty buffer
  return 0;
}

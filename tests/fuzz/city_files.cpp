// Fuzzes the city's readers: any bytes as "graph\city\changes.xml" and as the
// story texts "graph\city\personage.xml". The city is loaded with the
// changes and every change it names is played through, as wins would start
// them; each story scene is opened and paged through to its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/city/house.h"
#include "game/city/house_changes.h"
#include "game/city/personage.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

void Changes(const std::string& text) {
  CHouseChanges changes;
  changes.Read(text.c_str(), [](int, int) {});
  for (int level = -1; level <= 205; level += 3) {
    changes.FindByLevel(level);
    changes.LastFinished(level);
    changes.LevelsToNext(level, [](int position) { return position % 3 != 0; });
  }
  for (int id = 0; id < 30100; id += 37) {
    changes.ChangeOfElement(id);
    changes.ElementShown(id, id % 31);
  }

  fuzz::World world;
  world.fq->files["graph\\city\\changes.xml"] = text;
  CHouse house;
  g_House = &house;
  house.Load(nullptr);
  house.RefreshElements();
  for (int change = 1; change <= 3; ++change) {
    house.StartChange(change);
    for (int frame = 0; frame < 256 && house.IsMorphing(); ++frame) {
      house.Update(1.0 / 32);
      world.queue.RenderAll();
      world.fq->quads.clear();
    }
  }
  house.ToggleRain();
  house.Update(0.5);
  g_House = nullptr;
}

void Stories(const std::string& text) {
  fuzz::World world;
  world.fq->files["graph\\city\\personage.xml"] = text;
  for (const char* scene : {"Intro", "Outro", "1"}) {
    CPersonage story;
    story.Show(nullptr, scene);
    for (int press = 0; press <= story.pageCount + 1; ++press) {
      for (int frame = 0; frame < 16; ++frame) {
        story.Update(1.0 / 16);
        world.queue.RenderAll();
        world.fq->quads.clear();
      }
      story.OnMessage(CPersonage::kTurnPageId, story.dialog.get());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  Changes(text);
  Stories(text);
  return 0;
}

// Fuzzes the GUI description readers: any bytes as a picture-set file (a
// dialog, a help page, the city or loading picture) and as a widget window
// file. Whatever loads is then run and drawn for a second, clicked and
// faded out, as a screen would use it; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "gui/message.h"
#include "gui/pictures/pictures_set.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "gui/widgets/widget_window_file.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

struct Listener : CMessage {
  void OnMessage(int, CPicturesSet*) override { ++messages; }
  int messages = 0;
};

void PictureSet(const std::string& text) {
  fuzz::World world;
  world.fq->files["dialogs\\fuzz.xml"] = text;
  Listener listener;
  CPicturesSet set(&listener, 100);
  if (!set.Load("dialogs\\fuzz.xml")) return;
  set.FadeIn(-1);
  for (int frame = 0; frame < 64; ++frame) {
    set.Update(1.0f / 64, true);
    if (frame == 20) {
      set.OnMouseMove(512, 384);
      set.OnMouseDown(512, 384);
      set.OnMouseUp(512, 384);
    }
    world.queue.RenderAll();
  }
  set.FadeOut(-1);
  for (int frame = 0; frame < 64; ++frame) set.Update(1.0f / 64, true);
}

void WidgetWindow(const std::string& text) {
  fuzz::World world;
  SetWidgetWindowReader(&ReadWidgetWindowFile);
  world.fq->files["dialogs\\fuzz.txt"] = text;
  bool transition = true;
  if (world.manager.LoadMainWindow("dialogs\\fuzz.txt", nullptr, &transition)) {
    for (int frame = 0; frame < 32; ++frame) {
      world.manager.Update(1.0f / 64);
      world.queue.RenderAll();
    }
  }
  SetWidgetWindowReader(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  PictureSet(text);
  WidgetWindow(text);
  return 0;
}

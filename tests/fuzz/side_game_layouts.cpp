// Fuzzes the side games' layout readers: any bytes as "hog\layouts.xml",
// "ftd\layouts.xml" and the solitaire's "graph\Cards\Layout.xml". Each game
// is started on the first levels with that file and played for a few
// seconds by clicks over the whole screen, as a player hunting at random.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/hog/ftd.h"
#include "game/hog/hog.h"
#include "game/hog/hog_layout.h"
#include "game/solitaire/solitaire.h"
#include "game/solitaire/solitaire_layout.h"
#include "gui/message.h"
#include "tests/fuzz/fuzz_world.h"

namespace {

struct Host : CMessage {
  void OnMessage(int, CPicturesSet*) override { done = true; }
  bool done = false;
};

// Clicks on a coarse grid, one every few frames, until the game reports its end.
template <class Game, class Click>
void Play(fuzz::World& world, Game& game, Host& host, Click click) {
  for (int frame = 0; frame < 120 && !host.done; ++frame) {
    if (frame % 4 == 0) click(game, (frame * 53) % 1024, (frame * 29) % 768);
    game.Update(1.0f / 32);
    world.queue.RenderAll();
    world.fq->quads.clear();
  }
}

// A fresh world with the bytes as the game's layout file, the game started
// on that level and played.
template <class Game, class Click>
void PlayWithLayout(const std::string& text, const char* file, int level, Click click) {
  fuzz::World world;
  world.fq->files[file] = text;
  Host host;
  auto game = std::make_unique<Game>();
  game->Start(&host, level);
  Play(world, *game, host, click);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  for (int level : {1, 2}) {
    HogLayout hog;
    HogLayout::Parse(text.c_str(), level, &hog);
    FtdLayout ftd;
    FtdLayout::Parse(text.c_str(), level, &ftd);
  }
  SolitaireLayouts layouts;
  ParseSolitaireLayouts(text.c_str(), layouts);

  for (int level : {1, 2}) {
    PlayWithLayout<CHog>(text, "hog\\layouts.xml", level, [](CHog& g, double x, double y) { g.OnClick(x, y); });
    PlayWithLayout<CFtd>(text, "ftd\\layouts.xml", level, [](CFtd& g, double x, double y) { g.OnClick(x, y); });
    PlayWithLayout<CSolitaire>(text, "graph\\Cards\\Layout.xml", level, [](CSolitaire& g, double x, double y) {
      g.OnMouseDown(x, y);
      g.OnMouseUp(x, y);
    });
  }
  return 0;
}

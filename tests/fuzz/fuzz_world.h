// The world the fuzz targets run the game's readers in: a fake engine that
// serves the sample data set's text files (never its pictures or sounds),
// takes any picture name as a 64x64 picture, a resource cache with the
// sample fonts loaded, the string table, and the widget toolkit's render
// queue, widget manager and updater list. One World per input: nothing one
// input does reaches the next.
//
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
//     fuzz::World world;
//     world.fq->files["dialogs\\fuzz.xml"] = fuzz::Text(data, size);
//     ... the reader under test ...
//   }
//
// A target aborts (std::abort, which the fuzzer reports with the input) when
// an oracle of its own fails; the sanitizers report the rest.
//
// What it does NOT do: no real window, device or sound output; no files on
// disk are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "framework/updater_list.h"
#include "gui/gui_effect_flags.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_manager.h"
#include "tests/support/fake_quarn.h"

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The sample data's text files keyed by the names the game asks for
// ("fonts\fonts.xml"), read once from QUARN_SAMPLE_DIR.
inline const std::map<std::string, std::string>& SampleFiles() {
  static const std::map<std::string, std::string> files = [] {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    const fs::path root(QUARN_SAMPLE_DIR);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string ext = it->path().extension().string();
      if (ext == ".png" || ext == ".jpg" || ext == ".ogg" || ext == ".bin") continue;
      std::string name = fs::relative(it->path(), root).generic_string();
      for (char& c : name)
        if (c == '/') c = '\\';
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out[name] = ss.str();
    }
    return out;
  }();
  return files;
}

class World {
 public:
  World() {
    fq->shared_files = &SampleFiles();
    fq->any_picture_size = 64;
    g_ResourceManager = &cache;
    g_StringTable = &strings;
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    g_UpdaterList = &updaters;
    g_GuiEffects = GuiEffectFlags{true, true, true};
    strings.Load();
    cache.LoadFonts();
  }
  ~World() {
    manager.DestroyAll();
    g_UpdaterList = nullptr;
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    g_StringTable = nullptr;
    g_ResourceManager = nullptr;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  FakeQuarnScope fq;
  CResourceManager cache;
  CStringTable strings;
  CRenderQueue queue;
  CWidgetManager manager;
  CUpdaterList updaters;
};

// Stops the run with the input that broke an oracle.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz

// Writing the sample set's files under the output folder.
#include "tools/sampledata/output.h"

#include <cstdio>
#include <fstream>

namespace sampledata {
namespace {
std::filesystem::path g_root;
// Only Fail changes this, and nothing sets it back to true, so one failure marks the whole run.
bool g_ok = true;
GlyphFont g_title, g_text;
std::vector<std::string> g_written;
}  // namespace

// Reads from the fonts folder under g_root, so SetOutputRoot has to be called first. If the title
// font fails, the text font is not tried.
bool LoadFonts() {
  const std::string folder = (g_root / "fonts").string();
  return g_title.Load(folder, "FONT_title") && g_text.Load(folder, "FONT_text");
}
const GlyphFont& TitleFont() { return g_title; }
const GlyphFont& TextFont() { return g_text; }

void SetOutputRoot(const std::filesystem::path& root) { g_root = root; }
const std::filesystem::path& OutputRoot() { return g_root; }
bool AllWritten() { return g_ok; }

std::filesystem::path PathOf(const std::string& name) {
  std::string p = name;
  // Turns graph\m3\Ball.png into graph/m3/Ball.png, so that parent_path below sees real folders on
  // systems where a backslash is an ordinary character.
  for (char& c : p)
    if (c == '\\') c = '/';
  std::filesystem::path full = g_root / p;
  std::filesystem::create_directories(full.parent_path());
  return full;
}

void Fail(const std::string& name) {
  std::fprintf(stderr, "quarn_sampledata: cannot write %s\n", name.c_str());
  g_ok = false;
}

const std::vector<std::string>& Written() { return g_written; }
void NoteWritten(const std::string& name) { g_written.push_back(name); }

void Text(const std::string& name, const std::string& content) {
  g_written.push_back(name);
  // Binary mode keeps line ends exactly as given on every platform.
  std::ofstream out(PathOf(name), std::ios::binary);
  out << content;
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and writing.
  if (!out) Fail(name);
}

void Png(const std::string& name, const Image& img) {
  g_written.push_back(name);
  if (!img.SavePng(PathOf(name).string())) Fail(name);
}

}  // namespace sampledata

// Where the generator writes: asset names (the game's own, with
// backslashes) turned into files under the output folder, and the fixed
// random generator every picture draws from.
//
//   SetOutputRoot("data/sample");
//   Text("level\\levels.xml", xml);
//   Png("graph\\m3\\Ball.png", image);
//   return AllWritten() ? 0 : 1;
//
// What it does NOT do: it never deletes a file; a failed write is reported
// on standard error and remembered, and the run goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sampledata/image.h"

namespace sampledata {

constexpr float kPi = 3.14159265f;

void SetOutputRoot(const std::filesystem::path& root);
const std::filesystem::path& OutputRoot();
// The file an asset name stands for; its folders are created.
std::filesystem::path PathOf(const std::string& name);
void Fail(const std::string& name);
// True while every write of the run has worked.
bool AllWritten();

void Text(const std::string& name, const std::string& content);
// The asset names written so far in this run, in the order written.
const std::vector<std::string>& Written();
// Counts a file written by other means (the sound writer) among them.
void NoteWritten(const std::string& name);

// The made fonts, for labels drawn into pictures; loaded once by main()
// before any step runs (the font maker writes them first).
bool LoadFonts();
const GlyphFont& TitleFont();
const GlyphFont& TextFont();
void Png(const std::string& name, const Image& img);

// A small fixed generator: the same set on every run and every machine.
struct Lcg {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

}  // namespace sampledata

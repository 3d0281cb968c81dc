// ProgramFolder: where a whole-program run on the headless platform finds
// its data. RunGame creates the engine through Quarn_Create, which hands out
// the one engine object; making it here first sets its program folder, and
// the engine lives until this object goes.
//
//   ProgramFolder folder = ProgramFolder::FirstScreenOnly();  // a scratch folder
//   RunGame(services);                                          // reads its files there
//
//   const std::filesystem::path bin = ProgramFolder::SampleBin();
//   ASSERT_FALSE(bin.empty());
//   ProgramFolder sample(bin);             // the sample data the build lays out
//
// What it does NOT do: no pack is written; a scratch folder holds loose files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "tests/support/test_files.h"

class ProgramFolder {
 public:
  explicit ProgramFolder(const std::filesystem::path& root, bool scratch = false) : root_(root), scratch_(scratch) {
    engine_ = Quarn_Create(QUARN_VERSION);
    if (engine_) static_cast<Quarn_Impl*>(engine_)->app_path = root_.string() + "/";
  }
  ~ProgramFolder() {
    if (engine_) engine_->System_Release();
    if (scratch_) std::filesystem::remove_all(root_);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // A scratch folder with nothing but the files the first screen cannot do
  // without: the game starts and plays its logo, with no other data.
  static std::filesystem::path MakeFirstScreenOnly() {
    const std::filesystem::path dir = ScratchFolder("program_");
    WriteFile((dir / "dialogs" / "logogui.txt").string(), "<window x=\"0\" y=\"0\" w=\"1024\" h=\"768\" id=\"1\"/>\n");
    WriteFile((dir / "graph" / "logo" / "KWB_Logo.png").string(), std::string(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng));
    return dir;
  }

  // The build's bin folder, where the sample data lies; empty, with the
  // failure said, when the test runs outside ctest or the data is not built.
  static std::filesystem::path SampleBin() {
    const char* binary = std::getenv("QUARN_BINARY_DIR");
    if (!binary) {
      ADD_FAILURE() << "the test runs under ctest's environment";
      return {};
    }
    const std::filesystem::path bin = std::filesystem::path(binary) / "bin";
    if (!std::filesystem::exists(bin / "data.bin")) {
      ADD_FAILURE() << "build the sample_data target";
      return {};
    }
    return bin;
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  // A 1x1 opaque white PNG.
  static constexpr unsigned char kTinyPng[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
      0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
      0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
      0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00,
      0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00,
      0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
  };

  std::filesystem::path root_;
  bool scratch_ = false;
  Quarn* engine_ = nullptr;
};

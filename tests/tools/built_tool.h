// BuiltTool: where a tool of the build tree lies, for the tests that run it:
// <build>/tools/<folder>/<program>, the build folder being QUARN_BINARY_DIR
// when set, else found from the test program's own place (<build>/tests/).
// BuiltBin: a program built into <build>/bin beside the game and its data.
//
//   const std::string pack = BuiltTool("pack", "quarn_pack");
//   const std::string lab = BuiltBin("m3lab");
//
// What it does NOT do: it does not check that the tool is there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path BuildFolder() {
  if (const char* bin = std::getenv("QUARN_BINARY_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline std::string BuiltTool(const std::string& folder, const std::string& program) {
  return (BuildFolder() / "tools" / folder / program).string();
}

inline std::string BuiltBin(const std::string& program) { return (BuildFolder() / "bin" / program).string(); }

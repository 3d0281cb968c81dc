// BuiltTool: where a tool of the build tree lies, for the tests that run it:
// <build>/tools/<folder>/<program>, the build folder being QUARN_BINARY_DIR
// when set, else found from the test program's own place (<build>/tests/).
//
//   const std::string pack = BuiltTool("pack", "quarn_pack");
//
// What it does NOT do: it does not check that the tool is there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string BuiltTool(const std::string& folder, const std::string& program) {
  if (const char* bin = std::getenv("QUARN_BINARY_DIR")) return std::string(bin) + "/tools/" + folder + "/" + program;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / folder / program)
      .string();
}

// Files and folders of one test: a scratch path of its own in the temp
// folder (named after the running test, so parallel test processes never
// share one), and whole-file reading and writing.
//
//   const std::filesystem::path dir = ScratchFolder("pack_");   // fresh, empty
//   WriteFile((dir / "a.txt").string(), "text");
//   EXPECT_EQ(ReadFile(dir / "a.txt"), "text");
//   ... std::filesystem::remove_all(dir) when done.
//
// What it does NOT do: nothing is removed for the test; the fixture that
// makes a scratch path clears it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// <temp>/<prefix><process id>_<test name>; nothing is made there.
inline std::filesystem::path ScratchPath(const std::string& prefix) {
  return std::filesystem::temp_directory_path() /
         (prefix + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// ScratchPath made into a fresh, empty folder.
inline std::filesystem::path ScratchFolder(const std::string& prefix) {
  const std::filesystem::path dir = ScratchPath(prefix);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes text as the whole file, making its folders.
inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

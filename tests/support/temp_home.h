// TempHome: a private per-user folder for one test. XDG_DATA_HOME and HOME
// point into a fresh temp folder for the object's lifetime and are put back
// afterwards; the folder is removed with everything in it.
//
//   TempHome home;
//   WriteFile(home.UserFile("Profiles.dat"), "<meta active=\"0\"/>");
//   ... code under test ...
//   EXPECT_EQ(ReadFile(home.UserFile("Profiles.dat")), "...");
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_files.h"

class TempHome {
 public:
  TempHome() {
    root_ = ScratchFolder("quarn_home_");
    Keep("XDG_DATA_HOME", &xdg_);
    Keep("HOME", &home_);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("HOME", root_.c_str(), 1);
  }
  ~TempHome() {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
    std::filesystem::remove_all(root_);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  std::filesystem::path root() const { return root_; }
  // A file of the game's per-user folder.
  std::string UserFile(const std::string& name) const { return (root_ / "data" / "Morvandine2" / name).string(); }
  std::string SettingsFile() const { return UserFile("Settings.dat"); }

 private:
  struct Saved {
    bool set = false;
    std::string value;
  };
  static void Keep(const char* name, Saved* s) {
    const char* v = getenv(name);
    s->set = v != nullptr;
    if (v) s->value = v;
  }
  static void Restore(const char* name, const Saved& s) {
    if (s.set) setenv(name, s.value.c_str(), 1);
    else unsetenv(name);
  }
  std::filesystem::path root_;
  Saved xdg_, home_;
};


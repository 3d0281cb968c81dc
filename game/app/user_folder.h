// The player's own folder, where the settings, the profiles and the log live:
// $XDG_DATA_HOME/Morvandine2/, or $HOME/.local/share/Morvandine2/ when
// XDG_DATA_HOME is unset (or not an absolute path). The folder and its parents
// are created on every ask, so a folder removed while the game runs comes back.
//
// When no such folder can be had (no usable environment, or it cannot be
// created) the files go beside the program instead, as the game always did on
// systems without a per-user folder; the program's start-up says so in the
// log once (ReportUserFolder).
//
//   std::string path = UserFilePath("Settings.dat");
//
// What it does NOT do: no migration of old files, no locking, no logging of
// its own on every ask.
#pragma once

#include <string>

// The per-user folder with a trailing '/', created; empty when none can be
// had, with the reason in *why when it is given.
std::string UserDataFolder(std::string* why = nullptr);

// name inside the per-user folder, else inside the program folder.
std::string UserFilePath(const std::string& name);

// One log line when the files go beside the program, naming the reason and
// the folder they go to; nothing when the per-user folder is there.
void ReportUserFolder();

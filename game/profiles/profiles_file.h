// The profiles file, "Profiles.dat" in the player's own folder: every player
// profile of one user, as one XML document written whole and read whole.
//
//   <?xml version="1.0" ?>
//   <meta active="0" />
//   <profile name="Anna" level="7" CoinsCount="12" ... TimeInLevel="0.000000">
//       <level num="3" moves="40" time="180" />
//   </profile>
//
// CProfileManager::Load and ::Save go through ReadProfilesFile and
// WriteProfilesFile; the engine's start-up asks ProfilesFileExists.
//
// Reading takes values as written (no clamping); only the slot indexes of a
// profile's children are range-checked. Reading stops at a "meta" without a
// usable "active" and at a repeated profile name, as the game always did;
// since the next save would then drop what was not read, the caller keeps a
// copy of such a file (and of one that does not parse) before going on.
//
// Writing goes to a temp file that replaces the old file only once it is
// complete, so a crash or a full disk never leaves a half-written file.
//
// What it does NOT do: no merging with the file on disk, no locking, no
// logging (the caller decides what to tell the log).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct CProfile;

// Where the file lives: the per-user folder, else the program folder.
std::string GetProfilesFilePath();

// True when the file at GetProfilesFilePath loads and parses as XML.
bool ProfilesFileExists();

enum class ProfilesFileStatus {
  kMissing,  // no file, or it cannot be opened
  kDamaged,  // the file is there but is not an XML document
  kRead,     // read; see ProfilesFileContents::partial
};

struct ProfilesFileContents {
  int active = -1;  // a valid index into profiles, or -1 when there is none
  std::vector<std::unique_ptr<CProfile>> profiles;
  // Something the file holds was not taken in (a stop, a profile without a
  // name): saving now would lose it.
  bool partial = false;
};

ProfilesFileStatus ReadProfilesFile(const std::string& path, ProfilesFileContents* out);

// The whole file from the profile list; false (and the old file untouched)
// when it cannot be written.
bool WriteProfilesFile(const std::string& path, int active, const std::vector<CProfile*>& profiles);

// The profiles file, "Profiles.dat" in the player's own folder: every player
// profile of one user, as one XML document written whole and read whole.
//
//   <?xml version="1.0" encoding="windows-1252" ?>
//   <meta active="0" />
//   <profile name="Anna" level="7" CoinsCount="12" ... TimeInLevel="0.000000">
//       <level num="3" moves="40" time="180" />
//   </profile>
//
// CProfileManager::Load and ::Save go through ReadProfilesFile and
// WriteProfilesFile; the engine's start-up asks ProfilesFileExists.
//
// Text: names are the game's single-byte text (profile_text.h). The file
// declares that encoding and is read as its declaration says; a file that
// declares none (as older files do) is read as the game's text too, a file
// declaring UTF-8 (or starting with its byte-order mark) has its names turned
// into the game's text. Every byte but NUL survives any number of saves and
// loads: the writer escapes what XML cannot hold as it is, control characters
// included.
//
// Reading never drops a profile it can see, and tells the caller whatever the
// next save will not write back as the file holds it (ProfilesFileContents::
// partial), so that a copy can be kept first:
// - a "meta" without a usable "active" is passed over (reading goes on);
// - a profile with a name already read is kept under a name of its own
//   ("Anna (2)"), a "profile" without a name gets the empty name (a name the
//   first-name dialog can give too);
// - values outside what the game can use are clamped (coins to 0..9999, the
//   level position to 1..200, counters to 0 and up, ...); a child whose slot
//   is missing or out of range is left out;
// - a file that stops being XML part way (cut short, a damaged byte) keeps
//   every top-level element before the damage.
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

// True when the file at GetProfilesFilePath reads whole as a profiles file.
bool ProfilesFileExists();

enum class ProfilesFileStatus {
  kMissing,     // no file there: a first start
  kUnreadable,  // a file is there but cannot be read (permissions, I/O, not a file)
  kDamaged,     // read, but not XML throughout; what came before the damage is in profiles
  kRead,        // read; see ProfilesFileContents::partial
};

struct ProfilesFileContents {
  int active = -1;  // a valid index into profiles, or -1 when there is none
  std::vector<std::unique_ptr<CProfile>> profiles;
  // Something the file holds will not be written back as it stands: keep a
  // copy of the file before the next save.
  bool partial = false;
  // One line per thing mended while reading, for the log.
  std::vector<std::string> notes;
  // kUnreadable, kDamaged: why.
  std::string error;
  // The file's bytes as read (for the copy of a damaged file).
  std::string bytes;
};

// Reads a profiles document held in memory.
ProfilesFileStatus ReadProfilesText(const std::string& text, ProfilesFileContents* out);
ProfilesFileStatus ReadProfilesFile(const std::string& path, ProfilesFileContents* out);

// The whole document for the profile list.
std::string ProfilesFileText(int active, const std::vector<std::unique_ptr<CProfile>>& profiles);
// Writes ProfilesFileText; false (and the old file untouched) when it cannot
// be written.
bool WriteProfilesFile(const std::string& path, int active, const std::vector<std::unique_ptr<CProfile>>& profiles);

// The start-up's question before the window opens: is there a profiles file
// that cannot be read? Then the words to tell the player, else empty.
std::string UnreadableProfilesNotice();

// The copies of damaged files beside the profiles file: path + ".damaged-N",
// N counting up; only the newest kKeptCopies stay.
inline constexpr int kKeptCopies = 5;
// Keeps bytes as the next copy and returns its path; a copy that would equal
// the newest one is not made again (its path is returned). Empty when no copy
// could be written.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes);

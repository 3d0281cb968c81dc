// CLogFile: the engine's log as a user reads it, "Morvandine2.log" in the
// player's own folder. The file is started afresh by Open (the last run's
// lines are gone), each line ends in one newline, and the file stops growing
// at kMaxBytes: one closing line says so and the rest is left out, so a run
// that logs in a loop never fills the disk. Lines that report an error also
// go to standard error, capped or not, so a player starting the game from a
// terminal sees them at once.
//
//   CLogFile log;
//   log.Open("/home/anna/.local/share/Morvandine2/Morvandine2.log");
//   log.Write("Error: resource pack init failure");   // file and stderr
//   log.Write("InitLevel 3");                          // file only
//
// Without an open file (none asked for, or it cannot be made) Write still
// sends error lines to standard error. Writing is safe from any thread.
//
// What it does NOT do: no rotation or keeping of older logs, no time stamps,
// no formatting (the engine formats System_Log's arguments first).
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

// A line reports an error when it starts with "Error" or holds one of the
// words the game's messages use for a failure ("cannot", "can't", "failure",
// "failed", "damaged", "missing"), compared ignoring ASCII case.
bool IsErrorLine(const std::string& line);

class CLogFile {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

  CLogFile() = default;
  ~CLogFile() { Close(); }
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Truncates or creates the file (never through a symbolic link); false when
  // it cannot be opened. A file already open is closed first.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  // Where error lines go besides the file; standard error unless changed
  // (tests pass a file of their own, null sends them nowhere).
  void SetErrorStream(std::FILE* stream);
  void Write(const std::string& line);

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::FILE* errors_ = stderr;
  std::size_t written_ = 0;
  bool capped_ = false;
};

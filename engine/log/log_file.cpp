// The log file and the rule for which lines also reach standard error.
#include "engine/log/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {

// Writes log lines to a size-limited file and repeats those that report an error on a second
// stream. Write strips line ends, asks IsErrorLine about the second stream, then adds to the file
// until the limit is reached. The file, its byte count and the capped flag change only under
// mutex_, and Open resets them together.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// word must be lower case, as only the text is folded. It matches inside longer words too:
// "dismissing" holds "missing".
bool HasWord(const std::string& text, const char* word) {
  const std::size_t n = std::strlen(word);
  for (std::size_t i = 0; i + n <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < n && Lower(text[i + k]) == word[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// The line without the newlines some messages carry at their end.
std::string Bare(const std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  return line.substr(0, end);
}

}  // namespace

bool IsErrorLine(const std::string& line) {
  if (line.rfind("Error", 0) == 0) return true;
  for (const char* word : {"cannot", "can't", "failure", "failed", "damaged", "missing"})
    if (HasWord(line, word)) return true;
  return false;
}

bool CLogFile::Open(const std::string& path) {
  // Done before the lock below is taken: Close locks the same mutex, which is not recursive.
  Close();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  file_ = f;
  written_ = 0;
  capped_ = false;
  return true;
}

void CLogFile::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool CLogFile::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_ != nullptr;
}

void CLogFile::SetErrorStream(std::FILE* stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  errors_ = stream;
}

void CLogFile::Write(const std::string& line) {
  const std::string text = Bare(line) + "\n";
  std::lock_guard<std::mutex> lock(mutex_);
  if (errors_ && IsErrorLine(text)) {
    std::fwrite(text.data(), 1, text.size(), errors_);
    std::fflush(errors_);
  }
  if (!file_ || capped_) return;
  static const char kCapped[] = "Log: the log is full; later lines are left out\n";
  // Keeps 48 bytes free for the closing line and its terminating zero, so a line is written only
  // while the total stays at or below 1048528.
  if (written_ + text.size() + sizeof kCapped > kMaxBytes) {
    std::fputs(kCapped, file_);
    capped_ = true;
  } else {
    std::fwrite(text.data(), 1, text.size(), file_);
    written_ += text.size();
  }
  // Flushed line by line: after a crash the log still holds the last words.
  std::fflush(file_);
}

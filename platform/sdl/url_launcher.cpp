// Starting the browser for a web address, and reaping only what we started.
#include "platform/sdl/url_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

bool IsWebAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    std::size_t i = 0;
    // Stops at the first mismatch or the end of either string. Adding 32 lowers an ASCII capital:
    // 'H' (72) matches 'h' (104).
    while (scheme[i] && i < url.size() &&
           (url[i] == scheme[i] || (url[i] >= 'A' && url[i] <= 'Z' && url[i] + 32 == scheme[i])))
      ++i;
    if (!scheme[i]) return true;
  }
  return false;
}

void UrlLauncher::ReapEnded() {
  // WNOHANG makes waitpid return 0 while a helper runs; its pid on exit, or -1 on error, removes
  // the entry.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  children_.end());
}

bool UrlLauncher::Open(const std::string& url) {
  ReapEnded();
  if (!IsWebAddress(url)) return false;
  const char* argv[] = {program_.c_str(), url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return false;
  // Kept so that a later Open can reap it.
  children_.push_back(pid);
  return true;
}

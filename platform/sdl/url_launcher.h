// UrlLauncher: opens web addresses in the desktop's browser by starting
// "xdg-open <address>" without a shell, and reaps the helpers it started
// once they have ended, never any other child of the program (the game's
// other children, or a test's, are not its business).
//
//   UrlLauncher launcher;                      // or UrlLauncher("true") in tests
//   launcher.Open("https://example.org/help");  // true once the helper started
//
// Only http and https addresses are opened; the scheme is matched ignoring
// case ("HTTPS://" is as good as "https://"), everything else is refused.
//
// What it does NOT do: no waiting for the browser, no check that the page
// exists, no escaping (the address is one argument, never shell text).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// True for an address starting with "http://" or "https://" in any case.
bool IsWebAddress(const std::string& url);

class UrlLauncher {
 public:
  explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool Open(const std::string& url);
  // Helpers started and not yet reaped (ended ones go at the next Open).
  std::size_t Running() const { return children_.size(); }

 private:
  void ReapEnded();
  std::string program_;
  std::vector<pid_t> children_;
};

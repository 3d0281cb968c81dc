// Opening help links: which addresses count as web addresses, and the
// launcher reaping only the helpers it started.
#include "platform/sdl/url_launcher.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

TEST(UrlLauncher, OnlyWebAddressesWhateverTheSchemesCase) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"http://example.org", true},   {"https://example.org/a?b=c", true}, {"HTTPS://EXAMPLE.ORG", true},
      {"Http://x", true},             {"hTtPs://x", true},                 {"https:/x", false},
      {"file:///etc/passwd", false},  {"javascript:alert(1)", false},      {"ftp://x", false},
      {" https://x", false},          {"-https://x", false},               {"", false},
      {"http", false},                {"httpss://x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
  UrlLauncher launcher("true");
  EXPECT_FALSE(launcher.Open("file:///etc/passwd"));
  EXPECT_EQ(launcher.Running(), 0u);
}

TEST(UrlLauncher, ReapsItsOwnHelpersAndNoOtherChild) {
  // A child of the program that has nothing to do with links, ended but not
  // yet waited for.
  pid_t other = 0;
  const char* argv[] = {"true", nullptr};
  ASSERT_EQ(posix_spawnp(&other, "true", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(other), &info, WEXITED | WNOWAIT), 0);

  UrlLauncher launcher("true");
  ASSERT_TRUE(launcher.Open("HTTPS://example.org"));
  EXPECT_EQ(launcher.Running(), 1u);
  // Each later call reaps the helpers that have ended, a refused one too.
  for (int i = 0; i < 500 && launcher.Running() > 0; ++i) {
    usleep(10 * 1000);
    EXPECT_FALSE(launcher.Open("mailto:x"));
  }
  EXPECT_EQ(launcher.Running(), 0u);
  // The other child is still ours to wait for.
  int status = -1;
  EXPECT_EQ(waitpid(other, &status, 0), other) << "errno " << errno;
  EXPECT_TRUE(WIFEXITED(status));
  // A helper that cannot be started opens nothing.
  UrlLauncher missing("/no/such/program");
  EXPECT_FALSE(missing.Open("https://example.org"));
  EXPECT_EQ(missing.Running(), 0u);
}

}  // namespace

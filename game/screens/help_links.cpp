// Reading "links.txt" once per process into the help pages' link slots.
#include "game/screens/help_links.h"

#include <cstring>

#include "engine/quarn.h"

// Reads the links file into fixed slots, where a line's number is its slot's index. LoadLinksOnce
// guards the single read and ReadLinks does the parsing.
bool g_LinksLoaded = false;
char g_Links[kLinkSlots][kLinkSize] = {};
int g_LinkCount = 0;

void ReadLinks(std::FILE* file) {
  std::memset(g_Links, 0, sizeof(g_Links));
  g_LinkCount = 0;
  if (!file) return;
  for (int n = 0; n < kLinkLinesRead; ++n) {
    char line[kLinkSize];
    if (!std::fgets(line, kLinkSize, file)) break;
    if (char* nl = std::strchr(line, '\n')) {
      if (nl > line && nl[-1] == '\r') --nl;
      *nl = '\0';
    }
    // Skipping still advances n, so the following lines keep their own slots.
    if (std::strcmp(line, "NULL") == 0) continue;
    std::memcpy(g_Links[n], line, sizeof(line));
    ++g_LinkCount;
  }
}

void LoadLinksOnce() {
  if (g_LinksLoaded) return;
  // Set before opening, so a missing file is not tried again.
  g_LinksLoaded = true;
  const char* path = quarn ? quarn->Resource_MakePath("links.txt") : nullptr;
  std::FILE* file = path ? std::fopen(path, "r") : nullptr;
  ReadLinks(file);
  if (file) std::fclose(file);
}

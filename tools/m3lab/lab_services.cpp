// The lab's services: the game's answers to the board, with sounds counted instead of played.
#include "tools/m3lab/lab_services.h"

#include <cstdio>

void LabServices::PlaySample(const char* name, double) {
  if (name) ++sounds[name];
}

void LabServices::MessageBox(const char* text, const char* caption) {
  // Standard output carries only the result: notices go to standard error,
  // each once.
  std::string line = std::string(caption ? caption : "") + ": " + (text ? text : "");
  if (reported_.insert(line).second) std::fprintf(stderr, "m3lab: %s\n", line.c_str());
}

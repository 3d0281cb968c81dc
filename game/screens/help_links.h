// The links file "links.txt" beside the program: the web addresses that the
// link buttons of the help pages open. Read once per process, by the game
// host when it starts (LoadLinksOnce), into twenty fixed slots.
//
//   LoadLinksOnce();                     // no-op after the first call
//   if (g_Links[i][0]) quarn->System_OpenUrl(g_Links[i]);
//
// Line n (from 0) fills slot n; at most twelve lines are read. A line holds
// at most 511 characters: the rest of a longer one is read as the next line.
// The line ends at its first newline, which is removed together with a
// carriage return before it (files written on Windows). A line that reads
// exactly "NULL" leaves its slot empty; every other line, an empty one too,
// is stored and counted in g_LinkCount.
//
// What it does NOT do: no checking of the addresses (opening one is the
// platform's business, which takes only http and https), no writing.
#pragma once

#include <cstdio>

constexpr int kLinkSlots = 20;
constexpr int kLinkSize = 512;
constexpr int kLinkLinesRead = 12;

// Filled once per process by LoadLinksOnce (the host's Init), read by the help
// pages; never cleared. Before it, every slot is empty and the count is 0.
extern bool g_LinksLoaded;
extern char g_Links[kLinkSlots][kLinkSize];
extern int g_LinkCount;

// Empties the slots and reads the lines of an open text file; a null file
// leaves everything empty.
void ReadLinks(std::FILE* file);
// Reads "links.txt" from the program's folder when g_LinksLoaded is false,
// then sets it. A missing file leaves every slot empty and the count 0.
void LoadLinksOnce();

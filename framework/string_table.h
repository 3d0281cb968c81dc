// CStringTable: the game's texts in the shipped language.
//
// Every text in code and data is written in English; "strings.xml" maps an
// English text (byte for byte, case-sensitive) to its translation, with an
// optional picture that stands for the text, a scale and a line spacing for
// dialog texts. The file keeps its "String" records as top-level elements:
//
//   <String en="Play" tr="Jouer"/>
//   <String en="Title" png="graph\title_fr.png" dx="4" dy="-2"/>
//
//   g_StringTable->Translate("Play");   // "Jouer"; an unknown text comes back
//                                       // as the very pointer given
//
// Texts are bytes of the game's single-byte code page; the file is parsed
// without UTF-8 decoding. Returned texts live as long as the table.
//
// What it does NOT do: no plural forms, no formatting, no reloading on its
// own (Load empties and reads again).
#pragma once

#include <map>
#include <string>

struct CStringEntry {
  std::string tr;
  std::string png;
  double scale = 0;
  int line_space = 0;
  int dx = 0;
  int dy = 0;
};

class CStringTable {
 public:
  // Empties the table, then reads "strings.xml"; false (and an empty table)
  // when the file is missing or does not parse.
  bool Load();
  const char* Translate(const char* text) const;
  // The replacing picture's name (possibly empty) and its offsets, or null
  // (offsets untouched) for an unknown text.
  const char* GetPicture(const char* text, int* dx, int* dy) const;
  // Replaces *text by its translation and gives its scale and line spacing,
  // when there is a non-empty translation.
  bool GetText(const char** text, double* scale, int* lineSpace) const;

 private:
  const CStringEntry* Find(const char* text) const;
  std::map<std::string, CStringEntry> m_entries;
};

// Set by RunGame before the window opens; the next run deletes and replaces it, nothing clears it; null before the first run.
extern CStringTable* g_StringTable;

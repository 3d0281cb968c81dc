// CPreloadList: the list of assets the loading screen puts into the caches
// before the game starts ("reslist.xml"). Each top-level element is one entry,
// taken in document order, one per call of ProcessNext:
//
//   <total val="40"/>                      the whole list's weight (1 without)
//   <texpack subdef="graph\\menu"/>        CResourceManager::LoadTexPack
//   <texture file="graph\\a.png" val="3"/> CResourceManager::GetTexture, no mipmap
//   <scn/> <bpsparam/> <cpsparam/> <psparam/> <bytes/> (file=)  the matching cache
//   <sound file="click.ogg"/>              CSoundManager::GetSample
//   <fonts/> <city/> anything else         nothing
//
// "val" is an entry's weight towards the progress (1 when absent). An entry
// without its name attribute loads nothing but still counts; a failed load
// counts too and is not reported.
//
// What it does NOT do: no progress arithmetic (the loading screen's), no
// asynchronous loading: each entry loads inside ProcessNext.
#pragma once

#include <tinyxml.h>

class CPreloadList {
 public:
  CPreloadList() = default;
  CPreloadList(const CPreloadList&) = delete;
  CPreloadList& operator=(const CPreloadList&) = delete;

  // Reads and parses the list; a missing or unparsable file leaves it empty.
  void Load(const char* file_name);
  // The first top-level "total" element's "val", else 1.
  int TotalWeight() const;
  bool AtEnd() const { return current_ == nullptr; }
  // Loads the current entry and moves to the next one. Sets *counts to false
  // for a "total" element (it carries the list's weight, not its own) and
  // returns the entry's weight. Nothing happens at the end of the list.
  int ProcessNext(bool* counts);

 private:
  TiXmlDocument doc_;
  const TiXmlElement* current_ = nullptr;
};

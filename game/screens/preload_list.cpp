// The loading screen's asset list, read and then loaded into the caches a few entries a frame.
#include "game/screens/preload_list.h"

#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/xml_parse.h"

// Walks the top-level elements of a parsed XML document with a cursor, loading one asset per step.
// The cursor points into doc_, so Load clears both together and the document must stay in place
// during the walk. TotalWeight searches the document by itself and may be called at any point of
// it.
void CPreloadList::Load(const char* file_name) {
  doc_.Clear();
  current_ = nullptr;
  char* text = CResourceManager::LoadText(file_name);
  if (!text) return;
  ParseXml(&doc_, text, TIXML_ENCODING_LEGACY);
  std::free(text);
  if (doc_.Error()) {
    // A damaged list is an empty one: the screen finishes at once.
    quarn->System_Log("Error: cannot parse %s: %s", file_name, doc_.ErrorDesc());
    doc_.Clear();
    return;
  }
  current_ = doc_.FirstChildElement();
}

int CPreloadList::TotalWeight() const {
  int total = 1;
  // QueryIntAttribute leaves its target alone when the attribute is absent or not a number, so the
  // 1 set above remains. ProcessNext relies on the same for an entry's weight.
  if (const TiXmlElement* t = doc_.FirstChildElement("total")) t->QueryIntAttribute("val", &total);
  return total;
}

int CPreloadList::ProcessNext(bool* counts) {
  if (counts) *counts = false;
  const TiXmlElement* e = current_;
  if (!e) return 0;
  // Moves on before any of the early returns below, so that a skipped or faulty entry is used up
  // too and a loop until AtEnd finishes.
  current_ = e->NextSiblingElement();

  const char* name = e->Value();
  if (std::strcmp(name, "total") == 0) return 0;
  if (counts) *counts = true;
  int weight = 1;
  e->QueryIntAttribute("val", &weight);

  CResourceManager* rm = g_ResourceManager;
  // Handled ahead of the others because it is named by "subdef" and would be dropped by the "file"
  // check below.
  if (std::strcmp(name, "texpack") == 0) {
    const char* subdef = e->Attribute("subdef");
    if (subdef && rm) rm->LoadTexPack(subdef);
    return weight;
  }
  const char* file = e->Attribute("file");
  if (!file) return weight;
  if (std::strcmp(name, "texture") == 0) {
    if (rm) rm->GetTexture(file, false);
  } else if (std::strcmp(name, "scn") == 0) {
    if (rm) rm->GetScene(file);
  } else if (std::strcmp(name, "bpsparam") == 0) {
    if (rm) rm->GetBpsParam(file);
  } else if (std::strcmp(name, "cpsparam") == 0) {
    if (rm) rm->GetCpsParam(file);
  } else if (std::strcmp(name, "psparam") == 0) {
    if (rm) rm->GetPsParam(file);
  } else if (std::strcmp(name, "bytes") == 0) {
    if (rm) rm->GetBytes(file, false);
  } else if (std::strcmp(name, "sound") == 0) {
    if (g_SoundManager) g_SoundManager->GetSample(file);
  }
  return weight;
}

// The string table: the texts file read, texts and pictures looked up by name.
#include "framework/string_table.h"

#include <tinyxml.h>

#include <cstdlib>

#include "framework/resource_manager.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

// Reads the texts file into a map keyed by the English text and answers lookups from it. Load
// fills the map, and the three public lookups go through Find, handing out pointers into the
// entries, which a new Load invalidates.
CStringTable* g_StringTable = nullptr;

bool CStringTable::Load() {
  m_entries.clear();
  char* text = CResourceManager::LoadText("strings.xml");
  if (!text) return false;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  // TinyXML has copied what it needs into the document, so the text can go before the error check,
  // on both paths.
  std::free(text);
  if (doc.Error()) return false;
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (el->ValueStr() != "String") continue;
    const char* key = xml::Text(el, "en");
    if (!key) continue;  // nothing to look it up by
    if (m_entries.count(key)) continue;  // the first entry of a text wins
    CStringEntry e;
    // A missing attribute leaves the entry's default, so an absent scale stays 0.
    xml::ReadText(el, "tr", &e.tr);
    xml::ReadText(el, "png", &e.png);
    xml::ReadReal(el, "scale", &e.scale);
    xml::ReadInt(el, "line_space", &e.line_space);
    xml::ReadInt(el, "dx", &e.dx);
    xml::ReadInt(el, "dy", &e.dy);
    m_entries.emplace(key, std::move(e));
  }
  return true;
}

const CStringEntry* CStringTable::Find(const char* text) const {
  if (!text) return nullptr;
  auto it = m_entries.find(text);
  return it == m_entries.end() ? nullptr : &it->second;
}

const char* CStringTable::Translate(const char* text) const {
  const CStringEntry* e = Find(text);
  // An entry without a translation gives an empty text here, not the English one.
  return e ? e->tr.c_str() : text;
}

const char* CStringTable::GetPicture(const char* text, int* dx, int* dy) const {
  const CStringEntry* e = Find(text);
  if (!e) return nullptr;
  if (dx) *dx = e->dx;
  if (dy) *dy = e->dy;
  return e->png.c_str();
}

bool CStringTable::GetText(const char** text, double* scale, int* lineSpace) const {
  if (!text) return false;
  const CStringEntry* e = Find(*text);
  // Unlike Translate, an entry with an empty translation counts as not found, and no output is
  // touched.
  if (!e || e->tr.empty()) return false;
  *text = e->tr.c_str();
  if (scale) *scale = e->scale;
  if (lineSpace) *lineSpace = e->line_space;
  return true;
}

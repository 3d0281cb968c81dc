// Reading a GUI description file, from the pack or from disk, into an XML document.
#include "gui/xml_file.h"

#include <tinyxml.h>

#include <cstdlib>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/xml_parse.h"

bool ReadXmlFile(const char* fileName, const char* what, bool legacyEncoding, TiXmlDocument* doc) {
  char* text = CResourceManager::LoadText(fileName);
  if (!text) {
    quarn->System_Log("%s %s: cannot read the file", what, fileName ? fileName : "(null)");
    return false;
  }
  ParseXml(doc, text, legacyEncoding ? TIXML_ENCODING_LEGACY : TIXML_DEFAULT_ENCODING);
  std::free(text);
  if (doc->Error()) {
    quarn->System_Log("%s %s: %s", what, fileName, doc->ErrorDesc());
    return false;
  }
  return true;
}

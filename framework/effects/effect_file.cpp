// The effect files' shared reading: the document, its tables of numbers, and the error box.
#include "framework/effects/effect_file.h"

#include <tinyxml.h>

#include <cstdlib>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"
#include "platform/window.h"
#include "framework/xml_parse.h"

namespace effect_file {

// Turns a named file into a parsed document and copies attributes into typed fields through
// caller-supplied tables. The three public readers share ReadTable and differ only in value type
// and conversion function. ErrorBox stands apart and reports a message through the engine.
ParseResult Parse(const char* name, TiXmlDocument* doc) {
  char* text = name ? CResourceManager::LoadText(name) : nullptr;
  if (!text) return ParseResult::kUnreadable;
  ParseXml(doc, text, TIXML_ENCODING_LEGACY);
  std::free(text);
  return doc->Error() ? ParseResult::kBadXml : ParseResult::kOk;
}

// Stores the fallback over whatever the target held when an optional read fails: {"Tx", &Tx,
// false, 0} without a Tx attribute writes 0 and the walk goes on. A null element fails before any
// field is touched.
template <class T, class Read>
static bool ReadTable(const TiXmlElement* el, std::span<const Field<T>> fields, Read read) {
  if (!el) return false;
  for (const Field<T>& f : fields) {
    if (read(el, f.name, f.out)) continue;
    if (f.required) return false;
    *f.out = f.fallback;
  }
  return true;
}

bool ReadReals(const TiXmlElement* el, std::span<const RealField> fields) {
  return ReadTable<float>(el, fields, xml::ReadFloat);
}

bool ReadDoubles(const TiXmlElement* el, std::span<const DoubleField> fields) {
  return ReadTable<double>(el, fields, xml::ReadReal);
}

bool ReadInts(const TiXmlElement* el, std::span<const IntField> fields) {
  return ReadTable<int>(el, fields, xml::ReadInt);
}

void ErrorBox(const char* caption, const std::string& text) {
  // Both the window and the log are reached through the engine, so without it the message is
  // dropped.
  if (!quarn) return;
  if (IWindow* w = quarn->System_GetStateHwnd(QUARN_WINDOW)) {
    w->MessageBox(caption, text, MessageBoxIcon::Error);
    return;
  }
  quarn->System_Log("%s: %s", caption, text.c_str());
}

}  // namespace effect_file

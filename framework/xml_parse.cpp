// The depth check in front of TinyXML's recursive reader.
#include "framework/xml_parse.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Past the end of a construct that ends with `end`; null when it never ends.
const char* After(const char* p, const char* end) {
  const char* q = std::strstr(p, end);
  return q ? q + std::strlen(end) : nullptr;
}

}  // namespace

int XmlNestingDepth(const char* text, int limit) {
  if (!text) return 0;
  int depth = 0, deepest = 0;
  const char* p = text;
  while (p && *p) {
    if (*p != '<') {
      ++p;
      continue;
    }
    if (std::strncmp(p, "<!--", 4) == 0) {
      p = After(p + 4, "-->");
    } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
      p = After(p + 9, "]]>");
    } else if (p[1] == '?' || p[1] == '!') {
      p = After(p + 1, ">");
    } else if (p[1] == '/') {
      depth = std::max(depth - 1, 0);
      p = After(p + 2, ">");
    } else {
      // A start tag, to its '>' outside quoted values. A quote opens a value
      // only after '=', as TinyXML reads it; a stray one is passed over.
      ++p;
      char quote = 0, last = 0, lastOutside = 0;
      for (; *p && (quote || *p != '>'); ++p) {
        if (quote) {
          if (*p == quote) quote = 0;
        } else if ((*p == '"' || *p == '\'') && lastOutside == '=') {
          quote = *p;
        } else if (!IsBlank(*p)) {
          lastOutside = *p;
        }
        last = *p;
      }
      // An element that is not closed at once (<a/>) holds what follows.
      if (!(last == '/' && *p == '>')) deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
      p = *p ? p + 1 : nullptr;
    }
  }
  return deepest;
}

void ParseXml(TiXmlDocument* doc, const char* text, TiXmlEncoding encoding) {
  if (XmlNestingDepth(text, kMaxXmlDepth) <= kMaxXmlDepth) {
    doc->Parse(text, nullptr, encoding);
    return;
  }
  doc->Clear();
  doc->ClearError();
  doc->SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
}

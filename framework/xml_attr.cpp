// The shared XML attribute readers: texts, numbers and hex colours.
#include "framework/xml_attr.h"

#include <tinyxml.h>

#include <cmath>

namespace xml {

bool ReadInt(const TiXmlElement* element, const char* name, int* out) {
  if (!element || !name) return false;
  int value = 0;
  if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) return false;
  if (out) *out = value;
  return true;
}

bool ReadReal(const TiXmlElement* element, const char* name, double* out) {
  if (!element || !name) return false;
  double value = 0;
  if (element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS) return false;
  // "nan" and "inf" read as numbers, but no value of the game's files may be
  // one: every use of them (a position, a time, a count) would go wrong.
  if (!std::isfinite(value)) return false;
  if (out) *out = value;
  return true;
}

bool ReadFloat(const TiXmlElement* element, const char* name, float* out) {
  double value = 0;
  if (!ReadReal(element, name, &value)) return false;
  if (out) *out = static_cast<float>(value);
  return true;
}

bool ParseHexColour(const char* text, std::uint32_t* out) {
  if (!text) return false;
  const char* p = text;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  std::uint32_t value = 0;
  int digits = 0;
  for (; *p; ++p, ++digits) {
    char c = *p;
    std::uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else return false;
    // A value past 32 bits cannot be a colour; refuse rather than wrap.
    if (value >> 28) return false;
    value = value << 4 | d;
  }
  if (digits == 0) return false;
  if (out) *out = value;
  return true;
}

bool ReadHexColour(const TiXmlElement* element, const char* name, std::uint32_t* out) {
  return ParseHexColour(Text(element, name), out);
}

const char* Text(const TiXmlElement* element, const char* name) {
  if (!element || !name) return nullptr;
  return element->Attribute(name);
}

bool ReadText(const TiXmlElement* element, const char* name, std::string* out) {
  const char* text = Text(element, name);
  if (!text) return false;
  if (out) *out = text;
  return true;
}

}  // namespace xml

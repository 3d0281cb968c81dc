// Attribute readings shared by every XML reader of the game.
//
// Each reader of a data file asks the same few questions of an element: is
// this attribute there, and does it read as an integer, a real, a colour or
// text? These helpers answer them in one place, the way TinyXML's typed
// queries do: an integer or real is "well formed" when the query reports
// success (the text starts with a number; trailing bytes are ignored, as
// TinyXML's own scanf-based reading ignores them).
//
//   int w = 0;
//   if (!xml::ReadInt(el, "w", &w)) return false;      // required
//   xml::ReadReal(el, "scale", &scale);                 // optional: untouched if absent
//   const char* name = xml::Text(el, "name");           // null when absent
//
// On failure the output is never written, so an optional attribute is read
// straight into a variable holding its default. A null element reads as
// "absent" for every attribute.
//
// What it does NOT do: no parsing of whole documents, no element lookups, no
// logging (the caller knows whether a missing attribute is an error).
#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

namespace xml {

// TinyXML's QueryIntAttribute succeeds.
bool ReadInt(const TiXmlElement* element, const char* name, int* out);
// TinyXML's QueryDoubleAttribute succeeds with a finite value ("nan" and
// "inf" are malformed).
bool ReadReal(const TiXmlElement* element, const char* name, double* out);
// As ReadReal, stored in single precision.
bool ReadFloat(const TiXmlElement* element, const char* name, float* out);
// A hexadecimal colour such as "FF8000", "0xFFFFFFFF" or "0x50dd70": base 16
// with an optional "0x"/"0X" prefix; the whole value must be hex digits (no
// sign, no spaces, nothing past 32 bits).
bool ReadHexColour(const TiXmlElement* element, const char* name, std::uint32_t* out);
// The attribute's text, or null when it is absent. Valid while the element lives.
const char* Text(const TiXmlElement* element, const char* name);
// The attribute's text copied into *out; false (and *out untouched) when absent.
bool ReadText(const TiXmlElement* element, const char* name, std::string* out);

// The same colour rule on a bare string (for callers that hold the text already).
bool ParseHexColour(const char* text, std::uint32_t* out);

}  // namespace xml

// ParseXml: every XML document of the game goes through here on its way into
// TinyXML. TinyXML reads nested elements by recursion, one stack frame after
// another, so a file of a few hundred kilobytes of "<a><a><a>..." would
// overflow the stack and end the game. A document nested deeper than
// kMaxXmlDepth is refused before TinyXML sees it, as a parse error of the
// document (Error() is set, the document is empty), which every reader
// already handles; the game's own files nest a handful of levels.
//
//   TiXmlDocument doc;
//   ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
//   if (doc.Error()) ...
//
// What it does NOT do: no validation beyond the depth; TinyXML does the rest.
#pragma once

#include <tinyxml.h>

inline constexpr int kMaxXmlDepth = 256;

// The deepest nesting of elements the text can reach, as far as a quick scan
// tells (comments, declarations, CDATA and quoted attribute values passed
// over); never less than TinyXML's own, and it stops counting past limit.
int XmlNestingDepth(const char* text, int limit);

// TiXmlDocument::Parse, or the document's parse error when it nests too deep.
void ParseXml(TiXmlDocument* doc, const char* text, TiXmlEncoding encoding);

// ReadXmlFile: a GUI description file (picture set, widget window) read
// through the resource cache and parsed, with one log line when it fails:
// "<what> <file>: cannot read the file" or "<what> <file>: <parser error>".
//
//   TiXmlDocument doc;
//   if (!ReadXmlFile(name, "Picture set", true, &doc)) return false;
//
// legacyEncoding: the single-byte encoding every game text file uses;
// otherwise TinyXML's default, which also honours a UTF-8 byte-order mark.
//
// What it does NOT do: no element lookups and no check of what the file
// holds; the caller says what a usable document is.
#pragma once

class TiXmlDocument;

bool ReadXmlFile(const char* fileName, const char* what, bool legacyEncoding, TiXmlDocument* doc);

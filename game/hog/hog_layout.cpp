// Reading the layouts of the hidden-object and find-the-difference levels.
#include "game/hog/hog_layout.h"

#include <tinyxml.h>

#include <cstdio>

#include "engine/quarn.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

namespace {

// The first top-level "layout" of the level, walking the document's
// top-level elements in order; `onOther` sees every element before it.
template <class F>
const TiXmlElement* FindLayout(const TiXmlDocument& doc, int level, F onOther) {
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
    // Reset for each element so that a level read from an earlier one cannot carry over. Layouts
    // of other levels also go to onOther. The returned element belongs to doc and is valid only as
    // long as it.
    int l = 0;
    if (e->ValueStr() == "layout" && xml::ReadInt(e, "level", &l) && l == level) return e;
    onOther(e);
  }
  return nullptr;
}

// Calls `read` for each "picture" child, at most `limit` of them.
template <class F>
void ForEachPicture(const TiXmlElement* layout, int limit, const char* file, F read) {
  int n = 0;
  for (const TiXmlElement* p = layout->FirstChildElement("picture"); p; p = p->NextSiblingElement("picture")) {
    // Tested before reading: with a limit of 20 the twentieth picture is read, and only a
    // twenty-first causes the log line and the stop.
    if (n == limit) {
      if (quarn) quarn->System_Log("%s: more than %d pictures in a layout, the rest are left out", file, limit);
      return;
    }
    read(p);
    ++n;
  }
}

std::string TextOr(const TiXmlElement* e, const char* name, const std::string& fallback) {
  std::string s;
  return xml::ReadText(e, name, &s) ? s : fallback;
}

}  // namespace

// On failure out is left untouched, because it is reset only once the layout has been found. That
// is why the hint's value waits in a local until then.
bool HogLayout::Parse(const char* text, int level, HogLayout* out) {
  if (!text || !out) return false;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_UNKNOWN);
  if (doc.Error()) return false;
  double alpha = 0.5;
  const TiXmlElement* layout = FindLayout(doc, level, [&](const TiXmlElement* e) {
    if (e->ValueStr() != "hint") return;
    // Back to the default first, so a hint without the attribute does not inherit an earlier
    // hint's value. With hints of 0.4 before layout 1 and 0.7 before layout 2, level 1 gets 0.4
    // and level 2 gets 0.7.
    alpha = 0.5;
    xml::ReadReal(e, "trasparency", &alpha);
  });
  if (!layout) return false;
  *out = HogLayout{};
  out->iconAlpha = alpha;
  out->back = TextOr(layout, "back", "");
  ForEachPicture(layout, kMaxPictures, "hog\\layouts.xml", [&](const TiXmlElement* p) {
    // The reference holds only until the next emplace_back, so it must not be kept beyond this
    // call.
    HogLayoutPicture& pic = out->pictures.emplace_back();
    pic.hidden = TextOr(p, "hidden", "");
    // Must follow the read of hidden, which serves as the fallback.
    pic.open = TextOr(p, "open", pic.hidden);
    pic.icon = TextOr(p, "hint_on", "");
    xml::ReadInt(p, "x", &pic.x);
    xml::ReadInt(p, "y", &pic.y);
    xml::ReadInt(p, "xh", &pic.xh);
    xml::ReadInt(p, "yh", &pic.yh);
    xml::ReadInt(p, "hx", &pic.hx);
    xml::ReadInt(p, "hy", &pic.hy);
  });
  return true;
}

bool FtdLayout::Parse(const char* text, int level, FtdLayout* out) {
  if (!text || !out) return false;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  if (doc.Error()) return false;
  const TiXmlElement* layout = FindLayout(doc, level, [](const TiXmlElement*) {});
  if (!layout) return false;
  *out = FtdLayout{};
  out->back = TextOr(layout, "back", "");
  ForEachPicture(layout, kMaxPictures, "ftd\\layouts.xml", [&](const TiXmlElement* p) {
    FtdLayoutPicture& pic = out->pictures.emplace_back();
    int coin = 0;
    xml::ReadInt(p, "coin", &coin);
    // Any non-zero number marks a coin. For other pictures open stays empty, and
    // CHogGame::LoadPicture turns an empty name into null.
    pic.coin = coin != 0;
    pic.hidden = TextOr(p, "hidden", "");
    if (pic.coin) pic.open = TextOr(p, "open", "");
    xml::ReadInt(p, "xh", &pic.xh);
    xml::ReadInt(p, "yh", &pic.yh);
  });
  return true;
}

std::string LayoutPicturePath(const char* folder, int level, const std::string& name) {
  // Holds only the folder and level, cut at 63 characters; the name is appended as a string and
  // has no such limit. Folder "hog", level 3 and "cup.png" give "hog\3\cup.png".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s\\%d\\", folder, level);
  return buf + name;
}

// Reading a widget window file into the window's widgets.
#include "gui/widgets/widget_window_file.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "framework/xml_attr.h"
#include "gui/widgets/button_widget.h"
#include "gui/widgets/check_box_widget.h"
#include "gui/widgets/edit_box_widget.h"
#include "gui/widgets/image_widget.h"
#include "gui/widgets/label_widget.h"
#include "gui/widgets/selection_list_widget.h"
#include "gui/widgets/slider_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/xml_file.h"

namespace {

// Turns a window XML file into widgets inside a CWidgetMainWnd. ReadWidgetWindowFile parses the
// document, copies the root's attributes into the window and passes each child element to
// Reader::Make, which picks the widget type by tag name and calls Common for position, size, id
// and depth. Ownership then moves to the window through AppendWidget. The first bad element ends
// the load with false, while unknown tags are skipped.
int Int(const TiXmlElement* n, const char* name, int def) {
  xml::ReadInt(n, name, &def);
  return def;
}

// Null for a missing attribute or when there is no resource manager. The caller decides what that
// means: a button fails without its pictures, an image or a slider's bar does not.
CTexture* Picture(const char* name) {
  return name && g_ResourceManager ? g_ResourceManager->GetTexture(name, false) : nullptr;
}
CBitmapFont* Font(const char* name) { return name && g_ResourceManager ? g_ResourceManager->FindFont(name) : nullptr; }

// "left"/"top" 0, "center" 1, "right"/"bottom" 2.
int Align(const TiXmlElement* n, const char* name, const char* low, const char* high, int def) {
  // A missing attribute and an unrecognised word both give def, so a misspelt alignment is not
  // reported.
  const char* v = xml::Text(n, name);
  if (!v) return def;
  if (std::strcmp(v, low) == 0) return 0;
  if (std::strcmp(v, "center") == 0) return 1;
  if (std::strcmp(v, high) == 0) return 2;
  return def;
}

struct Reader {
  CWidgetMainWnd* window;
  const char* file;

  // Returns false so that Common can log and return in one expression; Make uses the comma
  // operator to log and then return null.
  bool Fail(const TiXmlElement* n, const char* why) const {
    quarn->System_Log("Widget window %s: %s: %s", file, n->Value(), why);
    return false;
  }

  // Common attributes; w and h 0 take the picture's size.
  bool Common(const TiXmlElement* n, CWidget* w, const CTexture* sized) const {
    if (!xml::ReadInt(n, "x", &w->x) || !xml::ReadInt(n, "y", &w->y) || !xml::ReadInt(n, "id", &w->id))
      return Fail(n, "needs \"x\", \"y\" and \"id\"");
    w->w = Int(n, "w", 0);
    w->h = Int(n, "h", 0);
    w->z = Int(n, "z", 100);
    // Without a picture a missing size stays 0. With a 64 by 32 picture, a file giving only w 100
    // yields 100 by 32.
    if (sized) {
      double pw = 0, ph = 0;
      TexGetSize(sized, &pw, &ph);
      if (w->w == 0) w->w = static_cast<int>(pw);
      if (w->h == 0) w->h = static_cast<int>(ph);
    }
    return true;
  }

  // Null alone is ambiguous, so failed tells a broken element from an unknown tag. It starts true
  // and is cleared just before each good return, which lets every early return count as a failure.
  std::unique_ptr<CWidget> Make(const TiXmlElement* n, bool* failed) const {
    const std::string tag = n->Value();
    *failed = true;
    if (tag == "button") {
      auto b = std::make_unique<CButtonWidget>();
      b->normal = Picture(xml::Text(n, "normal"));
      b->light = Picture(xml::Text(n, "light"));
      b->press = Picture(xml::Text(n, "press"));
      if (!b->normal || !b->light || !b->press) return Fail(n, "\"normal\", \"light\" and \"press\" must load"), nullptr;
      if (!Common(n, b.get(), b->normal)) return nullptr;
      *failed = false;
      return b;
    }
    if (tag == "edit") {
      auto e = std::make_unique<CEditBoxWidget>();
      e->font = Font(xml::Text(n, "font"));
      if (!e->font) return Fail(n, "\"font\" is not a known font"), nullptr;
      if (!Common(n, e.get(), nullptr)) return nullptr;
      e->halign = Align(n, "halign", "left", "right", 1);
      e->valign = Align(n, "valign", "top", "bottom", 1);
      xml::ReadHexColour(n, "fontcolor", &e->colour);
      // Each cursor colour also sets the corners after it.
      static const char* const names[4] = {"cursorrgb1", "cursorrgb2", "cursorrgb3", "cursorrgb4"};
      // Runs in ascending order so that a later name overrides the spread of an earlier one: with
      // only cursorrgb1 red and cursorrgb3 blue, the corners become red, red, blue, blue.
      for (int i = 0; i < 4; ++i) {
        std::uint32_t c = 0;
        if (xml::ReadHexColour(n, names[i], &c))
          for (int k = i; k < 4; ++k) e->cursorColours[k] = c;
      }
      *failed = false;
      return e;
    }
    if (tag == "list") {
      auto l = std::make_unique<CSelectionListWidget>();
      l->font = Font(xml::Text(n, "font"));
      l->thumb = Picture(xml::Text(n, "btntex"));
      l->marker = Picture(xml::Text(n, "markertex"));
      if (!l->font || !l->thumb || !l->marker) return Fail(n, "\"font\", \"btntex\" and \"markertex\" must be had"), nullptr;
      // The thumb geometry has no defaults and must be complete, unlike the marker offsets and
      // step below, which fall back to 0.
      if (!xml::ReadInt(n, "btn_x", &l->thumbX) || !xml::ReadInt(n, "btn_y1", &l->thumbY1) ||
          !xml::ReadInt(n, "btn_y2", &l->thumbY2) || !xml::ReadInt(n, "btn_w", &l->thumbW) ||
          !xml::ReadInt(n, "btn_h", &l->thumbH))
        return Fail(n, "needs the thumb geometry"), nullptr;
      if (!Common(n, l.get(), nullptr)) return nullptr;
      l->halign = Align(n, "halign", "left", "right", 1);
      l->markerX1 = Int(n, "marker_x1", 0);
      l->markerX2 = Int(n, "marker_x2", 0);
      l->markerY1 = Int(n, "marker_y1", 0);
      l->markerY2 = Int(n, "marker_y2", 0);
      l->step = Int(n, "step", 0);
      xml::ReadHexColour(n, "fontcolor", &l->colour);
      *failed = false;
      return l;
    }
    if (tag == "label") {
      auto l = std::make_unique<CLabelWidget>();
      l->font = Font(xml::Text(n, "font"));
      const char* text = xml::Text(n, "text");
      if (!l->font || !text) return Fail(n, "needs a known \"font\" and a \"text\""), nullptr;
      if (!Common(n, l.get(), nullptr)) return nullptr;
      l->text = text;
      l->halign = Align(n, "halign", "left", "right", 0);
      l->valign = Align(n, "valign", "top", "bottom", 1);
      xml::ReadHexColour(n, "fontcolor", &l->colour);
      *failed = false;
      return l;
    }
    if (tag == "image") {
      auto im = std::make_unique<CImageWidget>();
      im->picture = Picture(xml::Text(n, "tex"));
      // The picture may be null here; the widget then keeps the file's w and h, and the load goes
      // on.
      if (!Common(n, im.get(), im->picture)) return nullptr;
      // The mask keeps each channel in its own byte, so out-of-range values wrap rather than
      // clamp: 256 becomes 0 and -1 becomes 255.
      const std::uint32_t r = Int(n, "r", 255) & 0xFF, g = Int(n, "g", 255) & 0xFF, b = Int(n, "b", 255) & 0xFF,
                          a = Int(n, "a", 255) & 0xFF;
      // Packs alpha in the top byte: a 128, r 255, g 0, b 0 gives 0x80FF0000.
      im->colour = (a << 24) | (r << 16) | (g << 8) | b;
      // Read last, so a "color" attribute replaces the colour built from the four channels.
      xml::ReadHexColour(n, "color", &im->colour);
      *failed = false;
      return im;
    }
    if (tag == "slider") {
      auto s = std::make_unique<CSliderWidget>();
      s->knob = Picture(xml::Text(n, "btntex"));
      if (!s->knob || !xml::ReadInt(n, "btnw", &s->fileKnobW) || !xml::ReadInt(n, "btnh", &s->fileKnobH))
        return Fail(n, "needs \"btntex\", \"btnw\" and \"btnh\""), nullptr;
      s->bar = Picture(xml::Text(n, "bartex"));
      s->fileMargin = Int(n, "sidemarginw", 0);
      if (!Common(n, s.get(), nullptr)) return nullptr;
      *failed = false;
      return s;
    }
    if (tag == "checkbox") {
      auto c = std::make_unique<CCheckBoxWidget>();
      c->mark = Picture(xml::Text(n, "tex"));
      if (!c->mark) return Fail(n, "\"tex\" must load"), nullptr;
      if (!Common(n, c.get(), c->mark)) return nullptr;
      // Has to follow Common: the press area defaults to the widget's own rectangle, including a
      // size taken from the picture.
      c->pressX = Int(n, "pressx", c->x);
      c->pressY = Int(n, "pressy", c->y);
      c->pressW = Int(n, "pressw", c->w);
      c->pressH = Int(n, "pressh", c->h);
      *failed = false;
      return c;
    }
    *failed = false;  // not a widget of ours: skipped
    return nullptr;
  }
};

}  // namespace

bool ReadWidgetWindowFile(CWidgetMainWnd* window, const char* fileName) {
  if (!window) return false;
  TiXmlDocument doc;
  if (!ReadXmlFile(fileName, "Widget window", false, &doc)) return false;
  const TiXmlElement* root = doc.FirstChildElement("window");
  Reader reader{window, fileName};
  if (!root) {
    // Logged directly because Fail needs an element to name, and there is none.
    quarn->System_Log("Widget window %s: no window element", fileName);
    return false;
  }
  int w = 0, h = 0, id = 0;
  if (!xml::ReadInt(root, "w", &w) || !xml::ReadInt(root, "h", &h) || !xml::ReadInt(root, "id", &id))
    return reader.Fail(root, "needs \"w\", \"h\" and \"id\"");
  const int x = Int(root, "x", 0), y = Int(root, "y", 0);
  window->windowId = id;
  window->left = x;
  // The file gives a size, the window stores edges: x 100 and w 800 make right 900.
  window->right = x + w;
  window->top = y;
  window->bottom = y + h;
  // Set before the read so that a file without "morphtime" gets 0.5 and not a value left in the
  // window by an earlier load.
  window->morphTime = 0.5;
  xml::ReadReal(root, "morphtime", &window->morphTime);

  for (const TiXmlElement* n = root->FirstChildElement(); n; n = n->NextSiblingElement()) {
    bool failed = false;
    std::unique_ptr<CWidget> widget = reader.Make(n, &failed);
    if (failed) return false;
    if (!widget) continue;
    // Images are exempt, so several may share an id. Other widgets are checked against what the
    // window already holds, so of two with the same id the later one in the file fails the load.
    if (std::strcmp(n->Value(), "image") != 0 && window->FindWidget(widget->id))
      return reader.Fail(n, "its id is taken");
    window->AppendWidget(std::move(widget));
  }
  return true;
}

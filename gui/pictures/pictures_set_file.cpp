// Reading picture-set files: every top-level "ElementsList" of the document,
// its children appended to the set in file order.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/bitmap_font.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "framework/texture.h"
#include "framework/xml_attr.h"
#include "gui/pictures/pictures_set.h"
#include "framework/effects/scene2d.h"
#include "gui/pictures/exclude_board.h"
#include "gui/xml_file.h"

namespace {

// Which shared attributes an element takes.
enum : unsigned {
  // One bit per attribute group: a reader ORs together what its kind takes, and ReadShared tests
  // each bit in turn. A new group needs a free bit and its own test there, or the attribute is
  // silently ignored.
  kAlpha = 1u << 0,
  kRelId = 1u << 1,
  kWobble = 1u << 2,
  kSwing = 1u << 3,
  kAutoRemove = 1u << 4,
  kScale = 1u << 5,
  kAlphaMultiplier = 1u << 6,
  kAdditive = 1u << 7,
  kAngle = 1u << 8,  // "angle" and "rotating"
  kFlash = 1u << 9,
  kShift = 1u << 10,
  kActive = 1u << 11,
};
constexpr unsigned kTextureShared =
    kAlpha | kRelId | kWobble | kSwing | kAutoRemove | kScale | kAlphaMultiplier | kAdditive | kAngle | kFlash | kShift;
constexpr unsigned kTextShared = kAlpha | kRelId | kWobble | kAdditive | kFlash | kShift;  // scale: ReadText

// Pi in single precision: file angles are turned into radians with it.
constexpr double kPiF = 3.1415927410125732;
// Stands for a text box edge the file does not give. It must stay below the -10000 that ReadText
// and the drawing code test against, or an absent edge would be taken for a real position.
constexpr double kUnsetEdge = -20000;
constexpr int kMaxSequenceFrames = 1000;

// Positions, sizes, times and factors of a picture set: far beyond any
// screen, but within what an int holds, since many become pixels.
constexpr double kMaxFileReal = 1e6;

// The default goes in as the start value and stays when the attribute is absent. A file value of
// 5000000 comes out as 1000000, which keeps later casts to int in range.
double Real(const TiXmlElement* n, const char* name, double def) {
  xml::ReadReal(n, name, &def);
  return std::clamp(def, -kMaxFileReal, kMaxFileReal);
}
int Int(const TiXmlElement* n, const char* name, int def) {
  xml::ReadInt(n, name, &def);
  return def;
}

CTexture* Picture(const char* name) {
  return name && g_ResourceManager ? g_ResourceManager->GetTexture(name, false) : nullptr;
}

// A frame-name pattern must hold exactly one integer conversion (flags and
// a width allowed) and nothing else that printf would read: the pattern
// comes from a data file and goes to snprintf.
bool SafeFramePattern(const char* pattern) {
  int conversions = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') continue;
    // Step onto the character after the percent sign. If the pattern ends there, the terminator
    // fails the conversion test below and the function returns before the loop could step past the
    // end.
    ++p;
    if (*p == '%') continue;
    while (*p == '0' || *p == '-' || *p == ' ' || *p == '+') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    // ReadSequence passes a single int, so a length modifier, a precision or a string conversion
    // is refused: "fire%03d" passes, "fire%s" and "fire%ld" do not.
    if (*p != 'd' && *p != 'i' && *p != 'u') return false;
    ++conversions;
  }
  // None would give every frame the same name; two would make snprintf read an argument that was
  // never passed.
  return conversions == 1;
}

// Hit rectangle of buttons, check boxes and touch areas: a positive width
// and height make it (tx1, ty1) .. + size, the corner falling back to the
// element's position; otherwise the corners pass on for the adder's rules.
void HitRect(const TiXmlElement* n, int x, int y, int* tx1, int* ty1, int* tx2, int* ty2) {
  *tx1 = Int(n, "tx1", -1);
  *ty1 = Int(n, "ty1", -1);
  *tx2 = Int(n, "tx2", -1);
  *ty2 = Int(n, "ty2", -1);
  const int w = Int(n, "width", -1), h = Int(n, "height", -1);
  if (w > 0 && h > 0) {
    // One negative corner value drops both, so the corner never mixes file and element
    // coordinates. With x 100, y 50, width 80, height 30 and no corner given, the result is (100,
    // 50) to (180, 80).
    if (*tx1 < 0 || *ty1 < 0) {
      *tx1 = x;
      *ty1 = y;
    }
    *tx2 = *tx1 + w;
    *ty2 = *ty1 + h;
  }
}

// One cut of a text into lines of at most `limit` characters: the length
// of the line starting at p, and where the next one starts.
std::size_t CutLine(const char* p, std::size_t limit, const char** next) {
  // The limit must be at least 1; ReadText ensures this by cutting only when "line" is positive.
  // Each path then moves next forward for non-empty text, which is what ends the caller's loop.
  const std::size_t rest = std::strlen(p);
  if (rest <= limit) {
    *next = p + rest;
    return rest;
  }
  if (p[limit] == ' ') {
    *next = p + limit + 1;
    return limit;
  }
  // Look back for the last space that fits. For "hello world" with a limit of 8 it is found at
  // index 5: the line is "hello" and the next starts at index 6. Index 0 is not tried, since it
  // would give an empty line.
  for (std::size_t q = limit - 1; q > 0; --q)
    if (p[q] == ' ') {
      *next = p + q + 1;
      return q;
    }
  *next = p + limit;  // one word longer than a line
  return limit;
}

// Works out one rectangle, from board cells when both "cx" and "cy" are there and otherwise from
// screen pixels, then clears it out of the texture. The texture object itself is changed, not just
// the way one element shows it.
void ClearExclude(const TiXmlElement* n, CTexture* texture, const char* file) {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  const char* cx = xml::Text(n, "cx");
  const char* cy = xml::Text(n, "cy");
  if (cx && cy) {
    if (!g_ExcludeBoard) {
      quarn->System_Log("%s: Exclude with board cells but no board; ignored", file);
      return;
    }
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    g_ExcludeBoard->ParseIntRange(&c0, &c1, cx);
    g_ExcludeBoard->ParseIntRange(&r0, &r1, cy);
    double fx = 0, fy = 0, lx = 0, ly = 0;
    g_ExcludeBoard->CellToScreen(c0, r0, &fx, &fy);
    g_ExcludeBoard->CellToScreen(c1, r1, &lx, &ly);
    // The far corner is the last cell's origin plus one cell. With origins 80 and 120 and a cell
    // width of 40, x runs from 81 to 161.
    x1 = static_cast<int>(fx + 1);
    y1 = static_cast<int>(fy + 1);
    x2 = static_cast<int>(g_ExcludeBoard->CellWidth() + lx + 1);
    y2 = static_cast<int>(g_ExcludeBoard->CellHeight() + ly + 1);
  } else {
    // A non-negative "x" wins over "x1", and a non-negative "x2" over "width": x 100 with width 50
    // and no "x2" gives 100 to 150. The vertical pair follows the same rule.
    x1 = Int(n, "x", -1);
    if (x1 < 0) x1 = Int(n, "x1", -1);
    y1 = Int(n, "y", -1);
    if (y1 < 0) y1 = Int(n, "y1", -1);
    x2 = Int(n, "x2", -1);
    if (const int w = Int(n, "width", -1); x2 < 0 && w > 0) x2 = x1 + w;
    y2 = Int(n, "y2", -1);
    if (const int h = Int(n, "height", -1); y2 < 0 && h > 0) y2 = y1 + h;
  }
  // The bare rectangle must not start below 0 or end beyond 1024 by 768, or nothing is cleared.
  // The test comes before "space" is added, so a margin reaching past the screen is only cut: with
  // x1 at 3 and a space of 5, the left edge becomes 0.
  if (!(x1 > -1 && y1 > -1 && x2 < 1025 && y2 < 769)) return;
  const int space = Int(n, "space", 0);
  auto clampTo = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  texture->ClearRect(clampTo(x1 - space, 1024), clampTo(y1 - space, 768), clampTo(x2 + space, 1024),
                     clampTo(y2 + space, 768));
}

}  // namespace

bool CPicturesSet::Load(const char* fileName) {
  TiXmlDocument doc;
  if (!ReadXmlFile(fileName, "Picture set", true, &doc)) return false;
  if (!doc.FirstChildElement()) {
    quarn->System_Log("Picture set %s: no elements", fileName);
    return false;
  }
  // Borrowed from the caller for the log lines of Skip and ClearExclude, and reset below so that
  // no dangling name stays behind. The readers must run between the two assignments.
  m_file = fileName;
  for (const TiXmlElement* list = doc.FirstChildElement(); list; list = list->NextSiblingElement())
    if (std::strcmp(list->Value(), "ElementsList") == 0) ReadList(list);
  m_file = nullptr;
  return true;
}

// Leaves the fade to the caller. Load also succeeds on a document that yields no elements, so an
// empty set is turned into a failure here, and a non-null result holds at least one element.
std::unique_ptr<CPicturesSet> CPicturesSet::OpenHidden(CMessage* listener, int z, const char* fileName) {
  auto set = std::make_unique<CPicturesSet>(listener, z);
  if (!set->Load(fileName) || set->elements.empty()) {
    set.reset();
    quarn->System_Log("Error: dialog %s is missing or unreadable; it is not opened", fileName ? fileName : "(null)");
    return nullptr;
  }
  return set;
}

std::unique_ptr<CPicturesSet> CPicturesSet::Open(CMessage* listener, int z, const char* fileName, double fadeIn) {
  std::unique_ptr<CPicturesSet> set = OpenHidden(listener, z, fileName);
  if (set) set->FadeIn(fadeIn);
  return set;
}

// The readers use this in their return statement, which leaves the element out and lets the rest
// of the file load.
void CPicturesSet::Skip(const TiXmlElement* node, const char* why) const {
  quarn->System_Log("Picture set %s: %s skipped: %s", m_file, node->Value(), why);
}

void CPicturesSet::ReadList(const TiXmlElement* list) {
  // The -1 marks an unset value: a missing or negative time leaves the member as it was, while 0
  // is accepted.
  double d = -1;
  if (xml::ReadReal(list, "fadein", &d) && d >= 0) fadeInTime = d;
  d = -1;
  if (xml::ReadReal(list, "fadeout", &d) && d >= 0) fadeOutTime = d;
  // The origin belongs to the whole set and is added when drawing, so with several lists the last
  // one that gives "x" or "y" moves the elements of them all.
  xml::ReadReal(list, "x", &originX);
  xml::ReadReal(list, "y", &originY);
  for (const TiXmlElement* n = list->FirstChildElement(); n; n = n->NextSiblingElement()) ReadElement(n);
}

// One element of the list, by its tag; the kinds that need more than a line
// have a reader of their own.
void CPicturesSet::ReadElement(const TiXmlElement* n) {
  const std::string tag = n->Value();
  const int id = Int(n, "id", 0);
  const int layer = Int(n, "z", 0);
  if (tag == "Custom") {
    const char* key = xml::Text(n, "key");
    const char* value = xml::Text(n, "value");
    if (!key || !value) return Skip(n, "needs \"key\" and \"value\"");
    custom.emplace(key, value);  // a repeated key keeps its first value
  } else if (tag == "Ghost") {
    const double x = Real(n, "x", 0), y = Real(n, "y", 0);
    ReadShared(n, AddGhost(Int(n, "num", 0), id, x, y, layer), kAlpha | kWobble | kSwing);
  } else if (tag == "Texture") {
    ReadTexture(n, id, layer);
  } else if (tag == "Mask") {
    // The adder already takes the alpha, so kAlpha stays out of the mask's shared set.
    ReadShared(n, AddMask(Real(n, "alpha", 1.0), id, layer), kFlash);
  } else if (tag == "Sequence") {
    ReadSequence(n);
  } else if (tag == "Scn") {
    ReadScene(n, id, layer);
  } else if (tag == "Psb" || tag == "Ps") {
    ReadParticles(n, id, layer, tag == "Psb");
  } else if (tag == "Text") {
    ReadText(n);
  } else if (tag == "Button") {
    ReadButton(n, id, layer);
  } else if (tag == "Touch") {
    int tx1, ty1, tx2, ty2;
    HitRect(n, Int(n, "x", -1), Int(n, "y", -1), &tx1, &ty1, &tx2, &ty2);
    ReadShared(n, AddTouch(id, tx1, ty1, tx2, ty2), kRelId);
  } else if (tag == "Checkbox") {
    ReadCheckbox(n, id, layer);
  } else if (tag == "Slider") {
    ReadSlider(n, id, layer);
  }
  // Other element names are not ours: ignored.
}

// A picture, with the board cells its "Exclude" children clear out of it.
void CPicturesSet::ReadTexture(const TiXmlElement* n, int id, int layer) {
  CTexture* t = Picture(xml::Text(n, "fname"));
  const int got = AddTexture(t, id, Real(n, "x", 0), Real(n, "y", 0), layer);
  if (t)
    for (const TiXmlElement* c = n->FirstChildElement("Exclude"); c; c = c->NextSiblingElement("Exclude"))
      ClearExclude(c, t, m_file);
  ReadShared(n, got, kTextureShared);
}

void CPicturesSet::ReadScene(const TiXmlElement* n, int id, int layer) {
  const char* name = xml::Text(n, "fname");
  if (!name) return Skip(n, "needs \"fname\"");
  CScene2D* anim = g_ResourceManager ? g_ResourceManager->GetScene(name) : nullptr;
  if (!anim) return Skip(n, "the scene cannot be had");
  auto scene = std::make_unique<CSceneInstance>();
  scene->scene = anim;
  // Zero stands for no "fps" attribute and skips the call, leaving the rate as it is. The rate and
  // the loop flag are set before the scene is added, since std::move empties the pointer.
  if (const double fps = Real(n, "fps", 0); fps != 0) scene->SetFps(fps);
  scene->SetLoop(Int(n, "loop", 1) != 0);
  ReadShared(n, AddScn(std::move(scene), id, Real(n, "x", 512), Real(n, "y", 384), layer),
             kAlpha | kRelId | kWobble | kAutoRemove | kScale | kAngle | kFlash | kShift | kActive);
}

// A particle system ("Ps") or a beam system ("Psb"), started at once with "fire".
void CPicturesSet::ReadParticles(const TiXmlElement* n, int id, int layer, bool beam) {
  const char* name = xml::Text(n, "fname");
  if (!name) return Skip(n, "needs \"fname\"");
  // The position is used twice: the system is put in place before it may fire, and the adder gets
  // it as well, because RenderElement moves the system from the element's position each time it
  // draws.
  const double x = Real(n, "x", 0), y = Real(n, "y", 0);
  const bool fire = Int(n, "fire", 0) != 0;
  if (beam) {
    BpsParam* param = g_ResourceManager ? g_ResourceManager->GetBpsParam(name) : nullptr;
    if (!param) return Skip(n, "its parameters cannot be had");
    auto ps = std::make_unique<CBeamParticleSystem>();
    ps->Init(param);
    ps->centreX = static_cast<float>(x);
    ps->centreY = static_cast<float>(y);
    if (fire) ps->Fire();
    ReadShared(n, AddPsb(std::move(ps), id, x, y, layer), kAlpha | kRelId | kWobble | kShift);
  } else {
    PsParam* param = g_ResourceManager ? g_ResourceManager->GetPsParam(name) : nullptr;
    if (!param) return Skip(n, "its parameters cannot be had");
    auto ps = std::make_unique<CParticleSystem>();
    ps->Init(param);
    ps->MoveTo(static_cast<float>(x), static_cast<float>(y), true);
    if (fire) ps->Fire();
    ReadShared(n, AddPs(std::move(ps), id, x, y, layer), kAlpha | kRelId | kWobble | kSwing | kShift);
  }
}

void CPicturesSet::ReadButton(const TiXmlElement* n, int id, int layer) {
  CTexture* normal = Picture(xml::Text(n, "fname"));
  if (!normal) return Skip(n, "\"fname\" cannot be had");
  const double x = Real(n, "x", 0), y = Real(n, "y", 0);
  CTexture* title = Picture(xml::Text(n, "title"));
  const double titleX = title ? Real(n, "title_x", 0) : 0;
  const double titleY = title ? Real(n, "title_y", 0) : 0;
  int tx1, ty1, tx2, ty2;
  HitRect(n, static_cast<int>(x), static_cast<int>(y), &tx1, &ty1, &tx2, &ty2);
  const int got = AddButton(x, y, normal, id, Picture(xml::Text(n, "glow")), title, titleX, titleY,
                            Picture(xml::Text(n, "fname_d")), tx1, ty1, tx2, ty2, layer);
  if (const double speed = Real(n, "glow_speed", 0); speed != 0) SetElementGlowSpeed(got, speed);
  ReadShared(n, got, kAlpha | kRelId | kWobble | kAutoRemove | kScale | kAdditive | kAngle | kFlash | kShift | kActive);
}

void CPicturesSet::ReadCheckbox(const TiXmlElement* n, int id, int layer) {
  CTexture* on = Picture(xml::Text(n, "fname"));
  if (!on) return Skip(n, "\"fname\" cannot be had");
  const double x = Real(n, "x", 0), y = Real(n, "y", 0);
  int tx1, ty1, tx2, ty2;
  HitRect(n, static_cast<int>(x), static_cast<int>(y), &tx1, &ty1, &tx2, &ty2);
  const int got = AddCheckbox(x, y, on, id, Picture(xml::Text(n, "fname_off")), tx1, ty1, tx2, ty2, layer);
  SetElementChecked(got, Int(n, "checked", 1) != 0);
  ReadShared(n, got, kAlpha | kRelId | kWobble | kAutoRemove | kScale | kAdditive | kAngle | kFlash | kActive);
}

void CPicturesSet::ReadSlider(const TiXmlElement* n, int id, int layer) {
  CTexture* bar = Picture(xml::Text(n, "bar"));
  CTexture* knob = Picture(xml::Text(n, "slider"));
  // RenderSlider measures the bar to place the knob and draws both, so neither can be left out.
  if (!bar || !knob) return Skip(n, "\"bar\" and \"slider\" must both be had");
  const int margin = static_cast<int>(Real(n, "sidemarginw", 0));
  ReadShared(n,
             AddSlider(Real(n, "x", 0), Real(n, "y", 0), bar, Real(n, "slider_offset_x", 0),
                       Real(n, "slider_offset_y", 0), knob, margin, id, layer),
             kAlpha | kRelId | kAutoRemove | kActive);
}

void CPicturesSet::ReadSequence(const TiXmlElement* n) {
  const char* pattern = xml::Text(n, "fname");
  if (!pattern) return Skip(n, "needs \"fname\"");
  if (!SafeFramePattern(pattern)) return Skip(n, "\"fname\" needs exactly one number field");
  auto seq = std::make_unique<SequenceInfo>();
  for (int i = 0; i < kMaxSequenceFrames; ++i) {
    char name[512];
    std::snprintf(name, sizeof name, pattern, i);
    CTexture* t = Picture(name);
    // Frames are gathered until the first gap: with numbers 1, 2 and 4 present, 0 is passed over,
    // 3 ends the search and 4 is not reached.
    if (!t) {
      if (i == 0) continue;  // numbering may start at 1
      break;
    }
    seq->frames.push_back(t);
  }
  seq->frameCount = static_cast<int>(seq->frames.size());
  // An fps of 25 gives a period of 0.04. Without one, the value SequenceInfo starts with stays,
  // and a division by zero is avoided.
  if (const double fps = Real(n, "fps", 0); fps != 0) seq->framePeriod = 1.0 / fps;
  ReadShared(n, AddSequence(std::move(seq), Int(n, "id", 0), Real(n, "x", 0), Real(n, "y", 0), Int(n, "z", 0)),
             kAlpha | kRelId | kWobble | kAutoRemove | kScale | kAngle | kFlash | kShift);
}

// Applies the groups whose bits are set, and mostly just where the file departs from the neutral
// value, so that what the adder set up stays otherwise. Shift is the exception: it is passed on
// even when all four of its values are 0.
void CPicturesSet::ReadShared(const TiXmlElement* n, int id, unsigned which) {
  if (which & kAlpha)
    if (const double a = Real(n, "alpha", 1.0); a != 1.0) SetElementAlpha(id, a);
  if (which & kRelId)
    if (const int rel = Int(n, "rel_id", 0); rel != 0) SetElementAnchor(id, rel);
  // The periods are read once for wobble and swing; "a_x" and "a_y" or "min_x" and "min_y" decide
  // which of them starts. One axis with both its period and its extent non-zero is enough.
  const double px = Real(n, "period_x", 0), py = Real(n, "period_y", 0);
  if (which & kWobble) {
    const double ax = Real(n, "a_x", 0), ay = Real(n, "a_y", 0);
    if ((px != 0 && ax != 0) || (py != 0 && ay != 0)) StartElementWobble(id, px, ax, py, ay);
  }
  if (which & kSwing) {
    const double minX = Real(n, "min_x", 0), minY = Real(n, "min_y", 0);
    if ((px != 0 && minX != 0) || (py != 0 && minY != 0)) {
      double x = 0, y = 0;
      if (const Element* e = Find(id)) {
        x = e->x;
        y = e->y;
      }
      StartElementSwing(id, px, minX, Real(n, "max_x", 0), py, minY, Real(n, "max_y", 0), x, y);
    }
  }
  if ((which & kAutoRemove) && Int(n, "autoremove", 0) != 0) SetElementOwnsResources(id);
  if (which & kScale)
    if (const double s = Real(n, "scale", 1.0); s != 1.0) SetElementScale(id, s);
  if (which & kAlphaMultiplier)
    if (const double m = Real(n, "alpha_multiplier", 1.0); m != 1.0) SetElementAlphaMultiplier(id, m);
  if ((which & kAdditive) && Int(n, "additive", 0) != 0) SetElementAdditive(id, true);
  if (which & kAngle) {
    // The file gives degrees: 90 becomes about 1.5708 radians.
    if (const double deg = Real(n, "angle", 0); deg != 0) SetElementValue(id, deg * kPiF / 180);
    if (const double period = Real(n, "rotating", 0); period != 0) StartElementRotation(id, period);
  }
  if (which & kFlash)
    if (const double f = Real(n, "flash", 0); f != 0) StartElementBlink(id, f, 0, 1);
  if (which & kShift)
    SetElementShift(id, Real(n, "shift_x", 0), Real(n, "shift_y", 0), Real(n, "shift_time1", 0),
                    Real(n, "shift_time2", 0));
  if ((which & kActive) && Int(n, "active", 1) == 0) SetElementActive(id, false);
}

void CPicturesSet::ReadText(const TiXmlElement* n) {
  const char* fontName = xml::Text(n, "font");
  CBitmapFont* font = fontName && g_ResourceManager ? g_ResourceManager->FindFont(fontName) : nullptr;
  if (!font) return Skip(n, "\"font\" is not a known font");
  int id = Int(n, "id", 0);
  const int layer = Int(n, "z", 0);
  double x1 = Real(n, "x", kUnsetEdge), y1 = Real(n, "y", kUnsetEdge);
  xml::ReadReal(n, "x1", &x1);
  xml::ReadReal(n, "y1", &y1);
  const double x2 = Real(n, "x2", kUnsetEdge), y2 = Real(n, "y2", kUnsetEdge);
  double scale = Real(n, "scale", 1.0);
  int lineSpace = Int(n, "line_space", 0);
  const int lineLimit = Int(n, "line", 0);
  const char* key = xml::Text(n, "txt");

  // Captures scale by reference, so a factor from the string table, set further down, is the one
  // applied. That is why scale is not among the shared text attributes.
  auto finish = [&](int got) {
    ReadShared(n, got, kTextShared);
    if (scale != 1.0) SetElementScale(got, scale);
  };
  if (!key) {
    finish(AddText(font, nullptr, id, x1, y1, x2, y2, layer));
    return;
  }
  // The text starts out as the key, so without a string table the key itself is shown. A
  // translation can override the file's scale and line spacing; a zero from it leaves them alone.
  const char* text = key;
  double trScale = 0;
  int trLineSpace = 0;
  if (g_StringTable && g_StringTable->GetText(&text, &trScale, &trLineSpace)) {
    if (trScale > 0) scale = trScale;
    if (trLineSpace != 0) lineSpace = trLineSpace;
  } else if (g_StringTable) {
    // No translation: a picture may stand for the text.
    int dx = 0, dy = 0;
    const char* png = g_StringTable->GetPicture(key, &dx, &dy);
    CTexture* t = png && *png ? Picture(png) : nullptr;
    if (t) {
      double w = 0, h = 0;
      t->GetSize(&w, &h);
      double x = x1 + dx, y = y1 + dy;
      // A far edge alone aligns the picture to it; both edges centre it. With x1 100, x2 300, no
      // shift and a width of 80, x is (100 + 300) / 2 - 40 = 160.
      if (x2 > 0) x = x1 <= -10000 ? x2 - w + dx : ((x1 + dx) + x2) / 2 - w / 2;
      if (y2 > 0) y = y1 <= -10000 ? y2 - h + dy : ((y1 + dy) + y2) / 2 - h / 2;
      finish(AddTexture(t, id, x, y, layer));
      return;
    }
  }

  // Adds one element with a private copy of the text: the source may belong to the document, which
  // is gone when Load returns, and a line cut from a longer text has no terminator of its own.
  auto addCopy = [&](const char* from, std::size_t length, double y, double bottom) {
    const int got = AddText(font, nullptr, id, x1, y, x2, bottom, layer);
    // Relies on AddText leaving the new element last in the vector. The reference must not be kept
    // past another add, which may move the elements.
    Element& e = elements.back();
    e.textBuffer = std::make_unique<char[]>(kFileTextSize);
    e.textCapacity = kFileTextSize;
    e.ownsResources = true;
    e.text = e.textBuffer.get();
    std::snprintf(e.text, kFileTextSize, "%.*s", static_cast<int>(std::min<std::size_t>(length, kFileTextSize - 1)),
                  from);
    return got;
  };
  if (lineLimit <= 0) {
    const int got = addCopy(text, std::strlen(text), y1, y2);
    SetElementTextWrap(got, Int(n, "wrap", 0) != 0);
    SetElementTextWidth(got, Int(n, "width", 0));
    SetElementLineSpace(got, lineSpace);
    finish(got);
    return;
  }
  // Lines of at most `line` characters, each its own element under one id,
  // stacked down from the box's top.
  const int step = static_cast<int>(font->maxGlyphHeight * scale);
  // The top is cut to whole pixels like the step, so the lines stay evenly spaced. With a glyph
  // height of 20 and a scale of 1.5, each line lies 30 lower than the one before.
  int y = static_cast<int>(y1);
  for (const char* p = text; *p;) {
    const char* next = p;
    const std::size_t length = CutLine(p, static_cast<std::size_t>(lineLimit), &next);
    // The returned id goes into the next call, which keeps the following lines under the first
    // line's id.
    id = addCopy(p, length, y, kUnsetEdge);
    y += step;
    p = next;
  }
  // An empty text adds no line, so there is nothing to apply the attributes to.
  if (*text) finish(id);
}

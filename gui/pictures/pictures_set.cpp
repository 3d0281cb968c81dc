// A picture set's elements added, changed and removed by id, its fades and shift clock, its mouse handling and
// updates.
#include "gui/pictures/pictures_set.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "framework/texture.h"
#include "framework/effects/scene2d.h"
#include "gui/pictures/exclude_board.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"

// Keeps a dialog's elements in one vector and works on them by id: the Add methods append through
// NewElement, the setters run a lambda over the matches with ForEach, and the by-id getters read
// the first match from Find. Mouse events are moved into the set's coordinates, tested against the
// elements in vector order and passed by Report to the listener, or to a queue when there is none.
// Update advances the elements first, then the set's fade, then the shift clock, and sends at most
// one message at its end. Adding, removing or sorting can move elements in memory, so an Element
// pointer or reference must not be kept across these.
std::vector<CPicturesSet*> g_PicturesSets;
IExcludeBoard* g_ExcludeBoard = nullptr;

namespace {

constexpr const char* kClickSound = "mouse_click.ogg";
// Anchors may name each other in a circle in a damaged file; a chain deeper
// than this is taken as one and ends there.
constexpr int kMaxAnchorDepth = 32;

CSoundSample* ClickSound() { return g_SoundManager ? g_SoundManager->GetSample(kClickSound) : nullptr; }

void ReleasePicture(CTexture* t, std::vector<CTexture*>& released) {
  // The same cached picture may sit in several fields or elements: release
  // it once, and never look at it again afterwards.
  if (!t || !g_ResourceManager) return;
  if (std::find(released.begin(), released.end(), t) != released.end()) return;
  released.push_back(t);
  g_ResourceManager->ReleaseTexture(t);
}

// The lookup in `released` must stay ahead of the packRegion test: a picture already given back
// may be gone, and reading its field would touch freed memory. A picture with a packRegion is left
// alone here.
void ReleaseUnlessPack(CTexture* t, std::vector<CTexture*>& released) {
  if (!t || std::find(released.begin(), released.end(), t) != released.end()) return;
  if (t->packRegion) return;
  ReleasePicture(t, released);
}

void DestroyScene(void* object, bool releaseScene) {
  auto* instance = static_cast<CSceneInstance*>(object);
  if (!instance) return;
  // The scene has to be given back before the delete, because its pointer is read from the
  // instance. Without releaseScene just the instance goes and the scene stays in the resource
  // manager.
  if (releaseScene && g_ResourceManager) g_ResourceManager->ReleaseScene(instance->scene);
  delete instance;
}

// A button's or checkbox's hit box: each corner given (both coordinates 0 or
// more) is taken as it is; a missing top-left is the element's place, a
// missing bottom-right lies the picture's size beyond the top-left.
void SetHitBox(CPicturesSet::Element& e, double x, double y, const CTexture* picture, int tx1, int ty1, int tx2,
               int ty2) {
  // One negative coordinate discards the whole corner: tx1 = 5 with ty1 = -1 falls back to the
  // element's place for both.
  if (tx1 >= 0 && ty1 >= 0) {
    e.hitX1 = tx1;
    e.hitY1 = ty1;
  } else {
    e.hitX1 = static_cast<int>(x);
    e.hitY1 = static_cast<int>(y);
  }
  if (tx2 >= 0 && ty2 >= 0) {
    e.hitX2 = tx2;
    e.hitY2 = ty2;
  } else {
    double w = 0, h = 0;
    TexGetSize(picture, &w, &h);
    // Built on the already truncated left edge, so the box keeps the picture's size: x = 10.7 and
    // a width of 50 give hitX1 = 10 and hitX2 = 60.
    e.hitX2 = static_cast<int>(e.hitX1 + w);
    e.hitY2 = static_cast<int>(e.hitY1 + h);
  }
}

}  // namespace

CPicturesSet::CPicturesSet(CMessage* listener_, int z_) : listener(listener_) {
  z = z_ == 0 ? 100 : z_;
  fade.output = &fadeLevel;
  // The base took the main window as owner; the set also needs its queue
  // entry at its own depth.
  if (CWidgetMainWnd* wnd = g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr) wnd->AttachWidget(this);
  // Joining at the end makes this the newest set, which takes the mouse away from the one before
  // it until this set is destroyed.
  g_PicturesSets.push_back(this);
}

CPicturesSet::~CPicturesSet() {
  // Elements go while the set is still whole, since ReleaseOwned has to know each one's kind to
  // free its object. Leaving the list afterwards hands the mouse back to the set before this one,
  // if this was the last.
  Clear(false);
  g_PicturesSets.erase(std::remove(g_PicturesSets.begin(), g_PicturesSets.end(), this), g_PicturesSets.end());
  // Leaving the window (and its render-queue entry) is the widget base's
  // part; it knows whether the window still exists.
}

// --- adding elements ---

int CPicturesSet::NewElement(ElementKind kind, int id, double x, double y, int layer) {
  // Id 0 asks for a generated one, counting down from -1, so two such calls give -1 and -2 and
  // stay clear of positive ids. An id given by the caller is not checked for duplicates; elements
  // sharing one are then changed together by the setters.
  if (id == 0) id = nextAutoId--;
  // Layer 0 means the layer of the element added before, and a given layer becomes the default for
  // those that follow: adding with 5, 0, 7, 0 yields 5, 5, 7, 7.
  if (layer == 0) layer = lastLayer;
  else lastLayer = layer;
  Element& e = elements.emplace_back();
  e.kind = kind;
  e.id = id;
  e.x = x;
  e.y = y;
  e.layer = layer;
  return id;
}

int CPicturesSet::AddTexture(CTexture* texture, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_TEXTURE, id, x, y, layer);
  // NewElement appends, so back() is the new element in all the Add methods. The picture stays the
  // caller's concern until SetElementOwnsResources is called for this id.
  elements.back().object = texture;
  return id;
}

int CPicturesSet::AddScn(std::unique_ptr<CSceneInstance> scene, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_SCN, id, x, y, layer);
  // The smart pointer lets go after NewElement has returned, so if growing the vector throws, the
  // instance is still freed by its unique_ptr. From here on DestroyScene deletes it.
  elements.back().object = scene.release();
  return id;
}

int CPicturesSet::AddPs(std::unique_ptr<CParticleSystem> ps, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_PS, id, x, y, layer);
  elements.back().object = ps.release();
  elements.back().ownsResources = true;
  return id;
}

int CPicturesSet::AddPsb(std::unique_ptr<CBeamParticleSystem> ps, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_PSB, id, x, y, layer);
  elements.back().object = ps.release();
  elements.back().ownsResources = true;
  return id;
}

int CPicturesSet::AddSequence(std::unique_ptr<SequenceInfo> sequence, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_SEQUENCE, id, x, y, layer);
  elements.back().object = sequence.release();
  return id;
}

int CPicturesSet::AddGhost(int number, int id, double x, double y, int layer) {
  id = NewElement(ELEMENT_GHOST, id, x, y, layer);
  elements.back().ghostNumber = number;
  return id;
}

int CPicturesSet::AddText(CBitmapFont* font, char* text, int id, double x1, double y1, double x2, double y2,
                          int layer) {
  id = NewElement(ELEMENT_TEXT, id, x1, y1, layer);
  Element& e = elements.back();
  e.object = font;
  // The pointer is stored, not the characters: the caller's buffer must outlive the element, and
  // changes made in it show up without a further call.
  e.text = text;
  e.box.right = x2;
  e.box.bottom = y2;
  return id;
}

int CPicturesSet::AddTextCopy(CBitmapFont* font, const char* text, int id, double x1, double y1, double x2,
                              double y2, int layer) {
  id = AddText(font, nullptr, id, x1, y1, x2, y2, layer);
  Element& e = elements.back();
  e.textBuffer = std::make_unique<char[]>(kTextCopySize);
  e.textCapacity = kTextCopySize;
  // The characters live on the heap behind textBuffer, so this pointer stays valid when the
  // element itself is moved inside the vector. Text beyond 4999 characters is cut, leaving room
  // for the terminator.
  e.text = e.textBuffer.get();
  std::snprintf(e.text, kTextCopySize, "%s", text ? text : "");
  e.ownsResources = true;
  return id;
}

int CPicturesSet::AddMask(double alpha, int id, int layer) {
  id = NewElement(ELEMENT_MASK, id, 0, 0, layer);
  elements.back().alpha = alpha;
  // The animation writes its level into alpha at each update, so a level left at the default 1.0
  // would overwrite the requested alpha on the next one.
  elements.back().animation.level = alpha;
  return id;
}

int CPicturesSet::AddButton(double x, double y, CTexture* normal, int id, CTexture* glow, CTexture* title,
                            double titleX, double titleY, CTexture* inactive, int tx1, int ty1, int tx2, int ty2,
                            int layer) {
  id = NewElement(ELEMENT_BUTTON, id, x, y, layer);
  Element& e = elements.back();
  e.object = normal;
  e.glowPicture = glow;
  e.thirdPicture = title;
  e.secondPicture = inactive;
  // A zero in either coordinate counts as not given and puts the title on the button's own corner,
  // so a title cannot be placed at x 0 or y 0 through this call.
  if (titleX == 0 || titleY == 0) e.title = {x, y};
  else e.title = {titleX, titleY};
  SetHitBox(e, x, y, normal, tx1, ty1, tx2, ty2);
  // Glow levels per second: at 2.0 the glow needs half a second to go from 0 to 1 or back.
  e.glowRate = 2.0;
  e.clickSound = ClickSound();
  return id;
}

int CPicturesSet::AddCheckbox(double x, double y, CTexture* checked, int id, CTexture* unchecked, int tx1, int ty1,
                              int tx2, int ty2, int layer) {
  id = NewElement(ELEMENT_CHECKBOX, id, x, y, layer);
  Element& e = elements.back();
  e.object = checked;
  e.secondPicture = unchecked;
  e.checked = true;
  SetHitBox(e, x, y, checked, tx1, ty1, tx2, ty2);
  e.clickSound = ClickSound();
  return id;
}

int CPicturesSet::AddSlider(double x, double y, CTexture* bar, double knobDx, double knobDy, CTexture* knob,
                            double sideMargin, int id, int layer) {
  id = NewElement(ELEMENT_SLIDER, id, x, y, layer);
  Element& e = elements.back();
  e.object = bar;
  e.thirdPicture = knob;
  e.slider.knobDx = knobDx;
  e.slider.knobDy = knobDy;
  e.slider.sideMargin = sideMargin;
  double w = 0, h = 0;
  TexGetSize(bar, &w, &h);
  // The bar answers 10 pixels beyond its edges: at x = 100 and 200 wide it takes presses from 90
  // to 310. A knob reaching further out is covered by the separate InsideKnob test.
  e.hitX1 = static_cast<int>(x - 10);
  e.hitY1 = static_cast<int>(y - 10);
  e.hitX2 = static_cast<int>(x + w + 10);
  e.hitY2 = static_cast<int>(y + h + 10);
  return id;
}

int CPicturesSet::AddTouch(int id, int x1, int y1, int x2, int y2) {
  // A touch area never changes the last layer.
  const int keep = lastLayer;
  id = NewElement(ELEMENT_TOUCH, id, x1, y1, keep);
  lastLayer = keep;
  Element& e = elements.back();
  e.hitX1 = x1;
  e.hitY1 = y1;
  e.hitX2 = x2;
  e.hitY2 = y2;
  e.glowRate = 2.0;
  e.clickSound = ClickSound();
  return id;
}

// --- whole set ---

void CPicturesSet::FadeIn(double seconds) {
  // A negative time selects the set's own fadeInTime, and this comes before the zero test so that
  // a stored time of 0 also shows the set at once.
  if (seconds < 0) seconds = fadeInTime;
  if (seconds == 0) {
    // At once and without a notice; a running fade-out is left running.
    fadeLevel = 1;
    fade.level = 1;
    return;
  }
  fade.StartFadeIn(seconds);
}

void CPicturesSet::FadeOut(double seconds) {
  if (seconds < 0) seconds = fadeOutTime;
  if (seconds == 0) {
    fadeLevel = 0;
    // Both values are set because the animation keeps its own level and copies it into fadeLevel
    // on update; changing fadeLevel alone would be undone there.
    fade.level = 0;
    return;
  }
  fade.StartFadeOut(seconds);
}

// The clock is not reset, so a shift started halfway through another continues from the place
// reached instead of jumping. A time of 0 or less keeps the earlier length; with a length of 0 the
// first update finishes the shift.
void CPicturesSet::StartShiftIn(double seconds) {
  if (seconds > 0) shiftLength = seconds;
  shiftRunning = true;
  shiftBackwards = false;
}

// Runs the same clock down towards 0, from wherever it stands. To slide out over the full length
// the clock must be at its end, by a finished shift-in or SetShiftClock(true, ...); at 0 the next
// update stops it at once.
void CPicturesSet::StartShiftOut() {
  shiftRunning = true;
  shiftBackwards = true;
}

void CPicturesSet::SetShiftClock(bool atEnd, double seconds) {
  // The length has to be stored before the clock is set, because the end position is read from it.
  if (seconds > 0) shiftLength = seconds;
  shiftRunning = false;
  shiftClock = atEnd ? shiftLength : 0;
}

// The stable sort keeps elements of equal layer in the order they were added, so which of them
// covers the other does not change. Call it again after SetElementLayer, which changes the number
// but not the position.
void CPicturesSet::SortByLayer() { std::stable_sort(elements.begin(), elements.end(), &ElementLayerLess); }

// A missing key, a null key and a value that does not start with a number all come back as 0, so
// the caller cannot tell these from a stored 0.
double CPicturesSet::GetCustomDouble(const char* key) const {
  if (!key) return 0;
  auto it = custom.find(key);
  return it == custom.end() ? 0.0 : std::atof(it->second.c_str());
}

// The kind decides what `object` is cast to, which matters because it is a plain void pointer: a
// wrong kind here would run the wrong destructor. The pictures in one element are gathered in
// `released`, so a button using the same texture as normal and glow picture gives it back once.
void CPicturesSet::ReleaseOwned(Element& e) {
  std::vector<CTexture*> released;
  switch (e.kind) {
    case ELEMENT_TEXTURE:
      if (e.ownsResources) ReleaseUnlessPack(e.Picture(), released);
      break;
    case ELEMENT_SCN:
      // The instance is the element's in every case; the scene animation
      // leaves the cache only when the element owns it.
      DestroyScene(e.object, e.ownsResources);
      break;
    case ELEMENT_PS:
      if (auto* ps = static_cast<CParticleSystem*>(e.object)) {
        ps->Stop(true);
        delete ps;
      }
      break;
    case ELEMENT_PSB:
      if (auto* ps = static_cast<CBeamParticleSystem*>(e.object)) {
        ps->Stop(true);
        delete ps;
      }
      break;
    case ELEMENT_BUTTON:
      if (e.ownsResources)
        for (CTexture* t : {e.Picture(), e.secondPicture, e.glowPicture, e.thirdPicture}) ReleasePicture(t, released);
      break;
    case ELEMENT_CHECKBOX:
      if (e.ownsResources)
        for (CTexture* t : {e.Picture(), e.secondPicture}) ReleasePicture(t, released);
      break;
    case ELEMENT_SLIDER:
      if (e.ownsResources)
        for (CTexture* t : {e.Picture(), e.thirdPicture}) ReleasePicture(t, released);
      break;
    case ELEMENT_SEQUENCE:
      if (auto* seq = static_cast<SequenceInfo*>(e.object)) {
        // The frames are given back while the record still exists, since the list of them is part
        // of it. The record itself is deleted whether or not the element owns the pictures.
        if (e.ownsResources)
          for (CTexture* t : seq->frames) ReleasePicture(t, released);
        delete seq;
      }
      break;
    default:
      break;
  }
  // Cleared so that a second call finds no object to free. The text pointer is dropped with its
  // buffer, as it may point into it.
  e.object = nullptr;
  e.textBuffer.reset();
  e.text = nullptr;
}

void CPicturesSet::Clear(bool keepGhosts) {
  // What stays is decided by the id range, both ends included, and not by the element's kind. The
  // release loop and the erase share this test; if they differed, a surviving element could be
  // left with a freed object.
  auto kept = [&](const Element& e) { return keepGhosts && e.id >= 33333 && e.id <= 33337; };
  if (keepGhosts) quarn->System_Log("before clear except ghosts:%d", static_cast<int>(elements.size()));
  for (Element& e : elements)
    if (!kept(e)) ReleaseOwned(e);
  elements.erase(std::remove_if(elements.begin(), elements.end(), [&](const Element& e) { return !kept(e); }),
                 elements.end());
  if (keepGhosts) quarn->System_Log("after clear except ghosts:%d", static_cast<int>(elements.size()));
}

void CPicturesSet::RemoveElement(int id) {
  auto it = std::find_if(elements.begin(), elements.end(), [&](const Element& e) { return e.id == id; });
  if (it == elements.end()) return;
  Element& e = *it;
  std::vector<CTexture*> released;
  switch (e.kind) {
    case ELEMENT_TEXTURE:
    case ELEMENT_SCN:
    case ELEMENT_PS:
    case ELEMENT_PSB:
    case ELEMENT_SEQUENCE:
      // Systems, sequences and scene instances belong to their element:
      // removing it must not leave them behind.
      ReleaseOwned(e);
      break;
    default:
      break;
  }
  // Comes after the release because it destroys the element. Later elements move up one place, so
  // their addresses change.
  elements.erase(it);
}

// --- by id ---

const CPicturesSet::Element* CPicturesSet::Find(int id) const {
  for (const Element& e : elements)
    if (e.id == id) return &e;
  return nullptr;
}

CPicturesSet::Element* CPicturesSet::GetElement(int id) { return const_cast<Element*>(Find(id)); }

// The result lies in the set's own coordinates, without its origin; id 0 asks for that origin.
// Anchors are added up along the chain: an element at 30, 5 anchored to one at 100, 50, which has
// no anchor, gives 130, 55. An anchor id that is not found ends the chain with the sum so far. For
// an unknown id the outputs are left untouched.
bool CPicturesSet::GetElementPos(int id, double* x, double* y) const {
  if (id == 0) {
    if (x) *x = originX;
    if (y) *y = originY;
    return true;
  }
  const Element* e = Find(id);
  if (!e) return false;
  double px = e->x, py = e->y;
  for (int depth = 0; e->anchorId != 0 && depth < kMaxAnchorDepth; ++depth) {
    const Element* a = Find(e->anchorId);
    if (!a) break;
    px += a->x;
    py += a->y;
    e = a;
  }
  if (x) *x = px;
  if (y) *y = py;
  return true;
}

// The caller must know the kind to cast the result. For a touch area it is the address of the
// element itself, valid only until the vector changes.
void* CPicturesSet::GetElementObject(int id) {
  Element* e = GetElement(id);
  if (!e) return nullptr;
  return e->kind == ELEMENT_TOUCH ? static_cast<void*>(e) : e->object;
}

double CPicturesSet::GetElementAlpha(int id) const {
  const Element* e = Find(id);
  return e ? e->alpha : 0.0;
}
double CPicturesSet::GetElementValue(int id) const {
  const Element* e = Find(id);
  if (!e) return 0.0;
  return e->kind == ELEMENT_SLIDER ? e->slider.position : e->rotation;
}
bool CPicturesSet::GetElementChecked(int id) const {
  const Element* e = Find(id);
  return e && e->checked;
}
// Hands out the live buffer, not a copy: SetElementText can overwrite or replace it, and removing
// the element ends the text when the set owns it.
const char* CPicturesSet::GetElementText(int id) const {
  const Element* e = Find(id);
  return e ? e->text : nullptr;
}

void CPicturesSet::SetElementAlpha(int id, double alpha) {
  ForEach(id, [&](Element& e) {
    // Both are set so the next update, which copies the level over alpha, does not bring the old
    // value back.
    e.alpha = alpha;
    e.animation.level = alpha;
  });
}
void CPicturesSet::SetElementAlphaMultiplier(int id, double m) {
  ForEach(id, [&](Element& e) { e.alphaMultiplier = m; });
}
void CPicturesSet::SetElementAdditive(int id, bool on) {
  ForEach(id, [&](Element& e) { e.additive = on; });
}
void CPicturesSet::SetElementActive(int id, bool on) {
  ForEach(id, [&](Element& e) { e.active = on; });
}
void CPicturesSet::SetElementChecked(int id, bool on) {
  ForEach(id, [&](Element& e) { e.checked = on; });
}
void CPicturesSet::SetElementGlowSpeed(int id, double seconds) {
  // Takes the seconds for a full glow and stores the rate: 0.5 becomes 2.0. Zero becomes a rate of
  // 0, which avoids the division and freezes the glow at its present level.
  ForEach(id, [&](Element& e) { e.glowRate = seconds != 0 ? 1.0 / seconds : 0.0; });
}

void CPicturesSet::SetElementPos(int id, double x, double y, double x2, double y2) {
  ForEach(id, [&](Element& e) {
    // The distance is taken before x and y are overwritten; a button's hit box and title then
    // travel by it, keeping their place relative to the picture.
    const double dx = x - e.x, dy = y - e.y;
    e.x = x;
    e.y = y;
    if (e.kind == ELEMENT_BUTTON) {
      e.hitX1 = static_cast<int>(e.hitX1 + dx);
      e.hitY1 = static_cast<int>(e.hitY1 + dy);
      e.hitX2 = static_cast<int>(e.hitX2 + dx);
      e.hitY2 = static_cast<int>(e.hitY2 + dy);
      e.title.x += dx;
      e.title.y += dy;
    }
    // The second point is the kind's own: a text's box edges, a button's
    // title, a slider's knob offset; the other kinds have none.
    double* second[2] = {nullptr, nullptr};
    if (e.kind == ELEMENT_TEXT) second[0] = &e.box.right, second[1] = &e.box.bottom;
    else if (e.kind == ELEMENT_BUTTON) second[0] = &e.title.x, second[1] = &e.title.y;
    else if (e.kind == ELEMENT_SLIDER) second[0] = &e.slider.knobDx, second[1] = &e.slider.knobDy;
    // Applied after the move, so an explicit second point wins: a button going from 100 to 150
    // carries its title from 110 to 160, but with x2 = 155 the title lands on 155. Negative values
    // mean leave as it is, separately for x and y.
    if (x2 >= 0 && second[0]) *second[0] = x2;
    if (y2 >= 0 && second[1]) *second[1] = y2;
  });
}

void CPicturesSet::SetElementLineSpace(int id, int pixels) {
  ForEach(id, [&](Element& e) { e.lineSpace = pixels; });
}
void CPicturesSet::SetElementAnchor(int id, int anchorId) {
  ForEach(id, [&](Element& e) { e.anchorId = anchorId; });
}
void CPicturesSet::SetElementCrop(int id, double hFrom, double hTo, double vFrom, double vTo) {
  ForEach(id, [&](Element& e) {
    e.crop = true;
    e.cropHFrom = hFrom;
    e.cropHTo = hTo;
    e.cropVFrom = vFrom;
    e.cropVTo = vTo;
  });
}
void CPicturesSet::SetElementScale(int id, double scale) {
  ForEach(id, [&](Element& e) { e.scale = scale; });
}
void CPicturesSet::SetElementScaleFromCentre(int id, bool on) {
  ForEach(id, [&](Element& e) { e.scaleFromCentre = on; });
}
void CPicturesSet::SetElementShift(int id, double dx, double dy, double t1, double t2) {
  ForEach(id, [&](Element& e) {
    e.shiftDx = dx;
    e.shiftDy = dy;
    e.shiftT1 = t1;
    e.shiftT2 = t2;
  });
}
void CPicturesSet::SetElementValue(int id, double value) {
  // One setter for two meanings: the slider's position, or the rotation in radians for other
  // kinds. The value is stored unclamped, so a slider's caller has to keep it within 0..1.
  ForEach(id, [&](Element& e) { (e.kind == ELEMENT_SLIDER ? e.slider.position : e.rotation) = value; });
}
void CPicturesSet::SetElementSound(int id, CSoundSample* sample) {
  ForEach(id, [&](Element& e) { e.clickSound = sample; });
}

void CPicturesSet::SetElementText(int id, const char* text) {
  if (!text) text = "";
  ForEach(id, [&](Element& e) {
    // The copy goes into a buffer of the set's own, cut to its size: a text
    // given by pointer may be the caller's constant and is never written.
    const std::size_t need = std::strlen(text) + 1;
    if (!e.textBuffer) {
      // The size is settled when the buffer is made and not changed by later calls: a first text
      // of 6000 characters gets 6001 bytes, and a longer one set afterwards is cut to 6000.
      e.textCapacity = std::max<std::size_t>(kTextCopySize, need);
      e.textBuffer = std::make_unique<char[]>(e.textCapacity);
      e.ownsResources = true;
    }
    e.text = e.textBuffer.get();
    std::snprintf(e.text, e.textCapacity, "%s", text);
  });
}

void CPicturesSet::SetElementTextPtr(int id, char* text) {
  ForEach(id, [&](Element& e) {
    if (e.textBuffer) {
      // The set's copy is freed at once, so pointers obtained from GetElementText before this call
      // go stale. The new text must live as long as the element uses it.
      e.textBuffer.reset();
      e.textCapacity = 0;
      e.ownsResources = false;
    }
    e.text = text;
  });
}

void CPicturesSet::SetElementTexture(int id, CTexture* texture) {
  ForEach(id, [&](Element& e) {
    // Only where the object is a picture: a scene, system, font or sequence
    // in its place would later be drawn or deleted as the wrong type.
    if (e.kind == ELEMENT_TEXTURE || e.kind == ELEMENT_BUTTON || e.kind == ELEMENT_CHECKBOX ||
        e.kind == ELEMENT_SLIDER)
      e.object = texture;
  });
}
void CPicturesSet::SetElementTextWidth(int id, int width) {
  ForEach(id, [&](Element& e) { e.wrapWidth = width; });
}
void CPicturesSet::SetElementTextWrap(int id, bool on) {
  ForEach(id, [&](Element& e) { e.wrap = on; });
}
void CPicturesSet::SetElementLayer(int id, int layer) {
  // Changes the number alone; drawing and hit order follow the vector until SortByLayer runs.
  ForEach(id, [&](Element& e) { e.layer = layer; });
}
void CPicturesSet::SetElementOwnsResources(int id) {
  ForEach(id, [&](Element& e) { e.ownsResources = true; });
}
void CPicturesSet::FadeInElement(int id, double seconds) {
  ForEach(id, [&](Element& e) { e.animation.StartFadeIn(seconds); });
}
void CPicturesSet::FadeOutElement(int id, double seconds) {
  ForEach(id, [&](Element& e) { e.animation.StartFadeOut(seconds); });
}
void CPicturesSet::FadeInElementFlash(int id, double seconds, double rise, double fall, int count) {
  ForEach(id, [&](Element& e) { e.animation.StartFadeInFlash(seconds, rise, fall, count); });
}
void CPicturesSet::FadeOutElementFlash(int id, double seconds, double rise, double fall, int count) {
  ForEach(id, [&](Element& e) { e.animation.StartFadeOutFlash(seconds, rise, fall, count); });
}
void CPicturesSet::StartElementBlink(int id, double period, double low, double high) {
  ForEach(id, [&](Element& e) { e.animation.StartBlink(period, low, high); });
}
void CPicturesSet::StopElementBlink(int id) {
  ForEach(id, [&](Element& e) { e.animation.StopBlink(); });
}
void CPicturesSet::StartElementWobble(int id, double periodX, double ampX, double periodY, double ampY) {
  ForEach(id, [&](Element& e) { e.animation.StartWobble(periodX, ampX, periodY, ampY); });
}
void CPicturesSet::StartElementSwing(int id, double periodX, double minX, double maxX, double periodY, double minY,
                                     double maxY, double x, double y) {
  ForEach(id, [&](Element& e) { e.animation.StartSwing(periodX, minX, maxX, periodY, minY, maxY, x, y); });
}
void CPicturesSet::StartElementRotation(int id, double period) {
  ForEach(id, [&](Element& e) { e.animation.StartRotation(period); });
}
void CPicturesSet::FireElement(int id) {
  ForEach(id, [&](Element& e) {
    // The kind is tested before the cast because other kinds keep unrelated types in `object`. Ids
    // shared with pictures or texts are therefore harmless, and one call can fire several systems.
    if (e.kind == ELEMENT_PS && e.object) static_cast<CParticleSystem*>(e.object)->Fire();
    if (e.kind == ELEMENT_PSB && e.object) static_cast<CBeamParticleSystem*>(e.object)->Fire();
  });
}
void CPicturesSet::StopElement(int id) {
  ForEach(id, [&](Element& e) {
    if (e.kind == ELEMENT_PS && e.object) static_cast<CParticleSystem*>(e.object)->Stop(false);
    if (e.kind == ELEMENT_PSB && e.object) static_cast<CBeamParticleSystem*>(e.object)->Stop(false);
  });
}

// --- input ---

bool CPicturesSet::TakesMouse() const {
  // The exact comparison means that a set stops answering as soon as a fade-out takes its level
  // below 1, and starts again once a fade-in has reached it.
  return fadeLevel == 1.0 && !g_PicturesSets.empty() && g_PicturesSets.back() == this;
}

bool CPicturesSet::Sliding() const {
  // A running shift clock holds presses back only while it moves something:
  // a set with nothing to slide looks still and must answer at once (the
  // menu runs its clock every time it comes back from behind a dialog).
  if (!shiftRunning) return false;
  return std::any_of(elements.begin(), elements.end(),
                     [](const Element& e) { return e.shiftDx != 0 || e.shiftDy != 0; });
}

void CPicturesSet::Report(int id) {
  // Without a listener the ids collect in queuedIds in the order they were reported.
  if (listener) listener->OnMessage(id, this);
  else queuedIds.push_back(id);
}

void CPicturesSet::SliderFromPoint(Element& e, double px) {
  double w = 0, h = 0;
  TexGetSize(e.Picture(), &w, &h);
  const double start = e.x + e.slider.sideMargin;
  const double length = w - 2 * e.slider.sideMargin;
  // A bar no wider than its margins has no track: the value stays.
  if (length <= 0) return;
  // For a bar at x = 100, 220 wide with margins of 10, the track starts at 110 and is 200 long: a
  // press at 160 gives 50 / 200 = 0.25. Points in the margins or outside clamp to 0 or 1. KnobX
  // turns the value back into the knob's left edge, here 160 plus knobDx.
  e.slider.position = std::clamp((px - start) / length, 0.0, 1.0);
}

namespace {
// The knob's rectangle, open on all sides.
bool InsideKnob(const CPicturesSet::Element& e, double px, double py) {
  double bw = 0, bh = 0, kw = 0, kh = 0;
  TexGetSize(e.Picture(), &bw, &bh);
  TexGetSize(e.thirdPicture, &kw, &kh);
  const double kx = e.slider.KnobX(e.x, bw);
  const double ky = e.y + e.slider.knobDy;
  return px > kx && px < kx + kw && py > ky && py < ky + kh;
}
}  // namespace

void CPicturesSet::OnMouseDown(double px, double py) {
  // Element positions and hit boxes are relative to the set's origin, so the point is moved there
  // before any test.
  px -= originX;
  py -= originY;
  if (!TakesMouse() || Sliding()) return;
  // Set even when nothing is hit, so a drag begun beside a slider takes hold once the pointer
  // enters it.
  pressed = true;
  // By index: a report may add elements to the set.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    switch (e.kind) {
      case ELEMENT_BUTTON:
        e.hover = false;
        if (e.active && e.Hit(px, py)) {
          SamplePlay(e.clickSound, 0, -1);
          e.hover = true;
          // In each case the report is the last use of `e`: a listener that adds elements can make
          // the vector reallocate and leave the reference dangling. The loop does not stop at a
          // hit, so overlapping elements all report.
          Report(e.id);
        }
        break;
      case ELEMENT_TOUCH:
        if (e.active && e.Hit(px, py)) {
          SamplePlay(e.clickSound, 0, -1);
          Report(e.id);
        }
        break;
      case ELEMENT_CHECKBOX:
        if (e.active && e.Hit(px, py)) {
          SamplePlay(e.clickSound, 0, -1);
          // Toggled before the report, so a listener asking GetElementChecked reads the new state.
          e.checked = !e.checked;
          Report(e.id);
        }
        break;
      case ELEMENT_SLIDER:
        if (e.active && (InsideKnob(e, px, py) || e.Hit(px, py))) {
          SliderFromPoint(e, px);
          Report(e.id);
        }
        break;
      default:
        break;
    }
  }
}

// Clears the flag without asking TakesMouse, so a drag also ends when the set has lost the mouse
// in the meantime.
void CPicturesSet::OnMouseUp(double, double) { pressed = false; }

void CPicturesSet::OnMouseMove(double px, double py) {
  px -= originX;
  py -= originY;
  if (!TakesMouse()) return;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    if (e.kind == ELEMENT_BUTTON || e.kind == ELEMENT_TOUCH) {
      // Inactive elements lose their hover here and their glow fades out in Update. Unlike a
      // press, hovering is not held back while the set slides.
      e.hover = e.active && e.Hit(px, py);
    } else if (e.kind == ELEMENT_SLIDER && pressed && e.active && (InsideKnob(e, px, py) || e.Hit(px, py))) {
      SliderFromPoint(e, px);
      // Sent on each move inside the slider, also when the position comes out the same, so the
      // listener must bear repeated reports.
      Report(e.id);
    }
  }
}

// --- update ---

void CPicturesSet::Update(float dtf, bool) {
  const double dt = dtf;
  runClock += dt;
  for (Element& e : elements) {
    // Re-aimed every update: the element may have moved inside the vector.
    e.animation.output = &e.alpha;
    switch (e.kind) {
      case ELEMENT_SCN:
        // An inactive scene stands still, whereas the particle systems below go on regardless of
        // `active`.
        if (e.active && e.object) static_cast<CSceneInstance*>(e.object)->Update(dt);
        break;
      case ELEMENT_PS:
        if (e.object) static_cast<CParticleSystem*>(e.object)->Update(dtf);
        break;
      case ELEMENT_PSB:
        if (e.object) static_cast<CBeamParticleSystem*>(e.object)->Update(dtf);
        break;
      case ELEMENT_BUTTON:
      case ELEMENT_TOUCH:
        // Rises while hovered and falls otherwise: at rate 2.0 and dt 0.016 the glow changes by
        // 0.032 per update. The clamp holds it at the ends.
        e.glow = std::clamp(e.glow + (e.hover ? 1 : -1) * e.glowRate * dt, 0.0, 1.0);
        break;
      case ELEMENT_SEQUENCE:
        if (auto* seq = static_cast<SequenceInfo*>(e.object); seq && seq->framePeriod != 0) {
          seq->timer += dt;
          // At most one frame is advanced per update, and the period is subtracted instead of
          // zeroing the timer, so the remainder counts: with a period of 0.05, a timer of 0.06
          // moves on one frame and keeps 0.01.
          if (seq->timer > seq->framePeriod) {
            if (++seq->currentFrame >= seq->frameCount) seq->currentFrame = 0;
            seq->timer -= seq->framePeriod;
          }
        }
        break;
      default:
        break;
    }
    e.animation.Update(dt);
  }
  // Read just before the fade moves, so the notices below report changes made by this update. A
  // level set directly by FadeIn(0) or FadeOut(0) is already in it and brings no notice.
  const double before = fadeLevel;
  fade.output = &fadeLevel;
  fade.Update(dt);
  if (shiftRunning) {
    if (!shiftBackwards) {
      shiftClock += dt;
      if (shiftClock >= shiftLength) {
        shiftClock = shiftLength;
        shiftRunning = false;
      }
    } else {
      shiftClock -= dt;
      if (shiftClock <= 0) {
        shiftClock = 0;
        shiftRunning = false;
      }
    }
  }
  if (!listener) return;
  // The last thing an update does: the listener may delete the set here.
  if (before > 0 && fadeLevel == 0) {
    listener->OnMessage(MSG_SET_HIDDEN, this);
  } else if (before < 1 && fadeLevel == 1) {
    listener->OnMessage(MSG_SET_SHOWN, this);
  } else if (tick) {
    // Stored before the message so the listener can read the elapsed time from the set. An update
    // that reports shown or hidden sends no tick.
    tickDt = dt;
    listener->OnMessage(MSG_SET_TICK, this);
  }
}

void CPicturesSet::ShiftOffset(const Element& e, double* dx, double* dy) const {
  *dx = *dy = 0;
  // An element without a shift stays in its place at whatever clock time.
  if (e.shiftDx == 0 && e.shiftDy == 0) return;
  double t;
  if (e.shiftT2 > e.shiftT1) t = std::clamp((shiftClock - e.shiftT1) / (e.shiftT2 - e.shiftT1), 0.0, 1.0);
  else t = shiftClock > e.shiftT1 ? 1.0 : 0.0;  // no sliding time: a jump into place
  // The offset is full at t = 0 and gone at t = 1, shrinking fast at first and slowly near the
  // end. With shiftDx = 100, T1 = 0.2, T2 = 0.6 and the clock at 0.4, t is 0.5 and the offset 25.
  // The same curve runs backwards when the clock counts down.
  const double k = (1 - t) * (1 - t);
  *dx = e.shiftDx * k;
  *dy = e.shiftDy * k;
}

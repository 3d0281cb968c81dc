// CPicturesSet: the game's dialog. A widget made of numbered elements
// (pictures, scene animations, particle systems, texts, a screen mask,
// buttons, touch areas, check boxes, sliders, frame sequences and invisible
// ghosts), usually read from an XML file, then driven by its owner through
// operations addressed by element id.
//
//   std::unique_ptr<CPicturesSet> set = CPicturesSet::Open(this, 100, "dialogs\\options.xml");
//                       // joins the main window at z 100, fades in over the file's
//                       // "fadein" (0.5 s by default); null when the file is unusable
//   ... OnMessage(id, set): a pressed element's id; MSG_SET_SHOWN / MSG_SET_HIDDEN
//   set->FadeOut(-1);   on MSG_SET_HIDDEN: set.reset();
//
// Rules every caller relies on:
// - Setters and animations act on every element with the id, getters and
//   removal on the first; an unknown id does nothing (null, 0, false).
// - Only the newest live set (the last of g_PicturesSets) takes the mouse,
//   and only while it is fully faded in; presses also wait while the shift
//   clock slides elements (a running clock with nothing to slide does not
//   hold them back).
// - Elements are hit-tested and drawn in insertion order; SortByLayer puts
//   them in layer order. Hit rectangles are integer and inclusive.
// - A listener may delete the set inside MSG_SET_HIDDEN / MSG_SET_SHOWN (the
//   last thing an update does), never inside a press report.
//
// What it does NOT do: it never deletes itself, and resources are released
// only for elements that own them ("autoremove"), except particle systems
// and sequences, which always belong to their element.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/pictures/element_kind.h"
#include "gui/message.h"
#include "gui/pictures/picture_animation.h"
#include "gui/widgets/widget.h"

class CTexture;
class CBitmapFont;
struct CSceneInstance;
class CParticleSystem;
class CBeamParticleSystem;
class CSoundSample;
class TiXmlElement;

class CPicturesSet : public CWidget {
 public:
  struct SequenceInfo {
    std::vector<CTexture*> frames;
    int currentFrame = 0;
    int frameCount = 0;
    double timer = 0;
    double framePeriod = 0.05;
  };

  // A text's box: its left and top are the element's x and y. An edge below
  // -10000 is unset (the files write -20000), and the text then hangs from
  // the edge that is set.
  struct TextBox {
    double right = 0, bottom = 0;
  };
  // Where a button's title picture stands; it moves with the button.
  struct ButtonTitle {
    double x = 0, y = 0;
  };
  // A slider: the bar is the element's picture at x, y, the knob its third
  // picture. The knob travels the bar less a margin on either side.
  struct SliderTrack {
    double knobDx = 0, knobDy = 0;  // the knob's offset from the bar's top left, at position 0
    double sideMargin = 0;
    double position = 0;  // 0..1, what the slider answers
    // The knob's left edge for a bar at barX, barWidth wide.
    double KnobX(double barX, double barWidth) const {
      return (barWidth - 2 * sideMargin) * position + barX + sideMargin + knobDx;
    }
  };

  struct Element {
    int anchorId = 0;
    bool active = true;
    bool checked = false;
    double x = 0, y = 0;
    TextBox box;          // texts only
    ButtonTitle title;    // buttons only
    SliderTrack slider;   // sliders only
    double rotation = 0;  // an extra rotation in radians; sliders are never turned
    ElementKind kind = ELEMENT_GHOST;
    char* text = nullptr;
    bool wrap = false;
    int wrapWidth = 0;
    int lineSpace = 0;
    int id = 0;
    int ghostNumber = 0;
    int layer = 0;
    // By kind: a picture (the set's only if ownsResources), or the element's
    // own scene instance, particle system, beam system or sequence record,
    // freed by ReleaseOwned; the touch area's is null (the element is its object).
    void* object = nullptr;
    double alpha = 1.0;
    bool ownsResources = false;
    bool additive = false;
    double scale = 1.0;
    bool scaleFromCentre = false;
    double alphaMultiplier = 1.0;
    bool crop = false;
    double cropHFrom = 0, cropHTo = 0, cropVFrom = 0, cropVTo = 0;
    int hitX1 = 0, hitY1 = 0, hitX2 = 0, hitY2 = 0;
    CTexture* secondPicture = nullptr;
    CTexture* glowPicture = nullptr;
    CTexture* thirdPicture = nullptr;
    double glow = 0;  // glow level 0..1 of buttons and touch areas
    bool hover = false;
    double glowRate = 2.0;
    double shiftDx = 0, shiftDy = 0, shiftT1 = 0, shiftT2 = 0;
    CPictureAnimation animation;
    CSoundSample* clickSound = nullptr;
    // The buffer behind `text` when the set made it (copies, file texts);
    // a text given by pointer stays the caller's.
    std::unique_ptr<char[]> textBuffer;
    std::size_t textCapacity = 0;

    Element() { animation.level = 1.0; }

    CTexture* Picture() const { return static_cast<CTexture*>(object); }
    bool Hit(double px, double py) const { return px >= hitX1 && px <= hitX2 && py >= hitY1 && py <= hitY2; }
  };

  static constexpr int kTextCopySize = 5000;
  static constexpr int kFileTextSize = 1000;

  CPicturesSet(CMessage* listener, int z);
  ~CPicturesSet() override;
  CPicturesSet(const CPicturesSet&) = delete;
  CPicturesSet& operator=(const CPicturesSet&) = delete;

  bool Load(const char* fileName);

  // The one way a dialog opens: a new set for the listener at depth z, read
  // from the file and faded in over `fadeIn` seconds (as FadeIn takes them).
  // A file that is missing, unreadable or empty opens nothing: an invisible
  // set on top would take every press and lock the screen under it. Null
  // comes back and the log names the file; the caller stays as it was.
  // The caller owns the set.
  static std::unique_ptr<CPicturesSet> Open(CMessage* listener, int z, const char* fileName, double fadeIn = -1);
  // The same, left hidden (fade level 0) for an owner that shows it later.
  static std::unique_ptr<CPicturesSet> OpenHidden(CMessage* listener, int z, const char* fileName);

  // --- adding elements; each returns the element id ---
  int AddTexture(CTexture* texture, int id, double x, double y, int layer);
  // The set takes the scene instance, the particle systems and the sequence
  // record: they go with their element.
  int AddScn(std::unique_ptr<CSceneInstance> scene, int id, double x, double y, int layer);
  int AddPs(std::unique_ptr<CParticleSystem> ps, int id, double x, double y, int layer);
  int AddPsb(std::unique_ptr<CBeamParticleSystem> ps, int id, double x, double y, int layer);
  int AddSequence(std::unique_ptr<SequenceInfo> sequence, int id, double x, double y, int layer);
  int AddGhost(int number, int id, double x, double y, int layer);
  int AddText(CBitmapFont* font, char* text, int id, double x1, double y1, double x2, double y2, int layer);
  int AddTextCopy(CBitmapFont* font, const char* text, int id, double x1, double y1, double x2, double y2,
                  int layer);
  int AddMask(double alpha, int id, int layer);
  int AddButton(double x, double y, CTexture* normal, int id, CTexture* glow, CTexture* title, double titleX,
                double titleY, CTexture* inactive, int tx1, int ty1, int tx2, int ty2, int layer);
  int AddCheckbox(double x, double y, CTexture* checked, int id, CTexture* unchecked, int tx1, int ty1, int tx2,
                  int ty2, int layer);
  int AddSlider(double x, double y, CTexture* bar, double knobDx, double knobDy, CTexture* knob, double sideMargin,
                int id, int layer);
  int AddTouch(int id, int x1, int y1, int x2, int y2);

  // --- the whole set ---
  void FadeIn(double seconds);
  void FadeOut(double seconds);
  void StartShiftIn(double seconds);
  void StartShiftOut();
  void SetShiftClock(bool atEnd, double seconds);
  void SetOrigin(double x, double y) {
    originX = x;
    originY = y;
  }
  void SetRenderCallback(void (*callback)()) { renderCallback = callback; }
  void SortByLayer();
  static bool ElementLayerLess(const Element& a, const Element& b) { return a.layer < b.layer; }
  double GetCustomDouble(const char* key) const;
  void Clear(bool keepGhosts);
  void RemoveElement(int id);

  // --- by id ---
  Element* GetElement(int id);
  bool GetElementPos(int id, double* x, double* y) const;
  void* GetElementObject(int id);
  double GetElementAlpha(int id) const;
  double GetElementValue(int id) const;
  bool GetElementChecked(int id) const;
  const char* GetElementText(int id) const;
  void SetElementAlpha(int id, double alpha);
  void SetElementAlphaMultiplier(int id, double m);
  void SetElementAdditive(int id, bool additive);
  void SetElementActive(int id, bool active);
  void SetElementChecked(int id, bool checked);
  void SetElementGlowSpeed(int id, double seconds);
  void SetElementPos(int id, double x, double y, double x2 = -1, double y2 = -1);
  void SetElementLineSpace(int id, int pixels);
  void SetElementAnchor(int id, int anchorId);
  void SetElementCrop(int id, double hFrom, double hTo, double vFrom, double vTo);
  void SetElementScale(int id, double scale);
  void SetElementScaleFromCentre(int id, bool on);
  void SetElementShift(int id, double dx, double dy, double t1, double t2);
  void SetElementValue(int id, double value);
  void SetElementSound(int id, CSoundSample* sample);
  void SetElementText(int id, const char* text);
  void SetElementTextPtr(int id, char* text);
  void SetElementTexture(int id, CTexture* texture);
  void SetElementTextWidth(int id, int width);
  void SetElementTextWrap(int id, bool wrap);
  void SetElementLayer(int id, int layer);
  void SetElementOwnsResources(int id);
  void FadeInElement(int id, double seconds);
  void FadeOutElement(int id, double seconds);
  void FadeInElementFlash(int id, double seconds, double rise, double fall, int count);
  void FadeOutElementFlash(int id, double seconds, double rise, double fall, int count);
  void StartElementBlink(int id, double period, double low, double high);
  void StopElementBlink(int id);
  void StartElementWobble(int id, double periodX, double ampX, double periodY, double ampY);
  void StartElementSwing(int id, double periodX, double minX, double maxX, double periodY, double minY, double maxY,
                         double x, double y);
  void StartElementRotation(int id, double period);
  void FireElement(int id);
  void StopElement(int id);

  // --- widget slots ---
  void OnMouseDown(double x, double y) override;
  void OnDoubleClick(double x, double y) override { OnMouseDown(x, y); }
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool isTop) override;
  void Render() override;

  // The offset of the shift clock for an element (zero without a shift).
  void ShiftOffset(const Element& e, double* dx, double* dy) const;

  bool shiftRunning = false;
  bool shiftBackwards = false;
  double shiftClock = 0;
  double shiftLength = 0;
  std::vector<Element> elements;
  std::vector<int> queuedIds;
  std::map<std::string, std::string> custom;
  int lastLayer = 1;
  int nextAutoId = -1;
  void (*renderCallback)() = nullptr;
  bool pressed = false;
  CPictureAnimation fade;
  double fadeInTime = 0.5;
  double fadeOutTime = 0.5;
  double originX = 0, originY = 0;
  double fadeLevel = 0;
  CMessage* listener = nullptr;
  int ownerValue = 0;
  bool tick = false;
  double tickDt = 0;
  double runClock = 0;

 private:
  int NewElement(ElementKind kind, int id, double x, double y, int layer);
  template <class F>
  void ForEach(int id, F f) {
    for (Element& e : elements)
      if (e.id == id) f(e);
  }
  const Element* Find(int id) const;
  bool TakesMouse() const;
  bool Sliding() const;
  void Report(int id);
  void SliderFromPoint(Element& e, double x);
  void ReleaseOwned(Element& e);
  void RenderElement(const Element& e) const;
  void DrawOffset(const Element& e, double* dx, double* dy) const;
  void RenderText(const Element& e, double dx, double dy) const;
  // File reading (pictures_set_file.cpp).
  void ReadList(const TiXmlElement* list);
  void ReadElement(const TiXmlElement* node);
  void ReadShared(const TiXmlElement* node, int id, unsigned which);
  void ReadText(const TiXmlElement* node);
  void ReadTexture(const TiXmlElement* node, int id, int layer);
  void ReadScene(const TiXmlElement* node, int id, int layer);
  void ReadParticles(const TiXmlElement* node, int id, int layer, bool beam);
  void ReadButton(const TiXmlElement* node, int id, int layer);
  void ReadCheckbox(const TiXmlElement* node, int id, int layer);
  void ReadSlider(const TiXmlElement* node, int id, int layer);
  void ReadSequence(const TiXmlElement* node);
  void Skip(const TiXmlElement* node, const char* why) const;

  const char* m_file = nullptr;  // the file being read, for the log
};

// The live sets, oldest first; only the last takes the mouse. Each set joins
// it in its constructor and leaves it in its destructor; never null, empty
// while no set exists.
extern std::vector<CPicturesSet*> g_PicturesSets;

// One untextured quad in the colour, alpha blended, z 0.
void RenderRect(double x, double y, double w, double h, unsigned int argb);
// 0 for an empty text, else 1 + the number of line feeds.
int CountTextLines(const char* text);

// Drawing of a picture set: every element in vector order, then the set's
// render callback.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/bitmap_font.h"
#include "framework/effects/particle_system.h"
#include "framework/texture.h"
#include "gui/pictures/pictures_set.h"
#include "framework/effects/scene2d.h"

namespace {

// Below this a text box edge is unset (the files write -20000).
constexpr double kUnset = -10000;
// Stack buffers of the text drawing: wrapped and cut copies.
constexpr std::size_t kLineBuffer = 1000;

double PulseScale(const CPicturesSet::Element& e) { return e.animation.GetPulseScale() * e.scale; }

// Where a line (or block) of the given extent starts inside a box edge pair.
double Place(double from, double to, double extent, bool roundDown) {
  // Both edges set centre the extent, a far edge alone aligns to it, a near edge alone is the
  // start, and neither gives 0. An extent of 80 between 100 and 301 lands at 160.5, or at 160 with
  // roundDown; only centring rounds.
  if (to >= kUnset && from >= kUnset) {
    const double p = (from + to) / 2 - extent / 2;
    return roundDown ? std::floor(p) : p;
  }
  if (to >= kUnset) return to - extent;
  return from > kUnset ? from : 0;
}

}  // namespace

void RenderRect(double x, double y, double w, double h, unsigned int argb) {
  Quad q;
  const float xs[4] = {static_cast<float>(x), static_cast<float>(x + w), static_cast<float>(x + w),
                       static_cast<float>(x)};
  const float ys[4] = {static_cast<float>(y), static_cast<float>(y), static_cast<float>(y + h),
                       static_cast<float>(y + h)};
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xs[i];
    q.v[i].y = ys[i];
    q.v[i].z = 0;
    q.v[i].col = argb;
  }
  q.tex = 0;
  q.blend = BLEND_ALPHABLEND;
  quarn->Gfx_DrawQuad(&q);
}

int CountTextLines(const char* text) {
  if (!text || !*text) return 0;
  // Lines are one more than newlines, so a trailing newline counts a further, empty line: "a"
  // followed by a newline gives 2.
  int n = 1;
  for (const char* p = text; *p; ++p) n += *p == '\n';
  return n;
}

void CPicturesSet::Render() {
  for (const Element& e : elements) RenderElement(e);
  if (renderCallback) renderCallback();
}

namespace {

using Element = CPicturesSet::Element;

// A picture with its centre adjustment and the off-screen test; each flash
// draws it once more, additive, at flashAlpha.
void DrawPicture(const Element& e, const CTexture* t, double px, double py, double angle, double alpha, double s,
                 bool additive, int flashes, double flashAlpha) {
  double w = 0, h = 0;
  TexGetSize(t, &w, &h);
  double x = px, y = py;
  // Shifting by half the lost size keeps the centre in place: a picture 100 wide at scale 0.5
  // moves right by 25, and a scale above 1 moves it left. The screen test below needs these
  // adjusted values.
  if (e.scaleFromCentre && s != 1) {
    x += (w - w * s) / 2;
    y += (h - h * s) / 2;
  }
  if (x > 1023 || y > 767 || x + w * s < 0 || y + h * s < 0) return;
  TexRender(t, x, y, alpha, s, angle, additive);
  for (int i = 0; i < flashes; ++i) TexRender(t, x, y, flashAlpha, s, angle, true);
}

// The normal (or inactive) picture, its glow, then the title where the
// picture went.
void RenderButton(const Element& e, double px, double py, double angle, double alpha) {
  double ox = px, oy = py;
  // An inactive button without a second picture falls through to the normal one, but gets no glow.
  if (!e.active && e.secondPicture) {
    TexRender(e.secondPicture, px, py, alpha, e.scale, angle, e.additive);
  } else {
    const double s = PulseScale(e);
    double w = 0, h = 0;
    TexGetSize(e.Picture(), &w, &h);
    if (e.scaleFromCentre && s != 1) {
      ox += (w - w * s) / 2;
      oy += (h - h * s) / 2;
    }
    TexRender(e.Picture(), ox, oy, alpha, s, angle, e.additive);
    if (e.active && e.glowPicture && e.glow != 0)
      TexRender(e.glowPicture, ox, oy, alpha * e.glow, e.scale, angle, e.additive);
  }
  // The title has a position of its own, so it is moved by as much as the picture strayed from e.x
  // and e.y. With e.x 100, ox 112 and title.x 120 it is drawn at 132.
  if (e.thirdPicture)
    TexRender(e.thirdPicture, e.title.x + (ox - e.x), e.title.y + (oy - e.y), alpha, e.scale, angle, e.additive);
}

// Sliders stand still: no offsets, no animation. The bar is drawn up to the
// position, the knob over it.
void RenderSlider(const Element& e, double originX, double originY, double alpha, double fadeLevel) {
  double bw = 0, bh = 0;
  TexGetSize(e.Picture(), &bw, &bh);
  TexRenderPart(e.Picture(), e.x + originX, e.y + originY, alpha, 0, e.slider.position, 0, 1);
  TexRender(e.thirdPicture, e.slider.KnobX(e.x, bw) + originX, e.y + e.slider.knobDy + originY,
            fadeLevel * fadeLevel, 1, 0, false);
}

}  // namespace

// Where an element goes this frame besides its own position: its wobble,
// its anchor's position and its shift-clock offset, added in that order.
void CPicturesSet::DrawOffset(const Element& e, double* dx, double* dy) const {
  e.animation.GetWobbleOffset(dx, dy);
  // Anchor id 0 means none. When the anchor is not found, its part is left out and the other
  // offsets still count.
  if (e.anchorId != 0) {
    double ax = 0, ay = 0;
    if (GetElementPos(e.anchorId, &ax, &ay)) {
      *dx += ax;
      *dy += ay;
    }
  }
  double sx = 0, sy = 0;
  ShiftOffset(e, &sx, &sy);
  *dx += sx;
  *dy += sy;
}

void CPicturesSet::RenderElement(const Element& e) const {
  const double L = fadeLevel;
  double dx = 0, dy = 0, r = 0;
  DrawOffset(e, &dx, &dy);
  e.animation.GetRotation(&r);
  const double px = e.x + dx + originX, py = e.y + dy + originY;
  const double angle = e.rotation + r;
  const double a = e.alpha;

  switch (e.kind) {
    case ELEMENT_TEXTURE:
      if (!e.object) break;
      // A cropped picture takes its position, alpha and crop range; scale, rotation, additive
      // blending and flashes do not apply to it.
      if (e.crop)
        TexRenderPart(e.Picture(), px, py, L * a, e.cropHFrom, e.cropHTo, e.cropVFrom, e.cropVTo);
      else
        DrawPicture(e, e.Picture(), px, py, angle, a * L * e.alphaMultiplier, PulseScale(e), e.additive,
                    e.animation.GetFlashCount(), L * e.animation.GetFlashLevel());
      break;
    case ELEMENT_SCN:
      if (e.active && e.object) static_cast<CSceneInstance*>(e.object)->Render(L * a, px, py, angle, e.scale);
      break;
    case ELEMENT_PS:
      if (auto* ps = static_cast<CParticleSystem*>(e.object)) {
        // This writes to the system although the element is const, since object is a plain
        // pointer. The move comes first so that this frame is drawn at the new place.
        ps->MoveTo(static_cast<float>(px), static_cast<float>(py), true);
        ps->Render(a * L);
      }
      break;
    case ELEMENT_PSB:
      if (auto* ps = static_cast<CBeamParticleSystem*>(e.object)) {
        ps->centreX = static_cast<float>(px);
        ps->centreY = static_cast<float>(py);
        ps->Render(a * L);
      }
      break;
    case ELEMENT_TEXT:
      // Text gets the bare offsets instead of px and py, since it first has to place itself inside
      // its box and adds the origin itself.
      RenderText(e, dx, dy);
      break;
    case ELEMENT_MASK: {
      // Rounded and held within 0 to 255 before the shift, so the value fills just the top byte
      // and the colour stays black: a fade level of 1 and an alpha of 0.5 give 128, that is
      // 0x80000000.
      const double v = std::clamp(std::trunc(L * a * 255 + 0.5), 0.0, 255.0);
      RenderRect(0, 0, 1024, 768, static_cast<unsigned int>(v) << 24);
      break;
    }
    case ELEMENT_BUTTON:
      RenderButton(e, px, py, angle, a * L);
      break;
    case ELEMENT_CHECKBOX:
      TexRender(e.checked ? e.Picture() : e.secondPicture, px, py, L * a, e.scale, angle, e.additive);
      break;
    case ELEMENT_SLIDER:
      RenderSlider(e, originX, originY, a * L, L);
      break;
    case ELEMENT_SEQUENCE:
      if (auto* seq = static_cast<const SequenceInfo*>(e.object)) {
        if (seq->currentFrame >= 0 && seq->currentFrame < static_cast<int>(seq->frames.size()))
          DrawPicture(e, seq->frames[seq->currentFrame], px, py, angle, L * a, PulseScale(e), false, 0, 0);
      }
      break;
    default:  // touch areas and ghosts draw nothing
      break;
  }
}

void CPicturesSet::RenderText(const Element& e, double dx, double dy) const {
  const auto* font = static_cast<const CBitmapFont*>(e.object);
  if (!font || !e.text || !*e.text) return;
  const double s = PulseScale(e);
  // Rounding is used only while the size stands still; a pulsing text would jump from pixel to
  // pixel with it.
  const bool roundDown = e.scale == 1 && !e.animation.pulseOn;
  const double alpha = fadeLevel * e.alpha;
  const int blend = e.additive ? 0 : -1;

  char wrapped[kLineBuffer];
  const char* text = e.text;
  if (e.wrap) {
    // WrapText works on a writable buffer, so the element's own text is copied and stays unwrapped
    // for the next frame. An explicit wrapWidth wins; otherwise the box gives the width when both
    // of its sides are set, and 0 is passed when they are not.
    std::snprintf(wrapped, sizeof wrapped, "%s", e.text);
    double width = 0;
    if (e.wrapWidth != 0) width = e.wrapWidth;
    else if (e.box.right > kUnset && e.x > kUnset) width = e.box.right - e.x;
    font->WrapText(wrapped, s, width);
    text = wrapped;
  }
  const int n = CountTextLines(text);
  if (n < 2) {
    const double w = font->GetTextWidth(text, s);
    const double h = font->GetLineHeight(s);
    const double x = Place(e.x, e.box.right, w, roundDown);
    const double y = Place(e.y, e.box.bottom, h, roundDown);
    font->RenderAlpha(x + dx + originX, y + dy + originY, text, alpha, s, blend);
    return;
  }
  char lines[kLineBuffer];
  std::snprintf(lines, sizeof lines, "%s", text);
  std::vector<const char*> starts{lines};
  // Each newline becomes a terminator, which turns the buffer into separate strings. The starts
  // point into it, so it must outlive the drawing loop.
  for (char* p = lines; *p; ++p)
    if (*p == '\n') {
      *p = 0;
      starts.push_back(p + 1);
    }
  const double glyphH = static_cast<double>(font->maxGlyphHeight);
  const double spacing = font->lineSpacing;
  // There is one gap fewer than lines. Glyphs 20 high, spacing 2, lineSpace 4 and three lines at
  // scale 1 give 60 + 4 + 8 = 72; lineSpace is not scaled.
  const double blockH = glyphH * n * s + spacing * (n - 1) * s + static_cast<double>(e.lineSpace) * (n - 1);
  double y = Place(e.y, e.box.bottom, blockH, roundDown);
  for (const char* line : starts) {
    const double w = font->GetTextWidth(line, s);
    const double x = Place(e.x, e.box.right, w, roundDown);
    font->RenderAlpha(x + dx + originX, y + dy + originY, line, alpha, s, blend);
    // The step uses the same terms as blockH, or the block would drift from its place: in that
    // example the lines start 0, 26 and 52 below the top, and the last ends at 72.
    y += (glyphH + spacing) * s + e.lineSpace;
  }
}

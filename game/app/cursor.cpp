// The drawn pointer and the wide-screen borders and letterbox around the game space.
#include "game/app/cursor.h"

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/screen_scale.h"
#include "framework/texture.h"
#include "game/app/settings.h"
#include "gui/pictures/pictures_set.h"

// Init fetches the pictures once, and drawing turns them into untinted textured quads in game
// coordinates, where x below 0 or past 1024 falls in the side margins. Update stores the converted
// mouse position that Render uses, while size and hot spot change only through UpdateScale. The
// sign of the engine's margin then selects side strips, black bars or neither.
CCursor* g_Cursor = nullptr;

namespace {

constexpr double kGameWidth = 1024;
constexpr double kGameHeight = 768;

CTexture* LoadPicture(const char* name) {
  CTexture* t = g_ResourceManager ? g_ResourceManager->GetTexture(name, false) : nullptr;
  if (!t && quarn) quarn->System_Log("Cursor: cannot load %s", name);
  return t;
}

bool CustomCursorOn() { return g_Settings && g_Settings->CustomCursor; }

// One white quad of the whole picture over x0..x1, y0..y1; mirrored puts the
// picture's right edge at x0.
void DrawPicture(const CTexture& t, double x0, double y0, double x1, double y1, bool mirrored = false) {
  Quad q;
  const float xs[4] = {static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(x1), static_cast<float>(x0)};
  const float ys[4] = {static_cast<float>(y0), static_cast<float>(y0), static_cast<float>(y1), static_cast<float>(y1)};
  // Mirroring swaps only the texture's u coordinates; the corners keep their clockwise order from
  // the top left.
  const float left = mirrored ? t.u1 : t.u0, right = mirrored ? t.u0 : t.u1;
  const float us[4] = {left, right, right, left};
  const float vs[4] = {t.v0, t.v0, t.v1, t.v1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xs[i];
    q.v[i].y = ys[i];
    q.v[i].z = 0;
    q.v[i].col = 0xFFFFFFFF;
    q.v[i].tx = us[i];
    q.v[i].ty = vs[i];
  }
  q.tex = t.tex;
  q.blend = BLEND_ALPHABLEND;
  quarn->Gfx_DrawQuad(&q);
}

// A border strip from the top of the game space to its bottom.
void DrawStrip(const CTexture& t, double x0, double x1, bool mirrored) { DrawPicture(t, x0, 0, x1, kGameHeight, mirrored); }

}  // namespace

bool CCursor::Init() {
  cursorPicture = LoadPicture("graph\\cursor.png");
  borderPicture1 = LoadPicture("graph\\iface\\IFACE_side_pattern_01.png");
  borderPicture2 = LoadPicture("graph\\iface\\IFACE_side_pattern_02.png");
  baseWidth = 42;
  baseHeight = 55;
  baseHotX = 8;
  baseHotY = 0;
  UpdateScale();
  // Must follow the loading above, since the system arrow is hidden only once cursorPicture is
  // set.
  ApplySystemCursor();
  return cursorPicture && borderPicture1 && borderPicture2;
}

// Works from the base values, so repeated calls never accumulate rounding. Fractions are cut: at a
// scale of 1.25 the 42x55 picture becomes 52x68.
void CCursor::UpdateScale() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  width = static_cast<int>(baseWidth * sx);
  height = static_cast<int>(baseHeight * sy);
  hotX = static_cast<int>(baseHotX * sx);
  hotY = static_cast<int>(baseHotY * sy);
}

void CCursor::ApplySystemCursor() { quarn->System_SetStateBool(QUARN_HIDECURSOR, CustomCursorOn() && cursorPicture); }

void CCursor::Update(float) {
  visible = quarn->Input_IsMouseOver();
  // Off the window, x and y keep their last values and Render skips the pointer.
  if (!visible) return;
  float mx = 0, my = 0;
  quarn->Input_GetMousePos(&mx, &my);
  CSettings::ScreenToGame(&mx, &my);
  x = mx;
  y = my;
}

void CCursor::Render() {
  if (CustomCursorOn() && cursorPicture && visible) RenderPointer(x, y);
  const int margin = quarn->Gfx_GetWideScreenMargin();
  if (margin > 0) {
    borderMargin = margin;
    RenderSideBorders();
  } else if (margin < 0) {
    RenderLetterbox(-margin);
  }
}

void CCursor::RenderPointer(double px, double py) {
  if (!cursorPicture) return;
  // The hot spot lands on the mouse: unscaled, a pointer at (100, 50) covers (92, 50) to (134,
  // 105).
  const double x0 = px - hotX, y0 = py - hotY;
  DrawPicture(*cursorPicture, x0, y0, x0 + width, y0 + height);
}

void CCursor::RenderSideBorders() {
  // Without both strips there is nothing sensible to draw at the sides.
  if (!borderPicture1 || !borderPicture2) return;
  double w1 = 0, w2 = 0, h = 0;
  borderPicture1->GetSize(&w1, &h);
  borderPicture2->GetSize(&w2, &h);
  const double m = borderMargin;
  int tiles = 0;
  // The + 1 covers a partly filled last tile and the pixel lost to overlap. With m = 200, w1 = 60
  // and w2 = 50, 3.8 is cut to 3 tiles, reaching x = -209 on the left.
  if (m > w1 && w2 > 0) tiles = static_cast<int>((m - w1) / w2 + 1);

  DrawStrip(*borderPicture1, -w1, 0, false);
  // Tiles overlap their inner neighbour by a pixel so no seam shows.
  for (int i = 0; i < tiles; ++i) DrawStrip(*borderPicture2, 1 - w1 - (i + 1) * w2, 1 - w1 - i * w2, false);
  DrawStrip(*borderPicture1, kGameWidth, kGameWidth + w1, true);
  // On this side the first tile starts two pixels inside the inner strip: at 1082 when w1 is 60
  // and the strip ends at 1084.
  for (int i = 0; i < tiles; ++i)
    DrawStrip(*borderPicture2, kGameWidth + w1 - 2 + i * w2, kGameWidth + w1 - 2 + (i + 1) * w2, true);
}

void CCursor::RenderLetterbox(int h) {
  // h is positive here, as Render negates the margin, so this bar ends exactly at the game's top
  // edge.
  RenderRect(0, -h, kGameWidth, h, 0xFF000000);
  RenderRect(0, kGameHeight, kGameWidth, h, 0xFF000000);
}

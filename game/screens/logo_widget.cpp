// The logo screen's widget: the logo pictures found, each faded in and out in turn, a press skipping on.
#include "game/screens/logo_widget.h"

#include <algorithm>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "game/app/settings.h"
#include "gui/widgets/widget_wnd.h"

namespace {

// Opacity 0..1 in the top byte, rounded the way every fade of the screen is.
std::uint32_t Colour(double opacity, std::uint32_t rgb) {
  const auto a = static_cast<std::uint32_t>(opacity * 255.0 + 0.5);
  return (a << 24) | rgb;
}

// One quad over the rectangle, corners clockwise from the top left; the
// texture's region coordinates when there is a texture, untextured otherwise.
void DrawRect(const CTexture* t, double x1, double y1, double x2, double y2, std::uint32_t col) {
  Quad q;
  const float xs[4] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x2), static_cast<float>(x1)};
  const float ys[4] = {static_cast<float>(y1), static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y2)};
  const float us[4] = {t ? t->u0 : 0, t ? t->u1 : 0, t ? t->u1 : 0, t ? t->u0 : 0};
  const float vs[4] = {t ? t->v0 : 0, t ? t->v0 : 0, t ? t->v1 : 0, t ? t->v1 : 0};
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xs[i];
    q.v[i].y = ys[i];
    q.v[i].z = 0;
    q.v[i].col = col;
    q.v[i].tx = us[i];
    q.v[i].ty = vs[i];
  }
  q.tex = t ? t->tex : 0;
  q.blend = BLEND_ALPHABLEND;
  quarn->Gfx_DrawQuad(&q);
}

}  // namespace

CLogoWidget::CLogoWidget() { id = kId; }

CLogoWidget::~CLogoWidget() {
  for (const CLogoPicture& p : pictures)
    if (g_ResourceManager) g_ResourceManager->ReleaseTexture(p.texture);
  pictures.clear();
  if (g_ResourceManager) g_ResourceManager->ReleaseTexture(makerLogo);
}

double CLogoWidget::Duration(int p) {
  static constexpr double kDurations[] = {1.0, 0.9, 1.0, 1.75, 0.85, 1.25, 0.0};
  return p >= 0 && p < PHASE_DONE ? kDurations[p] : 0.0;
}

void CLogoWidget::Start() {
  phase = PHASE_PICTURE_IN;
  phaseTime = 0;
  alpha = 0;
  makerLogo = g_ResourceManager ? g_ResourceManager->GetTexture("graph\\logo\\KWB_Logo.png") : nullptr;
  ScanFolder();
  if (pictures.empty()) phase = PHASE_MAKER_IN;
  pictureIndex = 0;
  x = 0;
  y = 0;
  w = g_Settings ? g_Settings->VideoModeW : 1024;
  h = g_Settings ? g_Settings->VideoModeH : 768;
}

void CLogoWidget::ScanFolder() {
  if (!g_ResourceManager) return;
  // The engine searches beside the program; the names it hands out are the
  // bare file names of the folder, directories left out.
  for (const char* wildcard : {"logo\\*.png", "logo\\*.jpg"}) {
    for (char* n = quarn->Resource_FindFile(wildcard); n; n = quarn->Resource_FindFile(nullptr)) {
      std::string name = std::string("logo\\") + n;
      // A file that does not decode as a picture is left out.
      if (CTexture* t = g_ResourceManager->GetTexture(name.c_str())) pictures.push_back(CLogoPicture{name, t});
    }
  }
  // Byte order, case-sensitive: PNG and JPEG files interleave by name.
  std::stable_sort(pictures.begin(), pictures.end(),
                   [](const CLogoPicture& a, const CLogoPicture& b) { return a.name < b.name; });
}

void CLogoWidget::Update(float dt, bool) {
  phaseTime += dt;
  const double d = Duration(phase);
  switch (phase) {
    case PHASE_PICTURE_IN:
    case PHASE_MAKER_IN:
      alpha = phaseTime / d;
      if (phaseTime >= d) {
        alpha = 1;
        ++phase;
        phaseTime = 0;
      }
      break;
    case PHASE_PICTURE_HOLD:
    case PHASE_MAKER_HOLD:
      if (phaseTime >= d) {
        ++phase;
        phaseTime = 0;
      }
      break;
    case PHASE_PICTURE_OUT:
    case PHASE_MAKER_OUT:
      alpha = 1 - phaseTime / d;
      if (phaseTime >= d) {
        alpha = 0;
        phaseTime = 0;
        if (phase == PHASE_PICTURE_OUT) {
          ++pictureIndex;
          phase = pictureIndex < static_cast<int>(pictures.size()) ? PHASE_PICTURE_IN : PHASE_MAKER_IN;
        } else {
          phase = PHASE_DONE;
          if (owner) owner->Notify(kId, 1);
        }
      }
      break;
    default:
      break;
  }
}

void CLogoWidget::Render() {
  const std::uint32_t white = Colour(1.0, 0xFFFFFF);
  if (phase <= PHASE_PICTURE_OUT) {
    if (pictureIndex >= 0 && pictureIndex < static_cast<int>(pictures.size()))
      DrawRect(pictures[static_cast<size_t>(pictureIndex)].texture, x1, y1, x2, y2, white);
  } else if (makerLogo) {
    // The maker's logo is made for the game space, whatever the screen.
    DrawRect(makerLogo, 0, 0, 1024, 768, white);
  }
  if (alpha < 1) DrawRect(nullptr, x1, y1, x2, y2, Colour(1 - alpha, 0));
}

void CLogoWidget::OnMouseDown(double, double) {
  if ((phase == PHASE_PICTURE_HOLD || phase == PHASE_MAKER_HOLD) && owner) owner->Notify(kId, 1);
}

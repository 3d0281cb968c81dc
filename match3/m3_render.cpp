// The board's drawing that belongs to the cells themselves: the dim quad
// under the board, the tile background and tiles, bomb-button spaces, the
// cannon's fuse, the marks of cells fire cannot enter, the selection, fire,
// chains, ice, walls with their shadows, item fog, closed toggle spaces, hit
// effects and black fog. Items draw their own layers; the frame is drawn by
// RenderBoard.
#include <algorithm>
#include <cmath>

#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/m3_effects.h"

namespace {
constexpr double kQuarterTurn = 1.5707963267948966;
}  // namespace

void CM3::RenderDim() {
  if (!quarn) return;
  double f = 1.0;
  if (intro.running && !intro.restart) f = intro.time;
  if (fade.boardState != M3BoardFade::Shown) f *= fade.board;
  if (scatter.running && !scatter.restart) f = 1 - scatter.time;
  f = std::clamp(f, 0.0, 1.0);
  const std::uint32_t colour = static_cast<std::uint32_t>(0.4 * 255 * f + 0.5) << 24;
  Quad q;
  q.tex = 0;
  q.blend = BLEND_ALPHABLEND;
  const float xs[4] = {0, 1024, 1024, 0}, ys[4] = {0, 0, 768, 768};
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xs[i];
    q.v[i].y = ys[i];
    q.v[i].z = 0.5f;
    q.v[i].col = colour;
  }
  quarn->Gfx_DrawQuad(&q);
}

double CM3::CellAlpha(bool steadyInRestart) const {
  double a = 1.0;
  if (intro.running && !(steadyInRestart && intro.restart)) a = intro.time;
  if (fade.boardState != M3BoardFade::Shown) a *= fade.board;
  if (scatter.running && !scatter.restart) a = 1 - scatter.time;
  return a;
}

void CM3Item::RenderChain() {
  if (!chained || chainTime <= 0) return;
  CTexture* chain = g_M3 ? g_M3->Texture("graph\\m3\\Chain.png") : nullptr;
  if (!chain) chain = M3Picture("graph\\m3\\Chain.png");
  if (!chain) return;
  double t = chainTime;
  chain->Render(x + 2, y + 2, std::min(t, 1.0), 0.5);
  chain->Render(x + 2, y + 2, t <= 1 ? t : 2 - t, 0.5, 0, true);
}

namespace {

// One engine draw of a picture slot; a missing picture draws nothing.
void Draw(const CTexture* t, double x, double y, double alpha, double scale = 1.0, bool additive = false) {
  if (t) t->Render(x, y, alpha, scale, 0, additive);
}

void DrawPs(const M3Ps& ps, double alpha) {
  if (ps) ps->Render(alpha);
}

}  // namespace

void CM3Cell::Render(int layer) {
  CM3* b = g_M3;
  if (!b) return;
  const double x = screenX, y = screenY;
  const CM3::CellPictures& pic = b->cellPictures;
  // A bomb-button space fades out once it has been set off.
  auto spaceAlpha = [&](double a) { return bombSpace.activated ? a * bombSpace.fade : a; };
  const bool buttonSpace = bombSpace.active && (bombSpace.group == 1 || bombSpace.group == 2);
  switch (layer) {
    case 0:
      if (b->tilesBack) b->tilesBack->Render(x - 1, y - 1, b->CellAlpha(true), 0.5);
      break;
    case 1: {
      const double a = b->CellAlpha(true);
      if (CTexture* t = b->tileSets[(column + row) % 2][0]) t->Render(x + 1, y + 1, a, 0.5);
      // A closed cell shows its group's blocker tile, fading as it opens.
      if (toggleSpace.active && (toggleSpace.group == 1 || toggleSpace.group == 2))
        Draw(pic.toggleBlocker[toggleSpace.group - 1], x + 1, y + 1, a * toggleSpace.presence, 0.5);
      if (buttonSpace) {
        const CTexture* t = pic.button[bombSpace.group - 1];
        Draw(t, x, y, spaceAlpha(a));
        if (b->bombPulse.group == bombSpace.group) Draw(t, x, y, b->bombPulse.value * a * 0.3, 1.0, true);
      }
      break;
    }
    case 2:
      if (fuseCell) {
        // The cannon's fuse tile, fading out once the cannon is spent, and
        // the flash of a shot.
        const double a = b->CellAlpha(false);
        Draw(pic.fuseTile, x + 1, y + 1, a * (1 - Clamp01(fuseTimers[1])), 0.5);
        if (fuseTimers[0] > 0) Draw(pic.fuseFlash, x + 1, y + 1, a * Clamp01(fuseTimers[0]), 0.5, true);
      }
      break;
    case 4:
      if (DisableFire && !fuseCell) Draw(pic.disableFire, x - 11, y - 10, b->CellAlpha(false));
      break;
    case 5:
      if (DisableFire && !fuseCell)
        for (const M3Ps& ps : disableFirePs) DrawPs(ps, b->CellAlpha(false));
      break;
    case 6:
      if (bombSpace.active && !fuseCell) {
        const double a = spaceAlpha(b->CellAlpha(false));
        if (bombSpace.group == 3) {
          Draw(pic.iceBombCentre, x, y, a);
          // Snow over each neighbour that exists: above, left, right, below.
          static const int kSides[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
          for (int i = 0; i < 4; ++i)
            if (const CM3Cell* n = b->CellAt(column + kSides[i][0], row + kSides[i][1]))
              Draw(pic.snow[i], n->screenX, n->screenY, a);
        }
        const CTexture* t = bombSpace.group == 3 ? pic.iceBombCentre
                            : buttonSpace        ? pic.button[bombSpace.group - 1]
                                                 : nullptr;
        Draw(t, x, y, a);
        if (b->bombPulse.group == bombSpace.group && bombSpace.group != 3)
          Draw(t, x, y, b->bombPulse.value * b->CellAlpha(false) * 0.3, 1.0, true);
        for (const M3Ps& ps : bombSpace.ps) DrawPs(ps, a);
      }
      for (const M3Ps& ps : bombSpace.clearPs) DrawPs(ps, 1.0);
      break;
    case 7:
      if (b->selection.active && b->selection.x == column && b->selection.y == row)
        if (CTexture* t = b->tileSets[(column + row) % 2][2]) {
          double a = b->CellAlpha(false);
          if (GetItemType() == CM3Item::Bonus) a *= 0.5;
          if (bombSpace.active) a *= 0.2;
          t->Render(x - 2, y - 2, a);
        }
      break;
    case 10:
      // Burning, and dying while the flames fade.
      for (const M3Ps& ps : firePs) DrawPs(ps, b->CellAlpha(false));
      break;
    case 18:
      if (item) item->RenderChain();
      if (incoming) incoming->RenderChain();
      break;
    case 22: {
      double a = b->CellAlpha(false);
      if (b->scatter.running) a *= 1 - b->scatter.time;
      CTexture* ice = icePresent || iceForming ? b->Texture("graph\\m3\\fig_spec_ICE.png") : nullptr;
      if (ice && icePresent) ice->Render(x - 2, y - 2, a, 0.5);
      if (ice && iceForming) ice->Render(x - 2, y - 2, a * std::clamp((iceFormingTime - 1) * 2, 0.0, 1.0), 0.5);
      if (icePs) icePs->Render(static_cast<float>(a));
      break;
    }
    case 24:
    case 25: {
      const bool shadow = layer == 24;
      const double a = b->CellAlpha(true);
      // Pictures: wall, boards, stones, each with its shadow.
      auto picture = [&](int type) -> CTexture* {
        int base = type == WallType::Plain ? 0 : type == WallType::Boards ? 2 : type == WallType::Stones ? 4 : -1;
        return base < 0 ? nullptr : b->wallPictures[base + (shadow ? 1 : 0)];
      };
      if (CTexture* t = picture(GetBottomWallType())) {
        const bool plain = GetBottomWallType() == WallType::Plain;
        double dx = shadow ? 16 : plain ? 8 : 11, dy = shadow ? 14 : plain ? 7 : 9;
        t->Render(x + dx, y + dy, GetBottomWallValue() * a, 0.5, kQuarterTurn);
      }
      if (CTexture* t = picture(GetRightWallType())) {
        const bool plain = GetRightWallType() == WallType::Plain;
        double dx = shadow ? 45 : plain ? 38 : 40, dy = shadow ? -19 : plain ? -22 : -24;
        t->Render(x + dx, y + dy, GetRightWallValue() * a, 0.5);
      }
      break;
    }
    case 27:
      DrawPs(itemFogPs, b->CellAlpha(false));
      break;
    case 28: {
      if (zhuk.state != ZhukState::None) RenderZhuk(b->fade.itemOn ? b->fade.item : 1.0);
      if (!toggleSpace.active || toggleSpace.presence <= 0 || toggleSpace.group < 1 || toggleSpace.group > 2) break;
      // The closed cell's cover, fading with its presence once opened; the
      // gem pulses with the toggle buttons, the two groups in opposite phase.
      const double a = b->CellAlpha(false) * toggleSpace.presence;
      Draw(pic.toggleSpace[toggleSpace.group - 1], x, y, a);
      const double glow = 0.3 * std::sin((toggleSpace.group - 1) * kPi + b->toggleGemPhase * 6) + 0.7;
      Draw(pic.gemBlocker, x, y, glow * a * 0.5, 1.0, true);
      break;
    }
    case 29: {
      const double a = b->CellAlpha(false);
      if (hitEffect)
        for (const M3Ps& ps : hitPs) DrawPs(ps, a);
      if (fuseCell)
        for (const M3Ps& ps : fusePs) DrawPs(ps, a);
      break;
    }
    case 34: {
      const double a = b->CellAlpha(false);
      if (fogPs) {
        DrawPs(fogPs, fogAlpha * a);
      } else {
        DrawPs(bombSpace.extraPs, a);
        DrawPs(bonusPs, 1.0);
      }
      break;
    }
    default:
      break;
  }
}

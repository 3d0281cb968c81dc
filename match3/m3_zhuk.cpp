#include "match3/m3_zhuk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "framework/bitmap_font.h"
#include "framework/resource_manager.h"
#include "framework/effects/scene2d.h"
#include "framework/texture.h"
#include "framework/effects/trail.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item.h"
#include "match3/m3_effects.h"

namespace {

const char* const kIdleScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_01.scn";
const char* const kWalkScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_go.scn";
const char* const kFlyScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_fly.scn";

CScene2D* Scene(const char* name) { return g_ResourceManager ? g_ResourceManager->GetScene(name) : nullptr; }

void SetScene(CSceneInstance& a, const char* name) {
  a.scene = Scene(name);
  a.frame = 0;
  a.time = 0;
}

// The move's ease: accelerating to half way, then slowing.
double SlideEase(double u) { return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); }

// The C library's shuffle: each element from the second on swaps with one
// of the elements up to it.
template <typename T>
void CrtShuffle(std::vector<T>& v) {
  for (size_t i = 1; i < v.size(); ++i) std::swap(v[i], v[static_cast<size_t>(Quarn_Rand()) % (i + 1)]);
}

bool HasAnyZhuk(const CM3& board) {
  for (const CM3Cell* c : board.cells)
    if (c && (c->zhukPresent || c->zhukState != ZhukState::None)) return true;
  return false;
}

// A cell a Zhuk may crawl into.
bool IsZhukFree(const CM3& board, const CM3Cell* c) {
  if (!c || c->zhukPresent || c->IsLocked() || c->toggleSpaceActive || !c->item) return false;
  switch (c->item->kind) {
    case CM3Item::Stone:
    case CM3Item::Box:
    case CM3Item::FireSource:
    case CM3Item::Key:
    case CM3Item::Kaplja:
    case CM3Item::BombBombButton:
    case CM3Item::Cannon:
    case CM3Item::Trunk:
    case CM3Item::Bottle:
      return false;
    case CM3Item::Coin: {
      int ck = board.services->CoinKind(c->item);
      return ck != CoinKind::Shape && ck != CoinKind::Locked && ck != CoinKind::WithZhuk && ck != CoinKind::Frozen;
    }
    default:
      return true;
  }
}

bool IsFreeStep(const CM3& board, int x, int y, int dx, int dy) {
  return IsZhukFree(board, board.CellAt(x + dx, y + dy)) && !board.WallBetween(x, y, dx, dy);
}

// The cell whose Zhuk is moving into (x, y) and has passed half its move.
CM3Cell* MoverPastHalf(const CM3& board, int x, int y) {
  for (int cx = 0; cx < kM3Columns; ++cx)
    for (int cy = 0; cy < kM3Rows; ++cy) {
      CM3Cell* c = board.cells[M3Index(cx, cy)];
      if (c && c->zhukState == ZhukState::Moving && c->zhukTargetX == x && c->zhukTargetY == y && c->zhukProgress > 0.5)
        return c;
    }
  return nullptr;
}

}  // namespace

double OvershootEase(double t, double scale) {
  static const double kTable[21] = {0,     0.014, 0.04,  0.073, 0.122, 0.174, 0.237, 0.3,   0.36,  0.422, 0.5,
                                    0.56,  0.64,  0.729, 0.865, 0.994, 1.064, 1.113, 1.109, 1.029, 1.0};
  if (scale <= 0) return 1.0;
  double u = t / scale;
  if (u <= 0) return 0.0;
  if (u >= 1) return 1.0;
  double pos = u * 20;
  int i = std::min(static_cast<int>(pos), 19);
  double f = pos - i;
  return kTable[i] + (kTable[i + 1] - kTable[i]) * f;
}

int ZhukHitsForKind(int kind) { return kind == ZhukKind::Strong || kind == ZhukKind::StrongWithCoin ? 4 : 1; }

std::string ZhukCounterText(int kind, int hitsLeft) {
  char text[16] = "";
  if (kind == ZhukKind::WithCoin) std::snprintf(text, sizeof text, "C");
  if (kind == ZhukKind::Strong && hitsLeft > 1) std::snprintf(text, sizeof text, "%d", hitsLeft);
  if (kind == ZhukKind::StrongWithCoin) {
    if (hitsLeft > 1)
      std::snprintf(text, sizeof text, "C%d", hitsLeft);
    else
      std::snprintf(text, sizeof text, "C");
  }
  return text;
}

// --- the board's side ---

void CM3::PlaceZhuk(int column, int row, int kind) {
  CM3Cell* c = CellAt(column, row);
  if (!c) return;
  c->ClearZhuk();
  c->zhukId = nextZhukId++;
  c->zhukState = ZhukState::Appearing;
  c->zhukKind = kind;
  c->zhukHits = ZhukHitsForKind(kind);
  c->zhukHeading = 90.0 * (Quarn_Rand() & 3);
  c->zhukTargetHeading = c->zhukHeading;
  c->zhukAnimMode = ZhukAnimMode::IdleLoops;
  c->zhukAnimRate = quarn->Random_Float(25.0f, 35.0f);
  c->zhukIdleLoops = quarn->Random_Int(0, 2);
  c->zhukStepX = c->zhukStepY = c->zhukStepRetries = 0;
  c->zhukSinceMove = 0;
  c->zhukProgress = 0;
  c->zhukMovesToWait = 0;
  c->zhukAnim = new CSceneInstance();
  SetScene(*c->zhukAnim, kIdleScene);
  c->zhukAnim->SetFps(c->zhukAnimRate);
  c->zhukPresent = true;
}

void CM3::WakeZhuksNextToMatches(const std::uint8_t* mask) {
  // Below, above, right, left.
  static const int kDirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)];
      if (!c || c->zhukState != ZhukState::Idle) continue;
      if (c->zhukKind == ZhukKind::Sleepy) {
        c->zhukKind = ZhukKind::Plain;
        c->zhukState = ZhukState::Awake;
        continue;
      }
      for (const auto& d : kDirs) {
        int nx = x + d[0], ny = y + d[1];
        if (M3Inside(nx, ny) && mask[M3Index(nx, ny)] && !WallBetween(x, y, d[0], d[1])) {
          c->zhukState = ZhukState::Awake;
          break;
        }
      }
    }
}

void CM3::TickZhukCounters() {
  for (CM3Cell* c : cells)
    if (c && c->zhukState == ZhukState::Awake) {
      c->zhukMovesToWait = std::max(0, c->zhukMovesToWait - 1);
      c->zhukSinceMove = 0;
    }
}

void CM3::PokeRandomZhuk(double dt) {
  zhukPokeTimer -= dt;
  if (zhukPokeTimer >= 0) return;
  std::vector<CM3Cell*> sitting;
  bool moving = false;
  for (CM3Cell* c : cells) {
    if (!c) continue;
    if (c->zhukState >= ZhukState::Appearing && c->zhukState <= ZhukState::Awake) sitting.push_back(c);
    if (c->zhukState == ZhukState::Moving) moving = true;
  }
  if (!sitting.empty()) {
    CrtShuffle(sitting);
    sitting[0]->HitZhuk(false);
    zhukPokeTimer = 10.0;
  } else if (!moving) {
    // Nobody left to poke: park the timer.
    zhukPokeTimer = 60000.0;
  }
}

void CM3::ReleaseZhukCoins() {
  if (HasAnyZhuk(*this)) return;
  std::vector<CM3CoinItem*> coins;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)];
      if (c && c->GetItemType() == CM3Item::Coin && services->CoinKind(c->item) == CoinKind::WithZhuk)
        coins.push_back(static_cast<CM3CoinItem*>(c->item));
    }
  CrtShuffle(coins);
  for (size_t i = 0; i < coins.size(); ++i) coins[i]->releaseCountdown = 0.01 + 0.2 * static_cast<double>(i);
}

void CM3::AddFlyingZhuk(CM3Cell& cell) {
  for (CM3FlyingZhuk& f : flyingZhuks) {
    if (f.anim) continue;
    f.anim = cell.zhukAnim;
    cell.zhukAnim = nullptr;
    f.heading = std::fmod(cell.zhukDrawHeading * 180.0 / kPi, 360.0);
    if (f.heading < 0) f.heading += 360.0;
    f.x = cell.zhukDrawX;
    f.y = cell.zhukDrawY;
    anyZhukFlying = true;
    return;
  }
}

void CM3::UpdateFlyingZhuks(double dt) {
  if (!anyZhukFlying) return;
  anyZhukFlying = false;
  for (CM3FlyingZhuk& f : flyingZhuks) {
    if (!f.anim) continue;
    if (!f.path) {
      services->PlaySample("zhuk_fly.ogg");
      SetScene(*f.anim, kFlyScene);
      f.anim->SetLoop(false);
      double h = f.heading, tx, ty;
      if (std::fabs(h) < 45) {
        tx = 512, ty = -100;
      } else if (h < 135) {
        tx = -100, ty = 380;
      } else if (h < 225) {
        tx = 512, ty = 850;
      } else {
        tx = 1100, ty = 380;
      }
      f.path = new CTrail();
      f.path->InitRandomArc(f.x, f.y, tx, ty);
    } else {
      f.path->UpdateEased(dt);
      f.x = f.path->x;
      f.y = f.path->y;
      f.anim->Update(dt);
      if (f.path->finished) {
        delete f.path;
        delete f.anim;
        f.path = nullptr;
        f.anim = nullptr;
      }
    }
    if (f.anim) anyZhukFlying = true;
  }
}

void CM3::RenderFlyingZhuks() {
  for (CM3FlyingZhuk& f : flyingZhuks) {
    if (!f.anim) continue;
    double angle = f.path ? kPi / 2 - f.path->GetHeading() : f.heading * 3.1415926 / 180;
    f.anim->Render(1.0, f.x, f.y, angle, 0.5);
  }
}

void CM3::ClearFlyingZhuks() {
  for (CM3FlyingZhuk& f : flyingZhuks) {
    delete f.path;
    delete f.anim;
    f = CM3FlyingZhuk();
  }
  anyZhukFlying = false;
}

// --- the cell's side ---

void CM3Cell::ClearZhuk() {
  delete zhukAnim;
  zhukAnim = nullptr;
  zhukState = ZhukState::None;
  zhukKind = zhukHits = zhukId = 0;
  zhukTargetX = zhukTargetY = 0;
  zhukAnimMode = ZhukAnimMode::IdleLoops;
  zhukHeading = zhukTargetHeading = zhukProgress = zhukSinceMove = 0;
  zhukIdleLoops = 0;
  zhukAnimRate = 30;
  zhukMovesToWait = 0;
  zhukStepX = zhukStepY = zhukStepRetries = 0;
  zhukPresent = false;
  zhukDrawX = zhukDrawY = zhukDrawHeading = 0;
}

bool CM3Cell::IsZhukBlocking() const {
  if (zhukState >= ZhukState::Appearing && zhukState <= ZhukState::Awake) return true;
  if (zhukState == ZhukState::Moving && zhukProgress <= 0.5) return true;
  return zhukState == ZhukState::None && zhukPresent && g_M3 && MoverPastHalf(*g_M3, column, row);
}

bool CM3Cell::HitZhuk(bool chained) {
  CM3* board = g_M3;
  if (!board || !zhukPresent) return false;
  if (zhukState == ZhukState::None) {
    CM3Cell* mover = MoverPastHalf(*board, column, row);
    if (!mover) return false;
    mover->HitZhuk(true);
    return true;
  }
  bool takes = (zhukState >= ZhukState::Appearing && zhukState <= ZhukState::Awake) || chained ||
               (zhukState == ZhukState::Moving && zhukProgress <= 0.5);
  if (!takes) return false;
  if (--zhukHits > 0) return true;
  board->AddFlyingZhuk(*this);
  if (zhukState == ZhukState::Moving)
    if (CM3Cell* t = board->CellAt(zhukTargetX, zhukTargetY)) t->zhukPresent = false;
  if ((zhukKind == ZhukKind::WithCoin || zhukKind == ZhukKind::StrongWithCoin) && GetItemType() == CM3Item::Standart) {
    item->Remove();
    auto* coin = new CM3CoinItem();
    coin->SetKind(CoinKind::Normal);
    coin->column = coin->targetColumn = column;
    coin->row = coin->targetRow = row;
    coin->x = screenX;
    coin->y = screenY;
    item = coin;
  }
  ClearZhuk();
  board->ReleaseZhukCoins();
  return true;
}

void CM3Cell::UpdateZhuk(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  switch (zhukState) {
    case ZhukState::Appearing:
      zhukProgress += dt;
      if (zhukProgress > 1.0) {
        zhukProgress = 0;
        zhukState = ZhukState::Idle;
      }
      break;
    case ZhukState::Awake: {
      if (zhukAnim) {
        int before = zhukAnim->frame;
        zhukAnim->Update(dt);
        if (zhukAnim->frame == 0 && before != 0) {
          if (zhukAnimMode == ZhukAnimMode::Walking) zhukIdleLoops = 0;
          if (zhukIdleLoops == 0) {
            zhukIdleLoops = quarn->Random_Int(3, 6);
            zhukAnimMode = ZhukAnimMode::IdleLoops;
            SetScene(*zhukAnim, kIdleScene);
          } else {
            --zhukIdleLoops;
          }
        }
      }
      zhukSinceMove += dt;
      static const int kDirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
      bool anyFree = false;
      for (const auto& d : kDirs) anyFree = anyFree || IsFreeStep(*board, column, row, d[0], d[1]);
      bool onFrame0 = !zhukAnim || zhukAnim->frame == 0;
      if (zhukMovesToWait != 0 || zhukSinceMove <= 0.5 || !onFrame0 || !anyFree || toggleSpaceActive ||
          !board->projectiles.empty() || board->hint)
        break;
      board->services->PlaySample("zhuk_moving.ogg");
      zhukProgress = 0;
      zhukState = ZhukState::Moving;
      zhukAnimMode = ZhukAnimMode::Walking;
      if (zhukAnim) SetScene(*zhukAnim, kWalkScene);
      int dx = 0, dy = 0;
      bool fromPreferred = false;
      if (zhukStepRetries > 0) {
        --zhukStepRetries;
        if (IsFreeStep(*board, column, row, zhukStepX, zhukStepY)) {
          dx = zhukStepX;
          dy = zhukStepY;
          fromPreferred = true;
        }
      }
      if (!fromPreferred) {
        // A preferred step that runs into a blocked cell is dropped.
        zhukStepRetries = 0;
        do {
          int axis = Quarn_Rand() & 1;
          int sign = (Quarn_Rand() & 1) ? 1 : -1;
          dx = axis == 0 ? sign : 0;
          dy = axis == 1 ? sign : 0;
        } while (!IsFreeStep(*board, column, row, dx, dy));
        zhukStepX = dx;
        zhukStepY = dy;
        zhukStepRetries = quarn->Random_Int(1, 3);
      }
      zhukMovesToWait = 1;
      zhukSinceMove = 0;
      zhukTargetX = column + dx;
      zhukTargetY = row + dy;
      board->CellAt(zhukTargetX, zhukTargetY)->zhukPresent = true;
      if (dx < 0) {
        zhukTargetHeading = 90;
      } else if (dx > 0) {
        if (zhukHeading == 0) zhukHeading = 360;
        zhukTargetHeading = 270;
      } else if (dy < 0) {
        zhukTargetHeading = zhukHeading == 270 ? 360 : 0;
      } else {
        zhukTargetHeading = 180;
      }
      break;
    }
    case ZhukState::Moving: {
      zhukProgress += dt;
      if (zhukAnim) zhukAnim->Update(dt);
      if (zhukProgress < 1.0) break;
      CM3Cell* target = board->CellAt(zhukTargetX, zhukTargetY);
      zhukState = ZhukState::Awake;
      zhukHeading = zhukTargetHeading == 360 ? 0 : zhukTargetHeading;
      zhukProgress = 0;
      if (!target) break;
      target->ClearZhuk();
      target->zhukId = zhukId;
      target->zhukState = zhukState;
      target->zhukKind = zhukKind;
      target->zhukHits = zhukHits;
      target->zhukAnim = zhukAnim;
      zhukAnim = nullptr;
      target->zhukAnimMode = zhukAnimMode;
      target->zhukHeading = target->zhukTargetHeading = zhukHeading;
      target->zhukSinceMove = zhukSinceMove;
      target->zhukIdleLoops = zhukIdleLoops;
      target->zhukAnimRate = zhukAnimRate;
      target->zhukMovesToWait = zhukMovesToWait;
      target->zhukStepX = zhukStepX;
      target->zhukStepY = zhukStepY;
      target->zhukStepRetries = zhukStepRetries;
      target->zhukDrawX = zhukDrawX;
      target->zhukDrawY = zhukDrawY;
      target->zhukDrawHeading = zhukDrawHeading;
      target->zhukPresent = true;
      ClearZhuk();
      break;
    }
    default:
      break;
  }
}

void CM3Cell::RenderZhuk(double alpha) {
  CM3* board = g_M3;
  if (!board || zhukState == ZhukState::None) return;
  double a = zhukState == ZhukState::Appearing ? zhukProgress : alpha;
  double heading = zhukHeading;
  double x = screenX, y = screenY;
  if (zhukState == ZhukState::Moving) {
    double d = zhukTargetHeading - zhukHeading;
    double k = std::fabs(d) > 100 ? 0.8 : 0.5;
    heading = zhukProgress <= k ? zhukHeading + OvershootEase(zhukProgress, k) * d : zhukTargetHeading;
    if (const CM3Cell* t = board->CellAt(zhukTargetX, zhukTargetY)) {
      double e = SlideEase(std::min(zhukProgress, 1.0));
      x += (t->screenX - screenX) * e;
      y += (t->screenY - screenY) * e;
    }
  }
  double rad = heading * kPi / 180;
  if (g_ResourceManager)
    if (CTexture* bg = g_ResourceManager->GetTexture("graph\\m3\\zhuk\\monster_dark_bg.png"))
      bg->Render(x - 33, y - 33, a * 0.8);
  if (zhukAnim) zhukAnim->Render(a, x + 27.5, y + 27.5, -rad, 0.5);
  zhukDrawX = x + 27;
  zhukDrawY = y + 27;
  zhukDrawHeading = rad;
  std::string counter = ZhukCounterText(zhukKind, zhukHits);
  if (!counter.empty() && g_ResourceManager)
    if (const CBitmapFont* font = g_ResourceManager->FindFont("username"))
      font->RenderAlpha(zhukDrawX - 20, zhukDrawY - 20, counter.c_str(), a, 1.0);
}

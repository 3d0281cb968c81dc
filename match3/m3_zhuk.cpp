// Zhuks: placed, woken, poked and flown away (the board's side); crawling, hit and drawn (the cell's side).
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

// Carries a Zhuk from placement to its departure from the board. PlaceZhuk fills a cell's zhuk
// block, and UpdateZhuk then steps it by state: Appearing turns to Idle by time, Idle waits for
// WakeZhuksNextToMatches, and Awake and Moving alternate as it crawls. A moving Zhuk stays in its
// old cell's block until the step ends, while the target cell is only reserved: present is set but
// its state is None. HitZhuk and IsZhukBlocking settle which of the two cells answers for it by
// whether progress has passed 0.5. The last hit hands the animation to a board record, which
// UpdateFlyingZhuks moves until its path finishes.
const char* const kIdleScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_01.scn";
const char* const kWalkScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_go.scn";
const char* const kFlyScene = "graph\\m3\\zhuk\\fig_spec_BUG_anim_fly.scn";

CScene2D* Scene(const char* name) { return g_ResourceManager ? g_ResourceManager->GetScene(name) : nullptr; }

// Rewinds as well as swapping the scene, because UpdateZhukAwake reads frame 0 as the start of a
// loop.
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
  // An element may swap with itself. An empty or single-element vector draws no random numbers.
  for (size_t i = 1; i < v.size(); ++i) std::swap(v[i], v[static_cast<size_t>(Quarn_Rand()) % (i + 1)]);
}

// Counts cells reserved by a moving Zhuk too, but not the records already flying away.
bool HasAnyZhuk(const CM3& board) {
  for (const std::unique_ptr<CM3Cell>& c : board.cells)
    if (c && (c->zhuk.present || c->zhuk.state != ZhukState::None)) return true;
  return false;
}

// A cell a Zhuk may crawl into.
bool IsZhukFree(const CM3& board, const CM3Cell* c) {
  // The present flag covers both a sitting Zhuk and a cell another one is moving into, so two
  // Zhuks cannot choose the same target. The item test must come before the switch, which
  // dereferences it.
  if (!c || c->zhuk.present || c->IsLocked() || c->toggleSpace.active || !c->item) return false;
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
      int ck = board.services->CoinKind(c->item.get());
      return ck != CoinKind::Shape && ck != CoinKind::Locked && ck != CoinKind::WithZhuk && ck != CoinKind::Frozen;
    }
    default:
      return true;
  }
}

// A null neighbour is rejected by IsZhukFree first, so the wall is looked up only for a cell that
// exists.
bool IsFreeStep(const CM3& board, int x, int y, int dx, int dy) {
  return IsZhukFree(board, board.CellAt(x + dx, y + dy)) && !board.WallBetween(x, y, dx, dy);
}

// The cell whose Zhuk is moving into (x, y) and has passed half its move.
CM3Cell* MoverPastHalf(const CM3& board, int x, int y) {
  for (int cx = 0; cx < kM3Columns; ++cx)
    for (int cy = 0; cy < kM3Rows; ++cy) {
      CM3Cell* c = board.cells[M3Index(cx, cy)].get();
      if (c && c->zhuk.state == ZhukState::Moving && c->zhuk.targetX == x && c->zhuk.targetY == y &&
          c->zhuk.progress > 0.5)
        return c;
    }
  return nullptr;
}

}  // namespace

// Interpolates linearly between neighbouring table points. With t = 0.66 and scale = 0.8, u is
// 0.825 and pos is 16.5, so the result lies midway between 1.064 and 1.113, at 1.0885.
double OvershootEase(double t, double scale) {
  static const double kTable[21] = {0,     0.014, 0.04,  0.073, 0.122, 0.174, 0.237, 0.3,   0.36,  0.422, 0.5,
                                    0.56,  0.64,  0.729, 0.865, 0.994, 1.064, 1.113, 1.109, 1.029, 1.0};
  if (scale <= 0) return 1.0;
  double u = t / scale;
  if (u <= 0) return 0.0;
  if (u >= 1) return 1.0;
  double pos = u * 20;
  // The cap at 19 keeps i + 1 inside the table even if u * 20 rounds up to 20.
  int i = std::min(static_cast<int>(pos), 19);
  double f = pos - i;
  return kTable[i] + (kTable[i + 1] - kTable[i]) * f;
}

int ZhukHitsForKind(int kind) { return kind == ZhukKind::Strong || kind == ZhukKind::StrongWithCoin ? 4 : 1; }

// A Strong Zhuk shows "4" down to "2" and then nothing; a StrongWithCoin shows "C4" down to "C2"
// and then a bare "C". Other kinds without a coin give an empty string, which RenderZhuk skips.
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
  // Drops whatever Zhuk or reservation the cell held, including its animation, before the new one
  // is set up.
  c->ClearZhuk();
  c->zhuk.id = zhuks.nextId++;
  c->zhuk.state = ZhukState::Appearing;
  c->zhuk.kind = kind;
  c->zhuk.hits = ZhukHitsForKind(kind);
  // The mask gives 0 to 3, so the heading is 0, 90, 180 or 270, the values StartZhukMove compares
  // against.
  c->zhuk.heading = 90.0 * (Quarn_Rand() & 3);
  c->zhuk.targetHeading = c->zhuk.heading;
  c->zhuk.animMode = ZhukAnimMode::IdleLoops;
  c->zhuk.animRate = quarn->Random_Float(25.0f, 35.0f);
  c->zhuk.idleLoops = quarn->Random_Int(0, 2);
  c->zhuk.stepX = c->zhuk.stepY = c->zhuk.stepRetries = 0;
  c->zhuk.sinceMove = 0;
  c->zhuk.progress = 0;
  c->zhuk.movesToWait = 0;
  c->zhuk.anim = std::make_unique<CSceneInstance>();
  SetScene(*c->zhuk.anim, kIdleScene);
  c->zhuk.anim->SetFps(c->zhuk.animRate);
  c->zhuk.present = true;
}

// The mask is indexed by M3Index and marks the matched cells. Only Idle Zhuks react, so one that
// is still fading in stays asleep through this call.
void CM3::WakeZhuksNextToMatches(const std::uint8_t* mask) {
  // Below, above, right, left.
  static const int kDirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (!c || c->zhuk.state != ZhukState::Idle) continue;
      // A Sleepy one wakes on any call, whatever the mask holds.
      if (c->zhuk.kind == ZhukKind::Sleepy) {
        c->zhuk.kind = ZhukKind::Plain;
        c->zhuk.state = ZhukState::Awake;
        continue;
      }
      for (const auto& d : kDirs) {
        int nx = x + d[0], ny = y + d[1];
        // The bounds test has to come first, since it keeps the mask index in range at the board's
        // edge.
        if (M3Inside(nx, ny) && mask[M3Index(nx, ny)] && !WallBetween(x, y, d[0], d[1])) {
          c->zhuk.state = ZhukState::Awake;
          break;
        }
      }
    }
}

void CM3::TickZhukCounters() {
  for (const std::unique_ptr<CM3Cell>& c : cells)
    if (c && c->zhuk.state == ZhukState::Awake) {
      // StartZhukMove sets the wait to 1, so a single call clears it. A Zhuk in mid-move is not
      // counted down.
      c->zhuk.movesToWait = std::max(0, c->zhuk.movesToWait - 1);
      // Restarting this clock makes the Zhuk pause for over half a second after the count before
      // it crawls.
      c->zhuk.sinceMove = 0;
    }
}

// Counts down and then hits one sitting Zhuk at random. If the only ones left are moving, the
// timer stays below zero and the next call tries again.
void CM3::PokeRandomZhuk(double dt) {
  zhuks.pokeTimer -= dt;
  if (zhuks.pokeTimer >= 0) return;
  std::vector<CM3Cell*> sitting;
  bool moving = false;
  for (const std::unique_ptr<CM3Cell>& c : cells) {
    if (!c) continue;
    // This range test depends on the order in which the ZhukState values are declared, as do those
    // in IsZhukBlocking and HitZhuk.
    if (c->zhuk.state >= ZhukState::Appearing && c->zhuk.state <= ZhukState::Awake) sitting.push_back(c.get());
    if (c->zhuk.state == ZhukState::Moving) moving = true;
  }
  if (!sitting.empty()) {
    CrtShuffle(sitting);
    sitting[0]->HitZhuk(false);
    zhuks.pokeTimer = 10.0;
  } else if (!moving) {
    // Nobody left to poke: park the timer.
    zhuks.pokeTimer = 60000.0;
  }
}

// Does nothing while a Zhuk or a reservation remains on the board. Afterwards the guarded coins
// get staggered countdowns in shuffled order: 0.01, 0.21, 0.41 and so on.
void CM3::ReleaseZhukCoins() {
  if (HasAnyZhuk(*this)) return;
  std::vector<CM3CoinItem*> coins;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* c = cells[M3Index(x, y)].get();
      if (c && c->GetItemType() == CM3Item::Coin && services->CoinKind(c->item.get()) == CoinKind::WithZhuk)
        coins.push_back(static_cast<CM3CoinItem*>(c->item.get()));
    }
  CrtShuffle(coins);
  for (size_t i = 0; i < coins.size(); ++i) coins[i]->releaseCountdown = 0.01 + 0.2 * static_cast<double>(i);
}

// Starts from the position and heading that RenderZhuk last stored, so the flight begins where the
// Zhuk was drawn. If all records are taken, the animation stays in the cell and goes when the
// caller clears the block.
void CM3::AddFlyingZhuk(CM3Cell& cell) {
  for (CM3FlyingZhuk& f : zhuks.flying) {
    if (f.anim) continue;
    f.anim = std::move(cell.zhuk.anim);
    f.heading = std::fmod(cell.zhuk.drawHeading * 180.0 / kPi, 360.0);
    // A turn that overshoots can leave a negative heading: turning from 90 to 0 reaches about
    // -10.17, which becomes 349.83.
    if (f.heading < 0) f.heading += 360.0;
    f.x = cell.zhuk.drawX;
    f.y = cell.zhuk.drawY;
    zhuks.anyFlying = true;
    return;
  }
}

void CM3::UpdateFlyingZhuks(double dt) {
  if (!zhuks.anyFlying) return;
  // Cleared here and set again by each record still in use, so the early return works once the
  // last one has gone.
  zhuks.anyFlying = false;
  for (CM3FlyingZhuk& f : zhuks.flying) {
    if (!f.anim) continue;
    // The first update of a record only picks the scene and the path; movement starts with the
    // next one.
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
      f.path = std::make_unique<CTrail>();
      f.path->InitRandomArc(f.x, f.y, tx, ty);
    } else {
      f.path->UpdateEased(dt);
      f.x = f.path->x;
      f.y = f.path->y;
      f.anim->Update(dt);
      // Dropping the animation is what marks the record free for AddFlyingZhuk.
      if (f.path->finished) {
        f.path.reset();
        f.anim.reset();
      }
    }
    if (f.anim) zhuks.anyFlying = true;
  }
}

void CM3::RenderFlyingZhuks() {
  for (CM3FlyingZhuk& f : zhuks.flying) {
    if (!f.anim) continue;
    // There is no path between AddFlyingZhuk and the next UpdateFlyingZhuks, so a frame drawn in
    // between uses the stored heading.
    double angle = f.path ? kPi / 2 - f.path->GetHeading() : f.heading * 3.1415926 / 180;
    f.anim->Render(1.0, f.x, f.y, angle, 0.5);
  }
}

void CM3::ClearFlyingZhuks() {
  for (CM3FlyingZhuk& f : zhuks.flying) f = CM3FlyingZhuk();
  zhuks.anyFlying = false;
}

// --- the cell's side ---

void CM3Cell::ClearZhuk() { zhuk = ZhukBlock{}; }

// Exactly one end of a move blocks at a time: at progress 0.3 it is the old cell, at 0.7 the
// reserved target.
bool CM3Cell::IsZhukBlocking() const {
  if (zhuk.state >= ZhukState::Appearing && zhuk.state <= ZhukState::Awake) return true;
  if (zhuk.state == ZhukState::Moving && zhuk.progress <= 0.5) return true;
  return zhuk.state == ZhukState::None && zhuk.present && g_M3 && MoverPastHalf(*g_M3, column, row);
}

bool CM3Cell::HitZhuk(bool chained) {
  CM3* board = g_M3;
  if (!board || !zhuk.present) return false;
  // A reserved cell passes the hit to the Zhuk arriving in it. The chained flag makes the mover
  // accept it although it is past half way; before that point the hit is refused here.
  if (zhuk.state == ZhukState::None) {
    CM3Cell* mover = MoverPastHalf(*board, column, row);
    if (!mover) return false;
    mover->HitZhuk(true);
    return true;
  }
  bool takes = (zhuk.state >= ZhukState::Appearing && zhuk.state <= ZhukState::Awake) || chained ||
               (zhuk.state == ZhukState::Moving && zhuk.progress <= 0.5);
  if (!takes) return false;
  // A Zhuk with 4 hits absorbs three and leaves on the fourth.
  if (--zhuk.hits > 0) return true;
  // Must run before ClearZhuk, which would destroy the animation being handed over.
  board->AddFlyingZhuk(*this);
  // Lifts the reservation. Left in place, it would keep the target closed to other Zhuks and make
  // HasAnyZhuk hold back the guarded coins.
  if (zhuk.state == ZhukState::Moving)
    if (CM3Cell* t = board->CellAt(zhuk.targetX, zhuk.targetY)) t->zhuk.present = false;
  // The coin replaces only a Standart item; over anything else, none is left. It appears in the
  // cell the Zhuk set out from, even if the Zhuk was past half way.
  if ((zhuk.kind == ZhukKind::WithCoin || zhuk.kind == ZhukKind::StrongWithCoin) &&
      GetItemType() == CM3Item::Standart) {
    RemoveItem();
    auto coin = std::make_unique<CM3CoinItem>();
    coin->SetKind(CoinKind::Normal);
    coin->column = coin->targetColumn = column;
    coin->row = coin->targetRow = row;
    coin->x = screenX;
    coin->y = screenY;
    item = std::move(coin);
  }
  // The block must be empty before ReleaseZhukCoins, or this Zhuk would still be counted as
  // present.
  ClearZhuk();
  board->ReleaseZhukCoins();
  return true;
}

void CM3Cell::UpdateZhuk(double dt) {
  CM3* board = g_M3;
  if (!board) return;
  switch (zhuk.state) {
    case ZhukState::Appearing:
      UpdateZhukAppearing(dt);
      break;
    case ZhukState::Awake:
      UpdateZhukAwake(*board, dt);
      break;
    case ZhukState::Moving:
      UpdateZhukMoving(*board, dt);
      break;
    default:
      break;
  }
}

// Appearing: it fades in for a second, then sits idle.
void CM3Cell::UpdateZhukAppearing(double dt) {
  // RenderZhuk uses this same value as the opacity during the fade.
  zhuk.progress += dt;
  if (zhuk.progress > 1.0) {
    zhuk.progress = 0;
    zhuk.state = ZhukState::Idle;
  }
}

// Awake: the idle loops play on; once it may, it starts a move.
void CM3Cell::UpdateZhukAwake(CM3& board, double dt) {
  if (zhuk.anim) {
    int before = zhuk.anim->frame;
    zhuk.anim->Update(dt);
    // A return to frame 0 from a later frame marks the end of a loop. After a crawl the walking
    // scene plays to that point, and zeroing idleLoops then forces the switch to the idle scene.
    if (zhuk.anim->frame == 0 && before != 0) {
      if (zhuk.animMode == ZhukAnimMode::Walking) zhuk.idleLoops = 0;
      if (zhuk.idleLoops == 0) {
        zhuk.idleLoops = quarn->Random_Int(3, 6);
        zhuk.animMode = ZhukAnimMode::IdleLoops;
        SetScene(*zhuk.anim, kIdleScene);
      } else {
        --zhuk.idleLoops;
      }
    }
  }
  zhuk.sinceMove += dt;
  static const int kDirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  bool anyFree = false;
  for (const auto& d : kDirs) anyFree = anyFree || IsFreeStep(board, column, row, d[0], d[1]);
  bool onFrame0 = !zhuk.anim || zhuk.anim->frame == 0;
  // Waiting for frame 0 lets the current loop finish before the walk scene replaces it. The
  // anyFree test is also what guarantees that the search in StartZhukMove can end.
  if (zhuk.movesToWait != 0 || zhuk.sinceMove <= 0.5 || !onFrame0 || !anyFree || toggleSpace.active ||
      !board.projectiles.empty() || board.hint)
    return;
  StartZhukMove(board);
}

// The step to a free neighbour (the preferred one while its uses last),
// and the heading it turns to.
void CM3Cell::StartZhukMove(CM3& board) {
  board.services->PlaySample("zhuk_moving.ogg");
  zhuk.progress = 0;
  zhuk.state = ZhukState::Moving;
  zhuk.animMode = ZhukAnimMode::Walking;
  if (zhuk.anim) SetScene(*zhuk.anim, kWalkScene);
  int dx = 0, dy = 0;
  bool fromPreferred = false;
  // Repeats the last direction while retries last, so the Zhuk tends to crawl in short straight
  // runs.
  if (zhuk.stepRetries > 0) {
    --zhuk.stepRetries;
    if (IsFreeStep(board, column, row, zhuk.stepX, zhuk.stepY)) {
      dx = zhuk.stepX;
      dy = zhuk.stepY;
      fromPreferred = true;
    }
  }
  if (!fromPreferred) {
    // A preferred step that runs into a blocked cell is dropped.
    zhuk.stepRetries = 0;
    // Draws directions until one is free, so it would never end with no free neighbour; call this
    // only after checking for one. Axis 0 with sign -1 gives the step (-1, 0).
    do {
      int axis = Quarn_Rand() & 1;
      int sign = (Quarn_Rand() & 1) ? 1 : -1;
      dx = axis == 0 ? sign : 0;
      dy = axis == 1 ? sign : 0;
    } while (!IsFreeStep(board, column, row, dx, dy));
    zhuk.stepX = dx;
    zhuk.stepY = dy;
    zhuk.stepRetries = quarn->Random_Int(1, 3);
  }
  zhuk.movesToWait = 1;
  zhuk.sinceMove = 0;
  zhuk.targetX = column + dx;
  zhuk.targetY = row + dy;
  // Reserves the target for the whole move. The pointer is not null because IsFreeStep accepted
  // that cell.
  board.CellAt(zhuk.targetX, zhuk.targetY)->zhuk.present = true;
  if (dx < 0) {
    zhuk.targetHeading = 90;
  } else if (dx > 0) {
    // Writing 0 as 360 makes the turn to 270 a quarter turn of -90 instead of +270. The upward
    // case does the reverse, going from 270 to 360.
    if (zhuk.heading == 0) zhuk.heading = 360;
    zhuk.targetHeading = 270;
  } else if (dy < 0) {
    zhuk.targetHeading = zhuk.heading == 270 ? 360 : 0;
  } else {
    zhuk.targetHeading = 180;
  }
}

// Moving: along the step for a second; then the whole block moves on.
void CM3Cell::UpdateZhukMoving(CM3& board, double dt) {
  zhuk.progress += dt;
  if (zhuk.anim) zhuk.anim->Update(dt);
  if (zhuk.progress < 1.0) return;
  CM3Cell* target = board.CellAt(zhuk.targetX, zhuk.targetY);
  zhuk.state = ZhukState::Awake;
  // Folds 360 back to 0, the form that StartZhukMove tests for.
  zhuk.heading = zhuk.targetHeading == 360 ? 0 : zhuk.targetHeading;
  zhuk.progress = 0;
  if (!target) return;
  // The whole block moves on; the new cell has no move target yet.
  target->ClearZhuk();
  const double heading = zhuk.heading;
  target->zhuk = std::move(zhuk);
  target->zhuk.targetX = target->zhuk.targetY = 0;
  target->zhuk.targetHeading = heading;
  target->zhuk.present = true;
  // Frees the old cell, whose copied fields would otherwise still show a Zhuk there.
  ClearZhuk();
}

void CM3Cell::RenderZhuk(double alpha) {
  CM3* board = g_M3;
  if (!board || zhuk.state == ZhukState::None) return;
  double a = zhuk.state == ZhukState::Appearing ? zhuk.progress : alpha;
  double heading = zhuk.heading;
  double x = screenX, y = screenY;
  if (zhuk.state == ZhukState::Moving) {
    double d = zhuk.targetHeading - zhuk.heading;
    // A half turn is spread over 0.8 of the move and a quarter turn over 0.5. Turning from 180 to
    // 90, progress 0.25 is half of the turning time, the table gives 0.5, and the heading is 135.
    double k = std::fabs(d) > 100 ? 0.8 : 0.5;
    heading = zhuk.progress <= k ? zhuk.heading + OvershootEase(zhuk.progress, k) * d : zhuk.targetHeading;
    if (const CM3Cell* t = board->CellAt(zhuk.targetX, zhuk.targetY)) {
      // Progress can pass 1.0, so it is capped to keep the Zhuk from sliding beyond the target. At
      // 0.25 the ease gives 0.125 of the distance.
      double e = SlideEase(std::min(zhuk.progress, 1.0));
      x += (t->screenX - screenX) * e;
      y += (t->screenY - screenY) * e;
    }
  }
  double rad = heading * kPi / 180;
  if (g_ResourceManager)
    if (CTexture* bg = g_ResourceManager->GetTexture("graph\\m3\\zhuk\\monster_dark_bg.png"))
      bg->Render(x - 33, y - 33, a * 0.8);
  if (zhuk.anim) zhuk.anim->Render(a, x + 27.5, y + 27.5, -rad, 0.5);
  // Kept for AddFlyingZhuk, which reads these three fields when the last hit lands.
  zhuk.drawX = x + 27;
  zhuk.drawY = y + 27;
  zhuk.drawHeading = rad;
  std::string counter = ZhukCounterText(zhuk.kind, zhuk.hits);
  if (!counter.empty() && g_ResourceManager)
    if (const CBitmapFont* font = g_ResourceManager->FindFont("username"))
      font->RenderAlpha(zhuk.drawX - 20, zhuk.drawY - 20, counter.c_str(), a, 1.0);
}

// The standard figures: colours, the fly-in path, the wobble, the arrow figure, and drawing.
#include "match3/items/m3_standart_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/texture.h"
#include "framework/effects/trail.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/m3_effects.h"

// Runs the ordinary coloured figure from its creation to its tumble off the board. Update advances
// flights, wobble and removal, while the base class update runs in between; Render then turns that
// state into alpha, glow and a matrix in ComputeTransform, which Draw uses at once. During a
// shuffle a new figure owns the one it replaced, and RenderUnder draws the old one fading out
// below it. Most methods check g_M3 first, so a figure can exist without a board.
bool IsArrowFigureName(const char* name) { return name && std::strcmp(name, "fig_arrow") == 0; }

CM3StandartItem::CM3StandartItem() : CM3Item(Standart) {}

CM3StandartItem::~CM3StandartItem() {
  flyInPath.reset();
  flyOutPath.reset();
  replaced.reset();
}

// Consumes `from`: it is destroyed on return unless keepOld moves it into `replaced`. With a null
// `from` the new figure has a colour but no place yet.
std::unique_ptr<CM3StandartItem> CM3StandartItem::Create(int colour, std::unique_ptr<CM3StandartItem> from,
                                                         bool keepOld) {
  auto f = std::make_unique<CM3StandartItem>();
  f->colour = colour;
  if (!from) return f;

  f->x = from->x;
  f->y = from->y;
  f->column = from->column;
  f->row = from->row;
  f->targetColumn = from->column;
  f->targetRow = from->row;
  f->chained = from->chained;
  f->flyingIn = from->flyingIn;
  f->flyInProgress = from->flyInProgress;
  f->flyInPath = std::move(from->flyInPath);
  f->flyInSpin = from->flyInSpin;
  // The path now belongs to the new figure, so the old one must stop counting as flying; otherwise
  // its alpha would follow a flight that no longer moves it.
  from->flyingIn = false;
  from->flyInProgress = 0;
  from->flyInSpin = 0;

  if (!keepOld) return f;  // the old figure goes with `from`
  f->holdsReplaced = true;
  if (from->replaced) {
    // Only the figure that stood before the first replacement stays visible.
    f->replaced = std::move(from->replaced);
    from->holdsReplaced = false;
  } else {
    // This flag makes ComputeTransform fade the old figure out while the new one fades in.
    from->isReplaced = true;
    f->replaced = std::move(from);
  }
  return f;
}

// Leaves the slot empty and the caller as sole owner. The cast is unchecked, so the item type must
// be known beforehand.
std::unique_ptr<CM3StandartItem> CM3StandartItem::TakeFrom(std::unique_ptr<CM3Item>& slot) {
  return std::unique_ptr<CM3StandartItem>(static_cast<CM3StandartItem*>(slot.release()));
}

bool CM3StandartItem::IsArrowFigure() const {
  if (!g_M3 || colour < 0 || colour >= kM3MaxFigureKinds) return false;
  return g_M3->figureKinds[colour].arrow;
}

void CM3StandartItem::StartWobble() {
  wobbling = true;
  wobbleAmplitude = 1.0;
  wobbleSpeedX = quarn->Random_Float(50, 70);
  wobbleSpeedY = quarn->Random_Float(50, 70);
}

// Launches the tumble with random values that Update then plays out. The angle is picked in
// degrees, 62 to 75, and turned into radians; velocityY is negative because positive y is
// downwards, so the figure first hops up, to the left or right with the last draw.
void CM3StandartItem::Remove() {
  RemoveToList();
  spinAngle = 0;
  spinSpeed = quarn->Random_Float(1.0f, 5.0f);
  gravity = quarn->Random_Float(600, 1800);
  maxFallSpeed = quarn->Random_Float(400, 1200);
  fadeDuration = quarn->Random_Float(0.3f, 0.4f);
  fadeDelay = quarn->Random_Float(0.1f, 0.2f);
  double angle = quarn->Random_Float(62, 75) * (kPi / 2) / 90;
  double speed = quarn->Random_Float(150, 350);
  velocityX = std::cos(angle) * speed;
  velocityY = -std::sin(angle) * speed;
  if (quarn->Random_Int(0, 1) == 1) velocityX = -velocityX;
}

// Needs a non-null path and destroys it at the end of the flight, so callers test the pointer on
// each frame. A finished fly-in snaps to the exact cell position and starts a bounce; a finished
// fly-out keeps flyingOut set with progress 1, which leaves the figure at alpha 0.
void CM3StandartItem::AdvancePath(std::unique_ptr<CTrail>& path, double& progress, bool flyIn, double dt) {
  path->UpdateSlowingEnd(dt);
  if (path->finished) {
    progress = 1.0;
    path.reset();
    if (flyIn) {
      flyingIn = false;
      if (g_M3) g_M3->CellToScreen(column, row, &x, &y);
      bouncing = true;
      bouncePhase = 0;
    }
  } else {
    x = path->x;
    y = path->y;
    // A path of zero length counts as complete, which avoids a division by zero.
    progress = path->length > 0 ? path->position / path->length : 1.0;
  }
}

void CM3StandartItem::Update(double dt) {
  if (targeted) pulsePhase += 16 * dt;

  if (removing && g_M3 && g_M3->CellAt(column, row)) {
    sinceRemoval += dt;
    spinAngle += spinSpeed * dt;
    if (spinAngle >= 2 * kPi)
      spinAngle -= 2 * kPi;
    else if (spinAngle <= -2 * kPi)
      spinAngle += 2 * kPi;
    x += velocityX * dt;
    y += velocityY * dt;
    // Gravity speeds up the fall only as far as maxFallSpeed.
    velocityY = std::min(maxFallSpeed, velocityY + gravity * dt);
    if (sinceRemoval >= fadeDelay + fadeDuration) done = true;
  }

  if (flyingIn && flyInPath) {
    AdvancePath(flyInPath, flyInProgress, true, dt);
    if (g_M3) g_M3->flyInThisFrame = true;
  } else if (flyingIn) {
    // A flight without a path lands where it is.
    flyingIn = false;
    flyInProgress = 1.0;
  }
  if (flyingOut && flyOutPath) AdvancePath(flyOutPath, flyOutProgress, false, dt);

  CM3Item::Update(dt);

  if (wobbling) {
    wobbleAmplitude -= dt;
    if (wobbleAmplitude <= 0) wobbling = false;
  }
  // The replaced figure is needed only for the crossfade, so it is freed on the first update after
  // the shuffle ends.
  if (holdsReplaced && g_M3 && !g_M3->shuffle.running) {
    replaced.reset();
    holdsReplaced = false;
  }
}

void CM3StandartItem::Render(int layer) {
  if ((layer != 13 && layer != 26) || done) return;
  ComputeTransform();
  Draw();
}

void CM3StandartItem::RenderUnder(int layer) {
  if (!g_M3 || !g_M3->shuffle.running) return;
  if (layer != 13 && layer != 14 && layer != 26) return;
  if (!done && holdsReplaced && replaced) replaced->Render(layer);
}

// Order matters here: some branches multiply the alpha while others assign it, and an assignment
// such as the one for appearing discards what was computed before it.
void CM3StandartItem::ComputeTransform() {
  double a = 1.0, r = 0.0;
  if (flyingIn) {
    a = flyInProgress;
    // Squaring makes the turn slow down towards landing: with a spin of 2, the angle is 4 at the
    // start, 1 halfway and 0 at the end.
    double t = (1 - flyInProgress) * flyInSpin;
    r = t * t;
  }
  if (g_M3 && g_M3->fade.itemOn) a *= g_M3->fade.item;
  if (flyingOut) {
    a = 1 - flyOutProgress;
    double t = flyOutSpin * flyOutProgress;
    r = t * t;
  }
  CM3Cell* cell = g_M3 ? g_M3->CellAt(column, row) : nullptr;
  if (!marked && !falling && cell) {
    if (cell->HasStandingToggleSpace()) a *= 0.7;
    if (cell->HasStandingBlackFog()) a -= 0.5 * cell->fogAlpha;
  }
  double w = 0, h = 0;
  const CTexture* tex = (g_M3 && colour >= 0 && colour < kM3MaxFigureKinds) ? g_M3->figureTextures[colour] : nullptr;
  TexGetSize(tex, &w, &h);
  int cw = g_M3 ? g_M3->CellW : 0, ch = g_M3 ? g_M3->CellH : 0;
  // Pictures wider than one and a half cells are taken as double size, and Draw halves them.
  halfSize = w > 1.5 * cw;
  double ox = (w - cw) / 2, oy = (h - ch) / 2;
  double s = 1.0, g = 0;
  if (appearing) {
    a = std::min(appearTime, 1.0);
    // Shrinks from 1.3 to normal size, reached at an appearTime of 0.9.
    s = std::max(1.3 - appearTime / 3, 1.0);
  }
  if (wobbling && !falling && !removing && !marked) {
    // The amplitude also drives the sine, so the shaking dies out as it runs from 1 to 0.
    double A = wobbleAmplitude;
    ox += 2 * A * std::sin(wobbleSpeedX * A);
    oy += 2 * A * std::sin(wobbleSpeedY * A);
  }
  if (falling && enteringFromSpawn) a = fallProgress;
  if (removing) {
    double e = sinceRemoval;
    if (e < 0.1) {
      // The glow starts at 0.5 and drops to 0 within 0.1. The marked branch below ends at glow 0.5
      // and scale 1.1, so the change from marked to removed shows no jump.
      double u = 5 * e + 0.5;
      g = 2 * u * (1 - u);
    }
    s = 1.1;
    if (e > fadeDelay && fadeDuration > 0) a *= 1 - (e - fadeDelay) / fadeDuration;
    r = spinAngle;
  } else if (marked) {
    double m = removalProgress, hh = m / 2;
    s += 0.1 * m;
    g = 2 * hh * (1 - hh);
  }
  // The two alphas add up to 1: at shuffle time 0.25 the old figure has 0.75 and the new one 0.25.
  if (g_M3 && g_M3->shuffle.running) a *= isReplaced ? 1 - g_M3->shuffle.time : g_M3->shuffle.time;

  alpha = a;
  glow = g;
  rotation = r;
  scale = s;
  drawnX = x - ox;
  drawnY = y - oy;

  // Scale and turn about the picture's centre, then move its corner.
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  matrix3f toCentre, sc, rot, back, move, m;
  toCentre.Translate(-fw / 2, -fh / 2);
  sc.Scale(static_cast<float>(s), static_cast<float>(s));
  rot.RotateAround(static_cast<float>(r), 0, 0);
  back.Translate(fw / 2, fh / 2);
  move.Translate(static_cast<float>(drawnX), static_cast<float>(drawnY));
  // The right-hand matrix acts first, so the sequence below reads in the order the steps apply to
  // the picture. Swapping them would turn the figure about its corner.
  sc.Multiply(toCentre, m);  // centre, then scale
  rot.Multiply(m, m);
  back.Multiply(m, m);
  move.Multiply(m, transform);
}

void CM3StandartItem::Draw() {
  const CTexture* tex = (g_M3 && colour >= 0 && colour < kM3MaxFigureKinds) ? g_M3->figureTextures[colour] : nullptr;
  matrix3f m = transform;
  if (halfSize && tex) {
    float fw = static_cast<float>(tex->w), fh = static_cast<float>(tex->h);
    matrix3f toCentre, half, back, pre;
    toCentre.Translate(-fw / 2, -fh / 2);
    half.Scale(0.5f, 0.5f);
    back.Translate(fw / 2, fh / 2);
    half.Multiply(toCentre, pre);
    back.Multiply(pre, pre);
    transform.Multiply(pre, m);  // the half-size step comes first
  }
  if (tex) {
    if (appearSparkle) appearSparkle->Render(1.0);
    tex->RenderTransformed(m, Clamp01(alpha), false);
  }
  // Swings between 0 and 1 for a targeted figure, starting from 0.5 at phase 0.
  double p = targeted ? 0.5 + 0.5 * std::sin(pulsePhase) : 0.0;
  if (g_M3 && g_M3->flow.won) p = 0;
  double G = std::max(glow, p);
  // The additive second pass brightens the same quad, using the stronger of the two glows.
  if (G > 0 && tex) tex->RenderTransformed(m, Clamp01(alpha * G), true);
}

// Debris: the pieces of a broken wall, ice, barrel or stone thrown apart and faded out.
#include "match3/m3_shatter.h"

#include <algorithm>
#include <cmath>

#include "engine/quarn.h"
#include "framework/texture.h"
#include "match3/m3.h"

void CM3Shatter::Init(double x, double y, const PieceSet* pieceSet) {
  done = false;
  gravity = 500;
  age = 0;
  set = pieceSet;
  count = 0;
  if (!set) return;
  const double cellW = g_M3 ? g_M3->CellW : 0, cellH = g_M3 ? g_M3->CellH : 0;
  // The cell size is cut to an int and halved as an int: a width of 51 puts the centre at x + 25.
  const double centreX = x + static_cast<int>(cellW) / 2, centreY = y + static_cast<int>(cellH) / 2;
  // Stops at the first null sprite or after ten pieces; count then bounds Update and Render.
  for (; count < kMaxPieces && set->pieces[count].sprite; ++count) {
    const PieceSetEntry& e = set->pieces[count];
    Piece& p = pieces[count];
    p = Piece();
    p.x = x + e.dx;
    p.y = y + e.dy;
    double w, h;
    e.sprite->GetSize(&w, &h);
    // Aims from the cell centre through the piece's own centre, so pieces fly outwards.
    p.direction = std::atan2(p.y + h / 2 - centreY, p.x + w / 2 - centreX);
    p.spin = quarn->Random_Float(5, 7);
    if (quarn->Random_Int(0, 1) != 0) p.spin = -p.spin;
    p.speed = quarn->Random_Float(100, 150);
    p.vx = std::cos(p.direction) * p.speed;
    p.vy = std::sin(p.direction) * p.speed;
    p.acceleration = quarn->Random_Float(80, 100);
    p.ax = std::cos(p.direction) * p.acceleration;
    p.ay = std::sin(p.direction) * p.acceleration;
    // Fading starts 0.2 to 0.4 seconds in and lasts 0.2.
    p.fadeStart = 0.2 + quarn->Random_Float(0, 0.2f);
    p.fadeEnd = p.fadeStart + 0.2;
  }
}

void CM3Shatter::Update(double dt) {
  age += dt;
  double lastFade = 0;
  for (int i = 0; i < count; ++i) {
    Piece& p = pieces[i];
    // Position moves with the old velocity before that velocity grows.
    p.x += p.vx * dt;
    p.vx += p.ax * dt;
    p.y += p.vy * dt;
    p.vy += (p.ay + gravity) * dt;
    p.angle += p.spin * dt;
    lastFade = std::max(lastFade, p.fadeEnd);
  }
  // Every piece is invisible after its fade end: the board may let go.
  if (age > lastFade) done = true;
}

void CM3Shatter::Render() {
  for (int i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    double alpha = 1.0;
    // With a fade from 0.3 to 0.5, age 0.4 gives alpha 0.5; max stops it going negative.
    if (age >= p.fadeStart) alpha = std::max(0.0, 1 - (age - p.fadeStart) / (p.fadeEnd - p.fadeStart));
    if (set->pieces[i].sprite) set->pieces[i].sprite->Render(p.x, p.y, alpha, 1.0, p.angle);
  }
}

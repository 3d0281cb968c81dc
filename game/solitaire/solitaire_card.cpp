// A card's flight, its hit test, and the rank and suit rules that need no table.
#include "game/solitaire/solitaire_card.h"

#include <cmath>
#include <utility>

bool SolitaireRanksAdjacent(int a, int b) {
  int d = a - b;
  if (d == 1 || d == -1) return true;
  return (a == 0 && b == 12) || (a == 12 && b == 0);
}

const char* SolitaireSuitLetter(int suit) {
  static const char* const kLetters[4] = {"c", "d", "h", "s"};
  return suit >= 0 && suit < 4 ? kLetters[suit] : "";
}

const char* SolitaireRankText(int rank) {
  static const char* const kTexts[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  return rank >= 0 && rank < 13 ? kTexts[rank] : "";
}

bool SolitaireSlotContains(double px, double py) { return px > 237 && px < 337 && py > 525 && py < 675; }

bool SolitaireCard::Contains(double px, double py) const {
  if (angle != 0) {
    double dx = px - x, dy = py - y;
    double c = std::cos(-angle), s = std::sin(-angle);
    px = x + dx * c - dy * s;
    py = y + dx * s + dy * c;
  }
  return x + 5 < px && px < x + 95 && y + 5 < py && py < y + 145;
}

SolitaireCard::Flight SolitaireCard::Update(double dt, double* px, double* py, double* pangle) {
  if (!IsFlying()) return Flight::Still;
  Advance(dt);
  double p = progress;
  if (p <= 1) {
    // The arc bulges down and right by up to 40 pixels; pi is taken in
    // single precision, as the flights were tuned with it.
    double s = std::sin(static_cast<double>(3.1415927410125732) * p) * 40;
    *px = sourceX + (targetX - sourceX) * p + s;
    *py = sourceY + (targetY - sourceY) * (2.5 * p * p * p - 1.5 * p * p) + s;
    *pangle = sourceAngle + (targetAngle - sourceAngle) * p;
    return Flight::Moving;
  }
  *px = targetX;
  *py = targetY;
  *pangle = targetAngle;
  return Flight::Landed;
}

void SolitaireCard::SwapSourceAndTarget() {
  std::swap(sourceX, targetX);
  std::swap(sourceY, targetY);
  std::swap(sourceAngle, targetAngle);
}

// Gradient noise: its tables set up from a seed, and 2D noise read from them.
#include "framework/effects/perlin_noise.h"

#include <cmath>
#include <utility>

#include "engine/quarn.h"

namespace {

double RandomGradient() { return static_cast<double>((quarn->Random_Int(0, 65535) & 0x1FF) - 256) / 256.0; }

double SCurve(double t) { return t * t * (3.0 - 2.0 * t); }
double Lerp(double t, double a, double b) { return a + t * (b - a); }

// The lattice cell and offsets of one coordinate. The reference takes the
// integer part by a cast; the remainder modulo 256 has the same low bits and
// the same fraction, and cannot overflow an int for far-off coordinates.
void Setup(double v, int* b0, int* b1, double* r0, double* r1) {
  const double t = std::fmod(v + 4096.0, 256.0);
  const int i = static_cast<int>(t);
  *b0 = i & 0xFF;
  *b1 = (*b0 + 1) & 0xFF;
  *r0 = t - i;
  *r1 = *r0 - 1.0;
}

}  // namespace

void CPerlinNoise::Init() {
  for (int i = 0; i < kSize; ++i) {
    p[i] = i;
    g1[i] = RandomGradient();
    g2[i][0] = RandomGradient();
    g2[i][1] = RandomGradient();
    if (g2[i][0] == 0 && g2[i][1] == 0) g2[i][0] = 0.5;
    const double l2 = std::sqrt(g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1]);
    g2[i][0] /= l2;
    g2[i][1] /= l2;
    for (double& c : g3[i]) c = RandomGradient();
    if (g3[i][0] == 0 && g3[i][1] == 0) g3[i][1] = 0.5;
    const double l3 = std::sqrt(g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2]);
    for (double& c : g3[i]) c /= l3;
  }
  for (int i = kSize - 1; i > 0; --i) std::swap(p[i], p[quarn->Random_Int(0, 65535) & 0xFF]);
  for (int i = 0; i < kSize + 2; ++i) {
    p[kSize + i] = p[i];
    g1[kSize + i] = g1[i];
    g2[kSize + i][0] = g2[i][0];
    g2[kSize + i][1] = g2[i][1];
    for (int j = 0; j < 3; ++j) g3[kSize + i][j] = g3[i][j];
  }
}

double CPerlinNoise::Noise2(double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  int bx0, bx1, by0, by1;
  double rx0, rx1, ry0, ry1;
  Setup(x, &bx0, &bx1, &rx0, &rx1);
  Setup(y, &by0, &by1, &ry0, &ry1);
  const int i = p[bx0];
  const int j = p[bx1];
  const int b00 = p[i + by0];
  const int b10 = p[j + by0];
  const int b01 = p[i + by1];
  const int b11 = p[j + by1];
  const double sx = SCurve(rx0);
  const double sy = SCurve(ry0);
  auto at = [this](int b, double rx, double ry) { return rx * g2[b][0] + ry * g2[b][1]; };
  const double a = Lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
  const double b = Lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
  return Lerp(sy, a, b);
}

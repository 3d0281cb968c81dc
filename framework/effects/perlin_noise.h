// CPerlinNoise: classic gradient noise (the reference 256-entry tables), of
// which the lightning uses the 2D form to make its bolts wander.
//
//   CPerlinNoise n;
//   n.Init();                       // draws its tables from the engine's generator
//   double v = n.Noise2(x, y);      // smooth, roughly -0.7..0.7, 0 at integer points
//
// What it does NOT do: no octaves or scaling of its own (the caller sums and
// scales), no 1D or 3D noise queries (their tables are filled and kept only
// so a seeded run draws the same numbers as before).
#pragma once

class CPerlinNoise {
 public:
  static constexpr int kSize = 256;
  static constexpr int kTable = kSize + kSize + 2;

  void Init();
  double Noise2(double x, double y) const;

  int p[kTable] = {};
  double g3[kTable][3] = {};
  double g2[kTable][2] = {};
  double g1[kTable] = {};
};

// Particle and effect description files: the attribute writer and the
// spark burst most particle files of the set are made from.
#pragma once

#include <initializer_list>
#include <string>

namespace sampledata {

struct Field {
  const char* name;
  double value;
};

// name="value" pairs, numbers written shortest.
std::string Attributes(std::initializer_list<Field> fields);
// One ".psi" particle system. The defaults make a short burst of soft
// white sparks; `lifetime` -1 emits until its owner stops it, which idle
// effects (fire, fog, glows) need, while bursts must end by themselves.
struct Emitter {
  double lifetime = 0.3, lifeMin = 0.4, lifeMax = 0.8;
  double direction = 0, spread = 6.283;  // radians; 0 is up the screen
  double speedMin = 40, speedMax = 100;
  double gravityMin = 20, gravityMax = 60;
  double radialMin = 0, radialMax = 0, tangentialMin = 0, tangentialMax = 0;
  double originX = 2, originY = 2;  // random spread of the birth point
  double sizeStart = 1, sizeEnd = 0.2, sizeVar = 0.3;
  double spinStart = 0, spinEnd = 2, spinVar = 0.5;
  float r = 1, g = 1, b = 1, a = 1;       // start colour
  float r2 = -1, g2 = -1, b2 = -1, a2 = 0;  // end colour (-1: as the start)
  double emission = 120;                  // particles per second
  int blend = 0;                          // 0 glowing (added), 2 painted over (smoke, fog)
  const char* tex = "particles\\spark.png";
  int texSize = 32;
  bool randomAngle = true;  // off: every particle stands upright (turned by its spin only)
};
void WritePs(const std::string& name, const Emitter& e);
// A burst of soft sparks in one colour.
void Sparks(const std::string& name, float r, float g, float b, double speed, double life);
// A ".psb" beam burst: rays flung out from a point.
struct Beams {
  double lifetime = 0.5, lifeMin = 0.4, lifeMax = 0.8;
  double widthMin = 6, widthMax = 12, lengthMin = 40, lengthMax = 90;
  float r = 1, g = 0.95f, b = 0.7f, r2 = 1, g2 = 0.8f, b2 = 0.4f;
  double emission = 40;
};
void WritePsb(const std::string& name, const Beams& b);
// A ".lfx" lightning description in one colour (0..255 each).
void WriteLightning(const std::string& name, int r, int g, int b, double thickness);

}  // namespace sampledata

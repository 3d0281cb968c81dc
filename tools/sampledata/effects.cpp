// The particle, beam and lightning files of the city and the side games.
#include "tools/sampledata/effects.h"

#include <cstdio>

#include "tools/sampledata/image.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

// Turns parameter structs into one-element XML texts, and paints the two small textures those
// texts name. Attributes formats the numeric pairs; the three writers wrap its result in an
// opening tag, add the texture as a string and close the element. Sparks only fills in an Emitter
// and passes it to WritePs, while MakeEffects calls the writers with the actual names and values.
// Each pair starts with a space, so the result can directly follow a tag name. The %g format keeps
// six significant digits, which hides float noise: 0.95f is written as 0.95 and 1.0 as 1.
std::string Attributes(std::initializer_list<Field> fields) {
  std::string out;
  char buf[64];
  for (const Field& f : fields) {
    std::snprintf(buf, sizeof buf, "%g", f.value);
    out += std::string(" ") + f.name + "=\"" + buf + "\"";
  }
  return out;
}

// An end colour channel below zero is replaced by its start channel, each channel on its own, so
// r2 = 0 really means no red at the end. Alpha has no such fallback: a2 is written as it stands,
// and its default of 0 makes particles fade out.
void WritePs(const std::string& name, const Emitter& e) {
  // The hot spot is the middle of the texture, 16 for a 32 pixel one; dividing by 2.0 keeps the
  // half of an odd size.
  const double half = e.texSize / 2.0;
  Text(name, "<ps" +
                 Attributes({{"Lifetime", e.lifetime},     {"ParticleLifeMin", e.lifeMin},  {"ParticleLifeMax", e.lifeMax},
                             {"Direction", e.direction},   {"Spread", e.spread},            {"SpeedMin", e.speedMin},
                             {"SpeedMax", e.speedMax},     {"GravityMin", e.gravityMin},    {"GravityMax", e.gravityMax},
                             {"RadialAccelMin", e.radialMin}, {"RadialAccelMax", e.radialMax},
                             {"TangentialAccelMin", e.tangentialMin}, {"TangentialAccelMax", e.tangentialMax},
                             {"OriginXAmplitude", e.originX}, {"OriginYAmplitude", e.originY},
                             {"SizeStart", e.sizeStart},   {"SizeEnd", e.sizeEnd},          {"SizeVar", e.sizeVar},
                             {"SpinStart", e.spinStart},   {"SpinEnd", e.spinEnd},          {"SpinVar", e.spinVar},
                             {"ColorVar", 0.1},            {"AlphaVar", 0.1},               {"ColorStartR", e.r},
                             {"ColorStartG", e.g},         {"ColorStartB", e.b},            {"ColorStartA", e.a},
                             {"ColorEndR", e.r2 < 0 ? e.r : e.r2}, {"ColorEndG", e.g2 < 0 ? e.g : e.g2},
                             {"ColorEndB", e.b2 < 0 ? e.b : e.b2}, {"ColorEndA", e.a2},   {"BlendMode", static_cast<double>(e.blend)},
                             {"ParticleWidth", static_cast<double>(e.texSize)}, {"ParticleHeight", static_cast<double>(e.texSize)},   {"ParticleHotX", half},
                             {"ParticleHotY", half},       {"nEmission", e.emission},       {"bRandomAngle", e.randomAngle ? 1.0 : 0.0}}) +
                 " Tex=\"" + e.tex + "\"/>\n");
}

// The given speed and life are upper limits; the lower ones are derived from them. Speed 160 and
// life 0.8 give 80 to 160 and 0.48 to 0.8. All else stays at the Emitter defaults: the end colour
// follows the start, and 120 particles per second over 0.3 seconds make about 36 in a burst.
void Sparks(const std::string& name, float r, float g, float b, double speed, double life) {
  Emitter e;
  e.lifeMin = life * 0.6;
  e.lifeMax = life;
  e.speedMin = speed * 0.5;
  e.speedMax = speed;
  e.r = r;
  e.g = g;
  e.b = b;
  WritePs(name, e);
}

// Only size, timing, colour and emission come from the caller; the rest is fixed here. Unlike in
// WritePs, the end colour is written as given, so a negative r2 would not stand for the start
// colour. The alpha always runs from 1 to 0.
void WritePsb(const std::string& name, const Beams& b) {
  Text(name, "<ps" +
                 Attributes({{"Lifetime", b.lifetime},   {"ParticleLifeMin", b.lifeMin}, {"ParticleLifeMax", b.lifeMax},
                             {"Direction", 0},           {"Spread", 6.283},             {"BeamWidthMin", b.widthMin},
                             {"BeamWidthMax", b.widthMax}, {"BeamLengthMin", b.lengthMin}, {"BeamLengthMax", b.lengthMax},
                             {"SpawnRadiusMin", 0},      {"SpawnRadiusMax", 10},        {"BeamEndWidenMin", 1},
                             {"BeamEndWidenMax", 2},     {"BeamLScaleMin", 1},          {"BeamLScaleMax", 1.5},
                             {"BeamWScaleMin", 1},       {"BeamWScaleMax", 1.2},        {"AppearingInterval", 0.02},
                             {"StartRotVelMin", -1},     {"StartRotVelMax", 1},         {"RotAccelMin", 0},
                             {"RotAccelMax", 0},         {"ColorVar", 0.1},             {"AlphaVar", 0.1},
                             {"ColorStartR", b.r},       {"ColorStartG", b.g},          {"ColorStartB", b.b},
                             {"ColorStartA", 1},         {"ColorEndR", b.r2},           {"ColorEndG", b.g2},
                             {"ColorEndB", b.b2},        {"ColorEndA", 0},              {"BlendMode", 1},
                             {"nEmission", b.emission}}) +
                 " Tex=\"particles\\beam.png\"/>\n");
}

// Colour and thickness are the only things that vary between these files. The int colours need
// their casts because a braced Field does not accept a non-constant int for its double.
void WriteLightning(const std::string& name, int r, int g, int b, double thickness) {
  std::string lightning = "<lightningFX" +
      Attributes({{"brushPointStep", 2}, {"childFilterMinLengthChildParentRatio", 0.1},
                  {"childFilterMinLengthChildRootRatio", 0.05}, {"childFilterMinLengthAbsoluteValue", 8},
                  {"childFilterMinTipFadeAlpha", 0.05}, {"childFilterMinTipFadeThickness", 0.3},
                  {"detachedChildFilterMinLengthChildRootRatio", 0.05}, {"detachedChildFilterMinLengthAbsoluteValue", 8},
                  {"detachedChildFilterMinTipFadeAlpha", 0.05}, {"detachedChildFilterMinTipFadeThickness", 0.3},
                  {"childrenMaxGenerations", 2}, {"childrenMaxDetachedGenerations", 1},
                  {"childrenProbability", 0.3}, {"childrenProbabilityDecay", 0.5},
                  {"childrenDetachedProbability", 0.1}, {"childrenDetachedProbabilityDecay", 0.5},
                  {"childrenMaxCount", 3}, {"childrenMaxCountDecay", 1}, {"childrenMaxDetachedCount", 1},
                  {"childrenMaxDetachedCountDecay", 1}, {"detachedChildrenLengthDecay", 0.5},
                  {"detachedChildrenAngleVariation", 0.5}, {"childrenLifeSpanMin", 0.5},
                  {"childrenLifeSpanMax", 1.0}, {"detachedChildrenLifeSpanMin", 0.3},
                  {"detachedChildrenLifeSpanMax", 0.6}, {"smallHarmonicAmplitudeMultiplier", 0.02},
                  {"bigHarmonicAmplitudeMultiplier", 0.08}, {"bigHarmonicWavelengthMultiplier", 1},
                  {"bigHarmonicSpeedMultiplier", 0.3}, {"smallHarmonicSpeedMultiplier", 1}, {"baseAlpha", 0.6},
                  {"baseAlphaDecay", 0.7}, {"thickness", thickness}, {"thicknessDecay", 0.7}, {"stepPerLength", 0.05},
                  {"smoothPoint1", 0.2}, {"smoothPoint2", 0.8}, {"smoothMaxSmoothing1", 0.5},
                  {"smoothMaxSmoothing2", 0.5}, {"childSmoothPoint1", 0.2}, {"childSmoothPoint2", 0.8},
                  {"childSmoothMaxSmoothing1", 0.5}, {"childSmoothMaxSmoothing2", 0.5}, {"branchAppearTime", 0.5},
                  {"branchDisappearTime", 0.5}, {"thicknessFadePoint1", 0.8}, {"thicknessFadeMax", 1},
                  {"alphaFadePoint1", 0.8}, {"alphaFadeMax", 1}, {"colorR", static_cast<double>(r)},
                  {"colorG", static_cast<double>(g)}, {"colorB", static_cast<double>(b)}, {"initialBranchCount", 2}});
  // Adds the numbered attributes, four for each of the eight names: childGenThickness1 is 1, and
  // childGenThickness2 to childGenThickness4 are 0.6. They must be added before the element is
  // closed below.
  for (const char* run : {"childGenThickness", "childGenBaseAlpha", "childGenProbability",
                          "childGenDetachedProbability", "detachedChildGenThickness", "detachedChildGenBaseAlpha",
                          "detachedChildGenProbability", "detachedChildGenDetachedProbability"})
    for (int k = 1; k <= 4; ++k) lightning += " " + std::string(run) + std::to_string(k) + "=\"" + (k == 1 ? "1" : "0.6") + "\"";
  Text(name, lightning + " Tex=\"particles\\beam.png\"/>\n");
}

void MakeEffects() {
  Image spark(32, 32);
  // Both ends of the gradient are white and only the alpha falls, since Mix blends each channel
  // separately; a clear black edge would turn the rim grey. Halfway out, at 7.5 pixels, the alpha
  // is 0.5.
  spark.Fill(Circle(16, 16, 15), Radial(0xFFFFFFFF, 0x00FFFFFF, 16, 16, 15));
  Png("particles\\spark.png", spark);
  Image beam(16, 64);
  // The gradient radius is half the beam's length, so the strip fades towards its two ends but
  // hardly across its width: 4 pixels from the centre the alpha is still 0.875.
  beam.Fill(RoundRect(4, 0, 12, 64, 4), Radial(0xFFFFFFFF, 0x00FFFFFF, 8, 32, 32));
  Png("particles\\beam.png", beam);

  // Sparks takes colours from 0 to 1, while WriteLightning below takes them from 0 to 255.
  Sparks("particles\\house_morph_trail.psi", 1.0f, 0.9f, 0.6f, 30, 0.6);
  Sparks("particles\\house_morph_area_hit.psi", 1.0f, 0.8f, 0.4f, 160, 0.8);
  Sparks("particles\\spark.psi", 1.0f, 1.0f, 0.8f, 120, 0.5);
  Sparks("particles\\to_sunduk_green.psi", 0.6f, 1.0f, 0.6f, 40, 0.5);
  WritePsb("particles\\star_appears.psb", Beams{});
  // The picture-hunting games' beams share the star's look.
  WritePsb("hog\\open.psb", Beams{});
  WritePsb("graph\\hog\\hint_finish.psb", Beams{});
  WriteLightning("particles\\aurora.lfx", 120, 255, 200, 12);
}

}  // namespace sampledata

// The particle, beam and lightning files of the city and the side games.
#include "tools/sampledata/effects.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/sampledata/image.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

std::string Attributes(std::initializer_list<Field> fields) {
  std::string out;
  char buf[64];
  for (const Field& f : fields) {
    std::snprintf(buf, sizeof buf, "%g", f.value);
    out += std::string(" ") + f.name + "=\"" + buf + "\"";
  }
  return out;
}

void Sparks(const std::string& name, float r, float g, float b, double speed, double life) {
  Text(name, "<ps" +
                 Attributes({{"Lifetime", 0.3},        {"ParticleLifeMin", life * 0.6}, {"ParticleLifeMax", life},
                             {"Direction", 0},         {"Spread", 6.283},              {"SpeedMin", speed * 0.5},
                             {"SpeedMax", speed},      {"GravityMin", 20},             {"GravityMax", 60},
                             {"RadialAccelMin", 0},    {"RadialAccelMax", 0},          {"TangentialAccelMin", 0},
                             {"TangentialAccelMax", 0}, {"SizeStart", 1},              {"SizeEnd", 0.2},
                             {"SizeVar", 0.3},         {"SpinStart", 0},               {"SpinEnd", 2},
                             {"SpinVar", 0.5},         {"ColorVar", 0.1},              {"AlphaVar", 0.1},
                             {"ColorStartR", r},       {"ColorStartG", g},             {"ColorStartB", b},
                             {"ColorStartA", 1},       {"ColorEndR", r},               {"ColorEndG", g},
                             {"ColorEndB", b},         {"ColorEndA", 0},               {"BlendMode", 1},
                             {"ParticleWidth", 32},    {"ParticleHeight", 32},         {"ParticleHotX", 16},
                             {"ParticleHotY", 16},     {"nEmission", 120},             {"bRandomAngle", 1}}) +
                 " Tex=\"particles\\spark.png\"/>\n");
}

void MakeEffects() {
  Image spark(32, 32);
  spark.Fill(Circle(16, 16, 15), Radial(0xFFFFFFFF, 0x00FFFFFF, 16, 16, 15));
  Png("particles\\spark.png", spark);
  Image beam(16, 64);
  beam.Fill(RoundRect(4, 0, 12, 64, 4), Radial(0xFFFFFFFF, 0x00FFFFFF, 8, 32, 32));
  Png("particles\\beam.png", beam);

  Sparks("particles\\house_morph_trail.psi", 1.0f, 0.9f, 0.6f, 30, 0.6);
  Sparks("particles\\house_morph_area_hit.psi", 1.0f, 0.8f, 0.4f, 160, 0.8);
  Sparks("particles\\spark.psi", 1.0f, 1.0f, 0.8f, 120, 0.5);
  Sparks("particles\\to_sunduk_green.psi", 0.6f, 1.0f, 0.6f, 40, 0.5);
  Text("particles\\star_appears.psb",
       "<ps" +
           Attributes({{"Lifetime", 0.5},        {"ParticleLifeMin", 0.4}, {"ParticleLifeMax", 0.8},
                       {"Direction", 0},         {"Spread", 6.283},       {"BeamWidthMin", 6},
                       {"BeamWidthMax", 12},     {"BeamLengthMin", 40},   {"BeamLengthMax", 90},
                       {"SpawnRadiusMin", 0},    {"SpawnRadiusMax", 10},  {"BeamEndWidenMin", 1},
                       {"BeamEndWidenMax", 2},   {"BeamLScaleMin", 1},    {"BeamLScaleMax", 1.5},
                       {"BeamWScaleMin", 1},     {"BeamWScaleMax", 1.2},  {"AppearingInterval", 0.02},
                       {"StartRotVelMin", -1},   {"StartRotVelMax", 1},   {"RotAccelMin", 0},
                       {"RotAccelMax", 0},       {"ColorVar", 0.1},       {"AlphaVar", 0.1},
                       {"ColorStartR", 1},       {"ColorStartG", 0.95},   {"ColorStartB", 0.7},
                       {"ColorStartA", 1},       {"ColorEndR", 1},        {"ColorEndG", 0.8},
                       {"ColorEndB", 0.4},       {"ColorEndA", 0},        {"BlendMode", 1},
                       {"nEmission", 40}}) +
           " Tex=\"particles\\beam.png\"/>\n");
  // The picture-hunting games' beams share the star's look.
  for (const char* beamFile : {"hog\\open.psb", "graph\\hog\\hint_finish.psb"}) {
    std::ifstream in(PathOf("particles\\star_appears.psb"), std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Text(beamFile, copy);
  }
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
                  {"baseAlphaDecay", 0.7}, {"thickness", 12}, {"thicknessDecay", 0.7}, {"stepPerLength", 0.05},
                  {"smoothPoint1", 0.2}, {"smoothPoint2", 0.8}, {"smoothMaxSmoothing1", 0.5},
                  {"smoothMaxSmoothing2", 0.5}, {"childSmoothPoint1", 0.2}, {"childSmoothPoint2", 0.8},
                  {"childSmoothMaxSmoothing1", 0.5}, {"childSmoothMaxSmoothing2", 0.5}, {"branchAppearTime", 0.5},
                  {"branchDisappearTime", 0.5}, {"thicknessFadePoint1", 0.8}, {"thicknessFadeMax", 1},
                  {"alphaFadePoint1", 0.8}, {"alphaFadeMax", 1}, {"colorR", 120}, {"colorG", 255}, {"colorB", 200},
                  {"initialBranchCount", 2}});
  for (const char* run : {"childGenThickness", "childGenBaseAlpha", "childGenProbability",
                          "childGenDetachedProbability", "detachedChildGenThickness", "detachedChildGenBaseAlpha",
                          "detachedChildGenProbability", "detachedChildGenDetachedProbability"})
    for (int g = 1; g <= 4; ++g) lightning += " " + std::string(run) + std::to_string(g) + "=\"" + (g == 1 ? "1" : "0.6") + "\"";
  Text("particles\\aurora.lfx", lightning + " Tex=\"particles\\beam.png\"/>\n");
}

}  // namespace sampledata

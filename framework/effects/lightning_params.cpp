// Reading a lightning bolt's look parameters from its file.
#include "framework/effects/lightning_params.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "framework/effects/effect_file.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"

namespace {

// "colorR" and friends: read as int, clamped to 255 as an unsigned value (so
// a negative one is 255 too).
std::uint32_t Channel(int v) { return static_cast<unsigned>(v) > 255u ? 255u : static_cast<unsigned>(v); }

}  // namespace

// Reads the attributes group by group straight into the members and stops at the first group that
// fails. A false result can therefore leave the block partly filled, so use it only after true. A
// new numeric parameter needs both a member and a row in one of these tables, with the name
// spelled as in the file.
bool CLightningParams::ReadFromElement(const TiXmlElement* el) {
  if (!el) return false;
  const effect_file::DoubleField head[] = {
      {"brushPointStep", &brushPointStep},
      {"childFilterMinLengthChildParentRatio", &childFilterMinLengthChildParentRatio},
      {"childFilterMinLengthChildRootRatio", &childFilterMinLengthChildRootRatio},
      {"childFilterMinLengthAbsoluteValue", &childFilterMinLengthAbsoluteValue},
      {"childFilterMinTipFadeAlpha", &childFilterMinTipFadeAlpha},
      {"childFilterMinTipFadeThickness", &childFilterMinTipFadeThickness},
      {"detachedChildFilterMinLengthChildRootRatio", &detachedChildFilterMinLengthChildRootRatio},
      {"detachedChildFilterMinLengthAbsoluteValue", &detachedChildFilterMinLengthAbsoluteValue},
      {"detachedChildFilterMinTipFadeAlpha", &detachedChildFilterMinTipFadeAlpha},
      {"detachedChildFilterMinTipFadeThickness", &detachedChildFilterMinTipFadeThickness},
      {"childrenMaxGenerations", &childrenMaxGenerations},
      {"childrenMaxDetachedGenerations", &childrenMaxDetachedGenerations},
      {"childrenProbability", &childrenProbability},
      {"childrenProbabilityDecay", &childrenProbabilityDecay},
      {"childrenDetachedProbability", &childrenDetachedProbability},
      {"childrenDetachedProbabilityDecay", &childrenDetachedProbabilityDecay},
      {"childrenMaxCount", &childrenMaxCount},
      {"childrenMaxCountDecay", &childrenMaxCountDecay},
      {"childrenMaxDetachedCount", &childrenMaxDetachedCount},
      {"childrenMaxDetachedCountDecay", &childrenMaxDetachedCountDecay},
      {"detachedChildrenLengthDecay", &detachedChildrenLengthDecay},
      {"detachedChildrenAngleVariation", &detachedChildrenAngleVariation},
      {"childrenLifeSpanMin", &childrenLifeSpanMin},
      {"childrenLifeSpanMax", &childrenLifeSpanMax},
      {"detachedChildrenLifeSpanMin", &detachedChildrenLifeSpanMin},
      {"detachedChildrenLifeSpanMax", &detachedChildrenLifeSpanMax},
      {"smallHarmonicAmplitudeMultiplier", &smallHarmonicAmplitudeMultiplier},
      {"bigHarmonicAmplitudeMultiplier", &bigHarmonicAmplitudeMultiplier},
      {"bigHarmonicWavelengthMultiplier", &bigHarmonicWavelengthMultiplier},
      {"bigHarmonicSpeedMultiplier", &bigHarmonicSpeedMultiplier},
      {"smallHarmonicSpeedMultiplier", &smallHarmonicSpeedMultiplier},
      {"baseAlpha", &baseAlpha},
      {"baseAlphaDecay", &baseAlphaDecay},
      {"thickness", &thickness},
      {"thicknessDecay", &thicknessDecay},
      {"stepPerLength", &stepPerLength},
      {"smoothPoint1", &smoothPoint1},
      {"smoothPoint2", &smoothPoint2},
      {"smoothMaxSmoothing1", &smoothMaxSmoothing1},
      {"smoothMaxSmoothing2", &smoothMaxSmoothing2},
      {"childSmoothPoint1", &childSmoothPoint1},
      {"childSmoothPoint2", &childSmoothPoint2},
      {"childSmoothMaxSmoothing1", &childSmoothMaxSmoothing1},
      {"childSmoothMaxSmoothing2", &childSmoothMaxSmoothing2},
      {"branchAppearTime", &branchAppearTime},
      {"branchDisappearTime", &branchDisappearTime},
      {"thicknessFadePoint1", &thicknessFadePoint1},
      {"thicknessFadeMax", &thicknessFadeMax},
      {"alphaFadePoint1", &alphaFadePoint1},
      {"alphaFadeMax", &alphaFadeMax},
  };
  // The table holds addresses of this object's own members, so there is no copying step after the
  // read.
  if (!effect_file::ReadDoubles(el, head)) return false;

  // The channels go through a local array because they must be clamped before packing; color is
  // left alone if any of them fails to read.
  int rgb[3] = {};
  const effect_file::IntField colour[] = {{"colorR", &rgb[0]}, {"colorG", &rgb[1]}, {"colorB", &rgb[2]}};
  if (!effect_file::ReadInts(el, colour)) return false;
  // Red 255, green 128 and blue 0 pack to 0xFF8000. The top byte stays 0, which lets the drawing
  // code OR a stamp's alpha into it.
  color = (Channel(rgb[0]) << 16) | (Channel(rgb[1]) << 8) | Channel(rgb[2]);

  // The per-generation overrides: attached, then detached, each as four
  // numbered runs of thickness, base alpha, probability, detached probability.
  struct Run {
    const char* name;
    double* values;
  };
  // Each entry points at a member array of four values. The names and the slots are both derived
  // from this order, so a run can be added in one place, as long as its array also has four.
  const Run runs[] = {
      {"childGenThickness", childGenThickness},
      {"childGenBaseAlpha", childGenBaseAlpha},
      {"childGenProbability", childGenProbability},
      {"childGenDetachedProbability", childGenDetachedProbability},
      {"detachedChildGenThickness", detachedChildGenThickness},
      {"detachedChildGenBaseAlpha", detachedChildGenBaseAlpha},
      {"detachedChildGenProbability", detachedChildGenProbability},
      {"detachedChildGenDetachedProbability", detachedChildGenDetachedProbability},
  };
  // These strings own the text that the field table points to, so they have to stay alive and
  // unmoved until ReadDoubles returns.
  std::vector<std::string> names;
  std::vector<effect_file::DoubleField> numbered;
  // Eight runs of four names. All names are built before the first c_str is taken; taking pointers
  // while the vector could still grow might leave them dangling.
  names.reserve(32);
  for (const Run& r : runs)
    for (int g = 0; g < 4; ++g) names.push_back(r.name + std::to_string(g + 1));
  // The quotient picks the run and the remainder the slot: index 6 is run 1, slot 2, which is
  // "childGenBaseAlpha3".
  for (size_t i = 0; i < names.size(); ++i) numbered.push_back({names[i].c_str(), &runs[i / 4].values[i % 4]});
  if (!effect_file::ReadDoubles(el, numbered)) return false;

  // The value is not limited here. Zero or less makes CLightning::Start create no roots, and so an
  // empty bolt.
  const effect_file::IntField count[] = {{"initialBranchCount", &initialBranchCount}};
  if (!effect_file::ReadInts(el, count)) return false;
  if (!xml::ReadText(el, "Tex", &Tex)) return false;
  // A spacing of 0 would ask for endless points and stamps.
  if (!(brushPointStep > 0) || !(stepPerLength > 0)) return false;
  // Without a resource manager the texture is null and the load fails, just as for a texture that
  // is not found. Tex keeps the name either way. The pointer is only borrowed, and copies of this
  // block share it.
  texture = g_ResourceManager ? g_ResourceManager->GetTexture(Tex.c_str(), false) : nullptr;
  return texture != nullptr;
}

// The document lives only for this call, which is enough because the values end up in members. A
// file without the element yields a null pointer, which ReadFromElement turns into false.
bool CLightningParams::Load(const char* file) {
  TiXmlDocument doc;
  if (effect_file::Parse(file, &doc) != effect_file::ParseResult::kOk) return false;
  return ReadFromElement(doc.FirstChildElement("lightningFX"));
}

// CLightningParams: every look parameter of a lightning bolt, read from an
// ".lfx" file (the attributes of its first top-level "lightningFX" element).
//
//   CLightningParams fx;
//   if (fx.Load("particles\\aurora.lfx")) { bolt.params = fx; bolt.Start(...); }
//
// Owners load a block once and copy it into each CLightning. All 86
// attributes and "Tex" are required; the load fails silently on the first
// one missing or malformed, on a texture the cache cannot find, and on a
// spacing ("brushPointStep", "stepPerLength") that is not above 0, which
// would make a bolt of endless points or stamps.
//
// What it does NOT do: it owns no texture (the region belongs to the cache).
#pragma once

#include <cstdint>
#include <string>

class CTexture;
class TiXmlElement;

struct CLightningParams {
  double brushPointStep = 0;
  double childFilterMinLengthChildParentRatio = 0;
  double childFilterMinLengthChildRootRatio = 0;
  double childFilterMinLengthAbsoluteValue = 0;
  double childFilterMinTipFadeAlpha = 0;
  double childFilterMinTipFadeThickness = 0;
  double detachedChildFilterMinLengthChildRootRatio = 0;
  double detachedChildFilterMinLengthAbsoluteValue = 0;
  double detachedChildFilterMinTipFadeAlpha = 0;
  double detachedChildFilterMinTipFadeThickness = 0;
  double childrenMaxGenerations = 0;
  double childrenMaxDetachedGenerations = 0;
  double childrenProbability = 0;
  double childrenProbabilityDecay = 0;
  double childrenDetachedProbability = 0;
  double childrenDetachedProbabilityDecay = 0;
  double childrenMaxCount = 0;
  double childrenMaxCountDecay = 0;
  double childrenMaxDetachedCount = 0;
  double childrenMaxDetachedCountDecay = 0;
  double detachedChildrenLengthDecay = 0;
  double detachedChildrenAngleVariation = 0;
  double childrenLifeSpanMin = 0;
  double childrenLifeSpanMax = 0;
  double detachedChildrenLifeSpanMin = 0;
  double detachedChildrenLifeSpanMax = 0;
  double smallHarmonicAmplitudeMultiplier = 0;
  double bigHarmonicAmplitudeMultiplier = 0;
  double bigHarmonicWavelengthMultiplier = 0;
  double bigHarmonicSpeedMultiplier = 0;
  double smallHarmonicSpeedMultiplier = 0;
  std::uint32_t color = 0;  // 0x00RRGGBB
  double baseAlpha = 0;
  double baseAlphaDecay = 0;
  double thickness = 0;
  double thicknessDecay = 0;
  double stepPerLength = 0;
  int initialBranchCount = 0;
  double smoothPoint1 = 0, smoothPoint2 = 0;
  double smoothMaxSmoothing1 = 0, smoothMaxSmoothing2 = 0;
  double childSmoothPoint1 = 0, childSmoothPoint2 = 0;
  double childSmoothMaxSmoothing1 = 0, childSmoothMaxSmoothing2 = 0;
  double branchAppearTime = 0;
  double branchDisappearTime = 0;
  double thicknessFadePoint1 = 0, thicknessFadeMax = 0;
  double alphaFadePoint1 = 0, alphaFadeMax = 0;
  // Overrides for children of generation 1..4 (index 0..3); negative: none.
  double childGenThickness[4] = {};
  double childGenBaseAlpha[4] = {};
  double childGenProbability[4] = {};
  double childGenDetachedProbability[4] = {};
  double detachedChildGenThickness[4] = {};
  double detachedChildGenBaseAlpha[4] = {};
  double detachedChildGenProbability[4] = {};
  double detachedChildGenDetachedProbability[4] = {};
  std::string Tex;
  CTexture* texture = nullptr;  // not owned

  bool Load(const char* file);
  // All attributes and the texture lookup.
  bool ReadFromElement(const TiXmlElement* element);
};

// Reading "cpsparam" files into their parameter records.
#include "framework/effects/cps_param.h"

#include <tinyxml.h>

#include "framework/effects/effect_file.h"
#include "framework/resource_manager.h"

// Reads a purely numeric record from a ps element: the shared motion reals first, then this kind's
// own reals, then three integers, giving up at the first failure. Load supplies the element from
// the parsed document, and the two resource manager methods create and delete the heap record
// around it.
bool CpsParam::ReadFromElement(const TiXmlElement* el) {
  // The first four entries are optional. When unreadable, the distances become 0 but the
  // amplitudes become 2, which differs from their member default of 0.
  const effect_file::RealField reals[] = {
      {"InitialDistMin", &InitialDistMin, false, 0},
      {"InitialDistMax", &InitialDistMax, false, 0},
      {"OriginXAmplitude", &OriginXAmplitude, false, 2},
      {"OriginYAmplitude", &OriginYAmplitude, false, 2},
      {"ScaleStart", &ScaleStart},
      {"ScaleEnd", &ScaleEnd},
      {"ScaleVar", &ScaleVar},
      {"SpinStart", &SpinStart},
      {"SpinEnd", &SpinEnd},
      {"SpinVar", &SpinVar},
      {"AlphaMultiplierStart", &AlphaMultiplierStart},
      {"AlphaMultiplierEnd", &AlphaMultiplierEnd},
      {"AlphaVar", &AlphaVar},
  };
  if (!effect_file::ReadReals(el, effect_file::MotionReals(*this)) || !effect_file::ReadReals(el, reals))
    return false;
  const effect_file::IntField ints[] = {
      {"nEmission", &nEmission}, {"bRelative", &bRelative}, {"bAlwaysMoveParticles", &bAlwaysMoveParticles}};
  return effect_file::ReadInts(el, ints);
}

bool CpsParam::Load(const char* file) {
  TiXmlDocument doc;
  if (effect_file::Parse(file, &doc) != effect_file::ParseResult::kOk) return false;
  return ReadFromElement(doc.FirstChildElement("ps"));
}

CpsParam* CResourceManager::LoadCpsParam(const char* name) { return effect_file::LoadNew<CpsParam>(name); }

void CResourceManager::DestroyCpsParam(CpsParam* param) { delete param; }

// Reading ".psb" files into beam particle parameters.
#include "framework/effects/bps_param.h"

#include <tinyxml.h>

#include "framework/effects/effect_file.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"

// Fills a beam record from an XML element and then resolves its texture. Load parses the document
// and passes its ps element to ReadFromElement, whose tables pair attribute names with the members
// they fill; only after those reads succeed is the texture looked up by the name in Tex.
// LoadBpsParam wraps Load in a fresh heap record, which DestroyBpsParam later deletes.
bool BpsParam::ReadFromElement(const TiXmlElement* el) {
  const effect_file::RealField reals[] = {
      {"Tx", &Tx, false, 0},
      {"Ty", &Ty, false, 0},
      {"Lifetime", &Lifetime},
      {"ParticleLifeMin", &ParticleLifeMin},
      {"ParticleLifeMax", &ParticleLifeMax},
      {"Direction", &Direction},
      {"Spread", &Spread},
      {"BeamWidthMin", &BeamWidthMin},
      {"BeamWidthMax", &BeamWidthMax},
      {"BeamLengthMin", &BeamLengthMin},
      {"BeamLengthMax", &BeamLengthMax},
      {"SpawnRadiusMin", &SpawnRadiusMin},
      {"SpawnRadiusMax", &SpawnRadiusMax},
      {"BeamEndWidenMin", &BeamEndWidenMin},
      {"BeamEndWidenMax", &BeamEndWidenMax},
      {"BeamLScaleMin", &BeamLScaleMin},
      {"BeamLScaleMax", &BeamLScaleMax},
      {"BeamWScaleMin", &BeamWScaleMin},
      {"BeamWScaleMax", &BeamWScaleMax},
      {"AppearingInterval", &AppearingInterval},
      {"StartRotVelMin", &StartRotVelMin},
      {"StartRotVelMax", &StartRotVelMax},
      {"RotAccelMin", &RotAccelMin},
      {"RotAccelMax", &RotAccelMax},
  };
  // Reading stops at the first failure and members already written keep their new values, so false
  // can leave a half-filled record; LoadNew discards such a record.
  if (!effect_file::ReadReals(el, reals) || !effect_file::ReadReals(el, effect_file::ColourReals(*this)))
    return false;
  const effect_file::IntField ints[] = {{"BlendMode", &BlendMode}, {"nEmission", &nEmission}};
  if (!effect_file::ReadInts(el, ints)) return false;
  return xml::ReadText(el, "Tex", &Tex);
}

bool BpsParam::Load(const char* file) {
  TiXmlDocument doc;
  if (effect_file::Parse(file, &doc) != effect_file::ParseResult::kOk) return false;
  // A document with no ps element yields null here, which ReadTable reports as a failed read.
  if (!ReadFromElement(doc.FirstChildElement("ps"))) return false;
  texture = g_ResourceManager ? g_ResourceManager->GetTexture(Tex.c_str(), false) : nullptr;
  return texture != nullptr;
}

BpsParam* CResourceManager::LoadBpsParam(const char* name) { return effect_file::LoadNew<BpsParam>(name); }

void CResourceManager::DestroyBpsParam(BpsParam* param) { delete param; }

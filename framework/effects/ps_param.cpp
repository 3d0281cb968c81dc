// Reading ".psi" files into sprite particle parameters.
#include "framework/effects/ps_param.h"

#include <tinyxml.h>

#include <cstdlib>

#include "framework/effects/effect_file.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"

bool PsParam::ReadFromElement(const TiXmlElement* el) {
  if (!el) return false;
  // Reals in reading order, the shared motion ones first and the shared colour
  // ones last: required ones fail the load, optional ones take the default
  // they are given here.
  const effect_file::RealField reals[] = {
      {"InitialDistMin", &InitialDistMin, false, 0},
      {"InitialDistMax", &InitialDistMax, false, 0},
      {"FadeIn", &FadeIn, false, 0},
      {"FadeOut", &FadeOut, false, 0},
      {"OriginXAmplitude", &OriginXAmplitude, false, 2},
      {"OriginYAmplitude", &OriginYAmplitude, false, 2},
      {"SizeStart", &SizeStart},
      {"SizeEnd", &SizeEnd},
      {"SizeVar", &SizeVar},
      {"SpinStart", &SpinStart},
      {"SpinEnd", &SpinEnd},
      {"SpinVar", &SpinVar},
  };
  // The groups are read in turn and the first failure skips the rest, so a record that failed to
  // load may be partly filled and must not be used.
  if (!effect_file::ReadReals(el, effect_file::MotionReals(*this)) || !effect_file::ReadReals(el, reals) ||
      !effect_file::ReadReals(el, effect_file::ColourReals(*this)))
    return false;
  const effect_file::IntField ints[] = {
      {"BlendMode", &BlendMode, false},       {"ParticleHotX", &ParticleHotX, false},
      {"ParticleHotY", &ParticleHotY, false}, {"ParticleWidth", &ParticleWidth, false},
      {"ParticleHeight", &ParticleHeight, false}, {"nEmission", &nEmission, false},
      {"bRelative", &bRelative, false},       {"bRandomAngle", &bRandomAngle, false},
  };
  // The result is not checked, so an integer cannot fail the load.
  effect_file::ReadInts(el, ints);
  return xml::ReadText(el, "Tex", &Tex);
}

bool PsParam::Load(const char* file) {
  TiXmlDocument doc;
  switch (effect_file::Parse(file, &doc)) {
    case effect_file::ParseResult::kUnreadable:
      // file may be null here, hence the empty string in its place.
      effect_file::ErrorBox("Cannot find particle", file ? file : "");
      return false;
    case effect_file::ParseResult::kBadXml:
      return false;
    case effect_file::ParseResult::kOk:
      break;
  }
  // Fails without a message, whether the "ps" element is absent or one of its required values is
  // bad.
  if (!ReadFromElement(doc.FirstChildElement("ps"))) return false;
  // Tex is known only after the element has been read, so the lookup comes last. Having no
  // resource manager counts as a missing texture and is reported the same way.
  texture = g_ResourceManager ? g_ResourceManager->GetTexture(Tex.c_str(), false) : nullptr;
  if (!texture) {
    effect_file::ErrorBox("Cannot find texture for particle", Tex);
    return false;
  }
  return true;
}

PsParam* CResourceManager::LoadPsParam(const char* name) { return effect_file::LoadNew<PsParam>(name); }

// Frees the record but not its texture, which it does not own. A CParticleSystem keeps a plain
// pointer to its record, so it must be gone or bound to another one before this runs.
void CResourceManager::DestroyPsParam(PsParam* param) { delete param; }

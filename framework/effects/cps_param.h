// CpsParam: a third particle parameter record, read from "cpsparam" files.
//
// The loading screen preloads these into the resource cache and no effect
// reads them; the record is kept so the preload list loads as it always has.
// The file is one top-level "ps" element whose attributes are the fields.
// There is no texture. Every failure is silent.
//
//   CpsParam* p = g_ResourceManager->GetCpsParam("particles\\x.cpsparam");
//
// What it does NOT do: nothing draws with it.
#pragma once

class TiXmlElement;

struct CpsParam {
  int nEmission = 0;
  float Lifetime = 0;
  float ParticleLifeMin = 0, ParticleLifeMax = 0;
  float Direction = 0, Spread = 0;
  int bRelative = 0;
  int bAlwaysMoveParticles = 0;
  float SpeedMin = 0, SpeedMax = 0;
  float GravityMin = 0, GravityMax = 0;
  float RadialAccelMin = 0, RadialAccelMax = 0;
  float TangentialAccelMin = 0, TangentialAccelMax = 0;
  float OriginXAmplitude = 0, OriginYAmplitude = 0;
  float InitialDistMin = 0, InitialDistMax = 0;
  float ScaleStart = 0, ScaleEnd = 0, ScaleVar = 0;
  float SpinStart = 0, SpinEnd = 0, SpinVar = 0;
  float AlphaMultiplierStart = 0, AlphaMultiplierEnd = 0, AlphaVar = 0;

  bool Load(const char* file);
  bool ReadFromElement(const TiXmlElement* element);
};

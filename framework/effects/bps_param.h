// BpsParam: the look of a beam particle effect, read from a ".psb" file.
//
// One record per file, cached and owned by the resource manager and shared by
// every CBeamParticleSystem bound to it:
//
//   BpsParam* p = g_ResourceManager->GetBpsParam("particles\\rays.psb");
//   if (p) beams->Init(p);
//
// The record is the attributes of the file's first top-level "ps" element.
// Unlike a ".psi" file nearly everything is required (only the default
// centre "Tx", "Ty" may be left out), and every failure is silent.
//
// What it does NOT do: it owns no texture and never draws.
#pragma once

#include <string>

class CTexture;
class TiXmlElement;

struct BpsParam {
  std::string Tex;
  int BlendMode = 0;
  float Tx = 0, Ty = 0;  // default centre
  float BeamWidthMin = 0, BeamWidthMax = 0;
  float BeamLengthMin = 0, BeamLengthMax = 0;
  float SpawnRadiusMin = 0, SpawnRadiusMax = 0;
  float BeamEndWidenMin = 0, BeamEndWidenMax = 0;
  float BeamLScaleMin = 0, BeamLScaleMax = 0;
  float BeamWScaleMin = 0, BeamWScaleMax = 0;
  int nEmission = 0;  // beams per second
  float Lifetime = 0;  // seconds of emission; -1 endless
  float ParticleLifeMin = 0, ParticleLifeMax = 0;
  float Direction = 0, Spread = 0;  // radians, anticlockwise on screen
  float AppearingInterval = 0;      // fraction of a beam's life spent fading in
  float StartRotVelMin = 0, StartRotVelMax = 0;
  float RotAccelMin = 0, RotAccelMax = 0;
  float ColorVar = 0, AlphaVar = 0;
  float ColorStartR = 0, ColorStartG = 0, ColorStartB = 0, ColorStartA = 0;
  float ColorEndR = 0, ColorEndG = 0, ColorEndB = 0, ColorEndA = 0;
  CTexture* texture = nullptr;  // not owned

  bool Load(const char* file);
  // Every attribute but the texture lookup.
  bool ReadFromElement(const TiXmlElement* element);
};

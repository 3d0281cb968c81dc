// PsParam: the look of a sprite particle effect, read from a ".psi" file.
//
// One record per file, cached and owned by the resource manager and shared by
// every CParticleSystem bound to it (users may change values in it, and every
// system sees the change):
//
//   PsParam* p = g_ResourceManager->GetPsParam("particles\\spark.psi");
//   if (p) system->Init(p);
//
// The file is XML; the record is the attributes of its first top-level "ps"
// element. Required reals missing or not numbers fail the load; optional ones
// take their defaults; integers that are absent or unreadable read as 0.
// Colours are reals 0..1 (a negative ColorStartR draws white particles).
//
// What it does NOT do: it owns no texture (the region belongs to the texture
// cache) and never draws.
#pragma once

#include <string>

class CTexture;
class TiXmlElement;

struct PsParam {
  std::string Tex;
  int BlendMode = 0;
  int ParticleHotX = 0;
  int ParticleHotY = 0;
  int ParticleWidth = 0;
  int ParticleHeight = 0;
  int nEmission = 0;  // particles per second
  float Lifetime = 0;  // seconds of emission; -1 endless
  float ParticleLifeMin = 0;
  float ParticleLifeMax = 0;
  float Direction = 0;  // radians; 0 up the screen, clockwise
  float Spread = 0;
  int bRelative = 0;
  float SpeedMin = 0, SpeedMax = 0;
  float GravityMin = 0, GravityMax = 0;
  float RadialAccelMin = 0, RadialAccelMax = 0;
  float TangentialAccelMin = 0, TangentialAccelMax = 0;
  float OriginXAmplitude = 0, OriginYAmplitude = 0;
  float InitialDistMin = 0, InitialDistMax = 0;
  float FadeIn = 0, FadeOut = 0;
  float SizeStart = 0, SizeEnd = 0, SizeVar = 0;
  float SpinStart = 0, SpinEnd = 0, SpinVar = 0;
  float ColorStartR = 0, ColorStartG = 0, ColorStartB = 0, ColorStartA = 0;
  float ColorEndR = 0, ColorEndG = 0, ColorEndB = 0, ColorEndA = 0;
  float ColorVar = 0, AlphaVar = 0;
  CTexture* texture = nullptr;  // not owned
  int bRandomAngle = 0;

  // Reads the file through the resource manager and looks up its texture.
  // A file that cannot be read and a texture that cannot be found are shown
  // in a message box; every other failure is silent.
  bool Load(const char* file);
  // Every attribute but the texture lookup; false on a missing or malformed
  // required value or a missing "Tex".
  bool ReadFromElement(const TiXmlElement* element);
};

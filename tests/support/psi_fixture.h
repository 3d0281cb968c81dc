// A particle description (".psi") for tests: every required attribute,
// endless emission, particles that stand still where they are born and draw
// a quad of the given picture with its top-left corner there.
//
//   fq->AddTexture("particles\\spark.png", 4, 4);
//   fq->AddFile("particles\\x.psi", StillParticlesPsi("particles\\spark.png"));
//
// What it does NOT do: no motion, spin, colour change or fading; tests of
// those write their own.
#pragma once

#include <string>

inline std::string StillParticlesPsi(const std::string& picture, int emissionPerSecond = 8, double life = 1,
                                     double originYAmplitude = 0) {
  return R"(<ps Lifetime="-1" ParticleLifeMin=")" + std::to_string(life) + R"(" ParticleLifeMax=")" +
         std::to_string(life) + R"(" Direction="0" Spread="0" SpeedMin="0"
    SpeedMax="0" GravityMin="0" GravityMax="0" RadialAccelMin="0" RadialAccelMax="0" TangentialAccelMin="0"
    TangentialAccelMax="0" InitialDistMin="0" InitialDistMax="0" FadeIn="0" FadeOut="0" OriginXAmplitude="0"
    OriginYAmplitude=")" + std::to_string(originYAmplitude) +
         R"(" SizeStart="1" SizeEnd="1" SizeVar="0" SpinStart="0" SpinEnd="0" SpinVar="0" ColorVar="0"
    AlphaVar="0" ColorStartR="1" ColorStartG="1" ColorStartB="1" ColorStartA="1" ColorEndR="1" ColorEndG="1"
    ColorEndB="1" ColorEndA="1" BlendMode="6" ParticleHotX="0" ParticleHotY="0" ParticleWidth="4"
    ParticleHeight="4" nEmission=")" + std::to_string(emissionPerSecond) +
         R"(" bRelative="0" bRandomAngle="0" Tex=")" + picture + R"("/>)";
}

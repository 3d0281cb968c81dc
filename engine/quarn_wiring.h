// Wiring of the engine to its surroundings, for the program's entry point and
// for tests. Game code never includes this header.
//
//   Quarn_SetPlatform  which clock, window and graphics device the engine runs
//                      on; when none is set, System_Initiate makes the SDL ones.
//   Quarn_SetHost      the few calls the engine makes into the game.
//   Quarn_SetLogSink   where System_Log lines go (nowhere by default).
//   Quarn_RandomState, Quarn_RandomDraws  the engine generator's state and the
//                      number of values it has handed out since the last
//                      Random_Seed, for tools and tests that replay a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IClock;
class IWindow;
class IGraphicsDevice;

struct PlatformRefs {
  IClock* clock = nullptr;
  IWindow* window = nullptr;
  IGraphicsDevice* graphics = nullptr;
};

// The engine's only calls into game code: the settings (window mode after a
// fall-back or a lost device), the profiles file test, the string table and
// the desktop-size test of the entry point.
class IEngineHost {
 public:
  virtual ~IEngineHost() = default;
  virtual void SetVideoMode(int width, int height, bool fullscreen, bool widescreen) = 0;
  virtual void SaveSettings() = 0;
  virtual bool SettingsWantFullscreen() = 0;
  virtual bool ProfilesFileExists() = 0;
  virtual const char* Translate(const char* text) = 0;
  virtual bool CanWorkInWindowedMode() = 0;
};

// Takes effect at the next System_Initiate; pointers stay owned by the caller.
void Quarn_SetPlatform(const PlatformRefs& platform);
// Null restores the built-in host (no settings, no profiles, untranslated texts).
void Quarn_SetHost(IEngineHost* host);
using QuarnLogSink = std::function<void(const std::string& line)>;
void Quarn_SetLogSink(QuarnLogSink sink);

// The engine generator's current state (process-wide, like the generator).
std::uint32_t Quarn_RandomState();
// Random_Int and Random_Float calls since the last Random_Seed; each one
// advances the state once.
std::uint64_t Quarn_RandomDraws();

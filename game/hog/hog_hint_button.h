// CHogHintButton: the hint button of the two picture-hunting side games,
// with its charge bar and the glowing flight that shows where to look.
//
// The button is full at the start. A hint empties it, and it recharges over
// 30 s; a spark runs along the bar while it fills, and the button takes
// presses again from the update after the charge completes. A hint sends one
// flight from the button to the target; on arrival the target's beam
// (element 931) fires.
//
//   CHogHintButton hint;                       // in the game
//   hint.flightParams = g_ResourceManager->GetPsParam("particles\\to_sunduk_green.psi");
//   every frame: hint.UpdateCharge(set, dt, 805, 48, canUseSample);
//                hint.UpdateFlight(set, dt, finishSample);
//   on the button: hint.Launch(set, x, y, trailSample);
//   in the set's render callback: hint.Render();
//
// Elements of the game's set it drives: 4 the button, 5 the bar (cropped to
// the charge), 6 and 7 the "charged" sparkles (7 stops when a hint is used),
// 8 the running spark, whose shared particle parameters get their vertical
// spread from here, 931 the arrival beam.
//
// What it does NOT do: it does not choose the target, and knows nothing of
// the games' objects.
#pragma once

#include <memory>

class CPicturesSet;
class CSoundSample;
class CFlyingTrail;
struct PsParam;

class CHogHintButton {
 public:
  static constexpr double kRechargeSeconds = 30.0;
  static constexpr unsigned kFlightColour = 0x98E742;
  static constexpr double kFlightX = 955, kFlightY = 720;

  CHogHintButton();
  ~CHogHintButton();
  CHogHintButton(const CHogHintButton&) = delete;
  CHogHintButton& operator=(const CHogHintButton&) = delete;

  // The spark of the bar runs from (sparkX, sparkY) 174 pixels to the right.
  void UpdateCharge(CPicturesSet* set, double dt, double sparkX, double sparkY, CSoundSample* charged);
  // A flight to (x, y); false, and nothing done, when both are 0.
  bool Launch(CPicturesSet* set, int x, int y, CSoundSample* trail);
  void UpdateFlight(CPicturesSet* set, double dt, CSoundSample* arrival);
  void Render();

  // The spark's vertical spread for a charge: 25, fading in over the first
  // and out over the last tenth of the bar.
  static double SparkSpread(double charge);

  double charge = 1.0;
  std::unique_ptr<CFlyingTrail> flight;  // at most one
  PsParam* flightParams = nullptr; // shared from the cache
};

// CPictureAnimation: the small animation record of every picture-set element
// (and, once more, of every picture set for its own fade level).
//
// It drives one level 0..1 (a fade in, a fade out, or a blink between two
// levels) and writes it every update into an output double: the element's
// alpha or the set's fade level. Beside the level it keeps offsets and an
// angle that the drawing code asks for: a sine wobble or a linear swing, a
// rotation, a flash envelope and a pulse scale.
//
//   CPictureAnimation a;          // level 0; elements set level = 1.0
//   a.output = &alpha;
//   a.StartFadeIn(0.5);           // continues from the current level
//   every frame: a.Update(dt);    // alpha follows the level
//   double dx, dy; if (a.GetWobbleOffset(&dx, &dy)) ...
//
// What it does NOT do: it owns nothing, draws nothing and never stops a
// wobble, swing or rotation (they end with their element). Nothing in the
// game starts the pulse; its query is kept for the drawing code.
#pragma once

class CPictureAnimation {
 public:
  // 2 pi in single precision, as the animation speeds are computed with it.
  static constexpr double kTwoPi = 6.2831854820251465;

  void StartFadeIn(double seconds);
  void StartFadeOut(double seconds);
  void StartFadeInFlash(double seconds, double rise, double fall, int count);
  void StartFadeOutFlash(double seconds, double rise, double fall, int count);
  void StartBlink(double period, double low, double high);
  void StopBlink() { blinkOn = false; }
  void StartWobble(double periodX, double ampX, double periodY, double ampY);
  void StartSwing(double periodX, double minX, double maxX, double periodY, double minY, double maxY, double x,
                  double y);
  void StartRotation(double period);

  bool GetWobbleOffset(double* dx, double* dy) const;
  bool GetRotation(double* angle) const;
  int GetFlashCount() const { return flashOn ? flashCount : 0; }
  double GetFlashLevel() const;
  double GetPulseScale() const;

  void Update(double dt);

  // fade
  double fadeElapsed = 0;
  double fadeDuration = 0;
  double level = 0;
  bool fadingIn = false;
  bool fadingOut = false;
  double* output = nullptr;
  // blink
  bool blinkOn = false;
  double blinkDirection = 1;
  double blinkPhase = 0;
  double blinkSpeed = 0;
  double blinkLow = 0;
  double blinkHigh = 0;
  // flash
  bool flashOn = false;
  int flashCount = 0;
  double flashRise = 0;
  double flashFall = 0;
  double flashTime = 0;
  // wobble (sine) or swing (linear sweep: both amplitudes 0)
  bool wobbleOn = false;
  double wobbleTime = 0;  // the sine's time, or the swing's phase 0..1
  double wobbleSpeedX = 0;
  double wobbleSpeedY = 0;
  double wobbleAmpX = 0;
  double wobbleAmpY = 0;
  double swingFromX = 0, swingToX = 0;
  double swingFromY = 0, swingToY = 0;
  // rotation
  bool rotationOn = false;
  double rotationAngle = 0;
  double rotationSpeed = 0;
  // pulse
  bool pulseOn = false;
  double pulseFrequency = 0;
  double pulseTime = 0;
  double pulseBase = 0;
  double pulseAmplitude = 0;

 private:
  void StartFlash(double rise, double fall, int count);
};

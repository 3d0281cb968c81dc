// LabEngine: the game's engine on the headless platform for one lab run: a
// clock that stands still, a window that is never shown, a graphics device
// that only records, no sound device. It reads the program folder the game
// reads (data.bin first, then loose files) and keeps the resource cache the
// board loads its pictures and level files through.
//
//   LabEngine engine;
//   if (!engine.Open(dataDir, &error)) ...   // empty dataDir: the tool's folder
//   ... play ...                             // the destructor shuts it all down
//
// What it does NOT do: no frame loop (the run calls the board itself), no
// settings, no profiles file, nothing written anywhere.
#pragma once

#include <string>

#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"

class LabEngine {
 public:
  LabEngine() = default;
  ~LabEngine();
  LabEngine(const LabEngine&) = delete;
  LabEngine& operator=(const LabEngine&) = delete;

  bool Open(const std::string& dataDir, std::string* error);

 private:
  FakeClock clock_;
  ScriptedWindow window_;
  RecordingDevice device_;
  bool open_ = false;
};

// CHint: a hint bubble. A picture set read from a hint file, drawn above
// everything else (depth 1000), that tells its listener once it has closed.
//
//   hint = std::make_unique<CHint>();
//   if (!hint->Create(this, "Hints\\m3_first.xml", 0)) hint.reset();  // its file is missing
//   ... kind 0: any press after its first second closes it;
//       kinds 1 and 2: the owner calls hint->FadeOut() ...
//   OnMessage(MSG_HINT_CLOSED + kind, nullptr): hint.reset();   // safe there
//
// Only kind 0 takes presses anywhere on the screen (a touch area over all of
// it) and plays the appear sound.
//
// What it does NOT do: it never deletes itself; a hint file that fails to
// load opens nothing (Create says false, and no closed notice follows).
#pragma once

#include <memory>
#include <string>

#include "gui/message.h"

class CPicturesSet;
class CSoundSample;

class CHint : public CMessage {
 public:
  static constexpr int kScreenTouchId = 1000;
  static constexpr int kZ = 1000;  // above everything else

  CHint();
  ~CHint() override;
  CHint(const CHint&) = delete;
  CHint& operator=(const CHint&) = delete;

  bool Create(CMessage* listener, const char* fileName, int kind);
  void FadeOut();
  void OnMessage(int id, CPicturesSet* sender) override;

  std::unique_ptr<CPicturesSet> set;  // the bubble while it is open
  int kind = 0;
  CMessage* listener = nullptr;
  CSoundSample* appearSound = nullptr;
  std::string fileName;
};

// A hint bubble: created from its file, faded out at a press, then the listener's notice.
#include "gui/pictures/hint.h"

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "gui/pictures/pictures_set.h"

CHint::CHint() = default;
CHint::~CHint() = default;

bool CHint::Create(CMessage* listener_, const char* name, int kind_) {
  if (!name) name = "";
  quarn->System_Log("hint %s creating", name);
  kind = kind_;
  listener = listener_;
  set.reset();  // a second Create replaces the bubble
  // An unreadable bubble is not shown: kind 0 would lay an invisible press
  // area over the whole screen, and the other kinds could never be closed.
  set = CPicturesSet::Open(this, kZ, name, -1);
  fileName = name;
  if (!set) return false;
  if (kind == 0) set->AddTouch(kScreenTouchId, -10000, -10000, 10000, 10000);
  appearSound = g_SoundManager ? g_SoundManager->GetSample("hint_appears.ogg") : nullptr;
  if (kind == 0) SamplePlay(appearSound, 0, -1);
  return true;
}

void CHint::FadeOut() {
  if (set) set->FadeOut(-1);
}

void CHint::OnMessage(int id, CPicturesSet* sender) {
  if (!set || sender != set.get()) return;
  if (id == kScreenTouchId) {
    // The first second keeps the hint from closing on the press that
    // brought it up.
    if (set->runClock > 1.0) set->FadeOut(-1);
  } else if (id == MSG_SET_HIDDEN) {
    const int closed = MSG_HINT_CLOSED + (kind == 2 ? 2 : kind == 1 ? 1 : 0);
    // The last thing done here: the listener may delete this hint.
    if (listener) listener->OnMessage(closed, nullptr);
  }
}

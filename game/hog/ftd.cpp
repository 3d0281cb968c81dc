// The find-the-difference game: its layout, the differences found on either copy, the hint and the finish.
#include "game/hog/ftd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/hog/hog_layout.h"
#include "game/hog/hog_sound.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"

// The render callback is static and takes no argument, so it reaches the running game through this
// pointer.
CFtd* g_Ftd = nullptr;

namespace {

// The bases of each pair lie 20 apart, so a picture index must stay below 20: 130 + 20 would
// already be the first right-hand element, 150.
constexpr int kLeftId = 130, kRightId = 150, kLeftBeamId = 190, kRightBeamId = 210;
constexpr int kPictureLayer = 50, kBeamLayer = 70, kHintBeamLayer = 80;

// Without a profile manager this is false, so the tutorial bubbles still appear.
bool HintsOff() { return g_ProfileManager && g_ProfileManager->AreHintsOff(); }

}  // namespace

CFtd::~CFtd() {
  // The sets go first: their elements show the pictures released below.
  mainSet.reset();
  if (g_ResourceManager) {
    for (int i = 0; i < pictureCount; ++i) {
      g_ResourceManager->ReleaseTexture(pictures[i].hidden);
      g_ResourceManager->ReleaseTexture(pictures[i].open);
    }
  }
  // Cleared only if it still points here, so that destroying an old game does not cut off one that
  // has registered since.
  if (g_Ftd == this) g_Ftd = nullptr;
}

// The main set has to be opened before LoadLayout, which adds the pictures and beams to it. The
// level is forced into 1..11, so 0 plays level 1 and 15 plays level 11.
void CFtd::Start(CMessage* ownerIn, int levelIn) {
  OpenMainSet("dialogs\\ftd.xml");
  owner = ownerIn;
  LoadLayout(std::clamp(levelIn, 1, 11));
  LoadSamples();
  HogMusic(MUSIC_MINIGAME, 1500);
}

void CFtd::LoadLayout(int levelIn) {
  skipped = ended = false;
  slideInTimer = idleTimer = doneTimer = 0;
  level = levelIn;

  // As in the hidden-object game, a level that cannot be read plays as one
  // without differences and ends at once.
  FtdLayout layout;
  char* text = CResourceManager::LoadText("ftd\\layouts.xml");
  const bool read = text && FtdLayout::Parse(text, level, &layout);
  std::free(text);
  if (!read) quarn->System_Log("ftd: no layout for level %d in ftd\\layouts.xml", level);

  if (read) {
    background = LoadPicture("ftd", level, layout.back);
    if (mainSet) {
      // Both halves show the same background; the scenes differ only in the pictures laid over it.
      mainSet->SetElementTexture(100, background);
      mainSet->SetElementTexture(101, background);
    }
  }
  pictureCount = 0;
  for (Picture& p : pictures) p = Picture{};
  for (const FtdLayoutPicture& src : layout.pictures) {
    // The slot index is the count of pictures loaded so far, not the position in the file. A
    // picture that is left out does not advance it, so slots and element ids stay without gaps.
    const int i = pictureCount;
    Picture& p = pictures[i];
    p.hidden = LoadPicture("ftd", level, src.hidden);
    if (!p.hidden) {
      // A difference nobody can see could never be found.
      quarn->System_Log("ftd: picture %s of level %d is missing, the difference is left out", src.hidden.c_str(),
                        level);
      continue;
    }
    p.coin = src.coin;
    if (p.coin) p.open = LoadPicture("ftd", level, src.open);
    p.xh = src.xh;
    p.yh = src.yh;
    if (mainSet) {
      double w = 0, h = 0;
      TexGetSize(p.hidden, &w, &h);
      mainSet->AddTexture(p.hidden, kLeftId + i, p.xh, p.yh, kPictureLayer);
      mainSet->AddTexture(p.hidden, kRightId + i, p.xh + kHalf, p.yh, kPictureLayer);
      // The right copy exists from the start but is transparent, so a press on the right only has
      // to fade it in. Coins stay visible on both sides.
      if (!p.coin) mainSet->SetElementAlpha(kRightId + i, 0);
      for (int side = 0; side < 2; ++side) {
        auto beam = std::make_unique<CBeamParticleSystem>();
        beam->Init(openBeam);
        // The beam sits at the centre of the picture: with xh 100 and a width of 40 it is at x 120
        // on the left and 632 on the right. The set takes over ownership.
        mainSet->AddPsb(std::move(beam), (side ? kRightBeamId : kLeftBeamId) + i, p.xh + w / 2 + side * kHalf,
                        p.yh + h / 2, kBeamLayer);
      }
    }
    ++pictureCount;
  }
  for (int i = 0; i < kSlots; ++i) states[i] = PictureState{i < pictureCount ? kHidden : kUnused, 0, false};

  SetUpHintButton(kHintBeamLayer, &CFtd::RenderCallback);
  g_Ftd = this;
  // Sorting comes last so that it covers the pictures and beams added above.
  if (mainSet) mainSet->SortByLayer();
}

// Tests the plain rectangle of each hidden picture on both copies, edges excluded. With xh 100 and
// width 40, x 120 hits the left copy and x 632 the right one. An open hint blocks all presses.
void CFtd::OnClick(double x, double y) {
  // After the end (all found or skipped) a find would count the game as
  // completed, a skipped one too.
  if (hint || ended || leaving) return;
  bool anyToFind = false;
  for (int i = 0; i < pictureCount; ++i) {
    if (states[i].state != kHidden) continue;
    anyToFind = true;
    const Picture& p = pictures[i];
    double w = 0, h = 0;
    TexGetSize(p.hidden, &w, &h);
    const bool inRows = p.yh < y && y < p.yh + h;
    const bool onLeft = p.xh < x && x < p.xh + w;
    const bool onRight = p.xh + kHalf < x && x < p.xh + w + kHalf;
    if (!inRows || !(onLeft || onRight)) continue;
    // One press, one difference: the first in layout order.
    if (idleTimer >= 0) idleTimer = 0;
    states[i].state = kFound;
    SamplePlay(sndOpen, 0, -1);
    // Remembers the side for Update, which a second later fades the left copy out or the right
    // copy in.
    states[i].left = x < kHalf;
    if (mainSet) mainSet->FireElement((states[i].left ? kLeftBeamId : kRightBeamId) + i);
    return;
  }
  // The miss sound needs something still hidden; while the last finds merely play out, a stray
  // press is silent.
  if (anyToFind) PlayMiss();
}

// Picks a random hidden difference by counting the candidates, drawing k and walking to the k-th
// one. If 1, 3 and 4 are hidden and k is 1, slot 1 lowers k to 0 and slot 3 is taken. k drops only
// at candidates, because the tests before it short-circuit. Without a candidate target stays -1
// and no hint flies.
void CFtd::UseHint() {
  int n = 0;
  for (int i = 0; i < pictureCount; ++i) n += states[i].state == kHidden && !pictures[i].coin;
  int k = quarn->Random_Int(0, n - 1);
  int target = -1;
  for (int i = 0; i < pictureCount && target < 0; ++i)
    if (states[i].state == kHidden && !pictures[i].coin && k-- == 0) target = i;
  if (target < 0) return;
  PointHintAt(pictures[target].hidden, pictures[target].xh, pictures[target].yh);
}

void CFtd::Update(float dtf) {
  const double dt = dtf;
  hintButton.UpdateCharge(mainSet.get(), dt, 800, 723, sndCanUseHint);
  hintButton.UpdateFlight(mainSet.get(), dt, sndTrailFinish);

  // Stays true when there are no pictures, which is how a level without a layout ends in its first
  // update.
  bool allFound = true;
  int remaining = 0;
  for (int i = 0; i < pictureCount; ++i) {
    PictureState& s = states[i];
    switch (s.state) {
      case kHidden:
        s.timer = 0;
        // Counts only what is still hidden, so the number falls at the press, about two seconds
        // before the find is complete for allFound.
        if (!pictures[i].coin) ++remaining;
        break;
      case kFound:
        // A find waits just over a second for its beam, then just over a second for the fade,
        // spends one frame as kChanged and becomes kDone.
        s.timer += dt;
        if (s.timer > 1.0) {
          s.state = kChanging;
          s.timer = 0;
          if (mainSet) {
            if (s.left) mainSet->FadeOutElement(kLeftId + i, 1.0);
            else mainSet->FadeInElement(kRightId + i, 1.0);
          }
        }
        break;
      case kChanging:
        s.timer += dt;
        if (s.timer > 1.0) {
          s.state = kChanged;
          s.timer = 0;
          if (mainSet) mainSet->SortByLayer();
        }
        break;
      case kChanged:
        s.state = kDone;
        s.timer = 0;
        break;
      default:
        break;
    }
    // Checked after the switch, so a picture that has just become kDone no longer holds up the
    // finish in the same frame. Coins are passed over here.
    if (!pictures[i].coin && s.state >= kHidden && s.state <= kChanged) allFound = false;
  }

  if (mainSet) {
    char count[16];
    std::snprintf(count, sizeof count, "%d", remaining);
    mainSet->SetElementText(38, "");
    mainSet->SetElementText(39, count);
  }

  if (allFound) {
    // A doneTimer of 0 marks the first finished frame, so the fanfare, the completed count and the
    // dialog come once.
    if (doneTimer == 0) {
      ended = true;
      HogMusic(-1, 700);
      if (mainSet) mainSet->SortByLayer();
      SamplePlay(sndFanfare, 0, -1);
      if (g_ProfileManager) g_ProfileManager->IncHogCompleted();
      OpenCompletion();
    }
    // Never exactly 0 again, even after a frame of no time.
    doneTimer += dt + 0.001;
  }

  LeaveOnceSlidOut();
  UpdateIdleHint(dt, level == 1 && !HintsOff(), "Hints\\ftd_hint_stuck.xml");

  if (mainSet) mainSet->SetRenderCallback(&CFtd::RenderCallback);

  if (slideInTimer >= 0) {
    // True only in the frame that crosses half a second, for example from 0.49 to 0.506, so the
    // slide starts once whatever the frame length. After 1.5 s the timer becomes -1 and this block
    // is off.
    if (slideInTimer < 0.5 && slideInTimer + dt >= 0.5 && mainSet) mainSet->StartShiftIn(-1);
    slideInTimer += dt;
    if (slideInTimer > 1.5) {
      slideInTimer = -1;
      if (!hint && level == 1 && !HintsOff()) OpenHint("Hints\\hog_find_the_difference.xml", 0);
    }
  }
}

// Sorts messages by sender. OK fades the completion dialog out, its hidden notice starts the way
// out, and the hidden notice of the main set finally tells the owner. A null sender is the hint
// reporting that it closed.
void CFtd::OnMessage(int id, CPicturesSet* sender) {
  if (sender && sender == completeSet.get()) {
    if (id == kCompleteOk) {
      completeSet->FadeOut(-1);
      HogMusic(-1, 700);
    } else if (id == MSG_SET_HIDDEN && !leaving) {
      StartLeaving();
    }
    return;
  }
  if (sender && sender == mainSet.get()) {
    if (id == kSkipButton && !ended) {
      StartLeaving();
      HogMusic(-1, 1500);
      ended = true;
      skipped = true;
    } else if (id == kHintButton && !ended) {
      UseHint();
    } else if (id == MSG_SET_HIDDEN) {
      // The owner deletes this game inside the call: nothing may follow it.
      if (owner) owner->OnMessage(MSG_FTD_DONE, nullptr);
    }
    return;
  }
  if (!sender && id == MSG_HINT_CLOSED) {
    // Until this reset the hint pointer makes OnClick refuse presses.
    hint.reset();
  }
}

void CFtd::RenderCallback() {
  if (g_Ftd) g_Ftd->hintButton.Render();
}

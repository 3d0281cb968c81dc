// The hidden-object game: its layout, the objects found by presses, their flight to the panel, the hint and the
// finish.
#include "game/hog/hog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "engine/quarn.h"
#include "framework/effects/beam_particle_system.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_sample.h"
#include "framework/effects/trail.h"
#include "game/hog/hog_hit_test.h"
#include "game/hog/hog_layout.h"
#include "game/hog/hog_sound.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"

// Lets the static render callback, which gets no argument, find the running game.
CHog* g_Hog = nullptr;

namespace {

// The first five bases lie 20 apart, so an object index must stay below 20: 110 + 20 would already
// be the first hidden picture, 130.
constexpr int kIconId = 110, kHiddenId = 130, kOpenId = 150, kLitIconId = 170, kBeamId = 190, kLandId = 230;

}  // namespace

CHog::CHog() = default;

CHog::~CHog() {
  // The sets go first: their elements show the pictures released below.
  mainSet.reset();
  if (g_ResourceManager) {
    for (int i = 0; i < pictureCount; ++i) {
      g_ResourceManager->ReleaseTexture(pictures[i].hidden);
      g_ResourceManager->ReleaseTexture(pictures[i].open);
      g_ResourceManager->ReleaseTexture(pictures[i].icon);
    }
  }
  // Leaves the pointer alone if another game has registered in the meantime.
  if (g_Hog == this) g_Hog = nullptr;
}

// Opens the main set first because LoadLayout fills it with elements. Levels outside 1..10 are
// moved to the nearer end, so 12 plays level 10.
void CHog::Start(CMessage* ownerIn, int levelIn) {
  OpenMainSet("dialogs\\hog.xml");
  owner = ownerIn;
  LoadLayout(std::clamp(levelIn, 1, 10));
  LoadSamples();
  // Despite the file name this sample plays when a found object lands in the bar, not at the
  // press.
  sndClick = HogSample("mouse_click.ogg");
  HogMusic(MUSIC_MINIGAME, 1500);
}

void CHog::LoadLayout(int levelIn) {
  firstUpdateDone = false;
  slideInTimer = idleTimer = doneTimer = 0;
  level = levelIn;

  // A missing or broken file, or one without this level, plays as a game
  // without objects (it ends at once) rather than one that cannot end.
  HogLayout layout;
  char* text = CResourceManager::LoadText("hog\\layouts.xml");
  const bool read = text && HogLayout::Parse(text, level, &layout);
  std::free(text);
  if (!read) quarn->System_Log("hog: no layout for level %d in hog\\layouts.xml", level);

  iconAlpha = layout.iconAlpha;
  pictureCount = 0;
  if (read) {
    background = LoadPicture("hog", level, layout.back);
    if (mainSet) mainSet->SetElementTexture(100, background);
  }
  for (const HogLayoutPicture& src : layout.pictures) {
    // Taken from the count of objects loaded so far, so an object that is left out leaves no gap
    // and the next one reuses its slot and ids.
    const int i = pictureCount;
    Picture& p = pictures[i];
    p.hidden = LoadPicture("hog", level, src.hidden);
    if (!p.hidden) {
      // Nothing to see and nothing to press: the object could never be
      // found and the game never end.
      quarn->System_Log("hog: picture %s of level %d is missing, the object is left out", src.hidden.c_str(), level);
      p = Picture{};
      continue;
    }
    p.open = LoadPicture("hog", level, src.open);
    p.icon = LoadPicture("hog", level, src.icon);
    p.x = src.x;
    p.y = src.y;
    p.xh = src.xh;
    p.yh = src.yh;
    p.hx = src.hx;
    p.hy = src.hy;
    if (mainSet) {
      mainSet->AddTexture(p.icon, kIconId + i, p.hx, p.hy, 0);
      // The icon starts pale at the layout's alpha; the lit icon that OpenPicture adds at the same
      // spot later covers it.
      mainSet->SetElementAlpha(kIconId + i, iconAlpha);
      mainSet->SetElementShift(kIconId + i, 0, 155, 0.5, 1.0);
      double w = 0, h = 0;
      TexGetSize(p.hidden, &w, &h);
      auto beam = std::make_unique<CBeamParticleSystem>();
      beam->Init(openBeam);
      // Centres the beam on the hidden picture: xh 200 with a width of 60 puts it at x 230.
      mainSet->AddPsb(std::move(beam), kBeamId + i, p.xh + w / 2, p.yh + h / 2, 0);
      mainSet->AddTexture(p.hidden, kHiddenId + i, p.xh, p.yh, 0);
    }
    ++pictureCount;
  }
  // Slots past the loaded objects become kUnused, which Update skips.
  for (int i = 0; i < kSlots; ++i) states[i] = PictureState{i < pictureCount ? kHidden : kUnused, 0, nullptr};

  SetUpHintButton(0, &CHog::RenderCallback);
  g_Hog = this;
}

void CHog::OnClick(double x, double y) {
  // Once everything is found, or the game is on its way out, a find would
  // count the game a second time (or count a skipped one).
  if (leaving || completionCounted) return;
  // Presses inside this rectangle end here, so they neither find an object lying under it nor
  // sound as a miss.
  if (808 < x && x < 1024 && 27 < y && y < 68) return;  // the hint bar
  // A hint of kind 1 lets presses through to the search, because the player has to press an object
  // while it shows; other kinds block them.
  if (hint && hint->kind != 1) return;
  bool anyToFind = false, anyHit = false;
  for (int i = 0; i < pictureCount; ++i) {
    if (states[i].state != kHidden) continue;
    anyToFind = true;
    Picture& p = pictures[i];
    double w = 0, h = 0;
    TexGetSize(p.hidden, &w, &h);
    // A cheap box test with a margin of 5 comes before the texture is locked. With xh 100 and a
    // width of 40, x from 95 to 145 goes on to the pixel test.
    if (!(p.xh - 5 <= x && x <= p.xh + w + 5 && p.yh - 5 <= y && y <= p.yh + h + 5)) continue;
    const HTEXTURE tex = p.hidden->tex;
    const std::uint32_t* pixels = quarn->Texture_Lock(tex, true, 0, 0, 0, 0);
    // If the pixels cannot be locked the press is dropped, without a find or a miss sound.
    if (!pixels) return;
    const HogPixels pic{pixels, quarn->Texture_GetWidth(tex, false), quarn->Texture_GetHeight(tex, false), w, h};
    if (HogSampleHit(pic, x, y, p.xh, p.yh, anyHit)) {
      if (level == 1 && hint) {
        // The tutorial asks for the third object and nothing else counts.
        if (i != 2 || hint->kind != 1) {
          // This exit leaves before the unlock at the end of the loop body, so it needs its own.
          // The press is refused silently.
          quarn->Texture_Unlock(tex);
          return;
        }
        // The hint object lives on until OnMessage resets it, and until then the other objects
        // stay refused.
        hint->FadeOut();
      }
      // Restarts the wait for the stuck hint; a timer of -1 means off and must stay so.
      if (idleTimer > 0) idleTimer = 0;
      states[i].state = kOpening;
      OpenPicture(i);
      states[i].flight = std::make_unique<CTrail>();
      // The path leads from the open picture's place to the icon's place in the bar. It is made
      // now but does not move before kFlying, and while it exists the game cannot count as
      // finished.
      states[i].flight->InitThrow(p.x, p.y, p.hx, p.hy);
      if (mainSet) mainSet->FireElement(kBeamId + i);
      anyHit = true;
    }
    // The loop goes on after a hit and hands anyHit to the pixel test of the objects that follow.
    quarn->Texture_Unlock(tex);
  }
  if (anyToFind && !anyHit) PlayMiss();
}

// Adds the open picture and the lit icon, both transparent at first. The open picture fades in at
// once, while the lit icon waits for the end of the flight in UpdatePicture. These elements exist
// only from the find on.
void CHog::OpenPicture(int i) {
  const Picture& p = pictures[i];
  if (mainSet) {
    mainSet->AddTexture(p.open, kOpenId + i, p.x, p.y, 0);
    mainSet->SetElementAlpha(kOpenId + i, 0);
    mainSet->FadeInElement(kOpenId + i, 0.3);
    mainSet->AddTexture(p.icon, kLitIconId + i, p.hx, p.hy, 0);
    mainSet->SetElementAlpha(kLitIconId + i, 0);
  }
  states[i].state = kOpening;
  SamplePlay(sndOpen, 0, -1);
}

// Draws k among the n hidden objects and walks to the k-th. With 0, 2 and 5 hidden and k at 2,
// slots 0 and 2 lower k to 0 and 5 is the target. With nothing hidden target stays -1 and the call
// does nothing.
void CHog::UseHint() {
  int n = 0;
  for (int i = 0; i < pictureCount; ++i) n += states[i].state == kHidden;
  int k = quarn->Random_Int(0, n - 1);
  int target = -1;
  for (int i = 0; i < pictureCount && target < 0; ++i)
    if (states[i].state == kHidden && k-- == 0) target = i;
  if (target < 0) return;
  PointHintAt(pictures[target].hidden, pictures[target].xh, pictures[target].yh);
}

// Moves one object a frame further through opening, hiding, swelling and flying. The flight is
// handled before the switch, so it first moves in the frame after the state becomes kFlying.
void CHog::UpdatePicture(int i, double dt) {
  PictureState& s = states[i];
  if (s.flight && s.state >= kFlying) {
    CTrail& f = *s.flight;
    f.UpdateConstant(dt);
    // A path of no length counts as complete, which avoids a division by zero.
    const double t = f.length > 0 ? f.position / f.length : 1.0;
    if (mainSet) {
      mainSet->SetElementPos(kOpenId + i, f.x, f.y);
      mainSet->SetElementValue(kOpenId + i, 2 * std::numbers::pi * t);  // one turn on the way
      if (t > 0.7) {
        // The last 30 percent of the way cross-fades the flying picture into the lit icon: at t
        // 0.7 a is 1, at 0.85 both stand at 0.5, and at 1 only the icon is left.
        const double a = std::clamp((1 - t) / 0.3, 0.0, 1.0);
        mainSet->SetElementAlpha(kOpenId + i, a);
        mainSet->SetElementAlpha(kLitIconId + i, 1 - a);
        mainSet->SetElementShift(kLitIconId + i, 0, 155, 0.5, 1.0);
      }
    }
    if (f.finished) {
      // The state stays kFlying after landing; dropping the flight is what marks the object as
      // finished for Update.
      s.flight.reset();
      if (mainSet) mainSet->FireElement(kLandId + i);
      SamplePlay(sndClick, 0, -1);
    }
  }
  switch (s.state) {
    case kHidden:
      s.timer = 0;
      break;
    case kOpening:
      // At double speed the limit of 0.01 is passed after 5 ms, so this state usually lasts a
      // single frame.
      s.timer += 2 * dt;
      if (s.timer > 0.01) {
        s.state = kHiding;
        s.timer = 0;
        if (mainSet) mainSet->FadeOutElement(kHiddenId + i, 0.5);
      }
      break;
    case kHiding:
      s.timer += dt;
      if (s.timer > 0.01) {
        s.state = kSwelling;
        s.timer = 0;
      }
      break;
    case kSwelling: {
      s.timer += dt;
      double scale = 1;
      if (s.timer <= 0.5) {
        // One smooth swell in half a second: the sine is -1 at 0 s, 1 at 0.25 s and -1 at 0.5 s,
        // so the scale runs from 1 to 1.3 and back to 1.
        scale = 1 + 0.3 * (std::sin(4 * std::numbers::pi * s.timer - std::numbers::pi / 2) + 1) / 2;
        quarn->System_Log("s %lf:%lf", s.timer, scale);
      } else {
        // The scale is still 1 here, so the object sets off at its plain size.
        s.state = kFlying;
        s.timer = 0;
      }
      if (mainSet) {
        mainSet->SetElementScaleFromCentre(kOpenId + i, true);
        mainSet->SetElementScale(kOpenId + i, scale);
      }
      break;
    }
    default:
      break;
  }
}

void CHog::Update(float dtf) {
  const double dt = dtf;
  hintButton.UpdateCharge(mainSet.get(), dt, 805, 48, sndCanUseHint);
  hintButton.UpdateFlight(mainSet.get(), dt, sndTrailFinish);

  bool allFound = true;
  for (int i = 0; i < pictureCount; ++i) {
    if (states[i].state == kUnused) continue;
    UpdatePicture(i, dt);
    // Objects up to kSwelling hold up the finish, and so does a flying one until its flight is
    // dropped. With no objects allFound stays true.
    if ((states[i].state >= kHidden && states[i].state <= kSwelling) || states[i].flight) allFound = false;
  }

  if (mainSet) {
    char coins[16];
    std::snprintf(coins, sizeof coins, "%d", g_ProfileManager ? g_ProfileManager->GetCoins() : 0);
    mainSet->SetElementText(38, coins);
  }

  if (allFound) {
    // The fanfare, the sparkles and the completed count belong to the first finished frame; the
    // flag also makes OnClick refuse further presses.
    if (!completionCounted) {
      completionCounted = true;
      HogMusic(-1, 700);
      SamplePlay(sndFanfare, 0, -1);
      if (mainSet) {
        mainSet->FireElement(35);
        mainSet->FireElement(36);
        mainSet->FireElement(37);
      }
      if (g_ProfileManager) g_ProfileManager->IncHogCompleted();
    }
    // The timer is tested before it grows, so the dialog opens in the first frame that starts with
    // more than half a second on it. An existing dialog or a game already leaving keeps it shut.
    if (doneTimer > 0.5 && !completeSet && !leaving) OpenCompletion();
    doneTimer += dt;
  }

  LeaveOnceSlidOut();

  if (!firstUpdateDone) {
    firstUpdateDone = true;
    // Kind 1 is the hint that OnClick lets presses pass, and on this level it accepts only the
    // third object.
    if (level == 1) OpenHint("Hints\\hog_click_to_item.xml", 1);
  }

  UpdateIdleHint(dt, level == 1, "Hints\\hog_hint_stuck.xml");

  if (mainSet) mainSet->SetRenderCallback(&CHog::RenderCallback);

  // Holds only in the frame that crosses 0.5 s, say from 0.495 to 0.511. The timer runs on
  // afterwards, but the slide does not start again.
  if (slideInTimer < 0.5 && slideInTimer + dt >= 0.5 && mainSet) mainSet->StartShiftIn(-1);
  slideInTimer += dt;
}

// Sorts messages by sender. The completion dialog fades out on OK and, once hidden, starts the way
// out; the main set reports skip, hint and its own hiding, which ends the game.
void CHog::OnMessage(int id, CPicturesSet* sender) {
  if (sender && sender == completeSet.get()) {
    if (id == kCompleteOk) {
      completeSet->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN && !leaving) {
      StartLeaving();
    }
    return;
  }
  if (sender && sender == mainSet.get()) {
    if (id == kSkipButton) {
      StartLeaving();
      // The owner can read this flag when it gets MSG_HOG_DONE, to tell a skip from a completed
      // game.
      skipped = true;
      HogMusic(-1, 1500);
    } else if (id == kHintButton) {
      UseHint();
    } else if (id == MSG_SET_HIDDEN) {
      // The owner deletes this game inside the call: nothing may follow it.
      if (owner) owner->OnMessage(MSG_HOG_DONE, nullptr);
    }
    return;
  }
  if (!sender && (id == MSG_HINT_CLOSED || id == MSG_HINT_CLOSED + 1)) {
    // Either closing id frees the hint, and with it the limits that OnClick puts on presses.
    hint.reset();
  }
}

void CHog::RenderCallback() {
  if (g_Hog) g_Hog->hintButton.Render();
}

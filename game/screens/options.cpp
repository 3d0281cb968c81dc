// The options dialog: volumes, full screen, drawn pointer, play mode and hints, kept or cancelled.
#include "game/screens/options.h"

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/app/globals.h"
#include "game/profiles/profile_manager.h"
#include "game/app/settings.h"
#include "gui/pictures/pictures_set.h"

// Holds the player's changes back until OK, except the volumes, which act on the sound manager at
// once. Show records the state at opening and fills the elements from the settings and the
// profile. The picture sets then report element ids to OnMessage, which hands the dialog's to
// OnDialog. OK and Cancel both only start a fade; the set is freed and the owner told when
// MSG_SET_HIDDEN comes back.
COptions::COptions() = default;

// Frees the dialog before the notice; plain member destruction would run the other way round. The
// owner and the preview sample are borrowed pointers and stay untouched.
COptions::~COptions() {
  dialog.reset();
  notice.reset();
}

bool COptions::Show(CMessage* ownerIn, int /*unused*/) {
  owner = ownerIn;
  dialog = CPicturesSet::Open(this, kZ, "dialogs\\options.xml", -1);
  if (!dialog) return false;

  fullscreenAtOpen = CSettings::IsFullscreenActive();
  customCursorAtOpen = g_Settings && g_Settings->CustomCursor;
  dialog->SetElementChecked(kFullScreen, fullscreenAtOpen);
  dialog->SetElementChecked(kCustomCursor, customCursorAtOpen);

  const int soundVol = g_Settings ? g_Settings->SoundVol : 100;
  const int musicVol = g_Settings ? g_Settings->MusicVol : 100;
  // Settings count volumes from 0 to 100 and sliders from 0 to 1, so 70 becomes 0.7. SliderVolumes
  // is the way back.
  dialog->SetElementValue(kSoundSlider, soundVol / 100.0);
  dialog->SetElementValue(kMusicSlider, musicVol / 100.0);

  previewSound = g_SoundManager ? g_SoundManager->GetSample("volume_adjust.ogg") : nullptr;

  // Moves limit wins when a profile somehow has both modes on.
  modeAtOpen = kModeRelaxed;
  if (g_ProfileManager) {
    if (g_ProfileManager->IsTimedMode()) modeAtOpen = kModeTimeLimit;
    if (g_ProfileManager->IsMovesLimitMode()) modeAtOpen = kModeMovesLimit;
  }
  selectedMode = modeAtOpen;
  ShowSelectedMode();
  dialog->SetElementChecked(kHints, !(g_ProfileManager && g_ProfileManager->AreHintsOff()));
  return true;
}

// Adds 0.5 before the cast so that it rounds instead of cutting off: a slider at 0.29 gives
// 28.999... after the multiplication, which would otherwise become 28 rather than 29.
void COptions::SliderVolumes(int* sound, int* music) const {
  *sound = static_cast<int>(dialog->GetElementValue(kSoundSlider) * 100 + 0.5);
  *music = static_cast<int>(dialog->GetElementValue(kMusicSlider) * 100 + 0.5);
}

void COptions::PlayPreview(int sound) {
  // A preview that is still playing is left to finish, so a stream of slider messages does not
  // restart it each time.
  if (!previewSound || previewSound->IsPlaying() || !g_SoundManager) return;
  IAudioDevice* device = g_SoundManager->Device();
  if (!device) return;
  // The slider's own level: neither the settings (not yet changed) nor the
  // sample's factor from the volume table.
  int musicAttenuation = 0, soundAttenuation = 0;
  // The music percentage is a dummy 0, since its result is not used.
  VolumePercentToAttenuation(0, sound, &musicAttenuation, &soundAttenuation);
  g_SoundManager->SetBufferVolume(previewSound->buffer, soundAttenuation);
  device->SetPosition(previewSound->buffer, 0);
  device->Play(previewSound->buffer, false);
}

// Makes the three boxes act as a radio group. OnDialog calls it after each message it handles, so
// selectedMode decides what is checked, whatever the click did to the boxes.
void COptions::ShowSelectedMode() {
  dialog->SetElementChecked(kMovesLimit, false);
  dialog->SetElementChecked(kTimeLimit, false);
  dialog->SetElementChecked(kRelaxed, false);
  // Indexed by Mode, so the order must follow that enum's values 0, 1, 2.
  static const int kBoxOfMode[3] = {kRelaxed, kTimeLimit, kMovesLimit};
  if (selectedMode >= 0 && selectedMode < 3) dialog->SetElementChecked(kBoxOfMode[selectedMode], true);
}

// Writes both flags, so that at most one is on; relaxed is simply both off.
void COptions::ApplyMode() {
  if (!g_ProfileManager) return;
  g_ProfileManager->SetTimedMode(selectedMode == kModeTimeLimit);
  g_ProfileManager->SetMovesLimitMode(selectedMode == kModeMovesLimit);
  modesChanged = true;
  g_ProfileManager->Save();
}

void COptions::OnDialog(int id) {
  int sound = 0, music = 0;
  switch (id) {
    case kSoundSlider:
      SliderVolumes(&sound, &music);
      // Goes to the sound manager only. g_Settings keeps the old volumes until OK, which is what
      // lets Cancel bring them back.
      if (g_SoundManager) g_SoundManager->SetMusicVolume(music, sound);
      PlayPreview(sound);
      break;
    case kMusicSlider:
      SliderVolumes(&sound, &music);
      if (g_SoundManager) g_SoundManager->SetMusicVolume(music, sound);
      break;
    case kFullScreen:
      if (!CanWorkInWindowedMode) {
        // Undoes the click, so that OK later finds no difference from fullscreenAtOpen and
        // requests no mode change.
        dialog->SetElementChecked(kFullScreen, fullscreenAtOpen);
        if (!notice) notice = CPicturesSet::Open(this, kZ, "dialogs\\no_windowed_mode.xml", -1);
      }
      break;
    case kCancel:
      if (g_SoundManager) g_SoundManager->ApplySettingsVolumes();
      dialog->FadeOut(-1);
      break;
    case kOk: {
      const bool fullscreen = dialog->GetElementChecked(kFullScreen);
      if (g_Settings) {
        if (fullscreen != fullscreenAtOpen) g_Settings->SetVideoMode(1024, 768, fullscreen, true);
        SliderVolumes(&sound, &music);
        g_Settings->SetVolumes(sound, music);
        g_Settings->SetCustomCursor(dialog->GetElementChecked(kCustomCursor));
        g_Settings->Save();
      }
      if (g_ProfileManager) g_ProfileManager->SetHintsEnabled(dialog->GetElementChecked(kHints));
      // Compares with the mode at opening, not with the last click: relaxed, time limit, then
      // relaxed again leaves modesChanged false and saves no profile.
      if (selectedMode != modeAtOpen) ApplyMode();
      dialog->FadeOut(-1);
      break;
    }
    case kMovesLimit: selectedMode = kModeMovesLimit; break;
    case kTimeLimit: selectedMode = kModeTimeLimit; break;
    case kRelaxed: selectedMode = kModeRelaxed; break;
    default: break;
  }
  ShowSelectedMode();
}

void COptions::OnMessage(int id, CPicturesSet* sender) {
  if (sender && sender == dialog.get()) {
    if (id == MSG_SET_HIDDEN) {
      dialog.reset();
      if (owner) owner->OnMessage(MSG_OPTIONS_CLOSED, nullptr);  // the owner may delete us here
      return;
    }
    OnDialog(id);
  } else if (sender && sender == notice.get()) {
    if (id == kNoticeOk) {
      notice->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      notice.reset();
    }
  }
}

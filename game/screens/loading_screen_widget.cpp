// The loading screen's widget: the assets loaded a few a frame under the progress picture, then on to the game.
#include "game/screens/loading_screen_widget.h"

#include <algorithm>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "game/app/settings.h"
#include "gui/pictures/pictures_set.h"
#include "gui/widgets/widget_wnd.h"

CLoadingScreenWidget::CLoadingScreenWidget() = default;
CLoadingScreenWidget::~CLoadingScreenWidget() = default;

bool CLoadingScreenWidget::Init() {
  if (g_ResourceManager) g_ResourceManager->LoadFonts();
  if (g_SoundManager) {
    g_SoundManager->ApplySettingsVolumes();
    g_SoundManager->SetMusic(MUSIC_MENU, 1500);
  }

  id = kId;
  z = 1000;
  x = 0;
  y = 0;
  w = g_Settings ? g_Settings->VideoModeW : 1024;
  h = g_Settings ? g_Settings->VideoModeH : 768;
  progress = 0;
  finished = false;
  clickCountdown = 0;

  dialog = CPicturesSet::Open(nullptr, 0, "graph\\loading\\loading.xml", -1);
  if (dialog) dialog->SetElementCrop(kBar, 0, 0, 0, 1);

  list.Load("reslist.xml");
  totalWeight = list.TotalWeight();
  doneWeight = 0;
  return true;
}

void CLoadingScreenWidget::Update(float dt, bool) {
  if (finished) {
    if (clickCountdown > 0) {
      clickCountdown -= dt;
      if (clickCountdown <= 0) {
        clickCountdown = 0;
        if (owner) owner->Notify(kId, 1);
      }
    }
    return;
  }

  if (list.AtEnd()) {
    progress = 1;
    Finish();
  } else {
    bool counts = false;
    const int weight = list.ProcessNext(&counts);
    if (counts) {
      doneWeight += weight;
      // A list whose total is not positive has nothing to measure against:
      // the bar is full rather than a division by zero.
      progress = totalWeight > 0 ? std::clamp(static_cast<double>(doneWeight) / totalWeight, 0.0, 1.0) : 1.0;
    }
    if (list.AtEnd()) quarn->System_SetStateBool(QUARN_RUNWHILEINACTIVE, false);
  }
  // The bar fills from the left.
  if (dialog) dialog->SetElementCrop(kBar, 0, progress, 0, 1);
}

void CLoadingScreenWidget::Finish() {
  finished = true;
  if (g_SoundManager) g_SoundManager->ApplySettingsVolumes();
  if (!dialog) {
    // Without its picture there is no prompt to ask for the click that
    // leads on: the game goes on by itself once everything is loaded.
    clickCountdown = 0.1;
    return;
  }
  dialog->FadeOutElement(kBarFrame, 0.5);
  dialog->FadeOutElement(kBar, 0.5);
  dialog->StartElementBlink(kPrompt, 1, 0, 1);
}

void CLoadingScreenWidget::OnMouseDown(double, double) {
  // A second click restarts the countdown.
  if (finished) clickCountdown = 0.1;
}

/*
 * Shows the stored sound and vibration choices as on/off image pairs and flips them on a click.
 * The preferences are the single source: a click writes the inverted value, then Refresh reads
 * both back and redraws, so the panel holds no copy of its own.
 */
#include "ui/MenuSettings.h"

#include "engine/GameObject.h"
#include "frame/GlobalVariables.h"
#include "monetisation/PendrelSdkIntegration.h"
#include "persistence/PrefUtility.h"

namespace lumora {

void MenuSettings::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuSettings::Refresh() {
  const bool sound = PrefUtility::GetSoundState();
  const bool vibration = PrefUtility::GetVibrationState();
  if (imgSoundOn) imgSoundOn->SetActive(sound);
  if (imgSoundOff) imgSoundOff->SetActive(!sound);
  if (imgVibrationOn) imgVibrationOn->SetActive(vibration);
  if (imgVibrationOff) imgVibrationOff->SetActive(!vibration);
  // Runs on each redraw, so both click handlers must store their value before calling Refresh.
  GlobalVariables::RefreshSettingsVar();
}

void MenuSettings::OnClick_ChangeSoundState() {
  PrefUtility::SetSoundState(!PrefUtility::GetSoundState());
  Refresh();
}

void MenuSettings::OnClick_ChangeVibrationState() {
  PrefUtility::SetVibrationState(!PrefUtility::GetVibrationState());
  Refresh();
}

void MenuSettings::OnClick_Privacy() {
  if (PendrelSdkIntegration::Instance) PendrelSdkIntegration::Instance->ShowPrivacy();
}

void MenuSettings::OnClick_Exit() {
  if (Panel) Panel->SetActive(false);
}

}  // namespace lumora

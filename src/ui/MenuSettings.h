#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;

// The settings panel: sound, vibration and the privacy view.
class MenuSettings final : public Component {
 public:
  static inline MenuSettings* Instance = nullptr;

  MenuSettings() { Instance = this; }
  void OnDestroy() override;

  void Initialize() { Refresh(); }
  void OnClick_ChangeSoundState();
  void OnClick_ChangeVibrationState();
  void OnClick_Privacy();
  void OnClick_Exit();
  void Refresh();

  GameObject* imgSoundOff = nullptr;
  GameObject* imgSoundOn = nullptr;
  GameObject* imgVibrationOff = nullptr;
  GameObject* imgVibrationOn = nullptr;
  // The panel the exit button closes.
  GameObject* Panel = nullptr;
};

}  // namespace lumora

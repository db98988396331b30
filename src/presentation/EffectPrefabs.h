#pragma once

#include <string>

#include "engine/Prefab.h"

namespace lumora {

// Default templates of the effects, as a designer would lay them out; the scene content owns the
// Prefab values and hands their addresses to FactoryEffect and ObjectFlow.
Prefab WorldTextPrefab();                   // FX_Text with a Text label
Prefab RopePopPrefab();                     // FXRopeFinishPop with two particle children
Prefab UITextPrefab();                      // UIFX_Text: RectTransform + Text
Prefab UIRopeUsedTextPrefab();              // FX_UIRopeUsedText: RectTransform + Text
Prefab ConfettiPrefab();                    // a particle burst that removes itself when played through
Prefab UpgradePrefab();                     // FX_Upgrade with a Rotator carrying two Targets
Prefab FlowIconPrefab(std::string sprite);  // one flying icon of an ObjectFlow

}  // namespace lumora

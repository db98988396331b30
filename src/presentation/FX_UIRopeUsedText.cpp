#include "presentation/FX_UIRopeUsedText.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/EffectMotion.h"

namespace lumora {

void FX_UIRopeUsedText::Initialize(std::string_view text) {
  mTransfrom = &transform();
  if (Txt) {
    Txt->text = text;
  } else {
    Log::Error("FX_UIRopeUsedText: no label on " + gameObject().name());
  }
  StartTime = static_cast<float>(Time::realtimeSinceStartup());
  scene().Destroy(gameObject(), kLifetime);
}

void FX_UIRopeUsedText::Update() {
  // It only rises, turns and fades: the scene calls this only while something draws.
  if (!mTransfrom) return;
  const float t = Time::deltaTime();
  TranslateLocal(*mTransfrom, Vec3(0.0f, -kSinkSpeed * t, 0.0f));
  FadeLabel(Txt, kFadeSpeed * t);
}

}  // namespace lumora

#include "presentation/FX_Text.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/EffectMotion.h"

namespace lumora {

void FX_Text::Initialize(std::string_view text) {
  mTransfrom = &transform();
  if (Txt) {
    Txt->text = text;
  } else {
    Log::Error("FX_Text: no label on " + gameObject().name());
  }
  StartTime = static_cast<float>(Time::realtimeSinceStartup());
  scene().Destroy(gameObject(), kLifetime);
}

void FX_Text::Update() {
  if (!mTransfrom) return;
  if (Time::realtimeSinceStartup() - StartTime <= kHoldSeconds) return;
  const float t = Time::deltaTime();
  TranslateSelf(*mTransfrom, Vec3(0.0f, kRiseSpeed * t, 0.0f));
  FadeLabel(Txt, kFadeSpeed * t);
}

}  // namespace lumora

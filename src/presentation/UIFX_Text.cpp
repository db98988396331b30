#include "presentation/UIFX_Text.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/EffectMotion.h"

namespace lumora {

void UIFX_Text::Initialize(std::string_view text) {
  mTransfrom = &transform();
  if (Txt) {
    Txt->text = text;
  } else {
    Log::Error("UIFX_Text: no label on " + gameObject().name());
  }
  StartTime = static_cast<float>(Time::realtimeSinceStartup());
  scene().Destroy(gameObject(), kLifetime);
}

void UIFX_Text::Update() {
  // It only rises, turns and fades: the scene calls this only while something draws.
  if (!mTransfrom) return;
  const float t = Time::deltaTime();
  TranslateLocal(*mTransfrom, Vec3(0.0f, kRiseSpeed * t, 0.0f));
  if (Time::realtimeSinceStartup() - StartTime > kHoldSeconds) FadeLabel(Txt, kFadeSpeed * t);
}

}  // namespace lumora

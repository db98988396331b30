#include "presentation/FX_Text.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/services/Services.h"
#include "presentation/EffectMotion.h"
#include "presentation/FactoryEffect.h"

namespace lumora {

void FX_Text::Initialize(std::string_view text) {
  mTransfrom = &transform();
  if (Txt) {
    // A reused text starts from the colour its template gave it, not the faded one it ended with.
    if (restColorKept_) Txt->color = restColor_;
    restColor_ = Txt->color;
    restColorKept_ = true;
    Txt->text = text;
  } else {
    Log::Error("FX_Text: no label on " + gameObject().name());
  }
  StartTime = static_cast<float>(Time::realtimeSinceStartup());
  if (!Pool) {
    scene().Destroy(gameObject(), kLifetime);
    return;
  }
  endTime_ = Time::time() + kLifetime;
}

void FX_Text::Update() {
  if (Pool && endTime_ >= 0.0 && Time::time() >= endTime_) {
    endTime_ = -1.0;
    // The factory that made it may be gone (a scene change); then the text goes as it used to.
    if (Pool == FactoryEffect::Instance) {
      Pool->ReturnText(*this);
    } else {
      Pool = nullptr;
      scene().Destroy(gameObject());
    }
    return;
  }
  // It only rises, turns and fades: nothing to do when nobody draws it.
  if (!mTransfrom || !Services::Drawn()) return;
  if (Time::realtimeSinceStartup() - StartTime <= kHoldSeconds) return;
  const float t = Time::deltaTime();
  TranslateSelf(*mTransfrom, Vec3(0.0f, kRiseSpeed * t, 0.0f));
  FadeLabel(Txt, kFadeSpeed * t);
}

}  // namespace lumora

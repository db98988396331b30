/*
 * Turns templates into live effect objects and decides how some of them end. The public calls
 * funnel through Spawn, which logs a missing template and yields nullptr, then most look up the
 * component that drives the effect and hand it its text or colours. World texts are recycled: Text
 * first takes one from the idle list that ReturnText fills, and instantiates only when that list
 * is empty. UI effects pass through SpawnUI, which needs a parent.
 */
#include "presentation/FactoryEffect.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "presentation/FXRopeFinishPop.h"
#include "presentation/FX_Text.h"
#include "presentation/FX_UIRopeUsedText.h"
#include "presentation/UIFX_Text.h"

namespace lumora {
namespace {

void ReportMissing(std::string_view what, std::string_view where) {
  Log::Error("FactoryEffect: " + std::string(what) + " missing on " + std::string(where));
}

}  // namespace

void FactoryEffect::OnCreate() {
  Instance = this;
  // Texts overlap by a payment or two; the idle list warms up to that without a heap trip mid-play.
  idleTexts_.reserve(kReservedTexts);
  gameObject().ReserveChildren(kReservedTexts);
}

void FactoryEffect::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The idle texts are children of this object and go with it.
  idleTexts_.clear();
}

// The idle list holds plain pointers, so an object already on its way out must not enter it, or a
// later Text would be handed a dead one. The same branch covers a factory that is itself going
// away and can no longer adopt children.
void FactoryEffect::ReturnText(FX_Text& text) {
  GameObject& object = text.gameObject();
  if (object.IsBeingDestroyed() || gameObject().IsBeingDestroyed()) {
    scene().Destroy(object);
    return;
  }
  object.SetActive(false);
  object.SetParent(&gameObject());
  idleTexts_.push_back(&text);
}

// Takes the text returned last. The parent changes before the world position is set, so the new
// parent cannot shift the result, and activation comes last, so the text wakes up already in
// place. Scale is not reset here.
GameObject* FactoryEffect::ReuseText(const Vec3& pos, GameObject* parent) {
  if (idleTexts_.empty()) return nullptr;
  GameObject& fx = idleTexts_.back()->gameObject();
  idleTexts_.pop_back();
  fx.SetParent(parent);
  fx.transform().setPosition(pos);
  fx.transform().setRotation(QuatIdentity());
  fx.SetActive(true);
  return &fx;
}

// The field name serves only the log line.
GameObject* FactoryEffect::Spawn(const Prefab* prefab, std::string_view field, const Vec3& position,
                                 GameObject* parent) {
  if (!prefab) {
    ReportMissing(field, "the factory");
    return nullptr;
  }
  return &scene().Instantiate(*prefab, position, QuatIdentity(), parent);
}

GameObject* FactoryEffect::Confetti(const Vec3& position) {
  return Spawn(prfConfetti, "prfConfetti", position, nullptr);
}

GameObject* FactoryEffect::Upgrade(const Vec3& position) {
  GameObject* fx = Spawn(PrfUpgrade, "PrfUpgrade", position, nullptr);
  if (fx) scene().Destroy(*fx, kEffectLifetime);
  return fx;
}

// A reused text and a new one take the same path from here on, so Initialize must set up
// everything that differs between two showings.
GameObject* FactoryEffect::Text(const Vec3& pos, std::string_view text, GameObject* parent) {
  GameObject* fx = ReuseText(pos, parent);
  if (!fx) fx = Spawn(prfText, "prfText", pos, parent);
  if (!fx) return nullptr;
  if (auto* label = fx->GetComponentInChildren<FX_Text>(true)) {
    // Set before Initialize, so the label knows which factory it belongs to from the start.
    label->Pool = this;
    label->Initialize(text);
  } else {
    ReportMissing("FX_Text", fx->name());
    // Without a label nothing would send the object back to the idle list, so it gets a timed end
    // instead.
    scene().Destroy(*fx, kEffectLifetime);
  }
  return fx;
}

GameObject* FactoryEffect::Pop(const Prefab* prefab, std::string_view field, const Vec3& position,
                               const Gradient& gradient, float scale) {
  GameObject* fx = Spawn(prefab, field, position, nullptr);
  if (!fx) return nullptr;
  fx->transform().setLocalScale(Vec3(scale));
  if (auto* pop = fx->GetComponentInChildren<FXRopeFinishPop>(true)) {
    // Counts up before use, so the first pop has seed 1 and the second seed 2. The seed goes in
    // before Initialize.
    pop->SetSeed(++popCount_);
    pop->Initialize(gradient);
  } else {
    ReportMissing("FXRopeFinishPop", fx->name());
  }
  scene().Destroy(*fx, kEffectLifetime);
  return fx;
}

GameObject* FactoryEffect::Merge(const Vec3& position, const Gradient& gradient, float scale) {
  return Pop(PrfMerge, "PrfMerge", position, gradient, scale);
}

GameObject* FactoryEffect::Knit(const Vec3& position, const Gradient& gradient, float scale) {
  return Pop(PrfKnitting, "PrfKnitting", position, gradient, scale);
}

GameObject* FactoryEffect::SpawnUI(const Prefab* prefab, std::string_view field, GameObject* parent,
                                   const Vec3& localPos) {
  if (!parent) {
    Log::Error("FactoryEffect: a UI text needs a parent on the canvas");
    return nullptr;
  }
  // Spawns at the parent's own position first; the local offset is applied once the parent link
  // exists.
  GameObject* fx = Spawn(prefab, field, parent->transform().position(), parent);
  if (fx) fx->transform().setLocalPosition(localPos);
  return fx;
}

GameObject* FactoryEffect::UIText(GameObject* parent, const Vec3& localPos, std::string_view text) {
  GameObject* fx = SpawnUI(PrfUIText, "PrfUIText", parent, localPos);
  if (!fx) return nullptr;
  if (auto* label = fx->GetComponentInChildren<UIFX_Text>(true)) {
    label->Initialize(text);
  } else {
    ReportMissing("UIFX_Text", fx->name());
    // Only the object without a label gets a timed end here.
    scene().Destroy(*fx, kEffectLifetime);
  }
  return fx;
}

GameObject* FactoryEffect::UIRopeUsedText(GameObject* parent, const Vec3& localPos, std::string_view text) {
  GameObject* fx = SpawnUI(PrfUIRopeUsedText, "PrfUIRopeUsedText", parent, localPos);
  if (!fx) return nullptr;
  if (auto* label = fx->GetComponentInChildren<FX_UIRopeUsedText>(true)) {
    label->Initialize(text);
  } else {
    ReportMissing("FX_UIRopeUsedText", fx->name());
    scene().Destroy(*fx, kEffectLifetime);
  }
  return fx;
}

}  // namespace lumora

/*
 * Builds the templates of the effects: each public function returns a Prefab made of a name and a
 * callable that fills in the root object it is given. The callable adds the components and then
 * points the effect's fields at the labels, particles or transforms it has just created, so these
 * pointers refer to parts of the same instance. Two helpers cover the repeated setup of UI labels
 * and particle children.
 */
#include "presentation/EffectPrefabs.h"

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "presentation/FXRopeFinishPop.h"
#include "presentation/FX_Text.h"
#include "presentation/FX_UIRopeUsedText.h"
#include "presentation/FX_Upgrade.h"
#include "presentation/ParticleAutoDestroy.h"
#include "presentation/UIFX_Text.h"

namespace lumora {
namespace {

// The returned reference lets the caller wire the label into the Txt field of its effect.
Text& AddUILabel(GameObject& root, Vec2 size, float fontSize) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  auto& label = root.AddComponent<Text>();
  label.fontSize = fontSize;
  return label;
}

// Each effect sits on a child of its own, so one root can carry several with different counts and
// durations.
ParticleEffect& AddParticles(GameObject& parent, const char* name, int count, float duration) {
  auto& particle = parent.CreateChild(name).AddComponent<ParticleEffect>();
  particle.particleCount = count;
  particle.duration = duration;
  return particle;
}

}  // namespace

Prefab WorldTextPrefab() {
  return {"FX_Text", [](GameObject& root) {
            auto& label = root.AddComponent<Text>();
            label.fontSize = 0.35f;  // world units
            auto& fx = root.AddComponent<FX_Text>();
            fx.Txt = &label;
          }};
}

Prefab RopePopPrefab() {
  return {"FX_RopeFinishPop", [](GameObject& root) {
            auto& pop = root.AddComponent<FXRopeFinishPop>();
            pop.MParticle = &AddParticles(root, "Burst", 24, 0.6f);
            // The sparks are half as many as the burst, 12 against 24, but their duration is 0.3 s
            // longer.
            pop.MParticle2 = &AddParticles(root, "Sparks", 12, 0.9f);
          }};
}

Prefab UITextPrefab() {
  return {"UIFX_Text", [](GameObject& root) {
            auto& label = AddUILabel(root, {900.0f, 120.0f}, 64.0f);
            root.AddComponent<UIFX_Text>().Txt = &label;
          }};
}

Prefab UIRopeUsedTextPrefab() {
  return {"FX_UIRopeUsedText", [](GameObject& root) {
            auto& label = AddUILabel(root, {200.0f, 80.0f}, 48.0f);
            root.AddComponent<FX_UIRopeUsedText>().Txt = &label;
          }};
}

Prefab ConfettiPrefab() {
  return {"FX_Confetti", [](GameObject& root) {
            auto& particle = root.AddComponent<ParticleEffect>();
            particle.particleCount = 120;
            particle.duration = 3.0f;
            root.AddComponent<ParticleAutoDestroy>().Particle = &particle;
          }};
}

Prefab UpgradePrefab() {
  return {"FX_Upgrade", [](GameObject& root) {
            auto& fx = root.AddComponent<FX_Upgrade>();
            GameObject& rotator = root.CreateChild("Rotator");
            fx.Rotator = &rotator.transform();
            // Clearing first leaves just the two targets added below, whatever the list held after
            // construction.
            fx.Targets.clear();
            // The targets sit at x = -0.5 and x = 0.5, one unit apart with the rotator's origin
            // midway between them.
            for (float side : {-0.5f, 0.5f}) {
              GameObject& target = rotator.CreateChild("Target");
              target.transform().setLocalPosition(Vec3(side, 0.0f, 0.0f));
              target.AddComponent<ParticleEffect>().duration = 2.0f;
              fx.Targets.push_back(&target.transform());
            }
          }};
}

Prefab FlowIconPrefab(std::string sprite) {
  // The callable owns the sprite name, so it outlives this call; running it leaves the captured
  // name intact, and further icons get the same sprite.
  return {"FlowIcon", [sprite = std::move(sprite)](GameObject& root) {
            root.AddComponent<RectTransform>().sizeDelta = {72.0f, 72.0f};
            auto& image = root.AddComponent<Image>();
            image.sprite = sprite;
            // The icon is left out of raycasts, so it does not catch pointer input meant for the
            // UI beneath it.
            image.raycastTarget = false;
          }};
}

}  // namespace lumora

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Prefab.h"
#include "presentation/BaseFactory.h"

namespace lumora {

class FX_Text;
class GameObject;

// Makes the game's short-lived effects from the templates the scene sets. Every operation returns the
// new object, or nullptr (with a log line) when its template is missing.
class FactoryEffect final : public BaseFactory {
 public:
  static inline FactoryEffect* Instance = nullptr;
  static constexpr double kEffectLifetime = 2.0;
  static constexpr size_t kReservedTexts = 16;

  const Prefab* prfText = nullptr;
  const Prefab* PrfMerge = nullptr;
  const Prefab* PrfUIText = nullptr;
  const Prefab* PrfUIRopeUsedText = nullptr;
  const Prefab* PrfKnitting = nullptr;
  const Prefab* prfConfetti = nullptr;
  const Prefab* PrfUpgrade = nullptr;

  void OnDestroy() override;

  GameObject* Confetti(const Vec3& position);
  GameObject* Upgrade(const Vec3& position);
  GameObject* Text(const Vec3& pos, std::string_view text, GameObject* parent = nullptr);
  GameObject* Merge(const Vec3& position, const Gradient& gradient, float scale);
  GameObject* Knit(const Vec3& position, const Gradient& gradient, float scale);
  GameObject* UIText(GameObject* parent, const Vec3& localPos, std::string_view text);
  GameObject* UIRopeUsedText(GameObject* parent, const Vec3& localPos, std::string_view text);

  // A world text whose time is up waits here, inactive, for the next Text: every payment shows one.
  void ReturnText(FX_Text& text);
  size_t IdleTexts() const { return idleTexts_.size(); }

 protected:
  void OnCreate() override;

 private:
  GameObject* Spawn(const Prefab* prefab, std::string_view field, const Vec3& position, GameObject* parent);
  GameObject* Pop(const Prefab* prefab, std::string_view field, const Vec3& position,
                  const Gradient& gradient, float scale);
  GameObject* SpawnUI(const Prefab* prefab, std::string_view field, GameObject* parent, const Vec3& localPos);

  GameObject* ReuseText(const Vec3& pos, GameObject* parent);

  // Successive pops get different but reproducible colours.
  uint64_t popCount_ = 0;
  std::vector<FX_Text*> idleTexts_;
};

}  // namespace lumora

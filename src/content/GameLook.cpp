/*
 * Answers questions about how the game is drawn: where the camera stands, which colours the
 * background and sprites take, which rows make up an icon, and where a strand's points lie.
 * Answers are worked out at each call from the scene and the manager singletons, with a fallback
 * where one is absent. Only the icon grids are stored, filled once by the constructor.
 */
#include "content/GameLook.h"

#include <charconv>
#include <cmath>

#include "content/KnitGarments.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/VerletRope.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/ColorPaletteManager.h"
#include "knitting/KnittingSystem.h"
#include "rope/InputReelController.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

constexpr std::string_view kRopeLevel = "rope_level_";

// The map camera: the whole rotor with its ring and the output reel above it fill the band between
// the totals bar and the upgrade buttons.
SceneLook::Framing MapView(Vec3 origin, float aspect) {
  // Screens narrower than 9:16 push the camera back: aspect 0.45 gives 0.5625 / 0.45 = 1.25 times
  // the distance, while wider screens stay at 1. The 0.1 floor keeps a zero aspect from dividing
  // by zero.
  const float fit = std::max(1.0f, (9.0f / 16.0f) / std::max(aspect, 0.1f));
  const Vec3 target = origin + Vec3(0.0f, 1.55f, 0.0f);
  return {target + Vec3(0.0f, 4.6f, 11.8f) * fit, target, 44.0f};
}

SceneLook::Framing KnittingView(Vec3 garment, float aspect) {
  const float fit = std::max(1.0f, (9.0f / 16.0f) / std::max(aspect, 0.1f));
  const Vec3 target = garment + Vec3(0.0f, -0.65f, 0.0f);
  return {target + Vec3(0.0f, 0.9f, 5.6f) * fit, target, 42.0f};
}

}  // namespace

GameLook::GameLook() {
  for (const GarmentPattern& p : GarmentPatterns()) grids_.emplace(p.icon, p.rows);
}

Color GameLook::Background() const {
  return ColorPaletteManager::Instance ? ColorPaletteManager::Instance->BackgroundColor()
                                       : ColorPaletteManager::kFallbackColor;
}

SceneLook::Framing GameLook::ViewFor(const Scene* scene, float aspect) const {
  if (!scene) return {{0, 4, 12}, {0, 2, 0}, 44.0f};
  const bool knitting = MainLevelManager::Instance &&
                        MainLevelManager::Instance->ActiveSystem() == MainLevelManager::eSystem::KNITTING;
  if (knitting)
    if (const auto* system = scene->FindObjectOfType<KnittingSystem>())
      return KnittingView(system->transform().position() + Vec3(0.0f, 2.0f, 0.0f), aspect);
  const auto* map = scene->FindObjectOfType<RopeSystemController>();
  return MapView(map ? map->transform().position() : Vec3(0.0f), aspect);
}

std::optional<Color> GameLook::SpriteColor(std::string_view sprite) const {
  if (sprite.substr(0, kRopeLevel.size()) != kRopeLevel || !GameConfigManager::Instance) return std::nullopt;
  const std::string_view digits = sprite.substr(kRopeLevel.size());
  int level = 0;
  // The number must use up the whole rest of the name: "rope_level_7" passes, while
  // "rope_level_skin_1" and "rope_level_7b" get no colour here.
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  const Material* m = GameConfigManager::Instance->GetRopeReelLevelElement(level).RopeMaterial;
  if (!m) return std::nullopt;
  return m->color;
}

const std::vector<std::string_view>* GameLook::SpriteGrid(std::string_view sprite) const {
  const auto it = grids_.find(sprite);
  return it == grids_.end() ? nullptr : &it->second;
}

bool GameLook::StrandPoints(const GameObject& strand, double time, std::vector<Vec3>& points) const {
  // A simulated rope gives its own points, appended to whatever the caller's list holds; the curve
  // below is for strands without one.
  if (const auto* rope = strand.GetComponent<VerletRope>(); rope && rope->Points().size() >= 2) {
    points.insert(points.end(), rope->Points().begin(), rope->Points().end());
    return true;
  }
  const GameObject* owner = strand.parent();
  const auto* reel = owner ? owner->GetComponent<InputReelController>() : nullptr;
  if (!reel || !reel->TopTip || !reel->BottomTip) return false;
  const Vec3 bottom = reel->BottomTip->position() + Vec3(0.0f, 0.3f, 0.0f);
  const Vec3 top = reel->TopTip->position();
  const Vec3 outward = Vec3(bottom.x - top.x, 0.0f, bottom.z - top.z);
  const float reach = glm::length(outward);
  // A reel straight below the tip has no outward direction, so a zero vector stands in and the
  // strand comes out straight.
  const Vec3 out = reach > 1e-4f ? outward / reach : Vec3(0.0f);
  const Vec3 across(-out.z, 0.0f, out.x);
  // Each strand sways on its own beat; faster rotors pull them tighter.
  const float phase = static_cast<float>(strand.instanceId() % 97) * 0.7f;
  const float t = static_cast<float>(time);
  // At scale 1 the middle hangs 0.22 outward, at scale 2 only 0.11; the 0.6 floor limits it to
  // about 0.37.
  const float slack = 0.22f / std::max(0.6f, reel->StretchingScale());
  const Vec3 sway =
      across * (0.07f * std::sin(t * 2.3f + phase)) + out * (0.04f * std::sin(t * 1.7f + phase * 1.3f));
  constexpr int kSamples = 14;
  // Fifteen points, both ends included. The bulge vanishes at either end, so the strand stays
  // attached while its middle sways.
  for (int i = 0; i <= kSamples; ++i) {
    const float s = static_cast<float>(i) / kSamples;
    const float bulge = std::sin(s * 3.14159265f);
    points.push_back(glm::mix(bottom, top, s) + (out * slack + sway) * bulge);
  }
  return true;
}

}  // namespace lumora

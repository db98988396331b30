#include "driver/HudState.h"

#include <string>
#include <vector>

#include "bonus/FactoryPopup.h"
#include "bonus/RateUs.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/GameObject.h"
#include "engine/services/AudioClips.h"
#include "engine/ui/Graphics.h"
#include "meta/TutorialManager.h"
#include "ui/MenuGame.h"
#include "ui/UIUpgradeItem.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

Json Upgrades() {
  Json list = Json::array();
  if (!MenuGame::Instance) return list;
  for (const UIUpgradeItem* item : MenuGame::Instance->UpgradeButtons) {
    if (!item) continue;
    list.push_back(Json{{"status", std::string(UIUpgradeItem::StatusName(item->Status))},
                        {"price", item->Price()},
                        {"multiplier", item->multiplier},
                        {"adBadge", item->IsAdBadgeShown()}});
  }
  return list;
}

Json Tutorial() {
  const TutorialManager* tutorial = TutorialManager::Instance;
  if (!tutorial) return Json{{"active", false}, {"step", "NONE"}};
  return Json{{"active", tutorial->IsTutorialActive},
              {"step", std::string(TutorialManager::StepName(tutorial->Step()))}};
}

void CollectTexts(const GameObject& object, Json& texts) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
  if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->driverName.empty())
    texts[text->driverName.str()] = text->text;
  for (const auto& child : object.children()) CollectTexts(*child, texts);
}

Json Popup() {
  const FactoryPopup* factory = FactoryPopup::Instance;
  GameObject* popup = factory ? factory->LastPopup() : nullptr;
  if (!popup) return nullptr;
  std::string type = "unknown";
  if (const auto* offer = popup->GetComponent<UIBaseBonusFullPopup>()) {
    type = offer->TypeName();
  } else if (popup->GetComponent<RateUs>()) {
    type = "RateUs";
  }
  Json texts = Json::object();
  CollectTexts(*popup, texts);
  return Json{{"type", type}, {"template", popup->name()}, {"texts", std::move(texts)}};
}

const char* PresetName(HapticPreset preset) {
  return preset == HapticPreset::RigidImpact ? "RigidImpact" : "LightImpact";
}

Json Sounds(const std::vector<AudioPlay>& plays, size_t& mark) {
  // A record shorter than the mark is a new run's.
  if (mark > plays.size()) mark = 0;
  Json list = Json::array();
  for (size_t i = mark; i < plays.size(); ++i)
    list.push_back(Json{{"clip", std::string(ClipName(plays[i].clip))}, {"volume", plays[i].volume}});
  mark = plays.size();
  return list;
}

Json Haptics(const std::vector<HapticPulse>& pulses, size_t& mark) {
  if (mark > pulses.size()) mark = 0;
  Json list = Json::array();
  for (size_t i = mark; i < pulses.size(); ++i) list.push_back(PresetName(pulses[i].preset));
  mark = pulses.size();
  return list;
}

}  // namespace

void AddHudState(Json& state, const std::vector<AudioPlay>* sounds, const std::vector<HapticPulse>* pulses,
                 HudReportMarks& marks, const StateKeys& want) {
  if (want("upgrades")) state["upgrades"] = Upgrades();
  if (want("tutorial")) state["tutorial"] = Tutorial();
  if (want("popup")) state["popup"] = Popup();
  // Reporting moves the marks on: sounds not asked for are reported by a later state that asks.
  if (sounds && want("sounds")) state["sounds"] = Sounds(*sounds, marks.sounds);
  if (pulses && want("haptics")) state["haptics"] = Haptics(*pulses, marks.pulses);
}

}  // namespace lumora

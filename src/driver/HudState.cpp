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
#include "platform/headless/HeadlessPlatform.h"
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
    texts[text->driverName] = text->text;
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

}  // namespace

void AddScreenState(Json& state) {
  state["upgrades"] = Upgrades();
  state["tutorial"] = Tutorial();
  state["popup"] = Popup();
}

void AddHudState(Json& state, HeadlessPlatform& platform, HudReportMarks& marks) {
  AddScreenState(state);

  const auto& plays = platform.Audio().Plays();
  if (marks.sounds > plays.size()) marks.sounds = 0;
  Json sounds = Json::array();
  for (size_t i = marks.sounds; i < plays.size(); ++i)
    sounds.push_back(Json{{"clip", std::string(ClipName(plays[i].clip))}, {"volume", plays[i].volume}});
  marks.sounds = plays.size();
  state["sounds"] = std::move(sounds);

  const auto& pulses = platform.Haptics().Pulses();
  if (marks.pulses > pulses.size()) marks.pulses = 0;
  Json haptics = Json::array();
  for (size_t i = marks.pulses; i < pulses.size(); ++i) haptics.push_back(PresetName(pulses[i].preset));
  marks.pulses = pulses.size();
  state["haptics"] = std::move(haptics);
}

}  // namespace lumora

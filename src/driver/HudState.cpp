/*
 * Turns the live HUD into JSON for the driver state. The upgrade and popup readers go from the
 * game's singletons to plain readings, which the helpers here then format; a singleton that does
 * not exist yields an empty or inactive answer instead of an error. Sounds and haptics are
 * incremental: the caller keeps the marks between reports, and each report moves them to the end
 * of the record.
 */
#include "driver/HudState.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/FactoryPopup.h"
#include "bonus/RateUs.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "driver/StateReadings.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "meta/TutorialManager.h"
#include "presentation/GameClips.h"
#include "ui/MenuGame.h"
#include "ui/UIUpgradeItem.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

Json Upgrades() {
  std::vector<UpgradeReading> upgrades;
  ReadUpgrades(upgrades);
  Json list = Json::array();
  for (const UpgradeReading& u : upgrades)
    list.push_back(Json{{"status", std::string(u.status)},
                        {"price", u.price},
                        {"multiplier", u.multiplier},
                        {"adBadge", u.adBadge}});
  return list;
}

Json Tutorial() {
  const TutorialManager* tutorial = TutorialManager::Instance;
  // Keeps both keys present without a tutorial manager, so a client reads the same shape either
  // way.
  if (!tutorial) return Json{{"active", false}, {"step", "NONE"}};
  return Json{{"active", tutorial->IsTutorialActive},
              {"step", std::string(TutorialManager::StepName(tutorial->Step()))}};
}

// Walks depth first and stops at an inactive or dying object, which drops its whole subtree. Texts
// are keyed by driverName, so when two share a name the one visited later wins.
void CollectTexts(const GameObject& object, Json& texts) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
  if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->driverName.empty())
    texts[text->driverName.str()] = text->text;
  for (const auto& child : object.children()) CollectTexts(*child, texts);
}

Json Popup() {
  const PopupReading shown = ReadPopup();
  // Becomes a JSON null: the popup key stays in the state and says that nothing is shown.
  if (!shown.popup) return nullptr;
  Json texts = Json::object();
  CollectTexts(*shown.popup, texts);
  return Json{
      {"type", std::string(shown.type)}, {"template", shown.popup->name()}, {"texts", std::move(texts)}};
}

const char* PresetName(HapticPreset preset) {
  return preset == HapticPreset::RigidImpact ? "RigidImpact" : "LightImpact";
}

// Records from `mark` on that are still kept; a record shorter than the mark is a new run's.
template <class Record, class Describe>
Json Since(const RecentRecords<Record>& records, uint64_t& mark, Describe describe) {
  // With a mark of 5, a first kept record of 8 and a total of 12, records 8 to 11 are listed and
  // the mark becomes 12; 5 to 7 have already been dropped. With a mark of 10 and a total of 3, the
  // mark restarts at 0.
  if (mark > records.Total()) mark = 0;
  Json list = Json::array();
  for (uint64_t n = std::max(mark, records.First()); n < records.Total(); ++n)
    list.push_back(describe(records.At(n)));
  mark = records.Total();
  return list;
}

}  // namespace

// Clears the caller's vector first, so it can be reused between calls and is left empty when there
// is no menu. Null buttons are skipped, so a position in the result can differ from the one in
// UpgradeButtons.
void ReadUpgrades(std::vector<UpgradeReading>& out) {
  out.clear();
  if (!MenuGame::Instance) return;
  for (const UIUpgradeItem* item : MenuGame::Instance->UpgradeButtons)
    if (item)
      out.push_back(UpgradeReading{UIUpgradeItem::StatusName(item->Status), item->Price(), item->multiplier,
                                   item->IsAdBadgeShown()});
}

PopupReading ReadPopup() {
  const FactoryPopup* factory = FactoryPopup::Instance;
  const GameObject* popup = factory ? factory->LastPopup() : nullptr;
  if (!popup) return {};
  // Stays "unknown" for a popup with neither component; an offer is tested first and wins over
  // RateUs.
  std::string_view type = "unknown";
  if (const auto* offer = popup->GetComponent<UIBaseBonusFullPopup>()) {
    type = offer->TypeName();
  } else if (popup->GetComponent<RateUs>()) {
    type = "RateUs";
  }
  return PopupReading{popup, type};
}

void AddHudState(Json& state, const RecentRecords<AudioPlay>* sounds,
                 const RecentRecords<HapticPulse>* pulses, HudReportMarks& marks, const StateKeys& want) {
  if (want("upgrades")) state["upgrades"] = Upgrades();
  if (want("tutorial")) state["tutorial"] = Tutorial();
  if (want("popup")) state["popup"] = Popup();
  // Reporting moves the marks on: sounds not asked for are reported by a later state that asks.
  if (sounds && want("sounds"))
    state["sounds"] = Since(*sounds, marks.sounds, [](const AudioPlay& play) {
      return Json{{"clip", std::string(ClipName(GameClips(), play.clip))}, {"volume", play.volume}};
    });
  if (pulses && want("haptics"))
    state["haptics"] =
        Since(*pulses, marks.pulses, [](const HapticPulse& pulse) { return Json(PresetName(pulse.preset)); });
}

}  // namespace lumora

#pragma once

// What the offer, bonus, sell and gift tests share: the whole game through the HUD fixture, with short
// ways to wait for an offer, answer it and read what it asked for and sent.
#include <string>
#include <vector>

#include "bonus/BonusManager.h"
#include "bonus/FactoryPopup.h"
#include "ui/HudTestKit.h"

namespace lumora::test {

class BonusFixture : public HudFixture {
 protected:
  using Json = nlohmann::ordered_json;

  BonusManager& Bonus() { return *BonusManager::Instance; }
  bool PopupOpen() { return FactoryPopup::Instance && FactoryPopup::Instance->IsPopUpActive(); }
  bool Press(const std::string& name) { return Run("press " + name)["ok"] == true; }
  bool Shown(const std::string& button) { return State()["buttons"].contains(button); }

  // Plays until an offer popup is open; false when none came within `seconds`.
  bool WaitForPopup(double seconds) {
    return AdvanceUntil([this] { return PopupOpen(); }, seconds);
  }
  // The open offer as kind (the stored record's current kind) and its template name.
  std::string PopupTemplate() {
    const Json p = State()["popup"];
    return p.is_null() ? std::string() : p["template"].get<std::string>();
  }
  std::string PopupText(const std::string& label) {
    const Json p = State()["popup"];
    if (p.is_null() || !p["texts"].contains(label)) return "<none>";
    return p["texts"][label];
  }
  // The offer the stored record points at: kind and the variant's two numbers.
  std::vector<int> CurrentOffer() {
    const Json offer = State()["offer"];
    const int kind = offer["popup"];
    if (kind < 0) return {-1, 0, 0};
    const auto v = Bonus().Variant(kind, offer["popupOffer"][static_cast<size_t>(kind)]);
    return {kind, v[0], v[1]};
  }
  // Waits for the delayed close button, then closes the offer.
  bool Decline() {
    if (!AdvanceUntil([this] { return Shown("popup.OnClick_Close"); }, 5.0)) return false;
    return Press("popup.OnClick_Close");
  }
  // Claims the offer with a finished advertisement and lets the reward arrive.
  bool Claim() {
    Run("ad finished");
    if (!Press("popup.OnClick_Claim")) return false;
    game().Advance(0.1);
    return !PopupOpen();
  }
  std::vector<std::string> AdsSince(size_t from) {
    const Json all = State()["adsRequested"];
    std::vector<std::string> out;
    for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]);
    return out;
  }
  size_t AdsSoFar() { return State()["adsRequested"].size(); }
  // The analytics events from `from` on, in order, as sent.
  Json EventsSince(uint64_t from) { return Run("events " + std::to_string(from))["events"]; }
  // Names of the events an action sent, without the wallet's income reports and the periodic summary.
  std::vector<std::string> ActionEvents(uint64_t from) {
    std::vector<std::string> names;
    for (const Json& e : EventsSince(from)) {
      const std::string name = e["name"];
      if (name == "play_transaction") continue;
      if (name == "money" && e["params"]["source"] == "Rotate") continue;
      names.push_back(name);
    }
    return names;
  }
  // Every "booster_used" from `from` on.
  std::vector<Json> Boosters(uint64_t from) {
    std::vector<Json> out;
    for (const Json& e : EventsSince(from))
      if (e["name"] == "booster_used") out.push_back(e["params"]);
    return out;
  }
};

}  // namespace lumora::test

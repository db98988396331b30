#include "sim/Bot.h"

#include <algorithm>

namespace lumora {
namespace {

constexpr std::string_view kSell = "MenuGame.OnClick_Sell";
constexpr std::string_view kSell5x = "MenuGame.OnClick_Sell5X";
constexpr std::string_view kNextMap = "MenuGame.OnClick_NextMap";
constexpr std::string_view kKnitting = "MenuGame.OnClick_Knitting";
constexpr std::string_view kGift = "UIGiftButton.OnTapButton";
constexpr std::string_view kClaim = "popup.OnClick_Claim";
constexpr std::string_view kClose = "popup.OnClick_Close";
constexpr std::string_view kReturnHome = "popup.OnClick_ReturnHome";
constexpr std::string_view kCollect = "popup.OnClick_Collect";
constexpr std::string_view kRateUsClose = "RateUs.OnClick_Close";
constexpr std::string_view kKnitTouch = "MenuKnitting.Touch";
constexpr std::string_view kKnitSell = "MenuKnitting.OnClick_Sell";
constexpr std::string_view kKnitSell3x = "MenuKnitting.OnClick_Sell3x";
constexpr std::string_view kKnitHome = "MenuKnitting.OnClick_Home";

// A claimed offer that is still open after this many tries had no advertisement to show: close it.
constexpr int kClaimTries = 3;
constexpr float kSellShareOfTarget = 0.25f;
constexpr float kSellShareOfMoney = 0.1f;
constexpr int kSellRollPile = 12;
// Time lost around a garment: the walk to the knitting screen, the sale and the walk back.
constexpr double kKnitOverheadSeconds = 2.0;
constexpr double kKnitRetrySeconds = 20.0;

std::string Press(std::string_view name) {
  return "press " + std::string(name);
}

bool IsBonusButton(std::string_view name) {
  return name.starts_with("UIBonusButtonItem[") && name.ends_with("].OnClick");
}

}  // namespace

std::optional<BotKind> BotKindFromName(std::string_view name) {
  if (name == "idle") return BotKind::Idle;
  if (name == "tapper") return BotKind::Tapper;
  if (name == "greedy") return BotKind::Greedy;
  return std::nullopt;
}

std::string_view BotKindName(BotKind kind) {
  switch (kind) {
    case BotKind::Idle:
      return "idle";
    case BotKind::Tapper:
      return "tapper";
    case BotKind::Greedy:
      return "greedy";
  }
  return "unknown";
}

std::string BotSettings::Name() const {
  return std::string(BotKindName(kind)) + (ads ? "+ads" : "");
}

Bot::Bot(BotSettings settings, EconomyModel model) : settings_(settings), model_(std::move(model)) {}

std::string Bot::UpgradeButton(int index) {
  return "MenuGame.UpgradeButtons[" + std::to_string(index) + "].OnClick";
}

std::vector<std::string> Bot::Decide(const GameView& v, double now) {
  if (!v.inGame) return {};
  if (v.Pressable(kRateUsClose)) return {Press(kRateUsClose)};
  if (v.popupOpen) return Popup(v);
  popupSeen_.clear();
  if (v.knitting) return Knitting(v);
  if (fingerDown_) return {"up " + std::string(kKnitTouch)};
  return RopeMap(v, now);
}

void Bot::Answer(std::string_view command, bool ok) {
  if (command.starts_with("down ")) fingerDown_ = ok;
  if (command.starts_with("up ")) fingerDown_ = false;
  if (ok && command == Press(kKnitHome)) fingerDown_ = false;
}

double Bot::TapRate(const GameView& v) const {
  if (settings_.kind == BotKind::Idle || !v.inGame || v.knitting || v.popupOpen) return 0;
  return settings_.tapsPerSecond;
}

std::vector<std::string> Bot::Popup(const GameView& v) {
  const std::string seen = v.popupType + "/" + v.popupTemplate;
  if (seen != popupSeen_) {
    popupSeen_ = seen;
    claims_ = 0;
  }
  std::vector<std::string> out;
  // A finger held on the knitting screen would be taken away by the press; lift it first.
  if (fingerDown_) out.push_back("up " + std::string(kKnitTouch));
  if (settings_.ads && claims_ < kClaimTries && v.Pressable(kClaim)) {
    ++claims_;
    out.push_back("ad finished");
    out.push_back(Press(kClaim));
    return out;
  }
  if (v.Pressable(kClose)) {
    out.push_back(Press(kClose));
  } else if (v.Pressable(kReturnHome)) {
    out.push_back(Press(kReturnHome));
  } else if (v.Pressable(kCollect)) {
    out.push_back(Press(kCollect));
  }
  return out;
}

std::vector<std::string> Bot::Knitting(const GameView& v) {
  const GameView::Knit& k = v.knit;
  const std::string lift = "up " + std::string(kKnitTouch);
  if (k.fill > 0.999f) {
    if (fingerDown_) return {lift};
    if (settings_.ads && v.Pressable(kKnitSell3x)) return {"ad finished", Press(kKnitSell3x)};
    if (v.Pressable(kKnitSell)) return {Press(kKnitSell)};
    return {Press(kKnitHome)};
  }
  const int remaining = std::max(1, k.size - k.knitted);
  if (fingerDown_) {
    if (k.ropeFinished || v.rope < 1.0f) return {lift};
    return {};
  }
  const bool knits =
      settings_.kind == BotKind::Greedy && !k.ropeFinished && v.rope >= static_cast<float>(remaining);
  if (knits) return {"down " + std::string(kKnitTouch)};
  return {Press(kKnitHome)};
}

std::vector<std::string> Bot::RopeMap(const GameView& v, double now) {
  if (v.Pressable(kGift) && v.giftState == "READY") return {Press(kGift)};
  if (settings_.ads) {
    for (int i = 0; i < 3; ++i) {
      const GameView::Upgrade& u = v.upgrades[static_cast<size_t>(i)];
      if (u.adBadge && u.status == "LOCKED_AD_ENABLED" && v.Pressable(UpgradeButton(i)) && !v.isMerging) {
        via_[static_cast<size_t>(i)] = "ad";
        return {"ad finished", Press(UpgradeButton(i))};
      }
    }
  }
  if (settings_.ads && settings_.kind == BotKind::Greedy)
    for (const auto& [name, interactable] : v.buttons)
      if (interactable && IsBonusButton(name)) return {"ad finished", Press(name)};
  if (NextMapOpen(v)) return {Press(kNextMap)};

  const std::optional<Plan> plan = settings_.kind == BotKind::Greedy ? BestValue(v) : Cheapest(v, false);
  const std::optional<Plan> buy = settings_.kind == BotKind::Greedy ? plan : Cheapest(v, true);
  std::vector<std::string> out;
  if (buy && !v.isMerging && buy->price <= v.money &&
      v.upgrades[static_cast<size_t>(buy->index)].status == "READY" &&
      v.Pressable(UpgradeButton(buy->index))) {
    via_[static_cast<size_t>(buy->index)] = "money";
    out.push_back(Press(UpgradeButton(buy->index)));
  }
  if (ShouldSell(v, plan)) {
    if (settings_.ads && v.sell5xShown && v.Pressable(kSell5x)) {
      out.insert(out.end(), {"ad finished", Press(kSell5x)});
    } else {
      out.push_back(Press(kSell));
    }
  }
  if (out.empty() && WantsToKnit(v, now)) {
    leftKnittingAt_ = now;
    out.push_back(Press(kKnitting));
  }
  return out;
}

std::optional<Bot::Plan> Bot::Cheapest(const GameView& v, bool affordableOnly) const {
  std::optional<Plan> best;
  for (int i = 0; i < 3; ++i) {
    const GameView::Upgrade& u = v.upgrades[static_cast<size_t>(i)];
    if (u.status == "MAX" || u.status == "NONE") continue;
    // A merge button is locked for want of a pair as well as for want of money.
    if (i == 1 && model_.AfterMerge(v.reels, v.slots).empty()) continue;
    if (affordableOnly && (u.status != "READY" || u.price > v.money)) continue;
    if (!best || u.price < best->price) best = Plan{i, u.price};
  }
  return best;
}

// The purchase that adds the most earnings per unit of money. On a full ring a merge also makes room
// for the next reel, so it is weighed together with that reel.
std::optional<Bot::Plan> Bot::BestValue(const GameView& v) const {
  const int inc = v.incomeLevel;
  const double now = model_.RingWeight(v.reels, inc);
  const float addPrice = v.upgrades[0].price;
  const bool full = static_cast<int>(v.reels.size()) >= v.slots;
  std::optional<Plan> best;
  double bestRatio = 0;
  auto consider = [&](int index, double gain, double cost) {
    if (!(gain > 0)) return;
    // A free upgrade is the best buy there is.
    const double ratio = gain / std::max(cost, 1e-9);
    if (ratio > bestRatio) {
      bestRatio = ratio;
      best = Plan{index, v.upgrades[static_cast<size_t>(index)].price};
    }
  };
  if (!full && v.upgrades[0].status != "MAX") consider(0, model_.ReelWeight(0, inc), addPrice);
  if (const std::vector<int> merged = model_.AfterMerge(v.reels, v.slots); !merged.empty()) {
    double gain = model_.RingWeight(merged, inc) - now;
    double cost = v.upgrades[1].price;
    if (full) {
      gain += model_.ReelWeight(0, inc);
      cost += addPrice;
    }
    consider(1, gain, cost);
  }
  consider(2, model_.RingWeight(v.reels, inc + 1) - now, v.upgrades[2].price);
  return best;
}

// Rolls are worth selling once they pay a good share of the next purchase or of the money in hand, or
// when they are what stands between the player and that purchase.
bool Bot::ShouldSell(const GameView& v, const std::optional<Plan>& plan) const {
  if (!v.Pressable(kSell) || v.isMerging || v.rollsValue <= 1.0f) return false;
  if (v.rolls >= kSellRollPile || v.rollsValue >= kSellShareOfMoney * v.money) return true;
  if (!plan) return false;
  const bool unlocksPurchase = v.money < plan->price && v.money + v.rollsValue >= plan->price;
  return unlocksPurchase || v.rollsValue >= kSellShareOfTarget * plan->price;
}

bool Bot::WantsToKnit(const GameView& v, double now) const {
  if (settings_.kind != BotKind::Greedy || !v.Pressable(kKnitting)) return false;
  if (now - leftKnittingAt_ < kKnitRetrySeconds) return false;
  const int remaining = std::max(1, v.knit.size - v.knit.knitted);
  if (v.rope < static_cast<float>(remaining)) return false;
  // The rotor stands still while knitting: a garment must pay for the time it takes.
  const double seconds = remaining / std::max(1.0f, model_.knitSpeed) + kKnitOverheadSeconds;
  return v.knit.sellPrice <= 0 || v.knit.sellPrice >= earnedPerSecond_ * seconds;
}

bool Bot::NextMapOpen(const GameView& v) {
  // Wherever the button shows (on map 0, or on any map but the last with a chain of maps).
  if (!v.Pressable(kNextMap)) return false;
  return !v.newMapFill || *v.newMapFill >= 100.0;
}

}  // namespace lumora

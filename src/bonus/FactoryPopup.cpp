/*
 * Instantiates popup templates under MainCanvas, placed at the middle of the canvas. The offer
 * methods differ in template, activity name and arguments and share BonusPopup, which reports the
 * event, then creates, records and initializes the popup. RateUs goes through Create and Record by
 * itself, and LoadingBarNewMap stops at Create. What Record stores is what LastPopup and
 * CanShowPopup answer from.
 */
#include "bonus/FactoryPopup.h"

#include <string>

#include "bonus/RateUs.h"
#include "bonus/UIOfflineEarnings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTables.h"
#include "monetisation/EventManager.h"

namespace lumora {
void FactoryPopup::OnCreate() {
  Instance = this;
}

// Instance is cleared only while it still points here, so a factory created later keeps its place.
// The destroy listener captures this object and must be removed before it goes.
void FactoryPopup::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (destroyListener_) scene().RemoveDestroyListener(destroyListener_);
}

// Returns nullptr when the scene set no template, so callers have to test the result. The field
// name serves only the log message.
GameObject* FactoryPopup::Create(const Prefab* prefab, std::string_view field) {
  if (!prefab) {
    Log::Error("FactoryPopup: no template in " + std::string(field));
    return nullptr;
  }
  const Rect screen = Canvas::CanvasRect();
  const Vec3 middle(screen.width * 0.5f, screen.height * 0.5f, 0.0f);
  return &scene().Instantiate(*prefab, middle, QuatIdentity(), MainCanvas);
}

// One listener, added with the first recorded popup, serves the later ones too, because it
// compares with whatever lastPopup_ holds when an object is destroyed. An id of 0 means it has not
// been added yet.
void FactoryPopup::Record(GameObject& popup) {
  lastPopup_ = &popup;
  if (!destroyListener_)
    destroyListener_ = scene().AddDestroyListener([this](GameObject& object) {
      // An older popup torn down after a newer one was recorded leaves the pointer alone.
      if (&object == lastPopup_) lastPopup_ = nullptr;
    });
  LastPopupTime = Time::realtimeSinceStartup();
}

GameObject* FactoryPopup::LastPopup() const {
  // The tree test also rules out a popup that already counts as destroyed although the listener
  // has not cleared the pointer yet.
  return lastPopup_ && !UiTables::InDestroyedTree(*lastPopup_) ? lastPopup_ : nullptr;
}

bool FactoryPopup::CanShowPopup(float time) const {
  // The comparison is strict: with a popup recorded at 100 s and a time of 30, the answer is still
  // false at exactly 130 s.
  return Time::realtimeSinceStartup() - LastPopupTime > static_cast<double>(time);
}

GameObject* FactoryPopup::RateUs() {
  GameObject* popup = Create(PrfRateUs, "PrfRateUs");
  if (!popup) return nullptr;
  Record(*popup);
  if (auto* prompt = popup->GetComponent<lumora::RateUs>()) prompt->Initialize();
  // Reset by hand because this path does not pass through BonusPopup, which sets the flag for the
  // offers.
  IsLastPopupExtraRope = false;
  return popup;
}

GameObject* FactoryPopup::BonusPopup(const Prefab* prefab, std::string_view field, std::string_view activity,
                                     PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                     const PopupArgs& args) {
  if (EventManager::Instance)
    EventManager::Instance->QuilloEvent("popup_shown", ParameterBag().Set("activity_name", activity));
  GameObject* popup = Create(prefab, field);
  if (!popup) return nullptr;
  // Recorded before Initialize runs, so LastPopup already names this popup while it sets itself
  // up.
  Record(*popup);
  if (auto* offer = popup->GetComponent<UIBaseBonusFullPopup>()) {
    offer->Initialize(std::move(claimCb), std::move(closeCb), args);
  } else {
    Log::Error("FactoryPopup: " + std::string(field) + " has no offer popup component");
  }
  // Comparing templates makes the flag true for the after-merge offer and false again as soon as
  // another offer opens.
  IsLastPopupExtraRope = prefab == PrfExtraRopeAfterMergePopup;
  return popup;
}

GameObject* FactoryPopup::ExtraRopeOfferAfterMerge(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                                   int multiplier, int ropeLevel) {
  return BonusPopup(PrfExtraRopeAfterMergePopup, "PrfExtraRopeAfterMergePopup", "extra_rope",
                    std::move(claimCb), std::move(closeCb), {multiplier, ropeLevel});
}

// The way home is no third callback of BonusPopup: it travels as the first popup argument, ahead
// of the multiplier.
GameObject* FactoryPopup::KnittingMoreOffer(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                            std::function<void()> returnHomeCb, int multiplier) {
  return BonusPopup(PrfKnittingMoreOffer, "PrfKnittingMoreOffer", "knit_more_offer", std::move(claimCb),
                    std::move(closeCb), {std::move(returnHomeCb), multiplier});
}

GameObject* FactoryPopup::XMoneyPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier,
                                      int time) {
  return BonusPopup(Prf2xMoneyFirstOfferPopup, "Prf2xMoneyFirstOfferPopup", "xmoney", std::move(claimCb),
                    std::move(closeCb), {multiplier, time});
}

GameObject* FactoryPopup::AutoClickPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                         int multiplier, int time) {
  return BonusPopup(PrfAutoClickFirstOfferPopup, "PrfAutoClickFirstOfferPopup", "auto_click",
                    std::move(claimCb), std::move(closeCb), {multiplier, time});
}

GameObject* FactoryPopup::XSpeedPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier,
                                      int time) {
  return BonusPopup(Prf2xSpeedFirstOfferPopup, "Prf2xSpeedFirstOfferPopup", "xspeed", std::move(claimCb),
                    std::move(closeCb), {multiplier, time});
}

GameObject* FactoryPopup::SpecialRopeAddPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                              int multiplier, int time) {
  return BonusPopup(PrfSpecialRopeAddFirstOfferPopup, "PrfSpecialRopeAddFirstOfferPopup", "special_rope",
                    std::move(claimCb), std::move(closeCb), {multiplier, time});
}

GameObject* FactoryPopup::KnittingPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                        int multiplier) {
  return BonusPopup(PrfKnittingOfferPopup, "PrfKnittingOfferPopup", "knit_offer", std::move(claimCb),
                    std::move(closeCb), {multiplier});
}

GameObject* FactoryPopup::RopePopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier) {
  return BonusPopup(PrfRopeOfferPopup, "PrfRopeOfferPopup", "rope_offer", std::move(claimCb),
                    std::move(closeCb), {multiplier});
}

// The arguments carry just the multiplier 2. The plain amount is handed over separately, after
// BonusPopup has initialized the popup, and is skipped when the template lacks the component.
GameObject* FactoryPopup::OfflineEarningsPopup(PopupClaimCallback claimCb, PopupCloseCallback collectCb,
                                               float amount) {
  GameObject* popup = BonusPopup(PrfOfflineEarningsPopup, "PrfOfflineEarningsPopup", "offline_earnings",
                                 std::move(claimCb), std::move(collectCb), {2});
  if (popup)
    if (auto* welcome = popup->GetComponent<UIOfflineEarnings>()) welcome->SetAmount(amount);
  return popup;
}

// Skipping Record leaves LastPopupTime untouched as well, so the bar neither counts as an open
// popup nor delays the next one through CanShowPopup.
GameObject* FactoryPopup::LoadingBarNewMap() {
  return Create(PrfLoadingBarNewMap, "PrfLoadingBarNewMap");
}

}  // namespace lumora

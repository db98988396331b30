#pragma once

#include <cstdint>
#include <string_view>

#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/Prefab.h"
#include "presentation/BaseFactory.h"

namespace lumora {

class GameObject;

// Makes every full-screen popup from the templates the scene sets, remembers the last one so others can
// ask whether a popup is open and how long ago one opened, and reports the offers shown.
class FactoryPopup final : public BaseFactory {
 public:
  static inline FactoryPopup* Instance = nullptr;

  void OnDestroy() override;

  GameObject* RateUs();
  GameObject* ExtraRopeOfferAfterMerge(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier,
                                       int ropeLevel);
  GameObject* KnittingMoreOffer(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                std::function<void()> returnHomeCb, int multiplier);
  GameObject* XMoneyPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier, int time);
  GameObject* AutoClickPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier,
                             int time);
  GameObject* XSpeedPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier, int time);
  GameObject* SpecialRopeAddPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier,
                                  int time);
  GameObject* KnittingPopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier);
  GameObject* RopePopup(PopupClaimCallback claimCb, PopupCloseCallback closeCb, int multiplier);
  // The welcome-back popup: `collectCb` pays the plain amount, the claim asks for the doubling advertisement.
  GameObject* OfflineEarningsPopup(PopupClaimCallback claimCb, PopupCloseCallback collectCb, float amount);
  // Not recorded as the last popup.
  GameObject* LoadingBarNewMap();

  // The last recorded popup while it lives, else nullptr.
  GameObject* LastPopup() const;
  bool IsPopUpActive() const { return LastPopup() != nullptr; }
  // More than `time` seconds of real time since the last recorded popup opened (or since the app started).
  bool CanShowPopup(float time) const;

  GameObject* MainCanvas = nullptr;
  GameObject* MiniPopupPosition = nullptr;
  const Prefab* PrfExtraRopeAfterMergePopup = nullptr;
  const Prefab* PrfKnittingMoreOffer = nullptr;
  const Prefab* Prf2xMoneyFirstOfferPopup = nullptr;
  const Prefab* PrfAutoClickFirstOfferPopup = nullptr;
  const Prefab* Prf2xSpeedFirstOfferPopup = nullptr;
  const Prefab* PrfSpecialRopeAddFirstOfferPopup = nullptr;
  const Prefab* PrfKnittingOfferPopup = nullptr;
  const Prefab* PrfRopeOfferPopup = nullptr;
  const Prefab* PrfLoadingBarNewMap = nullptr;
  const Prefab* PrfRateUs = nullptr;
  const Prefab* PrfOfflineEarningsPopup = nullptr;
  GameObject* LastMiniPopup = nullptr;
  double LastPopupTime = 0.0;
  double LastPopupMiniTime = 0.0;
  bool IsLastPopupExtraRope = false;

 protected:
  void OnCreate() override;

 private:
  GameObject* Create(const Prefab* prefab, std::string_view field);
  void Record(GameObject& popup);
  GameObject* BonusPopup(const Prefab* prefab, std::string_view field, std::string_view activity,
                         PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args);

  // Let go of when it is torn down: asking for it costs nothing, however big the scene.
  GameObject* lastPopup_ = nullptr;
  int destroyListener_ = 0;
};

}  // namespace lumora

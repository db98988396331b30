#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

class Button;
class GameObject;
class ObjectFlow;
class PointerHandler;
class Text;
class UIBaseBonusFullPopup;
class UIKnitItemColor;
class UIMyDress;

// The knitting screen: the touch area that knits while held, the colour buttons, sell and ad-paid
// multiplied sell, share, undo, home, the rope-finished panel with its more-rope offer, and the garment
// list.
class MenuKnitting final : public Component {
 public:
  static inline MenuKnitting* Instance = nullptr;
  static constexpr int kSellFlowAmount = 25;
  static constexpr int kMaxOfferMultiplier = 5;

  MenuKnitting() { Instance = this; }
  void OnDestroy() override;

  void Initialize();
  void Activate();
  void Deactivate();
  void SetSellPrice(float price);
  void SetSellPriceButtonStatus(bool status);
  void SetRopeFinishedState(bool state, bool IsShowPopup);
  void ActivateSellFlow();

  void OnDown_Touch(Vec2 position);
  void OnUp_Touch();
  void OnClick_Sell();
  void OnClick_Sell3x();
  void OnClick_Undo();
  void OnClick_Share();
  void OnClick_MyDress();
  void OnClick_Home();

  // A finger is held on the knitting screen or on a colour button (the knitting loop goes on only then).
  bool IsAnyTouchDown() const;
  bool IsRopeFinishedShown() const;
  bool IsHintShown() const;

  // Rope granted by the more-rope offer: v + (m - 1) * v / 2 in whole numbers.
  static int MoreRopeAmount(int offerValue, int multiplier);

  lumora::UIMyDress* UIMyDress = nullptr;
  GameObject* ObjRopeFinished = nullptr;
  GameObject* ObjArrow2Home = nullptr;
  GameObject* ObjTapNHoldToKnit = nullptr;
  GameObject* ObjMyDress = nullptr;
  Button* BtnSell = nullptr;
  ObjectFlow* SellFlow = nullptr;
  GameObject* BtnSellDeactive = nullptr;
  GameObject* BtnSell3X = nullptr;
  Text* txtSell3X = nullptr;
  Text* txtSell3XPrice = nullptr;
  GameObject* BtnShare = nullptr;
  Text* TxtSellPrice = nullptr;
  GameObject* ColorsParent = nullptr;
  std::vector<UIKnitItemColor*> UIKnitItemColors;
  PointerHandler* Touch = nullptr;
  bool IsMoreRopePopupCreated = false;
  int KnitOfferaAskPeriodCount = 0;
  bool IsActive = false;
  int sellMultiplier = 2;
  float sellPrice = 0.0f;

 private:
  void TryMoreRope(UIBaseBonusFullPopup* popup, int multiplier);
  void OpenMoreRopeOffer(int multiplier);
  int NextMoreRopeMultiplier();
  void SetHint(bool shown);
  bool IsGarmentFull() const;
  int OfferPeriod() const;

  bool fingersDown_ = false;
};

}  // namespace lumora

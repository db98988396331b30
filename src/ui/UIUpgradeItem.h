#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace lumora {

class Button;
class GameObject;
class Image;
class Text;

// One upgrade button of the HUD: its price and status and, while the player cannot pay, the same upgrade
// for a rewarded advertisement whose multiplier grows while the offer waits.
class UIUpgradeItem final : public Component {
 public:
  enum class TYPE { ROPE = 0, MERGE = 1, INCOME = 2 };
  enum class eStatus { NONE = 0, READY = 1, LOCKED = 2, LOCKED_AD_ENABLED = 3, MAX = 4 };
  static constexpr double kAdsDelay = 3.0;
  static constexpr std::string_view kActivateAds = "ActivateAds";
  static constexpr std::string_view kGetNextOffer = "GetNextOffer";

  void SetPrice(float price);
  void SetStatus(eStatus status);
  void OnClick();
  void ActivateAds();
  void GetNextOffer();

  bool IsAdBadgeShown() const;
  float Price() const { return price_; }
  static std::string_view StatusName(eStatus status);

  Button* Btn = nullptr;
  Image* ImgIcon = nullptr;
  Text* TxtName = nullptr;
  Text* TxtPrice = nullptr;
  GameObject* ObjDeactive = nullptr;
  GameObject* ObjAds = nullptr;
  Text* txtXAds = nullptr;
  TYPE type = TYPE::ROPE;
  eStatus Status = eStatus::NONE;
  int multiplier = 1;
  std::vector<int> limit{3, 2, 3};

 private:
  int Limit() const;
  // The stored multiplier of this button's type, kept inside 1..limit whatever the file holds.
  int StoredMultiplier() const;
  void StoreMultiplier(int value) const;
  bool CanTake(int times) const;
  void ShowBadge(bool shown);
  void ShowPriceText();

  float price_ = 0.0f;
};

}  // namespace lumora

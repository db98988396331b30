#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Component.h"

namespace lumora {

class Text;
class UIBaseBonusFullPopup;

// The boxed arguments an offer popup is opened with: numbers, and for the knitting-more offer one callback.
using PopupArg = std::variant<int, std::function<void()>>;
using PopupArgs = std::vector<PopupArg>;
using PopupClaimCallback = std::function<void(UIBaseBonusFullPopup* popup)>;
using PopupCloseCallback = std::function<void()>;

// Base of the full-screen offer popups: shows the offer's numbers and hands the claim and close presses
// to whoever asked for the popup. A claim leaves the popup open; its owner closes it once the reward
// has been granted.
class UIBaseBonusFullPopup : public Component {
 public:
  virtual void Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb, const PopupArgs& args);
  virtual void OnClick_Claim();
  virtual void OnClick_Close();
  void SelfDestroy();

  // The component type's name, for the driver.
  virtual std::string_view TypeName() const { return "UIBaseBonusFullPopup"; }
  // Expires when the popup is gone: rewards that arrive later check it before closing the popup.
  std::weak_ptr<void> Lifetime() const { return lifetime_; }

  Text* TxtMultiplierValue = nullptr;
  Text* TxtTimeValue = nullptr;
  PopupClaimCallback ClaimCb;
  PopupCloseCallback CloseCb;

 protected:
  static std::optional<int> IntArg(const PopupArgs& args, size_t index);
  bool Closing() const;

 private:
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace lumora

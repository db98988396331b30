#pragma once

#include <functional>

#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/Component.h"

namespace lumora {

class Image;
class Text;

// The small corner popups and their variants. Nothing opens them yet; they are kept ready for a placement
// that wants a lighter offer than the full-screen popups.
class UIBaseMiniPopup : public Component {
 public:
  using Action = std::function<void(UIBaseMiniPopup* popup)>;

  void OnEnable() override { StartTimer(); }

  virtual void Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args);
  virtual void StartTimer() {}
  // True when the offer no longer makes sense and the popup should go.
  virtual bool BreakTimeout() { return false; }
  virtual void OnClick();
  virtual void SelfDestroy();

  Image* ImgFrontImage = nullptr;
  Action ClickAction;
  Action DeclinedAction;
  bool IsInitialized = false;

 protected:
  static std::optional<int> IntArg(const PopupArgs& args, size_t index);
};

class UIMiniExtraRopes final : public UIBaseMiniPopup {
 public:
  void StartTimer() override {}
};

class UIMiniPopupAutoClick final : public UIBaseMiniPopup {
 public:
  bool BreakTimeout() override;
};

class UIMiniPopupExtraRopeOffer final : public UIBaseMiniPopup {
 public:
  // args: (rope level), optional.
  void Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) override;
  bool BreakTimeout() override;

  Image* ImgReelLFrontImage = nullptr;
  Text* TxtLevel = nullptr;
  Text* TxtGain = nullptr;
};

class UIMiniPopupSpecialRope final : public UIBaseMiniPopup {
 public:
  bool BreakTimeout() override;
};

class UIMiniPopupX2Money final : public UIBaseMiniPopup {
 public:
  // args: (multiplier).
  void Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) override;
  bool BreakTimeout() override;

  Text* TxtDescription = nullptr;
};

class UIMiniPopupX2Speed final : public UIBaseMiniPopup {
 public:
  // args: (multiplier).
  void Initialize(Action cbClaim, Action cbDeclined, const PopupArgs& args) override;
  bool BreakTimeout() override;

  Text* TxtDescription = nullptr;
};

}  // namespace lumora

#include "bonus/UIKnittingOffer.h"

#include "engine/GameObject.h"

namespace lumora {

void UIKnittingOffer::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                 const PopupArgs& args) {
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), args);
  // The garment pictures come from the knitting menu's locked list; until that menu is in the scene the
  // sets keep the pictures of the template.
  const auto count = IntArg(args, 0);
  if (!count) return;
  if (objSet2) objSet2->SetActive(*count == 2);
  if (objSet3) objSet3->SetActive(*count == 3);
}

}  // namespace lumora

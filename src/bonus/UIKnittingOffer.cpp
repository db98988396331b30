#include "bonus/UIKnittingOffer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "knitting/MenuKnitting.h"
#include "knitting/UIMyDress.h"
#include "knitting/UIMyDressElement.h"

namespace lumora {
namespace {

// The first garments' pictures into a set, as far as both go; the rest of the set stays as it was.
void Fill(std::vector<Image*>& set, const std::vector<UIMyDressElement*>& garments, size_t count) {
  const size_t n = std::min({set.size(), garments.size(), count});
  for (size_t i = 0; i < n; ++i)
    if (set[i] && garments[i] && garments[i]->ImgFrontImage)
      set[i]->sprite = garments[i]->ImgFrontImage->sprite;
}

}  // namespace

void UIKnittingOffer::Initialize(PopupClaimCallback claimCb, PopupCloseCallback closeCb,
                                 const PopupArgs& args) {
  UIBaseBonusFullPopup::Initialize(std::move(claimCb), std::move(closeCb), args);
  // Without a knitting menu the sets keep the pictures of the template.
  if (MenuKnitting::Instance && MenuKnitting::Instance->UIMyDress) {
    const std::vector<UIMyDressElement*> locked = MenuKnitting::Instance->UIMyDress->GetLockedItems();
    Fill(imgSet2, locked, 2);
    Fill(imgSet3, locked, 3);
  }
  const auto count = IntArg(args, 0);
  if (!count) return;
  if (objSet2) objSet2->SetActive(*count == 2);
  if (objSet3) objSet3->SetActive(*count == 3);
}

}  // namespace lumora

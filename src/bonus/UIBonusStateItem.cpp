/*
 * Puts the text it is given on the badge's label, if set.
 */
#include "bonus/UIBonusStateItem.h"

#include "engine/ui/Graphics.h"

namespace lumora {

void UIBonusStateItem::SetText(std::string text) {
  if (TxtTime) TxtTime->text = std::move(text);
}

}  // namespace lumora

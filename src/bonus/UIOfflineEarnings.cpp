/*
 * Shows the earned amount in dollars, and on collect runs the close callback before the popup
 * destroys itself.
 */
#include "bonus/UIOfflineEarnings.h"

#include "engine/ui/Graphics.h"
#include "frame/TextUtility.h"

namespace lumora {

void UIOfflineEarnings::SetAmount(float amount) {
  if (TxtAmount) TxtAmount->text = "$" + TextUtility::MoneyToString(amount, "0");
}

void UIOfflineEarnings::OnClick_Collect() {
  if (Closing()) return;
  if (CloseCb) CloseCb();
  SelfDestroy();
}

}  // namespace lumora

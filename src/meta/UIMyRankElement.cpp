/*
 * Fills one leaderboard row, swapping the player and bot backgrounds and skipping widgets that are
 * not set; the rank is printed as given, so 0 reads "#0".
 */
#include "meta/UIMyRankElement.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/TextUtility.h"

namespace lumora {

void UIMyRankElement::Refresh(bool isPlayer, int rank, const std::string& name, int rope) {
  if (ObjBackPlayer) ObjBackPlayer->SetActive(isPlayer);
  if (ObjBackAi) ObjBackAi->SetActive(!isPlayer);
  if (TxtRank) TxtRank->text = "#" + std::to_string(rank);
  if (TxtName) TxtName->text = name;
  if (TxtRope) TxtRope->text = TextUtility::MoneyToString(static_cast<float>(rope), "0.0") + "m";
}

}  // namespace lumora

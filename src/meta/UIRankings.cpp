/*
 * Shows the leaderboard on a fixed set of row widgets, which Initialize collects before hiding the
 * panel and Show fills in order. No rows are created here, so Initialize has to run before Show.
 */
#include "meta/UIRankings.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "meta/UIMyRankElement.h"

namespace lumora {

void UIRankings::Initialize() {
  UIMyRankElements.clear();
  gameObject().GetComponentsInChildren<UIMyRankElement>(UIMyRankElements, true);
  for (size_t i = 0; i < UIMyRankElements.size(); ++i) UIMyRankElements[i]->Initialize(static_cast<int>(i));
  gameObject().SetActive(false);
}

void UIRankings::Show(const std::vector<DataRank>& ranks) {
  // A mismatch is logged but the panel still opens: eight ranks on six rows lose the last two, and
  // five ranks on eight rows leave three rows hidden.
  if (ranks.size() != UIMyRankElements.size())
    Log::Error("UIRankings: " + std::to_string(ranks.size()) + " ranks for " +
               std::to_string(UIMyRankElements.size()) + " rows");
  for (size_t i = 0; i < UIMyRankElements.size(); ++i) {
    UIMyRankElement* row = UIMyRankElements[i];
    // A row without a rank to show stays out of sight rather than showing an old one.
    row->gameObject().SetActive(i < ranks.size());
    if (i < ranks.size()) row->Refresh(ranks[i].IsPlayer, ranks[i].Rank, ranks[i].Name, ranks[i].Rope);
  }
  gameObject().SetActive(true);
}

void UIRankings::OnClick_Exit() {
  gameObject().SetActive(false);
}

bool UIRankings::IsShown() const {
  return gameObject().activeSelf();
}

}  // namespace lumora

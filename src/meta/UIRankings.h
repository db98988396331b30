#pragma once

#include <vector>

#include "engine/Component.h"
#include "meta/RankingManager.h"

namespace lumora {

class UIMyRankElement;

// The leaderboard panel (the object this component sits on): eight rows, best first.
class UIRankings final : public Component {
 public:
  void Initialize();
  void Show(const std::vector<DataRank>& ranks);
  void OnClick_Exit();
  bool IsShown() const;

  std::vector<UIMyRankElement*> UIMyRankElements;
};

}  // namespace lumora

#pragma once

#include <vector>

#include "engine/Component.h"

namespace lumora {

class GameObject;
class UIMyDressElement;

// The garment list panel (the object this component sits on): one entry per garment, in list order.
class UIMyDress final : public Component {
 public:
  static constexpr int kMaxLockedItems = 3;

  void Initialize();
  void Show();
  void OnClick_Exit();
  void RefreshItemStates();
  int LockedCount() const;
  // The first locked entries in list order, at most three.
  std::vector<UIMyDressElement*> GetLockedItems() const;
  bool IsShown() const;

  GameObject* UIMyDressParent = nullptr;
  std::vector<UIMyDressElement*> UIMyDressElements;
};

}  // namespace lumora

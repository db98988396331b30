#pragma once

#include "engine/Component.h"

namespace lumora {

// A popup's close button that appears only after a short delay, so a player does not dismiss an offer
// by reflex.
class UICloseButton final : public Component {
 public:
  void Start() override;
  bool isDelayed = true;

 private:
  void SetShown(bool shown);
};

}  // namespace lumora

#pragma once

#include "engine/Component.h"

namespace lumora {

// Knitting mode: spends rope stitch by stitch on the current garment.
class KnittingSystem final : public Component {
 public:
  void Initialize() { isInitialized_ = true; }
  void Activate() { isActive_ = true; }
  void Deactivate() { isActive_ = false; }
  bool IsActive() const { return isActive_; }
  bool IsInitialized() const { return isInitialized_; }

 private:
  bool isInitialized_ = false;
  bool isActive_ = false;
};

}  // namespace lumora

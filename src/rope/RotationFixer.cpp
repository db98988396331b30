#include "rope/RotationFixer.h"

#include <string>

#include "engine/Transform.h"
#include "engine/ui/Graphics.h"

namespace lumora {

void RotationFixer::Start() {
  mTransform_ = &transform();
}

void RotationFixer::Update() {
  // Upright only matters to whoever looks at the label: the scene calls this only while something draws.
  if (mTransform_) mTransform_->setRotation(QuatIdentity());
}

void RotationFixer::SetText(std::string_view text) {
  if (Text && Text->text != text) Text->text = std::string(text);
}

}  // namespace lumora

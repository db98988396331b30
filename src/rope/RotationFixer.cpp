#include "rope/RotationFixer.h"

#include <string>

#include "engine/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphics.h"

namespace lumora {

void RotationFixer::Start() {
  mTransform_ = &transform();
}

void RotationFixer::Update() {
  // Upright only matters to whoever looks at the label.
  if (mTransform_ && Services::Drawn()) mTransform_->setRotation(QuatIdentity());
}

void RotationFixer::SetText(std::string_view text) {
  if (Text && Text->text != text) Text->text = std::string(text);
}

}  // namespace lumora

#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Sequence.h"

namespace lumora {

class CustomResultRopePart;
class Transform;

// One stitch of a garment: a short rope piece whose material slots show the rope it was knitted with.
class KnitPoint final : public Component {
 public:
  static constexpr float kScaleUpSpeed = 15.0f;
  static constexpr float kScaleUpTolerance = 0.01f;
  // A stitch still to knit is drawn this much smaller than a knitted one: done and to-do tell apart at a
  // glance, whatever the colours.
  static constexpr float kToDoScale = 0.6f;

  // Colours the stitch; its level is the level of the first material (-1 when no rope level uses it).
  // The unknitted look (the configuration's default knitting material) also shrinks it to the to-do size.
  void SetMaterials(const std::vector<const Material*>& materials);
  // Grows the stitch in from nothing.
  void AnimateScaleUp();
  bool IsScaling() const { return IsSequenceRunning(scaleSequence_); }

  CustomResultRopePart* MResultRope = nullptr;
  Transform* MTransform = nullptr;
  int ReelIndex = -1;

 private:
  Sequence IScale();

  SequenceId scaleSequence_ = 0;
};

}  // namespace lumora

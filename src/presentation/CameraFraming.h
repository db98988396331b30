#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

class Camera;

// Frames a subject for any screen shape: every frame it sets the camera's field of view and lens shift
// so that all of `Subject` (points in the world) lies inside the screen's free part (the safe area less
// what the HUD takes at the top and the bottom, less a margin at the sides), as large as it fits, and
// centred there. On a tall phone the subject keeps its width and the spare height opens above and below
// it; on a tablet or a landscape window it keeps its height. The camera itself never moves or turns.
class CameraFraming final : public Component {
 public:
  struct Lens {
    float fieldOfView = 60.0f;  // vertical, degrees
    Vec2 lensShift{0.0f};
    bool operator==(const Lens&) const = default;
  };

  Camera* MCamera = nullptr;
  std::vector<Vec3> Subject;
  // Without a subject (a view the player turns, whose extent changes as it turns): the field of view on
  // the 9:16 reference, widened on taller screens so the view keeps the reference's width.
  float ReferenceFieldOfView = 0.0f;
  float TopClearance = 0.0f;     // canvas units below the safe area's top that the HUD takes
  float BottomClearance = 0.0f;  // canvas units above the safe area's bottom
  float SideMargin = 0.0f;       // canvas units kept free at the left and right

  void Start() override { Frame(); }
  void Update() override { Frame(); }
  void Frame();

  // The free part of a screen (canvas units) for the clearances above.
  Rect FreeArea(const Rect& screen, const Rect& safe) const;
  // The lens that fits `subject` (points in the camera's own space: +Z forward, +Y up) into `area` of a
  // `screen`, both canvas rectangles. Points behind the camera are left out.
  static Lens Fit(const std::vector<Vec3>& subject, const Rect& screen, const Rect& area);
  static float KeepWidth(float referenceFieldOfView, float screenAspect);

 private:
  // What the last fit was made for: while none of it changes, neither does the lens, and the fit is not
  // worked out again every frame.
  struct FitInputs {
    Vec2 screen{0.0f};
    Rect safe{};
    // The camera and its world matrix version: the same version, the same place and turn.
    const Transform* camera = nullptr;
    uint64_t placement = 0;
    size_t subjectPoints = 0;
    Lens lens;
    bool operator==(const FitInputs&) const = default;
  };

  std::vector<Vec3> local_;  // kept between frames so framing allocates nothing
  std::optional<FitInputs> lastFit_;
};

}  // namespace lumora

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/DesktopShareSheet.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/UiBatch.h"

namespace lumora {

class GameObject;
class Scene;
class SceneLook;

// A label that lives in the 3D world, already projected onto the canvas.
struct WorldLabel {
  const Text* text = nullptr;
  Vec2 canvas{0.0f};
  float size = 0.0f;  // canvas units
};

// Turns every live UI object into shapes and glyphs of one batch, in draw order: world labels first (they
// sit on the 3D view), then the canvases by sorting order, then the platform's own overlays.
class UiPainter {
 public:
  struct DrawnLabel {
    const Text* text = nullptr;
    Rect ink;  // canvas units covered by its glyphs
  };

  // What the game knows about its sprites that a name alone does not say (a rope level's colour, a
  // garment's stitch rows); null when it says nothing.
  void SetLook(const SceneLook* look) { look_ = look; }
  void SetFont(const FontAtlas* atlas) { atlas_ = atlas; }

  void Begin(float pixelsPerUnit, double time);
  void PaintWorldLabels(const std::vector<WorldLabel>& labels);
  void PaintCanvases(const Scene& scene);
  void PaintAdOverlay(const AdOverlay& overlay);
  void PaintNotice(const DesktopShareSheet::Notice& notice);
  // Closes the frame's batch.
  void End() { batch_.Finish(); }

  const UiBatch& Batch() const { return batch_; }
  const std::vector<DrawnLabel>& Labels() const { return labels_; }

 private:
  void PaintObject(const GameObject& object, bool greyed);
  void PaintImage(const Image& image, const Rect& rect, bool greyed);
  void PaintText(const Text& text, const Rect& rect, bool greyed, bool outline = true);
  Rect Write(std::string_view text, const Rect& box, float size, Color color,
             Text::Align align = Text::Align::Center);

  UiBatch batch_;
  const SceneLook* look_ = nullptr;
  const FontAtlas* atlas_ = nullptr;
  float pixelsPerUnit_ = 1.0f;
  double time_ = 0.0;
  std::vector<DrawnLabel> labels_;
  std::vector<Canvas*> canvases_;  // kept between frames so painting allocates nothing
};

}  // namespace lumora

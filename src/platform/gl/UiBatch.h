#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

// One vertex of the UI batch: canvas position, shape-local position, colour, shape and fill parameters
// (see the UI fragment shader).
struct UiVertex {
  float x, y;
  float lx, ly;
  float r, g, b, a;
  float shape[4];
  float extra[4];
};

struct UiFill {
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
  Mode mode = Mode::None;
  float amount = 1.0f;
};

// The program a quad needs: the one for boxes, outlines and circles, glyphs from the font atlas, or the
// dearer one that also does triangles, stars and partial fills.
enum class UiPass : uint8_t { Shapes, Glyphs, Rare };

// A stretch of the batch drawn with one program.
struct UiRun {
  UiPass pass = UiPass::Shapes;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Everything the UI draws in a frame, in draw order, as quads in one buffer. Shapes and glyphs have
// their own programs; glyphs wait and are drawn together until a shape would cover one of them, so a
// whole screen of panels and labels takes a handful of draw calls and looks exactly as drawn in order.
class UiBatch {
 public:
  void Clear();
  // Places the glyphs still waiting and trims what later opaque boxes hide; Vertices, Indices and Runs
  // are complete after it.
  void Finish();

  void Box(const Rect& r, const Color& c, float corner, float topLight = 0.0f, UiFill fill = {},
           float soft = 0.0f);
  // Only the edge of a rounded box, `width` wide, inside the rectangle.
  void BoxOutline(const Rect& r, const Color& c, float corner, float width);
  void Circle(Vec2 centre, float radius, const Color& c, float ring = 0.0f, UiFill fill = {},
              float soft = 0.0f);
  // A round-ended bar from a to b.
  void Capsule(Vec2 a, Vec2 b, float radius, const Color& c);
  // Pointing up before the turn (degrees, counter-clockwise).
  void Triangle(Vec2 centre, Vec2 halfSize, float degrees, const Color& c);
  void Star(Vec2 centre, float radius, float inner, const Color& c);
  // `quad` in canvas units; uv from the atlas, bottom-left then top-right.
  void Glyph(const Rect& quad, Vec2 uv0, Vec2 uv1, const Color& c, float soft, float outline);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UiRun>& Runs() const { return runs_; }
  size_t QuadCount() const { return (vertices_.size() + pendingGlyphs_.size()) / 4; }
  // A cheap fingerprint of the frame's UI, to tell a still picture from a moving one.
  uint64_t Digest() const;

  // Canvas units of margin around every shape, so its soft edge is never cut by its quad.
  void SetPixelSize(float canvasUnitsPerPixel) { pad_ = 2.0f * canvasUnitsPerPixel; }

 private:
  void Push(const Vec2 (&corners)[4], const Vec2 (&locals)[4], const Color& c, const float (&shape)[4],
            const float (&extra)[4]);
  void Oriented(Vec2 centre, Vec2 halfSize, float degrees, const Color& c, const float (&shape)[4],
                const float (&extra)[4]);
  void Append(const UiVertex* quad);
  bool CoversWaitingGlyphs(const Rect& bounds) const;
  void FlushGlyphs();
  // A software rasteriser pays for every pixel of every quad: the parts of shapes that a later opaque box
  // paints over are cut out of their quads, which then look exactly as before.
  void TrimHidden();
  bool FindOccluders();
  void Subtract(const Rect& band);
  void AppendPiece(const UiVertex* quad, const Rect& piece);
  // Most of an outline's or a ring's quad is its hole, where nothing shows: it is cut out of the quad.
  struct Hole {
    Rect bands[2];  // canvas rectangles, their union surely clear of the line
  };
  void CutHoles();
  bool FindHole(const UiVertex* quad, Hole& hole) const;
  void CutHole(const UiVertex* quad, const Hole& hole);

  struct Occluder {
    size_t quad;
    Rect bands[2];  // where the box is solid for sure: the cross its rounded corners leave
  };

  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiRun> runs_;
  std::vector<UiVertex> pendingGlyphs_;
  std::vector<Rect> pendingAreas_;  // where the waiting glyphs lie, a rectangle per run of a line
  std::vector<Occluder> occluders_;
  std::vector<UiVertex> untrimmed_;
  std::vector<UiVertex> uncut_;
  std::vector<Rect> pieces_;
  std::vector<Rect> cut_;
  float pad_ = 2.0f;
};

}  // namespace lumora

#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace lumora {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};  // multiplies the material's colour: shades within one material
};

// How a drawn surface looks beyond its colour; the mesh shader switches on it.
enum class SurfacePattern : int { Plain = 0, Rope, Wood, Metal, Candy, Gold, Rainbow, Glow, Wool };

// A run of triangles drawn with one material slot of the renderer, or with a look of its own (slot -1:
// a padlock stays grey whatever rope it locks).
struct MeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int slot = 0;
  Color fixedColor{1, 1, 1, 1};
  SurfacePattern fixedPattern = SurfacePattern::Plain;
  // An open surface can be seen from behind; a closed one's back faces are never seen and are culled.
  bool twoSided = false;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;

  // Later geometry goes into a new part for `slot` (or a fixed look when slot is -1).
  void BeginPart(int slot, Color fixedColor = {1, 1, 1, 1},
                 SurfacePattern fixedPattern = SurfacePattern::Plain);
  uint32_t Base() const { return static_cast<uint32_t>(vertices.size()); }
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // The current part holds an open surface: both its sides are drawn.
  void MarkTwoSided();
  // The number of material slots the mesh expects: one more than its highest slot.
  int SlotCount() const;
};

}  // namespace lumora

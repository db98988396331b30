#pragma once

#include <string_view>

#include "platform/gl/MeshData.h"

namespace lumora {

// What a mesh name on a MeshRenderer draws. Most names are fixed shapes built once; strands are made
// again every frame from the points they pass through.
struct MeshRecipe {
  enum class Kind { Static, Strand };
  Kind kind = Kind::Static;
  MeshData data;  // Static: the shape; Strand: nothing
  float strandRadius = 0.0f;
  int strandSides = 0;
  bool known = true;  // false: the name is not in the catalog and a small box stands in for it
};

// The procedural mesh library, by name: the game's own names ("rotor_base", "roll_part_3", "knit_stitch"
// ...) and plain shapes for new content ("box", "sphere", "cylinder", "torus", "disc", "quad", "cone").
MeshRecipe BuildMesh(std::string_view name);

}  // namespace lumora

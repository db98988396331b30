#pragma once

#include <string_view>

namespace lumora::shaders {

// Bodies only: GlProgram puts the version line for the context in front. Every body keeps to what GLSL
// 3.30 core and GLSL ES 3.00 share (explicit attribute locations, float literals, no implicit casts).

// Lit meshes, instanced: a model matrix, a colour and a look per instance.
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
// Camera-facing particles, instanced.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
// The UI batch in one program: shapes (rounded boxes, circles, rings, triangles, stars) and glyphs
// (signed-distance text), so a whole screen is one draw in painter's order.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace lumora::shaders

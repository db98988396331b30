#include "platform/gl/MeshCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/Primitives.h"

namespace lumora {
namespace {

namespace p = primitives;

const Mat4 kIdentity(1.0f);

Mat4 At(Vec3 position) {
  return glm::translate(kIdentity, position);
}
Mat4 Turn(const Mat4& m, float degrees, Vec3 axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}
Mat4 Stretch(const Mat4& m, Vec3 scale) {
  return glm::scale(m, scale);
}
Vec4 Shade(float v) {
  return Vec4(v, v, v, 1.0f);
}

const Color kAxleGrey = Color::FromHex(0x8C939B);
const Color kDarkGrey = Color::FromHex(0x3C4148);
const Color kHubGold = Color::FromHex(0xE8B93C);
const Color kHighlight = Color::FromHex(0xFFE066);
const Color kBirch = Color::FromHex(0xD9B98B);
const Color kCardboard = Color::FromHex(0xC9A77C);

// A number at the end of a name ("roll_part_12" -> 12); `fallback` when there is none.
int Suffix(std::string_view name, std::string_view prefix, int fallback) {
  if (name.size() <= prefix.size()) return fallback;
  const std::string_view digits = name.substr(prefix.size());
  int value = fallback;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return (ec == std::errc() && ptr == digits.data() + digits.size()) ? value : fallback;
}

void RotorBase(MeshData& m) {
  m.BeginPart(0);
  p::Cylinder(m, At({0, -0.16f, 0}), 1.75f, 0.32f, 48, true);
  p::Torus(m, At({0, 0.0f, 0}), 1.75f, 0.07f, 48, 6, 360.0f, Shade(0.82f));
  p::Cylinder(m, At({0, -0.4f, 0}), 1.55f, 0.2f, 48, true, Shade(0.7f));
  m.BeginPart(-1, kAxleGrey, SurfacePattern::Metal);
  p::Cylinder(m, At({0, 1.1f, 0}), 0.13f, 2.2f, 20, false);
  m.BeginPart(-1, kHubGold, SurfacePattern::Gold);
  p::Sphere(m, At({0, 2.2f, 0}), 0.22f, 10, 16);
  p::Torus(m, At({0, 0.05f, 0}), 0.3f, 0.06f, 24, 8);
}

void SlotSeat(MeshData& m) {
  m.BeginPart(0);
  p::Cylinder(m, At({0, 0.03f, 0}), 0.27f, 0.06f, 24, true, Shade(0.78f));
}

void ReelSpool(MeshData& m) {
  m.BeginPart(0);
  p::Cylinder(m, At({0, 0.175f, 0}), 0.19f, 0.27f, 18, true);
}

// Four skins, one shape family: the frame of an input reel's spool. The top is an open ring, so a view
// from above still sees the rope wound inside.
void ReelFrame(MeshData& m, int skin) {
  m.BeginPart(0);
  const float flange = skin == 1 ? 0.022f : 0.035f;
  p::Cylinder(m, At({0, 0.02f, 0}), 0.235f, flange, 20, true);
  p::Torus(m, At({0, 0.325f, 0}), 0.205f, skin == 1 ? 0.02f : 0.03f, 20, 6);
  if (skin == 2) p::Torus(m, At({0, 0.02f, 0}), 0.235f, 0.028f, 20, 6, 360.0f, Shade(1.1f));
  m.BeginPart(-1, kAxleGrey, SurfacePattern::Metal);
  p::Cylinder(m, At({0, 0.2f, 0}), 0.03f, 0.4f, 8, true);
  if (skin == 3) {
    m.BeginPart(0);
    p::Sphere(m, At({0, 0.41f, 0}), 0.035f, 6, 8);
  }
}

void MoneyMarker(MeshData& m) {
  m.BeginPart(0);
  p::Cylinder(m, At({0, 0.03f, 0}), 0.13f, 0.04f, 24, true);
  p::Torus(m, At({0, 0.03f, 0}), 0.13f, 0.022f, 24, 6, 360.0f, Shade(0.8f));
}

void Pinwheel(MeshData& m) {
  const Color blades[4] = {Color::FromHex(0xFF6B6B), Color::FromHex(0xFFD93D), Color::FromHex(0x4D96FF),
                           Color::FromHex(0x6BCB77)};
  for (int i = 0; i < 4; ++i) {
    m.BeginPart(-1, blades[i]);
    const Mat4 arm = Turn(Turn(kIdentity, 90.0f * static_cast<float>(i), {0, 1, 0}), 25.0f, {1, 0, 0});
    p::Box(m, glm::translate(arm, Vec3(0, 0, 0.3f)), {0.2f, 0.025f, 0.48f});
  }
  m.BeginPart(0);
  p::Sphere(m, kIdentity, 0.09f, 8, 12);
  p::Cylinder(m, At({0, -0.25f, 0}), 0.03f, 0.5f, 8, false, Shade(0.8f));
}

void Sheep(MeshData& m) {
  m.BeginPart(0);
  p::Sphere(m, Stretch(At({0, 0.3f, 0}), {1.0f, 0.8f, 1.3f}), 0.22f, 10, 14);
  p::Sphere(m, At({0, 0.45f, -0.1f}), 0.14f, 8, 10, Shade(1.05f));
  m.BeginPart(-1, kDarkGrey);
  p::Sphere(m, Stretch(At({0, 0.38f, 0.3f}), {0.85f, 0.9f, 1.1f}), 0.1f, 8, 12);
  for (const float x : {-0.1f, 0.1f})
    for (const float z : {-0.16f, 0.16f}) p::Cylinder(m, At({x, 0.09f, z}), 0.035f, 0.18f, 8, true);
}

// The big spool the rolls wind onto, its axis along X.
void OutputSpool(MeshData& m) {
  const Mat4 alongX = Turn(kIdentity, 90.0f, {0, 0, 1});
  m.BeginPart(0);
  p::Cylinder(m, alongX, 0.32f, 1.66f, 32, false);
  for (const float x : {-0.86f, 0.86f})
    p::Cylinder(m, Turn(At({x, 0, 0}), 90.0f, {0, 0, 1}), 0.72f, 0.07f, 40, true);
  for (const float x : {-0.86f, 0.86f})
    p::Torus(m, Turn(At({x, 0, 0}), 90.0f, {0, 0, 1}), 0.72f, 0.045f, 36, 6, 360.0f, Shade(0.85f));
  m.BeginPart(-1, kAxleGrey, SurfacePattern::Metal);
  p::Cylinder(m, alongX, 0.07f, 2.05f, 12, true);
}

void RollCore(MeshData& m) {
  m.BeginPart(-1, kCardboard);
  p::Cylinder(m, Turn(kIdentity, 90.0f, {0, 0, 1}), 0.335f, 0.135f, 28, false);
}

// A sixth of a roll: a 60-degree arc about X of the roll's rope, in stripes, one material slot each. Rolls
// are small on screen and many: one striped arc reads as the bundle of strands at a quarter of their
// triangles.
void RollPart(MeshData& m, int strands) {
  strands = std::clamp(strands, 1, 12);
  // The torus lies around Y; turned so it lies around X, its arc starting on +Z.
  const Mat4 aboutX = Turn(kIdentity, -90.0f, {0, 0, 1});
  const int sidesPerStripe = std::max(1, 12 / strands);
  // The last strands wind outermost, the middle of the outside showing the last but one and the one before.
  // The inner half lies against the core, the spool or the line below, and is never seen.
  p::StripedArc(m, aboutX, 0.42f, 0.066f, 0.062f, 61.0f, 4, strands, strands == 1 ? 6 : sidesPerStripe,
                strands - 2, true);
}

// One length of the rope between the rotor and the output spool, twisted a full turn. A single strand is
// a round tube; a bundle is drawn as one twisted tube in stripes, a stripe (material slot) per strand:
// on screen the bundle is a few pixels wide, where a tube per strand cost thousands of sliver triangles.
void RopePiece(MeshData& m, int strands) {
  strands = std::clamp(strands, 1, 12);
  constexpr float kLength = 0.5f;
  if (strands == 1) {
    constexpr int kSamples = 8;
    std::vector<Vec3> path(kSamples + 1);
    for (int s = 0; s <= kSamples; ++s)
      path[static_cast<size_t>(s)] = Vec3(0.0f, kLength * static_cast<float>(s) / kSamples, 0.0f);
    m.BeginPart(0);
    p::Tube(m, path.data(), path.size(), 0.05f, 6);
    return;
  }
  const float radius = 0.035f + 0.004f * static_cast<float>(strands) +
                       std::max(0.014f, 0.06f / std::sqrt(static_cast<float>(strands)));
  const int sidesPerStripe = std::max(1, 12 / strands);
  p::TwistedStripes(m, radius, kLength, strands, sidesPerStripe, strands > 4 ? 5 : 8, 1.0f);
}

void KnitStitch(MeshData& m) {
  // Two leaning loops: the "V" of a knitted stitch, one slot each.
  for (int side = 0; side < 2; ++side) {
    m.BeginPart(side);
    const float lean = side == 0 ? 28.0f : -28.0f;
    const float x = side == 0 ? -0.026f : 0.026f;
    p::Sphere(m, Stretch(Turn(At({x, 0.0f, 0.0f}), lean, {0, 0, 1}), {0.42f, 1.0f, 0.36f}), 0.075f, 8, 10);
  }
}

void KnitReel(MeshData& m) {
  m.BeginPart(0);
  p::Cylinder(m, At({0, 0.15f, 0}), 0.14f, 0.22f, 24, true);
  m.BeginPart(-1, kBirch, SurfacePattern::Wood);
  p::Cylinder(m, At({0, 0.02f, 0}), 0.2f, 0.04f, 24, true);
  p::Cylinder(m, At({0, 0.28f, 0}), 0.2f, 0.04f, 24, true);
}

void KnitReelLock(MeshData& m) {
  m.BeginPart(-1, kDarkGrey, SurfacePattern::Metal);
  p::Box(m, At({0, 0.14f, 0.22f}), {0.16f, 0.13f, 0.06f});
  p::Torus(m, Turn(At({0, 0.205f, 0.22f}), 90.0f, {1, 0, 0}), 0.05f, 0.014f, 12, 6, 180.0f);
  m.BeginPart(-1, kHubGold, SurfacePattern::Gold);
  p::Sphere(m, At({0, 0.14f, 0.255f}), 0.02f, 6, 8);
}

void KnitReelSelection(MeshData& m) {
  m.BeginPart(-1, kHighlight, SurfacePattern::Glow);
  p::Torus(m, At({0, 0.01f, 0}), 0.25f, 0.022f, 32, 6);
}

void KnitNeedle(MeshData& m) {
  const Mat4 lean = Turn(kIdentity, -22.0f, {0, 0, 1});
  m.BeginPart(-1, Color::FromHex(0xC9CED6), SurfacePattern::Metal);
  p::Cone(m, Turn(glm::translate(lean, Vec3(0, 0.12f, 0)), 180.0f, {1, 0, 0}), 0.018f, 0.12f, 10);
  p::Cylinder(m, glm::translate(lean, Vec3(0, 0.55f, 0)), 0.018f, 0.86f, 10, false);
  m.BeginPart(-1, Color::FromHex(0xFF6B6B));
  p::Sphere(m, glm::translate(lean, Vec3(0, 0.99f, 0)), 0.045f, 8, 10);
}

void TutorialArrow(MeshData& m) {
  m.BeginPart(-1, kHighlight, SurfacePattern::Glow);
  p::Cone(m, Turn(At({0, 0.22f, 0}), 180.0f, {1, 0, 0}), 0.12f, 0.22f, 16);
  p::Cylinder(m, At({0, 0.4f, 0}), 0.045f, 0.36f, 10, true);
}

void SmallBox(MeshData& m) {
  m.BeginPart(0);
  p::Box(m, kIdentity, Vec3(0.15f));
}

struct Named {
  std::string_view name;
  void (*build)(MeshData&);
};

constexpr Named kShapes[] = {
    {"rotor_base", RotorBase},
    {"slot_seat", SlotSeat},
    {"reel_spool", ReelSpool},
    {"money_marker", MoneyMarker},
    {"decor_pinwheel", Pinwheel},
    {"decor_sheep", Sheep},
    {"output_spool", OutputSpool},
    {"roll_core", RollCore},
    {"knit_stitch", KnitStitch},
    {"knit_reel", KnitReel},
    {"knit_reel_lock", KnitReelLock},
    {"knit_reel_selection", KnitReelSelection},
    {"knit_needle", KnitNeedle},
    {"tutorial_arrow", TutorialArrow},
    {"box", [](MeshData& m) { p::Box(m, kIdentity, Vec3(1.0f)); }},
    {"cube", [](MeshData& m) { p::Box(m, kIdentity, Vec3(1.0f)); }},
    {"sphere", [](MeshData& m) { p::Sphere(m, kIdentity, 0.5f, 12, 18); }},
    {"cylinder", [](MeshData& m) { p::Cylinder(m, kIdentity, 0.5f, 1.0f, 24, true); }},
    {"torus", [](MeshData& m) { p::Torus(m, kIdentity, 0.4f, 0.1f, 32, 10); }},
    {"disc", [](MeshData& m) { p::Disc(m, kIdentity, 0.5f, 32); }},
    {"quad", [](MeshData& m) { p::Quad(m, kIdentity, Vec2(1.0f)); }},
    {"cone", [](MeshData& m) { p::Cone(m, kIdentity, 0.5f, 1.0f, 24); }},
};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

MeshRecipe BuildMesh(std::string_view name) {
  MeshRecipe recipe;
  if (name == "rope_strand" || name == "knit_rope_piece" || name == "strand") {
    recipe.kind = MeshRecipe::Kind::Strand;
    recipe.strandRadius = name == "knit_rope_piece" ? 0.024f : 0.034f;
    recipe.strandSides = 6;
    return recipe;
  }
  for (const Named& shape : kShapes) {
    if (shape.name != name) continue;
    shape.build(recipe.data);
    return recipe;
  }
  if (StartsWith(name, "roll_part_")) {
    RollPart(recipe.data, Suffix(name, "roll_part_", 1));
    return recipe;
  }
  if (StartsWith(name, "rope_piece_")) {
    RopePiece(recipe.data, Suffix(name, "rope_piece_", 1));
    return recipe;
  }
  if (StartsWith(name, "reel_frame_")) {
    ReelFrame(recipe.data, std::clamp(Suffix(name, "reel_frame_", 0), 0, 3));
    return recipe;
  }
  recipe.known = false;
  SmallBox(recipe.data);
  return recipe;
}

}  // namespace lumora

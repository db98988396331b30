#include "content/RopeMaterials.h"

#include <array>
#include <string>

namespace lumora {
namespace {

struct LevelLook {
  const char* name;
  unsigned rgb;
};

// Twelve ordinary levels, each a hue or lightness the player can tell from its neighbours on the ring.
constexpr std::array<LevelLook, 12> kLevels = {{{"Cotton white", 0xF2F0EA},
                                                {"Sky blue", 0x5DADE2},
                                                {"Mint", 0x58D68D},
                                                {"Sunflower", 0xF4D03F},
                                                {"Tangerine", 0xEB984E},
                                                {"Coral", 0xEC7063},
                                                {"Orchid", 0xAF7AC5},
                                                {"Midnight", 0x34495E},
                                                {"Forest", 0x1E8449},
                                                {"Crimson", 0xA93226},
                                                {"Teal", 0x0E7C7B},
                                                {"Chocolate", 0x6E3B1F}}};

const std::vector<Material>& LevelMaterials() {
  static const std::vector<Material> materials = [] {
    std::vector<Material> out;
    for (const LevelLook& l : kLevels)
      out.push_back(Material{std::string("Rope ") + l.name, Color::FromHex(l.rgb), "rope"});
    return out;
  }();
  return materials;
}

const Material& SpecialMaterial() {
  static const Material m{"Rope Rainbow", Color::FromHex(0xFF4FD8), "rope_special"};
  return m;
}

}  // namespace

const std::vector<RopeReelMaterial>& RopeMaterials::Levels() {
  static const std::vector<RopeReelMaterial> levels = [] {
    std::vector<RopeReelMaterial> out;
    const auto& materials = LevelMaterials();
    for (size_t i = 0; i < materials.size(); ++i) {
      const Color c = materials[i].color;
      const Color light = Color::Lerp(c, Color{1, 1, 1, 1}, 0.5f);
      out.push_back(RopeReelMaterial{kLevels[i].name, &materials[i], "rope_level_" + std::to_string(i),
                                     Gradient({{0.0f, light}, {1.0f, c}})});
    }
    return out;
  }();
  return levels;
}

const RopeReelMaterial& RopeMaterials::Special() {
  static const RopeReelMaterial special{"Rainbow (bonus)", &SpecialMaterial(), "rope_special",
                                        Gradient({{0.0f, Color::FromHex(0xFF5252)},
                                                  {0.5f, Color::FromHex(0xFFEB3B)},
                                                  {1.0f, Color::FromHex(0x40C4FF)}})};
  return special;
}

// A stitch still to knit: a flat mid slate with no wool weave, unlike every rope colour (the palest of
// which, cotton white, it used to all but match). The stitch is also drawn smaller (KnitPoint).
const Material* RopeMaterials::DefaultKnitting() {
  static const Material m{"Knit default", Color::FromHex(0x7F8C99), "plain"};
  return &m;
}

}  // namespace lumora

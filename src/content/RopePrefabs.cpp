/*
 * Builds the templates that rope objects are made from: each is a name plus a function that fills
 * a given GameObject with children and components and wires the pointers between them.
 * AddRopeFactory puts a FactoryRope on the managers object and hands it addresses into one shared
 * set of templates, built on first use. Because the factory receives plain addresses, that set has
 * to stay in place for as long as the factory uses it. Strand counts run from 1 to 12, and each
 * array of parts holds a count at index count minus one.
 */
#include "content/RopePrefabs.h"

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/physics/VerletRope.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphics.h"
#include "rope/CustomResultRope.h"
#include "rope/CustomResultRopePart.h"
#include "rope/CustomRoll.h"
#include "rope/CustomRollPart.h"
#include "rope/FactoryRope.h"
#include "rope/InputReelController.h"
#include "rope/RotationFixer.h"

namespace lumora {
namespace {

constexpr int kRopeTypeCount = 12;
constexpr float kStrandLength = 2.2f;
constexpr float kPriceLabelSize = 0.16f;
constexpr float kPriceLabelOutward = 0.3f;

// The slots are filled with null, so the renderer has its full slot count before a look is chosen;
// a caller that already knows the material, as the skins do, sets it straight after.
MeshRenderer& AddRenderer(GameObject& object, std::string mesh, int slots) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.setMaterials(std::vector<const Material*>(static_cast<size_t>(slots), nullptr));
  return renderer;
}

// Strand i of a piece shows input reel i.
std::vector<MaterialMapElement> IdentityMap(int strands) {
  std::vector<MaterialMapElement> map(static_cast<size_t>(strands));
  for (int i = 0; i < strands; ++i) map[static_cast<size_t>(i)].MapIndex = i;
  return map;
}

// The function wires pointers only to children it has just made under the given root, so each reel
// built from it refers to its own tips, spool and strand, not to another reel's.
Prefab InputReelPrefab() {
  return {"InputReel", [](GameObject& root) {
            auto& reel = root.AddComponent<InputReelController>();
            GameObject& top = root.CreateChild("TopTip");
            top.transform().setLocalPosition(Vec3(0.0f, kStrandLength, 0.0f));
            GameObject& bottom = root.CreateChild("BottomTip");
            GameObject& spool = bottom.CreateChild("ReelMesh");
            reel.MReelRenderer = &AddRenderer(spool, "reel_spool", 1);
            const auto& skins = ReelSkinMaterials();
            for (int i = 0; i < kReelSkinCount; ++i) {
              GameObject& skin = spool.CreateChild("Skin" + std::to_string(i));
              // One index picks both mesh and material: skin 2 is reel_frame_2 with the third
              // entry of ReelSkinMaterials.
              AddRenderer(skin, "reel_frame_" + std::to_string(i), 1).setSharedMaterial(skins[i]);
              // Skin 0 alone starts active. ObjReels is filled in the same order, so a position in
              // it is the skin number.
              skin.SetActive(i == 0);
              reel.ObjReels.push_back(&skin);
            }
            GameObject& label = bottom.CreateChild("PriceLabel");
            // Twelve reels stand 0.63 apart round the ring: a label narrower than that, and a little
            // outside its reel, leaves a gap to its neighbours' (and keeps off the reels behind it).
            label.transform().setLocalPosition(Vec3(0.0f, 0.5f, kPriceLabelOutward));
            auto& text = label.AddComponent<Text>();
            text.fontSize = kPriceLabelSize;  // world units
            // Named for the layout check, which then keeps them off each other and off the HUD.
            text.driverName = "InputReel.TxtPrice";
            auto& fixer = label.AddComponent<RotationFixer>();
            fixer.Text = &text;
            // The label starts inactive although its text and fixer are wired, so a price appears
            // only once something activates it.
            label.SetActive(false);

            GameObject& strand = root.CreateChild("Strand");
            reel.MRopeRenderer = &AddRenderer(strand, "rope_strand", 1);
            auto& rope = strand.AddComponent<VerletRope>();
            // The strand runs between the two tips by address: it needs both transforms to exist
            // for as long as it does.
            rope.startPoint = &top.transform();
            rope.endPoint = &bottom.transform();
            reel.MRope = &rope;

            reel.TopTip = &top.transform();
            reel.BottomTip = &bottom.transform();
            reel.ReelMesh = &spool.transform();
            reel.MRotationFixer = &fixer;
          }};
}

Prefab RollPrefab() {
  return {"CustomRoll", [](GameObject& root) {
            auto& roll = root.AddComponent<CustomRoll>();
            GameObject& core = root.CreateChild("Core");
            AddRenderer(core, "roll_core", 1);
            roll.Core = &core;
            roll.RollPartsParent = &root.CreateChild("Parts").transform();
          }};
}

Prefab ResultRopePrefab() {
  return {"CustomResultRope", [](GameObject& root) { root.AddComponent<CustomResultRope>(); }};
}

// The count is captured by value because the function runs long after this call has returned. A
// count of 3 gives the name RollPart3, the mesh roll_part_3, three empty slots and the map 0, 1,
// 2.
Prefab RollPartPrefab(int strands) {
  return {"RollPart" + std::to_string(strands), [strands](GameObject& root) {
            auto& part = root.AddComponent<CustomRollPart>();
            part.MRenderer = &AddRenderer(root, "roll_part_" + std::to_string(strands), strands);
            part.MaterialMap = IdentityMap(strands);
          }};
}

Prefab RopePartPrefab(int strands) {
  return {"RopePart" + std::to_string(strands), [strands](GameObject& root) {
            auto& piece = root.AddComponent<CustomResultRopePart>();
            piece.MRenderer = &AddRenderer(root, "rope_piece_" + std::to_string(strands), strands);
            piece.MaterialMap = IdentityMap(strands);
          }};
}

// Templates live as long as the process, as assets do.
struct RopeTemplates {
  Prefab inputReel = InputReelPrefab();
  Prefab roll = RollPrefab();
  Prefab resultRope = ResultRopePrefab();
  std::array<Prefab, kRopeTypeCount> rollParts;
  std::array<Prefab, kRopeTypeCount> ropeParts;
  RopeTemplates() {
    // Here t runs from 0 to 11, so entry 0 holds the one-strand parts and entry 11 the
    // twelve-strand parts.
    for (int t = 0; t < kRopeTypeCount; ++t) {
      rollParts[t] = RollPartPrefab(t + 1);
      ropeParts[t] = RopePartPrefab(t + 1);
    }
  }
};

const RopeTemplates& Templates() {
  static const RopeTemplates templates;
  return templates;
}

}  // namespace

// The first skin is a darker wood: the first rolls are of pale rope, and on a light spool under the beige
// sky of the second map they hardly showed.
const std::vector<const Material*>& ReelSkinMaterials() {
  static const std::array<Material, kReelSkinCount> skins = {
      {{"Skin Walnut", Color::FromHex(0x96643C), "wood"},
       {"Skin Steel", Color::FromHex(0x9EA7AD), "metal"},
       {"Skin Candy", Color::FromHex(0xF7A1C4), "candy"},
       {"Skin Gold", Color::FromHex(0xD4AF37), "gold"}}};
  // These pointers lead into the static array above, which is why that array is static too. The
  // entries are written out by hand: a larger kReelSkinCount needs a new material and a new
  // pointer here, since InputReelPrefab indexes this list up to that count.
  static const std::vector<const Material*> list = {&skins[0], &skins[1], &skins[2], &skins[3]};
  return list;
}

void AddRopeFactory(GameObject& managers) {
  const RopeTemplates& t = Templates();
  auto& factory = managers.AddComponent<FactoryRope>();
  factory.PrfInputReelController = &t.inputReel;
  factory.PrfCustomRoll = &t.roll;
  factory.PrfCustomRope = &t.resultRope;
  // Emptied first, so the list ends with exactly twelve entries whatever the component began with.
  // Entry i pairs the pieces of i + 1 strands, rope piece first and roll part second.
  factory.RopeTemplates.clear();
  for (int i = 0; i < kRopeTypeCount; ++i)
    factory.RopeTemplates.push_back({&t.ropeParts[i], &t.rollParts[i]});
}

}  // namespace lumora

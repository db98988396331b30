#include "content/MapContent.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "content/RopePrefabs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/path/BezierPath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphics.h"
#include "rope/CustomResultRope.h"
#include "rope/InputReelGroup.h"
#include "rope/MoneyPoint.h"
#include "rope/OutputReelController.h"
#include "rope/PathMovingFollower.h"
#include "rope/PathMovingStrategy.h"
#include "rope/ReelSlot.h"
#include "rope/RopeSystemController.h"
#include "rope/RotatorMovingStrategy.h"

namespace lumora {
namespace {

constexpr int kSlotCount = 12;
constexpr float kRingRadius = 1.2f;
// The ring seats the first reel at its angle 0 and spreads the others evenly from there. Turned so, the
// first reel stands at the front left, and none of the first four stands behind the column from the
// main camera (which looks along +Z): the first purchases are the ones a player must see.
constexpr float kRingYaw = 210.0f;
// The money point pays with a "+$" that rises from its right: it stands right of the front, clear of the
// income-per-second label in the middle.
const Vec3 kMoneyPointPosition{0.8f, 0.05f, -(kRingRadius + 0.4f)};
constexpr float kRotorTop = 2.2f;
constexpr int kMoneyMarkers = 5;
constexpr int kLineCount = 10;

// Each map's rotor base has its own colour, so a map change reads at a glance.
const std::array<Material, kMapCount>& BaseMaterials() {
  static const std::array<Material, kMapCount> bases = {
      {{"Base Meadow", Color::FromHex(0x7FB77E), "rotor_base"},
       {"Base Dune", Color::FromHex(0xE0C48C), "rotor_base"},
       {"Base Slate", Color::FromHex(0x8A9BA8), "rotor_base"},
       {"Base Berry", Color::FromHex(0xB5838D), "rotor_base"},
       {"Base Frost", Color::FromHex(0xBFD7EA), "rotor_base"}}};
  return bases;
}

const Material& MarkerMaterial() {
  static const Material m{"Money marker", Color::FromHex(0x2ECC71), "coin"};
  return m;
}

const Material& SeatMaterial() {
  static const Material m{"Slot seat", Color::FromHex(0x5D6D7E), "seat"};
  return m;
}

const Material& DecorMaterial() {
  static const Material m{"Decoration", Color::FromHex(0xFDFEFE), "decor"};
  return m;
}

MeshRenderer& AddRenderer(GameObject& object, const char* mesh, const Material* material) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.setSharedMaterial(material);
  return renderer;
}

Text& AddWorldLabel(GameObject& object, const char* driverName, const char* initial) {
  auto& label = object.AddComponent<Text>();
  label.driverName = driverName;
  label.text = initial;
  label.fontSize = 0.3f;  // world units
  return label;
}

void BuildSlots(GameObject& ring) {
  for (int i = 0; i < kSlotCount; ++i) {
    const float angle = 360.0f / kSlotCount * static_cast<float>(i);
    const float r = glm::radians(angle);
    GameObject& slotObject = ring.CreateChild("Slot" + std::to_string(i));
    slotObject.transform().setLocalPosition(Vec3(std::sin(r), 0.0f, std::cos(r)) * kRingRadius);
    slotObject.transform().setLocalEulerAngles(Vec3(0.0f, angle, 0.0f));
    auto& slot = slotObject.AddComponent<ReelSlot>();
    slot.SitPoint = &slotObject.CreateChild("SitPoint").transform();
    AddRenderer(slotObject, "slot_seat", &SeatMaterial());
  }
}

MoneyPoint& BuildMoneyPoint(GameObject& rotor) {
  GameObject& object = rotor.CreateChild("MoneyPoint");
  // In front of the ring as the main camera sees it.
  object.transform().setLocalPosition(kMoneyPointPosition);
  auto& point = object.AddComponent<MoneyPoint>();
  for (int i = 0; i < kMoneyMarkers; ++i) {
    GameObject& marker = object.CreateChild("Marker" + std::to_string(i));
    // The bonus markers line up beside the first one, toward the middle of the front.
    marker.transform().setLocalPosition(Vec3(-0.3f * static_cast<float>(i), 0.0f, 0.0f));
    AddRenderer(marker, "money_marker", &MarkerMaterial());
    point.Scale.push_back(&marker.transform());
  }
  return point;
}

void BuildSpinner(GameObject& rotor) {
  GameObject& spinner = rotor.CreateChild("Spinner");
  spinner.transform().setLocalPosition(Vec3(0.0f, kRotorTop + 0.4f, 0.0f));
  spinner.AddComponent<RotatorMovingStrategy>();
  AddRenderer(spinner, "decor_pinwheel", &DecorMaterial());
}

// A closed loop around the rotor, a little wider than the ring.
void BuildPathDecoration(GameObject& rotor, int mapIndex) {
  GameObject& pathObject = rotor.CreateChild("Path");
  auto& path = pathObject.AddComponent<BezierPath>();
  const float r = kRingRadius + 1.3f;
  constexpr int kAnchors = 6;
  std::vector<Vec3> anchors;
  for (int i = 0; i < kAnchors; ++i) {
    const float a = glm::radians(360.0f / kAnchors * static_cast<float>(i));
    // Every other anchor a little further out: a soft, flower-like loop rather than a plain circle.
    const float radius = i % 2 == 0 ? r : r + 0.4f;
    anchors.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
  }
  path.SetAnchors(std::move(anchors), true);
  GameObject& strategyObject = rotor.CreateChild("Walkers");
  strategyObject.AddComponent<PathMovingStrategy>();
  constexpr int kFollowers = 4;
  for (int i = 0; i < kFollowers; ++i) {
    GameObject& walker = strategyObject.CreateChild("Walker" + std::to_string(i));
    const float a = glm::radians(90.0f * static_cast<float>(i) + 45.0f);
    walker.transform().setPosition(Vec3(std::sin(a), 0.0f, std::cos(a)) * r);
    auto& follower = walker.AddComponent<PathMovingFollower>();
    follower.Path = &path;
    // On the second path map every other walker goes the other way round.
    follower.Direction = (mapIndex == 3 && i % 2 == 1) ? -1.0f : 1.0f;
    AddRenderer(walker, "decor_sheep", &DecorMaterial());
  }
}

void BuildRotor(GameObject& map, int mapIndex) {
  GameObject& rotor = map.CreateChild("Rotor");
  auto& group = rotor.AddComponent<InputReelGroup>();
  AddRenderer(rotor.CreateChild("Base"), "rotor_base", &BaseMaterials()[mapIndex]);
  GameObject& ring = rotor.CreateChild("Ring");
  ring.transform().setLocalEulerAngles(Vec3(0.0f, kRingYaw, 0.0f));
  BuildSlots(ring);

  GameObject& top = rotor.CreateChild("TopRotator");
  top.transform().setLocalPosition(Vec3(0.0f, kRotorTop, 0.0f));
  group.TopRotatorParent = &top.transform();
  GameObject& ropes = rotor.CreateChild("ResultRopes");
  ropes.transform().setLocalPosition(Vec3(0.0f, kRotorTop, 0.0f));
  group.ResultRopesParent = &ropes.transform();

  group.MoneyPoint = &BuildMoneyPoint(rotor);
  if (mapIndex % 2 == 0) {
    BuildSpinner(rotor);
  } else {
    BuildPathDecoration(rotor, mapIndex);
  }

  GameObject& perSec = rotor.CreateChild("PerSec");
  perSec.transform().setLocalPosition(Vec3(0.0f, 0.6f, -(kRingRadius + 0.9f)));
  group.ObjPerSec = &perSec;
  group.TxtPerSec = &AddWorldLabel(perSec, "InputReelGroup.TxtPerSec", "");
}

void BuildOutputReel(GameObject& map) {
  GameObject& reelObject = map.CreateChild("OutputReel");
  reelObject.transform().setLocalPosition(Vec3(0.0f, kRotorTop + 3.0f, -0.4f));
  auto& reel = reelObject.AddComponent<OutputReelController>();
  reel.MaxLineCount = kLineCount;

  // The incoming rope rises from below and ends inside the spool, never above it. Its lower pieces run
  // inside the rotor's own rope, a shade thinner so the two never fight over the same pixels.
  GameObject& incoming = reelObject.CreateChild("IncomingRopes");
  const float incomingLength =
      CustomResultRope::kPieceSpacing * static_cast<float>(OutputReelController::kResultRopeLength);
  incoming.transform().setLocalPosition(Vec3(0.0f, -incomingLength, 0.4f));
  incoming.transform().setLocalScale(Vec3(0.94f, 1.0f, 0.94f));
  reel.IncomingRopesParent = &incoming.transform();
  GameObject& start = reelObject.CreateChild("RollStartPoint");
  // Ten rolls 0.15 apart centred on the spool.
  start.transform().setLocalPosition(Vec3(0.675f, 0.0f, 0.0f));
  reel.RollStartPointParent = &start.transform();
  reel.RollRotatorParent = &reelObject.CreateChild("RollRotator").transform();

  const auto& skins = ReelSkinMaterials();
  for (int i = 0; i < kReelSkinCount; ++i) {
    GameObject& skin = reelObject.CreateChild("Skin" + std::to_string(i));
    AddRenderer(skin, "output_spool", skins[i]);
    skin.SetActive(i == 0);
    reel.ObjReels.push_back(&skin);
  }

  // Under the spool, in front of the incoming rope: above it is where the map buttons hang from the top.
  GameObject& label = reelObject.CreateChild("MoneyLabel");
  label.transform().setLocalPosition(Vec3(0.0f, -1.0f, -0.6f));
  reel.TxtCurrentMoney = &AddWorldLabel(label, "OutputReelController.TxtCurrentMoney", "$0");
}

constexpr float kBaseRadius = 1.85f;
constexpr float kOutputReelHalfLength = 1.05f;
// The spool's flanges, and rolls wound to the last line.
constexpr float kOutputReelRadius = 0.85f;
constexpr float kLabelHalfWidth = 0.7f;

}  // namespace

std::vector<Vec3> MapFramePoints() {
  std::vector<Vec3> points;
  constexpr int kAround = 16;
  for (int i = 0; i < kAround; ++i) {
    const float a = glm::radians(360.0f / kAround * static_cast<float>(i));
    const Vec3 out(std::sin(a), 0.0f, std::cos(a));
    points.push_back(out * kBaseRadius + Vec3(0.0f, 0.1f, 0.0f));
    points.push_back(out * kBaseRadius + Vec3(0.0f, -0.5f, 0.0f));
    // The reels standing on the ring.
    points.push_back(out * (kRingRadius + 0.35f) + Vec3(0.0f, 1.1f, 0.0f));
  }
  points.emplace_back(0.0f, kRotorTop + 0.8f, 0.0f);
  const Vec3 reel(0.0f, kRotorTop + 3.0f, -0.4f);
  // The spool's round flanges, not the box round them: the box's far corners would stand above the
  // spool as the camera looks down on it and take room from the HUD's bands.
  for (const float x : {-kOutputReelHalfLength, kOutputReelHalfLength})
    for (int i = 0; i < kAround; ++i) {
      const float a = glm::radians(360.0f / kAround * static_cast<float>(i));
      points.push_back(reel +
                       Vec3(x, std::cos(a), std::sin(a)) * Vec3(1.0f, kOutputReelRadius, kOutputReelRadius));
    }
  // The labels' centres: the roll value under the spool, in front of the incoming rope, and the income
  // 0.6 up, 0.9 out from the ring; they are about one font size (0.3) high.
  const Vec3 rollValue = reel + Vec3(0.0f, -1.0f, -0.6f);
  const Vec3 income(0.0f, 0.6f, -(kRingRadius + 0.9f));
  for (const Vec3& label : {rollValue, income})
    for (const float x : {-kLabelHalfWidth, kLabelHalfWidth})
      for (const float y : {-0.3f, 0.3f}) points.push_back(label + Vec3(x, y, 0.0f));
  return points;
}

void BuildMaps(GameObject& levelsParent) {
  for (int i = 0; i < kMapCount; ++i) {
    GameObject& map = levelsParent.CreateChild("Map" + std::to_string(i));
    map.SetActive(false);
    map.AddComponent<RopeSystemController>();
    BuildRotor(map, i);
    BuildOutputReel(map);
  }
}

}  // namespace lumora

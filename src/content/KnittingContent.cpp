#include "content/KnittingContent.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/HudContent.h"
#include "content/KnitGarments.h"
#include "content/MapContent.h"
#include "content/RopeMaterials.h"
#include "content/UIBuilder.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/KnitItem.h"
#include "knitting/KnitPoint.h"
#include "knitting/KnittingReel.h"
#include "knitting/KnittingReelPlacer.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "knitting/UIKnitItemColor.h"
#include "knitting/UIMyDress.h"
#include "knitting/UIMyDressElement.h"
#include "presentation/CameraFraming.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraTouchControl.h"
#include "presentation/EffectPrefabs.h"
#include "presentation/ObjectFlow.h"
#include "rope/CustomResultRopePart.h"

namespace lumora {
namespace {

// The knitting world sits well below the rope map so neither camera sees the other's scene.
const Vec3 kKnittingOrigin{0.0f, -40.0f, 0.0f};
const Vec3 kGarmentOffset{0.0f, 2.2f, 0.0f};
constexpr float kStitchSpacing = 0.12f;
// Each garment is scaled to fill the view between the hint above it and the reels below it, at the
// garment's distance from the knitting camera; the smallest would otherwise be a few fingertips across.
const Vec2 kGarmentFrame{4.6f, 2.8f};
constexpr float kLargestGarmentScale = 2.5f;
constexpr float kReelSpacing = 0.42f;
constexpr float kReelHeight = 0.4f;
// Aimed a little above the rotor with a narrow view, so the rotor and its reels fill the play area
// between the top bar and the buttons.
const Vec3 kMapCentre{0.0f, 1.5f, 0.0f};
const Vec3 kMainCameraPosition{0.0f, 11.0f, -13.0f};
constexpr float kMainCameraFieldOfView = 39.0f;
const Vec3 kPivotAngles{0.0f, 90.0f, 90.0f};
constexpr float kKnittingCameraDistance = 9.0f;
constexpr float kKnittingFieldOfView = 60.0f;
// The map's HUD from the top of the safe area: its top rows and the speed-up hint's band; from the
// bottom: the upgrade bar and the sell buttons above it.
constexpr float kMapTopClearance = kHudTopRows + kSpeedUpHintBand;
constexpr float kMapBottomClearance = 545.0f;
constexpr float kMapSideMargin = 24.0f;
constexpr float kScreenAspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kCenter{0.5f, 0.5f};

// The rotation that points an object's forward (+Z) along `direction`, its up as near world up as it goes.
Quat LookRotation(const Vec3& direction) {
  return glm::quatLookAtLH(glm::normalize(direction), Vec3(0.0f, 1.0f, 0.0f));
}

MeshRenderer& AddMesh(GameObject& object, std::string mesh, const Material* material = nullptr) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  if (material) renderer.setSharedMaterial(material);
  return renderer;
}

void AddStitch(GameObject& garment, int index, const Vec3& position) {
  GameObject& stitch = garment.CreateChild("Stitch" + std::to_string(index));
  stitch.transform().setLocalPosition(position);
  stitch.transform().setLocalScale(Vec3(KnitPoint::kToDoScale));
  const Material* unknitted = RopeMaterials::DefaultKnitting();
  auto& renderer = AddMesh(stitch, "knit_stitch");
  renderer.setMaterials({unknitted, unknitted});
  auto& piece = stitch.AddComponent<CustomResultRopePart>();
  piece.MRenderer = &renderer;
  piece.MaterialMap = {MaterialMapElement{0}, MaterialMapElement{1}};
  auto& point = stitch.AddComponent<KnitPoint>();
  point.MResultRope = &piece;
  point.MTransform = &stitch.transform();
}

Prefab GarmentPrefab(const GarmentPattern& pattern) {
  return {std::string(pattern.name), [&pattern](GameObject& root) {
            root.transform().setLocalScale(
                Vec3(GarmentFitScale(pattern, kStitchSpacing, kGarmentFrame, kLargestGarmentScale)));
            root.AddComponent<KnitItem>();
            const std::vector<Vec3> layout = StitchLayout(pattern, kStitchSpacing);
            for (size_t i = 0; i < layout.size(); ++i) AddStitch(root, static_cast<int>(i), layout[i]);
          }};
}

// Garment templates live as long as the process, as assets do.
const std::vector<Prefab>& GarmentTemplates() {
  static const std::vector<Prefab> templates = [] {
    std::vector<Prefab> out;
    for (const GarmentPattern& pattern : GarmentPatterns()) out.push_back(GarmentPrefab(pattern));
    return out;
  }();
  return templates;
}

void BuildGarmentList(FactoryKnitting& factory) {
  const std::vector<GarmentPattern>& patterns = GarmentPatterns();
  const std::vector<Prefab>& templates = GarmentTemplates();
  for (size_t i = 0; i < patterns.size(); ++i)
    factory.KnitItems.push_back(KnitItemFab{&templates[i], std::string(patterns[i].icon)});
}

void BuildReels(GameObject& knitting) {
  GameObject& row = knitting.CreateChild("Reels");
  const int count = static_cast<int>(RopeMaterials::Levels().size());
  const float first = -0.5f * static_cast<float>(count - 1) * kReelSpacing;
  for (int i = 0; i < count; ++i) {
    GameObject& object = row.CreateChild("Reel" + std::to_string(i));
    object.transform().setLocalPosition({first + static_cast<float>(i) * kReelSpacing, kReelHeight, -0.3f});
    auto& reel = object.AddComponent<KnittingReel>();
    object.AddComponent<BoxCollider>().size = {0.36f, 0.5f, 0.36f};
    // The colour buttons are the palette the player sees; each reel stands hidden behind its button (see
    // BuildColours), the source of the rope, without a second row of spools to show.
    GameObject& rotator = object.CreateChild("Rotator");
    reel.MRotator = &rotator.transform();
    reel.ObjLocked = &object.CreateChild("Locked");
    reel.ObjSelected = &object.CreateChild("Selected");
  }
}

void BuildNeedleAndRope(GameObject& knitting, KnittingSystem& system) {
  GameObject& needle = knitting.CreateChild("Needle");
  AddMesh(needle, "knit_needle");
  auto& animator = needle.AddComponent<Animator>();
  animator.Play("Idle");
  system.MNeedle = &needle.transform();
  system.MNeedleAnimator = &animator;

  GameObject& rope = knitting.CreateChild("RopePiece");
  system.MInputReelRopeRenderer = &AddMesh(rope, "knit_rope_piece");
  system.MInputRopeTop = &rope.CreateChild("Top").transform();
  system.MInputRopelBottom = &rope.CreateChild("Bottom").transform();

  GameObject& arrow = knitting.CreateChild("TutorialArrow");
  // Its tip on the reel row it points at, so it covers as little of the garment as it can.
  arrow.transform().setLocalPosition(kGarmentOffset + Vec3(0.0f, -1.4f, -0.5f));
  AddMesh(arrow, "tutorial_arrow");
  system.ObjTutorialArrow = &arrow;
}

GameObject& Hidden(GameObject& object) {
  object.SetActive(false);
  return object;
}

Text& PlainLabel(GameObject& parent, std::string name, std::string driverName, Vec2 anchor, Vec2 position,
                 Vec2 size, float fontSize, std::string text) {
  return ui::Label(parent, std::move(name), std::move(driverName), anchor, position, size, fontSize,
                   std::move(text));
}

void BuildTouchArea(GameObject& panel, MenuKnitting& menu) {
  GameObject& area = ui::FullPanel(panel, "Touch");
  auto& touch = area.AddComponent<PointerHandler>();
  touch.driverName = "MenuKnitting.Touch";
  touch.onPointerDown = [&menu](Vec2 p) { menu.OnDown_Touch(p); };
  touch.onPointerUp = [&menu](Vec2) { menu.OnUp_Touch(); };
  touch.onDrag = [](Vec2, Vec2 delta) {
    if (CameraManager::Instance && CameraManager::Instance->MCameraTouchControl)
      CameraManager::Instance->MCameraTouchControl->OnPointerMoved(delta);
  };
  menu.Touch = &touch;
}

void BuildTopButtons(GameObject& panel, MenuKnitting& menu) {
  ui::MakeButton(panel, "Home", "MenuKnitting.OnClick_Home", kTopLeft, {110, -290}, {160, 160}, "button_home",
                 [&menu] { menu.OnClick_Home(); });
  ui::MakeButton(panel, "Undo", "MenuKnitting.OnClick_Undo", kTopLeft, {110, -470}, {160, 160}, "button_undo",
                 [&menu] { menu.OnClick_Undo(); });
  Button& dress = ui::MakeButton(panel, "MyDress", "MenuKnitting.OnClick_MyDress", kTopRight, {-110, -290},
                                 {160, 160}, "button_garments", [&menu] { menu.OnClick_MyDress(); });
  GameObject& badge = ui::Panel(dress.gameObject(), "NewBadge", kTopRight, {-20, -20}, {50, 50});
  ui::AddImage(badge, "badge_new").raycastTarget = false;
  menu.ObjMyDress = &badge;
  Button& share = ui::MakeButton(panel, "Share", "MenuKnitting.OnClick_Share", kTopRight, {-110, -470},
                                 {160, 160}, "button_share", [&menu] { menu.OnClick_Share(); });
  menu.BtnShare = &share.gameObject();

  GameObject& arrow = ui::Panel(panel, "ArrowToHome", kTopLeft, {260, -290}, {120, 90});
  ui::AddImage(arrow, "arrow_left").raycastTarget = false;
  menu.ObjArrow2Home = &arrow;
}

void BuildColours(GameObject& panel, MenuKnitting& menu) {
  GameObject* levels = panel.scene().FindRoot("LevelManager");
  GameObject* reels = levels ? levels->Find("Knitting/Reels") : nullptr;
  if (!reels)
    Log::Error("Knitting: no reels behind the colour buttons; the rope starts at the reels' own place");
  GameObject& colours = ui::Panel(panel, "Colors", kBottom, {0, 420}, {1040, 330});
  menu.ColorsParent = &colours;
  const int count = static_cast<int>(RopeMaterials::Levels().size());
  constexpr int kPerRow = 6;
  constexpr float kStep = 165.0f;
  for (int i = 0; i < count; ++i) {
    const int column = i % kPerRow;
    const int row = i / kPerRow;
    const Vec2 position{(static_cast<float>(column) - 0.5f * (kPerRow - 1)) * kStep, 80.0f - 160.0f * row};
    GameObject& button = ui::Panel(colours, "Color" + std::to_string(i), kCenter, position, {140, 140});
    auto& colour = button.AddComponent<UIKnitItemColor>();
    colour.imgSource = &ui::AddImage(button, "rope_level");
    auto& handler = button.AddComponent<PointerHandler>();
    handler.driverName = "MenuKnitting.UIKnitItemColors[" + std::to_string(i) + "]";
    handler.onPointerDown = [&colour](Vec2) { colour.OnTouchDown(); };
    handler.onPointerUp = [&colour](Vec2) { colour.OnTouchUp(); };
    GameObject& locked = ui::Panel(button, "Locked", kCenter, {0, 0}, {140, 140});
    ui::AddImage(locked, "lock_overlay").raycastTarget = false;
    colour.Locked = &locked;
    if (GameObject* reel = reels ? reels->Find("Reel" + std::to_string(i)) : nullptr) {
      auto& placer = button.AddComponent<KnittingReelPlacer>();
      placer.Reel = &reel->transform();
      placer.Depth = kKnittingCameraDistance - 0.6f;
    }
  }
}

void BuildSelling(GameObject& panel, GameObject& canvas, MenuKnitting& menu) {
  menu.TxtSellPrice =
      &PlainLabel(panel, "SellPrice", "MenuKnitting.TxtSellPrice", kTop, {0, -300}, {560, 120}, 80, "$0");

  Button& sell = ui::MakeButton(panel, "Sell", "MenuKnitting.OnClick_Sell", kBottom, {-230, 150}, {400, 170},
                                "button_green", [&menu] { menu.OnClick_Sell(); });
  PlainLabel(sell.gameObject(), "Caption", "", kCenter, {0, 0}, {360, 120}, 64, "SELL").raycastTarget = false;
  menu.BtnSell = &sell;
  // Drawn over the sell button while the garment is unfinished, so a finger meets the grey one.
  GameObject& grey = ui::Panel(panel, "SellDeactive", kBottom, {-230, 150}, {400, 170});
  ui::AddImage(grey, "button_grey");
  PlainLabel(grey, "Caption", "", kCenter, {0, 0}, {360, 120}, 64, "SELL");
  menu.BtnSellDeactive = &grey;

  Button& sell3x = ui::MakeButton(panel, "Sell3X", "MenuKnitting.OnClick_Sell3x", kBottom, {230, 150},
                                  {400, 170}, "button_ad", [&menu] { menu.OnClick_Sell3x(); });
  menu.BtnSell3X = &sell3x.gameObject();
  menu.txtSell3X = &PlainLabel(sell3x.gameObject(), "Caption", "MenuKnitting.txtSell3X", kCenter, {0, 30},
                               {360, 80}, 56, "X2 SELL");
  menu.txtSell3XPrice = &PlainLabel(sell3x.gameObject(), "Price", "MenuKnitting.txtSell3XPrice", kCenter,
                                    {0, -40}, {360, 70}, 44, "$0");

  GameObject& flow = ui::Panel(panel, "SellFlow", kBottom, {-230, 150}, {10, 10});
  auto& objectFlow = flow.AddComponent<ObjectFlow>();
  static const Prefab kMoneyIcon = FlowIconPrefab("icon_money");
  objectFlow.Projectile = &kMoneyIcon;
  objectFlow.Amount = MenuKnitting::kSellFlowAmount;
  objectFlow.SpreadRadius = 160.0f;
  objectFlow.Seed = 0x6B4E17ull;
  if (GameObject* gold = canvas.Find("SafeArea/TotalsBar/Gold")) objectFlow.Target = &gold->transform();
  menu.SellFlow = &objectFlow;
}

void BuildHintAndRopeFinished(GameObject& panel, MenuKnitting& menu) {
  // Above the garment, in the empty sky under the totals, so it never hides the stitches it asks for.
  GameObject& hint = ui::Panel(panel, "TapNHoldToKnit", kCenter, {0, 330}, {800, 120});
  PlainLabel(hint, "Caption", "MenuKnitting.ObjTapNHoldToKnit", kCenter, {0, 0}, {800, 120}, 64,
             "TAP & HOLD TO KNIT");
  menu.ObjTapNHoldToKnit = &hint;

  // Lets fingers through: pressing on while out of rope still reaches the knitting screen.
  GameObject& finished = ui::Panel(panel, "RopeFinished", kCenter, {0, 120}, {900, 360});
  ui::AddImage(finished, "panel").raycastTarget = false;
  PlainLabel(finished, "Title", "MenuKnitting.ObjRopeFinished", kCenter, {0, 70}, {820, 110}, 72,
             "OUT OF ROPE!");
  PlainLabel(finished, "Text", "", kCenter, {0, -60}, {820, 130}, 44,
             "Sell rolls on the map to get more rope");
  menu.ObjRopeFinished = &finished;
}

void BuildGarmentPanel(GameObject& panel, MenuKnitting& menu) {
  GameObject& list = Hidden(ui::FullPanel(panel, "MyDress"));
  ui::AddImage(list, "dim", Color{0, 0, 0, 0.75f});
  auto& dress = list.AddComponent<UIMyDress>();
  // The dimming covers the whole screen; the list keeps to its safe area, under the totals, on a window
  // like the map's lists.
  GameObject& safe = ui::SafePanel(list, "Safe");
  GameObject& window = ui::Panel(safe, "Window", kCenter, {0, -20}, {1000, 1520});
  ui::AddImage(window, "panel").raycastTarget = false;
  // Narrow enough to keep clear of the close button beside it.
  PlainLabel(window, "Title", "UIMyDress.Title", kTop, {0, -90}, {680, 110}, 72, "MY KNITS");
  ui::MakeButton(window, "Exit", "UIMyDress.OnClick_Exit", kTopRight, {-60, -60}, {110, 110}, "button_close",
                 [&dress] { dress.OnClick_Exit(); });
  // Five rows fit under the title on the shortest safe area (a landscape phone's).
  GameObject& grid = ui::Panel(window, "Items", kTop, {0, -180 - 650}, {960, 1300});
  dress.UIMyDressParent = &grid;
  constexpr int kPerRow = 3;
  constexpr float kStep = 300.0f;
  const int count = static_cast<int>(GarmentPatterns().size());
  const int rows = (count + kPerRow - 1) / kPerRow;
  for (int i = 0; i < count; ++i) {
    const Vec2 position{(static_cast<float>(i % kPerRow) - 1.0f) * kStep,
                        (0.5f * static_cast<float>(rows - 1) - static_cast<float>(i / kPerRow)) * 240.0f};
    Button& entry = ui::MakeButton(grid, "Item" + std::to_string(i),
                                   "UIMyDress.UIMyDressElements[" + std::to_string(i) + "].OnClick", kCenter,
                                   position, {240, 220}, "garment_frame", nullptr);
    auto& item = entry.gameObject().AddComponent<UIMyDressElement>();
    entry.AddListener([&item] { item.OnClick(); });
    item.uiMyDress = &dress;
    GameObject& picture = ui::Panel(entry.gameObject(), "Picture", kCenter, {0, 0}, {200, 200});
    item.ImgFrontImage = &ui::AddImage(picture, "");
    item.ImgFrontImage->raycastTarget = false;
    item.Selected = &ui::Panel(entry.gameObject(), "Selected", kCenter, {0, 0}, {240, 220});
    ui::AddImage(*item.Selected, "frame_selected").raycastTarget = false;
    item.Locked = &ui::Panel(entry.gameObject(), "Locked", kCenter, {0, 0}, {240, 220});
    ui::AddImage(*item.Locked, "lock_overlay").raycastTarget = false;
    item.Ads = &ui::Panel(entry.gameObject(), "Ads", kTopRight, {-30, -30}, {70, 70});
    ui::AddImage(*item.Ads, "badge_ad").raycastTarget = false;
  }
  menu.UIMyDress = &dress;
}

}  // namespace

void BuildKnitting(GameObject& levelManager) {
  GameObject& knitting = levelManager.CreateChild("Knitting");
  knitting.transform().setLocalPosition(kKnittingOrigin);
  auto& system = knitting.AddComponent<KnittingSystem>();
  BuildGarmentList(knitting.AddComponent<FactoryKnitting>());
  GameObject& garmentPlace = knitting.CreateChild("KnitItemPosition");
  garmentPlace.transform().setLocalPosition(kGarmentOffset);
  system.KnitItemPosition = &garmentPlace.transform();
  BuildReels(knitting);
  BuildNeedleAndRope(knitting, system);
}

void BuildKnittingMenu(GameObject& knittingPanel, GameObject& canvas) {
  auto& menu = knittingPanel.AddComponent<MenuKnitting>();
  // The touch area and the garment list's dimming cover the whole screen; the rest keeps to its safe area.
  BuildTouchArea(knittingPanel, menu);
  GameObject& safe = ui::SafePanel(knittingPanel, "Safe");
  BuildHintAndRopeFinished(safe, menu);
  BuildColours(safe, menu);
  BuildSelling(safe, canvas, menu);
  BuildTopButtons(safe, menu);
  BuildGarmentPanel(knittingPanel, menu);
}

void BuildCameras(Scene& scene) {
  GameObject& root = scene.CreateObject("Cameras");
  auto& manager = root.AddComponent<CameraManager>();

  GameObject& mainRig = root.CreateChild("MainCameraRig");
  GameObject& mainCamera = mainRig.CreateChild("MainCamera");
  auto& mainLens = mainCamera.AddComponent<Camera>();
  mainLens.aspect = kScreenAspect;
  mainLens.fieldOfView = kMainCameraFieldOfView;
  mainCamera.transform().setPosition(kMainCameraPosition);
  mainCamera.transform().setRotation(LookRotation(kMapCentre - kMainCameraPosition));
  auto& mainFraming = mainCamera.AddComponent<CameraFraming>();
  mainFraming.MCamera = &mainLens;
  mainFraming.Subject = MapFramePoints();
  mainFraming.TopClearance = kMapTopClearance;
  mainFraming.BottomClearance = kMapBottomClearance;
  mainFraming.SideMargin = kMapSideMargin;
  manager.MainCamera = &mainRig;

  // The pivot sits on the garment; the camera hangs below it on the pivot's own Y axis, so turning the
  // pivot's Z tilts the view and its Y turns it round the garment.
  GameObject& knittingRig = root.CreateChild("KnittingCameraRig");
  GameObject& pivot = knittingRig.CreateChild("Pivot");
  pivot.transform().setPosition(kKnittingOrigin + kGarmentOffset);
  pivot.transform().setLocalEulerAngles(kPivotAngles);
  GameObject& knittingCamera = pivot.CreateChild("KnittingCamera");
  auto& knittingLens = knittingCamera.AddComponent<Camera>();
  knittingLens.aspect = kScreenAspect;
  knittingLens.fieldOfView = kKnittingFieldOfView;
  // The reel row spans the screen's width: a taller screen widens the view rather than cutting it.
  auto& knittingFraming = knittingCamera.AddComponent<CameraFraming>();
  knittingFraming.MCamera = &knittingLens;
  knittingFraming.ReferenceFieldOfView = kKnittingFieldOfView;
  knittingCamera.transform().setLocalPosition({0.0f, -kKnittingCameraDistance, 0.0f});
  knittingCamera.transform().setRotation(
      LookRotation(pivot.transform().position() - knittingCamera.transform().position()));
  manager.KnittingCamera = &knittingRig;

  // On the always-active root: the drag works in both modes.
  auto& drag = root.AddComponent<CameraTouchControl>();
  drag.Rotator = &pivot.transform();
  manager.MCameraTouchControl = &drag;

  GameObject& screenshot = root.CreateChild("ScreenshotCamera");
  auto& picture = screenshot.AddComponent<Camera>();
  // Renders only for the shared picture, never as the view.
  picture.isMain = false;
  picture.SetEnabled(false);
  picture.aspect = static_cast<float>(CameraManager::kRenderWidth) / CameraManager::kRenderHeight;
  manager.KnittingSSCamera = &picture;
  const Vec3 garment = kKnittingOrigin + kGarmentOffset;
  screenshot.transform().setPosition(garment + Vec3(0.0f, 0.3f, -kKnittingCameraDistance));
  screenshot.transform().setRotation(LookRotation(garment - screenshot.transform().position()));
}

}  // namespace lumora

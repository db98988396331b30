/*
 * Assembles the game's scene in code, from the managers to the canvas. The builders create named
 * objects, add components and join them by raw pointers and by lookups on object names, so both
 * the order of the calls and the names matter. The managers come first because the levels need the
 * rope materials held in the configuration. The canvas comes last because its builders look for
 * objects that the levels have already made, and it passes its ad indicator back to a manager.
 */
#include "content/MainScene.h"

#include <string>

#include "bonus/BonusManager.h"
#include "bonus/OfflineEarnings.h"
#include "content/HudContent.h"
#include "content/KnittingContent.h"
#include "content/MapContent.h"
#include "content/PopupContent.h"
#include "content/RopeMaterials.h"
#include "content/RopePrefabs.h"
#include "content/UIBuilder.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/ColorPaletteManager.h"
#include "knitting/KnittingSystem.h"
#include "meta/RankingManager.h"
#include "meta/TutorialManager.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "monetisation/PendrelSdkIntegration.h"
#include "monetisation/SocialSdkIntegration.h"
#include "presentation/AudioSource.h"
#include "presentation/EffectPrefabs.h"
#include "presentation/FactoryEffect.h"
#include "presentation/HapticUtility.h"
#include "presentation/InGameAudioManager.h"
#include "rope/RopeSystemController.h"
#include "ui/MainCanvasManager.h"
#include "ui/MenuGlobals.h"
#include "ui/MenuSettings.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

// Anchors are fractions of the parent with y pointing up, so an offset from kTop needs a negative
// y to move down into the parent.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kCenter{0.5f, 0.5f};

// Effect templates live as long as the process, as assets do.
struct EffectTemplates {
  Prefab text = WorldTextPrefab();
  Prefab pop = RopePopPrefab();
  Prefab uiText = UITextPrefab();
  Prefab ropeUsed = UIRopeUsedTextPrefab();
  // Built separately from `pop`, though by the same function, so merging and knitting each point
  // at a template of their own.
  Prefab knitPop = RopePopPrefab();
  Prefab confetti = ConfettiPrefab();
  Prefab upgrade = UpgradePrefab();
};

// Built on the first call and shared by every later one. The members' addresses stay fixed, which
// the pointers taken in BuildPresentation rely on.
const EffectTemplates& Templates() {
  static const EffectTemplates templates;
  return templates;
}

void BuildPresentation(GameObject& managers) {
  // Keep this a reference: the factory stores addresses of its members, and those of a local copy
  // would dangle once this function returns.
  const EffectTemplates& t = Templates();
  auto& effects = managers.AddComponent<FactoryEffect>();
  effects.prfText = &t.text;
  effects.PrfMerge = &t.pop;
  effects.PrfUIText = &t.uiText;
  effects.PrfUIRopeUsedText = &t.ropeUsed;
  effects.PrfKnitting = &t.knitPop;
  effects.prfConfetti = &t.confetti;
  effects.PrfUpgrade = &t.upgrade;

  GameObject& audio = managers.CreateChild("Audio");
  auto& player = audio.AddComponent<InGameAudioManager>();
  // A source's voice number equals its slot in the player's array, so the two must change
  // together.
  for (int i = 0; i < 3; ++i) {
    auto& source = audio.CreateChild("Source" + std::to_string(i)).AddComponent<AudioSource>();
    source.voice = i;
    player.source[i] = &source;
  }
  managers.AddComponent<HapticUtility>();
}

void BuildManagers(Scene& scene) {
  GameObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<GameManager>();
  auto& config = managers.AddComponent<GameConfigManager>();
  // Must be filled before BuildLevels runs, as the knitting world reads its rope materials from
  // the configuration.
  config.RopeReelMaterials = RopeMaterials::Levels();
  config.SpecialRopeReelMaterial = RopeMaterials::Special();
  config.DefaultKnittingMaterial = RopeMaterials::DefaultKnitting();
  managers.AddComponent<AdvertisingManager>();
  managers.AddComponent<CoinManager>();
  managers.AddComponent<EventManager>();
  managers.AddComponent<PendrelSdkIntegration>();
  managers.AddComponent<SocialSdkIntegration>();
  auto& palette = managers.AddComponent<ColorPaletteManager>();
  managers.AddComponent<UpgradeManager>();
  managers.AddComponent<BonusManager>();
  managers.AddComponent<RankingManager>();
  AddPopupFactory(managers);
  managers.AddComponent<OfflineEarnings>();
  managers.AddComponent<TutorialManager>();
  AddRopeFactory(managers);
  BuildPresentation(managers);
  palette.Palettes = {Color::FromHex(0xCFE8F3), Color::FromHex(0xF6E3C5), Color::FromHex(0xDCEFD5),
                      Color::FromHex(0xEADCF2), Color::FromHex(0xF4D6D6)};
}

void BuildLevels(Scene& scene) {
  // BuildKnittingMenu finds this root by its name to pair each colour button with its reel; under
  // another name the buttons would get no reel placer.
  GameObject& root = scene.CreateObject("LevelManager");
  auto& levels = root.AddComponent<MainLevelManager>();
  GameObject& parent = root.CreateChild("Levels");
  levels.LevelsParent = &parent;
  BuildMaps(parent);
  // Goes on the root, not under "Levels", because the colour buttons look for "Knitting/Reels"
  // directly below it.
  BuildKnitting(root);
}

void BuildSettings(GameObject& canvas) {
  // The whole screen dims behind the window, as behind every other panel: the map is not in play while
  // the settings are open.
  GameObject& root = ui::FullPanel(canvas, "SettingsPanel");
  // Stays a raycast target, unlike the icons below, so a finger beside the window meets the
  // dimming and not the panels under it.
  ui::AddImage(root, "dim", Color{0, 0, 0, 0.6f});
  root.SetActive(false);
  // The button listeners below capture this component by reference, so it has to live as long as
  // they do; it sits on the root above them.
  auto& settings = root.AddComponent<MenuSettings>();
  settings.Panel = &root;
  GameObject& panel = ui::Panel(root, "Window", kCenter, {0, 0}, {800, 900});
  ui::AddImage(panel, "panel");
  ui::Label(panel, "Title", "", kTop, {0, -90}, {700, 100}, 64, "SETTINGS");
  Button& sound =
      ui::MakeButton(panel, "Sound", "MenuSettings.OnClick_ChangeSoundState", kCenter, {-170, 120},
                     {260, 260}, "button_round", [&settings] { settings.OnClick_ChangeSoundState(); });
  // The On and Off pictures share one spot and both are left active here, so the settings
  // component gets both pointers to choose between them. Neither takes touches, which leaves the
  // whole button pressable.
  settings.imgSoundOn = &ui::Panel(sound.gameObject(), "On", kCenter, {0, 0}, {180, 180});
  ui::AddImage(*settings.imgSoundOn, "icon_sound_on").raycastTarget = false;
  settings.imgSoundOff = &ui::Panel(sound.gameObject(), "Off", kCenter, {0, 0}, {180, 180});
  ui::AddImage(*settings.imgSoundOff, "icon_sound_off").raycastTarget = false;
  Button& vibration =
      ui::MakeButton(panel, "Vibration", "MenuSettings.OnClick_ChangeVibrationState", kCenter, {170, 120},
                     {260, 260}, "button_round", [&settings] { settings.OnClick_ChangeVibrationState(); });
  settings.imgVibrationOn = &ui::Panel(vibration.gameObject(), "On", kCenter, {0, 0}, {180, 180});
  ui::AddImage(*settings.imgVibrationOn, "icon_vibration_on").raycastTarget = false;
  settings.imgVibrationOff = &ui::Panel(vibration.gameObject(), "Off", kCenter, {0, 0}, {180, 180});
  ui::AddImage(*settings.imgVibrationOff, "icon_vibration_off").raycastTarget = false;
  Button& privacy = ui::MakeButton(panel, "Privacy", "MenuSettings.OnClick_Privacy", kCenter, {0, -170},
                                   {520, 140}, "button_wide", [&settings] { settings.OnClick_Privacy(); });
  ui::Label(privacy.gameObject(), "Text", "", kCenter, {0, 0}, {480, 120}, 56, "PRIVACY");
  ui::MakeButton(panel, "Exit", "MenuSettings.OnClick_Exit", {1.0f, 1.0f}, {-60, -60}, {110, 110},
                 "button_close", [&settings] { settings.OnClick_Exit(); });
}

void BuildCanvas(Scene& scene) {
  GameObject& canvas = scene.CreateObject("MainCanvas");
  canvas.AddComponent<Canvas>();
  auto& shell = canvas.AddComponent<MainCanvasManager>();
  shell.MainCanvas = &canvas;

  // Both menus' panels are created now but filled further down. Later children draw over earlier
  // ones, so this keeps the totals and the settings above whatever the menus add.
  GameObject& gamePanel = ui::FullPanel(canvas, "GamePanel");
  GameObject& knittingPanel = ui::FullPanel(canvas, "KnittingPanel");
  knittingPanel.SetActive(false);
  shell.Panels = {&gamePanel, &knittingPanel};

  // What stays on screen in both menus, clear of the notch.
  GameObject& safe = ui::SafePanel(canvas, "SafeArea");
  // Positions refer to a panel's centre: 80 down with a height of 140 covers 10 to 150 units below
  // the safe area's top. The knitting menu's upper buttons start at 210, clear of it.
  GameObject& totals = ui::Panel(safe, "TotalsBar", kTop, {0, -80}, {1080, 140});
  auto& globals = totals.AddComponent<MenuGlobals>();
  // Centred at 0.3 of 1080, or 324, this pill spans 114 to 534; the rope pill, centred near 778,
  // starts at about 588. Widening either one eats into that gap of some 54 units. The money flow
  // finds its target by the path "SafeArea/TotalsBar/Gold", so these names must stay.
  GameObject& gold = ui::Panel(totals, "Gold", {0.3f, 0.5f}, {0, 0}, {420, 110});
  ui::AddImage(gold, "pill").raycastTarget = false;
  globals.txtGold = &ui::Label(gold, "TxtGold", "MenuGlobals.txtGold", kCenter, {20, 0}, {360, 100}, 56);
  GameObject& rope = ui::Panel(totals, "Rope", {0.72f, 0.5f}, {0, 0}, {380, 110});
  ui::AddImage(rope, "pill").raycastTarget = false;
  globals.ObjRope = &rope;
  globals.txtRope = &ui::Label(rope, "TxtRope", "MenuGlobals.txtRope", kCenter, {20, 0}, {320, 100}, 56);

  // The settings must exist before BuildHud, which routes their close buttons, and the totals
  // before BuildKnittingMenu, which looks up the gold pill.
  BuildSettings(canvas);
  BuildKnittingMenu(knittingPanel, canvas);
  BuildHud(gamePanel, canvas);
  ConnectPopupCanvas(scene, canvas);

  // Created last so that it covers the rest of the canvas while active.
  GameObject& indicator = ui::ScreenPanel(canvas, "AdIndicator");
  ui::AddImage(indicator, "spinner", Color{0, 0, 0, 0.6f});
  indicator.SetActive(false);
  // Relies on BuildManagers having run. With no advertising manager the indicator simply stays
  // inactive.
  if (AdvertisingManager::Instance) AdvertisingManager::Instance->objIndicator = &indicator;
}

}  // namespace

void BuildMainScene(Scene& scene) {
  BuildManagers(scene);
  BuildLevels(scene);
  BuildCameras(scene);
  BuildCanvas(scene);
}

}  // namespace lumora

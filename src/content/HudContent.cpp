/*
 * Builds the game screen as a tree of objects and stores pointers to its parts in a MenuGame
 * component, through which the finished screen is driven. BuildHud is the way in: it adds the menu
 * first, since the helpers fill its fields, then builds one group of widgets after another in
 * drawing order. Buttons call the menu or their own component through captured references, so
 * those components must live as long as the buttons do. The settings panel and the totals bar are
 * not made here but looked up on the canvas, so they have to exist beforehand.
 */
#include "content/HudContent.h"

#include <algorithm>
#include <array>
#include <string>

#include "bonus/BonusManager.h"
#include "bonus/UIBonusButtonItem.h"
#include "bonus/UIBonusStateItem.h"
#include "bonus/UIGiftButton.h"
#include "content/UIBuilder.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FollowUIRect.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameConfigManager.h"
#include "meta/RankingManager.h"
#include "meta/UIMyRankElement.h"
#include "meta/UIRankings.h"
#include "presentation/EffectPrefabs.h"
#include "presentation/ObjectFlow.h"
#include "ui/MenuGame.h"
#include "ui/UIMyRopeElement.h"
#include "ui/UIMyRopes.h"
#include "ui/UIUpgradeItem.h"

namespace lumora {
namespace {

// Anchors are fractions of the parent, counted from its lower left corner, and positions are
// offsets from the anchor. A widget at kTopLeft with {80, -280} therefore lies 80 to the right of
// the parent's left edge and 280 below its top.
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
constexpr Color kDim{0, 0, 0, 0.45f};

// The money and rope totals the sold icons fly to.
struct TotalsTargets {
  // Both stay null when the canvas has no totals bar; BuildHud logs that and builds the flows all
  // the same.
  const GameObject* money = nullptr;
  const GameObject* rope = nullptr;
};

struct FlowTemplates {
  Prefab money = FlowIconPrefab("icon_money");
  Prefab rope = FlowIconPrefab("icon_rope");
};

const FlowTemplates& Flows() {
  // Static because each flow stores only the address of its prefab: the templates must outlive
  // every flow. They are made at the first call, and the money template serves both the sell flow
  // and the gift flow.
  static const FlowTemplates templates;
  return templates;
}

// A picture that lets the finger through to whatever it decorates.
Image& Decoration(GameObject& object, std::string sprite, Color color = {1, 1, 1, 1}) {
  Image& image = ui::AddImage(object, std::move(sprite), color);
  image.raycastTarget = false;
  return image;
}

GameObject& Picture(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string sprite, Color color = {1, 1, 1, 1}) {
  GameObject& o = ui::Panel(parent, std::move(name), anchor, position, size);
  Decoration(o, std::move(sprite), color);
  return o;
}

// The cover is a decoration too, so it dims what lies beneath without itself keeping a tap from
// the button. Showing it is not enough to disable anything.
GameObject& Cover(GameObject& parent, std::string name) {
  GameObject& o = ui::FullPanel(parent, std::move(name));
  Decoration(o, "cover_locked", kDim);
  return o;
}

void BuildTouchArea(GameObject& panel, MenuGame& menu) {
  GameObject& touch = ui::FullPanel(panel, "Touch");
  auto& handler = touch.AddComponent<PointerHandler>();
  handler.driverName = "MenuGame.Touch";
  // Only the press hands its position to the menu; where the finger lifts makes no difference.
  handler.onPointerDown = [&menu](Vec2 p) { menu.OnDown_Touch(p); };
  handler.onPointerUp = [&menu](Vec2) { menu.OnUp_Touch(); };
}

void BuildMapButtons(GameObject& panel, MenuGame& menu) {
  Button& next = ui::MakeButton(panel, "BtnNewMap", "MenuGame.OnClick_NextMap", kTop, {0, -290}, {380, 130},
                                "button_next_map", [&menu] { menu.OnClick_NextMap(); });
  GameObject& root = next.gameObject();
  menu.BtnNewMap = &root;
  // Earned and Buyable are two faces of one button, and only Earned shows at first. Swapping them
  // changes the caption alone: a tap goes to OnClick_NextMap either way.
  menu.BtnNewMapBuyed = &ui::Panel(root, "Earned", kCenter, {0, 0}, {380, 130});
  ui::Label(*menu.BtnNewMapBuyed, "Text", "", kCenter, {0, 0}, {360, 110}, 52, "NEXT MAP");
  menu.BtnNewMapBuyable = &ui::Panel(root, "Buyable", kCenter, {0, 0}, {380, 130});
  ui::Label(*menu.BtnNewMapBuyable, "Text", "", kCenter, {0, 0}, {360, 110}, 52, "BUY MAP");
  menu.BtnNewMapBuyable->SetActive(false);
  menu.TxtNewMapPrice =
      &ui::Label(root, "TxtNewMapPrice", "MenuGame.TxtNewMapPrice", kBottom, {0, 20}, {300, 50}, 36);
  menu.TxtNewMapPrice->gameObject().SetActive(false);
  // Made after the captions and the price so that it draws over them. It is left active, so the
  // button looks locked until the cover is hidden.
  menu.BtnNewMapDeactivate = &Cover(root, "Locked");
  Picture(*menu.BtnNewMapDeactivate, "Lock", kCenter, {0, 0}, {80, 80}, "icon_lock");

  GameObject& status = ui::Panel(panel, "NewMapStatus", kTop, {0, -390}, {380, 56});
  Decoration(status, "bar_back");
  menu.ObjNewMapStatus = &status;
  GameObject& fill = ui::FullPanel(status, "Fill");
  menu.ImgNewMapFill = &Decoration(fill, "bar_fill", Color::FromHex(0x7CD67C));
  // With a horizontal fill, fillAmount is the share of the width that is drawn: 0 leaves the bar
  // empty and 0.5 fills half of it.
  menu.ImgNewMapFill->fillMethod = Image::FillMethod::Horizontal;
  menu.ImgNewMapFill->fillAmount = 0.0f;
  menu.TxtNewMapFill =
      &ui::Label(status, "TxtNewMapFill", "MenuGame.TxtNewMapFill", kCenter, {0, 0}, {360, 56}, 40);

  // This has the same place and size as the next-map button, so the two would cover each other if
  // both were shown. It starts hidden for that reason, and whoever shows one has to hide the
  // other.
  Button& previous =
      ui::MakeButton(panel, "BtnPreviousMap", "MenuGame.OnClick_PreviousMap", kTop, {0, -290}, {380, 130},
                     "button_previous_map", [&menu] { menu.OnClick_PreviousMap(); });
  ui::Label(previous.gameObject(), "Text", "", kCenter, {0, 0}, {360, 110}, 48, "PREVIOUS MAP");
  menu.BtnPreviousMap = &previous.gameObject();
  menu.BtnPreviousMap->SetActive(false);
}

// Settings is the one button visible from the start; ranking, ropes and knitting begin hidden and
// have to be switched on through the pointers stored in the menu.
void BuildSideButtons(GameObject& panel, MenuGame& menu) {
  ui::MakeButton(panel, "BtnSettings", "MenuGame.OnClick_Settings", kTopLeft, {80, -280}, {120, 120},
                 "button_settings", [&menu] { menu.OnClick_Settings(); });

  Button& ranking = ui::MakeButton(panel, "BtnRanking", "MenuGame.OnClick_Ranking", kTopLeft, {80, -430},
                                   {120, 120}, "button_ranking", [&menu] { menu.OnClick_Ranking(); });
  menu.ObjBtnRanking = &ranking.gameObject();
  menu.TxtRank =
      &ui::Label(ranking.gameObject(), "TxtRank", "MenuGame.TxtRank", kBottom, {0, -20}, {160, 50}, 36);
  menu.ObjBtnRanking->SetActive(false);

  Button& ropes = ui::MakeButton(panel, "BtnMyRopes", "MenuGame.OnClick_MyRopes", kTopRight, {-80, -280},
                                 {120, 120}, "button_my_ropes", [&menu] { menu.OnClick_MyRopes(); });
  menu.MyRopesButton = &ropes.gameObject();
  menu.MyRopesButton->SetActive(false);

  Button& knit = ui::MakeButton(panel, "BtnKnitting", "MenuGame.OnClick_Knitting", kTopRight, {-80, -430},
                                {120, 120}, "button_knitting", [&menu] { menu.OnClick_Knitting(); });
  menu.ObjBtnKnitting = &knit.gameObject();
  // The badge is a child of the knitting button and disappears with it, whatever its own state.
  GameObject& notify = Picture(knit.gameObject(), "Notify", kTopRight, {-10, -10}, {60, 60}, "badge_red");
  menu.ObjBtnKnittingNotify = &notify;
  menu.TxtBtnKnitNotify =
      &ui::Label(notify, "TxtBtnKnitNotify", "MenuGame.TxtBtnKnitNotify", kCenter, {0, 0}, {60, 60}, 34);
  // The arrow hangs from the panel rather than from the knitting button, so hiding the button
  // leaves the arrow on screen. It has to be switched on its own.
  menu.ObjKnitBtnArrow = &Picture(panel, "KnitArrow", kTopRight, {-210, -430}, {90, 90}, "arrow_right");
  menu.ObjBtnKnitting->SetActive(false);
}

// Offer buttons down the left edge, by bonus index; index 2 belongs to no bonus. A running bonus shows
// its countdown where its button was.
void BuildBonusButtons(GameObject& panel, MenuGame& menu) {
  struct Kind {
    const char* sprite;
    int itemId;
    int multiplier;  // what the button grants, shown on it when above 1
  };
  static constexpr std::array<Kind, 6> kKinds = {
      Kind{"bonus_xmoney", UIBonusButtonItem::X_MONEY, BonusManager::kButtonMoneyMultiplier},
      Kind{"bonus_autoclick", UIBonusButtonItem::AUTO_CLICK, 1},
      Kind{nullptr, -1, 1},
      Kind{"bonus_xspeed", UIBonusButtonItem::X_SPEED, BonusManager::kButtonSpeedMultiplier},
      Kind{"bonus_special_rope", UIBonusButtonItem::SPECIAL_ROPE, 1},
      Kind{"bonus_add_slot", UIBonusButtonItem::SCALE_SLOT, 1}};
  // Both lists keep a slot for each of the six indices, and index 2 stays null, so code that walks
  // them must check each entry before using it.
  menu.UIBonusButtons.assign(kKinds.size(), nullptr);
  menu.UIBonusStateItems.assign(kKinds.size(), nullptr);
  // Centred on the left edge, clear of the ranking button's rank above them even on a short safe area.
  float y = 290.0f;
  for (size_t i = 0; i < kKinds.size(); ++i) {
    const Kind& kind = kKinds[i];
    // The jump comes before y is lowered, so the unused index leaves no hole on screen: the five
    // buttons stand at 290, 145, 0, -145 and -290.
    if (!kind.sprite) continue;
    // The driver name carries the item id, while the object names and the menu's lists go by the
    // index i. The two numbers need not agree, so one must not be used in place of the other.
    const std::string base = "UIBonusButtonItem[" + std::to_string(kind.itemId) + "]";
    GameObject& button = ui::Panel(panel, "BonusButton" + std::to_string(i), kLeft, {90, y}, {130, 130});
    auto& item = button.AddComponent<UIBonusButtonItem>();
    item.id = kind.itemId;
    GameObject& icon = ui::FullPanel(button, "Icon");
    Decoration(icon, kind.sprite);
    item.trnIcon = &icon.transform();
    Button& press = button.AddComponent<Button>();
    press.driverName = base + ".OnClick";
    press.AddListener([&item] { item.OnClick(); });
    // The slot bonus gets its label even with a multiplier of 1, but with empty text. The other
    // bonuses at 1 get no label at all, and their txtMultiplier is not set here.
    if (kind.itemId == UIBonusButtonItem::SCALE_SLOT || kind.multiplier > 1) {
      const std::string shown = kind.multiplier > 1 ? "X" + std::to_string(kind.multiplier) : "";
      // On the button's lower right, inside it: the buttons stand close one under the other.
      item.txtMultiplier = &ui::Label(button, "TxtMultiplier", base + ".txtMultiplier", {1.0f, 0.0f},
                                      {-24, 22}, {84, 44}, 36, shown);
    }
    if (kind.itemId == UIBonusButtonItem::SCALE_SLOT) menu.AddSlotBonus = &item;
    // Every bonus is paid for by an advertisement: the button says so before the tap.
    Picture(button, "Ads", kTopRight, {-8, -8}, {58, 58}, "badge_ad");
    button.SetActive(false);
    menu.UIBonusButtons[i] = &button;

    const std::string stateBase = "MenuGame.UIBonusStateItems[" + std::to_string(i) + "]";
    // The badge is a sibling of the button, not its child, so the countdown can show while the
    // button is hidden. Its position and size repeat the button's and must change along with them.
    GameObject& badge = Picture(panel, "BonusState" + std::to_string(i), kLeft, {90, y}, {130, 130},
                                kind.sprite, Color{1, 1, 1, 0.6f});
    auto& state = badge.AddComponent<UIBonusStateItem>();
    state.TxtTime = &ui::Label(badge, "TxtTime", stateBase + ".TxtTime", kCenter, {0, 0}, {130, 80}, 56);
    badge.SetActive(false);
    menu.UIBonusStateItems[i] = &state;
    y -= 145.0f;
  }
}

// Declared ahead because the gift box below uses it before its definition.
ObjectFlow& Flow(GameObject& layer, std::string name, const Prefab& icon, const GameObject* target);

// The gift box on the right edge: the box and its timer, the burst, the reel picture that flies out of a
// reel gift and the coins of a money gift. The layer itself is never hidden, so the box keeps its clock.
void BuildGiftButton(GameObject& panel, const TotalsTargets& totals) {
  GameObject& layer = ui::FullPanel(panel, "Gift");
  auto& gift = layer.AddComponent<UIGiftButton>();
  // The box keeps to the safe area; what flies takes canvas points, so it stays on the full screen.
  GameObject& safe = ui::SafePanel(layer, "Safe");
  // Only this object is the visible box. The UIGiftButton component sits on the layer above it, so
  // hiding goButton does not switch off the component that has to bring it back.
  GameObject& root = ui::Panel(safe, "GiftButton", kRight, {-110, 60}, {170, 170});
  gift.goButton = &root;
  gift.btnGift = &root.AddComponent<Button>();
  gift.btnGift->driverName = "UIGiftButton.OnTapButton";
  gift.btnGift->AddListener([&gift] { gift.OnTapButton(); });
  GameObject& icon = ui::FullPanel(root, "Icon");
  Decoration(icon, "gift_box");
  gift.trnIcon = &icon.transform();
  // No wider than the margin to the screen's edge allows.
  gift.TxtTimer = &ui::Label(root, "TxtTimer", "UIGiftButton.TxtTimer", kBottom, {0, -30}, {200, 56}, 40);
  GameObject& burst = ui::FullPanel(root, "Burst");
  auto& particles = burst.AddComponent<ParticleEffect>();
  // Without this the burst could play as soon as the screen appears; it has to wait until it is
  // started.
  particles.playOnAwake = false;
  particles.duration = 0.6f;
  gift.psBrust = &particles;

  // Laid out from the lower-left corner so its position is a canvas point the flight can start from.
  GameObject& reel = ui::Panel(layer, "GiftReel", {0, 0}, {0, 0}, {220, 220});
  // On the 1080 x 1920 canvas this is (970, 1020), the very spot the box takes when the safe area
  // fills the screen: 110 in from the right edge and 60 above the middle. If the box is moved,
  // this point has to follow, or the reel will start its flight beside it.
  reel.transform().setPosition(
      Vec3(Canvas::kReferenceWidth - 110.0f, Canvas::kReferenceHeight * 0.5f + 60.0f, 0));
  gift.imgReel = &Decoration(reel, "rope_level_skin_1");
  gift.sprReels = {"rope_level_skin_1", "rope_level_skin_2", "rope_level_skin_3"};

  gift.moneyFlow = &Flow(layer, "GiftMoneyFlow", Flows().money, totals.money);
  gift.moneyFlow->Seed = 0x61F7;
}

void BuildRankElement(GameObject& parent, int index, float y) {
  const std::string base = "UIRankings.UIMyRankElements[" + std::to_string(index) + "]";
  GameObject& o = ui::Panel(parent, "Element" + std::to_string(index), kTop, {0, y}, {860, 130});
  auto& element = o.AddComponent<UIMyRankElement>();
  // Both backs fill the whole row and are made before the labels, so the text draws over whichever
  // is shown. The player's back starts hidden, which makes every row begin as another
  // competitor's.
  element.ObjBackAi = &ui::FullPanel(o, "BackAi");
  Decoration(*element.ObjBackAi, "card");
  element.ObjBackPlayer = &ui::FullPanel(o, "BackPlayer");
  Decoration(*element.ObjBackPlayer, "card", Color::FromHex(0xFFD54A));
  element.ObjBackPlayer->SetActive(false);
  element.TxtRank = &ui::Label(o, "TxtRank", base + ".TxtRank", kLeft, {110, 0}, {180, 90}, 48);
  element.TxtName = &ui::Label(o, "TxtName", base + ".TxtName", kCenter, {-20, 0}, {380, 90}, 48);
  element.TxtRope = &ui::Label(o, "TxtRope", base + ".TxtRope", kRight, {-130, 0}, {220, 90}, 44);
}

void BuildRankings(GameObject& panel, MenuGame& menu) {
  GameObject& root = ui::FullPanel(panel, "RankingPanel");
  // A plain image rather than a decoration: its raycast flag is not cleared, so the dimming can
  // hold taps back from the buttons beneath the panel.
  ui::AddImage(root, "dim", Color{0, 0, 0, 0.6f});
  auto& rankings = root.AddComponent<UIRankings>();
  menu.ObjRanking = &rankings;
  GameObject& window = Picture(root, "Window", kCenter, {0, -40}, {940, 1460}, "panel");
  ui::Label(window, "Title", "", kTop, {0, -90}, {800, 110}, 68, "RANKING");
  ui::MakeButton(window, "Exit", "UIRankings.OnClick_Exit", kTopRight, {-60, -60}, {110, 110}, "button_close",
                 [&rankings] { rankings.OnClick_Exit(); });
  // Rows start 240 below the window's top and step by 150, which leaves 20 between rows 130 high;
  // row 2 lies at -540. More rows need a taller window or a smaller step.
  for (int i = 0; i < RankingManager::kRows; ++i)
    BuildRankElement(window, i, -240.0f - 150.0f * static_cast<float>(i));
}

void BuildAutoClickBadges(GameObject& panel, MenuGame& menu) {
  // Both badges share one spot, so only one should show at a time. The text under them is a
  // sibling and stays visible when a badge is hidden.
  menu.ObjBonusAutoClick = &Picture(panel, "AutoClick", kRight, {-100, 320}, {130, 130}, "badge_autoclick");
  menu.ObjBonusX5AutoClick =
      &Picture(panel, "AutoClickX5", kRight, {-100, 320}, {130, 130}, "badge_autoclick_x5");
  menu.TxtAutoClick =
      &ui::Label(panel, "TxtAutoClick", "MenuGame.TxtAutoClick", kRight, {-130, 230}, {220, 50}, 34);
}

// In its own band under the top rows, narrow enough to pass between the side buttons and the knitting
// button's arrow.
GameObject& Hint(GameObject& panel, std::string name, std::string text, std::string sprite) {
  // Half the band's height below the top rows puts the hint in the middle of its band, so it
  // follows along when either constant changes.
  GameObject& hint =
      ui::Panel(panel, std::move(name), kTop, {0, -(kHudTopRows + kSpeedUpHintBand * 0.5f)}, {520, 80});
  Picture(hint, "Hand", {0.0f, 0.5f}, {38, 0}, {76, 76}, std::move(sprite));
  ui::Label(hint, "Text", "", kCenter, {38, 0}, {440, 76}, 44, std::move(text));
  return hint;
}

void BuildSelling(GameObject& panel, MenuGame& menu) {
  // Just above the upgrade bar, leaving the map as much of the screen as it can.
  Button& sell = ui::MakeButton(panel, "SellButton", "MenuGame.OnClick_Sell", kBottom, {-170, 455},
                                {300, 140}, "button_sell", [&menu] { menu.OnClick_Sell(); });
  ui::Label(sell.gameObject(), "Text", "", kCenter, {0, 0}, {280, 120}, 60, "SELL");
  menu.ObjSellButton = &sell.gameObject();
  menu.ObjSellButtonDeactive = &Cover(sell.gameObject(), "Deactive");
  // The arrow belongs to the panel, so it neither hides with the sell button nor moves with it;
  // its x of -170 repeats the button's.
  menu.ObjTutorialArrowSell = &Picture(panel, "ArrowSell", kBottom, {-170, 595}, {100, 100}, "arrow_down");

  Button& sell5x = ui::MakeButton(panel, "Sell5XButton", "MenuGame.OnClick_Sell5X", kBottom, {170, 455},
                                  {300, 140}, "button_sell5x", [&menu] { menu.OnClick_Sell5X(); });
  // The fill is made before the caption and the price so that both stay readable on top of it.
  GameObject& fill = ui::FullPanel(sell5x.gameObject(), "FrontFill");
  menu.Sell5XButtonFrontFill = &Decoration(fill, "fill_sell5x");
  menu.Sell5XButtonFrontFill->fillMethod = Image::FillMethod::Horizontal;
  menu.Sell5XButtonText =
      &ui::Label(sell5x.gameObject(), "Caption", "MenuGame.Sell5XButtonText", kTop, {0, -40}, {280, 64}, 48);
  menu.Sell5XButtonPrice =
      &ui::Label(sell5x.gameObject(), "Price", "MenuGame.Sell5XButtonPrice", kBottom, {0, 36}, {280, 56}, 40);
  menu.ObjSell5XButton = &sell5x.gameObject();
  menu.ObjSell5XButton->SetActive(false);
}

void BuildUpgradeBar(GameObject& panel, MenuGame& menu) {
  struct Kind {
    UIUpgradeItem::TYPE type;
    const char* name;
    const char* icon;
    float x;
  };
  // The order here is the index order of menu.UpgradeButtons: 0 adds rope, 1 merges, 2 raises
  // income. The driver names use the same index, so reordering the entries changes both.
  static constexpr std::array<Kind, 3> kKinds = {
      Kind{UIUpgradeItem::TYPE::ROPE, "ADD ROPE", "icon_add_rope", -355},
      Kind{UIUpgradeItem::TYPE::MERGE, "MERGE", "icon_merge", 0},
      Kind{UIUpgradeItem::TYPE::INCOME, "INCOME", "icon_income", 355}};
  GameObject& bar = Picture(panel, "UpgradeBar", kBottom, {0, 180}, {1080, 330}, "bar_bottom");
  // The list is filled by push_back, so it has to start empty for its indices to match the loop's.
  menu.UpgradeButtons.clear();
  for (size_t i = 0; i < kKinds.size(); ++i) {
    const Kind& kind = kKinds[i];
    const std::string base = "MenuGame.UpgradeButtons[" + std::to_string(i) + "]";
    GameObject& o =
        ui::Panel(bar, std::string("Upgrade") + std::to_string(i), kCenter, {kind.x, 0}, {330, 280});
    ui::AddImage(o, "button_upgrade");
    auto& item = o.AddComponent<UIUpgradeItem>();
    item.type = kind.type;
    item.Btn = &o.AddComponent<Button>();
    item.Btn->driverName = base + ".OnClick";
    item.Btn->AddListener([&item] { item.OnClick(); });
    GameObject& icon = ui::Panel(o, "Icon", kTop, {0, -75}, {110, 110});
    item.ImgIcon = &Decoration(icon, kind.icon);
    item.TxtName = &ui::Label(o, "TxtName", base + ".TxtName", kCenter, {0, -25}, {310, 60}, 42, kind.name);
    item.TxtPrice = &ui::Label(o, "TxtPrice", base + ".TxtPrice", kBottom, {0, 50}, {310, 70}, 54);
    item.ObjDeactive = &Cover(o, "Locked");
    item.ObjAds = &Picture(o, "Ads", kTopRight, {-40, -40}, {96, 96}, "badge_ad");
    item.txtXAds = &ui::Label(*item.ObjAds, "TxtXAds", base + ".txtXAds", kBottom, {0, -28}, {120, 50}, 40);
    // The label has its own switch inside the ad badge: showing the badge alone does not bring the
    // label up.
    item.txtXAds->gameObject().SetActive(false);
    item.ObjAds->SetActive(false);
    menu.UpgradeButtons.push_back(&item);
  }
  // The arrows' x values repeat the -355 and 0 of the first two entries above and have to be
  // changed with them. Income has no arrow.
  menu.ObjTutorialArrowAddRope =
      &Picture(panel, "ArrowAddRope", kBottom, {-355, 395}, {100, 100}, "arrow_down");
  menu.ObjTutorialArrowMerge = &Picture(panel, "ArrowMerge", kBottom, {0, 395}, {100, 100}, "arrow_down");
}

// The icons fly to the totals bar, which sits wherever the screen's top is.
ObjectFlow& Flow(GameObject& layer, std::string name, const Prefab& icon, const GameObject* target) {
  GameObject& holder = layer.CreateChild(std::move(name));
  // A zero-size point: each icon is laid out at its own position.
  holder.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {0, 0});
  auto& flow = holder.AddComponent<ObjectFlow>();
  flow.Projectile = &icon;
  // The goal lives in the flow's own layer and follows the rect of the totals object, which sits
  // in another branch of the canvas. The flow can then aim at a transform beside it, wherever the
  // safe area puts the bar.
  GameObject& goal = layer.CreateChild(holder.name() + "Target");
  goal.AddComponent<FollowUIRect>().source = target;
  flow.Target = &goal.transform();
  return flow;
}

void BuildSellFlows(GameObject& panel, MenuGame& menu, const TotalsTargets& totals) {
  GameObject& layer = ui::FullPanel(panel, "SellFlows");
  menu.SellMoneyFlow = &Flow(layer, "SellMoneyFlow", Flows().money, totals.money);
  menu.SellMoneyFlow->Seed = 0x5E11;
  menu.SellRopeFlow = &Flow(layer, "SellRopeFlow", Flows().rope, totals.rope);
  menu.SellRopeFlow->Seed = 0x5E12;
}

void BuildRopeElement(GameObject& parent, int index, Vec2 position, Vec2 size) {
  const std::string base = "UIMyRopes.UIMyRopeElements[" + std::to_string(index) + "]";
  GameObject& o = ui::Panel(parent, "Element" + std::to_string(index), kTop, position, size);
  ui::AddImage(o, "card");
  auto& element = o.AddComponent<UIMyRopeElement>();
  Button& button = o.AddComponent<Button>();
  button.driverName = base + ".OnClick";
  button.AddListener([&element] { element.OnClick(); });
  // Picture and text offsets scale with the card's height, so the cards still hold together when
  // many levels make the rows low: a height of 280 gives a reel 126 square, a height of 130 one of
  // 58.5.
  GameObject& reel = ui::Panel(o, "FrontImage", kTop, {0, -size.y * 0.32f}, {size.y * 0.45f, size.y * 0.45f});
  // GameLook::SpriteColor reads the level back out of this name to colour the reel like its rope,
  // so the prefix and the plain number must stay in step with it.
  element.ImgFrontImage = &Decoration(reel, "rope_level_" + std::to_string(index));
  element.TxtLevel =
      &ui::Label(o, "TxtLevel", base + ".TxtLevel", kBottom, {0, size.y * 0.3f}, {size.x - 20, 50}, 38);
  element.TxtPrice =
      &ui::Label(o, "TxtPrice", base + ".TxtPrice", kBottom, {0, size.y * 0.12f}, {size.x - 20, 46}, 36);
  element.ObjLocked = &Cover(o, "Locked");
  Picture(*element.ObjLocked, "Lock", kCenter, {0, 0}, {90, 90}, "icon_lock");
  // Made after the cover, so the ad badge is not dimmed along with a locked card.
  element.ObjAd = &Picture(o, "Ad", kTopRight, {-36, -36}, {80, 80}, "badge_ad");
  element.ObjAd->SetActive(false);
}

void BuildMyRopes(GameObject& panel, MenuGame& menu, int levels) {
  GameObject& root = ui::FullPanel(panel, "MyRopesPanel");
  ui::AddImage(root, "dim", Color{0, 0, 0, 0.6f});
  auto& ropes = root.AddComponent<UIMyRopes>();
  menu.UIMyRopesPanel = &ropes;
  GameObject& window = Picture(root, "Window", kCenter, {0, -40}, {1000, 1500}, "panel");
  ui::Label(window, "Title", "", kTop, {0, -90}, {800, 110}, 68, "MY ROPES");
  ui::MakeButton(window, "Exit", "UIMyRopes.OnClick_Exit", kTopRight, {-60, -60}, {110, 110}, "button_close",
                 [&ropes] { ropes.OnClick_Exit(); });
  // The 600 is half the grid's height, which puts the grid's upper edge 180 below the window's top
  // and leaves that strip to the title and the exit button.
  GameObject& grid = ui::Panel(window, "Elements", kTop, {0, -180 - 600}, {960, 1200});
  ropes.MyRopeElementsParent = &grid;
  constexpr int kColumns = 3;
  // Rounds up to whole rows: 13 levels give (13 + 2) / 3 = 5 rows, each 1200 / 5 = 240 high, while
  // up to 12 levels keep the full 300. At least one row is assumed, so an empty list does not
  // divide by zero.
  const int rows = std::max(1, (levels + kColumns - 1) / kColumns);
  const float rowHeight = std::min(300.0f, 1200.0f / static_cast<float>(rows));
  for (int i = 0; i < levels; ++i) {
    // Columns lie at -310, 0 and 310. Level 4 falls in column 1 of row 1, so with rows 300 high it
    // stands at x 0 and y -450.
    const float x = (static_cast<float>(i % kColumns) - 1.0f) * 310.0f;
    const float y = -rowHeight * (static_cast<float>(i / kColumns) + 0.5f);
    BuildRopeElement(grid, i, {x, y}, {290, rowHeight - 20});
  }
}

void RouteSettings(GameObject& canvas, MenuGame& menu) {
  GameObject* settings = canvas.Find("SettingsPanel");
  if (!settings) {
    Log::Error("HUD: no settings panel on the canvas");
    return;
  }
  // Stored before the window is looked for, so the menu knows the panel even if the steps below
  // are given up.
  menu.ObjSettings = settings;
  GameObject* window = settings->Find("Window");
  if (!window) {
    Log::Error("HUD: the settings panel has no window");
    return;
  }
  if (GameObject* exit = window->Find("Exit"))
    if (Button* button = exit->GetComponent<Button>()) {
      // Whatever the exit button did before is dropped, so that closing goes through the menu
      // alone and is not handled twice.
      button->RemoveAllListeners();
      button->AddListener([&menu] { menu.OnClick_ExitSettings(); });
    }
  // A tap on the dimmed map closes the settings, as a touch on the play area always has.
  Button& outside = settings->AddComponent<Button>();
  outside.driverName = "MenuSettings.Dim";
  outside.AddListener([&menu] { menu.OnClick_ExitSettings(); });
  Button& close = ui::MakeButton(*window, "Close", "MenuGame.OnClick_ExitSettings", kCenter, {0, -340},
                                 {420, 110}, "button_wide", [&menu] { menu.OnClick_ExitSettings(); });
  ui::Label(close.gameObject(), "Text", "", kCenter, {0, 0}, {400, 100}, 52, "CLOSE");
}

// Zero is an answer the caller can take: BuildMyRopes then makes the panel with an empty grid. The
// count is read once, while the screen is built, so the configuration must be there by then.
int RopeLevelCount() {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config || config->RopeReelMaterialsCount() == 0) {
    Log::Error("HUD: no rope materials on the configuration; the owned-ropes list is empty");
    return 0;
  }
  return config->RopeReelMaterialsCount();
}

}  // namespace

// Call it once the canvas has its settings panel and totals bar, because both are looked up here
// and not again later. If one is absent an error is logged and the rest of the screen is still
// built.
void BuildHud(GameObject& gamePanel, GameObject& canvas) {
  auto& menu = gamePanel.AddComponent<MenuGame>();
  // Draw order is build order: the touch area first, so every button lies on top of it. It covers the
  // whole screen; the buttons keep to its safe area.
  BuildTouchArea(gamePanel, menu);
  GameObject& hud = ui::SafePanel(gamePanel, "Hud");
  BuildMapButtons(hud, menu);
  BuildSideButtons(hud, menu);
  BuildBonusButtons(hud, menu);
  BuildAutoClickBadges(hud, menu);
  // Both hints take the same place, so showing them together would print one text over the other.
  menu.ObjTapToSpeedUp = &Hint(hud, "TapToSpeedUp", "TAP TO SPEED UP", "hint_tap");
  menu.ObjHoldToSpeedUp = &Hint(hud, "HoldToSpeedUp", "HOLD TO SPEED UP", "hint_hold");
  BuildSelling(hud, menu);
  BuildUpgradeBar(hud, menu);
  const TotalsTargets totals{canvas.Find("SafeArea/TotalsBar/Gold"), canvas.Find("SafeArea/TotalsBar/Rope")};
  if (!totals.money || !totals.rope) Log::Error("HUD: no totals bar on the canvas; sold icons fly nowhere");
  // The flying icons get a layer on the full panel, built after the HUD, so they pass over its
  // buttons and are not confined to the safe area.
  BuildSellFlows(gamePanel, menu, totals);
  BuildGiftButton(gamePanel, totals);
  // Full-screen panels: their dimming covers the whole screen.
  BuildMyRopes(gamePanel, menu, RopeLevelCount());
  BuildRankings(gamePanel, menu);
  RouteSettings(canvas, menu);
}

}  // namespace lumora

/*
 * Builds the game's popups in code, as object trees under a root that the caller passes in. A
 * builder covers the screen, lays out its widgets, adds the popup's component to the root and,
 * where that component needs them, stores pointers to labels, images or objects in its fields. The
 * builders are wrapped in named prefabs kept in one static set, and AddPopupFactory gives the
 * factory their addresses. ConnectPopupCanvas later finds that factory through the root named
 * "Managers" and gives it the layer to open popups on, so AddPopupFactory has to run first, on
 * that same object.
 */
#include "content/PopupContent.h"

#include <string>

#include "bonus/FactoryPopup.h"
#include "bonus/RateUs.h"
#include "bonus/UIAutoClickOffer.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "bonus/UIExtraRopeOfferAfterMerge.h"
#include "bonus/UIKnittingMoreOffer.h"
#include "bonus/UIKnittingOffer.h"
#include "bonus/UIOfflineEarnings.h"
#include "bonus/UIRopeOffer.h"
#include "content/UIBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "ui/NewMapLoadingBar.h"
#include "ui/UICloseButton.h"

namespace lumora {
namespace {

// Anchors are fractions of the parent with y pointing up, and positions are offsets from them.
// Offsets from the top or right edge are therefore negative to stay inside, and those from the
// bottom are positive: {0, -330} from kTop in a window 1120 high lies 230 above its centre.
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kWindow{860, 1120};

// The factory opens a popup with its root at the middle of the screen: the root covers the whole
// screen whatever its shape, dimmed, and it takes every finger that misses the window.
void Screen(GameObject& root, Color dim = {0, 0, 0, 0.7f}) {
  root.AddComponent<RectTransform>().fit = RectTransform::Fit::Screen;
  // This image keeps its raycastTarget as it comes, unlike the pictures below; switching it off
  // would let touches through to whatever lies behind the popup.
  ui::AddImage(root, "dim", dim);
}

// Centred on the screen: at most 1120 of at least 1920 units high, it stays well clear of any notch.
GameObject& Window(GameObject& root, Vec2 size = kWindow) {
  GameObject& window = ui::Panel(root, "Window", kCenter, {0, 0}, size);
  ui::AddImage(window, "popup_panel");
  return window;
}

// The picture is taken out of touch handling, so one laid over a button, such as the ad icon on
// the claim button, does not swallow the button's taps. It returns the object, not the image; a
// builder that needs the Image itself makes the panel by hand.
GameObject& Picture(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string sprite) {
  GameObject& o = ui::Panel(parent, std::move(name), anchor, position, size);
  ui::AddImage(o, std::move(sprite)).raycastTarget = false;
  return o;
}

// Narrow enough to keep clear of the close button in the window's corner; long titles shrink to fit.
Text& Title(GameObject& window, std::string text) {
  return ui::Label(window, "TxtTitle", "popup.TxtTitle", kTop, {0, -100}, {600, 110}, 68, std::move(text));
}

Text& Description(GameObject& window, std::string text, float y = -120.0f) {
  return ui::Label(window, "TxtDescription", "popup.TxtDescription", kCenter, {0, y}, {760, 80}, 44,
                   std::move(text));
}

// Takes the base type so that each offer can pass its own component. The click handlers hold the
// offer by reference, so it must live as long as the buttons do; it sits on the root above them.
void ClaimAndClose(GameObject& window, UIBaseBonusFullPopup& offer) {
  Button& claim = ui::MakeButton(window, "Claim", "popup.OnClick_Claim", kBottom, {0, 200}, {540, 150},
                                 "button_claim_ad", [&offer] { offer.OnClick_Claim(); });
  // The label is moved 30 to the right to make room for the icon. On the button, 540 wide, the
  // icon covers 30 to 110 from the left edge, and the shift moves the label's box from 60..480 to
  // 90..510.
  ui::Label(claim.gameObject(), "Text", "", kCenter, {30, 0}, {420, 120}, 60, "CLAIM");
  Picture(claim.gameObject(), "AdIcon", {0.0f, 0.5f}, {70, 0}, {80, 80}, "icon_ad");
  Button& close = ui::MakeButton(window, "Close", "popup.OnClick_Close", kTopRight, {-60, -60}, {110, 110},
                                 "button_close", [&offer] { offer.OnClick_Close(); });
  close.gameObject().AddComponent<UICloseButton>().isDelayed = true;
  // Hidden from the first moment, not only from the button's first frame.
  close.SetEnabled(false);
  // Switching off the button alone would leave its picture on screen, so the image is switched off
  // too. The object itself stays active.
  if (auto* image = close.gameObject().GetComponent<Image>()) image->SetEnabled(false);
}

// Starts without text. The caller stores the returned label in its offer, which is how the number
// can be filled in later.
Text& Multiplier(GameObject& window) {
  return ui::Label(window, "TxtMultiplierValue", "popup.TxtMultiplierValue", kCenter, {0, 60}, {400, 120},
                   96);
}

// A timed offer reads top-down as a sentence: "X3", "MORE MONEY FOR", "30 sec".
constexpr float kTimedDescriptionY = -50.0f;

Text& TimeLabel(GameObject& window) {
  return ui::Label(window, "TxtTimeValue", "popup.TxtTimeValue", kCenter, {0, -150}, {400, 80}, 56);
}

// Shared by the money, speed and rainbow offers, which differ only in title, icon and description.
// The description uses the raised position because of the time label: at -50 its box, 80 high,
// spans -10 to -90, clear of the time at -110 to -190, while the default -120 would run into it.
void Timed(GameObject& root, std::string title, std::string icon, std::string description) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIBaseBonusFullPopup>();
  Title(window, std::move(title));
  Picture(window, "Icon", kTop, {0, -330}, {260, 260}, std::move(icon));
  offer.TxtMultiplierValue = &Multiplier(window);
  Description(window, std::move(description), kTimedDescriptionY);
  offer.TxtTimeValue = &TimeLabel(window);
  ClaimAndClose(window, offer);
}

void ExtraRope(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIExtraRopeOfferAfterMerge>();
  Title(window, "EXTRA ROPES");
  GameObject& reel = ui::Panel(window, "FrontImage", kTop, {0, -330}, {260, 260});
  // The offer needs the Image, not just its object, so that the sprite can be replaced. The one
  // set here follows the "rope_level_" plus index naming of the rope materials and is the first
  // level's.
  offer.ImgFrontImage = &ui::AddImage(reel, "rope_level_0");
  offer.ImgFrontImage->raycastTarget = false;
  offer.TxtMultiplierValue = &Multiplier(window);
  offer.TxtLevel = &ui::Label(window, "TxtLevel", "popup.TxtLevel", kCenter, {0, -40}, {400, 70}, 52);
  offer.TxtGain = &ui::Label(window, "TxtGain", "popup.TxtGain", kCenter, {0, -120}, {400, 70}, 48);
  ClaimAndClose(window, offer);
}

// The usual offer with a second way out at the bottom. The claim button spans 125 to 275 above the
// window's lower edge and this one 10 to 110, which leaves a gap of 15; making either taller or
// moving it needs a check of both.
void KnittingMore(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIKnittingMoreOffer>();
  Title(window, "NEED MORE ROPE?");
  Picture(window, "Icon", kTop, {0, -330}, {260, 260}, "icon_rope_stack");
  offer.TxtMultiplierValue = &Multiplier(window);
  Description(window, "MORE ROPE TO KNIT WITH");
  ClaimAndClose(window, offer);
  Button& home = ui::MakeButton(window, "ReturnHome", "popup.OnClick_ReturnHome", kBottom, {0, 60},
                                {420, 100}, "button_wide", [&offer] { offer.OnClick_ReturnHome(); });
  ui::Label(home.gameObject(), "Text", "", kCenter, {0, 0}, {400, 90}, 44, "RETURN HOME");
}

void AutoClick(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIAutoClickOffer>();
  // Title and description start empty and are handed to the offer, as their wording is not fixed
  // here.
  offer.TxtTitle = &Title(window, "");
  offer.Icon = &Picture(window, "Icon", kTop, {0, -330}, {260, 260}, "icon_autoclick");
  // Both icons have the same place and size and both are left active here, so they overlap until
  // one is hidden through these pointers.
  offer.x5Icon = &Picture(window, "X5Icon", kTop, {0, -330}, {260, 260}, "icon_autoclick_x5");
  offer.TxtMultiplierValue = &Multiplier(window);
  offer.TxtDescription = &Description(window, "", kTimedDescriptionY);
  offer.TxtTimeValue = &TimeLabel(window);
  ClaimAndClose(window, offer);
}

void Knitting(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIKnittingOffer>();
  Title(window, "NEW DESIGNS");
  // Builds one row of locked garments and appends their images from left to right, so images[i]
  // belongs to "Garment" i. Both rows are centred on the same spot and left active; the offer
  // receives each holder so that a whole row can be switched at once.
  auto set = [&window](std::string name, int count, std::vector<Image*>& images) {
    GameObject& holder = ui::Panel(window, std::move(name), kCenter, {0, 80}, {780, 300});
    for (int i = 0; i < count; ++i) {
      // Centres the row whatever its count: two garments stand at -125 and 125, three at -250, 0
      // and 250. At 230 wide they are 20 apart, and three take 730 of the holder's 780.
      const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 250.0f;
      GameObject& o = ui::Panel(holder, "Garment" + std::to_string(i), kCenter, {x, 0}, {230, 280});
      Image& image = ui::AddImage(o, "garment_locked");
      image.raycastTarget = false;
      images.push_back(&image);
    }
    return &holder;
  };
  offer.objSet2 = set("Set2", 2, offer.imgSet2);
  offer.objSet3 = set("Set3", 3, offer.imgSet3);
  Description(window, "UNLOCK NEW GARMENTS");
  ClaimAndClose(window, offer);
}

// A single reel with its gain. The multiplier and time labels of the base offer are not set here,
// so code working on those fields must allow for that.
void Rope(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& offer = root.AddComponent<UIRopeOffer>();
  Title(window, "NEW ROPE");
  GameObject& reel = ui::Panel(window, "FrontImage", kTop, {0, -330}, {260, 260});
  offer.ImgFrontImage = &ui::AddImage(reel, "rope_level_0");
  offer.ImgFrontImage->raycastTarget = false;
  offer.TxtGain = &ui::Label(window, "TxtGain", "popup.TxtGain", kCenter, {0, -40}, {400, 70}, 52);
  Description(window, "A RARE REEL FOR YOUR ROTOR");
  ClaimAndClose(window, offer);
}

// No close button: the money is taken plain or doubled, never left behind.
void OfflineEarnings(GameObject& root) {
  Screen(root);
  GameObject& window = Window(root);
  auto& welcome = root.AddComponent<UIOfflineEarnings>();
  Title(window, "WELCOME BACK!");
  Picture(window, "Icon", kTop, {0, -330}, {260, 260}, "icon_xmoney");
  welcome.TxtAmount = &ui::Label(window, "TxtAmount", "popup.TxtAmount", kCenter, {0, 20}, {700, 130}, 104);
  Description(window, "EARNED WHILE YOU WERE AWAY");
  Button& doubled = ui::MakeButton(window, "Claim", "popup.OnClick_Claim", kBottom, {0, 330}, {540, 150},
                                   "button_claim_ad", [&welcome] { welcome.OnClick_Claim(); });
  // The multiplier is written on the button itself, in the place where the offers have the word
  // CLAIM, so the shared Multiplier helper is not used.
  welcome.TxtMultiplierValue = &ui::Label(doubled.gameObject(), "TxtMultiplierValue",
                                          "popup.TxtMultiplierValue", kCenter, {30, 0}, {420, 120}, 60);
  Picture(doubled.gameObject(), "AdIcon", {0.0f, 0.5f}, {70, 0}, {80, 80}, "icon_ad");
  Button& collect = ui::MakeButton(window, "Collect", "popup.OnClick_Collect", kBottom, {0, 140}, {540, 140},
                                   "button_claim", [&welcome] { welcome.OnClick_Collect(); });
  ui::Label(collect.gameObject(), "Text", "", kCenter, {0, 0}, {480, 120}, 60, "COLLECT");
}

void Rate(GameObject& root) {
  Screen(root);
  auto& prompt = root.AddComponent<RateUs>();
  GameObject& window = Window(root, {860, 900});
  // Only the window starts hidden. The root and its dim cover stay active, and RateUs gets the
  // window's pointer to show it.
  window.SetActive(false);
  prompt.ObjAndroidPopup = &window;
  Title(window, "ENJOYING THE GAME?");
  // Five stars 140 apart, from -280 to 280. They are plain pictures that take no touches; the
  // rating goes through the button below.
  for (int i = 0; i < 5; ++i)
    Picture(window, "Star" + std::to_string(i), kCenter, {(static_cast<float>(i) - 2.0f) * 140.0f, 80},
            {120, 120}, "star");
  ui::Label(window, "Text", "", kCenter, {0, -60}, {760, 80}, 44, "TELL US IN THE STORE");
  Button& rate = ui::MakeButton(window, "Rate", "RateUs.OnClick_Rate", kBottom, {0, 190}, {520, 140},
                                "button_claim", [&prompt] { prompt.OnClick_Rate(); });
  ui::Label(rate.gameObject(), "Text", "", kCenter, {0, 0}, {480, 120}, 60, "RATE NOW");
  // Usable at once: unlike the offers' close button, it gets no UICloseButton and is not switched
  // off.
  ui::MakeButton(window, "Close", "RateUs.OnClick_Close", kTopRight, {-60, -60}, {110, 110}, "button_close",
                 [&prompt] { prompt.OnClick_Close(); });
}

void LoadingBar(GameObject& root) {
  // Darker than the usual cover: at 0.92 opacity very little of the scene shows through. There is
  // no window and no button, so the player cannot dismiss it.
  Screen(root, {0.08f, 0.08f, 0.12f, 0.92f});
  root.AddComponent<NewMapLoadingBar>();
  ui::Label(root, "Text", "", kCenter, {0, 80}, {800, 110}, 64, "LOADING NEW MAP...");
  GameObject& bar = Picture(root, "Bar", kCenter, {0, -40}, {640, 50}, "bar_back");
  GameObject& fill = ui::FullPanel(bar, "Fill");
  Image& image = ui::AddImage(fill, "bar_fill");
  image.raycastTarget = false;
  // Horizontal fill reveals the image by its fill amount instead of resizing the panel, which
  // keeps covering the whole bar.
  image.fillMethod = Image::FillMethod::Horizontal;
}

// Templates live as long as the process, as assets do.
struct PopupTemplates {
  // A prefab's builder takes the root alone, so the Timed offers are wrapped in lambdas that
  // supply their texts.
  Prefab extraRope{"PrfExtraRopeAfterMergePopup", ExtraRope};
  Prefab knittingMore{"PrfKnittingMoreOffer", KnittingMore};
  Prefab xMoney{"Prf2xMoneyFirstOfferPopup",
                [](GameObject& root) { Timed(root, "MONEY BOOST", "icon_xmoney", "MORE MONEY FOR"); }};
  Prefab autoClick{"PrfAutoClickFirstOfferPopup", AutoClick};
  Prefab xSpeed{"Prf2xSpeedFirstOfferPopup",
                [](GameObject& root) { Timed(root, "SPEED BOOST", "icon_xspeed", "FASTER ROTOR FOR"); }};
  Prefab specialRope{"PrfSpecialRopeAddFirstOfferPopup", [](GameObject& root) {
                       Timed(root, "RAINBOW ROPE", "rope_special", "RAINBOW REELS FOR");
                     }};
  Prefab knitting{"PrfKnittingOfferPopup", Knitting};
  Prefab rope{"PrfRopeOfferPopup", Rope};
  Prefab loadingBar{"PrfLoadingBarNewMap", LoadingBar};
  Prefab rateUs{"PrfRateUs", Rate};
  Prefab offlineEarnings{"PrfOfflineEarningsPopup", OfflineEarnings};
};

// Built on the first call and then shared. The factory keeps plain pointers into this object, so
// it must not be a temporary or belong to a scene: each reload makes a new factory that is given
// the same addresses.
const PopupTemplates& Templates() {
  static const PopupTemplates templates;
  return templates;
}

}  // namespace

// A new popup needs three things: a builder, a member in PopupTemplates and an assignment here.
// MainCanvas is not set yet; ConnectPopupCanvas does that once there is a canvas.
FactoryPopup& AddPopupFactory(GameObject& managers) {
  const PopupTemplates& t = Templates();
  auto& factory = managers.AddComponent<FactoryPopup>();
  factory.PrfExtraRopeAfterMergePopup = &t.extraRope;
  factory.PrfKnittingMoreOffer = &t.knittingMore;
  factory.Prf2xMoneyFirstOfferPopup = &t.xMoney;
  factory.PrfAutoClickFirstOfferPopup = &t.autoClick;
  factory.Prf2xSpeedFirstOfferPopup = &t.xSpeed;
  factory.PrfSpecialRopeAddFirstOfferPopup = &t.specialRope;
  factory.PrfKnittingOfferPopup = &t.knitting;
  factory.PrfRopeOfferPopup = &t.rope;
  factory.PrfLoadingBarNewMap = &t.loadingBar;
  factory.PrfRateUs = &t.rateUs;
  factory.PrfOfflineEarningsPopup = &t.offlineEarnings;
  return factory;
}

// A missing "Managers" root and a root without the factory end the same way: the error is logged,
// no layer is created and the caller carries on.
void ConnectPopupCanvas(Scene& scene, GameObject& canvas) {
  GameObject* managers = scene.FindRoot("Managers");
  FactoryPopup* factory = managers ? managers->GetComponent<FactoryPopup>() : nullptr;
  if (!factory) {
    Log::Error("Popups: no popup factory on the managers object");
    return;
  }
  // A layer of its own, built before the advertisement overlay, keeps popups under that overlay.
  factory->MainCanvas = &ui::FullPanel(canvas, "Popups");
}

}  // namespace lumora

/*
 * Checks where canvas elements are laid out, which of them a touch point reaches, and when a press
 * becomes a click or a drag. The fixtures build small trees of canvases and elements in a scene,
 * and UIInput is fed pointer calls by hand in the same canvas units as the rectangles: 1080 by
 * 1920 unless a test sets another screen, with y growing upwards from the bottom left. Listeners
 * write to logs on the fixture, which the tests compare whole, so an extra or misplaced call fails
 * too. Destroy takes effect at the end of a frame, so tests run a frame when the object must be
 * gone and leave it out when a dying one must be skipped.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/EngineTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

namespace lumora {
namespace {

using test::EngineTest;

// x and y are the bottom left corner. The comparison allows for float rounding, and a mismatch is
// reported here in the helper, so a caller with several checks is told apart by the values.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

// Holds the builders shared by the layout, hit and press tests, plus the click log that their
// buttons write to.
class UITest : public EngineTest {
 protected:
  GameObject& MakeCanvas(const char* name, int sortingOrder = 0) {
    GameObject& c = Make(name);
    c.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return c;
  }
  // A placed element: anchor and pivot at `anchor`, an Image that takes the finger unless told otherwise.
  GameObject& Element(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                      bool image = true) {
    GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.Place(anchor, pos, size);
    // With the pivot on the anchor, pos is the gap between matching points of element and parent:
    // anchor {1, 1}, pos {-20, -20} and size {200, 100} on the plain canvas puts the top right
    // corner at 1060, 1900 and the rectangle at 860, 1800.
    rt.pivot = anchor;
    if (image) o.AddComponent<Image>();
    return o;
  }
  // The name serves as object name, lookup name and log entry. The listener keeps the pointer, not
  // a copy of the text, so pass a string literal or something else that outlives the button.
  Button& MakeButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& b = Element(parent, name, anchor, pos, size).AddComponent<Button>();
    b.driverName = name;
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  // Names of clicked buttons in the order of the clicks.
  std::vector<std::string> clicks;
};

// ------------------------------------------------------------------- layout

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Vec3 scale, offset;
  Rect expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RectCase& c, std::ostream* out) {
  *out << c.name;
}

// UITest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class RectLayoutTest : public UITest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayoutTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
  const RectCase& k = GetParam();
  GameObject& o = MakeCanvas("c").CreateChild("o");
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = k.anchorMin;
  rt.anchorMax = k.anchorMax;
  rt.pivot = k.pivot;
  rt.anchoredPosition = k.position;
  rt.sizeDelta = k.size;
  o.transform().setLocalScale(k.scale);
  o.transform().setLocalPosition(k.offset);
  ExpectRect(rt.WorldRect(), k.expected.x, k.expected.y, k.expected.width, k.expected.height);
}

constexpr Vec3 kOne{1, 1, 1};
constexpr Vec3 kZero{0, 0, 0};
constexpr Vec2 kMid{0.5f, 0.5f};

// The size is the anchors' span plus sizeDelta, and the pivot point lands on the anchor plus the
// position. StretchInset: 1080 - 100 = 980 wide and 1920 - 200 = 1720 high, centred on 540, 960,
// so it starts at 50, 100. Scale works about the pivot, which is why the centred box doubled in
// size moves to 440, 860 while the one pivoted on its corner stays at 0, 0. A negative scale still
// gives a positive width, and the transform's own position is added on top.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        RectCase{"Default", kMid, kMid, kMid, {0, 0}, {100, 100}, kOne, kZero, {490, 910, 100, 100}},
        RectCase{"Stretch", {0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}, kOne, kZero, {0, 0, 1080, 1920}},
        RectCase{
            "StretchInset", {0, 0}, {1, 1}, kMid, {0, 0}, {-100, -200}, kOne, kZero, {50, 100, 980, 1720}},
        RectCase{
            "TopRight", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, kOne, kZero, {860, 1800, 200, 100}},
        RectCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, kOne, kZero, {10, 20, 30, 40}},
        RectCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, kOne, kZero, {0, 0, 1080, 150}},
        RectCase{
            "ScaledAboutPivot", kMid, kMid, kMid, {0, 0}, {100, 100}, {2, 2, 1}, kZero, {440, 860, 200, 200}},
        RectCase{"ScaledAboutCorner",
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {100, 100},
                 {2, 2, 1},
                 kZero,
                 {0, 0, 200, 200}},
        RectCase{"Mirrored", kMid, kMid, kMid, {0, 0}, {100, 100}, {-1, 1, 1}, kZero, {490, 910, 100, 100}},
        RectCase{"TweenOffset", kMid, kMid, kMid, {0, 0}, {100, 100}, kOne, {5, 7, 0}, {495, 917, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a tall notched phone the canvas is 1080 wide and taller; what is anchored in the safe area keeps to
// its edges, what fits the screen covers all of it wherever its parent put it.
TEST_F(UITest, TheCanvasSpansTheScreenAndTheSafeAreaKeepsClearOfTheNotch) {
  // The insets are in pixels, 47 at the top and 34 at the bottom. The width stays 1080, so a pixel
  // is about 2.77 units and the canvas is about 2337 high.
  CanvasScreen::Set(ScreenShape::Fit({390, 844}, {47, 0, 34, 0}));
  const float unit = 1080.0f / 390.0f;  // canvas units per pixel
  GameObject& canvas = MakeCanvas("c");
  GameObject& safe = canvas.CreateChild("safe");
  safe.AddComponent<RectTransform>().fit = RectTransform::Fit::SafeArea;
  ExpectRect(UIRectOf(safe), 0, 34 * unit, 1080, (844 - 47 - 34) * unit);
  GameObject& corner = Element(safe, "corner", {1, 1}, {-20, -20}, {200, 100});
  // The safe area's top is at (844 - 47) * unit; the 20 gap and the height of 100 make up the 120
  // taken off.
  ExpectRect(UIRectOf(corner), 860, (844 - 47) * unit - 120, 200, 100);
  GameObject& bottom = Element(safe, "bottom", {0.5f, 0}, {0, 10}, {300, 100});
  EXPECT_FLOAT_EQ(UIRectOf(bottom).y, 34 * unit + 10);
  // A popup's background opened anywhere, under a moved parent, still covers the whole screen.
  GameObject& offset = Element(safe, "offset", {0, 0}, {300, 400}, {10, 10});
  GameObject& dim = offset.CreateChild("dim");
  dim.AddComponent<RectTransform>().fit = RectTransform::Fit::Screen;
  // This would shift an ordinary element; one fitted to the screen must ignore it along with its
  // parent's place.
  dim.transform().setLocalPosition({540, 1168, 0});
  ExpectRect(UIRectOf(dim), 0, 0, 1080, 844 * unit);
  // A child of it lays out inside the whole screen.
  GameObject& window = Element(dim, "window", {0.5f, 0.5f}, {0, 0}, {100, 100});
  EXPECT_NEAR(UIRectOf(window).Center().y, 844 * unit * 0.5f, 0.01f);
  // The screen shape is set by static calls, not on the scene, so it is put back for the tests
  // that count on 1080 by 1920. The checks above are all of the kind that carries on after a
  // failure, so this line is still reached.
  CanvasScreen::Reset();
}

TEST_F(UITest, ChildrenAreLaidOutInsideTheirParent) {
  GameObject& canvas = MakeCanvas("c");
  GameObject& panel = Element(canvas, "panel", kMid, {0, 0}, {400, 400});
  ExpectRect(UIRectOf(panel), 340, 760, 400, 400);

  auto& fill = panel.CreateChild("fill").AddComponent<RectTransform>();
  fill.Stretch();
  ExpectRect(fill.WorldRect(), 340, 760, 400, 400);
  // The corner anchor is the panel's corner, not the canvas's, so the element starts at 340, 760.
  ExpectRect(UIRectOf(Element(panel, "corner", {0, 0}, {0, 0}, {50, 50})), 340, 760, 50, 50);

  GameObject& bare = panel.CreateChild("bare");  // no RectTransform: the parent's rectangle
  ExpectRect(UIRectOf(bare), 340, 760, 400, 400);
  ExpectRect(UIRectOf(canvas), 0, 0, 1080, 1920);
}

// A popup popping in scales its root: everything inside shrinks with it.
TEST_F(UITest, AParentsScaleShrinksItsChildren) {
  GameObject& panel = Element(MakeCanvas("c"), "panel", kMid, {0, 0}, {400, 400});
  panel.transform().setLocalScale(Vec3(0.5f, 0.5f, 1));
  ExpectRect(UIRectOf(panel), 440, 860, 200, 200);
  GameObject& corner = Element(panel, "corner", {1, 1}, {0, 0}, {100, 100});
  // The panel now ends at 640, 1060, and the 100 box inside is drawn at 50, so its lower left is
  // 590, 1010.
  ExpectRect(UIRectOf(corner), 590, 1010, 50, 50);
  // The parent's scale shrinks the distance as well as the size: 100 to the right becomes 50, and
  // the box of 20 becomes 10, so its edge lies 5 from its centre.
  GameObject& offset = Element(panel, "offset", kMid, {100, 0}, {20, 20});
  ExpectRect(UIRectOf(offset), 540 + 50 - 5, 960 - 5, 10, 10);
}

// ------------------------------------------------------------------- hit testing

TEST_F(UITest, TheTopmostElementThatTakesTheFingerWins) {
  // Later siblings lie on top of earlier ones, so the order in which these are made is part of the
  // test. The label and the glass cover buttons but let the finger through.
  GameObject& canvas = MakeCanvas("c");
  Button& back = MakeButton(canvas, "back", {0, 0}, {0, 0}, {1080, 1920});
  Button& front = MakeButton(canvas, "front", kMid, {0, 0}, {200, 200});
  GameObject& label = Element(canvas, "label", kMid, {0, 0}, {300, 300}, false);
  label.AddComponent<Text>().raycastTarget = false;
  GameObject& blocker = Element(canvas, "blocker", {0, 0}, {0, 0}, {100, 100});
  GameObject& glass = Element(canvas, "glass", {1, 1}, {0, 0}, {100, 100});
  glass.GetComponent<Image>()->raycastTarget = false;
  Button& parent = MakeButton(canvas, "parent", {1, 0}, {0, 0}, {200, 200});
  Element(parent.gameObject(), "icon", kMid, {0, 0}, {50, 50});

  const UIInput input(scene);
  EXPECT_EQ(input.HitTest({540, 960}).button, &front);
  EXPECT_EQ(input.HitTest({5, 1900}).button, &back);
  // The blocker has an Image but no Button. It still takes the finger, so the full-screen button
  // below it must not be reported.
  EXPECT_EQ(input.HitTest({50, 50}).object, &blocker);
  EXPECT_EQ(input.HitTest({50, 50}).button, nullptr);
  EXPECT_EQ(input.HitTest({1050, 1890}).button, &back);
  // The icon is what was hit, and the button is found by going up from it to its parent. Without
  // that, a picture on a button would make a dead spot.
  EXPECT_EQ(input.HitTest({980, 100}).object->name(), "icon");
  EXPECT_EQ(input.HitTest({980, 100}).button, &parent);

  front.gameObject().SetActive(false);
  EXPECT_EQ(input.HitTest({540, 960}).button, &back);
  EXPECT_EQ(input.HitTest({-10, 960}).object, nullptr);
}

// The popup is made first, so it wins at the start by its order of 5 and not by its place among
// the roots. The same UIInput is asked throughout, so changes to the order or to a canvas's active
// state must count at the next hit test.
TEST_F(UITest, CanvasesStackBySortingOrder) {
  GameObject& popup = MakeCanvas("popup", 5);
  Button& over = MakeButton(popup, "over", kMid, {0, 0}, {200, 200});
  GameObject& hud = MakeCanvas("hud", 0);
  Button& under = MakeButton(hud, "under", kMid, {0, 0}, {200, 200});
  const UIInput input(scene);
  EXPECT_EQ(input.HitTest({540, 960}).button, &over);
  popup.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(input.HitTest({540, 960}).button, &under);
  hud.SetActive(false);
  EXPECT_EQ(input.HitTest({540, 960}).button, &over);
}

// ------------------------------------------------------------------- presses

TEST_F(UITest, AClickNeedsDownAndUpOnTheSameShownInteractableButton) {
  GameObject& canvas = MakeCanvas("c");
  Button& a = MakeButton(canvas, "a", {0, 0}, {0, 0}, {100, 100});
  MakeButton(canvas, "b", {1, 0}, {0, 0}, {100, 100});
  const Vec2 onA{50, 50}, onB{1030, 50}, nowhere{540, 960};
  UIInput input(scene);

  struct Case {
    const char* name;
    Vec2 down, up;
    // Changes the button while the finger is down; null means nothing happens in between. A plain
    // function pointer accepts only lambdas without captures, so the button is passed in.
    void (*between)(Button& a);
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"Same", onA, onA, nullptr, {"a"}},
      {"SlideOff", onA, onB, nullptr, {}},
      {"SlideOn", nowhere, onA, nullptr, {}},
      {"NotInteractable", onA, onA, [](Button& x) { x.interactable = false; }, {}},
      {"Hidden", onA, onA, [](Button& x) { x.gameObject().SetActive(false); }, {}},
      {"Disabled", onA, onA, [](Button& x) { x.SetEnabled(false); }, {}},
  };
  // The later cases leave the button switched off in different ways, so every switch is turned
  // back on before the next press.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    clicks.clear();
    a.interactable = true;
    a.gameObject().SetActive(true);
    a.SetEnabled(true);
    input.PointerDown(k.down);
    if (k.between) k.between(a);
    input.PointerUp(k.up);
    // Each pass must also end with no finger down, or the next case would start in the middle of a
    // press.
    EXPECT_EQ(clicks, k.clicks);
    EXPECT_FALSE(input.IsPointerDown());
  }
  EXPECT_TRUE(input.PointerDown(onB));  // a button takes the finger even before the up
  input.PointerUp(onB);
  // The last case left the log empty, so this entry comes from the press on b alone.
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
  EXPECT_FALSE(input.PointerDown(nowhere));
}

// The game left the screen with the finger on a button: the press ends there, and the next one is whole.
TEST_F(UITest, ACancelledPressClicksNothingAndTheNextPressIsWhole) {
  GameObject& canvas = MakeCanvas("c");
  Button& a = MakeButton(canvas, "a", {0, 0}, {0, 0}, {100, 100});
  UIInput input(scene);
  // Nothing has been pressed yet, and the call must leave the input ready for the first real
  // press.
  input.PointerCancel();  // nothing down: nothing to do
  ASSERT_TRUE(input.PointerDown({50, 50}));
  EXPECT_EQ(input.PressedButton(), &a);
  input.PointerCancel();
  EXPECT_FALSE(input.IsPointerDown());
  EXPECT_EQ(input.PressedButton(), nullptr);
  input.PointerUp({50, 50});  // a late release of the same finger
  EXPECT_TRUE(clicks.empty());

  input.PointerDown({50, 50});
  input.PointerUp({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

TEST_F(UITest, ADestroyedOrRebuiltTargetIsForgotten) {
  GameObject& canvas = MakeCanvas("c");
  MakeButton(canvas, "a", {0, 0}, {0, 0}, {100, 100});
  UIInput input(scene);
  input.PointerDown({50, 50});
  // The frame that follows carries out the destruction. The new button has the same name and place
  // and may have the same address, so comparing bare pointers would take it for the pressed one
  // and click it.
  scene.Destroy(*canvas.children()[0]);
  Frames(1);
  MakeButton(canvas, "a", {0, 0}, {0, 0}, {100, 100});  // likely at the freed address
  input.PointerUp({50, 50});
  EXPECT_TRUE(clicks.empty());

  input.PointerDown({50, 50});
  // A reload in the middle of a press must drop the target as well. Only the release point matters
  // afterwards; the references to the old canvas are not used again.
  scene.ReloadAsync();
  Frames(1);
  input.PointerUp({50, 50});
  EXPECT_TRUE(clicks.empty());
}

// Adds a log of pointer calls and a canvas called "c" made before each test body, which
// MakeHandler looks up by name.
class DragTest : public UITest {
 protected:
  // Every handler fills the same 400 by 400 square in the middle, from 340, 760 to 740, 1160, so a
  // second one lies right where the first was. As with the buttons, the callbacks keep the name
  // pointer, so it must outlive them.
  PointerHandler& MakeHandler(const char* name) {
    GameObject& o = Element(*scene.FindRoot("c"), name, kMid, {0, 0}, {400, 400});
    auto& h = o.AddComponent<PointerHandler>();
    h.driverName = name;
    h.onPointerDown = [this, name](Vec2 p) { events.push_back(std::string(name) + " down " + Str(p)); };
    h.onDrag = [this, name](Vec2 p, Vec2 d) {
      events.push_back(std::string(name) + " drag " + Str(p) + " by " + Str(d));
    };
    h.onPointerUp = [this, name](Vec2 p) { events.push_back(std::string(name) + " up " + Str(p)); };
    return h;
  }
  // Cuts off fractions to keep the log readable, which loses nothing for the whole coordinates
  // used here.
  static std::string Str(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
  std::vector<std::string> events;
  GameObject& canvas = MakeCanvas("c");
};

TEST_F(DragTest, AHandlerGetsDownDragAndUp) {
  MakeHandler("reel");
  UIInput input(scene);
  EXPECT_TRUE(input.PointerDown({500, 900}));
  input.PointerMove({510, 920});
  // The distance is measured from the previous move, not from the press: 515 - 510 gives 5, not
  // 15.
  input.PointerMove({515, 920});
  input.PointerUp({515, 920});
  input.PointerMove({600, 920});  // no finger down: nothing
  EXPECT_EQ(events, (std::vector<std::string>{"reel down 500,900", "reel drag 510,920 by 10,20",
                                              "reel drag 515,920 by 5,0", "reel up 515,920"}));
}

TEST_F(DragTest, AHiddenHandlerStopsDraggingButHearsTheUp) {
  PointerHandler& h = MakeHandler("reel");
  UIInput input(scene);
  input.PointerDown({500, 900});
  // Hiding mutes the drag but not the release, so a handler that started something on the press
  // still gets the chance to end it.
  h.gameObject().SetActive(false);
  input.PointerMove({510, 920});
  input.PointerUp({510, 920});
  EXPECT_EQ(events, (std::vector<std::string>{"reel down 500,900", "reel up 510,920"}));
}

TEST_F(DragTest, AHandlerDestroyedMidDragHearsNothingMore) {
  PointerHandler& h = MakeHandler("old");
  UIInput input(scene);
  input.PointerDown({500, 900});
  scene.Destroy(h.gameObject());
  Frames(1);
  // The new handler sits under the finger but never had the press, so neither the drag nor the
  // release may go to it.
  MakeHandler("new");
  input.PointerMove({510, 920});
  input.PointerUp({510, 920});
  EXPECT_EQ(events, std::vector<std::string>{"old down 500,900"});
}

// A hold (speeding the rotor up, knitting) stops on a cancel exactly as on a release, where the finger
// last was; a target with its own cancel hears that instead. Either way the drag is over.
TEST_F(DragTest, ACancelEndsTheHeldGesture) {
  PointerHandler& h = MakeHandler("reel");
  UIInput input(scene);
  input.PointerDown({500, 900});
  input.PointerMove({510, 920});
  // The cancel carries no position, so the logged release uses the last move, 510, 920. The move
  // and release after it find no press and add nothing.
  input.PointerCancel();
  input.PointerMove({600, 920});
  input.PointerUp({600, 920});
  EXPECT_EQ(events,
            (std::vector<std::string>{"reel down 500,900", "reel drag 510,920 by 10,20", "reel up 510,920"}));

  events.clear();
  // With this set, the cancel callback replaces the release instead of coming on top of it. There
  // was no move this time, so the position is that of the press, and the second cancel finds
  // nothing to end.
  h.onPointerCancel = [this](Vec2 p) { events.push_back("reel cancel " + Str(p)); };
  input.PointerDown({500, 900});
  input.PointerCancel();
  input.PointerCancel();
  EXPECT_EQ(events, (std::vector<std::string>{"reel down 500,900", "reel cancel 500,900"}));
}

TEST_F(DragTest, ACancelAfterTheHandlerIsDestroyedHearsNothing) {
  PointerHandler& h = MakeHandler("old");
  UIInput input(scene);
  input.PointerDown({500, 900});
  scene.Destroy(h.gameObject());
  Frames(1);
  input.PointerCancel();
  EXPECT_EQ(events, std::vector<std::string>{"old down 500,900"});
  // The press is cleared even though no one was left to be told, so the input is free for the next
  // finger.
  EXPECT_FALSE(input.IsPointerDown());
}

// ------------------------------------------------------------------- named lookups

TEST_F(UITest, FindButtonPrefersTheShownOneAndSkipsTheDying) {
  GameObject& canvas = MakeCanvas("c");
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnPlay"), nullptr);
  Button& hidden = MakeButton(canvas, "Menu.btnPlay", kMid, {0, 0}, {10, 10});
  hidden.gameObject().SetActive(false);
  // A hidden button is still returned when no shown one has the name; once there is a shown one,
  // it wins although it was made later.
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnPlay"), &hidden);
  Button& shown = MakeButton(canvas, "Menu.btnPlay", kMid, {0, 0}, {10, 10});
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnPlay"), &shown);

  // The menu is rebuilt within one frame: the old one is still there until the frame ends.
  scene.Destroy(shown.gameObject());
  scene.Destroy(hidden.gameObject());
  Button& rebuilt = MakeButton(canvas, "Menu.btnPlay", kMid, {0, 0}, {10, 10});
  // No frame has run since the two Destroy calls, so all three buttons still exist under this name
  // and the dying ones have to be passed over.
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnPlay"), &rebuilt);
  std::vector<Button*> buttons;
  UIInput::CollectButtons(scene, buttons);
  EXPECT_EQ(buttons, std::vector<Button*>{&rebuilt});
}

// Names live in the scene's tables: a new name moves the entry, a torn-down part leaves it.
TEST_F(UITest, LookupsFollowRenamesAndTeardowns) {
  GameObject& canvas = MakeCanvas("c");
  Button& b = MakeButton(canvas, "Menu.btnOld", kMid, {0, 0}, {10, 10});
  // Assigning the name is enough to move the lookup entry; no separate call registers it. An empty
  // name, as below, takes the button out of the collection.
  b.driverName = "Menu.btnNew";
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnOld"), nullptr);
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnNew"), &b);
  b.driverName = "";
  std::vector<Button*> buttons;
  UIInput::CollectButtons(scene, buttons);
  EXPECT_TRUE(buttons.empty());
  b.driverName = "Menu.btnNew";
  scene.Destroy(canvas);
  // The tick carries out the destruction of the canvas and the button on it. Neither reference may
  // be used after this.
  scene.Tick(1.0 / 60.0);
  EXPECT_EQ(UIInput::FindButton(scene, "Menu.btnNew"), nullptr);

  // A canvas whose sorting order changes after it was made stacks by the new order.
  GameObject& low = MakeCanvas("low", 0);
  GameObject& high = MakeCanvas("high", 1);
  MakeButton(low, "Low.btn", kMid, {0, 0}, {100, 100});
  Button& top = MakeButton(high, "High.btn", kMid, {0, 0}, {100, 100});
  UIInput input(scene);
  EXPECT_EQ(input.HitTest({540, 960}).button, &top);
  // Both buttons cover the same square, so only the canvas order decides: 2 now beats 1, and the
  // existing input must see it.
  low.GetComponent<Canvas>()->sortingOrder = 2;
  EXPECT_EQ(input.HitTest({540, 960}).button->driverName, "Low.btn");
}

// Each object left out has one reason of its own: an empty name, an inactive object, a disabled
// component or a pending destruction. Unlike FindButton, which falls back on a hidden button, the
// collections drop hidden ones altogether.
TEST_F(UITest, CollectionsSeeOnlyLiveNamedObjects) {
  GameObject& canvas = MakeCanvas("c");
  GameObject& menu = canvas.CreateChild("menu");
  Button& play = MakeButton(menu, "Menu.btnPlay", kMid, {0, 0}, {10, 10});
  MakeButton(menu, "", kMid, {0, 0}, {10, 10});
  Button& hidden = MakeButton(menu, "Menu.btnHidden", kMid, {0, 0}, {10, 10});
  hidden.gameObject().SetActive(false);
  auto label = [&](const char* name) -> Text& {
    auto& t = menu.CreateChild(name).AddComponent<Text>();
    t.driverName = name;
    return t;
  };
  Text& gold = label("MenuGlobals.txtGold");
  label("MenuGlobals.txtOff").SetEnabled(false);
  label("MenuGlobals.txtHidden").gameObject().SetActive(false);
  Text& dying = label("MenuGlobals.txtDying");
  // No frame follows, so the label is still in the tree when the labels are collected.
  scene.Destroy(dying.gameObject());
  PointerHandler& handler = menu.CreateChild("drag").AddComponent<PointerHandler>();
  handler.driverName = "Reel.drag";

  std::vector<Button*> buttons;
  UIInput::CollectButtons(scene, buttons);
  EXPECT_EQ(buttons, std::vector<Button*>{&play});
  std::vector<Text*> labels;
  UIInput::CollectLabels(scene, labels);
  EXPECT_EQ(labels, std::vector<Text*>{&gold});
  std::vector<PointerHandler*> handlers;
  UIInput::CollectHandlers(scene, handlers);
  EXPECT_EQ(handlers, std::vector<PointerHandler*>{&handler});
  EXPECT_EQ(UIInput::FindHandler(scene, "Reel.drag"), &handler);

  // The play button's own active flag is untouched; an inactive parent is enough to leave it out.
  menu.SetActive(false);
  buttons.clear();
  UIInput::CollectButtons(scene, buttons);
  EXPECT_TRUE(buttons.empty());
}

}  // namespace
}  // namespace lumora

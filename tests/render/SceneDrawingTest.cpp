// The renderer is driven by the scene's data alone: small scenes of our own, drawn in the client's GL
// context, show how each kind of object comes out.
#ifdef LUMORA_HAS_DESKTOP

#include "RenderTestKit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"

namespace lumora::test {
namespace {

// Draws small hand-built scenes in the booted client's GL context and checks the pixels or labels
// that come out. A test boots the client, fills a local Scene, and passes it to Draw, which points
// the renderer at it, renders one off-screen frame and reads the pixels back. The renderer is
// shared state: AtCanvas and the label checks use what the last frame left in it, so they must
// come after Draw. TearDown hands the renderer back to the client's scene.
class SceneDrawingTest : public ClientFixture {
 protected:
  void TearDown() override {
    // The scene drawn last was a local of the test body and is destroyed by now, so the renderer
    // must let go of it before the client is torn down. After a failed or skipped boot client_ is
    // null and there is nothing to restore.
    if (client_) renderer().SetScene(&client().scene());
    ClientFixture::TearDown();
  }

  GameObject& CanvasIn(Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
  }
  Image& Picture(GameObject& parent, Rect r, std::string sprite, Color color = {1, 1, 1, 1}) {
    GameObject& o = parent.CreateChild(sprite);
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors and the pivot at zero, the rect's x and y are its lower-left corner in
    // canvas units and sizeDelta is its plain size.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    Image& image = o.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
  }
  Frame Draw(Scene& scene) {
    renderer().SetScene(&scene);
    GlRenderer::FrameInput in;
    in.drawableWidth = kWidth;
    in.drawableHeight = kHeight;
    in.offscreen = true;
    renderer().RenderFrame(in);
    Frame f;
    renderer().ReadFrame(f.rgba, f.width, f.height);
    return f;
  }
  Vec3 AtCanvas(const Frame& f, Vec2 canvas) {
    const Vec2 px = renderer().LastViewport().CanvasToDrawable(canvas);
    return f.At(static_cast<int>(px.x), static_cast<int>(px.y));
  }
};

TEST_F(SceneDrawingTest, ButtonsThatCannotBePressedAreGreyed) {
  LUMORA_BOOT_OR_SKIP();
  Scene scene("Buttons");
  GameObject& canvas = CanvasIn(scene);
  Image& live = Picture(canvas, {100, 800, 300, 150}, "button_sell");
  live.gameObject().AddComponent<Button>();
  // Same sprite and size as the live button, so a difference in saturation comes from
  // interactable, not from the artwork.
  Image& dead = Picture(canvas, {600, 800, 300, 150}, "button_sell");
  dead.gameObject().AddComponent<Button>().interactable = false;
  const Frame f = Draw(scene);
  // Sampled below the middle, clear of the highlight band.
  EXPECT_GT(Saturation(AtCanvas(f, {250, 840})), 0.4f);
  EXPECT_LT(Saturation(AtCanvas(f, {750, 840})), 0.12f);
}

TEST_F(SceneDrawingTest, FillAmountsCutImagesTheWayTheyFill) {
  LUMORA_BOOT_OR_SKIP();
  Scene scene("Fills");
  GameObject& canvas = CanvasIn(scene);
  const Color red{1, 0, 0, 1};
  // The bar spans x 100 to 900, so half full ends at 500: the sample at 250 is inside the fill and
  // the one at 750 is past it.
  Image& bar = Picture(canvas, {100, 1400, 800, 100}, "bar_fill", red);
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  // The dial's centre is (500, 700), and the samples lie 60 units from it along both axes, well
  // clear of the quadrant borders.
  Image& dial = Picture(canvas, {300, 500, 400, 400}, "dim", Color{0, 0, 1, 1});
  dial.fillMethod = Image::FillMethod::Radial360;
  dial.fillAmount = 0.25f;
  const Frame f = Draw(scene);
  const auto isRed = [](Vec3 c) { return c.x > 200 && c.y < 80 && c.z < 80; };
  const auto isBlue = [](Vec3 c) { return c.z > 150 && c.x < 100; };
  EXPECT_TRUE(isRed(AtCanvas(f, {250, 1450})));
  EXPECT_FALSE(isRed(AtCanvas(f, {750, 1450})));
  // Radial fills run clockwise from the top: a quarter is the top-right quadrant.
  EXPECT_TRUE(isBlue(AtCanvas(f, {560, 760})));
  EXPECT_FALSE(isBlue(AtCanvas(f, {440, 640})));
  EXPECT_FALSE(isBlue(AtCanvas(f, {560, 640})));
}

TEST_F(SceneDrawingTest, UnknownMeshNamesStillDrawSomethingAndSaySo) {
  LUMORA_BOOT_OR_SKIP();
  Scene scene("Meshes");
  // The mesh renderer is given a pointer. A plain local declared after the scene would be
  // destroyed before it, so the material is static.
  static const Material orange{"Orange", Color::FromHex(0xFF8800), ""};
  GameObject& eye = scene.CreateObject("Eye");
  eye.transform().setPosition({0, 0, -2});
  eye.AddComponent<Camera>();
  GameObject& thing = scene.CreateObject("Thing");
  auto& mesh = thing.AddComponent<MeshRenderer>();
  mesh.mesh = "a_mesh_from_next_weeks_content";
  mesh.setSharedMaterial(&orange);
  // Taken just before drawing, so a line logged earlier cannot satisfy the check.
  const uint64_t mark = Log::NextNumber();
  const Frame f = Draw(scene);
  // The limit leaves room for shading: orange is (255, 136, 0), of length 289, so darkening it to
  // 70 % moves it about 87 and still passes.
  EXPECT_LT(glm::length(f.At(kWidth / 2, kHeight / 2) - Bytes(orange.color)), 90.0f);
  bool said = false;
  for (const auto& line : Log::Since(mark))
    said |= line.text.find("a_mesh_from_next_weeks_content") != std::string::npos;
  EXPECT_TRUE(said);
  // Far from the middle there is only background.
  EXPECT_GT(glm::length(f.At(10, 10) - Bytes(orange.color)), 90.0f);
}

TEST_F(SceneDrawingTest, WorldLabelsAreDrawnWhereTheirObjectsProject) {
  LUMORA_BOOT_OR_SKIP();
  Scene scene("Labels");
  GameObject& eye = scene.CreateObject("Eye");
  eye.transform().setPosition({0, 0, -4});
  eye.AddComponent<Camera>();
  GameObject& tag = scene.CreateObject("Tag");
  tag.transform().setPosition({1.0f, 1.0f, 0.0f});
  auto& text = tag.AddComponent<Text>();
  text.text = "$42";
  text.fontSize = 0.4f;
  // The pixels are not needed here; the frame is drawn for the label list it leaves in the
  // painter.
  Draw(scene);
  const auto& labels = renderer().Painter().Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, &text);
  // The object sits up and to one side of the view's middle; so does the ink.
  const Vec2 middle = labels[0].ink.Center();
  // The ink is measured in canvas units, where 540 is the middle across. The absolute value
  // accepts either side.
  EXPECT_GT(std::abs(middle.x - 540.0f), 80.0f);
  EXPECT_GT(middle.y, 1000.0f);
  EXPECT_GT(labels[0].ink.height, 20.0f);
}

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP

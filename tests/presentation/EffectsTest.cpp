/*
 * Spawns effects through the factory, steps the scene frame by frame, and reads the components
 * back to check place, lifetime, motion, fading and colour. The fixture gives the factory its
 * templates and builds a canvas with a counter for the UI texts to hang on. Expected values are
 * worked out from a rate per second and a number of frames at 60 a second. World texts go back to
 * a pool in the factory when their time is up, while the other effects are destroyed, so the
 * lifetime checks treat the two differently.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "PresentationTestSupport.h"
#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "presentation/EffectPrefabs.h"
#include "presentation/FXRopeFinishPop.h"
#include "presentation/FX_Text.h"
#include "presentation/FX_UIRopeUsedText.h"
#include "presentation/FX_Upgrade.h"
#include "presentation/FactoryEffect.h"
#include "presentation/UIFX_Text.h"

namespace lumora::test {
namespace {

// A quarter of the way along, the blend is 0.75 red and 0.25 blue.
const Gradient kRedToBlue({{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 1}}});

// The factory with every default template, and a canvas for the UI texts.
class FactoryEffectTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    GameObject& holder = scene.CreateObject("Factories");
    factory = &holder.AddComponent<FactoryEffect>();
    factory->prfText = &text;
    factory->PrfMerge = &pop;
    factory->PrfKnitting = &pop;
    factory->PrfUIText = &uiText;
    factory->PrfUIRopeUsedText = &ropeUsed;
    factory->prfConfetti = &confetti;
    factory->PrfUpgrade = &upgrade;
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    counter = &canvas->CreateChild("RopeCounter");
    counter->AddComponent<RectTransform>().Place({0.5f, 1.0f}, {0.0f, -100.0f}, {200.0f, 80.0f});
  }

  // The factory is given the addresses of these templates, so they live in the fixture and stay
  // put for as long as effects are made.
  Prefab text = WorldTextPrefab();
  Prefab pop = RopePopPrefab();
  Prefab uiText = UITextPrefab();
  Prefab ropeUsed = UIRopeUsedTextPrefab();
  Prefab confetti = ConfettiPrefab();
  Prefab upgrade = UpgradePrefab();
  FactoryEffect* factory = nullptr;
  GameObject* canvas = nullptr;
  GameObject* counter = nullptr;
};

TEST_F(FactoryEffectTest, InstanceFollowsTheLiveFactory) {
  EXPECT_EQ(FactoryEffect::Instance, factory);
  scene.Destroy(factory->gameObject());
  Frames(1);
  EXPECT_EQ(FactoryEffect::Instance, nullptr);
}

TEST_F(FactoryEffectTest, EffectsLiveForTheirLifetimeThenGo) {
  struct Case {
    const char* name;
    std::function<GameObject*(FactoryEffect&, GameObject& counter)> make;
    // In seconds.
    double lifetime;
    bool pooled = false;  // kept by the factory for the next one instead of destroyed
  };
  const Case cases[] = {
      {"Text",
       [](FactoryEffect& f, GameObject&) {
         return f.Text({1, 2, 3}, "+$5");
       },
       2.0, true},
      {"Merge",
       [](FactoryEffect& f, GameObject&) {
         return f.Merge({0, 0, 0}, kRedToBlue, 0.6f);
       },
       2.0},
      {"Knit",
       [](FactoryEffect& f, GameObject&) {
         return f.Knit({0, 0, 0}, kRedToBlue, 0.125f);
       },
       2.0},
      {"Upgrade",
       [](FactoryEffect& f, GameObject&) {
         return f.Upgrade({0, 1, 0});
       },
       2.0},
      {"UIText",
       [](FactoryEffect& f, GameObject& c) {
         return f.UIText(&c, {0, 0, 0}, "AD IS NOT READY!");
       },
       2.0},
      {"UIRopeUsedText",
       [](FactoryEffect& f, GameObject& c) {
         return f.UIRopeUsedText(&c, {0, -48, 0}, "-1");
       },
       2.0},
      {"Confetti",
       [](FactoryEffect& f, GameObject&) {
         return f.Confetti({0, 0, 0});
       },
       3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each row, because the pooled text of the first row stays in the scene and
    // would otherwise count as a leftover of the later ones.
    const size_t before = scene.ObjectCount();
    GameObject* fx = c.make(*factory, *counter);
    ASSERT_NE(fx, nullptr);
    EXPECT_GT(scene.ObjectCount(), before);
    // 2.0 s gives 120 frames; the added half rounds to the nearest frame instead of cutting down.
    // The effect must still exist at frame 114 and be gone at frame 126, which leaves six frames
    // of slack on either side.
    const int lifetimeFrames = static_cast<int>(c.lifetime * 60.0 + 0.5);
    Frames(lifetimeFrames - 6);
    EXPECT_GT(scene.ObjectCount(), before) << "gone too early";
    Frames(12);
    // Only a pooled effect may be read through fx at this point. The others have been destroyed,
    // so for them only the object count can be checked.
    if (c.pooled) {
      EXPECT_FALSE(fx->activeInHierarchy()) << "still shown after its lifetime";
      EXPECT_EQ(fx->parent(), &factory->gameObject());
      EXPECT_EQ(factory->IdleTexts(), 1u);
      continue;
    }
    EXPECT_EQ(scene.ObjectCount(), before) << "still there after its lifetime";
  }
}

// A text whose time is up comes back for the next payment as if new: placed, unfaded, with its new words.
TEST_F(FactoryEffectTest, AFinishedTextIsReusedAsIfNew) {
  GameObject& parent = scene.CreateObject("Turned");
  parent.transform().setLocalEulerAngles({0, 90, 0});
  GameObject* first = factory->Text({1, 2, 3}, "+$5");
  ASSERT_NE(first, nullptr);
  // Copied before any frame runs, as the fade changes the colour of this same component.
  const Color fresh = first->GetComponent<Text>()->color;
  Frames(60);
  EXPECT_LT(first->GetComponent<Text>()->color.a, fresh.a) << "the text should have faded";
  // 150 frames in all, past the 2 s lifetime of 120.
  Frames(90);
  ASSERT_EQ(factory->IdleTexts(), 1u);
  const size_t objects = scene.ObjectCount();

  // Place, words and parent all differ from the first use, so anything left over from it would
  // show.
  GameObject* second = factory->Text({4, 5, 6}, "+$7", &parent);
  EXPECT_EQ(second, first);
  EXPECT_EQ(scene.ObjectCount(), objects);
  EXPECT_EQ(factory->IdleTexts(), 0u);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->parent(), &parent);
  EXPECT_NEAR(glm::distance(second->transform().position(), Vec3(4, 5, 6)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the dot product is compared without
  // its sign.
  EXPECT_NEAR(std::abs(glm::dot(second->transform().rotation(), QuatIdentity())), 1.0f, 1e-5f);
  const Text* label = second->GetComponent<Text>();
  EXPECT_EQ(label->text, "+$7");
  EXPECT_EQ(label->color.a, fresh.a);
  // And it goes back again after its own lifetime.
  Frames(130);
  EXPECT_FALSE(second->activeInHierarchy());
  EXPECT_EQ(factory->IdleTexts(), 1u);
}

TEST_F(FactoryEffectTest, PlacesEffectsWithoutRotation) {
  GameObject& parent = scene.CreateObject("Turned");
  // With the parent turned and moved, the text can only end up at (1, 2, 3) and unrotated if both
  // are applied in world space, not relative to the parent.
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalPosition({5, 0, 0});

  GameObject* world = factory->Text({1, 2, 3}, "+$1.5K", &parent);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->parent(), &parent);
  EXPECT_NEAR(glm::distance(world->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(world->transform().rotation(), QuatIdentity())), 1.0f, 1e-5f);
  EXPECT_EQ(world->GetComponent<Text>()->text, "+$1.5K");

  GameObject* merged = factory->Merge({0, 1, 0}, kRedToBlue, 1.25f);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->parent(), nullptr);
  // The last argument of Merge is a uniform scale.
  EXPECT_EQ(merged->transform().localScale(), Vec3(1.25f));

  // Unlike the world text, a UI text takes its position relative to its parent.
  GameObject* notice = factory->UIRopeUsedText(counter, {0, -48, 0}, "-1");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->parent(), counter);
  EXPECT_EQ(notice->transform().localPosition(), Vec3(0, -48, 0));
  // The label sits under the counter, offset by the local position in canvas units.
  const Rect counterRect = UIRectOf(*counter);
  const Rect noticeRect = UIRectOf(*notice);
  EXPECT_FLOAT_EQ(noticeRect.Center().x, counterRect.Center().x);
  EXPECT_FLOAT_EQ(noticeRect.Center().y, counterRect.Center().y - 48.0f);
}

TEST_F(FactoryEffectTest, MissingTemplatesAreReportedNotFatal) {
  factory->prfText = nullptr;
  factory->PrfMerge = nullptr;
  const size_t errors = Log::ErrorCount();
  const size_t objects = scene.ObjectCount();
  EXPECT_EQ(factory->Text({0, 0, 0}, "x"), nullptr);
  EXPECT_EQ(factory->Merge({0, 0, 0}, kRedToBlue, 1.0f), nullptr);
  // The UI text template is still set; here it is the null parent that is reported. That makes the
  // third error.
  EXPECT_EQ(factory->UIText(nullptr, {0, 0, 0}, "x"), nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 3);
  EXPECT_EQ(scene.ObjectCount(), objects);
}

TEST_F(FactoryEffectTest, PopsAreTintedFromTheGradient) {
  // Eight pops with two particles each give 16 picks, and at least five different reds must be
  // among them. An equal colour for all would leave one entry.
  std::set<float> startReds;
  for (int i = 0; i < 8; ++i) {
    GameObject* fx = factory->Merge({0, 0, 0}, kRedToBlue, 1.0f);
    ASSERT_NE(fx, nullptr);
    auto* pop = fx->GetComponent<FXRopeFinishPop>();
    ASSERT_NE(pop, nullptr);
    for (ParticleEffect* particle : {pop->MParticle, pop->MParticle2}) {
      ASSERT_NE(particle, nullptr);
      const Color c = particle->startColor;
      // A colour on the red-to-blue blend: no green, red and blue sum to one.
      EXPECT_FLOAT_EQ(c.g, 0.0f);
      EXPECT_NEAR(c.r + c.b, 1.0f, 1e-5f);
      // The start colour is a single pick, while the colour over lifetime carries the whole
      // gradient, so both of its ends are checked.
      EXPECT_EQ(particle->colorOverLifetime.Keys().size(), 2u);
      EXPECT_EQ(particle->colorOverLifetime.Evaluate(0.0f), (Color{1, 0, 0, 1}));
      EXPECT_EQ(particle->colorOverLifetime.Evaluate(1.0f), (Color{0, 0, 1, 1}));
      startReds.insert(c.r);
    }
  }
  EXPECT_GT(startReds.size(), 4u) << "pops should not all share one colour";
}

TEST(FXRopeFinishPop, SameSeedSameColours) {
  // Each call builds its own scene, so no random state carries over from one to the next. The
  // colours are returned by value because the scene dies with the call.
  auto colours = [](uint64_t seed) {
    Scene scene;
    GameObject& root = scene.Instantiate(RopePopPrefab());
    auto* pop = root.GetComponent<FXRopeFinishPop>();
    // Set before Initialize, which picks the colours.
    pop->SetSeed(seed);
    pop->Initialize(kRedToBlue);
    return std::pair(pop->MParticle->startColor, pop->MParticle2->startColor);
  };
  EXPECT_EQ(colours(42), colours(42));
  EXPECT_NE(colours(42), colours(43));
}

// Created off the frame grid by half a frame, so no frame lands exactly on a hold time.
class TextEffectTest : public FactoryEffectTest {
 protected:
  void RunOffGrid(int frames) {
    // RunOffGrid(20) takes one half step and 19 whole ones, 19.5 frames or 0.325 s in all.
    Frames(1, kFrame / 2);
    Frames(frames - 1);
  }
};

TEST_F(TextEffectTest, TextsMoveAndFadeOnTheirOwnClocks) {
  // World text holds for 15 frames, so at 19.5 frames it has had five moving steps: alpha 1 - 4 *
  // 5 / 60 = 0.667 and a rise of 1.25 * 5 / 60 = 0.104. After 85 such steps the alpha would be far
  // below zero, and it must stop at 0. The rope-used text has no hold, so it fades and sinks over
  // all 19.5 frames, to 0.35 and -16.25. The UI text rises from the start but begins to fade only
  // after 45 frames.
  struct Case {
    const char* name;
    std::function<GameObject*(FactoryEffect&, GameObject& counter)> make;
    int frames;
    float alpha;
    float dy;  // world units for the world text, canvas units for the others
  };
  // Frame k of the run ends (k - 0.5) frames after the text appeared.
  const Case cases[] = {
      {"world text holds",
       [](FactoryEffect& f, GameObject&) {
         return f.Text({0, 0, 0}, "+$1");
       },
       15, 1.0f, 0.0f},
      {"world text fades after the hold",
       [](FactoryEffect& f, GameObject&) {
         return f.Text({0, 0, 0}, "+$1");
       },
       20, 1.0f - 4.0f * 5 / 60, 1.25f * 5 / 60},
      {"world text fades to nothing",
       [](FactoryEffect& f, GameObject&) {
         return f.Text({0, 0, 0}, "+$1");
       },
       100, 0.0f, 1.25f * 85 / 60},
      {"rope-used text sinks from the start",
       [](FactoryEffect& f, GameObject& c) {
         return f.UIRopeUsedText(&c, {0, 0, 0}, "-1");
       },
       20, 1.0f - 2.0f * 19.5f / 60, -50.0f * 19.5f / 60},
      {"UI text rises before it fades",
       [](FactoryEffect& f, GameObject& c) {
         return f.UIText(&c, {0, 0, 0}, "AD IS NOT READY!");
       },
       45, 1.0f, 400.0f * 44.5f / 60},
      {"UI text fades late",
       [](FactoryEffect& f, GameObject& c) {
         return f.UIText(&c, {0, 0, 0}, "AD IS NOT READY!");
       },
       50, 1.0f - 2.0f * 5 / 60, 400.0f * 49.5f / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* fx = c.make(*factory, *counter);
    ASSERT_NE(fx, nullptr);
    // Taken before the first frame, so dy is the distance moved and does not depend on where the
    // effect was placed.
    const float startY = fx->transform().localPosition().y;
    RunOffGrid(c.frames);
    EXPECT_NEAR(fx->GetComponent<Text>()->color.a, c.alpha, 1e-4f);
    // The tolerance grows with the distance, since float error does: 0.033 for a rise of 330
    // units, and never less than 0.001.
    EXPECT_NEAR(fx->transform().localPosition().y - startY, c.dy, std::max(1e-3f, 1e-4f * std::abs(c.dy)));
    // Removed by hand, pooled or not, so that it does not run on into the next row.
    scene.Destroy(*fx);
    Frames(1);
  }
}

TEST_F(FactoryEffectTest, UpgradeEffectTurnsRisesAndItsPartsShrinkToZero) {
  GameObject* fx = factory->Upgrade({0, 1, 0});
  ASSERT_NE(fx, nullptr);
  auto* upgradeFx = fx->GetComponent<FX_Upgrade>();
  ASSERT_NE(upgradeFx, nullptr);
  ASSERT_EQ(upgradeFx->Targets.size(), 2u);

  Frames(1);
  // Scale falls by 25 a second from 1, so one frame leaves 1 - 25 / 60 = 0.583.
  for (Transform* t : upgradeFx->Targets) EXPECT_NEAR(t->localScale().x, 1.0f - 25.0f / 60, 1e-5f);
  Frames(2);
  // Three frames give 1 - 75 / 60 = -0.25. The negative scale lasts for this frame; the next one
  // sets it to exactly zero, where it stays.
  for (Transform* t : upgradeFx->Targets) EXPECT_LT(t->localScale().x, 0.0f) << "third frame overshoots";
  Frames(1);
  for (Transform* t : upgradeFx->Targets) EXPECT_EQ(t->localScale(), Vec3(0.0f));
  Frames(20);
  for (Transform* t : upgradeFx->Targets) EXPECT_EQ(t->localScale(), Vec3(0.0f));

  // 1 + 2 + 1 + 20 makes 24 frames, or 0.4 s: a rise of 0.8 from the height of 1, and a turn of 40
  // degrees.
  EXPECT_NEAR(fx->transform().position().y, 1.0f + 2.0f * 24 / 60, 1e-4f);
  EXPECT_NEAR(upgradeFx->Rotator->localEulerAngles().y, 100.0f * 24 / 60, 1e-2f);
}

}  // namespace
}  // namespace lumora::test

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/EngineTestKit.h"

namespace lumora {
namespace {

using test::EngineTest;

// World values worked out from scratch up the parent chain, the way they were before they were kept.
Mat4 FreshMatrix(const GameObject& o) {
  const Transform& t = o.transform();
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  return o.parent() ? FreshMatrix(*o.parent()) * local : local;
}

Quat FreshRotation(const GameObject& o) {
  const Quat local = o.transform().localRotation();
  return o.parent() ? FreshRotation(*o.parent()) * local : local;
}

// root > mid > leaf > tip, and a second root to move things under.
class TransformCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    root = &scene.CreateObject("root");
    mid = &root->CreateChild("mid");
    leaf = &mid->CreateChild("leaf");
    tip = &leaf->CreateChild("tip");
    other = &scene.CreateObject("other");
    other->transform().setLocalPosition({-3, 1, 2});
    other->transform().setLocalEulerAngles({10, 0, 45});
    mid->transform().setLocalPosition({0, 2, 0});
    leaf->transform().setLocalScale({2, 1, 0.5f});
    tip->transform().setLocalPosition({1, 0, 0});
  }

  // Every object's kept values against the ones worked out afresh, bit for bit.
  void ExpectAllFresh(const std::string& step) {
    for (GameObject* o : {root, mid, leaf, tip, other}) {
      SCOPED_TRACE(step + ", " + o->name());
      EXPECT_EQ(o->transform().localToWorldMatrix(), FreshMatrix(*o));
      EXPECT_EQ(o->transform().rotation(), FreshRotation(*o));
      EXPECT_EQ(o->transform().position(),
                o->parent() ? Vec3(FreshMatrix(*o->parent()) * Vec4(o->transform().localPosition(), 1.0f))
                            : o->transform().localPosition());
    }
  }

  GameObject* root = nullptr;
  GameObject* mid = nullptr;
  GameObject* leaf = nullptr;
  GameObject* tip = nullptr;
  GameObject* other = nullptr;
};

// Each step changes something, then reads only some objects, so later steps meet a mix of kept and stale
// values: a rotor turned every frame whose rolls are read now and then.
TEST_F(TransformCacheTest, KeptWorldValuesFollowEveryChange) {
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<GameObject*> read;  // read right after the change, before the full check
  };
  const std::vector<Step> steps = {
      {"turn the root",
       [&] {
         root->transform().Rotate({0, 1, 0}, 30);
       },
       {}},
      {"turn it again unread",
       [&] {
         root->transform().Rotate({0, 1, 0}, 30);
       },
       {}},
      {"move the middle, read the tip",
       [&] {
         mid->transform().setLocalPosition({1, 2, 3});
       },
       {tip}},
      {"turn the root twice after a read",
       [&] {
         root->transform().Rotate({1, 0, 0}, 15);
         root->transform().Rotate({0, 0, 1}, 5);
       },
       {}},
      {"scale the leaf, read the middle",
       [&] {
         leaf->transform().setLocalScale({1, 3, 1});
       },
       {mid}},
      {"world rotation on the tip", [&] { tip->transform().setRotation(QuatIdentity()); }, {}},
      {"world position on the leaf",
       [&] {
         leaf->transform().setPosition({5, 5, 5});
       },
       {tip}},
      {"euler angles on the middle",
       [&] {
         mid->transform().setLocalEulerAngles({0, 90, 0});
       },
       {}},
      {"move the middle under the other root", [&] { mid->SetParent(other); }, {}},
      {"turn the old root: nothing below it now",
       [&] {
         root->transform().Rotate({0, 1, 0}, 60);
       },
       {root}},
      {"turn the new root",
       [&] {
         other->transform().Rotate({0, 1, 0}, -20);
       },
       {}},
      {"move the leaf back under the root keeping its pose", [&] { leaf->SetParent(root, true); }, {tip}},
      {"turn the root once more",
       [&] {
         root->transform().Rotate({1, 1, 0}, 12);
       },
       {}},
  };
  for (const Step& step : steps) {
    step.change();
    for (GameObject* o : step.read) (void)o->transform().position();
    ExpectAllFresh(step.name);
  }
}

// A marked subtree may gain a child later; the child's first read must not leave the marks standing.
TEST_F(TransformCacheTest, AChildMadeUnderAMarkedSubtreeFollowsItsParent) {
  ExpectAllFresh("start");
  root->transform().Rotate({0, 1, 0}, 10);  // marks the whole tree below the root
  GameObject& late = tip->CreateChild("late");
  late.transform().setLocalPosition({0, 0, 1});
  EXPECT_EQ(late.transform().localToWorldMatrix(), FreshMatrix(late));
  root->transform().Rotate({0, 1, 0}, 10);
  EXPECT_EQ(late.transform().localToWorldMatrix(), FreshMatrix(late));
  EXPECT_EQ(late.transform().rotation(), FreshRotation(late));
}

// The rotor's parts turn every fixed step through the made-once turns and the world-axis shortcut; they
// must land where the plain setters put them, to the last bit, or rolls and tips drift from what a
// player's saved game and the drawn picture agree on.
TEST_F(TransformCacheTest, ShortcutTurnsMatchThePlainSettersBitForBit) {
  auto same = [](const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  root->transform().setLocalEulerAngles({20, 30, 0});
  mid->transform().setLocalEulerAngles({0, 0, 12});
  GameObject& plain = mid->CreateChild("plain");
  GameObject& quick = mid->CreateChild("quick");
  GameObject& top = scene.CreateObject("top");  // no parent: the turn is the local one
  GameObject& topPlain = scene.CreateObject("topPlain");
  AxisTurn worldX({1, 0, 0}), localUp({0, 1, 0});
  // Steady steps, a changing speed, a repeat after a change, a stop and a turn back through -0.
  std::vector<float> steps(200, 0.525f);
  for (int i = 0; i < 50; ++i) steps.push_back(0.1f + 0.037f * static_cast<float>(i));
  for (float a : {0.525f, 0.0f, -0.0f, -1.5f, 0.0f}) steps.push_back(a);
  for (size_t i = 0; i < steps.size(); ++i) {
    const float a = steps[i];
    plain.transform().setRotation(AngleAxis(a, {1, 0, 0}) * plain.transform().rotation());
    quick.transform().TurnInWorld(worldX(a));
    topPlain.transform().setRotation(AngleAxis(-a, {1, 0, 0}) * topPlain.transform().rotation());
    top.transform().TurnInWorld(worldX(-a));
    plain.transform().Rotate({0, 1, 0}, a);
    quick.transform().Rotate(localUp(a));
    ASSERT_TRUE(same(plain.transform().localRotation(), quick.transform().localRotation())) << "step " << i;
    ASSERT_TRUE(same(topPlain.transform().localRotation(), top.transform().localRotation())) << "step " << i;
    ASSERT_TRUE(same(AngleAxis(a, {1, 0, 0}), worldX(a))) << "step " << i;
  }
  EXPECT_EQ(quick.transform().rotation(), FreshRotation(quick));
}

}  // namespace
}  // namespace lumora

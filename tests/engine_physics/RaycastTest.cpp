#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace lumora {
namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

class RaycastTest : public ::testing::Test {
 protected:
  BoxCollider& Box(const char* name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().setLocalPosition(position);
    return o.AddComponent<BoxCollider>();
  }
  SphereCollider& Sphere(const char* name, Vec3 position, float radius) {
    GameObject& o = scene.CreateObject(name);
    o.transform().setLocalPosition(position);
    auto& s = o.AddComponent<SphereCollider>();
    s.radius = radius;
    return s;
  }
  Scene scene;
  const Ray forward{Vec3(0), Vec3(0, 0, 1)};
};

TEST_F(RaycastTest, HitsTheNearerOfTwoBoxes) {
  BoxCollider& far = Box("Far", Vec3(0, 0, 10));
  BoxCollider& near = Box("Near", Vec3(0, 0, 5));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &near);
  EXPECT_EQ(hit.transform, &near.transform());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_TRUE(Near(hit.point, Vec3(0, 0, 4.5f)));
  EXPECT_TRUE(Near(hit.normal, Vec3(0, 0, -1)));
  ASSERT_TRUE(Physics::Raycast(scene, Ray(Vec3(0, 0, 20), Vec3(0, 0, -1)), 100.0f, &hit));
  EXPECT_EQ(hit.collider, &far) << "and from the other side the other one";
  EXPECT_TRUE(Near(hit.normal, Vec3(0, 0, 1)));
}

TEST_F(RaycastTest, MissesWhatItDoesNotReach) {
  Box("Box", Vec3(0, 0, 5));
  RaycastHit hit;
  hit.distance = -7.0f;
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(0), Vec3(1, 0, 0)), 100.0f, &hit));
  EXPECT_FALSE(Physics::Raycast(scene, forward, 4.0f, &hit)) << "beyond the distance";
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(0, 0.6f, 0), Vec3(0, 0, 1)), 100.0f, &hit))
      << "just over the top";
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(0, 0, 5), Vec3(0, 0, 1)), 100.0f, &hit)) << "starting inside";
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(NAN), Vec3(0, 0, 1)), 100.0f, &hit));
  EXPECT_EQ(hit.distance, -7.0f) << "a miss leaves the hit alone";
  EXPECT_TRUE(Physics::Raycast(scene, forward, 100.0f, nullptr));
}

TEST_F(RaycastTest, SphereDistanceFollowsRadiusAndScale) {
  SphereCollider& ball = Sphere("Ball", Vec3(0, 0, 10), 2.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_TRUE(Near(hit.normal, Vec3(0, 0, -1)));
  ball.transform().setLocalScale(Vec3(1, 2, 0.5f));
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f) << "the largest axis scales the radius";
  ball.center = Vec3(0, 0, 1);  // local, so scaled by 0.5 along z
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(0, 4.1f, 0), Vec3(0, 0, 1)), 100.0f, &hit));
}

TEST_F(RaycastTest, RotatedAndScaledBoxesAndCentres) {
  GameObject& parent = scene.CreateObject("Pivot");
  parent.transform().setLocalPosition(Vec3(0, 0, 10));
  parent.transform().setLocalEulerAngles(Vec3(0, 90, 0));
  BoxCollider& bar = Box("Bar", Vec3(0), &parent);
  bar.transform().setLocalScale(Vec3(4, 1, 1));  // long along its x, which the pivot turns onto world z
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_TRUE(Near(hit.normal, Vec3(0, 0, -1)));
  ASSERT_TRUE(Physics::Raycast(scene, Ray(Vec3(-10, 0, 11.5f), Vec3(1, 0, 0)), 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f) << "only half a unit thick across";
  EXPECT_TRUE(Near(hit.normal, Vec3(-1, 0, 0)));
  bar.center = Vec3(0.5f, 0, 0);  // local: half a local unit is 2 world units, toward the camera
  bar.size = Vec3(1, 1, 3);
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(scene, Ray(Vec3(-10, 0, 5.9f), Vec3(1, 0, 0)), 100.0f, &hit));
  ASSERT_TRUE(Physics::Raycast(scene, Ray(Vec3(-10, 0, 8), Vec3(1, 0, 0)), 100.0f, &hit));
  EXPECT_NEAR(hit.point.x, -1.5f, 1e-4f) << "size 3 on its z, which the pivot turns onto world x";
}

TEST_F(RaycastTest, InactiveCollidersAreIgnored) {
  BoxCollider& near = Box("Near", Vec3(0, 0, 5));
  GameObject& group = scene.CreateObject("Group");
  BoxCollider& middle = Box("Middle", Vec3(0, 0, 7), &group);
  BoxCollider& far = Box("Far", Vec3(0, 0, 9));
  RaycastHit hit;
  near.SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &middle);
  group.SetActive(false);
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &far) << "a child of an inactive object is inactive too";
  near.SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &near);
}

TEST_F(RaycastTest, FlattenedBoxIsNeverHit) {
  BoxCollider& flat = Box("Flat", Vec3(0, 0, 5));
  flat.transform().setLocalScale(Vec3(1, 0, 1));
  EXPECT_FALSE(Physics::Raycast(scene, forward, 100.0f, nullptr));
}

}  // namespace
}  // namespace lumora

#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"

namespace lumora {
namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

float DistanceToRay(const Ray& ray, const Vec3& p) {
  const Vec3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

const Vec2 kScreen(1080, 1920);

class CameraTest : public ::testing::TestWithParam<bool> {
 protected:
  CameraTest() {
    GameObject& o = scene.CreateObject("Main Camera");
    o.transform().setPosition(Vec3(1, 8, -6));
    o.transform().setLocalEulerAngles(Vec3(35, -20, 5));
    camera = &o.AddComponent<Camera>();
    camera->orthographic = GetParam();
    camera->fieldOfView = 50.0f;
    camera->orthographicSize = 6.0f;
  }
  Scene scene;
  Camera* camera = nullptr;
};

TEST_P(CameraTest, ScreenCentreLooksAlongTheCameraForward) {
  const Ray ray = camera->ScreenPointToRay(kScreen * 0.5f, kScreen);
  const Transform& t = camera->transform();
  EXPECT_TRUE(Near(ray.direction, t.forward(), 1e-5f));
  EXPECT_TRUE(Near(ray.origin, t.position() + t.forward() * camera->nearClipPlane, 1e-4f))
      << "on the near plane";
}

TEST_P(CameraTest, WorldToScreenAndBackRoundTrip) {
  const Transform& t = camera->transform();
  const Vec3 points[] = {t.position() + t.forward() * 10.0f,
                         t.position() + t.forward() * 4.0f + t.right() * 1.5f,
                         t.position() + t.forward() * 30.0f - t.up() * 7.0f + t.right() * 2.0f};
  for (const Vec3& p : points) {
    const Vec3 screen = camera->WorldToScreenPoint(p, kScreen);
    EXPECT_NEAR(screen.z, glm::dot(p - t.position(), t.forward()), 1e-3f) << "depth along the forward";
    EXPECT_LT(DistanceToRay(camera->ScreenPointToRay(Vec2(screen), kScreen), p), 1e-3f);
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen, kScreen), p));
  }
}

TEST_P(CameraTest, RightAndUpOnScreenAreRightAndUpOfTheCamera) {
  const Transform& t = camera->transform();
  const Vec3 ahead = t.position() + t.forward() * 10.0f;
  const Vec3 centre = camera->WorldToScreenPoint(ahead, kScreen);
  EXPECT_NEAR(centre.x, kScreen.x * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y, kScreen.y * 0.5f, 1e-2f);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + t.right(), kScreen).x, centre.x + 1.0f);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + t.up(), kScreen).y, centre.y + 1.0f) << "origin lower left";
}

TEST_P(CameraTest, RendererMatricesAgreeWithTheScreenMapping) {
  const Transform& t = camera->transform();
  const Vec3 p = t.position() + t.forward() * 12.0f + t.right() * 2.0f + t.up() * 1.0f;
  const float aspect = kScreen.x / kScreen.y;
  const Vec4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * Vec4(p, 1.0f);
  const Vec2 ndc = Vec2(clip) / clip.w;
  const Vec3 screen = camera->WorldToScreenPoint(p, kScreen);
  EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * kScreen.x, screen.x, 0.05f);
  EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * kScreen.y, screen.y, 0.05f);
  EXPECT_GT(clip.z / clip.w, -1.0f) << "in front, inside the clip range";
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

// A lens shift moves the picture without turning the camera: the axis lands off the centre, and the
// renderer's matrices, the screen mapping and the rays still agree.
TEST_P(CameraTest, ALensShiftMovesThePictureAndEverythingStillAgrees) {
  camera->lensShift = Vec2(0.2f, -0.35f);
  const Transform& t = camera->transform();
  const Vec3 ahead = t.position() + t.forward() * 10.0f;
  const Vec3 centre = camera->WorldToScreenPoint(ahead, kScreen);
  EXPECT_NEAR(centre.x, kScreen.x * 0.6f, 0.05f);
  EXPECT_NEAR(centre.y, kScreen.y * 0.325f, 0.05f);
  const float aspect = kScreen.x / kScreen.y;
  for (const Vec3& p : {ahead, t.position() + t.forward() * 12.0f + t.right() * 2.0f + t.up() * 1.0f}) {
    const Vec4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * Vec4(p, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const Vec3 screen = camera->WorldToScreenPoint(p, kScreen);
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * kScreen.x, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * kScreen.y, screen.y, 0.05f);
    EXPECT_LT(DistanceToRay(camera->ScreenPointToRay(Vec2(screen), kScreen), p), 1e-3f);
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen, kScreen), p));
  }
}

TEST_P(CameraTest, TapOnABoxHitsIt) {
  GameObject& reel = scene.CreateObject("Reel");
  const Transform& t = camera->transform();
  reel.transform().setPosition(t.position() + t.forward() * 20.0f + t.right() * 3.0f);
  auto& box = reel.AddComponent<BoxCollider>();
  const Vec3 screen = camera->WorldToScreenPoint(reel.transform().position(), kScreen);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, camera->ScreenPointToRay(Vec2(screen), kScreen), 1000.0f, &hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_FALSE(Physics::Raycast(scene, camera->ScreenPointToRay(Vec2(screen) + Vec2(400, 0), kScreen),
                                1000.0f, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Orthographic" : "Perspective";
                         });

TEST(CameraMainTest, MainIsTheEnabledOneMarkedMain) {
  Scene scene;
  EXPECT_EQ(Camera::Main(scene), nullptr);
  auto& side = scene.CreateObject("Side").AddComponent<Camera>();
  side.isMain = false;
  EXPECT_EQ(Camera::Main(scene), &side) << "no main one: any enabled camera";
  GameObject& holder = scene.CreateObject("Holder");
  auto& main = holder.CreateChild("Main").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), &main);
  holder.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), &side);
}

}  // namespace
}  // namespace lumora

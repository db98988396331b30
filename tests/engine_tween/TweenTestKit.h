#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

namespace lumora::test {

// An eighth of a second is exact in binary, so times in the tests add up without rounding.
constexpr double kStep = 0.125;

inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  // Advances to `seconds` of tween time: tweens made before the first tick count from that tick on.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
  Transform& Make(const std::string& name, GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent).transform();
  }

  Scene scene;
};

}  // namespace lumora::test

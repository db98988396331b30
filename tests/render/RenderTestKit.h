#pragma once

#ifdef LUMORA_HAS_DESKTOP

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/DesktopClient.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/gl/GlRenderer.h"
#include "support/Skips.h"
#include "support/TempFolder.h"

namespace lumora::test {

// One frame's pixels with ways to look at places in it.
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;

  // x from the left, y from the bottom: GL's and the canvas' way round.
  Vec3 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i =
        (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]);
  }
  float MeanLuminance(int x0, int y0, int x1, int y1) const {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const Vec3 c = At(x, y);
        sum += 0.3 * c.x + 0.59 * c.y + 0.11 * c.z;
      }
    return n ? static_cast<float>(sum / n) : 0.0f;
  }
  // The pixel nearest in colour to `wanted` (0..255 each) within `radius` of (x, y): how far it is.
  float NearestColour(int x, int y, int radius, Vec3 wanted) const {
    float best = 1e9f;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        best = std::min(best, glm::length(At(x + dx, y + dy) - wanted));
    return best;
  }
};

inline Vec3 Bytes(const Color& c) {
  return Vec3(c.r, c.g, c.b) * 255.0f;
}

inline float Saturation(Vec3 c) {
  const float hi = std::max({c.x, c.y, c.z});
  const float lo = std::min({c.x, c.y, c.z});
  return hi > 0.0f ? (hi - lo) / hi : 0.0f;
}

// Near white: the ink of the game's white labels, never the pale sky behind the map.
inline bool IsLabelInk(Vec3 c) {
  return c.x > 235.0f && c.y > 235.0f && c.z > 235.0f;
}

// A map of twelve reels, one of each ordinary level, on the first map.
inline std::string FullMapSave() {
  std::string reels;
  for (int level = 0; level < 12; ++level)
    reels += std::string(level ? "," : "") + "{\"ReelLevel\":" + std::to_string(level) + "}";
  return "{\"InputReelGroups\":[{\"Index\":0,\"ReelMeshIndex\":0,\"SlotCount\":12,\"InputReels\":[" + reels +
         "]}]}";
}

// The window client on a fresh data folder, scripted (virtual clock, drawn off-screen, silent). A test
// skips on a machine that cannot give it a GL context, and fails when the client fails to start otherwise.
class ClientFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void TearDown() override { client_.reset(); }

  void WriteDataFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }
  void SetPreferenceFloat(const std::string& key, float value) {
    auto prefs = SqlitePreferenceStore::Open(folder_.path() / "prefs.sqlite3");
    ASSERT_TRUE(prefs);
    prefs->SetFloat(key, value);
  }

  // False when the client did not start; startFailure_ says why (LUMORA_BOOT_OR_SKIP reads it).
  bool Boot(int width = kWidth, int height = kHeight) {
    ClientOptions options;
    options.dataDir = folder_.path().string();
    options.frames = 1;
    options.windowWidth = width;
    options.windowHeight = height;
    client_ = std::make_unique<DesktopClient>(options);
    startFailure_ = DesktopClient::eStartFailure::NONE;
    if (client_->Start()) return true;
    startFailure_ = client_->StartFailure();
    client_.reset();
    return false;
  }
  // Only a machine without a GL context may skip; a client that fails to start for any other reason (a
  // shader that does not compile, a data folder it cannot use) fails the test.
  bool StartFailureMaySkip() const { return startFailure_ == DesktopClient::eStartFailure::NO_GL_CONTEXT; }

  DesktopClient& client() { return *client_; }
  GlRenderer& renderer() { return client_->renderer(); }

  Frame Grab() {
    Frame f;
    client_->ReadFrame(f.rgba, f.width, f.height);
    return f;
  }
  // Drawable pixel (from the bottom) of a world point in the last frame.
  Vec2 Project(Vec3 world) {
    const Vec4 clip = renderer().LastView().ViewProjection() * Vec4(world, 1.0f);
    const CanvasViewport& v = renderer().LastViewport();
    return {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(v.drawableWidth),
            (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(v.drawableHeight)};
  }
  // Drawable pixel rectangle (from the bottom) of a canvas rectangle.
  Rect ToPixels(const Rect& canvas) {
    const CanvasViewport& v = renderer().LastViewport();
    const Vec2 a = v.CanvasToDrawable({canvas.x, canvas.y});
    return {a.x, a.y, canvas.width * v.scale, canvas.height * v.scale};
  }
  int CountInk(const Frame& f, const Rect& pixels) {
    int n = 0;
    for (int y = static_cast<int>(pixels.y); y < static_cast<int>(pixels.y + pixels.height); ++y)
      for (int x = static_cast<int>(pixels.x); x < static_cast<int>(pixels.x + pixels.width); ++x)
        n += IsLabelInk(f.At(x, y));
    return n;
  }
  // A press and release on a canvas point, as a finger would, a few frames apart.
  void Tap(Vec2 canvas) {
    client_->CanvasPointerDown(canvas);
    client_->Advance(0.05);
    client_->CanvasPointerUp(canvas);
    client_->Advance(0.05);
  }

  TempFolder folder_;
  std::unique_ptr<DesktopClient> client_;
  DesktopClient::eStartFailure startFailure_ = DesktopClient::eStartFailure::NONE;
};

}  // namespace lumora::test

// Boots through `booted` (a call of this fixture's): a missing GL context skips where skips are allowed
// (never under ./test, which installs Mesa); any other failure to start fails.
#define LUMORA_REQUIRE_CLIENT(booted)                                                              \
  do {                                                                                             \
    if (booted) break;                                                                             \
    if (StartFailureMaySkip()) LUMORA_SKIP_OR_FAIL("no GL context on this machine");               \
    FAIL() << "the client did not start (" << static_cast<int>(startFailure_) << "); see the log"; \
  } while (false)
#define LUMORA_BOOT_OR_SKIP(...) LUMORA_REQUIRE_CLIENT(Boot(__VA_ARGS__))

#endif  // LUMORA_HAS_DESKTOP

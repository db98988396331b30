/*
 * Checks that a PlatformServices publishes its parts through the global Services::Current(),
 * passes devices and a renderer set later on to it, and takes them out again on Uninstall.
 * Callbacks asked for by the social and advertising parts are expected after a Pump.
 */
#include "platform/headless/PlatformServices.h"

#include <gtest/gtest.h>

#include "engine/services/Renderer.h"
#include "engine/services/Services.h"
#include "platform/PlatformTestSupport.h"
#include "platform/headless/HeadlessAdvertisingWrapper.h"

namespace lumora {
namespace {

class NoRenderer : public Renderer {
 public:
  // Draws nothing; only the object's address matters to the test.
  bool RenderCamera(const Camera&, int, int, std::vector<uint8_t>&) override { return false; }
};

// The shared set on its own: what a platform has before, and without, devices of its own.
class PlatformServicesTest : public ::testing::Test {
 protected:
  // The global set holds pointers into services_, which is destroyed after this, so it is emptied
  // before the next test can see them.
  void TearDown() override { Services::Current() = Services{}; }

  test::TempFolder folder_;
  // Declared after folder_ because members are built in order and this one needs the folder's
  // path. The clock is fixed at 3.0.
  PlatformServices services_{folder_ / "data", std::nullopt, [] { return 3.0; }};
};

TEST_F(PlatformServicesTest, WithoutDevicesPublishesTheSharedPartsAndPumpsSafely) {
  services_.Install();
  const Services& s = Services::Current();
  EXPECT_EQ(s.settings, &services_.Settings());
  EXPECT_EQ(s.social, &services_.Social());
  EXPECT_EQ(s.attribution, &services_.Analytics());
  EXPECT_EQ(s.ads, nullptr);
  EXPECT_EQ(s.audio, nullptr);
  EXPECT_EQ(services_.Now(), 3.0);
  services_.Social().Initialize([](bool) {}, [](bool) {});
  services_.Pump();
  EXPECT_TRUE(services_.Social().IsInitialized()) << "the platform's pump must deliver the social callbacks";
}

TEST_F(PlatformServicesTest, DevicesAndRendererReachAnInstalledSet) {
  // Installed first, so the setters below have to update a set that is already published.
  services_.Install();
  HeadlessAdvertisingWrapper ads(1);
  NoRenderer renderer;
  services_.SetDevices({&ads, nullptr, nullptr, nullptr});
  services_.SetRenderer(&renderer);
  EXPECT_EQ(Services::Current().ads, &ads);
  EXPECT_EQ(Services::Current().renderer, &renderer);

  bool initialised = false;
  ads.SubscribeInitialized([&] { initialised = true; });
  ads.Initialize("key");
  services_.Pump();
  EXPECT_TRUE(initialised) << "the platform's pump must deliver the advertising callbacks";

  services_.SetRenderer(nullptr);
  EXPECT_EQ(Services::Current().renderer, nullptr);
  services_.Uninstall();
  EXPECT_EQ(Services::Current().ads, nullptr);
}

}  // namespace
}  // namespace lumora

/*
 * Exercises the object that owns the headless services and publishes them through the global
 * Services table. Construction prepares the data folder and reads the settings and remote values;
 * Install fills the table, and Uninstall or destruction clears it. Pump delivers the queued events
 * of the ads and the social SDK. Since the table is global, tests that install a platform also
 * take it down again.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "engine/persistence/MemoryPreferenceStore.h"
#include "engine/services/Services.h"
#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  std::unique_ptr<HeadlessPlatform> Make(std::optional<std::filesystem::path> remote = std::nullopt) {
    // The optional path names a remote config file to use in place of the one in the data folder.
    // The clock reads now_ on each call, so changes made after construction count.
    return std::make_unique<HeadlessPlatform>(data_, std::move(remote), 5, [this] { return now_; });
  }

  test::TempFolder folder_;
  // Built from folder_, so it must be declared after it. The folder itself is not created here,
  // which lets the first test see the platform create it.
  std::filesystem::path data_ = folder_ / "data";
  double now_ = 10.0;
};

TEST_F(HeadlessPlatformTest, InstallPublishesEveryServiceAndUninstallClears) {
  auto platform = Make();
  EXPECT_TRUE(std::filesystem::is_directory(data_));
  auto prefs = std::make_unique<MemoryPreferenceStore>();
  // Taken before the move, because prefs is null once the platform owns the store; the address is
  // then compared with the published one.
  PreferenceStore* prefsPtr = prefs.get();
  platform->Install();
  // The store is set after Install and must still show up in the table that is already published.
  platform->SetPreferenceStore(std::move(prefs));

  const Services& s = Services::Current();
  EXPECT_EQ(s.prefs, prefsPtr);
  EXPECT_EQ(s.remoteConfig, &platform->Remote());
  EXPECT_EQ(s.analytics, &platform->Analytics());
  // One object serves as both the analytics and the attribution service.
  EXPECT_EQ(s.attribution, &platform->Analytics());
  EXPECT_EQ(s.ads, &platform->Ads());
  EXPECT_EQ(s.haptics, &platform->Haptics());
  EXPECT_EQ(s.audio, &platform->Audio());
  EXPECT_EQ(s.share, &platform->Share());
  EXPECT_EQ(s.social, &platform->Social());
  EXPECT_EQ(s.settings, &platform->Settings());
  EXPECT_EQ(s.dataFolder, data_);
  EXPECT_FALSE(s.isEditor);

  platform->Uninstall();
  EXPECT_EQ(Services::Current().ads, nullptr);
  EXPECT_EQ(Services::Current().prefs, nullptr);
  EXPECT_TRUE(Services::Current().dataFolder.empty());

  platform->Install();
  // Destroying an installed platform clears the table as Uninstall does, so no pointers to dead
  // services remain.
  platform.reset();
  EXPECT_EQ(Services::Current().analytics, nullptr);
}

TEST_F(HeadlessPlatformTest, UninstallLeavesALaterPlatformInPlace) {
  auto first = Make();
  test::TempFolder other;
  HeadlessPlatform second(other.path(), std::nullopt, 1, nullptr);
  first->Install();
  second.Install();
  // The table now belongs to the second platform, so destroying the first must leave it alone.
  first.reset();
  EXPECT_EQ(Services::Current().ads, &second.Ads());
  second.Uninstall();
}

TEST_F(HeadlessPlatformTest, ReadsSettingsAndRemoteValuesFromTheDataFolderOrTheOverride) {
  // The files have to be in place before Make, because the constructor reads them.
  std::filesystem::create_directories(data_);
  test::WriteFile(data_ / "settings.json", R"({"gameId": "from-file", "adUnavailableShare": 1})");
  test::WriteFile(data_ / "remote_config.json", R"({"v": 1})");
  test::WriteFile(folder_ / "override.json", R"({"v": 2})");

  auto platform = Make();
  EXPECT_EQ(platform->Settings().gameId, "from-file");
  EXPECT_EQ(platform->Remote().GetInt("v", 0), 1);
  platform->Ads().Initialize(platform->Settings().appKey);
  platform->Pump();
  EXPECT_TRUE(platform->Ads().IsInitialized());
  // A share of 1 makes each request unavailable even though initialisation succeeded, which tells
  // this case from an uninitialised wrapper.
  EXPECT_FALSE(platform->Ads().IsRewardedAvailable()) << "the settings' share should reach the ads";
  platform.reset();

  EXPECT_EQ(Make(folder_ / "override.json")->Remote().GetInt("v", 0), 2);

  test::LogWatch log;
  // A named file that is absent is logged, and the value 1 in the data folder is not used instead,
  // so the caller's default 0 comes back.
  EXPECT_EQ(Make(folder_ / "absent.json")->Remote().GetInt("v", 0), 0);
  EXPECT_EQ(log.CountContaining("absent.json"), 1u) << log.All();
}

TEST_F(HeadlessPlatformTest, ServicesUseTheInjectedClock) {
  auto platform = Make();
  now_ = 12.5;
  platform->Haptics().Play(HapticPreset::RigidImpact);
  platform->Analytics().LevelCompleted(2);
  ASSERT_EQ(platform->Haptics().Pulses().size(), 1u);
  EXPECT_EQ(platform->Haptics().Pulses()[0].preset, HapticPreset::RigidImpact);
  EXPECT_EQ(platform->Haptics().Pulses()[0].time, 12.5);
  EXPECT_EQ(platform->Analytics().Events().back().time, 12.5);
  EXPECT_TRUE(std::filesystem::exists(data_ / "analytics.jsonl"));
}

TEST_F(HeadlessPlatformTest, SocialInitialisesOnPumpAndReportsVisibility) {
  auto platform = Make();
  HeadlessSocialSdk& social = platform->Social();
  std::vector<bool> done;
  std::vector<bool> shown;
  social.Initialize([&done](bool ok) { done.push_back(ok); }, [&shown](bool v) { shown.push_back(v); });
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_TRUE(done.empty());
  platform->Pump();
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(done, std::vector<bool>{true});
  platform->Pump();
  EXPECT_EQ(done.size(), 1u);

  // Visibility changes reach the callback at once, without a Pump, unlike the completion of
  // Initialize.
  social.SetVisible(true);
  social.SetVisible(false);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  social.ActivateApp();
  EXPECT_EQ(social.ActivationCount(), 1);
}

TEST(HeadlessSocialSdk, CallbacksMayBeEmpty) {
  HeadlessSocialSdk social;
  // Called once before Initialize and again after null callbacks were given. Calling an empty
  // std::function would throw, so both cases need a check in the SDK.
  social.SetVisible(true);
  social.Initialize(nullptr, nullptr);
  social.Pump();
  social.SetVisible(true);
  EXPECT_TRUE(social.IsInitialized());
}

}  // namespace
}  // namespace lumora

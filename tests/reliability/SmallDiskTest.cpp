// The data folder on a real small disk (a tmpfs mounted for the test, so it runs as root only): a disk
// that is read-only at start, and one that fills up during play and then gets room back. The saved
// progress is shown, each trouble is said once, nothing acknowledged is lost once the disk takes writes
// again, and the log and analytics files hold whole lines only.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "frame/CoinManager.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class SmallDisk : public test::GameFixture {
 protected:
  void SetUp() override {
    const std::string options = "size=" + std::to_string(kDiskBytes);
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
      GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    driver_.reset();
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  void Remount(bool readOnly) {
    const std::string options = "size=" + std::to_string(kDiskBytes);
    ASSERT_EQ(::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                      options.c_str()),
              0)
        << std::strerror(errno);
  }
  float Money() { return CoinManager::Instance->Money; }
  int Reels() { return static_cast<int>(State()["reels"].size()); }
  size_t LinesWith(const std::string& text, uint64_t from) {
    size_t n = 0;
    for (const auto& line : Log::Since(from)) n += line.text.find(text) != std::string::npos;
    return n;
  }
  void BuyReels(int count) {
    for (int i = 0; i < count; ++i) Run("press MenuGame.UpgradeButtons[0].OnClick");
    game().Advance(0.5);
  }
  // Every line of the file is whole JSON (analytics) or ends with a newline (the log).
  void ExpectWholeLines(const std::string& name, bool json) {
    const std::string text = ReadDataFile(name);
    if (text.empty()) return;
    EXPECT_EQ(text.back(), '\n') << name << " ends in half a line";
    if (!json) return;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << name << ": " << line;
  }

  static constexpr size_t kDiskBytes = 256 * 1024;
  bool mounted_ = false;
};

TEST_F(SmallDisk, AReadOnlyDiskShowsTheSavedProgressAndWritesItOnceItCan) {
  BootAndStart();
  CoinManager::Instance->AddCoin(5000.0f);
  BuyReels(3);
  const float money = Money();
  const int reels = Reels();
  ASSERT_GE(reels, 3);
  driver_.reset();

  Remount(true);
  const uint64_t from = Log::NextNumber();
  BootAndStart();
  EXPECT_EQ(Money(), money) << "the saved money is not shown";
  EXPECT_EQ(Reels(), reels);
  EXPECT_EQ(LinesWith("progress is not being saved", from), 1u);
  CoinManager::Instance->AddCoin(100.0f);
  game().Advance(2.0);
  const float earned = Money();
  EXPECT_EQ(Run("pref PREF_MONEY")["value"], earned) << "reads answer the kept change";

  Remount(false);
  game().Advance(31.0);
  EXPECT_EQ(LinesWith("can be written again", from), 1u);
  const float acknowledged = Money();
  ASSERT_GE(acknowledged, earned);
  ASSERT_EQ(Run("kill")["ok"], true);
  game().Advance(0.1);
  EXPECT_GE(Money(), acknowledged) << "a change made while the disk was read-only was lost";
  EXPECT_EQ(Reels(), reels);
}

TEST_F(SmallDisk, AFullDiskLosesNothingAcknowledgedOnceItHasRoomAgain) {
  BootAndStart();
  CoinManager::Instance->AddCoin(1e6f);
  BuyReels(2);
  // Everything that is left goes to a filler, as another program would take it.
  const fs::path filler = folder_.path() / "filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
  }
  const uint64_t from = Log::NextNumber();
  for (int i = 0; i < 20; ++i) {
    BuyReels(1);
    Run("press MenuGame.UpgradeButtons[2].OnClick");
    game().Advance(1.0);
  }
  const size_t errorLines = [&] {
    size_t n = 0;
    for (const auto& line : Log::Since(from)) n += line.isError;
    return n;
  }();
  EXPECT_LE(errorLines, 10u) << "a full disk should be said once per file, not once per write";
  const float beforeRoom = Money();
  const int reelsBeforeRoom = Reels();

  fs::resize_file(filler, fs::file_size(filler) - 112 * 1024);
  game().Advance(31.0);
  BuyReels(1);
  game().Advance(1.0);
  const float acknowledged = Money();
  const int reels = Reels();
  ASSERT_GE(reels, reelsBeforeRoom);
  EXPECT_GT(acknowledged, beforeRoom - 1e6f);
  ASSERT_EQ(Run("kill")["ok"], true);
  game().Advance(0.1);
  EXPECT_GE(Money(), acknowledged) << "money acknowledged after the disk had room again was lost";
  EXPECT_EQ(Reels(), reels) << "reels acknowledged after the disk had room again were lost";
  driver_.reset();
  ExpectWholeLines("analytics.jsonl", true);
  ExpectWholeLines("lumora.log", false);
}

}  // namespace
}  // namespace lumora

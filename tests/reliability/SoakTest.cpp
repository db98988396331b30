// The soak: hours of game time in the driver under a monkey that presses whatever is shown, with rewarded
// advertisements ending every way, graceful restarts, in-game kills and real SIGKILLs. Money and rope stay
// finite, reels never outnumber the active slots, every file reads, and the log holds no error line that
// the input did not cause. It stops at its game-time target or its wall-time budget, whichever comes first.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/persistence/SqlitePreferenceStore.h"
#include "persistence/PrefUtility.h"
#include "reliability/ChildDriver.h"
#include "reliability/FolderAudit.h"
#include "reliability/Monkey.h"
#include "reliability/StateChecks.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using test::ChildDriver;
using test::FolderAudit;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

double FromEnvironment(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atof(text) : fallback;
}

// Error lines the monkey's own input explains: it scripts rewarded advertisements that fail, are skipped
// or are not there, and a line reporting one of those is the game doing its job.
bool CausedByTheInput(const std::string& text) {
  auto has = [&](const char* word) { return text.find(word) != std::string::npos; };
  const bool aboutAnAd = has("advertis") || has("Advertis") || has("rewarded") || has("ads:") || has("ADS");
  return aboutAnAd && (has("fail") || has("FAIL") || has("skip") || has("unavailable") || has("not ready"));
}

class Soak {
 public:
  explicit Soak(const std::filesystem::path& folder) : folder_(folder), random_(20240604) {}

  bool Start(uint64_t seed) {
    child_ = std::make_unique<ChildDriver>(ChildDriver::Options{
        .dataFolder = folder_, .seed = seed, .stderrFile = folder_ / "driver-stderr.txt"});
    std::string error;
    if (!child_->Start(&error)) {
      ADD_FAILURE() << error;
      return false;
    }
    logFrom_ = 0;
    lastTime_ = 0;
    auto answer = child_->Ask("advance 0.1");
    return answer && Step(*answer);
  }

  // Runs one command, keeps account of game time and presses; false when the driver failed to answer.
  bool Run(const std::string& command) {
    Remember(command);
    auto answer = child_->Ask(command);
    if (!answer || !answer->is_object()) {
      ADD_FAILURE() << "no answer to " << command;
      return false;
    }
    if (command.rfind("press ", 0) == 0 || command.rfind("down ", 0) == 0)
      presses_ += (*answer)["ok"] == true;
    // An in-game restart keeps the process and its clock; only a new process starts the clock again.
    if (command == "restart" || command == "kill") ++restarts_;
    return Step(*answer);
  }

  bool Step(const Json& answer) {
    if (answer.contains("time")) {
      const double t = answer["time"].get<double>();
      gameSeconds_ += std::max(0.0, t - lastTime_);
      lastTime_ = t;
    }
    return true;
  }

  bool CheckState() {
    auto state = child_->State();
    if (!state) {
      ADD_FAILURE() << "no answer to state";
      return false;
    }
    state_ = *state;
    for (const std::string& p : test::StateProblems(state_))
      ADD_FAILURE() << p << " after " << gameSeconds_ << " s";
    return true;
  }

  // Error lines since the last look; the driver's log command numbers them from the start of the process.
  void CheckLog() {
    auto answer = child_->Ask("log " + std::to_string(logFrom_));
    if (!answer) return;
    for (const Json& line : (*answer)["log"]) {
      logFrom_ = line["n"].get<uint64_t>() + 1;
      if (line["error"] != true) continue;
      const std::string text = line["text"];
      if (CausedByTheInput(text)) {
        ++explainedErrors_;
      } else {
        ADD_FAILURE() << "an error line the input did not cause: " << text << "\nthe last commands:\n"
                      << RecentCommands();
      }
    }
  }

  // The last commands sent, oldest first: enough to replay what led to a line.
  void Remember(const std::string& command) { recent_[recentNext_++ % recent_.size()] = command; }
  std::string RecentCommands() const {
    std::string out;
    for (size_t i = 0; i < recent_.size(); ++i) {
      const std::string& c = recent_[(recentNext_ + i) % recent_.size()];
      if (!c.empty()) out += "  " + c + "\n";
    }
    return out;
  }

  void CheckFolder() {
    const FolderAudit audit = FolderAudit::Of(folder_);
    EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
    EXPECT_EQ(audit.damagedCopies, 0);
  }

  // The process dies as the system would kill it; the next start must find whole files.
  bool Crash(uint64_t seed) {
    CheckLog();
    child_->Kill();
    ++restarts_;
    ++crashes_;
    const FolderAudit audit = FolderAudit::Of(folder_);
    EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
    return Start(seed);
  }

  // One action of the monkey, then now and then a crash or an in-game restart.
  bool Act(test::Monkey& monkey) {
    if (!CheckState()) return false;
    for (const std::string& command : monkey.NextAction(state_))
      if (!Run(command)) return false;
    ++actions_;
    const double roll = Uniform(0, 1);
    if (roll < 0.01) return Crash(random_());
    if (roll < 0.02) {
      CheckLog();
      return Run(roll < 0.015 ? "restart" : "kill");
    }
    return true;
  }

  // The phone put down: the game runs on its own for a while, and the system may end it afterwards.
  bool Idle() {
    char command[64];
    std::snprintf(command, sizeof command, "advance %.3f", Uniform(kIdleMin, kIdleMax));
    if (!Run(command)) return false;
    ++idles_;
    CheckLog();
    CheckFolder();
    const double roll = Uniform(0, 1);
    if (roll < 0.15) return Crash(random_());
    if (roll < 0.30) return Run("restart");
    return true;
  }

  // Sessions of play, each a burst of presses with short waits between, then an idle stretch. The game's
  // frames are nearly all of the cost and those just after a press (flying coins) cost about twice an
  // idle one, so the hours come mostly from the stretches while the bursts keep presses, advertisement
  // outcomes and restarts coming.
  void Play(double targetSeconds, double wallBudget) {
    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    test::Monkey monkey(random_(),
                        {.shortAdvanceMax = 2.0, .longAdvanceMax = 120.0, .longAdvanceShare = 0.25});
    if (!Start(random_())) return;
    while (gameSeconds_ < targetSeconds && elapsed() < wallBudget) {
      const int burst = std::uniform_int_distribution<int>(kBurstMin, kBurstMax)(random_);
      for (int a = 0; a < burst; ++a)
        if (!Act(monkey) || ::testing::Test::HasFatalFailure()) return;
      if (!Idle() || ::testing::Test::HasFatalFailure()) return;
    }
    CheckLog();
    EXPECT_EQ(child_->Quit(), 0);
    CheckFolder();
    wallSeconds_ = elapsed();
    reachedTarget_ = gameSeconds_ >= targetSeconds;
  }

  void Report() const {
    const double hours = gameSeconds_ / 3600.0;
    test::ReportFigures("soak", {{"gameHours", hours},
                                 {"reachedTarget", reachedTarget_ ? 1 : 0},
                                 {"actions", actions_},
                                 {"idleStretches", idles_},
                                 {"presses", presses_},
                                 {"restarts", restarts_},
                                 {"crashes", crashes_},
                                 {"explainedErrors", explainedErrors_},
                                 {"wallSeconds", wallSeconds_},
                                 {"gameHoursPerWallMinute", wallSeconds_ > 0 ? hours * 60 / wallSeconds_ : 0},
                                 {"money", state_.value("money", 0.0)},
                                 {"map", state_.value("map", 0)},
                                 {"addLevel", state_.value("addLevel", 0)},
                                 {"mergeLevel", state_.value("mergeLevel", 0)},
                                 {"incomeLevel", state_.value("incomeLevel", 0)}});
  }

  double gameSeconds() const { return gameSeconds_; }

 private:
  // A burst of actions, then an idle stretch of this many game seconds.
  static constexpr int kBurstMin = 10;
  static constexpr int kBurstMax = 40;
  static constexpr double kIdleMin = 60;
  static constexpr double kIdleMax = 1200;

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }

  std::filesystem::path folder_;
  std::mt19937_64 random_;
  std::unique_ptr<ChildDriver> child_;
  Json state_ = Json::object();
  uint64_t logFrom_ = 0;
  double lastTime_ = 0;
  double gameSeconds_ = 0;
  double wallSeconds_ = 0;
  std::array<std::string, 200> recent_;
  size_t recentNext_ = 0;
  int presses_ = 0;
  int actions_ = 0;
  int idles_ = 0;
  bool reachedTarget_ = false;
  int restarts_ = 0;
  int crashes_ = 0;
  int explainedErrors_ = 0;
};

TEST(Soak, HoursOfPlayKeepTheGameAndItsFilesSound) {
  ASSERT_FALSE(ChildDriver::DriverPath().empty()) << "LUMORA_DRIVER names the driver to play";
  test::TempFolder folder;
  {
    // A wallet that buys whatever is offered, so that the hours go to merges, upgrades, new maps and
    // knitting rather than to saving up.
    std::string error;
    auto prefs = SqlitePreferenceStore::OpenFile(folder.path() / "prefs.sqlite3", &error);
    ASSERT_TRUE(prefs) << error;
    prefs->SetFloat(PrefUtility::PREF_MONEY, 1e6f);
  }
  Soak soak(folder.path());
  // A day of game time takes under half a minute of one core in the debug build and about a minute under
  // the sanitizers. The wall budget stays under ctest's timeout on a loaded machine.
  const double hours = FromEnvironment("LUMORA_SOAK_HOURS", 24);
  soak.Play(hours * 3600, FromEnvironment("LUMORA_SOAK_SECONDS", 400));
  soak.Report();
  EXPECT_GE(soak.gameSeconds(), hours * 3600) << "the wall budget ran out before the game hours were played";
}

}  // namespace
}  // namespace lumora

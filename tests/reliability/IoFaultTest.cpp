// Disk faults under a playing game: writes, syncs, closes and renames of saves fail at random and then
// for good, the whole disk fills up, and the file size limit bites. Each time the game must go on, log
// "SAVE ERROR" once for a save that failed, keep it in memory (and read it back) while the disk holds the
// previous good file, leave no temporary behind, and write what it kept once the disk is healthy.
//
// The faults come from libfiu's POSIX wrappers, preloaded into a second run of this test binary; the game
// runs in that process, so a callback can tell a save's calls from the log's, the analytics' and SQLite's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#include "engine/Log.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "frame/CoinManager.h"
#include "persistence/FileSystemHelper.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveSystem.h"
#include "reliability/ChildDriver.h"
#include "reliability/FaultInjector.h"
#include "reliability/FolderAudit.h"
#include "reliability/Monkey.h"
#include "reliability/StateChecks.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using test::FaultInjector;
using test::FolderAudit;
using Call = FaultInjector::Call;
using Plan = FaultInjector::Plan;

// Maps the game never plays: their rope files are ours to write, so their expected content is known.
constexpr int kOwnMaps[] = {97, 98, 99};

struct SaveLines {
  std::multiset<std::string> attempted;  // file names of "Data saved in:" lines
  std::multiset<std::string> failed;     // file names of "SAVE ERROR" lines
};

std::string FileNameIn(const std::string& text, size_t from) {
  const size_t end = text.find(": ", from);
  return std::filesystem::path(text.substr(from, end == std::string::npos ? std::string::npos : end - from))
      .filename()
      .string();
}

SaveLines SaveLinesSince(uint64_t from) {
  SaveLines lines;
  for (const Log::Line& line : Log::Since(from)) {
    constexpr std::string_view kSaved = "Data saved in:";
    constexpr std::string_view kError = "SAVE ERROR ";
    if (line.text.rfind(kSaved, 0) == 0) lines.attempted.insert(FileNameIn(line.text, kSaved.size()));
    if (line.text.rfind(kError, 0) == 0) lines.failed.insert(FileNameIn(line.text, kError.size()));
  }
  return lines;
}

class IoFaults : public test::GameFixture {
 protected:
  // True when this process can inject faults. Otherwise the test is run again in a process that has the
  // wrappers preloaded, and its verdict becomes this test's.
  bool Preloaded() {
    if (FaultInjector::Loaded()) return true;
    if (std::getenv(FaultInjector::kChildMarker)) {
      ADD_FAILURE() << "libfiu's wrappers were preloaded but are not in use";
      return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string error;
    const int status =
        FaultInjector::RunPreloaded(std::string(info->test_suite_name()) + "." + info->name(), &error);
    EXPECT_EQ(status, 0) << (error.empty() ? "the preloaded run failed (its output is above)" : error);
    return false;
  }

  void StartGame() {
    BootAndStart(7);
    // Enough money to buy whatever the game offers, so its own saves run too.
    CoinManager::Instance->AddCoin(1e6f);
    injector_ = std::make_unique<FaultInjector>(std::filesystem::canonical(folder_.path()), 7);
  }

  DataRopeSystem RandomRecord() {
    std::uniform_int_distribution<int> reels(0, 12);
    DataInputReelGroup group;
    group.SlotCount = 12;
    group.ReelMeshIndex = std::uniform_int_distribution<int>(0, 3)(random_);
    for (int i = reels(random_); i > 0; --i)
      group.InputReels.emplace_back(std::uniform_int_distribution<int>(0, 9)(random_));
    DataRopeSystem data;
    data.InputReelGroups.push_back(group);
    return data;
  }

  // One stretch of play with `plan` armed (none when null), saving the rope files of our own maps now
  // and then, and checked afterwards.
  void Step(const Plan* plan, bool restart = false) {
    const uint64_t from = Log::NextNumber();
    const auto action = monkey_.NextAction(State());
    std::map<int, std::string> meant;
    if (plan) injector_->Arm(*plan);
    for (int map : kOwnMaps) {
      if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) continue;
      const DataRopeSystem record = RandomRecord();
      meant[map] = ToJson(record).dump();
      SaveSystem::SaveInputReels(map, record);
    }
    for (const std::string& command : action) Run(command);
    if (restart) Run("restart");
    Run("advance 0.2");
    injector_->Disarm();
    Check(plan, std::nullopt, from, meant, restart);
  }

  // A save that fails is kept and read back, so the game never reads an older save than its last one;
  // the disk holds that save or an earlier one, whole. With a size limit exactly the saves larger than it
  // stay off the disk. Each failure is said once, not at every change.
  void Check(const Plan* plan, std::optional<size_t> sizeLimit, uint64_t from,
             const std::map<int, std::string>& meant, bool restarted = false) {
    const int failedBefore = FailedParts();
    const auto faults = injector_->TakeFaults();
    const SaveLines lines = SaveLinesSince(from);
    const auto state = State();
    EXPECT_EQ(state["gameState"], "GAME");
    for (const std::string& p : test::StateProblems(state)) ADD_FAILURE() << p;
    const FolderAudit audit = FolderAudit::Of(folder_.path());
    EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
    EXPECT_EQ(audit.temporaries, 0) << "a failed save left its temporary";
    EXPECT_EQ(audit.damagedCopies, 0);

    std::set<std::string> faultedFiles;
    for (const auto& f : faults)
      if (!f.file.empty()) faultedFiles.insert(f.file);
    for (const std::string& name : lines.failed) {
      if (plan && plan->savesOnly) {
        EXPECT_TRUE(faultedFiles.count(name)) << "a SAVE ERROR without a fault: " << name;
      }
      // A disk that refuses everything is said once per file, however many changes wait.
      if (plan && plan->probability >= 1.0) {
        EXPECT_EQ(lines.failed.count(name), 1u) << name;
      }
    }
    if (!plan && !sizeLimit) {
      EXPECT_TRUE(lines.failed.empty()) << "a save failed on a healthy disk: " << *lines.failed.begin();
    }
    failedSaves_ += static_cast<int>(lines.failed.size());
    for (const std::string& name : lines.attempted)
      gameSaves_ += name.find("InputReelSave9") == std::string::npos;

    for (int map : kOwnMaps) {
      const std::string name = SaveSystem::RopeFileName(map);
      const std::string disk = ReadDataFile(name);
      auto it = meant.find(map);
      if (it != meant.end()) {
        history_[map].insert(it->second);
        latest_[map] = it->second;
        if (sizeLimit) {
          EXPECT_EQ(disk == it->second, it->second.size() <= *sizeLimit)
              << name << " of " << it->second.size() << " bytes";
        }
      }
      // A graceful leave on a full disk cannot keep what the disk refused.
      if (restarted) latest_[map] = disk;
      EXPECT_TRUE(disk.empty() || history_[map].count(disk)) << name << " holds what was never saved";
      EXPECT_EQ(FileSystemHelper::Peek(name, nullptr), latest_[map]) << name << " reads back an older save";
    }
    // A fault counts as handled when everything above held for the stretch it hit.
    if (FailedParts() == failedBefore) handled_ += static_cast<int>(faults.size());
  }

  static int FailedParts() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed();
    return failed;
  }

  // Once the disk is healthy again, saves and preference writes work at once, and what was kept lands.
  void Recover() {
    for (int i = 0; i < 2; ++i) Step(nullptr);
    game().platform().FlushFiles();
    EXPECT_EQ(game().platform().Saves().Count(), 0u) << "kept saves were not written once the disk took them";
    CoinManager::Instance->AddCoin(1);
    EXPECT_EQ(Run("pref PREF_MONEY")["value"], State()["money"]) << "the wallet is not stored again";
    for (int map : kOwnMaps) {
      const uint64_t from = Log::NextNumber();
      const DataRopeSystem record = RandomRecord();
      const std::string text = ToJson(record).dump();
      SaveSystem::SaveInputReels(map, record);
      EXPECT_TRUE(SaveLinesSince(from).failed.empty());
      EXPECT_EQ(ReadDataFile(SaveSystem::RopeFileName(map)), text);
      history_[map].insert(text);
      latest_[map] = text;
    }
  }

  void Figures(const std::string& name) {
    std::vector<std::pair<std::string, double>> figures = {{"faultsInjected", injector_->injectedTotal()},
                                                           {"savesFailed", failedSaves_},
                                                           {"faultsHandled", handled_},
                                                           {"gameSaves", gameSaves_}};
    for (const auto& [call, n] : injector_->injected()) figures.emplace_back(FaultInjector::NameOf(call), n);
    test::ReportFigures("io faults, " + name, figures);
  }

  std::unique_ptr<FaultInjector> injector_;
  std::mt19937_64 random_{20240602};
  test::Monkey monkey_{20240602, {.shortAdvanceMax = 1.0, .longAdvanceShare = 0}};
  std::map<int, std::string> latest_;             // the last save of each of our maps
  std::map<int, std::set<std::string>> history_;  // every save of each of our maps
  int handled_ = 0;
  int failedSaves_ = 0;
  int gameSaves_ = 0;  // saves the game made by itself while faults were possible
};

TEST_F(IoFaults, SavesSurviveFailingWritesSyncsClosesAndRenames) {
  if (!Preloaded()) return;
  StartGame();
  struct Phase {
    const char* name;
    Plan plan;
    int steps;
  } phases[] = {
      {"random faults in saves", {{Call::Write, Call::Sync, Call::Close, Call::Rename}, 0.25, EIO}, 60},
      {"every save write fails", {{Call::Write}, 1.0, ENOSPC}, 8},
      {"every save sync fails", {{Call::Sync}, 1.0, EIO}, 8},
      {"every rename fails", {{Call::Rename}, 1.0, EACCES}, 8},
      {"every close fails", {{Call::Close}, 1.0, EIO}, 8},
  };
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.name);
    for (int i = 0; i < phase.steps; ++i) Step(&phase.plan);
    Recover();
  }
  Figures("random and persistent save faults");
  EXPECT_GT(injector_->injectedTotal(), 0);
}

TEST_F(IoFaults, FullDiskStopsEverySaveAndTheGameGoesOn) {
  if (!Preloaded()) return;
  StartGame();
  // The log, the analytics and the preference database meet the full disk as well.
  const Plan full{{Call::Write, Call::PWrite, Call::Sync, Call::DataSync}, 1.0, ENOSPC, false};
  for (int i = 0; i < 8; ++i) Step(&full, /*restart=*/i == 4);
  Recover();
  Figures("full disk");
  EXPECT_GT(failedSaves_, 0);
}

TEST_F(IoFaults, FileSizeLimitFailsOnlyTheSavesAboveIt) {
  if (!Preloaded()) return;
  StartGame();
  // Half of our rope records fit.
  constexpr size_t kLimit = 160;
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  for (int i = 0; i < 12; ++i) {
    rlimit limited{kLimit, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const uint64_t from = Log::NextNumber();
    std::map<int, std::string> meant;
    for (int map : kOwnMaps) {
      const DataRopeSystem record = RandomRecord();
      meant[map] = ToJson(record).dump();
      SaveSystem::SaveInputReels(map, record);
    }
    for (const std::string& command : monkey_.NextAction(State())) Run(command);
    ::setrlimit(RLIMIT_FSIZE, &old);
    Check(nullptr, kLimit, from, meant);
  }
  ::signal(SIGXFSZ, previous);
  Recover();
  Figures("file size limit");
  EXPECT_GT(failedSaves_, 0);
}

TEST_F(IoFaults, PreferenceWritesRideOutASingleFailure) {
  if (!Preloaded()) return;
  StartGame();
  for (int i = 0; i < 5; ++i) {
    injector_->Arm({{Call::PWrite}, 1.0, EIO, false, 1});
    CoinManager::Instance->AddCoin(1);
    Run("advance 0.1");
    injector_->Disarm();
    const auto state = State();
    EXPECT_EQ(Run("pref PREF_MONEY")["value"], state["money"]) << "a write lost to one failure";
    handled_ += Run("pref PREF_MONEY")["value"] == state["money"];
  }
  const FolderAudit audit = FolderAudit::Of(folder_.path());
  EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
  Figures("single preference write failures");
  EXPECT_EQ(injector_->injectedTotal(), 5);
}

TEST_F(IoFaults, FirstStartRidesOutAFailedWrite) {
  if (!Preloaded()) return;
  // A fresh store writes its first pages while it opens; one of them fails.
  injector_ = std::make_unique<FaultInjector>(std::filesystem::canonical(folder_.path()), 8);
  const uint64_t from = Log::NextNumber();
  injector_->Arm({{Call::PWrite}, 1.0, EIO, false, 1});
  BootAndStart(8);
  injector_->Disarm();
  EXPECT_EQ(injector_->injectedTotal(), 1);
  EXPECT_FALSE(Logged("in memory only", from)) << "one failed write cost the whole session its preferences";
  CoinManager::Instance->AddCoin(5);
  const auto money = State()["money"];
  Run("restart");
  Run("advance 0.1");
  EXPECT_EQ(State()["money"], money);
}

// The driver binary itself under fiu-run, failing writes (SQLite's too), syncs and renames at random:
// every command still gets its answer, the folder stays whole between commands, and a later run on a
// healthy disk starts and saves again.
TEST(IoFaultsUnderFiuRun, DriverAnswersEveryCommandAndKeepsItsFilesWhole) {
  ASSERT_FALSE(test::ChildDriver::DriverPath().empty()) << "LUMORA_DRIVER names the driver to play";
  const std::string preloads = FaultInjector::PreloadFolder();
  ASSERT_FALSE(preloads.empty())
      << "libfiu is not installed; scripts/deps.sh installs fiu-utils and libfiu-dev";
  test::TempFolder folder;
  {
    // A returning player's store, rich enough to buy (and save) a lot.
    std::string error;
    auto prefs = SqlitePreferenceStore::OpenFile(folder.path() / "prefs.sqlite3", &error);
    ASSERT_TRUE(prefs) << error;
    prefs->SetFloat(PrefUtility::PREF_MONEY, 1e6f);
  }
  std::vector<std::string> wrapper = {"fiu-run", "-x", "-f", ""};
  // SQLite writes several pages per change; a lower share keeps most of its transactions whole.
  const std::pair<const char*, const char*> points[] = {{"posix/io/rw/write", "0.2"},
                                                        {"posix/io/rw/pwrite", "0.05"},
                                                        {"posix/io/sync/fsync", "0.2"},
                                                        {"posix/io/dir/rename", "0.2"}};
  for (const auto& [point, probability] : points) {
    wrapper.push_back("-c");
    wrapper.push_back(std::string("enable_random name=") + point + ",probability=" + probability);
  }
  std::vector<std::string> environment = {"FIU_PRNG_SEED=5"};
  if (const std::string runtime = FaultInjector::SanitizerRuntime(); !runtime.empty()) {
    // fiu-run sets LD_PRELOAD itself; a sanitizer runtime has to go in front of it.
    wrapper.push_back("env");
    wrapper.push_back("LD_PRELOAD=" + runtime + " " + preloads + "/fiu_run_preload.so " + preloads +
                      "/fiu_posix_preload.so");
    // fiu_run_preload keeps its copy of the commands for the life of the process.
    const std::filesystem::path suppressions = folder.path() / "lsan-suppressions.txt";
    std::ofstream(suppressions) << "leak:fiu_run_preload.so\n";
    environment.push_back("LSAN_OPTIONS=suppressions=" + suppressions.string());
  }
  test::ChildDriver child({.dataFolder = folder.path(),
                           .seed = 5,
                           .wrapper = wrapper,
                           .environment = environment,
                           .stderrFile = folder.path() / "driver-stderr.txt"});
  std::string error;
  ASSERT_TRUE(child.Start(&error)) << error;
  ASSERT_TRUE(child.Ask("advance 0.1"));
  test::Monkey monkey(5, {.shortAdvanceMax = 1.0, .longAdvanceShare = 0});
  int commands = 0;
  for (int i = 0; i < 150; ++i) {
    auto state = child.State();
    ASSERT_TRUE(state) << "no answer to state";
    for (const std::string& p : test::StateProblems(*state)) ADD_FAILURE() << p;
    for (const std::string& command : monkey.NextAction(*state)) {
      auto answer = child.Ask(command);
      ASSERT_TRUE(answer && answer->is_object() && answer->contains("ok")) << "no answer to " << command;
      ++commands;
    }
    if (i % 10 == 0) {
      const FolderAudit audit = FolderAudit::Of(folder.path());
      EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
      EXPECT_EQ(audit.temporaries, 0);
    }
  }
  int saveErrors = 0;
  int storeErrors = 0;
  const auto log = child.Ask("log");
  ASSERT_TRUE(log);
  for (const auto& line : (*log)["log"]) {
    const std::string text = line["text"];
    saveErrors += text.rfind("SAVE ERROR", 0) == 0;
    storeErrors += text.rfind("preferences:", 0) == 0 && line["error"] == true;
  }
  EXPECT_EQ(child.Quit(), 0);

  // On a healthy disk the next run starts where the faulty one left its files.
  test::ChildDriver healthy(
      {.dataFolder = folder.path(), .seed = 6, .stderrFile = folder.path() / "driver-stderr.txt"});
  ASSERT_TRUE(healthy.Start(&error)) << error;
  ASSERT_TRUE(healthy.Ask("advance 0.5"));
  auto state = healthy.State();
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["gameState"], "GAME");
  const auto healthyLog = healthy.Ask("log");
  ASSERT_TRUE(healthyLog);
  for (const auto& line : (*healthyLog)["log"])
    EXPECT_EQ(line["text"].get<std::string>().rfind("SAVE ERROR", 0), std::string::npos) << line.dump();
  EXPECT_EQ(healthy.Quit(), 0);
  const FolderAudit audit = FolderAudit::Of(folder.path());
  EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
  EXPECT_EQ(audit.temporaries, 0);
  test::ReportFigures(
      "io faults under fiu-run",
      {{"commands", commands}, {"saveErrors", saveErrors}, {"preferenceErrors", storeErrors}});
}

}  // namespace
}  // namespace lumora

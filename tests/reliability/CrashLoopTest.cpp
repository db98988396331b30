// The crash loop: the driver plays on one data folder and is killed with SIGKILL at random moments,
// hundreds of times. After every kill the folder must be whole (the preference database passes SQLite's
// integrity check, every save file reads and writes back), the next start must clear what a cut-short
// save left, and what the game stored must lie between what it last acknowledged and what it was doing.
//
// Each cycle is played twice from the same folder: a probe run on a copy plays to the end and records
// every answer (what each command was meant to do), then the real run replays the same commands on the
// folder itself and is killed part-way. The game runs on a virtual clock with seeded services, so both
// runs answer alike up to the kill; the probe's next state bounds what the killed run may have stored.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/persistence/SqlitePreferenceStore.h"
#include "persistence/PrefUtility.h"
#include "reliability/ChildDriver.h"
#include "reliability/FolderAudit.h"
#include "reliability/Monkey.h"
#include "reliability/StateChecks.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ChildDriver;
using test::FolderAudit;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, double>;

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// One cycle's lines: the start-up step, then every player command, each followed by `state`.
struct Script {
  std::vector<std::string> lines;
  std::vector<Json> answers;        // the probe's answer to each line
  std::vector<double> lineSeconds;  // how long the probe took over each line
  std::vector<bool> saved;          // whether the line replaced a save file
};

// When each save file was last replaced; a change between two looks means a save ran in between.
std::map<std::string, fs::file_time_type> SaveFileTimes(const fs::path& folder) {
  std::map<std::string, fs::file_time_type> times;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (test::IsSaveFileName(e.path().filename().string()))
      times[e.path().filename().string()] = e.last_write_time(ec);
  return times;
}

class CrashLoop {
 public:
  CrashLoop(const fs::path& work, uint64_t seed)
      : folder_(work / "data"),
        probeFolder_(work / "probe"),
        stderr_(work / "driver-stderr.txt"),
        random_(seed) {
    fs::create_directories(folder_);
  }

  void Cycle(int cycle);
  // Checks what the last kill left, as the next cycle would have.
  void Finish() { CheckRecovered(FolderAudit::Of(folder_)); }
  int cycles() const { return cycles_; }
  int violations() const { return violations_; }
  const Json& lastState() const { return lastState_; }
  int commandsAcknowledged() const { return acknowledged_; }
  int killsMidCommand() const { return killsMidCommand_; }
  int killsMidSave() const { return killsMidSave_; }

 private:
  void Violation(const std::string& what);
  Values Recovered(const FolderAudit& audit, const Values& keys) const;
  void CheckRecovered(const FolderAudit& audit);
  bool Probe(uint64_t seed, const FolderAudit& recovered, Script* script);
  void PlayAndKill(uint64_t seed, const Script& script);
  void Journal(const std::string& line) { journal_.push_back(line); }

  fs::path folder_;
  fs::path probeFolder_;
  fs::path stderr_;
  std::mt19937_64 random_;
  // What the last kill must respect: the last acknowledged state and the state meant next.
  Values acknowledgedValues_;
  Values intendedValues_;
  Json lastState_ = Json::object();
  std::vector<std::string> journal_;
  std::vector<std::string> previousJournal_;
  int cycles_ = 0;
  int violations_ = 0;
  int acknowledged_ = 0;
  int killsMidCommand_ = 0;
  int killsMidSave_ = 0;
};

void CrashLoop::Violation(const std::string& what) {
  ++violations_;
  std::string journal;
  for (const std::string& line : previousJournal_) journal += "  " + line + "\n";
  for (const std::string& line : journal_) journal += "  " + line + "\n";
  ADD_FAILURE() << what << "\njournal of the last two cycles:\n" << journal;
}

Values CrashLoop::Recovered(const FolderAudit& audit, const Values& keys) const {
  Values out;
  for (const auto& [key, unused] : keys) {
    double v = audit.Pref(key).value_or(test::DefaultOfStoredValue(key));
    // Booleans read true for any positive number.
    if (key == PrefUtility::PREF_SOUND) v = v > 0 ? 1 : 0;
    out[key] = v;
  }
  return out;
}

void CrashLoop::CheckRecovered(const FolderAudit& audit) {
  if (!audit.problems.empty()) Violation("the folder after a kill is not sound:\n" + audit.Problems());
  if (audit.damagedCopies > 0) Violation("a kill left a file that the game had to set aside as damaged");
  if (audit.temporaries > 0) ++killsMidSave_;
  const Values recovered = Recovered(audit, intendedValues_);
  for (const auto& [key, meant] : intendedValues_) {
    auto ack = acknowledgedValues_.find(key);
    if (ack == acknowledgedValues_.end()) continue;  // the map changed in between; its keys differ
    const double low = std::min(ack->second, meant);
    const double high = std::max(ack->second, meant);
    const double got = recovered.at(key);
    if (got < low || got > high)
      Violation(key + " recovered as " + std::to_string(got) + ", outside [" + std::to_string(low) + ", " +
                std::to_string(high) + "] (acknowledged " + std::to_string(ack->second) + ", intended " +
                std::to_string(meant) + ")");
  }
}

// Plays the cycle to the end on a copy of the folder and records every answer.
bool CrashLoop::Probe(uint64_t seed, const FolderAudit& recovered, Script* script) {
  std::error_code ec;
  fs::remove_all(probeFolder_, ec);
  fs::create_directories(probeFolder_, ec);
  // The log and the analytics are only ever appended to, never read back; they grow with every cycle.
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "lumora.log" || name == "analytics.jsonl") continue;
    fs::copy(e.path(), probeFolder_ / name, fs::copy_options::recursive, ec);
    if (ec) break;
  }
  if (ec) {
    Violation("cannot copy the data folder: " + ec.message());
    return false;
  }
  ChildDriver probe({.dataFolder = probeFolder_, .seed = seed, .stderrFile = stderr_});
  std::string error;
  if (!probe.Start(&error)) {
    Violation("probe: " + error);
    return false;
  }
  // Short steps keep a cycle short; the soak plays the long waits.
  test::Monkey monkey(seed, {.shortAdvanceMax = 0.5, .longAdvanceShare = 0, .afterPressMax = 0.25});
  const int actions = std::uniform_int_distribution<int>(1, 5)(random_);
  auto times = SaveFileTimes(probeFolder_);
  auto run = [&](const std::string& line) {
    const auto sent = Clock::now();
    auto answer = probe.Ask(line);
    if (!answer) return false;
    script->lineSeconds.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
    script->lines.push_back(line);
    script->answers.push_back(*answer);
    auto now = SaveFileTimes(probeFolder_);
    script->saved.push_back(now != times);
    times = std::move(now);
    return true;
  };
  Json state;
  auto step = [&](const std::string& command) {
    if (!run(command) || !run("state")) return false;
    state = script->answers.back()["state"];
    for (const std::string& p : test::StateProblems(state)) Violation("probe after " + command + ": " + p);
    return true;
  };
  if (!step("advance 0.1")) {
    Violation("probe: no answer at start-up");
    return false;
  }
  // Start-up has cleared what the last kill left and read back what it stored. The wallet may already
  // have moved in the first tenth of a second; levels, map and settings may not.
  if (FolderAudit::Of(probeFolder_).temporaries > 0) Violation("a temporary survived the next start");
  const Values shown = test::StoredValuesOf(state);
  const Values stored = Recovered(recovered, shown);
  for (const auto& [key, value] : shown) {
    const bool wallet = key == PrefUtility::PREF_MONEY || key == PrefUtility::PREF_ROPE ||
                        key == PrefUtility::PREF_TOTAL_ROPE;
    if (!wallet && stored.at(key) != value)
      Violation("after the restart " + key + " reads " + std::to_string(value) + ", stored " +
                std::to_string(stored.at(key)));
  }
  for (int a = 0; a < actions; ++a)
    for (const std::string& command : monkey.NextAction(state))
      if (!step(command)) {
        Violation("probe: no answer to " + command);
        return false;
      }
  probe.Kill();
  return true;
}

// The real run: every line at once, a kill at a random moment, then what got acknowledged.
void CrashLoop::PlayAndKill(uint64_t seed, const Script& script) {
  ChildDriver child({.dataFolder = folder_, .seed = seed, .stderrFile = stderr_});
  std::string error;
  if (!child.Start(&error)) return Violation("real run: " + error);
  std::string all;
  for (const std::string& line : script.lines) {
    Journal("intend: " + line);
    all += line + "\n";
  }
  child.Send(std::string_view(all).substr(0, all.size() - 1));

  // The kill lands inside a command that changes something (start-up included), half the time one that
  // replaces a save file, or, now and then, once everything is answered and the game sits idle.
  std::vector<size_t> commands;
  std::vector<size_t> saving;
  for (size_t i = 0; i < script.lines.size(); ++i) {
    if (script.lines[i] != "state") commands.push_back(i);
    if (script.saved[i]) saving.push_back(i);
  }
  auto pick = [&](const std::vector<size_t>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random_)];
  };
  const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
  const bool idle = roll < 0.1;
  const size_t target = idle                               ? script.lines.size()
                        : (roll < 0.55 && !saving.empty()) ? pick(saving)
                                                           : pick(commands);
  const double delay =
      idle ? 0 : std::uniform_real_distribution<double>(0, 1.2 * script.lineSeconds[target])(random_);
  std::vector<Json> answers;
  auto take = [&](std::chrono::milliseconds wait) {
    auto line = child.ReceiveLine(wait);
    if (!line) return false;
    answers.push_back(Json::parse(*line, nullptr, false));
    return true;
  };
  while (answers.size() < target)
    if (!take(ChildDriver::kAnswerTimeout)) break;
  std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  const int status = child.Kill();
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    Violation("the driver ended by itself (wait status " + std::to_string(status) + ")");
  // Whatever it wrote before it died is still in the pipe.
  while (answers.size() < script.lines.size() && take(std::chrono::milliseconds(2000))) {
  }
  Journal("killed " + std::to_string(delay * 1000) + " ms into line " + std::to_string(target) + ", with " +
          std::to_string(answers.size()) + " of " + std::to_string(script.lines.size()) + " answers");

  // Up to the kill both runs must have answered alike, or the probe says nothing about this run.
  size_t lastState = script.lines.size();
  for (size_t i = 0; i < answers.size(); ++i) {
    Journal("ack: " + script.lines[i] + " -> " + answers[i].dump().substr(0, 160));
    if (answers[i] != script.answers[i]) {
      Violation("the killed run answered '" + script.lines[i] + "' unlike the probe:\n  run:   " +
                answers[i].dump().substr(0, 400) + "\n  probe: " + script.answers[i].dump().substr(0, 400));
      break;
    }
    if (script.lines[i] == "state") lastState = i;
  }
  acknowledged_ += static_cast<int>(answers.size());
  if (answers.size() < script.lines.size()) ++killsMidCommand_;

  // The bounds for the next start: the last state acknowledged, and the one the probe reached next.
  if (lastState < script.lines.size())
    acknowledgedValues_ = test::StoredValuesOf(script.answers[lastState]["state"]);
  size_t next = lastState == script.lines.size() ? 0 : lastState + 1;
  while (next < script.lines.size() && script.lines[next] != "state") ++next;
  if (next < script.lines.size()) {
    intendedValues_ = test::StoredValuesOf(script.answers[next]["state"]);
  } else {
    intendedValues_ = acknowledgedValues_;
  }
}

void CrashLoop::Cycle(int cycle) {
  previousJournal_ = std::move(journal_);
  journal_.clear();
  const uint64_t seed = random_();
  Journal("cycle " + std::to_string(cycle) + ", seed " + std::to_string(seed));
  ++cycles_;
  const FolderAudit recovered = FolderAudit::Of(folder_);
  CheckRecovered(recovered);
  // Until this run acknowledges something, what it started from is what it must keep.
  acknowledgedValues_ = Recovered(recovered, test::StoredValuesOf(lastState_));
  Script script;
  if (!Probe(seed, recovered, &script)) return;
  lastState_ = script.answers.back()["state"];
  PlayAndKill(seed, script);
}

TEST(CrashLoop, SigkillAtRandomMomentsNeverLosesWhatWasAcknowledged) {
  ASSERT_FALSE(ChildDriver::DriverPath().empty()) << "LUMORA_DRIVER names the driver to play";
  test::TempFolder work;
  // Each cycle starts the driver twice: about 20 s in all in the debug build, 90 s under the sanitizers.
  const int cycles = FromEnvironment("LUMORA_CRASH_CYCLES", 500);
  // A wallet that can buy whatever is offered, so the loop reaches merges, upgrades and the saves they
  // make within a few hundred short runs.
  fs::create_directories(work.path() / "data");
  {
    std::string error;
    auto prefs = SqlitePreferenceStore::OpenFile(work.path() / "data" / "prefs.sqlite3", &error);
    ASSERT_TRUE(prefs) << error;
    prefs->SetFloat(PrefUtility::PREF_MONEY, 1e6f);
  }
  CrashLoop loop(work.path(), 20240601);
  const auto started = Clock::now();
  for (int c = 0; c < cycles && loop.violations() < 5; ++c) loop.Cycle(c);
  loop.Finish();
  const Json& reached = loop.lastState();
  test::ReportFigures("crash loop",
                      {{"cycles", loop.cycles()},
                       {"violations", loop.violations()},
                       {"commandsAcknowledged", loop.commandsAcknowledged()},
                       {"killsMidCommand", loop.killsMidCommand()},
                       {"killsMidSave", loop.killsMidSave()},
                       {"money", reached.value("money", 0.0)},
                       {"addLevel", reached.value("addLevel", 0)},
                       {"mergeLevel", reached.value("mergeLevel", 0)},
                       {"incomeLevel", reached.value("incomeLevel", 0)},
                       {"seconds", std::chrono::duration<double>(Clock::now() - started).count()}});
  EXPECT_EQ(loop.violations(), 0);
}

}  // namespace
}  // namespace lumora

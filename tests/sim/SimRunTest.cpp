// Short real runs: the same seed plays the same game, and a generous configuration reaches every
// milestone a designer asks about.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/GameView.h"
#include "sim/ProcessPool.h"
#include "sim/SimRun.h"
#include "sim/SimSummary.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Reads bytes without newline conversion, so two files compare equal only when they are identical.
// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SimRunTest : public ::testing::Test {
 protected:
  // Makes the run's folder before returning, so each name gives a run its own place to write. Only
  // the tapper gets a tap rate; the other kinds get 0. The length comes in minutes and is stored
  // in hours: 1.5 becomes 0.025.
  RunSettings Settings(const std::string& name, BotKind kind, double minutes) {
    RunSettings settings;
    settings.runDir = folder_.path() / name;
    fs::create_directories(settings.runDir);
    settings.bot.kind = kind;
    settings.bot.tapsPerSecond = kind == BotKind::Tapper ? BotSettings::kDefaultTaps : 0;
    settings.hours = minutes / 60.0;
    settings.sampleSeconds = 5;
    return settings;
  }
  fs::path WriteConfig(const Json& values) {
    const fs::path file = folder_.path() / "remote_config.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is handed out. The name is fixed, and a second call replaces the first file.
    std::ofstream(file) << values.dump();
    return file;
  }

  test::TempFolder folder_;
};

TEST_F(SimRunTest, TheSameSeedPlaysTheSameGame) {
  // Neither run sets a seed, so both use the same default. Only their folders differ.
  RunSettings a = Settings("a", BotKind::Greedy, 1.5);
  RunSettings b = Settings("b", BotKind::Greedy, 1.5);
  a.bot.ads = b.bot.ads = true;
  const Json first = RunSimulation(a);
  const Json second = RunSimulation(b);
  ASSERT_FALSE(first.contains("error")) << first.dump();
  const std::string series = Read(a.runDir / "series.csv");
  // 90 seconds sampled every 5 give about 18 rows, so 15 leaves some slack. It also keeps the
  // comparison below from passing on two empty files.
  EXPECT_GT(std::count(series.begin(), series.end(), '\n'), 15);
  EXPECT_EQ(series, Read(b.runDir / "series.csv"));
  EXPECT_EQ(Read(a.runDir / "purchases.csv"), Read(b.runDir / "purchases.csv"));
  EXPECT_EQ(first["milestones"], second["milestones"]);
  EXPECT_GT(first["purchases"].get<int>(), 3);
  // The game's data folder is the run's own and goes away with it.
  EXPECT_FALSE(fs::exists(a.runDir / "data"));
}

TEST_F(SimRunTest, AGenerousConfigurationReachesEveryMilestoneInOrder) {
  RunSettings settings = Settings("generous", BotKind::Tapper, 1);
  settings.remoteConfig = WriteConfig(Json{{"BaseAddRopePrice", 1},
                                           {"IncrementalAddRopePrice", 0},
                                           {"BaseMergePrice", 1},
                                           {"IncrementalMergePrice", 0},
                                           {"KnitButtonShowLevel", 2},
                                           {"IsNewMapEnable", true},
                                           {"NewMapButtonShowLevel", 2},
                                           {"NewMapRopeLimit", 60}});
  const Json report = RunSimulation(settings);
  ASSERT_FALSE(report.contains("error")) << report.dump();
  const Json& m = report["milestones"];
  // A milestone must be a number before the order is checked, since converting any other JSON type
  // to double throws.
  for (const char* name : {"first reel", "first merge", "knitting button", "next-map unlock", "map 1"})
    ASSERT_TRUE(m[name].is_number()) << name << " not reached: " << m.dump();
  // The first reel may share its moment with the first merge or the knitting button, so equal
  // times pass. Map 1 must come strictly after its unlock.
  EXPECT_LE(m["first reel"].get<double>(), m["first merge"].get<double>());
  EXPECT_LE(m["first reel"].get<double>(), m["knitting button"].get<double>());
  EXPECT_LT(m["next-map unlock"].get<double>(), m["map 1"].get<double>());
  EXPECT_EQ(report["final"]["map"], 1);
  // The purchases file says what was bought, when and for how much.
  const std::string purchases = Read(settings.runDir / "purchases.csv");
  EXPECT_NE(purchases.find(",0,add reel,1,1,money,"), std::string::npos) << purchases.substr(0, 400);
  EXPECT_NE(purchases.find(",merge,"), std::string::npos);
}

// The run's preferences and saves live in memory: each new session plays on from them (the rope
// collected since the first start and the add-reel level never fall back), and a run that keeps its
// data finds the saves on disk as the game wrote them.
TEST_F(SimRunTest, SessionsPlayOnFromWhatTheLastOneLeft) {
  // Three minutes at one minute a session must give three sessions, so the minutes away do not use
  // up the run's length.
  RunSettings settings = Settings("kept", BotKind::Greedy, 3);
  settings.sessionMinutes = 1;
  settings.awayMinutes = 1;
  // Without this the data folder goes away with the run, and the save read at the end would not be
  // there.
  settings.keepData = true;
  const Json report = RunSimulation(settings);
  ASSERT_FALSE(report.contains("error")) << report.dump();
  EXPECT_EQ(report["final"]["sessions"], 3);
  std::istringstream series(Read(settings.runDir / "series.csv"));
  std::string row;
  std::getline(series, row);
  // The cells below are picked by position, total_rope at 3 and add_level at 6, so the start of
  // the header is pinned first. A column inserted before them fails here and not as a puzzling
  // number.
  ASSERT_EQ(row.rfind("time_s,money,rope,total_rope,income_per_s,earned_per_s,add_level,", 0), 0u) << row;
  double lastTotalRope = 0;
  int lastAddLevel = 0, rows = 0;
  while (std::getline(series, row)) {
    std::vector<std::string> cells;
    std::istringstream line(row);
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    ASSERT_GT(cells.size(), 6u) << row;
    EXPECT_GE(std::stod(cells[3]), lastTotalRope) << row;
    EXPECT_GE(std::stoi(cells[6]), lastAddLevel) << row;
    lastTotalRope = std::stod(cells[3]);
    lastAddLevel = std::stoi(cells[6]);
    ++rows;
  }
  // Three minutes sampled every 5 seconds give about 36 rows. The count also proves that the loop
  // above checked something.
  EXPECT_GT(rows, 30);
  const std::vector<int> reels = report["final"]["reels"].get<std::vector<int>>();
  EXPECT_GE(reels.size(), 2u);
  // With exceptions off, unreadable text gives a discarded value, which is not an object, so a
  // missing or broken save fails the next assertion instead of throwing.
  const Json saved = Json::parse(Read(settings.runDir / "data" / "InputReelSave0.json"), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  std::vector<int> savedReels;
  for (const Json& reel : saved["InputReelGroups"][0]["InputReels"]) savedReels.push_back(reel["ReelLevel"]);
  // Compared as lists, so the order of the reels must match as well as their levels.
  EXPECT_EQ(savedReels, reels);
}

TEST(SimParts, MoneyLabelsReadAsTheGameWritesThem) {
  // The dollar sign is required, "/s" is ignored, and k, m and b multiply by a thousand, a million
  // and a billion. A missing number or an unknown suffix gives no value, not zero.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"$12", 12},         {"$0.1/s", 0.1},      {"$1.25k/s", 1250},  {"$2.00m", 2e6},
      {"$3.50b/s", 3.5e9}, {"12", std::nullopt}, {"$", std::nullopt}, {"$1.2x", std::nullopt}};
  for (const auto& [text, value] : cases) {
    const std::optional<double> parsed = ParseMoneyText(text);
    ASSERT_EQ(parsed.has_value(), value.has_value()) << text;
    if (value) {
      EXPECT_DOUBLE_EQ(*parsed, *value) << text;
    }
  }
}

TEST(SimParts, ARunThatNeverGotThereCountsAsLaterThanAll) {
  // The missing time sorts last, as 10, 30, never. The middle one is 30, and the largest is never,
  // so max is empty.
  const MilestoneStats some = MilestoneStats::Of({30.0, std::nullopt, 10.0});
  EXPECT_EQ(some.reached, 2);
  EXPECT_EQ(some.median, 30.0);
  EXPECT_EQ(some.min, 10.0);
  EXPECT_FALSE(some.max);
  EXPECT_EQ(some.Text(), "30s [10s-never] 2/3");
  // Sorted as 10, never, never, the middle one is a run that did not get there, so there is no
  // median although one run did.
  const MilestoneStats few = MilestoneStats::Of({std::nullopt, std::nullopt, 10.0});
  EXPECT_FALSE(few.median);
  EXPECT_EQ(MilestoneStats::Of({std::nullopt}).Text(), "not reached");
  // An even count takes the mean of the middle two: (60 + 3600) / 2 = 1830.
  EXPECT_EQ(MilestoneStats::Of({60.0, 3600.0}).median, 1830.0);
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; from an hour up the seconds are dropped.
  EXPECT_EQ(FormatDuration(3725), "1h02m");
  EXPECT_EQ(FormatDuration(0.5), "0.5s");
}

TEST(SimParts, ChildrenRunAtMostJobsAtATimeAndReportTheirStatus) {
  test::TempFolder folder;
  std::vector<ChildJob> jobs;
  // Each child prints its number and exits with it, so a result or a log filed under the wrong job
  // shows up.
  for (int i = 0; i < 5; ++i)
    jobs.push_back({{"/bin/sh", "-c", "echo run " + std::to_string(i) + "; exit " + std::to_string(i)},
                    folder.path() / ("log" + std::to_string(i))});
  int done = 0;
  const auto results = RunChildren(jobs, 2, [&](size_t, const ChildResult&) { ++done; });
  EXPECT_EQ(done, 5);
  // Results are in the order of the jobs, whichever child ends first.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(results[i].started);
    EXPECT_EQ(results[i].exitCode, i);
    EXPECT_EQ(Read(jobs[i].log), "run " + std::to_string(i) + "\n");
  }
}

}  // namespace
}  // namespace lumora

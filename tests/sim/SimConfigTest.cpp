// What a designer can get wrong on the command line or in the base file, and what the grid becomes.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/RemoteKeys.h"
#include "sim/SimApp.h"
#include "sim/SimOptions.h"
#include "sim/SweepGrid.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Text goes to the parser exactly as it would be typed. The key must match in full, while the
// reason only has to occur somewhere in the message, so the wording around it can change.
struct SweepCase {
  const char* text;
  const char* key;
  const char* reason;  // a part of the reason
};

TEST(SimConfig, BadSweepsNameTheKeyAndTheReason) {
  // Several rows look alike but fail for different causes. 1e999 is a well-formed number that
  // overflows a double to infinity, so it is refused as not finite. 0:1:0.0001 would make 10001
  // values, above the cap of 1000. 3e10 has no fraction but does not fit a 32-bit integer, and it
  // gets the same "whole numbers" reason as the step of 0.5.
  const SweepCase cases[] = {
      {"NoSuchKey=1:2:1", "NoSuchKey", "unknown key"},
      {"IsNewMapEnable=0:2:1", "IsNewMapEnable", "sweeps 0 (false) and 1 (true)"},
      {"PopupOrder=0:1:1", "PopupOrder", "only number and boolean keys"},
      {"ExponentialIncomePrice=1:2", "ExponentialIncomePrice", "bad range syntax"},
      {"ExponentialIncomePrice", "ExponentialIncomePrice", "bad range syntax"},
      {"=1:2:1", "", "bad range syntax"},
      {"ExponentialIncomePrice=1:x:1", "ExponentialIncomePrice", "TO 'x' is not a number"},
      {"ExponentialIncomePrice=1:2:0", "ExponentialIncomePrice", "STEP must be above 0"},
      {"ExponentialIncomePrice=1:2:-0.5", "ExponentialIncomePrice", "STEP must be above 0"},
      {"ExponentialIncomePrice=nan:2:1", "ExponentialIncomePrice", "FROM is not finite"},
      {"ExponentialIncomePrice=1:inf:1", "ExponentialIncomePrice", "TO is not finite"},
      {"ExponentialIncomePrice=1:1e999:1", "ExponentialIncomePrice", "TO is not finite"},
      {"ExponentialIncomePrice=3:2:0.5", "ExponentialIncomePrice", "FROM is above TO"},
      {"ExponentialIncomePrice=0:1:0.0001", "ExponentialIncomePrice", "at most 1000"},
      {"CountToMerge=1:3:0.5", "CountToMerge", "whole numbers"},
      {"GiftBoxTimer=1:3e10:1e9", "GiftBoxTimer", "whole numbers"},
  };
  for (const SweepCase& c : cases) {
    // A fresh error for each case, so a reason left by the case before cannot satisfy the checks.
    ConfigError error;
    EXPECT_FALSE(SweepGrid::ParseAxis(c.text, error)) << c.text;
    EXPECT_EQ(error.key, c.key) << c.text;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << ": " << error.reason;
  }
}

// The same idea for a value from a JSON file, where the JSON type matters as well as the number.
struct ValueCase {
  Json value;
  const char* reason;
};

TEST(SimConfig, BaseValuesOfTheWrongKindAreRefusedAsTheGameWould) {
  // The numbers sit just beyond what each type can hold: 1e12 is whole but above 2147483647, and
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The text "2.2" is
  // refused although it reads as a number, because strings are not converted.
  const std::pair<const char*, ValueCase> cases[] = {
      {"Nope", {1, "unknown key"}},
      {"IsNewMapEnable", {1, "is a number, expected true or false"}},
      {"CountToMerge", {2.5, "fractional part"}},
      {"MinSlotCount", {1e12, "32-bit integer range"}},
      {"ExponentialIncomePrice", {"2.2", "is a string, expected a number"}},
      {"NewMapRopeLimit", {1e300, "float range"}},
      {"PopupOrder", {Json::array({0, 1}), "is an array, expected a string"}},
  };
  for (const auto& [key, c] : cases) {
    // The braces build an object with one member, so exactly one error is due. The size is
    // asserted because the next lines read the first element.
    const std::vector<ConfigError> errors = CheckRemoteValues(Json{{key, c.value}});
    ASSERT_EQ(errors.size(), 1u) << key;
    EXPECT_EQ(errors[0].key, key);
    EXPECT_NE(errors[0].reason.find(c.reason), std::string::npos) << key << ": " << errors[0].reason;
  }
  // What the game accepts passes: an integer for a number key, a whole float for an integer key.
  EXPECT_TRUE(CheckRemoteValues(Json{{"ExponentialIncomePrice", 2},
                                     {"CountToMerge", 3.0},
                                     {"IsNewMapEnable", true},
                                     {"PopupOrder", "1,0,2,3,4,5"},
                                     {"KnitItemPrice14", 250}})
                  .empty());
}

TEST(SimConfig, EveryProblemIsReportedAndNothingRuns) {
  test::TempFolder folder;
  const auto base = folder.path() / "base.json";
  // Two problems in the file and two more in the sweeps below. All four must be reported by one
  // start, so neither source may stop the checking of the other.
  std::ofstream(base) << R"({"ExponentialIncomePrice": "high", "Typo": 1})";
  const auto out = folder.path() / "out";
  const std::string outText = out.string(), baseText = base.string();
  std::vector<std::string> args = {"lumora-sim", "--remote-config", baseText, "--sweep", "CountToMerge=1:2:0",
                                   "--sweep",    "NoSuch=1:2:1",    "--out",  outText};
  // The pointers lead into the strings held by args, so args must not change or go away while argv
  // is in use.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SimMain(static_cast<int>(argv.size()), argv.data()), 2);
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (const char* part : {"ExponentialIncomePrice: is a string", "Typo: unknown key",
                           "CountToMerge: STEP must be above 0", "NoSuch: unknown key", "nothing was run"})
    EXPECT_NE(said.find(part), std::string::npos) << part << " in\n" << said;
  // The output folder is missing too, which shows that the checks come before anything is written.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SimConfig, BadOptionsAreReportedWithTheirFlag) {
  // Four known flags with bad values and one unknown flag. Parsing has to go on after each bad one
  // for all five messages to appear.
  const ParsedOptions parsed =
      ParseSimOptions({"--hours", "-1", "--bot", "lazy", "--seeds", "0", "--jobs", "x", "--frobnicate"});
  const std::string all = [&] {
    std::string s;
    for (const std::string& e : parsed.errors) s += e + "\n";
    return s;
  }();
  for (const char* part : {"--hours takes", "--bot takes idle, tapper or greedy", "--seeds takes",
                           "--jobs takes", "unknown argument '--frobnicate'"})
    EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
  // Both options are well formed here. The error comes from the combination, since an idle bot
  // does not tap.
  EXPECT_FALSE(ParseSimOptions({"--bot", "idle", "--taps", "3"}).errors.empty());
  EXPECT_DOUBLE_EQ(ParseSimOptions({"--bot", "tapper"}).options.bot.tapsPerSecond, BotSettings::kDefaultTaps);
}

TEST(SimConfig, AGridVariesTheFirstKeySlowestWithValuesAsTyped) {
  ConfigError error;
  auto a = SweepGrid::ParseAxis("ExponentialIncomePrice=1.1:1.3:0.1", error);
  auto b = SweepGrid::ParseAxis("CountToMerge=2:4:1", error);
  ASSERT_TRUE(a && b) << error.reason;
  // The comparison is exact. Adding the step again and again would give 1.2000000000000002 for the
  // second value and fail here.
  EXPECT_EQ(a->values, (std::vector<double>{1.1, 1.2, 1.3}));
  // Three values by three values make nine points. The last key moves fastest, so point 3 * i + j
  // takes value i of the first key and value j of the second; points[5], used below, is 1.2 with
  // 4.
  const std::vector<SweepPoint> points = SweepGrid::Expand({*a, *b});
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points[0].label, "ExponentialIncomePrice=1.1,CountToMerge=2");
  EXPECT_EQ(points[1].label, "ExponentialIncomePrice=1.1,CountToMerge=3");
  EXPECT_EQ(points[8].label, "ExponentialIncomePrice=1.3,CountToMerge=4");
  // No axes means no points, not a single point without changes. The plan adds the base by itself.
  EXPECT_TRUE(SweepGrid::Expand({}).empty());

  // A point's file keeps the base values and writes integer keys as integers.
  const Json config = PointConfig(Json{{"IsNewMapEnable", true}, {"CountToMerge", 9}}, points[5]);
  // The key that is not swept comes through from the base, while the swept CountToMerge replaces
  // the base's 9 with 4.
  EXPECT_EQ(config["IsNewMapEnable"], true);
  EXPECT_TRUE(config["CountToMerge"].is_number_integer());
  EXPECT_EQ(config["CountToMerge"], 4);
  EXPECT_DOUBLE_EQ(config["ExponentialIncomePrice"].get<double>(), 1.2);

  // Each axis is valid alone, so only a check of all axes together can find the repeated key. The
  // pair gives one error, not one for each axis.
  const auto twice = SweepGrid::CheckTogether({*b, *b});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_NE(twice[0].reason.find("swept twice"), std::string::npos);
}

TEST(SimConfig, APlanComparesTheBaseWithTheSweptPoints) {
  SimOptions options;
  options.sweeps = {"ExponentialIncomePrice=2:3:0.25"};
  SimPlan plan = PlanSimulation(options);
  ASSERT_TRUE(plan.errors.empty());
  // The sweep gives 2, 2.25, 2.5, 2.75 and 3, both ends included. With the base in front that
  // makes six points, and the last value stands at index 5.
  ASSERT_EQ(plan.points.size(), 6u);
  EXPECT_TRUE(plan.points[0].isBase);
  EXPECT_EQ(plan.points[5].label, "ExponentialIncomePrice=3");
  options.includeBase = false;
  EXPECT_EQ(PlanSimulation(options).points.size(), 5u);
  // The base is still switched off here, yet one point remains: a plan without sweeps has
  // something to run.
  options.sweeps.clear();
  EXPECT_EQ(PlanSimulation(options).points.size(), 1u);
}

TEST(RemoteKeysTest, TheSimulatorChecksTheGamesOwnTable) {
  const auto& table = GameConfigManager::RemoteValues();
  ASSERT_EQ(RemoteKeys::All().size(), table.size());
  // The order must match as well as the names, because the entries are compared index by index.
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(RemoteKeys::All()[i].name, table[i].key);
  const RemoteKey* price = RemoteKeys::Find("BaseAddRopePrice");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->defaultValue, 10.0);
  // An empty result means the value is accepted. Zero passes for this key and -5 does not, so the
  // lower limit lies between them or at zero.
  EXPECT_FALSE(RemoteKeys::Problem(*price, 0.0));
  const auto negative = RemoteKeys::Problem(*price, -5.0);
  ASSERT_TRUE(negative);
  EXPECT_NE(negative->find("outside"), std::string::npos) << *negative;
  const RemoteKey* merge = RemoteKeys::Find("CountToMerge");
  ASSERT_NE(merge, nullptr);
  // A million is a whole number well inside 32 bits and is still refused, so a value of the right
  // kind must also suit its key.
  EXPECT_TRUE(RemoteKeys::Problem(*merge, 1000000));
  EXPECT_TRUE(RemoteKeys::Problem(*merge, "2"));
  EXPECT_FALSE(RemoteKeys::Problem(*merge, 3));
}

}  // namespace
}  // namespace lumora

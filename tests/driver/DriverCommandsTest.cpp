// The commands over a host that offers less than the headless driver, as the page does: its own refusals,
// its own advance limit, its own keys and commands, and no key for what it does not record.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/DriverCommands.h"
#include "driver/HeadlessHost.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using Json = DriverCommands::Json;

// The headless game behind a page-like front: no scripted advertisements, no restarts, no sound record.
class LimitedHost final : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  // The bound is inclusive: "advance 60" runs and "advance 60.5" is refused. The number decides,
  // and MaxAdvanceText() supplies the wording of the refusal, so the two have to change together.
  double MaxAdvanceSeconds() const override { return 60.0; }
  std::string_view MaxAdvanceText() const override { return "one minute here"; }
  // Null means that no record is kept, and the state then leaves out "sounds" altogether instead
  // of giving an empty list.
  const RecentRecords<AudioPlay>* SoundsPlayed() override { return nullptr; }
  void AddHostState(Json& state) override { state["hostKey"] = 7; }
  // Returning nullopt passes the name on, and it ends as an unknown command. The command's name is
  // itself the first word, so "count a b" answers 3.
  std::optional<Json> HostCommand(const DriverCommands::Words& w) override {
    if (w[0] != "count") return std::nullopt;
    Json a = DriverCommands::Ok();
    a["words"] = w.size();
    return a;
  }
  // Two different texts show that the reason is picked per command and reaches the answer
  // unchanged.
  std::string_view Refusal(DriverCommands::Optional command) const override {
    return command == DriverCommands::Optional::AdOutcome ? "no scripted advertisements" : "not here";
  }
  // Restart and Kill must stay unreached once Refusal() has spoken, so running either one fails
  // the test by itself.
  void Restart(double) override { ADD_FAILURE() << "a refused restart ran"; }
  void Kill(double) override { ADD_FAILURE() << "a refused kill ran"; }
};

class DriverCommandsTest : public ::testing::Test {
 protected:
  // Options() already reads folder_ here, so folder_ has to be constructed before host_, and host_
  // before the commands that refer to it.
  DriverCommandsTest() : host_(Options()), commands_(host_) {}

  HeadlessGame::Options Options() const {
    HeadlessGame::Options options;
    options.dataFolder = folder_.path();
    options.logToStderr = false;
    return options;
  }

  // Members are built in this order and destroyed in reverse: the folder outlives the host that
  // writes to it, and the host outlives the commands.
  test::TempFolder folder_;
  LimitedHost host_;
  DriverCommands commands_;
};

TEST_F(DriverCommandsTest, OptionalCommandsAreRefusedWithTheHostsReasonBeforeTheirArguments) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"ad", "no scripted advertisements"},
      {"ad finished", "no scripted advertisements"},
      {"ad maybe", "no scripted advertisements"},
      {"restart", "not here"},
      {"kill", "not here"},
      {"quit", "not here"},
  };
  // A missing, a good and a bad argument to "ad" must give the same refusal. A usage error here
  // would mean the arguments were checked first.
  for (const Case& c : cases) {
    const Json a = commands_.Execute(c.line);
    EXPECT_EQ(a["ok"], false) << c.line;
    EXPECT_EQ(a.value("error", ""), c.error) << c.line;
  }
  EXPECT_FALSE(commands_.QuitRequested());
}

TEST_F(DriverCommandsTest, AdvanceKeepsToTheHostsLimit) {
  EXPECT_EQ(commands_.Execute("advance 60.5")["error"], "seconds out of range (0 to one minute here)");
  const Json a = commands_.Execute("advance 60");
  ASSERT_EQ(a["ok"], true);
  EXPECT_NEAR(a["time"].get<double>(), 60.0, 1e-9);
}

TEST_F(DriverCommandsTest, StateHasTheHostsKeysAndNoneForWhatItDoesNotRecord) {
  const Json s = commands_.State();
  EXPECT_FALSE(s.contains("sounds"));
  EXPECT_TRUE(s["haptics"].is_array());
  std::vector<std::string> keys;
  // The keys are copied in answer order so that the neighbour of "adsRequested" can be checked,
  // not just the presence of "hostKey".
  for (const auto& [key, value] : s.items()) keys.push_back(key);
  const auto ads = std::find(keys.begin(), keys.end(), "adsRequested");
  ASSERT_NE(ads, keys.end());
  ASSERT_NE(ads + 1, keys.end());
  EXPECT_EQ(*(ads + 1), "hostKey");
  EXPECT_EQ(commands_.Execute("state")["state"]["hostKey"], 7);
}

TEST_F(DriverCommandsTest, HostCommandsAnswerAndOtherNamesStayUnknown) {
  EXPECT_EQ(commands_.Execute("count a b")["words"], 3);
  EXPECT_EQ(commands_.Execute("frobnicate")["error"], "unknown command: frobnicate");
}

// `state KEY...` builds only the keys asked for, each as the whole answer has it, the host's own included.
TEST_F(DriverCommandsTest, StateWithKeysAnswersJustThoseKeys) {
  ASSERT_EQ(commands_.Execute("advance 2")["ok"], true);
  // No time passes between this answer and the ones below, so the values can be compared exactly.
  const Json full = commands_.Execute("state")["state"];
  const std::vector<std::vector<std::string>> asks = {{"money"},
                                                      {"rolls", "labels", "hostKey"},
                                                      {"knit", "buttons", "gift", "gameState"},
                                                      {"upgrades", "reels"}};
  for (const auto& keys : asks) {
    std::string line = "state";
    for (const std::string& k : keys) line += " " + k;
    const Json a = commands_.Execute(line);
    ASSERT_EQ(a["ok"], true) << line;
    // The size check catches extra keys, which the comparison of the requested ones would miss.
    EXPECT_EQ(a["state"].size(), keys.size()) << line;
    for (const std::string& k : keys) EXPECT_EQ(a["state"][k], full[k]) << line << ": " << k;
  }
  // One unknown key refuses the whole request, even beside a valid one, and the error names the
  // key at fault.
  const Json unknown = commands_.Execute("state money nope");
  EXPECT_EQ(unknown["ok"], false);
  EXPECT_EQ(unknown.value("error", ""), "unknown state key: nope");
  // Not recorded by this host: not a key it has.
  EXPECT_EQ(commands_.Execute("state sounds")["ok"], false);
}

}  // namespace
}  // namespace lumora

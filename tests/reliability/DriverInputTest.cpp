// The driver's own input: random lines (seeded), from raw bytes to commands with arguments of every
// wrong shape, must never end the driver and must each get exactly one JSON answer on one line.
#include <gtest/gtest.h>

#include <random>

#include "reliability/ChildDriver.h"
#include "reliability/StateChecks.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using test::ChildDriver;
using Json = nlohmann::ordered_json;

// Arguments of every shape a command can meet; the numbers that are valid stay small, so that no line
// asks for hours of play.
constexpr const char* kArguments[] = {
    "0",
    "0.25",
    "1",
    "-1",
    "-0",
    "nan",
    "inf",
    "-inf",
    "1e308",
    "1e-320",
    "604801",
    "1e400",
    "0x10",
    "1,5",
    "+1",
    ".5",
    "5.",
    "1e",
    "--",
    "",
    "18446744073709551616",
    "99999999999999999999999",
    "MenuGame.Touch",
    "../prefs.sqlite3",
    "/etc/passwd",
    "prefs.sqlite3",
    "lumora.log",
    ".",
    "..",
    "finished",
    "skipped",
    "failed",
    "unavailable",
    "maybe",
    "PREF_MONEY",
    "PREF_\xFF",
    "\xC3\x28",
    "\xF0\x9F\x98\x80",
    "a b",
    "\t",
    "NoSuch.Button[99]",
};

constexpr const char* kCommands[] = {"advance", "state",  "press", "down", "up",   "ad",   "restart",
                                     "kill",    "events", "log",   "pref", "file", "frob", "ADVANCE"};

class LineMaker {
 public:
  explicit LineMaker(uint64_t seed) : random_(seed) {}

  std::string Next(const Json& state) {
    const double roll = Uniform();
    if (roll < 0.25) return RandomBytes(Index(200));
    if (roll < 0.30) return RandomBytes(100000);
    std::string line = kCommands[Index(std::size(kCommands))];
    // Now and then the rarer commands, which cost a whole start.
    if ((line == "restart" || line == "kill") && Uniform() < 0.8) line = "state";
    const size_t args = Index(4);
    for (size_t i = 0; i < args; ++i) line += Separator() + Argument(state);
    return line;
  }

 private:
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
  size_t Index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  std::string RandomBytes(size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
      char c = static_cast<char>(Index(256));
      bytes += c == '\n' ? ' ' : c;
    }
    return bytes;
  }

  std::string Separator() { return Uniform() < 0.9 ? " " : Uniform() < 0.5 ? "\t" : "  \r"; }

  // A name the state shows, so that some presses and touches land.
  std::string Argument(const Json& state) {
    if (Uniform() < 0.3 && state.contains("buttons") && !state["buttons"].empty()) {
      auto it = state["buttons"].begin();
      std::advance(it, static_cast<long>(Index(state["buttons"].size())));
      return it.key();
    }
    return kArguments[Index(std::size(kArguments))];
  }

  std::mt19937_64 random_;
};

TEST(DriverInput, RandomLinesGetOneJsonAnswerEachAndNeverEndTheDriver) {
  ASSERT_FALSE(ChildDriver::DriverPath().empty()) << "LUMORA_DRIVER names the driver to play";
  test::TempFolder folder;
  ChildDriver child(
      {.dataFolder = folder.path(), .seed = 11, .stderrFile = folder.path() / "driver-stderr.txt"});
  std::string error;
  ASSERT_TRUE(child.Start(&error)) << error;
  LineMaker maker(20240603);
  Json state = Json::object();
  int refused = 0;
  constexpr int kLines = 2000;
  for (int i = 0; i < kLines; ++i) {
    const std::string line = maker.Next(state);
    SCOPED_TRACE("line " + std::to_string(i) + ": " +
                 Json(line).dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 200));
    // A state after each line shows whether the line got exactly one answer: the next one must be it.
    ASSERT_TRUE(child.Send(line) && child.Send("state")) << "the driver stopped reading";
    auto answer = child.ReceiveLine(ChildDriver::kAnswerTimeout);
    ASSERT_TRUE(answer) << "no answer";
    const Json parsed = Json::parse(*answer, nullptr, false);
    ASSERT_TRUE(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean())
        << "not one JSON answer: " << answer->substr(0, 300);
    if (parsed["ok"] == false) {
      EXPECT_TRUE(parsed.contains("error") && parsed["error"].is_string()) << *answer;
      ++refused;
    }
    auto next = child.Receive();
    ASSERT_TRUE(next && next->contains("state")) << "a line got more or fewer than one answer";
    state = (*next)["state"];
    for (const std::string& p : test::StateProblems(state)) ADD_FAILURE() << p;
  }
  EXPECT_EQ(child.Quit(), 0);
  test::ReportFigures("driver input",
                      {{"lines", kLines}, {"refused", refused}, {"accepted", kLines - refused}});
}

}  // namespace
}  // namespace lumora

/*
 * Checks the headless analytics sink, which keeps each event in memory and also appends it to
 * analytics.jsonl as one JSON line. Tests send events under a clock they control, then compare the
 * file with the records through ToJson. Others cover what happens when the text is not valid
 * UTF-8, when the file cannot be written, and when a second instance opens the same folder. The
 * advertising identifier lives in its own file there and must survive from one instance to the
 * next.
 */
#include "platform/headless/HeadlessAnalytics.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/JsonText.h"
#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

class HeadlessAnalyticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<HeadlessAnalytics> Make(const std::filesystem::path& folder) {
    // The clock reads now_ at the moment of each event, so a test sets now_ just before sending.
    // It captures the fixture, so the instance must not outlive it.
    return std::make_unique<HeadlessAnalytics>(folder, [this] { return now_; });
  }
  std::vector<Json> FileLines() const {
    std::istringstream in(test::ReadFile(folder_ / "analytics.jsonl"));
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
      std::optional<Json> parsed = ParseJsonSafely(line, nullptr);
      EXPECT_TRUE(parsed) << line;
      // A line that does not parse fails the expectation but is left out of the result, so callers
      // check the size before they index.
      if (parsed) lines.push_back(std::move(*parsed));
    }
    return lines;
  }

  test::TempFolder folder_;
  double now_ = 0.0;
};

TEST_F(HeadlessAnalyticsTest, EveryEventIsOneJsonLineAndARecord) {
  auto analytics = Make(folder_.path());
  ParameterBag bag;
  // The bag is filled in a different order from the one expected in the file, where the keys come
  // sorted: big, count, placement, ratio. Equality of ordered_json depends on key order, so this
  // comparison pins the order too. The shifted value, 2 to the power 40, is 1099511627776 and
  // shows that 64-bit integers survive.
  bag.Set("placement", "double_income").Set("count", 3).Set("big", int64_t{1} << 40).Set("ratio", 0.25);
  now_ = 1.5;
  analytics->SendEvent("rewarded_shown", 4, &bag);
  now_ = 2.0;
  analytics->LevelCompleted(5);
  analytics->TrackEvent("a1b2c3");
  now_ = 3.25;
  analytics->SendEvent("plain", 6, nullptr);

  const std::vector<Json> lines = FileLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], Json::parse(R"({"seq": 0, "time": 1.5, "name": "rewarded_shown", "level": 4,
      "params": {"big": 1099511627776, "count": 3, "placement": "double_income", "ratio": 0.25}})"));
  EXPECT_EQ(lines[1], Json::parse(R"({"seq": 1, "time": 2.0, "name": "level_completed", "level": 5,
      "params": {}})"));
  // An attribution record carries a token in place of level and params, and shares the sequence
  // numbering with the other events.
  EXPECT_EQ(lines[2], Json::parse(R"({"seq": 2, "time": 2.0, "name": "attribution", "token": "a1b2c3"})"));
  EXPECT_EQ(lines[3], Json::parse(R"({"seq": 3, "time": 3.25, "name": "plain", "level": 6, "params": {}})"));

  const auto& events = analytics->Events();
  ASSERT_EQ(events.size(), 4u);
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(HeadlessAnalytics::ToJson(events[i]), lines[i]);
  EXPECT_EQ(events[2].token, "a1b2c3");
  EXPECT_FALSE(events[2].level);
  ASSERT_NE(events[0].params.Find("count"), nullptr);
  EXPECT_EQ(std::get<int64_t>(*events[0].params.Find("count")), 3);

  // EventsSince includes the number it is given: 2 returns records 2 and 3, while 4, one past the
  // last, returns nothing.
  const auto since = analytics->EventsSince(2);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].seq, 2u);
  EXPECT_TRUE(analytics->EventsSince(4).empty());
}

// Lines are written without building a JSON value; each must read byte for byte as the value's own text,
// numbers that need all their digits and texts that need escaping included.
TEST_F(HeadlessAnalyticsTest, LinesReadExactlyAsTheRecordsJson) {
  auto analytics = Make(folder_.path());
  // These values push number formatting: 1.0 / 3.0 needs many digits, while 1e-7 and 1e21 are
  // small and large enough to bring in exponents.
  const double times[] = {0.0, 1.0 / 3.0, 1e-7, 123456789.125, 1e21};
  const double amounts[] = {0.1, 100.0, -2.5e-5, 3.4028234663852886e38, 7.0 / 9.0};
  for (size_t i = 0; i < std::size(times); ++i) {
    now_ = times[i];
    ParameterBag bag;
    bag.Set("amount", amounts[i]).Set("source", "Rotate").Set("level", static_cast<int32_t>(i) - 2);
    analytics->SendEvent("money", static_cast<int32_t>(i), &bag);
  }
  ParameterBag escaped;
  escaped.Set("quote", "say \"hi\"\n").Set("back\\slash", "tab\there").Set("wide", "caf\xc3\xa9");
  analytics->SendEvent("escapes", 1, &escaped);
  analytics->TrackEvent("tok\"en");
  // The byte 0xff cannot occur in UTF-8. A strict dump would throw on it, so the comparison below
  // uses the replace handler, and the written line must hold the same replacement character.
  analytics->SendEvent("broken\xff", 2, nullptr);

  std::istringstream in(test::ReadFile(folder_ / "analytics.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto& events = analytics->Events();
  ASSERT_EQ(lines.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(lines[i],
              HeadlessAnalytics::ToJson(events[i]).dump(-1, ' ', false, Json::error_handler_t::replace))
        << "line " << i;
}

TEST_F(HeadlessAnalyticsTest, LaterRunsAppendAndBrokenTextKeepsItsLine) {
  // The temporary instance is destroyed at the end of this statement, which stands in for a
  // finished run. The second instance keeps the old line but starts its own numbering, so the
  // second line in the file has seq 0 again.
  Make(folder_.path())->LevelCompleted(1);
  auto second = Make(folder_.path());
  second->SendEvent("bad\xff name", 2, nullptr);
  ParameterBag bag;
  // 0xc3 opens a two-byte UTF-8 sequence that never continues. The bad text must not cost the
  // event its line or its level.
  bag.Set("text", "\xc3");
  second->SendEvent("bad param", 3, &bag);
  const std::vector<Json> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["seq"], 0);
  EXPECT_EQ(lines[1]["level"], 2);
  EXPECT_EQ(lines[2]["level"], 3);
}

TEST_F(HeadlessAnalyticsTest, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
  test::LogWatch log;
  // The parent folders do not exist, so writing fails for all five events. Only one log line may
  // result, and memory still holds the five.
  auto analytics = Make(folder_ / "no" / "such" / "folder");
  for (int i = 0; i < 5; ++i) analytics->LevelCompleted(i);
  EXPECT_EQ(analytics->Events().size(), 5u);
  EXPECT_EQ(log.Count(), 1u) << log.All();
  EXPECT_EQ(log.CountContaining("analytics.jsonl"), 1u);
}

TEST_F(HeadlessAnalyticsTest, AdvertisingIdentifierLastsAcrossRuns) {
  const std::string first = Make(folder_.path())->AdvertisingIdentifier();
  // 36 characters with a '4' at index 14 is the text form of a version 4 UUID: eight digits, a
  // dash, four digits and a dash come before the version digit.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4');
  EXPECT_EQ(test::ReadFile(folder_ / "advertising_id"), first + "\n");

  auto again = Make(folder_.path());
  // Asked twice, because the first answer comes from the file an earlier instance wrote and the
  // second must agree with it.
  EXPECT_EQ(again->AdvertisingIdentifier(), first);
  EXPECT_EQ(again->AdvertisingIdentifier(), first);

  test::TempFolder other;
  EXPECT_NE(Make(other.path())->AdvertisingIdentifier(), first);
}

TEST_F(HeadlessAnalyticsTest, DamagedIdentifierIsReplacedWithALine) {
  test::WriteFile(folder_ / "advertising_id", "not-an-identifier");
  test::LogWatch log;
  const std::string made = Make(folder_.path())->AdvertisingIdentifier();
  EXPECT_EQ(made.size(), 36u);
  EXPECT_EQ(log.CountContaining("advertising_id"), 1u);
  // The replacement has to be stored as well as returned; otherwise a new instance would meet the
  // damaged text again and make up another identifier.
  EXPECT_EQ(Make(folder_.path())->AdvertisingIdentifier(), made);
}

TEST_F(HeadlessAnalyticsTest, SettingsViewIsLogged) {
  test::LogWatch log;
  Make(folder_.path())->ShowSettingsView();
  EXPECT_EQ(log.CountContaining("Privacy settings view opened"), 1u);
}

}  // namespace
}  // namespace lumora

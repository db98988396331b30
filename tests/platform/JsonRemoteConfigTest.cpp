/*
 * Checks typed lookups in a remote config read from JSON text or a file. A document that cannot be
 * used is reported once on loading and then answers with defaults; in a usable one, a value of the
 * wrong type or range gives the caller's default and is logged once for its key. Absent keys and
 * an absent file are normal and stay silent. Most tests count log lines as closely as they check
 * values.
 */
#include "platform/headless/JsonRemoteConfig.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

enum class Kind { Int, Float, Bool, Text };

// Asks `key` as `kind` with a default no file would hold; true when the default came back.
bool AnswersDefault(JsonRemoteConfig& config, Kind kind, std::string_view key) {
  switch (kind) {
    case Kind::Int:
      return config.GetInt(key, -777) == -777;
    case Kind::Float:
      return config.GetFloat(key, -7.5f) == -7.5f;
    case Kind::Bool:
      // A bool has no unlikely value to serve as a marker, so both defaults are tried: a stored
      // true would fail the second call and a stored false the first.
      return config.GetBool(key, true) && !config.GetBool(key, false);
    case Kind::Text:
      return config.GetString(key, "fallback") == "fallback";
  }
  return false;
}

// One wrong value as raw JSON text, the getter that asks for it, and a piece of text that the log
// line must contain.
struct BadValue {
  Kind kind;
  const char* json;
  const char* reason;
};

TEST(JsonRemoteConfig, BadValueAnswersTheDefaultAndIsLoggedOnce) {
  // The integer limits are missed by one on either side: 2147483648 and -2147483649.
  // 9223372036854775808 does not fit a signed 64-bit integer either, so it must not wrap on the
  // way to 32 bits. 1e39 is a valid double but lies above the largest float, about 3.4e38.
  const BadValue cases[] = {
      {Kind::Int, R"("3")", "is a string"},
      {Kind::Int, "3.5", "fractional"},
      {Kind::Int, "true", "is a boolean"},
      {Kind::Int, "null", "is null"},
      {Kind::Int, "[3]", "is an array"},
      {Kind::Int, R"({"v": 3})", "is an object"},
      {Kind::Int, "2147483648", "32-bit"},
      {Kind::Int, "-2147483649", "32-bit"},
      {Kind::Int, "9223372036854775808", "32-bit"},
      {Kind::Int, "1e39", "32-bit"},
      {Kind::Float, "1e39", "float range"},
      {Kind::Float, "-1e39", "float range"},
      {Kind::Float, R"("1.5")", "is a string"},
      {Kind::Float, "false", "is a boolean"},
      {Kind::Float, "null", "is null"},
      {Kind::Bool, R"("true")", "is a string"},
      {Kind::Bool, "1", "is a number"},
      {Kind::Bool, "0", "is a number"},
      {Kind::Bool, "null", "is null"},
      {Kind::Text, "5", "is a number"},
      {Kind::Text, "false", "is a boolean"},
      {Kind::Text, "null", "is null"},
      {Kind::Text, R"(["a"])", "is an array"},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.json);
    test::LogWatch log;
    // A good key sits beside the bad one to show that a single wrong value does not spoil the rest
    // of the document.
    JsonRemoteConfig config(std::string(R"({"good": 4, "bad_key": )") + c.json + "}");
    EXPECT_EQ(config.GetInt("good", 0), 4);
    EXPECT_TRUE(AnswersDefault(config, c.kind, "bad_key"));
    // Asked a second time so that the count below proves the key is logged once and not on each
    // call.
    EXPECT_TRUE(AnswersDefault(config, c.kind, "bad_key"));
    ASSERT_EQ(log.Count(), 1u) << log.All();
    EXPECT_TRUE(log.Lines()[0].isError);
    EXPECT_EQ(log.CountContaining("bad_key"), 1u);
    EXPECT_EQ(log.CountContaining(c.reason), 1u) << log.All();
  }
}

TEST(JsonRemoteConfig, GoodValuesReadBack) {
  test::LogWatch log;
  JsonRemoteConfig config(R"({
    "int": 3, "intAsFloat": 3.0, "negZero": -0, "negZeroFloat": -0.0, "max": 2147483647, "min": -2147483648,
    "float": 1.5, "floatFromInt": 2, "bigFloat": 3.4e38, "yes": true, "no": false,
    "text": "h\u00e9llo", "empty": ""})");
  EXPECT_EQ(config.GetInt("int", 0), 3);
  // 3.0 has no fraction, so it is accepted as an integer, while 3.5 is refused.
  EXPECT_EQ(config.GetInt("intAsFloat", 0), 3);
  // The default is 9 so that a 0 can only have come from the file.
  EXPECT_EQ(config.GetInt("negZero", 9), 0);
  EXPECT_EQ(config.GetInt("negZeroFloat", 9), 0);
  EXPECT_EQ(config.GetInt("max", 0), INT32_MAX);
  EXPECT_EQ(config.GetInt("min", 0), INT32_MIN);
  EXPECT_EQ(config.GetFloat("float", 0), 1.5f);
  EXPECT_EQ(config.GetFloat("floatFromInt", 0), 2.0f);
  EXPECT_EQ(config.GetFloat("bigFloat", 0), 3.4e38f);
  EXPECT_EQ(config.GetFloat("negZeroFloat", 1), 0.0f);
  EXPECT_TRUE(config.GetBool("yes", false));
  EXPECT_FALSE(config.GetBool("no", true));
  EXPECT_EQ(config.GetString("text", ""), "h\xC3\xA9llo");
  // An empty string is a real value and must not be taken for an absent key.
  EXPECT_EQ(config.GetString("empty", "x"), "");
  EXPECT_EQ(config.GetInt("absent", 11), 11);
  EXPECT_EQ(config.GetString("absent", "d"), "d");
  EXPECT_EQ(log.Count(), 0u) << log.All();
}

TEST(JsonRemoteConfig, KeyIsLoggedOnceWhicheverWayItIsAsked) {
  test::LogWatch log;
  JsonRemoteConfig config(R"({"a": "x", "b": [1]})");
  EXPECT_TRUE(AnswersDefault(config, Kind::Int, "a"));
  EXPECT_TRUE(AnswersDefault(config, Kind::Float, "a"));
  EXPECT_TRUE(AnswersDefault(config, Kind::Bool, "a"));
  EXPECT_TRUE(AnswersDefault(config, Kind::Text, "b"));
  EXPECT_TRUE(AnswersDefault(config, Kind::Int, "b"));
  EXPECT_EQ(config.GetString("a", ""), "x");
  // Logging is remembered by key, not by key and type: three wrong questions about "a" and two
  // about "b" make two lines. A mismatch does not block the right question, so "a" still reads as
  // text.
  EXPECT_EQ(log.Count(), 2u) << log.All();
}

TEST(JsonRemoteConfig, UnusableDocumentGivesDefaultsAndOneLine) {
  // Most of these hold a readable "good": 5, yet one broken spot discards the whole document, so
  // even that key gives its default. 1e400 is beyond a double, 100000 open brackets would exhaust
  // a parser that recurses without a limit, and 0x28 cannot follow 0xc3 in UTF-8. The bare array,
  // number and null are valid JSON but not objects.
  const std::pair<const char*, std::string> cases[] = {
      {"number overflow", R"({"good": 5, "big": 1e400})"},
      {"deep nesting", R"({"good": 5, "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"invalid UTF-8", "{\"good\": 5, \"s\": \"\xc3\x28\"}"},
      {"truncated", R"({"good": 5, "s": )"},
      {"array", "[5]"},
      {"number", "5"},
      {"null", "null"},
      {"empty", ""},
      {"comment", "{\"good\": 5 // five\n}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    test::LogWatch log;
    JsonRemoteConfig config(text, "remote_config.json");
    EXPECT_EQ(log.Count(), 1u) << log.All();
    EXPECT_EQ(log.CountContaining("remote_config.json"), 1u);
    EXPECT_EQ(config.GetInt("good", -1), -1);
    EXPECT_EQ(config.GetString("s", "d"), "d");
    // Still one line after the reads: the problem was reported on loading, and lookups add
    // nothing.
    EXPECT_EQ(log.Count(), 1u) << log.All();
  }
}

TEST(JsonRemoteConfig, ByteOrderMarkIsSkipped) {
  test::LogWatch log;
  // The first three bytes are the UTF-8 byte order mark, which is not part of JSON and would
  // otherwise make the parse fail.
  JsonRemoteConfig config("\xEF\xBB\xBF{\"good\": 5}");
  EXPECT_EQ(config.GetInt("good", -1), 5);
  EXPECT_EQ(log.Count(), 0u);
}

TEST(JsonRemoteConfig, FromFile) {
  test::TempFolder folder;
  // The watch spans the whole test, so counts accumulate: 0 after the missing and the good file, 1
  // after the damaged one, 2 after the folder.
  test::LogWatch log;
  JsonRemoteConfig missing = JsonRemoteConfig::FromFile(folder / "remote_config.json");
  EXPECT_EQ(missing.GetInt("good", 1), 1);
  EXPECT_EQ(log.Count(), 0u);

  test::WriteFile(folder / "remote_config.json", R"({"good": 5, "flag": true, "name": "n", "rate": 0.5})");
  JsonRemoteConfig good = JsonRemoteConfig::FromFile(folder / "remote_config.json");
  EXPECT_EQ(good.GetInt("good", 1), 5);
  EXPECT_TRUE(good.GetBool("flag", false));
  EXPECT_EQ(good.GetString("name", ""), "n");
  EXPECT_EQ(good.GetFloat("rate", 0), 0.5f);
  EXPECT_EQ(log.Count(), 0u);

  test::WriteFile(folder / "remote_config.json", R"({"good": 5,)");
  JsonRemoteConfig damaged = JsonRemoteConfig::FromFile(folder / "remote_config.json");
  EXPECT_EQ(damaged.GetInt("good", 1), 1);
  EXPECT_EQ(log.CountContaining((folder / "remote_config.json").string()), 1u);

  // A path that exists but is a folder is logged, unlike a path where nothing exists.
  JsonRemoteConfig folderAsFile = JsonRemoteConfig::FromFile(folder.path());
  EXPECT_EQ(folderAsFile.GetInt("good", 1), 1);
  EXPECT_EQ(log.Count(), 2u) << log.All();
}

}  // namespace
}  // namespace lumora

/*
 * Feeds the JSON helpers tables of input and expected outcome: text that must parse or be refused
 * with a reason, numbers narrowed to int32 or float, text shortened for a log line, and files read
 * into a status. Loops name the running row through SCOPED_TRACE, so a failure points at its
 * input. The two number tests build their values with the JSON library directly, so a fault in
 * ParseJsonSafely cannot hide there. The log text test goes the other way and uses ParseJsonSafely
 * to confirm that the shortened text is whole.
 */
#include "engine/JsonText.h"

#include <chrono>

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// A depth of 2 gives "[[]]": the innermost array is empty, so the number of opening brackets is
// exactly the nesting level.
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Used with an opening piece such as {"a": it builds objects that are never closed.
std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct ParseCase {
  const char* name;
  // Owned rather than a literal, because some rows are built at run time and run to 100000
  // characters and more.
  std::string text;
  const char* errorFragment;  // null: the text must parse
};

TEST(ParseJsonSafely, AcceptsOrRefusesWithAReason) {
  // 64 levels is the deepest text accepted and 65 the first refused. The 100000-level rows would
  // exhaust the stack of a parser that recursed freely. Two of them are never closed yet expect
  // the depth reason, so the limit has to act before the end of the input is reached.
  const ParseCase cases[] = {
      {"object", R"({"a": [1, 2, {"b": null}]})", nullptr},
      {"scalar", "42", nullptr},
      {"byte order mark", "\xEF\xBB\xBF{\"a\": 1}", nullptr},
      {"64 levels", Nested(64), nullptr},
      {"65 levels", Nested(65), "nesting deeper than 64"},
      {"100000 levels", Nested(100000), "nesting deeper than 64"},
      {"100000 levels unclosed", std::string(100000, '['), "nesting deeper than 64"},
      {"100000 object levels", Repeat("{\"a\":", 100000), "nesting deeper than 64"},
      {"invalid UTF-8", "{\"a\": \"\xff\xfe\"}", "UTF-8"},
      {"truncated", R"({"a": [1, 2)", "unexpected end of input"},
      {"trailing text", R"({"a": 1} x)", "parse error"},
      {"double overflow", R"({"a": 1e400})", "too large"},
      {"negative overflow", "-1e400", "too large"},
      {"empty", "", "parse error"},
      {"only a byte order mark", "\xEF\xBB\xBF", "parse error"},
      {"NaN literal", R"({"a": NaN})", "parse error"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<Json> parsed = ParseJsonSafely(c.text, &error);
    if (!c.errorFragment) {
      EXPECT_TRUE(parsed.has_value()) << error;
      continue;
    }
    EXPECT_FALSE(parsed.has_value());
    // A fragment is searched for, not the whole message, so the wording around it may change.
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
  }
}

TEST(ParseJsonSafely, ErrorNeverQuotesTheText) {
  // Four ways to be refused: an unclosed string, an invalid byte inside a string, a bare word and
  // a number too large for a double. The library's own messages quote the last token read, so
  // handing them on unchanged would show the value here.
  const std::string texts[] = {
      R"({"gameSecret": "hunter2)",
      "{\"gameSecret\": \"hunter2\xff\"}",
      R"({"gameSecret": hunter2})",
      R"({"gameSecret": 12345e99999})",
  };
  for (const std::string& text : texts) {
    std::string error;
    EXPECT_FALSE(ParseJsonSafely(text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    EXPECT_EQ(error.find("12345"), std::string::npos) << error;
  }
  // The error pointer is optional, on a refusal too.
  EXPECT_FALSE(ParseJsonSafely("{", nullptr));
}

TEST(ParseJsonSafely, KeepsKeyOrderAndTheLastDuplicate) {
  std::optional<Json> parsed = ParseJsonSafely(R"({"z": 1, "a": 2, "z": 3, "m": {"k": [true]}})", nullptr);
  ASSERT_TRUE(parsed);
  // The second "z" replaces the value 1 with 3 but keeps the first one's place, so "z" still comes
  // before "a".
  EXPECT_EQ(parsed->dump(), R"({"z":3,"a":2,"m":{"k":[true]}})");
}

TEST(ParseJsonSafely, LargeObjectParsesInLinearTime) {
  // Insertion into an ordered object searches linearly; 60000 keys that way take tens of seconds.
  std::string text = "{";
  // Keys run from k0 to k59999 and each holds its own index, so looking up the last one checks the
  // key and its value together.
  constexpr int kKeys = 60000;
  for (int i = 0; i < kKeys; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  // A steady clock, since the wall clock may be set while the parse runs.
  const auto start = std::chrono::steady_clock::now();
  std::optional<Json> parsed = ParseJsonSafely(text, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size(), size_t{kKeys});
  EXPECT_EQ(parsed->at("k59999"), kKeys - 1);
  EXPECT_LT(seconds, 10.0);
}

TEST(JsonToInt32, AcceptsIntegralNumbersWithinRange) {
  // 3.0 is stored as a double but has no fraction, so it counts as integral. The limits are tried
  // on both sides: 2147483647 passes and 2147483648 does not. 18446744073709551615 is the largest
  // unsigned 64-bit value, which a plain cast would turn into -1. Booleans, strings, null and
  // arrays are refused, not converted.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"3", 3},
      {"3.0", 3},
      {"-0", 0},
      {"-0.0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483647.0", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"3.5", std::nullopt},
      {"1e39", std::nullopt},
      {"true", std::nullopt},
      {"\"3\"", std::nullopt},
      {"null", std::nullopt},
      {"[3]", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The library's parse throws on malformed text, so a typing mistake in the table fails the
    // test and cannot pass as nullopt.
    EXPECT_EQ(JsonToInt32(Json::parse(text)), expected);
  }
}

TEST(JsonToFiniteFloat, AcceptsNumbersWithinFloatRange) {
  // 3.4e38 lies just below the largest float and 1e39 above it. 1e-50 is smaller than any float
  // but zero, and rounds to zero instead of being refused.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"1.5", 1.5f},          {"3", 3.0f},
      {"-2", -2.0f},          {"3.4e38", 3.4e38f},
      {"1e-50", 0.0f},        {"18446744073709551615", 18446744073709551615.0f},
      {"1e39", std::nullopt}, {"-1e39", std::nullopt},
      {"true", std::nullopt}, {"\"1.5\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonToFiniteFloat(Json::parse(text)), expected);
  }
  // JSON text cannot spell infinity or NaN, so these are built as values.
  EXPECT_FALSE(JsonToFiniteFloat(Json(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(JsonToFiniteFloat(Json(std::numeric_limits<double>::quiet_NaN())));
}

TEST(TextForLog, StaysOnOneLineAndValidUtf8) {
  EXPECT_EQ(TextForLog("a\nb\tc\x7f"), "a?b?c?");
  const std::string plain(100, 'x');
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";  // two bytes each
  const std::string cut = TextForLog(wide);
  // 80 bytes of text plus the three dots.
  EXPECT_LE(cut.size(), 83u);
  ASSERT_TRUE(cut.ends_with("..."));
  // Each character of the input takes two bytes, so an odd number of bytes before the dots would
  // mean one was split.
  EXPECT_EQ((cut.size() - 3) % 2, 0u);
  // By default dump throws on invalid UTF-8, so a split character fails here even before the
  // parse.
  EXPECT_TRUE(ParseJsonSafely(Json(cut).dump(), nullptr)) << "the cut left a broken character";
  EXPECT_EQ(TextForLog(plain).size(), 83u);
}

TEST(ReadJsonFile, TellsMissingUnreadableDamagedAndOk) {
  test::TempFolder folder;
  EXPECT_EQ(ReadJsonFile(folder / "none.json").status, JsonFileStatus::Missing);
  // A folder exists but cannot be read as a file, which sets it apart from Missing.
  EXPECT_EQ(ReadJsonFile(folder.path()).status, JsonFileStatus::Unreadable);

  test::WriteFile(folder / "bad.json", R"({"a": )");
  const JsonFile bad = ReadJsonFile(folder / "bad.json");
  EXPECT_EQ(bad.status, JsonFileStatus::Damaged);
  EXPECT_FALSE(bad.error.empty());

  test::WriteFile(folder / "good.json", R"({"a": 1})");
  const JsonFile good = ReadJsonFile(folder / "good.json");
  ASSERT_EQ(good.status, JsonFileStatus::Ok);
  EXPECT_EQ(good.document.at("a"), 1);

  // An empty file can be read, but empty text is not JSON, so it counts as damaged.
  test::WriteFile(folder / "empty.json", "");
  EXPECT_EQ(ReadJsonFile(folder / "empty.json").status, JsonFileStatus::Damaged);
}

}  // namespace
}  // namespace lumora

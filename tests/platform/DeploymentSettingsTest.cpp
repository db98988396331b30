/*
 * Tests how deployment settings are read from a JSON file. Most tests write a text to a temporary
 * file, load it, and check both the resulting fields and the log. Together they fix the policy: a
 * missing file is silent, a damaged one gives all defaults, a bad field loses only itself, and an
 * unknown key is reported and skipped. The last test feeds broken input around a secret and
 * searches the log for it.
 */
#include "engine/services/DeploymentSettings.h"

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

class DeploymentSettingsTest : public ::testing::Test {
 protected:
  DeploymentSettings LoadText(std::string_view text) {
    test::WriteFile(file_, text);
    return DeploymentSettings::Load(file_);
  }
  // Compares with a freshly constructed object, so the default values are not repeated here and
  // may change without touching the tests.
  void ExpectDefaults(const DeploymentSettings& s) {
    const DeploymentSettings d;
    EXPECT_EQ(s.appKey, d.appKey);
    EXPECT_EQ(s.gameId, d.gameId);
    EXPECT_EQ(s.gameSecret, d.gameSecret);
    EXPECT_EQ(s.tokens, d.tokens);
    EXPECT_EQ(s.rateUsLink, d.rateUsLink);
    EXPECT_EQ(s.shareLink, d.shareLink);
    EXPECT_EQ(s.adUnavailableShare, d.adUnavailableShare);
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "settings.json";
  // Watches the log for the whole test. Tests that loop over cases create their own watch in each
  // round, so that every case is counted separately.
  test::LogWatch log_;
};

TEST_F(DeploymentSettingsTest, MissingFileGivesDefaultsSilently) {
  ExpectDefaults(DeploymentSettings::Load(file_));
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(DeploymentSettingsTest, ReadsEveryField) {
  const DeploymentSettings s = LoadText(R"({
    "appKey": "0f9e8d7c6", "gameId": "prod-id", "gameSecret": "prod-secret",
    "tokenLevel2": "aaaaa1", "tokenLevel3And6": "bbbbb2", "tokenLevel4": "ccccc3", "tokenLevel5": "ddddd4",
    "rateUsLink": "https://rate.invalid", "shareLink": "https://share.invalid", "adUnavailableShare": 0.25})");
  EXPECT_EQ(s.appKey, "0f9e8d7c6");
  EXPECT_EQ(s.gameId, "prod-id");
  EXPECT_EQ(s.gameSecret, "prod-secret");
  // The four token fields end up in one container, keyed by their JSON names.
  const decltype(s.tokens) tokens = {{"tokenLevel2", "aaaaa1"},
                                     {"tokenLevel3And6", "bbbbb2"},
                                     {"tokenLevel4", "ccccc3"},
                                     {"tokenLevel5", "ddddd4"}};
  EXPECT_EQ(s.tokens, tokens);
  EXPECT_EQ(s.rateUsLink, "https://rate.invalid");
  EXPECT_EQ(s.shareLink, "https://share.invalid");
  EXPECT_EQ(s.adUnavailableShare, 0.25);
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(DeploymentSettingsTest, BadFieldKeepsItsDefaultAndNamesTheKey) {
  // The first four appKey values each break one condition: capitals, eight characters, ten
  // characters, and a letter that is not a hex digit. The token values do the same with length,
  // capitals and a hyphen. The remaining rows give a JSON type the field does not take; even true
  // is not accepted as a number.
  const std::pair<const char*, const char*> cases[] = {
      {"appKey", R"("1A2B3C4D5")"},
      {"appKey", R"("1a2b3c4d")"},
      {"appKey", R"("1a2b3c4d5e")"},
      {"appKey", R"("1a2b3c4dg")"},
      {"appKey", "123456789"},
      {"tokenLevel2", R"("abc")"},
      {"tokenLevel3And6", R"("ABCDEF")"},
      {"tokenLevel4", R"("abc-ef")"},
      {"tokenLevel5", "null"},
      {"gameId", "5"},
      {"rateUsLink", "[]"},
      {"shareLink", "{}"},
      {"adUnavailableShare", R"("0.5")"},
      {"adUnavailableShare", "true"},
      {"adUnavailableShare", "null"},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(std::string(key) + " = " + value);
    test::LogWatch log;
    // A good field beside the bad one must still be read.
    const std::string goodField = std::string(key) == "gameId" ? R"("shareLink": "x")" : R"("gameId": "x")";
    // The second row, for example, becomes {"gameId": "x", "appKey": "1a2b3c4d"}. When gameId
    // itself is the bad key, shareLink is the good neighbour, as one key cannot play both parts.
    const DeploymentSettings s = LoadText("{" + goodField + ", \"" + key + "\": " + value + "}");
    DeploymentSettings expected;
    (std::string(key) == "gameId" ? expected.shareLink : expected.gameId) = "x";
    EXPECT_EQ(s.appKey, expected.appKey);
    EXPECT_EQ(s.gameId, expected.gameId);
    EXPECT_EQ(s.shareLink, expected.shareLink);
    // A rejected token is left out altogether and not stored as an empty entry.
    EXPECT_TRUE(s.tokens.empty());
    EXPECT_EQ(s.rateUsLink, expected.rateUsLink);
    EXPECT_EQ(s.adUnavailableShare, expected.adUnavailableShare);
    ASSERT_EQ(log.Count(), 1u) << log.All();
    EXPECT_TRUE(log.Lines()[0].isError);
    EXPECT_EQ(log.CountContaining(key), 1u);
  }
}

TEST_F(DeploymentSettingsTest, ShareIsClampedToAProbability) {
  // Numbers out of range are pulled to the nearer end and not refused like a wrong type: 1.5 gives
  // 1.0 and -2 gives 0.0.
  const std::pair<const char*, double> cases[] = {{"0", 0.0},   {"1", 1.0},  {"0.5", 0.5},
                                                  {"1.5", 1.0}, {"-2", 0.0}, {"1e300", 1.0}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LoadText(std::string(R"({"adUnavailableShare": )") + text + "}").adUnavailableShare, expected);
  }
}

TEST_F(DeploymentSettingsTest, DamagedFileGivesDefaultsAndOneLineNamingIt) {
  // In the first text appKey is complete before the input breaks off, yet it must not survive. The
  // others are valid JSON that is not an object, an empty file, invalid UTF-8, a number too large
  // for a double, and 5000 open brackets, which a parser recursing without a limit could answer
  // with a stack overflow.
  const std::string cases[] = {
      R"({"appKey": "0f9e8d7c6", )", "[1, 2]", "\"text\"", "", "{\"gameId\": \"\xff\"}", R"({"a": 1e400})",
      std::string(5000, '['),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    test::LogWatch log;
    ExpectDefaults(LoadText(text));
    ASSERT_EQ(log.Count(), 1u) << log.All();
    EXPECT_TRUE(log.Lines()[0].isError);
    EXPECT_EQ(log.CountContaining(file_.string()), 1u);
  }
}

TEST_F(DeploymentSettingsTest, UnknownKeysAreReportedAndIgnored) {
  // Keys are matched by case, so appkey does not set appKey. The nested "deep" gets no line of its
  // own, which keeps the count at two.
  const DeploymentSettings s = LoadText(R"({"gameId": "x", "appkey": "0f9e8d7c6", "extra": {"deep": 1}})");
  EXPECT_EQ(s.gameId, "x");
  EXPECT_EQ(s.appKey, DeploymentSettings().appKey);
  EXPECT_EQ(log_.Count(), 2u) << log_.All();
  EXPECT_EQ(log_.CountContaining("settings: unknown key appkey"), 1u);
  EXPECT_EQ(log_.CountContaining("settings: unknown key extra"), 1u);
}

TEST_F(DeploymentSettingsTest, SecretNeverReachesTheLog) {
  // Contains the digits 987654321, so the second search below also finds a secret given as a bare
  // number, or a fragment of the text.
  const std::string secret = "s3cr3t-Value-987654321";
  // The secret sits next to a bad field, in an unfinished string, beside an invalid byte, before a
  // missing comma, under the wrong type, and finally as a key, where a message quoting its input
  // could repeat it.
  const std::string cases[] = {
      R"({"gameSecret": ")" + secret + R"(", "tokenLevel2": 5})",
      R"({"gameSecret": ")" + secret,
      R"({"gameSecret": ")" + secret + "\xff\"}",
      R"({"gameSecret": ")" + secret + R"(" "appKey": 1})",
      R"({"gameSecret": 987654321})",
      R"({"gameSecret": [")" + secret + R"("]})",
      R"({")" + secret + R"(": 1, "gameSecret": 987654321e999})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    test::LogWatch log;
    LoadText(text);
    // Something must have been logged, otherwise the two searches would pass on an empty log.
    EXPECT_GE(log.Count(), 1u);
    const std::string all = log.All();
    EXPECT_EQ(all.find(secret), std::string::npos) << all;
    EXPECT_EQ(all.find("987654321"), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace lumora

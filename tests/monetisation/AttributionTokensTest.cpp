#include "monetisation/AttributionTokens.h"

#include <gtest/gtest.h>

#include "engine/services/DeploymentSettings.h"

namespace lumora {
namespace {

// The deployment's file overrides a level's built-in token; levels 3 and 6 read the one key they share.
TEST(AttributionTokensTest, FileTokensOverrideTheBuiltInOnes) {
  DeploymentSettings settings;
  settings.tokens = {{"tokenLevel3And6", "zzzzz9"}, {"tokenLevel7", "yyyyy8"}};
  const std::pair<int, std::string_view> cases[] = {
      {1, ""}, {2, "a1b2c3"}, {3, "zzzzz9"}, {4, "g7h8i9"}, {5, "j0k1l2"}, {6, "zzzzz9"}, {7, ""}};
  for (const auto& [level, token] : cases) EXPECT_EQ(AttributionTokenFor(level, settings), token) << level;
}

}  // namespace
}  // namespace lumora

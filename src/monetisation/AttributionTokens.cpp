#include "monetisation/AttributionTokens.h"

#include <array>

#include "engine/services/DeploymentSettings.h"

namespace lumora {
namespace {

struct LevelToken {
  int level;
  std::string_view key;  // in the settings file
  std::string_view fallback;
};

// Levels 3 and 6 share one token.
constexpr std::array<LevelToken, 5> kTokens = {{
    {2, "tokenLevel2", "a1b2c3"},
    {3, "tokenLevel3And6", "d4e5f6"},
    {4, "tokenLevel4", "g7h8i9"},
    {5, "tokenLevel5", "j0k1l2"},
    {6, "tokenLevel3And6", "d4e5f6"},
}};

}  // namespace

std::string_view AttributionTokenFor(int level, const DeploymentSettings& settings) {
  for (const LevelToken& t : kTokens) {
    if (t.level != level) continue;
    const std::string* given = settings.Token(t.key);
    return given ? std::string_view(*given) : t.fallback;
  }
  return {};
}

}  // namespace lumora

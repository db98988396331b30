#pragma once

#include <filesystem>
#include <string>

namespace lumora {

// Values that belong to a deployment rather than to the code: keys, identities, tokens and links.
// Read from "settings.json" in the data folder; anything missing keeps the default below.
struct DeploymentSettings {
  std::string appKey = "1a2b3c4d5";  // advertising wrapper app key, 9 lowercase hex characters
  std::string gameId = "lumora-game";
  std::string gameSecret = "lumora-dev-secret";  // never logged or shown
  std::string tokenLevel2 = "a1b2c3";
  std::string tokenLevel3And6 = "d4e5f6";
  std::string tokenLevel4 = "g7h8i9";
  std::string tokenLevel5 = "j0k1l2";
  std::string rateUsLink = "https://example.invalid/lumora/store";
  std::string shareLink = "https://example.invalid/lumora/store";
  // Share of rewarded requests for which no advertisement is ready (0 to 1); lets testers try that path.
  double adUnavailableShare = 0.0;

  // Reads the file; a missing file gives the defaults silently, a damaged one the defaults and a log line,
  // a field of the wrong kind keeps its default and a log line naming the field.
  static DeploymentSettings Load(const std::filesystem::path& file);
};

}  // namespace lumora

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lumora {

// Values that belong to a deployment rather than to the code: keys, identities, tokens and links.
// Read from "settings.json" in the data folder; anything missing keeps the default below.
struct DeploymentSettings {
  std::string appKey = "1a2b3c4d5";  // advertising wrapper app key, 9 lowercase hex characters
  std::string gameId = "lumora-game";
  std::string gameSecret = "lumora-dev-secret";  // never logged or shown
  std::string rateUsLink = "https://example.invalid/lumora/store";
  std::string shareLink = "https://example.invalid/lumora/store";
  // Share of rewarded requests for which no advertisement is ready (0 to 1); lets testers try that path.
  double adUnavailableShare = 0.0;
  // Attribution tokens, by their key in the file: every key that begins with kTokenPrefix, 6 lowercase
  // letters or digits each. Which token the game sends when, and its default, are the game's to say.
  std::map<std::string, std::string, std::less<>> tokens;
  static constexpr std::string_view kTokenPrefix = "token";

  // The token the file gives under `key`, or null.
  const std::string* Token(std::string_view key) const;

  // Reads the file; a missing file gives the defaults silently, a damaged one the defaults and a log line,
  // a field of the wrong kind keeps its default and a log line naming the field.
  static DeploymentSettings Load(const std::filesystem::path& file);
};

}  // namespace lumora

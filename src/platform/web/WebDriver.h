#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

class WebClient;

// The driver's line protocol against the game running in the page, so browser tests play the real game
// the way the headless tests do. The same commands and answers, except: `advance` steps the live game at
// once; `state` has no `sounds` or `haptics` (the page plays them instead of recording them); `ad`,
// `restart`, `kill` and `quit` are refused, since the page shows real test advertisements and a reload
// is the restart. One more command, `rect NAME`, tells where a button or touch target is on the page (CSS
// pixels of the canvas element), so a test can tap it with a real finger.
class WebDriver {
 public:
  explicit WebDriver(WebClient& client) : client_(client) {}

  nlohmann::ordered_json Execute(std::string_view line);
  nlohmann::ordered_json State();

 private:
  nlohmann::ordered_json Press(std::string_view name);
  nlohmann::ordered_json Pointer(bool down, const std::vector<std::string>& args);
  nlohmann::ordered_json Where(std::string_view name);
  nlohmann::ordered_json Pref(std::string_view key);
  nlohmann::ordered_json File(std::string_view name);
  nlohmann::ordered_json Listing(const std::string& what, const std::vector<std::string>& args);

  WebClient& client_;
};

}  // namespace lumora

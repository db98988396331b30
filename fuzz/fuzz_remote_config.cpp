// The remote configuration from text, then every key it holds (and every key the game reads) asked as
// each of the four kinds. Whatever the text, an answer is the stored value when it is of that kind and
// the caller's default otherwise, and a float is always finite.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameRoundTrip.h"
#include "engine/JsonText.h"
#include "frame/MainLevelManager.h"
#include "persistence/SaveSystem.h"
#include "platform/headless/JsonRemoteConfig.h"
#include "rope/RopeSystemController.h"

namespace {

using lumora::fuzzing::Fail;

// A few of the game's own keys, so that inputs reach them without having to spell them out first.
constexpr const char* kGameKeys[] = {
    "ExponentialIncomePrice", "PopupOrder",           "IsNewMapEnable", "CountToMerge",
    "MinSlotCount",           "DefaultRotatingSpeed", "GiftBoxTimer",   ""};
// A map with reels on it, so that the values that price, speed and merge them are all in use.
constexpr const char* kRopeSave =
    R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":6,"InputReels":[{"ReelLevel":2},{"ReelLevel":0}]}]})";
// Keys are looked up one by one in the document; a bound keeps a wide object from timing out.
constexpr size_t kMaxKeysAsked = 64;

void Ask(lumora::JsonRemoteConfig& config, const std::string& key) {
  const std::string s1 = config.GetString(key, "default one");
  const std::string s2 = config.GetString(key, "default two");
  if (s1 != s2 && !(s1 == "default one" && s2 == "default two")) Fail("GetString is inconsistent", key);

  const int32_t i1 = config.GetInt(key, 7);
  const int32_t i2 = config.GetInt(key, -8);
  if (i1 != i2 && !(i1 == 7 && i2 == -8)) Fail("GetInt is inconsistent", key);

  const bool b1 = config.GetBool(key, true);
  const bool b2 = config.GetBool(key, false);
  if (b1 != b2 && !(b1 && !b2)) Fail("GetBool is inconsistent", key);

  const float f1 = config.GetFloat(key, 0.5f);
  const float f2 = config.GetFloat(key, -0.25f);
  if (!std::isfinite(f1) || !std::isfinite(f2)) Fail("GetFloat answered a number that is not finite", key);
  if (f1 != f2 && !(f1 == 0.5f && f2 == -0.25f)) Fail("GetFloat is inconsistent", key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  lumora::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lumora::JsonRemoteConfig config(text, "fuzz input");
  std::vector<std::string> keys(std::begin(kGameKeys), std::end(kGameKeys));
  auto document = lumora::ParseJsonSafely(text, nullptr);
  const bool accepted = document && document->is_object();
  if (accepted)
    for (const auto& [key, value] : document->items()) {
      if (keys.size() >= kMaxKeysAsked) break;
      keys.push_back(key);
    }
  for (const std::string& key : keys) Ask(config, key);
  if (!accepted) return 0;
  // The game played under a configuration it accepted still saves a map that reads back.
  lumora::fuzzing::PlayAndSaveAgain<lumora::DataRopeSystem>(
      lumora::SaveSystem::RopeFileName(0).c_str(), kRopeSave, lumora::RopeSystemFromJson,
      [](lumora::HeadlessGame& game) { game.Advance(0.2); },
      [](lumora::HeadlessGame&) {
        auto* levels = lumora::MainLevelManager::Instance;
        if (!levels || !levels->ActiveRopeSystem) Fail("the game has no map in play", "");
        levels->ActiveRopeSystem->Refresh();
      },
      text);
  return 0;
}

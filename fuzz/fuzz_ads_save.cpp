// The offer counters as read from AdsSystem.json, then taken up by the game's offers and saved again.
#include "GameRoundTrip.h"
#include "bonus/BonusManager.h"
#include "persistence/SaveSystem.h"

namespace {

using lumora::DataAdsSystem;

void RequireFullLists(const DataAdsSystem& record) {
  // The offer code indexes these lists by kind, so whatever the file held they come back full length.
  if (record.popupOffer.size() != DataAdsSystem::kPopupKinds ||
      record.upgrade.size() != DataAdsSystem::kUpgradeKinds)
    lumora::fuzzing::Fail("an accepted record has lists of the wrong length", lumora::ToJson(record).dump());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  lumora::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumora;
  auto record = fuzzing::ReadAndRoundTrip<DataAdsSystem>(data, size, AdsSystemFromJson);
  if (!record) return 0;
  RequireFullLists(*record);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The game keeps no copy of this record: each use reads the file and writes it back.
  DataAdsSystem held;
  fuzzing::PlayAndSaveAgain<DataAdsSystem>(
      SaveSystem::kAdsFile, text, AdsSystemFromJson,
      [&held](HeadlessGame& game) {
        if (!BonusManager::Instance) fuzzing::Fail("the game has no offers", "");
        game.Advance(0.1);
        held = SaveSystem::ReadAdsSystem();
        RequireFullLists(held);
        // Picks the next offer from the counters, as the offer timer does.
        if (auto next = BonusManager::Instance->GetNextOffer(held, false)) held = *next;
      },
      [&held](HeadlessGame&) { SaveSystem::SaveAdsSystem(held); });
  return 0;
}

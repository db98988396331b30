// The offer counters as read from AdsSystem.json.
#include "SaveRecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumora::DataAdsSystem;
  auto record = lumora::fuzzing::ReadAndRoundTrip<DataAdsSystem>(data, size, lumora::AdsSystemFromJson);
  // The offer code indexes these lists by kind, so whatever the file held they come back full length.
  if (record && (record->popupOffer.size() != DataAdsSystem::kPopupKinds ||
                 record->upgrade.size() != DataAdsSystem::kUpgradeKinds))
    lumora::fuzzing::Fail("an accepted record has lists of the wrong length", lumora::ToJson(*record).dump());
  return 0;
}

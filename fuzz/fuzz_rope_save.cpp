// The reels of a map as read from InputReelSave<map>.json.
#include "SaveRecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumora::fuzzing::ReadAndRoundTrip<lumora::DataRopeSystem>(data, size, lumora::RopeSystemFromJson);
  return 0;
}

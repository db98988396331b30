// The knitting progress as read from KnitSystemNew.json.
#include "SaveRecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumora::fuzzing::ReadAndRoundTrip<lumora::DataKnitSystem>(data, size, lumora::KnitSystemFromJson);
  return 0;
}

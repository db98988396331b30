#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "persistence/SaveRecords.h"

namespace lumora::fuzzing {

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// Reads `data` with `read`. A refusal must give a reason; a record it accepts is one the game can save and
// load again: written out and read back it is the same record, and written again the same text.
template <class Record, class Reader>
std::optional<Record> ReadAndRoundTrip(const uint8_t* data, size_t size, Reader read) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<Record> record = read(text, &error);
  if (!record) {
    if (error.empty()) Fail("refused without a reason", text.substr(0, 200));
    return std::nullopt;
  }
  const std::string written = ToJson(*record).dump();
  std::optional<Record> again = read(written, &error);
  if (!again) Fail("an accepted record does not read back", error + " in " + written.substr(0, 400));
  if (!(*again == *record)) Fail("an accepted record changes when written and read", written.substr(0, 400));
  if (ToJson(*again).dump() != written)
    Fail("an accepted record writes different text", written.substr(0, 400));
  return record;
}

}  // namespace lumora::fuzzing

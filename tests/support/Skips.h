#pragma once

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace lumora::test {

// A test may skip when the machine lacks something it needs (a GL context, a font). ./test installs all
// of it and sets LUMORA_NO_SKIPS=1, so there a missing piece fails instead of passing unseen.
inline bool SkipsAllowed() {
  const char* value = std::getenv("LUMORA_NO_SKIPS");
  return !value || std::string_view(value).empty() || std::string_view(value) == "0";
}

}  // namespace lumora::test

// Skips with `reason`, or fails with it where skips are not allowed.
#define LUMORA_SKIP_OR_FAIL(reason)                                                          \
  do {                                                                                       \
    if (::lumora::test::SkipsAllowed()) GTEST_SKIP() << (reason);                            \
    FAIL() << (reason) << " (LUMORA_NO_SKIPS is set: ./test installs what this test needs)"; \
  } while (false)

#include <gtest/gtest.h>

#include "support/Skips.h"

#ifndef LUMORA_HAS_DESKTOP
// This build has no window client (SDL2 or libepoxy missing): nothing to render.
TEST(RenderTest, SkippedWithoutTheDesktopClient) {
  LUMORA_SKIP_OR_FAIL("built without the desktop client");
}
#endif

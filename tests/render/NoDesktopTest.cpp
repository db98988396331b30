#include <gtest/gtest.h>

#ifndef LUMORA_HAS_DESKTOP
// This build has no window client (SDL2 or libepoxy missing): nothing to render.
TEST(RenderTest, SkippedWithoutTheDesktopClient) {
  GTEST_SKIP() << "built without the desktop client";
}
#endif

// Drawing a frame of steady play allocates nothing: this binary's global allocator counts while asked to.
#ifdef LUMORA_HAS_DESKTOP

#include <fstream>

#include <unistd.h>

#include "RenderTestKit.h"
#include "support/CountingAllocator.h"

namespace lumora::test {
namespace {

class RenderAllocationTest : public ClientFixture {};

TEST_F(RenderAllocationTest, RedrawingAFullMapAllocatesNothing) {
  WriteDataFile("InputReelSave0.json", FullMapSave());
  LUMORA_BOOT_OR_SKIP();
  client().Advance(4.0);
  // Into the window, drawn whole, and into the kept picture, where what changed is worked out first.
  for (const bool kept : {false, true}) {
    GlRenderer::FrameInput in;
    in.drawableWidth = kWidth;
    in.drawableHeight = kHeight;
    in.offscreen = kept;
    in.ad = &client().platform().Ads().Overlay();
    // A couple of frames to size every list the renderer keeps.
    for (int i = 0; i < 3; ++i) renderer().RenderFrame(in);
    AllocationCount count;
    for (int i = 0; i < 10; ++i) {
      in.sceneTime += 1.0 / 60.0;
      in.uiTime += 1.0 / 60.0;
      renderer().RenderFrame(in);
    }
    EXPECT_EQ(count.Stop(), 0) << (kept ? "kept picture" : "window");
    if (!kept) {
      EXPECT_GT(renderer().LastStats().instances, 100);
    }
  }
}

// The address checker holds freed memory back, so resident size says nothing in its build: there the test
// is left out rather than skipped.
#ifndef __SANITIZE_ADDRESS__
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

TEST_F(RenderAllocationTest, FramesDrawnOffScreenDoNotPileUpInTheDriver) {
  WriteDataFile("InputReelSave0.json", FullMapSave());
  LUMORA_BOOT_OR_SKIP();
  client().Advance(2.0);
  // A scripted run never swaps; each frame must still be handed over and finished with, or a deferred
  // rasteriser queues them all with their buffers. Big frames make the rasteriser the slow side.
  GlRenderer::FrameInput in;
  in.drawableWidth = 1440;
  in.drawableHeight = 2560;
  in.offscreen = true;
  for (int i = 0; i < 30; ++i) renderer().RenderFrame(in);
  const long before = ResidentKb();
  for (int i = 0; i < 150; ++i) renderer().RenderFrame(in);
  EXPECT_LT(ResidentKb() - before, 20 * 1024) << "kB more resident after 150 frames";
}
#endif  // __SANITIZE_ADDRESS__

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP

// Drawing a frame of steady play allocates nothing: this binary's global allocator counts while asked to.
#ifdef LUMORA_HAS_DESKTOP

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include <unistd.h>

#include "RenderTestKit.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment = 0) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace lumora::testing {
namespace {

class RenderAllocationTest : public ClientFixture {};

TEST_F(RenderAllocationTest, RedrawingAFullMapAllocatesNothing) {
  WriteDataFile("InputReelSave0.json", FullMapSave());
  LUMORA_BOOT_OR_SKIP();
  client().Advance(4.0);
  GlRenderer::FrameInput in;
  in.drawableWidth = kWidth;
  in.drawableHeight = kHeight;
  in.offscreen = true;
  in.ad = &client().platform().Ads().Overlay();
  // A couple of frames to size every list the renderer keeps.
  for (int i = 0; i < 3; ++i) renderer().RenderFrame(in);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 10; ++i) {
    in.sceneTime += 1.0 / 60.0;
    in.uiTime += 1.0 / 60.0;
    renderer().RenderFrame(in);
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(renderer().LastStats().instances, 100);
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

TEST_F(RenderAllocationTest, FramesDrawnOffScreenDoNotPileUpInTheDriver) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address checker holds freed memory back, so resident size says nothing here";
#endif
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

}  // namespace
}  // namespace lumora::testing

#endif  // LUMORA_HAS_DESKTOP

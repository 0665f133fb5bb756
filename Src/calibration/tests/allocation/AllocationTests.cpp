// Blocks of a running calibration allocate nothing: every allocation of the process is counted,
// and none may happen while blocks of 32 channels go through after the first layout.

#include "CalibratorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<unsigned long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow and array forms too, so that every allocation pairs with the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }

// Not inlined: inlined into a caller, g++ pairs its free with the caller's new and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(CalibratorAllocations, NoneWhileBlocksOfARunGoThrough) {
    mensor_test::CalibratorRig rig;
    rig.StartWideFactorRun(80);
    // The first blocks after the layout rebuild the channel data, fill the history and make the
    // downsampler's phase table (once per process).
    rig.Feed(1, 12);
    unsigned long long const frames = rig.calibrator->FramesAnalysed();
    unsigned long long const before = g_allocations.load();
    for (unsigned i = 13; i < 60; ++i) {
        rig.Load(i);
        rig.calibrator->OnCalibrationBlock(rig.block.get());
    }
    EXPECT_EQ(g_allocations.load() - before, 0u);
    EXPECT_GT(rig.calibrator->FramesAnalysed(), frames);
}

}  // namespace

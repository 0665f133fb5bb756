// Registering and removing curves (with markers) allocates nothing once the pools are warm.

#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow forms too, so that no allocation of the program pairs another allocator's new
// with this delete (a sanitizer's runtime brings its own of each form it finds missing here).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}

// Not inlined: inlined into a caller, g++ pairs its free with the caller's new and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }

[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void Round(CnScope& scope, CVisDataItem& line, CVisDataItem& map) {
    int ids[40];
    for (int i = 0; i < 40; ++i) {
        ids[i] = scope.NeueKurveAnmelden(i % 10 == 0 ? &map : &line, false, i % 29, i % 4, 0);
        scope.KurvenMarkeSetzen(ids[i], float(i), L"mark", 0);
        scope.KurvenMarkeSetzen(ids[i], 1.f, 2.f, L"range", 1);
    }
    for (int i = 0; i < 40; i += 2)
        scope.KurveAbmelden(ids[i]);
    scope.AlleKurvenAbmelden();
}

}  // namespace

TEST(ScopeAllocation, WarmPoolsRegisterAndRemoveWithoutAllocating) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    CTestArray map(0, 1, 0, 1);
    for (int warm = 0; warm < 3; ++warm)
        Round(scope, line, map);
    const long before = g_allocations.load();
    Round(scope, line, map);
    Round(scope, line, map);
    EXPECT_EQ(before, g_allocations.load());
    // The counter counts: a fresh scope does allocate.
    { CnScope fresh; }
    EXPECT_GT(g_allocations.load(), before);
}

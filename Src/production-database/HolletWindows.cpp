/*
 * Keeps the one registered window interface, which may be absent, for code that must also run
 * without it.
 */
#include "production-database/HolletWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace hollet {

namespace {

// A function-local static is ready at first use, even during static initialisation.
std::atomic<HolletWindows*>& RegisteredWindows() {
    static std::atomic<HolletWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterHolletWindows(HolletWindows* windows) { RegisteredWindows() = windows; }

HolletWindows* GetHolletWindows() { return RegisteredWindows().load(); }

HolletWindows* HolletWindowsOrReport(wchar_t const* what) {
    HolletWindows* windows = GetHolletWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (HolletUi)\n", what);
    return windows;
}

// The pointer is kept, so begin and end reach the same object even if the registration changes
// between.
WaitCursor::WaitCursor() : m_windows(GetHolletWindows()) {
    if (m_windows != nullptr)
        m_windows->BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    if (m_windows != nullptr)
        m_windows->EndWaitCursor();
}

}  // namespace hollet

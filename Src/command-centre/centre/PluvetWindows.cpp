#include "command-centre/PluvetWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace pluvet {

namespace {

std::atomic<PluvetWindows*>& RegisteredPluvetWindows() {
    static std::atomic<PluvetWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterPluvetWindows(PluvetWindows* windows) { RegisteredPluvetWindows() = windows; }

PluvetWindows* GetPluvetWindows() { return RegisteredPluvetWindows().load(); }

PluvetWindows* PluvetWindowsOrReport(wchar_t const* what) {
    PluvetWindows* windows = GetPluvetWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PluvetUi)\n", what);
    return windows;
}

}  // namespace pluvet

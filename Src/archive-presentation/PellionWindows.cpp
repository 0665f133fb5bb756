#include "archive-presentation/PellionWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace pellion {

namespace {

std::atomic<PellionWindows*>& RegisteredPellionWindows() {
    static std::atomic<PellionWindows*> windows{nullptr};
    return windows;
}

}  // namespace

// An implementation without modules of the window library's kinds feeds none.
int PellionWindows::ScopeBeliefern(CGnScope*, int, std::vector<CSignal*> const&) { return 0; }

void PellionWindows::SpektrogrammBeliefern(CGArrayVisualizer*, SpektrogrammLieferung const&) {}

void RegisterPellionWindows(PellionWindows* windows) { RegisteredPellionWindows() = windows; }

PellionWindows* GetPellionWindows() { return RegisteredPellionWindows().load(); }

PellionWindows* PellionWindowsOrReport(wchar_t const* what) {
    PellionWindows* windows = GetPellionWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PellionUi)\n", what);
    return windows;
}

}  // namespace pellion

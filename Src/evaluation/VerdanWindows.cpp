#include "evaluation/VerdanWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace verdan {

namespace {

std::atomic<VerdanWindows*>& RegisteredVerdanWindows() {
    static std::atomic<VerdanWindows*> windows{nullptr};
    return windows;
}

}  // namespace

VerdanWindows::~VerdanWindows() = default;

SequencerSettings::~SequencerSettings() = default;

void RegisterVerdanWindows(VerdanWindows* windows) { RegisteredVerdanWindows() = windows; }

VerdanWindows* GetVerdanWindows() { return RegisteredVerdanWindows().load(); }

VerdanWindows* VerdanWindowsOrReport(wchar_t const* what) {
    VerdanWindows* windows = GetVerdanWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (VerdanUi)\n", what);
    return windows;
}

}  // namespace verdan

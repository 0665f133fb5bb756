/*
 * Keeps one process-wide pointer to the window library's implementation, which callers fetch as it
 * is or with a warning when there is none.
 */
#include "module-framework/ModuleWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace nodara {

namespace {

// The local static is initialised on first use, so registration works even during another
// library's static start-up.
std::atomic<ModuleWindows*>& Registered() {
    static std::atomic<ModuleWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterModuleWindows(ModuleWindows* windows) { Registered() = windows; }

ModuleWindows* GetModuleWindows() { return Registered().load(); }

ModuleWindows* ModuleWindowsOrReport(wchar_t const* what) {
    ModuleWindows* windows = GetModuleWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (NodaraUi)\n", what);
    return windows;
}

}  // namespace nodara

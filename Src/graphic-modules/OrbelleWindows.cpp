/*
 * Holds the one registered window implementation, which callers fetch either silently or with a
 * warning when there is none.
 */
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/PrWin.h"

namespace orbelle {

namespace {

OrbelleWindows* g_windows = nullptr;

}  // namespace

// A later call replaces the pointer; null withdraws it, and nothing is deleted.
void RegisterOrbelleWindows(OrbelleWindows* windows) { g_windows = windows; }

OrbelleWindows* GetOrbelleWindows() { return g_windows; }

OrbelleWindows* OrbelleWindowsOrReport(wchar_t const* what) {
    if (g_windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (OrbelleUi)\n", what);
    return g_windows;
}

}  // namespace orbelle

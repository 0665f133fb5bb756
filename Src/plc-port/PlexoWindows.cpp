#include "plc-port/PlexoWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace plexo {

namespace {

std::atomic<PlexoWindows*>& RegisteredPlexoWindows() {
    static std::atomic<PlexoWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterPlexoWindows(PlexoWindows* windows) { RegisteredPlexoWindows() = windows; }

PlexoWindows* GetPlexoWindows() { return RegisteredPlexoWindows().load(); }

PlexoWindows* PlexoWindowsOrReport(wchar_t const* what) {
    PlexoWindows* windows = GetPlexoWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PlexoUi)\n", what);
    return windows;
}

}  // namespace plexo

#include "plc-port/PlexoWindows.h"

#include "plc-port/PlexoStrings.h"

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

int SettingsAndTestMenu(CMenu* menu, wchar_t const* what) {
    PlexoWindows* windows = PlexoWindowsOrReport(what);
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned int const base = windows->MenuBase(menu);
    windows->ReplaceFirstMenuEntry(menu, base + 1, PlexoLoadString(plexo_text::Settings));
    windows->InsertMenuEntry(menu, -1, base + 2, L"Test...", false);
    return 1;
}

PlexoWindows* PlexoWindowsOrReport(wchar_t const* what) {
    PlexoWindows* windows = GetPlexoWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PlexoUi)\n", what);
    return windows;
}

}  // namespace plexo

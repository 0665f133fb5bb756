#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"

namespace {

varnock::SpeedSourceWindows*& SpeedSourceWindowsSlot() {
    static varnock::SpeedSourceWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace varnock {

void RegisterSpeedSourceWindows(SpeedSourceWindows* windows) { SpeedSourceWindowsSlot() = windows; }
SpeedSourceWindows* GetSpeedSourceWindows() { return SpeedSourceWindowsSlot(); }

}  // namespace varnock

// ---- the modules' sides ----

int CFueGroeBasis::BuildContextMenu(CMenu* menu) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned const base = windows->MenuBase(menu);
    windows->InsertMenuEntry(menu, 0, base + 1, L"Show instrument", windows->IsDisplayOpen(*this));
    windows->InsertMenuEntry(menu, -1, base + 2, L"Options...", false);
    windows->InsertMenuEntry(menu, -1, base + 3, L"Verbose", Verbose());
    return 3;
}

void CFueGroeBasis::ProcessContextMenu(int entry) {
    switch (entry) {
    case 1: OnPopupDialog(); break;
    case 2: OpenSettingsDialog(); break;
    case 3: SetVerbose(!Verbose()); break;
    default: break;
    }
}

void CFueGroeBasis::OnPopupDialog() {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows == nullptr)
        return;
    if (windows->IsDisplayOpen(*this))
        OpenSettingsDialog();
    windows->ShowDisplay(*this);
}

void CFueGroeBasis::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 0)
        return;
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->ShowOptions(*this);
}

int CDrehzahlQuelleBasis::BuildContextMenu(CMenu* menu) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (CurrentUserLevel() < 2 || windows == nullptr || menu == nullptr)
        return 0;
    // Ids count from the id of the menu's first entry before any is added.
    unsigned const first = windows->MenuBase(menu);
    int const base = CFueGroeBasis::BuildContextMenu(menu);
    windows->InsertMenuEntry(menu, -1, first + static_cast<unsigned>(base) + 1,
                             VarnockLoadString(varnock_text::SpeedExport), IsExportDialogOpen());
    windows->InsertMenuEntry(menu, -1, first + static_cast<unsigned>(base) + 2,
                             VarnockLoadString(varnock_text::ShowDirection), ShowDirection());
    return base + 2;
}

void CDrehzahlQuelleBasis::ProcessContextMenu(int entry) {
    switch (entry) {
    case 4: ToggleExportDialog(); break;
    case 5: ShowDirection(!ShowDirection()); break;
    default: CFueGroeBasis::ProcessContextMenu(entry); break;
    }
}

void CDrehzahlQuelleStandard::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 0)
        return;
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->ShowSettings(*this);
}

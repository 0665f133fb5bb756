/*
 * Connects the control-value modules to their windows through one registered SpeedSourceWindows
 * pointer. The window side registers an implementation; the modules' handlers fetch it on each use
 * and skip the window work while it is null. Menu building and menu handling form a pair: the
 * entry numbers handled in ProcessContextMenu are the offsets that BuildContextMenu adds to the
 * menu's base id. The gauge window's state is started, saved and restored under the module's name
 * and one common suffix.
 */
#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/control-values/GaugeState.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

namespace {

// Returns a reference to the pointer, so registering and reading share one variable. It starts as
// null without any run-time initialisation and can be used while other static objects are still
// being constructed.
varnock::SpeedSourceWindows*& SpeedSourceWindowsSlot() {
    static varnock::SpeedSourceWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace varnock {

// Overwrites the pointer and deletes nothing: the caller keeps ownership and must register null
// before the implementation goes away.
void RegisterSpeedSourceWindows(SpeedSourceWindows* windows) { SpeedSourceWindowsSlot() = windows; }
SpeedSourceWindows* GetSpeedSourceWindows() { return SpeedSourceWindowsSlot(); }

}  // namespace varnock

// ---- the modules' sides ----

int CFueGroeBasis::BuildContextMenu(CMenu* menu) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned const base = windows->MenuBase(menu);
    // Position 0 puts this entry in front of what the menu already holds, while the next two are
    // appended. The offsets 1 to 3 must match the cases in ProcessContextMenu, and the returned 3
    // tells a derived class where its own entries start.
    windows->InsertMenuEntry(menu, 0, base + 1, VarnockLoadString(varnock_text::ShowInstrument),
                             windows->IsDisplayOpen(*this));
    windows->InsertMenuEntry(menu, -1, base + 2, VarnockLoadString(varnock_text::Options), false);
    windows->InsertMenuEntry(menu, -1, base + 3, L"Verbose", Verbose());
    return 3;
}

void CFueGroeBasis::ProcessContextMenu(int entry) {
    switch (entry) {
    case 1:
        // Only the instrument: the settings open through their own entry.
        if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
            windows->ShowDisplay(*this);
        break;
    case 2: OpenSettingsDialog(); break;
    case 3: SetVerbose(!Verbose()); break;
    default: break;
    }
}

void CFueGroeBasis::OnPopupDialog() {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows == nullptr)
        return;
    // On an open gauge this opens the settings and then brings the gauge forward; on a closed one
    // it only shows the gauge.
    if (windows->IsDisplayOpen(*this))
        OpenSettingsDialog();
    windows->ShowDisplay(*this);
}

namespace {

// Start, save, shutdown and restore must all pass this same suffix, or a stored state is not found
// again.
constexpr wchar_t const* kDisplayOpen = L"-DialogOffen";

}  // namespace

void CFueGroeBasis::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CFueGroeBasis::OnPreferences),
                              UserIfName(), nullptr);
}

long CFueGroeBasis::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows()) {
        // The signal is set before the gauge state is started, so a gauge opened from the stored
        // state already has its name and unit.
        windows->DisplaySignal(*this, AppSignal());
        varnock::StartGaugeState(windows->DisplayState(*this), Name(), kDisplayOpen);
    }
    return result;
}

long CFueGroeBasis::OnSpecialFileSave() {
    long const result = CProcModuleBase::OnSpecialFileSave();
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        varnock::SaveGaugeState(windows->DisplayState(*this), Name(), kDisplayOpen);
    return result;
}

long CFueGroeBasis::OnSpecialShutdown() {
    long const result = CProcModuleBase::OnSpecialShutdown();
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        varnock::SaveGaugeStateAtShutdown(windows->DisplayState(*this), Name(), kDisplayOpen);
    return result;
}

long CFueGroeBasis::OnPreferences(unsigned long number, void const*, wchar_t const*, void const*) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows == nullptr)
        return 0;
    // 0 saves the gauge state and 1 restores it; other numbers are ignored.
    if (number == 0)
        varnock::SaveGaugeState(windows->DisplayState(*this), Name(), kDisplayOpen);
    else if (number == 1)
        varnock::RestoreGaugeState(windows->DisplayState(*this), Name(), kDisplayOpen);
    return 0;
}

long CFueGroeBasis::OnInsertCandidate(wchar_t const*) {
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows()) {
        windows->DisplaySignal(*this, AppSignal());
        CResourceSea* messages = CSeaBase::MessagesSea();
        // Without a message sea, playback counts as not running.
        windows->DisplayPlayback(*this, messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false));
    }
    return 0;
}

void CFueGroeBasis::OnRemoveCandidate(unsigned long) {
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->DisplayPlayback(*this, false);
}

// Works as a toggle. OnPopupDialog is reached only with the gauge closed or no windows registered,
// so it does not open the settings from here.
void CFueGroeBasis::OnUserIfCommand(int) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (windows != nullptr && windows->IsDisplayOpen(*this))
        windows->CloseDisplay(*this);
    else
        OnPopupDialog();
}

void CFueGroeBasis::OnUpdateUserIfCommand(int, CCmdUI* command) {
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->SetCheck(command, windows->IsDisplayOpen(*this));
}

void CFueGroeBasis::OpenSettingsDialog() {
    // Level 0 gets no settings window, although the menu entry is still offered at that level.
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
    // The base class inserts its first entry at the top, which would change what MenuBase returns,
    // so `first` is read beforehand. The base returns 3 here, as both pointers were checked above:
    // the two entries get first + 4 and first + 5, the cases 4 and 5 of ProcessContextMenu below.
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
    // Entries 1 to 3 belong to the base class; a new entry there would shift the numbers 4 and 5
    // used here.
    default: CFueGroeBasis::ProcessContextMenu(entry); break;
    }
}

void CDrehzahlQuelleStandard::OpenSettingsDialog() {
    // Needs level 2 or higher, one more than the base class asks for.
    if (CurrentUserLevel() <= 1)
        return;
    if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
        windows->ShowSettings(*this);
}

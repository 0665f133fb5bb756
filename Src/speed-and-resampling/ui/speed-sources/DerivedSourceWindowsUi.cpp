// Fills the window hook of the derived speed sources, the marker and the generators while the
// window library is loaded: one settings window per module, made on its first show.

#include "speed-and-resampling/ui/speed-sources/DerivedSourceWindowsUi.h"

#include "speed-and-resampling/ui/speed-sources/DrehNullpulsTestGeneratorDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlNullpulsMarkerDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleBerechnetDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleRotorDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleTesterDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVCODlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVyrRpmDlg.h"
#include "speed-and-resampling/ui/speed-sources/OTGeneratorDialog.h"

#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

namespace {

// Picks the dialog by the module's run-time type, and the first cast that succeeds wins. A new
// kind of module needs its own line, placed before that of any base class listed here. An unlisted
// type gives null.
std::unique_ptr<CDerivedSourceDlg> MakeWindow(CModule& module) {
    if (auto* m = dynamic_cast<CDrehzahlQuelleBerechnet*>(&module))
        return std::make_unique<CDrehzahlQuelleBerechnetDlg>(*m);
    if (auto* m = dynamic_cast<CDrehzahlQuelleVCO*>(&module))
        return std::make_unique<CDrehzahlQuelleVCODlg>(*m);
    if (auto* m = dynamic_cast<CDrehzahlQuelleTester*>(&module))
        return std::make_unique<CDrehzahlQuelleTesterDlg>(*m);
    if (auto* m = dynamic_cast<CDrehzahlQuelleRotor*>(&module))
        return std::make_unique<CDrehzahlQuelleRotorDlg>(*m);
    if (auto* m = dynamic_cast<CDrehzahlNullpulsMarker*>(&module))
        return std::make_unique<CDrehzahlNullpulsMarkerDlg>(*m);
    if (auto* m = dynamic_cast<CDrehNullpulsTestGenerator*>(&module))
        return std::make_unique<CDrehNullpulsTestGeneratorDlg>(*m);
    if (auto* m = dynamic_cast<COTGenerator*>(&module))
        return std::make_unique<COTGeneratorDialog>(*m);
    if (auto* m = dynamic_cast<CDrehzahlQuelleVyrRpm*>(&module))
        return std::make_unique<CDrehzahlQuelleVyrRpmDlg>(*m);
    return nullptr;
}

class DerivedSourceWindowsUi : public varnock::DerivedSourceWindows {
public:
    void Toggle(CModule& module) override {
        // Adds an empty entry on the first call and fills it in place. For a module type
        // MakeWindow does not know, the entry stays empty, nothing is shown, and the next call
        // tries again.
        std::unique_ptr<CDerivedSourceDlg>& window = m_windows[&module];
        if (!window)
            window = MakeWindow(module);
        if (window)
            window->Toggle();
    }
    // Unlike Toggle, this never closes: a window already open reloads the module's values and
    // comes to the front.
    void Show(CModule& module) override {
        std::unique_ptr<CDerivedSourceDlg>& window = m_windows[&module];
        if (!window)
            window = MakeWindow(module);
        if (window)
            window->Display();
    }
    bool IsOpen(CModule const& module) const override {
        CDerivedSourceDlg* window = Find(module);
        // The entry survives closing, so its presence alone does not mean the window is on screen.
        return window != nullptr && window->IsShown();
    }
    void Update(CModule& module) override {
        // Only an existing window is updated. One that is closed still gets the call, and its
        // Update decides what to do without controls.
        if (CDerivedSourceDlg* window = Find(module))
            window->Update();
    }
    // Erasing deletes the dialog, and the CDerivedSourceDlg destructor closes a window still open.
    // An unknown module erases nothing.
    void Forget(CModule const& module) override { m_windows.erase(&module); }
    CDerivedSourceDlg* Find(CModule const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    // Keyed by the module's address. Dialogs may keep a reference to their module, as the
    // zero-pulse test generator's does, so Forget must come before the module is destroyed.
    std::map<CModule const*, std::unique_ptr<CDerivedSourceDlg>> m_windows;
};

using DerivedSourceWindowsHook =
    platform::HookFunctions<varnock::DerivedSourceWindows, &varnock::RegisterDerivedSourceWindows,
                            &varnock::GetDerivedSourceWindows>;

platform::HookRegistration<DerivedSourceWindowsUi, DerivedSourceWindowsHook> g_derivedSourceWindows;

}  // namespace

namespace varnockui {

// The map still owns the window, so the pointer must not be kept beyond Forget.
CDerivedSourceDlg* DerivedWindowOf(CModule const& module) { return g_derivedSourceWindows.Hook().Find(module); }

}  // namespace varnockui

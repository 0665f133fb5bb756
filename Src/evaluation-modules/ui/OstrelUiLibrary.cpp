// The window library's side of the evaluation modules' window hook: the dialogs' windows, the
// single-value module's context-menu entries and instrument views, registered while the library
// is loaded.

#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation-modules/ui/AutoModeWindows.h"
#include "evaluation-modules/ui/CompositeWindows.h"
#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/NoiseDetectorWindows.h"
#include "evaluation-modules/ui/ScalarValuesWindows.h"
#include "evaluation-modules/ui/SettingsWindows.h"
#include "evaluation-modules/ui/ShiftForceWindows.h"
#include "evaluation-modules/ui/ShiftNoiseWindows.h"

#include "evaluation-modules/OstrelStrings.h"

#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

// Shared by the library's dialog classes, which pass it to their base class as the module their
// window belongs to. It starts out empty and is handed to g_ostrelUiLifetime below.
AFX_EXTENSION_MODULE OstrelUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's templates are found.
const platform::ExtensionLibrary g_ostrelUiLifetime(OstrelUiDLL, L"OstrelUi.DLL Initializing\n",
                                                    L"OstrelUi.DLL Terminating\n");

// Displayed when closed; an open window is left as it is.
void ShowOnce(CProcModuleDialogWindow& window) {
    // A window object without a handle is one that is closed or was never opened.
    if (window.GetSafeHwnd() == nullptr)
        window.Show();
}

// Connects the modules, which know only their dialog states, with the windows. A Show call uses
// WindowFor, which yields a window for the state in any case; a Refresh call uses Find, which may
// yield null, so that a refresh never brings a window into being. The state's address is the key
// throughout.
class OstrelWindowsUi : public ostrel::OstrelWindows {
public:
    int AddEzakeweEntries(CMenu* menu, bool viewVisible) override {
        // Read before the insertion, because afterwards position 0 holds the new entry. The first
        // item has to be a command: for a submenu or an empty menu GetMenuItemID gives 0xFFFFFFFF,
        // and base + 1 would wrap to 0.
        UINT const base = menu->GetMenuItemID(0);
        // With a first item of id 5000, the view entry goes on top as 5001 and the sources entry
        // to the end as 5002. The caller has to keep those two ids free and can tell from the
        // returned 2 how many were added.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING | (viewVisible ? MF_CHECKED : MF_UNCHECKED), base + 1,
                         OstrelLoadString(ostrel_text::View));
        menu->AppendMenu(MF_STRING, base + 2, OstrelLoadString(ostrel_text::ViewSources));
        return 2;
    }
    // Each call makes a new view that belongs to the caller. It is not entered in m_windows, so
    // ForgetDialog has no effect on it.
    std::unique_ptr<ostrel::EzakeweViewHost> MakeEzakeweView() override {
        return std::make_unique<CEzakeweViewWindow>();
    }
    void ShowEzakeweDialog(CEzakeweDialog& dialog) override {
        ShowOnce(m_windows.WindowFor<CEzakeweDialogWindow>(dialog));
    }
    void ShowEzakeweSourcesDialog(CEzakeweSourcesDialog& dialog) override {
        ShowOnce(m_windows.WindowFor<CEzakeweSourcesDialogWindow>(dialog));
    }
    void ShowAqdefDialog(CAqdefModuleDlg& dialog) override {
        CAqdefModuleDlgWindow& window = m_windows.WindowFor<CAqdefModuleDlgWindow>(dialog);
        // An open window is only raised; its controls are not reloaded here, which is left to
        // RefreshAqdefDialog.
        if (window.GetSafeHwnd() != nullptr)
            window.BringWindowToTop();
        else
            window.Show();
    }
    void RefreshAqdefDialog(CAqdefModuleDlg& dialog, bool testObjectParts) override {
        // The cast gives null both when the state has no window and when the window is of another
        // class. The handle is tested as well, because a closed window keeps its object but has no
        // controls to write to.
        auto* window = dynamic_cast<CAqdefModuleDlgWindow*>(m_windows.Find(&dialog));
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->ShowState(testObjectParts);
    }
    int AddCompositeEntries(CMenu* menu, bool scopeOpen) override {
        UINT const base = menu->GetMenuItemID(0);
        // The same id scheme as for the single-value module, with one entry: the check mark shows
        // whether the scope is open at the moment the menu is built.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING | (scopeOpen ? MF_CHECKED : MF_UNCHECKED), base + 1,
                         OstrelLoadString(ostrel_text::View));
        return 1;
    }
    std::unique_ptr<ostrel::CompositeScopeHost> MakeCompositeScope() override {
        return std::make_unique<CCompositeScopeWindow>();
    }
    void ShowCompositeDialog(CCompositeActionTestModuleDlg& dialog) override {
        // Show is called whether or not the window is open, unlike in ShowOnce, so the window
        // class itself settles what happens to one already on screen.
        m_windows.WindowFor<CCompositeActionTestModuleDlgWindow>(dialog).Show();
    }
    void ShowCompositeScopeDialog(CCompositeActionTestScopeDlg& dialog) override {
        m_windows.WindowFor<CCompositeActionTestScopeDlgWindow>(dialog).Show();
    }
    int AddShiftForceEntries(CMenu* menu) override {
        UINT const base = menu->GetMenuItemID(0);
        // A plain command without a check mark, placed first under the id after that of the former
        // first item.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1, OstrelLoadString(ostrel_text::Settings));
        return 1;
    }
    int AddShiftNoiseEntries(CMenu* menu, bool verbose) override {
        UINT const base = menu->GetMenuItemID(0);
        // The mark only reflects the flag passed in; choosing the entry changes nothing here, and
        // the menu's owner has to act on the command.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING | (verbose ? MF_CHECKED : MF_UNCHECKED), base + 1,
                         OstrelLoadString(ostrel_text::DebugVerbose));
        return 1;
    }
    void ShowShiftForceSettings(CSchaltkraftAuswerterSettingsDlg& dialog) override {
        m_windows.WindowFor<CSchaltkraftAuswerterSettingsDlgWindow>(dialog).Show();
    }
    void ShowShiftForceRecorderDialog(CSchaltkraftErfasserDlg& dialog) override {
        m_windows.WindowFor<CSchaltkraftErfasserDlgWindow>(dialog).Show();
    }
    void RefreshShiftForceRecorderProgress(CSchaltkraftErfasserDlg& dialog) override {
        if (auto* window = dynamic_cast<CSchaltkraftErfasserDlgWindow*>(m_windows.Find(&dialog)))
            window->RefreshProgress();
    }
    void ShowShiftNoiseDialog(CSchaltgeraeuschMessungDlg& dialog) override {
        m_windows.WindowFor<CSchaltgeraeuschMessungDlgWindow>(dialog).Show();
    }
    void RefreshShiftNoiseDialog(CSchaltgeraeuschMessungDlg& dialog) override {
        // Looks the window up without making one; a dialog that is closed is skipped.
        auto* window = dynamic_cast<CSchaltgeraeuschMessungDlgWindow*>(m_windows.Find(&dialog));
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->RefreshContent();
    }
    void ShowAutoModeDialog(CAutoModeActivatorDlg& dialog) override {
        m_windows.WindowFor<CAutoModeActivatorDlgWindow>(dialog).Show();
    }
    void RefreshAutoModeDialog(CAutoModeActivatorDlg& dialog) override {
        auto* window = dynamic_cast<CAutoModeActivatorDlgWindow*>(m_windows.Find(&dialog));
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->Update();
    }
    void ShowAutoModeSettings(CAutoModeSettingsDlg& dialog) override {
        m_windows.WindowFor<CAutoModeSettingsDlgWindow>(dialog).Show();
    }
    void RefreshAutoModeSettingsLock(CAutoModeSettingsDlg& dialog) override {
        auto* window = dynamic_cast<CAutoModeSettingsDlgWindow*>(m_windows.Find(&dialog));
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->EnableControls();
    }
    void ShowShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg& dialog) override {
        m_windows.WindowFor<CSchaltgerauschErfasser2DlgWindow>(dialog).Show();
    }
    void RefreshShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg& dialog, ostrel::DetectorUpdate update) override {
        // No handle test is needed here, since Update returns at once for a closed window.
        if (auto* window = dynamic_cast<CSchaltgerauschErfasser2DlgWindow*>(m_windows.Find(&dialog)))
            window->Update(update);
    }
    // The meter keeps its look while its window is closed: the window object stays with the state.
    void LoadShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg& dialog, CString const& key) override {
        // Uses WindowFor rather than Find so that the meter can be set up before the dialog is
        // first shown. The constructor has already given it the range 0 to 10, and the stored
        // settings are loaded on top of that. Without a preference store nothing is loaded and no
        // window object is made.
        if (CResourceSea* preferences = CSeaBase::PreferenceSea())
            m_windows.WindowFor<CSchaltgerauschErfasser2DlgWindow>(dialog).Meter().EinstellungenLaden(preferences,
                                                                                                      key.GetString());
    }
    void SaveShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg& dialog, CString const& key) override {
        // If the state has no window object yet, WindowFor supplies one, and what is saved is the
        // meter as its constructor left it. The key has to match the one used for loading, or the
        // settings will not be found again.
        if (CResourceSea* preferences = CSeaBase::PreferenceSea())
            m_windows.WindowFor<CSchaltgerauschErfasser2DlgWindow>(dialog).Meter().EinstellungenSpeichern(
                preferences, key.GetString());
    }
    void ShowShiftingNoiseDialog(CShiftingNoiseDlg& dialog) override {
        m_windows.WindowFor<CShiftingNoiseDlgWindow>(dialog).Show();
    }
    void ShowDetoxDialog(CDetoxModuleDlg& dialog) override {
        m_windows.WindowFor<CDetoxModuleDlgWindow>(dialog).Show();
    }
    void ShowModulationDialog(CModulationDialog& dialog) override {
        m_windows.WindowFor<CModulationDialogWindow>(dialog).Show();
    }
    void RefreshModulationUnit(CModulationDialog& dialog) override {
        if (auto* window = dynamic_cast<CModulationDialogWindow*>(m_windows.Find(&dialog)))
            window->RefreshUnit();
    }
    void ShowOrdMonDialog(COrdMonDialog& dialog) override { m_windows.WindowFor<COrdMonDialogWindow>(dialog).Show(); }
    void ShowTriggerFilterDialog(CTriggerFilterDlg& dialog) override {
        m_windows.WindowFor<CTriggerFilterDlgWindow>(dialog).Show();
    }
    // Asked by title alone, so neither a dialog state nor a window object is needed for the
    // answer.
    bool OpenInitially(CString const& title) override { return CFensterManager::OpenInitially(title); }
    // Has to be called when a dialog state goes away. The windows hold references to their states,
    // and a later state at the same address would otherwise be given the old window.
    void ForgetDialog(void const* dialog) override { m_windows.Forget(dialog); }
    // Not part of the hook interface; it serves WindowOf. The pointer has to be the very address
    // the window was made for, as a pointer to a base class part of the state may differ from it.
    CDialog3d* Find(void const* dialog) const { return m_windows.Find(dialog); }

private:
    // Entries remain while their windows are closed, which preserves settings such as the meter's
    // look between openings.
    tessilui::DialogWindowMap m_windows;
};

// Defined after g_ostrelUiLifetime and therefore destroyed before it, so the window objects go
// while the library is still in the chain of extension libraries.
platform::HookRegistration<
    OstrelWindowsUi,
    platform::HookFunctions<ostrel::OstrelWindows, ostrel::RegisterOstrelWindows, ostrel::GetOstrelWindows>>
    g_ostrelWindows;

}  // namespace

namespace ostrelui {

// A result that is not null can still be a closed window, so the handle has to be tested before it
// is used as one. The pointer should not be kept beyond ForgetDialog for that state.
CDialog3d* WindowOf(void const* dialog) { return g_ostrelWindows.Hook().Find(dialog); }

}  // namespace ostrelui

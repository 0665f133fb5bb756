// The window library's side of the processing modules' window hook: the dialogs' windows, the
// statistics and filter entries of the context menu and the message server of a dialog module,
// registered while the library is loaded.

#include "processing-modules/ui/ModulationsSpektrumDialogWindow.h"
#include "processing-modules/ui/ModulationsspektrogrammDialogWindow.h"
#include "processing-modules/ui/MuxKurtosisDialogWindow.h"
#include "processing-modules/ui/MuxMaximierungsDialogWindow.h"
#include "processing-modules/ui/SpektrogrammFlaechenDlgWindow.h"
#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/ui/MuxFftDialogWindow.h"
#include "processing-modules/ui/ProcModuleBaseDialogWindow.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"
#include "processing-modules/ui/TransformSpectraDialogWindow.h"
#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "module-framework/ui/DialogModule.h"

#include "Runcible/ThreadMessageServer.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

namespace {

// Serves the engine side's requests for windows and menu entries. Each Show function gets the
// window belonging to the given dialog state through m_windows and shows it, so repeated requests
// for one state lead to the same window. The menu functions return how many entries they added.
class ProcModuleWindowsUi : public tessil::ProcModuleWindows {
public:
    int AddStatisticsEntries(CMenu* menu) override {
        // Read before the insertion, which puts a new entry at position 0. The new ids count up
        // from this one: with a first id of 100 the entries get 101 at the top and 102 at the end.
        // The menu must therefore begin with an ordinary command, as a submenu has no id to count
        // from.
        UINT const base = menu->GetMenuItemID(0);
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1, TessilLoadString(tessil_text::ThreadStatisticsInfo));
        menu->AppendMenu(MF_STRING, base + 2, TessilLoadString(tessil_text::ThreadStatisticsReset));
        return 2;
    }

    int AddFilterEntries(CMenu* menu, bool viewOpen) override {
        // Same numbering as in AddStatisticsEntries: base + 1 goes to the top and base + 2 to the
        // end, so the two ids after the first entry's must be free.
        UINT const base = menu->GetMenuItemID(0);
        CString const filter = TessilLoadString(tessil_text::Filter) + L"...";
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1, filter);
        // The tick shows whether the view is open at the moment the menu is built.
        menu->AppendMenu(MF_STRING | (viewOpen ? MF_CHECKED : MF_UNCHECKED), base + 2,
                         TessilLoadString(tessil_text::FiltersInUse));
        return 2;
    }

    // Yields null in two cases: the module is no dialog module, or its dialog is no message
    // server. The second cast also turns a null dialog pointer into null.
    CThreadMessageServer* DialogMessageServer(CModule* module) override {
        auto* dialogModule = dynamic_cast<CDialogModule*>(module);
        if (dialogModule == nullptr)
            return nullptr;
        return dynamic_cast<CThreadMessageServer*>(dialogModule->Dialog());
    }

    // The module is not used; the dialog state alone selects the window.
    void ShowBaseDialog(CProcModuleBase&, CProcModuleBaseDialog& dialog) override {
        WindowFor<CProcModuleBaseDialogWindow>(dialog).Show();
    }

    void ShowFftDialog(CMuxFftDialog& dialog) override { WindowFor<CMuxFftDialogWindow>(dialog).Show(); }

    void ShowTransformDialog(CTransformSpectraDialog& dialog) override {
        WindowFor<CTransformSpectraDialogWindow>(dialog).Show();
    }

    void ShowKurtosisDialog(CMuxKurtosisDialog& dialog) override { WindowFor<CMuxKurtosisDialogWindow>(dialog).Show(); }

    void ShowMaximierungsDialog(CMuxMaximierungsDialog& dialog) override {
        WindowFor<CMuxMaximierungsDialogWindow>(dialog).Show();
    }

    void ShowModulationsspektrogrammDialog(CModulationsspktgDialog& dialog) override {
        WindowFor<CModulationsspktgDialogWindow>(dialog).Show();
    }

    void ShowModulationsSpektrumDialog(CModulationsSpektrumDlg& dialog) override {
        WindowFor<CModulationsSpektrumDlgWindow>(dialog).Show();
    }

    void ShowSpektrogrammFlaechenDialog(CSpektrogrammFlaechenDlg& dialog) override {
        WindowFor<CSpektrogrammFlaechenDlgWindow>(dialog).Show();
    }

    // Looks the window up with Find instead of WindowFor, so a refresh does not create one. The
    // window object can outlive its screen window, hence the additional IsWindow test.
    void RefreshSpektrogrammFlaechenDialog(CSpektrogrammFlaechenDlg& dialog, bool valuesOnly) override {
        auto* window = dynamic_cast<CSpektrogrammFlaechenDlgWindow*>(m_windows.Find(&dialog));
        if (window == nullptr || !window->IsWindow())
            return;
        if (valuesOnly)
            window->FillValues();
        else
            window->FillLists();
    }

    // Puts a single entry at the top with the id after that of the former first entry, and reports
    // 1.
    int AddCheckedEntry(CMenu* menu, wchar_t const* text, bool checked) override {
        UINT const base = menu->GetMenuItemID(0);
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), base + 1, text);
        return 1;
    }

    // The address of the state is the key. It has to be dropped when the state goes, or a new
    // state at the same address would meet the old entry.
    void ForgetDialog(void const* dialog) override { m_windows.Forget(dialog); }

    CDialog3d* Find(void const* dialog) const { return m_windows.Find(dialog); }

private:
    // The caller names the window class, and the state type follows from the argument.
    template <class Window, class State>
    Window& WindowFor(State& state) {
        return m_windows.WindowFor<Window>(state);
    }

    tessilui::DialogWindowMap m_windows;
};

// Fills the hook while the library is loaded.
platform::HookRegistration<
    ProcModuleWindowsUi,
    platform::HookFunctions<tessil::ProcModuleWindows, tessil::RegisterProcModuleWindows, tessil::GetProcModuleWindows>>
    g_procModuleWindows;

}  // namespace

namespace tessilui {

// Gives the rest of the library access to an existing window through the hook object, without
// opening one.
CDialog3d* WindowOf(void const* dialog) { return g_procModuleWindows.Hook().Find(dialog); }

}  // namespace tessilui

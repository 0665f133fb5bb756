// Dialog modules: the dialog class named by the configuration or by the module name, the reports
// of a missing or unknown class, the replacement of a module class named as dialog, the toggle
// and modal rules of a module dialog and its display state across a restart.

#include "NodaraWindowTestSupport.h"

#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A module dialog that records its life-cycle hooks.
class PanelDialog : public CModuleDialog {
    // Together with IMPLEMENT_DYNCREATE below, this gives the class a runtime class that can
    // create instances through the default constructor; the register entry needs it.
    DECLARE_DYNCREATE(PanelDialog)
public:
    void OnSpecialCreate() override { calls.push_back(L"create"); }
    void OnSpecialPostCreate() override { calls.push_back(L"post"); }
    void OnSpecialIdle() override { calls.push_back(L"idle"); }
    void OnSpecialFileSave() override { calls.push_back(L"save"); }
    void OnSpecialShutdown() override { calls.push_back(L"shutdown"); }
    // Notes the call and then lets the base class do its own work, so the recording does not
    // replace the handling of preferences.
    void OnPrefsChange(bool restore) override {
        calls.push_back(restore ? L"restore" : L"store");
        CModuleDialog::OnPrefsChange(restore);
    }
    void OnUserIfCommand(int command) override { calls.push_back(L"command " + std::to_wstring(command)); }

    // Grows over the whole life of the dialog and is not cleared, so the tests compare either the
    // last entry or the full list of a new module.
    std::vector<std::wstring> calls;
};
IMPLEMENT_DYNCREATE(PanelDialog, CModuleDialog)

namespace {

// Makes the class known under the name that the tests write before the equals sign. It runs during
// static initialisation, ahead of the tests.
CModuleRegister g_panelDialog(RUNTIME_CLASS(PanelDialog), L"PanelDialog");

class CheckRecorder : public CCmdUI {
public:
    void SetCheck(int check) override { this->check = check; }
    // -1 means that SetCheck was not called, which differs from both 0 and 1.
    int check = -1;
};

class DialogModule : public ::testing::Test, public nodarawindowtest::ModuleTree {
protected:
    // Creates the module by class name, as a configuration would, and adds it to the tree. The
    // result is null if creation failed or if the maker returned a module of another class.
    CDialogModule* Make(wchar_t const* name, wchar_t const* display = L"Panel") {
        CModule* module = CModuleMaker::CreateModule(L"CDialogModule", name, display, nullptr, 12, &root, nullptr);
        if (module != nullptr)
            root.AddModule(module);
        return dynamic_cast<CDialogModule*>(module);
    }
    // Null if the module has no dialog or one of another class; the module itself must not be
    // null.
    static PanelDialog* Panel(CDialogModule* module) { return dynamic_cast<PanelDialog*>(module->Dialog()); }

    seatest::ReportRecorder reports;
};

// The empty dialog's texts exist in German only: every language shows them.
TEST_F(DialogModule, TheEmptyDialogShowsItsGermanTextsInEveryLanguage) {
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        // Each language gets a new dialog, so its texts are loaded under the language just set.
        CModuleDialog dialog;
        dialog.DisplayDialog();
        // Stops before GetDlgItem is used on a window that does not exist.
        ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
        CString caption, text, ok;
        dialog.GetWindowText(caption);
        dialog.GetDlgItem(1000)->GetWindowText(text);
        dialog.GetDlgItem(IDOK)->GetWindowText(ok);
        EXPECT_EQ(caption, CString(L"Dialog-Modul")) << language;
        EXPECT_EQ(text, CString(L"Dies ist ein leeres Dialog-Modul.")) << language;
        EXPECT_EQ(ok, CString(L"OK")) << language;
        dialog.DestroyWindow();
    }
    platform::SetResourceLanguage(0);
}

// The part before the equals sign names the dialog class and the part after it the module:
// "PanelDialog=Panel1" gives class PanelDialog and name Panel1.
TEST_F(DialogModule, TheModuleNameCarriesTheDialogClassBeforeTheEqualsSign) {
    CDialogModule* module = Make(L"PanelDialog=Panel1");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Name(), CString(L"Panel1"));
    EXPECT_EQ(module->ClassName(), CString(L"PanelDialog"));
    // ClassName answers with the dialog's class, while the runtime class of the module is still
    // CDialogModule.
    EXPECT_EQ(CString(module->GetRuntimeClass()->m_lpszClassName), CString(L"CDialogModule"));
    ASSERT_NE(Panel(module), nullptr);
    EXPECT_EQ(Panel(module)->Name(), CString(L"Panel1"));
    // Compares addresses: the dialog uses the module's own list of submodules, not a copy.
    EXPECT_EQ(&Panel(module)->SubModules(), &module->SubModules());
    EXPECT_EQ(module->InfoText(),
              CString(L"Panel:\n\nDialog-Module using:\nClass: PanelDialog\nInstance: Panel1\nmin. user level: 1"));
}

// The cases are an empty class before the equals sign, a name without that sign, and a class
// missing from the register. In all three the module is still created.
TEST_F(DialogModule, AMissingOrUnknownDialogClassLeavesAModuleWithoutDialog) {
    struct Case {
        wchar_t const* name;
        wchar_t const* report;
    };
    for (Case const& c : {Case{L"=Panel2", L"Keine Dialog-Klasse für 'Panel' spezifiziert"},
                          Case{L"NoEquals", L"Keine Dialog-Klasse für 'Panel' spezifiziert"},
                          Case{L"Unknown=Panel3", L"Die Dialog-Klasse 'Unknown' konnte nicht im CModuleRegister"}}) {
        SCOPED_TRACE(c.name);
        // The recorder keeps the reports of the earlier rounds, and the first two cases expect the
        // same text, so only the difference shows that this round reported.
        size_t const before = reports.Containing(c.report).size();
        CDialogModule* module = Make(c.name);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->Dialog(), nullptr);
        EXPECT_EQ(reports.Containing(c.report).size(), before + 1);
        // From here on the calls run without a dialog and must neither fail nor have an effect:
        // the check mark stays at -1 and no menu entry is added.
        module->OnPopupDialog();
        module->OnUserIfCommand(0);
        CheckRecorder ui;
        module->OnUpdateUserIfCommand(0, &ui);
        EXPECT_EQ(ui.check, -1);
        EXPECT_EQ(module->BuildContextMenu(nullptr), 0);
    }
}

TEST_F(DialogModule, ADialogSettingTakesPrecedenceOverTheEqualsSign) {
    // The key is the full module name, equals sign included, followed by ".Dialog". With this
    // setting the name is not split and stays "Other=Panel4".
    CSeaBase::ConfigurationSea()->LookupSetString(L"Other=Panel4.Dialog", L"PanelDialog");
    CDialogModule* module = Make(L"Other=Panel4");
    // Removed before the first assertion, because a failed one ends the test and would leave the
    // setting behind for others.
    CSeaBase::ConfigurationSea()->Delete(L"Other=Panel4.Dialog");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Name(), CString(L"Other=Panel4"));
    EXPECT_EQ(module->ClassName(), CString(L"PanelDialog"));
    EXPECT_NE(Panel(module), nullptr);
}

TEST_F(DialogModule, AModuleClassNamedAsDialogReplacesTheDialogModule) {
    // Calls the maker directly, since Make would turn the plain CModule expected here into null.
    CModule* module = CModuleMaker::CreateModule(L"CDialogModule", L"CModule=Old", L"Old", nullptr, 12, &root, nullptr);
    ASSERT_NE(module, nullptr);
    root.AddModule(module);
    EXPECT_EQ(module->GetRuntimeClass(), RUNTIME_CLASS(CModule));
    EXPECT_EQ(reports.Containing(L"Configuration outdated").size(), 1u);
}

// The module handles command 0 itself by opening or closing the dialog; command 7 is passed on to
// the dialog, even though it is closed at that point.
TEST_F(DialogModule, CommandZeroTogglesTheDialogAndItsCheckMark) {
    CDialogModule* module = Make(L"PanelDialog=Toggle");
    CheckRecorder ui;
    module->OnUserIfCommand(0);
    EXPECT_TRUE(Panel(module)->IsOpen());
    module->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.check, 1);
    EXPECT_EQ(Panel(module)->GetDialogTitle(), CString(L"Panel"));
    // Rendered between the two toggles, while the window is open.
    EXPECT_TRUE(platform::ui::RenderToPng(*Panel(module), facettatest::PicturePath("dialog-module.png")));
    module->OnUserIfCommand(0);
    EXPECT_FALSE(Panel(module)->IsOpen());
    module->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.check, 0);
    module->OnUserIfCommand(7);
    EXPECT_EQ(Panel(module)->calls.back(), L"command 7");
}

// While the dialog is open, neither way of showing it makes a second window: DisplayDialog answers
// 1 with the same handle, and DoModal returns 2 at once.
TEST_F(DialogModule, DisplayingAnOpenDialogKeepsItsWindowAndDoModalAnswersTwo) {
    CDialogModule* module = Make(L"PanelDialog=Modal");
    module->OnPopupDialog();
    HWND const first = Panel(module)->GetSafeHwnd();
    EXPECT_EQ(Panel(module)->DisplayDialog(), 1);
    EXPECT_EQ(Panel(module)->GetSafeHwnd(), first);
    EXPECT_EQ(Panel(module)->DoModal(), 2);
    EXPECT_TRUE(Panel(module)->IsOpen());
    // SendMessage returns after the click has been handled, so the closed state can be checked
    // directly.
    Panel(module)->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(Panel(module)->IsOpen());
}

TEST_F(DialogModule, LifeCycleCodesReachTheHooksInOrder) {
    CDialogModule* module = Make(L"PanelDialog=Cycle");
    // A display state left in the preferences by an earlier run must not influence this one.
    CSeaBase::PreferenceSea()->Delete(L"Cycle.DisplayState");
    for (unsigned long code : {1ul, 2ul, 5ul, 4ul, 6ul, 3ul})
        Broadcast(code);
    // Six codes lead to nine calls, so some codes reach more than one hook. Storing comes before
    // saving both times, and shutdown is last.
    EXPECT_EQ(Panel(module)->calls, (std::vector<std::wstring>{L"create", L"restore", L"post", L"idle", L"store",
                                                               L"save", L"store", L"save", L"shutdown"}));
    // The command takes the same hook as the life cycle; with 1 as its argument the dialog
    // restores.
    dispatcher.ProcessCommand(L"PreferencesChanging", 1, nullptr, nullptr);
    EXPECT_EQ(Panel(module)->calls.back(), L"restore");
}

TEST_F(DialogModule, ADialogModuleDeletedAtRunTimeIsNoLongerCalled) {
    CDialogModule* module = Make(L"PanelDialog=Gone");
    module->OnPopupDialog();
    // Taken out of the tree first, so that the root does not keep a pointer to the deleted module.
    root.RemoveModule(module);
    delete module;
    // This broadcast and the commands below would run into the deleted object if it were still
    // registered anywhere.
    Broadcast(4);
    dispatcher.ProcessCommand(L"PreferencesChanging", 1, nullptr, nullptr);
    EXPECT_TRUE(dispatcher.ProcessCommand(L"PreferencesChanging", 0, nullptr, nullptr) == 0);
}

// Two module trees, one after the other, stand for two program runs; what passes between them are
// the stored preferences.
TEST_F(DialogModule, AnOpenDialogReopensAfterARestartAndAClosedOneStaysClosed) {
    struct Case {
        wchar_t const* name;
        bool open;
    };
    // The two cases use different module names, so their stored states are kept apart.
    for (Case const& c : {Case{L"PanelDialog=Reopen", true}, Case{L"PanelDialog=Stays", false}}) {
        SCOPED_TRACE(c.name);
        CString position;
        {
            // Lives in its own block, so the first tree is gone before the second is built.
            nodarawindowtest::ModuleTree first;
            CModule* made =
                CModuleMaker::CreateModule(L"CDialogModule", c.name, L"Restart", nullptr, 12, &first.root, nullptr);
            first.root.AddModule(made);
            auto* module = static_cast<CDialogModule*>(made);
            if (c.open) {
                module->OnPopupDialog();
                // Moves the window without resizing it, to a position that the second run can
                // recognise.
                Panel(module)->SetWindowPos(nullptr, 70, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            // The shutdown code makes the dialog store its state while its window still exists.
            first.Broadcast(3);
        }
        nodarawindowtest::ModuleTree second;
        CModule* made =
            CModuleMaker::CreateModule(L"CDialogModule", c.name, L"Restart", nullptr, 12, &second.root, nullptr);
        second.root.AddModule(made);
        auto* module = static_cast<CDialogModule*>(made);
        // Creating the module does not open the dialog yet; this happens only with the start code
        // below, which restores the stored state.
        EXPECT_FALSE(Panel(module)->IsOpen());
        second.Broadcast(1);
        EXPECT_EQ(Panel(module)->IsOpen(), c.open);
        if (c.open) {
            CRect rect;
            Panel(module)->GetWindowRect(&rect);
            // Proves that the place of the window was restored too, not just the fact that it was
            // open.
            EXPECT_EQ(rect.TopLeft(), CPoint(70, 90));
        }
    }
}

}  // namespace

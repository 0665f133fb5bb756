// The evaluation modules' windows on the offscreen platform: the single-value settings and
// view-items dialogs on a module in a tree, the instrument view they fill, and the AQDEF dialog.

#include "OstrelTestSupport.h"

#include "evaluation-modules/ui/EzakeweWindows.h"

#include "FacettaTestSupport.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TestRunState.h"

#include "platform/core/Resources.h"
#include "platform/ui/EditBrowse.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace ostreltest;

// Gives the modules a main frame to live in. It is created and registered before the base set-up
// and destroyed after the base tear-down, so it is there for as long as the tree is.
class EzakeweWindows : public EzakeweTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900)));
        AfxSetMainWnd(m_main);
        EzakeweTree::SetUp();
    }
    void TearDown() override {
        EzakeweTree::TearDown();
        m_main->DestroyWindow();
        AfxSetMainWnd(nullptr);
        platform::ui::PumpPending();
    }
    InstrumentMultiView::CInstrumentMultiView& View() {
        // The view's host must exist and be a CEzakeweViewWindow: the cast to a reference throws
        // otherwise, and the test fails there.
        return dynamic_cast<CEzakeweViewWindow&>(*Module().View().Host()).View();
    }
    // The view's instruments in use.
    size_t Shown() {
        size_t n = 0;
        // Counts the flag and not the size of the map, because an entry in Items() need not be in
        // use.
        for (auto const& [id, item] : View().Items())
            n += item.inUse ? 1 : 0;
        return n;
    }
    CMDIFrameWnd* m_main = nullptr;
    // Sends the click straight to the window as a command, without going through the button, so it
    // also works without looking the control up.
    void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The settings dialog and the view-items dialog, asked for as the tree and the menu ask.
    std::pair<CEzakeweDialogWindow*, CEzakeweSourcesDialogWindow*> OpenBoth() {
        // The settings dialog opens through OnPopupDialog, the view items through menu command 2,
        // "View sources...". Either pointer is nullptr if its dialog has no window, so callers
        // assert both.
        Module().OnPopupDialog();
        Module().ProcessContextMenu(2);
        return {dynamic_cast<CEzakeweDialogWindow*>(ostrelui::WindowOf(&Module().Dialog())),
                dynamic_cast<CEzakeweSourcesDialogWindow*>(ostrelui::WindowOf(&Module().SourcesDialog()))};
    }
};

// Follows one check box from the list through OnApply to the two places it must reach: the unit of
// the pooled instance's result and the dialog's own row.
TEST_F(EzakeweWindows, LogScaleCheckBoxesReachTheDecibelReferences) {
    Build({L"1003 0 0 0 1"});
    CSignalieee32 block = Block(std::vector<float>(64, 1.0f));
    Send(block);
    Module().OnPopupDialog();
    auto* window = dynamic_cast<CEzakeweDialogWindow*>(ostrelui::WindowOf(&Module().Dialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 8);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"RMS"));
    EXPECT_EQ(list.GetCheckbox(1, 1), 1);
    LVCOLUMNW column{};
    // The buffer has to live until GetColumn returns, as column only points to it; cchTextMax
    // gives its size in characters.
    wchar_t title[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 64;
    ASSERT_TRUE(list.GetColumn(0, &column));
    EXPECT_EQ(std::wstring(title), L"Measure quantity");
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("ostrel-ezakewe-settings.png")));
    list.SetCheckbox(1, 1, 0);
    window->OnApply();
    // A start value that no check expects: if the visit finds no matching instance, -1 remains and
    // the comparison with 0 fails.
    float reference = -1.0f;
    CEzakewePool::Object().Visit([&](CEzakewePool::Key const& key, CEzakeweInstanceBase& instance) {
        if (key.part[0] == 3 && instance.Instrument() == 1003)
            reference = instance.ResultRecord().unit().logref();
    });
    // With the log scale off the unit carries no decibel reference, which shows as 0.
    EXPECT_EQ(reference, 0.0f);
    EXPECT_FALSE(Module().Dialog().rows[1].logScale);
}

// Asking for an open dialog again leaves it as it is: the check boxes clicked and not applied
// keep their state.
TEST_F(EzakeweWindows, AnOpenDialogAskedForAgainKeepsWhatWasClicked) {
    Build({L"1003 0 0 0 1"});
    CSignalieee32 block = Block(std::vector<float>(64, 1.0f));
    Send(block);
    auto const [settings, sources] = OpenBoth();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(sources, nullptr);
    ASSERT_EQ(settings->List().GetCheckbox(1, 1), 1);
    // Row 1 starts checked and this box starts clear, so each is flipped away from its first state
    // and a refill of either list would show.
    ASSERT_EQ(sources->List().GetCheckbox(0, 4), 0);
    settings->List().SetCheckbox(1, 1, 0);
    sources->List().SetCheckbox(0, 4, 1);
    // The second call asks for both dialogs again while they are open; equal pointers show that no
    // second window was made.
    EXPECT_EQ(OpenBoth(), std::make_pair(settings, sources)) << "the same windows";
    EXPECT_EQ(settings->List().GetCheckbox(1, 1), 0);
    EXPECT_EQ(sources->List().GetCheckbox(0, 4), 1);
    EXPECT_TRUE(Module().Dialog().rows[1].logScale) << "nothing applied";
    EXPECT_TRUE(Module().Items().empty());
}

// Both dialogs show every text and heading whole, in German and in English.
TEST_F(EzakeweWindows, EveryTextAndHeadingShowsWhole) {
    Build({L"1003 0 0 0 1"});
    CSignalieee32 block = Block(std::vector<float>(64, 1.0f));
    Send(block);
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // Set before opening, as the dialogs take their texts when they open.
        platform::SetResourceLanguage(language);
        auto const [settings, sources] = OpenBoth();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(sources, nullptr);
        // CutTexts returns the texts that do not fit, so an empty list is the pass and a failure
        // prints the texts concerned.
        EXPECT_EQ(platform::ui::CutTexts(*settings), std::vector<std::wstring>{}) << language;
        EXPECT_EQ(platform::ui::CutTexts(*sources), std::vector<std::wstring>{}) << language;
        // Both must be closed before the next round: a dialog that is still open is left as it is
        // and would keep the first language.
        Click(*settings, IDCANCEL);
        Click(*sources, IDCANCEL);
        platform::SetResourceLanguage(0);
    }
}

// Goes through the view items in steps, 0, 2, 1 and 0 again. The checks between the steps tell
// what changes on Apply, what Reset does at once and what waits until the dialog closes.
TEST_F(EzakeweWindows, ViewItemsComeAndGoAndResetThenCancelEmptiesTheView) {
    Build();
    CSignalieee32 block = Block(std::vector<float>(64, 2.0f));
    Send(block);
    Module().ProcessContextMenu(2);
    auto* window = dynamic_cast<CEzakeweSourcesDialogWindow*>(ostrelui::WindowOf(&Module().SourcesDialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 4) << "final quantities only";
    list.SetCheckbox(0, 4, 1);
    list.SetCheckbox(2, 4, 1);
    window->OnApply();
    EXPECT_EQ(Module().Items().size(), 2u);
    EXPECT_EQ(Shown(), 2u);
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("ostrel-ezakewe-sources.png")));
    // Clearing a box changes nothing until OnApply, which then takes just that item out and leaves
    // the other in the view.
    list.SetCheckbox(2, 4, 0);
    window->OnApply();
    EXPECT_EQ(Shown(), 1u);
    Click(*window, CEzakeweSourcesDialogWindow::IdReset);
    EXPECT_EQ(list.GetCheckbox(0, 4), 0);
    // Reset clears the boxes at once, yet the view keeps its item for now.
    EXPECT_EQ(Shown(), 1u);
    Click(*window, IDCANCEL);
    // After Reset, Cancel does not bring the old choice back: the item still shown is taken out as
    // the dialog closes.
    EXPECT_EQ(Shown(), 0u) << "Reset then Cancel";
    EXPECT_FALSE(Module().SourcesDialog().IsOpen());
}

TEST_F(EzakeweWindows, ContextMenuEntries) {
    Build();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // One entry with id 100 is there beforehand. The module adds two with the ids 101 and 102 and
    // returns their number; "View" goes to the front and "View sources..." to the end, which
    // leaves this entry between them.
    menu.AppendMenu(MF_STRING, 100, L"Module");
    EXPECT_EQ(Module().BuildContextMenu(&menu), 2);
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"View"));
    // In Win32, GetMenuState returns -1 for an id that is not in the menu, which has MF_CHECKED
    // set too, so this check also fails if the entry is missing.
    EXPECT_EQ(menu.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"View sources..."));
    EXPECT_EQ(menu.GetMenuState(102, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(EzakeweWindows, TheViewShowsTheLatestValues) {
    Build();
    CSignalieee32 block = Block(std::vector<float>(64, 2.0f));
    Send(block);
    // The item is added by its key, without the sources dialog, and RefreshViewItems then brings
    // the view in line.
    Module().AddViewItem(QIdx4(1004, 1, 5, 21));
    Module().RefreshViewItems();
    // Menu command 1 switches the view: this call shows it, and the same call at the end hides it.
    Module().ProcessContextMenu(1);
    EXPECT_TRUE(Module().View().Visible());
    // Sent again now that the view is visible, so that there is a new value to show; Refresh is
    // then given the time of that item.
    Send(block);
    Module().View().Refresh(Module().Items().begin()->second.time);
    ASSERT_EQ(Shown(), 1u);
    // Each sample of the block is 2.0, so the expected value is 2.0 without any calculation.
    EXPECT_FLOAT_EQ(Module().Items().begin()->second.value, 2.0f);
    EXPECT_GE(Module().Items().begin()->second.index, 0) << "the view took the value";
    EXPECT_TRUE(platform::ui::RenderToPng(*AfxGetMainWnd(), facettatest::PicturePath("ostrel-ezakewe-view.png")));
    Module().ProcessContextMenu(1);
    EXPECT_FALSE(Module().View().Visible());
}

// The tree is a member, so it would be destroyed only after TearDown has ended. TearDown therefore
// destroys it by hand, while the lake its modules were built over still exists.
class AqdefWindow : public LakeTest {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        LakeTest::SetUp();
    }
    void TearDown() override {
        tree.Destroy();
        LakeTest::TearDown();
        platform::ui::PumpPending();
    }
    static void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The window of the module's dialog, asked for as the tree asks.
    static CAqdefModuleDlgWindow* OpenWindow(CAqdefModule& module) {
        // If the window is already open, this returns the same one with its typed text.
        module.OnPopupDialog();
        return dynamic_cast<CAqdefModuleDlgWindow*>(ostrelui::WindowOf(&module.Dialog()));
    }
    Tree tree;
};

TEST_F(AqdefWindow, ControlsShowAndApplyTheSettings) {
    // Written before Build, so the module has its settings when it is created. The tests read
    // three parts back: the folder /tmp/aq, the counter 7, and the mask, whose last digit sets bit
    // 0.
    CSeaBase::ApplicationSea()->SetLine(L"Aq-Output", L"/tmp/aq AQDEF 19 7 000000001 ");
    CSeaBase::ApplicationSea()->SetLine(
        L"Aq-Params",
        (L"\"" + std::wstring(CString((OstrelData() + "/aqdef/full.xml").c_str()).GetString()) + L"\" 1").c_str());
    tree.Build({{L"Root.Modules", L"CAqdefModule Aq Aq"}});
    auto* module = dynamic_cast<CAqdefModule*>(tree.Find(L"Aq"));
    ASSERT_NE(module, nullptr);
    CAqdefModuleDlgWindow* window = OpenWindow(*module);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->List().GetItemCount(), 9);
    // The description file and the output folder are typed or browsed for.
    auto const browse = [window](int id) {
        auto const* edit = dynamic_cast<CMFCEditBrowseCtrl*>(window->GetDlgItem(id));
        // A control that is missing or of another type gives BrowseMode_None, so the check fails
        // with a plain mismatch instead of using a null pointer.
        return edit != nullptr ? edit->GetMode() : CMFCEditBrowseCtrl::BrowseMode_None;
    };
    EXPECT_EQ(browse(CAqdefModuleDlgWindow::IdDescription), CMFCEditBrowseCtrl::BrowseMode_File);
    EXPECT_EQ(browse(CAqdefModuleDlgWindow::IdFolder), CMFCEditBrowseCtrl::BrowseMode_Folder);
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("ostrel-aqdef.png")));
    auto* counter = static_cast<CButton*>(window->GetDlgItem(1099));
    ASSERT_NE(counter, nullptr);
    counter->SetCheck(BST_CHECKED);
    window->OnApply();
    // 0x21 has bits 0 and 5 set: bit 0 was in the stored mask, and bit 5 comes from the box just
    // checked. The counter stays at 7, so Apply leaves the running number alone.
    EXPECT_EQ(module->Output().mask, std::bitset<9>(0x21));
    EXPECT_EQ(module->Output().counter, 7u);
}

// Asking for the module's dialog again brings the open window to the front as it is, so what was
// typed and not applied stays; an inserted test object shows its parts in the open window at
// once, beside the typed text; a settings read refills the window from the module.
TEST_F(AqdefWindow, AnOpenWindowKeepsWhatWasTypedAndShowsEachTestObject) {
    CSeaBase::ApplicationSea()->SetLine(L"Aq-Output", L"/tmp/aq AQDEF 19 7 000000001 ");
    tree.Build({{L"Root.Modules", L"CAqdefModule Aq Aq"}});
    auto* module = dynamic_cast<CAqdefModule*>(tree.Find(L"Aq"));
    ASSERT_NE(module, nullptr);
    CAqdefModuleDlgWindow* window = OpenWindow(*module);
    ASSERT_NE(window, nullptr);
    window->SetDlgItemText(CAqdefModuleDlgWindow::IdFolder, L"/tmp/typed");
    EXPECT_EQ(OpenWindow(*module), window);
    EXPECT_EQ(facettatest::ControlText(*window, CAqdefModuleDlgWindow::IdFolder), CString(L"/tmp/typed"));

    // Serial and type are set outside the tree, and the window shows them only after the insert
    // command. They are emptied at the end of the test so that the next one does not start with
    // them.
    McSetSerial(L"SN-4711");
    McSetType(L"Type B");
    tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
    EXPECT_EQ(facettatest::ControlText(*window, 1098), CString(L"SN-4711"));
    EXPECT_EQ(facettatest::ControlText(*window, 1102), CString(L"Type B"));
    EXPECT_EQ(facettatest::ControlText(*window, CAqdefModuleDlgWindow::IdFolder), CString(L"/tmp/typed"));

    CSeaBase::ApplicationSea()->SetLine(L"Aq-Output", L"/tmp/other AQDEF 19 7 000000001 ");
    // Changing the line in the sea does nothing to the window by itself. The read is what refills
    // it, and here the typed folder does give way to the module's.
    module->Lookup(lookup::read);
    EXPECT_EQ(facettatest::ControlText(*window, CAqdefModuleDlgWindow::IdFolder), CString(L"/tmp/other"));
    McSetSerial(L"");
    McSetType(L"");
}

// The list's heads "Brenlo" and "Mode" read the same in German and in English.
TEST_F(AqdefWindow, TheListHeadsReadTheSameInEitherLanguage) {
    tree.Build({{L"Root.Modules", L"CAqdefModule Aq Aq"}});
    auto* module = dynamic_cast<CAqdefModule*>(tree.Find(L"Aq"));
    ASSERT_NE(module, nullptr);
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        CAqdefModuleDlgWindow* window = OpenWindow(*module);
        // Reset straight after opening, since the heads already have their texts by then; this
        // also comes before the assertion, which may leave the test.
        platform::SetResourceLanguage(0);
        ASSERT_NE(window, nullptr);
        std::vector<std::wstring> heads = facettatest::ListColumnTitles(*window, CAqdefModuleDlgWindow::IdList);
        // Cuts the list down to the two heads in question. If there were fewer, resize would add
        // empty strings and the comparison would fail rather than read past the end.
        heads.resize(2);
        EXPECT_EQ(heads, (std::vector<std::wstring>{L"Brenlo", L"Mode"})) << language;
        Click(*window, IDCANCEL);
    }
}

// The maximum count is checked as the window's controls are read, in the user's language: a
// refused value keeps the window open and applies nothing, 9999 and 0 are taken.
TEST_F(AqdefWindow, AMaximumCountThatIsNoNumberOrAbove9999IsToldAndNothingApplied) {
    // One row per attempt: the language, the text typed, the message expected and the count the
    // module must hold afterwards. Refused rows keep the 19 set at the start of each round.
    struct Case {
        LANGID language;
        wchar_t const* typed;
        wchar_t const* told;  // nullptr: taken
        unsigned kept;
    };
    LANGID const german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    LANGID const english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    Case const cases[] = {
        {english, L"10000", L"Please enter an integer between 0 and 9999.", 19},
        {german, L"10000", L"Geben Sie eine ganze Zahl zwischen 0 und 9999 ein.", 19},
        {english, L"abc", L"Please enter a positive integer.", 19},
        {german, L"-5", L"Geben Sie eine positive ganze Zahl ein.", 19},
        {english, L"9999", nullptr, 9999},
        {english, L"0", nullptr, 0},
    };
    CSeaBase::ApplicationSea()->SetLine(L"Aq-Output", L"/tmp/aq AQDEF 19 7 000000001 ");
    tree.Build({{L"Root.Modules", L"CAqdefModule Aq Aq"}});
    auto* module = dynamic_cast<CAqdefModule*>(tree.Find(L"Aq"));
    ASSERT_NE(module, nullptr);
    for (Case const& c : cases) {
        // Set anew for each case and before the dialog opens, so an accepted 9999 does not carry
        // over into the next case.
        module->Output().maxCount = 19;
        platform::SetResourceLanguage(c.language);
        module->OnPopupDialog();
        auto* window = dynamic_cast<CAqdefModuleDlgWindow*>(ostrelui::WindowOf(&module->Dialog()));
        ASSERT_NE(window, nullptr);
        window->SetDlgItemText(CAqdefModuleDlgWindow::IdMaxCount, c.typed);
        std::vector<std::wstring> told;
        platform::MessageBoxHook const previous =
            platform::SetMessageBoxHook([&told](CString const& text, CString const&, UINT) {
                told.emplace_back(text.GetString());
                return IDOK;
            });
        // Apply and OK each read the controls, so a refused text is told twice. The language stays
        // set until both are done, because the message is chosen at that moment.
        window->OnApply();
        Click(*window, IDOK);
        platform::SetMessageBoxHook(previous);
        platform::SetResourceLanguage(0);
        EXPECT_EQ(module->Output().maxCount, c.kept) << c.typed;
        // For an accepted text Apply has already stored the count and OK has closed the window, so
        // nothing is left to cancel.
        if (c.told == nullptr) {
            EXPECT_TRUE(told.empty()) << c.typed;
            EXPECT_FALSE(module->Dialog().IsOpen()) << c.typed;
            continue;
        }
        EXPECT_EQ(told, (std::vector<std::wstring>{c.told, c.told})) << "Apply and OK: " << c.typed;
        EXPECT_TRUE(module->Dialog().IsOpen()) << c.typed;
        EXPECT_TRUE(window->IsWindowVisible()) << "OK keeps the window: " << c.typed;
        // Closes the window that the refusal kept open, so the next case opens it afresh in its
        // own language and from the module's values.
        Click(*window, IDCANCEL);
    }
}

}  // namespace

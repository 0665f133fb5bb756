// A layout page and its window through the window hook: the command "PrintLayoutView", printing
// with and without the dialog, minimising, maximising, the view's update, the wait cursor,
// mouse movements passed on, the check mark of the menu command and the edit mode.

#include "OrbelleTestSupport.h"

#include "module-framework/CommandDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;
using Log = std::vector<std::wstring>;

class LayoutPageWindow : public PageTest {
protected:
    // Without this, OpenLayoutFrame returns null and ShowView leaves the page closed.
    // APageThatCannotOpenPrintsNothingForTheCommand sets the flag back to false for that case.
    void SetUp() override { windows.opensFrames = true; }

    // No parent is passed on, so the page stays in the fixture's pages and its destructor tears it
    // down; tests must not delete it.
    CLayoutViewContainer* Page(wchar_t const* name) {
        return PageFromLines(
            {"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGFrame F F 12", "}", "F_CGRectangle: 1 1 2 3 0"},
            name);
    }
};

TEST_F(LayoutPageWindow, PrintLayoutViewPrintsTheNamedOrEveryPageAndAClosedOneOpensForIt) {
    CCommandDispatcher dispatcher;
    CModule presentation;
    presentation.ConnectCommandDispatcher(&dispatcher);
    presentation.Create(L"Presentation", nullptr);
    // OpenPage expects the file to exist already and does not write it, so the three files come
    // first.
    for (wchar_t const* name : {L"L1", L"L2", L"L3"})
        seatest::WriteBytes(PathIn(CStringA(CString(name) + L".sea").GetString()),
                            seatest::SeaText({"PageFormat: 10 10 0 0 100"}));
    CLayoutViewContainer* first = OpenPage(PathIn("L1.sea"), L"L1", &presentation);
    CLayoutViewContainer* second = OpenPage(PathIn("L2.sea"), L"L2", &presentation);
    CLayoutViewContainer* third = OpenPage(PathIn("L3.sea"), L"L3", &presentation);
    EXPECT_EQ(dispatcher.NrClients(L"PrintLayoutView"), 3);
    first->ShowView();

    struct Case {
        wchar_t const* text;
        Log log;
    };
    // An open page just prints. A closed one is opened, updated, printed and closed again, in that
    // order. Null addresses the pages in the order they were added, and a name that fits no page
    // prints nothing but still returns 0.
    Case const cases[] = {
        {L"L1", {L"print with dialog L1"}},
        {L"L2", {L"open L2", L"update L2", L"print with dialog L2", L"close L2"}},
        {L"Other", {}},
        {nullptr,
         {L"print with dialog L1", L"open L2", L"update L2", L"print with dialog L2", L"close L2", L"open L3",
          L"update L3", L"print with dialog L3", L"close L3"}},
    };
    // Each case must leave L1 open and the other two closed, because the next case starts from
    // that state.
    for (Case const& c : cases) {
        windows.frameLog.clear();
        EXPECT_EQ(dispatcher.ProcessCommand(L"PrintLayoutView", 0, nullptr, c.text), 0)
            << (c.text != nullptr ? c.text : L"null");
        EXPECT_EQ(windows.frameLog, c.log) << (c.text != nullptr ? c.text : L"null");
        EXPECT_TRUE(first->IsOpen());
        EXPECT_FALSE(second->IsOpen());
        EXPECT_FALSE(third->IsOpen());
    }
    // A page opened only for printing is not reopened at the next start.
    EXPECT_EQ(second->TheSea()->LookupGetInt(L"BeimStartOffen", 0, -1), 0);

    // A page that is gone no longer hears the command.
    second->PreDestroy();
    presentation.RemoveModule(second);
    delete second;
    EXPECT_EQ(dispatcher.NrClients(L"PrintLayoutView"), 2);
    windows.frameLog.clear();
    EXPECT_EQ(dispatcher.ProcessCommand(L"PrintLayoutView", 0, nullptr, nullptr), 0);
    EXPECT_EQ(windows.frameLog,
              (Log{L"print with dialog L1", L"open L3", L"update L3", L"print with dialog L3", L"close L3"}));
}

TEST_F(LayoutPageWindow, APageThatCannotOpenPrintsNothingForTheCommand) {
    CCommandDispatcher dispatcher;
    CModule presentation;
    presentation.ConnectCommandDispatcher(&dispatcher);
    presentation.Create(L"Presentation", nullptr);
    seatest::WriteBytes(PathIn("L1.sea"), seatest::SeaText({"PageFormat: 10 10 0 0 100"}));
    CLayoutViewContainer* page = OpenPage(PathIn("L1.sea"), L"L1", &presentation);
    windows.opensFrames = false;
    EXPECT_EQ(dispatcher.ProcessCommand(L"PrintLayoutView", 0, nullptr, nullptr), 0);
    EXPECT_TRUE(windows.frameLog.empty());
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(page->View(), nullptr);
}

// With the dialog an open page is enough; without it AutoDrucken must be set as well. So open, 0,
// false prints nothing, while open, 0, true prints.
TEST_F(LayoutPageWindow, DirectPrintingNeedsAnOpenPageAndWithoutTheDialogAutomaticPrinting) {
    struct Case {
        bool open;
        int autoPrint;
        bool withDialog;
        Log log;
    };
    Case const cases[] = {
        {false, 1, true, {}},
        {false, 1, false, {}},
        {true, 0, true, {L"print with dialog L1"}},
        {true, 0, false, {}},
        {true, 1, false, {L"print without dialog L1"}},
        {true, 1, true, {L"print with dialog L1"}},
    };
    CLayoutViewContainer* page = Page(L"L1");
    for (Case const& c : cases) {
        if (c.open)
            page->ShowView();
        else
            page->CloseView();
        page->AutoDrucken(c.autoPrint);
        // Cleared after ShowView or CloseView, so that their own entries do not mix with those of
        // printing.
        windows.frameLog.clear();
        page->DirektDrucken(c.withDialog);
        EXPECT_EQ(windows.frameLog, c.log) << c.open << " " << c.autoPrint << " " << c.withDialog;
    }
}

TEST_F(LayoutPageWindow, TheWindowOperationsActOnlyWhileThePageIsOpen) {
    CLayoutViewContainer* page = Page(L"L1");
    int token = 0;
    // No CCmdUI object exists behind this pointer. Code reached from here may pass it on but must
    // not read through it.
    auto* ui = reinterpret_cast<CCmdUI*>(&token);
    // The menu update runs for the indices 0 and 1, yet one entry in checks is expected per run,
    // so just one of the two may set a check mark.
    auto operate = [&] {
        windows.frameLog.clear();
        page->MinimizeView();
        page->MaximizeView();
        page->UpdateView();
        page->Mausbewegung(4, CPoint(30, 40));
        page->OnUpdateUserIfCommand(0, ui);
        page->OnUpdateUserIfCommand(1, ui);
    };

    EXPECT_EQ(page->View(), nullptr);
    EXPECT_EQ(page->WaitCursor(1), 0);
    operate();
    EXPECT_TRUE(windows.frameLog.empty());
    // The check mark is also written while the page is closed, as false; the other operations
    // leave no trace then.
    EXPECT_EQ(windows.checks, std::vector<bool>{false});

    page->ShowView();
    ASSERT_TRUE(page->IsOpen());
    CWnd* window = windows.WindowOf(*page);
    ASSERT_NE(window, nullptr);
    // The hook's window doubles as the view. ScriptedWindows finds the page by comparing these
    // pointers, so an entry ending in L1 instead of "?" shows that the right view was passed.
    EXPECT_EQ(page->View(), reinterpret_cast<CLayoutView*>(window));
    EXPECT_EQ(page->PageWindow(), window);
    windows.frameLog.clear();
    // The result tells whether there was a view to act on, not the cursor's state: on and off both
    // give 1 here, and a closed page gives 0.
    EXPECT_EQ(page->WaitCursor(1), 1);
    EXPECT_EQ(page->WaitCursor(0), 1);
    EXPECT_EQ(windows.frameLog, (Log{L"wait on L1", L"wait off L1"}));
    windows.checks.clear();
    operate();
    EXPECT_EQ(windows.frameLog, (Log{L"minimise L1", L"maximise L1", L"update L1", L"mouse 4 30 40 L1"}));
    EXPECT_EQ(windows.checks, std::vector<bool>{true});

    page->CloseView();
    EXPECT_EQ(page->View(), nullptr);
    EXPECT_EQ(page->PageWindow(), nullptr);
    EXPECT_EQ(page->WaitCursor(1), 0);
    windows.checks.clear();
    operate();
    EXPECT_TRUE(windows.frameLog.empty());
    EXPECT_EQ(windows.checks, std::vector<bool>{false});
}

TEST_F(LayoutPageWindow, SettingTheEditModeRefreshesTheViewPageAndTheViewButNotTheFile) {
    CLayoutViewContainer* page = Page(L"L1");
    page->ShowView();
    // Read before the change, so the comparison below holds whether or not the file has the entry.
    int const stored = page->TheSea()->LookupGetInt(L"EditMode", 0, -1);
    windows.frameLog.clear();
    // 5 is kept as 1, so EditMode does not return the raw argument.
    page->SetEditMode(5);
    EXPECT_EQ(page->EditMode(), 1);
    EXPECT_EQ(windows.frameLog, (Log{L"view page L1", L"update L1"}));
    EXPECT_EQ(page->TheSea()->LookupGetInt(L"EditMode", 0, -1), stored);
    page->SetEditMode(0);
    EXPECT_EQ(page->EditMode(), 0);
}

}  // namespace

// The limit editor's windows on Qt's offscreen platform: the output pane's lines, tabs and
// boxes, texts from many threads, and the commit dialog in both of its modes; pictures of both.

#include "limit-editor/ui/CommitChangesDialog.h"
#include "limit-editor/ui/KestrimFrame.h"

#include "platform/core/MessageBox.h"
#include "platform/core/CodePage.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds a whole main frame for each test and works on its output window. Texts take two ways into
// the lists: AddText writes into a tab at once, while PostTextMessage only hands a text over and
// OnTextMessage then moves what is waiting into the tabs, so tests that post must call it before
// they read lines. Message boxes never open; the hook records their text and type in m_boxes
// instead.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // Every box is answered with OK at once, so no test waits for a user. The hook found
        // before is kept for TearDown.
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_boxes.emplace_back(text, type);
            return IDOK;
        });
        // A frame deletes itself when its window is destroyed.
        m_frame = new CMainFrame(m_app);
        ASSERT_TRUE(m_frame->CreateFrame());
        // The tabs' first lines go; each test starts on empty lists.
        for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
            Output().List(tab).OnClearAll();
    }
    void TearDown() override {
        // The frame goes first, while the recording hook is still in place, so a box raised during
        // its destruction would not open on the screen.
        if (m_frame)
            m_frame->DestroyWindow();
        platform::SetMessageBoxHook(std::move(m_previousBox));
    }
    COutputWnd& Output() { return m_frame->OutputWindow(); }
    // The lines of a tab from top to bottom, including a last line that no line break has ended
    // yet.
    std::vector<std::wstring> TextLines(int tab) {
        std::vector<std::wstring> lines;
        COutputList& list = Output().List(tab);
        for (int i = 0; i < list.GetCount(); ++i) {
            CString line;
            list.GetText(i, line);
            lines.emplace_back(line.GetString());
        }
        return lines;
    }

    // Declared before the frame pointer because the frame is made on this application and must be
    // gone before it is; TearDown sees to that.
    CKestrimApp m_app;
    CMainFrame* m_frame = nullptr;
    std::vector<std::pair<CString, UINT>> m_boxes;
    platform::MessageBoxHook m_previousBox;
};

using Lines = std::vector<std::wstring>;

TEST_F(OutputTest, TextsBecomeLinesByTheirLineBreaks) {
    // Each case is a run of AddText calls and the lines they leave. A text without a break at its
    // end leaves its line open: "abc" and "def\n" give "abcdef". A break at the very start makes a
    // line of one space, while further breaks in a row add nothing: "a\n\n\nb\n" gives just "a"
    // and "b".
    struct Case {
        std::vector<const wchar_t*> texts;
        Lines lines;
    } cases[] = {
        {{L"abc", L"def\n"}, {L"abcdef"}}, {{L"abc\n", L"def"}, {L"abc", L"def"}}, {{L"\nabc\n"}, {L" ", L"abc"}},
        {{L"a\n\n\nb\n"}, {L"a", L"b"}},   {{L"\n", L"x"}, {L" ", L"x"}},          {{L"one\ttwo\n"}, {L"one\ttwo"}},
    };
    for (const Case& c : cases) {
        // The second case ends with "def" still open, so the list is cleared before each case,
        // lest the next text continue that line.
        Output().List(0).OnClearAll();
        for (const wchar_t* text : c.texts)
            Output().AddText(text, 0);
        EXPECT_EQ(TextLines(0), c.lines) << c.texts.front();
    }
}

// Clearing must also forget that a line was open; otherwise "next" would be joined to the removed
// "open".
TEST_F(OutputTest, AfterClearAllTheNextTextStartsANewLine) {
    Output().AddText(L"open", 0);
    Output().List(0).OnClearAll();
    Output().AddText(L"next", 0);
    // The leading break closes the open line, which gains a space by it, so "next " is expected
    // and not "next".
    Output().AddText(L"\nafter", 0);
    EXPECT_EQ(TextLines(0), (Lines{L"next ", L"after"}));
}

TEST_F(OutputTest, ATabKeepsItsNewest1000Lines) {
    // Posts 1003 lines, "0" to "1002". With room for 1000, the oldest three, "0", "1" and "2",
    // fall out, so "3" is the first one left.
    for (int i = 0; i < 1003; ++i)
        Output().PostTextMessage((std::to_wstring(i) + L"\n").c_str(), PrWin::CatTestResults, PrWin::StyleLine);
    Output().OnTextMessage(0, 0);
    const Lines lines = TextLines(1);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front(), L"3");
    EXPECT_EQ(lines.back(), L"1002");
}

TEST_F(OutputTest, CategoriesChooseTheTabAndStylesTheBox) {
    // Categories 1, 2 and 8 share the first tab, 4 has the second and 16 the third. Styles 2, 3
    // and 4 write the line and also raise a box, each with its own icon; style 0x83 leaves
    // neither, and its tab -1 matches no index, so all tabs must be empty.
    struct Case {
        int category;
        int style;
        int tab;
        UINT box;  // 0 none
    } cases[] = {
        {1, 1, 0, 0},
        {2, 0, 0, 0},
        {8, 1, 0, 0},
        {4, 1, 1, 0},
        {16, 1, 2, 0},
        {1, 2, 0, MB_OK | MB_ICONINFORMATION},
        {1, 3, 0, MB_OK | MB_ICONWARNING},
        {8, 4, 0, MB_OK | MB_ICONERROR},
        {1, 0x83, -1, 0},
    };
    for (const Case& c : cases) {
        for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
            Output().List(tab).OnClearAll();
        m_boxes.clear();
        Output().PostTextMessage(L" text \n", static_cast<PrWin::Category>(c.category),
                                 static_cast<PrWin::Style>(c.style));
        Output().OnTextMessage(0, 0);
        // All tabs are checked, not only the expected one, so a text that lands in two of them
        // fails too.
        for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
            EXPECT_EQ(TextLines(tab).size(), tab == c.tab ? 1u : 0u) << c.category << "/" << c.style;
        if (c.box == 0) {
            EXPECT_TRUE(m_boxes.empty()) << c.style;
        } else {
            ASSERT_EQ(m_boxes.size(), 1u) << c.style;
            // The box shows the text without the blanks and the line break around it.
            EXPECT_EQ(m_boxes[0].first, L"text");
            EXPECT_EQ(m_boxes[0].second, c.box);
        }
    }
}

// With nothing selected the copy holds all lines, each ended by a carriage return and line feed,
// the last one included.
TEST_F(OutputTest, CopyTakesEveryLineWithoutASelection) {
    Output().AddText(L"a\nb\n", 0);
    EXPECT_EQ(Output().List(0).CopyText(), L"a\r\nb\r\n");
}

// The list's context menu reads in English in a German interface too.
TEST_F(OutputTest, TheContextMenuReadsInEnglishInEitherLanguage) {
    // The language belongs to the thread and would carry over into later tests, so it is put back
    // at the end.
    const LANGID previous = ::GetThreadUILanguage();
    for (const LANGID language : {LANGID(1031), LANGID(1033)}) {
        SCOPED_TRACE(language);
        ::SetThreadUILanguage(language);
        std::vector<std::wstring> texts;
        // Registered before the menu is asked for, since its entries can be read only while it is
        // open. The callback writes into this round's vector.
        platform::ui::WhenPopupMenuOpens([&texts] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                for (QAction* item : menu->actions())
                    texts.push_back(item->text().toStdWString());
        });
        COutputList& list = Output().List(0);
        list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(10, 10));
        platform::ui::PumpPending();
        // The "&" marks the access key and is part of the text. All entries are collected, so an
        // additional one would fail the comparison as well.
        EXPECT_EQ(texts, (Lines{L"Add empty line", L"&Copy", L"&Clear", L"Clear all", L"&Hide"}));
    }
    ::SetThreadUILanguage(previous);
}

// The lists' menu is the frame's popup menu 182, "Popup", with the list's commands.
TEST_F(OutputTest, TheContextMenuIsAmongTheFramesPopupMenus) {
    UINT id = 0;
    HMENU menu = platform::ui::ContextMenuManager().GetMenuByName(L"Popup", &id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(id, 182u);
    // The menu found by name only holds the popup; the commands are in its first submenu.
    HMENU popup = ::GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
        ids.push_back(::GetMenuItemID(popup, i));
    // The vectors are compared element by element, so the order of the commands counts too.
    EXPECT_EQ(ids, (std::vector<UINT>{32771, 57634, 57632, 57633, 149}));
    ::DestroyMenu(menu);
}

// The lists are children of the pane's tab control, ids 2 to 4; "Hide" of their menu still hides
// the pane around it.
TEST_F(OutputTest, TheListsStandInTheTabControl) {
    CTabCtrl& tabs = Output().Tabs();
    EXPECT_EQ(tabs.GetParent(), &Output());
    EXPECT_EQ(tabs.GetDlgCtrlID(), 1);
    for (int tab = 0; tab < COutputWnd::kTabs; ++tab) {
        COutputList& list = Output().List(tab);
        ASSERT_NE(list.GetParent(), nullptr) << tab;
        EXPECT_EQ(list.GetParent()->m_hWnd, tabs.m_hWnd) << tab;
        // GetDlgItem searches direct children only. Finding the list under the tab control and not
        // under the pane shows where it really stands.
        EXPECT_EQ(::GetDlgItem(tabs.m_hWnd, 2 + tab), list.m_hWnd) << tab;
        EXPECT_EQ(::GetDlgItem(Output().m_hWnd, 2 + tab), nullptr) << tab;
    }
    // The frame itself is not shown here: the pane is asked for its own visibility.
    Output().ShowPane(TRUE, FALSE, FALSE);
    // IsWindowVisible also asks the parents and would be false under a hidden frame, so the
    // window's own style bit is read.
    ASSERT_NE(Output().GetStyle() & WS_VISIBLE, 0u);
    // The tab control stands between list and pane, so hiding has to reach past the list's direct
    // parent.
    Output().List(1).OnHide();
    EXPECT_EQ(Output().GetStyle() & WS_VISIBLE, 0u);
}

// The pane's tabs lie at its bottom, below the lists.
TEST_F(OutputTest, TheTabsLieBelowTheLists) {
    Output().MoveWindow(0, 0, 400, 300);
    platform::ui::PumpPending();
    CTabCtrl& tabs = Output().Tabs();
    CRect tab;
    ASSERT_TRUE(tabs.GetItemRect(0, &tab));
    // The tab's rectangle comes in the tab control's client coordinates, the other two in screen
    // coordinates; they are comparable only after this step.
    tabs.ClientToScreen(&tab);
    CRect list;
    Output().List(0).GetWindowRect(&list);
    EXPECT_GT(list.Height(), 0);
    // A rectangle's bottom lies just past its last row, so a tab that begins exactly at the list's
    // bottom does not cover it.
    EXPECT_GE(tab.top, list.bottom);
    CRect pane;
    Output().GetWindowRect(&pane);
    EXPECT_LE(tab.bottom, pane.bottom);
}

// Each tab may be detached: its list floats, keeps taking its texts and comes back when its window
// closes.
TEST_F(OutputTest, EveryTabDetachesAndComesBackWithItsLines) {
    CTabCtrl& tabs = Output().Tabs();
    for (int tab = 0; tab < COutputWnd::kTabs; ++tab)
        EXPECT_TRUE(tabs.IsTabDetachable(tab)) << tab;
    ASSERT_TRUE(tabs.DetachTab(2));
    platform::ui::PumpPending();
    QWidget* list = platform::ui::WidgetOf(Output().List(2).m_hWnd);
    QWidget* frame = platform::ui::WidgetOf(m_frame->m_hWnd);
    ASSERT_NE(list, nullptr);
    // window() gives the top-level widget around the list; another one than the frame's means that
    // the list floats in a window of its own.
    EXPECT_NE(list->window(), frame);
    EXPECT_TRUE(list->isVisible());
    Output().PostTextMessage(L"debug while floating\n", PrWin::CatDebugging, PrWin::StyleLine);
    Output().OnTextMessage(0, 0);
    EXPECT_EQ(TextLines(2), Lines{L"debug while floating"});
    // A selection change while it floats leaves it shown.
    tabs.SetCurSel(1);
    // The frame is sent a new size as well, which must not hide the floating list either.
    m_frame->SendMessage(WM_SIZE, 0, MAKELPARAM(800, 600));
    EXPECT_TRUE(list->isVisible());
    // Closing the floating window brings the list back and does not destroy it: the same widget is
    // asked again below.
    list->window()->close();
    platform::ui::PumpPending();
    EXPECT_FALSE(tabs.IsTabDetached(2));
    EXPECT_EQ(list->window(), frame);
    // The tab that returns becomes the selected one, although tab 1 was selected while it floated.
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // The frame itself is not shown here: the lists are asked whether they were hidden.
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(platform::ui::WidgetOf(Output().List(1).m_hWnd)->isHidden());
}

// Eight threads report while the main thread drains: every text arrives, each thread's in order.
TEST_F(OutputTest, TextsFromManyThreadsArriveInTheirOrder) {
    constexpr int kThreads = 8;
    constexpr int kTexts = 10000;
    // A list holds 1000 lines: the threads stay fewer than that ahead of the drained texts.
    constexpr long kAhead = 900;
    std::atomic<int> running{kThreads};
    std::atomic<long> posted{0};
    std::atomic<long> drained{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTexts; ++i) {
                // Checking and counting are separate steps, so all eight threads may pass at a
                // lead of 900 and raise it to 908. That is still below the 1000 lines a list
                // keeps, so no text is pushed out before it is read.
                while (posted.load() - drained.load() > kAhead)
                    std::this_thread::yield();
                // Counted before the text is posted, so that the lead is never taken for smaller
                // than it is.
                ++posted;
                const std::wstring text = std::to_wstring(t) + L":" + std::to_wstring(i) + L"\n";
                Output().PostTextMessage(text.c_str(), PrWin::CatDebugging, PrWin::StyleLine);
            }
            --running;
        });
    std::vector<int> last(kThreads, -1);
    bool ordered = true;
    int seen = 0;
    // One round of the main thread: fetch the waiting texts, check each "thread:index" line, then
    // clear the list so that no line is counted twice in the next round.
    const auto take = [&] {
        Output().OnTextMessage(0, 0);
        for (const std::wstring& line : TextLines(2)) {
            const size_t colon = line.find(L':');
            const int thread = std::stoi(line.substr(0, colon));
            const int index = std::stoi(line.substr(colon + 1));
            // Only a rising index is asked for here; a missing text shows in the total of 80000
            // instead.
            ordered = ordered && index > last[static_cast<size_t>(thread)];
            last[static_cast<size_t>(thread)] = index;
            ++seen;
            // Lets waiting threads go on; without this count they would yield forever once the
            // lead passed 900.
            ++drained;
        }
        Output().List(2).OnClearAll();
    };
    while (running > 0)
        take();
    for (std::thread& thread : threads)
        thread.join();
    // Texts posted after the last fetch of the loop, but before the last thread counted itself
    // out, are still waiting. After the joins nothing more can come, so one further round takes
    // the rest.
    take();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(seen, kThreads * kTexts);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(last[static_cast<size_t>(t)], kTexts - 1);
}

TEST_F(OutputTest, APictureOfThePane) {
    Output().AddText(L"Parameter-Datenbank laden...\nÄnderungen werden als Versionsnummer 12 gespeichert\n", 0);
    Output().AddText(L"column\tafter a tab\n", 0);
    EXPECT_TRUE(platform::ui::RenderToPng(
        *m_frame, (platform::testing::PictureFolder("kestrim") / "kestrim-output.png").wstring().c_str()));
}

TEST_F(OutputTest, TheListsSetATabStopEveryTwentyDialogUnits) {
    COutputList& list = Output().List(0);
    list.AddString(L"\tX");
    // The leftmost dark pixel of the list, whose only line is the tabbed X.
    auto textStart = [&] {
        // Changed tab stops show only after the list has painted itself again, so each measurement
        // begins with a repaint.
        list.Invalidate();
        platform::ui::PumpPending();
        platform::testing::TempFolder temp;
        const auto file = temp / "output-tabs.png";
        EXPECT_TRUE(platform::ui::RenderToPng(list, file.wstring().c_str()));
        QImage picture(QString::fromStdString(file.string()));
        // Columns form the outer loop, so the first dark pixel found is the leftmost one, whatever
        // its row.
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return x;
        return -1;
    };
    const int asMade = textStart();
    ASSERT_GT(asMade, 0);
    // Setting stops of 20 must leave the X where it was, which shows that the list had them from
    // the start.
    ASSERT_TRUE(list.SetTabStops(20));
    EXPECT_EQ(textStart(), asMade);
    // The counter-check: wider stops do move the X, so the equality above is not a measurement
    // that always gives the same.
    ASSERT_TRUE(list.SetTabStops(32));
    EXPECT_GT(textStart(), asMade) << "a list without stops of its own has one every 32 units";
}

// The dialogs are opened modeless, so the test can go on, call their handlers directly and read
// Answer() afterwards.
class CommitDialogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    // The flag chooses the mode: true is the question while editing, with a Cancel button, false
    // the one at exit without it. The version text names 42, the one after the current 41.
    CKestrimDoc::CommitRequest Request(bool cancelAllowed) {
        CKestrimDoc::CommitRequest request;
        request.cancelAllowed = cancelAllowed;
        request.currentVersion = 41;
        request.versionText = L"Changes are saved as version number 42";
        request.comment = L"(tester): ";
        request.discardText = cancelAllowed ? L"Return to parameter editing." : L"All changes will be reverted.";
        return request;
    }
};

TEST_F(CommitDialogTest, KeepingReturnsTheCommentAndDiscardingDisablesIt) {
    CCommitChangesDialog dialog(Request(true));
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    CString text;
    dialog.GetDlgItemText(CCommitChangesDialog::IdVersionText, text);
    EXPECT_EQ(text, L"Changes are saved as version number 42");
    EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_TRUE(platform::ui::RenderToPng(
        dialog, (platform::testing::PictureFolder("kestrim") / "kestrim-commit-editing.png").wstring().c_str()));
    // CheckRadioButton only sets the marks and sends no click, so OnChoice is called by hand to
    // let the dialog follow.
    dialog.CheckRadioButton(CCommitChangesDialog::IdKeep, CCommitChangesDialog::IdDiscard,
                            CCommitChangesDialog::IdDiscard);
    dialog.OnChoice();
    EXPECT_FALSE(dialog.GetDlgItem(CCommitChangesDialog::IdComment)->IsWindowEnabled());
    dialog.CheckRadioButton(CCommitChangesDialog::IdKeep, CCommitChangesDialog::IdDiscard,
                            CCommitChangesDialog::IdKeep);
    dialog.OnChoice();
    EXPECT_TRUE(dialog.GetDlgItem(CCommitChangesDialog::IdComment)->IsWindowEnabled());
    dialog.SetDlgItemText(CCommitChangesDialog::IdComment, L"(tester): new limits");
    dialog.OnOK();
    EXPECT_TRUE(dialog.Answer().confirmed);
    // Choice 0 stands for keeping and 1 for discarding, as the tests below confirm.
    EXPECT_EQ(dialog.Answer().choice, 0);
    EXPECT_EQ(dialog.Answer().comment, L"(tester): new limits");
}

// A kept comment longer than the version table holds is refused with the dialog still open, so
// that it can be shortened; a discard takes any comment, since none is written.
TEST_F(CommitDialogTest, ATooLongCommentIsRefusedWhileTheDialogIsOpen) {
    std::vector<CString> boxes;
    platform::MessageBoxHook previous =
        platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
            boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    CCommitChangesDialog dialog(Request(false));
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    // One character over the limit of 255; exactly 255 are tried further down and accepted.
    dialog.SetDlgItemText(CCommitChangesDialog::IdComment, CString(L'x', 256));
    dialog.OnOK();
    EXPECT_FALSE(dialog.Answer().confirmed);
    EXPECT_TRUE(dialog.IsWindowVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(platform::WideToUtf8(boxes[0].GetString()), "The comment is too long: at most 255 characters.");
    const CString longest(L'y', 255);
    dialog.SetDlgItemText(CCommitChangesDialog::IdComment, longest);
    dialog.OnOK();
    EXPECT_TRUE(dialog.Answer().confirmed);
    EXPECT_EQ(dialog.Answer().comment, longest);
    // Still the one box from the refusal: the second OK raised none.
    EXPECT_EQ(boxes.size(), 1u);
    // The hook writes into the local vector, so the previous one goes back while that vector still
    // exists.
    platform::SetMessageBoxHook(std::move(previous));

    CCommitChangesDialog discarding(Request(false));
    ASSERT_TRUE(discarding.CreateModeless());
    discarding.SetDlgItemText(CCommitChangesDialog::IdComment, CString(L'x', 256));
    discarding.CheckRadioButton(CCommitChangesDialog::IdKeep, CCommitChangesDialog::IdDiscard,
                                CCommitChangesDialog::IdDiscard);
    // The same 256 characters pass here because discarding is chosen.
    discarding.OnOK();
    EXPECT_TRUE(discarding.Answer().confirmed);
    EXPECT_EQ(discarding.Answer().choice, 1);
}

TEST_F(CommitDialogTest, AtExitThereIsNoCancelAndEscapeDoesNothing) {
    CCommitChangesDialog dialog(Request(false));
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_TRUE(platform::ui::RenderToPng(
        dialog, (platform::testing::PictureFolder("kestrim") / "kestrim-commit-exit.png").wstring().c_str()));
    // Escape would cancel an ordinary dialog; here it must leave the window open and the answer
    // unconfirmed.
    platform::ui::SendKey(dialog.GetSafeHwnd(), VK_ESCAPE);
    platform::ui::PumpPending();
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.Answer().confirmed);
    dialog.CheckRadioButton(CCommitChangesDialog::IdKeep, CCommitChangesDialog::IdDiscard,
                            CCommitChangesDialog::IdDiscard);
    dialog.OnOK();
    EXPECT_EQ(dialog.Answer().choice, 1);
}

}  // namespace

namespace {

// A close that the document refuses (its save question answered Cancel) leaves the frame as it
// was: not closing, and every report still reaches the output window.
TEST_F(OutputTest, ARefusedCloseKeepsTheOutputAndTheFrame) {
    platform::testing::TempFolder folder{"kestrim-frame"};
    setenv("SONVARA_REGISTRY_DIR", (folder.Path() / "registry").string().c_str(), 1);
    const std::string db = (folder.Path() / "Params.mdb").string();
    // The fixture database is written by a Python script; only its exit code 0 lets the test go
    // on.
    ASSERT_EQ(
        std::system(("python3 '" + platform::testing::TreePath(FENMARK_FIXTURES) + "' '" + db + "' current").c_str()),
        0);
    ASSERT_TRUE(m_app.Document().OnOpenDocument(platform::Utf8ToWide(db).c_str()));
    ASSERT_TRUE(m_app.Document().EnsureWorkingCopy());
    // A real change in the working copy, so that closing has something to ask about.
    ASSERT_TRUE(m_app.Document().Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'X'"));
    // Replaces the fixture's hook for this test. The returned one may be dropped: m_previousBox
    // still holds the hook from before SetUp, and TearDown restores that.
    platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
        m_boxes.emplace_back(text, type);
        // Only the Yes/No/Cancel question is refused; any other box gets OK.
        return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    });
    // Boxes raised while the database was opened and changed must not count towards the one
    // question expected.
    m_boxes.clear();
    m_frame->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
    EXPECT_FALSE(m_frame->Closing());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].second & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    Output().List(2).OnClearAll();
    // The text goes in through the free function and not through the window's own method, so it
    // arrives only if the output window is still connected to it.
    PrWin::Output(L"after the close\n", PrWin::CatDebugging, PrWin::StyleLine);
    Output().OnTextMessage(0, 0);
    EXPECT_EQ(TextLines(2), Lines{L"after the close"});
    // Dropped files reach the application: an unsupported one is refused with its message.
    m_boxes.clear();
    platform::ui::DropFilesOn(m_frame->GetSafeHwnd(), {CString(L"/a/notes.txt")});
    ASSERT_EQ(m_boxes.size(), 1u);
    // Find gives 0 when the message begins with the dropped file's path.
    EXPECT_EQ(m_boxes[0].first.Find(L"/a/notes.txt"), 0);
    // Takes the modified mark away before TearDown destroys the frame.
    m_app.Document().MarkModified(false);
    // The variable belongs to the whole process, so it is removed for the tests that run after
    // this one.
    unsetenv("SONVARA_REGISTRY_DIR");
}

}  // namespace

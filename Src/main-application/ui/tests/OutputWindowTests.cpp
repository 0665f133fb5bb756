/*
 * Puts a COutputWnd into a test frame and checks how texts travel from a caller to its five lists,
 * its two message windows and its log files. PostText takes a category, which picks the tab, and a
 * style, which decides about windows, the box and the close request; it only queues the text, so
 * the tests pump messages before they look. AddText writes to a list at once and is used where
 * only the splitting, stamping or trimming of lines matters. Menu commands are sent straight to a
 * list, as its context menu would.
 */
#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"
#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "main-application/ui/OutputWnd.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <cwchar>
#include <regex>
#include <thread>
#include <utility>

namespace {

using platform::testing::PumpUntil;

// The pane is a member and the frame is made on the heap, with the pane docked at it. m_boxes
// collects the texts of message boxes, so that a fatal report does not stop the run.
class OutputWindow : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        m_frame = new maintest::TestFrame;
        ASSERT_TRUE(m_frame->Make(700, 400));
        ASSERT_TRUE(m_output.Create(L"Output", m_frame, CRect(0, 0, 700, 200), TRUE, COutputWnd::kPaneId,
                                    WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_FLOAT_MULTI));
        m_output.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockPane(&m_output);
        m_frame->RecalcLayout();
        platform::ui::PumpPending();
    }
    void TearDown() override {
        // Both message windows are closed before the frame goes, since the style tests can leave
        // them open.
        m_output.WindowA().Close();
        m_output.WindowB().Close();
        m_frame->DestroyWindow();
    }

    // Posts like a report and lets the window take it.
    void Report(int category, int style, const wchar_t* text) {
        m_output.PostText(static_cast<PrWin::Category>(category), static_cast<PrWin::Style>(style), text);
        // Pumped twice, so that messages posted while the text itself was being handled get their
        // turn too.
        platform::ui::PumpPending();
        platform::ui::PumpPending();
    }

    std::vector<std::wstring> Listed(int tab) {
        std::vector<std::wstring> lines;
        COutputList& list = m_output.List(tab);
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            lines.emplace_back(text.GetString());
        }
        return lines;
    }

    // The high word 0 marks the command as coming from a menu, not from a control.
    void Command(int tab, UINT id) { m_output.List(tab).SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    maintest::BoxRecorder m_boxes;
    maintest::TestFrame* m_frame = nullptr;
    COutputWnd m_output;
};

using Lines = std::vector<std::wstring>;

}  // namespace

TEST_F(OutputWindow, TabsStartWithTheirFirstLines) {
    const Lines firsts[5] = {{L"Test stand communication."},
                             {L"Application internal messages."},
                             {L"Test results and evaluation reports."},
                             {L"Parameter database related messages."},
                             {L"Debug output."}};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(Listed(tab), firsts[tab]) << tab;
    EXPECT_EQ(m_output.Tabs().GetItemCount(), 5);
}

// The tab control is a child of the pane, id 1; each list a detachable page of it, ids 2 to 6,
// with no notifications to its parent. "Hide" of a list's menu still hides the pane.
TEST_F(OutputWindow, TheListsStandInTheTabControl) {
    // Parent and id are checked from both sides below. GetDlgItem finds direct children only, so a
    // list found in the tab control and not in the pane is really a page of the tabs.
    CTabCtrl& tabs = m_output.Tabs();
    EXPECT_EQ(tabs.GetParent(), &m_output);
    EXPECT_EQ(tabs.GetDlgCtrlID(), 1);
    const DWORD listStyle =
        WS_CHILD | WS_HSCROLL | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS;
    for (int tab = 0; tab < COutputWnd::kTabs; ++tab) {
        COutputList& list = m_output.List(tab);
        ASSERT_NE(list.GetParent(), nullptr) << tab;
        EXPECT_EQ(list.GetParent()->m_hWnd, tabs.m_hWnd) << tab;
        EXPECT_EQ(::GetDlgItem(tabs.m_hWnd, 2 + tab), list.m_hWnd) << tab;
        EXPECT_EQ(::GetDlgItem(m_output.m_hWnd, 2 + tab), nullptr) << tab;
        EXPECT_EQ(list.GetStyle() & listStyle, listStyle) << tab;
        EXPECT_EQ(list.GetStyle() & (LBS_NOTIFY | LBS_SORT | WS_BORDER), 0u) << tab;
        EXPECT_TRUE(tabs.IsTabDetachable(tab)) << tab;
    }
    ASSERT_TRUE(m_output.IsVisible());
    Command(1, COutputList::CmdHide);
    EXPECT_FALSE(m_output.IsVisible());
}

// A tab in a line moves the text to a stop every 20 dialog units of the list's font.
TEST_F(OutputWindow, TheListsSetATabStopEveryTwentyDialogUnits) {
    m_output.ActivateTab(1);
    COutputList& list = m_output.List(1);
    // The first line is removed so that the tabbed X is the only text whose pixels can be found.
    list.ResetContent();
    list.AddString(L"\tX");
    // The leftmost dark pixel of the list, whose only line is the tabbed X.
    auto textStart = [&] {
        // Changing the stops may leave the old picture on the screen, so the list is repainted
        // before each measurement.
        list.Invalidate();
        platform::ui::PumpPending();
        seatest::TempFolder temp;
        const auto file = temp.Path() / "output-tab-stops.png";
        EXPECT_TRUE(platform::ui::RenderToPng(list, platform::FromNativePath(file.string())));
        QImage picture(QString::fromStdString(file.string()));
        // Goes column by column from the left, so the first dark pixel found has the smallest x of
        // the whole picture. A picture with no dark pixel gives -1.
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return x;
        return -1;
    };
    const int asMade = textStart();
    // Without this check an empty picture would give -1 before and after, and the comparison with
    // 20 units would pass for nothing.
    ASSERT_GT(asMade, 0);
    // Setting 20 units must change nothing, which shows that the list already had them. The 32
    // units afterwards show that the measurement notices a different distance at all.
    ASSERT_TRUE(list.SetTabStops(20));
    EXPECT_EQ(textStart(), asMade);
    ASSERT_TRUE(list.SetTabStops(32));
    EXPECT_GT(textStart(), asMade) << "a list without stops of its own has one every 32 units";
}

TEST_F(OutputWindow, CategoriesGoToTheirTabs) {
    // Only the single bits 1, 2, 4, 8 and 16 have a tab of their own. Anything else, such as the
    // combination 3, no bit at all, an unknown bit 32 or -1, falls to tab 1.
    struct Case {
        int category;
        int tab;
    } const cases[] = {{2, 0}, {1, 1}, {4, 2}, {8, 3}, {16, 4}, {3, 1}, {0, 1}, {32, 1}, {-1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(COutputWnd::TabOfCategory(c.category), c.tab) << c.category;
        CString text;
        text.Format(L"category %d\n", c.category);
        Report(c.category, 1, text);
        // The newline ends the line and is not stored with it, so "category 2\n" is listed as
        // "category 2".
        EXPECT_EQ(Listed(c.tab).back(), std::wstring(text.Left(text.GetLength() - 1).GetString())) << c.category;
    }
}

TEST_F(OutputWindow, TextsFromFourThreadsArriveOnceAndInOrder) {
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                CString text;
                text.Format(L"T%d %d\n", t, i);
                m_output.PostText(PrWin::CatInternal, PrWin::StyleLine, text);
            }
        });
    // The threads are joined before this thread handles any message. PostText must therefore
    // return without waiting for the window; a call that waited would hang the test here.
    for (std::thread& thread : threads)
        thread.join();
    // The 1 is the first line the tab starts with; 4 times 200 texts make 801 lines in all.
    ASSERT_TRUE(PumpUntil([&] { return m_output.List(1).GetCount() == 1 + 4 * kPerThread; }));
    int next[4] = {0, 0, 0, 0};
    const Lines lines = Listed(1);
    // Starts at 1 to pass over that first line. The texts of different threads may mix freely, but
    // within one thread each number must follow the one before, which also catches lost and
    // doubled texts.
    for (size_t i = 1; i < lines.size(); ++i) {
        int thread = -1;
        int number = -1;
        ASSERT_EQ(std::swscanf(lines[i].c_str(), L"T%d %d", &thread, &number), 2) << i;
        ASSERT_EQ(number, next[thread]) << "thread " << thread;
        ++next[thread];
    }
    for (int count : next)
        EXPECT_EQ(count, kPerThread);
}

TEST_F(OutputWindow, StylesRaiseTheirWindows) {
    // Style 1 only lists the text. Styles 2 and 3 raise window A with colours 0 and 2, and style 4
    // raises window B with colour 3.
    Report(1, 1, L"line only\n");
    EXPECT_FALSE(m_output.WindowA().IsOpen());
    EXPECT_FALSE(m_output.WindowB().IsOpen());

    Report(1, 2, L"standard\n");
    EXPECT_TRUE(m_output.WindowA().IsOpen());
    EXPECT_EQ(m_output.WindowA().ColourIndex(), 0);
    Report(1, 3, L"warning\n");
    EXPECT_EQ(m_output.WindowA().ColourIndex(), 2);
    // Window A counts its own messages: the standard one was 1 and the warning is 2.
    EXPECT_EQ(m_output.WindowA().RunningNumber(), 2u);
    EXPECT_FALSE(m_output.WindowB().IsOpen());
    Report(1, 4, L"alarm\n");
    EXPECT_TRUE(m_output.WindowB().IsOpen());
    EXPECT_EQ(m_output.WindowB().ColourIndex(), 3);

    // The clear bit: both windows close, nothing is listed.
    const size_t listed = Listed(1).size();
    // 0x85 is the clear bit 0x80 together with style 5, which alone would be fatal. The clear bit
    // wins, so neither a box nor a close request may follow.
    Report(1, 0x85, L"never shown\n");
    EXPECT_FALSE(m_output.WindowA().IsOpen());
    EXPECT_FALSE(m_output.WindowB().IsOpen());
    EXPECT_EQ(Listed(1).size(), listed);
    EXPECT_TRUE(m_boxes.Texts().empty());
    EXPECT_EQ(m_frame->closeRequests, 0);

    // Fatal: listed, the box, then the close request to the main window.
    Report(1, 5, L"fatal\n");
    EXPECT_EQ(Listed(1).back(), L"fatal");
    ASSERT_EQ(m_boxes.Texts().size(), 1u);
    EXPECT_EQ(m_boxes.Texts()[0], CString(L"fatal\n"));
    // Waits for the request, since it may arrive later than the box.
    ASSERT_TRUE(PumpUntil([&] { return m_frame->closeRequests == 1; }));

    // The next standard message opens window A again with its next running number.
    Report(1, 2, L"again\n");
    EXPECT_TRUE(m_output.WindowA().IsOpen());
    // Closing the windows did not start the count again, and neither the alarm nor the fatal text
    // was counted in window A, so the number after 2 is 3.
    EXPECT_EQ(m_output.WindowA().RunningNumber(), 3u);
}

TEST_F(OutputWindow, LinesAreSplitAndOpenLinesContinued) {
    // Texts added one after another, the lines expected from them, and whether the last line stays
    // open for the next text. A run of newlines ends one line only, so "a\n\n\nb\n" gives two
    // lines. A text that begins with a newline adds a blank to the line it ends: "open" followed
    // by "\n" becomes "open " with a new empty line after it.
    struct Case {
        std::vector<const wchar_t*> texts;
        Lines expected;
        bool open;
    } const cases[] = {
        {{L""}, {L""}, true},
        {{L"", L"x\n"}, {L"x"}, false},
        {{L"\n"}, {L" ", L""}, true},
        {{L"\n", L"fill\n"}, {L" ", L"fill"}, false},
        {{L"a\n\n\nb\n"}, {L"a", L"b"}, false},
        {{L"part ", L"rest\n"}, {L"part rest"}, false},
        {{L"open", L"", L"\n"}, {L"open ", L""}, true},
        {{L"a\r\nb"}, {L"a\r", L"b"}, true},
        {{L"\n\nx"}, {L" ", L"x"}, true},
    };
    for (const Case& c : cases) {
        // Starts every case with an empty list, so that the expected lines are the whole content.
        Command(1, COutputList::CmdDeleteAll);
        for (const wchar_t* text : c.texts)
            m_output.AddText(text, 1);
        EXPECT_EQ(Listed(1), c.expected) << testing::PrintToString(std::wstring(c.texts[0]));
        EXPECT_EQ(m_output.List(1).LineOpen(), c.open);
        // Ends the line a case has left open, so that the next case does not continue it.
        if (c.open)
            m_output.AddText(L"\n", 1);
    }
}

TEST_F(OutputWindow, StampsStartNewLinesOnly) {
    Command(2, COutputList::CmdDeleteAll);
    // Left open on purpose before the stamps are switched on: "half" continues this line and must
    // get no stamp in its middle, while "stamped" begins a new one and gets it.
    m_output.AddText(L"first ", 2);
    Command(2, COutputList::CmdTimeStamps);
    EXPECT_TRUE(m_output.List(2).TimeStamps());
    m_output.AddText(L"half\nstamped\n", 2);
    // An empty text also begins a line, so the third line consists of a stamp alone.
    m_output.AddText(L"", 2);
    const Lines lines = Listed(2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"first half");
    const std::wregex stamp(LR"(^\d\d-\d\d-\d\d \d\d:\d\d:\d\d \t)");
    EXPECT_TRUE(std::regex_search(lines[1], stamp)) << std::string(lines[1].begin(), lines[1].end());
    // The last nine characters are the blank, the tab and the seven letters of "stamped".
    EXPECT_EQ(lines[1].substr(lines[1].size() - 9), L" \tstamped");
    EXPECT_TRUE(std::regex_match(lines[2], std::wregex(LR"(^\d\d-\d\d-\d\d \d\d:\d\d:\d\d \t$)")));

    // A fixed clock gives the exact form.
    m_output.List(3).SetClock([] { return CTime(2026, 12, 15, 19, 7, 51); });
    m_output.List(3).SetTimeStamps(true);
    m_output.AddText(L"text\n", 3);
    EXPECT_EQ(Listed(3).back(), L"26-12-15 19:07:51 \ttext");
    // An overlong stamped line is cut to the buffer.
    m_output.AddText(CString(L'w', 1200) + L"\n", 3);
    // The stamp with its blank and tab takes 19 characters before the 1200 letters. The limit
    // holds for the whole line, stamp included, and one place of the buffer is left for the
    // closing zero.
    EXPECT_EQ(Listed(3).back().size(), static_cast<size_t>(COutputList::kLineBuffer - 1));
}

TEST_F(OutputWindow, ListsKeepAtMostAThousandLines) {
    Command(4, COutputList::CmdDeleteAll);
    for (int i = 0; i < 1005; ++i) {
        CString text;
        text.Format(L"line %d\n", i);
        m_output.AddText(text, 4);
    }
    EXPECT_EQ(m_output.List(4).GetCount(), 1000);
    EXPECT_EQ(Listed(4).front(), L"line 5");
    m_output.AddText(L"open ", 4);
    EXPECT_EQ(Listed(4).front(), L"line 6");
    m_output.AddText(L"end\n", 4);
    EXPECT_EQ(m_output.List(4).GetCount(), 1000);
    EXPECT_EQ(Listed(4).front(), L"line 6");
    EXPECT_EQ(Listed(4).back(), L"open end");
}

TEST_F(OutputWindow, CopyDeleteAndEmptyLineCommands) {
    COutputList& list = m_output.List(0);
    Command(0, COutputList::CmdDeleteAll);
    m_output.AddText(L"one\ntwo\nthree\n", 0);
    // With nothing selected the whole list is copied, each line closed by a carriage return and a
    // newline.
    EXPECT_EQ(list.CopyText(), CString(L"one\r\ntwo\r\nthree\r\n"));
    // Selected from the bottom up, yet the copy below comes in the order of the list.
    list.SetSel(2, TRUE);
    list.SetSel(0, TRUE);
    EXPECT_EQ(list.CopyText(), CString(L"one\r\nthree\r\n"));
    Command(0, COutputList::CmdDeleteLine);
    EXPECT_EQ(Listed(0), (Lines{L"two"}));
    Command(0, COutputList::CmdAppendEmptyLine);
    EXPECT_EQ(Listed(0), (Lines{L"two", L" "}));
    // The appended line holds a single blank and is selected at once.
    EXPECT_EQ(list.GetSel(1), 1);
    // An index of -1 takes the selection off every line. Deleting then empties the whole list, in
    // the same way as copying took all of it.
    list.SetSel(-1, FALSE);
    Command(0, COutputList::CmdDeleteLine);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(OutputWindow, MessagesReachTheLogFileWithTheirTab) {
    seatest::TempFolder temp;
    // Removes settings that an earlier run may have left, so that the file names checked below do
    // not depend on them.
    maintest::ForgetEntries(
        {L"LogFile-Path", L"LogFile-Options", L"LogFile-UseVyrBoxSerial", L"LogFile-LevelSettings"});
    CSeaBase::ApplicationSea()->LookupSetString(L"LogFile-Path", platform::FromNativePath(temp.Path().string()) + L"/",
                                                0);
    CSeaBase registry;
    m_output.GetLogfileDialog().SetSeaBase(&registry);
    // Category 4 has a tab of its own and goes to the file named after it. The combined category 3
    // goes to the common file, whose name has no tab in it.
    Report(4, 1, L"verdict\n");
    Report(3, 1, L"combined category\n");
    // 0x82 carries the clear bit, so the text must not reach the log file any more than it would
    // reach a list.
    Report(4, 0x82, L"cleared\n");
    // The registry is a local of this test while the dialog lives on in the fixture, so the
    // pointer is taken back before the registry goes.
    m_output.GetLogfileDialog().SetSeaBase(nullptr);
    const std::string results =
        maintest::ReadFile(platform::FromNativePath((temp.Path() / "Output-Log Test results .txt").string()));
    const std::string common = maintest::ReadFile(platform::FromNativePath((temp.Path() / "Output-Log .txt").string()));
    EXPECT_NE(results.find("verdict\n"), std::string::npos);
    EXPECT_EQ(results.find("cleared"), std::string::npos);
    EXPECT_NE(common.find("combined category\n"), std::string::npos);
    CSeaBase::ApplicationSea()->Delete(L"LogFile-Path");
}

TEST_F(OutputWindow, ListCommandsShowTheLogDialogAndHideThePane) {
    Command(1, COutputList::CmdLogFile);
    EXPECT_TRUE(m_output.GetLogfileDialog().IsOpen());
    // Cancel closes the dialog alone; the pane stays visible until the hide command is sent.
    m_output.GetLogfileDialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(m_output.GetLogfileDialog().IsOpen());
    EXPECT_TRUE(m_output.IsVisible());
    Command(1, COutputList::CmdHide);
    EXPECT_FALSE(m_output.IsVisible());
}

// The lists' menu is the application's popup menu 182, in English and German; a separator reads "".
TEST_F(OutputWindow, TheContextMenuIsPopupMenu182InBothLanguages) {
    const LANGID previous = platform::GetResourceLanguage();
    const Lines english{L"Append empty line",
                        L"Add time stamps",
                        L"",
                        L"&Copy",
                        L"&Delete line",
                        L"Delete all",
                        L"",
                        L"Log file...",
                        L"",
                        L"&Hide"};
    const Lines german{L"Leerzeile anf\u00fcgen",
                       L"Zeitstempel setzen",
                       L"",
                       L"&Kopieren",
                       L"Zeile &L\u00f6schen",
                       L"Alles L\u00f6schen",
                       L"",
                       L"Logbuch...",
                       L"",
                       L"&Ausblenden"};
    for (const auto& [language, texts] : {std::pair{LANGID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), english},
                                          std::pair{LANGID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)), german}}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        UINT id = 0;
        HMENU menu = platform::ui::ContextMenuManager().GetMenuByName(COutputList::ContextMenuName, &id);
        // Put back right after the menu is loaded, before the first ASSERT, so that a failure
        // cannot leave the process in German.
        platform::SetResourceLanguage(previous);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(id, 182u);
        HMENU popup = ::GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        std::vector<UINT> ids;
        Lines shown;
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            ids.push_back(::GetMenuItemID(popup, i));
            wchar_t text[64] = {};
            ::GetMenuStringW(popup, UINT(i), text, 64, MF_BYPOSITION);
            shown.emplace_back(text);
        }
        // A separator has the id 0. The ids are the same in both languages, and only the texts
        // differ.
        EXPECT_EQ(ids, (std::vector<UINT>{32812, 32894, 0, 57634, 57632, 57633, 0, 32810, 0, 149}));
        EXPECT_EQ(shown, texts);
        ::DestroyMenu(menu);
    }
}

// A right click opens that menu with the time-stamp item checked while stamps are on; the list
// has the focus afterwards.
TEST_F(OutputWindow, TheContextMenuChecksTimeStampsAndReturnsTheFocus) {
    m_output.ActivateTab(3);
    platform::ui::PumpPending();
    for (const bool stamps : {false, true}) {
        SCOPED_TRACE(stamps);
        COutputList& list = m_output.List(3);
        list.SetTimeStamps(stamps);
        // The focus is moved away from the list first; otherwise the last check would pass even if
        // the menu did nothing about it.
        m_frame->SetFocus();
        Lines texts;
        // Begins with the wrong value, so the test also fails if the item is never found.
        bool checked = !stamps;
        // Has to be set up before the message is sent, because the menu is looked at while it is
        // open, during the handling of WM_CONTEXTMENU.
        platform::ui::WhenPopupMenuOpens([&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                for (QAction* item : menu->actions()) {
                    texts.push_back(item->text().toStdWString());
                    if (item->text() == QStringLiteral("Add time stamps"))
                        checked = item->isChecked();
                }
        });
        list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(10, 10));
        platform::ui::PumpPending();
        ASSERT_EQ(texts.size(), 10u);
        EXPECT_EQ(checked, stamps);
        EXPECT_EQ(CWnd::GetFocus(), &list);
    }
}

TEST_F(OutputWindow, TabNamesFollowTheLanguage) {
    const LANGID previous = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    m_output.UpdateTabNames();
    // The names were taken when UpdateTabNames ran, so the tabs stay German after the language is
    // put back, until the next call.
    platform::SetResourceLanguage(previous);
    wchar_t label[64] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = label;
    item.cchTextMax = 64;
    ASSERT_TRUE(m_output.Tabs().GetItem(2, &item));
    EXPECT_STREQ(label, L"Pr\u00fcfl\u00e4ufe");
    m_output.UpdateTabNames();
    ASSERT_TRUE(m_output.Tabs().GetItem(2, &item));
    EXPECT_STREQ(label, L"Test results");
}

// The first lines follow the language while their lists start with them; what came after them
// stays, and a list whose first line was deleted keeps what it holds.
TEST_F(OutputWindow, FirstLinesFollowTheLanguage) {
    m_output.AddText(L"SN0001 >> Test O.K.\n", 2);
    // Takes the first line out of tab 3, so that "Database opened." stands at the top. It is no
    // first line of the pane and must keep its wording when the language changes.
    Command(3, COutputList::CmdDeleteAll);
    m_output.AddText(L"Database opened.\n", 3);
    const LANGID previous = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    m_output.UpdateTabNames();
    const Lines german[5] = {{L"Protokoll der Kommunikation mit dem Pr\u00fcfstand."},
                             {L"Programm-Nachrichten."},
                             {L"Protokoll der Pr\u00fcfl\u00e4ufe und Ergebnisse.", L"SN0001 >> Test O.K."},
                             {L"Database opened."},
                             {L"Ausgabe zur Fehlersuche in der Software."}};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(Listed(tab), german[tab]) << tab;
    platform::SetResourceLanguage(previous);
    m_output.UpdateTabNames();
    // Only the first line changes back to English; the report after it is kept as it was.
    EXPECT_EQ(Listed(2), (Lines{L"Test results and evaluation reports.", L"SN0001 >> Test O.K."}));
    EXPECT_EQ(Listed(4), Lines{L"Debug output."});
}

// After each text the newest line is in view, also in a list lower than five lines.
TEST_F(OutputWindow, NewestLineInViewAtEveryListHeight) {
    m_output.ActivateTab(2);
    COutputList& list = m_output.List(2);
    // Heights are given in rows of this list's own font, so the test does not depend on the size
    // of the screen font.
    const int line = list.GetItemHeight(0);
    ASSERT_GT(line, 0);
    for (int lines : {1, 2, 3, 4, 5, 8, 20}) {
        Command(2, COutputList::CmdDeleteAll);
        // The 4 pixels above the full rows give some room, so that the last whole row is not cut
        // off.
        list.MoveWindow(0, 0, 500, lines * line + 4);
        platform::ui::PumpPending();
        for (int i = 0; i < 12; ++i) {
            CString text;
            text.Format(L"report %d\n", i);
            m_output.AddText(text, 2);
            platform::ui::PumpPending();
            CRect client;
            list.GetClientRect(&client);
            CRect newest;
            ASSERT_NE(list.GetItemRect(list.GetCount() - 1, &newest), LB_ERR);
            // Checked after each text and not just at the end, so the steps before and after the
            // list first overflows are covered as well.
            EXPECT_GE(newest.top, client.top) << lines << " lines high, report " << i;
            EXPECT_LE(newest.bottom, client.bottom) << lines << " lines high, report " << i;
            // From five rows on the list is also filled completely: with 8 rows and 12 reports the
            // top row is 12 - 8 = 4, and with 20 rows it stays 0. In a lower list only the newest
            // line has to be in view.
            if (lines >= 5) {
                EXPECT_EQ(list.GetTopIndex(), std::max(0, list.GetCount() - lines)) << lines << " lines, report " << i;
            }
        }
    }
}

// Makes a picture for a person to look at; the test itself checks only that it could be written.
TEST_F(OutputWindow, PictureForALook) {
    m_output.AddText(L"Communication line\n", 0);
    Report(1, 1, L"An internal message\n");
    m_output.ActivateTab(1);
    platform::ui::PumpPending();
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, maintest::PicturePath("output-window.png")));
}

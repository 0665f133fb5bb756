// The playback decoder's, the barcode scanner decoder's and the automatic mode controller's windows on Qt's offscreen platform,
// opened as their modules open them, driven by clicks and pictured to PNGs.

#include "DecoderRig.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/AutoModeControllerDlg.h"
#include "command-centre/ui/BarcodeScannerDecoderDlg.h"
#include "command-centre/ui/KelmarDecoderWnd.h"
#include "command-centre/ui/PlaybackDecoderWnd.h"
#include "command-centre/ui/RemoteControlLogWnd.h"
#include "command-centre/ui/TypeDecoderWnd.h"
#include "command-centre/ui/WheelDecoderWnd.h"
#include "command-centre/ui/WheelsDecoderDlg.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "result-views/ui/ShowUserInfo.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper. A test
// therefore goes on after a click that didn't work; the streamed id tells which control it was.
void DriverClick(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

// Reads the control's own WS_VISIBLE bit, which says nothing about whether the control lies inside
// the window's client area. The playback test therefore compares rectangles as well. An id without
// a control counts as not visible.
bool Visible(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

// SONVARA_TESTDATA names the folder; without it the files are looked up in "testdata" below the
// working directory. The null test must stay ahead of the path, because a std::filesystem::path
// can't be built from a null pointer. The callers widen the result into a CString.
std::string WindowsTestData(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return (std::filesystem::path(folder != nullptr ? folder : "testdata") / name).string();
}

// SetUp runs before each test, but there is no TearDown. The seas, the parameter lake and the
// parameter tables are shared by the whole process, so a test that writes to them has to delete
// its entries in its own body.
class DriverWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

// A root module connected to a dispatcher of its own, to which a test adds the module under test.
// Commands sent through `dispatcher` then reach that module. Some tests keep the tree in an inner
// block, so that the modules and their windows are gone before the settings they used are deleted.
struct WindowTree {
    WindowTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }
    // Declared ahead of `root` on purpose: members are destroyed in reverse order, so the root
    // module goes while the dispatcher it is connected to still exists.
    CCommandDispatcher dispatcher;
    CModule root;
};

// Follows one playback window from its collapsed state through expanding, running, manual stepping
// and the help text to OK. The script has one line, "Bogus", that the decoder doesn't know, so
// that the marking of syntax errors shows in the listing.
TEST_F(DriverWindows, PlaybackWindowStartsShowsTheListingAndTheHelp) {
    platform::testing::TempFolder folder("playback-window");
    // The stream is a temporary, destroyed at the end of this statement. The file is thus flushed
    // and closed before the decoder gets to read it.
    std::ofstream(folder / "p.txt") << "Mode: A\nBogus\nText! Check\n";
    // Stored before the module exists; the window is later expected to show this very path and the
    // listing of this file.
    CSeaBase::ApplicationSea()->LookupSetString(L"PlaybackFile", folder.File("p.txt"), 0);
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CPlaybackDecoder>(tree.root, L"Playback", L"Playback one");
        // The module gets its life-cycle commands in order: mode 1 with mcCreate, mode 2 with
        // mcPostCreate and, at the end of the block, mode 3 with mcShutdown. The window is opened
        // only after the first two.
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        decoder->OnPopupDialog();
        CPlaybackDecoderWnd* window = PlaybackWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        CString caption;
        window->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Playback one"));
        // Collapsed: the file part is hidden and the window ends below the progress bar.
        EXPECT_FALSE(Visible(*window, CPlaybackDecoderWnd::IdListing));
        const auto windowHeight = [&] {
            CRect rect;
            window->GetWindowRect(&rect);
            return rect.Height();
        };
        // GetWindowRect answers in screen coordinates, so the rectangle is converted before its
        // bottom can be compared with that of the client area. A hidden control still has a
        // rectangle, which is why this also works for the collapsed part.
        const auto clientBottomOf = [&](int id) {
            CRect rect;
            window->GetDlgItem(id)->GetWindowRect(&rect);
            window->ScreenToClient(&rect);
            return rect.bottom;
        };
        const int collapsed = windowHeight();
        CRect client;
        window->GetClientRect(&client);
        EXPECT_GT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdProgress));
        // Together with the check before it this pins the window's lower edge between two
        // controls: below the progress bar and above the bottom of the path field.
        EXPECT_LT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdPath)) << "the file part lies outside";
        // BM_GETIMAGE returns the handle of the bitmap the button holds at the moment, or null for
        // none. The test compares handles, not pixels: another handle while running means that the
        // button was given another image.
        const auto startImage = [&] {
            return reinterpret_cast<HBITMAP>(
                window->SendDlgItemMessage(CPlaybackDecoderWnd::IdStart, BM_GETIMAGE, IMAGE_BITMAP, 0));
        };
        const HBITMAP stoppedImage = startImage();
        EXPECT_NE(stoppedImage, nullptr) << "image 191";
        DriverClick(*window, CPlaybackDecoderWnd::IdSettings);
        EXPECT_TRUE(Visible(*window, CPlaybackDecoderWnd::IdListing));
        EXPECT_GT(windowHeight(), collapsed);
        // `client` still holds the collapsed size, so it has to be read again after the window has
        // grown.
        window->GetClientRect(&client);
        EXPECT_GT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdNextStep)) << "expanded: all of it shows";
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdSettings), CString(L"Settings <<"));
        // Three lines in the file become four in the listing: the unknown "Bogus" is kept and
        // followed by a line "***** Syntax?", while the other two stand unchanged. Each line ends
        // with \r\n, as a multi-line edit control needs it.
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdListing),
                  CString(L"Mode: A\r\nBogus\r\n***** Syntax?\r\nText! Check\r\n"));
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdPath), folder.File("p.txt"));
        DriverClick(*window, CPlaybackDecoderWnd::IdStart);
        EXPECT_TRUE(decoder->Running());
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdStart), CString(L"Stop"));
        EXPECT_NE(startImage(), stoppedImage) << "image 190 while running";
        EXPECT_NE(startImage(), nullptr);
        // The step is made by a direct call, so the first script line is current at a known moment
        // and the test needn't wait.
        decoder->Step();
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdCurrent), CString(L"Mode: A"));
        // Manual single step: stopped, "next step" shown but off until a message waits.
        DriverClick(*window, CPlaybackDecoderWnd::IdManual);
        EXPECT_EQ(decoder->Mode(), 0);
        EXPECT_FALSE(decoder->Running());
        EXPECT_TRUE(Visible(*window, CPlaybackDecoderWnd::IdNextStep));
        EXPECT_FALSE(ControlEnabled(*window, CPlaybackDecoderWnd::IdNextStep));
        DriverClick(*window, CPlaybackDecoderWnd::IdInfo);
        // Find returning 0 means that the listing now begins with the help's title; the help takes
        // the place of the script in the same control.
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdListing).Find(L"Syntax f\u00fcr Playback-Dateien"), 0);
        {
            // 46 lines, the title underlined with 27 equals signs, the keywords in their order.
            const std::wstring help = CPlaybackDecoder::kHelpText;
            std::vector<std::wstring> lines;
            // Splits at \r\n. With "a\r\nb" the first round finds end = 1, stores "a" and goes on
            // at 3; the second finds npos and stores "b". There `end - from` is a huge count,
            // which substr cuts to the rest of the text. A text ending in \r\n would give one
            // more, empty line.
            for (size_t from = 0;;) {
                const size_t end = help.find(L"\r\n", from);
                lines.push_back(help.substr(from, end - from));
                if (end == std::wstring::npos)
                    break;
                from = end + 2;
            }
            EXPECT_EQ(lines.size(), 46u);
            EXPECT_EQ(lines[1], std::wstring(27, L'='));
            // Index of the line at which the search for the next keyword begins. It is moved one
            // past each hit, so the keywords must appear in the order of the list; one that stands
            // too early in the help is not found.
            size_t at = 0;
            for (const wchar_t* keyword : {L"Insert:",
                                           L"Candidate:",
                                           L"Serial: strg",
                                           L"EndOfTest",
                                           L"Remove",
                                           L"Mode:",
                                           L"EndMode",
                                           L"M-Start",
                                           L"Start",
                                           L"Measure: 1",
                                           L"M-Stop",
                                           L"Stop",
                                           L"Measure: 0",
                                           L"Wait: x",
                                           L"Text: strg",
                                           L"Text! strg",
                                           L"TestProcedure:",
                                           L"TestStandName:",
                                           L"Dispatch: command numArg strArg ",
                                           L"+",
                                           L"Finish"}) {
                // rfind with position 0 can only match at the start of the line, so this is a
                // "starts with" test. The tab after the keyword makes the match exact: "Start"
                // finds neither "M-Start" nor a longer word beginning with "Start".
                const auto line =
                    std::find_if(lines.begin() + static_cast<long>(at), lines.end(),
                                 [&](const std::wstring& l) { return l.rfind(std::wstring(keyword) + L"\t", 0) == 0; });
                // Has to end the test on a miss, since the next statement would compute an index
                // from lines.end().
                ASSERT_NE(line, lines.end()) << platform::WideToUtf8(keyword);
                at = static_cast<size_t>(line - lines.begin()) + 1;
            }
            EXPECT_NE(lines.back().find(L"ersetzt."), std::wstring::npos);
        }
        EXPECT_GT(facettatest::RenderPicture(*window, "playback-decoder.png"), 2000u);
        DriverClick(*window, IDOK);
        EXPECT_FALSE(window->IsWindow());
        // The manual mode is stored as 0, so the default is -1: a missing entry can't pass for the
        // stored value.
        EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"PlaybackMode", 0, -1), 0);
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    }
    CSeaBase::ApplicationSea()->Delete(L"PlaybackFile");
    CSeaBase::ApplicationSea()->Delete(L"PlaybackMode");
}

// Edits the step list through the window's own buttons and menu and checks the controller's steps
// after each change, first without a type loaded and then with one. At the end a candidate is
// inserted and removed to see the window lock and unlock.
TEST_F(DriverWindows, AutoModeWindowEditsTheListOutsideATestRun) {
    // No type's tables: an earlier test may have left some.
    CParameterLake::Lake().clear();
    // The tables are a second store beside the lake, filled from it by
    // ReadTablesFromCandidateLake. Both are emptied here, so that the add menu is built with no
    // type.
    CQtParamInstance().PurgeTables();
    CQtParamInstance().ReadTablesFromCandidateLake();
    WindowTree tree;
    auto* controller = pluvettest::AddModule<CAutoModeController>(tree.root, L"Auto", L"Auto");
    // With kNone as the position the steps are appended: code 1 lands in row 0 and code 2 in row
    // 1. The window shows them as "Run1" and "Run2".
    controller->InsertStep(CAutoModeController::kNone, 1);
    controller->InsertStep(CAutoModeController::kNone, 2);
    controller->OnPopupDialog();
    CAutoModeControllerDlg* window = AutoModeWindow(*controller);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using AD = CAutoModeControllerDlg;
    CMFCMenuButton& add = window->AddButton();
    ASSERT_NE(add.m_hMenu, nullptr) << "the first popup of menu 237";
    // Fetched once and read again after BuildAddMenu further down. The rebuild therefore has to
    // change the items of this same menu and not give the button a new one.
    CMenu* modes = CMenu::FromHandle(add.m_hMenu);
    const auto menuTexts = [&] {
        std::vector<CString> texts;
        for (int i = 0; i < modes->GetMenuItemCount(); ++i) {
            CString text;
            modes->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    };
    // The reaction is registered before the click, because the click is what opens the popup menu.
    // The pumping afterwards lets the chosen command reach the window before the caller looks at
    // the steps.
    const auto choose = [&](UINT command) {
        platform::ui::WhenPopupMenuOpens([command] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(command)); });
        add.Click();
        platform::ui::PumpPending();
    };
    // No type loaded: only the hint, which adds nothing.
    EXPECT_EQ(menuTexts(), std::vector<CString>{L"(Load any type first)"});
    choose(AD::kLoadTypeHint);
    EXPECT_EQ(controller->Steps().size(), 2u);
    for (UINT bitmap : {AD::kUpBitmap, AD::kDownBitmap, AD::kDeleteBitmap, AD::kTimestampBitmap})
        EXPECT_NE(bitmap, 0u);
    for (int id : {AD::IdUp, AD::IdDown, AD::IdAdd, AD::IdDelete, AD::IdTimestamp, AD::IdCancelRun})
        EXPECT_NE(static_cast<CMFCButton*>(window->GetDlgItem(id))->GetImage(), nullptr) << id;
    CString tip;
    window->Tooltips().GetText(tip, window->GetDlgItem(AD::IdAdd));
    EXPECT_EQ(tip, CString(L"Add a new step after selected"));

    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    // The window is already open and its menu was built without a type, so the test has it rebuilt
    // once the tables are filled. Of the five entries the first and the last are compared by text;
    // those between are only counted.
    window->BuildAddMenu();
    const std::vector<CString> offered = menuTexts();
    ASSERT_EQ(offered.size(), 5u);
    EXPECT_EQ(offered.front(), CString(L"\u2015 Pause \u2015"));
    EXPECT_EQ(offered.back(), CString(L"\u25aa Wave Rec Pause \u25aa"));
    // Selecting rows through this list decides where the buttons act: a new step goes behind the
    // selected row, while delete, up and time stamp work on the selected row itself.
    CXListCtrl& list = window->StepList();
    ASSERT_EQ(list.GetColumnCount(), 2);
    // A pause added after the first step.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    choose(AD::kAddPause);
    ASSERT_EQ(controller->Steps().size(), 3u);
    EXPECT_EQ(controller->Steps()[1].code, CAutoModeController::kPause);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"\u2015 Pause \u2015"));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1) << "the new step is selected";
    // The pause just added is the selected row, so it is the one deleted and the list is back at
    // the codes 1, 2.
    DriverClick(*window, AD::IdDelete);
    ASSERT_EQ(controller->Steps().size(), 2u);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Row 1 holds code 2, so the order becomes 2, 1. The selection travels with the moved step to
    // row 0, on which the following clicks on the time stamp button rely.
    DriverClick(*window, CAutoModeControllerDlg::IdUp);
    EXPECT_EQ(controller->Steps()[0].code, 2);
    // The time stamp set and cleared on the same step.
    DriverClick(*window, CAutoModeControllerDlg::IdTimestamp);
    // The mode holds the code of the stamped step, not its row: code 2 stands in row 0 here. With
    // no step stamped it is -1.
    EXPECT_EQ(controller->TimestampMode(), 2);
    EXPECT_EQ(list.GetItemImage(0, 1), 1) << "the clock in the Info column";
    EXPECT_EQ(list.GetItemImage(1, 1), 0);
    DriverClick(*window, CAutoModeControllerDlg::IdTimestamp);
    EXPECT_EQ(list.GetItemImage(0, 1), 0);
    EXPECT_EQ(controller->TimestampMode(), -1);
    EXPECT_EQ(window->Rows(), (std::vector<CString>{L"Run2", L"Run1"}));
    // "Immediate next step" and the pause exclude each other.
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdImmediate));
    // The first click releases the pause, which frees "immediate"; the click after it turns
    // "immediate" on, which in turn locks the pause.
    DriverClick(*window, CAutoModeControllerDlg::IdPauseOn);
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdImmediate));
    DriverClick(*window, CAutoModeControllerDlg::IdImmediate);
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdPauseOn));
    // During a test run only "Control is active" stays usable.
    tree.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX-200");
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdSteps));
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdUp));
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdActive));
    EXPECT_TRUE(Visible(*window, CAutoModeControllerDlg::IdCancelRun));
    EXPECT_GT(facettatest::RenderPicture(*window, "auto-mode-controller.png"), 2000u);
    tree.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdSteps));
    window->Close();
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

// The step list's database and removal rows and the add menu's wave pause read in English in
// either language.
TEST_F(DriverWindows, AutoModeRowsAndWavePauseReadInEnglishInEitherLanguage) {
    // One row for each resource language with the texts expected under it. The two rows carry the
    // same texts on purpose: the language must make no difference.
    struct Case {
        LANGID language;
        wchar_t const* database;
        wchar_t const* remove;
        wchar_t const* wavePause;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Sequence specified in parameter database.",
         L"\u2022\u2022\u2022 Remove \u2022\u2022\u2022", L"\u25aa Wave Rec Pause \u25aa"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"Sequence specified in parameter database.",
         L"\u2022\u2022\u2022 Remove \u2022\u2022\u2022", L"\u25aa Wave Rec Pause \u25aa"},
    };
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("AUTO-DB.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    // Entries left from another test would shape the new controller, so they are deleted before
    // the module is added, and again at the end.
    for (wchar_t const* key : {L"Auto-ModeListe", L"Auto-Optionen", L"Auto-TimestampMode"})
        CSeaBase::ApplicationSea()->Delete(key);
    WindowTree tree;
    auto* controller = pluvettest::AddModule<CAutoModeController>(tree.root, L"Auto", L"Auto");
    // With this option on, the step list ends with the removal row, which the loop below expects
    // as the last of the rows.
    controller->GetOptions().autoRemove = 1;
    // Inserting the candidate is what lets the controller take its sequence from the parameter
    // database. FromDatabase is asserted because the first row expected below depends on it.
    tree.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"AUTO-DB");
    ASSERT_TRUE(controller->FromDatabase());
    controller->OnPopupDialog();
    CAutoModeControllerDlg* window = AutoModeWindow(*controller);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CMenu* modes = CMenu::FromHandle(window->AddButton().m_hMenu);
    ASSERT_NE(modes, nullptr);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        // Both texts have to be produced while the language of the case is set: the rows are
        // collected and the menu is rebuilt before it is switched back.
        std::vector<CString> const rows = window->Rows();
        window->BuildAddMenu();
        // Reset before the first assertion. A failing ASSERT leaves the test at once, and the
        // language would otherwise stay set for the tests that follow.
        platform::SetResourceLanguage(0);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows.front(), CString(c.database));
        EXPECT_EQ(rows.back(), CString(c.remove));
        CString last;
        // Positions count from 0, so the last item is the count minus one. `modes` was fetched
        // before the loop and relies on the rebuild keeping the same menu.
        modes->GetMenuString(static_cast<UINT>(modes->GetMenuItemCount() - 1), last, MF_BYPOSITION);
        EXPECT_EQ(last, CString(c.wavePause));
    }
    tree.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    window->Close();
    for (wchar_t const* key : {L"Auto-ModeListe", L"Auto-Optionen", L"Auto-TimestampMode"})
        CSeaBase::ApplicationSea()->Delete(key);
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

// Checks that lines from before and after the opening reach the log, then that the controls follow
// a change of the window's size.
TEST_F(DriverWindows, RemoteControlLogShowsEveryLineAndSelectsTheNewest) {
    WindowTree tree;
    auto* remote = pluvettest::AddModule<CVyrDecoderRemoteControl>(tree.root, L"Remote", L"Remote");
    // This input comes before the window is opened, so the module has to keep the line itself. The
    // window later shows it without the trailing \r\n and with an arrow mark in front.
    remote->OnCommandInput(0, nullptr, L"Status\r\n", nullptr);
    remote->OnPopupDialog();
    CRemoteControlLogWnd* window = RemoteControlLogWindow(*remote);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    auto* list = static_cast<CListBox*>(window->GetDlgItem(CRemoteControlLogWnd::IdLog));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    CString line;
    list->GetText(0, line);
    EXPECT_EQ(line, CString(L"\u2192o Status"));
    remote->OnCommandInput(0, nullptr, L"Mode:Run1", nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    // The second line arrives while the window is open: it is appended at index 1 and selected
    // without any action in the window.
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_GT(facettatest::RenderPicture(*window, "remote-control-log.png"), 2000u);

    // Grown, the list fills the window and the buttons keep to their corners.
    auto place = [&](int id) {
        CRect area;
        window->GetDlgItem(id)->GetWindowRect(&area);
        window->ScreenToClient(&area);
        return area;
    };
    CRect client;
    window->GetClientRect(&client);
    CRect const listBefore = place(CRemoteControlLogWnd::IdLog);
    CRect const okBefore = place(IDOK);
    CRect const cancelBefore = place(IDCANCEL);
    // The distances of OK to the right and the lower edge are kept for the comparison after
    // resizing. The lower one serves for Cancel too, so both buttons have to stand on the same
    // line.
    int const okRight = client.right - okBefore.right;
    int const bottom = client.bottom - okBefore.bottom;
    CRect frame;
    window->GetWindowRect(&frame);
    // SWP_NOMOVE and SWP_NOZORDER make the null window and the two zeros meaningless, so only the
    // size changes. The border keeps its width, so a frame larger by 100 by 80 makes the client
    // area larger by the same amounts.
    window->SetWindowPos(nullptr, 0, 0, frame.Width() + 100, frame.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    // Lets pending size events be handled, so that the controls are measured in their new places.
    // `client` is read again afterwards for the same reason.
    platform::ui::PumpPending();
    window->GetClientRect(&client);
    EXPECT_EQ(place(CRemoteControlLogWnd::IdLog).Width(), listBefore.Width() + 100);
    EXPECT_EQ(place(CRemoteControlLogWnd::IdLog).Height(), listBefore.Height() + 80);
    EXPECT_EQ(client.right - place(IDOK).right, okRight);
    EXPECT_EQ(client.bottom - place(IDOK).bottom, bottom);
    EXPECT_EQ(place(IDCANCEL).left, cancelBefore.left);
    EXPECT_EQ(client.bottom - place(IDCANCEL).bottom, bottom);
    DriverClick(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
}

// Answers the commands that the type windows send through the dispatcher and records them. A test
// registers its handlers under the command names and sets `status` to choose the reply to code 6;
// any other code gets 1.
class TypeWindowCentre : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        // Each command becomes its code, a space and its text; a null text counts as empty, since
        // a wide string can't be built from a null pointer.
        calls.push_back(std::to_wstring(code) + L" " + (text != nullptr ? text : L""));
        return code == 6 ? status : 1;
    }
    long OnLookup(unsigned long, void const*, wchar_t const*, void const*) {
        // Notes the cursor during the lookup itself, the one moment at which the wait cursor
        // should be seen. The system cursor is shared, so loading it again gives the same handle
        // and the comparison holds.
        lookupsWaiting.push_back(GetCursor() == LoadCursorW(nullptr, IDC_WAIT));
        return 0;
    }
    std::vector<std::wstring> calls;
    std::vector<bool> lookupsWaiting;
    // The tests read 2 as "an object is inserted", with which the type list makes no lookup, and
    // set 1 to allow one.
    long status = 2;
};

// Opens the type list twice with different replies from the centre: once the database is looked
// up, once it isn't. The cursor is checked during the lookup and after it.
TEST_F(DriverWindows, TypeListLooksTheDatabaseUpUnderTheWaitCursor) {
    WindowTree tree;
    TypeWindowCentre centre;
    centre.status = 1;
    tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&TypeWindowCentre::OnFlow), L"c",
                              nullptr);
    tree.dispatcher.AddClient(L"LookupCandidateDatabase", &centre, AsCommandHandler(&TypeWindowCentre::OnLookup), L"c",
                              nullptr);
    auto* decoder = pluvettest::AddModule<CTypeDecoderModule>(tree.root, L"Types", L"Types");
    decoder->OnUserIfCommand(0);
    CTypeDecoderWnd* window = TypeDecoderWindow(*decoder);
    ASSERT_NE(window, nullptr);
    HCURSOR const before = GetCursor();
    // Imitates the notification a combo box sends on dropping down: control id in the low word,
    // notification code in the high word. SendMessage returns only after the window has handled
    // it, so the lookup and the change back of the cursor are over by the next line.
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CTypeDecoderWnd::IdType, CBN_DROPDOWN), 0);
    EXPECT_EQ(centre.lookupsWaiting, std::vector<bool>{true});
    EXPECT_EQ(GetCursor(), before);
    // With an object inserted the tables stay: no lookup.
    centre.status = 2;
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CTypeDecoderWnd::IdType, CBN_DROPDOWN), 0);
    EXPECT_EQ(centre.lookupsWaiting.size(), 1u);
    DriverClick(*window, IDCANCEL);
}

TEST_F(DriverWindows, SelectComboEntryLeavesTheLastEqualEntrySelected) {
    WindowTree tree;
    auto* decoder = pluvettest::AddModule<CTypeDecoderModule>(tree.root, L"Types", L"Types");
    decoder->OnUserIfCommand(0);
    CTypeDecoderWnd* window = TypeDecoderWindow(*decoder);
    ASSERT_NE(window, nullptr);
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(CTypeDecoderWnd::IdType));
    ASSERT_NE(box, nullptr);
    for (wchar_t const* text : {L"B", L"A", L"B", L"C"})
        box->AddString(text);
    // The box sorts its entries, so B, A, B, C stand as A, B, B, C. The two equal entries have the
    // indexes 1 and 2, and the last one, 2, is expected; "A" below is therefore at 0.
    CTypeDecoderWnd::SelectComboEntry(*box, L"B");
    EXPECT_EQ(box->GetCurSel(), 2);
    CTypeDecoderWnd::SelectComboEntry(*box, L"Z");
    EXPECT_EQ(box->GetCurSel(), 2) << "no equal entry: the selection stays";
    CTypeDecoderWnd::SelectComboEntry(*box, L"A");
    EXPECT_EQ(box->GetCurSel(), 0);
    DriverClick(*window, IDCANCEL);
}

// Fills the three fields as an operator would and checks that OK hands them to the module and
// writes the maximum to the application sea.
TEST_F(DriverWindows, CountingTypeWindowHandsTypeIdentificationAndMaximumOver) {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    // Deleted before the module is added, so that a name or count stored earlier doesn't show up
    // in this window.
    CSeaBase::ApplicationSea()->Delete(L"CountNameAndCounts");
    WindowTree tree;
    TypeWindowCentre centre;
    tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&TypeWindowCentre::OnFlow), L"c",
                              nullptr);
    auto* decoder = pluvettest::AddModule<CTypeIdCntDecoderModule>(tree.root, L"Count", L"Counting types");
    decoder->OnUserIfCommand(0);
    CTypeDecoderWnd* window = TypeDecoderWindow(*decoder);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_FALSE(ControlEnabled(*window, CTypeDecoderWnd::IdCurrent));
    // The drop-down lists the loaded type names (an object is inserted: no new lookup).
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CTypeDecoderWnd::IdType, CBN_DROPDOWN), 0);
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(CTypeDecoderWnd::IdType));
    ASSERT_NE(box, nullptr);
    // The loaded file brings one type, so the list has one entry. It comes from the parameter
    // tables; no handler for the database lookup is registered in this test.
    ASSERT_EQ(box->GetCount(), 1);
    window->SetDlgItemText(CTypeDecoderWnd::IdType, L"GBX-200");
    window->SetDlgItemText(CTypeDecoderWnd::IdIdentification, L"Fixture 3");
    window->SetDlgItemText(CTypeDecoderWnd::IdMaximum, L"25");
    EXPECT_GT(facettatest::RenderPicture(*window, "counting-type-decoder.png"), 2000u);
    DriverClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(decoder->FinalTypeName(), CString(L"GBX-200"));
    EXPECT_EQ(decoder->Identification(), CString(L"Fixture 3"));
    EXPECT_EQ(decoder->MaximumCount(), 25);
    // Index 2 of this entry holds the maximum. The default of -1 tells a missing value from a
    // stored one.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"CountNameAndCounts", 2, -1), 25);
    CSeaBase::ApplicationSea()->Delete(L"CountNameAndCounts");
    CSeaBase::ApplicationSea()->Delete(L"TypeIdDecoder-Params");
    CParameterLake::Lake().clear();
}

// Counts the stacking changes of the widget it watches.
class ZOrderChanges : public QObject {
public:
    // Returning false passes the event on, so the watched widget behaves as it would without the
    // filter.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::ZOrderChange ? 1 : 0;
        return false;
    }
    int count = 0;
};

// Covers three things: a second opening leaves the open window alone, a correction outside the
// range keeps it open with nothing taken over, and a valid one is stored.
TEST_F(DriverWindows, WheelsWindowRefusesACorrectionOutOfRange) {
    WindowTree tree;
    auto* wheels = pluvettest::AddModule<CWheelsDecoder>(tree.root, L"Wheels", L"Wheels");
    wheels->OnPopupDialog();
    CWheelsDecoderDlg* window = WheelsDecoderWindow(*wheels);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(ControlText(*window, CWheelsDecoderDlg::IdNotOk), CString(L"7"));
    {
        // Showing it again while it is open does nothing: not even a change of its stacking.
        CString title;
        window->GetWindowText(title);
        QWidget* widget = nullptr;
        // The stacking change is a Qt event, so the test needs the widget behind the window. It is
        // found by its title among the visible top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == QString::fromWCharArray(title.GetString()))
                widget = top;
        ASSERT_NE(widget, nullptr);
        ZOrderChanges changes;
        // The filter is in place only around the second opening, so that other events don't count.
        widget->installEventFilter(&changes);
        wheels->OnPopupDialog();
        widget->removeEventFilter(&changes);
        EXPECT_EQ(changes.count, 0);
        EXPECT_TRUE(window->IsWindow());
    }
    std::vector<CString> boxes;
    // The hook records the text and answers IDOK, so no real message box waits for a click. It
    // refers to the local `boxes` and must be replaced by the previous one before the test ends.
    auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    // Beyond the range, also where the number is beyond any int.
    for (wchar_t const* beyond : {L"101", L"4294967295", L"-4294967396"}) {
        boxes.clear();
        window->SetDlgItemText(CWheelsDecoderDlg::IdSCorrection, beyond);
        DriverClick(*window, IDOK);
        EXPECT_EQ(boxes.size(), 1u) << platform::WideToUtf8(beyond);
        EXPECT_TRUE(window->IsWindow());
        // The correction keeps its old value 0, so a refused OK doesn't store even a part of the
        // input.
        EXPECT_EQ(wheels->Parameters().sCorrection, 0);
    }
    window->SetDlgItemText(CWheelsDecoderDlg::IdSCorrection, L"-25");
    DriverClick(*window, CWheelsDecoderDlg::IdZDirection);
    DriverClick(*window, IDOK);
    platform::SetMessageBoxHook(previous);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(wheels->Parameters().sCorrection, -25);
    EXPECT_EQ(wheels->Parameters().zInAnalysisDirection, 0);
    // The correction is at index 3 of this entry, here with a default of 0 that differs from the
    // expected -25.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"AbrollMarkPars", 3, 0), -25);
    for (wchar_t const* key : {L"AbrollMarkPars", L"AbrollSeverities", L"Wheels", L"Wheels_cmdNPMode",
                               L"Wheels_cmdCDRcv", L"Wheels_cmdCDSend", L"Wheels_ShaftLocations"})
        CSeaBase::ApplicationSea()->Delete(key);
}

// Called by the barcode tests before the module is added, so that it begins with its defaults, and
// again at the end.
void ClearBarcodeSettings() {
    for (wchar_t const* key : {L"Scanner-Betriebsart", L"OnlyOneType", L"Barcode-TypeAddOn", L"Barcode_Error",
                               L"Barcode_Error_Action", L"Barcode_Error_Barcode", L"User-Order-Pictures"})
        CSeaBase::ApplicationSea()->Delete(key);
}

// The id must belong to a combo box of the window, as the pointer is used without a check. The
// result is -1 if nothing is selected.
int BarcodeChoice(CWnd& window, int id) { return static_cast<CComboBox*>(window.GetDlgItem(id))->GetCurSel(); }

// SetCurSel changes the selection without any notification. The helper sends CBN_SELCHANGE itself,
// since otherwise the window wouldn't enable and disable the parts that belong to the mode.
void ChooseBarcodeMode(CBarcodeScannerDecoderDlg& window, int mode) {
    static_cast<CComboBox*>(window.GetDlgItem(CBarcodeScannerDecoderDlg::IdMode))->SetCurSel(mode);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(CBarcodeScannerDecoderDlg::IdMode, CBN_SELCHANGE), 0);
}

// Sets up the module first, then checks how the window shows it, what "Add" changes at once and
// what waits for Apply or OK. At the end the window is cancelled and opened again.
TEST_F(DriverWindows, BarcodeWindowShowsTheSettingsAndHandsTheChoicesOver) {
    using BW = CBarcodeScannerDecoderDlg;
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    ClearBarcodeSettings();
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Barcode one");
        decoder->SetOperatingMode(3);
        decoder->SetStartOption(2);
        // A slot holds the barcode, an error code and an action. Code 12 and action 2 appear in
        // the list as "Level too high" and "Remove"; the code -1 of the next slot appears as
        // "---".
        decoder->Slot(0) = {L"E1", 12, 2};
        decoder->Slot(1) = {L"E2", -1, 4};
        // Behind the first empty slot: no row.
        decoder->Slot(3) = {L"E4", 1, 1};
        decoder->OnPopupDialog();
        BW* window = BarcodeScannerWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        CString caption;
        window->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Scanner")) << "the module name";
        auto* modes = static_cast<CComboBox*>(window->GetDlgItem(BW::IdMode));
        ASSERT_EQ(modes->GetCount(), 6);
        CString text;
        modes->GetLBText(5, text);
        EXPECT_EQ(text, CString(L"Set serial + type start test run and UserInfo"));
        EXPECT_EQ(BarcodeChoice(*window, BW::IdMode), 3);
        EXPECT_EQ(BarcodeChoice(*window, BW::IdStartOption), 2);
        // Mode 3: the start options on, the type part off.
        for (int id : {BW::IdStartGroup, BW::IdStartLabel, BW::IdStartOption})
            EXPECT_TRUE(ControlEnabled(*window, id)) << id;
        for (int id : {BW::IdTypeGroup, BW::IdTypeText})
            EXPECT_FALSE(ControlEnabled(*window, id)) << id;
        // Mode 4 switches the type part on and mode 2 switches both parts off. In each case the
        // window reacts to its own box while the module stays at mode 3.
        ChooseBarcodeMode(*window, 4);
        EXPECT_TRUE(ControlEnabled(*window, BW::IdTypeText));
        ChooseBarcodeMode(*window, 2);
        EXPECT_FALSE(ControlEnabled(*window, BW::IdStartOption));
        EXPECT_FALSE(ControlEnabled(*window, BW::IdTypeGroup));
        EXPECT_EQ(decoder->OperatingMode(), 3) << "taken over only by Apply";

        CXListCtrl& list = window->Errors();
        ASSERT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(list.GetColumnWidth(0), 100);
        EXPECT_EQ(list.GetColumnWidth(1), 160);
        EXPECT_EQ(list.GetColumnWidth(2), 130);
        EXPECT_NE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
        EXPECT_EQ(window->ErrorCodes(),
                  (std::map<int, CString>{{-1, L"---"}, {1, L"System error"}, {12, L"Level too high"}}));
        EXPECT_EQ(window->Actions(),
                  (std::map<int, CString>{
                      {0, L"EndOfTest"}, {1, L"MsCancel"}, {2, L"Remove"}, {3, L"Reset"}, {4, L"Set Error"}}));
        // The listing ends at the first empty slot, here slot 2, so only the slots 0 and 1 have
        // rows although slot 3 is filled.
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), CString(L"E1"));
        EXPECT_EQ(list.GetItemText(0, 1), CString(L"Level too high"));
        EXPECT_EQ(list.GetItemText(0, 2), CString(L"Remove"));
        EXPECT_EQ(list.GetItemText(1, 1), CString(L"---"));
        EXPECT_EQ(list.GetItemText(1, 2), CString(L"Set Error"));

        // "Add" names the empty slot at once; the slot behind it shows from now on.
        DriverClick(*window, BW::IdAdd);
        // The name is made of 10001 plus the slot's index: slot 2 gives Error10003 and slot 4
        // below gives Error10005.
        EXPECT_EQ(decoder->Slot(2).barcode, CString(L"Error10003"));
        EXPECT_EQ(decoder->Slot(2).barcode, PluvetLoadString(702));
        // With slot 2 filled the listing no longer stops there: it goes on to slot 3 and makes
        // four rows.
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemText(2, 0), CString(L"Error10003"));
        EXPECT_EQ(list.GetItemText(3, 0), CString(L"E4"));
        // The new slot has code 0, while the table knows only -1, 1 and 12, so the box of the row
        // has no selection.
        EXPECT_EQ(list.GetComboCurSel(2, 1), -1) << "code 0 is not in the table";
        DriverClick(*window, BW::IdAdd);
        EXPECT_EQ(decoder->Slot(4).barcode, CString(L"Error10005"));
        // The slots 0 to 4 are all filled by now, so a third "Add" finds no place and changes
        // nothing.
        DriverClick(*window, BW::IdAdd);
        EXPECT_EQ(list.GetItemCount(), 5) << "no empty slot: the rows only";

        ChooseBarcodeMode(*window, 4);
        static_cast<CComboBox*>(window->GetDlgItem(BW::IdStartOption))->SetCurSel(1);
        // Row 0 is set to code 1 and action 4, row 2 to action 3. The rows 1 and 3 are left alone,
        // and the checks after Apply make sure that their slots come back with the values they
        // had.
        list.SetComboSelection(0, 1, 1);
        list.SetComboSelection(0, 2, 4);
        list.SetComboSelection(2, 2, 3);
        EXPECT_GT(facettatest::RenderPicture(*window, "barcode-scanner-decoder.png"), 2000u);
        // Apply hands the choices over and leaves the window open; OK does the same and closes it,
        // as the end of the test shows.
        DriverClick(*window, BW::IdApply);
        EXPECT_TRUE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 4);
        EXPECT_EQ(decoder->StartOption(), 1);
        EXPECT_EQ(decoder->Slot(0).code, 1);
        EXPECT_EQ(decoder->Slot(0).action, 4);
        EXPECT_EQ(decoder->Slot(1).code, -1);
        EXPECT_EQ(decoder->Slot(1).action, 4);
        EXPECT_EQ(decoder->Slot(2).action, 3);
        EXPECT_EQ(decoder->Slot(3).code, 1);
        EXPECT_EQ(decoder->Slot(3).action, 1);

        // Cancel takes nothing over; a new open shows the module's mode.
        ChooseBarcodeMode(*window, 0);
        DriverClick(*window, IDCANCEL);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 4);
        decoder->SetOperatingMode(5);
        decoder->OnPopupDialog();
        // The pointer from the first opening is used again, both after Cancel and after the new
        // opening. Closing therefore ends the window but must keep the object, which the module
        // then opens once more.
        ASSERT_TRUE(window->IsWindow());
        EXPECT_EQ(BarcodeChoice(*window, BW::IdMode), 5);
        EXPECT_TRUE(ControlEnabled(*window, BW::IdTypeGroup));
        ChooseBarcodeMode(*window, 1);
        DriverClick(*window, IDOK);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 1);
    }
    ClearBarcodeSettings();
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

// An empty slot in front decides what OK writes to the slots behind it; the test fixes that
// behaviour.
TEST_F(DriverWindows, BarcodeWindowKeepsTheRowsOfSlotsBeforeTheFirstEmptyOne) {
    // Without a row a slot gets -1 for its code and its action.
    ClearBarcodeSettings();
    WindowTree tree;
    auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Scanner");
    // Slot 0 stays empty, so the listing ends before its first row and slot 1 isn't shown. OK then
    // replaces the code 12 and the action 2 by -1 and leaves the barcode as it was.
    decoder->Slot(1) = {L"E2", 12, 2};
    decoder->OnPopupDialog();
    CBarcodeScannerDecoderDlg* window = BarcodeScannerWindow(*decoder);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Errors().GetItemCount(), 0);
    DriverClick(*window, IDOK);
    EXPECT_EQ(decoder->Slot(1).code, -1);
    EXPECT_EQ(decoder->Slot(1).action, -1);
    EXPECT_EQ(decoder->Slot(1).barcode, CString(L"E2"));
    ClearBarcodeSettings();
}

// Two plain pictures are registered for two steps. The test follows the user info window from the
// first idle call over the inserted candidate to shutdown and back, checking which picture is
// shown.
TEST_F(DriverWindows, BarcodePicturesShowInTheUserInfoWindow) {
    platform::testing::TempFolder folder("barcode-pictures");
    const auto picture = [&](const char* name, QColor colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT works only in
        // functions returning void.
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string()), "BMP"));
        return folder.File(name);
    };
    const CString waiting = picture("waiting.bmp", Qt::green);
    const CString inserted = picture("inserted.bmp", Qt::blue);
    ClearBarcodeSettings();
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Each list line has four quoted fields, the third being the step and the fourth the path.
    // Step 1 is shown while the decoder is idle, step 0 once a candidate is inserted.
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"0\" \"" + inserted + L"\"");
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"1\" \"" + waiting + L"\"");
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Scanner");
        // Mode 5 is the one whose entry in the mode box names "UserInfo"; the picture window is
        // tested with it.
        decoder->SetOperatingMode(5);
        // The window isn't made together with the module: there is none until the first idle call
        // needs a picture.
        EXPECT_EQ(BarcodeUserInfoWindow(*decoder), nullptr);
        decoder->OnSpecialIdle();
        CShowUserInfo* window = BarcodeUserInfoWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShown());
        CString title;
        window->GetWindowText(title);
        EXPECT_EQ(title, CString(L"ShowUserInfo"));
        // Kept so that the next picture can be told from this one by its handle.
        const HBITMAP first = window->Picture();
        ASSERT_NE(first, nullptr) << "the picture of step 1";
        EXPECT_GT(facettatest::RenderPicture(*window, "barcode-user-info.png"), 200u);
        tree.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX-200");
        EXPECT_EQ(decoder->LastPicture(), inserted);
        ASSERT_TRUE(window->IsShown());
        ASSERT_NE(window->Picture(), nullptr);
        EXPECT_NE(window->Picture(), first) << "the picture of step 0 replaces it";
        // Shutdown only hides the window. The same pointer stays valid and the next idle call
        // shows the window again.
        decoder->OnSpecialShutdown();
        EXPECT_FALSE(window->IsShown());
        decoder->OnSpecialIdle();
        EXPECT_TRUE(window->IsShown());
        // The module goes with the picture shown: its window goes with it.
    }
    ClearBarcodeSettings();
}

// The usage store in a file of the test's own, and the message boxes recorded.
class WheelWindowRig {
public:
    WheelWindowRig() : folder("wheel-windows") {
        // Has to be set before a test adds its module, so that the usage store the module hands
        // out with Store() lies in the temporary folder.
        CSeaBase::ApplicationSea()->LookupSetString(L"UsageCountSeaPath", folder.File("UsageCount.sea"), 0);
        // The hook holds a pointer to this rig, so the rig has to stay where it was built for as
        // long as the hook is installed.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&TypeWindowCentre::OnFlow), L"c",
                                  nullptr);
    }
    ~WheelWindowRig() {
        // Comes first in the destructor: the hook writes to `boxes`, which must not be reached any
        // more once the rig is gone.
        platform::SetMessageBoxHook(previousBox);
        for (wchar_t const* key : {L"UsageCountSeaPath", L"Wheel_Errorcode", L"Wheel_Errorcode1", L"Wheel_Errorcode2",
                                   L"Abroll2Candidate", L"TypeIdDecoder-Params"})
            CSeaBase::ApplicationSea()->Delete(key);
    }
    // Declared first and therefore destroyed last, after the tree whose modules use the store file
    // in this folder.
    platform::testing::TempFolder folder;
    WindowTree tree;
    TypeWindowCentre centre;
    std::vector<CString> boxes;
    platform::MessageBoxHook previousBox;
};

std::vector<CString> BoxEntries(CWnd& window, int id) {
    auto* box = static_cast<CComboBox*>(window.GetDlgItem(id));
    std::vector<CString> entries;
    // The test for null is part of the loop condition, so a missing control gives an empty list
    // and the comparison in the test fails without a crash.
    for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
        CString text;
        box->GetLBText(i, text);
        entries.push_back(text);
    }
    return entries;
}

CString BoxSelection(CWnd& window, int id) {
    auto* box = static_cast<CComboBox*>(window.GetDlgItem(id));
    CString text;
    // An empty result stands for a missing box as well as for a box with nothing selected, where
    // GetCurSel is -1.
    if (box != nullptr && box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return text;
}

// The operator picks an entry of the drop-down list.
void PickEntry(CWnd& window, int id, wchar_t const* text) {
    auto* box = static_cast<CComboBox*>(window.GetDlgItem(id));
    ASSERT_NE(box, nullptr);
    // The search from -1 covers the whole list. If the text isn't there, FindStringExact returns
    // -1; SetCurSel(-1) then clears the selection and returns -1 too, and the assertion names the
    // missing entry.
    ASSERT_GE(box->SetCurSel(box->FindStringExact(-1, text)), 0) << platform::WideToUtf8(text);
    // SetCurSel informs nobody, so the notification that a user's choice would cause is sent by
    // hand, with the handle of the box as in a real one.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
}

// Empties the field and then sends the text as keystrokes, so that the reaction to typing runs.
// SetDlgItemText, used elsewhere, sets the whole text in one go.
void TypeInto(CWnd& window, int id, wchar_t const* text) {
    CWnd* control = window.GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    control->SetWindowText(L"");
    platform::ui::SendText(control->GetSafeHwnd(), text);
}

// While the new-wheel dialog is shown: `act` on it, then the dialog's result.
INT_PTR WithNewWheelDialog(CWnd& window, int button, std::function<void(CTypeAbrollDecoderNewDlg&)> act) {
    // Stays -2 if the timer's function finds no new-wheel dialog and becomes 0 once it has one. A
    // caller that expects 0 thus checks that the dialog came up.
    INT_PTR shown = -2;
    // The timer has to be started before the click: the click opens a modal dialog and doesn't
    // return until that has ended. The function runs inside the dialog's own loop, while the
    // captured locals are still alive.
    QTimer::singleShot(50, [&] {
        auto* dialog = dynamic_cast<CTypeAbrollDecoderNewDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_NE(dialog, nullptr) << "the new-wheel dialog is up";
        shown = 0;
        act(*dialog);
        // A click's own pumping may have taken the wake-up of the dialog's loop; an ended dialog
        // is hidden.
        if (dialog->IsWindowVisible())
            dialog->EndDialog(IDCANCEL);
        else
            dialog->PostMessage(WM_NULL);
    });
    // Returns only when the dialog is closed, so the caller can check the results of `act` right
    // afterwards.
    DriverClick(window, button);
    return shown;
}

// Runs the dialog by itself, without a decoder window: OK with an empty cycle is refused, and the
// second OK with both fields filled ends it.
TEST_F(DriverWindows, NewWheelDialogCleansTheTextsAndWantsBoth) {
    WheelWindowRig rig;
    CTypeAbrollDecoderNewDlg dialog;
    std::vector<CString> seen;
    // Queued before DoModal, which blocks until the dialog ends; the steps inside run from the
    // dialog's message loop.
    QTimer::singleShot(50, [&] {
        auto* shown = dynamic_cast<CTypeAbrollDecoderNewDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_EQ(shown, &dialog);
        CString caption;
        shown->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"New master wheel ID"));
        // The text holds each character that gets replaced: the space becomes an underscore, the
        // colon a dot and the semicolon a comma, giving "A_1.2,3".
        TypeInto(*shown, CTypeAbrollDecoderNewDlg::IdId, L"A 1:2;3");
        // German is set around the click only, so that the message is loaded in it while the rest
        // of the test runs with the default.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        DriverClick(*shown, IDOK);
        platform::SetResourceLanguage(0);
        EXPECT_EQ(rig.boxes, std::vector<CString>{L"Bitte ID und Zyklus angeben oder Abbrechen dr\u00fccken!"});
        ASSERT_TRUE(shown->IsWindow()) << "an empty cycle keeps the dialog open";
        EXPECT_EQ(ControlText(*shown, CTypeAbrollDecoderNewDlg::IdId), CString(L"A_1.2,3")) << "shown cleaned";
        TypeInto(*shown, CTypeAbrollDecoderNewDlg::IdCycle, L" 2");
        EXPECT_GT(facettatest::RenderPicture(*shown, "new-master-wheel.png"), 500u);
        DriverClick(*shown, IDOK);
        // The click's own pumping took the wake-up of the dialog's loop.
        shown->PostMessage(WM_NULL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_id, CString(L"A_1.2,3"));
    // The leading space isn't trimmed but replaced like any other, so " 2" gives "_2".
    EXPECT_EQ(dialog.m_cycle, CString(L"_2"));
    // Still the one message from the first try: the second OK was accepted without another.
    EXPECT_EQ(rig.boxes.size(), 1u);
}

// Works on one wheel position and compares three places after each action: the boxes of the
// window, the position's own values and the usage store.
TEST_F(DriverWindows, SingleWheelWindowDeclaresSelectsAndErasesWheels) {
    WheelWindowRig rig;
    auto* decoder = pluvettest::AddModule<CTypeAbrollDecoderModule>(rig.tree.root, L"Wheel", L"Master wheel");
    CResourceSea* store = decoder->Store();
    ASSERT_NE(store, nullptr);
    pluvet::WheelPosition& wheel = decoder->Wheel();
    // Declared in this order; the boxes list them sorted.
    wheel.NewWheel(store, L"W2", L"1");
    wheel.NewWheel(store, L"W1", L"2");
    wheel.NewWheel(store, L"W1", L"1");
    // Each new wheel becomes the current one, so W1 with cycle 1 is mounted after the three calls.
    // Choosing cycle 2 gives the window a selection that isn't simply the first entry.
    wheel.SelectCycle(store, L"2");
    decoder->OnPopupDialog();
    auto* window = dynamic_cast<CTypeAbrollDecoderWnd*>(TypeDecoderWindow(*decoder));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using AW = CTypeAbrollDecoderWnd;
    EXPECT_EQ(BoxEntries(*window, AW::IdWheelId), (std::vector<CString>{L"W1", L"W2"}));
    EXPECT_EQ(BoxSelection(*window, AW::IdWheelId), CString(L"W1"));
    EXPECT_EQ(BoxEntries(*window, AW::IdCycle), (std::vector<CString>{L"1", L"2"}));
    EXPECT_EQ(BoxSelection(*window, AW::IdCycle), CString(L"2"));
    EXPECT_EQ(ControlText(*window, AW::IdCount), CString(L"1"));
    EXPECT_NE(window->GetDlgItem(AW::IdCount)->GetStyle() & ES_READONLY, 0u);

    PickEntry(*window, AW::IdWheelId, L"W2");
    EXPECT_EQ(wheel.id, CString(L"W2"));
    EXPECT_EQ(wheel.cycle, CString(L"1")) << "the first cycle of the wheel";
    EXPECT_EQ(BoxEntries(*window, AW::IdCycle), std::vector<CString>{L"1"});
    // The store remembers the mounted wheel under this key, the id at index 0 and the cycle at
    // index 1.
    EXPECT_EQ(store->LookupGetString(L"CurrentAbrollRadID", 0, L""), CString(L"W2"));
    PickEntry(*window, AW::IdWheelId, L"W1");
    // Choosing W1 mounts its first cycle, 1, so cycle 2 has to be picked separately.
    PickEntry(*window, AW::IdCycle, L"2");
    EXPECT_EQ(store->LookupGetString(L"CurrentAbrollRadID", 1, L""), CString(L"2"));

    // Every keystroke in "Max. count" reaches the store.
    TypeInto(*window, AW::IdMaximum, L"4");
    // The counters of a wheel are stored under its id and cycle joined by an underscore, here
    // W1_2: the count at index 0, the maximum at index 1.
    EXPECT_EQ(store->LookupGetInt(L"W1_2", 1, -1), 4);
    TypeInto(*window, AW::IdMaximum, L"45");
    EXPECT_EQ(store->LookupGetInt(L"W1_2", 1, -1), 45);
    EXPECT_EQ(wheel.maximum, 45);

    // "New": cancelled, declared, and declared again.
    EXPECT_EQ(WithNewWheelDialog(*window, AW::IdNew, [](CTypeAbrollDecoderNewDlg& d) { DriverClick(d, IDCANCEL); }), 0);
    EXPECT_EQ(BoxEntries(*window, AW::IdWheelId).size(), 2u);
    // Used three times with the same input. The dialog turns "N 1" and "a:b" into "N_1" and "a.b",
    // so the second and third run meet a combination that already exists.
    const auto declare = [&](CTypeAbrollDecoderNewDlg& d) {
        TypeInto(d, CTypeAbrollDecoderNewDlg::IdId, L"N 1");
        TypeInto(d, CTypeAbrollDecoderNewDlg::IdCycle, L"a:b");
        DriverClick(d, IDOK);
    };
    EXPECT_EQ(WithNewWheelDialog(*window, AW::IdNew, declare), 0);
    EXPECT_EQ(wheel.id, CString(L"N_1"));
    EXPECT_EQ(wheel.cycle, CString(L"a.b"));
    EXPECT_EQ(BoxEntries(*window, AW::IdWheelId), (std::vector<CString>{L"N_1", L"W1", L"W2"}));
    EXPECT_EQ(BoxSelection(*window, AW::IdWheelId), CString(L"N_1"));
    EXPECT_EQ(BoxSelection(*window, AW::IdCycle), CString(L"a.b"));
    // A newly declared wheel begins with a count of 1. Its key is N_1_a.b, built from the cleaned
    // texts.
    EXPECT_EQ(store->LookupGetInt(L"N_1_a.b", 0, -1), 1);
    EXPECT_TRUE(rig.boxes.empty());
    EXPECT_EQ(WithNewWheelDialog(*window, AW::IdNew, declare), 0);
    EXPECT_EQ(rig.boxes, std::vector<CString>{L"This combination already exists!"});
    rig.boxes.clear();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    EXPECT_EQ(WithNewWheelDialog(*window, AW::IdNew, declare), 0);
    platform::SetResourceLanguage(0);
    EXPECT_EQ(rig.boxes, std::vector<CString>{L"Diese Kombination existiert bereits!"});
    // The two refused attempts have added nothing: N_1, W1 and W2 remain.
    EXPECT_EQ(pluvet::WheelPosition::Ids(store).size(), 3u);
    EXPECT_GT(facettatest::RenderPicture(*window, "single-wheel-decoder.png"), 2000u);

    // "Erase" the wheel's only cycle: the wheel goes, the first one left is mounted.
    DriverClick(*window, AW::IdErase);
    EXPECT_FALSE(store->HasEntry(L"N_1_a.b"));
    EXPECT_EQ(BoxEntries(*window, AW::IdWheelId), (std::vector<CString>{L"W1", L"W2"}));
    EXPECT_EQ(wheel.id, CString(L"W1"));
    // W1 comes back with its first cycle, not with cycle 2, which was mounted before the new wheel
    // was declared.
    EXPECT_EQ(BoxSelection(*window, AW::IdCycle), CString(L"1"));

    window->SetDlgItemText(AW::IdErrorCode, L"7");
    DriverClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(wheel.errorCode, 7);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Wheel_Errorcode", 0, -1), 7);
}

// OK is tried three times: with the same wheel at both positions, with the same type on both, and
// with valid input. Each refusal must leave the window open.
TEST_F(DriverWindows, TwoWheelWindowRefusesTheSameWheelOrTypeTwice) {
    WheelWindowRig rig;
    auto* decoder = pluvettest::AddModule<CTypeAbroll2DecoderModule>(rig.tree.root, L"Wheel", L"Two wheels");
    CResourceSea* store = decoder->Store();
    ASSERT_NE(store, nullptr);
    decoder->Wheel(1).NewWheel(store, L"A", L"1");
    decoder->Wheel(2).NewWheel(store, L"B", L"1");
    decoder->OnPopupDialog();
    auto* window = dynamic_cast<CTypeShaftDecoderWnd*>(TypeDecoderWindow(*decoder));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using SW = CTypeShaftDecoderWnd;
    EXPECT_TRUE(ControlEnabled(*window, SW::IdSecondType)) << "two-type mode";
    EXPECT_EQ(BoxSelection(*window, SW::kWheel1.idBox), CString(L"A"));
    EXPECT_EQ(BoxSelection(*window, SW::kWheel2.idBox), CString(L"B"));

    // Position 2 takes wheel A as well: refused, the window stays.
    PickEntry(*window, SW::kWheel2.idBox, L"A");
    // The choice in the box takes effect at once, so both positions hold wheel A for a moment; the
    // check for this comes with OK.
    EXPECT_EQ(decoder->Wheel(2).id, CString(L"A"));
    window->SetDlgItemText(SW::kWheel1.errorCode, L"5");
    DriverClick(*window, IDOK);
    EXPECT_EQ(rig.boxes, std::vector<CString>{L"Es kann nicht dasselbe Abrollrad zweimal montiert sein!"});
    EXPECT_TRUE(window->IsWindow());
    // The 5 typed before hasn't reached the position, so the check on the wheels comes before the
    // fields are taken over.
    EXPECT_EQ(decoder->Wheel(1).errorCode, -1) << "nothing taken over";
    PickEntry(*window, SW::kWheel2.idBox, L"B");

    // A new wheel at position 2 is offered at both positions.
    EXPECT_EQ(WithNewWheelDialog(*window, SW::kWheel2.declare,
                                 [](CTypeAbrollDecoderNewDlg& d) {
                                     TypeInto(d, CTypeAbrollDecoderNewDlg::IdId, L"C");
                                     TypeInto(d, CTypeAbrollDecoderNewDlg::IdCycle, L"1");
                                     DriverClick(d, IDOK);
                                 }),
              0);
    EXPECT_EQ(decoder->Wheel(2).id, CString(L"C"));
    // Declaring at position 2 mounts the wheel there only. Position 1 sees the new entry in its
    // list but keeps wheel A.
    EXPECT_EQ(decoder->Wheel(1).id, CString(L"A"));
    EXPECT_EQ(BoxEntries(*window, SW::kWheel1.idBox), (std::vector<CString>{L"A", L"B", L"C"}));
    EXPECT_EQ(BoxSelection(*window, SW::kWheel1.idBox), CString(L"A"));
    EXPECT_EQ(store->LookupGetString(L"CurrentAbrollRadID_2", 0, L""), CString(L"C"));

    // Leaving "Max. count" of position 2 writes its counters only.
    window->SetDlgItemText(SW::kWheel2.maximum, L"30");
    window->SetDlgItemText(SW::kWheel1.maximum, L"20");
    window->SendMessage(WM_COMMAND, MAKEWPARAM(SW::kWheel2.maximum, EN_KILLFOCUS), 0);
    EXPECT_EQ(store->LookupGetInt(L"C_1", 1, -1), 30);
    EXPECT_NE(store->LookupGetInt(L"A_1", 1, -1), 20);

    window->SetDlgItemText(SW::IdType, L"GBX-200");
    window->SetDlgItemText(SW::IdSecondType, L"GBX-200");
    DriverClick(*window, IDOK);
    EXPECT_EQ(rig.boxes.back(), CString(L"Derselbe Typ kann nicht auf beiden Abrollr\u00e4dern laufen!"));
    EXPECT_TRUE(window->IsWindow());
    window->SetDlgItemText(SW::IdSecondType, L"GBX-300");
    window->SetDlgItemText(SW::kWheel1.errorCode, L"5");
    EXPECT_GT(facettatest::RenderPicture(*window, "two-wheel-decoder.png"), 2000u);
    DriverClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    // Two refusals have made two messages; the last OK added none.
    EXPECT_EQ(rig.boxes.size(), 2u);
    EXPECT_EQ(decoder->SecondType(), CString(L"GBX-300"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"Abroll2Candidate", 0, L""), CString(L"GBX-300"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Wheel_Errorcode1", 0, 0), 5);
    EXPECT_EQ(store->LookupGetInt(L"A_1", 1, -1), 20);
}

// The same window class serves a module without a second type. Only the field for that type is
// disabled; those of the second wheel stay usable.
TEST_F(DriverWindows, TwoWheelWindowOffersTheSecondTypeOnlyWithTwoTypes) {
    WheelWindowRig rig;
    auto* decoder = pluvettest::AddModule<CTypeShaftDecoderModule>(rig.tree.root, L"Wheel", L"Shafts");
    decoder->OnPopupDialog();
    auto* window = dynamic_cast<CTypeShaftDecoderWnd*>(TypeDecoderWindow(*decoder));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ControlEnabled(*window, CTypeShaftDecoderWnd::IdSecondType));
    EXPECT_TRUE(ControlEnabled(*window, CTypeShaftDecoderWnd::kWheel2.maximum));
    window->Close();
}

// Prepares counters, platform name and type data in the seas, opens the window on them and checks
// that OK writes the edited fields back to the status sea.
TEST_F(DriverWindows, KelmarWindowLoadsTheTypeInfoAndHandsTheFieldsOver) {
    using KW = CKelmarDecoderWnd;
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    platform::testing::TempFolder folder("kelmar-window");
    CResourceSea* status = CSeaBase::StatusSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetString(L"KelmarExtSerialFile", folder.File("serial.txt"), 0);
    application->LookupSetString(L"KelmarDMCPathCSV", folder.WidePath() + L"/", 0);
    status->LookupSetInt(L"KelmarCounter", 41, 0);
    status->LookupSetInt(L"KelmarDayCounter", 17, 0);
    // For each type, index 0 of this entry is the part number and index 1 the entry of the laser
    // box, here 1 for "Seriennummer".
    status->LookupSetString(L"KelmarTypeSpec_GBX-200", L"4711", 0);
    status->LookupSetInt(L"KelmarTypeSpec_GBX-200", 1, 1);
    // The platform name goes into the identification, so it is set to a known value before the
    // module is added and cleared again after the block.
    McOverridePlatformName(L"B1", true);
    {
        WindowTree tree;
        TypeWindowCentre centre;
        tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&TypeWindowCentre::OnFlow), L"c",
                                  nullptr);
        auto* kelmar = pluvettest::AddModule<CTypeIdDecoderKelmar>(tree.root, L"Kelmar", L"Kelmar");
        kelmar->OnPopupDialog();
        auto* window = dynamic_cast<KW*>(TypeDecoderWindow(*kelmar));
        ASSERT_NE(window, nullptr) << "dialog 172, not the plain identification window";
        ASSERT_TRUE(window->IsWindow());
        // Built from the platform name and the running number padded to nine digits: B1 and 41
        // give B1 followed by 000000041.
        EXPECT_EQ(ControlText(*window, KW::IdIdentification), CString(L"B1000000041"));
        EXPECT_EQ(ControlText(*window, KW::IdDayCounter), CString(L"17"));
        EXPECT_EQ(ControlText(*window, KW::IdRunningNumber), CString(L"41"));
        EXPECT_EQ(ControlText(*window, KW::IdOrder), CString(L"-"));
        EXPECT_EQ(BoxEntries(*window, KW::IdLaser), (std::vector<CString>{L"DMC", L"Seriennummer"}));
        for (int id : std::initializer_list<int>{KW::IdPartNumber, KW::IdLaser, KW::IdIdentification, KW::IdDayCounter,
                                                 KW::IdRunningNumber})
            EXPECT_FALSE(ControlEnabled(*window, id)) << id;
        // The edit button works as a switch: one click frees the part number and the laser box,
        // the next one locks them again.
        DriverClick(*window, KW::IdEdit);
        EXPECT_TRUE(ControlEnabled(*window, KW::IdPartNumber));
        EXPECT_TRUE(ControlEnabled(*window, KW::IdLaser));
        DriverClick(*window, KW::IdEdit);
        EXPECT_FALSE(ControlEnabled(*window, KW::IdPartNumber));

        // Choosing the type loads its part number and laser choice.
        window->SetDlgItemText(KW::IdType, L"GBX-200");
        // Setting the text alone loads nothing; leaving the type box does. The notification is
        // therefore sent by hand.
        window->SendMessage(WM_COMMAND, MAKEWPARAM(KW::IdType, CBN_KILLFOCUS), 0);
        EXPECT_EQ(ControlText(*window, KW::IdPartNumber), CString(L"4711"));
        EXPECT_EQ(BoxSelection(*window, KW::IdLaser), CString(L"Seriennummer"));

        DriverClick(*window, KW::IdEdit);
        window->SetDlgItemText(KW::IdPartNumber, L"999");
        static_cast<CComboBox*>(window->GetDlgItem(KW::IdLaser))->SetCurSel(0);
        window->SetDlgItemText(KW::IdPallet, L"P9");
        window->SetDlgItemText(KW::IdOrder, L"A-17");
        EXPECT_GT(facettatest::RenderPicture(*window, "kelmar-decoder.png"), 2000u);
        DriverClick(*window, IDOK);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(kelmar->FinalTypeName(), CString(L"GBX-200"));
        // This entry holds the order at index 0 and the pallet at index 1.
        EXPECT_EQ(status->LookupGetString(L"KelmarNames", 0, L""), CString(L"A-17"));
        EXPECT_EQ(status->LookupGetString(L"KelmarNames", 1, L""), CString(L"P9"));
        EXPECT_EQ(status->LookupGetString(L"KelmarTypeSpec_GBX-200", 0, L""), CString(L"999"));
        // The choice "DMC" is stored as 0, so the default is -1 to tell it from a missing value.
        EXPECT_EQ(status->LookupGetInt(L"KelmarTypeSpec_GBX-200", 1, -1), 0);
        // `calls` records each flow command whatever its code, so an empty list means that none
        // was sent.
        EXPECT_TRUE(centre.calls.empty()) << "no insert without \u201cZyklus starten\u201d";
    }
    McOverridePlatformName(L"", true);
    for (wchar_t const* key : {L"KelmarExtSerialFile", L"KelmarDMCPathCSV", L"KelmarDMCIdentifikation",
                               L"KelmarDMCLieferantennummer", L"TypeIdDecoder-Params"})
        application->Delete(key);
    for (wchar_t const* key : {L"KelmarNames", L"KelmarCounter", L"KelmarDayCounter", L"KelmarDayCounterTime",
                               L"KelmarTypeSpec_", L"KelmarTypeSpec_GBX-200"})
        status->Delete(key);
    status->Delete(L"FinalTypeName");
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

// Without the window library a picture step says so, each time.
TEST_F(DriverWindows, BarcodePicturesWithoutTheWindowLibraryAreReported) {
    ClearBarcodeSettings();
    WindowTree tree;
    auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Scanner");
    decoder->SetOperatingMode(5);
    // Kept so that it can be registered again. The registration holds for the whole process, and
    // the other tests need the windows.
    pluvet::PluvetWindows* const windows = pluvet::GetPluvetWindows();
    ASSERT_NE(windows, nullptr);
    std::vector<CString> lines;
    // The handler writes to the local `lines`, so the previous one has to be put back before the
    // test ends.
    PrWin::OutputHandler const previous =
        PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style, wchar_t const* text) { lines.push_back(text); });
    pluvet::RegisterPluvetWindows(nullptr);
    decoder->OnSpecialIdle();
    decoder->OnSpecialIdle();
    // Registered again before the checks, because asking for the user info window below is done
    // with the library in place.
    pluvet::RegisterPluvetWindows(windows);
    PrWin::InstallOutputHandler(previous);
    // Two idle calls have to give two equal lines: the message isn't held back after the first
    // time. The constructor with a count makes the two copies.
    EXPECT_EQ(lines, (std::vector<CString>(2, L"CBarcodeScannerDecoder: no window library loaded (PluvetUi)\n")));
    EXPECT_EQ(BarcodeUserInfoWindow(*decoder), nullptr);
    ClearBarcodeSettings();
}

}  // namespace

// The traffic-light window on the offscreen platform: the module's frame with the result view,
// coloured by the result shop, its context menu, its open state across exits and the module's
// end while it is open. Pictures go to the picture folder for a look.

#include "AmpelModulTestSupport.h"

#include "evaluation/ui/AmpelWindow.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "result-views/ui/AmpelView.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using verdantest::AmpelModulTest;

// The window library's hook as it was filled when the library loaded.
verdan::AmpelWindows* const g_libraryHook = verdan::GetAmpelWindows();

// The command state a menu update would set.
class RecordedCmdUI : public CCmdUI {
public:
    // Keeps the calls in order instead of ticking a menu entry, so that one object can record the
    // state before and after a toggle.
    void SetCheck(int check) override { checks.push_back(check); }
    std::vector<int> checks;
};

// The traffic-light module in a program with a multiple-document main frame and the window
// library's hook.
class AmpelWindowTest : public AmpelModulTest {
protected:
    // The user interface has to run before the first window is made, and the hook and the main
    // window have to be in place before a test builds its module.
    void SetUp() override {
        platform::ui::StartForTests();
        AmpelModulTest::SetUp();
        // Window managers keep the preference sea of the last main frame: this test's seas.
        SetExiting(false);
        // The hook belongs to the whole process, so the library's own one is put back whatever the
        // base fixture or an earlier test left there.
        verdan::RegisterAmpelWindows(g_libraryHook);
        // Nothing here deletes the frame: an MFC frame window deletes itself when its window is
        // destroyed.
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(m_main);
        // The handle can still be asked about after the frame object has deleted itself, which the
        // pointer cannot.
        m_mainHwnd = m_main->m_hWnd;
    }
    // The base fixture tears down while the main frame still exists, so a window the module has
    // open can close inside its parent. Only then does the main window go.
    void TearDown() override {
        SetExiting(false);
        AmpelModulTest::TearDown();
        verdan::RegisterAmpelWindows(g_libraryHook);
        AfxSetMainWnd(nullptr);
        if (::IsWindow(m_mainHwnd))
            ::DestroyWindow(m_mainHwnd);
        // Messages still waiting are handled here, so that they do not reach the next test.
        platform::ui::PumpPending();
    }

    // The flag is set through a short-lived manager for the main frame but holds beyond it. While
    // it is set, a frame's close counts as the end of the program and not as the user's wish.
    static void SetExiting(bool exiting) {
        CFensterManager main(L"Main", CFensterManager::mainFrame);
        main.SetNowExit(exiting);
    }
    bool StoredOpen() const {
        bool open = false;
        CSeaBase::PreferenceSea()->LookupBool(lookup::readonly, L"Ampel-BeimStartOffen", open);
        return open;
    }
    void StoreOpen(bool open) { CSeaBase::PreferenceSea()->LookupBool(lookup::write, L"Ampel-BeimStartOffen", open); }
    // The frames in the main frame's client.
    int Frames() const {
        // Frames of a multiple-document window are children of its client window, not of the main
        // frame itself. The walk takes the first child and then its siblings, and hidden ones
        // count too.
        int count = 0;
        CWnd* client = CWnd::FromHandle(m_main->m_hWndMDIClient);
        for (CWnd* child = client->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
            ++count;
        return count;
    }
    // Gives a null image when there is no frame or view or nothing was rendered, so callers check
    // isNull before they read a pixel.
    QImage Picture(char const* name) {
        CStandaloneFrameWnd* frame = verdanui::AmpelFrame(*m_ampel);
        if (frame == nullptr)
            return {};
        // Outstanding painting and messages are finished first, so the picture shows the state
        // after the last command.
        frame->UpdateWindow();
        platform::ui::PumpPending();
        CAmpelView* view = verdanui::AmpelView(*m_ampel);
        if (view == nullptr || facettatest::RenderPicture(*view, name) == 0)
            return {};
        std::string const path = facettatest::PictureFolder() + "/" + name;
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }

    CMDIFrameWnd* m_main = nullptr;
    HWND m_mainHwnd = nullptr;
};

// Within a few steps of the colour in every channel.
::testing::AssertionResult Near(QRgb pixel, COLORREF expected) {
    // The differences are signed, hence the std::abs below. Against RGB(255, 100, 100) a pixel
    // (240, 110, 90) differs by -15, 10 and -10 and passes, while a red of 238 differs by -17 and
    // fails.
    int const dr = qRed(pixel) - GetRValue(expected), dg = qGreen(pixel) - GetGValue(expected),
              db = qBlue(pixel) - GetBValue(expected);
    if (std::abs(dr) <= 16 && std::abs(dg) <= 16 && std::abs(db) <= 16)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel)
                                         << ") expected (" << int(GetRValue(expected)) << ","
                                         << int(GetGValue(expected)) << "," << int(GetBValue(expected)) << ")";
}

// A point low in the field of cell (row, column), where the gradient has faded to the fill.
QPoint FillPoint(CAmpelView const& view, int row, int column) {
    // With cells of 100 by 50, row 1 and column 2 give left 200, top 50, bottom 99 and gap 10,
    // hence the point (250, 92): the middle of the cell's width, seven pixels above its last line.
    int const left = static_cast<int>(static_cast<float>(column) * view.CellWidth());
    int const top = static_cast<int>(static_cast<float>(row) * view.CellHeight());
    int const bottom = static_cast<int>(static_cast<float>(top) + view.CellHeight()) - 1;
    int const gap = static_cast<int>(0.2f * std::min(view.CellWidth(), view.CellHeight()));
    return {left + static_cast<int>(view.CellWidth() / 2), bottom - gap / 2 - 2};
}

// The pointer was read during static initialisation, before a SetUp could register anything, so it
// shows what loading alone has done.
TEST_F(AmpelWindowTest, HookIsFilledWhenTheLibraryLoads) { EXPECT_NE(g_libraryHook, nullptr); }

TEST_F(AmpelWindowTest, WindowShowsEveryStepInTheColourOfItsResult) {
    // With this setting at 0 the test counts on all six steps having a field.
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    CStandaloneFrameWnd* frame = verdanui::AmpelFrame(*m_ampel);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(::GetParent(frame->m_hWnd), m_main->m_hWndMDIClient) << "a frame of the main frame";
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Traffic light"));
    DWORD const style = frame->GetStyle();
    // Each style is compared with its whole value, because WS_CAPTION consists of two bits and a
    // test for non-zero would accept one of them.
    for (DWORD bit : {DWORD(WS_CHILD), DWORD(WS_VISIBLE), DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME),
                      DWORD(WS_MINIMIZEBOX), DWORD(WS_MAXIMIZEBOX)})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    ASSERT_NE(verdanui::AmpelView(*m_ampel), nullptr);
    EXPECT_EQ(verdanui::AmpelView(*m_ampel), frame->GetActiveView());
    // A fixed size makes the cells, and with them the points that are read, the same in every run.
    frame->MoveWindow(0, 0, 640, 300);

    // The new object comes first because it clears the fields. The results made after it are what
    // the refresh then shows.
    Command(mcInsertCandidate, 0);
    MakeGood();
    MakeBad();
    Command(mcRefreshReport, 0);
    Command(mcSetNormalMode, 4);
    QImage const picture = Picture("ampel-window.png");
    ASSERT_FALSE(picture.isNull());
    CAmpelView const& view = *verdanui::AmpelView(*m_ampel);
    // The column count is a divisor below, so the test must stop here if it is zero.
    ASSERT_GT(view.Spalten(), 0);
    EXPECT_EQ(view.LongestText(), CString(L"Three"));
    // Six steps of different first letters: column by column.
    EXPECT_FALSE(m_ampel->RowWise());
    // Rounds up, so a last column that is not full still counts: four columns give (6 + 3) / 4 = 2
    // rows.
    int const rows = (6 + view.Spalten() - 1) / view.Spalten();
    // Indexed by step minus one: step 1 is red, step 3 green and step 4 yellow. The others have
    // the grey that a new object also gives.
    std::vector<COLORREF> const fills = {RGB(255, 100, 100), RGB(210, 210, 210), RGB(0, 255, 0),
                                         RGB(255, 255, 0),   RGB(210, 210, 210), RGB(210, 210, 210)};
    // Filling column by column, the row is the remainder and the column the quotient. With two
    // rows, index 3 lies in row 1 of column 1.
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step + 1);
        EXPECT_TRUE(Near(picture.pixel(FillPoint(view, step % rows, step / rows)), fills[step]));
    }

    // A new object greys every field.
    Command(mcInsertCandidate, 0);
    // The steps and the window size are unchanged, so the row count from above still finds the
    // same fields.
    QImage const cleared = Picture("ampel-window-inserted.png");
    ASSERT_FALSE(cleared.isNull());
    for (int step = 0; step < 6; ++step)
        EXPECT_TRUE(Near(cleared.pixel(FillPoint(view, step % rows, step / rows)), RGB(210, 210, 210))) << step + 1;
}

TEST_F(AmpelWindowTest, OneFrameThatTheCommandTogglesAndTheMenuChecks) {
    Load("");
    Build();
    EXPECT_EQ(Frames(), 0);
    m_ampel->OnPopupDialog();
    m_ampel->OnPopupDialog();
    EXPECT_EQ(Frames(), 1) << "brought to the front, not made again";
    // Asked once while the window is open and once after it has closed, which gives the recorded 1
    // and 0.
    RecordedCmdUI command;
    m_ampel->OnUpdateUserIfCommand(0, &command);
    m_ampel->OnUserIfCommand(0);
    // The frame is counted only after the pending messages have run, so that its closing is
    // complete.
    platform::ui::PumpPending();
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(verdanui::AmpelFrame(*m_ampel), nullptr);
    m_ampel->OnUpdateUserIfCommand(0, &command);
    EXPECT_EQ(command.checks, (std::vector<int>{1, 0}));
    m_ampel->OnUserIfCommand(0);
    EXPECT_EQ(Frames(), 1);
    EXPECT_NE(verdanui::AmpelFrame(*m_ampel), nullptr);
}

TEST_F(AmpelWindowTest, ClosedByTheUserStaysClosedOpenAtExitReopens) {
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    // Stored as open beforehand, so the false read below can only come from the close.
    StoreOpen(true);
    verdanui::AmpelFrame(*m_ampel)->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_EQ(Frames(), 0);
    EXPECT_FALSE(StoredOpen()) << "closed while the program runs";

    m_ampel->OnPopupDialog();
    // The same WM_CLOSE as before now has to leave the stored state open, because the flag says
    // that the program is ending.
    SetExiting(true);
    verdanui::AmpelFrame(*m_ampel)->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_TRUE(StoredOpen()) << "open when the program ended";
    SetExiting(false);

    // The next start opens it again.
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    // The old module is gone before the new one is built. The new one must open its window from
    // the stored state alone, as OnPopupDialog is not called again.
    m_root.reset();
    Build();
    EXPECT_EQ(Frames(), 1);
    EXPECT_NE(verdanui::AmpelFrame(*m_ampel), nullptr);
}

TEST_F(AmpelWindowTest, PreferenceChangesSaveTheShapeAndOpenOrCloseTheWindow) {
    // An entry left from earlier could place the window or satisfy the check for a stored
    // position, so the test starts without one.
    CSeaBase::PreferenceSea()->Delete(L"Traffic_light-Fensterpos");
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    CStandaloneFrameWnd* frame = verdanui::AmpelFrame(*m_ampel);
    ASSERT_NE(frame, nullptr);
    // The two coordinates differ so that a swap would show. The entry holds the top first: 40 at
    // index 0 and the left, 30, at index 1.
    frame->MoveWindow(30, 40, 400, 300);
    // With parameter 0 the command makes the module write its window state. With 1, further down,
    // the module takes the stored state over.
    Command(mcPreferencesChanging, 0);
    EXPECT_TRUE(StoredOpen());
    CResourceEntry* position = CSeaBase::PreferenceSea()->FindEntry(L"Traffic_light-Fensterpos");
    ASSERT_NE(position, nullptr) << "stored under the title";
    EXPECT_EQ(position->GetInt(0), 40);
    EXPECT_EQ(position->GetInt(1), 30);

    // Moved away, the stored place comes back.
    frame->MoveWindow(200, 150, 400, 300);
    Command(mcPreferencesChanging, 1);
    // GetWindowRect gives screen coordinates. The conversion to the client area is handed one
    // POINT, so only left and top are converted and only the top left corner may be compared.
    CRect place;
    frame->GetWindowRect(&place);
    ::ScreenToClient(m_main->m_hWndMDIClient, reinterpret_cast<POINT*>(&place));
    EXPECT_EQ(place.TopLeft(), CPoint(30, 40));

    // Changing the stored flag does nothing by itself: the window closes, and opens again further
    // down, when the command arrives.
    StoreOpen(false);
    Command(mcPreferencesChanging, 1);
    platform::ui::PumpPending();
    EXPECT_EQ(Frames(), 0);
    StoreOpen(true);
    Command(mcPreferencesChanging, 1);
    EXPECT_EQ(Frames(), 1);
}

TEST_F(AmpelWindowTest, ContextMenuPutsTheWindowItemFirst) {
    Load("");
    Build();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // This entry's id 300 is the base from which the module numbers its own entries, 301 to 303.
    menu.AppendMenu(MF_STRING, 300, L"Module Info");
    // Switching the sound on below must not need a sound device, so the output is redirected
    // before the choice is made.
    verdan::SetAmpelSoundOutput("null", "");
    m_ampel->ProcessContextMenu(CAmpelModul::menuPlaySound);
    EXPECT_EQ(m_ampel->BuildContextMenu(&menu), TRUE);
    struct Item {
        std::wstring text;
        UINT id;
        bool checked;
    };
    // The order is that of the menu, not of the ids: the window entry with 301 stands above the
    // existing 300, and the others follow it.
    std::vector<Item> const expected = {{L"Test Step Result Window", 301, false},
                                        {L"Module Info", 300, false},
                                        {L"Show only acoustic modes in use", 302, true},
                                        {L"Play sound on measurement finished", 303, true}};
    // Stops on a different count, as the loop would otherwise ask for entries that are not there.
    ASSERT_EQ(menu.GetMenuItemCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text.GetString()), expected[i].text);
        EXPECT_EQ(menu.GetMenuItemID(static_cast<int>(i)), expected[i].id);
        EXPECT_EQ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0, expected[i].checked) << i;
    }
    // A sound still playing is waited for before the output returns to its default, so it cannot
    // run on into the next test.
    verdan::WaitForAmpelSound();
    verdan::SetAmpelSoundOutput("default", "");
}

TEST_F(AmpelWindowTest, AModuleThatEndsTakesItsWindowWithoutHearingFromIt) {
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    ASSERT_EQ(Frames(), 1);
    // If the frame's end were taken for a close by the user, this flag would become false.
    StoreOpen(true);
    // The module first hears of the shutdown and is then destroyed with its window still open, the
    // order in which a running program ends.
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    platform::ui::PumpPending();
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(StoredOpen()) << "the frame's end is not the user's close";
}

}  // namespace

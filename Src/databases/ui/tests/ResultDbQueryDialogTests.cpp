// The query dialog offscreen on a PostgreSQL result database of 201 measurements, with the
// timed count driven by a fake clock.

#include "databases/ui/ResultDbQueryDialog.h"
#include "databases/ui/ResultDbDialogs.h"

#include "production-database/ResultTables.h"

#include "Sibrant/SibrantStrings.h"

#include "SeaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Frame.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/ui/UiTesting.h"

#include "platform/testing/TempFolder.h"

#include <QImage>
#include <QTimer>

#include <ctime>
#include <gtest/gtest.h>

namespace {

using platform::db::Backend;

// The tests run the query dialog against a PostgreSQL database that the fixture fills with
// measurements and names. Most tests load the names through InitIdNameTables, create the dialog
// modeless, act on its controls and then compare the preview list, the query info or the control
// positions. Delayed counts depend on a clock that stands still until a test sets it, so the tests
// call CmsCallback themselves at chosen times. Message boxes are recorded by a hook. Layout tests
// measure controls before and after a change, and the last test places the dialog in a docking
// pane.
class FakeClockDialog : public CResultDbQueryDialog {
public:
    DWORD TickCount() const override { return now; }
    // Milliseconds. A test assigns a new value before it calls CmsCallback, so no real waiting is
    // involved.
    DWORD now = 1000;
};

// gtest builds a new fixture for each test, so rows that one test inserts are made for its own
// TestDatabase object.
class QueryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        platform::db::Connection db;
        ASSERT_TRUE(m_database.Open(db)) << platform::db::testing::Diagnosis();
        ASSERT_TRUE(db.Execute(L"CREATE SCHEMA dbo"));
        // The search path belongs to the session. It lets the table statements work without a
        // schema name, and tests that open another connection have to set it again.
        ASSERT_TRUE(db.Execute(L"SET search_path TO dbo"));
        for (const std::wstring& statement : ResultTables::Statements(Backend::Postgres))
            ASSERT_TRUE(db.ExecuteBracketed(statement)) << platform::db::testing::Diagnosis();
        // 200 serials "S..." and one "Z", a minute apart back from now.
        ASSERT_TRUE(db.ExecuteBracketed(
            L"INSERT INTO [MainData] ([PkIdent], [Serial], [Type], [TestBench], [Time], [Result], [Ordinal], "
            L"[ThisLast]) SELECT i, CASE WHEN i = 201 THEN 'Z' ELSE 'S' || i END, i % 2 + 1, 1, "
            L"LOCALTIMESTAMP(0) - i * INTERVAL '1 minute', 0, 1, 1 FROM generate_series(1, 201) AS i"))
            << platform::db::testing::Diagnosis();
        // Row i has type i % 2 + 1: even rows are GBX-100, odd rows, 201 among them, are GBX-200.
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [TypeId] ([ID], [Name]) VALUES (1, 'GBX-100'), (2, 'GBX-200')"));
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [BenchId] VALUES (1, 'Bench A')"));
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [AdditionalKeys] VALUES (1, 'Gear oil')"));
        // The text is matched in part by a later test, which looks for 75W.
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [AdditionalValues] VALUES (1, 'SAE 75W-90')"));
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        // The server is given as folder:port, here the cluster's socket folder and port, in one
        // string.
        m_info.Set((cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port())).c_str(),
                   m_database.Database().c_str(), cluster.User().c_str(), L"unused");
    }
    void TearDown() override { platform::SetMessageBoxHook(m_previousBox); }

    platform::db::testing::TestDatabase m_database{Backend::Postgres};
    // A dialog gets its connection when a test passes this to InitIdNameTables; tests that leave
    // the call out work without a database.
    CResultDbConnectionInfo m_info;
    platform::MessageBoxHook m_previousBox;
    std::vector<std::wstring> m_boxes;
};

TEST_F(QueryDialog, ChangesInQuickSuccessionGiveOneCountTheDelayAfterTheLast) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    // The request is made at 1000. A tick at 1500 does not count yet, and the second request at
    // that time starts the wait again. The delay is 700 ms, so the count is due at 1500 + 700 =
    // 2200: the tick at 2199 leaves it pending and the one at 2200 runs it.
    dialog.RequeryAnfordern();
    dialog.now = 1500;
    dialog.CmsCallback();
    EXPECT_FALSE(dialog.PreviewTable().TableReady());
    dialog.RequeryAnfordern();  // a second change 0.5 s after the first
    dialog.now = 2199;
    dialog.CmsCallback();
    EXPECT_FALSE(dialog.PreviewTable().TableReady());
    EXPECT_TRUE(dialog.RequeryPending());
    dialog.now = 2200;
    dialog.CmsCallback();
    ASSERT_TRUE(dialog.PreviewTable().TableReady()) << (m_boxes.empty() ? "" : platform::WideToUtf8(m_boxes[0]));
    EXPECT_FALSE(dialog.RequeryPending());
    EXPECT_EQ(dialog.PreviewTable().Count(), 201u);
    // 201 matches: one row with the number and a link that fills the whole list.
    CXListCtrl& list = dialog.PreviewList();
    ASSERT_EQ(list.GetColumnCount(), 2);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), L"201 measurements meet the query criteria");
    EXPECT_EQ(list.GetItemText(0, 1), L"Click here to display the full list");
    // The parameters 0 and 1 are the row and column of the cell that holds the link text read
    // above.
    dialog.SendMessage(WM_XLISTCTRL_LINK_CLICKED, 0, 1);
    EXPECT_EQ(list.GetItemCount(), 201);
    EXPECT_EQ(list.GetColumnCount(), 5);
    // Long after the delay another tick must not count again, which would shrink the full list
    // back to the single summary row.
    dialog.now = 9000;
    dialog.CmsCallback();
    EXPECT_EQ(list.GetItemCount(), 201) << "no count without a change";
    // A changed date asks for a count as well.
    NMHDR changed{dialog.GetDlgItem(CResultDbQueryDialog::IdDate2)->m_hWnd, CResultDbQueryDialog::IdDate2,
                  DTN_DATETIMECHANGE};
    // Sends the notification a date picker would send. SendMessage returns after handling it, so
    // the header may live on the stack.
    dialog.SendMessage(WM_NOTIFY, CResultDbQueryDialog::IdDate2, reinterpret_cast<LPARAM>(&changed));
    EXPECT_TRUE(dialog.RequeryPending());
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, ADelayBelowZeroFromTheSettingsCountsAtTheNextTick) {
    seatest::ScopedSeas seas;
    // The second number of this line is what RequeryDelay returns. The line has to be in place
    // before LookupSettings reads it.
    CSeaBase::ApplicationSea()->SetLine(L"Q-AbfrageOptionen", L"0 -50");
    FakeClockDialog dialog;
    dialog.LookupSettings(L"Q", 1);
    ASSERT_EQ(dialog.RequeryDelay(), -50);
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    dialog.RequeryAnfordern();
    // Only 200 ms after the request. With the 700 ms of the test above the count would still be
    // pending; a negative delay makes it due already.
    dialog.now = 1200;
    dialog.CmsCallback();
    EXPECT_FALSE(dialog.RequeryPending());
    EXPECT_TRUE(dialog.PreviewTable().TableReady());
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, TwoHundredMatchesAreShownAtOnceAndNoMatchSaysSo) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    // The filter leaves out the one serial Z, so 200 rows match. That is the largest number still
    // listed directly, as 201 gives the summary row instead.
    dialog.SetDlgItemText(CResultDbQueryDialog::IdSerial, L"S");
    // The button counts at once. The clock has not moved since the dialog was made, so no delay is
    // involved.
    dialog.OnBnClickedUpdateAnzahl();
    CXListCtrl& list = dialog.PreviewList();
    EXPECT_EQ(dialog.GetQueryInfo().m_serialFilter, L"S");
    ASSERT_EQ(list.GetItemCount(), 200);
    EXPECT_EQ(list.GetColumnCount(), 5);
    // The default columns: time, serial, type, bench, verdict.
    EXPECT_EQ(list.GetItemText(0, 1).Left(1), L"S");
    EXPECT_EQ(list.GetItemText(0, 3), L"Bench A");
    // Both types occur among the matches, so either name is accepted. What matters is that the id
    // has been replaced by a name.
    const CString type = list.GetItemText(0, 2);
    EXPECT_TRUE(type == L"GBX-100" || type == L"GBX-200") << platform::WideToUtf8(type.GetString());
    // After a column was narrowed the size handler fits the columns to the list's width again.
    const auto total = [&list] {
        int sum = 0;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            sum += list.GetColumnWidth(c);
        return sum;
    };
    const int fitted = total();
    list.SetColumnWidth(1, 3);
    // Confirms that narrowing really changed the sum; otherwise the comparison after OnSize would
    // prove nothing.
    ASSERT_LT(total(), fitted);
    // Calls the handler directly while the window keeps its size, so the columns must add up to
    // the same width as before.
    dialog.OnSize(SIZE_RESTORED, 600, 500);
    EXPECT_EQ(total(), fitted);
    dialog.SetDlgItemText(CResultDbQueryDialog::IdSerial, L"no such serial");
    dialog.OnBnClickedUpdateAnzahl();
    ASSERT_EQ(list.GetItemCount(), 1);
    // The message for no match takes a single column, unlike the summary for too many matches,
    // which has a second one for the link.
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), L"There are no measurements which meet the current query criteria");
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, WithoutConnectionInformationACountOnlyComplains) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    // InitIdNameTables was not called, so the dialog has no connection. The count ends with one
    // message and leaves no table behind.
    dialog.OnBnClickedUpdateAnzahl();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Connection to result data base not established!");
    EXPECT_FALSE(dialog.PreviewTable().TableReady());
    dialog.DestroyWindow();
}

// Returns the date and time held by a picker in seconds, so that tests can compare whole moments
// and not just the part on screen. The id must belong to a date-time control because the cast is
// unchecked.
int64_t PickerTime(CDialog& dialog, int id) {
    CTime shown;
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->GetTime(shown);
    return shown.GetTime();
}

void ChooseTimeSelection(CDialog& dialog, int index) {
    CWnd* combo = dialog.GetDlgItem(CResultDbQueryDialog::IdTimeSelection);
    // Setting the selection in code sends no change notification, so the next statement sends the
    // one that a user's choice would cause.
    static_cast<CComboBox*>(combo)->SetCurSel(index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CResultDbQueryDialog::IdTimeSelection, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo->m_hWnd));
}

TEST_F(QueryDialog, TheRangeSelectionsStartFromTheDaysOnScreen) {
    using Q = CResultDbQueryDialog;
    FakeClockDialog dialog;
    CResultDbQueryInfo saved;
    // Index 9 is the range in whole days. The stored times are widened to full days: 2 March 14:00
    // becomes 00:00:00, and 5 March 08:00 becomes 23:59:59.
    saved.m_timeSelection = 9;
    saved.m_firstTime = CTime(2020, 3, 2, 14, 0, 0).GetTime();
    saved.m_secondTime = CTime(2020, 3, 5, 8, 0, 0).GetTime();
    // The query info is set before Create so that the controls open with it.
    dialog.SetQueryInfo(saved);
    ASSERT_TRUE(dialog.Create(Q::kTemplateId, nullptr));
    EXPECT_EQ(PickerTime(dialog, Q::IdDate1), CTime(2020, 3, 2, 0, 0, 0).GetTime());
    EXPECT_EQ(PickerTime(dialog, Q::IdDate2), CTime(2020, 3, 5, 23, 59, 59).GetTime());
    // Days picked by the user carry over into the exact range.
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(Q::IdDate1))->SetTime(CTime(2021, 6, 10, 7, 30, 0));
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(Q::IdDate2))->SetTime(CTime(2021, 6, 12, 18, 0, 0));
    ChooseTimeSelection(dialog, 10);
    EXPECT_EQ(PickerTime(dialog, Q::IdDate1), CTime(2021, 6, 10, 7, 30, 0).GetTime());
    // The date picker and the time picker of one end hold the same full moment, so either of them
    // can be read for it.
    EXPECT_EQ(PickerTime(dialog, Q::IdTime1), CTime(2021, 6, 10, 7, 30, 0).GetTime());
    EXPECT_EQ(PickerTime(dialog, Q::IdDate2), CTime(2021, 6, 12, 18, 0, 0).GetTime());
    EXPECT_EQ(PickerTime(dialog, Q::IdTime2), CTime(2021, 6, 12, 18, 0, 0).GetTime());
    // From "current month" the day range starts on the days that selection showed.
    ChooseTimeSelection(dialog, 4);
    // Both days are read before the switch, because the month range depends on the current date
    // and cannot be written down as constants.
    const int64_t first = PickerTime(dialog, Q::IdDate1), last = PickerTime(dialog, Q::IdDate2);
    EXPECT_EQ(CTime(first).GetDay(), 1);
    ChooseTimeSelection(dialog, 9);
    EXPECT_EQ(PickerTime(dialog, Q::IdDate1), first);
    EXPECT_EQ(PickerTime(dialog, Q::IdDate2), last);
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, SwitchingToBaseTypesListsThemWithoutTheIdZero) {
    {
        platform::db::Connection db;
        ASSERT_TRUE(m_database.Open(db)) << platform::db::testing::Diagnosis();
        ASSERT_TRUE(db.Execute(L"SET search_path TO dbo"));
        // Id 0 is the row that must not be offered; id 3 shows that the other rows are.
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [BaseTypeId] ([ID], [Text]) VALUES (0, 'none'), (3, 'GBX')"))
            << platform::db::testing::Diagnosis();
    }
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    // The options dialog is answered once it is active; after 2 s whatever is active is cancelled.
    bool switched = false;
    // The timer fires every 20 ms, so 100 ticks without the options dialog make about 2 s.
    // Comparing for equality means that at most one cancel is sent.
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        HWND const active = ::GetActiveWindow();
        // The cast gives null when the active window is of another class or there is none, so the
        // timer keeps waiting until the options dialog itself is active.
        auto* options = dynamic_cast<CResultDbQueryOptionsDialog*>(CWnd::FromHandle(active));
        if (options == nullptr) {
            if (++ticks == 100 && active != nullptr)
                ::SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        // Stopped before OK is sent, so that no further tick can reach the dialog while it closes.
        poll.stop();
        options->CheckDlgButton(CResultDbQueryOptionsDialog::IdBaseTypes, BST_CHECKED);
        options->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        switched = true;
    });
    poll.start(20);
    // This call does not return until the modal options dialog has closed, which is why the timer
    // had to be started first.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CResultDbQueryDialog::IdOptions, BN_CLICKED), 0);
    poll.stop();
    // Tells a real switch from a run in which the time limit cancelled the dialog.
    ASSERT_TRUE(switched);
    const std::map<int, CString>& names = dialog.TypeSelector().Dialog().m_control.TheMap();
    EXPECT_EQ(names.count(0), 0u);
    // Checked with ASSERT because at() below would throw for a missing key.
    ASSERT_EQ(names.count(3), 1u);
    EXPECT_EQ(names.at(3), CString(L"GBX"));
    dialog.DestroyWindow();
}

// Kinds 1 to 4 are named by the database; one it leaves out keeps its built-in name, and the
// kinds from 5 on always have theirs.
TEST_F(QueryDialog, MeasurementKindsAreNamedByTheDatabaseWhereItNamesThem) {
    {
        platform::db::Connection db;
        ASSERT_TRUE(m_database.Open(db)) << platform::db::testing::Diagnosis();
        ASSERT_TRUE(db.Execute(L"SET search_path TO dbo"));
        ASSERT_TRUE(
            db.ExecuteBracketed(L"INSERT INTO [TestKindID] ([ID], [Text]) VALUES (1, 'Serie'), (2, 'Audit'), (7, 'x')"))
            << platform::db::testing::Diagnosis();
    }
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    // The whole map is compared, so a kind that should not be offered, such as 8 or 9, would fail
    // the test just like a wrong name.
    const std::map<int, CString>& kinds = dialog.KindSelector().Dialog().m_control.TheMap();
    std::map<int, CString> expected{{1, L"Serie"}, {2, L"Audit"}};
    // Kinds 3 and 4 have no row and fall back to the built-in name. Kind 7 has the row 'x', which
    // must not replace its name.
    for (int kind : {3, 4, 5, 6, 7, 10})
        expected[kind] = QuarnStrings::MessArtName(kind);
    EXPECT_EQ(kinds, expected);
    // Guards the comparison above, which two empty names would also satisfy.
    EXPECT_FALSE(QuarnStrings::MessArtName(3).IsEmpty());
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, AsAPaneChildItHasNeitherOkNorCancelAndStaysOnEscape) {
    FakeClockDialog dialog;
    // The mode is set before Create, so the two buttons are hidden from the start.
    dialog.SetPaneChildMode(true);
    int applied = 0;
    dialog.RegisterOnApplyCallback([&] { return ++applied; });
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
    // Escape reaches a dialog as IDCANCEL, and the commands can arrive although the buttons are
    // hidden. Neither may close the window, and the count of 1 shows that just one of the two
    // applies the query.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_EQ(applied, 1);
    dialog.DestroyWindow();
}

// Looks at the control's own style bit. IsWindowVisible would also depend on whether the windows
// above it are shown.
bool Shown(CDialog& dialog, int id) { return (dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

// Positions are relative to the dialog's client area, so they can be compared even if the dialog
// has moved on the screen.
CRect ClientRect(CDialog& dialog, int id) {
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

TEST_F(QueryDialog, TheDetailsButtonHidesTheFiltersAndTheRowsBelowTakeTheirRoom) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    using Q = CResultDbQueryDialog;
    // At start the details are hidden.
    EXPECT_FALSE(Shown(dialog, Q::IdResults));
    EXPECT_FALSE(Shown(dialog, Q::IdCondition));
    EXPECT_TRUE(Shown(dialog, Q::IdStandardInfo));
    CString caption;
    dialog.GetDlgItemText(Q::IdDetails, caption);
    EXPECT_EQ(caption, L"Show filter details");
    // These positions with the details hidden are the baseline for the shown state and for the way
    // back.
    const CRect hiddenList = ClientRect(dialog, Q::IdPreview);
    const CRect hiddenGroup = ClientRect(dialog, 1019);
    const CRect hiddenUpdate = ClientRect(dialog, Q::IdUpdate);
    auto* button = static_cast<CMFCButton*>(dialog.GetDlgItem(Q::IdDetails));
    ASSERT_NE(button->GetImage(), nullptr) << "bitmap 1005";
    ASSERT_NE(button->GetCheckedImage(), nullptr) << "bitmap 1004";

    button->Click();
    // Handles what the click left in the queue before the state and the positions are read.
    platform::ui::PumpPending();
    EXPECT_EQ(button->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(Shown(dialog, Q::IdResults));
    EXPECT_TRUE(Shown(dialog, Q::IdOptions));
    dialog.GetDlgItemText(Q::IdDetails, caption);
    EXPECT_EQ(caption, L"Hide filter details");
    const CRect shownList = ClientRect(dialog, Q::IdPreview);
    const CRect shownGroup = ClientRect(dialog, 1019);
    // The detail height: from the first selector's top to the group's bottom.
    const int d = shownGroup.bottom - ClientRect(dialog, Q::IdResults).top;
    ASSERT_GT(d, 0);
    // If d is 60, both groups grow by 60, the update button and the top of the list move down by
    // 60, and the bottom of the list stays, so the list loses 60 in height.
    EXPECT_EQ(shownGroup.Height() - hiddenGroup.Height(), d);
    EXPECT_EQ(ClientRect(dialog, 1030).Height() - hiddenGroup.Height(), d) << "both groups";
    EXPECT_EQ(shownList.top - hiddenList.top, d);
    EXPECT_EQ(shownList.bottom, hiddenList.bottom) << "the list moves down and shrinks";
    EXPECT_EQ(ClientRect(dialog, Q::IdUpdate).top - hiddenUpdate.top, d);

    button->Click();
    platform::ui::PumpPending();
    // Hiding again must give exactly the first rectangle, so toggling repeatedly cannot make the
    // list drift.
    EXPECT_EQ(ClientRect(dialog, Q::IdPreview), hiddenList);
    EXPECT_FALSE(Shown(dialog, Q::IdModes));
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, ControlsFollowTheirAnchorsWhenTheDialogGrows) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    using Q = CResultDbQueryDialog;
    // Each edge moves by its share of the growth. At 200 pixels wider, 2500 is 50 pixels and 5000
    // is 100. Equal shares for left and right move a control without resizing it; 0 and 10000
    // stretch it over the full growth.
    struct Rule {
        int id;
        int left, right;  // ten-thousandths of the width growth
        int top, bottom;  // of the height growth
    };
    const Rule rules[] = {
        {1001, 0, 5000, 0, 0},
        {Q::IdTypes, 5000, 10000, 0, 0},
        {Q::IdCount, 5000, 5000, 0, 0},
        {Q::IdDate1Label, 0, 0, 0, 0},
        {Q::IdDate1, 0, 2500, 0, 0},
        {Q::IdTime2, 2500, 5000, 0, 0},
        {Q::IdAiKey1, 5000, 7500, 0, 0},
        {Q::IdAiText2, 7500, 10000, 0, 0},
        {Q::IdUpdate, 5000, 5000, 0, 0},
        {Q::IdDetails, 10000, 10000, 0, 0},
        {Q::IdPreview, 0, 10000, 0, 10000},
        {IDCANCEL, 0, 0, 10000, 10000},
        {Q::IdOptions, 5000, 5000, 10000, 10000},
        {IDOK, 10000, 10000, 10000, 10000},
    };
    // The dialog is shown and its pending messages are handled first, so that the positions taken
    // as a baseline are settled.
    dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    std::vector<CRect> before;
    for (const Rule& rule : rules)
        before.push_back(ClientRect(dialog, rule.id));
    CRect window;
    dialog.GetWindowRect(&window);
    constexpr int kWider = 200, kTaller = 100;
    // SWP_NOMOVE makes the two zeros irrelevant; just the size changes.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + kWider, window.Height() + kTaller, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    for (size_t i = 0; i < std::size(rules); ++i) {
        const Rule& rule = rules[i];
        const CRect after = ClientRect(dialog, rule.id);
        SCOPED_TRACE(rule.id);
        // One pixel of tolerance allows for rounding when a share of the growth is turned into
        // whole pixels.
        EXPECT_NEAR(after.left - before[i].left, kWider * rule.left / 10000, 1);
        EXPECT_NEAR(after.right - before[i].right, kWider * rule.right / 10000, 1);
        EXPECT_NEAR(after.top - before[i].top, kTaller * rule.top / 10000, 1);
        EXPECT_NEAR(after.bottom - before[i].bottom, kTaller * rule.bottom / 10000, 1);
    }
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, AnAdditionalFilterThatMatchesNothingIsMarkedInTheWarningColour) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    using Q = CResultDbQueryDialog;
    // The filter details are hidden at start, so they are opened before the dialog is drawn.
    static_cast<CButton*>(dialog.GetDlgItem(Q::IdDetails))->Click();
    auto* keys = static_cast<CComboBox*>(dialog.GetDlgItem(Q::IdAiKey1));
    ASSERT_EQ(keys->GetCount(), 2);
    keys->SetCurSel(1);  // "Gear oil" after the bar
    // Draws the dialog into a temporary PNG and returns the colour of one pixel in the edit field.
    // The pixel lies 4 from the right edge at half height, away from the start of the short text.
    // Screen positions become picture positions by subtracting the window's corner: a right edge
    // at 300 and a window at 100 give x = 196.
    const auto colourInside = [&](const char* name) {
        platform::ui::PumpPending();
        platform::testing::TempFolder temp;
        const std::filesystem::path file = temp / name;
        EXPECT_TRUE(platform::ui::RenderToPng(dialog, file.wstring().c_str()));
        const QImage picture(QString::fromStdString(file.string()));
        CRect edit;
        dialog.GetDlgItem(Q::IdAiText1)->GetWindowRect(&edit);
        CRect frame;
        dialog.GetWindowRect(&frame);
        return picture.pixelColor(edit.right - frame.left - 4, edit.CenterPoint().y - frame.top);
    };
    // 75W is part of the stored value SAE 75W-90. The fixture ties that value to no measurement,
    // so the absence of a message depends on the value existing and not on any measurement
    // matching.
    dialog.SetDlgItemText(Q::IdAiText1, L"75W");
    dialog.OnBnClickedUpdateAnzahl();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_NE(colourInside("matched.png"), QColor(255, 210, 200));
    dialog.SetDlgItemText(Q::IdAiText1, L"castor");
    dialog.OnBnClickedUpdateAnzahl();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"The data base has no entries with additional information containing \u201Ccastor\u201D.");
    EXPECT_EQ(colourInside("unmatched.png"), QColor(255, 210, 200));
    // Leaving the field clears the mark.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Q::IdAiText1, EN_KILLFOCUS), 0);
    EXPECT_NE(colourInside("cleared.png"), QColor(255, 210, 200));
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, AnAdditionalFilterWithNoKeyChosenNoLongerRestricts) {
    FakeClockDialog dialog;
    CResultDbQueryInfo info;
    // Index 1 belongs to the second combo box. It is given key 1 in advance, while the first combo
    // box starts without a stored key.
    info.m_aiKeys[1] = 1;
    dialog.SetQueryInfo(info);
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    using Q = CResultDbQueryDialog;
    auto* first = static_cast<CComboBox*>(dialog.GetDlgItem(Q::IdAiKey1));
    auto* second = static_cast<CComboBox*>(dialog.GetDlgItem(Q::IdAiKey2));
    first->SetCurSel(1);  // "Gear oil"
    // OnApply carries the selections over into the query info, which the test then reads back.
    dialog.OnApply();
    EXPECT_EQ(dialog.GetQueryInfo().m_aiKeys[0], 1);
    EXPECT_EQ(dialog.GetQueryInfo().m_aiKeys[1], 1) << "the stored key is chosen on opening";
    // A key typed that names no entry leaves the combo without a selection.
    first->SetCurSel(-1);
    second->SetCurSel(-1);
    dialog.OnApply();
    EXPECT_EQ(dialog.GetQueryInfo().m_aiKeys[0], -1);
    EXPECT_EQ(dialog.GetQueryInfo().m_aiKeys[1], -1);
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, ThePaneInAFrameCarriesTheDialogAtItsOwnSize) {
    // An MFC frame window deletes itself once its window is destroyed, so it is made with new and
    // ended by DestroyWindow without a delete.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CResultDbQueryPane pane;
    ASSERT_TRUE(pane.Create(L"Query", frame, CRect(0, 0, 420, 600), TRUE, 1235,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
    pane.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockPane(&pane);
    // Gives the docking layout 50 ms of message handling before any size is read.
    platform::ui::RunMessageLoop(50);
    CResultDbQueryDialog& dialog = pane.Dialog();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_EQ(dialog.GetParent(), &pane);
    EXPECT_FALSE(Shown(dialog, IDOK));
    EXPECT_FALSE(Shown(dialog, IDCANCEL));
    EXPECT_TRUE(Shown(dialog, CResultDbQueryDialog::IdApply)) << "modeless: the apply button stays";
    // The dialog fills the pane; narrower than its template it keeps the template's width.
    const auto fillsPane = [&] {
        CRect client, inside;
        // The height must match exactly, but the width may be larger, because a pane narrower than
        // the dialog's template does not squeeze it.
        pane.GetClientRect(&client);
        dialog.GetWindowRect(&inside);
        return inside.Height() == client.Height() && inside.Width() >= client.Width();
    };
    EXPECT_TRUE(fillsPane());
    CRect before;
    dialog.GetWindowRect(&before);
    // The width stays at 900 and the height goes from 700 to 800, so a change in the dialog's
    // height comes from the frame.
    frame->MoveWindow(0, 0, 900, 800);
    platform::ui::RunMessageLoop(50);
    EXPECT_TRUE(fillsPane());
    CRect after;
    dialog.GetWindowRect(&after);
    EXPECT_GT(after.Height(), before.Height()) << "a taller frame, a taller dialog";
    // The frame's window goes while the pane, a local object holding the dialog, still exists; the
    // messages this leaves behind are handled before the pane leaves scope.
    frame->DestroyWindow();
    platform::ui::PumpPending();
}

}  // namespace

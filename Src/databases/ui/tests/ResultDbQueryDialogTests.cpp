// The query dialog offscreen on a PostgreSQL result database of 201 measurements, with the
// timed count driven by a fake clock.

#include "databases/ui/ResultDbQueryDialog.h"

#include "production-database/ResultTables.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/ui/UiTesting.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

using platform::db::Backend;

class FakeClockDialog : public CResultDbQueryDialog {
public:
    DWORD TickCount() const override { return now; }
    DWORD now = 1000;
};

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
        ASSERT_TRUE(db.Execute(L"SET search_path TO dbo"));
        for (const std::wstring& statement : ResultTables::Statements(Backend::Postgres))
            ASSERT_TRUE(db.ExecuteBracketed(statement)) << platform::db::testing::Diagnosis();
        // 200 serials "S..." and one "Z", a minute apart back from now.
        ASSERT_TRUE(db.ExecuteBracketed(
            L"INSERT INTO [MainData] ([PkIdent], [Serial], [Type], [TestBench], [Time], [Result], [Ordinal], "
            L"[ThisLast]) SELECT i, CASE WHEN i = 201 THEN 'Z' ELSE 'S' || i END, i % 2 + 1, 1, "
            L"LOCALTIMESTAMP(0) - i * INTERVAL '1 minute', 0, 1, 1 FROM generate_series(1, 201) AS i"))
            << platform::db::testing::Diagnosis();
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [TypeId] VALUES (1, 'GBX-100'), (2, 'GBX-200')"));
        ASSERT_TRUE(db.ExecuteBracketed(L"INSERT INTO [BenchId] VALUES (1, 'Bench A')"));
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        m_info.Set((cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port())).c_str(),
                   m_database.Database().c_str(), cluster.User().c_str(), L"unused");
    }
    void TearDown() override { platform::SetMessageBoxHook(m_previousBox); }

    platform::db::testing::TestDatabase m_database{Backend::Postgres};
    CResultDbConnectionInfo m_info;
    platform::MessageBoxHook m_previousBox;
    std::vector<std::wstring> m_boxes;
};

TEST_F(QueryDialog, ChangesInQuickSuccessionGiveOneCountTheDelayAfterTheLast) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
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
    dialog.SendMessage(WM_XLISTCTRL_LINK_CLICKED, 0, 1);
    EXPECT_EQ(list.GetItemCount(), 201);
    EXPECT_EQ(list.GetColumnCount(), 5);
    dialog.now = 9000;
    dialog.CmsCallback();
    EXPECT_EQ(list.GetItemCount(), 201) << "no count without a change";
    // A changed date asks for a count as well.
    NMHDR changed{dialog.GetDlgItem(CResultDbQueryDialog::IdDate2)->m_hWnd, CResultDbQueryDialog::IdDate2,
                  DTN_DATETIMECHANGE};
    dialog.SendMessage(WM_NOTIFY, CResultDbQueryDialog::IdDate2, reinterpret_cast<LPARAM>(&changed));
    EXPECT_TRUE(dialog.RequeryPending());
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, TwoHundredMatchesAreShownAtOnceAndNoMatchSaysSo) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.InitIdNameTables(m_info));
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    dialog.SetDlgItemText(CResultDbQueryDialog::IdSerial, L"S");
    dialog.OnBnClickedUpdateAnzahl();
    CXListCtrl& list = dialog.PreviewList();
    EXPECT_EQ(dialog.GetQueryInfo().m_serialFilter, L"S");
    ASSERT_EQ(list.GetItemCount(), 200);
    EXPECT_EQ(list.GetColumnCount(), 5);
    // The default columns: time, serial, type, bench, verdict.
    EXPECT_EQ(list.GetItemText(0, 1).Left(1), L"S");
    EXPECT_EQ(list.GetItemText(0, 3), L"Bench A");
    const CString type = list.GetItemText(0, 2);
    EXPECT_TRUE(type == L"GBX-100" || type == L"GBX-200") << platform::WideToUtf8(type.GetString());
    dialog.SetDlgItemText(CResultDbQueryDialog::IdSerial, L"no such serial");
    dialog.OnBnClickedUpdateAnzahl();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), L"There are no measurements which meet the current query criteria");
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, WithoutConnectionInformationACountOnlyComplains) {
    FakeClockDialog dialog;
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    dialog.OnBnClickedUpdateAnzahl();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Connection to result data base not established!");
    EXPECT_FALSE(dialog.PreviewTable().TableReady());
    dialog.DestroyWindow();
}

TEST_F(QueryDialog, AsAPaneChildItHasNeitherOkNorCancelAndStaysOnEscape) {
    FakeClockDialog dialog;
    dialog.SetPaneChildMode(true);
    int applied = 0;
    dialog.RegisterOnApplyCallback([&] { return ++applied; });
    ASSERT_TRUE(dialog.Create(CResultDbQueryDialog::kTemplateId, nullptr));
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_EQ(applied, 1);
    dialog.DestroyWindow();
}

}  // namespace

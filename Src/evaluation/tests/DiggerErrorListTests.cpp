// The mosaic window's error list over the report fixture: its columns, the six sort orders, the
// texts of a row, the headline of the report window and the jump to a row's leaf.
#include "DiggerWindowTestSupport.h"
#include "ReportWindowTestSupport.h"

#include <gtest/gtest.h>

namespace verdantest {

class DiggerErrorListTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        verdan::RegisterDiggerWindows(&m_windows);
        m_root.ConnectCommandDispatcher(&m_dispatcher);
        m_root.Create(L"Root", nullptr);
        m_digger = new CDiggerWindowModule;
        m_digger->Create(L"Digger", &m_root);
        m_root.AddModule(m_digger);
        m_digger->SetStores(&m_values, &m_shop);
    }
    void TearDown() override {
        verdan::RegisterDiggerWindows(nullptr);
        ReportFixture::TearDown();
    }
    // The entry numbers of the rows, in row order.
    std::vector<int> Serials() const {
        std::vector<int> serials;
        for (verdan::ErrorListRow const& row : m_digger->ErrorRows())
            serials.push_back(row.serial);
        return serials;
    }

    CCommandDispatcher m_dispatcher;
    CModule m_root;
    DiggerWindowsStandIn m_windows;
    CDiggerWindowModule* m_digger = nullptr;
};

TEST_F(DiggerErrorListTest, TheSensorColumnMovesValueAndLimit) {
    m_digger->FehlerlisteSpalten();
    ASSERT_EQ(m_digger->ErrorColumns().size(), 7u);
    EXPECT_EQ(m_digger->ErrorValueColumn(), 5);
    EXPECT_EQ(m_digger->ErrorColumns()[0].caption, CString(L"Error code"));
    EXPECT_EQ(m_digger->ErrorColumns()[1].width, 200);
    EXPECT_TRUE(m_digger->ErrorColumns()[6].right);
    EXPECT_FALSE(m_digger->ErrorColumns()[4].right);
    m_digger->Options().sensorColumn = 1;
    m_digger->FehlerlisteSpalten();
    ASSERT_EQ(m_digger->ErrorColumns().size(), 8u);
    EXPECT_EQ(m_digger->ErrorValueColumn(), 6);
    EXPECT_EQ(m_digger->ErrorColumns()[5].caption, Clavis::SensorName());
}

TEST_F(DiggerErrorListTest, SixSortOrdersAreStable) {
    FillShop();
    // Without record, so the codes sort by number: 3 before 12.
    m_shop.AddErrorEntry(QClavis(1, 1002, 2, 2, 160, 8), 3, 1, 0, 0, 0);
    struct Case {
        int key;
        std::vector<int> serials;
    };
    Case const cases[] = {
        {0, {8, 9, 10, 11, 0, 1, 3, 2, 12, 4, 5, 7, 6}},  // Coast, Idle, Run up
        {1, {0, 1, 3, 4, 5, 8, 9, 6, 11, 2, 12, 7, 10}},  // Level, Order, Spectrum
        {2, {4, 0, 9, 5, 11, 8, 1, 7, 10, 2, 3, 12, 6}},  // the shop's priority order
        {3, {0, 1, 2, 4, 7, 8, 9, 10, 3, 12, 5, 6, 11}},  // Rotor A, Rotor B
        {4, {3, 12, 0, 4, 5, 9, 11, 1, 8, 2, 7, 10, 6}},  // codes 0, 3, 12, 13, 21, 99
        {5, {3, 12, 5, 6, 11, 0, 1, 2, 4, 7, 8, 9, 10}},  // Accel, Mic
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        m_digger->SetSortKey(c.key);
        m_digger->FehlerlisteFuellen();
        EXPECT_EQ(Serials(), c.serials);
    }
}

TEST_F(DiggerErrorListTest, RowTextsMarkACodeWithoutRecord) {
    FillShop();
    m_digger->Options().sensorColumn = 1;
    m_digger->FehlerlisteSpalten();
    m_digger->SetSortKey(4);
    m_digger->FehlerlisteFuellen();
    auto const& rows = m_digger->ErrorRows();
    ASSERT_EQ(rows.size(), 12u);
    std::vector<CString> const first = {L"0",     L"Defect zero", L"Idle", L"Level RMS", L"Rotor B Shaft <in> & out",
                                        L"Accel", L" 0.00",       L" 0.00"};
    EXPECT_EQ(rows.front().cells, first);
    std::vector<CString> const last = {
        L"(99)", L"defect code undefined!", L"Run up", L"Order O2", L"Rotor B Shaft <in> & out", L"Accel", L"-3.25",
        L"-6.00"};
    EXPECT_EQ(rows.back().cells, last);
    EXPECT_EQ(rows[1].cells[0], CString(L"1012"));
}

TEST_F(DiggerErrorListTest, TheInfoFieldShowsTheHeadlineInTheVerdictsColour) {
    m_digger->FehlerlisteFuellen();
    EXPECT_EQ(m_digger->ErrorInfoText(), CString(L"---"));
    EXPECT_TRUE(m_digger->ErrorRows().empty());
    auto* report = new CReportWindowModule;
    report->Create(L"Report", &m_root);
    m_root.AddModule(report);
    report->SetResultShop(&m_shop);
    report->OnRefreshReport(0, nullptr, nullptr, nullptr);
    m_digger->FehlerlisteFuellen();
    // No errors: the headline all the same, grey for a test object not yet measured.
    EXPECT_NE(m_digger->ErrorInfoText().Find(L">> no evaluation"), -1);
    EXPECT_EQ(m_digger->ErrorInfoText(), report->HeaderText());
    EXPECT_EQ(m_digger->ErrorInfoColour(), QuarnDefs::color_grey);
    FillShop();
    report->OnRefreshReport(0, nullptr, nullptr, nullptr);
    m_digger->FehlerlisteFuellen();
    EXPECT_NE(m_digger->ErrorInfoText().Find(L">> Test n.O.K."), -1);
    EXPECT_EQ(m_digger->ErrorInfoColour(), QuarnDefs::color_red);
}

TEST_F(DiggerErrorListTest, ADoubleClickSelectsTheLeafOfTheRow) {
    FillShop();
    ASSERT_TRUE(m_digger->FensterOeffnen());
    EXPECT_GT(m_windows.errorListShown, 0);
    m_digger->SetSortKey(4);
    m_digger->FehlerlisteFuellen();
    // Row 1: (1, 1001, 1, 1, 150, 7).
    m_digger->FrameEreignis(1, 1, nullptr, nullptr);
    int const leaf = m_digger->BaumItemSuchen(verdan::digger_level::kSeparator, QClavis(1, 1001, 1, 1, 150, 7));
    ASSERT_GE(leaf, 0);
    EXPECT_EQ(m_digger->SelectedItem(), leaf);
    // A row whose entry is gone does nothing.
    m_shop.DeleteErrorEntry(QClavis(3, 1001, 1, 1, 150, 7));
    int const row = 7;
    ASSERT_EQ(m_digger->ErrorRows()[row].serial, 8);
    m_digger->FrameEreignis(1, row, nullptr, nullptr);
    EXPECT_EQ(m_digger->SelectedItem(), leaf);
    // A quantity the tree's selection filters out removes the selection.
    m_digger->Selections()[0] = {2, 3};
    m_digger->Auffrischen(true);
    m_digger->FrameEreignis(0, static_cast<unsigned long>(leaf), nullptr, nullptr);
    m_digger->FrameEreignis(1, 1, nullptr, nullptr);
    EXPECT_EQ(m_digger->SelectedItem(), -1);
}

}  // namespace verdantest

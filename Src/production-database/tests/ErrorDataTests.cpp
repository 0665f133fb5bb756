/*
 * Checks how report entries and single errors become rows of ErrorData, with their priorities in
 * ErrorPriorityInfo, on both backends. An external Python tool writes a chunk file, Reports reads
 * it into two report stores, and the tests hand these to CErrorDataTable::AddErrors. Test stand
 * errors may already hold the low numbers of an ident, so much of the checking concerns which rows
 * are moved, overwritten or removed when a report arrives.
 */
#include "HolletTestSupport.h"

#include "production-database/ErrorDataTable.h"

#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"

#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <memory>

using namespace holletest;

namespace {

// The first test of the independent tool's chunk archive: a main chunk with a report store of
// two entries and a defect report of three (the second with code 0).
struct Reports {
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    // Raw pointers to chunks that are added to main; Reports itself does not delete them, and the
    // tests use them only while main lives.
    CReportStore* report = new CReportStore;
    CGtrReportStore* defects = new CGtrReportStore;

    explicit Reports(const std::filesystem::path& folder) {
        main->Create(L"MainChunkStore", nullptr);
        // Only the first pair spells out its type, from which the type of the list follows; the
        // common base CStoreModule lets one loop prepare both stores. Both must be in place before
        // ReadChunk below, which fills them.
        for (auto [chunk, name] :
             {std::pair<CStoreModule*, const wchar_t*>{report, L"ReportStore"}, {defects, L"BerichtsStore"}}) {
            chunk->SetTopModule(main.get());
            chunk->SetParent(main.get());
            chunk->Create(name, main.get());
            main->AddModule(chunk);
        }
        platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) +
                                         " chunkfixtures " + platform::testing::ShellQuoted(folder.string()));
        CFile file(CString((folder / "chunks-current.mzq").c_str()), CFile::modeRead);
        // An ASSERT macro returns from its function and does not compile in a constructor, so a
        // failed read is only noted here; tests that need the entries assert their counts
        // themselves.
        EXPECT_EQ(main->ReadChunk(file), 1);
    }
};

class ErrorData : public HolletTest {
protected:
    // Ident, number, code, mode, channel, location and unit texts, value, and priority.
    std::vector<std::wstring> Stored() {
        return Rows(
            L"SELECT e.\"FkIdent\", e.\"Nr\", e.\"FkInternCode\", m.\"Text\", c.\"Text\", l.\"Text\", u.\"Text\", "
            L"CAST(e.\"FehlerWert\" * 1000 AS INTEGER), COALESCE(p.\"Priority\", -1) FROM \"ErrorData\" e "
            L"JOIN \"ModeId\" m ON m.\"ID\" = e.\"FkMode\" JOIN \"InstanceId\" c ON c.\"ID\" = e.\"FkChannel\" "
            L"JOIN \"LocationId\" l ON l.\"ID\" = e.\"FkLocation\" JOIN \"UnitId\" u ON u.\"ID\" = e.\"FkUnit\" "
            L"LEFT JOIN \"ErrorPriorityInfo\" p ON p.\"FkIdent\" = e.\"FkIdent\" AND p.\"Nr\" = e.\"Nr\" "
            L"ORDER BY 1, 2");
    }
    platform::testing::TempFolder m_folder{"hollet-errors"};
};

// The tool's defect report entries with codes 17 and 23.
const std::vector<std::wstring> kDefects{L"5|0|17|Drive|Mic|Gear|Pa|5500", L"5|1|23|Coast|Mic|Gear|dB|250"};

TEST_P(ErrorData, TestStandErrorsMoveBehindTheReportWithTheirPriorities) {
    Reports reports(m_folder.Path());
    ASSERT_EQ(reports.defects->FehlerAnzahl(), 3u);
    CErrorDataTable table(m_settings);
    table.AddSimpleError(5, 0, L"Leak", 900, CErrorDataTable::TEST_STAND);
    table.AddSimpleError(5, 1, L"Torque", 901, CErrorDataTable::TEST_STAND);
    table.SetPriority(5, 0, 100000);
    table.SetPriority(5, 1, 7);
    // The shift goes by the report's three entries, not by the two rows it writes: 0 and 1 become
    // 3 and 4, and number 2 stays free. The entry with code 0 gets no row and uses up no number,
    // so code 23 is stored as number 1.
    table.AddErrors(5, reports.defects);
    auto rows = Stored();
    ASSERT_EQ(rows.size(), 4u);
    // The -1 shows that the priorities left numbers 0 and 1 together with their rows.
    EXPECT_EQ(rows[0], kDefects[0] + L"|-1");
    EXPECT_EQ(rows[1], kDefects[1] + L"|-1");
    EXPECT_EQ(rows[2], L"5|3|900|||TestStand||0|100000");
    EXPECT_EQ(rows[3], L"5|4|901|||TestStand||0|7");
    // A second import updates the same rows.
    table.AddErrors(5, reports.defects);
    EXPECT_EQ(Stored(), rows);
    // The codes are in the catalogue.
    EXPECT_EQ(Rows(L"SELECT \"PkInternCode\" FROM \"ErrorCodes\" ORDER BY 1"),
              (std::vector<std::wstring>{L"17", L"23", L"900", L"901"}));
}

TEST_P(ErrorData, AShorterReportRemovesTheOldHigherRows) {
    Reports reports(m_folder.Path());
    CErrorDataTable table(m_settings);
    for (long nr = 0; nr < 4; ++nr) {
        // These rows do not have the TEST_STAND location, so they are not moved: the report
        // overwrites 0 and 1 and removes 2 and 3.
        table.AddSimpleError(5, nr, L"Old", 800 + nr, L"");
        table.SetPriority(5, nr, 1);
    }
    table.AddErrors(5, reports.defects);
    // An overwritten row keeps the priority it had, here 1.
    EXPECT_EQ(Stored(), (std::vector<std::wstring>{kDefects[0] + L"|1", kDefects[1] + L"|1"}));
    // The priorities of the removed numbers 2 and 3 must go too, which the join in Stored() would
    // not show.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ErrorPriorityInfo\""), (std::vector<std::wstring>{L"2"}));
}

TEST_P(ErrorData, TheShiftLeavesNumbersAtOrAboveTheCount) {
    struct Case {
        long first;
        long count;
        std::vector<std::wstring> numbers;
    };
    // Two rows start at first and first + 1. With count 3, rows 1 and 2 end as 3 and 4. Rows 2 and
    // 3 end there as well, although 3 is taken at the start, so the move must not let two rows
    // meet on one number.
    for (const Case& c :
         {Case{4, 3, {L"4", L"5"}}, Case{3, 3, {L"3", L"4"}}, Case{1, 3, {L"3", L"4"}}, Case{2, 3, {L"3", L"4"}}}) {
        // All cases use ident 6, so rows of the case before would mix with the new ones.
        Rows(L"DELETE FROM \"ErrorData\"");
        CErrorDataTable table(m_settings);
        table.AddSimpleError(6, c.first, L"A", 1, CErrorDataTable::TEST_STAND);
        table.AddSimpleError(6, c.first + 1, L"B", 2, CErrorDataTable::TEST_STAND);
        table.ShiftTestStandErrors(6, c.count);
        EXPECT_EQ(Rows(L"SELECT \"Nr\" FROM \"ErrorData\" ORDER BY 1"), c.numbers) << c.first;
    }
}

TEST_P(ErrorData, NumbersAndPrioritiesOfSingleErrors) {
    CErrorDataTable table(m_settings);
    // With no rows the highest number is -1, so the next number, one above it, starts at 0.
    EXPECT_EQ(table.MaxNr(8), -1);
    table.AddErrorWithNextNr(8, L"First", 1);
    table.AddErrorWithNextNr(8, L"Second", 2);
    EXPECT_EQ(table.MaxNr(8), 1);
    EXPECT_TRUE(table.RowExists(8, 1));
    EXPECT_FALSE(table.RowExists(8, 2));
    table.SetPriority(8, 1, 3);
    // A second priority for the same error replaces the first; the row count below shows that none
    // was added.
    table.SetPriority(8, 1, 4);
    long priority = 0;
    EXPECT_TRUE(table.Priorities().GetPriority(8, 1, priority));
    EXPECT_EQ(priority, 4);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ErrorPriorityInfo\""), (std::vector<std::wstring>{L"1"}));
    EXPECT_FALSE(table.Priorities().GetPriority(8, 0, priority));
    // No row of this ident is at the test stand yet, so both stay.
    table.DeleteTestStandErrors(8);
    EXPECT_EQ(table.MaxNr(8), 1);
    table.AddSimpleError(8, 2, L"Leak", 3, CErrorDataTable::TEST_STAND);
    table.SetPriority(8, 2, 9);
    table.DeleteTestStandErrors(8);
    EXPECT_EQ(table.MaxNr(8), 1);
    // Deleting the row takes its priority along; otherwise a later error numbered 2 would inherit
    // the 9.
    EXPECT_FALSE(table.Priorities().GetPriority(8, 2, priority));
}

TEST_P(ErrorData, TheReportStoresEntriesAreStoredAndAnEmptyReportWritesNothing) {
    Reports reports(m_folder.Path());
    CErrorDataTable table(m_settings);
    CReportStore empty;
    table.AddErrors(5, &empty);
    EXPECT_TRUE(Stored().empty());
    ASSERT_EQ(reports.report->Anzahl(), 2u);
    table.AddErrors(5, reports.report);
    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 2u);
    // The first seven characters cover ident, number and code, for example "5|0|17|"; the other
    // columns are not compared for this store.
    EXPECT_EQ(rows[0].substr(0, 7), L"5|0|17|");
    EXPECT_EQ(rows[1].substr(0, 7), L"5|1|23|");
}

TEST_P(ErrorData, TheRejectSortRunsWhenTheDatabaseHasIt) {
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "the procedure is a PostgreSQL function";
    Rows(L"CREATE TABLE sorted (ident INTEGER)");
    // The function records its argument in a table, which makes the call visible to the test.
    Rows(L"CREATE FUNCTION spXmlRejectSort(ident INTEGER) RETURNS void AS $$ INSERT INTO sorted VALUES (ident) $$ "
         L"LANGUAGE sql");
    Reports reports(m_folder.Path());
    CErrorDataTable table(m_settings);
    table.AddErrors(5, reports.defects);
    // The function exists by now, yet it is not called while m_rejectSortAvailable is unset; the
    // flag decides, not a look at the database on each import.
    EXPECT_TRUE(Rows(L"SELECT ident FROM sorted").empty());
    table.m_rejectSortAvailable = true;
    table.AddErrors(5, reports.defects);
    // A single row shows one call per import, not one per entry.
    EXPECT_EQ(Rows(L"SELECT ident FROM sorted"), (std::vector<std::wstring>{L"5"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorData, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace

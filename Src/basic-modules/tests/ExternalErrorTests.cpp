// The default key of external errors: proposed from the parameter tables of the current type,
// read from and written to the ExternalError table, checked with the server's own client.
#include "StemwoodTestSupport.h"

#include "basic-modules/ExternalErrorTable.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"

#include <cstdlib>

using namespace stemwoodtest;
using stemwood::CExternalErrorTable;

namespace {

// The pairs are applied in order, each to the first match in the text as the earlier pairs left
// it. A pattern that is not found fails the test by name, and the remaining pairs still run.
// Without that check a changed fixture would let a case run on the unedited lake and blame the
// proposal.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

TEST(DefaultKeyProposal, FromTheTablesOfTheType) {
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    ASSERT_NE(testdata, nullptr);
    const std::string complete =
        Bytes(CString(platform::Utf8ToWide(std::string(testdata) + "/../../Dunmere/testdata/complete.lake").c_str()));
    // The cases are edits of this one text, so an empty one ends the test before the loop.
    ASSERT_FALSE(complete.empty());
    struct Case {
        const char* name;
        // Edits to the complete lake, with just enough context to hit one row. In
        // TheFirstFunctionMode rows 3 and 6 both get the bit 256 (1024 + 256 = 1280), and 3 is
        // expected where the unedited lake gives 6.
        std::vector<std::pair<std::string, std::string>> changes;
        // The parts stand in the order of the table's key columns: mode, instrument, channel,
        // location, instrument parameter, signal. The last part is -1 when no signal fits.
        CClavis expected;
    } const cases[] = {
        {"NoFunctionModeGivesTheLastMode", {}, CClavis(6, 9000, 7, 1, 9000, 20)},
        {"TheFirstFunctionMode",
         {{"\t3 1 1 -1 1", "\t3 1 256 -1 1"}, {"\t6 2 1024 -1 0", "\t6 2 1280 -1 0"}},
         CClavis(3, 9000, 7, 1, 9000, 20)},
        {"ALocationByItsThirdValue",
         {{"\t1 5 0 0", "\t1 1 0 0"}, {"\t5 0 0 1", "\t5 0 0 4"}},
         CClavis(6, 9000, 7, 5, 9000, 20)},
        {"TheLastLocationWhenNoneIsMarked", {{"\t1 5 0 0", "\t1 1 0 0"}}, CClavis(6, 9000, 7, 6, 9000, 20)},
        {"TheFirstChannelWithoutResampling", {{"\t1 1 -1", "\t1 0 -1"}}, CClavis(6, 9000, 1, 1, 9000, 20)},
        {"TheLastChannelWhenAllResample",
         {{"\t2 6 3\r\n", "\t2 6 3\r\n\t7 2 -1\r\n"}},
         CClavis(6, 9000, 7, 1, 9000, 20)},
        {"ATimeSignalWhenNoUnitIsBelowFive",
         {{"\t20 2 rpm 1 0 0", "\t20 2 rpm 1 7 0"},
          {"\t12 4 s 0 3 0", "\t12 4 s 0 9 0"},
          {"\t7 4 ---- 1 -1 0", "\t7 4 ---- 1 8 0"}},
         CClavis(6, 9000, 7, 1, 9000, 12)},
        {"NoSensorAtAll",
         {{"\t20 2 rpm 1 0 0", "\t20 2 rpm 1 7 0"},
          {"\t12 4 s 0 3 0", "\t12 1 s 0 9 0"},
          {"\t7 4 ---- 1 -1 0", "\t7 1 ---- 1 8 0"}},
         CClavis(6, 9000, 7, 1, 9000, -1)},
    };
    platform::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder.File("type.lake");
        WriteText(path, Replaced(complete, c.changes));
        // The lake is one shared object, so it is read again for each case before a new instance
        // takes its tables from it.
        ASSERT_TRUE(CParameterLake::Lake().read(path));
        CQtParamInstance instance;
        ASSERT_TRUE(instance.ReadTablesFromCandidateLake());
        const CClavis key = CExternalErrorTable::ProposeDefaultKey(instance);
        // Comparing part by part makes a failure name the index that differs.
        for (unsigned part = 0; part < 6; ++part)
            EXPECT_EQ(key[part], c.expected[part]) << part;
    }
    // The shared lake would otherwise carry the last case's tables into the next test.
    CParameterLake::Lake().clear();
}

class ExternalError : public LookupTest {
public:
    void SetUp() override {
        LookupTest::SetUp();
        m_table.SetDatabasePath(CString(m_database.Database().c_str()));
    }
    // The rows are fetched with the server's client and not through m_table, so a matching mistake
    // in its reading and writing cannot hide. Ordering by Id puts the default row, Id 0, first.
    std::vector<std::wstring> Rows() {
        return platform::db::testing::ClientRows(
            m_database,
            L"SELECT \"Id\", \"ErrorCode\", \"ModeId\", \"InstrumentId\", \"AnaChannelId\", \"LocationId\", "
            L"\"InstrParamId\", \"ApplicationSignalId\" FROM \"ExternalError\" ORDER BY \"Id\"");
    }
    CExternalErrorTable m_table;
};

// The fixture holds a default row with Id 0 and another with Id 5. Writing the key must change the
// six key columns of the first, keep its ErrorCode 0 and leave row 5 as it was.
TEST_P(ExternalError, ReadsTheDefaultRowAndUpdatesIt) {
    ASSERT_TRUE(m_table.ReadTable(true));
    EXPECT_TRUE(m_table.DefaultExists());
    EXPECT_EQ(m_table.DefaultKey(), CClavis(1, 9000, 1, 2, 9000, 1));
    EXPECT_EQ(StylesOf(L"Content of \u201CExternalError\u201D table:\n\n").size(), 1u);
    EXPECT_EQ(StylesOf(L"5: 17 (").size(), 1u);
    EXPECT_EQ(StylesOf(L"End of \u201CExternalError\u201D table.\n\n").size(), 1u);
    m_table.SetDefaultKey(CClavis(3, 9000, 7, 5, 9000, 12));
    ASSERT_TRUE(m_table.WriteDefaultKey());
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"0|0|3|9000|7|5|9000|12", L"5|17|2|9000|2|1|9000|2"}));
}

// A table without the default row still reads successfully; only DefaultExists tells the
// difference. The write then has to insert, and DefaultExists must turn true so that a later write
// updates.
TEST_P(ExternalError, InsertsAMissingDefaultRow) {
    Run(L"DELETE FROM [ExternalError] WHERE [Id] = 0");
    ASSERT_TRUE(m_table.ReadTable(false));
    EXPECT_FALSE(m_table.DefaultExists());
    m_table.SetDefaultKey(CClavis(2, 9000, 1, 1, 9000, -1));
    ASSERT_TRUE(m_table.WriteDefaultKey());
    EXPECT_TRUE(m_table.DefaultExists());
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"0|0|2|9000|1|1|9000|-1", L"5|17|2|9000|2|1|9000|2"}));
}

// DefaultExists decides between update and insert. If a refused update cleared it, the next write
// would try to insert a second row with Id 0.
TEST_P(ExternalError, AFailedUpdateIsTriedAgainAsAnUpdate) {
    ASSERT_TRUE(m_table.ReadTable(false));
    // SQLite cannot add a CHECK constraint to an existing table, so a trigger refuses the update
    // there. The constraint admits modes below 100 and so refuses the 200 set below.
    const std::wstring refuse = Kind() == Backend::Sqlite
                                    ? L"CREATE TRIGGER [Refuse] BEFORE UPDATE ON [ExternalError] BEGIN SELECT "
                                      L"RAISE(ABORT, 'refused'); END"
                                    : L"ALTER TABLE [ExternalError] ADD CONSTRAINT [Refuse] CHECK ([ModeId] < 100)";
    Run(refuse);
    m_table.SetDefaultKey(CClavis(200, 9000, 1, 1, 9000, 1));
    EXPECT_FALSE(m_table.WriteDefaultKey());
    EXPECT_TRUE(m_table.DefaultExists()) << "the row is still there";
    Run(Kind() == Backend::Sqlite ? L"DROP TRIGGER [Refuse]" : L"ALTER TABLE [ExternalError] DROP CONSTRAINT [Refuse]");
    // The key is not set again: the second write has to send the 200 that m_table still holds.
    ASSERT_TRUE(m_table.WriteDefaultKey());
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"0|0|200|9000|1|1|9000|1", L"5|17|2|9000|2|1|9000|2"}))
        << "one default row, updated";
}

TEST_P(ExternalError, AMissingFileOrTableIsReported) {
    Run(L"DROP TABLE [ExternalError]");
    EXPECT_FALSE(m_table.ReadTable(false));
    EXPECT_EQ(StylesOf(L"Error when opening \u201CExternalError\u201D table from ").size(), 1u);
    m_table.SetDatabasePath(m_folder.WidePath() + L"/missing.db");
    EXPECT_FALSE(m_table.ReadTable(false));
    EXPECT_FALSE(m_table.WriteDefaultKey());
    // Two reports, one from the failed read and one from the failed write.
    EXPECT_EQ(StylesOf(L"Error when opening parameter data base file ").size(), 2u);
}

TEST_P(ExternalError, AFailedFirstRowIsAReadingError) {
    // A first row too large to be read: the table opens, its first row cannot be fetched.
    Run(L"ALTER TABLE [ExternalError] ADD COLUMN [Note] TEXT");
    // SQLite's printf repeats the character as often as the precision says, which gives 17,000,000
    // characters in the row with Id 0 and leaves row 5 small.
    Run(L"UPDATE [ExternalError] SET [Note] = printf('%.*c', 17000000, 'x') WHERE [Id] = 0");
    EXPECT_FALSE(m_table.ReadTable(true));
    EXPECT_FALSE(m_table.DefaultExists());
    // One report with the warning style, and none of the opening error: the table did open, so the
    // two failures must stay distinguishable.
    EXPECT_EQ(StylesOf(L"Error when reading \u201CExternalError\u201D table from "),
              std::vector<PrWin::Style>{PrWin::StyleWarning});
    EXPECT_TRUE(StylesOf(L"Error when opening \u201CExternalError\u201D table from ").empty());
    EXPECT_TRUE(StylesOf(L"Content of \u201CExternalError\u201D table:\n\n").empty());
}

// These tests use no case table, so the case number is the fixed value 0.
INSTANTIATE_TEST_SUITE_P(Sqlite, ExternalError,
                         ::testing::Combine(::testing::Values(Backend::Sqlite), ::testing::Values(0)), LookupParamName);

}  // namespace

/*
 * These tests run the readers and writers of the limit, id/name, test setup and application signal
 * tables against real databases. Each test first loads a named data set: "current" has all
 * columns, "older" lacks the limit type column, and "broken" has columns that do not fit. The
 * readers fill their own maps through the shared connection. The tests then check the looked-up
 * values, the rows read back by SQL, and the messages collected in m_reports. The suite runs once
 * for SQLite and once for PostgreSQL, so expectations hold for both unless a test asks GetParam().
 */
#include "FenmarkTestSupport.h"

#include "databases/VyrDbAppSignalTable.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrDbTestSetupService.h"

#include "platform/core/UiLanguage.h"

using namespace fenmarktest;

namespace {

class TableReaders : public FenmarkTest {};

// All eight parts are plain integers, so swapped arguments still compile; the order to keep is
// type, bench, mode, instrument, channel, location, parameter, signal.
QIdx8 Key(int type, int bench, int mode, int instrument, int channel, int location, int parameter, int signal) {
    return QIdx8(type, bench, mode, instrument, channel, location, parameter, signal);
}

}  // namespace

TEST_P(TableReaders, CurveLimitsAreReadWithTheirLimitType) {
    // A fatal assertion inside Load only leaves Load itself. The wrapper ends the test too, so
    // nothing below runs on a database that was not loaded.
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbLimCValueTable limits;
    ASSERT_TRUE(limits.ReadData(&m_connection));
    EXPECT_EQ(limits.LimitTypeColumn(), 13);
    QVLimCValue value;
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 2001, 2, 2, 78, 2), value));
    EXPECT_EQ(value.LimitType, 1);
    EXPECT_EQ(value.FixLimitIdx, 10);
    EXPECT_EQ(value.MinBoundIdx, 11);
    // The search starts at position and moves it to the row it finds. Polygon 10 must lead to the
    // row of instrument 2001, where 10 is the FixLimitIdx read above.
    auto position = limits.GetTableMapBegin();
    EXPECT_TRUE(limits.FindNextPolygonReference(10, position, 2));
    EXPECT_EQ(position->first, Key(3, 2, 1, 2001, 2, 2, 78, 2));
    position = limits.GetTableMapBegin();
    EXPECT_FALSE(limits.FindNextPolygonReference(12, position, 2));
    // Both counters start at 9, so the sum of 0 shows that UsageCount overwrites them even for an
    // empty set instead of leaving or adding to them.
    unsigned other = 9, one = 9;
    EXPECT_EQ(limits.UsageCount(CQIdx8Set(), other, one), 0u);
    EXPECT_EQ(other + one, 0u);
    EXPECT_EQ(limits.UsageCount(limits.GetIdCollection(), other, one), 2u);
    EXPECT_EQ(one, 1u);
    std::list<QIdx8> keys;
    EXPECT_EQ(limits.CollectKeys(limits.GetIdCollection(), keys, 0), 1u);
}

TEST_P(TableReaders, CurveLimitsAreWrittenByTheirKeysWithTheEvaluationSwitch) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbLimCValueTable limits;
    ASSERT_TRUE(limits.ReadData(&m_connection));
    QVLimCValue value;
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value));
    // Only EvalOn and MaxBoundIdx change. MinBoundIdx must come back from the database as it was
    // read, which is the 10 in the expected row.
    value.EvalOn = 0;
    value.MaxBoundIdx = 21;
    limits.SetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value);
    QVLimCValue added;
    added.EvalOn = 1;
    added.MinBoundIdx = 30;
    added.MaxBoundIdx = 31;
    added.LimitType = 2;
    added.FixLimitIdx = 32;
    limits.SetValues(Key(4, 2, 1, 1003, 1, 1, 77, 1), added);
    // Setting the same key a second time must not write a second row; the query below expects
    // exactly one row for type 4.
    limits.SetValues(Key(4, 2, 1, 1003, 1, 1, 77, 1), added);
    EXPECT_TRUE(limits.WriteData(&m_connection));
    // A successful write clears the marks of changed keys; a failed one keeps them, as the test on
    // the older tables shows.
    EXPECT_TRUE(limits.ChangeMarks().empty());
    // The rows are read by SQL and not through the table object, so its own map cannot hide a
    // failed write. In "3|0|10|21|0|-1" the trailing 0 and -1 are a limit type of 0 and no fixed
    // limit.
    EXPECT_EQ(Rows(L"SELECT \"TypeId\", \"EvalOn\", \"MinBoundIdx\", \"MaxBoundIdx\", \"LimitType\", \"FixLimitIdx\" "
                   L"FROM \"LimCValue\" "
                   L"WHERE \"InstrParamId\" = 77 ORDER BY \"TypeId\""),
              (std::vector<std::wstring>{L"3|0|10|21|0|-1", L"4|1|30|31|2|32"}));
}

TEST_P(TableReaders, WithoutALimitTypeColumnFixedLimitsFailAndKeepTheirMarks) {
    ASSERT_NO_FATAL_FAILURE(Load("older"));
    CVyrDbLimCValueTable limits;
    ASSERT_TRUE(limits.ReadData(&m_connection));
    // Column numbers count from 1, so 0 means that the column is not there. The values then take
    // the defaults checked below, type 0 and fixed limit -1.
    EXPECT_EQ(limits.LimitTypeColumn(), 0);
    QVLimCValue value;
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value));
    EXPECT_EQ(value.LimitType, 0);
    EXPECT_EQ(value.FixLimitIdx, -1);
    value.MinBoundIdx = 40;
    limits.SetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value);
    EXPECT_TRUE(limits.WriteData(&m_connection));
    EXPECT_EQ(One(L"SELECT \"MinBoundIdx\" FROM \"LimCValue\" WHERE \"TypeId\" = 3 AND \"InstrParamId\" = 77"), L"40");
    // A limit type other than 0 has no column to go to. The write fails with a message and the one
    // mark stays, whereas the change of MinBoundIdx above was written without trouble.
    value.LimitType = 1;
    limits.SetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value);
    EXPECT_FALSE(limits.WriteData(&m_connection));
    EXPECT_EQ(limits.ChangeMarks().size(), 1u);
    EXPECT_FALSE(m_reports.Containing(L"cannot insert fixed limits").empty());
}

TEST_P(TableReaders, ALimitTypeColumnWithoutAFollowerCountsAsMissing) {
    ASSERT_NO_FATAL_FAILURE(Load("older"));
    // The new column becomes the last one, so no column for the fixed limit follows it. The reader
    // then treats the limit type as missing too and keeps FixLimitIdx at -1.
    Run(L"ALTER TABLE [LimCValue] ADD [LimitType] INTEGER");
    ASSERT_NO_FATAL_FAILURE(Open());
    CVyrDbLimCValueTable limits;
    ASSERT_TRUE(limits.ReadData(&m_connection));
    EXPECT_EQ(limits.LimitTypeColumn(), 0);
    QVLimCValue value;
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value));
    EXPECT_EQ(value.FixLimitIdx, -1);
}

TEST_P(TableReaders, ACurveLimitTableOfTenColumnsIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Load("broken"));
    CVyrDbLimCValueTable limits;
    EXPECT_FALSE(limits.ReadData(&m_connection));
    EXPECT_TRUE(limits.GetTableMap().empty());
}

TEST_P(TableReaders, SingleValueLimitsReadNullAsZero) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbLimSValueTable limits;
    ASSERT_TRUE(limits.ReadData(&m_connection));
    QVLimSValue value;
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 1003, 2, 1, 77, 2), value));
    // This row's lower bound is NULL and its upper bound is 4. The values 0, 4 and 0.5 are exact
    // in a float, so plain equality is enough.
    EXPECT_EQ(value.MinBound, 0.0f);
    EXPECT_EQ(value.MaxBound, 4.0f);
    ASSERT_TRUE(limits.GetValues(Key(3, 2, 1, 1003, 1, 1, 77, 1), value));
    EXPECT_EQ(value.MinBound, 0.5f);
}

TEST_P(TableReaders, IdNameTablesAnswerBothWaysAndAddEntries) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    ASSERT_TRUE(m_connection.StartSession());
    CVyrDbIdNameTable types;
    // ReadData returns 0 on success. The column numbers for id and name count from 1, and the 0 at
    // the end stands for no extra column.
    ASSERT_EQ(types.ReadData(&m_connection, L"Type", 1, 2, 0), 0);
    // Id 4 is known and gets a name made of its number. The unknown id 99 gives an empty text, or
    // a dash from GetNameDash.
    EXPECT_EQ(types.GetName(4), L"(Id 4)");
    EXPECT_EQ(types.GetNameDash(99), L"-");
    EXPECT_EQ(types.GetName(99), L"");
    EXPECT_EQ(types.GetId(L"type 3"), -1);
    struct Case {
        std::vector<int> ids;
        int wanted;
        int expected;
    };
    // A wanted id of -1 asks for a free one. The results fit a search that starts at the number of
    // entries: {1, 2, 3, 4} has four, 4 is taken, so 5; {0, 1, 2, 5} also has four and 4 is free,
    // so the gap at 3 stays unused. A wanted 5 that is taken falls back to the same 4, while a
    // free 9 is kept.
    for (const Case& c :
         {Case{{1, 2, 3, 4}, -1, 5}, Case{{0, 1, 2, 5}, -1, 4}, Case{{0, 1, 2, 5}, 5, 4}, Case{{0, 1, 2, 5}, 9, 9}}) {
        CVyrDbIdNameTable table;
        for (int id : c.ids)
            table.AddEntry(CString(L"n") + std::to_wstring(id).c_str(), id);
        EXPECT_EQ(table.AddEntry(CString(L"new"), c.wanted), c.expected);
        // Adding a name that is already there returns its existing id, here 1 in each case, and
        // not a new one.
        EXPECT_EQ(table.AddEntry(CString(L"n1"), -1), 1);
    }
    CVyrDbIdNameTable skipping;
    // The id to skip is set before the read, so that entry never gets into the map.
    skipping.IgnoreSpecialId(3, true);
    ASSERT_EQ(skipping.ReadData(&m_connection, L"Type", 1, 2, 0), 0);
    EXPECT_FALSE(skipping.Contains(3));
    m_connection.EndSession();
}

TEST_P(TableReaders, TheIdNameServiceFormatsKeys) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbIdNameService service;
    ASSERT_EQ(service.ReadData(&m_connection), 0);
    CString text;
    // Both pairs share Front, yet it stands before the brackets in the first text and inside them
    // in the second. Callers cannot count on a fixed order of the two parts.
    EXPECT_TRUE(service.BuildLocaChanName({1, 1}, text));
    EXPECT_EQ(text, L"Front (Mic)");
    EXPECT_TRUE(service.BuildLocaChanName({1, 2}, text));
    EXPECT_EQ(text, L"Acc (Front)");
    EXPECT_TRUE(service.BuildInstrParName({2001, 78}, text));
    EXPECT_EQ(text, L"Order First");
    EXPECT_TRUE(service.BuildInstrParName({1003, 77}, text));
    EXPECT_EQ(text, L"RMS");
    // The 9 has no name and becomes a dash, 1003 with 77 gives RMS, the pair 1, 1 gives Front
    // (Mic), and the last 1 gives Sound.
    const int clavis[6] = {9, 1003, 1, 1, 77, 1};
    service.FormatClavisText(clavis, text);
    EXPECT_EQ(text, L"- / RMS / Front (Mic) / Sound");
    EXPECT_EQ(CVyrDbIdNameService::GetNameMatch(CString(L"AnaChanId")), 2);
    EXPECT_EQ(CVyrDbIdNameService::GetNameMatch(CString(L"channelid")), -1);
    EXPECT_TRUE(service.SensorIsResamp(1));
    EXPECT_EQ(service.IdNameTable(8).GetName(5), L"O'Neil gear");
}

// A table whose columns do not fit is empty, named with its column in one message, and its
// read fails: the service stops there.
TEST_P(TableReaders, AWrongColumnTypeIsNamedAndTheServiceStops) {
    ASSERT_NO_FATAL_FAILURE(Load("broken"));
    CVyrDbIdNameService service;
    EXPECT_EQ(service.ReadData(&m_connection), 3);
    EXPECT_EQ(service.IdNameTable(0).GetCount(), 0u);
    EXPECT_EQ(service.IdNameTable(CVyrDbIdNameService::kTables - 1).GetCount(), 0u);
    const auto named =
        m_reports.Containing(L"The id/name table 'Mode' is not read: its column 2 (ModeName) holds no text.");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].text, L"The id/name table 'Mode' is not read: its column 2 (ModeName) holds no text.\n");
    // One message in all shows that no further table is tried after the one that failed.
    EXPECT_EQ(m_reports.Containing(L"The id/name table").size(), 1u);

    ASSERT_TRUE(m_connection.StartSession());
    CVyrDbIdNameTable locations;
    ASSERT_EQ(locations.ReadData(&m_connection, L"Location", 1, 2, 0), 0);
    EXPECT_EQ(locations.GetName(1).GetLength(), 129);
    EXPECT_EQ(locations.GetName(2).GetLength(), 256);
    EXPECT_EQ(locations.GetCount(), 2u);
    // The results are 2 for a column that does not exist and 3 for one of the wrong type. In the
    // second case column 1 is no text column either, but the id column is checked first and is the
    // only one named.
    struct Case {
        unsigned id, name, extra;
        int result;
        const wchar_t* message;
    } const cases[] = {
        {1, 5, 0, 2, L"The id/name table 'Location' is not read: it has no column 5.\n"},
        {2, 1, 0, 3, L"The id/name table 'Location' is not read: its column 2 (Name) holds no integers.\n"},
        {1, 2, 2, 3, L"The id/name table 'Location' is not read: its column 2 (Name) holds no integers.\n"},
        {1, 1, 0, 3, L"The id/name table 'Location' is not read: its column 1 (LocationId) holds no text.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.message));
        // The table is filled again before each case, so the count of 0 afterwards proves that the
        // failed read emptied it.
        ASSERT_EQ(locations.ReadData(&m_connection, L"Location", 1, 2, 0), 0);
        // Reports pile up over the whole test, so each case compares with the number before it and
        // expects exactly one more.
        const size_t before = m_reports.Containing(L"The id/name table").size();
        EXPECT_EQ(locations.ReadData(&m_connection, L"Location", c.id, c.name, c.extra), c.result);
        EXPECT_EQ(locations.GetCount(), 0u);
        const auto reports = m_reports.Containing(L"The id/name table");
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_EQ(reports.back().text, c.message);
    }
    // In German.
    ::SetThreadUILanguage(0x0407);
    EXPECT_EQ(locations.ReadData(&m_connection, L"Location", 1, 1, 0), 3);
    ::SetThreadUILanguage(0x0409);
    // The message was worded while German was set, so it is still found after the language has
    // been switched back.
    EXPECT_EQ(m_reports
                  .Containing(L"Die Id/Name-Tabelle 'Location' wird nicht gelesen: ihre Spalte 1 (LocationId) "
                              L"enth\u00E4lt keinen Text.")
                  .size(),
              1u);
    ASSERT_EQ(locations.ReadData(&m_connection, L"Location", 1, 2, 0), 0);
    // A missing table returns 2 like a missing column, but it leaves the two entries of the
    // previous read in place.
    EXPECT_EQ(locations.ReadData(&m_connection, L"NoTable", 1, 2, 0), 2);
    EXPECT_EQ(locations.GetCount(), 2u);
    m_connection.EndSession();
    m_connection.CloseConnection();
    EXPECT_EQ(locations.ReadData(&m_connection, L"Location", 1, 2, 0), 1);
}

TEST_P(TableReaders, TestSetupUsageOfAParameterGivesOneKeyPerBench) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbTestSetupService setup;
    ASSERT_TRUE(setup.ReadData(&m_connection));
    CQIdx8Set set;
    EXPECT_TRUE(setup.GetIpParamUsageSet(77, set));
    EXPECT_TRUE(set.contains(Key(1, 2, 1, 1003, 1, 1, 77, 1)));
    EXPECT_TRUE(set.contains(Key(1, 3, 1, 1003, 1, 1, 77, 1)));
    // The two keys above differ only in their bench. The sets make sure that no other bench or
    // type has slipped in.
    EXPECT_EQ(set.BenchSet(), (std::set<int>{2, 3}));
    EXPECT_EQ(set.TypeSet(), (std::set<int>{1}));
    EXPECT_FALSE(set.contains(Key(1, 2, 1, 1003, 1, 1, 77, 3)));
}

TEST_P(TableReaders, OlderTestSetupsComeFromTheLimitTables) {
    ASSERT_NO_FATAL_FAILURE(Load("older"));
    CVyrDbTestSetupService setup;
    ASSERT_TRUE(setup.ReadData(&m_connection));
    EXPECT_EQ(setup.SetupMap().size(), 1u);
    // The pair is type 3 and bench 2, the first two parts of the limit key used with this data
    // set. It points to procedure 20, whose four entries are checked next.
    EXPECT_EQ(setup.SetupMap().at({3, 2}), 20);
    EXPECT_EQ(setup.ProcedureMap().at(20)->size(), 4u);
    CQIdx8Set set;
    EXPECT_TRUE(setup.GetIpParamUsageSet(78, set));
}

TEST_P(TableReaders, ATestSetupWithoutItsProcedureColumnIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Load("broken"));
    CVyrDbTestSetupService setup;
    EXPECT_FALSE(setup.ReadData(&m_connection));
    // This fragment is expected in German although the test switches no language.
    EXPECT_FALSE(m_reports.Containing(L"hat keine Spalte 'ParamProcedure'").empty());
}

TEST_P(TableReaders, ApplicationSignalsGetTheirPropertiesOrTheDefault) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrDbAppSignalTable signals;
    ASSERT_TRUE(signals.ReadData(&m_connection));
    QVAppSignalProperty property;
    // The lookup by name returns the signal's id, not a success flag; -1 means not found, as for
    // the lower-case "sound" below.
    EXPECT_EQ(signals.GetAppSigInfos(CString(L"Sound"), property), 1);
    EXPECT_EQ(property.SensorType, 16);
    EXPECT_FLOAT_EQ(property.DbReference, 2e-5f);
    CString name;
    ASSERT_TRUE(signals.GetAppSigInfos(3, name, property));
    EXPECT_EQ(name, L"Speed");
    // Speed gets the default property, sensor type 1 and reference 1.
    EXPECT_EQ(property.SensorType, 1);
    EXPECT_EQ(property.DbReference, 1.0f);
    EXPECT_EQ(signals.GetAppSigId(CString(L"sound")), -1);
    // A signal table without rows counts as a failed read.
    Run(L"DELETE FROM [ApplicationSignal]");
    EXPECT_FALSE(signals.ReadData(&m_connection));
}

TEST_P(TableReaders, ACellIsWrittenByTheKeyOfItsRow) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    // Another writer's change moves a row to the end of PostgreSQL's storage; rows are still
    // counted in key order.
    Run(L"UPDATE [TypeVersion] SET [Version] = 9 WHERE [Id] = 3");
    // The column counts from 1 and the row from 0 in key order. Row 0 is therefore Id 3, whose 9
    // becomes 41, and row 1 is Id 4; Id 5 keeps its 7.
    EXPECT_TRUE(m_connection.SetStringValue(CString(L"TypeVersion"), 2, 0, L"41"));
    EXPECT_TRUE(m_connection.SetStringValue(CString(L"TypeVersion"), 2, 1, L"42"));
    EXPECT_EQ(Rows(L"SELECT \"Id\", \"Version\" FROM \"TypeVersion\" ORDER BY \"Id\""),
              (std::vector<std::wstring>{L"3|41", L"4|42", L"5|7"}));
    EXPECT_FALSE(m_connection.SetStringValue(CString(L"TypeVersion"), 3, 0, L"1"));
    // Only PostgreSQL is held to refusing this value; nothing is asserted for SQLite.
    if (GetParam() == Backend::Postgres) {
        EXPECT_FALSE(m_connection.SetStringValue(CString(L"Mode"), 2, 0, L"x"));
    }
    CVyrDbRowSet table;
    // A table that opens but stands on no row is told apart from a missing one, which gives -1 and
    // a message.
    EXPECT_EQ(m_connection.OpenTable(table, L"IpLearnParams", false), 2);
    EXPECT_FALSE(table.OnRow());
    EXPECT_EQ(m_connection.OpenTable(table, L"NoSuchTable", false), -1);
    EXPECT_FALSE(m_reports.Containing(L"Error: no table 'NoSuchTable' in data base.").empty());
}

// GoogleTest applies this to the whole suite, so the test below it also runs on both databases.
INSTANTIATE_TEST_SUITE_P(Backends, TableReaders, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

TEST_P(TableReaders, ABoundThatIsNoFiniteNumberIsNeverLearned) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    // SQLite has no word for infinity, but 1e999 overflows to it. PostgreSQL takes the quoted
    // text.
    Run(GetParam() == Backend::Postgres ? L"UPDATE [LimSValue] SET [MaxBound] = 'Infinity'"
                                        : L"UPDATE [LimSValue] SET [MaxBound] = 1e999");
    CVyrDbLimSValueTable limits;
    EXPECT_FALSE(limits.ReadData(&m_connection));
    EXPECT_TRUE(limits.GetTableMap().empty());
    EXPECT_FALSE(m_reports.Containing(L"no finite 32-bit number").empty());
    // SQLite stores NaN as NULL, so this case can only be set up in PostgreSQL.
    if (GetParam() == Backend::Postgres) {
        Run(L"UPDATE [LimSValue] SET [MaxBound] = 'NaN'");
        EXPECT_FALSE(limits.ReadData(&m_connection));
    }
    Run(L"UPDATE [AppSignalProperty] SET [DbReference] = " +
        std::wstring(GetParam() == Backend::Postgres ? L"'NaN'" : L"1e999") + L" WHERE [ApplicationSignalId] = 1");
    CVyrDbAppSignalTable signals;
    ASSERT_TRUE(signals.ReadData(&m_connection));
    QVAppSignalProperty property;
    // A limit table with such a bound is refused as a whole, but here only the property is given
    // up. Sound falls back to the full default, so its sensor type is 1 and no longer 16.
    EXPECT_EQ(signals.GetAppSigInfos(CString(L"Sound"), property), 1);
    EXPECT_EQ(property.DbReference, 1.0f);
    EXPECT_EQ(property.SensorType, 1);
}

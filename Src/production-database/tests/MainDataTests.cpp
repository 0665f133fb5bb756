/*
 * Feeds sequences of measurements through CAdoDataMainTable and compares the rows left in MainData
 * with those a Python model computes from the same arrivals. Insert fills the table's fields,
 * looks the measurement up and then adds it; RunCase does so for a whole sequence, compares Stored
 * with Model and empties the table again. The fields keep their values between inserts, so several
 * tests set only what changes. The repair threshold lives in the application's settings rather
 * than in the table object. The remaining tests cover refused inserts, lost or absent connections,
 * the repeated autumn hour and writers in parallel processes.
 */
#include "HolletTestSupport.h"

#include "production-database/MainDataTable.h"

#include "Bellcove/SeaBase.h"
#include "Bellcove/ResourceSea.h"
#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace holletest;

namespace {

// 2026-01-05 08:00:00 UTC, a winter Monday.
constexpr time_t kMonday = 1767600000;

// The place in the sequence is the order of arrival; `minutes` is the time of the measurement. The
// two may disagree, and several arrivals may share one time.
struct Arrival {
    std::wstring serial;
    int type;
    int minutes;  // after kMonday
    int property;
};

// `threshold` is stored as the repair threshold before the first insert, and `name` labels
// failures of the case.
struct ModelCase {
    const char* name;
    int threshold;
    std::vector<Arrival> arrivals;
};

std::wstring Repeated(wchar_t c, int n) { return std::wstring(static_cast<size_t>(n), c); }

// The times are 10, 20 and so on up to 10 * count, all of type 7. Ten arrivals therefore end at
// minute 100, so a case can append minute 101 as a newer arrival or minute 5 as one older than the
// whole group.
std::vector<Arrival> Ascending(const std::wstring& serial, int count, int property = 0) {
    std::vector<Arrival> arrivals;
    for (int i = 0; i < count; ++i)
        arrivals.push_back({serial, 7, 10 * (i + 1), property});
    return arrivals;
}

std::vector<Arrival> Joined(std::vector<Arrival> first, const std::vector<Arrival>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The cases vary group size, arrival order and threshold. In the small group, minutes 20, 40, 10
// make the third arrival the oldest. The two serials of 50 x's plus a suffix are equal once cut to
// 50 characters and so share a group, while the one of 49 x's stays apart. A serial with a quote
// checks the quoting, and the same serial under types 7 and 8 forms two groups.
const std::vector<ModelCase>& ModelCases() {
    static const std::vector<ModelCase> cases{
        {"first measurement", -1, {{L"S1", 7, 0, 4}}},
        {"older arrival in a small group", -1, {{L"S1", 7, 20, 0}, {L"S1", 7, 40, 0}, {L"S1", 7, 10, 0}}},
        {"a group of ten keeps max plus one", -1, Joined(Ascending(L"S1", 10), {{L"S1", 7, 5, 0}})},
        {"two rows of one time", -1, {{L"S1", 7, 10, 0}, {L"S1", 7, 10, 0}, {L"S1", 7, 5, 0}}},
        {"serial with a quote and types apart",
         -1,
         {{L"O'Brien", 7, 10, 0}, {L"O'Brien", 8, 20, 0}, {L"O", 7, 30, 0}, {L"O'Brien", 7, 5, 0}}},
        {"serial longer than the column",
         -1,
         {{Repeated(L'x', 50) + L"-one", 7, 10, 0},
          {Repeated(L'x', 50) + L"-two", 7, 20, 0},
          {Repeated(L'x', 49), 7, 30, 0}}},
        {"repair -1 keeps the property", -1, {{L"S1", 7, 10, 5}, {L"S1", 7, 20, 6}}},
        {"repair 0 marks every row after the first", 0, {{L"S1", 7, 10, 5}, {L"S1", 7, 20, 5}, {L"S1", 7, 5, 5}}},
        {"repair 3 with other objects in between",
         3,
         {{L"S1", 7, 0, 0},
          {L"A", 7, 1, 0},
          {L"S1", 7, 2, 0},
          {L"B", 7, 3, 0},
          {L"C", 7, 4, 0},
          {L"D", 7, 5, 0},
          {L"S1", 7, 6, 0},
          {L"S1", 7, 7, 0}}},
        {"repair in a large group", 2,
         Joined(Joined(Ascending(L"S1", 10), {{L"E", 7, 101, 0}, {L"F", 7, 102, 0}, {L"S1", 7, 103, 0}}),
                {{L"S1", 7, 104, 0}})},
        {"a large group carries the marking to later rows", 1,
         Joined(Ascending(L"S1", 10), {{L"G", 7, 45, 0}, {L"H", 7, 46, 0}, {L"S1", 7, 47, 0}})},
    };
    return cases;
}

class MainData : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // Tests below store other thresholds under this key, so each test begins again from -1.
        CSeaBase::ApplicationSea()->LookupSetInt(L"MainData-RepairThreshold", -1);
    }

    // `stored`: a row of that serial, type and time is there already (it is inserted anyway).
    void Insert(CAdoDataMainTable& table, const Arrival& arrival, bool stored = false) {
        // All fields are set anew, so nothing from an earlier arrival leaks into this row.
        table.SetSerial(arrival.serial.c_str());
        table.SetType(arrival.type);
        table.SetTime(CTime(kMonday + arrival.minutes * 60));
        table.SetResult(1);
        table.SetTestKind(1);
        table.SetProperty(arrival.property);
        table.SetTestBench(3);
        table.SetBaseType(1);
        table.SetTypeClass(1);
        table.SetFactory(1);
        int ident = -1, result = -1, kind = -1, property = -1;
        // The lookup has to come before the insert, since afterwards it would find the new row
        // itself. Comparing with `stored` catches both a missed duplicate and a false match.
        ASSERT_EQ(table.FindMeasurement(ident, result, kind, property), stored);
        ASSERT_TRUE(table.NeueZeile());
        EXPECT_GT(table.GetPkIdent(), 0);
        EXPECT_GT(table.GetOrdinal(), 0);
    }

    // The model's rows, without the identity, in order of arrival.
    std::vector<std::wstring> Model(const ModelCase& c, bool withNext) {
        // The model gets the threshold, the length at which serials are cut (the 50 that RunCase
        // also expects from the database) and a flag for the next-time column.
        std::string command = "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_MAINDATA_MODEL) + " " +
                              std::to_string(c.threshold) + " 50 " + (withNext ? "1" : "0");
        // Each arrival becomes one argument of the form serial|type|time|offset|property. It is
        // quoted for the shell because serials such as O'Brien would otherwise break the command.
        // The offset comes from the class under test, so the model does no time zone arithmetic of
        // its own.
        for (const Arrival& a : c.arrivals) {
            const time_t when = kMonday + a.minutes * 60;
            command += " " + platform::testing::ShellQuoted(
                                 Narrow(a.serial.c_str()) + "|" + std::to_string(a.type) + "|" + std::to_string(when) +
                                 "|" + std::to_string(CAdoDataMainTable::UtcOffsetMinutes(CTime(when))) + "|" +
                                 std::to_string(a.property));
        }
        std::vector<std::wstring> rows;
        // Everything up to the first '|' is the identity and is cut off. Identities do not start
        // again at 1 for each case, so they could not be compared.
        for (const std::string& line : platform::testing::CommandOutputLines(command))
            rows.push_back(platform::Utf8ToWide(line.substr(line.find('|') + 1)));
        return rows;
    }

    // Ordering by identity gives the order of arrival, which is the order of the model's lines.
    // Without the next-time column an empty text takes its place, so that the rows keep the same
    // number of fields.
    std::vector<std::wstring> Stored(bool withNext) {
        return Rows(std::wstring(L"SELECT \"Serial\", \"Ordinal\", \"ThisLast\", \"Property\", ") +
                    (withNext ? L"\"TimeOfNextMeasurement\"" : L"''") + L" FROM \"MainData\" ORDER BY \"PkIdent\"");
    }

    void RunCase(const ModelCase& c, bool withNext) {
        SCOPED_TRACE(c.name);
        // The threshold is set before the first insert of the case, as inserts read it when they
        // run.
        CSeaBase::ApplicationSea()->LookupSetInt(L"MainData-RepairThreshold", c.threshold);
        CAdoDataMainTable table(m_settings);
        EXPECT_EQ(table.QuerySerialLength(), 50);
        // Holds what has been inserted so far, with the serial cut as the column cuts it. When
        // insert() reports that the key was present already, the lookup must find a row: in "two
        // rows of one time" that is the second arrival at minute 10.
        std::set<std::tuple<std::wstring, int, int>> seen;
        for (const Arrival& arrival : c.arrivals)
            Insert(table, arrival, !seen.insert({arrival.serial.substr(0, 50), arrival.type, arrival.minutes}).second);
        EXPECT_EQ(Stored(withNext), Model(c, withNext));
        // Exactly one latest row per group, also by the server's own count.
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM (SELECT \"Serial\", \"Type\" FROM \"MainData\" GROUP BY \"Serial\", "
                       L"\"Type\" HAVING SUM(\"ThisLast\") <> 1) AS g"),
                  (std::vector<std::wstring>{L"0"}));
        // The cases of one test share a database and Stored reads the whole table, so rows left
        // here would turn up in the next case.
        CAdoKeysTable cleaner(&m_settings);
        ASSERT_TRUE(cleaner.ExecuteSql(L"DELETE FROM [MainData]"));
    }

    // The expected offsets, 120 minutes in summer and 60 in winter, hold only in this zone. As a
    // member it is set up before SetUp runs.
    ScopedZone m_zone{"Europe/Berlin"};
};

TEST_P(MainData, ArrivalSequencesGiveTheRowsOfTheModel) {
    for (const ModelCase& c : ModelCases())
        RunCase(c, true);
}

TEST_P(MainData, WithoutTheNextTimeColumnTheRowsFollowTheModelAndTheCatalogueIsAskedOnce) {
    CAdoKeysTable table(&m_settings);
    // The column goes before the first table object of this test looks for it.
    ASSERT_TRUE(table.ExecuteSql(L"ALTER TABLE [MainData] DROP COLUMN [TimeOfNextMeasurement]"));
    for (const ModelCase& c : ModelCases())
        RunCase(c, false);
    // The column's absence is remembered for the connection until its settings change.
    const CPerConnectionCache state(m_settings, L"MainData");
    // This object was made after the cases had run and still answers 2. The state therefore
    // belongs to the connection settings and the name, not to the object that found it out.
    EXPECT_EQ(state.State(), 2);
    m_settings.Touch();
    EXPECT_EQ(state.State(), 0);
}

TEST_P(MainData, TheHourRepeatedInAutumnKeepsTwoMeasurementsApart) {
    // 2026-10-25: 02:30 summer time is 00:30 UTC, 02:30 winter time 01:30 UTC.
    const time_t summer = 1792888200;
    const time_t winter = summer + 3600;
    CAdoDataMainTable table(m_settings);
    // Both instants have the same local text, 2026-10-25 02:30:00, so only the offset, 120 or 60
    // minutes, can tell them apart.
    ASSERT_EQ(CDatabaseColumnTime::SqlText(CTime(summer)), CDatabaseColumnTime::SqlText(CTime(winter)));
    ASSERT_EQ(CAdoDataMainTable::UtcOffsetMinutes(CTime(summer)), 120);
    ASSERT_EQ(CAdoDataMainTable::UtcOffsetMinutes(CTime(winter)), 60);
    // The winter time goes in first, so the second insert has to place an older row before an
    // existing one.
    for (const time_t when : {winter, summer}) {
        table.SetSerial(L"F1");
        table.SetType(2);
        table.SetTime(CTime(when));
        table.SetResult(1);
        int ident = 0, result = 0, kind = 0, property = 0;
        // On the second pass a row with the same serial, type and local text is stored already.
        // The lookup must still answer no, because its offset differs.
        ASSERT_FALSE(table.FindMeasurement(ident, result, kind, property));
        ASSERT_TRUE(table.NeueZeile());
    }
    // The summer-time one came first in time though it arrived second.
    EXPECT_EQ(Rows(L"SELECT \"UtcOffset\", \"Ordinal\", \"ThisLast\", \"TimeOfNextMeasurement\" FROM \"MainData\" "
                   L"ORDER BY \"PkIdent\""),
              (std::vector<std::wstring>{L"60|2|1|", L"120|1|0|2026-10-25 02:30:00"}));
    // Serial and type are still set from the loop. The winter measurement was inserted first and
    // so has identity 1.
    table.SetTime(CTime(winter));
    int ident = 0, result = 0, kind = 0, property = 0;
    ASSERT_TRUE(table.FindMeasurement(ident, result, kind, property));
    EXPECT_EQ(ident, 1);
}

TEST_P(MainData, ValuesTravelBoundAndStayOutOfTheStatementLog) {
    const CDatabaseAccessor probe(m_settings);
    CAdoDataMainTable table(m_settings);
    // Two inserts into one group, so that the log covers a first row as well as one that follows a
    // predecessor.
    Insert(table, {L"Q'uote' OR 1=1 --", 7, 0, 0});
    Insert(table, {L"Q'uote' OR 1=1 --", 7, 10, 0});
    // The searched piece has no quote in it, so it would also be found if the serial stood in a
    // statement with its quotes doubled.
    for (const std::wstring& sql : StatementLogOf(probe).Entries())
        EXPECT_EQ(sql.find(L"uote"), std::wstring::npos) << Narrow(sql.c_str());
    EXPECT_EQ(Rows(L"SELECT \"Serial\", \"Ordinal\", \"ThisLast\" FROM \"MainData\" ORDER BY \"PkIdent\""),
              (std::vector<std::wstring>{L"Q'uote' OR 1=1 --|1|0", L"Q'uote' OR 1=1 --|2|1"}));
}

TEST_P(MainData, AFailureBetweenTheStepsLeavesTheGroupAsItWas) {
    if (m_database.Kind() == Backend::Sqlite)
        Rows(L"CREATE TRIGGER \"Reject\" BEFORE INSERT ON \"MainData\" WHEN NEW.\"Result\" = 99 "
             L"BEGIN SELECT RAISE(ABORT, 'rejected'); END");
    else
        Rows(L"CREATE FUNCTION reject() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             L"IF NEW.\"Result\" = 99 THEN RAISE EXCEPTION 'rejected'; END IF; "
             L"IF NEW.\"Result\" = 98 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
             L"RETURN NEW; END $$; "
             L"CREATE TRIGGER reject BEFORE INSERT ON \"MainData\" FOR EACH ROW EXECUTE FUNCTION reject()");
    // The trigger is in place already but rejects only the results 99 and, on Postgres, 98; these
    // two rows with result 1 pass.
    CAdoDataMainTable table(m_settings);
    Insert(table, {L"S1", 7, 0, 0});
    Insert(table, {L"S1", 7, 10, 0});
    // The group has two rows here, the second marked as latest. After a failed insert this mark
    // and the other compared columns must be unchanged.
    const std::vector<std::wstring> before = Stored(true);
    std::vector<int> failing{99};
    if (m_database.Kind() == Backend::Postgres)
        failing.push_back(98);  // the connection to the server is lost in the middle
    for (const int result : failing) {
        SCOPED_TRACE(result);
        // Remembers how many log texts exist, so that only those of this round are counted below.
        const size_t reports = Logged().size();
        table.SetTime(CTime(kMonday + 3600));
        table.SetResult(result);
        EXPECT_FALSE(table.NeueZeile());
        // The identity of the earlier successful insert must not linger after a failure, or a
        // caller could take it for the new row's.
        EXPECT_EQ(table.GetPkIdent(), 0);
        EXPECT_EQ(Stored(true), before);
        std::vector<std::wstring> texts = Logged();
        texts.erase(texts.begin(), texts.begin() + static_cast<long>(reports));
        // One failed insert gives exactly one report that begins with the method's name, for the
        // refused row as for the lost connection.
        EXPECT_EQ(
            std::count_if(texts.begin(), texts.end(),
                          [](const std::wstring& t) { return t.rfind(L"CAdoDataMainTable::NeueZeile(): ", 0) == 0; }),
            1);
        // The failure is kept: a refused value lies with the data, a lost server does not.
        ASSERT_TRUE(table.InsertFailure().has_value());
        EXPECT_EQ(table.InsertFailure()->OutsideTheData(), result == 98)
            << Narrow(table.InsertFailure()->ErrorMessage());
    }
    // The next measurement goes in as usual.
    table.SetResult(1);
    // Serial, type and time are still those of the last failed attempt. The ordinal is 3, so the
    // failures used up no number, and the success clears the kept failure.
    EXPECT_TRUE(table.NeueZeile());
    EXPECT_EQ(table.GetOrdinal(), 3);
    EXPECT_FALSE(table.InsertFailure().has_value());
}

TEST_P(MainData, TheInsertReportSaysWhichTableGotTheRow) {
    CAdoDataMainTable table(m_settings);
    const size_t before = m_reports.Reports().size();
    Insert(table, {L"S1", 7, 0, 0});
    std::vector<std::wstring> texts;
    // Starts at the count taken before the insert, which leaves out reports from the set-up.
    for (size_t i = before; i < m_reports.Reports().size(); ++i)
        texts.push_back(m_reports.Reports()[i].text);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::wstring& t) {
                                return t.rfind(L"Row inserted into 'MainData' for S1 ", 0) == 0 &&
                                       t.find(L"--> 1") != std::wstring::npos;
                            }),
              1);
    for (const std::wstring& text : texts)
        EXPECT_EQ(text.find(L"stored procedure"), std::wstring::npos) << Narrow(text.c_str());
}

TEST_P(MainData, AnUnreachableDatabaseRaisesInTheLookupAndAnswersNoneElsewhere) {
    CDatabaseConnectionData settings;
    PointAtMissing(settings, m_database);
    CAdoDataMainTable table(settings);
    table.SetSerial(L"S1");
    table.SetTime(CTime(kMonday));
    // Four distinct values, none of them 0 or -1, so that a write to the identity before the
    // exception would be noticed.
    int ident = 5, result = 6, kind = 7, property = 8;
    // The exception keeps a failed lookup apart from the answer that the measurement is not there.
    // The other methods report the failure through their return values.
    EXPECT_THROW(table.FindMeasurement(ident, result, kind, property), CDatabaseAccessorException);
    EXPECT_EQ(ident, 5);
    EXPECT_FALSE(table.MeasurementExists());
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.MaxOrdinal(), 0);
    EXPECT_EQ(table.QuerySerialLength(), 0);
    // The length in use stays at 50 although the query for it answered 0.
    EXPECT_EQ(table.SerialLength(), 50);
    EXPECT_FALSE(table.NeueZeile());
}

TEST_P(MainData, WithoutAConnectionStringNothingIsAsked) {
    CDatabaseConnectionData settings;
    const size_t reports = Logged().size();
    // An empty connection string is a case of its own, unlike a database that cannot be reached:
    // row count and highest ordinal answer 1 instead of 0, the measurement counts as existing, and
    // nothing is logged. Only the insert still answers false.
    settings.ConnectionString(L"");
    CAdoDataMainTable table(settings);
    EXPECT_FALSE(table.NeueZeile());
    EXPECT_EQ(table.MaxOrdinal(), 1);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_TRUE(table.MeasurementExists());
    EXPECT_EQ(table.QuerySerialLength(), 0);
    EXPECT_EQ(Logged().size(), reports);
}

TEST_P(MainData, TheRepairThresholdKeyIsThereAfterConstructionAndReadAtEachInsert) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // With the key deleted, the -1 found below can only have been stored by the constructor.
    sea->Delete(L"MainData-RepairThreshold");
    {
        CAdoDataMainTable table(m_settings);
        EXPECT_EQ(sea->LookupGetInt(L"MainData-RepairThreshold", 0, 12345), -1);
        Insert(table, {L"S1", 7, 0, 5});
        // The same table object goes on inserting, so the second row follows the new threshold
        // only if it is read at the insert and not kept from construction.
        sea->LookupSetInt(L"MainData-RepairThreshold", 0);
        Insert(table, {L"S1", 7, 10, 5});
    }
    EXPECT_EQ(Rows(L"SELECT \"Property\" FROM \"MainData\" ORDER BY \"PkIdent\""),
              (std::vector<std::wstring>{L"1", L"2"}));
    sea->LookupSetInt(L"MainData-RepairThreshold", 3);
    // Constructing a table puts the key in place when it is absent but leaves a present value
    // alone, so the 3 survives.
    CAdoDataMainTable again(m_settings);
    EXPECT_EQ(sea->LookupGetInt(L"MainData-RepairThreshold", 0, 12345), 3);
}

TEST_P(MainData, AMeasurementFoundIsUpdatedByItsIdentity) {
    CAdoDataMainTable table(m_settings);
    Insert(table, {L"S1", 7, 0, 3});
    const int ident = table.GetPkIdent();
    // The updates address the row by identity alone. The lookup after them works with the serial,
    // type and time that Insert left in the fields.
    EXPECT_TRUE(table.UpdateResult(ident, 2));
    EXPECT_TRUE(table.UpdateTestKind(ident, 4));
    EXPECT_TRUE(table.UpdateProperty(ident, 9));
    int found = 0, result = 0, kind = 0, property = 0;
    ASSERT_TRUE(table.FindMeasurement(found, result, kind, property));
    EXPECT_EQ(std::vector<int>({found, result, kind, property}), std::vector<int>({ident, 2, 4, 9}));
    EXPECT_TRUE(table.MeasurementExists());
    // One second beside the stored time is already a different measurement.
    table.SetTime(CTime(kMonday + 1));
    EXPECT_FALSE(table.FindMeasurement(found, result, kind, property));
    EXPECT_FALSE(table.MeasurementExists());
    // The row reads back into the fields.
    CAdoDataMainTable reader(m_settings);
    // A second object has none of the values set above, so what it returns must come from the row.
    ASSERT_TRUE(reader.OpenRowsWhere(L"WHERE [PkIdent] = ?", {ident}));
    reader.ReadRow();
    EXPECT_EQ(reader.Serial(), L"S1");
    EXPECT_EQ(reader.Time().GetTime(), kMonday);
    EXPECT_EQ(reader.ThisLast(), 1);
    CNameKeyMap map;
    EXPECT_EQ(reader.ReadTable(map, L"MainData"), 0);
}

// Writers in processes of their own, each with its connection, into the same groups.
TEST_P(MainData, ConcurrentWritersKeepOneLatestRowAndDistinctOrdinalsPerGroup) {
    // On Postgres each writer adds 400 rows to 20 groups, on SQLite 100 rows to 10. With three
    // writers that makes 60 or 30 rows per group, all contended.
    const bool postgres = m_database.Kind() == Backend::Postgres;
    const int perProcess = postgres ? 400 : 100;
    const int groups = postgres ? 20 : 10;
    std::vector<pid_t> children;
    for (int process = 0; process < 3; ++process) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child sets up its own settings and connection, since a database connection must not
        // be shared across a fork. A failed expectation in the child would not reach the parent,
        // so the outcome travels in the exit code. It leaves by _exit, which keeps it from running
        // the parent's tests and clean-up.
        if (child == 0) {
            CDatabaseConnectionData settings;
            PointAt(settings, m_database);
            // A writer keeps its connection open over its inserts, as a collector does.
            const CDatabaseAccessor accessor(settings);
            const COpenConnection token = accessor.GetOpenConnection();
            CAdoDataMainTable table(settings);
            int failed = 0;
            // 7919 has no common factor with 400 or 100, so the remainders run through all slots
            // without repeating. With 100 rows, i = 1 gives slot 19 and second 57, while i = 6
            // gives slot 14 and second 42, which is earlier. Adding the process number to a
            // multiple of 3 keeps the writers' times distinct.
            for (int i = 0; i < perProcess; ++i) {
                table.SetSerial(CString(L"G") + std::to_wstring(i % groups).c_str());
                table.SetType(1);
                // Times interleave between the writers, and come out of order inside each.
                table.SetTime(CTime(kMonday + ((i * 7919) % perProcess) * 3 + process));
                table.SetResult(1);
                if (!table.NeueZeile())
                    ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal counts as failed too, not only one that reports a refused
        // insert.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // No insert may be lost: 1200 rows on Postgres, 300 on SQLite.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), (std::vector<std::wstring>{std::to_wstring(3 * perProcess)}));
    // Each of the next queries selects offenders, so an empty result is the pass.
    EXPECT_EQ(Rows(L"SELECT \"Serial\" FROM \"MainData\" GROUP BY \"Serial\" HAVING SUM(\"ThisLast\") <> 1"),
              std::vector<std::wstring>{});
    EXPECT_EQ(Rows(L"SELECT \"Serial\", \"Ordinal\" FROM \"MainData\" GROUP BY \"Serial\", \"Ordinal\" "
                   L"HAVING COUNT(*) > 1"),
              std::vector<std::wstring>{});
    // The latest row is the latest in time.
    EXPECT_EQ(Rows(L"SELECT m.\"Serial\" FROM \"MainData\" m WHERE m.\"ThisLast\" = 1 AND EXISTS (SELECT 1 FROM "
                   L"\"MainData\" o WHERE o.\"Serial\" = m.\"Serial\" AND o.\"Time\" > m.\"Time\")"),
              std::vector<std::wstring>{});
}

TEST(MainDataTimeTexts, GermanAndIsoFormsOfTheLocalTime) {
    // The times are built from local parts and printed as local parts, so the texts do not depend
    // on the zone. The cases cover padding with zeros and midnight, which must be written out as
    // 00:00:00.
    const struct {
        CTime time;
        const wchar_t* german;
        const wchar_t* iso;
    } cases[] = {
        {CTime(2026, 3, 7, 14, 5, 9), L"07.03.2026 14:05:09", L"2026-03-07T14:05:09"},
        {CTime(1999, 12, 31, 0, 0, 0), L"31.12.1999 00:00:00", L"1999-12-31T00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CAdoDataMainTable::GermanTimeText(c.time), c.german);
        EXPECT_EQ(CAdoDataMainTable::IsoTimeText(c.time), c.iso);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, MainData, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace

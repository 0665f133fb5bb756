// The searches over MainData against an independent Python filter: a fixture of 2 000
// measurements written by search_fixture.py into the tables of the schema script, exported
// again with the server's own client, and the same queries run by the library and by the
// filter.

#include "HolletTestSupport.h"
#include "SearchTestSupport.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "result-views/ProgressTree.h"

#include "platform/core/CodePage.h"

#include <map>
#include <set>
#include <memory>

using namespace holletest;

namespace {

// Keeps empty parts, since the specifications leave fields blank: "a||b" gives "a", "" and "b". An
// empty text gives one empty part, not none, so callers that need an empty list test for the empty
// text first.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    return parts;
}

// Turns "1,2,3" into id pairs of one member. The id -1 gets the name "*", other ids get no name,
// and an empty text gives an empty list.
CIdNamePairList Pairs(const std::wstring& ids, CMember member) {
    CIdNamePairList out;
    if (ids.empty())
        return out;
    for (const std::wstring& id : Split(ids, L','))
        out.emplace_back(std::stol(id), std::stol(id) == -1 ? L"*" : L"", member);
    return out;
}

// The text must have all six numbers, as in "2026-03-05 12:30:00"; the result of the scan is not
// checked, and a field that is not read would stay uninitialised.
CTime TimeOf(const std::wstring& text) {
    int y, mo, d, h, mi, s;
    std::swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    return CTime(y, mo, d, h, mi, s);
}

// Any name not listed here, not only a base type's, falls through to BASE_TYPE, so a new column in
// a "groups" specification needs its own line.
CMember ColumnMember(const std::wstring& column) {
    if (column == L"type")
        return CMember::TYPE;
    if (column == L"bench")
        return CMember::BENCH;
    if (column == L"result")
        return CMember::RESULT;
    if (column == L"kind")
        return CMember::TEST_KIND;
    return CMember::BASE_TYPE;
}

class Search : public SearchTest {
protected:
    // Runs the specifications (see search_fixture.py) through the library; "name|idents" each.
    std::vector<std::wstring> RunSpecs(const std::vector<std::wstring>& specs) {
        // One table object serves all specifications, and the finished sets stay in the map
        // because later specifications name them as their source or restriction.
        CMainDataTable table(m_settings);
        std::map<std::wstring, std::unique_ptr<CTemporaryTable>> sets;
        std::vector<std::wstring> lines;
        for (const std::wstring& spec : specs) {
            // The first field is the name of the result and the second the operation. For "run"
            // there follow start, end, types, benches, search text, restricting set, mode and the
            // base type flag.
            const auto f = Split(spec, L'|');
            // Sets are named by the second they are made in: each gets a prefix of its own.
            std::wstring prefix = L"Search";
            // Writes the running number in base 26, lowest digit first: set 1 gives "Searchb", set
            // 26 gives "Searchab". Different numbers thus never share a prefix.
            for (size_t n = sets.size() + 1; n > 0; n /= 26)
                prefix.push_back(static_cast<wchar_t>(L'a' + n % 26));
            auto result = std::make_unique<CTemporaryTable>(m_settings, prefix.c_str());
            std::wstring answer;
            if (f[1] == L"run") {
                // An empty field means no restriction. A name that no earlier specification has
                // made lets at() throw, so the order of the list matters.
                CTemporaryTable* restriction = f[7].empty() ? nullptr : sets.at(f[7]).get();
                // The last field acts twice: it marks the ids in the fourth field as base types
                // and is passed on as the flag of the query.
                table.RunQuery(*result, TimeOf(f[2]), TimeOf(f[3]),
                               Pairs(f[4], f[9] == L"1" ? CMember::BASE_TYPE : CMember::TYPE),
                               Pairs(f[5], CMember::BENCH), f[6].c_str(), restriction,
                               CMainDataTable::RunQueryMode(std::stoi(f[8])), f[9] == L"1");
            } else if (f[1] == L"info") {
                CMainDataTable::CCriteriaList criteria;
                // Split would return one empty part for an empty text, and kv[1] would then lie
                // outside the split criterion. The empty vector gives an empty criteria list
                // instead.
                for (const std::wstring& criterion : f[3].empty() ? std::vector<std::wstring>{} : Split(f[3], L';')) {
                    const auto kv = Split(criterion, L':');
                    CIdNamePairList values;
                    // A leading "~" marks a pattern and is cut off: "1:~O'*l" becomes key 1 with
                    // the pattern "O'*l". Without it the values are ids, and "1:" gives key 1 with
                    // an empty value list.
                    if (!kv[1].empty() && kv[1][0] == L'~')
                        values.push_back(
                            CIdNamePair::CreatePattern(CMember::ADDITIONAL_VALUE, kv[1].substr(1).c_str()));
                    else
                        values = Pairs(kv[1], CMember::ADDITIONAL_VALUE);
                    criteria.emplace_back(CIdNamePair(std::stol(kv[0]), L"", CMember::ADDITIONAL_KEY), values);
                }
                table.RefineQuery(*result, *sets.at(f[2]), criteria);
            } else if (f[1] == L"groups") {
                CMainDataTable::CGroupList groups;
                // Each group is a column with its ids: "result=1;kind=2,9" gives one list of
                // RESULT 1 and one of TEST_KIND 2 and 9. "result=" gives an empty list.
                for (const std::wstring& group : f[3].empty() ? std::vector<std::wstring>{} : Split(f[3], L';')) {
                    const auto cv = Split(group, L'=');
                    groups.push_back(Pairs(cv[1], ColumnMember(cv[0])));
                }
                table.RefineQuery(*result, *sets.at(f[2]), groups);
            } else if (f[1] == L"modes") {
                CIdNamePairList modes;
                // Test steps are told apart by name here; the id is 1 for all of them. The field
                // after the names is not read in this branch.
                for (const std::wstring& name : f[3].empty() ? std::vector<std::wstring>{} : Split(f[3], L','))
                    modes.emplace_back(1, name.c_str(), CMember::MODE);
                table.RefineQuery(*result, *sets.at(f[2]), modes);
            } else if (f[1] == L"first" || f[1] == L"last") {
                const unsigned n = static_cast<unsigned>(std::stoul(f[3]));
                if (f[1] == L"first")
                    table.RefineQueryFirstN(*result, *sets.at(f[2]), n);
                else
                    table.RefineQueryLastN(*result, *sets.at(f[2]), n);
            } else if (f[1] == L"special") {
                // This operation answers yes or no. The single ident 1 stands for yes and an empty
                // set for no, so that it can be compared as a line like the others.
                if (table.HasSpecialTestKind(*sets.at(f[2])))
                    result->AddNewRow(1);
            }
            // The line has to be built before the next one moves the set into the map and leaves
            // result null.
            lines.push_back(f[0] + L"|" + IdentsOf(*result));
            sets[f[0]] = std::move(result);
        }
        return lines;
    }

    // Every query selects something unless it is named among the empty ones; the filter agrees.
    void ExpectAsTheFilter(const std::vector<std::wstring>& specs, const std::set<std::wstring>& empty) {
        const auto expected = Expected(specs);
        std::vector<std::wstring> actual;
        // A database error is caught here so that its message appears in the test output; FAIL
        // then leaves the function before the lines are compared.
        try {
            actual = RunSpecs(specs);
        } catch (const CDatabaseAccessorException& failure) {
            FAIL() << Narrow(failure.ErrorMessage());
        }
        // Ends the check if the counts differ, since the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], expected[i]) << platform::WideToUtf8(specs[i]);
            const auto name = Split(actual[i], L'|');
            // Agreement alone would also hold if both sides wrongly found nothing. Each name in
            // the empty list must therefore select nothing, and each other name must select
            // something.
            EXPECT_EQ(name[1].empty(), empty.count(name[0]) == 1) << platform::WideToUtf8(specs[i]);
        }
    }
};

// An empty id list and the id -1 are opposites: "notypes" and "nobenches" must select nothing,
// while "all" with -1 in both fields must select something. "wildbench" puts -1 beside an ordinary
// id. "quote", "percent" and "underscore" search for characters that have a meaning of their own
// in SQL, and "star" and "inner" for a "*" alone and inside a text.
TEST_P(Search, RunQueryMatchesThePythonFilter) {
    // "restricted" and "restrictedlatest" refer to the sets "window" and "all", so those have to
    // stay above them in the list.
    ExpectAsTheFilter(
        {
            L"all|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|||0|0",
            L"window|run|2026-03-03 00:00:00|2026-03-05 12:30:00|1,2,3,4,5|1,2,3|||0|0",
            L"edges|run|2026-03-01 07:06:51|2026-03-01 13:50:59|-1|-1|||0|0",
            L"notypes|run|2000-01-01 00:00:00|2100-01-01 00:00:00||1,2,3|||0|0",
            L"nobenches|run|2000-01-01 00:00:00|2100-01-01 00:00:00|1,2||||0|0",
            L"types|run|2000-01-01 00:00:00|2100-01-01 00:00:00|1,4|2|||0|0",
            L"wildbench|run|2000-01-01 00:00:00|2100-01-01 00:00:00|3|-1,2|||0|0",
            L"latest|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|||1|0",
            L"earliest|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|||2|0",
            L"earliest2|run|2026-03-02 00:00:00|2100-01-01 00:00:00|1,2|1,3|||7|0",
            L"latestfew|run|2026-03-02 00:00:00|2026-03-03 00:00:00|-1|-1|||1|0",
            L"base|run|2000-01-01 00:00:00|2100-01-01 00:00:00|3|1,2|||0|1",
            L"basemissing|run|2000-01-01 00:00:00|2100-01-01 00:00:00|4|-1|||0|1",
            L"star|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|*||0|0",
            L"aorb|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|a + b||0|0",
            L"quote|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|O'K||0|0",
            L"percent|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|50%||0|0",
            L"underscore|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|X_1||0|0",
            L"inner|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|SN*7||0|0",
            L"restricted|run|2026-03-02 00:00:00|2100-01-01 00:00:00|-1|-1||window|0|0",
            L"restrictedlatest|run|2000-01-01 00:00:00|2100-01-01 00:00:00|1,2|-1||all|1|0",
        },
        {L"notypes", L"nobenches", L"basemissing"});
}

// Empty conditions do not all act alike. "noinfo", "emptyvalues", "nogroups" and "emptygroups"
// must still select something, whereas "nomodes" must select nothing. "firstall" asks for far more
// rows than the 2000 there are, and "first0" for none.
TEST_P(Search, RefinementsMatchThePythonFilter) {
    // The last lines test the special kinds by way of groups: a set holding only kind 9 must
    // answer no, one holding only kind 10 yes, and an empty set no. "lastofmodes" refines a set
    // that is itself a refinement.
    ExpectAsTheFilter(
        {
            L"all|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|||0|0",
            L"noinfo|info|all|",
            L"emptyvalues|info|all|1:;2:",
            L"anna|info|all|1:1",
            L"twokeys|info|all|1:1,2;2:5",
            L"emptyfirst|info|all|3:;1:2;2:4,6",
            L"pattern|info|all|1:~O'*l",
            L"patternkey|info|all|2:~a*e;3:8",
            L"samekey|info|all|1:1;1:3",
            L"nogroups|groups|all|",
            L"emptygroups|groups|all|result=;kind=",
            L"groups|groups|all|result=1;kind=2,9",
            L"groupsempty|groups|all|result=;bench=1,3",
            L"nomodes|modes|all||1",
            L"modes|modes|all|Run-up|1",
            L"twomodes|modes|all|Coast,O'Drive|1",
            L"first|first|all|10",
            L"first0|first|all|0",
            L"last|last|all|25",
            L"lastofmodes|last|twomodes|5",
            L"firstall|first|modes|100000",
            L"special|special|all",
            L"ninesonly|groups|all|kind=9",
            L"nine|special|ninesonly",
            L"tens|groups|all|kind=10",
            L"ten|special|tens",
            L"empty|first|all|0",
            L"specialempty|special|empty",
        },
        {L"nomodes", L"first0", L"nine", L"empty", L"specialempty"});
}

TEST_P(Search, WithoutTheModesTableTestStepsComeFromTheArchiveRows) {
    // The table has to go before the specifications run. Expected then leaves its "modes" section
    // empty, so the filter, too, has only the "archive_modes" rows to work with.
    Rows(L"DROP TABLE \"ModesPerMeasurement\"");
    // "emptymode" has to select nothing although a test step may be stored as an empty text; the
    // export leaves such archive rows out as well.
    ExpectAsTheFilter(
        {
            L"all|run|2000-01-01 00:00:00|2100-01-01 00:00:00|-1|-1|||0|0",
            L"modes|modes|all|Run-up|0",
            L"twomodes|modes|all|Coast,O'Drive|0",
            L"emptymode|modes|all||0",
            L"idle|modes|all|Idle|0",
        },
        {L"emptymode", L"idle"});
}

TEST_P(Search, EveryRefinementEmptiesItsResultFirst) {
    CMainDataTable table(m_settings);
    CTemporaryTable all(m_settings, L"SearchAll"), result(m_settings, L"SearchResult");
    table.RunQuery(all, TimeOf(L"2000-01-01 00:00:00"), TimeOf(L"2100-01-01 00:00:00"), Pairs(L"-1", CMember::TYPE),
                   Pairs(L"-1", CMember::BENCH), L"", nullptr, CMainDataTable::RunQueryMode(0), false);
    // A row the refinement has to remove: if it stayed, Contains would find it and the set would
    // have 4 rows instead of 3.
    result.AddNewRow(999999);
    EXPECT_EQ(table.RefineQueryFirstN(result, all, 3), 3);
    EXPECT_FALSE(result.Contains(999999));
    EXPECT_EQ(result.Rows(), 3);
    // The result set of a search is expected empty: an ident already in it fails on its key.
    EXPECT_THROW(table.RunQuery(result, TimeOf(L"2000-01-01 00:00:00"), TimeOf(L"2100-01-01 00:00:00"),
                                Pairs(L"-1", CMember::TYPE), Pairs(L"-1", CMember::BENCH), L"", nullptr,
                                CMainDataTable::RunQueryMode(0), false),
                 CDatabaseAccessorException);
}

// Checks both sides of the limit on a statement's length: 6000 ids are refused with an error
// before any row is written, while 5000 run and give the full answer.
TEST_P(Search, AStatementPastItsLimitIsRefusedNotCut) {
    CMainDataTable table(m_settings);
    CTemporaryTable result(m_settings, L"Search");
    CIdNamePairList types;
    // At two characters for each id the list alone comes to about 12000 characters, just beyond
    // the 11999 allowed. 5000 ids come to about 10000 and leave room for the rest of the
    // statement.
    for (long id = 1; id <= 6000; ++id)
        types.emplace_back(id, L"", CMember::TYPE);
    try {
        table.RunQuery(result, TimeOf(L"2000-01-01 00:00:00"), TimeOf(L"2100-01-01 00:00:00"), types,
                       Pairs(L"1", CMember::BENCH), L"", nullptr, CMainDataTable::RunQueryMode(0), false);
        FAIL() << "a condition of 6 000 ids ran";
    } catch (const CDatabaseAccessorException& failure) {
        // Looks for the limit in the message, so that some other database error does not pass for
        // the refusal.
        EXPECT_NE(std::wstring(failure.ErrorMessage().GetString()).find(L"more than the 11999 allowed"),
                  std::wstring::npos)
            << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(result.Rows(), 0);
    // 5 000 ids fit (bound, two characters each) and select what the filter selects.
    types.resize(5000, CIdNamePair(1, L"", CMember::TYPE));
    // The count it is compared with has no condition on the type. The two agree because the list
    // covers the type of each measurement on bench 1.
    EXPECT_EQ(table.RunQuery(result, TimeOf(L"2000-01-01 00:00:00"), TimeOf(L"2100-01-01 00:00:00"), types,
                             Pairs(L"1", CMember::BENCH), L"", nullptr, CMainDataTable::RunQueryMode(0), false),
              std::stol(Rows(L"SELECT COUNT(*) FROM \"MainData\" WHERE \"TestBench\" = 1")[0]));
}

// Values must be bound to the statements, not written into them. One search and two refinements
// run with texts that are unlikely to occur in SQL by chance, and then each logged statement is
// searched for them.
TEST_P(Search, NoValueOfASearchReachesAStatementText) {
    CMainDataTable table(m_settings);
    CTemporaryTable all(m_settings, L"SearchAll"), result(m_settings, L"SearchResult");
    // Start time, search text and type ids take part in one statement. The apostrophe in the text
    // would also break a statement that it was pasted into.
    table.RunQuery(all, TimeOf(L"2026-03-02 07:08:09"), TimeOf(L"2100-01-01 00:00:00"), Pairs(L"4,5", CMember::TYPE),
                   Pairs(L"-1", CMember::BENCH), L"Zq'x", nullptr, CMainDataTable::RunQueryMode(1), false);
    CMainDataTable::CCriteriaList criteria;
    criteria.emplace_back(CIdNamePair(3, L"", CMember::ADDITIONAL_KEY),
                          CIdNamePairList{CIdNamePair::CreatePattern(CMember::ADDITIONAL_VALUE, L"Qv7")});
    table.RefineQuery(result, all, criteria);
    table.RefineQuery(result, all, CIdNamePairList{CIdNamePair(1, L"Kw9", CMember::MODE)});
    for (const auto& statement : StatementLogOf(table).Entries()) {
        // The last two texts are pieces of the start time, 2026-03-02 07:08:09, and would show up
        // if the time were written out as a literal.
        for (const wchar_t* value : {L"Zq", L"Qv7", L"Kw9", L"07:08:09", L"03-02"})
            EXPECT_EQ(statement.find(value), std::wstring::npos) << platform::WideToUtf8(statement);
    }
}

TEST_P(Search, DeleteMeasurementsLeavesNoRowOfTheSetInAnyTable) {
    // Rows of the set in the tables the fixture does not fill.
    Rows(L"INSERT INTO \"ErrorData\" (\"FkIdent\",\"Nr\",\"FkInternCode\") VALUES (3,0,1),(3,1,1),(4,0,1)");
    Rows(L"INSERT INTO \"ErrorPriorityInfo\" (\"FkIdent\",\"Nr\",\"Priority\") VALUES (3,0,1),(3,1,2),(4,0,1)");
    Rows(L"INSERT INTO \"ProtocolData\" (\"FkIdent\",\"FkMode\",\"FkChannel\",\"FkLocation\",\"FkInstrument\","
         L"\"FkParameter\",\"FkUnit\",\"FkExtra\") VALUES (3,1,1,1,1,1,1,1),(5,1,1,1,1,1,1,1)");
    Rows(L"INSERT INTO \"BlobData\" (\"FkIdent\",\"BlobType\",\"BlobLen\") VALUES (3,77,0),(4,77,0)");
    Rows(L"INSERT INTO \"BlobInfo\" (\"FkIdent\",\"BlobType\") VALUES (3,77),(4,77)");
    const std::vector<long> doomed{3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610};
    CMainDataTable table(m_settings);
    CTemporaryTable set(m_settings, L"Doomed");
    for (long ident : doomed)
        set.AddNewRow(ident);
    // Repeats the idents of the list above as SQL text; the two have to be changed together.
    const std::wstring in = L" IN (3,5,8,13,21,34,55,89,144,233,377,610)";
    const std::vector<std::pair<std::wstring, std::wstring>> tables{
        {L"MainData", L"PkIdent"},     {L"ErrorData", L"FkIdent"},   {L"ErrorPriorityInfo", L"FkIdent"},
        {L"ProtocolData", L"FkIdent"}, {L"ArchiveData", L"FkIdent"}, {L"AdditionalInfo", L"FkIdent"},
        {L"BlobData", L"FkIdent"},     {L"BlobInfo", L"FkIdent"},    {L"ModesPerMeasurement", L"FkIdent"}};
    // Counts the rows of all other measurements in each table before the deletion, to compare them
    // afterwards.
    std::map<std::wstring, long> others;
    for (const auto& [name, column] : tables) {
        others[name] = std::stol(Rows(L"SELECT COUNT(*) FROM \"" + name + L"\" WHERE \"" + column + L"\" NOT" + in)[0]);
    }
    // If the set had no additional info to begin with, finding none after the deletion would prove
    // nothing.
    ASSERT_GT(std::stol(Rows(L"SELECT COUNT(*) FROM \"AdditionalInfo\" WHERE \"FkIdent\"" + in)[0]), 0);

    // Collects the texts that the deletion reports through Info, without showing anything.
    struct Recorder : CContainerProgress {
        Recorder() : CContainerProgress(CContainerProgress::Silent, 1.0f) {}
        void Info(const CString& text) override { texts.push_back(text.GetString()); }
        std::vector<std::wstring> texts;
    } progress;
    table.DeleteMeasurements(set, &progress);
    for (const auto& [name, column] : tables) {
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"" + name + L"\" WHERE \"" + column + L"\"" + in)[0], L"0")
            << Narrow(name.c_str());
        EXPECT_EQ(std::stol(Rows(L"SELECT COUNT(*) FROM \"" + name + L"\" WHERE \"" + column + L"\" NOT" + in)[0]),
                  others[name])
            << Narrow(name.c_str());
    }
    // One text is reported per measurement, counted from 1, so index 2 holds "3 / 12" and index 11
    // the last one.
    ASSERT_EQ(progress.texts.size(), doomed.size());
    EXPECT_EQ(progress.texts[2], L"3 / 12");
    EXPECT_EQ(progress.texts[11], L"12 / 12");
    EXPECT_FLOAT_EQ(progress.GetProgress(), 1.0f);
    EXPECT_EQ(set.Rows(), 12);  // the set itself stays
}

// A trigger refuses to delete ident 8 alone. The other three could be deleted, so their rows
// survive only if the whole set is deleted in one transaction.
TEST_P(Search, AFailedDeletionLeavesEveryMeasurementOfTheSet) {
    if (GetParam() == Backend::Sqlite) {
        // SQLite takes the refusal in the body of the trigger itself; PostgreSQL needs a trigger
        // function, which must exist before the trigger names it.
        Rows(L"CREATE TRIGGER refuse BEFORE DELETE ON \"MainData\" WHEN OLD.\"PkIdent\" = 8 BEGIN SELECT "
             L"RAISE(ABORT, 'refused'); END");
    } else {
        Rows(L"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE "
             L"plpgsql");
        Rows(L"CREATE TRIGGER refuse BEFORE DELETE ON \"MainData\" FOR EACH ROW WHEN (OLD.\"PkIdent\" = 8) "
             L"EXECUTE FUNCTION refuse()");
    }
    const std::wstring in = L" IN (3,5,8,13)";
    // Gives a single row with three counts joined by "|", so one comparison covers the
    // measurements, their additional info and their archive rows.
    const auto before = Rows(L"SELECT (SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\"" + in +
                             L"), (SELECT COUNT(*) FROM \"AdditionalInfo\" WHERE \"FkIdent\"" + in +
                             L"), (SELECT COUNT(*) FROM \"ArchiveData\" WHERE \"FkIdent\"" + in + L")");
    CMainDataTable table(m_settings);
    CTemporaryTable set(m_settings, L"Doomed");
    for (long ident : {3, 5, 8, 13})
        set.AddNewRow(ident);
    // The null pointer also shows that a deletion can run without a progress object.
    EXPECT_THROW(table.DeleteMeasurements(set, nullptr), CDatabaseAccessorException);
    EXPECT_EQ(Rows(L"SELECT (SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\"" + in +
                   L"), (SELECT COUNT(*) FROM \"AdditionalInfo\" WHERE \"FkIdent\"" + in +
                   L"), (SELECT COUNT(*) FROM \"ArchiveData\" WHERE \"FkIdent\"" + in + L")"),
              before);
    // Shows that all four measurements were there at the start; otherwise the comparison above
    // could hold for counts of zero.
    EXPECT_EQ(before[0].substr(0, 2), L"4|");
}

TEST_P(Search, DeletingAnEmptySetDeletesNothingAndEndsTheProgress) {
    CMainDataTable table(m_settings);
    CTemporaryTable set(m_settings, L"Doomed");
    CContainerProgress progress(CContainerProgress::Silent, 1.0f);
    table.DeleteMeasurements(set, &progress);
    // With no measurement to count, the progress must still reach its end, or a caller waiting for
    // it would see an unfinished bar.
    EXPECT_FLOAT_EQ(progress.GetProgress(), 1.0f);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\"")[0], L"2000");
    // The same empty set without a progress object must pass without an exception.
    table.DeleteMeasurements(set, nullptr);
}

// Runs each test once per database. The function supplies the ending of the test's name, which may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Search, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace

// Query lists and their rows against the transformation's rules, on both servers: hostile rows
// and queries give the texts of the rules and a failed read, never an endless one.
#include "StemwoodTestSupport.h"

#include "basic-modules/ParamQueryTransformer.h"

#include "platform/core/CodePage.h"

using namespace stemwoodtest;
using platform::db::ColumnKind;
using platform::db::Value;
using stemwood::CVarToString;

namespace {

class QueryLists : public LookupTest {
public:
    // The type's data read straight from the database.
    int ReadType(const wchar_t* type, CLake& lake) {
        stemwood::CParamDatabase database;
        Open(database);
        return stemwood::ReadTypeData(database, lake, type, L"Bench A");
    }
    void Open(stemwood::CParamDatabase& database) {
        const bool opened =
            Kind() == Backend::Sqlite
                ? database.OpenFile(CString(m_database.Database().c_str()), false, PrWin::StyleWarning)
                : database.OpenConnection(Backend::Postgres, m_database.ConnectionString(), false, PrWin::StyleWarning);
        EXPECT_TRUE(opened) << platform::db::testing::Diagnosis();
    }
    void SetQuery(const wchar_t* name, const std::wstring& sql) {
        Run(L"UPDATE [StoredQueries] SET [SqlText] = '" + sql + L"' WHERE [Name] = '" + name + L"'");
    }
};

struct BadList {
    const char* name;
    std::vector<std::wstring> statements;
    int result;
    std::vector<std::pair<const wchar_t*, PrWin::Style>> reports;
};

const BadList kBadLists[] = {
    {"KindsAreCaseSensitive",
     {L"UPDATE [C++CandidateQuery] SET [QueryDataStructure] = 'tablesnglline' WHERE [Name] = 'qLimits'"},
     2,
     {}},
    {"ANullFailsItsRecord",
     {L"UPDATE [TypeLimit] SET [Low] = NULL WHERE [Idx] = '<2>'"},
     2,
     {{L"CVarToString::process(): Unknown value type in column 'Low' of record set 'qLimits'\n", PrWin::StyleWarning},
      {L"TransformQuery() can not decode database query\n", PrWin::StyleWarning}}},
    {"ANullInTheIdColumnFailsToo",
     {L"UPDATE [TypeLimit] SET [ID] = NULL"},
     2,
     {{L"CVarToString::process(): Unknown value type in column 'ID' of record set 'qLimits'\n", PrWin::StyleWarning}}},
    {"AColumnOfAnUnknownType",
     {L"UPDATE [StoredQueries] SET [SqlText] = 'SELECT [Section], [Idx], [ID], CAST([Note] AS BLOB) AS [Raw] FROM "
      L"[TypeLimit] WHERE [TypeName] = {Getriebe-Typ}' WHERE [Name] = 'qLimits'"},
     2,
     {{L"CVarToString::process(): Missing value in column 'Raw' of record set 'qLimits'\n", PrWin::StyleWarning}}},
    {"AnIdColumnLastIsRefused",
     {L"UPDATE [StoredQueries] SET [SqlText] = 'SELECT [Key], [AliasName], [ID] FROM [TypeRow] WHERE [AliasName] = "
      L"{Getriebe-Typ}' WHERE [Name] = 'qType'"},
     2,
     {{L"Field name 'ID' not found in Query, contact Brenlo\n", PrWin::StyleAlarm}}},
    {"AQueryWithoutIdIsRefused",
     {L"UPDATE [StoredQueries] SET [SqlText] = 'SELECT [Key], [AliasName] FROM [TypeRow] WHERE [AliasName] = "
      L"{Getriebe-Typ}' WHERE [Name] = 'qType'"},
     2,
     {{L"Field name 'ID' not found in Query, contact Brenlo\n", PrWin::StyleAlarm}}},
    {"AListNamingItself",
     {L"INSERT INTO [TypeSubList] VALUES ('TypeSubList', '', '', 'ListOfList', '', '')",
      L"INSERT INTO [C++CandidateQuery] VALUES ('TypeSubList', '', '', 'ListOfList', '', '')"},
     2,
     {{L"TransformWithParameterRecursive() list of list query nested deeper than 16 levels in 'TypeSubList'\n",
       PrWin::StyleWarning}}},
    {"TwoListsNamingEachOther",
     {L"INSERT INTO [TypeSubList] VALUES ('GenSubList', '', '', 'ListOfList', '', '')",
      L"INSERT INTO [GenSubList] VALUES ('TypeSubList', '', '', 'ListOfList', '', '')",
      L"INSERT INTO [C++CandidateQuery] VALUES ('GenSubList', '', '', 'ListOfList', '', '')"},
     2,
     {}},
    {"AMissingStoredQuery",
     {L"DELETE FROM [StoredQueries] WHERE [Name] = 'qLimits'"},
     2,
     {{L"Item not found in this collection: query 'qLimits'. (0)\n", PrWin::StyleWarning},
      {L"TransformQuery() failed to open a record set\n", PrWin::StyleWarning}}},
    {"AParameterTheQueryDoesNotHave",
     {L"UPDATE [C++CandidateQuery] SET [QueryParameterName] = '[Typ]' WHERE [Name] = 'qType'"},
     2,
     {{L"Item not found in this collection: parameter 'Typ' of query 'qType'. (0)\n", PrWin::StyleWarning}}},
    {"AParameterLeftWithoutValue",
     {L"UPDATE [C++CandidateQuery] SET [QueryParameterName] = '' WHERE [Name] = 'qType'"},
     2,
     {{L"Too few parameters. Expected 1. (0)\n", PrWin::StyleWarning},
      {L"TransformQuery() failed opening record set with the query\n", PrWin::StyleWarning}}},
    {"ATypeWithoutBaseNameIsNotFound",
     {L"UPDATE [StoredQueries] SET [SqlText] = 'SELECT [Key], [ID], [AliasName] FROM [TypeRow] WHERE [AliasName] = "
      L"{Getriebe-Typ}' WHERE [Name] = 'qType'"},
     1,
     {}},
    {"AListWithoutItsColumns",
     {L"ALTER TABLE [TypeSubList] DROP COLUMN [P-Name]"},
     2,
     {{L"TransformWithParameterRecursive() can not decode database list of list query w. params\n",
       PrWin::StyleWarning}}},
    {"ARowThatMatchesNothingIsNoFailure", {L"DELETE FROM [TypeMode]"}, 0, {}},
};

class BadListCases : public QueryLists {};

TEST_P(BadListCases, ReportAndResult) {
    const BadList& c = kBadLists[CaseNumber() - 1];
    SCOPED_TRACE(c.name);
    for (std::wstring statement : c.statements) {
        // The servers name their byte strings differently.
        const size_t blob = statement.find(L"AS BLOB");
        if (blob != std::wstring::npos && Kind() == Backend::Postgres)
            statement.replace(blob, 7, L"AS BYTEA");
        ASSERT_NO_FATAL_FAILURE(Run(statement));
    }
    CLake lake;
    EXPECT_EQ(ReadType(L"GBX-100", lake), c.result);
    for (const auto& [fragment, style] : c.reports)
        EXPECT_EQ(StylesOf(fragment), std::vector<PrWin::Style>{style}) << platform::ToUtf8(fragment);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadListCases,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Range(1, static_cast<int>(std::size(kBadLists)) + 1)),
                         LookupParamName);

TEST_P(QueryLists, AFailedTypeReadFailsTheLookupAndKeepsTheCacheFiles) {
    Run(L"UPDATE [TypeLimit] SET [High] = NULL");
    EXPECT_EQ(Lookup(L"GBX-100"), 0);
    EXPECT_EQ(StylesOf(L"Can not decode database\n"), std::vector<PrWin::Style>{PrWin::StyleAlarm});
    EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(Cache(L"GBX-100"))));
    EXPECT_EQ(Bytes(Cache(L"General")), Golden("General.sea")) << "the general part stands on its own";
}

TEST_P(QueryLists, AStatementTheQueryHidesInItsNameIsNotRun) {
    // A list row names lists and queries, never SQL: a name with a bracket is no name.
    Run(L"INSERT INTO [TypeSubList] VALUES ('x] ; DELETE FROM [TypeRow', '', '', 'ListOfList', '', '')");
    CLake lake;
    EXPECT_EQ(ReadType(L"GBX-100", lake), 2);
    EXPECT_EQ(One(L"SELECT count(*) FROM \"TypeRow\""), L"3");
}

TEST_P(QueryLists, TheCachingVersionsAreReadByColumnName) {
    const std::wstring from = L" FROM [TypeCache] WHERE [TypeName] = {Getriebe-Typ}";
    SetQuery(L"QueryCaching", L"SELECT [CachePath], [GeneralVersion], [BoxVersion]" + from);
    stemwood::CParamDatabase database;
    Open(database);
    EXPECT_EQ(stemwood::ReadCachingVersions(database, L"GBX-100"), (std::pair<long, long>(5, 6)));
    EXPECT_EQ(stemwood::ReadCachingVersions(database, L"unknown"), (std::pair<long, long>(-1, -1)));
    EXPECT_TRUE(StylesOf(L"Item not found").empty());

    // A query without one of the three columns fails as its binding does, also for a type it
    // does not answer.
    SetQuery(L"QueryCaching", L"SELECT [BoxVersion], [GeneralVersion]" + from);
    EXPECT_EQ(stemwood::ReadCachingVersions(database, L"GBX-100"), (std::pair<long, long>(-1, -1)));
    EXPECT_EQ(stemwood::ReadCachingVersions(database, L"unknown"), (std::pair<long, long>(-1, -1)));
    EXPECT_EQ(StylesOf(L"Item not found in this collection: field 'CachePath' of query 'QueryCaching'. (0)\n"),
              (std::vector<PrWin::Style>{PrWin::StyleWarning, PrWin::StyleWarning}));
}

INSTANTIATE_TEST_SUITE_P(Servers, QueryLists,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Values(0)),
                         LookupParamName);

// Value texts; the expected doubles are Python's '%g' of the same numbers.
TEST(ValueTexts, AsTheLakeHoldsThem) {
    struct Case {
        Value value;
        ColumnKind kind;
        int code;
        const wchar_t* text;
    } const cases[] = {
        {Value(int64_t{-42}), ColumnKind::Integer32, 0, L"-42"},
        {Value(int64_t{1}), ColumnKind::Integer16, 0, L"1"},
        {Value(int64_t{9000000000}), ColumnKind::Integer64, 0, L"9000000000"},
        {Value(0.1), ColumnKind::Real64, 0, L"0.1"},
        {Value(1234567.0), ColumnKind::Real64, 0, L"1.23457e+06"},
        {Value(1e-05), ColumnKind::Real32, 0, L"1e-05"},
        {Value(-0.0001234), ColumnKind::Real64, 0, L"-0.0001234"},
        {Value(100000.0), ColumnKind::Real64, 0, L"100000"},
        {Value(5.0), ColumnKind::Real64, 0, L"5"},
        {Value(L"2026-01-01 10:00:00"), ColumnKind::Timestamp, 0, L"1767261600"},
        {Value(L"1970-01-01 00:00:00.250"), ColumnKind::Timestamp, 0, L"0"},
        {Value(L"not a date"), ColumnKind::Timestamp, 2, L""},
        {Value(L"plain"), ColumnKind::Text, 0, L"plain"},
        {Value(L"x y"), ColumnKind::Text, 0, L"\"x y\""},
        {Value(L"tab\there"), ColumnKind::Text, 0, L"\"tab\there\""},
        {Value(L""), ColumnKind::Text, 0, L""},
        {Value(), ColumnKind::Integer32, 1, L"----"},
        {Value(), ColumnKind::Text, 1, L"----"},
        {Value(L"bytes"), ColumnKind::Other, 2, L""},
    };
    for (const Case& c : cases) {
        std::wstring text = L"junk";
        EXPECT_EQ(CVarToString::Convert(c.value, c.kind, text), c.code) << platform::ToUtf8(c.text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(QueryKinds, KeywordsExactly) {
    EXPECT_EQ(stemwood::ParseQueryKind(L"TableSnglLine"), 1);
    EXPECT_EQ(stemwood::ParseQueryKind(L"TableMultiLine"), 2);
    EXPECT_EQ(stemwood::ParseQueryKind(L"TableToCols"), 3);
    EXPECT_EQ(stemwood::ParseQueryKind(L"SingleList"), 4);
    EXPECT_EQ(stemwood::ParseQueryKind(L"MultiList"), 5);
    EXPECT_EQ(stemwood::ParseQueryKind(L"ListOfList"), 6);
    for (const wchar_t* other : {L"listoflist", L"ListOfList ", L"", L"Table"})
        EXPECT_EQ(stemwood::ParseQueryKind(other), 0);
}

}  // namespace

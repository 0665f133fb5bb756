/*
 * Checks the parameter database services on both backends: recognising a database, sessions,
 * language, version numbers, and the saving and loading of seas. Each test loads a fresh "current"
 * fixture, calls the service through the test's connection and then reads the tables with the
 * server's own client. Several tests also search the connection's statement log, to prove that
 * values were bound and not written into the SQL. The expected numbers come from the fixture, so a
 * change to its rows has to be followed here.
 */
#include "FenmarkTestSupport.h"

#include "databases/VyrParamDbServices.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

using namespace fenmarktest;

namespace {

class ParamDbServices : public FenmarkTest {};

// Entries given as (name, value).
void Fill(CResourceSea& sea, const std::vector<std::pair<CString, CString>>& entries) {
    for (const auto& [name, value] : entries)
        sea.SetLine(name, value);
}

CString Value(CResourceSea& sea, const wchar_t* name) {
    CString value;
    if (sea.GetLine(name, value) == 0)
        return L"<none>";
    return value;
}

}  // namespace

TEST_P(ParamDbServices, RecognisesAParameterDatabaseAndItsOptionalTables) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    bool stores = false, learn = false;
    EXPECT_TRUE(CVyrParamDbServices::CheckIsParamDb(&m_connection, &stores, &learn));
    EXPECT_TRUE(stores);
    EXPECT_TRUE(learn);
    // Both flag pointers are optional.
    EXPECT_TRUE(CVyrParamDbServices::CheckIsParamDb(&m_connection, nullptr, nullptr));
    Run(L"DROP TABLE [IpLearnParams]");
    Run(L"DROP TABLE [ApplicationSignal]");
    // The flags are filled even when the answer is no: learn was true from the first call and must
    // now turn false, while stores stays true.
    EXPECT_FALSE(CVyrParamDbServices::CheckIsParamDb(&m_connection, &stores, &learn));
    EXPECT_TRUE(stores);
    EXPECT_FALSE(learn);
}

TEST_P(ParamDbServices, SessionsAreCountedAndAFailedOpenStaysClosed) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    EXPECT_TRUE(m_connection.StartSession());
    EXPECT_TRUE(m_connection.StartSession());
    EXPECT_TRUE(m_connection.StartSession());
    // Sessions nest. After three starts two ends leave one use, so the session stays open until
    // the third end.
    m_connection.EndSession();
    m_connection.EndSession();
    EXPECT_TRUE(m_connection.SessionOpen());
    m_connection.EndSession();
    EXPECT_FALSE(m_connection.SessionOpen());

    CVyrDbConnection other;
    // This is a SQLite file for either parameter, as the test is about the failed open and not
    // about the server.
    EXPECT_FALSE(other.OpenAccessDb(platform::Utf8ToWide((m_database.Folder() / "missing.db").string()).c_str()));
    EXPECT_FALSE(other.Connected());
    EXPECT_FALSE(other.StartSession());
    EXPECT_FALSE(other.SessionOpen());
}

TEST_P(ParamDbServices, LanguageCodesAreReadAndWritten) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    EXPECT_EQ(CVyrParamDbServices::GetParamDbLanguage(&m_connection), 1033);
    CVyrParamDbServices::SetParamDbLanguage(1031, &m_connection);
    EXPECT_EQ(One(L"SELECT \"Code\" FROM \"Language\""), L"CG");
    EXPECT_EQ(CVyrParamDbServices::GetParamDbLanguage(&m_connection), 1031);
    // 1032 has no code to store, so the call leaves the "CG" written for 1031 in place.
    CVyrParamDbServices::SetParamDbLanguage(1032, &m_connection);
    EXPECT_EQ(One(L"SELECT \"Code\" FROM \"Language\""), L"CG");
    Run(L"UPDATE [Language] SET [Code] = 'ce'");
    // A code that is not recognised reads as 1024 and not as the last valid language.
    EXPECT_EQ(CVyrParamDbServices::GetParamDbLanguage(&m_connection), 1024);
    EXPECT_EQ(m_connection.SessionUses(), 0);
}

TEST_P(ParamDbServices, VersionsAreReadWithTheTypeNameBound) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrParamDbServices services;
    EXPECT_EQ(services.GetDbVersion(&m_connection), 12);
    EXPECT_EQ(services.GetGeneralDataVersion(&m_connection), 6);
    // The apostrophe would end a text literal if the name were pasted into the statement; the log
    // check below shows that the name never appears there.
    EXPECT_EQ(services.GetTypeDataVersion(&m_connection, L"O'Neil gear"), 7);
    EXPECT_EQ(services.GetTypeDataVersion(&m_connection, L"GBX-100"), 5);
    // An unknown type answers -1 and a null connection -2, so callers can tell the two apart.
    EXPECT_EQ(services.GetTypeDataVersion(&m_connection, L"unknown"), -1);
    EXPECT_EQ(services.GetDbVersion(nullptr), -2);
    for (const std::wstring& sql : m_connection.Database().Log().Entries())
        EXPECT_EQ(sql.find(L"Neil"), std::wstring::npos) << platform::WideToUtf8(sql);
}

TEST_P(ParamDbServices, RaisingTheVersionsStampsGeneralDataAndEveryType) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrParamDbServices services;
    // The database version goes from 12 to 13 and the version counter from 7 to 8. General data
    // stood at 6 and still becomes 8: parts are stamped with the new counter, not raised by one
    // each. The type list {-1} here reaches every type.
    EXPECT_EQ(services.IncreaseDbVersion(CString(L"it's \"done\""), &m_connection, true, {-1}), 13u);
    EXPECT_EQ(Rows(L"SELECT \"CurrentVersion\", \"GeneralVersion\" FROM \"CurrentVersion\""),
              std::vector<std::wstring>{L"8|8"});
    EXPECT_EQ(Rows(L"SELECT \"Id\", \"Version\" FROM \"TypeVersion\" ORDER BY \"Id\""),
              (std::vector<std::wstring>{L"3|8", L"4|8", L"5|8"}));
    EXPECT_EQ(Rows(L"SELECT \"Operator\", \"Comment\", \"VersionCounter\" FROM \"Version\" WHERE \"Version\" = 13"),
              std::vector<std::wstring>{L"Kestrim|it's \"done\"|8"});
    for (const std::wstring& sql : m_connection.Database().Log().Entries())
        EXPECT_EQ(sql.find(L"done"), std::wstring::npos) << platform::WideToUtf8(sql);
}

TEST_P(ParamDbServices, RaisingTheVersionsOfSomeTypesLeavesGeneralDataAlone) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    CVyrParamDbServices services;
    // General data keeps its 6, and type 4, which is not listed, keeps its 6 too; types 3 and 5
    // take the new counter 8.
    EXPECT_EQ(services.IncreaseDbVersion(CString(), &m_connection, false, {3, 5}), 13u);
    EXPECT_EQ(Rows(L"SELECT \"CurrentVersion\", \"GeneralVersion\" FROM \"CurrentVersion\""),
              std::vector<std::wstring>{L"8|6"});
    EXPECT_EQ(Rows(L"SELECT \"Id\", \"Version\" FROM \"TypeVersion\" ORDER BY \"Id\""),
              (std::vector<std::wstring>{L"3|8", L"4|6", L"5|8"}));
    // An empty comment is replaced by the operator's name in brackets.
    EXPECT_EQ(One(L"SELECT \"Comment\" FROM \"Version\" WHERE \"Version\" = 13"), L"(Kestrim)");
}

TEST_P(ParamDbServices, AFailedStatementUndoesTheWholeVersionRaise) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    // Makes one statement of the raise fail while the tables of the others still exist.
    Run(L"DROP TABLE [TypeVersion]");
    CVyrParamDbServices services;
    // 0 means failure. The counters must still read 7 and 6 and the highest version 12, so nothing
    // of the raise may remain.
    EXPECT_EQ(services.IncreaseDbVersion(CString(L"x"), &m_connection, true, {3}), 0u);
    EXPECT_EQ(Rows(L"SELECT \"CurrentVersion\", \"GeneralVersion\" FROM \"CurrentVersion\""),
              std::vector<std::wstring>{L"7|6"});
    EXPECT_EQ(One(L"SELECT Max(\"Version\") FROM \"Version\""), L"12");
}

TEST_P(ParamDbServices, SeasAreSavedLineByLineAndLoadedBack) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    seatest::ScopedSeas seas;
    CResourceSea sea;
    Fill(sea, {{L"Alpha", L"it's one"}, {L"Beta", L"2"}, {L"Gamma", L""}});
    CVyrParamDbServices services;
    ASSERT_TRUE(services.SaveResSeaAs(&sea, L"TestSea", &m_connection));
    // Line numbers rise in steps of 5, and an empty value is stored as a single blank.
    EXPECT_EQ(Rows(L"SELECT \"LineIdx\", \"SeaIdx\", \"ResName\", \"ListIdx\", \"ResValues\" FROM \"TestSea\" ORDER BY "
                   L"\"LineIdx\""),
              (std::vector<std::wstring>{L"5|0|Alpha|0|it's one", L"10|0|Beta|0|2", L"15|0|Gamma|0| "}));
    // Saving again replaces the table's content; appending would give 6 rows.
    ASSERT_TRUE(services.SaveResSeaAs(&sea, L"TestSea", &m_connection));
    EXPECT_EQ(One(L"SELECT COUNT(*) FROM \"TestSea\""), L"3");
    for (const std::wstring& sql : m_connection.Database().Log().Entries())
        EXPECT_EQ(sql.find(L"one"), std::wstring::npos) << platform::WideToUtf8(sql);

    CResourceSea loaded;
    Fill(loaded, {{L"Old", L"1"}});
    // A successful load replaces what the sea held, so "Old" disappears.
    ASSERT_TRUE(services.LoadResSeaAs(&loaded, L"TestSea", &m_connection));
    EXPECT_EQ(Value(loaded, L"Alpha"), L"it's one");
    EXPECT_FALSE(loaded.HasEntry(L"Old"));
    EXPECT_EQ(m_connection.SessionUses(), 0);

    CResourceSea kept;
    Fill(kept, {{L"Old", L"1"}});
    // A failed load must not empty the target first, so the old entry is still there.
    EXPECT_FALSE(services.LoadResSeaAs(&kept, L"NoSuchSea", &m_connection));
    EXPECT_TRUE(kept.HasEntry(L"Old"));
}

TEST_P(ParamDbServices, AnOverLongLineRefusesTheSaveBeforeAnythingIsDeleted) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    seatest::ScopedSeas seas;
    CVyrParamDbServices services;
    CResourceSea first;
    Fill(first, {{L"Alpha", L"1"}});
    ASSERT_TRUE(services.SaveResSeaAs(&first, L"TestSea", &m_connection));
    // One name and one value, each a single character over its limit of 128 and 255. The valid
    // line "Beta" comes first, so a save that wrote until it met the bad line would show up in the
    // table.
    for (const auto& line :
         {std::pair{CString(L'n', 129), CString(L"1")}, std::pair{CString(L"Name"), CString(L'v', 256)}}) {
        CResourceSea longer;
        Fill(longer, {{L"Beta", L"2"}, line});
        EXPECT_FALSE(services.SaveResSeaAs(&longer, L"TestSea", &m_connection));
        EXPECT_EQ(Rows(L"SELECT \"ResName\" FROM \"TestSea\""), std::vector<std::wstring>{L"Alpha"});
    }
    CResourceSea fits;
    // Exactly at both limits the save goes through.
    Fill(fits, {{CString(L'n', 128), CString(L'v', 255)}});
    EXPECT_TRUE(services.SaveResSeaAs(&fits, L"TestSea", &m_connection));
}

TEST_P(ParamDbServices, TheSeaBaseStartsThePreferenceSeaAtTheNextThousand) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    // 178 lines end at 178 * 5 = 890 and the preference sea starts at 1000. One line more ends at
    // 895, and the start already moves to 2000, so the switch comes well before the numbers would
    // meet.
    for (const auto& [lines, start] : {std::pair{178, 1000}, std::pair{179, 2000}}) {
        seatest::ScopedSeas seas;
        for (int i = 0; i < lines; ++i)
            CSeaBase::ApplicationSea()->SetLine(CString(L"Entry") + std::to_wstring(i).c_str(), L"1");
        CSeaBase::PreferenceSea()->SetLine(L"Pref", L"a");
        CVyrParamDbServices services;
        ASSERT_TRUE(services.SaveSeabaseAs(L"Kestrim", &m_connection));
        EXPECT_EQ(One(L"SELECT Max(\"LineIdx\") FROM \"KestrimSeaBase\" WHERE \"SeaIdx\" = 0"),
                  std::to_wstring(lines * 5));
        EXPECT_EQ(One(L"SELECT \"LineIdx\" FROM \"KestrimSeaBase\" WHERE \"SeaIdx\" = 1"), std::to_wstring(start));
        // Emptied first, so the value found after the load can only come from the database.
        CSeaBase::PreferenceSea()->PurgeDataBase();
        ASSERT_TRUE(services.LoadSeabaseAs(L"Kestrim", &m_connection));
        EXPECT_EQ(Value(*CSeaBase::PreferenceSea(), L"Pref"), L"a");
    }
}

TEST_P(ParamDbServices, AListIsStoredWithItsClosingLine) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    seatest::ScopedSeas seas;
    CResourceSea sea;
    sea.AddListLine(L"Items", L"one's");
    sea.AddListLine(L"Items", L"two");
    CVyrParamDbServices services;
    ASSERT_TRUE(services.SaveResSeaAs(&sea, L"ListSea", &m_connection));
    // Two items give three rows: the closing "}" is a line of its own with the next list index.
    EXPECT_EQ(Rows(L"SELECT \"ListIdx\", \"ResValues\" FROM \"ListSea\" ORDER BY \"LineIdx\""),
              (std::vector<std::wstring>{L"1|one's", L"2|two", L"3|}"}));
    CResourceSea loaded;
    ASSERT_TRUE(services.LoadResSeaAs(&loaded, L"ListSea", &m_connection));
    // Saving the loaded sea to a second table shows that the closing line is neither lost nor
    // doubled on the way through.
    ASSERT_TRUE(services.SaveResSeaAs(&loaded, L"ListSea2", &m_connection));
    EXPECT_EQ(Rows(L"SELECT \"ListIdx\", \"ResValues\" FROM \"ListSea2\" ORDER BY \"LineIdx\""),
              (std::vector<std::wstring>{L"1|one's", L"2|two", L"3|}"}));
}

TEST_P(ParamDbServices, TableNamesThatCannotBeQuotedAreRefused) {
    ASSERT_NO_FATAL_FAILURE(Load("current"));
    seatest::ScopedSeas seas;
    CResourceSea sea;
    Fill(sea, {{L"Alpha", L"1"}});
    CVyrParamDbServices services;
    // A ']' or a double quote would end a quoted table name early, and the last name tries to
    // carry a second statement. The count of "Mode" shows that none was run.
    for (const wchar_t* name : {L"Bad]Name", L"Bad\"Name", L"", L"x;DROP TABLE [Mode]"})
        EXPECT_FALSE(services.SaveResSeaAs(&sea, name, &m_connection)) << platform::WideToUtf8(name);
    EXPECT_EQ(One(L"SELECT COUNT(*) FROM \"Mode\""), L"2");
}

// Runs each test above once for either backend, with the backend in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ParamDbServices, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// The ident collection table, the main table, the id/name and additional-information services
// and the archive file service on a result database of both servers.

#include "ResultDbTestSupport.h"

#include "databases/FenmarkWindows.h"
#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbArchiveFileService.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbQueryInfo.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <filesystem>
#include <fstream>

using namespace fenmarktest;
using platform::db::Backend;

namespace {

// Leaves Load to each test instead of a SetUp, because one test needs the fixture with a row that
// has no time.
class ResultTables : public ResultDbTest {};

// Collects every measurement of the fixture (the current year and before).
void CollectAll(CVyrDbConnection& connection, CIdentCollectionTable& collection) {
    // An ASSERT in here leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    // The range runs from 0 to three days (3 * 86400 seconds) ahead of now, which also takes in
    // rows dated shortly after the present.
    ASSERT_TRUE(collection.Create(&connection)) << ResultDbDiagnosis();
    CResultDbQueryInfo query;
    query.m_timeSelection = 10;
    query.m_firstTime = 0;
    query.m_secondTime = std::time(nullptr) + 3 * 86400;
    ASSERT_TRUE(query.CollectMatchingIdents(&collection)) << ResultDbDiagnosis();
}

}  // namespace

TEST_P(ResultTables, IdentTableTakesTheNextSecondAfterAClashAndIsEmptiedCountedAndRead) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    // Both objects have the same base name and are created one right after the other. The name
    // carries a time stamp in whole seconds, so the second has to step aside to a free one.
    CIdentCollectionTable first(L"Same"), second(L"Same");
    ASSERT_TRUE(first.Create(&m_connection)) << ResultDbDiagnosis();
    ASSERT_TRUE(second.Create(&m_connection)) << ResultDbDiagnosis();
    const std::wstring a = first.TableName().GetString(), b = second.TableName().GetString();
    ASSERT_EQ(a.substr(0, 6), L"#Same_");
    std::tm when{};
    ASSERT_TRUE(strptime(platform::WideToUtf8(a.substr(6)).c_str(), "%Y%m%d%H%M%S", &when));
    // With -1, mktime finds out itself whether summer time applies; the 0 left by the initialiser
    // could shift the result by an hour. Adding one to the time and not to the digits carries over
    // correctly: 20240131235959 is followed by 20240201000000.
    when.tm_isdst = -1;
    const std::time_t next = std::mktime(&when) + 1;
    std::tm local{};
    localtime_r(&next, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    EXPECT_EQ(platform::WideToUtf8(b), std::string("#Same_") + stamp);

    // Every measurement of the fixture, on any day of the year (the current year holds none of
    // them in its first days).
    CResultDbQueryInfo query;
    query.m_timeSelection = 10;
    query.m_firstTime = 0;
    query.m_secondTime = std::time(nullptr) + 3 * 86400;
    ASSERT_TRUE(query.CollectMatchingIdents(&first));
    const unsigned count = first.Count();
    ASSERT_GT(count, 10u);
    EXPECT_EQ(first.GetCount(), count);
    ASSERT_TRUE(first.ReadData());
    EXPECT_EQ(first.DieIdents().size(), count);
    EXPECT_EQ(second.GetCount(), 0u);
    // Create on a ready table empties it.
    ASSERT_TRUE(first.Create(&m_connection));
    // The ready table is used again under its old name; a new stamp would mean that a second table
    // had been made.
    EXPECT_EQ(first.TableName().GetString(), a);
    EXPECT_EQ(first.GetCount(), 0u);
    ASSERT_TRUE(first.ReadData());
    EXPECT_TRUE(first.DieIdents().empty());
    ASSERT_TRUE(query.CollectMatchingIdents(&first));
    EXPECT_TRUE(first.Reset());
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(first.GetCount(), 0u);
    // Close may be called twice. Afterwards the object has neither table nor connection, and
    // counting, reading and resetting must answer 0 or false.
    first.Close();
    EXPECT_FALSE(first.TableReady());
    EXPECT_EQ(first.DbConnection(), nullptr);
    first.Close();
    EXPECT_EQ(first.GetCount(), 0u);
    EXPECT_FALSE(first.ReadData());
    EXPECT_FALSE(first.Reset());
}

TEST_P(ResultTables, IdentTableBaseNamesAreCleaned) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    CIdentCollectionTable table(L"a.b'c\"d");
    ASSERT_TRUE(table.Create(&m_connection)) << ResultDbDiagnosis();
    // The dot becomes an underscore and both kinds of quote become a hyphen, so the base name
    // cannot end the quoted table name early. Nine characters are compared because the time stamp
    // after them varies.
    EXPECT_EQ(std::wstring(table.TableName().GetString()).substr(0, 9), L"#a_b-c-d_");
}

TEST_P(ResultTables, ACopyThatGoesLeavesTheSharedTableToItsOtherHolder) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    CIdentCollectionTable table;
    ASSERT_NO_FATAL_FAILURE(CollectAll(m_connection, table));
    const unsigned count = table.Count();
    {
        // The copy refers to the same server table. When the block ends its destructor runs while
        // the original still holds the table, so the table must not be dropped there; the count
        // below would show it.
        CIdentCollectionTable copy(table);
        EXPECT_EQ(copy.GetCount(), count);
    }
    EXPECT_EQ(table.GetCount(), count);
    CResultDbMainTable main;
    EXPECT_TRUE(main.ReadData(table));
    EXPECT_EQ(main.Count(), count);
}

TEST_P(ResultTables, ResetAnswersFalseWhenTheTableCannotBeEmptied) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    CIdentCollectionTable table;
    ASSERT_NO_FATAL_FAILURE(CollectAll(m_connection, table));
    // Drops the table behind the object's back. Run works on m_connection, the connection that
    // made the table; a temporary table is not visible to other sessions.
    ASSERT_NO_FATAL_FAILURE(Run(L"DROP TABLE " + std::wstring(table.BracketedName().GetString())));
    EXPECT_FALSE(table.Reset());
    EXPECT_FALSE(m_reports.Reports().empty());
}

TEST_P(ResultTables, MainRowsAreReadAndAReusedEntryShowsNoEarlierTime) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr), 0, true));
    const auto rows = Rows(L"SELECT COUNT(*) FROM " + std::wstring(GetParam() == Backend::Postgres ? L"dbo." : L"") +
                           L"\"MainData\"");
    ASSERT_EQ(rows.size(), 1u);
    const unsigned total = static_cast<unsigned>(std::stoi(rows[0]));
    CResultDbMainTable main;
    // The row without a time has the highest identity; read a timed row into every entry first.
    ASSERT_TRUE(main.ReadData(&m_connection, static_cast<int>(total) - 1));
    ASSERT_EQ(main.Count(), 1u);
    EXPECT_NE(main.Entry(0)->m_time.GetTime(), 0);
    ASSERT_TRUE(main.ReadData(&m_connection, static_cast<int>(total)));
    ASSERT_EQ(main.Count(), 1u);
    // The entry still held the time of the row read before. A NULL in the column must set it to 0
    // and not leave the old value.
    EXPECT_EQ(main.Entry(0)->m_time.GetTime(), 0);
    EXPECT_STREQ(main.Entry(0)->m_serial, L"no time");
    EXPECT_FALSE(main.ReadData(&m_connection, 0));
    EXPECT_EQ(main.Count(), 0u);

    CIdentCollectionTable table;
    ASSERT_NO_FATAL_FAILURE(CollectAll(m_connection, table));
    ASSERT_TRUE(main.ReadData(table));
    // One less than the table holds: the row without a time lies in no time range, so CollectAll
    // cannot have collected it.
    ASSERT_EQ(main.Count(), total - 1);
    const auto first = Rows(L"SELECT \"Serial\", \"Type\", \"Property\" FROM " +
                            std::wstring(GetParam() == Backend::Postgres ? L"dbo." : L"") +
                            L"\"MainData\" WHERE \"PkIdent\" = " + std::to_wstring(main.Entry(5)->m_ident));
    ASSERT_EQ(first.size(), 1u);
    // The client returns a row as one text with | between the columns. The property goes through a
    // signed 32-bit type, so a value with the top bit set compares as negative: 4294967295 becomes
    // -1.
    const std::wstring expected = std::wstring(main.Entry(5)->m_serial) + L"|" +
                                  std::to_wstring(main.Entry(5)->m_type) + L"|" +
                                  std::to_wstring(static_cast<int32_t>(main.Entry(5)->m_property));
    EXPECT_EQ(first[0], expected);
    std::set<int> idents;
    for (unsigned i = 0; i < main.Count(); ++i)
        idents.insert(main[i]->m_ident);
    ASSERT_TRUE(table.ReadData());
    EXPECT_EQ(idents, std::set<int>(table.DieIdents().begin(), table.DieIdents().end()));

    // An ident table without rows makes ReadData answer false, and the rows of the previous read
    // must be gone as well.
    CIdentCollectionTable empty(L"Empty");
    ASSERT_TRUE(empty.Create(&m_connection));
    EXPECT_FALSE(main.ReadData(empty));
    EXPECT_EQ(main.Count(), 0u);
}

TEST_P(ResultTables, IdNameTablesAreReadOnceAndKeysFoundByExactNames) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    CResultDbIdNameService names;
    ASSERT_TRUE(names.ReadData(&m_connection)) << ResultDbDiagnosis();
    EXPECT_EQ(names.GetName(CResultDbIdNameService::Types, 3), L"O'Neil gear");
    EXPECT_EQ(names.GetName(CResultDbIdNameService::StoreModules, 1), L"Curves");
    EXPECT_EQ(names.GetId(CResultDbIdNameService::Benches, L"Bench B"), 2);
    EXPECT_EQ(names.GetIdNameMap(CResultDbIdNameService::InstrParams).size(), 2u);
    // The log counts the statements sent. An unchanged count after the second ReadData proves that
    // the names came from memory.
    const uint64_t sent = m_connection.Database().Log().Count();
    EXPECT_TRUE(names.ReadData(&m_connection));
    EXPECT_EQ(m_connection.Database().Log().Count(), sent);

    EXPECT_EQ(names.GetQuinterKey(&m_connection, L"Run-up", L"O'Neil", L"Front", L"RMS", L"Level"), 2);
    // The whole text has to be compared as one name, which no row has, hence -1. If its quotes
    // ended the literal, the OR would be true for every row and a key would come back.
    EXPECT_EQ(names.GetQuinterKey(&m_connection, L"Run-up", L"O'Neil' OR '1'='1", L"Front", L"RMS", L"Level"), -1);
    EXPECT_EQ(names.GetQuinterKey(&m_connection, L"Coast", L"Mic", L"Rear", L"Order", L"First", L"Front"), 3);
    EXPECT_EQ(names.GetQuinterKey(&m_connection, 1, 1, 1, 1003, 77), 1);
    wchar_t file[CResultDbIdNameService::kFileNameLength + 1] = {};
    ASSERT_TRUE(names.GetFileName(2, file, &m_connection));
    // This service returns the name as it is stored, with backslashes.
    // CResultDbArchiveFileService, by contrast, gives its names with forward slashes.
    EXPECT_STREQ(file, L"2024\\05\\run2.arc");
    EXPECT_FALSE(names.GetFileName(99, file, &m_connection));
    names.Reset();
    EXPECT_FALSE(names.Loaded());
    EXPECT_EQ(names.GetName(CResultDbIdNameService::Types, 3), L"");
}

TEST_P(ResultTables, AdditionalValuesAreFoundByPartOfTheirName) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    // The 42 is there to be lost: each call replaces the content of the set and does not add to
    // it.
    std::set<int> values{42};
    EXPECT_EQ(CResultDbAdditionalInfoService::CollectAiValues(&m_connection, L"ACME", values), 2u);
    EXPECT_EQ(values, (std::set<int>{1, 6}));
    EXPECT_EQ(CResultDbAdditionalInfoService::CollectAiValues(&m_connection, L"'", values), 1u);
    EXPECT_EQ(values, std::set<int>{2});
    // In SQL LIKE an underscore stands for any one character, so this text tests a search
    // character with a second meaning; exactly one value may match.
    EXPECT_EQ(CResultDbAdditionalInfoService::CollectAiValues(&m_connection, L"0_ l", values), 1u);
    EXPECT_EQ(CResultDbAdditionalInfoService::CollectAiValues(&m_connection, L"nothing like it", values), 0u);
    EXPECT_TRUE(values.empty());
}

TEST_P(ResultTables, ArchiveRowsGiveFileAndPositionAndRefuseNamesOutsideTheSearchPaths) {
    ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
    CResultDbArchiveFileService archive;
    ASSERT_TRUE(archive.GetArchiveInfo(&m_connection, 1, -1)) << ResultDbDiagnosis();
    EXPECT_EQ(archive.ArchivId(), 1);
    EXPECT_EQ(archive.StartImFile(), 4096u);
    EXPECT_EQ(archive.StoreModuleId(), 0);
    EXPECT_STREQ(archive.ArchivName(), L"2024/05/run1.arc");
    // The quantity's row; a 32-bit offset the column wrapped is one above 2 GiB.
    ASSERT_TRUE(archive.GetArchiveInfo(&m_connection, 1, 2));
    EXPECT_EQ(archive.StoreModuleId(), 1);
    // A signed 32-bit column holds this offset as -1; adding 4294967296 gives 4294967295. In the
    // same way the 2147483648 below is stored as -2147483648.
    EXPECT_EQ(archive.StartImFile(), 4294967295u);
    ASSERT_TRUE(archive.GetArchiveInfo(&m_connection, 6, -1));
    EXPECT_EQ(archive.StartImFile(), 2147483648u);
    // "..", absolute, no file row, no archive row.
    for (int ident : {2, 3, 5, 77}) {
        // The service still holds the name from the successful call before the loop. A refusal
        // must clear it, or a caller that ignores the result would open the wrong archive.
        EXPECT_FALSE(archive.GetArchiveInfo(&m_connection, ident, -1)) << ident;
        EXPECT_STREQ(archive.ArchivName(), L"") << ident;
    }
    EXPECT_FALSE(m_reports.Containing(L"leaves its folder").empty());
    EXPECT_FALSE(m_reports.Containing(L"not a relative path").empty());
    ASSERT_TRUE(archive.GetArchiveInfo(&m_connection, 4, -1));
    EXPECT_EQ(std::wcslen(archive.ArchivName()), 255u);
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultTables, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

namespace {

// Answers the folder picker from a list and counts what was asked.
class ScriptedWindows : public FenmarkWindows {
public:
    bool AskConnectionSettings(CResultDbConnectionInfo&) override { return false; }
    // Fills the list even when it answers false, as a dialog might that was edited and then
    // cancelled. A test can thus see whether the caller takes the list over without looking at the
    // answer.
    bool OrganiseSearchPaths(CStringList& paths) override {
        paths.RemoveAll();
        paths.AddTail(L"/organised/");
        return organise;
    }
    // Title and initial folder are recorded before the answer is chosen, so cancelled picks are
    // counted too. Answers are used up from the front, and an empty list means that the user
    // cancels.
    bool PickFolder(const CString& title, const CString& initial, CString& folder) override {
        titles.push_back(title.GetString());
        initials.push_back(initial.GetString());
        if (answers.empty())
            return false;
        folder = answers.front().c_str();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<std::wstring> answers;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> initials;
    bool organise = true;
};

// Replaces message boxes and dialogs with scripted ones and puts the archive into two/sub. The
// folder one, which the tests also name, is not created, so it serves as a path without the file.
class ArchiveSearch : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text.GetString());
            // Without a prepared answer the box is cancelled, so a question too many ends the
            // search instead of repeating it forever.
            const int answer = m_boxAnswers.empty() ? IDCANCEL : m_boxAnswers.front();
            if (!m_boxAnswers.empty())
                m_boxAnswers.erase(m_boxAnswers.begin());
            return answer;
        });
        m_previousWindows = CurrentFenmarkWindows();
        SetFenmarkWindows(&m_windows);
        std::filesystem::create_directories(m_folder / "two/sub");
        std::ofstream(m_folder / "two/sub/run.arc") << "archive";
    }
    void TearDown() override {
        SetFenmarkWindows(m_previousWindows);
        platform::SetMessageBoxHook(m_previousBox);
    }
    std::wstring Folder(const char* name) { return platform::Utf8ToWide((m_folder / name).string()); }

    platform::testing::TempFolder m_folder{"fenmark-archive"};
    ScriptedWindows m_windows;
    FenmarkWindows* m_previousWindows = nullptr;
    platform::MessageBoxHook m_previousBox;
    std::vector<std::wstring> m_boxes;
    std::vector<int> m_boxAnswers;
};

// A service whose last archive row named "sub\run.arc", read from a SQLite result database.
bool Located(CResultDbArchiveFileService& archive, const platform::testing::TempFolder& folder) {
    const std::string path = (folder / "r.db").string();
    std::string output;
    // Makes the two tables with a single archive row: ident 1 refers to file 1 at offset 7. The
    // name's backslash is escaped twice, once for C++ and once for Python, so four in the source
    // become one in the database.
    platform::testing::RunCommand("python3 -c " + platform::testing::ShellQuoted(
                                                      "import sqlite3;d=sqlite3.connect('" + path +
                                                      "');d.execute('CREATE TABLE ArchiveData (FkIdent, FkStoreModule, "
                                                      "FkQuinter, FkFilename, Offset)');d.execute('CREATE TABLE Files "
                                                      "(ID, Name)');d.execute('INSERT INTO ArchiveData VALUES "
                                                      "(1,0,1,1,7)');d.execute(\"INSERT INTO Files VALUES "
                                                      "(1,'sub\\\\run.arc')\");d.commit()"),
                                  output);
    // The connection ends with this function, so the service has to work later from what it has
    // read, not from the database.
    CVyrDbConnection connection;
    return connection.OpenAccessDb(platform::Utf8ToWide(path).c_str()) && archive.GetArchiveInfo(&connection, 1, -1);
}

}  // namespace

TEST_F(ArchiveSearch, TheFirstSearchPathThatHoldsTheFileIsTakenWithoutAsking) {
    CResultDbArchiveFileService archive;
    ASSERT_TRUE(Located(archive, m_folder));
    EXPECT_STREQ(archive.ArchivName(), L"sub/run.arc");
    CString path = L"unchanged";
    EXPECT_FALSE(archive.ArchivPfadBilden(path));
    archive.ArchivSuchpfadHinzunehmen(Folder("one").c_str());
    // The same folder with and without its final slash counts as one path, so three calls leave
    // two entries. Paths are kept with the slash, as the last check of this test shows.
    archive.ArchivSuchpfadHinzunehmen((Folder("two") + L"/").c_str());
    archive.ArchivSuchpfadHinzunehmen(Folder("two").c_str());
    EXPECT_EQ(archive.ArchivSuchpfade().GetCount(), 2);
    EXPECT_TRUE(archive.IsModified());
    ASSERT_TRUE(archive.ArchivPfadNachfragen(path));
    EXPECT_EQ(path.GetString(), Folder("two") + L"/sub/run.arc");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_windows.titles.empty());

    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    CResourceList list(&sea, L"ResultDbArchivSuchpfade");
    // Writing returns the number of paths and clears the modified mark. A second service then
    // reads them back, and its last entry shows that the order is kept.
    EXPECT_EQ(archive.ArchivSuchpfadeLookup(list, lookup::write), 2);
    EXPECT_FALSE(archive.IsModified());
    CResultDbArchiveFileService reread;
    CResourceList again(&sea, L"ResultDbArchivSuchpfade");
    EXPECT_EQ(reread.ArchivSuchpfadeLookup(again, lookup::read), 2);
    EXPECT_EQ(reread.ArchivSuchpfade().GetTail().GetString(), Folder("two") + L"/");
}

TEST(ArchiveNames, RelativeNamesOfAnyLetterPassAndClimbingOrAbsoluteOnesAreRefused) {
    // Two dots are refused only as a whole part of the path: "ärger..arc" and "..b" pass,
    // "Prüf/../x" does not. Slash and backslash both separate parts, and a leading separator, a
    // drive letter or an empty name is refused too.
    const std::pair<const wchar_t*, bool> cases[] = {{L"2024\\05\\run.arc", true},
                                                     {L"Prüfung/ärger..arc", true},
                                                     {L"a/..b/c", true},
                                                     {L"Prüf/../x", false},
                                                     {L"..", false},
                                                     {L"a\\..\\..\\b", false},
                                                     {L"/etc/passwd", false},
                                                     {L"\\\\server\\x", false},
                                                     {L"C:\\x.arc", false},
                                                     {L"", false}};
    for (const auto& [name, relative] : cases) {
        CString reason;
        EXPECT_EQ(CResultDbArchiveFileService::IsRelativeArchiveName(name, reason), relative)
            << platform::WideToUtf8(name);
        // The reason is filled exactly when the name is refused, so it can be put into a message
        // without further checks.
        EXPECT_EQ(reason.IsEmpty(), relative) << platform::WideToUtf8(name);
    }
}

TEST_F(ArchiveSearch, AGivenRelativeNameIsCompletedAndAHostileOneLeavesNoName) {
    CResultDbArchiveFileService archive;
    archive.ArchivSuchpfadHinzunehmen(Folder("one").c_str());
    archive.ArchivSuchpfadHinzunehmen(Folder("two").c_str());
    // "sub/" takes 4 characters, so the name has exactly kNameLength of them and must still fit.
    // One letter more is refused and not cut, since a shortened name could mean another file.
    const std::wstring longest = L"sub/" + std::wstring(CResultDbArchiveFileService::kNameLength - 4, L'a');
    const std::pair<std::wstring, bool> cases[] = {{L"sub/run.arc", true},
                                                   {L"sub\\run.arc", true},
                                                   {longest, true},
                                                   {longest + L"a", false},
                                                   {L"", false},
                                                   {L"..", false},
                                                   {L"../two/sub/run.arc", false},
                                                   {Folder("two") + L"/sub/run.arc", false},
                                                   {L"C:\\two\\sub\\run.arc", false}};
    for (const auto& [name, taken] : cases) {
        // A name taken before must not survive a refused one.
        ASSERT_TRUE(archive.ArchivNameSetzen(L"sub/run.arc"));
        EXPECT_EQ(archive.ArchivNameSetzen(name.c_str()), taken) << platform::WideToUtf8(name);
        CString path = L"unchanged";
        if (!taken) {
            EXPECT_STREQ(archive.ArchivName(), L"") << platform::WideToUtf8(name);
            EXPECT_FALSE(archive.ArchivPfadNachfragen(path)) << platform::WideToUtf8(name);
            // Without a name there is nothing to look for, so the caller's path stays as it was
            // and no question is asked.
            EXPECT_EQ(path, L"unchanged");
        } else if (name != longest) {
            EXPECT_STREQ(archive.ArchivName(), L"sub/run.arc");
            ASSERT_TRUE(archive.ArchivPfadNachfragen(path));
            EXPECT_EQ(path.GetString(), Folder("two") + L"/sub/run.arc");
        } else {
            // No file has this name, so looking for it would end in a question to the user; the
            // check stops at the stored name.
            EXPECT_EQ(std::wstring(archive.ArchivName()), longest);
        }
    }
    EXPECT_TRUE(m_boxes.empty()) << "nothing asked";
}

TEST_F(ArchiveSearch, TheUserIsAskedUntilTheChosenFolderHoldsTheFile) {
    CResultDbArchiveFileService archive;
    ASSERT_TRUE(Located(archive, m_folder));
    archive.ArchivSuchpfadHinzunehmen(Folder("one").c_str());
    // The file is not under the known path one, so the first box asks and OK opens the picker. It
    // returns one again, the second box reports the miss, and after another OK the pick two
    // succeeds: two boxes and two picks.
    m_boxAnswers = {IDOK, IDOK};
    m_windows.answers = {Folder("one"), Folder("two")};
    CString path;
    ASSERT_TRUE(archive.ArchivPfadNachfragen(path));
    EXPECT_EQ(path.GetString(), Folder("two") + L"/sub/run.arc");
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_NE(m_boxes[0].find(L"'sub/run.arc'"), std::wstring::npos);
    EXPECT_EQ(m_boxes[1], L"'" + Folder("one") + L"/sub/run.arc' not found. Please try again");
    ASSERT_EQ(m_windows.titles.size(), 2u);
    EXPECT_EQ(m_windows.titles[0], L"Locate directory containing sub/run.arc");
    EXPECT_EQ(m_windows.initials[1], m_windows.initials[0]) << "every pick starts in the same folder";
    // The folder that held the file was added behind the known one. The wrong pick did not add a
    // second entry for one.
    EXPECT_EQ(archive.ArchivSuchpfade().GetCount(), 2);
    EXPECT_EQ(archive.ArchivSuchpfade().GetTail().GetString(), Folder("two") + L"/");
}

TEST_F(ArchiveSearch, StoppingAtAnyQuestionLeavesTheSearchPaths) {
    CResultDbArchiveFileService archive;
    ASSERT_TRUE(Located(archive, m_folder));
    CString path;
    // Three places to stop: Cancel at the first box, OK but no folder picked, and a wrong folder
    // followed by Cancel at the second box. Only the last needs a picker answer, hence the test
    // for two answers.
    for (const std::vector<int>& answers :
         {std::vector<int>{IDCANCEL}, std::vector<int>{IDOK}, std::vector<int>{IDOK, IDCANCEL}}) {
        m_boxAnswers = answers;
        m_windows.answers =
            answers.size() == 2 ? std::vector<std::wstring>{Folder("one")} : std::vector<std::wstring>{};
        EXPECT_FALSE(archive.ArchivPfadNachfragen(path));
        EXPECT_EQ(archive.ArchivSuchpfade().GetCount(), 0);
    }
    // The scripted dialog has changed its list here although it answers false. The service must
    // ignore that and keep its own list, which is still empty.
    m_windows.organise = false;
    EXPECT_FALSE(archive.ArchivSuchpfadeOrganisieren());
    EXPECT_EQ(archive.ArchivSuchpfade().GetCount(), 0);
    m_windows.organise = true;
    EXPECT_TRUE(archive.ArchivSuchpfadeOrganisieren());
    EXPECT_EQ(archive.ArchivSuchpfade().GetHead(), L"/organised/");
    EXPECT_TRUE(archive.IsModified());
}

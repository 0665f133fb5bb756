/*
 * Fills a test database from a Python-generated SQL script and lets the same Python program answer
 * queries on its own, so the library's answers have something independent to be compared with.
 * SetUp generates the script and runs it through the sqlite3 or psql client. Expected and Walked
 * export the tables into text files in the database's folder, one section per query under a "#"
 * heading, and return the program's output line by line. IdentsOf brings a result set of the
 * library into the same comma-separated form.
 */
#include "SearchTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <fstream>

namespace holletest {

using platform::testing::ShellQuoted;

namespace {

// Splits at newlines without adding an empty line for a final one: "a\n\nb\n" gives "a", "" and
// "b". A last line without a newline is kept.
std::vector<std::wstring> Lines(const std::string& output) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        // Without a further newline, end is npos and the length is far too large; substr cuts it
        // to what is left.
        lines.push_back(platform::Utf8ToWide(output.substr(start, end - start)));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

}  // namespace

void SearchTest::SetUp() {
    HolletTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be asked
    // for here before the database is used.
    if (HasFatalFailure())
        return;
    const std::string script = (m_database.Folder().Path() / "fixture.sql").string();
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(HOLLET_SEARCH_FIXTURE)) + " make 109 " +
                      std::to_string(kMeasurements) + " > " + ShellQuoted(script),
                  output),
              0)
        << output;
    RunScript(script);
}

void SearchTest::RunScript(const std::string& path) {
    std::string command;
    if (m_database.Kind() == Backend::Sqlite) {
        // With -bail the client stops at the first failing statement and returns an error status,
        // which the check below relies on.
        command = "sqlite3 -batch -bail " + ShellQuoted(platform::WideToUtf8(m_database.Database())) + " < " +
                  ShellQuoted(path);
    } else {
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        // -X ignores a psqlrc of the user, ON_ERROR_STOP turns a failing statement into an error
        // status, and -1 runs the script in one transaction, so a failed script leaves nothing
        // half filled.
        command = ShellQuoted(platform::db::testing::PostgresCluster::Program("psql")) +
                  " -X -q -v ON_ERROR_STOP=1 -1 -h " + ShellQuoted(platform::WideToUtf8(cluster.SocketFolder())) +
                  " -p " + std::to_string(cluster.Port()) + " -U " + ShellQuoted(platform::WideToUtf8(cluster.User())) +
                  " -d " + ShellQuoted(platform::WideToUtf8(m_database.Database())) + " -f " + ShellQuoted(path);
    }
    std::string output;
    // The error stream is joined to the output so that the client's own message appears in the
    // failure text.
    ASSERT_EQ(platform::testing::RunCommand(command + " 2>&1", output), 0) << command << "\n" << output;
}

std::vector<std::wstring> SearchTest::Expected(const std::vector<std::wstring>& specs) {
    const auto folder = m_database.Folder().Path();
    const std::string rowsPath = (folder / "rows.txt").string(), specsPath = (folder / "specs.txt").string();
    {
        // The inner block closes both streams at its end, so the files are completely written
        // before Python opens them.
        std::ofstream rows(rowsPath);
        const std::pair<const char*, const wchar_t*> sections[] = {
            {"main", L"SELECT \"PkIdent\", \"Serial\", \"Type\", \"BaseType\", \"TestBench\", \"Time\", \"TestKind\", "
                     L"\"Result\" FROM \"MainData\""},
            {"info", L"SELECT \"FkIdent\", \"KeyId\", \"ValueId\" FROM \"AdditionalInfo\""},
            {"values", L"SELECT \"ID\", \"Name\" FROM \"AdditionalValues\""},
            {"modes", L"SELECT m.\"FkIdent\", t.\"Text\" FROM \"ModesPerMeasurement\" m JOIN \"ModeId\" t ON t.\"ID\" "
                      L"= m.\"FkMode\""},
            {"archive_modes", L"SELECT a.\"FkIdent\", q.\"Mode\" FROM \"ArchiveData\" a JOIN \"Quinters\" q ON "
                              L"q.\"Id\" = a.\"FkQuinter\" WHERE q.\"Mode\" <> ''"}};
        for (const auto& [name, sql] : sections) {
            rows << "#" << name << "\n";
            // One test drops this table, and selecting from it would then fail. Its heading is
            // still written, with no rows below it; the catalogue to ask differs between the two
            // databases.
            const bool missing = std::string(name) == "modes" &&
                                 Rows(m_database.Kind() == Backend::Sqlite
                                          ? L"SELECT COUNT(*) FROM sqlite_master WHERE name = 'ModesPerMeasurement'"
                                          : L"SELECT COUNT(*) FROM pg_tables WHERE tablename = 'ModesPerMeasurement'")
                                         .at(0) == L"0";
            if (missing)
                continue;
            for (const std::wstring& row : Rows(sql))
                rows << platform::WideToUtf8(row) << "\n";
        }
        std::ofstream out(specsPath);
        for (const std::wstring& spec : specs)
            out << platform::WideToUtf8(spec) << "\n";
    }
    std::string output;
    // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the output is still returned as lines.
    EXPECT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(HOLLET_SEARCH_FIXTURE)) + " filter " +
                      (m_database.Kind() == Backend::Sqlite ? "sqlite" : "postgres") + " " + ShellQuoted(rowsPath) +
                      " " + ShellQuoted(specsPath),
                  output),
              0)
        << output;
    return Lines(output);
}

// Works like Expected, but exports more columns of MainData and the text tables behind its ids,
// and hands over a list of idents, one per line, instead of query specifications.
std::vector<std::wstring> SearchTest::Walked(const std::vector<long>& idents) {
    const auto folder = m_database.Folder().Path();
    const std::string rowsPath = (folder / "walk-rows.txt").string(),
                      identsPath = (folder / "walk-idents.txt").string();
    {
        std::ofstream rows(rowsPath);
        std::vector<std::pair<std::wstring, std::wstring>> sections{
            {L"main_all", L"SELECT \"PkIdent\", \"Serial\", \"Type\", \"Time\", \"BaseType\", \"TestBench\", "
                          L"\"Factory\", \"Result\", \"TestKind\", \"Ordinal\", \"ThisLast\" FROM \"MainData\""},
            {L"info", L"SELECT \"FkIdent\", \"KeyId\", \"ValueId\" FROM \"AdditionalInfo\""},
            {L"values", L"SELECT \"ID\", \"Name\" FROM \"AdditionalValues\""},
            {L"modes", L"SELECT m.\"FkIdent\", t.\"Text\" FROM \"ModesPerMeasurement\" m JOIN \"ModeId\" t ON "
                       L"t.\"ID\" = m.\"FkMode\""}};
        // These two tables keep their text in the column "Name", the four below in "Text". The
        // table name also serves as the section heading.
        for (const wchar_t* table : {L"TypeId", L"BenchId"})
            sections.emplace_back(table, L"SELECT \"ID\", \"Name\" FROM \"" + std::wstring(table) + L"\"");
        for (const wchar_t* table : {L"BaseTypeId", L"FactoryID", L"ResultID", L"TestKindID"})
            sections.emplace_back(table, L"SELECT \"ID\", \"Text\" FROM \"" + std::wstring(table) + L"\"");
        for (const auto& [name, sql] : sections) {
            rows << "#" << platform::WideToUtf8(name) << "\n";
            for (const std::wstring& row : Rows(sql))
                rows << platform::WideToUtf8(row) << "\n";
        }
        std::ofstream out(identsPath);
        for (long ident : idents)
            out << ident << "\n";
    }
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(HOLLET_SEARCH_FIXTURE)) +
                                                " walk " + ShellQuoted(rowsPath) + " " + ShellQuoted(identsPath),
                                            output),
              0)
        << output;
    return Lines(output);
}

std::wstring SearchTest::IdentsOf(const CTemporaryTable& set) {
    CDatabaseColumnLong ident(set.m_ident.ColumnName());
    // The reader fills the column object passed here, so ident.m_value holds the current row's
    // value after each MoveNext.
    CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
    std::vector<long> idents;
    // An empty set has no first row to take, so the loop starts only if the reader is not empty.
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        idents.push_back(ident.m_value);
    // Sorted as numbers before they become text: 2 comes before 10, and the order of the rows in
    // the set does not matter.
    std::sort(idents.begin(), idents.end());
    std::wstring text;
    for (long value : idents)
        text += (text.empty() ? L"" : L",") + std::to_wstring(value);
    return text;
}

}  // namespace holletest

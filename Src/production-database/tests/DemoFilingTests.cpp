// The demo's filing step: archives named as the demo writes them filed by ProductionDbDemo, on
// its own SQLite file or on a PostgreSQL database; the rows read with the servers' clients and
// each archive location checked with the Python archive reader.

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::db::Backend;
using platform::testing::ShellQuoted;

namespace {

namespace fs = std::filesystem;

using platform::testing::ReadBytes;

// Gives each test a temporary folder with two archives and a database of the chosen backend. The
// demo program runs as a process of its own, so the tests see just its exit code, its output and
// what it leaves in files and tables.
class DemoFiling : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // A fatal failure during SetUp keeps the test body from running, so no test goes on
        // without a database or its archives.
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        // Two tests of SN0001 in one archive and the failed SN0002 in another, as the demo's run.
        WriteArchive("Archive SN0001.mzq", "SN0001:1 SN0001:1");
        WriteArchive("Archive SN0002.mzq", "SN0002:0");
    }

    void WriteArchive(const std::string& name, const std::string& specs) {
        std::string output;
        // The path is quoted because archive names contain blanks. The specs are not: the shell
        // must split "SN0001:1 SN0001:1" into two arguments, one for each test in the archive.
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_INBOX_MODEL) +
                                                    " " + platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) + " write " +
                                                    ShellQuoted((Source() / name).string()) + " " + specs,
                                                output),
                  0)
            << output;
    }

    fs::path Source() const { return m_folder.Path(); }
    // The blank in the folder name means that a path passed on without quotes would fall apart
    // into two arguments.
    fs::path Work() const { return m_folder.Path() / "filed here"; }

    // Runs the program on the two archives (and the others given); on PostgreSQL against the test
    // database.
    int Run(const std::string& finds, std::string& output, const std::string& others = "") const {
        // Stays empty for SQLite; without --db the program writes its own file in the work folder.
        std::string database;
        if (GetParam() == Backend::Postgres)
            database = "--db " + ShellQuoted(platform::WideToUtf8(m_database.ConnectionString())) + " --user " +
                       ShellQuoted(platform::WideToUtf8(platform::db::testing::PostgresCluster::Instance().User()));
        // Returns the exit code. Error output is merged into the same string, so messages are
        // found whichever stream they use. The finds and the other archives go in as they are, so
        // the caller quotes them where needed.
        return platform::testing::RunCommand(
            platform::testing::BinPath(HOLLET_DEMO_PROGRAM) + " " + database + " " + finds + " " +
                ShellQuoted(Work().string()) + " " + ShellQuoted((Source() / "Archive SN0001.mzq").string()) + " " +
                ShellQuoted((Source() / "Archive SN0002.mzq").string()) + " " + others + " 2>&1",
            output);
    }

    // Rows through the server's client; on SQLite from the program's own file.
    std::vector<std::wstring> Rows(const std::wstring& sql) {
        // The SQLite file is copied into the test database on the first query only. Rows must
        // therefore be called after Run; what a later run writes would not be seen. On PostgreSQL
        // the program has written to the test database itself.
        if (GetParam() == Backend::Sqlite && !m_copied) {
            std::string failure;
            EXPECT_TRUE(m_database.CopyFrom((Work() / "production.sqlite").wstring(), failure)) << failure;
            m_copied = true;
        }
        return platform::db::testing::ClientRows(m_database, sql);
    }

    platform::testing::TempFolder m_folder{"hollet-demo"};
    platform::db::testing::TestDatabase m_database{GetParam()};
    bool m_copied = false;
};

TEST_P(DemoFiling, FilesTheArchivesAndOpensEachSerialsTestsAtTheirLocations) {
    // Taken before the run, to show at the end that filing works on copies and leaves the given
    // archives unchanged.
    const std::string before[] = {ReadBytes(Source() / "Archive SN0001.mzq"),
                                  ReadBytes(Source() / "Archive SN0002.mzq")};
    std::string output;
    // "--find SN0001=2" asks for the tests of a serial and states how many there must be; exit
    // code 0 means that both counts were met.
    ASSERT_EQ(Run("--find SN0001=2 --find SN0002=1", output), 0) << output;
    EXPECT_NE(output.find("SN0001: 2 measurements\n"), std::string::npos) << output;
    EXPECT_NE(output.find("SN0002: 1 measurement\n"), std::string::npos) << output;

    EXPECT_EQ(Rows(L"SELECT \"Serial\", COUNT(*) FROM \"MainData\" GROUP BY \"Serial\" ORDER BY 1"),
              (std::vector<std::wstring>{L"SN0001|2", L"SN0002|1"}));
    // Every whole-archive location, read back by an independent reader of the glued file.
    const std::vector<std::wstring> locations =
        Rows(L"SELECT m.\"Serial\", f.\"Name\", a.\"Offset\" FROM \"MainData\" m JOIN \"ArchiveData\" a ON "
             L"a.\"FkIdent\" = m.\"PkIdent\" AND a.\"FkStoreModule\" = 0 JOIN \"Files\" f ON f.\"ID\" = "
             L"a.\"FkFilename\" ORDER BY 3");
    // Two tests of SN0001 and one of SN0002 make three locations. The test stops here on another
    // number, since the loop relies on these rows.
    ASSERT_EQ(locations.size(), 3u);
    std::map<std::string, int> opened;
    for (const std::wstring& row : locations) {
        const std::string text = platform::WideToUtf8(row);
        // A row reads serial|file|offset. The first and the last bar are used, so the file name is
        // whatever lies between them: with first at 6, it starts at 7 and has last - first - 1
        // characters.
        const size_t first = text.find('|');
        const size_t last = text.rfind('|');
        const std::string serial = text.substr(0, first);
        const std::string file = text.substr(first + 1, last - first - 1);
        const std::string offset = text.substr(last + 1);
        const std::string catalogue =
            platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) +
                                             " catalogue " + ShellQuoted((Work() / "store" / file).string()));
        SCOPED_TRACE(text);
        // Offset and serial are looked for in one piece of text, so an entry of another serial at
        // that offset does not pass.
        EXPECT_NE(catalogue.find("entry@" + offset + "|G7||" + serial + "|P1|"), std::string::npos) << catalogue;
        // The program names the same file and offset for the test it opened.
        EXPECT_NE(output.find("/store/" + file + "\" at " + offset + ": test of " + serial), std::string::npos)
            << output;
        ++opened[serial];
    }
    // The totals per serial also catch a location listed under the wrong one, which the number of
    // rows alone would not show.
    EXPECT_EQ(opened, (std::map<std::string, int>{{"SN0001", 2}, {"SN0002", 1}}));
    // The demo's own archives stay as they were; the inbox is empty.
    EXPECT_EQ(ReadBytes(Source() / "Archive SN0001.mzq"), before[0]);
    EXPECT_EQ(ReadBytes(Source() / "Archive SN0002.mzq"), before[1]);
    // Folders may remain in the inbox; regular files may not.
    EXPECT_TRUE(fs::is_empty(Work() / "inbox") ||
                std::none_of(fs::directory_iterator(Work() / "inbox"), fs::directory_iterator(),
                             [](const fs::directory_entry& entry) { return entry.is_regular_file(); }));
}

TEST_P(DemoFiling, AnUnreadableArchiveIsCountedAsDeletedWithItsReasonAndTheRunFails) {
    platform::testing::WriteBytes(Source() / "Archive SN0003.mzq", "not an archive at all");
    std::string output;
    // Both finds are met in this run, so exit code 1 comes from the faulty archive alone.
    EXPECT_EQ(Run("--find SN0001=2 --find SN0002=1", output, ShellQuoted((Source() / "Archive SN0003.mzq").string())),
              1)
        << output;
    EXPECT_NE(output.find("Filed 2 of 3 archives into "), std::string::npos) << output;
    EXPECT_NE(output.find("; kept in \"garbage\": 0; deleted as faulty: 1; left in the inbox: 0\n"), std::string::npos)
        << output;
    // The other two are filed all the same; the deletion stands in the log book with its reason.
    EXPECT_EQ(Rows(L"SELECT \"Serial\", COUNT(*) FROM \"MainData\" GROUP BY \"Serial\" ORDER BY 1"),
              (std::vector<std::wstring>{L"SN0001|2", L"SN0002|1"}));
    // The log may consist of several files, so all whose names start with "Log_" are joined.
    // Directory order is not fixed; each text searched for lies within a single entry.
    std::string book;
    for (const auto& entry : fs::directory_iterator(Work() / "log"))
        if (entry.path().filename().string().rfind("Log_", 0) == 0)
            book += ReadBytes(entry.path());
    // The log shows the file name with "$" in place of its last letter, unlike the name given on
    // the command line.
    EXPECT_NE(book.find("Archive SN0003.mz$\" is deleted: it cannot be read as an archive"), std::string::npos) << book;
    EXPECT_NE(book.find("Round ended: 2 filed, 0 kept in \"garbage\", 1 deleted as faulty, 0 left in the inbox.\n"),
              std::string::npos)
        << book;
    EXPECT_FALSE(fs::exists(Work() / "inbox" / "Archive SN0003.mzq"));
}

TEST_P(DemoFiling, ACountOtherThanTheOneExpectedFails) {
    std::string output;
    // SN0001 has 2 tests, not 3, which gives exit code 1. The program still answers the later
    // finds: SN0003 was not filed, and 0 is a count that can be expected like another.
    EXPECT_EQ(Run("--find SN0001=3 --find SN0002=1 --find SN0003=0", output), 1) << output;
    EXPECT_NE(output.find("SN0001: 2 measurements\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  expected 3\n"), std::string::npos) << output;
    EXPECT_NE(output.find("SN0003: 0 measurements\n"), std::string::npos) << output;
}

TEST_P(DemoFiling, AWorkFolderInUseIsRefusedBeforeAnythingIsFiled) {
    fs::create_directories(Work());
    // The stream is a temporary that closes at the end of the statement, so the file is in place
    // before the program looks at the folder.
    std::ofstream(Work() / "kept.txt") << "x";
    std::string output;
    EXPECT_EQ(Run("--find SN0001=2", output), 1) << output;
    EXPECT_NE(output.find("is not empty"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(Work() / "inbox"));
    EXPECT_FALSE(fs::exists(Work() / "production.sqlite"));
    // The refusal must come before the tables are made. On SQLite this query could not run,
    // because Rows would try to copy a file that the program did not create.
    if (GetParam() == Backend::Postgres) {
        EXPECT_TRUE(Rows(L"SELECT table_name FROM information_schema.tables WHERE table_name = 'MainData'").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoFiling, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Exit code 2 stands for a wrong command line, as against 1 for a run that was refused or failed.
TEST(DemoFilingArguments, WrongArgumentsEndWithCodeTwo) {
    platform::testing::TempFolder folder{"hollet-demo-args"};
    const std::string work = ShellQuoted((folder.Path() / "work").string());
    struct Case {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {work, "a work folder and at least one archive are needed"},
        {"--find SN0001=x " + work + " a.mzq", "is no number"},
        {"--find =2 " + work + " a.mzq", "--find needs a serial"},
        {"--size 3 " + work + " a.mzq", "unknown option '--size'"},
        {"-x " + work + " a.mzq", "unknown option '-x'"},
        {work + " a.mzq --db", "--db needs a value"},
    };
    // In these cases a.mzq does not exist, yet the code is 2 and the complaint is about the
    // arguments, so they are checked before the program looks for the archives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand(
                      platform::testing::BinPath(HOLLET_DEMO_PROGRAM) + " " + c.arguments + " 2>&1", output),
                  2);
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
    // Checked once after the loop: none of the calls may have created the work folder.
    EXPECT_FALSE(fs::exists(folder.Path() / "work"));
}

TEST(DemoFilingArguments, AMissingArchiveIsRefusedBeforeAnythingIsMade) {
    platform::testing::TempFolder folder{"hollet-demo-args"};
    std::string output;
    // The arguments are well formed here, so the missing file gives 1 and not 2.
    EXPECT_EQ(platform::testing::RunCommand(platform::testing::BinPath(HOLLET_DEMO_PROGRAM) + " " +
                                                ShellQuoted((folder.Path() / "work").string()) + " " +
                                                ShellQuoted((folder.Path() / "Archive SN0009.mzq").string()) + " 2>&1",
                                            output),
              1);
    EXPECT_NE(output.find("Archive SN0009.mzq is no archive file"), std::string::npos) << output;
    // Archives are checked before the inbox is set up, so a mistyped name leaves no half-prepared
    // work folder to clear away.
    EXPECT_FALSE(fs::exists(folder.Path() / "work" / "inbox"));
}

}  // namespace

/*
 * Drives the limit editor's document in tests against temporary parameter databases. SetUp
 * redirects the registry folder and the key file into the test's own folder and replaces the
 * message box and commit dialog with hooks that record what they were asked and answer from the
 * test's lists. TearDown puts the earlier hooks and language back, so it has to run after every
 * successful or failed test. Fixtures are written by Python scripts, and results are read back
 * through the sqlite3 command line, independently of the database code under test.
 */
#include "KestrimTestSupport.h"

#include <cstdio>

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/UiLanguage.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kestrimtest {

CString Wide(const std::string& text) { return CString(platform::Utf8ToWide(text).c_str()); }
std::string Narrow(const CString& text) { return platform::WideToUtf8(text.GetString()); }

std::wstring Picture(const std::wstring& name) {
    return (platform::testing::PictureFolder("kestrim") / std::filesystem::path(name)).wstring();
}

// Rotates the key left by two places: parts 2 to 7 come first, then parts 0 and 1. A key {8, 1,
// 10, 11, 12, 13, 14, 15} becomes {10, 11, 12, 13, 14, 15, 8, 1}.
std::array<int, 8> NaviKey(const QIdx8& key) {
    std::array<int, 8> navi{};
    for (size_t part = 0; part < 6; ++part)
        navi[part] = key.part[2 + part];
    navi[6] = key.part[0];
    navi[7] = key.part[1];
    return navi;
}

std::string PointsText(const CVisDataPolygon& polygon) {
    std::string text;
    char point[64];
    for (unsigned i = 0; i < polygon.NPoints(); ++i) {
        // "%g" keeps six significant digits, so a point fits the buffer easily; the separator goes
        // before each point but the first, which leaves no trailing blank to compare.
        std::snprintf(point, sizeof point, "%s%g:%g", i ? " " : "", static_cast<double>(polygon.Point(i)),
                      static_cast<double>(polygon.Value(i)));
        text += point;
    }
    return text;
}

// Uses EXPECT throughout because gtest's ASSERT macros need a function that returns void.
CString ProjectFile(platform::db::testing::TestDatabase& database, const std::string& fixture, const CString& file) {
    EXPECT_TRUE(database.Ready()) << database.Failure();
    std::string failure;
    EXPECT_TRUE(database.CopyFrom(platform::Utf8ToWide(fixture), failure)) << failure;
    CString target = database.Database().c_str();
    if (database.Kind() == platform::db::Backend::Postgres) {
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        target.Format(L"Server=%s;Port=%d;Database=%s;Uid=%s;Pwd=", cluster.SocketFolder().c_str(), cluster.Port(),
                      database.Database().c_str(), cluster.User().c_str());
    }
    CResourceSea project(137);
    EXPECT_TRUE(project.Create(file));
    project.AppendCommentLine(L"Kestrim Project File");
    project.LookupSetString(L"ParamDbFilename", target);
    EXPECT_TRUE(project.UpdateFile());
    return file;
}

void RecordRestore(CKestrimDoc& document, CString& target, CString& source) {
    // The lambda holds references to the caller's two strings, so both must live as long as the
    // document may still ask for a restore.
    document.SetRestoreRequest([&target, &source](const CString& t, const CString& s) {
        target = t;
        source = s;
    });
}

void KestrimTest::SetUp() {
    // Every test starts in the default language, whatever an earlier one left.
    m_previousLanguage = platform::GetDefaultResourceLanguage();
    ::SetThreadUILanguage(0);
    setenv("SONVARA_REGISTRY_DIR", (m_folder.Path() / "registry").string().c_str(), 1);
    // Sealed passwords use a key of the test's own, never the user's.
    m_previousKey = platform::secrets::SetKeyFile((m_folder.Path() / "secret.key").wstring());
    // The hook captures this fixture, so it must not stay installed after the test. The text is
    // recorded before an answer is chosen, which keeps unanswered boxes visible too.
    m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
        m_boxes.push_back(text);
        if (m_boxAnswers.empty())
            return platform::DefaultMessageBoxAnswer(type);
        const int answer = m_boxAnswers.front();
        m_boxAnswers.erase(m_boxAnswers.begin());
        return answer;
    });
    m_previousDialog = CKestrimDoc::InstallCommitDialog([this](const CKestrimDoc::CommitRequest& request) {
        m_questions.push_back(request);
        if (m_answers.empty())
            return CKestrimDoc::CommitAnswer{};
        CKestrimDoc::CommitAnswer answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

// The hooks go first, while the lists they write to still exist.
void KestrimTest::TearDown() {
    CKestrimDoc::InstallCommitDialog(std::move(m_previousDialog));
    platform::SetMessageBoxHook(std::move(m_previousBox));
    platform::secrets::SetKeyFile(m_previousKey);
    unsetenv("SONVARA_REGISTRY_DIR");
    platform::SetDefaultResourceLanguage(m_previousLanguage);
    ::SetThreadUILanguage(0);
}

std::string KestrimTest::WriteFixture(const char* kind, const std::string& name) {
    const std::string path = (m_folder / name).string();
    // Lets a name contain subfolders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string output;
    // Joining stderr to the output makes a script's error show in the failed expectation.
    const int rc = platform::testing::RunCommand(
        "python3 " + platform::testing::ShellQuoted(platform::testing::TreePath(FENMARK_FIXTURES)) + " " +
            platform::testing::ShellQuoted(path) + " " + kind + " 2>&1",
        output);
    EXPECT_EQ(rc, 0) << output;
    return path;
}

std::string KestrimTest::WritePolygonStoreFixture() {
    const std::string db = WriteFixture("current");
    Rows(db, "DROP TABLE IpPolygon;");
    std::string output;
    const int rc = platform::testing::RunCommand(
        "python3 " +
            platform::testing::ShellQuoted(platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_store_model.py")) +
            " make " + platform::testing::ShellQuoted(db) + " store 2>&1",
        output);
    EXPECT_EQ(rc, 0) << output;
    return db;
}

// Also serves for statements that return nothing, such as DROP, which give an empty vector. Output
// is split at line breaks, so a value containing one would span several rows.
std::vector<std::string> KestrimTest::Rows(const std::string& database, const std::string& sql) {
    std::string output;
    const int rc = platform::testing::RunCommand("sqlite3 " + platform::testing::ShellQuoted(database) + " " +
                                                     platform::testing::ShellQuoted(sql) + " 2>&1",
                                                 output);
    EXPECT_EQ(rc, 0) << output;
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

std::string KestrimTest::One(const std::string& database, const std::string& sql) {
    const auto rows = Rows(database, sql);
    return rows.empty() ? "<none>" : rows.front();
}

std::string KestrimTest::ReadBytes(const std::string& path) { return platform::testing::ReadBytes(path); }

}  // namespace kestrimtest

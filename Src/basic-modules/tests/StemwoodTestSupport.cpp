/*
 * Gives each lookup test its own copy of one generated fixture database, on SQLite or Postgres,
 * and a database module on a dispatcher of its own. The constructor empties the shared parameter
 * lake and diverts message boxes; SetUp then copies the fixture, writes the settings and calls
 * MakeModule, which needs those settings in place. The other helpers send commands, cut the
 * database off, or read back what the module left in seas, files and reports.
 */
#include "StemwoodTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"

#include <cstdlib>
#include <unistd.h>

namespace stemwoodtest {

namespace {

// Owns the fixture folder of the process. m_path is set only once the script has succeeded, so
// later calls return the finished file at once. The folder is removed when the static object in
// FixturePath is destroyed at exit.
class FixtureFile {
public:
    ~FixtureFile() {
        if (!m_folder.empty()) {
            std::error_code ignored;
            // The overload with an error_code keeps a failed removal from throwing out of the
            // destructor.
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    std::string Path(std::string& failure) {
        if (!m_path.empty())
            return m_path;
        const char* testdata = std::getenv("SONVARA_TESTDATA");
        if (testdata == nullptr) {
            failure = "SONVARA_TESTDATA is not set";
            return {};
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "stemwood-fixture-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            failure = "cannot make the fixture folder";
            return {};
        }
        m_folder = pattern;
        const std::string path = m_folder + "/params.db";
        std::string output;
        const std::string script = platform::testing::ShellQuoted(std::string(testdata) + "/make_fixtures.py");
        // Both paths are quoted for the shell, and 2>&1 brings the script's error text into output
        // and so into the failure message.
        if (platform::testing::RunCommand("python3 " + script + " " + platform::testing::ShellQuoted(path) + " 2>&1",
                                          output) != 0) {
            failure = "the fixture script failed: " + output;
            return {};
        }
        return m_path = path;
    }

private:
    std::string m_folder;
    std::string m_path;
};

}  // namespace

std::string FixturePath(std::string& failure) {
    static FixtureFile file;
    return file.Path(failure);
}

std::string Bytes(const CString& path) { return platform::testing::ReadBytes(platform::ToUtf8(path)); }

// Without SONVARA_TESTDATA the file is looked for under ./golden, whereas the fixture reports a
// failure.
std::string Golden(const std::string& name) {
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    return Bytes(CString(platform::Utf8ToWide(std::string(testdata ? testdata : ".") + "/golden/" + name).c_str()));
}

void WriteText(const CString& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(platform::ToUtf8(path)).parent_path());
    platform::testing::WriteBytes(platform::ToUtf8(path), bytes);
}

// Case 0 adds no number: (Sqlite, 0) gives "Sqlite" and (Postgres, 3) gives "Postgres3".
std::string LookupParamName(const ::testing::TestParamInfo<LookupParam>& info) {
    return std::string(std::get<0>(info.param) == Backend::Sqlite ? "Sqlite" : "Postgres") +
           (std::get<1>(info.param) != 0 ? std::to_string(std::get<1>(info.param)) : std::string());
}

LookupTest::LookupTest() {
    CParameterLake::Lake().clear();
    m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
        m_boxes.emplace_back(text.GetString());
        // The low four bits hold the button set: MB_YESNO with MB_ICONQUESTION is 0x24, which
        // masks to 0x4 and is answered with yes.
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    });
}

// The module goes first, while the dispatcher and the hook still exist. The hook captures this, so
// the previous one has to be back before the object is gone.
LookupTest::~LookupTest() {
    m_module.reset();
    CParameterLake::Lake().clear();
    platform::SetMessageBoxHook(m_previousBox);
}

void LookupTest::SetUp() {
    ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
    std::string failure;
    const std::string fixture = FixturePath(failure);
    ASSERT_FALSE(fixture.empty()) << failure;
    ASSERT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(fixture), failure)) << failure;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    const std::wstring file = Kind() == Backend::Sqlite ? m_database.Database() : platform::Utf8ToWide(fixture);
    sea->LookupSetString(L"DataBase", file.c_str());
    sea->LookupSetString(L"CachePath", CacheFolder());
    sea->LookupSetString(L"PlatformName", L"Bench A");
    MakeModule();
}

// Honours m_cut as well, so a module remade by SetUseDb after CutDatabase stays cut off.
void LookupTest::MakeModule() {
    m_module = std::make_unique<CParameterDataBaseInterfaceModule>();
    m_module->ConnectCommandDispatcher(&m_dispatcher);
    m_module->Create(L"ParamDb", nullptr);
    if (Kind() == Backend::Postgres)
        m_module->UseConnection(Backend::Postgres, m_cut ? L"" : m_database.ConnectionString());
    else if (m_cut)
        m_module->SetDatabaseFile(m_folder.WidePath() + L"/missing.db");
}

void LookupTest::CutDatabase() {
    m_cut = true;
    if (Kind() == Backend::Postgres)
        m_module->UseConnection(Backend::Postgres, L"");
    else
        m_module->SetDatabaseFile(m_folder.WidePath() + L"/missing.db");
}

// A failed assertion ends only this helper; the calling test runs on, marked as failed.
void LookupTest::Run(const std::wstring& bracketed) {
    platform::db::Connection connection;
    ASSERT_TRUE(m_database.Open(connection)) << platform::db::testing::Diagnosis();
    ASSERT_TRUE(connection.ExecuteBracketed(bracketed)) << platform::db::testing::Diagnosis();
}

// Columns are separated by '|': a first row "12|abc" gives "12", and a row without '|' comes back
// whole.
std::wstring LookupTest::One(const std::wstring& sql) {
    const auto rows = platform::db::testing::ClientRows(m_database, sql);
    return rows.empty() ? L"<none>" : rows.front().substr(0, rows.front().find(L'|'));
}

long LookupTest::Lookup(const wchar_t* type) {
    return m_dispatcher.ProcessCommand(mcParamDbLoadCandidateParams, 0, nullptr, type);
}

std::string LookupTest::ParameterLakeText() {
    const CString path = m_folder.File("parameter.lake");
    // EXPECT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(CParameterLake::Lake().write(path));
    return Bytes(path);
}

long LookupTest::Published(const wchar_t* key) {
    // Stays -99 if the lookup writes nothing to value.
    long value = -99;
    CSeaBase::MessagesSea()->LookupInt(lookup::readonly, key, value);
    return value;
}

std::vector<PrWin::Style> LookupTest::StylesOf(const wchar_t* fragment) {
    std::vector<PrWin::Style> styles;
    for (const auto& report : m_reports.Containing(fragment))
        if (report.category == PrWin::CatParameterDataBase)
            styles.push_back(report.style);
    return styles;
}

// The line has to be set before MakeModule, which builds the module that is to work with it.
void LookupTest::SetUseDb(const wchar_t* values) {
    CSeaBase::ApplicationSea()->SetLine(L"ParamDb-UseDb", values);
    MakeModule();
}

}  // namespace stemwoodtest

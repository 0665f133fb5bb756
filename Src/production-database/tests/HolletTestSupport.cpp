/*
 * Prepares what the tests of this folder share and puts the process back afterwards. The scoped
 * classes save a process or thread setting, replace it, and restore it in their destructors, so
 * nested ones must end in reverse order. HolletTest::SetUp points the settings at a database of
 * the test's backend and creates the result tables through the production code, while Rows reads
 * them by another route, the backend's own client.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/ResultTables.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/secrets/SealedSecret.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/SibrantStrings.h"
#include "platform/core/UiLanguage.h"

#include <cstdlib>
#include <ctime>

namespace holletest {

// SetKeyFile returns the path set before. KeyPath() may be used here because m_folder is declared
// ahead of m_previous and already exists.
ScopedSecrets::ScopedSecrets() : m_previous(platform::secrets::SetKeyFile(platform::Utf8ToWide(KeyPath()))) {}

ScopedSecrets::~ScopedSecrets() { platform::secrets::SetKeyFile(m_previous); }

std::string ScopedSecrets::KeyPath() const { return (m_folder.Path() / "secret.key").string(); }

std::string Narrow(const CString& text) { return platform::WideToUtf8(text.GetString()); }

std::vector<std::wstring> SeaListLines(const wchar_t* listName) {
    CResourceList list(CSeaBase::ApplicationSea(), listName);
    std::vector<std::wstring> lines;
    // An empty list gives no lines. An entry "A" with number 2 becomes "A=2".
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        lines.push_back(std::wstring(list.GetCurrentLine()->GetString(0).GetString()) + L"=" +
                        std::to_wstring(list.GetCurrentLine()->GetInt(1)));
    return lines;
}

ScopedZone::ScopedZone(const char* zone) {
    // Copied at once, because setenv may invalidate the pointer. An unset variable leaves
    // m_previous empty, and the destructor then unsets TZ instead of setting it to an empty text.
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedZone::~ScopedZone() {
    if (m_previous)
        ::setenv("TZ", m_previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

ScopedNameLanguage::ScopedNameLanguage(LANGID language) : m_before(GetThreadUILanguage()) {
    // The language must be set before the reload, which takes the names in the thread's current
    // language; the destructor keeps the same order.
    SetThreadUILanguage(language);
    QuarnStrings::ReloadElementNames();
}

ScopedNameLanguage::~ScopedNameLanguage() {
    SetThreadUILanguage(m_before);
    QuarnStrings::ReloadElementNames();
}

const platform::db::StatementLog& StatementLogOf(const CDatabaseAccessor& accessor) {
    COpenConnection token = accessor.GetOpenConnection();
    // The log belongs to the shared connection, not to the token, which ends on return.
    return token.Connection().Log();
}

void PointAt(CDatabaseConnectionData& settings, const platform::db::testing::TestDatabase& database) {
    settings.ConnectionString(database.ConnectionString().c_str());
    // Only PostgreSQL gets a user and a password; for SQLite these two settings are left
    // untouched.
    if (database.Kind() == Backend::Postgres) {
        settings.UserName(platform::db::testing::PostgresCluster::Instance().User().c_str());
        settings.Password(L"");
    }
}

void PointAtMissing(CDatabaseConnectionData& settings, const platform::db::testing::TestDatabase& database) {
    // SQLite would create a missing file but not a missing folder, so the extra folder level is
    // what makes opening fail.
    const std::wstring missing = (database.Folder().Path() / "missing" / "none.db").wstring();
    settings.ConnectionString(
        database.Kind() == Backend::Sqlite
            ? platform::db::Connection::SqliteConnectionString(missing).c_str()
            : platform::db::Connection::PostgresConnectionString(missing, 5432, L"none", L"nobody").c_str());
}

HolletTest::HolletTest() = default;

void HolletTest::SetUp() {
    ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
    PointAt(m_settings, m_database);
    // Local to SetUp, so the fixture itself keeps no accessor open while the test runs.
    CDatabaseAccessor accessor(m_settings);
    ASSERT_NO_THROW(ResultTables::Create(accessor));
}

std::vector<std::wstring> HolletTest::Rows(const std::wstring& sql) const {
    return platform::db::testing::ClientRows(m_database, sql);
}

std::vector<std::wstring> HolletTest::Logged() {
    std::vector<std::wstring> texts;
    // Starts with the creation of the fixture, so reports made during SetUp are included.
    for (const auto& report : m_reports.Reports())
        texts.push_back(report.text);
    return texts;
}

}  // namespace holletest

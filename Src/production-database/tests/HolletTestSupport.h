#pragma once
// The production-database tests' set-up: fresh seas, a key file of the test's own, the output
// recorded, and a test database of the parameter's backend with the result tables, reached
// through a settings object; reads through the servers' own clients.

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/HolletWindows.h"

#include "platform/db/testing/PostgresCluster.h"
#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"

#include "SeaTestSupport.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace holletest {

using platform::db::Backend;

// Fresh seas and a key file in a folder of the test's own while it lives.
class ScopedSecrets {
public:
    ScopedSecrets();
    ~ScopedSecrets();
    ScopedSecrets(const ScopedSecrets&) = delete;
    ScopedSecrets& operator=(const ScopedSecrets&) = delete;
    std::string KeyPath() const;

private:
    platform::testing::TempFolder m_folder{"hollet-keys"};
    std::wstring m_previous;
};

// Points the settings at the test database (for PostgreSQL with the cluster's user).
void PointAt(CDatabaseConnectionData& settings, const platform::db::testing::TestDatabase& database);

// Points the settings at a database of the backend that cannot be reached (a folder that does
// not exist).
void PointAtMissing(CDatabaseConnectionData& settings, const platform::db::testing::TestDatabase& database);

class HolletTest : public ::testing::TestWithParam<Backend> {
protected:
    HolletTest();
    void SetUp() override;
    // Every row the server's own client answers (plain SQL, names in double quotes).
    std::vector<std::wstring> Rows(const std::wstring& sql) const;
    // The texts of the statements logged to the output window.
    std::vector<std::wstring> Logged();

    seatest::ScopedSeas m_seas;
    ScopedSecrets m_secrets;
    seatest::ReportRecorder m_reports;
    platform::db::testing::TestDatabase m_database{GetParam()};
    CDatabaseConnectionData m_settings{L"ProdDb"};
};

std::string Narrow(const CString& text);

// The lines of a sea list of connection settings as written: entry name and number.
std::vector<std::wstring> SeaListLines(const wchar_t* listName);

// The local time zone given (for example "Europe/Berlin") while it lives.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone);
    ~ScopedZone();
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// The thread's string tables and the archive library's names of results and test kinds in a
// language while it lives.
class ScopedNameLanguage {
public:
    explicit ScopedNameLanguage(LANGID language);
    ~ScopedNameLanguage();
    ScopedNameLanguage(const ScopedNameLanguage&) = delete;
    ScopedNameLanguage& operator=(const ScopedNameLanguage&) = delete;

private:
    LANGID m_before;
};

// The statement texts the adapter sent on the accessor's shared connection (which lives as long
// as an accessor of its settings does).
const platform::db::StatementLog& StatementLogOf(const CDatabaseAccessor& accessor);

// Stands in for the window library while it lives and follows the wait cursor: how often a
// wait began, and how many waits are on.
class WaitCursorProbe : public hollet::HolletWindows {
public:
    WaitCursorProbe() { hollet::RegisterHolletWindows(this); }
    ~WaitCursorProbe() override { hollet::RegisterHolletWindows(nullptr); }
    WaitCursorProbe(const WaitCursorProbe&) = delete;
    WaitCursorProbe& operator=(const WaitCursorProbe&) = delete;

    int RunConnectionDialog(CDatabaseConnectionData&) override { return 2; }
    int RunConnectionListDialog(CDatabaseConnectionDataList&) override { return 1; }
    bool ShowCollectorDialog(CProdDbCollectorDialog&) override { return false; }
    void RefreshCollectorDialog(CProdDbCollectorDialog&) override {}
    void CloseCollectorDialog(CProdDbCollectorDialog&) override {}
    void SetCheck(CCmdUI*, bool) override {}
    void BeginWaitCursor() override {
        ++begun;
        ++on;
    }
    void EndWaitCursor() override { --on; }

    int begun = 0;
    int on = 0;
};

}  // namespace holletest

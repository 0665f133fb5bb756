#pragma once
// The lookup tests' set-up: the fixture parameter database (testdata/make_fixtures.py) on the
// backend of the test's parameter, fresh seas, a cache folder of the test's own, a database
// module on a dispatcher of its own, and recorders of reports and message boxes.

#include "basic-modules/ParameterDataBaseInterfaceModule.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/MessageBox.h"
#include "platform/db/testing/PostgresCluster.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace stemwoodtest {

using platform::db::Backend;

// The fixture database of this process, written once by the script; empty with `failure` set.
std::string FixturePath(std::string& failure);
// A file of testdata/golden, as bytes.
std::string Golden(const std::string& name);
std::string Bytes(const CString& path);
void WriteText(const CString& path, const std::string& bytes);

// The parameter: the backend, and a case number for tables of cases (0 elsewhere).
using LookupParam = std::tuple<Backend, int>;
std::string LookupParamName(const ::testing::TestParamInfo<LookupParam>& info);

class LookupTest : public ::testing::TestWithParam<LookupParam> {
public:
    LookupTest();
    ~LookupTest() override;
    void SetUp() override;
    Backend Kind() const { return std::get<0>(GetParam()); }
    int CaseNumber() const { return std::get<1>(GetParam()); }

    // The database module made (again) from the application sea's settings.
    void MakeModule();
    // The database can no longer be reached.
    void CutDatabase();
    // Runs a bracketed statement on the test's database.
    void Run(const std::wstring& bracketed);
    // The first column of the first row the server's own client answers ("<none>" without one).
    std::wstring One(const std::wstring& sql);
    long Lookup(const wchar_t* type);
    CString Cache(const CString& name) const { return m_module->CacheFile(name); }
    CString CacheFolder() const { return m_folder.WidePath() + L"/cache/"; }
    std::string ParameterLakeText();
    long Published(const wchar_t* key);
    // Reports of the parameter-database category that contain the fragment, with their styles.
    std::vector<PrWin::Style> StylesOf(const wchar_t* fragment);
    void SetUseDb(const wchar_t* values);

    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_folder{"stemwood"};
    platform::db::testing::TestDatabase m_database{std::get<0>(GetParam())};
    seatest::ReportRecorder m_reports;
    std::vector<std::wstring> m_boxes;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CParameterDataBaseInterfaceModule> m_module;
    bool m_cut = false;

private:
    platform::MessageBoxHook m_previousBox;
};

}  // namespace stemwoodtest

/*
 * Shared steps for the curve export tests: SetUp fixes folder, time and result, BuildExport stores
 * settings and builds the module tree, RunTest plays one test cycle, and the remaining helpers
 * look at the files that came out. BuildExport has to come before RunTest, since it creates the
 * module that exports.
 */
#include "ExportCurvePictsTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <cstdlib>

namespace cairnel_test {

void CurveExportTest::SetUp() {
    StorageTest::SetUp();
    // Counts over all tests of the process, so each gets its own folder; remove_all clears what an
    // earlier run left there.
    static int counter = 0;
    m_exportFolder = TempPath("curve-export-" + std::to_string(++counter));
    std::filesystem::remove_all(m_exportFolder);
    // Refers to this object, so TearDown must take it out again. An m_boxAnswer of 0 means the
    // default answer for the box type.
    m_boxesBefore = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
        m_boxes.push_back(text);
        return m_boxAnswer != 0 ? m_boxAnswer : platform::DefaultMessageBoxAnswer(type);
    });
    McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
    McSetGlobalResult(1);
}

void CurveExportTest::TearDown() {
    platform::SetMessageBoxHook(m_boxesBefore);
    StorageTest::TearDown();
}

void CurveExportTest::BuildExport(int format, std::vector<CExportCurvePicts::CExportItem_t> const& items) {
    // The settings as a module of an earlier run stored them.
    {
        // Only writes the settings and is gone before the real module is created.
        CExportCurvePicts earlier;
        CExportCurvePicts::Settings& s = earlier.Einstellungen();
        s.active = 1;
        s.format = format;
        s.folder = CString(m_exportFolder.c_str());
        for (auto const& item : items)
            *earlier.AppendItem() = item;
        earlier.Lookup(lookup::write);
    }
    m_export = new CExportCurvePicts;
    BuildTreeWith(m_export, L"Export");
}

void CurveExportTest::RunTest(wchar_t const* serial) {
    McSetSerial(serial);
    Command(mcInsertCandidate, 0, L"GBX-1");
    Command(mcEndOfTest);
}

std::string CurveExportTest::Utf8(CString const& text) const { return platform::WideToUtf8(text.GetString()); }

std::filesystem::path CurveExportTest::ExportFile(CString const& name) const {
    const std::string utf8 = Utf8(name);
    // From char8_t a path is read as UTF-8 on each platform; plain char would follow the system's
    // own encoding.
    return m_exportFolder / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::vector<std::string> CurveExportTest::ExportFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(m_exportFolder))
        return names;
    for (auto const& entry : std::filesystem::directory_iterator(m_exportFolder)) {
        const auto text = entry.path().filename().u8string();
        names.emplace_back(text.begin(), text.end());
    }
    // A directory is listed in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CurveExportTest::CheckerCommand(std::vector<std::string> const& arguments) {
    char const* data = std::getenv("SONVARA_TESTDATA");
    std::string command =
        "python3 " + platform::testing::ShellQuoted(std::string(data ? data : "testdata") + "/check_curve_export.py");
    // Each argument is quoted by itself, so names with spaces stay whole.
    for (auto const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    return command;
}

}  // namespace cairnel_test

#pragma once
// The curve export module's fixture over the storage fixture's database and stores: the module
// "Export" in a tree with a command dispatcher, exporting into a fresh folder, the message boxes
// it asks recorded, and a test run's state (serial, type, bench, time, verdict).

#include "StorageTestSupport.h"

#include "archive/ExportCurvePicts.h"

#include "platform/core/MessageBox.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cairnel_test {

class CurveExportTest : public StorageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module in a created tree; the settings below written to the application sea before.
    void BuildExport(int format, std::vector<CExportCurvePicts::CExportItem_t> const& items);
    // Insertion and end of the test.
    void RunTest(wchar_t const* serial);
    CString KeyText(CClavis const& key, wchar_t const* separator = L",") const {
        return m_instance.FormatClavisTextNice(key, separator);
    }
    std::string Utf8(CString const& text) const;
    // A file of the export folder by its (wide) name.
    std::filesystem::path ExportFile(CString const& name) const;
    std::vector<std::string> ExportFiles() const;
    // The shell command that runs testdata/check_curve_export.py with the arguments.
    static std::string CheckerCommand(std::vector<std::string> const& arguments);

    static CExportCurvePicts::CExportItem_t ItemOf(CClavis const& key, bool active = true) {
        CExportCurvePicts::CExportItem_t item;
        item.key = key;
        item.active = active;
        return item;
    }
    static CClavis AsCClavis(QClavis const& key) { return CClavis(key.part); }

    std::filesystem::path m_exportFolder;
    CExportCurvePicts* m_export = nullptr;
    std::vector<CString> m_boxes;
    int m_boxAnswer = 0;  // 0: the box's default
    platform::MessageBoxHook m_boxesBefore;
};

}  // namespace cairnel_test

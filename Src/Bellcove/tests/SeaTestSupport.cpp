#include "SeaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <utility>

namespace seatest {

ScopedSeas::ScopedSeas() : m_aside(CSeaBase::TakeTable()) {
    if (!m_seas.InitMemoryOnly())
        ADD_FAILURE() << "the seas in memory could not be made";
}

ScopedSeas::~ScopedSeas() {
    m_seas.Cleanup();
    CSeaBase::PutTable(std::move(m_aside));
}

ScopedProjectFolder::ScopedProjectFolder(const CString& folder) {
    CSeaBase::Table table = CSeaBase::TakeTable();
    m_before = table.defaultPath;
    table.defaultPath = folder;
    CSeaBase::PutTable(std::move(table));
}

ScopedProjectFolder::~ScopedProjectFolder() {
    CSeaBase::Table table = CSeaBase::TakeTable();
    table.defaultPath = m_before;
    CSeaBase::PutTable(std::move(table));
}

void ListPluginToLoad(const std::filesystem::path& plugin, const wchar_t* name, const TempFolder& folder) {
    std::filesystem::copy_file(plugin, folder.Path() / ("lib" + platform::ToUtf8(CString(name)) + ".so"));
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", name);
    configuration->LookupSetString(L"LoadDllPath", folder.File(""));
}

std::string ReadBytes(const CString& path) { return platform::testing::ReadBytes(platform::NativePath(path)); }

void WriteBytes(const CString& path, const std::string& bytes) {
    platform::testing::WriteBytes(platform::NativePath(path), bytes);
}

std::string SeaText(const std::vector<std::string>& lines) {
    std::string text = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> SeaLines(const std::string& bytes) {
    std::string body = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < body.size()) {
        const size_t end = body.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(body.substr(start));
            break;
        }
        lines.push_back(body.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

ReportRecorder::ReportRecorder() {
    m_previous = PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back({c, s, text});
    });
}

ReportRecorder::~ReportRecorder() { PrWin::InstallOutputHandler(m_previous); }

std::vector<ReportRecorder::Report> ReportRecorder::Reports() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

std::vector<ReportRecorder::Report> ReportRecorder::Containing(const wchar_t* fragment) {
    std::vector<Report> found;
    for (const Report& report : Reports()) {
        if (report.text.find(fragment) != std::wstring::npos)
            found.push_back(report);
    }
    return found;
}

}  // namespace seatest

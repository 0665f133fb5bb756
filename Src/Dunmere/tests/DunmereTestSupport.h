#pragma once
// Shared helpers of the parameter-database tests: a fresh folder per test, captured output
// window reports, the fixture folder and raw file access.

#include "Dunmere/Lake.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"
#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace dunmeretest {

struct Report {
    PrWin::Category category;
    PrWin::Style style;
    std::wstring text;
};

// Records every report while it lives.
class OutputCapture {
public:
    OutputCapture() {
        PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back({c, s, text});
        });
    }
    ~OutputCapture() { PrWin::UninstallOutputHandler(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    std::vector<Report> reports() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    // All texts joined, in order.
    std::wstring text() {
        std::wstring all;
        for (const Report& r : reports())
            all += r.text;
        return all;
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Report> m_reports;
};

using platform::testing::TempFolder;

inline std::filesystem::path Fixture(const std::string& name) {
    const char* root = std::getenv("SONVARA_TESTDATA");
    return std::filesystem::path(root != nullptr ? root : "testdata") / name;
}

using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

// A lake read from a file with one section of the given lines.
inline CLake SectionLake(const wchar_t* name, std::initializer_list<const wchar_t*> rows) {
    std::wstring text = std::wstring(name) + L": {\n";
    for (const wchar_t* row : rows)
        text += std::wstring(L"\t") + row + L"\n";
    text += L"}\n";
    TempFolder folder;
    WriteBytes(folder / "section.lake", "\xEF\xBB\xBF" + platform::ToUtf8(CString(text.c_str())));
    CLake lake;
    EXPECT_TRUE(lake.read(folder.File("section.lake")));
    return lake;
}

}  // namespace dunmeretest

#pragma once
// Helpers of the filter library's tests: a fresh folder per test, captured output-window
// reports and paths of the fixtures.

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// A new empty folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of a file in the folder, as the library takes it.
    CString file(const std::string& name) const;
    // Writes the text into the file and returns its path.
    CString write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

// Collects the reports of the output window while it lives.
class CapturedOutput
{
public:
    struct Report {
        PrWin::Category category;
        PrWin::Style style;
        std::wstring text;
    };

    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    const std::vector<Report>& reports() const { return m_reports; }

private:
    std::vector<Report> m_reports;
    PrWin::OutputHandler m_previous;
};

// The fixture file of the test data folder.
CString Fixture(const std::string& name);
std::string ReadText(const CString& path);

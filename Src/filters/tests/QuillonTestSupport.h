#pragma once
// Helpers of the filter library's tests: captured output-window reports, paths of the fixtures
// and files in the test's own folder (TestFolder of the file services' tests).

#include "TestFolder.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"
#include "platform/core/FileSystem.h"

#include <string>
#include <tuple>
#include <vector>

// Writes the text into the file of the folder and returns its path.
CString WriteFile(const TestFolder& folder, const wchar_t* name, const std::string& text);

// Collects the reports of the output window while it lives.
class CapturedOutput {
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

#pragma once
// Shared helpers of the Sibrant tests: language, captured reports, golden files.

#include "Bellcove/PrWin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sibrant_test {

// Collects every report while it lives.
class ReportCatcher
{
public:
    struct Report
    {
        PrWin::Category category;
        PrWin::Style style;
        std::wstring text;
    };

    ReportCatcher();
    ~ReportCatcher();
    ReportCatcher(ReportCatcher const&) = delete;
    ReportCatcher& operator=(ReportCatcher const&) = delete;

    std::vector<Report> const& reports() const { return m_reports; }

private:
    std::vector<Report> m_reports;
    PrWin::OutputHandler m_previous;
};

// The bytes of a file in the test data folder (empty when it is missing).
std::vector<uint8_t> Golden(char const* name);

// A fresh file path in a temporary folder.
std::string TempPath(char const* name);

} // namespace sibrant_test

#include "platform/core/CString.h"

#include <ostream>

// Readable CString values in test failures.
inline void PrintTo(CStringW const& text, std::ostream* out)
{
    *out << '"' << CStringA(text).GetString() << '"';
}

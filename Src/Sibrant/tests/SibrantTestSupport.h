#pragma once
// Shared helpers of the Sibrant tests: language, captured reports, golden files.

#include "Sibrant/Description.h"
#include "Sibrant/MeasuringResult.h"
#include "Sibrant/VisDataPolygon.h"

#include "Bellcove/PrWin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sibranttest {

// Collects every report while it lives.
class ReportCatcher {
public:
    struct Report {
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

// The set point and the result head of the golden images (see make_golden.py).
CSetPoint GoldenSetPoint();
void FillGoldenHead(CMeasuringResultBase& result);

// One axis of `points` points and `channels` channels (application signals 100, 101, ... and
// units Pa, kPa, MPa, ...).
CDescription Shape(int points, unsigned channels);

// The bytes of a file in the test data folder (empty when it is missing).
std::vector<uint8_t> Golden(char const* name);

// A fresh file path in a temporary folder.
std::string TempPath(char const* name);

// The serialised form of a record.
template <class Record>
std::vector<uint8_t> Bytes(Record const& record) {
    std::vector<uint8_t> out(record.length());
    record.write(out.data());
    return out;
}

// A vector item of the samples with X minimum xmin and X step xstep.
CVisDataVector MakeVector(std::vector<float> const& samples, float xmin = 0.0f, float xstep = 1.0f);
// The samples of a vector item in use.
std::vector<float> Samples(CVisDataVector const& vector);
// The (x, y) points of a polygon item.
std::vector<std::pair<float, float>> PointsOf(CVisDataPolygon const& polygon);

}  // namespace sibranttest

#include "platform/core/CString.h"

#include <ostream>

// Readable CString values in test failures.
inline void PrintTo(CStringW const& text, std::ostream* out) { *out << '"' << CStringA(text).GetString() << '"'; }

#include "Sibrant/RecordBytes.h"

#include <gtest/gtest.h>

namespace sibranttest {

// A record read from an image must write the same bytes again, and every cut image must be
// refused without reading past its end (the cut copy lies in a buffer of exactly that size).
template <class Record>
void ExpectImageReadsBackAndCutsFail(std::vector<uint8_t> const& image) {
    ASSERT_FALSE(image.empty());
    Record whole;
    ASSERT_EQ(ReadBounded(whole, image.data(), image.size()), static_cast<int>(image.size()));
    EXPECT_EQ(Bytes(whole), image);
    for (size_t length = 0; length < image.size(); ++length) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        Record record;
        EXPECT_EQ(ReadBounded(record, cut.data(), cut.size()), -1) << "cut at " << length;
    }
}

}  // namespace sibranttest

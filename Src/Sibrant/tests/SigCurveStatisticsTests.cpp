// The curve assistant's statistics, distributions and comma-separated text files.

#include "Sibrant/SigCurveAssistent.h"

#include "CurveTestSupport.h"
#include "SibrantTestSupport.h"

#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using curvetest::Values;
using V = std::vector<float>;
using A = CSigCurveAssistent;

CSigCurve Make(V const& values, float xMin = 0, float xMax = -1) {
    CSigCurve c(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < values.size(); ++i)
        c.SetAt(i, values[i]);
    c.SetXMinMax(xMin, xMax < xMin ? xMin + static_cast<float>(values.size()) : xMax);
    return c;
}

// The 200 values and numpy references of curve_statistics.txt.
struct StatisticsReference {
    CSigCurve curve;
    std::map<std::string, std::vector<double>> numbers;

    StatisticsReference() {
        auto lines = curvetest::Reference("curve_statistics.txt");
        std::istringstream in(lines.find("values")->second);
        V values;
        for (uint32_t bits; in >> std::hex >> bits;) {
            float v;
            std::memcpy(&v, &bits, 4);
            values.push_back(v);
        }
        curve = Make(values);
        for (auto const& [key, text] : lines) {
            if (key == "values")
                continue;
            std::istringstream numbers_in(text);
            for (double d; numbers_in >> d;)
                numbers[key].push_back(d);
        }
    }
};

TEST(SigCurveStatistics, AgreeWithNumpy) {
    StatisticsReference ref;
    ASSERT_EQ(ref.curve.DLen(), 200u);
    float sd = 0;
    EXPECT_NEAR(A::MittelwertStdabwBerechnen(&ref.curve, sd), ref.numbers["mean"][0], 1e-4);
    EXPECT_NEAR(sd, ref.numbers["std"][0], 1e-3);
    EXPECT_NEAR(A::MittelwertBerechnen(&ref.curve, 1, 0), ref.numbers["mean"][0], 1e-4);
    EXPECT_NEAR(A::RmswertBerechnen(&ref.curve, 1, 0), ref.numbers["rms"][0], 1e-4);
    EXPECT_NEAR(A::Integral(&ref.curve, true), ref.numbers["levelsum"][0], 1e-3);

    CSigCurve dist;
    float lo = 0, hi = 10, step = 0.5f;
    A::VerteilungVorbereiten(&ref.curve, &dist, lo, hi, step);
    ASSERT_EQ(dist.DLen(), 20u);
    CSigCurve cumulative;
    A::VerteilungBilden(&ref.curve, &dist, &cumulative, true, false);
    std::vector<double> const& histogram = ref.numbers["histogram"];
    ASSERT_EQ(histogram.size(), 20u);
    double total = 0;
    for (unsigned k = 0; k < 20; ++k) {
        EXPECT_NEAR(dist[static_cast<int>(k)], histogram[k], 1e-4) << "class " << k;
        total += histogram[k];
        EXPECT_NEAR(cumulative[static_cast<int>(k)], total, 1e-3) << "class " << k;
    }
    EXPECT_EQ(dist.YUnit().unit(), static_cast<unsigned>(CMeasuringUnit::muPercent));
}

TEST(SigCurveStatistics, SmallCases) {
    float value = 0;
    CSigCurve c = Make({1, 3, 3, 2});
    EXPECT_EQ(A::FindePosition(&c, value, 0, 1, 0), 1.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(A::FindePosition(&c, value, 2, 1, 0), 0.0f);
    EXPECT_EQ(value, 1.0f);

    CSigCurve s = Make({2, 4, 4, 4, 5, 5, 7, 9});
    float sd = 0;
    EXPECT_EQ(A::MittelwertStdabwBerechnen(&s, sd), 5.0f);
    EXPECT_EQ(sd, 2.0f);
    float ranges[] = {0, 1, 6, 7, 99};
    EXPECT_EQ(A::MittelwertBerechnen(&s, ranges, 5), (2 + 4 + 7 + 9) / 4.0f);
    EXPECT_EQ(A::MaximumBestimmen(&s, ranges, 4), 9.0f);
    EXPECT_EQ(A::MaximumBestimmen(&s, ranges, 1), 0.0f);

    CSigCurve ones = Make({1, 1, 1, 1}, 0, 4);
    EXPECT_EQ(A::Integral(&ones, false), 4.0f);
    CSigCurve zeros = Make({0, 0, 0, 0}, 0, 4);
    EXPECT_NEAR(A::Integral(&zeros, true), 10 * std::log10(4.0), 1e-5);
    float xs[] = {0.5f, 2, 9};
    EXPECT_EQ(A::PunkteSumme(&ones, xs, 3, false), 2.0f);
    EXPECT_NEAR(A::PunkteSumme(&zeros, xs, 3, true), 10 * std::log10(2.0), 1e-5);
}

// The dB form level-sums the same intervals as the linear form sums.
TEST(SigCurveStatistics, IntervalSumsCoverEveryInterval) {
    CSigCurve c = Make({0, 0, 0, 0, 0, 0}, 0, 6);
    struct Case {
        std::vector<float> bounds;
        double dB;
    } const cases[] = {
        {{0, 1, 2}, 10 * std::log10(2.0)},    {{0, 1, 2, 3}, 10 * std::log10(3.0)},
        {{0, 2, 3, 6}, 10 * std::log10(6.0)}, {{0, 1, 2, 4, 6}, 10 * std::log10(6.0)},
        {{0, 6}, 10 * std::log10(6.0)},       {{3}, 0},
    };
    for (Case const& k : cases) {
        int n = static_cast<int>(k.bounds.size());
        EXPECT_EQ(A::IntervallSumme(&c, k.bounds.data(), n, false), 0.0f) << n;
        EXPECT_NEAR(A::IntervallSumme(&c, k.bounds.data(), n, true), k.dB, 1e-5) << n;
    }
    CSigCurve ones = Make({1, 1, 1, 1, 1, 1}, 0, 6);
    float bounds[] = {0, 1, 2};
    EXPECT_EQ(A::IntervallSumme(&ones, bounds, 3, false), 2.0f);

    // Powers over unit spacing and their levels: the dB form of the interval sum is the level of
    // the linear one.
    std::vector<float> const powers = {1, 2, 4, 8, 16, 32, 64, 128};
    std::vector<float> levels;
    for (float p : powers)
        levels.push_back(static_cast<float>(10 * std::log10(p)));
    CSigCurve linear = Make(powers, 0, 8);
    CSigCurve dB = Make(levels, 0, 8);
    std::vector<std::vector<float>> const boundLists = {{0, 2, 5}, {0, 1, 3, 8}, {1, 2, 3, 4, 5, 6, 7}, {2, 8}};
    for (auto const& list : boundLists) {
        int n = static_cast<int>(list.size());
        float const sum = A::IntervallSumme(&linear, list.data(), n, false);
        float expected = 0;
        for (int i = static_cast<int>(list.front()); i < static_cast<int>(list.back()); ++i)
            expected += powers[static_cast<size_t>(i)];
        EXPECT_EQ(sum, expected) << n;
        EXPECT_NEAR(A::IntervallSumme(&dB, list.data(), n, true), 10 * std::log10(expected), 1e-4) << n;
    }
}

TEST(SigCurveStatistics, WeightedValuesAndDeviation) {
    CSigCurve c = Make({1, 2, 3, 4}, 0, 4);
    CSigPairs w;
    w.NeuesPaar(0, 0);
    w.NeuesPaar(3, 3);
    EXPECT_FLOAT_EQ(A::MittelwertGewichtet(&c, &w), (0 + 2 + 6 + 12) / 6.0f);
    EXPECT_FLOAT_EQ(A::RmswertGewichtet(&c, &w), std::sqrt((0 + 4 + 18 + 48) / 6.0f));
    EXPECT_EQ(A::SummeGewichtet(&c, &w), 20.0f);
    EXPECT_EQ(A::IntegralGewichtet(&c, &w), 20.0f);

    CSigCurve b = Make({1, 1, 5, 1}, 0, 4);
    float where[3] = {};
    EXPECT_EQ(A::MaxAbweichung(&c, &b, where), 3.0f);
    EXPECT_EQ(where[0], 3.0f);
    EXPECT_EQ(where[1], 4.0f);
    EXPECT_EQ(where[2], 1.0f);
    CSigCurve fine = Make({1, 1, 1, 1, 1, 1, 1, 1}, 0, 4);
    EXPECT_FLOAT_EQ(A::MaxAbweichung(&c, &fine, nullptr), 3.0f);
}

TEST(SigCurveStatistics, NiceStepsAndSkippedZeros) {
    struct Case {
        int n;
        float lo, hi, step, roundedLo, roundedHi;
    } const cases[] = {
        {20, 0, 9, 0.5f, 0, 10}, {20, 0, 7, 0.35f, 0, 7}, {10, 3, 870, 90, 0, 900},
        {0, 1, 2, 1, 1, 2},      {5, 4, 4, 1, 4, 4},
    };
    for (Case const& k : cases) {
        float lo = k.lo, hi = k.hi;
        EXPECT_FLOAT_EQ(A::NiceStep(k.n, lo, hi), k.step) << k.hi;
        EXPECT_FLOAT_EQ(lo, k.roundedLo);
        EXPECT_FLOAT_EQ(hi, k.roundedHi);
    }
    CSigCurve c = Make({1, 1, 2, 0});
    CSigCurve dist(4);
    dist.SetXMinMax(0, 4);
    A::VerteilungBilden(&c, &dist, nullptr, false, true);
    EXPECT_EQ(Values(dist), (V{0, 50, 25, 0}));
}

TEST(SigCurveStatistics, TextFilesMatchPythonCsv) {
    CSigCurve c = Make({1.5f, 2, -0.25f}, 0, 3);
    c.SetName(L"\u00d6lpumpe");
    c.SetXUnit(CMeasuringUnit(8, 0, 1, 1.0f, 0));
    c.SetYUnit(CMeasuringUnit(13, 0, 1, 1.0f, 0));
    std::string path = sibranttest::TempPath("export.csv");
    ASSERT_EQ(A::ExcelExport(&c, CString(path.c_str()), 8), 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, sibranttest::Golden("curve_export.csv"));

    for (char const* file : {"curve_export.csv", "curve_cp1252.csv"}) {
        CSigCurveExt back;
        std::string source = curvetest::FileOf(sibranttest::Golden(file));
        EXPECT_EQ(A::ExcelImport(&back, CString(source.c_str()), 8), 3) << file;
        EXPECT_STREQ(back.Name(), L"\u00d6lpumpe") << file;
        EXPECT_EQ(Values(back), (V{1.5f, 2, -0.25f}));
        EXPECT_EQ(back.XMax(), 2.0f) << "the X field of the last line";
        EXPECT_EQ(back.YUnit().unit(), 13u);
        EXPECT_EQ(back.IMax(), 2);
    }

    ASSERT_EQ(A::ExcelExport(&c, CString(path.c_str()), 6), 1);
    std::ifstream again(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(text, "Hz,Pa\r\n0,2\r\n1,2\r\n2,0\r\n");
    // Whole numbers beyond int's range are held at its ends.
    CSigCurve big = Make({1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN()}, 0, 3);
    ASSERT_EQ(A::ExcelExport(&big, CString(path.c_str()), 0x16), 1);
    std::ifstream bigIn(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bigIn)), {}), "0,2147483647\r\n1,-2147483648\r\n2,0\r\n");
    EXPECT_EQ(A::ExcelExport(&c, CString("/nonexistent-folder/x.csv"), 0), 0);
}

// Version 2 is a curve of 8000 points, over 64 KB of text.
TEST(SigCurveStatistics, TextFilesAreWrittenSafely) {
    const auto write = [](const std::string& path, int version) {
        CSigCurve curve = Make(std::vector<float>(version == 2 ? 8000 : 3, 1.5f + static_cast<float>(version)), 0, 3);
        return A::ExcelExport(&curve, CString(path.c_str()), 0) == 1;
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "curve.csv"), "");
}

// A name is read up to 199 characters, whatever its code page, and so written back whole.
TEST(SigCurveStatistics, LongNamesKeepTheirCharactersThroughATextFile) {
    struct Case {
        std::string line;
        std::wstring name;
    };
    auto times = [](std::string const& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    Case const cases[] = {
        {std::string(100, '\xF7'), std::wstring(100, L'\u00F7')},
        {std::string(210, '\xF7'), std::wstring(199, L'\u00F7')},
        {times("\xC3\xB6", 250), std::wstring(199, L'\u00F6')},
        {times("\xE2\x82\xAC", 300), std::wstring(199, L'\u20AC')},
        {"Pumpe", L"Pumpe"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line.size());
        std::string const text = c.line + "\r\nHz,Pa\r\n0,1\r\n1,2\r\n";
        std::string const source = curvetest::FileOf(std::vector<uint8_t>(text.begin(), text.end()));
        CSigCurve curve;
        ASSERT_EQ(A::ExcelImport(&curve, CString(source.c_str()), 8), 2);
        EXPECT_EQ(std::wstring(curve.Name()), c.name);
        std::string const path = sibranttest::TempPath("names.csv");
        ASSERT_EQ(A::ExcelExport(&curve, CString(path.c_str()), 8), 1);
        CSigCurve back;
        ASSERT_EQ(A::ExcelImport(&back, CString(path.c_str()), 8), 2);
        EXPECT_EQ(std::wstring(back.Name()), c.name);
    }
}

TEST(SigCurveStatistics, ListingInTheOutputWindow) {
    CSigCurve c = Make({1, 2, 3, 4, 5}, 0, 5);
    c.SetName(L"Liste");
    sibranttest::ReportCatcher catcher;
    A::PrWinAusgabe(&c);
    ASSERT_EQ(catcher.reports().size(), 1u);
    EXPECT_EQ(catcher.reports()[0].category, PrWin::CatDebugging);
    std::wstring const& text = catcher.reports()[0].text;
    EXPECT_EQ(text.rfind(L"Liste  (5):\n[ 0.00,  5.00] ", 0), 0u) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"scale < 1.00>\n  0:\t 1.00 \t\t 2.00 \t\t 3.00 \t\t 4.00 \t\n  4:\t 5.00 \t\n\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());

    CSigCurveExt e(2);
    e.SetXMinMax(0, 2);
    e.CurveId(7);
    A::PrWinAusgabe(&e);
    ASSERT_EQ(catcher.reports().size(), 2u);
    EXPECT_NE(catcher.reports()[1].text.find(L"Date:  0.00, ID: 7\n[0, 1] = [ 0.00,  1.00]scale"), std::wstring::npos);
}

TEST(SigCurveStatistics, BadTextFilesLeaveTheCurve) {
    std::vector<std::string> const files = {"", "Hz;Pa\r\n0,1\r\n", "Hz,Pa\r\n", "Hz,Pa\r\n0;1\r\n"};
    for (std::string const& text : files) {
        CSigCurve c = Make({7, 8});
        std::string path = curvetest::FileOf(std::vector<uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(A::ExcelImport(&c, CString(path.c_str()), 0), 0) << text;
        EXPECT_EQ(Values(c), (V{7, 8}));
    }
    CSigCurve c;
    EXPECT_EQ(A::ExcelImport(&c, CString("/nonexistent-folder/x.csv"), 0), 0);
}

}  // namespace

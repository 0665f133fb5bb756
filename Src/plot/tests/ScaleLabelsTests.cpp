// The number texts of the scope's axes: factors, thousands and decimals of scale steps, and the
// texts of tick values.

#include "plot/ScaleLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(ScaleLabels, FactorsThousandsAndDecimalsOfSteps) {
    struct Case {
        int Exponent;
        double Mantissa;
        double Factor;
        int Thousands, Decimals;
    } const cases[] = {
        {-3, 1.5, 1e3, -1, 1},   // 0.0015: 1.5 milli
        {3, 1.5, 1e-3, 1, 1},    // 1500: 1.5 kilo
        {-2, 2, 1, 0, 2},        // 0.02
        {12, 1.5, 1e-12, 4, 1},  // 1.5e12: 1.5 tera, not 1
        {13, 1.5, 1e-12, 4, 0},  // 15 tera
        {1, 1.5, 1, 0, 0},       // 15
        {-7, 5, 1e6, -2, 1},     // 0.5 micro
        {-13, 1, 1e12, -4, 1},  {9, 2, 1e-9, 3, 0},
    };
    for (const Case& c : cases) {
        double factor = 0;
        int thousands = 9;
        EXPECT_EQ(c.Decimals, SkalenFaktorBestimmen(c.Exponent, c.Mantissa, factor, thousands, false)) << c.Exponent;
        EXPECT_DOUBLE_EQ(c.Factor, factor) << c.Exponent;
        EXPECT_EQ(c.Thousands, thousands) << c.Exponent;
    }
    double factor = 0;
    int thousands = 9;
    EXPECT_EQ(4, SkalenFaktorBestimmen(-3, 1.2, factor, thousands, true));  // a time axis keeps seconds
    EXPECT_EQ(1.0, factor);
    EXPECT_EQ(0, thousands);
}

TEST(ScaleLabels, NumberTexts) {
    struct Case {
        double Value;
        int Decimals;
        const wchar_t* Text;
    } const cases[] = {
        {29.9999, 0, L"30"},  // rounded, not cut
        {12345, 0, L"12\u2009345"},
        {10000, 0, L"10000"},
        {10001, 0, L"10\u2009001"},
        {-12345, 0, L"-12345"},
        {12345678, 0, L"12345\u2009678"},
        {-0.4, 0, L"0"},
        {1.5, 1, L" 1.5"},
        {-0.0015, 4, L"-0.0015"},
        {-0.30000000000000004 + 0.1 + 0.1 + 0.1, 1, L" 0.0"},  // a start of -3 steps moved up by 3
        {-0.004, 2, L" 0.00"},                                 // a negative value that rounds to zero
        {-0.05001, 1, L"-0.1"},
        {-std::nan(""), 1, L"-nan"},
        {std::nan(""), 0, L"nan"},
        {-HUGE_VAL, 0, L"-inf"},
        {1e19, 0, L"10000000000000000000"},
    };
    wchar_t text[128];
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.Text), ZahlFormatieren(c.Value, text, c.Decimals)) << c.Value;
    EXPECT_EQ(std::wstring(L"45°"), ZahlFormatieren(45, text, 0, L"°"));
    EXPECT_EQ(std::wstring(L" 0.00°"), ZahlFormatieren(-0.004, text, 2, L"°"));
}

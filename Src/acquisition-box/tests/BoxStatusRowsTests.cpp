// The rows of the box status window from a status record: the fixed five, the supplies in their
// order, and each supply's image at and around the bounds of its range.

#include "acquisition-box/BoxStatusRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fenwick::BoxStatus;
using fenwick::StatusRow;

std::vector<std::wstring> Names(std::vector<StatusRow> const& rows) {
    std::vector<std::wstring> names;
    for (StatusRow const& row : rows)
        names.push_back(row.name.GetString());
    return names;
}

TEST(BoxStatusRows, WithoutSuppliesOnlyTheFiveFixedRowsWithTheirFlagsAndValues) {
    BoxStatus status;
    status.moduleCount = 3;
    status.powerFlags = 0x15;  // bits 0, 2 and 4
    status.statusByte = 0xF6;  // -10 as a signed byte
    std::vector<StatusRow> const rows = fenwick::BoxStatusRows(status);
    EXPECT_EQ(Names(rows), (std::vector<std::wstring>{L"Number of modules", L"Number of ICP channels",
                                                      L"ADC power supply", L"ICP power supply", L"Temperature"}));
    std::vector<std::wstring> texts;
    std::vector<int> images;
    for (StatusRow const& row : rows) {
        texts.push_back(row.text.GetString());
        images.push_back(row.image);
        EXPECT_FALSE(row.supply);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"3", L"n/a", L"n/a", L"n/a", L"-10"}));
    EXPECT_EQ(images, (std::vector<int>{3, 2, 3, 2, 3}));
    status.powerFlags = 0xE0;  // the bits above 4 have no row
    for (StatusRow const& row : fenwick::BoxStatusRows(status))
        EXPECT_EQ(row.image, fenwick::StatusGood);
}

TEST(BoxStatusRows, EverySupplyInTheTablesOrderAfterTheFixedRows) {
    BoxStatus status;
    for (int i = 0; i < BoxStatus::kSupplies; ++i) {
        status.delivered[i] = true;
        status.supply[i] = static_cast<float>(i);
    }
    std::vector<StatusRow> const rows = fenwick::BoxStatusRows(status);
    ASSERT_EQ(rows.size(), 16u);
    std::vector<std::wstring> const all = Names(rows);
    std::vector<std::wstring> const names(all.begin() + 5, all.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Digital supply voltage U_3V3", L"Digital supply voltage U_1V2",
                                                L"Analog supply voltage U_A5V", L"Analog supply voltage U_A2V7+",
                                                L"Analog supply voltage U_A2V7-", L"Analog supply voltage U_ICP",
                                                L"Analog supply voltage U_A12V+", L"Analog supply voltage U_A12V-",
                                                L"Input supply voltage U_DCX", L"Input supply voltage U_in",
                                                L"Input supply current I_in"}));
    std::vector<float> values;
    for (size_t r = 5; r < rows.size(); ++r) {
        EXPECT_TRUE(rows[r].supply);
        values.push_back(rows[r].value);
    }
    EXPECT_EQ(values, (std::vector<float>{0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 10}));
    // A value the box does not deliver has no row.
    status.delivered[5] = false;
    status.delivered[9] = false;
    EXPECT_EQ(fenwick::BoxStatusRows(status).size(), 14u);
}

TEST(BoxStatusRows, ASupplyIsGoodOnlyStrictlyInsideItsRange) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        int index;
        float value;
        int image;
    };
    // The bounds are compared with the value as the box delivers it, a float: 18.9f lies just
    // below 18.9, so exactly 18.9 V is bad.
    Case const cases[] = {
        {5, -2.7f, 2},  {5, 2.7f, 3},  {5, -2.42f, 3},  {5, -2.44f, 2},  {5, -2.98f, 3},  {5, -2.96f, 2},
        {5, 0.0f, 3},   {3, 18.9f, 3}, {3, 18.91f, 2},  {3, 26.95f, 3},  {3, 26.94f, 2},  {3, 20.0f, 2},
        {0, 3.3f, 2},   {0, 2.96f, 3}, {0, 2.98f, 2},   {0, 3.64f, 3},   {0, 3.62f, 2},   {1, 1.2f, 2},
        {1, 1.07f, 3},  {1, 1.09f, 2}, {1, 1.33f, 3},   {1, 1.31f, 2},   {2, 5.0f, 2},    {2, 4.49f, 3},
        {2, 5.51f, 3},  {4, 2.7f, 2},  {4, -2.7f, 3},   {6, 12.0f, 2},   {6, 10.79f, 3},  {6, 13.21f, 3},
        {7, -12.0f, 2}, {7, 12.0f, 3}, {7, -13.21f, 3}, {7, -10.81f, 2}, {8, 1e6f, 0},    {8, -1.0f, 0},
        {8, nan, 0},    {9, 4.89f, 3}, {9, 4.91f, 2},   {9, 1e6f, 2},    {10, 999.9f, 2}, {10, 1000.0f, 3},
        {10, -5.0f, 2}, {0, nan, 3},   {5, nan, 3},     {9, nan, 3},     {10, nan, 3},    {9, inf, 3},
        {10, -inf, 3},  {3, inf, 3},   {7, -inf, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.value));
        BoxStatus status;
        status.delivered[c.index] = true;
        status.supply[c.index] = c.value;
        std::vector<StatusRow> const rows = fenwick::BoxStatusRows(status);
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[5].image, c.image);
    }
}

}  // namespace

namespace {

std::vector<std::wstring> Texts(std::vector<StatusRow> const& rows) {
    std::vector<std::wstring> texts;
    for (StatusRow const& row : rows)
        texts.push_back(row.text.GetString());
    return texts;
}

SpdifStatus Spdif() {
    SpdifStatus status;
    status.voltage = 5.5f;
    status.uptime = 300;
    return status;
}

TEST(SpdifStatusRows, LockSupplyErrorsUptimeAndVoltageWithTheirImages) {
    SpdifStatus status = Spdif();
    std::vector<StatusRow> rows = fenwick::SpdifStatusRows(status);
    EXPECT_EQ(Names(rows), (std::vector<std::wstring>{L"PLL", L"Error", L"Uptime", L"Voltage"}));
    EXPECT_EQ(Texts(rows)[0], L"locked");
    EXPECT_EQ(Texts(rows)[1], L"OK");
    EXPECT_EQ(Texts(rows)[2], L"300");
    EXPECT_EQ(rows[0].image, fenwick::StatusGood);
    EXPECT_EQ(rows[1].image, fenwick::StatusGood);
    struct Pll {
        uint8_t receiver;
        bool locked;
    };
    for (Pll const& p : {Pll{0x01, false}, Pll{0x04, false}, Pll{0x05, false}, Pll{0x02, true}, Pll{0xFA, true}}) {
        status.receiver = p.receiver;
        rows = fenwick::SpdifStatusRows(status);
        EXPECT_EQ(Texts(rows)[0], p.locked ? L"locked" : L"not locked") << int{p.receiver};
        EXPECT_EQ(rows[0].image, p.locked ? fenwick::StatusGood : fenwick::StatusBad);
    }
    struct Error {
        uint8_t bits;
        wchar_t const* text;
    };
    Error const errors[] = {{0x12, L"V_3V3 < 3.1V | V_rect < 5.3V"},
                            {0x01, L"V_pwr < 3.6V"},
                            {0x3F, L"V_pwr < 3.6V | V_3V3 < 3.1V | V_ref error | GND error | V_rect < 5.3V | "
                                   L"V_rect < 5.0V"},
                            {0x20, L"V_rect < 5.0V"},
                            {0xC0, L"OK"}};
    for (Error const& e : errors) {
        status.error = e.bits;
        rows = fenwick::SpdifStatusRows(status);
        EXPECT_EQ(Texts(rows)[1], e.text);
        EXPECT_EQ(rows[1].image, e.bits & 0x3F ? fenwick::StatusBad : fenwick::StatusGood) << int{e.bits};
    }
    struct Volts {
        float value;
        int image;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    for (Volts const& v : {Volts{5.3f, 2}, Volts{5.31f, 2}, Volts{5.29f, 4}, Volts{5.0f, 4}, Volts{4.99f, 3},
                           Volts{0.0f, 3}, Volts{nan, 3}}) {
        status.voltage = v.value;
        EXPECT_EQ(fenwick::SpdifStatusRows(status)[3].image, v.image) << v.value;
    }
    status.voltage = 5.3f;
    EXPECT_EQ(Texts(fenwick::SpdifStatusRows(status))[3], L"5.30");
}

TEST(SpdifStatusRows, FirmwareAndTypeOnlyWithAFirstIdentificationByte) {
    SpdifStatus status = Spdif();
    uint8_t const id[5] = {3, 14, 7, 2, 1};
    std::copy(std::begin(id), std::end(id), status.identification);
    std::vector<StatusRow> rows = fenwick::SpdifStatusRows(status);
    EXPECT_EQ(Names(rows), (std::vector<std::wstring>{L"PLL", L"Error", L"Uptime", L"Voltage", L"Firmware", L"Type"}));
    EXPECT_EQ(Texts(rows)[4], L"V3 (2014-7)");
    EXPECT_EQ(Texts(rows)[5], L"VAC2-1");
    status.identification[0] = 0;
    EXPECT_EQ(fenwick::SpdifStatusRows(status).size(), 4u);
    uint8_t const wide[5] = {255, 255, 0, 10, 0};
    std::copy(std::begin(wide), std::end(wide), status.identification);
    rows = fenwick::SpdifStatusRows(status);
    EXPECT_EQ(Texts(rows)[4], L"V255 (20255-0)");
    EXPECT_EQ(Texts(rows)[5], L"VAC10-0");
}

TEST(LinearEncoderBar, TheBarRunsFromZeroToHundredAroundFifty) {
    struct Case {
        int value;
        int position;
        int shown;
    };
    Case const cases[] = {{0, 50, 0},        {8388607, 100, 100}, {-8388607, 0, -100}, {-8388608, 0, -100},
                          {4194304, 75, 50}, {-4194304, 25, -50}, {83886, 50, 0},      {83887, 50, 1},
                          {-83887, 50, -1},  {167773, 51, 2},     {-167773, 49, -2},   {8388606, 99, 99}};
    for (Case const& c : cases) {
        fenwick::LinearBar const bar = fenwick::LinearEncoderBar(c.value);
        EXPECT_EQ(bar.position, c.position) << c.value;
        EXPECT_EQ(bar.shown, c.shown) << c.value;
    }
}

}  // namespace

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

// Identifier filter lists: the normalisation against a Python model written from the rules, the
// lookup at range edges, and the reader of stored lines with bad and too many lines.

#include "can-modules/engine/CanFilters.h"

#include "SeaTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korvid::FilterRange;
constexpr int kTop = korvid::kLastIdentifier;

std::string Text(korvid::FilterList const& list) {
    std::ostringstream out;
    bool first = true;
    for (FilterRange const& r : list) {
        out << (first ? "" : " ") << std::get<0>(r) << ',' << std::get<1>(r) << ',' << (std::get<2>(r) ? 1 : 0);
        first = false;
    }
    return out.str();
}

std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

TEST(CanFilters, NormalisationAgreesWithThePythonModel) {
    std::vector<std::vector<FilterRange>> const cases = {
        {{100, 200, false}},                                     // the first row of the rules
        {{0, 50, true}, {60, 70, true}},                         // the second row
        {{200, 100, false}},                                     // swapped bounds
        {{500, 600, false}, {10, 20, false}, {300, 400, true}},  // unsorted
        {{0, 100, true}, {50, 150, false}, {50, 60, true}},      // overlapping
        {{0, 10, false}, {5, kTop, true}},                       // the last range lost to an overlap
        {{0, kTop, false}},                                      // all blocking
        {{0, 10, false}, {20, 30, false}, {40, kTop, false}},    // blocking with gaps
        {},                                                      // empty
        {{7, 7, false}, {7, 9, true}, {kTop, kTop, false}},      // equal starts, the top alone
        {{0, 99, true}, {100, 200, false}, {201, kTop, true}},   // already normal
        {{0, 100, true}, {100, 200, false}},                     // starting on the end before
        {{5, 7, false}, {7, 9, true}, {10, 20, false}},          // the same inside the list
    };
    platform::testing::TempFolder folder;
    std::string const input = (folder.Path() / "cases.txt").string();
    std::vector<std::string> ours;
    {
        std::ofstream file(input);
        for (auto const& ranges : cases) {
            std::ostringstream line;
            for (FilterRange const& r : ranges)
                line << std::get<0>(r) << ',' << std::get<1>(r) << ',' << (std::get<2>(r) ? 1 : 0) << ' ';
            file << (ranges.empty() ? "-" : line.str()) << '\n';
            ours.push_back(Text(korvid::NormaliseFilters(ranges)));
        }
    }
    auto const model = platform::testing::CommandOutputLines(
        "python3 " + platform::testing::ShellQuoted(TestData() + "/filter_model.py") + " " +
        platform::testing::ShellQuoted(input));
    ASSERT_EQ(model.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ours[i], model[i]) << "case " << i;
    // The two rows of the rules, by hand.
    EXPECT_EQ(ours[0], "0,99,1 100,200,0 201,1073741823,1");
    EXPECT_EQ(ours[1], "0,1073741823,1");
    // Ranges are inclusive: one that starts on the last identifier of the range before overlaps
    // it and goes, so no identifier is in two ranges.
    EXPECT_EQ(ours[11], "0,1073741823,1");
    EXPECT_EQ(ours[12], "0,4,1 5,7,0 8,9,1 10,20,0 21,1073741823,1");
}

TEST(CanFilters, LookupAtTheEdgesOfTheRanges) {
    korvid::FilterList const list = korvid::NormaliseFilters({{100, 200, false}});
    std::vector<FilterRange> const ranges(list.begin(), list.end());
    struct Case {
        int id;
        bool pass;
    } const cases[] = {{0, true}, {99, true}, {100, false}, {200, false}, {201, true}, {kTop, true}};
    for (Case const& c : cases)
        EXPECT_EQ(korvid::FilterLookup(ranges, c.id), c.pass) << c.id;
    // Above a list that does not reach the top: the last range's flag; an empty list passes.
    std::vector<FilterRange> const shortList = {{0, 10, true}, {11, 20, false}};
    EXPECT_FALSE(korvid::FilterLookup(shortList, 21));
    EXPECT_TRUE(korvid::FilterLookup({}, 5));
}

TEST(CanFilters, StoredLinesOfWrongFormAreLeftOutOneMessageEach) {
    seatest::ReportRecorder reports;
    std::vector<std::wstring> const lines = {L"a b c",  L"100 200 0",      L"1 2",     L"1 2 3",
                                             L"-5 7 1", L"0 1073741824 1", L"5 6 1 7", L"  300   400 1  "};
    korvid::FilterList const list = korvid::ReadFilterLines(lines, L"Engine-1");
    EXPECT_EQ(Text(list), "0,99,1 100,200,0 201,1073741823,1");
    auto const messages = reports.Containing(L"CAN filter list 'Engine-1'");
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_NE(messages[0].text.find(L"line 1:"), std::wstring::npos);
    EXPECT_EQ(messages[0].style, PrWin::StyleWarning);
}

TEST(CanFilters, TenThousandStoredRangesAreCutAtTheBound) {
    seatest::ReportRecorder reports;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back(std::to_wstring(2 * i * 10) + L" " + std::to_wstring(2 * i * 10 + 9) + L" 0");
    korvid::FilterList const list = korvid::ReadFilterLines(lines, L"Big-2");
    EXPECT_EQ(reports.Containing(L"more than 4096 ranges").size(), 1u);
    // 4096 blocking ranges with passing gaps between them and after the last.
    EXPECT_EQ(list.size(), 2u * korvid::kMaxFilterRanges);
    EXPECT_EQ(std::get<1>(list.back()), kTop);
    EXPECT_EQ(std::get<0>(list.back()), 2 * 4095 * 10 + 10);
}

}  // namespace

// Spectrogram area definitions: a grammar table of definition texts parsed and expanded into
// rectangles, against an independent Python parser; the bounds on parts; the bracket check.

#include "TessilTestSupport.h"

#include "processing-modules/SpektrogrammFlaechen.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tessiltest;

// Parameter data whose locations have names of letters and digits (RotorA, Gear1, Gear2, ...).
class AreaTables : public ::testing::Test {
protected:
    // The lake is shared by the process, so it is emptied before reading. Tests below address
    // Gear1 by the number 2, which is why that number is checked here. A failed ASSERT in SetUp
    // skips the test body, while TearDown still runs.
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString((TestData() + "/areas.lake").c_str())));
        ASSERT_TRUE(m_params.ReadTablesFromCandidateLake());
        ASSERT_EQ(m_params.LocationId(L"Gear1"), 2);
    }
    void TearDown() override {
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
    }
    // "Name=base:ratio" of the order sources the texts use, as the parameter data give them.
    std::vector<std::string> Locations(int mode, int jobLocation) {
        // Hands the script the numbers the code under test reads from the tables, so the two sides
        // differ only in parsing and expanding. Only the magnitude of the ratio is passed on.
        std::vector<std::string> specs;
        for (char const* name : {"Gear1", "Gear2", "RotorA", "Bearing"}) {
            int const id = m_params.LocationId(platform::FromUtf8(name).GetString());
            float const base = m_params.BaseOrder(mode, id);
            float const ratio = std::fabs(m_params.FrequencyRatioToGeneratingRotor(mode, jobLocation, id));
            specs.push_back(std::string(name) + "=" + std::to_string(base) + ":" + std::to_string(ratio));
        }
        return specs;
    }

    CQtParamInstance m_params{nullptr};
    seatest::ReportRecorder reports;
};

std::wstring Repeated(wchar_t const* part, unsigned times) {
    std::wstring text;
    for (unsigned i = 0; i < times; ++i)
        text += part;
    return text;
}

// Many cases differ from a neighbour in one detail, which isolates a rule: a blank is needed after
// log, none may follow the last bracket, and an exclusion cannot stand alone. A text without inner
// parentheses is valid only for a section job, and 60 parts are accepted where 61 are refused.
TEST_F(AreaTables, DefinitionsAgainstAnIndependentParser) {
    struct Case {
        std::wstring text;
        bool section;
        bool valid;
    } const cases[] = {
        {L"[(0, 0)(10, 100)]", false, true},
        {L"log [(0, 0)(10, 100)]", false, true},
        {L"LOG [(0, 0)(10, 100)]", false, true},
        {L"log[(0, 0)(10, 100)]", false, false},
        {L"[(0, 0)(10, 100)] ", false, false},
        {L"Exclude [(0, 0)(10, 100)]", false, false},
        {L"[(0, 0)(10, 100)] Exclude [(2, 20)(4, 40)]", false, true},
        {L"[(0,0)(1,1)][(2,2)(3,3)] exclude[(0.5,0.5)(2.5,2.5)]", false, true},
        {L"[Gear1 (H1-1, H1-2)(H1+1, H1+2)]", false, true},
        {L"[Gear1 (Hx-1, H1-2)(Hx+1, H1+2)]", false, true},
        {L"[Gear2 (H1-1, Hx-2)(H1+1, Hx+2)]", false, true},
        {L"[Gear1 (Hx-0.5, Hx-O2)(Hx+0.5, Hx+M2)]", false, true},
        {L"log [Gear1 (Hx-2, H1-5)(Hx+2, H1+5)] Exclude [(0, 0)(1, 200)]", false, true},
        {L"[Gear1 H1-2, H1+2]", true, true},
        {L"[Gear1 H1-2, H1+2]", false, false},
        {L"[Bearing (H1-1, H1-2)(H1+1, H1+2)] [(0, 0)(1, 1)]", false, true},
        {L"[(H0, 0)(1, 1)]", false, false},
        {L"[(H2, 0)(H2+1, 1)]", false, true},
        {L"[Nowhere (0, 0)(1, 1)]", false, false},
        {L"[(0, 0)(1x, 1)]", false, false},
        {L"[ (1, 2) ; (3, 4) ]", false, true},
        {L"[(1, 2)]", false, false},
        {L"[(, 2)(3, 4)]", false, false},
        {L"[(0, 0)(1, 1)", false, false},
        {L"[(0, 0)(" + Repeated(L"1", 130) + L", 1)]", false, false},
        {Repeated(L"[(0, 0)(1, 1)]", 60), false, true},
        {Repeated(L"[(0, 0)(1, 1)]", 61), false, false},
    };
    constexpr int kMode = 3;
    constexpr int kJobLocation = 1;
    // These checks guard the table above. If Gear1 had no base order, its harmonics would give no
    // rectangles to compare; Bearing must have none, so that its case parses but loses a
    // rectangle.
    ASSERT_NE(m_params.BaseOrder(kMode, 2), 0.0f) << "Gear1 is an order source in the test step";
    ASSERT_NE(m_params.FrequencyRatioToGeneratingRotor(kMode, kJobLocation, 2), 0.0f);
    ASSERT_EQ(m_params.BaseOrder(kMode, 5), 0.0f) << "Bearing is none";
    for (Case const& c : cases) {
        std::string const what = platform::ToUtf8(CString(c.text.c_str())).substr(0, 60);
        CFlaechenDefinition job;
        job.key = CClavis(kMode, c.section ? CFlaechenDefinition::kSectionInstrument : 1700, 1, 1, 40, 7);
        job.location = kJobLocation;
        bool const valid = flaechen::ParseDefinition(job, c.text.c_str());
        EXPECT_EQ(valid, c.valid) << what;
        // Expansion runs after a failed parse too, so the rectangle count is compared for invalid
        // texts as well. The two extents must match the "200" and "5000" given to the script.
        flaechen::ExpandRectangles(job, kMode, 200.0f, 5000.0f);

        std::vector<std::string> arguments = {platform::ToUtf8(CString(c.text.c_str())), c.section ? "1" : "0", "200",
                                              "5000"};
        for (std::string const& location : Locations(kMode, kJobLocation))
            arguments.push_back(location);
        // There are no signal values to send, only arguments. The reply holds validity, the log
        // flag and the rectangle count, followed by five numbers per rectangle.
        std::vector<float> const expected = RunReference("area_definitions.py", {}, arguments);
        ASSERT_GE(expected.size(), 3u) << what;
        EXPECT_EQ(expected[0] != 0.0f, valid) << what;
        EXPECT_EQ(expected[1] != 0.0f, job.log) << what;
        // The counts must agree before the loop uses them to index the reply.
        ASSERT_EQ(static_cast<size_t>(expected[2]), job.rectangles.size()) << what;
        for (size_t r = 0; r < job.rectangles.size(); ++r) {
            SFlaechenRechteck const& rect = job.rectangles[r];
            // Three leading numbers and five per rectangle put rectangle 2 at index 13.
            float const* e = expected.data() + 3 + 5 * r;
            float const got[] = {rect.x0, rect.y0, rect.x1, rect.y1, rect.exclusion ? 1.0f : 0.0f};
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR(got[i], e[i], 1e-3f * (1.0f + std::fabs(e[i]))) << what << " rectangle " << r;
        }
    }
}

// Hx repeats the rectangle for each harmonic until the axis extent or the limit of 60 ends the
// series.
TEST_F(AreaTables, SeriesStopAtTheAxisExtentAndSixtyRectangles) {
    CFlaechenDefinition job;
    job.key = CClavis(3, 1700, 1, 1, 40, 7);
    ASSERT_TRUE(flaechen::ParseDefinition(job, L"[Gear1 (Hx-0.1, H1-2)(Hx+0.1, H1+2)]"));
    // The tenth rectangle runs from 9.9 to 10.1 and fits. An eleventh would start at 10.9, past
    // the extent of 10.5.
    ASSERT_TRUE(flaechen::ExpandRectangles(job, 3, 10.5f, 1000.0f));
    EXPECT_EQ(job.rectangles.size(), 10u) << "harmonics 1 to 10 below 10.5";
    EXPECT_NEAR(job.rectangles[9].x0, 9.9f, 1e-4f);
    // An extent of 1000 has room for far more harmonics, so here the limit of 60 ends the series.
    ASSERT_TRUE(flaechen::ExpandRectangles(job, 3, 1000.0f, 1000.0f));
    EXPECT_EQ(job.rectangles.size(), 60u);
    ASSERT_TRUE(flaechen::ParseDefinition(job, L"[Gear1 (Hx-0.1, H1-2)(Hx+0.1, H1+2)]"));
    // At this extent the loop can only end by the limit, as counting up to 1e30 in steps of one
    // would never finish.
    ASSERT_TRUE(flaechen::ExpandRectangles(job, 3, 1e30f, 1000.0f));
    EXPECT_EQ(job.rectangles.size(), 60u) << "an enormous extent stops at the limit";
}

TEST_F(AreaTables, MissingBaseOrderIsReportedAndCostsItsRectangle) {
    CFlaechenDefinition job;
    job.key = CClavis(3, 1700, 1, 1, 40, 7);
    // The definition is well formed, so parsing succeeds; the absent base order shows up only when
    // the rectangles are expanded.
    ASSERT_TRUE(flaechen::ParseDefinition(job, L"[Bearing (H1-1, H1-2)(H1+1, H1+2)] [(0, 0)(1, 1)]"));
    // Expansion still reports success, because the second rectangle uses plain numbers and
    // remains.
    ASSERT_TRUE(flaechen::ExpandRectangles(job, 3, 100.0f, 100.0f));
    EXPECT_EQ(job.rectangles.size(), 1u);
    EXPECT_EQ(reports.Containing(L"Ordnungsgeber 'Bearing' nicht verf\u00fcgbar in Mode").size(), 1u);
}

TEST(AreaBrackets, BracketsNeedTwoCharactersBetweenThem) {
    EXPECT_FALSE(flaechen::HasBrackets(L"no brackets"));
    // One character between the brackets is too few, while the two in "[xy]" are enough.
    EXPECT_FALSE(flaechen::HasBrackets(L"[x]"));
    EXPECT_TRUE(flaechen::HasBrackets(L"[xy]"));
    // A closing bracket ahead of the opening one makes the check fail, even though an opening
    // bracket and two characters follow it.
    EXPECT_FALSE(flaechen::HasBrackets(L"] [xy"));
    EXPECT_FALSE(flaechen::HasBrackets(nullptr));
}

}  // namespace

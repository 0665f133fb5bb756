// The values of the "Skalierung" page: loading in display naming, the prefix switch, the two
// buttons and Apply with its fixing boxes.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/ArrayAreaValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using trivolttest::Array;
using Area = CArrayAreaValues;

// Four rows of 50 points over 0 to 500 on X; their Z positions run from 10 to 40. The window
// chosen in SetUp lies inside these ranges, so widening it shows.
class ArrayAreaValues : public trivolttest::TrivoltPage {
protected:
    void SetUp() override {
        visualizer = Make<CGArrayVisualizer>(PageFromLines({}), L"TrivoltTestVisualizer", L"V");
        ASSERT_NE(visualizer, nullptr);
        visualizer->PlotSigCurveArray(data.get(), nullptr);
        // The pairs are X, values and Z in this order, while the rows of the page are named
        // differently: row x shows 15 to 35, row y 100 to 400 and row z -2 to 3.
        visualizer->Ausschnitt(100.0F, 400.0F, -2.0F, 3.0F, 15.0F, 35.0F);
    }
    std::unique_ptr<CSigCurveArray> data = Array({50, 50, 50, 50}, 0.0F, 500.0F);
    CGArrayVisualizer* visualizer = nullptr;
};

TEST_F(ArrayAreaValues, RowsShowTheDisplayNamingAndThePrefixScalesTheValues) {
    Area area;
    area.Load(*visualizer);
    EXPECT_FLOAT_EQ(area.rows[Area::kRowX].min, 15.0F) << "row x is the Z axis";
    EXPECT_FLOAT_EQ(area.rows[Area::kRowY].max, 400.0F) << "row y is the X axis";
    EXPECT_FLOAT_EQ(area.rows[Area::kRowZ].min, -2.0F) << "row z the values";
    EXPECT_EQ(area.rows[Area::kRowY].unit, CString(L"Hz"));
    EXPECT_FLOAT_EQ(area.rows[Area::kRowZ].rangeMax, 8.5F);

    // Read before the switch, because SwitchPrefix scales the step in place along with the window
    // and the range.
    float const step = area.rows[Area::kRowZ].step;
    area.SwitchPrefix(1);
    Area::Axis const& values = area.rows[Area::kRowZ];
    EXPECT_FLOAT_EQ(values.min, -2000.0F) << "none to m: times 1000";
    EXPECT_FLOAT_EQ(values.max, 3000.0F);
    EXPECT_FLOAT_EQ(values.step, step * 1000.0F);
    EXPECT_FLOAT_EQ(values.rangeMin, -6500.0F);
    EXPECT_FLOAT_EQ(values.rangeMax, 8500.0F);
    EXPECT_FLOAT_EQ(area.rows[Area::kRowY].min, 100.0F) << "other rows stay";

    // Applied in "m", the module keeps its windows in the base unit.
    ASSERT_TRUE(area.Apply(*visualizer));
    // Index 1 is "m". The row holds -2000, which Apply turns back into -2; the module remembers
    // only the prefix beside it, so a second Load shows 3000 for 3 again.
    EXPECT_EQ(visualizer->PrefixIndex(), 1);
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().min, -2.0F);
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().step, step);
    Area again;
    again.Load(*visualizer);
    EXPECT_FLOAT_EQ(again.rows[Area::kRowZ].max, 3000.0F);
}

TEST_F(ArrayAreaValues, TheButtonsLeaveFixedAxesAlone) {
    Area area;
    area.Load(*visualizer);
    // One axis has only its window fixed and the other only its step, so each button meets one
    // flag it must respect and one axis it may change.
    area.rows[Area::kRowY].windowFixed = true;
    area.rows[Area::kRowX].stepFixed = true;
    area.rows[Area::kRowX].step = 3.0F;
    area.AutomaticSteps();
    EXPECT_FLOAT_EQ(area.rows[Area::kRowX].step, 3.0F) << "fixed step kept";
    EXPECT_GT(area.rows[Area::kRowY].step, 0.0F);
    area.MaximiseAreas();
    EXPECT_FLOAT_EQ(area.rows[Area::kRowY].min, 100.0F) << "fixed window kept";
    // Bounds instead of exact values, as rounding to whole steps may go past the data at both
    // ends.
    EXPECT_LE(area.rows[Area::kRowX].min, 10.0F) << "the Z range 10 .. 40 in whole steps";
    EXPECT_GE(area.rows[Area::kRowX].max, 40.0F);
    EXPECT_LE(area.rows[Area::kRowZ].min, -6.5F);

    ASSERT_TRUE(area.Apply(*visualizer));
    // The flags follow the same renaming as the values: row y ends at kX and row x at kZ. A fixed
    // step does not fix the window of its axis.
    EXPECT_TRUE(visualizer->WindowFixed(CGArrayVisualizer::kX));
    EXPECT_TRUE(visualizer->StepFixed(CGArrayVisualizer::kZ));
    EXPECT_FALSE(visualizer->WindowFixed(CGArrayVisualizer::kZ));
    EXPECT_FLOAT_EQ(visualizer->ZWindow().step, 3.0F);
    EXPECT_FLOAT_EQ(visualizer->ZWindow().min, area.rows[Area::kRowX].min);
}

TEST_F(ArrayAreaValues, ApplyRefusesValuesThatAreNoWindow) {
    // Not a number, an empty window and a reversed one.
    for (auto bad :
         {std::pair{std::numeric_limits<float>::quiet_NaN(), 1.0F}, std::pair{5.0F, 5.0F}, std::pair{9.0F, 1.0F}}) {
        Area area;
        area.Load(*visualizer);
        area.rows[Area::kRowZ].min = bad.first;
        area.rows[Area::kRowZ].max = bad.second;
        // Changed as well, so that an Apply which stored the prefix before checking the rows would
        // show up below.
        area.prefix = 3;
        // New in each pass, so that the count of one covers this refusal alone.
        seatest::ReportRecorder reports;
        EXPECT_FALSE(area.Apply(*visualizer));
        EXPECT_EQ(reports.Containing(L"V: row z with the window").size(), 1u) << "one report naming the row";
        EXPECT_EQ(visualizer->PrefixIndex(), 2) << "nothing changed";
        EXPECT_FLOAT_EQ(visualizer->ValueWindow().min, -2.0F);
    }
}

}  // namespace

// The signal-curve plot drawn offscreen: a synthetic spectrum with order markers and a band
// between two crossing curves, found by an independent PNG reader where the plot's rules put
// them; pictures are kept for a look.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"
#include "Sibrant/SigCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The page of 10 x 10 cm at 1000 x 1000 pixels; the plot covers 1..9 cm without a frame, its
// area 100..900 pixels, X 0..100, Y -10..10.
class PlotPicture : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        plot = AddPlot(L"P", 1, 8);
        ASSERT_NE(plot, nullptr);
    }
    void TearDown() override { page->PreDestroy(); }
    // A square plot without a frame at (corner, corner) cm, X 0..100, Y -10..10.
    CGSigCurvePlot* AddPlot(wchar_t const* name, float corner, float size) {
        auto* added = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", name, name, 12));
        if (added == nullptr)
            return nullptr;
        added->SetPos(corner, corner);
        added->SetSize(size, size);
        added->SetFrameWidth(0);
        added->SetXYScaling(0.0, 100.0, 10.0, -10.0, 10.0, 5.0);
        return added;
    }
    CSigCurve& Curve(int n, float x0, float x1, int colour, double (*value)(int)) {
        auto curve = std::make_unique<CSigCurve>(static_cast<unsigned>(n));
        for (int i = 0; i < n; ++i)
            curve->SetAt(static_cast<unsigned>(i), static_cast<float>(value(i)));
        curve->SetXMinMax(x0, x1);
        curve->SetColor(colour);
        curves.push_back(std::move(curve));
        return *curves.back();
    }
    static std::string Json(CSigCurve const& curve) {
        std::ostringstream out;
        out.precision(9);
        out << R"({"x_min": )" << curve.XMin() << R"(, "x_max": )" << curve.XMax() << R"(, "values": [)";
        for (unsigned i = 0; i < curve.DLen(); ++i)
            out << (i != 0 ? ", " : "") << curve[static_cast<int>(i)];
        out << "]}";
        return out.str();
    }
    static std::string Rgb(COLORREF colour) {
        return "[" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) + ", " +
               std::to_string(GetBValue(colour)) + "]";
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CGSigCurvePlot* plot = nullptr;
    std::vector<std::unique_ptr<CSigCurve>> curves;
};

TEST_F(PlotPicture, ASpectrumWithOrderMarkersAndACrossingBand) {
    // Peaks at the orders of 12.5 on a floor, 400 samples over 0..100.
    CSigCurve& spectrum = Curve(400, 0.0F, 100.0F, 4, [](int i) {
        double const x = i * 0.25;
        double const distance = std::fabs(std::remainder(x, 12.5));
        return -8.0 + 14.0 * std::exp(-distance * distance * 2.0);
    });
    CSigCurve& lower = Curve(40, 0.0F, 100.0F, 5, [](int i) { return -6.0 + 0.3 * i; });
    CSigCurve& upper = Curve(40, 0.0F, 100.0F, 6, [](int i) { return 6.0 - 0.3 * i; });
    int slot = plot->RegisterSource();
    plot->EnterCurveDirect(&spectrum, slot);
    plot->EnterOrderMarker(slot, 12.5, 100.0, L"Gear", 2);
    plot->EnterAreaCurves(&lower, &upper);
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "plot-spectrum.png");
    std::string const spec = R"({"origin": [100, 100], "area": [800, 800], "x": [0, 100], "y": [-10, 10], "curve": )" +
                             Json(spectrum) + R"(, "colour": )" + Rgb(plot->ColourForIndex(4)) +
                             R"(, "band": {"lower": )" + Json(lower) + R"(, "upper": )" + Json(upper) +
                             R"(, "fill": )" + Rgb(plot->ColourForIndex(6)) + "}}";
    EXPECT_EQ(orbelleuitest::RunCheck("check_plot.py", png, spec), "ok\n");
    plot->CancelSource(slot);
}

TEST_F(PlotPicture, PlotsAnywhereOnThePageDrawTheirCurves) {
    // Two plots of 4 x 4 cm, one in the upper left, one in the lower right part of the page:
    // their areas 50..450 and 550..950 pixels.
    plot->SetPos(0.5F, 0.5F);
    plot->SetSize(4, 4);
    CGSigCurvePlot* lowerRight = AddPlot(L"Q", 5.5F, 4);
    ASSERT_NE(lowerRight, nullptr);
    CSigCurve& ramp = Curve(41, 0.0F, 100.0F, 4, [](int i) { return -8.0 + 0.4 * i; });
    CSigCurve& wave = Curve(41, 0.0F, 100.0F, 5, [](int i) { return 7.0 * std::sin(i * 0.3); });
    int upperSlot = plot->RegisterSource();
    plot->EnterCurveDirect(&ramp, upperSlot);
    int lowerSlot = lowerRight->RegisterSource();
    lowerRight->EnterCurveDirect(&wave, lowerSlot);
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "plot-two-corners.png");
    COLORREF const rampColour = plot->ColourForIndex(4);
    COLORREF const waveColour = lowerRight->ColourForIndex(5);
    ASSERT_NE(rampColour, waveColour);
    auto const check = [&](int origin, CSigCurve const& curve, COLORREF colour) {
        return orbelleuitest::RunCheck("check_plot.py", png,
                                       R"({"origin": [)" + std::to_string(origin) + ", " + std::to_string(origin) +
                                           R"(], "area": [400, 400], "x": [0, 100], "y": [-10, 10], "curve": )" +
                                           Json(curve) + R"(, "colour": )" + Rgb(colour) + "}");
    };
    EXPECT_EQ(check(50, ramp, rampColour), "ok\n");
    EXPECT_EQ(check(550, wave, waveColour), "ok\n");
    // Each curve stays in its own plot.
    EXPECT_EQ(orbelleuitest::CountColour(png, CRect(550, 550, 950, 950), rampColour), 0);
    EXPECT_EQ(orbelleuitest::CountColour(png, CRect(50, 50, 450, 450), waveColour), 0);
    lowerRight->CancelSource(lowerSlot);
    plot->CancelSource(upperSlot);
}

}  // namespace

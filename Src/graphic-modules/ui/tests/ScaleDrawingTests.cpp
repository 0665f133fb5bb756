// Scale grids drawn offscreen: grid lines, labels, extra lines and marker lines found by an
// independent PNG reader where the grid's own mapping puts them; pictures are kept for a look.

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Markers are entered by the curve plot; the test enters them itself.
class MarkedGrid : public CGScaleGrid {
public:
    using CGScaleGrid::SetNewMark;
};

// A page of 10 x 10 cm drawn at 1000 x 1000 pixels: one logical unit is one pixel. The grid
// covers 1..9 cm, its plot area 100..900 pixels.
class ScaleDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        grid = new MarkedGrid;
        grid->Create(L"G", page.get());
        page->AddModule(grid);
        grid->PostCreate();
        grid->SetPos(1, 1);
        grid->SetSize(8, 8);
    }
    void TearDown() override { page->PreDestroy(); }

    int X(double v) { return 100 + grid->ScalePoint(v, 0, true).x; }
    int Y(double v) { return 100 + grid->ScalePoint(0, v, true).y; }
    static std::string List(std::vector<int> const& values) {
        std::ostringstream out;
        out << "[";
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (i > 0 ? ", " : "") << values[i];
        out << "]";
        return out.str();
    }
    std::string Check(char const* picture, std::string const& wanted) {
        std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), picture);
        return orbelleuitest::RunCheck("check_scale_grid.py", png, "{\"plot\": [100, 100, 900, 900], " + wanted + "}");
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    MarkedGrid* grid = nullptr;
};

TEST_F(ScaleDrawing, TheDefaultGridShowsLinesAtOneToNineAndLabelsZeroToTen) {
    std::vector<int> xs, ys, labelXs, labelYs;
    for (int v = 1; v <= 9; ++v) {
        xs.push_back(X(v));
        ys.push_back(Y(v));
    }
    for (int v = 0; v <= 10; ++v) {
        labelXs.push_back(X(v));
        labelYs.push_back(Y(v));
    }
    EXPECT_EQ(xs.front(), 180);
    EXPECT_EQ(ys.front(), 820);
    std::string const wanted = "\"vertical\": " + List(xs) + ", \"horizontal\": " + List(ys) +
                               ", \"labels_below\": " + List(labelXs) +
                               ", \"label_top\": 905, \"labels_left\": " + List(labelYs) + ", \"label_right\": 100";
    EXPECT_EQ(Check("scale-grid-default.png", wanted), "ok\n");
    // The check finds lines that are not there.
    xs.front() += 40;
    EXPECT_NE(Check("scale-grid-default.png", "\"vertical\": " + List(xs)), "ok\n");
}

TEST_F(ScaleDrawing, AMarkerSeriesAndExtraLinesStandAtTheirValues) {
    grid->SetXYScaling(0, 400, 50, 0, 10, 1);
    grid->SetGridProperties(0, 0, 0.03F);
    grid->SetNewMark(50, L"n", RGB(255, 0, 0), 1000);
    grid->SetMarksProperties(0, 0, 1, 7.5F);
    grid->SetUserXLabel(125, L"user");
    std::vector<int> harmonics;
    for (int v = 50; v <= 350; v += 50)
        harmonics.push_back(X(v));
    std::string const wanted = "\"dotted\": {\"colour\": [255, 0, 0], \"xs\": " + List(harmonics) +
                               ", \"none\": " + List({X(25), X(375)}) + "}, \"axis_y\": [" + std::to_string(Y(7.5)) +
                               "], \"labels_below\": [" + std::to_string(X(125)) + "], \"label_top\": 905";
    EXPECT_EQ(Check("scale-grid-markers.png", wanted), "ok\n");
}

TEST_F(ScaleDrawing, AUserLabelWithALineDrawsAnExtraLineOfTheAxisColour) {
    grid->SetGridProperties(0, 0, 0.03F);
    grid->SetMarksProperties(1, 2.5F, 0, 0);
    std::string const wanted = "\"axis_x\": [" + std::to_string(X(2.5)) + "]";
    EXPECT_EQ(Check("scale-grid-extra.png", wanted), "ok\n");
}

}  // namespace

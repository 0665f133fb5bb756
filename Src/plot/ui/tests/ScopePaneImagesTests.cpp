// The running spectrogram and the 3D map of a pane in its 256-colour picture: colour indices
// against numpy, the line height, the history of 200 vectors, the rebuild after a resize, the
// maximum of data rows sharing a pixel row. A spectrogram picture is written for a look.

#include "plot/tests/PythonRunner.h"
#include "ScopeHost.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiPlus.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ImagePane : public CnScopeWnd9 {
public:
    // Direct3D is switched off in the constructor, before Erzeugen runs; every check below reads
    // the pane's CDib256 picture.
    ImagePane() : CnScopeWnd9(0) { Direct3DVerwenden(false); }
};

std::filesystem::path PictureFolder() { return platform::testing::PictureFolder("traceon"); }

// A picture of a scope's pane: plot size from the rectangle, x and y ranges of pane 0.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scope
        // without a window. The scope has to exist before the pane, which takes its PanesWindow as
        // an argument.
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
        pane.Erzeugen(&scope, scope.PanesWindow());
        pane.PaneZeigen(true);
    }

    // The ranges are written first and the rectangle last, because setting the rectangle is the
    // step after which the tests read the picture. The rectangle is two pixels larger than the
    // plot each way: a width of 1000 gives CRect(0, 0, 1002, ...) and a picture 1000 pixels wide.
    void Layout(int width, int height, double x0, double x1, double y0, double y1) {
        scope.XSkalaMin = x0;
        scope.XSkalaMax = x1;
        scope.PaneYSkalaMin[0] = y0;
        scope.PaneYSkalaMax[0] = y1;
        pane.PaneRechteckSetzen(CRect(0, 0, width + 2, height + 2));
    }

    // A curve of pane 0 with the vector's data (the vector is owned by the test).
    CnScopeCurve const* Curve(CVisDataItem* item, unsigned colour = 2) {
        // Ownership is taken before the curve is registered, so callers can pass a fresh pointer
        // from new. The scope works with the raw pointer, and growth of items moves only the
        // unique_ptrs, not the data they own.
        items.emplace_back(item);
        return scope.FindeKurve(scope.NeueKurveAnmelden(item, false, colour, 0, 0));
    }

    static CVisDataVector* Constant(unsigned count, float value, float x0 = 0, float step = 1) {
        // The caller owns the result and has to hand it to Curve or items. Sample i lies at x0 + i
        // * step, so the defaults place 100 samples at x 0 to 99.
        auto* v = new CVisDataVector;
        std::vector<float> values(count, value);
        v->CopyCurve(values.data(), count, x0, step);
        return v;
    }

    // Returns a copy, so a row kept by a test does not change when the picture is redrawn. Row 0
    // is the bottom line of the picture.
    std::vector<unsigned char> Row(unsigned r) {
        unsigned char const* row = pane.Picture().PixelRow(r);
        return {row, row + pane.Picture().Width()};
    }

    ScopeHost host;
    // Members are destroyed in reverse order: pane, scope, items, host. The data therefore
    // outlives the scope and pane that refer to it, and the host's parent window outlives both;
    // moving items below scope would break that.
    std::vector<std::unique_ptr<CVisDataItem>> items;
    CnScope scope;
    ImagePane pane;
};

std::vector<unsigned char> Filled(size_t n, unsigned char value) { return std::vector<unsigned char>(n, value); }

}  // namespace

TEST_F(ImageTest, ALineCodesTheResampledVectorAsNumpyDoes) {
    Layout(1000, 500, 0, 4000, -1, 3);
    pane.SpektrogrammModusSetzen(true);
    ASSERT_TRUE(pane.IsSpectrogramRunning());
    EXPECT_EQ(1000u, pane.Picture().Width());
    EXPECT_EQ(500u, pane.Picture().Height());
    // Index 32 marks a pixel without data. Data uses 0 to 31, so an empty pixel differs even from
    // the lowest value.
    EXPECT_EQ(Filled(1000, 32), Row(0)) << "an empty picture";

    std::vector<float> values(4000);
    unsigned seed = 12345;
    for (size_t i = 0; i < values.size(); ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same samples
        // on every run. The sine part spans -1.3 to 3.1 and the added part 0 to just under 0.4,
        // against a visible range of -1 to 3, so both ends are clipped.
        seed = seed * 1103515245u + 12345u;
        // Values below, inside and above the range.
        values[i] = static_cast<float>(std::sin(i * 0.013) * 2.2 + 0.9 + ((seed >> 16) % 1000) / 2500.0);
    }
    auto* vector = new CVisDataVector;
    // 4000 samples at step 1 over 1000 pixels: four samples share each pixel, so the line has to
    // be resampled and not just copied.
    vector->CopyCurve(values.data(), 4000, 0, 1);
    pane.NeueSpektrogrammZeile(Curve(vector));
    EXPECT_EQ(1u, pane.HistoryRowCount());
    CDib256::Rect const relevant = pane.Picture().RelevantRect();
    EXPECT_EQ(0, relevant.Left);
    EXPECT_EQ(1000, relevant.Right);
    EXPECT_EQ(500, relevant.Bottom);

    std::filesystem::path const folder = PictureFolder() / "spectrogram-line";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // same holds for row.u8 below; both files are complete before the script starts. The samples
    // are written as raw 4-byte floats, the row as one byte per pixel.
    std::ofstream((folder / "samples.f32").string(), std::ios::binary)
        .write(reinterpret_cast<char const*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
    std::vector<unsigned char> const row = Row(0);
    std::ofstream((folder / "row.u8").string(), std::ios::binary)
        .write(reinterpret_cast<char const*>(row.data()), static_cast<std::streamsize>(row.size()));
    // The one string carries the folder, the width 1000 and the range -1 to 3, with the inner
    // quotes separating them. Width and range have to match the Layout call above, or the script
    // would compute a different line.
    EXPECT_EQ("OK\n", RunPython("check_waterfall_line.py", folder.string() + "' '1000' '-1' '3"));
    EXPECT_EQ(Filled(1000, 32), Row(1)) << "one pixel per line";
}

TEST_F(ImageTest, LinesStackUpwardNewestAtTheBottomAndSurviveAResize) {
    scope.PixelProKurve = 3;
    // With a y range of 0 to 31 the values 5, 10 and 20 come out as the colour indices of the same
    // number, which keeps the expected rows readable.
    Layout(100, 40, 0, 100, 0, 31);
    pane.SpektrogrammModusSetzen(true);
    for (float value : {5.f, 10.f, 20.f})
        pane.NeueSpektrogrammZeile(Curve(Constant(100, value)));
    EXPECT_EQ(3u, pane.HistoryRowCount());
    // Three lines of three pixels fill rows 0 to 8, newest first; row 9 is the first one still
    // empty.
    unsigned char const expected[10] = {20, 20, 20, 10, 10, 10, 5, 5, 5, 32};
    for (unsigned r = 0; r < 10; ++r)
        EXPECT_EQ(Filled(100, expected[r]), Row(r)) << r;

    // A new height rebuilds the same lines from the history.
    Layout(100, 60, 0, 100, 0, 31);
    ASSERT_EQ(60u, pane.Picture().Height());
    for (unsigned r = 0; r < 10; ++r)
        EXPECT_EQ(Filled(100, expected[r]), Row(r)) << r;
    EXPECT_EQ(Filled(100, 32), Row(59));

    // Scrolling right by half the width: the lines start in the middle.
    scope.XSkalaMin = -100;
    scope.XSkalaMax = 100;
    // The range -100 to 100 on 100 pixels is half a pixel per unit, so x 0, where the vectors
    // begin, falls on pixel 50. The 50 pixels to its left have no data and keep index 32.
    pane.SkalierungAktualisieren();
    std::vector<unsigned char> half(100, 32);
    std::fill(half.begin() + 50, half.end(), 20);
    EXPECT_EQ(half, Row(0));
    EXPECT_EQ(50, pane.Picture().RelevantRect().Left);
}

TEST_F(ImageTest, TheHistoryKeeps200VectorsAndRestartsOnANewLength) {
    Layout(50, 20, 0, 100, 0, 1);
    pane.SpektrogrammModusSetzen(true);
    CnScopeCurve const* curve = Curve(Constant(100, 0.5f));
    // The cast holds because Constant created the object. The test changes this one vector in
    // place between lines, so the checks below only pass if the history stores copies of the
    // samples.
    auto* data = static_cast<CVisDataVector*>(curve->Daten);
    for (int i = 1; i <= 201; ++i) {
        data->SetAt(0, static_cast<float>(i));
        pane.NeueSpektrogrammZeile(curve);
    }
    // 201 lines were pushed and 200 are kept: row 0 holds the value 201, row 199 the value 2, and
    // the line with 1 is gone. An index at or past the count yields a null pointer.
    EXPECT_EQ(200u, pane.HistoryRowCount());
    EXPECT_FLOAT_EQ(201.f, pane.HistoryRow(0)[0]) << "newest first";
    EXPECT_FLOAT_EQ(2.f, pane.HistoryRow(199)[0]) << "the first fell out";
    EXPECT_EQ(nullptr, pane.HistoryRow(200));

    // 64 samples instead of 100: the older rows are dropped, and the new vector is the only one
    // left.
    pane.NeueSpektrogrammZeile(Curve(Constant(64, 0.25f)));
    EXPECT_EQ(1u, pane.HistoryRowCount());
    EXPECT_EQ(64u, pane.SpectrogramHistory().XLen());

    // Switching the mode on again starts an empty history.
    pane.SpektrogrammModusSetzen(false);
    pane.SpektrogrammModusSetzen(true);
    EXPECT_EQ(0u, pane.HistoryRowCount());
    EXPECT_EQ(Filled(50, 32), Row(0));
}

TEST_F(ImageTest, ColourTableFollowsTheCurve) {
    Layout(50, 20, 0, 100, 0, 1);
    pane.SpektrogrammModusSetzen(true);
    pane.NeueSpektrogrammZeile(Curve(Constant(100, 0.5f), 7));
    EXPECT_EQ(7, pane.ColourTableNumber());
    COLORREF const* table = Farbtabellen::SpektrogrammFarbtabelleSopeFarbe(7);
    ASSERT_NE(nullptr, table);
    // 32 colours for values plus the one for empty pixels, index 32. The loop below takes the
    // first, a middle and the last entry.
    EXPECT_EQ(33u, pane.Picture().NumColors());
    for (unsigned n : {0u, 16u, 32u}) {
        COLORREF const c = table[n];
        // A COLORREF keeps red in the low byte, the picture's palette entry keeps blue there, so
        // red and blue change places and green stays. For example 0x00112233 becomes 0x00332211.
        EXPECT_EQ(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), pane.Picture().ColorEntry(n)) << n;
    }
}

// A vector over x 0 .. 100 with scale factor 2: with scale factors of curves it covers the
// visible 0 .. 200, in a new line, a rebuilt line and a map alike; without, half of it.
TEST_F(ImageTest, LinesAndMapsFollowTheCurvesXScaleFactor) {
    // The step from 5 to 20 in the middle of the vector makes both its extent and its stretching
    // visible: a wrong factor moves the step as well as the end.
    auto halves = [] {
        auto* v = new CVisDataVector;
        std::vector<float> values(100, 5.f);
        std::fill(values.begin() + 50, values.end(), 20.f);
        v->CopyCurve(values.data(), 100, 0, 1);
        v->SetScaleFactor(2.f);
        return v;
    };
    // 200 x units on 100 pixels are two units per pixel. With the factor the vector fills all 100
    // pixels and steps at pixel 50; without it, it ends at pixel 50, steps at 25 and leaves the
    // rest at 32.
    std::vector<unsigned char> scaled(100, 5), unscaled(100, 32);
    std::fill(scaled.begin() + 50, scaled.end(), 20);
    std::fill(unscaled.begin(), unscaled.begin() + 25, 5);
    std::fill(unscaled.begin() + 25, unscaled.begin() + 50, 20);
    for (bool const useFactor : {true, false}) {
        SCOPED_TRACE(useFactor);
        scope.AbsoluteXAchse = useFactor;
        std::vector<unsigned char> const& expected = useFactor ? scaled : unscaled;
        Layout(100, 40, 0, 200, 0, 31);
        pane.SpektrogrammModusSetzen(true);
        pane.NeueSpektrogrammZeile(Curve(halves()));
        EXPECT_EQ(expected, Row(0));
        // Only the height changes, from 40 to 60, yet the picture is made anew. The factor has to
        // be applied again while drawing from the history, not just when a line arrives.
        Layout(100, 60, 0, 200, 0, 31);
        EXPECT_EQ(expected, Row(0)) << "rebuilt from the history";
        // Ends the mode, so the next round starts with an empty history and the map below is not
        // shown over a running spectrogram.
        pane.SpektrogrammModusSetzen(false);
    }

    auto* grid = new CVisDataGrid;
    // Both ranges are set and Prepare has succeeded before any Vector(row) is written;
    // GridCompleted follows once all values are in.
    grid->SetXRange(0, 100);
    grid->SetYRange(0, 2);
    ASSERT_TRUE(grid->Prepare(100, 2));
    for (unsigned i = 0; i < 100; ++i)
        for (unsigned row = 0; row < 2; ++row)
            grid->Vector(row)[i] = i < 50 ? 0.f : 10.f;
    grid->GridCompleted();
    grid->SetScaleFactor(2.f);
    scope.ZSkalaMin = 0;
    scope.ZSkalaMax = 10;
    scope.AbsoluteXAchse = true;
    Layout(100, 100, 0, 200, 0, 2);
    pane.Daten3dKurveSetzen(Curve(grid));
    pane.BilderAktualisieren();
    std::vector<unsigned char> map(100, 0);
    std::fill(map.begin() + 50, map.end(), 31);
    EXPECT_EQ(map, Row(0));
    // The read-out at a place of the axis: x 150 is the map's x 75.
    float z = -1;
    // The axis position is divided by the scale factor before the map is looked up: 150 becomes
    // 75, in the half with 10; 50 becomes 25, in the half with 0; 250 becomes 125, past the map's
    // end at 100, and is refused.
    EXPECT_TRUE(pane.ZWertAnPunkt(150, 0.2f, z));
    EXPECT_FLOAT_EQ(10.f, z);
    EXPECT_TRUE(pane.ZWertAnPunkt(50, 0.2f, z));
    EXPECT_FLOAT_EQ(0.f, z);
    EXPECT_FALSE(pane.ZWertAnPunkt(250, 0.2f, z));
}

TEST_F(ImageTest, MapRowsInOnePixelRowShowTheirMaximum) {
    auto* grid = new CVisDataGrid;
    grid->SetXRange(0, 100);
    grid->SetYRange(0, 4);
    ASSERT_TRUE(grid->Prepare(100, 4));
    // Each column has its 10 in exactly one of the four rows. A full row of index 31 can therefore
    // come only from the maximum over all four; any single row would light every fourth pixel.
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned i = 0; i < 100; ++i)
            grid->Vector(row)[i] = i % 4 == row ? 10.f : 0.f;
    grid->GridCompleted();
    scope.ZSkalaMin = 0;
    scope.ZSkalaMax = 10;
    CnScopeCurve const* curve = Curve(grid);

    // 400 y units on 100 pixels: all four rows fall into pixel row 0.
    Layout(100, 100, 0, 100, 0, 400);
    // Four y units share a pixel here, so the data rows at y 0 to 3 all land in pixel row 0, and
    // pixel row 1 lies beyond the last of them.
    pane.Daten3dKurveSetzen(curve);
    ASSERT_TRUE(pane.Is3dDataMode());
    pane.SpektrogrammModusSetzen(true);
    EXPECT_FALSE(pane.IsSpectrogramRunning()) << "refused while the map is shown";
    pane.BilderAktualisieren();
    EXPECT_EQ(Filled(100, 31), Row(0));
    EXPECT_EQ(Filled(100, 32), Row(1));

    // 2 y units on 100 pixels: row 0 at the bottom, row 1 at pixel row 50, blends between.
    Layout(100, 100, 0, 100, 0, 2);
    std::vector<unsigned char> row0(100), row1(100);
    for (unsigned i = 0; i < 100; ++i) {
        row0[i] = i % 4 == 0 ? 31 : 0;
        row1[i] = i % 4 == 1 ? 31 : 0;
    }
    // No explicit refresh is needed: setting the rectangle in Layout has already redrawn the map
    // for the new y range.
    EXPECT_EQ(row0, Row(0));
    EXPECT_EQ(row1, Row(50));
    EXPECT_EQ(16, Row(25)[0]) << "half way from 31 to 0";
    float z = 0;
    // The read-out returns a stored value and does not blend as the picture does: x 4.2 takes
    // column 4 and y 0.2 takes row 0, where 4 % 4 == 0 gives the full 10.
    EXPECT_TRUE(pane.ZWertAnPunkt(4.2f, 0.2f, z));
    EXPECT_FLOAT_EQ(10.f, z);
    EXPECT_FALSE(pane.ZWertAnPunkt(150, 0.2f, z));

    // Outside the visible y range nothing is drawn.
    Layout(100, 100, 0, 100, 10, 20);
    for (unsigned r : {0u, 50u, 99u})
        EXPECT_EQ(Filled(100, 32), Row(r)) << r;
    // The map covers y 0 to 4 and the pane shows 10 to 20, so the drawing call reports that it
    // drew nothing.
    EXPECT_FALSE(pane.Daten3dMalen(grid, pane.Picture()));

    // Another curve ends the map mode.
    pane.Daten3dKurveSetzen(Curve(Constant(10, 1)));
    EXPECT_FALSE(pane.Is3dDataMode());
    EXPECT_EQ(nullptr, pane.Data3dCurve());
}

// New data that the scope's owner pushes (CnScope::NeueDaten) reaches the pictures of the scope's
// own panes: a map is drawn anew, and a spectrogram pane adds a line per vector.
TEST_F(ImageTest, MapsAndSpectrogramLinesComeThroughTheScopesFeed) {
    auto map = [](float value) {
        auto* grid = new CVisDataGrid;
        grid->SetXRange(0, 100);
        grid->SetYRange(0, 2);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // lambda that returns the grid.
        EXPECT_TRUE(grid->Prepare(100, 2));
        for (unsigned row = 0; row < 2; ++row)
            for (unsigned i = 0; i < 100; ++i)
                grid->Vector(row)[i] = value;
        grid->GridCompleted();
        return grid;
    };
    // Counts the pixels of one colour index over the whole picture, so a result can be compared
    // with an area or with a number of full rows.
    auto shown = [](CnScopeWnd9& own, unsigned char colour) {
        CDib256& picture = own.Picture();
        unsigned count = 0;
        for (unsigned r = 0; r < picture.Height(); ++r)
            for (unsigned i = 0; i < picture.Width(); ++i)
                count += picture.PixelRow(r)[i] == colour ? 1 : 0;
        return count;
    };
    scope.ZSkalaMin = 0;
    scope.ZSkalaMax = 10;
    scope.XSkalaMin = 0;
    scope.XSkalaMax = 100;
    // The scope's own window for pane 0, not the fixture's pane: NeueDaten is checked through the
    // panes the scope itself manages.
    CnScopeWnd9* own = scope.PaneWindow(0);
    ASSERT_NE(nullptr, own);
    items.emplace_back(map(5));
    const int id = scope.NeueKurveAnmelden(items.back().get(), false, 2, 0, 0);
    // The map's two rows lie at y 0 and 1: they fill a pane that shows y 0 to 1.
    scope.PaneYSkalaMin[0] = 0;
    scope.PaneYSkalaMax[0] = 1;
    own->PaneRechteckSetzen(CRect(0, 0, 102, 102));
    // The earlier map stays in items when the new one replaces it, so no data is freed while the
    // curve may still refer to it.
    items.emplace_back(map(10));
    scope.NeueDaten(id, items.back().get(), true);
    ASSERT_TRUE(own->Is3dDataMode());
    const unsigned area = own->Picture().Width() * own->Picture().Height();
    // With an empty picture the comparisons below would be 0 == 0 and pass without showing
    // anything.
    ASSERT_GT(area, 0u);
    EXPECT_EQ(area, shown(*own, 31)) << "the new map's top colour everywhere";
    items.emplace_back(map(0));
    scope.NeueDaten(id, items.back().get(), true);
    EXPECT_EQ(area, shown(*own, 0)) << "the next map replaces it";

    // The map curve has to go first, since a pane refuses the spectrogram mode while it shows a
    // map.
    scope.KurveAbmelden(id);
    ASSERT_FALSE(own->Is3dDataMode());
    scope.PixelProKurve = 2;
    scope.PaneZuSpektrogramm(0, true);
    ASSERT_TRUE(own->IsSpectrogramRunning());
    scope.PaneYSkalaMin[0] = 0;
    scope.PaneYSkalaMax[0] = 31;
    own->PaneRechteckSetzen(CRect(0, 0, 102, 42));
    items.emplace_back(Constant(100, 0));
    const int line = scope.NeueKurveAnmelden(items.back().get(), false, 2, 0, 0);
    // Taken after the curve is registered, so the check on two more lines holds whether or not
    // registering adds a line for the initial vector.
    const unsigned before = own->HistoryRowCount();
    for (float value : {5.f, 20.f}) {
        items.emplace_back(Constant(100, value));
        scope.NeueDaten(line, items.back().get(), true);
    }
    EXPECT_EQ(before + 2, own->HistoryRowCount());
    EXPECT_FLOAT_EQ(20.f, own->HistoryRow(0)[0]) << "the newest vector first";
    const unsigned width = own->Picture().Width();
    EXPECT_EQ(2 * width, shown(*own, 20)) << "the newest line at the bottom, two pixels high";
    EXPECT_EQ(2 * width, shown(*own, 5));
    EXPECT_EQ(Filled(width, 20),
              std::vector<unsigned char>(own->Picture().PixelRow(0), own->Picture().PixelRow(0) + width));
}

TEST_F(ImageTest, ASpectrogramIsWrittenForALook) {
    scope.PixelProKurve = 2;
    Layout(400, 240, 0, 1000, 0, 1);
    pane.SpektrogrammModusSetzen(true);
    CnScopeCurve const* curve = Curve(Constant(1000, 0));
    auto* data = static_cast<CVisDataVector*>(curve->Daten);
    // 120 lines of two pixels fill the 240 pixel rows exactly.
    for (int line = 0; line < 120; ++line) {
        // An order line rising with the speed over a noise floor.
        for (unsigned i = 0; i < 1000; ++i) {
            double const peak = 100 + line * 6;
            // The unsigned i is converted to double by the subtraction, so differences left of the
            // peak are negative and do not wrap. The sum stays between 0.15 and about 0.95, inside
            // the visible range 0 to 1.
            data->SetAt(i, static_cast<float>(0.15 + 0.8 * std::exp(-std::pow((i - peak) / 8, 2)) +
                                              0.4 * std::exp(-std::pow((i - 2 * peak) / 12, 2))));
        }
        pane.NeueSpektrogrammZeile(curve);
    }
    std::filesystem::path const bmp = PictureFolder() / "spectrogram.bmp";
    ASSERT_TRUE(pane.Picture().WriteToFile(bmp.wstring().c_str()));
    Gdiplus::Bitmap picture(bmp.wstring().c_str());
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // The size is in bytes and exceeds count times the structure size: the strings that MimeType
    // points to lie in the same block. The block must therefore live until the loop over the
    // codecs is done.
    std::vector<BYTE> block(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    // Stays false both when no PNG encoder is found and when saving fails, so the check at the end
    // covers the two cases.
    bool written = false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png")
            written =
                picture.Save((PictureFolder() / "spectrogram.png").wstring().c_str(), &codecs[i].Clsid) == Gdiplus::Ok;
    EXPECT_TRUE(written);
}

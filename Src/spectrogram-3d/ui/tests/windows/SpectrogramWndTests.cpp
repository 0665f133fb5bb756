// The spectrogram window: colour maps of ramps and a run-up against a Python model of the
// drawing, sections, the mouse (values under the cursor, zoom, reset), the context menu and
// the calls on the hosting module, driven through the window's messages.

#include "spectrogram-3d/ui/SimpleCurveArea.h"
#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/SpectrogramWnd.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "FacettaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file of the library's test data (the Python models).
std::string TestDataFile(char const* name) {
    // The environment variable names the folder; without it, "testdata" is looked for relative to
    // the working directory.
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return std::string(folder != nullptr ? folder : "testdata") + "/" + name;
}

// Curves of `points` samples over [x0, x1) at dates t0, t0 + dt, ..., value f(curve, sample).
std::unique_ptr<CSigCurveArray> MakeArray(int curves, int points, float x0, float x1, float t0, float dt,
                                          std::function<float(int, int)> const& f) {
    auto array = std::make_unique<CSigCurveArray>(curves);
    array->Expandieren(static_cast<unsigned>(curves));
    for (int i = 0; i < curves; ++i) {
        CSigCurveExt curve(static_cast<unsigned>(points));
        for (int j = 0; j < points; ++j)
            curve.SetAt(static_cast<unsigned>(j), f(i, j));
        // x1 belongs to the sample after the last: 50 samples over 0 to 50 stand at 0, 1, ..., 49.
        curve.SetXMinMax(x0, x1);
        curve.ResetVMinMax();
        curve.Date(t0 + dt * static_cast<float>(i));
        curve.SetXUnit(CString(L"Hz"));
        curve.SetYUnit(CString(L"dB"));
        array->KurveSetzen(static_cast<unsigned>(i), &curve);
    }
    // Unlike x1, the end of the t range is the date of the last curve itself: 40 curves from 0 in
    // steps of 1 give 0 to 39.
    array->TBereich(t0, t0 + dt * static_cast<float>(curves - 1), dt);
    array->SetTUnit(CString(L"rpm"));
    // The data info box shows this name in its first line.
    array->Name() = L"Hochlauf";
    return array;
}

// Orders 2, 4 and 8 of a run-up from 600 to 6000 rpm in dB over 0 to 500 Hz.
std::unique_ptr<CSigCurveArray> RunUp(int curves, int points) {
    // Divided by the number of gaps, so the last curve lies at 6000 rpm: 100 curves have 99 gaps
    // of about 54.5 rpm. At least two curves are needed.
    float const step = 5400.0f / static_cast<float>(curves - 1);
    float const df = 500.0f / static_cast<float>(points);
    return MakeArray(curves, points, 0.0f, 500.0f, 600.0f, step, [=](int i, int j) {
        float const rpm = 600.0f + step * static_cast<float>(i);
        float const f = df * static_cast<float>(j);
        float level = 20.0f;
        for (float order : {2.0f, 4.0f, 8.0f}) {
            // An order's line lies at order times rpm / 60 Hz, so order 2 climbs from 20 to 200 Hz
            // and order 8 leaves the 500 Hz range above 3750 rpm. The peaks stand 30, 15 and 7.5
            // dB above the floor of 20.
            float const d = (f - order * rpm / 60.0f) / 6.0f;
            level += 60.0f / order * std::exp(-d * d);
        }
        return level;
    });
}

// Writes each notification down as a short text, in order of arrival, so that a test can compare a
// whole sequence at once. Data points keep their numbers in separate members, because those are
// checked with a tolerance.
class Recorder : public CSpectrogramWndUser {
public:
    void NeueOrientierung(unsigned) override { calls.push_back("orientation"); }
    void NeuerBereich(unsigned) override { calls.push_back("range"); }
    // The texts are compared literally: t 0, x 0, curve -1 and no section shown give "section 0 0
    // -1 0".
    void NeuerSchnitt(float t, float x, int curve, unsigned show) override {
        char text[96];
        std::snprintf(text, sizeof text, "section %g %g %d %u", static_cast<double>(t), static_cast<double>(x), curve,
                      show);
        calls.emplace_back(text);
    }
    void NeuerDatenpunkt(float t, float x, float z, unsigned curve) override {
        point = {t, x, z};
        pointCurve = curve;
        calls.push_back("point");
    }
    void EigenschaftenAufruf() override { calls.push_back("properties"); }
    void ContextAufruf(unsigned flags, CPoint) override { calls.push_back("context " + std::to_string(flags)); }
    void MoveAufruf(unsigned, CPoint) override { calls.push_back("move"); }
    void KeyPressed(UINT key, UINT, UINT) override { calls.push_back("down " + std::to_string(key)); }
    void KeyReleased(UINT key, UINT, UINT) override { calls.push_back("up " + std::to_string(key)); }
    // The one answer that steers the window: with 0 it reports no data point for the move, with 1
    // it does. The call itself is not recorded.
    int Mausbewegung(unsigned, int, int) override { return moveResult; }

    std::vector<std::string> calls;
    // Empty until the first data point arrives; then t, x and z in this order.
    std::vector<float> point;
    unsigned pointCurve = 0;
    int moveResult = 1;
};

// Puts a spectrogram window into a plain parent window and drives it with messages, menu commands
// and direct calls, then reads the result from its pixel buffer, its ranges or the recorded calls.
// Show creates the window and gives it the data before the orientation. Model hands the same state
// to a Python script, which judges the finished picture. Message boxes are caught by a hook for
// the whole test and collected in boxes and boxTypes.
class SpectrogramWnd : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // Answering OK at once keeps a message box from stopping the test. The lambda writes to
        // members of this fixture, so TearDown has to take it back.
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back(std::wstring(text.GetString()));
            boxTypes.push_back(type);
            return IDOK;
        });
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 1100), nullptr, 0));
    }
    void TearDown() override {
        platform::SetMessageBoxHook(previous);
        // The spectrogram windows are locals of the test bodies and already gone when their parent
        // is destroyed here.
        parent.DestroyWindow();
        platform::ui::PumpPending();
    }

    // The window over the array at the size, shown afresh, then turned to the orientation. Turned
    // before the data, the window would first draw its demo picture over the start x range (0 to
    // 1 of 1000: a million samples a curve).
    void Show(CSpectrogramWnd& window, CSigCurveArray const* data, int width, int height, int orientation = 1) {
        ASSERT_TRUE(window.Create(&parent, CRect(0, 0, width, height), WS_CHILD | WS_VISIBLE, 5));
        window.SetDataArray(data);
        window.SetData(0);
        window.SetOrientation(orientation);
    }

    // The picture against the Python model; "ok" or its first mismatch.
    std::string Model(CSpectrogramWnd& window, CSigCurveArray const& data, bool mirror, int dot) {
        platform::testing::TempFolder folder("spectrogram");
        std::string const casePath = (folder.Path() / "case.txt").string();
        std::string const picturePath = (folder.Path() / "picture.bin").string();
        std::ofstream out(casePath);
        // Nine significant digits bring a float back exactly, so the script works with the same
        // numbers as the window.
        out.precision(9);
        // The first line holds the settings in a fixed order that the script has to share; each
        // following line is one curve: date, x range, samples.
        out << window.Width() << ' ' << window.Height() << ' ' << window.Orientation() << ' ' << (mirror ? 1 : 0) << ' '
            << window.TFrom() << ' ' << window.TTo() << ' ' << window.XFrom() << ' ' << window.XTo() << ' '
            << window.ZFrom() << ' ' << window.ZTo() << ' ' << data.TMin() << ' ' << data.TMax() << ' ' << dot << ' '
            << (window.TSectionShown() ? 1 : 0) << ' ' << (window.XSectionShown() ? 1 : 0) << ' '
            << window.TSectionValue() << ' ' << window.XSectionValue() << '\n';
        for (unsigned i = 0; i < data.ALen(); ++i) {
            CSigCurveExt const& curve = *data.Kurve(i);
            out << curve.Date() << ' ' << curve.XMin() << ' ' << curve.XMax();
            for (unsigned j = 0; j < curve.DLen(); ++j)
                out << ' ' << curve[static_cast<int>(j)];
            out << '\n';
        }
        out.close();
        std::ofstream picture(picturePath, std::ios::binary);
        // Written row by row with Width bytes each, so padding at the end of a stored row stays
        // out of the file.
        for (int row = 0; row < window.Height(); ++row)
            picture.write(reinterpret_cast<char const*>(window.Row(row)), window.Width());
        picture.close();
        // Both files are closed by now, so their contents have been written out before the script
        // reads them.
        std::string result = platform::testing::CommandOutput(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(TestDataFile("spectrogram_model.py")) + " " +
            platform::testing::ShellQuoted(casePath) + " " + platform::testing::ShellQuoted(picturePath));
        // The script's output ends in a line break, which would spoil the comparison with "ok".
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
            result.pop_back();
        return result;
    }

    CWnd parent;
    std::vector<std::wstring> boxes;
    std::vector<UINT> boxTypes;
    platform::MessageBoxHook previous;
};

// With a span of 32 the index is the distance from 10, rounded and held within 0 to 31. 40.4 gives
// 30, 40.6 gives 31, and 42 would give 32 but is held at 31. Index 32 is kept for NaN and is also
// the background in the pictures.
TEST(SpectrogramColourIndex, EdgesAndNonFiniteValues) {
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int index;
    };
    // z from 10, z to 42 (span 32): one colour per unit, rounded.
    for (Case const c : {Case{10.0f, 0}, Case{42.0f, 31}, Case{9.0f, 0}, Case{-1e30f, 0}, Case{50.0f, 31},
                         Case{10.49f, 0}, Case{10.5f, 1}, Case{40.4f, 30}, Case{40.6f, 31}, Case{1e30f, 31},
                         Case{inf, 31}, Case{-inf, 0}, Case{std::nanf(""), 32}})
        EXPECT_EQ(CSpectrogramWnd::ColourIndex(c.value, 10.0f, 32.0f), c.index) << c.value;
}

TEST_F(SpectrogramWnd, TheDemoPictureIsShownAtFirst) {
    CSpectrogramWnd window;
    CSigCurveArray const& demo = window.DemoArray();
    ASSERT_EQ(window.DataArray(), &demo);
    ASSERT_EQ(demo.ALen(), 1000u);
    EXPECT_EQ(demo.Kurve(0)->DLen(), 1000u);
    // Sample 333 does not follow the sine formula below: it runs over the curves from -1 at curve
    // 0 to 0.998 at curve 999.
    EXPECT_FLOAT_EQ(demo.Wert(0, 333), -1.0f);
    EXPECT_FLOAT_EQ(demo.Wert(999, 333), 2.0f * 999 / 1000 - 1);
    // sin(j a_i + phi_i) with a_0 = 2/1000, a_i = a_0 1.003^i, phi_i = i 6.283/1000.
    double const a5 = 0.002 * std::pow(1.003, 5);
    // For curve 5, a is about 0.00203, so sample 700 is sin(1.4211 + 0.0314), about 0.993. The
    // tolerance covers the samples being floats.
    EXPECT_NEAR(demo.Wert(5, 700), std::sin(700 * a5 + 5 * 0.006283), 1e-5);
    EXPECT_EQ(demo.Kurve(0)->XUnit().prefixunit(false), CString(L"x"));
    EXPECT_FLOAT_EQ(demo.Kurve(0)->XMax(), 1000.0f);
    EXPECT_LE(window.ZFrom(), -0.99f);
    EXPECT_GE(window.ZTo(), 0.99f);
}

TEST_F(SpectrogramWnd, MapsMatchThePythonModel) {
    // The value grows by 1 per curve but by 2 per sample, so a picture with its axes swapped
    // cannot pass for the right one.
    std::unique_ptr<CSigCurveArray> const ramp =
        MakeArray(40, 50, 0.0f, 50.0f, 0.0f, 1.0f, [](int i, int j) { return static_cast<float>(i + 2 * j); });
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(120, 256);
    struct Case {
        char const* name;
        CSigCurveArray const* data;
        int width, height, orientation;
        bool mirror;
        float tFrom, tTo, xFrom, xTo;  // 0, 0: the data ranges
        bool sections;
    };
    // At 40 x 50 pixels the ramp has one pixel for each of its 40 curves and 50 samples.
    // Orientation 0 swaps the axes, hence the swapped sizes of the bottom-up cases.
    for (Case const& c : {Case{"ramp 1:1", ramp.get(), 40, 50, 1, false, 0, 0, 0, 0, false},
                          Case{"ramp bottom-up, mirrored", ramp.get(), 50, 40, 0, true, 0, 0, 0, 0, false},
                          Case{"ramp zoomed", ramp.get(), 40, 50, 1, false, 5, 25, 10, 35, false},
                          Case{"ramp wider than the data", ramp.get(), 60, 80, 1, false, -10, 50, -5, 70, true},
                          Case{"run-up", runUp.get(), 150, 120, 1, false, 0, 0, 0, 0, true},
                          Case{"run-up bottom-up", runUp.get(), 120, 150, 0, false, 0, 0, 0, 0, true},
                          Case{"run-up mirrored, zoomed", runUp.get(), 90, 70, 0, true, 1000, 4000, 50, 300, true}}) {
        SCOPED_TRACE(c.name);
        CSpectrogramWnd window;
        // Mirror and dot step are set before Show, so its drawing already uses them.
        window.SetTMirror(c.mirror);
        window.SetDotStep(3);
        Show(window, c.data, c.width, c.height, c.orientation);
        if (c.tFrom != 0 || c.tTo != 0) {
            window.SetTRange(c.tFrom, c.tTo);
            window.SetXRange(c.xFrom, c.xTo);
        }
        // The sections lie at 40 % of the shown t range and 70 % of the x range. In the last case,
        // with t 1000 to 4000 and x 50 to 300, that is t 2200 and x 225.
        float const t = 0.6f * window.TFrom() + 0.4f * window.TTo();
        float const x = 0.3f * window.XFrom() + 0.7f * window.XTo();
        // The position on x comes first and the one on t second, the other way round than in
        // SetTRange and SetXRange above.
        window.SetSections(x, t, c.sections, c.sections);
        // The 3 is the dot step given to SetDotStep; the script draws its own section lines with
        // it, so the two must agree.
        EXPECT_EQ(Model(window, *c.data, c.mirror, 3), "ok");
    }
}

TEST_F(SpectrogramWnd, EdgesOfTheDrawing) {
    std::unique_ptr<CSigCurveArray> const ramp =
        MakeArray(20, 30, 0.0f, 30.0f, 0.0f, 1.0f, [](int i, int j) { return static_cast<float>(i + j); });
    CSpectrogramWnd window;
    Show(window, ramp.get(), 20, 30);
    // An x range below 2/3 of a spacing (1): nothing but background.
    window.SetXRange(10.0f, 10.6f);
    // The pixels are read straight from the buffer, so the picture is drawn here after each change
    // of range without waiting for a paint message.
    window.Render(0);
    for (int row = 0; row < window.Height(); ++row)
        for (int column = 0; column < window.Width(); ++column)
            ASSERT_EQ(*window.Pixel(column, row), 32) << column << ", " << row;
    window.SetXRange(10.0f, 10.7f);
    window.Render(0);
    EXPECT_NE(*window.Pixel(0, 0), 32) << "2/3 of a spacing and a little more draws";

    // Orientation 0 with the mirror: the latest curve in the bottom row.
    CSpectrogramWnd mirrored;
    mirrored.SetTMirror(true);
    Show(mirrored, ramp.get(), 30, 20, 0);
    // The curves are dated 0 to 19. A range of 20 over 20 rows makes each row exactly one curve,
    // while the data's own range of 19 would not.
    mirrored.SetTRange(0.0f, 20.0f);  // one curve a row
    mirrored.Render(0);
    // Row 0 is the bottom row. Its first pixel is sample 0 of curve 19, value 19; the top row
    // starts with curve 0, value 0. The z range of 48 is the ramp's largest value, 19 + 29.
    EXPECT_EQ(*mirrored.Pixel(0, 0), CSpectrogramWnd::ColourIndex(19.0f, 0.0f, 48.0f));
    EXPECT_EQ(*mirrored.Pixel(0, 19), CSpectrogramWnd::ColourIndex(0.0f, 0.0f, 48.0f));

    // t from = t to: no point for the sections, no lines.
    int px = 0, py = 0;
    // Opens the x range again, which was narrowed to 10 to 10.7 above, so that x = 5 lies inside
    // it.
    window.SetXRange(0.0f, 30.0f);
    EXPECT_TRUE(window.ValuesToPixel(5.0f, 5.0f, px, py));
    // An empty t range has no scale from values to pixels; the conversion has to report failure
    // instead of giving a point.
    window.SetTRange(7.0f, 7.0f);
    EXPECT_FALSE(window.ValuesToPixel(7.0f, 5.0f, px, py));
    window.Render(0);
    // Copies the whole buffer, any row padding included, for the comparison after the sections are
    // switched on.
    std::vector<unsigned char> const before(window.Row(0), window.Row(0) + window.RowLength() * window.Height());
    // No Render follows: SetSections puts its lines into the picture itself, as the comparisons
    // with the model also need.
    window.SetSections(5.0f, 7.0f, true, true);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), window.Row(0))) << "no section lines";

    // Non-finite samples: NaN as background, infinities as the end colours.
    float const inf = std::numeric_limits<float>::infinity();
    // Curve 0 holds 0 to 3 and is finite; curves 1 and 2 hold 0, NaN, plus and minus infinity at
    // samples 0 to 3.
    std::unique_ptr<CSigCurveArray> const odd = MakeArray(3, 4, 0.0f, 4.0f, 0.0f, 1.0f, [=](int i, int j) {
        float const values[] = {0.0f, std::nanf(""), inf, -inf};
        return i == 0 ? static_cast<float>(j) : values[j];
    });
    CSpectrogramWnd nonFinite;
    Show(nonFinite, odd.get(), 3, 4);
    // NaN and infinities among the samples must not end up in the lower limit of the z range.
    EXPECT_TRUE(std::isfinite(nonFinite.ZFrom()) || nonFinite.ZFrom() == 0.0f);
    // Fixed limits make the end colours certain, whatever range the window found for itself in
    // such data.
    nonFinite.SetZRange(0.0f, 3.0f);
    nonFinite.SetTRange(0.0f, 3.0f);  // one curve a column
    nonFinite.Render(0);
    // In orientation 1 column 1 is curve 1 and the rows count its samples from the bottom: row 1
    // is the NaN, row 2 plus infinity, row 3 minus infinity.
    EXPECT_EQ(*nonFinite.Pixel(1, 1), 32);
    EXPECT_EQ(*nonFinite.Pixel(1, 2), 31);
    EXPECT_EQ(*nonFinite.Pixel(1, 3), 0);

    // Without data: background, the plots empty, no range dialog.
    CSimpleCurveArea horizontal, vertical;
    CSpectrogramWnd empty;
    empty.SetSectionPlots(&horizontal, &vertical);
    CSigCurveArray none(0);
    Show(empty, &none, 10, 10);
    EXPECT_EQ(*empty.Pixel(5, 5), 32);
    // With no curves the call ends in a message box, which the hook collects; it must be the only
    // one of this test.
    empty.OpenRangeDialog();
    EXPECT_EQ(boxes, std::vector<std::wstring>{
                         platform::LoadLibraryOwnString(TrivoltInstance(), trivolt_text::NoData).GetString()});
    EXPECT_FALSE(boxes[0].empty());
    EXPECT_EQ(boxTypes.back() & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(SpectrogramWnd, PixelsAndValuesRoundTrip) {
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(100, 200);
    for (int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        CSpectrogramWnd window;
        Show(window, runUp.get(), 200, 100, orientation);
        // The corners of the usable area and two points inside. The picture begins at mouse x = 1,
        // and y = 98 is the lowest row used.
        for (CPoint const p : {CPoint(1, 0), CPoint(57, 33), CPoint(150, 80), CPoint(199, 98)}) {
            float t = 0, x = 0;
            int curve = -1;
            ASSERT_TRUE(window.PixelToValues(p.x, p.y, t, x, curve)) << p.x << "," << p.y;
            // Mouse x is counted from 1 and y from the top. For (57, 33) a is 56/200 = 0.28 and b
            // is 0.66, so orientation 1 gives t 2112 and x 330, and orientation 0 gives t 4164 and
            // x 140.
            float const a = static_cast<float>(p.x - 1) / 200.0f;
            float const b = 1.0f - static_cast<float>(p.y + 1) / 100.0f;
            EXPECT_NEAR(t, 600.0f + 5400.0f * (orientation == 1 ? a : b), 0.05f);
            EXPECT_NEAR(x, 500.0f * (orientation == 1 ? b : a), 0.01f);
            // The curve number has to agree with the array's own search for that t.
            EXPECT_EQ(curve, runUp->FindeKurveZu(t, 0));
            int px = 0, py = 0;
            ASSERT_TRUE(window.ValuesToPixel(t, x, px, py));
            // The way back gives positions in the picture, shifted by one against the mouse
            // position; one more pixel is allowed for rounding.
            EXPECT_NEAR(px, p.x - 1, 1);
            EXPECT_NEAR(py, p.y + 1, 1);
        }
        float t = 0, x = 0;
        int curve = 0;
        EXPECT_FALSE(window.PixelToValues(0, 50, t, x, curve)) << "left of the picture";
        EXPECT_FALSE(window.PixelToValues(100, 100, t, x, curve)) << "below it";
    }
}

TEST_F(SpectrogramWnd, MouseZoomsReportsAndResets) {
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(100, 200);
    CSpectrogramWnd window;
    Recorder user;
    Show(window, runUp.get(), 200, 100);
    HWND const hwnd = window.GetSafeHwnd();

    // Without a user: a rectangle released without Shift changes nothing.
    platform::ui::SendButtonDown(hwnd, 20, 10);
    platform::ui::SendDragMove(hwnd, 120, 60);
    EXPECT_TRUE(window.SelectionPending());
    EXPECT_EQ(window.WindowCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
    platform::ui::SendButtonUp(hwnd, 120, 60);
    platform::ui::PumpPending();
    EXPECT_FALSE(window.SelectionPending());
    EXPECT_EQ(window.WindowCursor(), ::LoadCursor(nullptr, IDC_CROSS));
    EXPECT_FLOAT_EQ(window.TFrom(), 600.0f);
    EXPECT_FLOAT_EQ(window.XTo(), 500.0f);

    // 9 x 200 is refused even with Shift.
    platform::ui::SendButtonDown(hwnd, 20, 0);
    platform::ui::SendDragMove(hwnd, 29, 99);
    platform::ui::SendButtonUp(hwnd, 29, 99, {VK_SHIFT});
    EXPECT_FLOAT_EQ(window.TFrom(), 600.0f);
    EXPECT_FLOAT_EQ(window.TTo(), 6000.0f);

    // With Shift at the release: t and x take the rectangle.
    window.SetUser(&user);
    // Starts at x 21 and ends at 121, which is 20/200 and 120/200 of the width: t becomes 1140 to
    // 3840. The y values 9 and 59 are 0.9 and 0.4 from the bottom, so x becomes 200 to 450.
    platform::ui::SendButtonDown(hwnd, 21, 9);
    platform::ui::SendDragMove(hwnd, 121, 59);
    platform::ui::SendButtonUp(hwnd, 121, 59, {VK_SHIFT});
    EXPECT_NEAR(window.TFrom(), 600.0f + 5400.0f * 0.1f, 0.1f);
    EXPECT_NEAR(window.TTo(), 600.0f + 5400.0f * 0.6f, 0.1f);
    EXPECT_NEAR(window.XFrom(), 500.0f * 0.4f, 0.01f);
    EXPECT_NEAR(window.XTo(), 500.0f * 0.9f, 0.01f);
    EXPECT_EQ(user.calls.back(), "range");

    // The value under the cursor.
    user.calls.clear();
    platform::ui::SendMouseMove(hwnd, 101, 49);
    // Fatal, because the recorded point is empty until a report has come and is read by index
    // below.
    ASSERT_EQ(user.calls, std::vector<std::string>{"point"});
    float t = 0, x = 0;
    int curve = 0;
    ASSERT_TRUE(window.PixelToValues(101, 49, t, x, curve));
    EXPECT_EQ(user.pointCurve, static_cast<unsigned>(curve));
    CSigCurveExt const& hit = *runUp->Kurve(static_cast<unsigned>(curve));
    // The user gets the date of the curve that was hit, not the t under the cursor. The cursor
    // stands at t 2490, while the curves lie about 54.5 rpm apart. The value is the curve's own
    // sample at x.
    EXPECT_FLOAT_EQ(user.point[0], hit.Date());
    EXPECT_FLOAT_EQ(user.point[2], hit[hit.GetIndexA(x)]);
    platform::ui::SendMouseMove(hwnd, 0, 49);
    // Leaving the picture is reported too, with kNoCurve in place of a curve number, so the user
    // can clear its display.
    EXPECT_EQ(user.pointCurve, CSpectrogramWnd::kNoCurve) << "outside the picture";
    user.moveResult = 0;
    user.calls.clear();
    platform::ui::SendMouseMove(hwnd, 101, 49);
    EXPECT_TRUE(user.calls.empty()) << "the user stopped the move";
    user.moveResult = 1;

    // Ctrl with a user: move and properties go to the user.
    user.calls.clear();
    platform::ui::SendClickWithKeys(hwnd, 50, 50, {VK_CONTROL});
    platform::ui::SendKey(hwnd, 'A');
    EXPECT_EQ(user.calls.front(), "move");
    // 65 is the key code of 'A'. The texts are searched for instead of comparing the whole list,
    // so other calls in between do no harm.
    EXPECT_NE(std::find(user.calls.begin(), user.calls.end(), "down 65"), user.calls.end());
    EXPECT_NE(std::find(user.calls.begin(), user.calls.end(), "up 65"), user.calls.end());

    // A double click resets the ranges.
    user.calls.clear();
    // The zoom from above is still in force, so the full ranges checked next can come only from
    // the double click.
    platform::ui::SendClick(hwnd, 50, 50, true);
    platform::ui::PumpPending();
    EXPECT_FLOAT_EQ(window.TFrom(), 600.0f);
    EXPECT_FLOAT_EQ(window.TTo(), 6000.0f);
    EXPECT_FLOAT_EQ(window.XFrom(), 0.0f);
    EXPECT_FLOAT_EQ(window.XTo(), 500.0f);
    EXPECT_EQ(user.calls.back(), "range");
}

// The context menu in German, and in English for an English user interface.
TEST_F(SpectrogramWnd, ContextMenuTextsFollowTheLanguage) {
    struct Case {
        LANGID language;
        std::vector<std::wstring> top;
        std::wstring colour;
        std::wstring info;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         {L"Farben", L"Wertebereich...", L"Orientierung", L"Cursor", L"Schnitt", L"", L"Eigenschaften...",
          L"Edit Layout...", L"Daten-Info"},
         L"Graustufen invers",
         L"Daten-Info"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         {L"Colours", L"Value range...", L"Orientation", L"Cursor", L"Section", L"", L"Properties...",
          L"Edit Layout...", L"Data info"},
         L"Greyscale inverted",
         L"Data info"},
    };
    LANGID const before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        // The language has to be set before LoadMenu, which picks the texts; a menu already loaded
        // would keep its old ones.
        platform::SetResourceLanguage(c.language);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(CSpectrogramWnd::kContextMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        std::vector<std::wstring> top;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CString text;
            // A separator has no text and gives the empty entry in the expected lists.
            popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            top.emplace_back(text.GetString());
        }
        EXPECT_EQ(top, c.top) << c.language;
        CString text;
        // Looking up by command also searches the submenus, so the colour entry is found although
        // it is not in the top list.
        popup->GetMenuString(CSpectrogramWnd::CmdGreyInverted, text, MF_BYCOMMAND);
        EXPECT_EQ(std::wstring(text.GetString()), c.colour);
        popup->GetMenuString(CSpectrogramWnd::CmdDataInfo, text, MF_BYCOMMAND);
        EXPECT_EQ(std::wstring(text.GetString()), c.info);
    }
    platform::SetResourceLanguage(before);
}

TEST_F(SpectrogramWnd, ContextMenuCommands) {
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(100, 200);
    CSpectrogramWnd window;
    CDibArea scale(true);
    CSimpleCurveArea horizontal, vertical;
    window.SetColourScale(&scale);
    window.SetSectionPlots(&horizontal, &vertical);
    Show(window, runUp.get(), 200, 100);
    HWND const hwnd = window.GetSafeHwnd();
    // The popup menu opens while the right click is being handled, so the choice has to be
    // registered before the click is sent. The default point lies in the middle of the map.
    auto choose = [&](UINT command, CPoint at = CPoint(101, 49), std::initializer_list<UINT> keys = {}) {
        platform::ui::WhenPopupMenuOpens([command] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(command)); });
        platform::ui::SendRightClickWithKeys(hwnd, at.x, at.y, keys);
        platform::ui::PumpPending();
    };
    struct Kind {
        UINT command;
        int kind;
    };
    // Neighbouring cases name different kinds, so from the second on a command without effect
    // would fail.
    for (Kind const k : {Kind{2777, CDibArea::Gold}, Kind{2794, CDibArea::Ocean}, Kind{2796, CDibArea::Earth},
                         Kind{2778, CDibArea::Temperature}, Kind{2779, CDibArea::Grey},
                         Kind{2797, CDibArea::GreyInverted}, Kind{2776, CDibArea::Standard}}) {
        choose(k.command);
        EXPECT_EQ(window.ColourTableKind(), k.kind) << k.command;
        EXPECT_EQ(scale.ColourTableKind(), k.kind) << "the scale follows";
    }
    // Show left the window in orientation 1, so the change to 0 comes first and is then taken
    // back.
    choose(CSpectrogramWnd::CmdBottomUp);
    EXPECT_EQ(window.Orientation(), 0);
    choose(CSpectrogramWnd::CmdLeftRight);
    EXPECT_EQ(window.Orientation(), 1);
    choose(CSpectrogramWnd::CmdMarkerOn);
    EXPECT_TRUE(window.MarkerSet());
    // Makes two choices in one open menu: with the marker set, its "on" item is greyed and
    // refused, and the menu stays open for "off".
    platform::ui::WhenPopupMenuOpens([] {
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(CSpectrogramWnd::CmdMarkerOn));
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CSpectrogramWnd::CmdMarkerOff));
    });
    platform::ui::SendRightClick(hwnd, 10, 10);
    platform::ui::PumpPending();
    EXPECT_FALSE(window.MarkerSet()) << "the greyed item refused, the other taken";

    // Sections through the context point: "horizontal" in orientation 1 keeps only x.
    float t = 0, x = 0;
    int curve = 0;
    // The context point lies at half the width and half the height, so t is 3300 and x is 250 in
    // the full ranges.
    ASSERT_TRUE(window.PixelToValues(101, 49, t, x, curve));
    // A horizontal line has one fixed position on the upright axis, which is x in orientation 1
    // and t in orientation 0. That is why the same command sets different sections here and below.
    choose(CSpectrogramWnd::CmdSectionHorizontal);
    EXPECT_TRUE(window.XSectionShown());
    EXPECT_FALSE(window.TSectionShown());
    EXPECT_FLOAT_EQ(window.XSectionValue(), x);
    // The section that is not shown gets a t 10 below the start of the data, where no curve lies.
    EXPECT_FLOAT_EQ(window.TSectionValue(), 600.0f - 10.0f);
    EXPECT_TRUE(window.XSectionValid());
    EXPECT_EQ(window.XSectionCurve().DLen(), 100u) << "one point per curve";
    EXPECT_EQ(vertical.ValueMax(), vertical.ValueMin()) << "no t section beside the map";
    choose(CSpectrogramWnd::CmdSectionVertical);
    EXPECT_TRUE(window.TSectionShown());
    EXPECT_FALSE(window.XSectionShown());
    // The vertical section goes through the curve that PixelToValues named for the same point.
    EXPECT_EQ(window.TSectionCurve(), curve);
    choose(CSpectrogramWnd::CmdSectionBoth);
    EXPECT_TRUE(window.TSectionShown() && window.XSectionShown());
    choose(CSpectrogramWnd::CmdSectionNone);
    EXPECT_FALSE(window.TSectionShown() || window.XSectionShown());

    // Orientation 0: "horizontal" keeps t.
    window.SetOrientation(0);
    choose(CSpectrogramWnd::CmdSectionHorizontal);
    EXPECT_TRUE(window.TSectionShown());
    EXPECT_FALSE(window.XSectionShown());

    // The data info.
    boxes.clear();
    choose(CSpectrogramWnd::CmdDataInfo);
    CString info;
    // Name, curves x samples, and the z limits with two decimals, taken from the window at this
    // moment.
    info.Format(L"Hochlauf Info:\n100 x 200\n[%5.2f ... %5.2f]", static_cast<double>(window.ZFrom()),
                static_cast<double>(window.ZTo()));
    EXPECT_EQ(boxes, std::vector<std::wstring>{std::wstring(info.GetString())});

    // With a user: sections, properties and layout go to it; Ctrl asks for its own menu.
    Recorder user;
    // Everything above ran without a user and acted on the window alone. From here on the same
    // kinds of command are reported to the recorder.
    window.SetUser(&user);
    window.SetOrientation(1);
    EXPECT_EQ(user.calls, std::vector<std::string>{"orientation"});
    EXPECT_EQ(window.Orientation(), 1);
    user.calls.clear();
    choose(CSpectrogramWnd::CmdSectionNone);
    choose(CSpectrogramWnd::CmdProperties);
    choose(CSpectrogramWnd::CmdEditLayout);
    // Three commands, exactly three calls in the same order; the 0 after "context" is the flags
    // value sent by the layout command.
    EXPECT_EQ(user.calls, (std::vector<std::string>{"section 0 0 -1 0", "properties", "context 0"}));
    user.calls.clear();
    // No choice is registered this time, because with Ctrl and a user the window leaves the menu
    // to the user.
    platform::ui::SendRightClickWithKeys(hwnd, 30, 30, {VK_CONTROL});
    platform::ui::PumpPending();
    ASSERT_EQ(user.calls.size(), 1u);
    // True only if the text starts with "context "; the flags after it are left open.
    EXPECT_EQ(user.calls[0].rfind("context ", 0), 0u);
}

TEST_F(SpectrogramWnd, SettingsGoToTheSeaAndBack) {
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(50, 100);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    ASSERT_NE(sea, nullptr);
    CSpectrogramWnd window;
    Show(window, runUp.get(), 100, 50);
    // None of these values equals the range of the data, so finding them in the second window
    // proves that they came from the sea.
    window.SetTRange(1000.0f, 2000.0f);
    window.SetXRange(100.0f, 200.0f);
    window.SetZRange(30.0f, 70.0f);
    window.SetOrientation(0);
    window.LookupParams(sea, L"Spek1", lookup::write);
    EXPECT_EQ(sea->LookupGetString(L"Spek1-Orientierung", 0, L""), CString(L"0"));

    CSpectrogramWnd other;
    // This window has neither a Windows window nor the run-up; the name "Spek1" alone links it to
    // the stored settings.
    other.LookupParams(sea, L"Spek1", lookup::readonly);
    EXPECT_FLOAT_EQ(other.TFrom(), 1000.0f);
    EXPECT_FLOAT_EQ(other.XTo(), 200.0f);
    EXPECT_FLOAT_EQ(other.ZFrom(), 30.0f);
    // The span is the stored upper limit less the lower one: 70 - 30.
    EXPECT_FLOAT_EQ(other.ZSpan(), 40.0f);
    EXPECT_EQ(other.Orientation(), 0);
    window.LookupParams(sea, L"Spek1", lookup::remove);
    // Looks for one of the entries under the same name to see that removing has really deleted it.
    EXPECT_EQ(sea->FindEntry(L"Spek1-TBereich"), nullptr);
}

TEST_F(SpectrogramWnd, TheRunUpInEveryColourTable) {
    std::unique_ptr<CSigCurveArray> const runUp = RunUp(200, 512);
    CSpectrogramWnd window;
    Show(window, runUp.get(), 400, 300);
    // x comes first: the lines lie at 260 Hz and 3000 rpm, both inside the data.
    window.SetSections(260.0f, 3000.0f, true, true);
    platform::testing::TempFolder folder("spectrogram-pictures");
    // The position in this list is the number of the colour table, so the order has to follow
    // those numbers.
    char const* const names[] = {"grey", "standard", "gold", "ocean", "earth", "blue-red", "grey-inverted", "user"};
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(names[kind]);
        window.SetColourTables(kind);
        platform::ui::PumpPending();
        std::string const png = (folder.Path() / (std::string("run-up-") + names[kind] + ".png")).string();
        std::string const rgb = (folder.Path() / "wanted.rgb").string();
        ASSERT_TRUE(platform::ui::RenderToPng(window, CString(png.c_str()).GetString()));
        // The expected picture is built from the pixel indices and the colour table, independently
        // of the window's painting, as three bytes a pixel without a header.
        std::ofstream out(rgb, std::ios::binary);
        RGBQUAD const* table = window.ColourTable();
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x) {
                // Row 0 of the buffer is the bottom of the picture, but the file is written from
                // the top, so the rows are taken in reverse.
                RGBQUAD const& c = table[*window.Pixel(x, window.Height() - 1 - y)];
                // RGBQUAD keeps blue first, so the parts are picked by name to get red, green,
                // blue.
                char const bytes[3] = {static_cast<char>(c.rgbRed), static_cast<char>(c.rgbGreen),
                                       static_cast<char>(c.rgbBlue)};
                out.write(bytes, 3);
            }
        out.close();
        std::string const result = platform::testing::CommandOutput(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(TestDataFile("check_colour_map.py")) + " " +
            platform::testing::ShellQuoted(png) + " " + platform::testing::ShellQuoted(rgb) + " " +
            std::to_string(window.Width()) + " " + std::to_string(window.Height()));
        // The script answers "ok" and a number. The number starts at the fourth character, which
        // is why 3 is added before atoi reads it.
        EXPECT_EQ(result.rfind("ok ", 0), 0u) << result;
        EXPECT_GT(std::atoi(result.c_str() + 3), 20) << "most of the 33 colours show: " << result;
        // The temporary folder is only for this test, so the picture is copied out. Overwriting is
        // allowed because copy_file would otherwise throw on a second run.
        std::filesystem::copy_file(png,
                                   platform::testing::PictureFolder("trivolt") / std::filesystem::path(png).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace

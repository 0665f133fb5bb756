// Each indicator drawn offscreen as the pane paints it, at two sizes and in several schemes,
// with pixels checked at places computed from the layout; every type in every scheme, with and
// without a value, is written as a picture for a look.

#include "InstrumentTestSupport.h"

#include "plot/ui/BarIndicator.h"
#include "plot/ui/DigitalIndicator.h"
#include "plot/ui/EyeIndicator.h"
#include "plot/ui/PointerIndicator.h"
#include "plot/ui/TrendIndicator.h"

#include <algorithm>
#include <cmath>

namespace {

using instrumenttest::Canvas;
using instrumenttest::Distance;
using instrumenttest::Draw;
using instrumenttest::UiTest;
using Pane = CAnalogAnzeigePane;

struct Size {
    int w, h;
};
// One wide and one tall area, so that both the width and the height get to limit a layout.
Size const kSizes[] = {{320, 200}, {220, 300}};
int const kSchemes[] = {0, 2, 5};

::testing::AssertionResult IsNear(COLORREF got, COLORREF want, int tolerance = 24) {
    if (Distance(got, want) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "pixel %06X, expected %06X", unsigned(got), unsigned(want));
    return ::testing::AssertionFailure() << text;
}

// An anti-aliased line of one pixel may be shared by two rows: somewhere in three rows its colour
// covers at least 40 percent of the way from the background (judged on the channel that differs most).
::testing::AssertionResult Line(Canvas const& canvas, int x, int y, COLORREF line, COLORREF background) {
    // The channel with the largest difference gives the finest measure of coverage. On a tie the
    // earlier one stays, in the order red, green, blue.
    int const shifts[3] = {0, 8, 16};
    int channel = 0;
    for (int shift : shifts)
        if (std::abs(int((line >> shift) & 0xFF) - int((background >> shift) & 0xFF)) >
            std::abs(int((line >> channel) & 0xFF) - int((background >> channel) & 0xFF)))
            channel = shift;
    // The span keeps its sign, so the share comes out positive for lines darker than the
    // background too: from 200 to 0, a pixel of 120 gives -80 / -200 = 0.4. Line and background
    // must differ in at least one channel, or this would be a division by zero.
    float const span = float(int((line >> channel) & 0xFF) - int((background >> channel) & 0xFF));
    float best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        COLORREF const pixel = canvas.Pixel(x, y + dy);
        best = std::max(best, float(int((pixel >> channel) & 0xFF) - int((background >> channel) & 0xFF)) / span);
    }
    // The upper bound rejects pixels that go clearly beyond the line's colour and so belong to
    // something else.
    if (best >= 0.4f && best <= 1.1f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "coverage " << best << " of the line colour";
}

// GDI+ keeps red in the high byte and COLORREF in the low one, so the channels are taken apart and
// put together again; alpha is dropped. 0xFFFF0000 becomes 0x0000FF.
COLORREF Farbe(Gdiplus::ARGB argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class IndicatorPictures : public UiTest {};

TEST_F(IndicatorPictures, BarEndsAtHalfTheTroughAndTurnsToAlarmPastTheUpperLimit) {
    for (Size size : kSizes)
        for (int scheme : kSchemes) {
            Pane pane(Pane::bar, true, true, true);
            pane.FarbschemaSetzen(scheme);
            pane.NeuerWert(50);
            Canvas canvas(size.w, size.h);
            Draw(pane, canvas);
            auto& bar = static_cast<CWertAnzeigerBalken&>(*pane.CurrentIndicator());
            // The pane learns the size of the canvas only when it is drawn, so the layout is read
            // after Draw.
            CRect inner = bar.Trough();
            // Leaves out the outermost pixel on each side, so that the shares below refer to the
            // inside of the trough.
            inner.DeflateRect(1, 1);
            int const y = inner.top + int(0.4f * inner.Height());
            // 50 lies in the middle of the range, so the bar has to end here. The checks stay 3
            // pixels away on either side, clear of a blended edge: bar colour before it, empty
            // trough after it.
            int const end = inner.left + inner.Width() / 2;
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " scheme " << scheme);
            EXPECT_TRUE(IsNear(canvas.Pixel(end - 3, y), Farbe(bar.FillColour(0)), 40));
            EXPECT_TRUE(IsNear(canvas.Pixel(end + 3, y), Farbe(bar.FillColour(2))));

            // With 90 above the limit of 80 the whole bar changes colour, which is why a point at
            // a quarter of the width, far from the limit, is enough to see it.
            pane.GrenzeSetzen(80, true, false);
            pane.NeuerWert(90);
            Draw(pane, canvas);
            EXPECT_TRUE(IsNear(canvas.Pixel(inner.left + inner.Width() / 4, y), Farbe(bar.FillColour(4)), 40));
            // The zone right of the limit shows past the bar's end.
            pane.NeuerWert(10);
            pane.GrenzeSetzen(80, true, false);
            Draw(pane, canvas);
            // Nine tenths is to the right of the limit at 0.8, and the bar of 10 ends at one
            // tenth, so nothing covers the zone. The point 2 pixels from the left is still inside
            // that short bar and has its normal colour again.
            EXPECT_TRUE(IsNear(canvas.Pixel(inner.left + inner.Width() * 9 / 10, y), Farbe(bar.FillColour(5))));
            EXPECT_TRUE(IsNear(canvas.Pixel(inner.left + 2, y), Farbe(bar.FillColour(0)), 40));
        }
}

TEST_F(IndicatorPictures, ColumnShowsItsAlarmZonesAndNoBarWithoutValue) {
    for (Size size : kSizes)
        for (int scheme : kSchemes) {
            Pane pane(Pane::column, true, true, true);
            pane.FarbschemaSetzen(scheme);
            pane.GrenzeSetzen(80, true, false);
            pane.GrenzeUntenSetzen(20, true, false);
            Canvas canvas(size.w, size.h);
            // Drawn before any value has been set: the zones belong to the dial and must not
            // depend on a value.
            Draw(pane, canvas);
            auto& column = static_cast<CWertAnzeigerSaeule&>(*pane.CurrentIndicator());
            CRect const t = column.Trough();
            int const x = t.left + t.Width() / 2;
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " scheme " << scheme);
            // A tenth of the height from the top is position 0.9, above the limit of 80; a tenth
            // from the bottom is 0.1, below the limit of 20. The two zones have different colours.
            EXPECT_TRUE(IsNear(canvas.Pixel(x, t.top + t.Height() / 10), Farbe(column.FillColour(5))));
            EXPECT_TRUE(IsNear(canvas.Pixel(x, t.bottom - t.Height() / 10), column.PaletteColourOf(7)));
            // No value yet: the middle stays the empty trough.
            EXPECT_TRUE(IsNear(canvas.Pixel(x, t.top + t.Height() / 2), Farbe(column.FillColour(2))));
            // 60 reaches past the middle, so the point that was empty trough before now has to be
            // covered by the bar.
            pane.NeuerWert(60);
            Draw(pane, canvas);
            EXPECT_TRUE(IsNear(canvas.Pixel(t.left + 1 + int(0.4f * (t.Width() - 2)), t.top + t.Height() / 2),
                               Farbe(column.FillColour(0)), 50));
        }
}

TEST_F(IndicatorPictures, NeedlePointsAtItsAngleAndTheDialShowsItsZones) {
    for (Size size : kSizes)
        for (int scheme : kSchemes) {
            Pane pane(Pane::hand, true, true, true);
            pane.FarbschemaSetzen(scheme);
            pane.GrenzeSetzen(80, true, false);
            pane.NeuerWert(25);
            Canvas canvas(size.w, size.h);
            Draw(pane, canvas);
            auto& pointer = static_cast<CWertAnzeigerZeiger&>(*pane.CurrentIndicator());
            // Radii on the dial are given as shares of this height, which makes the same points
            // usable at both sizes.
            float const h = float(pointer.ScaleArea().Height());
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " scheme " << scheme);
            COLORREF const background = pointer.PaletteColourOf(3);
            // Just outside the band, where only the needle's tip reaches.
            Gdiplus::PointF const onNeedle = pointer.Punkt(-127.5f, 1.035f * h);
            Gdiplus::PointF const mirrored = pointer.Punkt(-52.5f, 1.035f * h);
            EXPECT_GT(Distance(canvas.Pixel(int(onNeedle.X), int(onNeedle.Y)), background), 40);
            EXPECT_TRUE(IsNear(canvas.Pixel(int(mirrored.X), int(mirrored.Y)), background, 8));
            // Position 0.9 is past the limit of 80, and the radius 0.9 lies within the band, so
            // this point shows the alarm zone.
            Gdiplus::PointF const zone = pointer.Punkt(CWertAnzeigerZeiger::Angle(0.9f), 0.9f * h);
            EXPECT_TRUE(IsNear(canvas.Pixel(int(zone.X), int(zone.Y)), Farbe(pointer.FillColour(5))));

            pane.KeinWert();
            Draw(pane, canvas);
            // The same point is background once the value is gone, which shows that the colour
            // found there before came from the needle.
            EXPECT_TRUE(IsNear(canvas.Pixel(int(onNeedle.X), int(onNeedle.Y)), background, 8));
        }
}

// The needle runs from the hub across the dial, so it stands apart from the marks, which
// stay on the band; the hub is drawn with or without a value.
TEST_F(IndicatorPictures, NeedleRunsFromTheHubAndTheHubStaysWithoutAValue) {
    for (Size size : kSizes)
        for (float value : {0.f, 25.f, 70.f, 90.f}) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " value " << value);
            Pane pane(Pane::hand, true, true, false);
            pane.EinheitSetzen(CString(L"Hz"));
            pane.MarkeSetzen(value + 5, true, false);
            // The same pane is drawn once with and once without its value, so every pixel that
            // differs comes from the needle.
            Canvas with(size.w, size.h), without(size.w, size.h);
            pane.NeuerWert(value);
            Draw(pane, with);
            pane.KeinWert();
            Draw(pane, without);
            auto& pointer = static_cast<CWertAnzeigerZeiger&>(*pane.CurrentIndicator());
            CRect const dial = pointer.ScaleArea();
            float const h = float(dial.Height());
            // The range is 0 to 100, so the value divided by 100 is its position. The largest
            // value, 90, still leaves its mark at 95 inside the range.
            float const angle = CWertAnzeigerZeiger::Angle(value / 100.f);
            // Along the needle inside the band's inner edge, where a mark never reaches (beside the
            // unit text in the middle).
            for (float radius : {0.2f, 0.4f, 0.55f}) {
                // Three radii along one line make sure the needle is continuous and not just a tip
                // at the band.
                Gdiplus::PointF const p = pointer.Punkt(angle, radius * h);
                EXPECT_GT(Distance(with.Pixel(int(p.X), int(p.Y)), without.Pixel(int(p.X), int(p.Y))), 40) << radius;
            }
            // The mark five hundredths further on stays on the band.
            Gdiplus::PointF const beside = pointer.Punkt(CWertAnzeigerZeiger::Angle((value + 5) / 100.f), 0.45f * h);
            EXPECT_LT(Distance(with.Pixel(int(beside.X), int(beside.Y)), without.Pixel(int(beside.X), int(beside.Y))),
                      8);
            // The hub: just above the bottom centre, the fill colour 1 at its centre either way.
            int const cx = dial.left + dial.Width() / 2, cy = dial.bottom - 1;
            for (Canvas* canvas : {&with, &without})
                EXPECT_GT(Distance(canvas->Pixel(cx, cy), pointer.PaletteColourOf(3)), 40);
            EXPECT_TRUE(IsNear(without.Pixel(cx, cy), Farbe(pointer.FillColour(1)), 60));
        }
}

// The band carries only its zones and the mark lines: no ticks between them, and nothing is
// written below the ends of the band.
TEST_F(IndicatorPictures, DialBandHasOnlyItsZonesAndMarks) {
    Pane pane(Pane::hand, true, true, false);
    pane.NeuerWert(50);
    Canvas canvas(320, 200);
    Draw(pane, canvas);
    auto& pointer = static_cast<CWertAnzeigerZeiger&>(*pane.CurrentIndicator());
    float const h = float(pointer.ScaleArea().Height());
    // Returns the strongest contrast in the 3x3 pixels around a point. A thin tick could miss the
    // single pixel that truncated coordinates hit.
    auto strongest = [&](Gdiplus::PointF p, COLORREF reference) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, Distance(canvas.Pixel(int(p.X) + dx, int(p.Y) + dy), reference));
        return best;
    };
    // Away from the needle (at 0.5) the band's inner edge at every tenth looks like the band
    // a few degrees further on.
    for (int i : {1, 2, 3, 7, 8, 9}) {
        // The reference lies at the same radius, 0.03 of the range further on: for i = 1 it is
        // 0.13 against 0.1. A tick at the tenth would stand out against it.
        Gdiplus::PointF const between = pointer.Punkt(CWertAnzeigerZeiger::Angle((i + 0.3f) / 10.f), 0.84f * h);
        Gdiplus::PointF const tenth = pointer.Punkt(CWertAnzeigerZeiger::Angle(i / 10.f), 0.84f * h);
        EXPECT_LT(strongest(tenth, canvas.Pixel(int(between.X), int(between.Y))), 32) << i;
    }
    COLORREF const background = pointer.PaletteColourOf(3);
    CRect const dial = pointer.ScaleArea();
    // Starts 4 pixels below the point where the band's inner part begins on the left, so that its
    // blended edge is not counted as writing.
    int const top = int(pointer.Punkt(CWertAnzeigerZeiger::kStartAngle, 0.8f * h).Y) + 4;
    for (int side : {0, 1}) {
        int ink = 0;
        int const x0 = side == 0 ? dial.left : dial.right - dial.Width() / 4;
        // Looks at up to 20 rows but stops at the canvas height of 200, so no pixel outside the
        // picture is read.
        for (int y = top; y < std::min(top + 20, 200); ++y)
            for (int x = x0; x < x0 + dial.Width() / 4; ++x)
                ink += Distance(canvas.Pixel(x, y), background) > 40;
        EXPECT_EQ(ink, 0) << side;
    }
}

TEST_F(IndicatorPictures, EyeOpensSlitsClosesToADiscAndAddsWedgesPastTheRange) {
    for (Size size : kSizes)
        for (int scheme : kSchemes) {
            Pane pane(Pane::eye, true, false, true);
            pane.FarbschemaSetzen(scheme);
            Canvas canvas(size.w, size.h);
            auto& eye = static_cast<CWertAnzeigerAuge&>(*pane.CurrentIndicator());
            // Draws the pane anew on every call, so each check sees the value set just before it.
            // The point sits at 0.45 of the square's width from the centre, just inside the rim at
            // 0.5; as y grows downwards, angles run clockwise.
            auto at = [&](float degrees) {
                Draw(pane, canvas);
                CRect const square = CWertAnzeigerAuge::Square(eye.EyeArea());
                float const r = 0.45f * square.Width();
                float const cx = square.left + square.Width() / 2.0f, cy = square.top + square.Height() / 2.0f;
                float const a = degrees * 3.14159265f / 180.0f;
                return canvas.Pixel(int(cx + r * std::cos(a)), int(cy + r * std::sin(a)));
            };
            COLORREF const lit = Farbe(eye.FillColour(0)), dim = Farbe(eye.FillColour(2));
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " scheme " << scheme);
            EXPECT_TRUE(IsNear(at(0), dim));  // no value: a dim disc
            pane.NeuerWert(0);
            // The value 0 looks like no value: the eye is still a dim disc at both angles.
            EXPECT_TRUE(IsNear(at(0), dim));
            EXPECT_TRUE(IsNear(at(30), dim));
            pane.NeuerWert(50);
            // At half the range the light has reached 45 degrees but not the axis at 0, where the
            // slit is still open.
            EXPECT_TRUE(IsNear(at(45), lit));
            EXPECT_TRUE(IsNear(at(0), dim));
            pane.NeuerWert(100);
            // At the end of the range the slits are closed, so the axis has to be lit as well.
            EXPECT_TRUE(IsNear(at(0), lit));
            EXPECT_TRUE(IsNear(at(100), lit));
            // Past the range the disc stays lit and wedges in a lighter colour appear on the axes
            // at 0 and 90 degrees.
            pane.NeuerWert(120);
            COLORREF const c = eye.PaletteColourOf(0);
            // Halves the distance to white with integers: 0 becomes 127, 192 becomes 223 and 255
            // stays 255, so a channel cannot overflow.
            auto lighten = [](int v) { return v + 127 - (v >> 1); };
            COLORREF const light = RGB(lighten(GetRValue(c)), lighten(GetGValue(c)), lighten(GetBValue(c)));
            EXPECT_TRUE(IsNear(at(0), light));
            EXPECT_TRUE(IsNear(at(90), light));
            EXPECT_TRUE(IsNear(at(20), lit));  // outside the 18-degree wedge
        }
}

TEST_F(IndicatorPictures, DigitalDashesLightTheMiddleSegments) {
    for (Size size : kSizes)
        for (int scheme : kSchemes) {
            Pane pane(Pane::digital, true, false, false);
            pane.FarbschemaSetzen(scheme);
            pane.NamenSetzen(L"RPM");
            Canvas canvas(size.w, size.h);
            Draw(pane, canvas);
            auto& digital = static_cast<CWertAnzeigerDigital&>(*pane.CurrentIndicator());
            CLedTextAnzeiger const& led = digital.ValueDisplay();
            // No value has been set, so the display shows three dashes, one per cell.
            ASSERT_EQ(led.CharacterCount(), 3);
            CRect const area = digital.ValueArea();
            double scale, x0, y0;
            // Fills in the scale and the origin with which the characters are fitted into the
            // area; the points below are in character units and have to go through both.
            led.Einpassen(area, scale, x0, y0);
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " scheme " << scheme);
            for (int cell = 0; cell < 3; ++cell) {
                // The cells follow each other at the scaled character width, beginning at the
                // fitted origin.
                double const left = x0 + cell * led.Character(cell).GetWidth() * scale;
                // Segment g (middle) lit, segment a (top) and d (bottom) dark.
                EXPECT_TRUE(
                    IsNear(canvas.Pixel(int(left + 24 * scale), int(y0 + 41 * scale)), digital.PaletteColourOf(1)));
                EXPECT_TRUE(
                    IsNear(canvas.Pixel(int(left + 24 * scale), int(y0 + 7.5f * scale)), digital.PaletteColourOf(2)));
                EXPECT_TRUE(
                    IsNear(canvas.Pixel(int(left + 24 * scale), int(y0 + 74.5f * scale)), digital.PaletteColourOf(2)));
            }
        }
}

TEST_F(IndicatorPictures, TrendDrawsItsGridThresholdsAndPoints) {
    for (int scheme : kSchemes) {
        Pane pane(Pane::trend, true, true, true);
        pane.FarbschemaSetzen(scheme);
        pane.MarkeSetzen(70, true, false);
        // This width leaves a trend area of exactly 500, checked below, so the grid lines fall on
        // whole pixels.
        Canvas canvas(554, 300);
        Draw(pane, canvas);
        auto& trend = static_cast<CWertAnzeigerVerlauf&>(*pane.CurrentIndicator());
        CRect const r = trend.TrendArea();
        ASSERT_EQ(r.Width(), 500);
        EXPECT_EQ(CWertAnzeigerVerlauf::GridSpacing(500), 25);
        EXPECT_EQ(CWertAnzeigerVerlauf::GridSpacing(200), 20);
        // Grid lines are 25 apart here. Row 13 is about half a spacing below the top edge, and
        // column 37 is about halfway between the lines at 25 and 50, so their crossing shows plain
        // background.
        int const y = r.top + 13;
        COLORREF const background = trend.PaletteColourOf(3);
        SCOPED_TRACE(testing::Message() << "scheme " << scheme);
        EXPECT_TRUE(IsNear(canvas.Pixel(r.left + 25, y), Farbe(trend.FillColour(2)), 40));
        EXPECT_TRUE(IsNear(canvas.Pixel(r.left + 50, y), Farbe(trend.FillColour(2)), 40));
        EXPECT_TRUE(IsNear(canvas.Pixel(r.left + 37, y), background, 8));
        // 70 of 100 is 0.3 of the height below the top edge. Column 37 keeps the vertical grid
        // lines out of the measurement.
        int const markY = r.top + int(0.3f * r.Height());
        EXPECT_TRUE(Line(canvas, r.left + 37, markY, Farbe(trend.FillColour(1)), background));
        // One value draws no line yet; the second joins the two newest points.
        pane.NeuerWert(12);
        Draw(pane, canvas);
        // 12 of 100 is measured from the bottom. Three pixels from the right edge is where the
        // newest points are joined.
        int const lineY = r.bottom - int(0.12f * r.Height());
        EXPECT_TRUE(IsNear(canvas.Pixel(r.right - 3, lineY), background, 8));
        pane.NeuerWert(12);
        Draw(pane, canvas);
        EXPECT_TRUE(Line(canvas, r.right - 3, lineY, Farbe(trend.FillColour(0)), background));
        // Out of range: drawn on the top edge.
        pane.NeuerWert(500);
        pane.NeuerWert(500);
        Draw(pane, canvas);
        // Measured one row below the edge, because Line also looks at the row above and below and
        // so covers the first three rows of the area.
        EXPECT_TRUE(Line(canvas, r.right - 3, r.top + 1, Farbe(trend.FillColour(0)), background));
    }
}

TEST_F(IndicatorPictures, EveryTypeInEverySchemeIsWrittenForALook) {
    auto const folder = instrumenttest::PictureFolder();
    int written = 0;
    for (int type = 0; type < Pane::kDisplayTypeCount; ++type)
        for (int scheme = 0; scheme < 7; ++scheme)
            for (bool value : {false, true}) {
                Pane pane(Pane::displaytype_e(type), true, true, true);
                pane.NamenSetzen(L"Speed");
                pane.EinheitSetzen(CString(L"Hz"));
                pane.FarbschemaSetzen(scheme);
                pane.MarkeSetzen(70, true, false);
                pane.GrenzeSetzen(85, true, false);
                pane.GrenzeUntenSetzen(10, true, false);
                // Several values give the trend a line to draw. The other types show the last one,
                // 72, which lies above the mark at 70 and below the limit at 85.
                if (value)
                    for (float v : {20.f, 35.f, 50.f, 45.f, 60.f, 72.f})
                        pane.NeuerWert(v);
                Canvas canvas(300, 200);
                Draw(pane, canvas);
                char name[64];
                std::snprintf(name, sizeof name, "type%d-scheme%d-%s.png", type, scheme, value ? "value" : "none");
                // Every picture has to add exactly 1 for the sum to come out at 84. The 6 types
                // and 7 schemes are written out in the check, so a new type or scheme has to be
                // added there.
                written += canvas.AsPng((folder / name).string());
            }
    EXPECT_EQ(written, 6 * 7 * 2);
}

}  // namespace

// Segment characters (glyphs, outlines, GDI and GDI+ drawing, the Bezier fit) and the digit
// and LED text displays built from them. Pixels are checked on memory bitmaps and rendered
// windows; pictures are written for a look.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/DigiChar.h"
#include "dialog-toolkit/ui/DigiStatic.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/WindowRegion.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace DigiStatic;

// MakeDigiChar returns a raw pointer that the caller owns; wrapping it here frees the character at
// the end of the calling expression or scope.
std::unique_ptr<CDigiChar> Make(wchar_t c, unsigned style = 0) {
    return std::unique_ptr<CDigiChar>(MakeDigiChar(c, style));
}

TEST(SegmentGlyphs, CharactersChooseTheirKindAndMask) {
    struct Case {
        wchar_t c;
        unsigned style;
        int count;
        int width;
        int mask;
    };
    // Each bit of a mask stands for one segment. '8' as seven segments is 0x7F, bits 0 to 6, and
    // as fourteen it is 0x3FC0, bits 6 to 13. Style 2 moves a digit to fourteen segments, letters
    // take fourteen even with style 0, and the colon keeps its three squares whatever the style
    // here. 'a' and 'A' share one mask, so case makes no difference.
    const Case cases[] = {
        {L'8', 0, 7, 49, 0x7F},
        {L'8', 2, 14, 49, 0x3FC0},
        {L'_', 0, 7, 49, 0x08},
        {L'_', 2, 14, 49, 0x0400},
        {L'\u00B0', 0, 7, 49, 0xC3},
        {L'\u00B0', 2, 14, 49, 0x31C0},
        {L'a', 0, 14, 49, 0x3BC0},
        {L'A', 0, 14, 49, 0x3BC0},
        {L'z', 0, 14, 49, 0x240C},
        {L'#', 0, 14, 49, 0x241E},
        {L'.', 0, 3, 18, 4},
        {L':', 2, 3, 18, 3},
        {L' ', 0, 7, 49, 0},
        {L'-', 2, 14, 49, 0x00C0},
        {L'\u00B5', 0, 14, 49, 0x1089},
        {L'\u00B2', 0, 14, 49, 0x20C4},
        {L'%', 0, 14, 49, 0x091E},
        {L'4', 0, 7, 49, 0x2E},
    };
    for (const Case& c : cases) {
        auto ch = Make(c.c, c.style);
        EXPECT_EQ(ch->SegmentCount(), c.count) << static_cast<int>(c.c);
        EXPECT_EQ(ch->GetWidth(), c.width) << static_cast<int>(c.c);
        EXPECT_EQ(ch->Mask(), c.mask) << static_cast<int>(c.c);
    }
    // Hiding hangs on the bit of value 8 alone: 7 sets all the lower style bits and still must not
    // hide anything.
    EXPECT_TRUE(Make(L'1', 8)->HidesOffSegments());
    EXPECT_FALSE(Make(L'1', 7)->HidesOffSegments());
}

using Pt = std::pair<int, int>;

// Copies the outline into pairs because POINT has no equality operator for the test macros to use.
// The point types are dropped, so curves need their own check.
std::vector<Pt> PointsOf(const DigiSegment& s) {
    std::vector<Pt> points;
    for (int i = 0; i < s.count; ++i)
        points.emplace_back(s.points[i].x, s.points[i].y);
    return points;
}

Pt PointOf(const POINT& p) { return {p.x, p.y}; }

TEST(SegmentGlyphs, OutlinesAreTheMirroredBaseOutlines) {
    auto seven = Make(L'8');
    // Upper and lower bars mirror each other by y' = 82 - y: the corner (44, 6) of segment 2
    // becomes (44, 76) in segment 5, and (37, 36) becomes (37, 46).
    EXPECT_EQ(PointsOf(seven->Segment(2)), (std::vector<Pt>{{44, 6}, {44, 40}, {37, 36}, {37, 13}}));
    EXPECT_EQ(PointsOf(seven->Segment(5)), (std::vector<Pt>{{44, 76}, {44, 42}, {37, 46}, {37, 69}}));
    // The bottom bar is symmetric by x' = 48 - x: 5 pairs with 43 and 12 with 36.
    EXPECT_EQ(PointsOf(seven->Segment(6)), (std::vector<Pt>{{5, 78}, {12, 71}, {36, 71}, {43, 78}}));
    auto curved = Make(L'8', 1);
    EXPECT_EQ(curved->Segment(2).count, 10) << "the curved right bar";
    // The curved outline starts at another corner than the straight one: (37, 46) is the third
    // point of the straight segment 5 and the first point here. Code that relies on the point
    // order must tell the two styles apart.
    EXPECT_EQ(PointOf(curved->Segment(5).points[0]), (Pt{37, 46}));
    EXPECT_EQ(curved->Segment(0).types[1], kCurve);
    auto fourteen = Make(L'M', 1);
    EXPECT_EQ(fourteen->Segment(13).count, 17) << "the curved top bar";
    auto straight = Make(L'M');
    EXPECT_EQ(PointsOf(straight->Segment(10)), (std::vector<Pt>{{6, 78}, {11, 71}, {37, 71}, {42, 78}}));
    EXPECT_EQ(PointsOf(straight->Segment(4)).front(), (Pt{43, 77})) << "the diagonal through the centre";
    auto dots = Make(L':');
    EXPECT_EQ(PointsOf(dots->Segment(1)), (std::vector<Pt>{{4, 50}, {4, 59}, {13, 59}, {13, 50}}));
}

TEST(SegmentGlyphs, FittedBezierPassesCloseToItsRunPoints) {
    // A run sampled from a known cubic: the fitted one comes back through the samples.
    const double p0[2] = {0, 0};
    const double p3[2] = {30, 0};
    const double k1[2] = {0, 24};
    const double k2[2] = {30, 24};
    // Evaluates one coordinate, k = 0 for x and 1 for y, of the cubic with fixed ends p0 and p3
    // and the given control points. At t = 0.5 the known control points give x = 11.25 + 3.75 = 15
    // and y = 9 + 9 = 18.
    auto cubic = [&](const double* c1, const double* c2, double t, int k) {
        const double s = 1 - t;
        return s * s * s * p0[k] + 3 * s * s * t * c1[k] + 3 * s * t * t * c2[k] + t * t * t * p3[k];
    };
    // The samples lie as x, y, x, y, so three points take six doubles, and the count passed to
    // FitBezier is that of points. The end points are passed separately and are not part of the
    // run.
    std::vector<double> run;
    for (double t : {0.25, 0.5, 0.75})
        for (int k = 0; k < 2; ++k)
            run.push_back(cubic(k1, k2, t, k));
    double c1[2];
    double c2[2];
    FitBezier(p0, run.data(), 3, p3, c1, c2);
    for (int i = 0; i < 3; ++i) {
        // The fit may reach a sample at another parameter than the one it was taken at, so the
        // nearest of 1001 points on the fitted curve is searched. Comparing the control points
        // directly would be a stricter demand than closeness to the run.
        double best = 1e9;
        for (int step = 0; step <= 1000; ++step) {
            const double t = step / 1000.0;
            best = std::min(best, std::hypot(cubic(c1, c2, t, 0) - run[2 * i], cubic(c1, c2, t, 1) - run[2 * i + 1]));
        }
        EXPECT_LT(best, 0.5) << "run point " << i;
    }
}

// A 49 x 83 white bitmap with one character drawn at scale 1.
QImage DrawGdi(wchar_t c, unsigned style) {
    std::vector<unsigned char> bits = facettatest::PaintedPixels(49, 83, [&](CDC& dc) {
        // Pen and brush of a state share one colour, so a pixel on an outline reads the same as
        // one in the fill.
        CPen offPen(PS_SOLID, 1, RGB(0, 0, 200));
        CPen onPen(PS_SOLID, 1, RGB(200, 0, 0));
        CBrush offBrush(RGB(0, 0, 200));
        CBrush onBrush(RGB(200, 0, 0));
        // The rectangle has the size of the 49-unit cell, so outline coordinates can be used
        // directly as pixel positions. A narrower 18-unit character is stretched to fill it.
        const double rect[4] = {0, 0, 49, 83};
        Make(c, style)->Draw(&dc, rect, &offPen, &onPen, &offBrush, &onBrush, nullptr);
    });
    // QImage only wraps the vector's memory, and the vector dies on return; copy() gives the
    // result pixels of its own.
    return QImage(bits.data(), 49, 83, QImage::Format_RGB32).copy();
}

// QRgb is laid out as alpha, red, green, blue, while COLORREF keeps red in the lowest byte.
// RGB(200, 0, 0) therefore reads back as 0xFFC80000, with 200 being 0xC8.
constexpr QRgb kOn = 0xFFC80000;
constexpr QRgb kOff = 0xFF0000C8;
constexpr QRgb kWhite = 0xFFFFFFFF;

TEST(SegmentDrawing, GdiLightsTheMaskAndHidesOffSegmentsWhenAsked) {
    const QImage eight = DrawGdi(L'8', 0);
    // The probes sit well inside the bars: (24, 41) is the middle of the cell, and (40, 24) lies
    // between x 37 and 44 of the upper right bar. Small rounding differences at the edges do not
    // matter.
    EXPECT_EQ(eight.pixel(24, 41), kOn) << "middle bar";
    EXPECT_EQ(eight.pixel(24, 8), kOn) << "top bar";
    EXPECT_EQ(eight.pixel(7, 24), kOn) << "upper left";
    EXPECT_EQ(eight.pixel(24, 24), kWhite) << "inside the upper loop";
    const QImage one = DrawGdi(L'1', 0);
    EXPECT_EQ(one.pixel(24, 41), kOff) << "unlit middle bar";
    EXPECT_EQ(one.pixel(40, 24), kOn) << "upper right";
    const QImage hidden = DrawGdi(L'1', 8);
    EXPECT_EQ(hidden.pixel(24, 41), kWhite) << "unlit segments leave the ground untouched";
    EXPECT_EQ(hidden.pixel(40, 24), kOn);
    const QImage curved = DrawGdi(L'0', 1);
    EXPECT_EQ(curved.pixel(7, 24), kOn) << "curved outlines are drawn too";
    EXPECT_EQ(curved.pixel(24, 41), kOff);
}

// A full stop lights its lower square and a colon its two upper squares; the unlit squares are
// drawn off like any segment, unless the style hides off segments.
TEST(SegmentDrawing, ColonAndDotLightTheirSquaresAndHideTheOthersOnlyWhenAsked) {
    struct Case {
        wchar_t c;
        unsigned style;
        QRgb upper, middle, lower;
    } const cases[] = {
        {L'.', 0, kOff, kOff, kOn}, {L'.', 1, kOff, kOff, kOn},  {L'.', 8, kWhite, kWhite, kOn},
        {L':', 0, kOn, kOn, kOff},  {L':', 8, kOn, kOn, kWhite},
    };
    for (const Case& c : cases) {
        // The 18-unit cell stretched over 49 pixels: the squares' centres are at x 23.
        const QImage image = DrawGdi(c.c, c.style);
        // The middle square spans y 50 to 59, so 54 is inside it. Its x range 4 to 13 has the
        // centre 8.5, and 8.5 * 49 / 18 is about 23.
        EXPECT_EQ(image.pixel(23, 27), c.upper) << static_cast<char>(c.c) << c.style;
        EXPECT_EQ(image.pixel(23, 54), c.middle) << static_cast<char>(c.c) << c.style;
        EXPECT_EQ(image.pixel(23, 72), c.lower) << static_cast<char>(c.c) << c.style;
    }
}

TEST(SegmentDrawing, GdiPlusDrawsThePolygonsAndHidesOffSegmentsWhenAsked) {
    auto draw = [](wchar_t c, unsigned style) {
        Gdiplus::Bitmap bitmap(49, 83, Gdiplus::PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(&bitmap);
            graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
            // There is a single pen for lit and unlit outlines, in the lit colour. The probes must
            // therefore stay inside the bars, where the brush decides the colour.
            Gdiplus::Pen pen(Gdiplus::Color(200, 0, 0), 1.0f);
            Gdiplus::SolidBrush on(Gdiplus::Color(200, 0, 0));
            Gdiplus::SolidBrush off(Gdiplus::Color(0, 0, 200));
            const double rect[4] = {0, 0, 49, 83};
            Make(c, style)->DrawPlus(graphics, rect, &pen, &off, &on);
        }
        Gdiplus::Color at;
        bitmap.GetPixel(24, 41, &at);
        Gdiplus::Color right;
        bitmap.GetPixel(40, 24, &right);
        // Masking drops the alpha byte, leaving red, green and blue. The pair holds the middle bar
        // first and the upper right bar second.
        return std::make_pair(at.GetValue() & 0xFFFFFF, right.GetValue() & 0xFFFFFF);
    };
    EXPECT_EQ(draw(L'8', 0), std::make_pair(0xC80000u, 0xC80000u));
    EXPECT_EQ(draw(L'1', 0), std::make_pair(0x0000C8u, 0xC80000u));
    EXPECT_EQ(draw(L'1', 8), std::make_pair(0xFFFFFFu, 0xC80000u));
}

// ---- The displays ----

class DigitDisplay : public ::testing::Test {
protected:
    // The displays are child windows and need a real parent, which each test gets fresh. Tests
    // that create a display destroy it themselves before TearDown destroys the parent.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"digits", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 300), nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
    // Renders the window to a PNG file and reads that file back, so the checks see the picture
    // that was saved. The render result is tested with EXPECT because ASSERT cannot be used in a
    // function that returns a value; after a failure the image may be null.
    QImage Picture(CWnd& wnd, const char* name) {
        const CString path = facettatest::PicturePath(name);
        EXPECT_TRUE(platform::ui::RenderToPng(wnd, path));
        return QImage(QString::fromWCharArray(path.GetString()));
    }
    CWnd parent;
};

TEST_F(DigitDisplay, ColourSchemesStyleChecksAndRepaintRequests) {
    CDigiStatic digits;
    // 20 is 16 + 4, the starting value for the style arithmetic at the end of this test. No window
    // is created here, so the setters must work without one.
    EXPECT_EQ(digits.GetDigiStyle(), 20ul);
    EXPECT_EQ(digits.GetOffColor(), RGB(0x00, 0x50, 0x00));
    struct Case {
        int scheme;
        COLORREF on;
        COLORREF off;
        COLORREF background;
    };
    // Scheme 9 expects exactly the colours of scheme 0. It follows scheme 5, so a call that merely
    // left the colours alone would fail.
    const Case cases[] = {{0, RGB(0, 0xFF, 0), RGB(0x00, 0x37, 0x28), RGB(0x00, 0x1E, 0x50)},
                          {1, RGB(0xFF, 0xFF, 0), RGB(0x2D, 0x2F, 0x32), RGB(0x00, 0x1E, 0x50)},
                          {3, RGB(0xFF, 0, 0), RGB(0x28, 0x19, 0x05), RGB(0x00, 0x32, 0x0A)},
                          {5, RGB(0x40, 0x40, 0x40), RGB(0xC5, 0xCE, 0xC5), RGB(0xCD, 0xD7, 0xCD)},
                          {9, RGB(0, 0xFF, 0), RGB(0x00, 0x37, 0x28), RGB(0x00, 0x1E, 0x50)}};
    for (const Case& c : cases) {
        digits.SetColorScheme(static_cast<CDigiStatic::ColorScheme>(c.scheme));
        EXPECT_EQ(digits.GetOnColor(), c.on) << c.scheme;
        EXPECT_EQ(digits.GetOffColor(), c.off) << c.scheme;
        EXPECT_EQ(digits.GetBkColor(), c.background) << c.scheme;
    }
    // The count is taken after the schemes, so only the calls below are measured. SetColor takes
    // the unlit colour first. Setting "12" twice may add one request in total, as the second call
    // changes nothing.
    const int requests = digits.RepaintRequests();
    digits.SetColor(digits.GetOffColor(), digits.GetOnColor());
    EXPECT_EQ(digits.RepaintRequests(), requests) << "same colours: no repaint";
    digits.SetText(L"12");
    digits.SetText(L"12");
    EXPECT_EQ(digits.RepaintRequests(), requests + 1);
    // The first argument removes bits and the second adds them, and removal wins when both name
    // the same bit: 20 stays 20 and the result is 0 for no change. Removing 16 and adding 3 gives
    // 4 + 3 = 7 and the result 1.
    EXPECT_EQ(digits.ModifyDigiStyle(2, 2), 0);
    EXPECT_EQ(digits.GetDigiStyle(), 20ul);
    EXPECT_EQ(digits.ModifyDigiStyle(16, 3), 1);
    EXPECT_EQ(digits.GetDigiStyle(), 7ul);
}

TEST_F(DigitDisplay, FiveDigitsInFourHundredNinetyByEightyThreeAreDrawnAtScaleOneCentred) {
    CDigiStatic digits;
    // The rectangle is 490 by 83. The height allows scale 1, five digits take 5 * 49 = 245, and
    // the text starts at (490 - 245) / 2 = 122.5.
    ASSERT_TRUE(digits.Create(L"caption", WS_CHILD | WS_VISIBLE, CRect(10, 10, 500, 93), &parent, 100));
    digits.SetText(L"88888");
    const QImage image = Picture(digits, "digit-display.png");
    // Checked with ASSERT because the pixel positions below mean nothing if the picture has
    // another width.
    ASSERT_EQ(image.width(), 490);
    const QRgb background = 0xFF001E50;
    EXPECT_EQ(image.pixel(110, 41), background) << "left of the text";
    EXPECT_EQ(image.pixel(380, 41), background) << "right of the text (ends at 367.5)";
    EXPECT_EQ(image.pixel(122 + 24, 41), 0xFF00FF00u) << "middle bar of the first digit";
    // The last digit begins four cells after the first, so its middle is at 122 + 196 + 24 = 342.
    EXPECT_EQ(image.pixel(122 + 49 * 4 + 24, 41), 0xFF00FF00u) << "middle bar of the last digit";
    EXPECT_EQ(digits.Characters().size(), 5u);

    // "?" shows the window caption.
    digits.SetText(L"?");
    Picture(digits, "digit-display-caption.png");
    // The window was created with the text "caption", whose seven letters replace the single
    // question mark.
    EXPECT_EQ(digits.Characters().size(), 7u);
    digits.DestroyWindow();
}

TEST_F(DigitDisplay, TransparentModeShapesTheWindowToTheSegments) {
    CDigiStatic digits;
    // 98 by 83 holds two digits at scale 1 with no margin, so the cell coordinates of the first
    // digit are also window coordinates.
    ASSERT_TRUE(digits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 98, 83), &parent, 101));
    // With unlit segments hidden, only lit bars are left to form the region, which is what the
    // check on the middle bar of the 1 depends on.
    digits.ModifyDigiStyle(0, CDigiStatic::kHideOff);
    digits.SetTransparent(true);
    digits.SetText(L"17");
    Picture(digits, "digit-display-transparent.png");
    CRgn region;
    // GetWindowRgn copies into a region that already exists, so an empty one is created first. It
    // returns ERROR when the window has no region, which would mean that no shape was set.
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(digits.m_hWnd, region), ERROR);
    EXPECT_TRUE(region.PtInRegion(40, 24)) << "lit upper right bar of the 1";
    EXPECT_FALSE(region.PtInRegion(24, 41)) << "the unlit middle bar is not part of it";
    digits.DestroyWindow();
}

TEST(LedText, WidthSpacingAlignmentAndDrawing) {
    CLedTextAnzeiger led;
    led.SetExtraSpacing(10);
    led.SetText(L"12");
    // Extra spacing goes between characters and not after the last: 49 + 10 + 49 = 108.
    EXPECT_EQ(led.TextWidht(), 108u);
    led.SetText(L"1.2");
    EXPECT_EQ(led.TextWidht(), 49u + 10 + 18 + 10 + 49);
    // The alignment occupies the bits 64 and 128, hence the mask 192. A value outside 0, 64 and
    // 128, such as 32, must leave the earlier choice in place.
    led.SetTextAlign(128);
    led.SetTextAlign(32);
    EXPECT_EQ(led.Style() & 192u, 128u) << "32 leaves the alignment";
    led.SetTextAlign(0);
    EXPECT_EQ(led.Style() & 192u, 0u);
    led.SetTextAlign(64);
    EXPECT_EQ(led.Style() & 192u, 64u);

    CLedTextAnzeiger copy(led);
    EXPECT_EQ(copy.TextWidht(), led.TextWidht());
    EXPECT_EQ(copy.Text(), led.Text());

    // Right aligned "8" in a 300 x 83 field: the text sits at the right edge.
    CLedTextAnzeiger right;
    right.SetColors(RGB(255, 0, 0), RGB(40, 0, 0), RGB(0, 0, 0));
    right.SetTextAlign(128);
    right.SetText(L"8");
    Gdiplus::Bitmap bitmap(300, 83, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&bitmap);
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        CRect field(0, 0, 300, 83);
        right.DrawTextW(graphics, field);
    }
    Gdiplus::Color pixel;
    // The right aligned cell starts at 300 - 49 = 251, and 24 more reaches the middle of its bar.
    bitmap.GetPixel(300 - 49 + 24, 41, &pixel);
    EXPECT_EQ(pixel.GetValue() & 0xFFFFFF, 0xFF0000u) << "middle bar at the right edge";
    bitmap.GetPixel(24, 41, &pixel);
    // The field was cleared to white and the background colour is black, so white here also shows
    // that drawing does not fill the whole field.
    EXPECT_EQ(pixel.GetValue() & 0xFFFFFF, 0xFFFFFFu) << "nothing at the left";

    CLedTextAnzeiger empty;
    Gdiplus::Graphics graphics(&bitmap);
    CRect field(0, 0, 300, 83);
    // An empty text must pass through fitting and drawing without trouble, although its width is 0
    // and cannot serve as a divisor.
    empty.DrawTextW(graphics, field);
    EXPECT_EQ(empty.TextWidht(), 0u);
}

TEST(LedText, CharactersTakeSevenOrFourteenSegmentsOrTheSeparator) {
    CLedTextAnzeiger led;
    EXPECT_EQ(led.TextWidht(), 0u);
    led.SetExtraSpacing(5);
    // The indexes used below are 0 for the minus, 2 for the point, 4 for the colon, 5 for C and 7
    // for x. The space at 6 counts as a character too.
    led.SetText(L"-1.5:C x");
    ASSERT_EQ(led.CharacterCount(), 8);
    EXPECT_EQ(led.Character(0).SegmentCount(), 7);
    EXPECT_EQ(led.Character(0).Mask(), Make(L'-')->Mask());
    EXPECT_EQ(led.Character(1).SegmentCount(), 7);
    EXPECT_EQ(led.Character(2).SegmentCount(), 3);
    EXPECT_EQ(led.Character(2).Mask(), 4) << "the decimal point alone";
    EXPECT_EQ(led.Character(4).SegmentCount(), 3);
    EXPECT_EQ(led.Character(4).Mask(), 3) << "both colon dots";
    EXPECT_EQ(led.Character(5).SegmentCount(), 14);
    EXPECT_EQ(led.Character(7).SegmentCount(), 14);
    // Six wide cells, two separators and seven gaps give 294 + 36 + 35 = 365.
    EXPECT_EQ(led.TextWidht(), 6 * 49u + 2 * 18u + 7 * 5u);

    CLedTextAnzeiger all14;
    // Set before the text, so that the characters are made with fourteen segments; the dash then
    // needs bits 6 and 7, one for each half of the middle bar.
    all14.Always14Sement(true);
    all14.SetText(L"-");
    EXPECT_EQ(all14.Character(0).SegmentCount(), 14);
    EXPECT_EQ(all14.Character(0).Mask(), 0xC0) << "both middle halves";
}

TEST(LedText, AlignmentPlacesTheTextInItsRectangle) {
    CLedTextAnzeiger led;
    led.SetText(L"88");
    const CRect rect(10, 0, 410, 83);
    double scale, x, y;
    // Einpassen returns the scale and the top left corner of the text through its last three
    // arguments. Two digits are 98 wide, so centring in 400 gives x = 10 + 151 = 161.
    led.Einpassen(rect, scale, x, y);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(x, 10 + (400 - 98) / 2.0);
    led.SetTextAlign(CLedTextAnzeiger::kRight);
    led.Einpassen(rect, scale, x, y);
    EXPECT_DOUBLE_EQ(x, 410 - 98);
    led.SetTextAlign(77);  // ignored
    led.Einpassen(rect, scale, x, y);
    EXPECT_DOUBLE_EQ(x, 410 - 98);
    led.SetTextAlign(CLedTextAnzeiger::kLeft);
    led.Einpassen(rect, scale, x, y);
    EXPECT_DOUBLE_EQ(x, 10);
    // A flat rectangle scales by its height and centres the text vertically.
    led.Einpassen(CRect(0, 0, 400, 166), scale, x, y);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    // Here the width is the limit: 49 / 98 = 0.5 against 83 / 83 = 1, and the smaller scale wins.
    // The text is then 41.5 high, and half of the remaining 41.5 is 20.75, the same as 83 / 4.
    led.Einpassen(CRect(0, 0, 49, 83), scale, x, y);
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_DOUBLE_EQ(y, 83 / 4.0);
}

TEST(LedText, DashesLightTheMiddleSegmentOnly) {
    for (bool showOff : {true, false}) {
        SCOPED_TRACE(showOff ? "unlit segments shown" : "unlit segments hidden");
        // 147 is three cells of 49, so the text fits at scale 1. The new bitmap is left uncleared
        // and starts fully transparent, which lets untouched pixels be told from painted ones.
        Gdiplus::Bitmap picture(147, 83, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics g(&picture);
        CLedTextAnzeiger led;
        led.SetColors(RGB(0, 255, 0), RGB(0, 80, 0), RGB(0, 0, 0));
        led.ShowOffSegments(showOff);
        led.SetText(L"---");
        CRect field(0, 0, 147, 83);
        led.DrawTextW(g, field);
        EXPECT_EQ(led.OnColor(), RGB(0, 255, 0));
        EXPECT_EQ(led.OffColor(), RGB(0, 80, 0));
        for (int cell = 0; cell < 3; ++cell) {
            Gdiplus::Color middle, top;
            picture.GetPixel(cell * 49 + 24, 41, &middle);
            picture.GetPixel(cell * 49 + 24, 7, &top);
            // The full value is compared, alpha included, so the lit bar must be opaque. For a
            // hidden top bar, alpha 0 shows that nothing was painted there, not even the
            // background colour.
            EXPECT_EQ(middle.GetValue(), 0xFF00FF00u) << cell;
            if (showOff)
                EXPECT_EQ(top.GetValue(), 0xFF005000u) << cell;
            else
                EXPECT_EQ(top.GetAlpha(), 0) << cell;
        }
    }
}

}  // namespace

/*
 * Turns a character into a bit mask and a set of segment outlines, then scales the outlines into a
 * rectangle and draws them. MakeDigiChar picks the kind and mask, and SetElementData fills
 * m_segments. Bit i of the mask lights m_segments[i], so the glyph tables and the segment order
 * have to change together. Draw replaces runs of curve points with a cubic found by FitBezier,
 * while DrawPlus joins the points with straight lines.
 */
#include "dialog-toolkit/ui/DigiChar.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GdiPlus.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace DigiStatic {

namespace {

// One outline point in cell units, x from 0 to 48 and y from 0 to 82. B points are samples to fit
// a curve to, not Bezier control points; a run of them is fitted between the point before it and
// the point after it.
struct P {
    BYTE type;
    int x;
    int y;
};
using Outline = std::initializer_list<P>;

constexpr BYTE M = kMoveTo;
constexpr BYTE L = kLineTo;
constexpr BYTE B = kCurve;

// Seven-segment base outlines, straight and curved.
const Outline kT7 = {{M, 5, 4}, {L, 12, 11}, {L, 36, 11}, {L, 43, 4}};
const Outline kT7c = {{M, 6, 4}, {B, 5, 5}, {B, 5, 6}, {B, 8, 9}, {L, 12, 11}, {L, 36, 11}, {L, 39, 4}};
const Outline kS7 = {{M, 4, 6}, {L, 4, 40}, {L, 11, 36}, {L, 11, 13}};
const Outline kS7c = {{M, 4, 9}, {L, 4, 39}, {B, 6, 40}, {B, 7, 40}, {B, 9, 38}, {L, 11, 36}, {L, 11, 12}};
const Outline kR7c = {{M, 37, 36}, {B, 39, 38}, {B, 41, 40}, {L, 42, 40}, {L, 44, 39},
                      {L, 44, 6},  {B, 42, 4},  {B, 41, 4},  {B, 39, 8},  {L, 37, 12}};
const Outline kM7 = {{M, 6, 41}, {L, 14, 45}, {L, 34, 45}, {L, 42, 41}, {L, 34, 37}, {L, 14, 37}};
const Outline kM7c = {{M, 8, 41}, {L, 12, 45}, {L, 36, 45}, {L, 40, 41}, {L, 36, 37}, {L, 12, 37}};

// Fourteen-segment base outlines.
const Outline kC14 = {{M, 20, 13}, {L, 20, 36}, {L, 24, 40}, {L, 28, 36}, {L, 28, 13}};
const Outline kC14c = {{M, 20, 12}, {L, 20, 25}, {B, 22, 36}, {B, 23, 39}, {B, 24, 40}, {B, 25, 39}, {B, 26, 36},
                       {L, 28, 25}, {L, 28, 12}, {B, 26, 10}, {B, 24, 9},  {B, 22, 10}, {L, 20, 12}};
const Outline kD14 = {{M, 5, 5}, {L, 15, 35}, {L, 20, 37}, {L, 18, 25}, {M, 4, 7}};
const Outline kD14c = {{M, 10, 10}, {B, 10, 13}, {B, 11, 20}, {B, 13, 28}, {L, 21, 38},
                       {L, 21, 37}, {B, 19, 26}, {B, 15, 16}, {B, 11, 10}, {L, 10, 10}};
const Outline kH14 = {{M, 6, 41}, {L, 14, 45}, {L, 18, 45}, {L, 22, 41}, {L, 18, 37}, {L, 14, 37}};
const Outline kH14c = {{M, 8, 41}, {L, 12, 45}, {L, 16, 45}, {L, 23, 41}, {L, 16, 37}, {L, 12, 37}};
const Outline kO14 = {{M, 4, 7}, {L, 4, 40}, {L, 11, 36}, {L, 11, 26}};
const Outline kO14c = {{M, 4, 7},   {L, 4, 39},  {B, 5, 40}, {B, 6, 40}, {B, 9, 37},
                       {B, 11, 33}, {L, 11, 25}, {B, 9, 14}, {B, 5, 6},  {L, 4, 7}};
const Outline kT14 = {{M, 6, 4}, {L, 11, 11}, {L, 37, 11}, {L, 42, 4}};
// These 17 points fill the DigiSegment arrays exactly, so an outline with more points needs larger
// arrays first.
const Outline kT14c = {{M, 8, 4},   {B, 7, 5},  {B, 7, 6},  {B, 9, 8},  {B, 12, 9},  {L, 14, 11},
                       {L, 19, 11}, {B, 21, 9}, {B, 24, 7}, {B, 27, 9}, {L, 29, 11}, {L, 34, 11},
                       {B, 36, 9},  {B, 39, 8}, {B, 41, 6}, {B, 41, 5}, {L, 40, 4}};

// Colon and dot squares.
const Outline kDot0 = {{M, 4, 23}, {L, 4, 32}, {L, 13, 32}, {L, 13, 23}};
const Outline kDot1 = {{M, 4, 50}, {L, 4, 59}, {L, 13, 59}, {L, 13, 50}};
const Outline kDot2 = {{M, 4, 68}, {L, 4, 77}, {L, 13, 77}, {L, 13, 68}};

enum Mirror {
    None,
    H,
    V,
    Both
};

// Copies an outline, reflecting it within the 49 by 83 cell. The first point of kS7, (4,6),
// becomes (44,6) for H, (4,76) for V and (44,76) for Both. Point order and types are kept, so
// curve runs stay intact.
DigiSegment MakeSegment(const Outline& outline, Mirror mirror) {
    DigiSegment segment;
    for (const P& p : outline) {
        const bool flipX = mirror == H || mirror == Both;
        const bool flipY = mirror == V || mirror == Both;
        segment.points[segment.count] = POINT{flipX ? 48 - p.x : p.x, flipY ? 82 - p.y : p.y};
        segment.types[segment.count] = p.type;
        ++segment.count;
    }
    return segment;
}

// Seven-segment glyphs.
int Glyph7(wchar_t c) {
    // Bits from 0 up are top, upper left, upper right, middle, lower left, lower right and bottom.
    // '1' is 0x24, bits 2 and 5, the two right-hand bars.
    switch (c) {
    case L'0': return 0x77;
    case L'1': return 0x24;
    case L'2': return 0x5D;
    case L'3': return 0x6D;
    case L'4': return 0x2E;
    case L'5': return 0x6B;
    case L'6': return 0x7B;
    case L'7': return 0x25;
    case L'8': return 0x7F;
    case L'9': return 0x6F;
    case L'-': return 0x08;
    case L'_': return 0x08;
    case L'\u00B0': return 0xC3;
    default: return 0x00;
    }
}

// Top, bottom and the four diagonals (bits 13, 10 and 1 to 4), for characters without a glyph
// here.
constexpr int kOtherGlyph14 = 0x241E;

// Fourteen-segment glyphs; letters in either case.
int Glyph14(wchar_t c) {
    // Bit 0 is the upper centre bar, 1 to 4 the diagonals, 5 the lower centre, 6 and 7 the halves
    // of the middle bar. Bits 8 to 13 run round the outside: upper left, lower left, bottom, lower
    // right, upper right, top. 'A' is 0x3BC0, bits 6 to 9 and 11 to 13, which leaves out the
    // bottom.
    static const int letters[26] = {0x3BC0, 0x3CA1, 0x2700, 0x3C21, 0x27C0, 0x23C0, 0x2F80, 0x1BC0, 0x2421,
                                    0x1E00, 0x0354, 0x0700, 0x1B06, 0x1B12, 0x3F00, 0x33C0, 0x3F10, 0x33D0,
                                    0x2DC0, 0x2021, 0x1F00, 0x030C, 0x1B18, 0x001E, 0x11E0, 0x240C};
    static const int digits[10] = {0x3F00, 0x1800, 0x36C0, 0x3CC0, 0x19C0, 0x2DC0, 0x2FC0, 0x3800, 0x3FC0, 0x3DC0};
    if (c >= L'A' && c <= L'Z')
        return letters[c - L'A'];
    if (c >= L'a' && c <= L'z')
        return letters[c - L'a'];
    if (c >= L'0' && c <= L'9')
        return digits[c - L'0'];
    switch (c) {
    case L' ': return 0x0000;
    case L'-': return 0x00C0;
    case L'*': return 0x00FF;
    case L'+': return 0x00E1;
    case L'(': return 0x0014;
    case L')': return 0x000A;
    case L'\\': return 0x0012;
    case L'/': return 0x000C;
    case L'_': return 0x0400;
    case L'\'': return 0x0001;
    case L'\u00B0': return 0x31C0;
    case L'\u00B2': return 0x20C4;
    case L'%': return 0x091E;
    case L'\u00B5': return 0x1089;
    default: return kOtherGlyph14;
    }
}

// ---- Bezier fitting in the centred parameter u in [-1, 1] ----

struct Curve {
    // Polynomial coefficients for x (index 0) and y (index 1), a cubic and c quadratic. They put
    // p0 at u = -1 and p3 at u = 1.
    double a[2];
    double c[2];
    double b[2];  // linear coefficient
    double d[2];  // constant

    Curve(const double p0[2], const double c1[2], const double c2[2], const double p3[2]) {
        for (int k = 0; k < 2; ++k) {
            a[k] = (p3[k] - p0[k] + 3.0 * (c1[k] - c2[k])) / 8.0;
            c[k] = 3.0 * (p3[k] + p0[k] - c1[k] - c2[k]) / 8.0;
            b[k] = (p3[k] - p0[k]) / 2.0 - a[k];
            d[k] = (p3[k] + p0[k]) / 2.0 - c[k];
        }
    }
    double At(int k, double u) const { return ((a[k] * u + c[k]) * u + b[k]) * u + d[k]; }
    double Slope(int k, double u) const { return (3.0 * a[k] * u + 2.0 * c[k]) * u + b[k]; }
    double Distance(const double r[2], double u) const {
        const double dx = At(0, u) - r[0];
        const double dy = At(1, u) - r[1];
        return dx * dx + dy * dy;
    }
    // Half the derivative of Distance by u. It is zero where the distance has an extremum, so
    // PointError looks for its root.
    double Dot(const double r[2], double u) const {
        return (At(0, u) - r[0]) * Slope(0, u) + (At(1, u) - r[1]) * Slope(1, u);
    }
};

// The squared distance of one run point from the curve.
double PointError(const Curve& curve, const double r[2], int runCount) {
    // Coarse sampling picks the start for the root search, which could otherwise settle on a far
    // part of the curve. A run of 3 gives h = 0.2.
    const double h = 2.0 / (2 * runCount + 4);
    double bestU = -1.0;
    double best = curve.Distance(r, bestU);
    // The limit of 1.01 still admits the sample at u = 1 when the summed steps have rounded
    // slightly above it.
    for (double u = -1.0 + h; u <= 1.01 && best != 0.0; u += h) {
        const double d = curve.Distance(r, u);
        if (d < best) {
            best = d;
            bestU = u;
        }
    }
    if (best == 0.0)
        return 0.0;
    double g = bestU;
    double dg = curve.Dot(r, g);
    // The secant search needs a second start: the next sample, or one step inside the end when
    // that would pass 1.
    double m = bestU + h > 1.0 ? 1.0 - h : bestU + h;
    double distance = best;
    for (int step = 0; step < 100; ++step) {
        const double dm = curve.Dot(r, m);
        distance = curve.Distance(r, m);
        if (distance == 0.0 || dm == 0.0)
            break;
        // Secant step to where Dot would cross zero: g = 0 with value -1 and m = 0.2 with value 1
        // give 0.1. Equal values would divide by zero, so the midpoint is used. The clamp below
        // keeps the search on the part between p0 and p3.
        double next = dm == dg ? (g + m) / 2.0 : (g * dm - m * dg) / (dm - dg);
        next = std::fmin(1.0, std::fmax(-1.0, next));
        if (std::fabs(next - m) < 0.001)
            break;
        g = m;
        dg = dm;
        m = next;
    }
    return distance;
}

double CandidateError(const double p0[2], const double* run, int runCount, const double p3[2], const double c1[2],
                      const double c2[2]) {
    const Curve curve(p0, c1, c2, p3);
    double error = 0.0;
    for (int i = 0; i < runCount; ++i)
        error += PointError(curve, run + 2 * i, runCount);
    return error;
}

}  // namespace

// Coordinate search: from a starting guess it varies the x and y of c1, then of c2, in two passes,
// and keeps changes that lower the summed squared distance. The run needs at least one point,
// since its first and last are read unconditionally.
void FitBezier(const double p0[2], const double* run, int runCount, const double p3[2], double c1[2], double c2[2]) {
    for (int k = 0; k < 2; ++k) {
        // Each guess lies as far beyond its run point as the anchor lies before it. For the run in
        // kT7c at scale 1, c1 = 2 * (5,5) - (6,4) = (4,6) and c2 = 2 * (8,9) - (12,11) = (4,7).
        c1[k] = 2.0 * run[k] - p0[k];
        c2[k] = 2.0 * run[2 * (runCount - 1) + k] - p3[k];
    }
    double bestError = CandidateError(p0, run, runCount, p3, c1, c2);
    double* const coordinates[4] = {&c1[0], &c1[1], &c2[0], &c2[1]};
    const double anchors[4] = {p0[0], p0[1], p3[0], p3[1]};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            double& v = *coordinates[i];
            double best = v;
            double g = 0.5;
            for (int step = 0; step < 200 && std::fabs(g) >= 0.01; ++step) {
                // The step is proportional to the distance from the anchor. A coordinate equal to
                // its anchor cannot move, so its error stays equal and its search ends at once.
                v = v + g * (v - anchors[i]);
                const double error = CandidateError(p0, run, runCount, p3, c1, c2);
                if (error == bestError)
                    break;
                if (error > bestError) {
                    // Overshot: go back and try the other way with a third of the step. Without
                    // any improvement g runs 0.5, -0.167, 0.056, -0.019, and 0.006 ends the loop.
                    v = best;
                    g = g / -3.0;
                } else {
                    best = v;
                    bestError = error;
                }
            }
        }
}

// ---- Characters ----

CDigiChar* CDigiChar::SetElementData(int mask, unsigned style) {
    m_mask = mask;
    m_hide = (style & kStyleHideOff) != 0;
    return this;
}

CDigiChar* CDigi7Segment::SetElementData(int mask, unsigned style) {
    const bool curved = (style & kStyleCurved) != 0;
    const Outline& top = curved ? kT7c : kT7;
    const Outline& side = curved ? kS7c : kS7;
    const Outline& middle = curved ? kM7c : kM7;
    m_segments[0] = MakeSegment(top, None);
    m_segments[1] = MakeSegment(side, None);
    // The curved right side has its own outline; the straight one is the left side mirrored.
    m_segments[2] = curved ? MakeSegment(kR7c, None) : MakeSegment(kS7, H);
    m_segments[3] = MakeSegment(middle, None);
    m_segments[4] = MakeSegment(side, V);
    m_segments[5] = curved ? MakeSegment(kR7c, V) : MakeSegment(kS7, Both);
    m_segments[6] = MakeSegment(top, V);
    return CDigiChar::SetElementData(mask, style);
}

CDigiChar* CDigi14Segment::SetElementData(int mask, unsigned style) {
    const bool curved = (style & kStyleCurved) != 0;
    const Outline& centre = curved ? kC14c : kC14;
    const Outline& diagonal = curved ? kD14c : kD14;
    const Outline& half = curved ? kH14c : kH14;
    const Outline& outer = curved ? kO14c : kO14;
    const Outline& top = curved ? kT14c : kT14;
    m_segments[0] = MakeSegment(centre, None);
    m_segments[1] = MakeSegment(diagonal, None);
    m_segments[2] = MakeSegment(diagonal, H);
    m_segments[3] = MakeSegment(diagonal, V);
    m_segments[4] = MakeSegment(diagonal, Both);
    m_segments[5] = MakeSegment(centre, V);
    m_segments[6] = MakeSegment(half, None);
    m_segments[7] = MakeSegment(half, H);
    m_segments[8] = MakeSegment(outer, None);
    m_segments[9] = MakeSegment(outer, V);
    m_segments[10] = MakeSegment(top, V);
    m_segments[11] = MakeSegment(outer, Both);
    m_segments[12] = MakeSegment(outer, H);
    m_segments[13] = MakeSegment(top, None);
    return CDigiChar::SetElementData(mask, style);
}

CDigiChar* CDigiColonDotChar::SetElementData(int mask, unsigned style) {
    m_segments[0] = MakeSegment(kDot0, None);
    m_segments[1] = MakeSegment(kDot1, None);
    m_segments[2] = MakeSegment(kDot2, None);
    return CDigiChar::SetElementData(mask, style);
}

CDigiChar* MakeDigiChar(wchar_t character, unsigned style) {
    const bool sevenSegmentKind = (character >= L'0' && character <= L'9') || character == L' ' || character == L'-' ||
                                  character == L'_' || character == L'\u00B0';
    // Letters need fourteen segments even without kStyle14Segment, so one text can mix both kinds;
    // both are 49 units wide.
    if (sevenSegmentKind && !(style & kStyle14Segment))
        return (new CDigi7Segment)->SetElementData(Glyph7(character), style);
    // Mask 4 is bit 2, the lowest square; mask 3 below is bits 0 and 1, the two squares of the
    // colon.
    if (character == L'.')
        return (new CDigiColonDotChar)->SetElementData(4, style);
    if (character == L':')
        return (new CDigiColonDotChar)->SetElementData(3, style);
    return (new CDigi14Segment)->SetElementData(Glyph14(character), style);
}

// ---- Drawing ----

namespace {

struct Mapping {
    double left;
    double top;
    double sx;
    double sy;
    double X(int x) const { return left + x * sx; }
    double Y(int y) const { return top + y * sy; }
};

// Truncating after adding 0.5 rounds to nearest for values from zero up.
int Round(double v) { return static_cast<int>(v + 0.5); }

// Adds one segment to the current path. The figure is left open, as StrokeAndFillPath closes it.
// Curves are fitted to unrounded device positions, and rounding comes last.
void TraceOutline(CDC* dc, const DigiSegment& segment, const Mapping& map) {
    const POINT* pts = segment.points;
    dc->MoveTo(Round(map.X(pts[0].x)), Round(map.Y(pts[0].y)));
    for (int i = 1; i < segment.count;) {
        if (segment.types[i] == kLineTo) {
            dc->LineTo(Round(map.X(pts[i].x)), Round(map.Y(pts[i].y)));
            ++i;
            continue;
        }
        if (segment.types[i] != kCurve) {
            ++i;  // a move after the first point is ignored
            continue;
        }
        // A run ends at the first point of another type. In kT7c it covers indices 1 to 3 with end
        // = 4, and tracing resumes at 5 because the cubic already reaches point 4.
        int end = i;
        while (end < segment.count && segment.types[end] == kCurve)
            ++end;
        const int runCount = end - i;
        if (end >= segment.count || runCount < 2) {
            // A run without an end point (or of one point) is drawn as lines.
            for (; i < end; ++i)
                dc->LineTo(Round(map.X(pts[i].x)), Round(map.Y(pts[i].y)));
            continue;
        }
        const double p0[2] = {map.X(pts[i - 1].x), map.Y(pts[i - 1].y)};
        const double p3[2] = {map.X(pts[end].x), map.Y(pts[end].y)};
        std::vector<double> run;
        for (int j = i; j < end; ++j) {
            run.push_back(map.X(pts[j].x));
            run.push_back(map.Y(pts[j].y));
        }
        double c1[2];
        double c2[2];
        FitBezier(p0, run.data(), runCount, p3, c1, c2);
        const POINT bezier[3] = {
            {Round(c1[0]), Round(c1[1])}, {Round(c2[0]), Round(c2[1])}, {Round(p3[0]), Round(p3[1])}};
        dc->PolyBezierTo(bezier, 3);
        i = end + 1;
    }
}

}  // namespace

// Leaves one of the given pens and brushes selected, so the caller restores its own before
// deleting them. An existing region is added to, which lets one region collect a whole text.
void CDigiChar::Draw(CDC* dc, const double rect[4], CPen* offPen, CPen* onPen, CBrush* offBrush, CBrush* onBrush,
                     CRgn* region) const {
    const Mapping map{rect[0], rect[1], (rect[2] - rect[0]) / m_width, (rect[3] - rect[1]) / kCellHeight};
    bool regionStarted = false;
    for (int i = 0; i < m_count; ++i) {
        const bool lit = (m_mask & (1 << i)) != 0;
        dc->SelectObject(lit ? onBrush : offBrush);
        dc->SelectObject(lit ? onPen : offPen);
        if (m_hide && !lit)
            continue;
        if (region) {
            dc->BeginPath();
            TraceOutline(dc, m_segments[i], map);
            dc->EndPath();
            HRGN area = ::PathToRegion(dc->m_hDC);
            if (area) {
                // The first area becomes the region's own handle; later ones are merged into it
                // and deleted here.
                if (!regionStarted && !region->m_hObject) {
                    region->Attach(area);
                } else {
                    ::CombineRgn(*region, *region, area, RGN_OR);
                    ::DeleteObject(area);
                }
                regionStarted = true;
            }
        }
        // PathToRegion discards the path it converts, so the outline is traced again for painting.
        dc->BeginPath();
        TraceOutline(dc, m_segments[i], map);
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
}

// Point types are not read here, so curve runs come out as straight pieces. Unlit segments are
// filled without an outline, which is why there is no pen for them.
void CDigiChar::DrawPlus(Gdiplus::Graphics& graphics, const double rect[4], Gdiplus::Pen* onPen,
                         Gdiplus::Brush* offBrush, Gdiplus::Brush* onBrush) const {
    const double sx = (rect[2] - rect[0]) / m_width;
    const double sy = (rect[3] - rect[1]) / kCellHeight;
    for (int i = 0; i < m_count; ++i) {
        const bool lit = (m_mask & (1 << i)) != 0;
        if (!lit && m_hide)
            continue;
        const DigiSegment& segment = m_segments[i];
        std::vector<Gdiplus::PointF> points;
        for (int j = 0; j < segment.count; ++j)
            points.emplace_back(static_cast<Gdiplus::REAL>(rect[0] + segment.points[j].x * sx),
                                static_cast<Gdiplus::REAL>(rect[1] + segment.points[j].y * sy));
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        path.AddLines(points.data(), static_cast<INT>(points.size()));
        if (lit) {
            graphics.DrawPath(onPen, &path);
            graphics.FillPath(onBrush, &path);
        } else {
            graphics.FillPath(offBrush, &path);
        }
    }
}

}  // namespace DigiStatic

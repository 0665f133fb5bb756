#pragma once
// One character of a seven- or fourteen-segment LED display: which segments a text character
// lights, the outline of every segment in a cell 83 units high (49 wide; 18 for the colon/dot
// character), straight or curved, and drawing into a rectangle through GDI paths (curved runs
// smoothed by fitted Bezier curves) or GDI+ paths.

#include "platform/ui/Gdi.h"
#include "dialog-toolkit/FacettaExport.h"

class CDC;
class CPen;
class CBrush;
class CRgn;
namespace Gdiplus {
class Graphics;
class Pen;
class Brush;
}  // namespace Gdiplus

namespace DigiStatic {

// Point types of an outline.
constexpr BYTE kMoveTo = 6;
constexpr BYTE kLineTo = 2;
constexpr BYTE kCurve = 4;

// Style bits read by the characters.
constexpr unsigned kStyleCurved = 1;
constexpr unsigned kStyle14Segment = 2;
constexpr unsigned kStyleHideOff = 8;

constexpr int kCellHeight = 83;

struct FACETTA_EXPORT DigiSegment {
    POINT points[17]{};
    BYTE types[17]{};
    int count = 0;
};

class FACETTA_EXPORT CDigiChar {
public:
    CDigiChar() = default;
    virtual ~CDigiChar() = default;
    CDigiChar(const CDigiChar&) = default;
    CDigiChar& operator=(const CDigiChar&) = default;

    // Stores the mask and the hide flag; the kinds also build their outlines.
    virtual CDigiChar* SetElementData(int mask, unsigned style);
    int GetWidth() const { return m_width; }
    int Mask() const { return m_mask; }
    int SegmentCount() const { return m_count; }
    bool HidesOffSegments() const { return m_hide; }
    const DigiSegment& Segment(int i) const { return m_segments[i]; }

    // left, top, right, bottom: the character's rectangle. A region, when given, collects the
    // drawn segments' areas.
    void Draw(CDC* dc, const double rect[4], CPen* offPen, CPen* onPen, CBrush* offBrush, CBrush* onBrush,
              CRgn* region) const;
    void DrawPlus(Gdiplus::Graphics& graphics, const double rect[4], Gdiplus::Pen* onPen, Gdiplus::Brush* offBrush,
                  Gdiplus::Brush* onBrush) const;

protected:
    int m_width = 49;
    int m_mask = 0;
    DigiSegment m_segments[14];
    int m_count = 0;
    bool m_hide = false;
};

class FACETTA_EXPORT CDigi7Segment : public CDigiChar {
public:
    CDigi7Segment() { m_count = 7; }
    CDigiChar* SetElementData(int mask, unsigned style) override;
};

class FACETTA_EXPORT CDigi14Segment : public CDigiChar {
public:
    CDigi14Segment() { m_count = 14; }
    CDigiChar* SetElementData(int mask, unsigned style) override;
};

class FACETTA_EXPORT CDigiColonDotChar : public CDigiChar {
public:
    CDigiColonDotChar() {
        m_width = 18;
        m_count = 3;
    }
    CDigiChar* SetElementData(int mask, unsigned style) override;
};

// A new character for the text character (the caller deletes it), already built.
FACETTA_EXPORT CDigiChar* MakeDigiChar(wchar_t character, unsigned style);

// The cubic Bezier's control points through a run of points between p0 and p3 (as doubles,
// x and y interleaved); exposed for tests.
FACETTA_EXPORT void FitBezier(const double p0[2], const double* run, int runCount, const double p3[2], double c1[2],
                              double c2[2]);

}  // namespace DigiStatic

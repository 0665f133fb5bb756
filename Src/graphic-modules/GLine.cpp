/*
 * Draws straight lines over a rectangle's background, one for each position bit set in
 * m_positions. DrawMe lets the base paint, moves the origin to the element's corner and strokes
 * what Segments() returns with one width and colour. Both settings entries go through
 * LookupParams, for reading and for writing.
 */
#include "graphic-modules/GLine.h"

#include "graphic-modules/SettingsLookup.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGLine, CGRectangle)

CGLine::CGLine() { SetColor(0xC0C8C8); }
CGLine::~CGLine() = default;

void CGLine::Create(CString const& name, CModule* parent) {
    CGRectangle::Create(name, parent);
    EnableTransparent(1);
    LookupParams(lookup::read);
}

void CGLine::Save() {
    CGRectangle::Save();
    LookupParams(lookup::write);
}

void CGLine::RemoveParams() {
    CGRectangle::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_LineWidth"));
        sea->Delete(Key(L"_CGLine_RGB"));
    }
}

void CGLine::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGRectangle::LoadSettings(sea);
}

void CGLine::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    orbelle::LookupSettings(sea, mode, Key(L"_LineWidth"), L"%f %d", &m_lineWidth, &m_positions);
    int red = GetRValue(m_lineColour);
    int green = GetGValue(m_lineColour);
    int blue = GetBValue(m_lineColour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGLine_RGB"), L"%d %d %d", &red, &green, &blue);
    // Numbers outside a colour byte are pulled back before RGB() packs them: 300 becomes 255 and
    // -5 becomes 0.
    m_lineColour = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

void CGLine::Invalidate(int erase) { InvalidateOwnArea(2, erase); }

// Sizes are turned into pixels first. With positions 17 and 100 by 40 pixels the result is
// (0,0)-(100,0) along the top and (0,0)-(100,40) falling; with no bit set the list is empty.
std::vector<orbelle::LineSegment> CGLine::Segments() const {
    int const w = P(Width());
    int const h = P(Height());
    std::vector<orbelle::LineSegment> lines;
    if ((m_positions & kTop) != 0)
        lines.emplace_back(CPoint(0, 0), CPoint(w, 0));
    if ((m_positions & kBottom) != 0)
        lines.emplace_back(CPoint(0, h), CPoint(w, h));
    if ((m_positions & kLeft) != 0)
        lines.emplace_back(CPoint(0, 0), CPoint(0, h));
    if ((m_positions & kRight) != 0)
        lines.emplace_back(CPoint(w, 0), CPoint(w, h));
    if ((m_positions & kFalling) != 0)
        lines.emplace_back(CPoint(0, 0), CPoint(w, h));
    if ((m_positions & kRising) != 0)
        lines.emplace_back(CPoint(0, h), CPoint(w, 0));
    return lines;
}

void CGLine::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    // The base goes first, or its background would cover the lines.
    CGRectangle::DrawMe(dc);
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    windows->Lines(dc, Segments(), P(m_lineWidth), m_lineColour);
}

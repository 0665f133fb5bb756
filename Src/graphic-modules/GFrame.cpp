/*
 * Adds a border line and an inner distance to the rectangle and keeps both, with the line's
 * colour, in the sea. Create and LoadSettings read them through LookupParams and Save writes them.
 * Width and distance also decide the area left for content and the area the element claims on the
 * page.
 */
#include "graphic-modules/GFrame.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGFrame, CGRectangle)

CGFrame::CGFrame() = default;
CGFrame::~CGFrame() = default;

void CGFrame::Create(CString const& name, CModule* parent) {
    CGRectangle::Create(name, parent);
    EnableTransparent(1);
    LookupParams(lookup::read);
}

void CGFrame::Save() {
    CGRectangle::Save();
    LookupParams(lookup::write);
}

void CGFrame::RemoveParams() {
    CGRectangle::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_CGFrame_RGB"));
        sea->Delete(Key(L"_CGFrame_Frame"));
    }
}

void CGFrame::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGRectangle::LoadSettings(sea);
}

void CGFrame::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    int red = GetRValue(m_frameColour);
    int green = GetGValue(m_frameColour);
    int blue = GetBValue(m_frameColour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGFrame_RGB"), L"%d %d %d", &red, &green, &blue);
    // Parts outside 0 to 255 go to the nearer limit: 300 becomes 255 and -1 becomes 0.
    m_frameColour = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    orbelle::LookupSettings(sea, mode, Key(L"_CGFrame_Frame"), L"%f %f", &m_frameWidth, &m_distance);
}

void CGFrame::SetFrameWidth(float width) {
    m_frameWidth = width;
    SetDialogData();
}

void CGFrame::SetBorder(float distance) {
    m_distance = distance;
    SetDialogData();
}

long CGFrame::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"TafelWischen")) {
        // The command ends here with 1: CGRectangle does not see it, and the answers of the
        // sub-modules are dropped.
        for (CGraphMod* sub : GraphSubModules())
            sub->ProcessGMCommand(command, text);
        return 1;
    }
    return CGRectangle::ProcessGMCommand(command, text);
}

CRect CGFrame::GetUsableRect() const {
    if (m_frameWidth <= 0 || m_distance < 0)
        return CGRectangle::GetUsableRect();
    // The result is relative to the frame's own corner, matching the origin DrawMe sets. A width
    // of 4, a height of 3, a line of 0.1 and a distance of 0.2 leave 0.3 to 3.7 across and 0.3 to
    // 2.7 down. Sides too short for both insets give an empty rectangle.
    float const inset = m_frameWidth + m_distance;
    if (Height() <= 2 * inset || Width() <= 2 * inset)
        return CRect(0, 0, 0, 0);
    return CRect(P(inset), P(inset), P(Width() - inset), P(Height() - inset));
}

CRect CGFrame::BoundingRect(bool withChildren) const {
    if (m_frameWidth <= 0 || m_distance <= 0)
        return CGRectangle::BoundingRect(withChildren);
    // Asked for without children, so that the distance widens the frame's own rectangle alone; the
    // children are joined on afterwards.
    CRect rect = CGRectangle::BoundingRect(false);
    int const grow = P(m_distance);
    rect.InflateRect(grow, grow);
    if (withChildren)
        for (CGraphMod* sub : GraphSubModules())
            if (auto* rectangle = dynamic_cast<CGRectangle*>(sub))
                rect.UnionRect(rect, rectangle->BoundingRect(true));
    return rect;
}

void CGFrame::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    CGRectangle::DrawMe(dc);
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // The negative position puts the point 0, 0 on the frame's upper left corner, from which the
    // border is drawn.
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    if (m_frameWidth > 0)
        windows->FrameRectangle(dc, CRect(0, 0, P(Width()), P(Height())), P(m_frameWidth), m_frameColour);
}

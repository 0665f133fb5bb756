// The rectangle: geometry, settings, hit tests, undo, drawing rules and shared project settings.

#include "graphic-modules/GRectangle.h"

#include "file-services/ExcelFileHelper.h"

#include "platform/core/GdiTypes.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGRectangle, CGraphMod)

namespace {

// Length of the colour table when the settings list is shorter, and the limit for palette indices:
// entry 28 is the last one asked for.
constexpr int kPaletteColours = 29;

// Collects the direct children that are rectangles, without taking ownership. A child of another
// kind is skipped together with whatever hangs below it, so moves, hit tests and bounds do not
// reach through it.
std::vector<CGRectangle*> RectangleSubModules(CGraphMod const& mod) {
    std::vector<CGRectangle*> result;
    for (CGraphMod* sub : mod.GraphSubModules())
        if (auto* rectangle = dynamic_cast<CGRectangle*>(sub))
            result.push_back(rectangle);
    return result;
}

}  // namespace

CGRectangle::CGRectangle() = default;
CGRectangle::~CGRectangle() = default;

// The base gets the name first, since Key() builds the settings keys from Name(). Transparency is
// then marked as not offered; a subclass that wants to offer it has to call EnableTransparent(1)
// after this. SetTransparent() itself does not look at that flag.
void CGRectangle::Create(CString const& name, CModule* parent) {
    CGraphMod::Create(name, parent);
    LookupParams(lookup::read);
    EnableTransparent(0);
}

// An element that takes no hits cannot be copied either, so a caller has to expect null.
CGraphMod* CGRectangle::Klonen(CGraphMod* newParent) {
    if (m_hitAllowed == 0)
        return nullptr;
    return CGraphMod::Klonen(newParent);
}

void CGRectangle::PreDestroy() {
    // The page is told before the base tears the module down, while `this` and its place in the
    // module tree are still intact. A top module that is not a layout container needs no notice.
    if (auto* page = dynamic_cast<CLayoutViewContainer*>(TopGraphModule()))
        page->ObjectLeaves(this);
    CGraphMod::PreDestroy();
}

void CGRectangle::Save() { LookupParams(lookup::write); }

// Deletes what LookupParams() and WritePrevPosition() store. A key added there has to be added
// here too, or its entry outlives the module.
void CGRectangle::RemoveParams() {
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_CGRectangle"));
        sea->Delete(Key(L"_CGRectangle_ParentBg"));
        sea->Delete(Key(L"_CGRectangle_RGB"));
        sea->Delete(Key(L"_CGRectangle_Ignorant"));
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->Delete(Key(L"_PrevPosition"));
}

// The sea passed in goes to the base alone; the rectangle's own values come from TheSea().
void CGRectangle::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGraphMod::LoadSettings(sea);
}

// One routine for reading and writing, so both directions share keys, formats and order. Without a
// sea the members keep their values.
void CGRectangle::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    // Height is stored before width. Swapping the two here would exchange the sides of rectangles
    // already stored.
    orbelle::LookupSettings(sea, mode, Key(L"_CGRectangle"), L"%f %f %f %f %d", &m_x, &m_y, &m_height, &m_width,
                            &m_transparent);
    orbelle::LookupSettings(sea, mode, Key(L"_CGRectangle_ParentBg"), L"%d %d", &m_noBackground, &m_moveAlong);
    orbelle::LookupSettings(sea, mode, Key(L"_CGRectangle_Ignorant"), L"%d", &m_ignorant);
    // The packed colour travels as three ints. They start from the current colour, so writing
    // stores it and a lookup that leaves them alone changes nothing.
    int red = GetRValue(m_colour);
    int green = GetGValue(m_colour);
    int blue = GetBValue(m_colour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGRectangle_RGB"), L"%d %d %d", &red, &green, &blue);
    // RGB() keeps just the low byte of each part, so an entry of 300 would turn into 44; clamped
    // it becomes 255.
    m_colour = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

// Moves a font to or from four settings entries. On reading, the values are checked or clamped
// before they reach `font`; on writing, `font` stays as it is.
void CGRectangle::LookupFontParams(int mode, LOGFONTW& font, CString const& prefix) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    if (mode < 0) {
        RemoveFontParams(prefix);
        return;
    }
    // The fields are LONG or BYTE, while %d needs the address of an int, hence the copies.
    int height = font.lfHeight, width = font.lfWidth, escapement = font.lfEscapement, orientation = font.lfOrientation;
    int weight = font.lfWeight, italic = font.lfItalic, underline = font.lfUnderline, strikeOut = font.lfStrikeOut;
    int charSet = font.lfCharSet, outPrecision = font.lfOutPrecision, clipPrecision = font.lfClipPrecision,
        quality = font.lfQuality, pitch = font.lfPitchAndFamily;
    CString name(font.lfFaceName);
    CString const sizes = prefix + L"_Sizes";
    orbelle::LookupSettings(sea, mode, sizes, L"%d %d %d %d", &height, &width, &escapement, &orientation);
    orbelle::LookupSettings(sea, mode, prefix + L"_Attrib", L"%d %d %d %d", &weight, &italic, &underline, &strikeOut);
    orbelle::LookupSettings(sea, mode, prefix + L"_Param", L"%d %d %d %d %d", &charSet, &outPrecision, &clipPrecision,
                            &quality, &pitch);
    CString const nameKey = prefix + L"_Name";
    orbelle::LookupSettings(sea, mode, nameKey, L"%s", &name);
    if (mode == lookup::write)
        return;
    if (name.GetLength() > LF_FACESIZE - 1)
        orbelle::ReportEntry(*sea, nameKey, L"face name cut to 31 characters");
    // A refused height keeps the one `font` came with: an entry of 0 or 1200 leaves a height of -9
    // at -9. Negative heights are valid in a LOGFONT, so the limit is on the size and not on the
    // sign.
    if (height == 0 || height < -1000 || height > 1000) {
        CString problem;
        problem.Format(L"font height %d refused, %d kept", height, static_cast<int>(font.lfHeight));
        orbelle::ReportEntry(*sea, sizes, problem);
        height = font.lfHeight;
    }
    auto byte = [](int value) { return static_cast<BYTE>(std::clamp(value, 0, 255)); };
    font.lfHeight = height;
    font.lfWidth = std::clamp(width, -1000, 1000);
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = std::clamp(weight, 0, 1000);
    font.lfItalic = byte(italic);
    font.lfUnderline = byte(underline);
    font.lfStrikeOut = byte(strikeOut);
    font.lfCharSet = byte(charSet);
    font.lfOutPrecision = byte(outPrecision);
    font.lfClipPrecision = byte(clipPrecision);
    font.lfQuality = byte(quality);
    font.lfPitchAndFamily = byte(pitch);
    // LF_FACESIZE is 32, so at most 31 characters are copied and the terminator still fits in the
    // array.
    int const length = std::min(name.GetLength(), LF_FACESIZE - 1);
    std::wmemcpy(font.lfFaceName, name.GetString(), static_cast<std::size_t>(length));
    font.lfFaceName[length] = L'\0';
}

void CGRectangle::RemoveFontParams(CString const& prefix) {
    if (CResourceSea* sea = TheSea())
        for (wchar_t const* suffix : {L"_Sizes", L"_Attrib", L"_Param", L"_Name"})
            sea->Delete(prefix + suffix);
}

// Stores the geometry that Revert() goes back to. The order x, y, height, width has to match
// ReadPrevPosition().
void CGRectangle::WritePrevPosition(float x, float y, float height, float width) {
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->Lookup(lookup::write, Key(L"_PrevPosition"), L"%f %f %f %f", &x, &y, &height, &width);
}

// Returns false without a messages sea or a record. SetSize() and Revert() ignore the result,
// because they fill the arguments with the current geometry beforehand.
bool CGRectangle::ReadPrevPosition(float& x, float& y, float& height, float& width) const {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr && orbelle::LookupSettings(messages, lookup::readonly, Key(L"_PrevPosition"),
                                                          L"%f %f %f %f", &x, &y, &height, &width) != 0;
}

bool CGRectangle::RevertAvailable() const {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr && messages->HasEntry(Key(L"_PrevPosition"));
}

// Goes through ShiftPos() so that the children move by the same distance, not to the same place.
void CGRectangle::SetPos(float x, float y, bool fromPage) { ShiftPos(x - m_x, y - m_y, fromPage); }

// The undo record is written before anything changes, even for a shift of 0, because SetSize()
// builds on it. `fromPage` leaves out the refresh of the property pages for a caller that already
// shows the values.
void CGRectangle::ShiftPos(float dx, float dy, bool fromPage) {
    WritePrevPosition(m_x, m_y, m_height, m_width);
    bool const moves = dx != 0 || dy != 0;
    // Invalidated here for the old place and again after the move for the new one; one call alone
    // would leave a stale image or a gap.
    if (moves)
        Invalidate(1);
    m_x += dx;
    m_y += dy;
    if (!fromPage)
        SetDialogData();
    if (moves)
        Invalidate(1);
    // The children write undo records of their own, which Revert() uses when it goes down the same
    // tree. They refresh their pages whatever `fromPage` says here.
    if (m_moveAlong != 0)
        for (CGRectangle* sub : RectangleSubModules(*this))
            sub->ShiftPos(dx, dy, false);
}

// Keeps the position already in the undo record and replaces just the size. After SetPos() from
// 1,1 to 3,3 and a resize from 2 x 2 to 5 x 4, the record holds 1,1 and 2 x 2, so one Revert()
// takes back both steps. Children are not resized.
void CGRectangle::SetSize(float width, float height, bool fromPage) {
    float x = m_x;
    float y = m_y;
    float oldHeight = m_height;
    float oldWidth = m_width;
    ReadPrevPosition(x, y, oldHeight, oldWidth);
    WritePrevPosition(x, y, m_height, m_width);
    bool const changes = width != m_width || height != m_height;
    if (changes)
        Invalidate(1);
    m_width = width;
    m_height = height;
    if (!fromPage)
        SetDialogData();
    if (changes)
        Invalidate(1);
}

// Exchanges the current geometry with the record, so a second call brings the reverted state back.
// The record must be read before it is overwritten. Without one the element stays where it is.
void CGRectangle::Revert() {
    float x = m_x;
    float y = m_y;
    float height = m_height;
    float width = m_width;
    ReadPrevPosition(x, y, height, width);
    WritePrevPosition(m_x, m_y, m_height, m_width);
    Invalidate(1);
    m_x = x;
    m_y = y;
    m_height = height;
    m_width = width;
    SetDialogData();
    Invalidate(1);
    if (m_moveAlong != 0)
        for (CGRectangle* sub : RectangleSubModules(*this))
            sub->Revert();
}

void CGRectangle::SetColor(COLORREF colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    Invalidate(1);
    SetDialogData();
}

void CGRectangle::SetTransparent(int on) {
    if (on == m_transparent)
        return;
    m_transparent = on;
    SetDialogData();
    Invalidate(1);
}

// Does nothing while drawing is under way, since a redraw asked for then would lead to the next
// one. `extra` widens the area at the right and bottom, whose edges a CRect does not include.
void CGRectangle::InvalidateOwnArea(int extra, int erase) {
    CGraphMod* top = TopGraphModule();
    if (top == nullptr || IsDrawing())
        return;
    CRect rect(0, 0, P(m_width) + extra, P(m_height) + extra);
    rect.OffsetRect(P(m_x), P(m_y));
    top->InvalidateRect(&rect, erase);
}

void CGRectangle::Invalidate(int erase) { InvalidateOwnArea(1, erase); }

CRect CGRectangle::GetUsableRect() const { return CRect(0, 0, P(m_width), P(m_height)); }

// Tells whether any part of the element lies in the clip region. The saved state is restored, so
// the origin set here does not reach the caller.
int CGRectangle::RedrawNeeded(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return 0;
    // Asked in the element's own origin, so the answer does not depend on where a drawing
    // before has left the window origin.
    int const saved = windows->SaveDC(dc);
    windows->SetWindowOrg(dc, -P(m_x), -P(m_y));
    bool const visible = windows->RectVisible(dc, CRect(0, 0, P(m_width), P(m_height)));
    windows->RestoreDC(dc, saved);
    return visible ? 1 : 0;
}

// Leaves the window origin at the element's top left corner, so a subclass calling this first can
// draw from 0,0. If nothing is visible it returns earlier and the origin stays as it was.
void CGRectangle::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    windows->SetWindowOrg(dc, -P(m_x), -P(m_y));
    if (m_transparent == 0)
        windows->FillSolidRect(dc, CRect(0, 0, P(m_width), P(m_height)), m_colour);
}

// Takes the element's area out of the clip region, so what is drawn next on this context leaves it
// untouched. Coordinates are those of the page, so the element's own origin must not be set yet.
void CGRectangle::ParentWillBeDrawn(CDC* dc) {
    if (m_noBackground == 0)
        return;
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->ExcludeClipRect(dc, CRect(P(m_x), P(m_y), P(m_x) + P(m_width), P(m_y) + P(m_height)));
}

// All four edges belong to the element, so a point on the common edge of two neighbours is inside
// both.
bool CGRectangle::IsInside(float x, float y) const {
    return m_x <= x && x <= m_x + m_width && m_y <= y && y <= m_y + m_height;
}

// Children hold page positions rather than positions relative to their parent, so their rectangles
// are joined without an offset.
CRect CGRectangle::BoundingRect(bool withChildren) const {
    CRect rect(P(m_x), P(m_y), P(m_x + m_width), P(m_y + m_height));
    if (withChildren)
        for (CGRectangle* sub : RectangleSubModules(*this))
            rect.UnionRect(rect, sub->BoundingRect(true));
    return rect;
}

// The last child that reports a hit wins over earlier ones and over this element. Children are
// asked even when the point lies outside this element, as they may stick out of it. With hits
// switched off the whole subtree is passed over.
CGRectangle* CGRectangle::HitTest(float x, float y) {
    if (m_hitAllowed == 0)
        return nullptr;
    CGRectangle* result = IsInside(x, y) ? this : nullptr;
    for (CGRectangle* sub : RectangleSubModules(*this))
        if (CGRectangle* hit = sub->HitTest(x, y))
            result = hit;
    return result;
}

// Counts the hits, and with a list also appends them, parent before children. m_ignorant hides
// just this element: with an ignorant parent and one child under the point the result is 1.
int CGRectangle::HitTestFindAll(float x, float y, CObList* list) {
    if (m_hitAllowed == 0)
        return 0;
    int count = 0;
    if (m_ignorant == 0 && IsInside(x, y)) {
        ++count;
        if (list != nullptr)
            list->AddTail(this);
    }
    for (CGRectangle* sub : RectangleSubModules(*this))
        count += sub->HitTestFindAll(x, y, list);
    return count;
}

// Lets other modules ask for the place without knowing this class; the scale grid positions itself
// with these two answers. 1 means answered.
long CGRectangle::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"GetXPosWidth")) {
        command->SetValues(m_x, m_width, 0);
        return 1;
    }
    if (command != nullptr && command->Is(L"GetYPosHeight")) {
        command->SetValues(m_y, m_height, 0);
        return 1;
    }
    return CGraphMod::ProcessGMCommand(command, text);
}

void CGRectangle::DoAlign() {
    if (orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Align"))
        windows->RunAlignmentDialog(*this);
    SetDialogData();
}

CGRectangle::Alignment CGRectangle::AlignmentFromElement() const {
    Alignment values;
    values.top = m_y;
    values.bottom = m_y + m_height;
    values.centerY = m_y + m_height / 2;
    values.left = m_x;
    values.right = m_x + m_width;
    values.centerX = m_x + m_width / 2;
    return values;
}

// Checks the boxes first: an edge and a centre of the same direction cannot both be fixed. The
// shifts are made in `v`, and the element is touched after the final range check.
bool CGRectangle::ApplyAlignment(Alignment& v) {
    if ((v.alignRight != 0 && v.centerHorizontally != 0) || (v.alignBottom != 0 && v.centerVertically != 0) ||
        (v.adjustWidth != 0 && v.centerHorizontally != 0) || (v.adjustHeight != 0 && v.centerVertically != 0))
        return false;
    // The left edge moves as far as the right one, so the width stays. With x 1, width 2 and a
    // wanted right edge of 5, left becomes 1 + (5 - 3) = 3.
    if (v.alignRight != 0)
        v.left += v.right - (m_x + m_width);
    if (v.alignBottom != 0)
        v.top += v.bottom - (m_y + m_height);
    if (v.centerHorizontally != 0) {
        // Both edges move by the shift of the centre. With x 1 and width 2 the centre is 2; asking
        // for 4 gives 3 to 5.
        float const shift = v.centerX - (m_x + m_width / 2);
        v.left += shift;
        v.right += shift;
    }
    if (v.centerVertically != 0) {
        float const shift = v.centerY - (m_y + m_height / 2);
        v.top += shift;
        v.bottom += shift;
    }
    // Written so that NaN values are refused too.
    if (!(v.left < v.right) || !(v.top < v.bottom))
        return false;
    // SetPos() comes first because SetSize() keeps the position of the record written here, which
    // makes the two one undo step. The pages are refreshed once, by SetSize().
    SetPos(v.left, v.top, true);
    SetSize(v.right - v.left, v.bottom - v.top, false);
    LookupParams(lookup::write);
    return true;
}

// `count` is input when writing and output when reading. `colours`, and `flags` if given, need
// room for `max` entries. Writing replaces the whole list.
void CGRectangle::LookupColorTable(CResourceSea* sea, COLORREF* colours, int* flags, int& count, int max, int mode) {
    if (sea == nullptr || colours == nullptr)
        return;
    CResourceList list(sea, L"CurveColors");
    if (mode == lookup::write) {
        list.RemoveAll();
        for (int i = 0; i < count && i < max; ++i) {
            CResourceEntry* line = list.AddLineTail();
            line->SetInt(GetRValue(colours[i]), 0);
            line->SetInt(GetGValue(colours[i]), 1);
            line->SetInt(GetBValue(colours[i]), 2);
            line->SetInt(flags != nullptr ? flags[i] : 1, 3);
        }
        return;
    }
    // The palette, replaced by what the list holds: each of its lines (up to `max`) whole.
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The curve colour table");
    int lines = 0;
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        ++lines;
    // With a `max` of 64, a list of 5 lines gives 29 entries and one of 40 lines gives 40; a `max`
    // of 16 gives 16 in both cases.
    count = std::max(0, std::min(max, std::max(kPaletteColours, lines)));
    for (int i = 0; i < count; ++i) {
        // Entries past the end of the palette repeat its last colour. Without the windows service
        // they start as black.
        colours[i] = windows != nullptr ? windows->PaletteColour(std::min(i, kPaletteColours - 1)) : 0;
        if (flags != nullptr)
            flags[i] = 1;
    }
    int i = 0;
    for (bool more = list.GotoHead(); more && i < count; more = list.GotoNext(), ++i) {
        CResourceEntry* line = list.GetCurrentLine();
        if (flags != nullptr)
            flags[i] = line->GetIntFb(3, flags[i]);
        colours[i] = RGB(std::clamp(line->GetIntFb(0, GetRValue(colours[i])), 0, 255),
                         std::clamp(line->GetIntFb(1, GetGValue(colours[i])), 0, 255),
                         std::clamp(line->GetIntFb(2, GetBValue(colours[i])), 0, 255));
    }
}

// Both arrays must hold 64 entries, the limit passed on here. The mode is readonly, so the
// project's list is not rewritten.
void CGRectangle::LookupColorTable(COLORREF* colours, int* flags, int& count) {
    LookupColorTable(TheProjectSea(), colours, flags, count, 64, lookup::readonly);
}

void CGRectangle::LookupLinewidthValues(CResourceSea* sea, float* widths, int* pointLimit, int mode) {
    if (sea == nullptr || widths == nullptr)
        return;
    // A local stands in for a missing `pointLimit`, so the format below has a target for each of
    // its four values. `widths` needs three entries.
    int limit = pointLimit != nullptr ? *pointLimit : 4100;
    // In readonly mode the three widths are preset, whatever the caller had in them; in the other
    // modes the caller's values go into the lookup.
    if (mode == lookup::readonly) {
        widths[0] = 0.03F;
        widths[1] = 0.07F;
        widths[2] = 0.15F;
    }
    orbelle::LookupSettings(sea, mode, L"LineWidthValues", L"%f %f %f %d", &widths[0], &widths[1], &widths[2], &limit);
    if (pointLimit != nullptr)
        *pointLimit = limit;
}

bool CGRectangle::BeginHtmlExport(CExcelFileHelper& html) const {
    CString path;
    // The proposal is limited to 259 characters, which with the terminator fills a path buffer of
    // MAX_PATH.
    CString const name = UserIfName() + L".htm";
    if (!CExcelFileHelper::AskForHtmlFilename(path, name.Left(259), nullptr, nullptr))
        return false;
    return html.CreateExcelFile(path, UserIfName(), nullptr);
}

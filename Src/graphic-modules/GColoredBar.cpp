/*
 * Shows a value as a filled share of its range, in one of four layouts chosen by m_kind; the
 * derived classes differ mainly in the kind they pass to the constructor. Settings, commands and
 * direct calls change the same range, value, markers and colour, and DrawMe works the picture out
 * from them afresh. SetRange keeps the minimum below the maximum, which the clamping and the
 * divisions elsewhere rely on. Drawing order matters: markers are painted first and cut out of the
 * clip region, then the bar is filled around them.
 */
#include "graphic-modules/GColoredBar.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CGColoredBar, CGFrame)
IMPLEMENT_DYNCREATE(CGColoredHBar, CGColoredBar)
IMPLEMENT_DYNCREATE(CGColoredLRBar, CGColoredBar)
IMPLEMENT_DYNCREATE(CGColoredUDBar, CGColoredBar)

namespace {

constexpr COLORREF kDefaultPresets[CGColoredBar::kPresetColours] = {RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 0),
                                                                    RGB(0, 0, 255), RGB(0, 0, 0)};

}  // namespace

CGColoredBar::CGColoredBar() : CGColoredBar(Kind::Vertical) {}

CGColoredBar::CGColoredBar(Kind kind) : m_kind(kind), m_barColour(kDefaultPresets[0]) {
    std::copy(std::begin(kDefaultPresets), std::end(kDefaultPresets), m_presets);
}

CGColoredBar::~CGColoredBar() = default;

void CGColoredBar::Create(CString const& name, CModule* parent) {
    // The base class receives the name first, since the preset keys read below begin with Name().
    CGFrame::Create(name, parent);
    EnableTransparent(0);
    SetTransparent(1);
    LookupParams(lookup::read);
}

void CGColoredBar::Save() {
    CGFrame::Save();
    LookupParams(lookup::write);
}

void CGColoredBar::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGColoredBar::RemoveParams() {
    CGFrame::RemoveParams();
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    // The keys here and in the loop must stay the same as those in LookupParams, or entries would
    // remain in the sea after the bar is removed.
    for (wchar_t const* suffix : {L"_CGColoredBar_Range", L"_CGColoredBar_Marker", L"_CGColoredBar_Marker_Values"})
        sea->Delete(Key(suffix));
    for (int i = 0; i < kPresetColours; ++i) {
        CString key;
        key.Format(L"%s_CGColoredBar_RGB_%d", Name().GetString(), i);
        sea->Delete(key);
    }
}

void CGColoredBar::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    for (int i = 0; i < kPresetColours; ++i) {
        CString key;
        key.Format(L"%s_CGColoredBar_RGB_%d", Name().GetString(), i);
        // The current colour fills the three numbers beforehand, so a lookup that leaves them
        // alone keeps the preset.
        int red = GetRValue(m_presets[i]), green = GetGValue(m_presets[i]), blue = GetBValue(m_presets[i]);
        orbelle::LookupSettings(sea, mode, key, L"%d %d %d", &red, &green, &blue);
        // Only the low 8 bits of each part count: 300 becomes 44 and -1 becomes 255. CGFrame
        // limits its colour to 0 to 255 instead.
        m_presets[i] = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    }
    CString const rangeKey = Key(L"_CGColoredBar_Range");
    // Range and marker width are read into locals, so a refused entry leaves the members as they
    // were.
    double min = m_min, max = m_max;
    orbelle::LookupSettings(sea, mode, rangeKey, L"%lf %lf", &min, &max);
    if (mode != lookup::write && SetRange(min, max) == 0)
        orbelle::ReportEntry(*sea, rangeKey, L"the minimum must lie below the maximum; the range stays");
    CString const markerKey = Key(L"_CGColoredBar_Marker");
    float width = m_markerWidth;
    orbelle::LookupSettings(sea, mode, markerKey, L"%f", &width);
    if (width >= 0.0F)
        m_markerWidth = width;
    else
        orbelle::ReportEntry(*sea, markerKey, L"a negative marker width is not taken");

    CString const listKey = Key(L"_CGColoredBar_Marker_Values");
    CResourceList list(sea, listKey);
    // Markers already held win over the stored list: even a read then rewrites the list from them.
    // The list is taken from the sea on a read only while the bar has no markers.
    if (mode == lookup::write || (mode == lookup::read && m_markerCount > 0)) {
        list.RemoveAll();
        for (int i = 0; i < m_markerCount; ++i)
            list.AddLineTail()->SetDouble(m_markers[i], 0);
    } else {
        m_markerCount = 0;
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            // This test precedes the look at the value, so with 16 markers taken any further line
            // ends the loop, whatever it holds. Lines left out below as not finite use up no
            // place.
            if (m_markerCount == kMaxMarkers) {
                orbelle::ReportEntry(*sea, listKey, L"more than 16 markers: the first 16 are taken");
                break;
            }
            double const value = list.GetCurrentLine()->GetDoubleFb(0, std::nan(""));
            if (!std::isfinite(value)) {
                orbelle::ReportEntry(*sea, listKey, L"a marker that is not a finite number is left out");
                continue;
            }
            m_markers[m_markerCount++] = value;
        }
    }
    // A bar read afresh starts at the minimum in "OK"; saving leaves the verdict shown alone.
    if (mode != lookup::write) {
        // This follows the reading of presets and range, so that the newly read colour and minimum
        // are the ones taken.
        m_barColour = m_presets[0];
        m_value = m_min;
    }
}

void CGColoredBar::LookupBlockWidth(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const key = Key(L"_CGColoredBar_Bar");
    float width = m_blockWidth;
    orbelle::LookupSettings(sea, mode, key, L"%f", &width);
    if (width >= 0.0F)
        m_blockWidth = width;
    else
        orbelle::ReportEntry(*sea, key, L"a negative block width is not taken");
}

// NaN is turned away first because it would pass through the clamp unchanged and end up in the
// drawing. Infinities are accepted and become the nearer end of the range. An unchanged value asks
// for no redraw.
void CGColoredBar::SetBarValue(double value) {
    if (std::isnan(value)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: a bar value that is not a number is ignored\n",
                      Name().GetString());
        return;
    }
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    Invalidate(0);
}

// No redraw is asked for here; the colour shows when the bar is next drawn, for instance after
// SetBarValue with a changed value.
int CGColoredBar::SetBarColor(int index) {
    if (index < 0 || index >= kPresetColours)
        return 0;
    m_barColour = m_presets[index];
    return 1;
}

int CGColoredBar::SetRange(double min, double max) {
    // Written as !(min < max), the test also refuses NaN. The span is checked by itself because
    // two finite ends can overflow: -1e308 to 1e308 has an infinite span, by which Fraction would
    // divide.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
        return 0;
    // The value and the markers stay as they are, even outside the new range; Fraction limits the
    // value and DrawMarkers passes over such markers.
    m_min = min;
    m_max = max;
    return 1;
}

// A result of 0 has two meanings: without values nothing changes, but with 20 values the first 16
// are taken all the same. A count of 0 or less clears the markers and gives 1.
int CGColoredBar::SetMarkers(int count, double const* values) {
    int const taken = std::clamp(count, 0, kMaxMarkers);
    if (taken > 0 && values == nullptr)
        return 0;
    m_markerCount = taken;
    std::copy(values, values + taken, m_markers);
    return count <= kMaxMarkers ? 1 : 0;
}

// The outcome goes into command->status, 0 for done and 1 for refused, while the return value is 0
// for all four commands. "SetBarValue" leaves the status untouched.
long CGColoredBar::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    if (command->Is(L"SetBarColor")) {
        command->status = SetBarColor(command->intArgument) != 0 ? 0 : 1;
        return 0;
    }
    if (command->Is(L"SetBarValue")) {
        SetBarValue(command->value1);
        return 0;
    }
    if (command->Is(L"SetRange")) {
        command->status = SetRange(command->value1, command->value2) != 0 ? 0 : 1;
        return 0;
    }
    if (command->Is(L"SetMarkers")) {
        int const count = command->secondIntArgument;
        // The sender must point to at least count doubles, of which SetMarkers reads no more than
        // 16. They are copied, so they need not outlive the call.
        auto const* values = static_cast<double const*>(command->pointerArgument);
        if (count > 0 && values == nullptr) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: SetMarkers without its values\n",
                          Name().GetString());
            command->status = 1;
            return 0;
        }
        command->status = SetMarkers(count, values) != 0 ? 0 : 1;
        return 0;
    }
    return CGFrame::ProcessGMCommand(command, text);
}

// The clamp is needed because SetRange can leave the value outside the range. With 0 to 100 and a
// value of 25 the share is 0.25.
double CGColoredBar::Fraction() const { return std::clamp((m_value - m_min) / (m_max - m_min), 0.0, 1.0); }

void CGColoredBar::DrawMarkers(CDC* dc, CRect const& rect) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // A bar that moves up or down gets horizontal stripes, the others vertical ones.
    bool const horizontal = m_kind == Kind::Vertical || m_kind == Kind::UpDown;
    int const thickness = P(m_markerWidth);
    int const half = P(m_markerWidth / 2);
    for (int i = 0; i < m_markerCount; ++i) {
        double const m = m_markers[i];
        // Markers on or beyond either end of the range are not drawn, but stay stored and appear
        // once a wider range takes them in.
        if (!(m_min < m && m < m_max))
            continue;
        CRect stripe = rect;
        if (horizontal) {
            // Pixels count downward, so the distance is measured from the maximum: at a height of
            // 200 and a range of 0 to 100, a marker at 75 lies 50 pixels below the top. Half the
            // thickness centres the stripe on it.
            stripe.top = rect.top + static_cast<int>(rect.Height() * (m_max - m) / (m_max - m_min)) - half;
            stripe.bottom = stripe.top + thickness;
        } else {
            stripe.left = rect.left + static_cast<int>(rect.Width() * (m - m_min) / (m_max - m_min)) - half;
            stripe.right = stripe.left + thickness;
        }
        windows->FillSolidRect(dc, stripe, FrameColor());
        // Taking the stripe out of the clip region keeps the fills that follow in DrawMe from
        // painting over it.
        windows->ExcludeClipRect(dc, stripe);
    }
}

void CGColoredBar::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    CGFrame::DrawMe(dc);
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // The saved state covers the origin and the clip region; without the restore at the end the
    // marker stripes would stay cut out for later drawing.
    int const saved = windows->SaveDC(dc);
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    CRect rect = GetUsableRect();
    rect.right += 1;
    rect.bottom += 1;
    // At the ends of the range half the block reaches beyond the usable area and must be cut off.
    if (m_kind == Kind::LeftRight || m_kind == Kind::UpDown)
        windows->IntersectClipRect(dc, rect);
    DrawMarkers(dc, rect);
    double const f = Fraction();
    COLORREF const rest = Color();
    switch (m_kind) {
    case Kind::Vertical: {
        // At a height of 200 and a share of 0.25 the lower 50 pixels take the bar colour and the
        // upper 150 the rest colour.
        int const top = rect.bottom - static_cast<int>(rect.Height() * f);
        windows->FillSolidRect(dc, CRect(rect.left, rect.top, rect.right, top), rest);
        windows->FillSolidRect(dc, CRect(rect.left, top, rect.right, rect.bottom), m_barColour);
        break;
    }
    case Kind::Horizontal: {
        int const edge = rect.left + static_cast<int>(rect.Width() * f);
        windows->FillSolidRect(dc, CRect(rect.left, rect.top, edge, rect.bottom), m_barColour);
        windows->FillSolidRect(dc, CRect(edge, rect.top, rect.right, rect.bottom), rest);
        break;
    }
    case Kind::LeftRight: {
        // The block is centred on the value: at a width of 200, a share of 0.25 and a block of 10
        // pixels it runs from 45 to 55 pixels after the left edge.
        int const left = rect.left + static_cast<int>(rect.Width() * f) - P(m_blockWidth / 2);
        int const right = left + P(m_blockWidth);
        windows->FillSolidRect(dc, CRect(rect.left, rect.top, left, rect.bottom), rest);
        windows->FillSolidRect(dc, CRect(left, rect.top, right, rect.bottom), m_barColour);
        windows->FillSolidRect(dc, CRect(right, rect.top, rect.right, rect.bottom), rest);
        break;
    }
    case Kind::UpDown: {
        // The same centring counted from the bottom: at a height of 200, a share of 0.25 and a
        // block of 10 pixels it lies 45 to 55 pixels above the bottom edge.
        int const bottom = rect.bottom - static_cast<int>(rect.Height() * f) + P(m_blockWidth / 2);
        int const top = bottom - P(m_blockWidth);
        windows->FillSolidRect(dc, CRect(rect.left, rect.top, rect.right, top), rest);
        windows->FillSolidRect(dc, CRect(rect.left, top, rect.right, bottom), m_barColour);
        windows->FillSolidRect(dc, CRect(rect.left, bottom, rect.right, rect.bottom), rest);
        break;
    }
    }
    windows->RestoreDC(dc, saved);
}

CGColoredHBar::CGColoredHBar() : CGColoredBar(Kind::Horizontal) {}
CGColoredHBar::~CGColoredHBar() = default;

CGColoredLRBar::CGColoredLRBar() : CGColoredBar(Kind::LeftRight) {}
CGColoredLRBar::~CGColoredLRBar() = default;

void CGColoredLRBar::Create(CString const& name, CModule* parent) {
    CGColoredBar::Create(name, parent);
    LookupBlockWidth(lookup::read);
}

CGColoredUDBar::CGColoredUDBar() : CGColoredBar(Kind::UpDown) {}
CGColoredUDBar::~CGColoredUDBar() = default;

void CGColoredUDBar::Create(CString const& name, CModule* parent) {
    CGColoredBar::Create(name, parent);
    LookupBlockWidth(lookup::read);
}

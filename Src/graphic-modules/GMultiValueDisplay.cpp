/*
 * Shows named values as a table with bars, in columns side by side or in rows one below the other.
 * A source registers for a slot, gets its number counted from 1 and sets name, value and colours
 * by it; the setters store without asking for a redraw. DrawMe first runs ZeichnenVorbereiten,
 * which lists the used slots in m_shown and works out the scale factor, the zero offset and the
 * number formats. DrawColumns and DrawRows build on those results, and the export tests the count
 * of the last drawing.
 */
#include "graphic-modules/GMultiValueDisplay.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGMultiValueDisplay, CGFrame)

namespace {

int Round(double x) { return static_cast<int>(x + 0.5); }

// LookupParams picks these by index, so their order is tied to its calls; removal runs over the
// whole array.
wchar_t const* const kKeys[] = {L"_CGMultiValue_Stil", L"_CGMultiValue_Elemente", L"_CGMultiValue_Aufteilung",
                                L"_CGMultiValue_Zahlenformat", L"_CGMultiValue_Textausrichtung"};

UINT TextAlignment(int value, UINT otherwise) {
    switch (value) {
    case 0: return DT_LEFT;
    case 1: return DT_CENTER;
    case 2: return DT_RIGHT;
    default: return otherwise;
    }
}

}  // namespace

CGMultiValueDisplay::CGMultiValueDisplay() {
    m_font.lfHeight = -10;
    m_font.lfWeight = 400;
    m_font.lfPitchAndFamily = 5;
    std::wcscpy(m_font.lfFaceName, L"Arial");
    m_shown.assign(kSlots, -1);
}

CGMultiValueDisplay::~CGMultiValueDisplay() = default;

void CGMultiValueDisplay::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    EnableTransparent(1);
    LookupParams(lookup::read);
}

void CGMultiValueDisplay::Save() {
    CGFrame::Save();
    LookupParams(lookup::write);
}

void CGMultiValueDisplay::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGMultiValueDisplay::RemoveParams() {
    CGFrame::RemoveParams();
    LookupParams(lookup::remove);
}

// A read works on a copy of the style and takes it over after the limits have been applied; a
// write leaves m_style alone, and a removal deletes the entries and returns.
void CGMultiValueDisplay::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    if (mode == lookup::remove) {
        RemoveFontParams(Key(L"_CGMultiValue_Font"));
        for (wchar_t const* suffix : kKeys)
            sea->Delete(Key(suffix));
        return;
    }
    LookupFontParams(mode, m_font, Key(L"_CGMultiValue_Font"));
    Style s = m_style;
    orbelle::LookupSettings(sea, mode, Key(kKeys[0]), L"%d %d %f %f %f", &s.orientation, &s.scaling, &s.factor,
                            &s.intervalMin, &s.intervalMax);
    orbelle::LookupSettings(sea, mode, Key(kKeys[1]), L"%d %d %d %d %d %d %d", &s.showBars, &s.showValues,
                            &s.showLabels, &s.separator, &s.grid, &s.reservedBars, &s.showLimits);
    orbelle::LookupSettings(sea, mode, Key(kKeys[2]), L"%d %d %d", &s.barArea, &s.labelShare, &s.barWidth);
    orbelle::LookupSettings(sea, mode, Key(kKeys[3]), L"%d %d", &s.percent, &s.decimals);
    orbelle::LookupSettings(sea, mode, Key(kKeys[4]), L"%d %d", &s.labelAlignment, &s.valueAlignment);
    if (mode == lookup::write)
        return;
    // Counts and shares outside their ranges are kept to them, with a message naming the key.
    auto const limit = [&](int& value, int low, int high, wchar_t const* suffix) {
        // Values in range pass in silence. Decimals of 25 are reported under the entry's key and
        // become 20.
        if (value >= low && value <= high)
            return;
        CString problem;
        problem.Format(L"%d is outside %d to %d: %d taken", value, low, high, std::clamp(value, low, high));
        orbelle::ReportEntry(*sea, Key(suffix), problem);
        value = std::clamp(value, low, high);
    };
    limit(s.reservedBars, 0, 1000, kKeys[1]);
    limit(s.barArea, 0, 100, kKeys[2]);
    limit(s.labelShare, 0, 100, kKeys[2]);
    limit(s.barWidth, 0, 100, kKeys[2]);
    limit(s.decimals, 0, 20, kKeys[3]);
    m_style = s;
    if (orbelle::GetOrbelleWindows() != nullptr)
        LookupColorTable(m_colourTable, m_colourFlags, m_colourCount);
}

void CGMultiValueDisplay::SetColorTable(std::vector<COLORREF> const& colours) {
    m_colourCount = static_cast<int>(std::min<std::size_t>(colours.size(), 64));
    std::copy(colours.begin(), colours.begin() + m_colourCount, m_colourTable);
}

// ---- Value sources ----

void CGMultiValueDisplay::Free(Slot& slot) {
    slot.inUse = false;
    slot.value = 0;
    slot.secondValue = 0;
    slot.colour = 0;
    slot.secondColour = 0;
    slot.kind = 0;
}

// The lowest free slot is taken, so a number given back by CancelSource is handed out again, and
// drawing follows the slot order, not that of registration. The result is the index plus 1; 0
// means that every slot is in use.
int CGMultiValueDisplay::RegisterSource(CString const& name) {
    for (int i = 0; i < kSlots; ++i)
        if (!m_slots[i].inUse) {
            Free(m_slots[i]);
            m_slots[i].inUse = true;
            m_slots[i].name = name;
            return i + 1;
        }
    return 0;
}

void CGMultiValueDisplay::CancelSource(int slot) {
    if (Slot* s = Find(slot))
        Free(*s);
}

void CGMultiValueDisplay::SetValue(int slot, float value) {
    Slot* s = Find(slot);
    if (s == nullptr)
        return;
    // A NaN or an infinity would spoil the automatic scale that the bars share, so the earlier
    // value stays.
    if (!std::isfinite(value)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: slot %d: a value that is not a finite number is ignored\n", Name().GetString(), slot);
        return;
    }
    s->value = value;
}

void CGMultiValueDisplay::SetName(int slot, CString const& name) {
    if (Slot* s = Find(slot))
        s->name = name;
}

// A negative index is refused with ok false, and the slot keeps its colour. An index past the
// table is accepted as 0: with 8 colours, 7 gives the last entry and 8 gives 0.
COLORREF CGMultiValueDisplay::TableColour(int index, bool& ok) const {
    ok = index >= 0;
    if (!ok) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: colour index %d refused\n", Name().GetString(),
                      index);
        return 0;
    }
    return index < m_colourCount ? m_colourTable[index] : 0;
}

// Sets both colours, so SetColour2 has to come after it to make a difference. Equal colours matter
// for kind 1, whose inner band is then drawn in m_cutOut.
void CGMultiValueDisplay::SetColour(int slot, int index) {
    Slot* s = Find(slot);
    bool ok = false;
    COLORREF const colour = s != nullptr ? TableColour(index, ok) : 0;
    if (s != nullptr && ok)
        s->colour = s->secondColour = colour;
}

void CGMultiValueDisplay::SetColour2(int slot, int index) {
    Slot* s = Find(slot);
    bool ok = false;
    COLORREF const colour = s != nullptr ? TableColour(index, ok) : 0;
    if (s != nullptr && ok)
        s->secondColour = colour;
}

void CGMultiValueDisplay::Set2ndValue(int slot, float value, int kind) {
    Slot* s = Find(slot);
    if (s == nullptr)
        return;
    if (!std::isfinite(value)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: slot %d: a second value that is not a finite number is ignored\n", Name().GetString(),
                      slot);
        return;
    }
    // The kind chooses how the second value is drawn: 1 a band around the bar's end, 2 a bar of
    // its own, 3 the outer part of the bar, 4 a limit mark. With a kind other than 0 the text
    // shows both numbers.
    s->secondValue = value;
    s->kind = kind;
}

// Numbers 1 to kSlots free one slot, 0 or a negative number frees all of them, and larger ones do
// nothing. Freeing ends the registration too.
void CGMultiValueDisplay::ResetContent(int slot) {
    if (slot > kSlots)
        return;
    if (slot >= 1) {
        Free(m_slots[slot - 1]);
        return;
    }
    for (Slot& s : m_slots)
        Free(s);
}

long CGMultiValueDisplay::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"TafelWischen")) {
        ResetContent(0);
        CGFrame::ProcessGMCommand(command, text);
        return 0;
    }
    return CGFrame::ProcessGMCommand(command, text);
}

// ---- Preparation ----

void CGMultiValueDisplay::ZeichnenVorbereiten() {
    m_shown.assign(kSlots, -1);
    m_countShown = 0;
    m_secondBars = false;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].inUse) {
            // Slots 1 and 4 in use give the indices 0, 3 and then -1, with a count of 2. One slot
            // of kind 2 is enough to narrow the bars of all.
            m_shown[static_cast<std::size_t>(m_countShown++)] = i;
            m_secondBars = m_secondBars || m_slots[i].kind == 2;
        }
    m_zeroOffset = 0.0F;
    Style& s = m_style;
    // s refers to m_style, so an empty interval switches the style itself to automatic scaling,
    // and a later Save stores that.
    if (s.scaling == 2 && s.intervalMin >= s.intervalMax)
        s.scaling = 0;
    if (s.scaling == 2) {
        // For 20 to 120 the factor is 0.01 and the offset -0.2, so a value of 70 ends at 0.7 - 0.2
        // = 0.5 of the bar area.
        double const span = static_cast<double>(s.intervalMax) - s.intervalMin;
        s.factor = span != 0 ? static_cast<float>(1 / span) : 1.0F;
        m_zeroOffset = -s.intervalMin * s.factor;
        SetDialogData();
    } else if (s.scaling == 0 && m_countShown > 0) {
        float min = m_slots[m_shown[0]].value, max = min;
        for (int k = 0; k < m_countShown; ++k) {
            Slot const& slot = m_slots[m_shown[static_cast<std::size_t>(k)]];
            min = std::min(min, slot.value);
            max = std::max(max, slot.value);
            // Second values of kind 2 are bars from the zero line and have to fit the scale; those
            // of other kinds do not widen it.
            if (slot.kind == 2) {
                min = std::min(min, slot.secondValue);
                max = std::max(max, slot.secondValue);
            }
        }
        s.intervalMin = min;
        s.intervalMax = max;
        double scale = 1;
        // The three cases place the zero line. 10 and 40 give scale 1/40 and offset 0; -50 and -10
        // give 1/50 and offset 1, so the bars run back from the far end; -20 and 60 give 1/80 and
        // offset 0.25.
        if (min >= 0) {
            scale = max > 0 ? 1.0 / max : 1.0;
        } else if (max < 0) {
            scale = -1.0 / min;
            m_zeroOffset = 1.0F;
        } else {
            scale = max != min ? 1.0 / (static_cast<double>(max) - min) : 1.0;
            m_zeroOffset = static_cast<float>(-min * scale);
        }
        // Leaves a margin of a twentieth: with 10 and 40, the 40 ends at 0.95 of the area.
        s.factor = static_cast<float>(scale * 0.95);
        SetDialogData();
    }
    // Two decimals give %.2f. The percent sign is doubled because the string is itself a format,
    // and it is only appended: the value is not multiplied by 100.
    m_valueFormat.Format(L"%%.%df", s.decimals);
    if (s.percent != 0)
        m_valueFormat += L"%%";
    m_pairFormat = m_valueFormat + L" / " + m_valueFormat;
}

CString CGMultiValueDisplay::ValueText(Slot const& slot) const {
    CString text;
    // The number of arguments has to match the format, two for the pair and one otherwise. Both
    // formats come from ZeichnenVorbereiten, which must have run.
    if (slot.kind != 0)
        text.Format(m_pairFormat, static_cast<double>(slot.value), static_cast<double>(slot.secondValue));
    else
        text.Format(m_valueFormat, static_cast<double>(slot.value));
    return text;
}

// ---- Drawing ----

void CGMultiValueDisplay::Bar(CDC* dc, int x, int y, int width, int height, COLORREF colour) {
    // Negative sizes are allowed and turned round: y 80 with height -30 fills 50 to 80. The
    // callers rely on it for negative values.
    CRect rect(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height));
    if (!rect.IsRectEmpty())
        orbelle::GetOrbelleWindows()->FillSolidRect(dc, rect, colour);
}

void CGMultiValueDisplay::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    CGFrame::DrawMe(dc);
    ZeichnenVorbereiten();
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    int const saved = windows->SaveDC(dc);
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    // Kind 1 paints with this over the bar to make its end look cut out, so it has to match what
    // lies behind the bars.
    m_cutOut = Transparent() != 0 ? windows->BackgroundColour(dc) : Color();
    // Texts and lines in the colours the device context brings.
    m_textColour = windows->TextColour(dc);
    m_penColour = windows->PenColour(dc);
    m_limitPixels = std::max(1, P(m_limitWidth));
    LOGFONTW font = m_font;
    font.lfHeight = Pt(static_cast<int>(m_font.lfHeight));
    void* selected = windows->SelectFont(dc, font);
    if (m_style.orientation == 0)
        DrawColumns(dc, P(Width()), P(Height()));
    else
        DrawRows(dc, P(Width()), P(Height()));
    windows->DeselectFont(dc, selected);
    windows->RestoreDC(dc, saved);
}

void CGMultiValueDisplay::DrawColumns(CDC* dc, int W, int H) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    Style const& s = m_style;
    auto const line = [&](int x1, int y1, int x2, int y2) {
        windows->Lines(dc, {{CPoint(x1, y1), CPoint(x2, y2)}}, 0, m_penColour);
    };
    // The height is split from the top into bars, names and values: with H 200, a bar area of 60
    // and a label share of 50, names start at B = 120 and values at S = 160.
    int const B = s.showBars != 0 ? H * s.barArea / 100 : 0;
    if (m_countShown == 0) {
        line(0, B, W, B);
        return;
    }
    int S = B + (H - B) * s.labelShare / 100;
    if (s.showLabels == 0 && s.showValues != 0)
        S = B;
    else if (s.showLabels != 0 && s.showValues == 0)
        S = H;
    // Reserved bars keep the columns at one width while sources come and go: 300 pixels with 10
    // reserved give 30 each, be it for 4 sources or 10.
    int const C = std::max(m_countShown, s.reservedBars);
    double const v = static_cast<double>(W) / C;
    auto const x = [&](int i) { return Round(i * v); };
    if (s.grid != 0 && B < S && S < H) {
        line(0, S, W, S);
        for (int i = 1; i < m_countShown; ++i)
            line(x(i), B, x(i), H);
    }
    UINT const align = TextAlignment(s.labelAlignment == 3 ? 1 : s.labelAlignment, DT_CENTER);
    UINT const valueAlign = TextAlignment(s.valueAlignment == 3 ? 1 : s.valueAlignment, DT_CENTER);
    for (int i = 0; i < m_countShown; ++i) {
        Slot const& slot = m_slots[m_shown[static_cast<std::size_t>(i)]];
        if (s.showLabels != 0) {
            CRect rect(x(i), B, x(i) + static_cast<int>(v), S);
            windows->DrawText(dc, slot.name, rect, align | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX, m_textColour);
        }
        if (s.showValues != 0) {
            CRect rect(x(i), S, x(i) + static_cast<int>(v), H);
            windows->DrawText(dc, ValueText(slot), rect, valueAlign | DT_WORDBREAK | DT_NOPREFIX, m_textColour);
        }
    }
    if (s.showBars == 0 || B < 1)
        return;
    int const saved = windows->SaveDC(dc);
    windows->IntersectClipRect(dc, CRect(0, 0, W, B + 5));
    // A share of the column width, at least one pixel. If there are second bars, 220 in place of
    // 100 leaves room for two: 44 pixels at 50 percent give 10 and not 22.
    int const w = std::max(1, static_cast<int>(s.barWidth * v / (m_secondBars ? 220 : 100)));
    int const y0 = B - Round(B * static_cast<double>(m_zeroOffset));
    int const d = m_limitPixels;
    for (int i = 0; i < m_countShown; ++i) {
        Slot const& slot = m_slots[m_shown[static_cast<std::size_t>(i)]];
        int const h = Round(B * static_cast<double>(slot.value) * s.factor);
        int h2 = Round(B * static_cast<double>(slot.secondValue) * s.factor);
        // Centred in the column, then moved left to make room for a second bar. A column of 44 and
        // w 10 give 17, then 5, and the second bar starts at 5 + 11 = 16.
        int bx = static_cast<int>(i * v + 0.5 + (v - w) / 2);
        if (m_secondBars)
            bx -= w + 2;
        Bar(dc, bx, y0 - h, w, h, slot.colour);
        int const t = y0 - h;
        switch (slot.kind) {
        case 2: Bar(dc, bx + Round(v * 0.25), y0 - h2, w, h2, slot.secondColour); break;
        case 1: {
            // h2 is turned to point the way of the bar. One band then runs from the tip outwards
            // and one back into the bar, where equal colours would not show and m_cutOut is used.
            if (slot.value < 0)
                h2 = -h2;
            int const bandX = bx + Round(w * 0.33333);
            Bar(dc, bandX, t - h2, w / 3, h2, slot.secondColour);
            Bar(dc, bandX, t, w / 3, h2, slot.secondColour == slot.colour ? m_cutOut : slot.secondColour);
            break;
        }
        case 3:
            if (slot.value < 0)
                h2 = -h2;
            // From the tip back towards the zero line: of 100 with a second value of 30, the outer
            // 30 takes the second colour.
            Bar(dc, bx, t, w, h2, slot.secondColour);
            break;
        case 4:
            if (s.showLimits != 0) {
                Bar(dc, bx + w / 2 - d / 2, y0 - h2, d, h2 - h, slot.secondColour);
                Bar(dc, bx, y0 - h2 - d, w, d, slot.secondColour);
            }
            break;
        default: break;
        }
    }
    windows->RestoreDC(dc, saved);
    if (m_zeroOffset != 0)
        line(0, y0, W, y0);
    if (s.separator != 0)
        line(0, B, W, B);
}

void CGMultiValueDisplay::DrawRows(CDC* dc, int W, int H) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    Style const& s = m_style;
    bool const left = s.orientation == 2;
    auto const line = [&](int x1, int y1, int x2, int y2) {
        windows->Lines(dc, {{CPoint(x1, y1), CPoint(x2, y2)}}, 0, m_penColour);
    };
    // T is the width for texts and b the x where texts and bars meet. With W 200 and a bar area of
    // 40, T is 120; b is 120 with the bars on the right and 80 with them on the left.
    int T = W;
    int b = W;
    if (s.showBars != 0) {
        T = (100 - s.barArea) * W / 100;
        b = left ? W - T : T;
    }
    if (m_countShown == 0) {
        line(b, 0, b, H);
        return;
    }
    int L = T * s.labelShare / 100;
    int const e = left ? b + 1 : 0;
    int const spanStart = left ? b : 0;
    int const spanEnd = left ? W : b;
    if (s.showLabels == 0 && s.showValues != 0)
        L = 0;
    else if (s.showLabels != 0 && s.showValues == 0)
        L = T;
    int const R = std::max(m_countShown, s.reservedBars);
    double const r = static_cast<double>(H) / R;
    auto const y = [&](int i) { return Round(i * r); };
    auto const rowLines = [&] {
        for (int i = 1; i < m_countShown; ++i)
            line(spanStart, y(i), spanEnd, y(i));
    };
    if (s.grid != 0 && 0 < L && L < T) {
        line(L + e, 0, L + e, H);
        rowLines();
    }
    bool const shared = s.showBars != 0 && s.showLabels != 0 && s.showValues != 0 && (L == 0 || L == b);
    for (int i = 0; i < m_countShown; ++i) {
        Slot const& slot = m_slots[m_shown[static_cast<std::size_t>(i)]];
        if (shared) {
            int const g = Round(r / 2);
            CRect rect(e, y(i) + g, e + T - 1, y(i) + 2 * g);
            UINT const align = s.valueAlignment == 0 ? DT_LEFT : (s.valueAlignment == 1 ? DT_CENTER : DT_RIGHT);
            windows->DrawText(dc, ValueText(slot), rect, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                              m_textColour);
            continue;
        }
        auto const centred = [&](CString const& text, CRect rect, UINT format) {
            // DT_VCENTER has no effect on wrapped text, so a first pass measures the height and
            // the second draws in the middle: 12 pixels in a row of 30 start 9 below its top.
            windows->DrawText(dc, text, rect, format | DT_CALCRECT, 0);
            int const height = rect.Height();
            rect.top = y(i) + static_cast<int>((r - height) * 0.5);
            rect.bottom = rect.top + height;
            windows->DrawText(dc, text, rect, format, m_textColour);
        };
        UINT const labelAlign = TextAlignment(s.labelAlignment, DT_LEFT);
        UINT const valueAlign = TextAlignment(s.valueAlignment, DT_LEFT);
        if (s.showLabels != 0)
            centred(slot.name, CRect(e + 1, y(i), L + e, y(i) + static_cast<int>(r)),
                    labelAlign | DT_WORDBREAK | DT_NOPREFIX);
        if (s.showValues != 0)
            centred(ValueText(slot), CRect(L + e + 1, y(i), spanEnd - 1, y(i) + static_cast<int>(r)),
                    valueAlign | DT_WORDBREAK | DT_NOPREFIX | DT_VCENTER);
    }
    if (shared && s.grid != 0)
        rowLines();
    if (s.showBars != 0 && T < W) {
        int const saved = windows->SaveDC(dc);
        windows->IntersectClipRect(dc, left ? CRect(0, 0, b + 5, H) : CRect(b - 1, 0, W, H));
        int const A = W - T;
        int z = Round(A * static_cast<double>(m_zeroOffset));
        // Bars on the left grow leftwards from b, so the offset is subtracted: with A 80 and an
        // offset of 0.25, zero is at 120 + 20 = 140 on the right or 80 - 20 = 60 on the left.
        z = left ? b - z : b + z;
        int const w = std::max(1, static_cast<int>(s.barWidth * r / (m_secondBars ? 220 : 100)));
        int const d = m_limitPixels;
        for (int i = 0; i < m_countShown; ++i) {
            Slot const& slot = m_slots[m_shown[static_cast<std::size_t>(i)]];
            int const l = Round(A * static_cast<double>(slot.value) * s.factor);
            int l2 = Round(A * static_cast<double>(slot.secondValue) * s.factor);
            int by = static_cast<int>(i * r + 0.5 + (r - w) / 2);
            if (m_secondBars)
                by -= w + 2;
            int const n = left ? z - l : z + l;
            Bar(dc, left ? z - l : z, by, l, w, slot.colour);
            switch (slot.kind) {
            case 2: Bar(dc, left ? z - l2 : z, by + Round(r * 0.25), l2, w, slot.secondColour); break;
            case 1:
            case 3: {
                // Two sign changes, one for a negative value and one for bars on the left, make n
                // + l2 point away from the zero line and n - l2 back into the bar.
                if (slot.value < 0)
                    l2 = -l2;
                if (left)
                    l2 = -l2;
                if (slot.kind == 1) {
                    int const bandY = by + Round(w * 0.33333);
                    Bar(dc, n, bandY, l2, w / 3, slot.secondColour);
                    Bar(dc, n - l2, bandY, l2, w / 3, slot.secondColour == slot.colour ? m_cutOut : slot.secondColour);
                } else {
                    Bar(dc, n - l2, by, l2, w, slot.secondColour);
                }
                break;
            }
            case 4:
                if (s.showLimits != 0) {
                    int const m = w / 2 + by - d / 2;
                    int const p = left ? z - l2 : z + l2;
                    if (left) {
                        Bar(dc, p, m, n - p, d, slot.secondColour);
                        Bar(dc, p - d, by, d, w, slot.secondColour);
                    } else {
                        Bar(dc, n, m, p - n, d, slot.secondColour);
                        Bar(dc, p, by, d, w, slot.secondColour);
                    }
                }
                break;
            default: break;
            }
        }
        windows->RestoreDC(dc, saved);
        if (m_zeroOffset != 0)
            line(z, 0, z, H);
    }
    if (b < W && s.separator != 0)
        line(b, 0, b, H);
}

// ---- Export ----

bool CGMultiValueDisplay::ExportDatenAlsHtmlAusfuehren() {
    // The count is that of the last drawing, while the rows below follow the slots' present state.
    if (m_countShown <= 0)
        return false;
    CUnicodeFile file;
    CExcelFileHelper html(file);
    if (!BeginHtmlExport(html))
        return false;
    html.WriteTableStart();
    for (Slot const& slot : m_slots) {
        if (!slot.inUse)
            continue;
        if (slot.colour == 0) {
            html.WriteText(L"<tr>");
        } else {
            CString start;
            start.Format(L"<tr bgcolor=\"%s\">", html.HexColorCode(slot.colour));
            html.WriteText(start);
        }
        html.WriteTableCell(slot.name, L"width=\"200\"");
        html.WriteTableCell(slot.value);
        // Kind 0 writes a blank cell, so that each row has three.
        if (slot.kind != 0)
            html.WriteTableCell(slot.secondValue);
        else
            html.WriteTableCell(L" ", nullptr);
        html.WriteLine(L"</tr>");
    }
    html.WriteTableEnd();
    html.CloseExcelFile();
    return true;
}

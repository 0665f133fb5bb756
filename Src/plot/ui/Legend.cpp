/*
 * Keeps, paints and prints the list of curve names of one pane. Aktualisieren takes pointers to
 * the pane's curves from the scope's list into m_entries; painting, printing, measuring and double
 * clicks read that array, so it has to be refreshed before a listed curve is destroyed. SetNumber
 * comes before Create, which reads the pane number, and Create before Aktualisieren, which does
 * nothing without a window. For painting, ShownText passes the texts of LineText through
 * ShortForm, measured in the legend's own font; printing uses whole names and a separate font.
 */
#include "plot/ui/Legend.h"

#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include <algorithm>
#include <cwchar>

namespace {

// Size in characters of the buffer that EintragText fills, terminating zero included; a caller's
// buffer must be at least this large.
constexpr int TextMax = 200;

}  // namespace

BEGIN_MESSAGE_MAP(CnLegende, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CnLegende::CnLegende() : m_entries(std::make_unique<CnScopeCurve const*[]>(Kapazitaet)) {}

CnLegende::~CnLegende() {
    // The window goes here, while the members its handlers use, such as m_entries and m_font,
    // still exist.
    if (GetSafeHwnd())
        DestroyWindow();
}

// Refuses a second call while the window exists. The pane number must be set before, as it decides
// whether the window starts visible.
BOOL CnLegende::Create(CnScope* scope, CWnd* parent) {
    if (!scope || !parent || GetSafeHwnd())
        return FALSE;
    m_scope = scope;
    m_parent = parent;
    // Only five pixels high and placed by PanePosition(0), whatever the legend's own pane;
    // Platzieren gives the real place and size.
    CRect rect(21, 0, scope->LegendenBreite + 19, 5);
    rect.OffsetRect(0, scope->PanePosition(0) + scope->PaneHoehe - scope->PaneAbstandUnten);
    const DWORD style = WS_CHILD | (m_pane == 0 && !scope->ReduzierteForm ? WS_VISIBLE : 0);
    if (!CreateEx(0, nullptr, L"Legende", style, rect, parent, Id))
        return FALSE;
    m_font.CreateFont(-11, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial Narrow");
    m_lineHeight = 14;
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    for (int i = 1; i <= Kapazitaet; ++i) {
        CString text;
        text.Format(L"Kurve %d", i);
        // Tools count from 1 and are as high as a painted line: tool 3 covers y 28 to 42. A change
        // of m_lineHeight needs the same change here.
        const CRect tool(0, (i - 1) * 14, scope->LegendenBreite + 19, i * 14);
        m_tooltip.AddTool(this, text, &tool, static_cast<UINT_PTR>(i));
    }
    return TRUE;
}

BOOL CnLegende::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control needs the mouse messages relayed to it to know when to show. The test
    // covers messages that arrive before Create has made it.
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CnLegende::Platzieren(CRect const& rect) {
    if (!GetSafeHwnd())
        return;
    MoveWindow(&rect, TRUE);
    Invalidate(TRUE);
}

void CnLegende::Zeigen(bool show) {
    m_shown = show;
    if (GetSafeHwnd())
        ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CnLegende::NeuMalen(bool erase) {
    if (GetSafeHwnd())
        Invalidate(erase ? TRUE : FALSE);
}

wchar_t* CnLegende::EintragText(CVisDataItem const* data, wchar_t* text) {
    if (!text)
        return text;
    text[0] = 0;
    if (!data)
        return text;
    CString entry = data->Name() ? data->Name() : L"";
    if (!data->ExtName().IsEmpty())
        entry += L", " + data->ExtName();
    // Cut to the buffer: a formatted write that overflows would leave it unterminated.
    const int length = std::min(entry.GetLength(), TextMax - 1);
    std::wmemcpy(text, entry.GetString(), static_cast<size_t>(length));
    text[length] = 0;
    return text;
}

void CnLegende::Aktualisieren() {
    if (!GetSafeHwnd() || !m_parent || !m_parent->GetSafeHwnd() || !m_scope)
        return;
    m_count = 0;
    wchar_t text[TextMax];
    for (CnScopeCurve* c = m_scope->DieKurvenListe().Head(); c && m_count < m_capacity; c = CnScopeCurveList::Next(c)) {
        // LineText formats Daten->Name() without a null test and relies on this filter.
        if (static_cast<int>(c->Pane) != m_pane || !c->Daten || !c->Daten->Name() || !*c->Daten->Name())
            continue;
        // The count goes up before the tip is set, so entry 0 belongs to tool 1, as numbered in
        // Create.
        m_entries[m_count++] = c;
        m_tooltip.UpdateTipText(EintragText(c->Daten, text), this, static_cast<UINT_PTR>(m_count));
    }
    if (m_count < m_capacity)
        m_tooltip.UpdateTipText(L"", this, static_cast<UINT_PTR>(m_count + 1));
    Invalidate(TRUE);
}

void CnLegende::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.IntersectClipRect(&client);
    CRect edge = client;
    dc.DrawEdge(&edge, EDGE_ETCHED, BF_RECT);
    CRect inside = client;
    inside.DeflateRect(1, 1);
    dc.FillSolidRect(&inside, m_scope ? m_scope->Hintergrundfarbe : RGB(0, 0, 0));
    CFont* old = dc.SelectObject(&m_font);
    // One pixel in from each side; ShownText subtracts the same 2 pixels when it decides what
    // fits.
    CRect line(client.left + 1, client.top - 1, client.right - 1, client.top - 1 + m_lineHeight);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_count; ++i) {
        dc.SetTextColor(m_entries[i]->Farbe);
        dc.DrawText(ShownText(i), &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        line.OffsetRect(0, m_lineHeight);
    }
    dc.SelectObject(old);
}

CString CnLegende::LineText(int n) const {
    CnScopeCurve const* c = Entry(n);
    if (!c)
        return CString();
    if (!c->Daten)
        return c->Name;
    CString text;
    text.Format(c->Sichtbar ? L"%ls" : L"{- %ls -}", c->Daten->Name());
    return text;
}

namespace {

// The width of a text in the legend's font, measured where the legend draws it.
class TextMeasure {
public:
    TextMeasure(CWnd const& legend, CFont const& font) : m_dc(const_cast<CWnd*>(&legend)) {
        m_old = m_dc.SelectObject(const_cast<CFont*>(&font));
    }
    // The body runs before m_dc is destroyed, so the legend's font has left the DC when the DC is
    // released.
    ~TextMeasure() { m_dc.SelectObject(m_old); }
    // As the painting measures it.
    int operator()(CString const& text) const {
        CRect box(0, 0, 0, 0);
        // DT_CALCRECT draws nothing and sets box to the size of the text. The other flags must
        // stay those of OnPaint, or an "&" would be measured differently from how it is painted.
        const_cast<CClientDC&>(m_dc).DrawText(text, box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        return box.Width();
    }

private:
    CClientDC m_dc;
    CFont* m_old = nullptr;
};

// Counts the equal characters at the start: "Pump A1" and "Pump A2" give 6.
int SharedFront(CString const& a, CString const& b) {
    const int end = std::min(a.GetLength(), b.GetLength());
    int n = 0;
    while (n < end && a[n] == b[n])
        ++n;
    return n;
}

// text cut at its end so that it and "…" fit in width; at least its first `least` characters stay.
CString CutEnd(CString const& text, int width, std::function<int(CString const&)> const& measure, int least = 1) {
    if (measure(text) <= width || text.GetLength() <= least)
        return text;
    // At 10 pixels a character, "abcdef" in 45 pixels becomes "abc…", 40 wide. Once only `least`
    // characters are left, the result is returned even if it is still too wide.
    int keep = text.GetLength() - 1;
    while (keep > least && measure(text.Left(keep) + L"\u2026") > width)
        --keep;
    return text.Left(keep) + L"\u2026";
}

}  // namespace

// Tries the forms from the most to the least readable and returns the first that fits: whole text,
// tail from the differing word, longest tail with the differing character, cut tail. An index past
// the end gives an empty string.
CString CnLegende::ShortForm(std::vector<CString> const& lines, size_t n, int width,
                             std::function<int(CString const&)> const& measure) {
    if (n >= lines.size())
        return CString();
    CString const& text = lines[n];
    if (measure(text) <= width)
        return text;
    // Where it first differs from the line it shares the most with in front.
    int shared = 0;
    // Lines with the same text are passed over: no shortening can tell them apart, and counting
    // them would make the whole name a shared part.
    for (size_t m = 0; m < lines.size(); ++m)
        if (m != n && lines[m] != text)
            shared = std::max(shared, SharedFront(text, lines[m]));
    // Keeps the last character when the text is the beginning of a longer line: "Temp 1" beside
    // "Temp 12" shares 6, reduced to 5. An empty text gives -1 and leaves by the next test.
    shared = std::min(shared, text.GetLength() - 1);
    if (shared <= 0)
        return CutEnd(text, width, measure);
    // The shared words give way, from the start of the word where the lines part.
    int word = shared;
    // For "Pump A1" beside "Pump A2", shared 6 goes back to word 5, so the line reads "…A1".
    while (word > 0 && text[word - 1] != L' ')
        --word;
    if (word > 0) {
        const CString rest = L"\u2026" + text.Mid(word);
        const CString shown = CutEnd(rest, width, measure);
        // The part where the lines differ is still in view.
        if (shown.GetLength() - (shown == rest ? 0 : 1) > 1 + (shared - word))
            return shown;
    }
    // No room for the words: the end from the character where they part, or from as far before
    // it as fits; too narrow for that end, its start, which keeps the parting character.
    for (int from = word; from <= shared; ++from) {
        const CString end = L"\u2026" + text.Mid(from);
        if (measure(end) <= width)
            return end;
    }
    return CutEnd(L"\u2026" + text.Mid(shared), width, measure, 2);
}

CString CnLegende::ShownText(int n) const {
    // Without a window there is no width to fit, so the whole text is returned; a bad index gives
    // an empty one.
    if (n < 0 || n >= m_count || !GetSafeHwnd())
        return LineText(n);
    std::vector<CString> lines;
    for (int i = 0; i < m_count; ++i)
        lines.push_back(LineText(i));
    CRect client;
    GetClientRect(&client);
    const TextMeasure measure(*this, m_font);
    // std::function would otherwise copy the measure together with the DC it holds; the reference
    // is good for the length of this call.
    return ShortForm(lines, static_cast<size_t>(n), client.Width() - 2, std::cref(measure));
}

int CnLegende::WidestLine() const {
    if (!GetSafeHwnd() || m_count == 0)
        return 0;
    const TextMeasure measure(*this, m_font);
    int widest = 0;
    for (int i = 0; i < m_count; ++i)
        widest = std::max(widest, measure(LineText(i)));
    return widest;
}

void CnLegende::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
    // With lines of 14 pixels a click at y 30 gives index 2. Clicks below the last line fail the
    // next test.
    const int index = point.y / m_lineHeight;
    if (index < 0 || index >= m_count || !m_entries[index]->Daten || !m_scope)
        return;
    CnScopeCurve const& c = *m_entries[index];
    if (CnKurvenInfoDialog* dialog = m_scope->CurveInfo()) {
        // The curve is set before Zeigen, which fills the window from it.
        dialog->KurveSetzen(c.Id, c.Daten, c.ZusatzName);
        dialog->Zeigen();
    }
}

namespace {

// The monochrome sample of a curve colour index: pen style and colour.
void MonochromePen(int index, int& style, COLORREF& colour) {
    // Black holds for the listed indices except 19; that one and the default case replace it.
    colour = RGB(0, 0, 0);
    switch (index) {
    case 2:
    case 10: style = PS_DASH; break;
    case 3:
    case 11: style = PS_SOLID; break;
    case 4:
    case 12: style = PS_DOT; break;
    case 5: style = PS_DASHDOT; break;
    case 6: style = PS_DASHDOTDOT; break;
    case 19: style = PS_DASHDOTDOT, colour = RGB(180, 180, 180); break;
    default: style = PS_SOLID, colour = Farbtabellen::ScopePalette[26]; break;
    }
}

}  // namespace

// Works from the entries of the last Aktualisieren, but tests visibility and name again, since
// hidden curves are listed too and are not printed. The DC gets its pen and font back, while text
// colour, background colour and mode stay as set here.
void CnLegende::Drucken(CDC* dc, CRect const& rect, bool colour, int fontHeight) {
    if (!dc || !m_scope)
        return;
    CFont font;
    font.CreateFont(fontHeight < 1 ? 12 : fontHeight, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Microsoft Sans Serif");
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    dc->SetBkMode(OPAQUE);
    auto pen = std::make_unique<CPen>(PS_INSIDEFRAME, 4, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(pen.get());
    CRect text = rect;
    text.DeflateRect(10, 10);
    // A width of 300 gives a line sample of 25 - 4 = 21; below 180 it is 10.
    const int length = rect.Width() / 12 < 15 ? 10 : rect.Width() / 12 - 4;
    text.right -= length + 4;
    const int x0 = rect.right - length;
    for (int i = 0; i < m_count; ++i) {
        CnScopeCurve const& c = *m_entries[i];
        if (!c.Sichtbar || !c.Daten || !c.Daten->Name() || !*c.Daten->Name())
            continue;
        if (c.Daten->HasDisplayMode(1) && m_scope->HintergrundKurvenAlpha <= 50)
            continue;
        CString name = c.Daten->Name();
        const int h = dc->DrawText(name, &text, DT_RIGHT | DT_SINGLELINE);
        text.top += h - 1;
        // Arrays and grids are printed with their name but no line sample.
        if (c.Daten->DtIsArray() || c.Daten->DtIsGrid())
            continue;
        const COLORREF rgb = m_scope->FarbenFuerWeiss
                                 ? static_cast<COLORREF>(Farbtabellen::DruckFarbe(static_cast<int>(c.FarbIndex)))
                                 : c.Farbe;
        // Assigning to pen destroys the previous CPen, and a GDI object must not be deleted while
        // it is selected, so the original pen goes back first.
        dc->SelectObject(oldPen);
        if (colour) {
            pen = std::make_unique<CPen>(PS_INSIDEFRAME, 4, rgb);
        } else {
            int style = PS_SOLID;
            COLORREF penColour = 0;
            MonochromePen(static_cast<int>(c.FarbIndex), style, penColour);
            LOGPEN logical{static_cast<UINT>(style), POINT{2, 0}, penColour};
            pen = std::make_unique<CPen>();
            pen->CreatePenIndirect(&logical);
        }
        dc->SelectObject(pen.get());
        // text.top has already moved on by h - 1, so half a height back is the middle of this
        // line: from top 10 with h 14 it is 23, and y is 16.
        const int y = text.top - h / 2;
        dc->MoveTo(x0, y);
        dc->LineTo(x0 + length, y);
    }
    // Both go back before the local pen and font are destroyed on return.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

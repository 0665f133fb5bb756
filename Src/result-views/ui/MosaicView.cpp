/*
 * Shows tiles placed by column and row, lays them out to fill the window and paints them with
 * GDI+. Tiles move between a live list and a reserve for reuse; the order of the live list decides
 * painting, hit testing and numbering. MosaiksteineVerteilen computes the rectangles on which
 * painting, mouse handling and tooltips depend, so it has to run after the tiles change. One tile
 * may give its place to a scope with windows of its own. Clicks and the end of the zoom animation
 * are reported through m_handler.
 */
#include "result-views/ui/MosaicView.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Bellcove/SeaBase.h"
#include "plot/ui/Scope.h"

#include "platform/ui/Dc.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

using namespace Gdiplus;

IMPLEMENT_DYNCREATE(CMosaicView, CView)

BEGIN_MESSAGE_MAP(CMosaicView, CView)
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_KEYUP()
ON_WM_MOUSEWHEEL()
AFX_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTW, 0, 0xFFFF, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),
              OnGetToolTipText)
AFX_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTA, 0, 0xFFFF, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),
              OnGetToolTipText)
END_MESSAGE_MAP()

namespace {

// Indents are negative, so this upper bound sets the smallest inset: -0.3 becomes -0.6667.
constexpr float kMinIndent = -0.6667f;

// 0 to 32 index the first table directly and 33 to 38 go through kScope, so 35 takes entry 2,
// scope colour 24. Larger numbers get a light blue, as a COLORREF keeps blue in its high byte.
// Negative numbers must not come here; MosaiksteinZeichnen returns before that.
COLORREF TileColor(int color) {
    if (color <= 32)
        return Farbtabellen::FarbenSommerRGB[color];
    static constexpr int kScope[6] = {25, 7, 24, 18, 12, 19};
    if (color <= 38)
        return Farbtabellen::ScopeFarbe(kScope[color - 33]);
    return 0xFFC0C0;
}

}  // namespace

CMosaicView::CMosaicView() : m_scope(std::make_unique<CnScope>()) {
    // Pixel sizes in the order of m_fontClass, which picks the index when drawing.
    static constexpr float kSizes[3] = {10, 14, 20};
    for (size_t i = 0; i < 3; ++i) {
        m_bold[i] = std::make_unique<Font>(&m_family, kSizes[i], FontStyleBold, UnitPixel);
        m_normal[i] = std::make_unique<Font>(&m_family, kSizes[i], FontStyleRegular, UnitPixel);
    }
    m_format.SetAlignment(StringAlignmentCenter);
}

CMosaicView::~CMosaicView() {
    // Live tiles join the reserve first, so one loop frees both lists. A tile is in one of the two
    // lists at a time and is deleted once.
    m_reserve.splice(m_reserve.end(), m_tiles);
    for (Mosaikstein* tile : m_reserve)
        delete tile;
}

BOOL CMosaicView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return 0;
    EnableToolTips(TRUE);
    CRect client;
    GetClientRect(&client);
    m_scope->Create(this, client);
    ShowScope(false);
    m_scope->HintergrundfarbeSetzen(0xFFFFFF);
    m_scope->GitterfarbeSetzen(0xC0C0C0);
    return 1;
}

// ---- Tiles ----

void CMosaicView::Zuruecksetzen(Mosaikstein& tile) {
    // Rechteck and Schluessel keep their old contents: the next layout rewrites the first, and
    // NeuenSteinVorbereiten fills the six keys.
    tile.Spalte = tile.Zeile = -1;
    tile.Nummer = tile.Farbe = tile.Art = tile.Plus = 0;
    tile.Gesperrt = tile.Fokus = false;
    tile.Text[0] = tile.Text2[0] = tile.Tipp[0] = L'\0';
}

void CMosaicView::CopyText(wchar_t* target, const wchar_t* text) {
    // The target needs room for 100 characters. wcsncpy writes no terminator when the text has 99
    // characters or more, hence the next line.
    std::wcsncpy(target, text, 99);
    target[99] = L'\0';
}

CMosaicView::Mosaikstein* CMosaicView::NeuerMosaikstein() {
    Mosaikstein* tile = nullptr;
    if (m_reserve.empty()) {
        tile = new Mosaikstein;
    } else {
        tile = m_reserve.back();
        m_reserve.pop_back();
        Zuruecksetzen(*tile);
    }
    // Appended also when reused, so a recycled tile is painted and numbered like a fresh one,
    // after those already there.
    m_tiles.push_back(tile);
    return tile;
}

CMosaicView::Mosaikstein* CMosaicView::NeuenSteinSetzen(int spalte, int zeile, const wchar_t* text,
                                                        const wchar_t* text2, int kind, int plus, const int* key) {
    Mosaikstein* tile = NeuenSteinVorbereiten(spalte, zeile, kind, plus, key);
    // Colour 0 makes the tile visible, whereas NeuenSteinVorbereiten alone leaves it at -1,
    // unpainted until a colour is set. A null text stays empty.
    tile->Farbe = 0;
    if (text)
        CopyText(tile->Text, text);
    if (text2)
        CopyText(tile->Text2, text2);
    return tile;
}

CMosaicView::Mosaikstein* CMosaicView::NeuenSteinVorbereiten(int spalte, int zeile, int kind, int plus,
                                                             const int* key) {
    Mosaikstein* tile = NeuerMosaikstein();
    tile->Spalte = spalte;
    tile->Zeile = zeile;
    tile->Art = kind;
    tile->Plus = plus;
    // A key, if given, must hold six numbers; without one the entries are -1.
    for (int i = 0; i < 6; ++i)
        tile->Schluessel[i] = key ? key[i] : -1;
    tile->Farbe = -1;
    return tile;
}

void CMosaicView::AlleSteineInDenVorrat() {
    // The tile goes into the reserve and may soon stand for something else, so the scope must let
    // go of it. Pointers to tiles that callers kept lose their meaning here too, though the
    // objects live on.
    m_scopeTile = nullptr;
    m_reserve.splice(m_reserve.end(), m_tiles);
    m_firstColumnFixed = m_firstRowFixed = false;
}

void CMosaicView::SteinMindestgroesseSetzen(float width, float height) {
    m_minWidth = width;
    m_minHeight = height;
}

template <class Predicate>
CMosaicView::Mosaikstein* CMosaicView::Finde(Predicate predicate) const {
    // The first match in list order counts, so of two tiles in one cell the searches below find
    // the earlier one, while a mouse hit prefers the later.
    const auto found =
        std::find_if(m_tiles.begin(), m_tiles.end(), [&](const Mosaikstein* s) { return predicate(*s); });
    return found == m_tiles.end() ? nullptr : *found;
}

CMosaicView::Mosaikstein* CMosaicView::MosaikHitTest(CPoint point) const {
    // The tile the user sees there: of overlapping tiles the later one is painted on top, so the
    // search runs backwards; a tile that is not painted is hit only where no painted one lies.
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    Mosaikstein* hidden = nullptr;
    for (auto it = m_tiles.rbegin(); it != m_tiles.rend(); ++it) {
        Mosaikstein* s = *it;
        // Left and top edges belong to the tile, right and bottom ones do not: of two tiles 50
        // wide, x = 50 hits the second.
        if (x < s->Rechteck[0] || x >= s->Rechteck[0] + s->Rechteck[2] || y < s->Rechteck[1] ||
            y >= s->Rechteck[1] + s->Rechteck[3])
            continue;
        // The scope tile counts as painted whatever its colour, because the scope covers it.
        if (s->Farbe >= 0 || s == m_scopeTile)
            return s;
        if (!hidden)
            hidden = s;
    }
    return hidden;
}

bool CMosaicView::MosaiksteinFokus(Mosaikstein* tile) {
    // Cleared before the test, so at most one tile has the focus, and a hit on nothing or on a
    // locked tile removes it altogether.
    for (Mosaikstein* s : m_tiles)
        s->Fokus = false;
    if (!tile || tile->Gesperrt)
        return false;
    tile->Fokus = true;
    return true;
}

CMosaicView::Mosaikstein* CMosaicView::SteinBei(int spalte, int zeile) const {
    return Finde([=](const Mosaikstein& s) { return s.Spalte == spalte && s.Zeile == zeile; });
}

CMosaicView::Mosaikstein* CMosaicView::SteinInSpaltePlus(int spalte, int plus) const {
    return Finde([=](const Mosaikstein& s) { return s.Spalte == spalte && s.Plus == plus; });
}

CMosaicView::Mosaikstein* CMosaicView::SteinInZeilePlus(int zeile, int plus) const {
    return Finde([=](const Mosaikstein& s) { return s.Zeile == zeile && s.Plus == plus; });
}

CMosaicView::Mosaikstein* CMosaicView::SteinBeiIndex(int number) const {
    // Numbers come from the last layout and start at 1.
    return Finde([=](const Mosaikstein& s) { return s.Nummer == number; });
}

// ---- Scope ----

void CMosaicView::SetScopePrefResName(const wchar_t* name) { CopyText(m_scopeName, name); }

CString CMosaicView::ScopePrefsName() const {
    wchar_t name[128];
    // Fits with room to spare: 99 characters of name, the dash and ten digits make 110.
    std::swprintf(name, 128, L"%ls-%u", m_scopeName, m_scopeSelector);
    return name;
}

void CMosaicView::ScopePrefsSpeichern(bool save) {
    const CString name = ScopePrefsName();
    if (save)
        m_scope->EinstellungenSpeichern(CSeaBase::PreferenceSea(), name);
    else
        m_scope->EinstellungenLaden(CSeaBase::PreferenceSea(), name);
}

void CMosaicView::SelectScopePrefs(unsigned selector) {
    // Order matters: the settings are saved while m_scopeSelector still names the old set. Going
    // from 2 to 5 saves under "-2" and loads from "-5". The curves are signed off even if the
    // selector stays the same.
    ScopePrefsSpeichern(true);
    m_scope->AlleKurvenAbmelden();
    if (selector == m_scopeSelector)
        return;
    m_scopeSelector = selector;
    ScopePrefsSpeichern(false);
}

void CMosaicView::ShowScope(bool show) {
    // The scope is drawn by its own windows over the tile.
    if (show)
        m_scope->WerdeSichtbar();
    else
        m_scope->WerdeUnsichtbar();
    m_scopeShown = show;
    if (!show)
        m_scopeRect.SetRectEmpty();
}

// ---- Layout and painting ----

CRect CMosaicView::IntegerRect(const Mosaikstein& tile) {
    const int left = static_cast<int>(tile.Rechteck[0]);
    const int top = static_cast<int>(tile.Rechteck[1]);
    // The right edge is cut from the sum, not from the width, so neighbours meet without a gap:
    // with columns of 33.3 the first tile spans 0 to 33 and the second 33 to 66.
    return CRect(left, top, static_cast<int>(tile.Rechteck[0] + tile.Rechteck[2]),
                 static_cast<int>(tile.Rechteck[1] + tile.Rechteck[3]));
}

void CMosaicView::MosaiksteineVerteilen(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Starting at 0 gives an empty mosaic one cell and keeps the divisions below from dividing by
    // zero.
    int maxColumn = 0, maxRow = 0;
    for (const Mosaikstein* s : m_tiles) {
        maxColumn = std::max(maxColumn, s->Spalte);
        maxRow = std::max(maxRow, s->Zeile);
    }
    float cw = w / static_cast<float>(maxColumn + 1);
    float rh = h / static_cast<float>(maxRow + 1);
    float fcw = cw, frh = rh;
    // With the first column alone the excess has no other column to go to.
    if (m_firstColumnFixed && fcw > 0.2f * w) {
        // A fixed first column gets at most a fifth of the width. With 400 pixels and two columns,
        // 200 each, it shrinks to 80 and the other grows by 120 to 320. The first row below works
        // alike with the height.
        const float excess = fcw - 0.2f * w;
        fcw = 0.2f * w;
        if (maxColumn > 0)
            cw += excess / static_cast<float>(maxColumn);
    }
    if (m_firstRowFixed && frh > 0.2f * h) {
        const float excess = frh - 0.2f * h;
        frh = 0.2f * h;
        if (maxRow > 0)
            rh += excess / static_cast<float>(maxRow);
    }
    // The smaller of the two shares becomes the inset, with a negative sign. A first cell of 100 x
    // 40 gives a = 2.5 and b = 1.8, so m_indent is -1.8.
    const float a = 0.025f * fcw, b = 0.045f * frh;
    m_indent = b > a ? -a : -b;
    if (m_indent > kMinIndent)
        m_indent = kMinIndent;
    int n = 1;
    for (Mosaikstein* s : m_tiles) {
        // The first column and row have sizes of their own, so the others start after them: column
        // 2 begins at fcw + cw.
        s->Rechteck[0] = s->Spalte == 0 ? 0 : static_cast<float>(s->Spalte - 1) * cw + fcw;
        s->Rechteck[1] = s->Zeile == 0 ? 0 : static_cast<float>(s->Zeile - 1) * rh + frh;
        s->Rechteck[2] = s->Spalte == 0 ? fcw : cw;
        s->Rechteck[3] = s->Zeile == 0 ? frh : rh;
        // Numbering from 1 leaves 0 free, so a tooltip id always denotes a tile.
        s->Nummer = n++;
    }
    // Judged by the first column, which can be narrower than the rest: 80 pixels give class 1, the
    // 14 pixel fonts.
    m_fontClass = fcw > 120 ? 2 : (fcw > 70 ? 1 : 0);
    if (m_scopeTile) {
        // The scope lies inside its tile by the whole pixels of the inset. It is sized before it
        // is shown, so it does not appear at its old place.
        CRect r = IntegerRect(*m_scopeTile);
        const int indent = static_cast<int>(std::abs(m_indent));
        r.DeflateRect(indent, indent);
        m_scopeRect = r;
        m_scope->OnSize(m_scopeRect);
        if (!m_scopeShown)
            ShowScope(true);
    } else if (m_scopeShown) {
        // The scope tile is gone: its settings are saved before the scope is hidden.
        ScopePrefsSpeichern(true);
        ShowScope(false);
    }
    m_layoutDue = false;
}

void CMosaicView::MosaiksteinZeichnen(const Mosaikstein& tile, Graphics& g) {
    if (tile.Farbe < 0 || &tile == m_scopeTile)
        return;
    const float e = std::abs(m_indent);
    RectF area(tile.Rechteck[0] + e, tile.Rechteck[1] + e, tile.Rechteck[2] - 2 * e, tile.Rechteck[3] - 2 * e);
    const COLORREF color = TileColor(tile.Farbe);
    // While zooming the other tiles fade with m_opacity and the zoomed one stays opaque.
    const int alpha = &tile == m_zoomTile ? 255 : m_opacity;
    SolidBrush fill(Color(static_cast<BYTE>(alpha), GetRValue(color), GetGValue(color), GetBValue(color)));
    g.FillRectangle(&fill, area);
    // While zooming only the zoomed tile keeps its texts.
    if (m_zoomTile && &tile != m_zoomTile)
        return;
    // The weights add up to 1000, so brightness runs from 0 to 255. The light blue fallback colour
    // gives 199 and gets black text; below 100 the text is white.
    const int brightness = (GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114) / 1000;
    const Brush* textBrush = brightness < 100 ? &m_white : &m_black;
    RectF text(area.X, area.Y + 0.05f * area.Height, area.Width, 0.9f * area.Height);
    const size_t k = static_cast<size_t>(m_fontClass);
    if (tile.Text[0]) {
        // Two texts share the area, upper and lower half. A single text, whichever it is, has the
        // whole area.
        if (tile.Text2[0])
            text.Height /= 2;
        g.DrawString(tile.Text, -1, m_bold[k].get(), text, &m_format, textBrush);
        text.Y += text.Height;
    }
    if (tile.Text2[0])
        g.DrawString(tile.Text2, -1, m_normal[k].get(), text, &m_format, textBrush);
    if (tile.Fokus) {
        Pen frame(Color(255, 0, 0, 100), 2);
        // Drawn on the full rectangle, not the inset one, so it runs around the filled area.
        g.DrawRectangle(&frame, RectF(tile.Rechteck[0], tile.Rechteck[1], tile.Rechteck[2], tile.Rechteck[3]));
    }
}

void CMosaicView::PaintMosaic(Graphics& g) {
    for (const Mosaikstein* tile : m_tiles)
        if (tile != m_scopeTile)
            MosaiksteinZeichnen(*tile, g);
}

void CMosaicView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // A pending layout must be done before painting, which reads the rectangles.
    if (m_layoutDue)
        MosaiksteineVerteilen(client.Width(), client.Height());
    CMemDC buffer(*pDC, client);
    CDC& dc = buffer.GetDC();
    dc.FillSolidRect(client, m_background);
    Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    PaintMosaic(g);
    if (m_zoomTile) {
        // The scope's own windows would cover the animation. The next layout shows it again if its
        // tile is still set.
        if (m_scopeShown)
            ShowScope(false);
        // Opacity falls from 230 to 5 in steps of 25. Zooming out, the frame's distance from the
        // tile grows from 10 to 122.5; otherwise it shrinks from 115 to 2.5.
        const float e = m_zoomOut ? static_cast<float>(250 - m_opacity) / 2 : static_cast<float>(m_opacity) / 2;
        Pen frame(Color(static_cast<BYTE>(m_opacity & 0xFF), 50, 50, 150), 2);
        const float* r = m_zoomTile->Rechteck;
        g.DrawRectangle(&frame, RectF(r[0] - e, r[1] - e, r[2] + 2 * e, r[3] + 2 * e));
    }
}

void CMosaicView::SteinNeuZeichnen(Mosaikstein* tile) {
    if (!tile || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // One pixel larger on every side, because the focus frame is two pixels wide and centred on
    // the edge.
    g.FillRectangle(&m_white,
                    RectF(tile->Rechteck[0] - 1, tile->Rechteck[1] - 1, tile->Rechteck[2] + 2, tile->Rechteck[3] + 2));
    MosaiksteinZeichnen(*tile, g);
}

// ---- Zoom ----

void CMosaicView::ZoomAufStein(Mosaikstein* tile) {
    if (!tile)
        return;
    m_zoomTile = tile;
    m_opacity = 230;
    // The frame contracts only for the tile in column 0 and row 0; for other tiles it expands.
    m_zoomOut = tile->Spalte != 0 || tile->Zeile != 0;
    Invalidate(TRUE);
    SetTimer(kZoomTimer, kZoomInterval, nullptr);
}

void CMosaicView::OnTimer(UINT_PTR nIDEvent) {
    m_opacity -= 25;
    if (m_opacity > 0 && m_zoomTile) {
        Invalidate(TRUE);
        CView::OnTimer(nIDEvent);
        return;
    }
    // The zoom state is reset before the handler is called, so the handler may start the next zoom
    // at once. The tile it receives can be null if none was being zoomed.
    Mosaikstein* tile = m_zoomTile;
    m_zoomTile = nullptr;
    m_opacity = 255;
    KillTimer(kZoomTimer);
    if (m_handler)
        m_handler(tile, ZoomEnd, 0);
}

// ---- Mouse, keys, size ----

void CMosaicView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    Mosaikstein* tile = MosaikHitTest(point);
    // Windows sends a button-up before and after the double click, so a handler normally sees
    // ClickFocus first as well and must cope with both.
    const bool given = MosaiksteinFokus(tile);
    Invalidate(TRUE);
    if (given && m_handler)
        m_handler(tile, DoubleClickFocus, nFlags);
}

void CMosaicView::OnLButtonUp(UINT nFlags, CPoint point) {
    // Takes the keyboard focus, so that key messages for the scope reach OnKeyUp.
    SetFocus();
    Mosaikstein* tile = MosaikHitTest(point);
    const bool given = MosaiksteinFokus(tile);
    Invalidate(TRUE);
    if (given) {
        if (m_handler)
            m_handler(tile, ClickFocus, nFlags);
        // A tile that took the focus uses up the click; the scope gets those that hit no tile or a
        // locked one.
        return;
    }
    if (m_scopeShown)
        if (CWnd* panes = m_scope->PanesWindow(); panes && panes->GetSafeHwnd()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            const LPARAM position = MAKELPARAM(screen.x, screen.y);
            // The panes expect screen points; only their direct children with a window object.
            for (CWnd* child = panes->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
                if (CWnd::FromHandlePermanent(child->GetSafeHwnd()))
                    child->SendMessage(WM_LBUTTONUP, nFlags, position);
        }
    CView::OnLButtonUp(nFlags, point);
}

BOOL CMosaicView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_scopeShown) {
        // Only the direction is passed on, not the distance: 0 for a turn away from the user, 1
        // towards.
        m_scope->MausradSteuerung(nFlags, zDelta <= 0 ? 1 : 0);
        return 1;
    }
    return CView::OnMouseWheel(nFlags, zDelta, pt);
}

void CMosaicView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_scopeShown && m_scope->Tastatursteuerung(nChar))
        return;
    CView::OnKeyUp(nChar, nRepCnt, nFlags);
}

// OnDraw fills the whole client area from a memory buffer, so erasing first would merely cause
// flicker.
BOOL CMosaicView::OnEraseBkgnd(CDC*) { return 0; }

void CMosaicView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Laid out at once instead of at the next paint, so hit tests match the new size immediately.
    MosaiksteineVerteilen(cx, cy);
}

// ---- Tooltips ----

INT_PTR CMosaicView::OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const {
    Mosaikstein* tile = MosaikHitTest(point);
    if (!tile || !tile->Tipp[0] || !pTI)
        return -1;
    pTI->rect = IntegerRect(*tile);
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(tile->Nummer);
    // The text is fetched later through OnGetToolTipText, which gets the tile back from lParam or,
    // failing that, from the number returned here as the tool's id.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    pTI->lParam = reinterpret_cast<LPARAM>(tile);
    return tile->Nummer;
}

BOOL CMosaicView::OnGetToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* query = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    // The narrow and wide structures hold text buffers of different size before lParam, so the
    // code must decide which layout to read.
    const LPARAM value =
        pNMHDR->code == TTN_NEEDTEXTA ? reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lParam : query->lParam;
    const Mosaikstein* tile =
        value ? reinterpret_cast<const Mosaikstein*>(value) : SteinBeiIndex(static_cast<int>(pNMHDR->idFrom));
    const wchar_t* tip = tile ? tile->Tipp : L"";
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* ansi = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        const CStringA narrow(tip);
        // Copied into the 80 character buffer of the notification, as the converted string ends
        // with this block. Longer tips are cut to 79 characters.
        std::strncpy(ansi->szText, narrow.GetString(), 79);
        ansi->szText[79] = '\0';
        ansi->lpszText = ansi->szText;
    } else {
        std::wcsncpy(query->szText, tip, 79);
        query->szText[79] = L'\0';
        query->lpszText = query->szText;
    }
    if (pResult)
        *pResult = 0;
    return 1;
}

#include "result-views/MosaicView.h"

#include "dialog-toolkit/Farbtabellen.h"

#include "Bellcove/SeaBase.h"
#include "plot/Scope.h"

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

constexpr float kMindestEinzug = -0.6667f;

COLORREF SteinFarbe(int farbe) {
    if (farbe <= 32)
        return Farbtabellen::FarbenSommerRGB[farbe];
    static constexpr int kScope[6] = {25, 7, 24, 18, 12, 19};
    if (farbe <= 38)
        return Farbtabellen::ScopeFarbe(kScope[farbe - 33]);
    return 0xFFC0C0;
}

}  // namespace

CMosaicView::CMosaicView() : m_scope(std::make_unique<CnScope>()) {
    static constexpr float kGroessen[3] = {10, 14, 20};
    for (size_t i = 0; i < 3; ++i) {
        m_fett[i] = std::make_unique<Font>(&m_familie, kGroessen[i], FontStyleBold, UnitPixel);
        m_normal[i] = std::make_unique<Font>(&m_familie, kGroessen[i], FontStyleRegular, UnitPixel);
    }
    m_format.SetAlignment(StringAlignmentCenter);
}

CMosaicView::~CMosaicView() {
    m_reserve.splice(m_reserve.end(), m_steine);
    for (Mosaikstein* stein : m_reserve)
        delete stein;
}

BOOL CMosaicView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return 0;
    EnableToolTips(TRUE);
    CRect client;
    GetClientRect(&client);
    m_scope->Create(this, client);
    ScopeZeigen(false);
    m_scope->HintergrundfarbeSetzen(0xFFFFFF);
    m_scope->GitterfarbeSetzen(0xC0C0C0);
    return 1;
}

// ---- Tiles ----

void CMosaicView::Zuruecksetzen(Mosaikstein& stein) {
    stein.Spalte = stein.Zeile = -1;
    stein.Nummer = stein.Farbe = stein.Art = stein.Plus = 0;
    stein.Gesperrt = stein.Fokus = false;
    stein.Text[0] = stein.Text2[0] = stein.Tipp[0] = L'\0';
}

void CMosaicView::TextKopieren(wchar_t* ziel, const wchar_t* text) {
    std::wcsncpy(ziel, text, 99);
    ziel[99] = L'\0';
}

CMosaicView::Mosaikstein* CMosaicView::NeuerMosaikstein() {
    Mosaikstein* stein = nullptr;
    if (m_reserve.empty()) {
        stein = new Mosaikstein;
    } else {
        stein = m_reserve.back();
        m_reserve.pop_back();
        Zuruecksetzen(*stein);
    }
    m_steine.push_back(stein);
    return stein;
}

CMosaicView::Mosaikstein* CMosaicView::NeuenSteinSetzen(int spalte, int zeile, const wchar_t* text,
                                                        const wchar_t* text2, int art, int plus,
                                                        const int* schluessel) {
    Mosaikstein* stein = NeuenSteinVorbereiten(spalte, zeile, art, plus, schluessel);
    stein->Farbe = 0;
    if (text)
        TextKopieren(stein->Text, text);
    if (text2)
        TextKopieren(stein->Text2, text2);
    return stein;
}

CMosaicView::Mosaikstein* CMosaicView::NeuenSteinVorbereiten(int spalte, int zeile, int art, int plus,
                                                             const int* schluessel) {
    Mosaikstein* stein = NeuerMosaikstein();
    stein->Spalte = spalte;
    stein->Zeile = zeile;
    stein->Art = art;
    stein->Plus = plus;
    for (int i = 0; i < 6; ++i)
        stein->Schluessel[i] = schluessel ? schluessel[i] : -1;
    stein->Farbe = -1;
    return stein;
}

void CMosaicView::AlleSteineInDenVorrat() {
    m_scopeStein = nullptr;
    m_reserve.splice(m_reserve.end(), m_steine);
    m_ersteSpalteFix = m_ersteZeileFix = false;
}

void CMosaicView::SteinMindestgroesseSetzen(float breite, float hoehe) {
    m_minBreite = breite;
    m_minHoehe = hoehe;
}

template <class Predicate>
CMosaicView::Mosaikstein* CMosaicView::Finde(Predicate predicate) const {
    const auto found =
        std::find_if(m_steine.begin(), m_steine.end(), [&](const Mosaikstein* s) { return predicate(*s); });
    return found == m_steine.end() ? nullptr : *found;
}

CMosaicView::Mosaikstein* CMosaicView::MosaikHitTest(CPoint point) const {
    // The tile the user sees there: of overlapping tiles the later one is painted on top, so the
    // search runs backwards; a tile that is not painted is hit only where no painted one lies.
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    Mosaikstein* verborgen = nullptr;
    for (auto it = m_steine.rbegin(); it != m_steine.rend(); ++it) {
        Mosaikstein* s = *it;
        if (x < s->Rechteck[0] || x >= s->Rechteck[0] + s->Rechteck[2] || y < s->Rechteck[1] ||
            y >= s->Rechteck[1] + s->Rechteck[3])
            continue;
        if (s->Farbe >= 0 || s == m_scopeStein)
            return s;
        if (!verborgen)
            verborgen = s;
    }
    return verborgen;
}

bool CMosaicView::MosaiksteinFokus(Mosaikstein* stein) {
    for (Mosaikstein* s : m_steine)
        s->Fokus = false;
    if (!stein || stein->Gesperrt)
        return false;
    stein->Fokus = true;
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

CMosaicView::Mosaikstein* CMosaicView::SteinBeiIndex(int nummer) const {
    return Finde([=](const Mosaikstein& s) { return s.Nummer == nummer; });
}

// ---- Scope ----

void CMosaicView::SetScopePrefResName(const wchar_t* name) { TextKopieren(m_scopeName, name); }

CString CMosaicView::ScopePrefsName() const {
    wchar_t name[128];
    std::swprintf(name, 128, L"%ls-%u", m_scopeName, m_scopeSelektor);
    return name;
}

void CMosaicView::ScopePrefsSpeichern(bool speichern) {
    const CString name = ScopePrefsName();
    if (speichern)
        m_scope->EinstellungenSpeichern(CSeaBase::PreferenceSea(), name);
    else
        m_scope->EinstellungenLaden(CSeaBase::PreferenceSea(), name);
}

void CMosaicView::SelectScopePrefs(unsigned selector) {
    ScopePrefsSpeichern(true);
    m_scope->AlleKurvenAbmelden();
    if (selector == m_scopeSelektor)
        return;
    m_scopeSelektor = selector;
    ScopePrefsSpeichern(false);
}

void CMosaicView::ScopeZeigen(bool zeigen) {
    // The scope is drawn by its own windows over the tile.
    if (zeigen)
        m_scope->WerdeSichtbar();
    else
        m_scope->WerdeUnsichtbar();
    m_scopeShown = zeigen;
    if (!zeigen)
        m_scopeRect.SetRectEmpty();
}

// ---- Layout and painting ----

CRect CMosaicView::GanzzahlRechteck(const Mosaikstein& stein) {
    const int left = static_cast<int>(stein.Rechteck[0]);
    const int top = static_cast<int>(stein.Rechteck[1]);
    return CRect(left, top, static_cast<int>(stein.Rechteck[0] + stein.Rechteck[2]),
                 static_cast<int>(stein.Rechteck[1] + stein.Rechteck[3]));
}

void CMosaicView::MosaiksteineVerteilen(int breite, int hoehe) {
    const float w = static_cast<float>(breite), h = static_cast<float>(hoehe);
    int maxSpalte = 0, maxZeile = 0;
    for (const Mosaikstein* s : m_steine) {
        maxSpalte = std::max(maxSpalte, s->Spalte);
        maxZeile = std::max(maxZeile, s->Zeile);
    }
    float cw = w / static_cast<float>(maxSpalte + 1);
    float rh = h / static_cast<float>(maxZeile + 1);
    float fcw = cw, frh = rh;
    // With the first column alone the excess has no other column to go to.
    if (m_ersteSpalteFix && fcw > 0.2f * w) {
        const float excess = fcw - 0.2f * w;
        fcw = 0.2f * w;
        if (maxSpalte > 0)
            cw += excess / static_cast<float>(maxSpalte);
    }
    if (m_ersteZeileFix && frh > 0.2f * h) {
        const float excess = frh - 0.2f * h;
        frh = 0.2f * h;
        if (maxZeile > 0)
            rh += excess / static_cast<float>(maxZeile);
    }
    const float a = 0.025f * fcw, b = 0.045f * frh;
    m_indent = b > a ? -a : -b;
    if (m_indent > kMindestEinzug)
        m_indent = kMindestEinzug;
    int n = 1;
    for (Mosaikstein* s : m_steine) {
        s->Rechteck[0] = s->Spalte == 0 ? 0 : static_cast<float>(s->Spalte - 1) * cw + fcw;
        s->Rechteck[1] = s->Zeile == 0 ? 0 : static_cast<float>(s->Zeile - 1) * rh + frh;
        s->Rechteck[2] = s->Spalte == 0 ? fcw : cw;
        s->Rechteck[3] = s->Zeile == 0 ? frh : rh;
        s->Nummer = n++;
    }
    m_fontClass = fcw > 120 ? 2 : (fcw > 70 ? 1 : 0);
    if (m_scopeStein) {
        CRect r = GanzzahlRechteck(*m_scopeStein);
        const int einzug = static_cast<int>(std::abs(m_indent));
        r.DeflateRect(einzug, einzug);
        m_scopeRect = r;
        m_scope->OnSize(m_scopeRect);
        if (!m_scopeShown)
            ScopeZeigen(true);
    } else if (m_scopeShown) {
        ScopePrefsSpeichern(true);
        ScopeZeigen(false);
    }
    m_layoutFaellig = false;
}

void CMosaicView::MosaiksteinZeichnen(const Mosaikstein& stein, Graphics& g) {
    if (stein.Farbe < 0 || &stein == m_scopeStein)
        return;
    const float e = std::abs(m_indent);
    RectF flaeche(stein.Rechteck[0] + e, stein.Rechteck[1] + e, stein.Rechteck[2] - 2 * e, stein.Rechteck[3] - 2 * e);
    const COLORREF farbe = SteinFarbe(stein.Farbe);
    const int alpha = &stein == m_zoomStein ? 255 : m_opacity;
    SolidBrush fuellung(Color(static_cast<BYTE>(alpha), GetRValue(farbe), GetGValue(farbe), GetBValue(farbe)));
    g.FillRectangle(&fuellung, flaeche);
    if (m_zoomStein)
        return;
    const int helligkeit = (GetRValue(farbe) * 299 + GetGValue(farbe) * 587 + GetBValue(farbe) * 114) / 1000;
    const Brush* textBrush = helligkeit < 100 ? &m_weiss : &m_schwarz;
    RectF text(flaeche.X, flaeche.Y + 0.05f * flaeche.Height, flaeche.Width, 0.9f * flaeche.Height);
    const size_t k = static_cast<size_t>(m_fontClass);
    if (stein.Text[0]) {
        if (stein.Text2[0])
            text.Height /= 2;
        g.DrawString(stein.Text, -1, m_fett[k].get(), text, &m_format, textBrush);
        text.Y += text.Height;
    }
    if (stein.Text2[0])
        g.DrawString(stein.Text2, -1, m_normal[k].get(), text, &m_format, textBrush);
    if (stein.Fokus) {
        Pen rahmen(Color(255, 0, 0, 100), 2);
        g.DrawRectangle(&rahmen, RectF(stein.Rechteck[0], stein.Rechteck[1], stein.Rechteck[2], stein.Rechteck[3]));
    }
}

void CMosaicView::MosaikMalen(Graphics& g) {
    for (const Mosaikstein* stein : m_steine)
        if (stein != m_scopeStein)
            MosaiksteinZeichnen(*stein, g);
}

void CMosaicView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    if (m_layoutFaellig)
        MosaiksteineVerteilen(client.Width(), client.Height());
    CMemDC puffer(*pDC, client);
    CDC& dc = puffer.GetDC();
    dc.FillSolidRect(client, m_hintergrund);
    Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    MosaikMalen(g);
    if (m_zoomStein) {
        if (m_scopeShown)
            ScopeZeigen(false);
        const float e = m_zoomNachAussen ? static_cast<float>(250 - m_opacity) / 2 : static_cast<float>(m_opacity) / 2;
        Pen rahmen(Color(static_cast<BYTE>(m_opacity & 0xFF), 50, 50, 150), 2);
        const float* r = m_zoomStein->Rechteck;
        g.DrawRectangle(&rahmen, RectF(r[0] - e, r[1] - e, r[2] + 2 * e, r[3] + 2 * e));
    }
}

void CMosaicView::SteinNeuZeichnen(Mosaikstein* stein) {
    if (!stein || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.FillRectangle(&m_weiss, RectF(stein->Rechteck[0] - 1, stein->Rechteck[1] - 1, stein->Rechteck[2] + 2,
                                    stein->Rechteck[3] + 2));
    MosaiksteinZeichnen(*stein, g);
}

// ---- Zoom ----

void CMosaicView::ZoomAufStein(Mosaikstein* stein) {
    if (!stein)
        return;
    m_zoomStein = stein;
    m_opacity = 230;
    m_zoomNachAussen = stein->Spalte != 0 || stein->Zeile != 0;
    Invalidate(TRUE);
    SetTimer(kZoomTimer, kZoomIntervall, nullptr);
}

void CMosaicView::OnTimer(UINT_PTR nIDEvent) {
    m_opacity -= 25;
    if (m_opacity > 0 && m_zoomStein) {
        Invalidate(TRUE);
        CView::OnTimer(nIDEvent);
        return;
    }
    Mosaikstein* stein = m_zoomStein;
    m_zoomStein = nullptr;
    m_opacity = 255;
    KillTimer(kZoomTimer);
    if (m_handler)
        m_handler(stein, ZoomEnd, 0);
}

// ---- Mouse, keys, size ----

void CMosaicView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    Mosaikstein* stein = MosaikHitTest(point);
    const bool gegeben = MosaiksteinFokus(stein);
    Invalidate(TRUE);
    if (gegeben && m_handler)
        m_handler(stein, DoubleClickFocus, nFlags);
}

void CMosaicView::OnLButtonUp(UINT nFlags, CPoint point) {
    SetFocus();
    Mosaikstein* stein = MosaikHitTest(point);
    const bool gegeben = MosaiksteinFokus(stein);
    Invalidate(TRUE);
    if (gegeben) {
        if (m_handler)
            m_handler(stein, ClickFocus, nFlags);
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

BOOL CMosaicView::OnEraseBkgnd(CDC*) { return 0; }

void CMosaicView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    MosaiksteineVerteilen(cx, cy);
}

// ---- Tooltips ----

INT_PTR CMosaicView::OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const {
    Mosaikstein* stein = MosaikHitTest(point);
    if (!stein || !stein->Tipp[0] || !pTI)
        return -1;
    pTI->rect = GanzzahlRechteck(*stein);
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(stein->Nummer);
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    pTI->lParam = reinterpret_cast<LPARAM>(stein);
    return stein->Nummer;
}

BOOL CMosaicView::OnGetToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* anfrage = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    const LPARAM wert =
        pNMHDR->code == TTN_NEEDTEXTA ? reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lParam : anfrage->lParam;
    const Mosaikstein* stein =
        wert ? reinterpret_cast<const Mosaikstein*>(wert) : SteinBeiIndex(static_cast<int>(pNMHDR->idFrom));
    const wchar_t* tipp = stein ? stein->Tipp : L"";
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* ansi = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        const CStringA schmal(tipp);
        std::strncpy(ansi->szText, schmal.GetString(), 79);
        ansi->szText[79] = '\0';
        ansi->lpszText = ansi->szText;
    } else {
        std::wcsncpy(anfrage->szText, tipp, 79);
        anfrage->szText[79] = L'\0';
        anfrage->lpszText = anfrage->szText;
    }
    if (pResult)
        *pResult = 0;
    return 1;
}

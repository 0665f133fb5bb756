/*
 * Draws the report on screen and on paper through the same OnDraw; OnPrepareDC runs first and sets
 * m_druck, which tells the two apart. OnDraw scales the device to tenths of a millimetre, lets
 * LayoutBerechnen bring fonts and columns up to date, then passes one rectangle down through
 * header, result bar, column titles and rows, each moving its Y on. Setters only store values, so
 * a changed font or text shows at the next paint. On paper m_naechsteZeile carries the position in
 * the table from one page to the next.
 */
#include "result-views/BerichtsView.h"

#include "result-views/DruckVorbereitung.h"
#include "result-views/RavelinLibrary.h"

#include "dialog-toolkit/Farbtabellen.h"

#include "platform/ui/ViewPrinting.h"

#include <cwchar>

using namespace Gdiplus;

// Lets the framework create the view from its run-time class, although the constructor is
// protected.
IMPLEMENT_DYNCREATE(CBerichtsView, CScrollView)

BEGIN_MESSAGE_MAP(CBerichtsView, CScrollView)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(CBerichtsView::ID_JETZT_DRUCKEN, OnJetztDrucken)
ON_COMMAND(CBerichtsView::ID_EINSTELLUNGEN, OnEinstellungen)
END_MESSAGE_MAP()

namespace {

// Column titles shared by all reports, reloaded after a change of the interface language.
struct Titel {
    UINT id;
    CString text;
};
std::array<Titel, 7> g_titel{{{1033, {}}, {1037, {}}, {10001, {}}, {10002, {}}, {10004, {}}, {10003, {}}, {1034, {}}}};
// Indexes into g_titel, so both must keep the same order. The ids are not ascending: 10004 stands
// before 10003 because the mean column comes before the position column.
enum {
    TitelCode,
    TitelBeschreibung,
    TitelWert,
    TitelGrenze,
    TitelMittel,
    TitelPosition,
    TitelSpezifikation
};

// The graphics layer draws in pixels and sizes fonts in whole pixels: the report draws in tenths
// of a millimetre, so that its millimetre layout keeps fonts to within about one per cent.
constexpr float kProMm = 10.0f;

// Layout values stay in millimetres up to the drawing call; 24.5 mm becomes 245 units here.
RectF InEinheiten(const RectF& mm) {
    return RectF(mm.X * kProMm, mm.Y * kProMm, mm.Width * kProMm, mm.Height * kProMm);
}

// Width and height of a text in millimetres.
RectF Vermessen(Graphics& g, const wchar_t* text, const Font* font) {
    RectF box;
    g.MeasureString(text, -1, font, PointF(0, 0), &box);
    return RectF(0, 0, box.Width / kProMm, box.Height / kProMm);
}

}  // namespace

// Only the family is made here. The fonts follow in the first LayoutBerechnen, where the size 0
// differs from the requested 12.
CBerichtsView::CBerichtsView() : m_familie(std::make_unique<FontFamily>(L"Microsoft Sans Serif")) {}

CBerichtsView::~CBerichtsView() {
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
}

// Needs a bound table; OnDraw asks only after TabelleIstLeer has returned false. An empty list
// would give true.
bool CBerichtsView::TabelleNurModeZeilen() const {
    for (const Tabellenzeile_t* zeile : *m_tabelle)
        if (!zeile->ModeZeile)
            return false;
    return true;
}

void CBerichtsView::KopfzeileSetzen(const CString& pruefstand, const CString& typ, const CString& grundtyp,
                                    const CString& seriennummer, const CString& zeit) {
    m_pruefstand = pruefstand;
    m_typ = typ;
    m_grundtyp = grundtyp;
    m_seriennummer = seriennummer;
    m_zeit = zeit;
}

// Stores only; NeuDarstellen has to follow for a visible window to show the new result.
void CBerichtsView::ErgebnisZeileSetzen(const CString& text, int ergebnis) {
    m_ergebnisText = text;
    m_ergebnis = ergebnis;
}

// Without a window there is nothing to invalidate, and the first paint reads the stored values
// anyway.
void CBerichtsView::NeuDarstellen() {
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// OnPreparePrinting reads the flag while OnFilePrint runs. It is cleared afterwards so that
// printing from the menu is not direct as well.
void CBerichtsView::Ausdrucken() {
    m_direktDruck = true;
    OnFilePrint();
    m_direktDruck = false;
}

// The limit picks the decimals for the whole row, so value, limit and mean can be compared: a
// value of 12.34 prints as 12.3 under a limit of 25, and 0.25 as 0.250 under a limit of 0.5.
// Limits between 1 and 11 give two decimals.
const wchar_t* CBerichtsView::WertFormat(float grenze) {
    if (grenze >= 11)
        return L"%6.1f";
    if (grenze <= 1)
        return L"%5.3f";
    return L"%5.2f";
}

// Above 512 decimals are dropped, so 750.4 prints as 750; 512 itself still goes through WertFormat
// and prints as 512.0.
const wchar_t* CBerichtsView::PositionFormat(float position) {
    return position > 512 ? L"%6.0f" : WertFormat(position);
}

// Maps results 0 to 6 to palette entries, for example 4 to entry 2. Anything else, such as the
// initial -1, gives white with alpha 15, which is hardly visible.
Color CBerichtsView::ErgebnisFarbe(int ergebnis, bool blass) const {
    static constexpr int kIndex[7] = {1, 3, 4, 5, 2, 15, 7};
    if (ergebnis < 0 || ergebnis > 6)
        return Color(0x0FFFFFFF);
    return Color(static_cast<ARGB>(Farbtabellen::ArgbFarbe(kIndex[ergebnis], blass ? 100 : 255)));
}

void CBerichtsView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    m_zeichenBreite = client.Width();
    m_zeichenHoehe = client.Height();
    // The menu is built anew on each initial update, so an existing one has to be released first.
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
    m_contextMenu.CreatePopupMenu();
    m_contextMenu.AppendMenu(MF_STRING, ID_JETZT_DRUCKEN, RavelinLoadString(ID_JETZT_DRUCKEN));
    m_contextMenu.AppendMenu(MF_STRING, ID_EINSTELLUNGEN, RavelinLoadString(ID_EINSTELLUNGEN));
    // Provisional sizes; OnDraw replaces them once it knows the height of the rows.
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CBerichtsView::OnPrepareDC(CDC* pDC, void* pInfo) {
    auto* info = static_cast<CPrintInfo*>(pInfo);
    if (info && !info->m_bPreview) {
        // The device in 0.1 mm.
        m_zeichenBreite = pDC->GetDeviceCaps(HORZSIZE) * 10;
        m_zeichenHoehe = pDC->GetDeviceCaps(VERTSIZE) * 10;
        m_seitenHoehe = m_zeichenHoehe;
        m_seitenBreite = static_cast<float>(m_zeichenBreite) * 0.1f;
        // Black and white applies to paper only; the screen branch below switches it off again.
        m_schwarzweiss = m_schwarzweissGewuenscht;
        m_druck = info;
        // The first page starts at row 0 and is printed even without a table. Later pages ask
        // whether rows remain: if page 1 drew 40 of 50 rows, page 2 finds 40 < 50 and goes on, and
        // page 3 finds 50 and sets the flag to false.
        if (info->m_nCurPage == info->GetMinPage())
            m_naechsteZeile = 0;
        else
            info->m_bContinuePrinting = m_tabelle && m_naechsteZeile < m_tabelle->size();
        CView::OnPrepareDC(pDC, pInfo);  // no scroll offset on paper
        return;
    }
    {
        // Preview comes here too, so it is drawn like the screen.
        m_schwarzweiss = false;
        m_druck = nullptr;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
}

// The page count follows the rows: OnPrepareDC ends the job after the last row.
BOOL CBerichtsView::OnPreparePrinting(CPrintInfo* pInfo) { return DruckVorbereiten(*this, pInfo, m_direktDruck); }

// 12 points give 12 * 25.4 / 72 * 10 = 42.3 units, with headings at 67.7 and notes at 29.6. The
// family must already be the wanted one.
void CBerichtsView::SchriftenErzeugen() {
    // Points as drawing units.
    const float size = static_cast<float>(m_schriftgroesse) * 25.4f / 72.0f * kProMm;
    m_kopfFont = std::make_unique<Font>(m_familie.get(), 1.6f * size, FontStyleBold, UnitPixel);
    m_textFont = std::make_unique<Font>(m_familie.get(), size, FontStyleRegular, UnitPixel);
    m_notizFont = std::make_unique<Font>(m_familie.get(), 0.7f * size, FontStyleItalic, UnitPixel);
    m_zahlFont = std::make_unique<Font>(m_familie.get(), size, FontStyleRegular, UnitPixel);
}

// Sets the column edges m_c in millimetres from the page width, then widens columns whose sample
// text does not fit. Fonts come first, since the measurements use them.
void CBerichtsView::LayoutBerechnen(Graphics& g) {
    const float w = m_seitenBreite;
    m_c = {0, 0.07f * w, 0.4f * w, 0.47f * w, 0.54f * w, 0.6f * w, 0.66f * w, 0.68f * w, w};
    if (m_gewuenschteSchrift != m_schrift) {
        m_schrift = m_gewuenschteSchrift;
        m_familie = std::make_unique<FontFamily>(m_schrift);
        // Size 0 forces the next check to rebuild the fonts even if only the family changed.
        m_schriftgroesse = 0;
    }
    if (m_schriftgroesse != m_requestedFontSize) {
        m_schriftgroesse = m_requestedFontSize;
        SchriftenErzeugen();
    }
    m_kopfHoehe = Vermessen(g, L"(XXX)", m_kopfFont.get()).Height;
    RectF box = Vermessen(g, L"(2345)", m_textFont.get());
    m_zeilenHoehe = box.Height;
    if (box.Width > m_c[1] - m_c[0])
        m_c[1] = m_c[0] + box.Width;
    box = Vermessen(g, L"(2345.6)", m_zahlFont.get());
    // d is what the value column lacks. Value, limit and position each grow by d while the mean
    // keeps its width, and the specification column gives up 2d. For a 200 mm page and d = 2 the
    // edges 80, 94, 108, 120, 132, 136 become 78, 94, 110, 122, 136, 140.
    const float d = box.Width - (m_c[3] - m_c[2]);
    if (d > 0) {
        m_c[2] -= d;
        m_c[4] += d;
        m_c[5] += d;
        m_c[6] += 2 * d;
        m_c[7] += 2 * d;
    }
}

// Takes only Y and height from r; the horizontal extent comes from links and rechts. The alignment
// stays set in the shared m_format after the call.
void CBerichtsView::TextZeichnen(Graphics& g, const CString& text, const Font* font, float links, float rechts,
                                 const RectF& r, bool rechtsbuendig, const Brush* brush) {
    m_format.SetAlignment(rechtsbuendig ? StringAlignmentFar : StringAlignmentNear);
    g.DrawString(text, text.GetLength(), font, InEinheiten(RectF(links, r.Y, rechts - links, r.Height)), &m_format,
                 brush);
}

void CBerichtsView::HauptKopfzeileSetzen(Graphics& g, RectF& r) {
    // The base type is shown only if it adds something to the type.
    const bool mitGrundtyp = !m_grundtyp.IsEmpty() && m_grundtyp != m_typ;
    auto formatieren = [this](const wchar_t* format, auto... teile) {
        // The cast turns each CString into the plain pointer that %ls needs; the by-value copies
        // live until swprintf returns.
        std::swprintf(m_headerLine.data(), m_headerLine.size(), format, static_cast<const wchar_t*>(teile)...);
    };
    if (mitGrundtyp)
        formatieren(L"%ls   %ls [%ls]   %ls", m_pruefstand, m_typ, m_grundtyp, m_seriennummer);
    else
        formatieren(L"%ls   %ls   %ls", m_pruefstand, m_typ, m_seriennummer);
    auto breite = [&](const wchar_t* text) { return Vermessen(g, text, m_kopfFont.get()).Width; };
    const float zeitBreite = breite(m_zeit);
    // Header and time share one line, so both widths count: 150 mm plus 60 mm exceeds 200 mm. The
    // test stand is dropped first, then the base type; the last form is not measured again and may
    // be trimmed.
    if (breite(m_headerLine.data()) + zeitBreite > r.Width) {
        if (mitGrundtyp)
            formatieren(L"%ls [%ls]  %ls", m_typ, m_grundtyp, m_seriennummer);
        else
            formatieren(L"%ls  %ls", m_typ, m_seriennummer);
        if (breite(m_headerLine.data()) + zeitBreite > r.Width)
            formatieren(L"%ls  %ls", m_typ, m_seriennummer);
    }
    const CString text(m_headerLine.data());
    TextZeichnen(g, text, m_kopfFont.get(), r.X, r.X + r.Width, r, false, &m_schwarz);
    TextZeichnen(g, m_zeit, m_kopfFont.get(), r.X, r.X + r.Width, r, true, &m_schwarz);
    r.Y += m_kopfHoehe + 2;
}

void CBerichtsView::TabellenKopfzeileSetzen(Graphics& g, RectF& r) {
    // The titles are shared by all views but the reload flag belongs to this one. An empty title
    // is tried again at each draw.
    for (Titel& titel : g_titel)
        if (m_titelNeuLaden || titel.text.IsEmpty())
            titel.text = RavelinLoadString(titel.id);
    m_titelNeuLaden = false;
    const float y = r.Y + r.Height;
    g.DrawLine(&m_linie, 0.0f, y * kProMm, m_seitenBreite * kProMm, y * kProMm);
    const Font* f = m_notizFont.get();
    TextZeichnen(g, g_titel[TitelCode].text, f, m_c[0], m_c[1], r, false, &m_grau);
    TextZeichnen(g, g_titel[TitelBeschreibung].text, f, m_c[1], m_c[2], r, false, &m_grau);
    TextZeichnen(g, g_titel[TitelWert].text, f, m_c[2], m_c[3], r, true, &m_grau);
    TextZeichnen(g, g_titel[TitelGrenze].text, f, m_c[3], m_c[4], r, true, &m_grau);
    TextZeichnen(g, g_titel[TitelMittel].text, f, m_c[4], m_c[5], r, true, &m_grau);
    TextZeichnen(g, g_titel[TitelPosition].text, f, m_c[5], m_c[6], r, true, &m_grau);
    TextZeichnen(g, g_titel[TitelSpezifikation].text, f, m_c[7], m_c[8], r, false, &m_grau);
    r.Y += m_zeilenHoehe + 1;
}

void CBerichtsView::TabellenZeileSetzen(Graphics& g, RectF& r, const Tabellenzeile_t* zeile) {
    // A mode row shows only its description on a full-strength band; its numbers, code and
    // specification are not drawn.
    if (zeile->ModeZeile) {
        m_band.SetColor(ErgebnisFarbe(zeile->Ergebnis, false));
        g.FillRectangle(&m_band, InEinheiten(r));
        TextZeichnen(g, zeile->Beschreibung, m_zahlFont.get(), m_c[1], m_c[2], r, false,
                     m_schwarzweiss ? &m_weiss : &m_schwarz);
    } else {
        m_band.SetColor(ErgebnisFarbe(zeile->Ergebnis, true));
        g.FillRectangle(&m_band, InEinheiten(r));
        TextZeichnen(g, zeile->Code, m_textFont.get(), m_c[0], m_c[1], r, false, &m_schwarz);
        TextZeichnen(g, zeile->Beschreibung, m_textFont.get(), m_c[1], m_c[2], r, false, &m_schwarz);
        TextZeichnen(g, zeile->Spezifikation, m_textFont.get(), m_c[7], m_c[8], r, false, &m_schwarz);
        // Even the largest float with sign and three decimals takes 44 characters. zahl returns a
        // copy, so the buffer can be used again for the next number.
        wchar_t puffer[60];
        const wchar_t* format = WertFormat(zeile->Grenze);
        auto zahl = [&](float wert, const wchar_t* f) {
            std::swprintf(puffer, 60, f, static_cast<double>(wert));
            return CString(puffer);
        };
        TextZeichnen(g, zahl(zeile->Wert, format), m_zahlFont.get(), m_c[2], m_c[3], r, true, &m_schwarz);
        TextZeichnen(g, zahl(zeile->Grenze, format), m_zahlFont.get(), m_c[3], m_c[4], r, true, &m_schwarz);
        TextZeichnen(g, zahl(zeile->LernMittelwert, format), m_notizFont.get(), m_c[4], m_c[5], r, true, &m_schwarz);
        TextZeichnen(g, zahl(zeile->Position, PositionFormat(zeile->Position)), m_textFont.get(), m_c[5], m_c[6], r,
                     true, &m_schwarz);
    }
    r.Y += m_zeilenHoehe;
}

// On a 297 mm page this gives 371.25 - 30 = 341.25. Drawn, that lies at 0.8 * (341.25 + 15) = 285
// mm, leaving 12 mm free, the same as at the top.
float CBerichtsView::SeitenUnterkante() const {
    // Drawing millimetres are scaled by 0.8 after the top margin; keep the top margin free below.
    return static_cast<float>(m_seitenHoehe) * 0.1f / 0.8f - 2 * m_randOben;
}

void CBerichtsView::OnDraw(CDC* pDC) {
    Graphics g(pDC->GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // Drawing units to device pixels; on paper the margin is moved first and then scaled as well.
    const float dpi = static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSX));
    // 254 units make one inch; at 96 dpi a unit is about 0.38 pixels.
    g.ScaleTransform(dpi / (25.4f * kProMm), dpi / (25.4f * kProMm));
    if (m_druck) {
        // GDI+ puts each new transform in front of the earlier ones, so a point is moved, then
        // scaled: the 20 mm left margin becomes 16 mm on paper.
        g.ScaleTransform(0.8f, 0.8f);
        g.TranslateTransform(m_randLinks * kProMm, m_randOben * kProMm);
    } else {
        CRect client;
        GetClientRect(&client);
        m_zeichenBreite = client.Width();
        m_zeichenHoehe = client.Height();
        m_mmProPixel = 25.4f / dpi;
        // On screen the page is as wide as the window: 800 pixels at 96 dpi are about 212 mm, so
        // the columns follow its size.
        m_seitenBreite = static_cast<float>(m_zeichenBreite) * m_mmProPixel;
    }
    LayoutBerechnen(g);
    pDC->SetBkMode(TRANSPARENT);

    RectF r(0, 0, m_seitenBreite, m_kopfHoehe);
    m_format.SetTrimming(StringTrimmingCharacter);
    m_format.SetLineAlignment(StringAlignmentCenter);
    // Further pages leave out header and result bar and begin with the column titles.
    const bool folgeseite = m_druck && m_druck->m_nCurPage > m_druck->GetMinPage();
    if (!folgeseite) {
        HauptKopfzeileSetzen(g, r);
        m_band.SetColor(ErgebnisFarbe(m_ergebnis, false));
        g.FillRectangle(&m_band, InEinheiten(r));
        // Needed again because drawing the time left the shared format right-aligned.
        m_format.SetAlignment(StringAlignmentCenter);
        g.DrawString(m_ergebnisText, m_ergebnisText.GetLength(), m_kopfFont.get(), InEinheiten(r), &m_format,
                     m_schwarzweiss ? &m_weiss : &m_schwarz);
        r.Y += 1.5f * m_kopfHoehe;
    }
    if (!TabelleIstLeer()) {
        r.Height = m_zeilenHoehe;
        if (!TabelleNurModeZeilen())
            TabellenKopfzeileSetzen(g, r);
        size_t index = 0;
        for (const Tabellenzeile_t* zeile : *m_tabelle) {
            if (m_druck && index < m_naechsteZeile) {
                ++index;
                continue;
            }
            // The first row of a page is drawn even if it does not fit; otherwise m_naechsteZeile
            // would never advance and the job would not end.
            if (m_druck && r.Y + r.Height > SeitenUnterkante() && index > m_naechsteZeile)
                break;
            TabellenZeileSetzen(g, r, zeile);
            ++index;
        }
        if (m_druck)
            m_naechsteZeile = index;
    }
    if (!m_druck) {
        // r.Y already lies below the last row, so the scroll height keeps one spare line at the
        // end.
        const int hoehe = static_cast<int>((r.Y + r.Height) / m_mmProPixel);
        SetScrollSizes(MM_TEXT, CSize(0, hoehe), CSize(m_zeichenBreite / 5, m_zeichenHoehe),
                       CSize(m_zeichenBreite / 20, static_cast<int>(m_zeilenHoehe)));
    }
}

void CBerichtsView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_benutzer)
        m_benutzer->MenueKommando(-1);
    else
        CScrollView::OnLButtonDblClk(nFlags, point);
}

void CBerichtsView::OnRButtonDown(UINT, CPoint point) {
    // The popup menu expects screen coordinates, while the click arrives in client coordinates.
    ClientToScreen(&point);
    m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CBerichtsView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (!(nFlags & MK_CONTROL))
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    // Steps from the size last drawn and stays within 6 to 24 points: at 24 a further turn up
    // gives 25 and is cut back to 24. The fonts change in the repaint.
    const int groesse = m_schriftgroesse + (zDelta > 0 ? 1 : -1);
    m_requestedFontSize = std::min(std::max(groesse, 6), 24);
    Invalidate(TRUE);
    return TRUE;
}

void CBerichtsView::OnEinstellungen() {
    if (m_benutzer)
        m_benutzer->MenueKommando(-1);
}

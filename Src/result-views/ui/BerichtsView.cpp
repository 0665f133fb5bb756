/*
 * Draws the result report with GDI+, on screen as one scrollable sheet and on paper page by page.
 * OnPrepareDC runs before OnDraw and decides between the two by setting or clearing m_print.
 * OnDraw then sets up the scale, lets LayoutBerechnen compute fonts and column edges, and passes
 * one rectangle through the drawing helpers, which move it down the page. For printing, m_nextLine
 * carries the position in the table from one page to the next. Setters only store their values, so
 * the caller asks for a repaint with NeuDarstellen.
 */
#include "result-views/ui/BerichtsView.h"

#include "platform/core/LibraryStrings.h"

#include "result-views/ui/internal/PreparePrinting.h"
#include "result-views/ui/RavelinLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/ui/ViewPrinting.h"

#include <cwchar>

using namespace Gdiplus;

// The constructor is protected, so the view is created through the runtime class registered here.
IMPLEMENT_DYNCREATE(CBerichtsView, CScrollView)

BEGIN_MESSAGE_MAP(CBerichtsView, CScrollView)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(CBerichtsView::ID_JETZT_DRUCKEN, OnJetztDrucken)
ON_COMMAND(CBerichtsView::ID_EINSTELLUNGEN, OnEinstellungen)
END_MESSAGE_MAP()

namespace {

// Column titles shared by all reports, reloaded after a change of the interface language.
struct Titel {
    UINT id;
    CString text;
};
// Indexed by the enum below, so the order is that of the columns and not of the ids. The texts are
// shared by all views of this class.
std::array<Titel, 7> g_titles{{{1033, {}}, {1037, {}}, {10001, {}}, {10002, {}}, {10004, {}}, {10003, {}}, {1034, {}}}};
enum {
    TitleCode,
    TitleDescription,
    TitleValue,
    TitleLimit,
    TitleMean,
    TitlePosition,
    TitleSpecification
};

// The graphics layer draws in pixels and sizes fonts in whole pixels: the report draws in tenths
// of a millimetre, so that its millimetre layout keeps fonts to within about one per cent.
constexpr float kPerMm = 10.0f;

RectF InUnits(const RectF& mm) { return RectF(mm.X * kPerMm, mm.Y * kPerMm, mm.Width * kPerMm, mm.Height * kPerMm); }

// Width and height of a text in millimetres.
RectF Measure(Graphics& g, const wchar_t* text, const Font* font) {
    // The fonts are sized in drawing units, so the measured box is in tenths of a millimetre too
    // and is divided back.
    RectF box;
    g.MeasureString(text, -1, font, PointF(0, 0), &box);
    return RectF(0, 0, box.Width / kPerMm, box.Height / kPerMm);
}

}  // namespace

// Makes only the font family. The fonts follow in the first LayoutBerechnen, because m_fontSize
// starts at 0 and differs from the requested 12.
CBerichtsView::CBerichtsView() : m_family(std::make_unique<FontFamily>(L"Microsoft Sans Serif")) {}

CBerichtsView::~CBerichtsView() {
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
}

// Needs a bound table, so check TabelleIstLeer first, as OnDraw does. An empty table gives true.
bool CBerichtsView::TabelleNurModeZeilen() const {
    for (const Tabellenzeile_t* zeile : *m_table)
        if (!zeile->ModeZeile)
            return false;
    return true;
}

void CBerichtsView::KopfzeileSetzen(const CString& pruefstand, const CString& typ, const CString& grundtyp,
                                    const CString& seriennummer, const CString& zeit) {
    m_testBench = pruefstand;
    m_type = typ;
    m_baseType = grundtyp;
    m_serialNumber = seriennummer;
    m_time = zeit;
}

void CBerichtsView::ErgebnisZeileSetzen(const CString& text, int ergebnis) {
    m_resultText = text;
    m_result = ergebnis;
}

void CBerichtsView::NeuDarstellen() {
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// OnPreparePrinting reads the flag while OnFilePrint runs. It is reset afterwards so that printing
// from the menu does not inherit it.
void CBerichtsView::Ausdrucken() {
    m_directPrint = true;
    OnFilePrint();
    m_directPrint = false;
}

// Fewer decimals for larger limits: 12.5 prints one, 5 prints two (5.00) and 0.25 prints three
// (0.250). The bounds 11 and 1 belong to the outer ranges.
const wchar_t* CBerichtsView::ValueFormat(float limit) {
    if (limit >= 11)
        return L"%6.1f";
    if (limit <= 1)
        return L"%5.3f";
    return L"%5.2f";
}

const wchar_t* CBerichtsView::PositionFormat(float position) {
    return position > 512 ? L"%6.0f" : ValueFormat(position);
}

// Codes outside 0 to 6, such as the initial m_result of -1, give an almost transparent white, so
// the bar is there but hardly visible.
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
    m_charWidth = client.Width();
    m_charHeight = client.Height();
    // An earlier menu is destroyed first, so a repeated initial update does not leave its handle
    // behind.
    if (m_contextMenu.GetSafeHmenu())
        m_contextMenu.DestroyMenu();
    m_contextMenu.CreatePopupMenu();
    m_contextMenu.AppendMenu(MF_STRING, ID_JETZT_DRUCKEN, platform::LoadLibraryOwnString(ID_JETZT_DRUCKEN));
    m_contextMenu.AppendMenu(MF_STRING, ID_EINSTELLUNGEN, platform::LoadLibraryOwnString(ID_EINSTELLUNGEN));
    // Provisional; OnDraw sets the real scroll size once it knows the height of the report.
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CBerichtsView::OnPrepareDC(CDC* pDC, void* pInfo) {
    auto* info = static_cast<CPrintInfo*>(pInfo);
    if (info && !info->m_bPreview) {
        // The device in 0.1 mm.
        m_charWidth = pDC->GetDeviceCaps(HORZSIZE) * 10;
        // HORZSIZE and VERTSIZE are in millimetres: A4 gives 2100 x 2970 here and a page width of
        // 210.
        m_charHeight = pDC->GetDeviceCaps(VERTSIZE) * 10;
        m_pageHeight = m_charHeight;
        m_pageWidth = static_cast<float>(m_charWidth) * 0.1f;
        m_blackAndWhite = m_blackAndWhiteRequested;
        m_print = info;
        // The first page restarts the table. On later pages OnDraw has already moved m_nextLine,
        // so rows left over mean another page and none end the job.
        if (info->m_nCurPage == info->GetMinPage())
            m_nextLine = 0;
        else
            info->m_bContinuePrinting = m_table && m_nextLine < m_table->size();
        CView::OnPrepareDC(pDC, pInfo);  // no scroll offset on paper
        return;
    }
    {
        m_blackAndWhite = false;
        // A null m_print sends OnDraw down the screen path, which draws all rows and ignores
        // m_nextLine.
        m_print = nullptr;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
}

// The page count follows the rows: OnPrepareDC ends the job after the last row.
BOOL CBerichtsView::OnPreparePrinting(CPrintInfo* pInfo) { return PreparePrinting(*this, pInfo, m_directPrint); }

// A point is 25.4 / 72 mm, so 12 points are 4.23 mm or 42.3 drawing units. UnitPixel keeps that
// number as it is and leaves the scaling to the transform set in OnDraw.
void CBerichtsView::MakeFonts() {
    // Points as drawing units.
    const float size = static_cast<float>(m_fontSize) * 25.4f / 72.0f * kPerMm;
    m_headFont = std::make_unique<Font>(m_family.get(), 1.6f * size, FontStyleBold, UnitPixel);
    m_textFont = std::make_unique<Font>(m_family.get(), size, FontStyleRegular, UnitPixel);
    m_noteFont = std::make_unique<Font>(m_family.get(), 0.7f * size, FontStyleItalic, UnitPixel);
    m_numberFont = std::make_unique<Font>(m_family.get(), size, FontStyleRegular, UnitPixel);
}

// Needs m_pageWidth in millimetres. The nine values are column edges: code 0-1, description 1-2,
// value 2-3, limit 3-4, mean 4-5, position 5-6, a gap 6-7 and specification 7-8.
void CBerichtsView::LayoutBerechnen(Graphics& g) {
    const float w = m_pageWidth;
    m_c = {0, 0.07f * w, 0.4f * w, 0.47f * w, 0.54f * w, 0.6f * w, 0.66f * w, 0.68f * w, w};
    if (m_requestedFont != m_fontName) {
        m_fontName = m_requestedFont;
        m_family = std::make_unique<FontFamily>(m_fontName);
        // Makes the size check below fail, so the fonts are rebuilt from the new family.
        m_fontSize = 0;
    }
    if (m_fontSize != m_requestedFontSize) {
        m_fontSize = m_requestedFontSize;
        MakeFonts();
    }
    m_headHeight = Measure(g, L"(XXX)", m_headFont.get()).Height;
    RectF box = Measure(g, L"(2345)", m_textFont.get());
    m_lineHeight = box.Height;
    if (box.Width > m_c[1] - m_c[0])
        m_c[1] = m_c[0] + box.Width;
    box = Measure(g, L"(2345.6)", m_numberFont.get());
    // Shortfall of the value column for a number like 2345.6. On 210 mm the column is 14.7 mm
    // wide; if 17.7 are needed, d is 3. Value, limit and position each gain 3 mm, the mean column
    // moves but keeps its width, and description gives up 3 mm and specification 6.
    const float d = box.Width - (m_c[3] - m_c[2]);
    if (d > 0) {
        m_c[2] -= d;
        m_c[4] += d;
        m_c[5] += d;
        m_c[6] += 2 * d;
        m_c[7] += 2 * d;
    }
}

void CBerichtsView::DrawCellText(Graphics& g, const CString& text, const Font* font, float left, float right,
                                 const RectF& r, bool rightAligned, const Brush* brush) {
    // m_format is shared, so the alignment is set on each call; trimming and vertical centring
    // come from OnDraw.
    m_format.SetAlignment(rightAligned ? StringAlignmentFar : StringAlignmentNear);
    g.DrawString(text, text.GetLength(), font, InUnits(RectF(left, r.Y, right - left, r.Height)), &m_format, brush);
}

void CBerichtsView::HauptKopfzeileSetzen(Graphics& g, RectF& r) {
    const bool withBaseType = !m_baseType.IsEmpty() && m_baseType != m_type;
    // The cast turns each CString into a plain pointer, which is what %ls expects from a variadic
    // call. The text stays in m_headerLine for HeaderLine().
    auto writeHeader = [this](const wchar_t* format, auto... parts) {
        std::swprintf(m_headerLine.data(), m_headerLine.size(), format, static_cast<const wchar_t*>(parts)...);
    };
    if (withBaseType)
        writeHeader(L"%ls   %ls [%ls]   %ls", m_testBench, m_type, m_baseType, m_serialNumber);
    else
        writeHeader(L"%ls   %ls   %ls", m_testBench, m_type, m_serialNumber);
    auto width = [&](const wchar_t* text) { return Measure(g, text, m_headFont.get()).Width; };
    const float timeWidth = width(m_time);
    // Line and time share one rectangle, left- and right-aligned, so their widths together must
    // fit. With 210 mm and a 40 mm time the line may take 170. If it is longer, the test bench is
    // dropped first, then the base type.
    if (width(m_headerLine.data()) + timeWidth > r.Width) {
        if (withBaseType)
            writeHeader(L"%ls [%ls]  %ls", m_type, m_baseType, m_serialNumber);
        else
            writeHeader(L"%ls  %ls", m_type, m_serialNumber);
        if (width(m_headerLine.data()) + timeWidth > r.Width)
            writeHeader(L"%ls  %ls", m_type, m_serialNumber);
    }
    const CString text(m_headerLine.data());
    DrawCellText(g, text, m_headFont.get(), r.X, r.X + r.Width, r, false, &m_black);
    DrawCellText(g, m_time, m_headFont.get(), r.X, r.X + r.Width, r, true, &m_black);
    r.Y += m_headHeight + 2;
}

void CBerichtsView::TabellenKopfzeileSetzen(Graphics& g, RectF& r) {
    for (Titel& title : g_titles)
        if (m_reloadTitle || title.text.IsEmpty())
            title.text = platform::LoadLibraryOwnString(title.id);
    // The titles are shared, so this reload serves the other views as well. Cleared to avoid
    // loading the strings again on each paint.
    m_reloadTitle = false;
    const float y = r.Y + r.Height;
    g.DrawLine(&m_line, 0.0f, y * kPerMm, m_pageWidth * kPerMm, y * kPerMm);
    // Each title in its column span: left-aligned text columns, right-aligned number columns.
    struct Span {
        int title, left, right;
        bool rightAligned;
    };
    static constexpr Span kSpans[] = {{TitleCode, 0, 1, false},         {TitleDescription, 1, 2, false},
                                      {TitleValue, 2, 3, true},         {TitleLimit, 3, 4, true},
                                      {TitleMean, 4, 5, true},          {TitlePosition, 5, 6, true},
                                      {TitleSpecification, 7, 8, false}};
    for (const Span& span : kSpans)
        DrawCellText(g, g_titles[span.title].text, m_noteFont.get(), m_c[span.left], m_c[span.right], r,
                     span.rightAligned, &m_gray);
    r.Y += m_lineHeight + 1;
}

// Mode rows show just their description on a full-strength band; other rows fill the columns on a
// pale one. Expects r to be one line high and moves it down by that line.
void CBerichtsView::TabellenZeileSetzen(Graphics& g, RectF& r, const Tabellenzeile_t* zeile) {
    if (zeile->ModeZeile) {
        m_band.SetColor(ErgebnisFarbe(zeile->Ergebnis, false));
        g.FillRectangle(&m_band, InUnits(r));
        DrawCellText(g, zeile->Beschreibung, m_numberFont.get(), m_c[1], m_c[2], r, false,
                     m_blackAndWhite ? &m_white : &m_black);
    } else {
        m_band.SetColor(ErgebnisFarbe(zeile->Ergebnis, true));
        g.FillRectangle(&m_band, InUnits(r));
        DrawCellText(g, zeile->Code, m_textFont.get(), m_c[0], m_c[1], r, false, &m_black);
        DrawCellText(g, zeile->Beschreibung, m_textFont.get(), m_c[1], m_c[2], r, false, &m_black);
        DrawCellText(g, zeile->Spezifikation, m_textFont.get(), m_c[7], m_c[8], r, false, &m_black);
        // Large enough for any float: the biggest has 39 digits before the point, plus sign, point
        // and at most three decimals.
        wchar_t buffer[60];
        // Value, limit and mean share the limit's format, so they show the same number of decimals
        // and compare easily.
        const wchar_t* format = ValueFormat(zeile->Grenze);
        auto numberText = [&](float value, const wchar_t* f) {
            std::swprintf(buffer, 60, f, static_cast<double>(value));
            return CString(buffer);
        };
        DrawCellText(g, numberText(zeile->Wert, format), m_numberFont.get(), m_c[2], m_c[3], r, true, &m_black);
        DrawCellText(g, numberText(zeile->Grenze, format), m_numberFont.get(), m_c[3], m_c[4], r, true, &m_black);
        DrawCellText(g, numberText(zeile->LernMittelwert, format), m_noteFont.get(), m_c[4], m_c[5], r, true, &m_black);
        DrawCellText(g, numberText(zeile->Position, PositionFormat(zeile->Position)), m_textFont.get(), m_c[5], m_c[6],
                     r, true, &m_black);
    }
    r.Y += m_lineHeight;
}

// For A4: 297 / 0.8 - 30 = 341.25. On paper that is (341.25 + 15) * 0.8 = 285 mm, leaving 12 mm,
// the scaled top margin.
float CBerichtsView::PageBottom() const {
    // Drawing millimetres are scaled by 0.8 after the top margin; keep the top margin free below.
    return static_cast<float>(m_pageHeight) * 0.1f / 0.8f - 2 * m_marginTop;
}

void CBerichtsView::OnDraw(CDC* pDC) {
    Graphics g(pDC->GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // Drawing units to device pixels; on paper the margin is moved first and then scaled as well.
    const float dpi = static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSX));
    // One inch is 254 drawing units, so at 96 dpi a unit becomes about 0.38 pixels.
    g.ScaleTransform(dpi / (25.4f * kPerMm), dpi / (25.4f * kPerMm));
    if (m_print) {
        g.ScaleTransform(0.8f, 0.8f);
        g.TranslateTransform(m_marginLeft * kPerMm, m_marginTop * kPerMm);
    } else {
        CRect client;
        GetClientRect(&client);
        m_charWidth = client.Width();
        m_charHeight = client.Height();
        m_mmPerPixel = 25.4f / dpi;
        m_pageWidth = static_cast<float>(m_charWidth) * m_mmPerPixel;
    }
    // Must come after the page width is known and before r is built, which needs the measured
    // m_headHeight.
    LayoutBerechnen(g);
    pDC->SetBkMode(TRANSPARENT);

    RectF r(0, 0, m_pageWidth, m_headHeight);
    m_format.SetTrimming(StringTrimmingCharacter);
    m_format.SetLineAlignment(StringAlignmentCenter);
    const bool nextPage = m_print && m_print->m_nCurPage > m_print->GetMinPage();
    if (!nextPage) {
        HauptKopfzeileSetzen(g, r);
        m_band.SetColor(ErgebnisFarbe(m_result, false));
        g.FillRectangle(&m_band, InUnits(r));
        m_format.SetAlignment(StringAlignmentCenter);
        g.DrawString(m_resultText, m_resultText.GetLength(), m_headFont.get(), InUnits(r), &m_format,
                     m_blackAndWhite ? &m_white : &m_black);
        r.Y += 1.5f * m_headHeight;
    }
    if (!TabelleIstLeer()) {
        // From here r is one table line high; the title rule, the row bands and the page-break
        // test rely on it.
        r.Height = m_lineHeight;
        if (!TabelleNurModeZeilen())
            TabellenKopfzeileSetzen(g, r);
        size_t index = 0;
        for (const Tabellenzeile_t* zeile : *m_table) {
            // Skips the rows printed on earlier pages; the list has no index access, so they are
            // counted past.
            if (m_print && index < m_nextLine) {
                ++index;
                continue;
            }
            // The last condition lets each page take at least one remaining row. Without it, a row
            // too tall for the page would never be printed and the job would not end.
            if (m_print && r.Y + r.Height > PageBottom() && index > m_nextLine)
                break;
            TabellenZeileSetzen(g, r, zeile);
            ++index;
        }
        if (m_print)
            m_nextLine = index;
    }
    if (!m_print) {
        // r.Y is already below the last row, so adding r.Height leaves one line free at the end. A
        // width of 0 means no horizontal scrolling, as the layout follows the client width.
        const int height = static_cast<int>((r.Y + r.Height) / m_mmPerPixel);
        SetScrollSizes(MM_TEXT, CSize(0, height), CSize(m_charWidth / 5, m_charHeight),
                       CSize(m_charWidth / 20, static_cast<int>(m_lineHeight)));
    }
}

// With a user bound, a double click sends the same command as the settings entry of the context
// menu.
void CBerichtsView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_user)
        m_user->MenueKommando(-1);
    else
        CScrollView::OnLButtonDblClk(nFlags, point);
}

// The menu wants screen coordinates. Its commands come back to this view through the message map.
void CBerichtsView::OnRButtonDown(UINT, CPoint point) {
    ClientToScreen(&point);
    m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CBerichtsView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (!(nFlags & MK_CONTROL))
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    // Steps from the size last laid out, one point per event whatever the wheel distance, kept
    // within 6 to 24. The fonts change in the repaint, when LayoutBerechnen sees the new request.
    const int size = m_fontSize + (zDelta > 0 ? 1 : -1);
    m_requestedFontSize = std::min(std::max(size, 6), 24);
    Invalidate(TRUE);
    return TRUE;
}

void CBerichtsView::OnEinstellungen() {
    if (m_user)
        m_user->MenueKommando(-1);
}

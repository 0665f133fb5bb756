// A pane printed into any DC, and its picture export to a file or the clipboard.

#include "plot/ui/Legend.h"
#include "platform/core/LibraryStrings.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/TraceonLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/WinApp.h"

#include <cwchar>
#include <vector>

namespace {

// The struct starts zeroed, so fields not set here keep the GDI defaults and the copy of at most
// LF_FACESIZE - 1 characters always leaves a terminating null. A positive lfHeight asks for the
// cell height, not the character height.
LOGFONTW PrintFont(int height, int weight) {
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    std::wcsncpy(log.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE - 1);
    return log;
}

}  // namespace

// Paints with the same routines as the screen by lending the pane the print size, scaling and
// font, then putting them back. Everything changed before the end must be undone there, because
// the pane goes on drawing from the same members. Without a dc or scope nothing is touched.
void CnScopeWndBase::DruckMalen(CDC* dc, CRect const& area, bool colour, int fontHeight, bool noXAxis) {
    if (!dc || !m_scope)
        return;
    CnScope& s = *m_scope;
    dc->SaveDC();
    m_printing = true;
    const CPoint origin = dc->GetWindowOrg();
    // Moves the origin so that logical (0, 0) falls on the upper left corner of area; from here on
    // all coordinates count from there.
    dc->SetWindowOrg(origin.x - area.left, origin.y - area.top);
    CRect rect(0, 0, area.Width(), area.Height());
    if (fontHeight == 0)
        fontHeight = rect.Height() / 30;
    // The x and y scale areas print their axes into rect and shrink it (unless noXAxis for x).
    if (CnScaleArea* x = s.ScaleArea(0); x && !noXAxis)
        x->SkalaDrucken(dc, PaneNumber, rect, fontHeight);
    if (CnScaleArea* y = s.ScaleArea(1))
        y->SkalaDrucken(dc, PaneNumber, rect, fontHeight);
    dc->IntersectClipRect(&rect);

    // SkalierungAktualisieren takes no size argument, so the size left over by the axes goes into
    // the members first. It runs again at the end with the kept values.
    const int keptWidth = Width, keptHeight = Hoehe;
    Width = rect.Width();
    Hoehe = rect.Height();
    SkalierungAktualisieren();

    // An export with fontHeight 30 and normal font gives 30 * 1.2 = 36 as a bitmap but 30 * 0.8 =
    // 24 as a metafile; large type adds 0.2 to the factor.
    const double factor = (s.DruckLaeuft || s.GrafikFormat == 0 ? 0.8 : 1.2) + (s.GrosseSchrift ? 0.2 : 0.0);
    fontHeight = static_cast<int>(fontHeight * factor + 0.5);
    // The font of an earlier print has to go first, since a CFont can take a new handle only when
    // it holds none.
    m_printFont.DeleteObject();
    const LOGFONTW printFont = PrintFont(fontHeight, s.GrosseSchrift ? 700 : 400);
    m_printFont.CreateFontIndirect(&printFont);
    m_currentFont = &m_printFont;
    m_lineHeight = fontHeight - 1;
    CFont* oldFont = dc->SelectObject(m_currentFont);
    dc->SetBkMode(TRANSPARENT);
    m_painted = 0;

    // The order of the calls is the stacking order: this overlay pass, grid, frame, map, second
    // overlay pass, background curves, then markers and remaining curves, legend and title.
    UeberlagerungMalen(dc, rect, 2);
    GitterMalen(dc, rect.left, rect.top);

    LOGBRUSH black{BS_SOLID, 0, 0};
    CPen frame(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 2, &black);
    CPen* oldPen = dc->SelectObject(&frame);
    // A pen 2 wide straddles its line, so the outline moves in by one to stay inside the clip
    // rectangle. The smaller rect also serves the map, legend and title below.
    rect.DeflateRect(1, 1);
    const POINT outline[] = {{rect.left, rect.top},
                             {rect.left, rect.bottom},
                             {rect.right, rect.bottom},
                             {rect.right, rect.top},
                             {rect.left, rect.top}};
    dc->Polyline(outline, 5);
    dc->SelectObject(oldPen);

    if (MapAttached && Map3d && Map3d->Daten && (Map3d->Daten->DtIsArray() || Map3d->Daten->DtIsGrid())) {
        dc->SaveDC();
        // The map is drawn afresh at print size instead of stretching the screen picture, so
        // Picture256 stays as it is.
        CDib256 picture;
        if (picture.Resize(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()))) {
            // The colour table comes before Daten3dMalen, which derives its empty colour from the
            // number of colours in the target.
            if (const COLORREF* table =
                    Farbtabellen::SpektrogrammFarbtabelleSopeFarbe(static_cast<int>(Map3d->FarbIndex))) {
                const std::vector<unsigned long> colours(table, table + 33);
                picture.SetColorTable(colours.data(), 33);
            }
            Daten3dMalen(static_cast<CVisData3dObject const*>(Map3d->Daten), picture);
            picture.PaintToDevice(dc, rect);
        }
        dc->RestoreDC(-1);
    }

    UeberlagerungMalen(dc, rect, 1);
    const auto curve = [&](CnScopeCurve const& c) {
        // Only colour output counts m_painted up; it starts at 0 for each print and tells
        // KurveMalen how many curves came before.
        if (colour)
            KurveMalen(dc, c.Daten, static_cast<int>(c.FarbIndex), m_painted++, s.Linienbreite);
        else
            KurveDruckMalen(dc, c.Daten, static_cast<int>(c.FarbIndex));
    };
    // Background curves go first so that the others lie over them. With an alpha of 50 or less
    // they are left out of the print altogether, as the second loop skips them too.
    if (s.HintergrundKurvenAlpha > 50)
        for (CnScopeCurve* c = m_curves ? m_curves->Head() : nullptr; c; c = CnScopeCurveList::Next(c))
            if (c->Sichtbar && static_cast<int>(c->Pane) == PaneNumber && c->Daten &&
                c->Daten->HasDisplayMode(CVisDataItem::dmBackground))
                curve(*c);
    for (CnScopeCurve* c = m_curves ? m_curves->Head() : nullptr; c; c = CnScopeCurveList::Next(c)) {
        if (!c->Sichtbar || static_cast<int>(c->Pane) != PaneNumber)
            continue;
        // Markers are drawn for each visible curve of this pane, even one without data or one in
        // background mode.
        MarkenMalen(dc, *c, 3);
        if (c->Daten && !c->Daten->HasDisplayMode(CVisDataItem::dmBackground))
            curve(*c);
    }
    // The legend of this pane prints itself into rect.
    if (CnLegende* legend = s.Legend(static_cast<unsigned>(PaneNumber)))
        legend->Drucken(dc, rect, colour, fontHeight);

    if (!m_exportName.IsEmpty()) {
        CFont title;
        const LOGFONTW titleFont = PrintFont(2 * fontHeight, 700);
        title.CreateFontIndirect(&titleFont);
        CFont* previous = dc->SelectObject(&title);
        dc->SetTextColor(0);
        dc->SetBkMode(TRANSPARENT);
        CRect text(rect);
        text.DeflateRect(5, 5);
        dc->DrawText(m_exportName, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        // The title font is destroyed at the end of this block, so it must not stay selected.
        dc->SelectObject(previous);
    }

    dc->SelectObject(oldFont);
    Width = keptWidth;
    Hoehe = keptHeight;
    SkalierungAktualisieren();
    dc->RestoreDC(-1);
    m_printing = false;
    // m_currentFont and m_lineHeight were set for the print; SelectFont comes last, once the pane
    // size is restored and m_printing is off.
    SelectFont();
}

// Records the pane as an enhanced metafile in every case and, for the bitmap formats, turns that
// into PNG. An empty name means the clipboard.
void CnScopeWndBase::GrafikExportieren(CString name) {
    if (!m_scope)
        return;
    CnScope& s = *m_scope;
    const bool toFile = !name.IsEmpty();
    const bool metafile = s.GrafikFormat == 0;
    s.DruckLaeuft = false;
    // The description needs two nulls at its end; the literal supplies one and the compiler adds
    // the other.
    static constexpr wchar_t Beschreibung[] = L"Scope\0Pane\0";
    // The ratio is 16:9, giving 720 x 405, 1600 x 900 or 4800 x 2700. The frame for 720 x 405 is
    // 19050 x 10716 in units of 0.01 mm.
    const int w = metafile ? 720 : (s.GrafikFormat == 2 ? 4800 : 1600);
    const int h = w * 9 / 16;
    const int fontHeight = static_cast<int>(s.SchriftGroesse * 0.08 + 2.5) + w / 80;

    // The frame is the drawn rectangle (0.01 mm at the reference's 96 pixels per inch).
    const RECT bounds{0, 0, static_cast<LONG>(w * 2540.0 / 96 + 0.5), static_cast<LONG>(h * 2540.0 / 96 + 0.5)};
    CWnd* main = AfxGetMainWnd();
    HDC reference = main && main->GetSafeHwnd() ? ::GetDC(main->GetSafeHwnd()) : nullptr;
    CMetaFileDC dc;
    CDC referenceDc;
    if (reference)
        referenceDc.Attach(reference);
    // Only a metafile meant for disk gets the file name; otherwise the recording stays in memory.
    // A null reference makes Windows use the current display.
    const bool created = dc.CreateEnhanced(reference ? &referenceDc : nullptr,
                                           toFile && metafile ? name.GetString() : nullptr, &bounds, Beschreibung);
    if (!created) {
        // The handle came from GetDC, so it is detached before release; otherwise the CDC
        // destructor would delete it as well.
        if (reference)
            ::ReleaseDC(main->GetSafeHwnd(), referenceDc.Detach());
        AfxMessageBox(platform::LoadLibraryOwnString(92), MB_ICONEXCLAMATION);
        return;
    }
    DruckMalen(&dc, CRect(0, 0, w, h), true, fontHeight, false);
    // Closing ends the recording and hands over the handle, which must be deleted or passed on
    // along each path below. Deleting the handle of a metafile on disk leaves the file in place.
    HENHMETAFILE picture = dc.CloseEnhanced();
    if (reference)
        ::ReleaseDC(main->GetSafeHwnd(), referenceDc.Detach());
    if (!picture) {
        AfxMessageBox(platform::LoadLibraryOwnString(92), MB_ICONEXCLAMATION);
        return;
    }
    if (metafile) {
        // The clipboard takes the picture or deletes it.
        if (toFile)
            DeleteEnhMetaFile(picture);
        else
            Clipboard::WmfToClipboard(picture);
        return;
    }
    if (toFile) {
        if (!platform::ui::SaveEnhMetaFileAsPng(picture, name)) {
            AfxMessageBox(platform::FormatLibraryString(94, {name.GetString()}), MB_ICONERROR);
        }
    } else {
        const std::vector<unsigned char> png = platform::ui::EnhMetaFilePng(picture);
        Clipboard::DataToClipboard(L"PNG", reinterpret_cast<char const*>(png.data()),
                                   static_cast<unsigned>(png.size()));
    }
    DeleteEnhMetaFile(picture);
}

// Clearing the name keeps a title set by an earlier PrepareSaveGraphic out of the copied picture.
void CnScopeWndBase::CopyGraphic() {
    m_exportName.Empty();
    GrafikExportieren(CString());
}

// Sets the title that DruckMalen prints, so it has to run before GrafikExportieren. With no curve
// to save it reports this, returns false and leaves the old title.
bool CnScopeWndBase::PrepareSaveGraphic() {
    const std::vector<CnScopeCurve const*> curves = VisibleCurvesWithData();
    if (curves.empty()) {
        AfxMessageBox(platform::LoadLibraryOwnString(35), MB_ICONINFORMATION);
        return false;
    }
    m_exportName = CurveName(*curves.front());
    // Several curves or a nameless one fall back to the scope title and a pane number counted from
    // 1: title "Run" in pane 0 gives "Run Pane 1".
    if (curves.size() > 1 || m_exportName.IsEmpty())
        m_exportName.Format(L"%s Pane %d", m_scope ? m_scope->Titel.GetString() : L"", PaneNumber + 1);
    return true;
}

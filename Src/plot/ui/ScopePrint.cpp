// Printing and picture export of a scope: the page header and the panes one below the other or
// in two columns.

#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/ViewPrinting.h"

#include <cmath>
#include <ctime>
#include <cwchar>

namespace {

// Printing and picture export share one layout. Drucken and GrafikExport each set up a device
// context and an area, then call DruckExport, which works out margins and a basic unit, draws the
// header and lets the panes paint themselves into their rectangles. Fonts and gaps are multiples
// of that unit, so the layout grows with the area. DruckLaeuft decides whether paper margins are
// cut off and has to be set before DruckExport runs.
LOGFONTW HeaderFont(int height, int weight, bool italic) {
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfItalic = italic ? 1 : 0;
    // Copying one character less than the array holds leaves the last one zero from the
    // initialisation, so the name is terminated.
    std::wcsncpy(log.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE - 1);
    return log;
}

}  // namespace

// An empty title drops the whole header, including the time stamp and both subtitles.
void CnScope::DruckTexteSetzen(CString const& title, CString const& subtitle1, CString const& subtitle2) {
    Titel = title;
    Untertitel1 = subtitle1;
    Untertitel2 = subtitle2;
}

// An empty text turns the automatic stamp on, and Drucken then writes the current time at each
// print.
void CnScope::DruckZeitstempelSetzen(CString const& text) {
    ZeitstempelText = text;
    ZeitstempelAutomatisch = text.IsEmpty();
}

// A negative argument leaves its setting as it is. With a negative orientation the result is the
// default printer's, 1 for portrait and 2 for landscape, and nothing is stored for it.
int CnScope::DruckerPapierformatSetzen(int orientation, int fontSize, int twoColumns) {
    if (fontSize >= 0)
        SchriftGroesse = fontSize;
    if (twoColumns >= 0)
        ZweiSpalten = twoColumns != 0;
    if (orientation >= 0) {
        Papierformat = orientation;
        return orientation;
    }
    return platform::ui::DefaultPrinterOrientation() == DMORIENT_PORTRAIT ? 1 : 2;
}

// Papierformat 0 sets no orientation, 1 is portrait and any other value landscape.
void CnScope::DruckenVorbereiten() {
    PrintOrientation = Papierformat == 0 ? 0 : (Papierformat == 1 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
}

void CnScope::Drucken(CDC* dc) {
    if (!dc)
        return;
    dc->SaveDC();
    // This mode is only used to read the page extents in units of 0.1 mm. Its y axis points up, so
    // the viewport height is negated below to make y grow downwards, as the layout expects.
    dc->SetMapMode(MM_LOMETRIC);
    const CSize window = dc->GetWindowExt();
    const CSize viewport = dc->GetViewportExt();
    // Extents can only be set in a mode such as this one, so it must come before them.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(window);
    dc->SetViewportExt(viewport.cx, -viewport.cy);
    DruckLaeuft = true;
    DruckExport(dc, CRect(0, 0, window.cx, window.cy), ZeitstempelAutomatisch);
    dc->RestoreDC(-1);
}

// The unit is one percent of the longer side plus 20 percent of that and the font size in percent.
// For a picture of 1633 by 2300 and font size 50, base is 23 and the unit 23 + 16 = 39.
// Orientation is taken from the area before the margins are cut; a square counts as landscape.
CnScope::PrintPage CnScope::ComputePrintPage(CRect const& area) const {
    PrintPage page;
    page.Rand = area;
    page.Portrait = area.Width() < area.Height();
    CRect& r = page.Rand;
    if (DruckLaeuft) {
        r.bottom -= 100;
        if (page.Portrait) {
            r.left += 200, r.top += 100, r.right -= 50;
        } else {
            r.left += 100, r.top += 200, r.right -= 100;
        }
    }
    const int base = (page.Portrait ? r.Height() : r.Width()) / 100;
    page.Einheit = base + static_cast<int>(static_cast<float>(base) * (SchriftGroesse * 0.01f + 0.2f));
    return page;
}

// Portrait pages and up to three panes use one column with x axes. From four panes on, a single
// column halves the gaps and keeps the x axis on the last pane only, while two columns keep it on
// each pane.
std::vector<CnScope::PanePrint> CnScope::ComputePaneRects(PrintPage const& page, int top) const {
    std::vector<PanePrint> rects;
    const int n = static_cast<int>(AktivePanes);
    if (n <= 0)
        return rects;
    const int l = page.Rand.left, r = page.Rand.right, b = page.Rand.bottom, unit = page.Einheit;
    const bool many = n >= 4;
    // A header taller than the page would otherwise wrap to a huge unsigned height.
    const unsigned height = static_cast<unsigned>(std::max(0, b - top));
    if (page.Portrait || !many) {
        const int slot = static_cast<int>(height / static_cast<unsigned>(n));
        const int d = many ? unit / 2 : unit;
        for (int i = 0; i < n; ++i)
            rects.push_back({CRect(l, top + i * slot, r, top + i * slot + slot - d), many && i < n - 1});
    } else if (ZweiSpalten) {
        // Rounded up, and the left column is filled first: five panes give three rows, with panes
        // 3 and 4 on the right.
        const int rows = (n + 1) / 2;
        const int slot = static_cast<int>(height / static_cast<unsigned>(rows));
        const int leftRight = r - (r - l) / 2;
        const int width = leftRight - l;
        for (int i = 0; i < n; ++i) {
            const int row = i < rows ? i : i - rows;
            const int x = i < rows ? l : leftRight + 1;
            rects.push_back({CRect(x, top + row * slot, x + width, top + row * slot + slot - unit), false});
        }
    } else {
        const int slot = static_cast<int>(height / static_cast<unsigned>(n));
        for (int i = 0; i < n; ++i)
            rects.push_back({CRect(l, top + i * slot, r, top + i * slot + slot - unit / 2), i < n - 1});
    }
    return rects;
}

void CnScope::DruckExport(CDC* dc, CRect area, bool withClockStamp) {
    if (!dc)
        return;
    const PrintPage page = ComputePrintPage(area);
    const CRect& m = page.Rand;
    if (withClockStamp) {
        const std::time_t now = std::time(nullptr);
        wchar_t text[40] = {};
        std::tm local{};
        localtime_r(&now, &local);
        std::wcsftime(text, 40, L"%d-%m-%Y %H:%M", &local);
        ZeitstempelText = text;
    }
    int t = m.top, h = 0;
    if (!Titel.IsEmpty()) {
        CFont title, text;
        // Negative heights ask for character height without internal leading.
        const LOGFONTW titleFont = HeaderFont(-2 * page.Einheit, 700, true);
        const LOGFONTW textFont = HeaderFont(-(3 * page.Einheit / 2), 400, false);
        title.CreateFontIndirect(&titleFont);
        text.CreateFontIndirect(&textFont);
        CFont* previous = dc->SelectObject(&title);
        h = dc->GetTextExtent(L"[a|bc]", 5).cy;
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(0);
        // The line's height comes back so that the caller can move t. The rectangle only anchors
        // the text, since clipping is off.
        const auto line = [&](CString const& s, UINT align) {
            CRect r(m.left, t, m.right, t + 10 * page.Einheit);
            return dc->DrawText(s, &r, align | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        };
        if (page.Portrait) {
            line(Titel, DT_LEFT);
            t += h * 3 / 2;
            dc->SelectObject(&text);
            t += line(ZeitstempelText, DT_LEFT);
            for (CString const* s : {&Untertitel1, &Untertitel2})
                if (!s->IsEmpty())
                    t += line(*s, DT_LEFT);
        } else {
            const int d = line(Titel, DT_LEFT);
            dc->SelectObject(&text);
            line(ZeitstempelText, DT_RIGHT);
            t += d;
            for (CString const* s : {&Untertitel1, &Untertitel2})
                if (!s->IsEmpty())
                    t += line(*s, DT_RIGHT);
        }
        // The fonts are destroyed at the end of this block and must not be selected any more by
        // then.
        dc->SelectObject(previous);
    }
    const bool colour = !Graustufen;
    const std::vector<PanePrint> rects = ComputePaneRects(page, t + h);
    for (size_t i = 0; i < rects.size(); ++i)
        if (CnScopeWnd9* pane = Pane(static_cast<unsigned>(i)))
            pane->DruckMalen(dc, rects[i].Rechteck, colour, page.Einheit, rects[i].WithoutXAxis);
}

// The sides have the ratio 71 to 100. Format 1 at 200 percent gives 3266 by 4600. Automatic
// orientation is landscape for up to two panes. An empty rectangle means the picture would be too
// large.
CRect CnScope::GraphicArea(int sizePercent) const {
    double wanted = GrafikFormat == 0 ? 600 : (GrafikFormat == 2 ? 4686 : 1633);
    if (sizePercent > 0 && sizePercent != 100)
        wanted = std::trunc(wanted * sizePercent * 0.01 + 0.5);
    // The picture's frame counts 0.01 mm in 32 bits: a larger picture cannot be made.
    if (wanted * 100 / 71 * 2540.0 / 96 > 2147483647.0)
        return CRect();
    const int size = static_cast<int>(wanted);
    const int longSide = static_cast<int>(static_cast<long long>(size) * 100 / 71);
    CRect area(0, 0, size, size);
    if (Papierformat == 2 || (Papierformat == 0 && AktivePanes <= 2))
        area.right = longSide;
    else
        area.bottom = longSide;
    return area;
}

// An empty file name means the clipboard. PNG is made from a metafile as well, so both formats
// take the same drawing path.
bool CnScope::GrafikExport(CString const& fileName, CString& errorText, int sizePercent) {
    const bool wmf = GrafikFormat == 0;
    const bool toFile = !fileName.IsEmpty();
    CString description = L"Scope";
    // The description needs a null between its two strings and two at the end, so they are
    // appended one by one.
    description.AppendChar(L'\0');
    description += Titel;
    description.AppendChar(L'\0');
    description.AppendChar(L'\0');
    const CRect area = GraphicArea(sizePercent);
    if (area.IsRectEmpty()) {
        errorText = platform::LoadLibraryOwnString(95);
        return false;
    }
    // The frame is the area (0.01 mm at the reference's 96 pixels per inch).
    const RECT bounds{0, 0, static_cast<LONG>(area.Width() * 2540.0 / 96 + 0.5),
                      static_cast<LONG>(area.Height() * 2540.0 / 96 + 0.5)};
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, wmf && toFile ? fileName.GetString() : nullptr, &bounds, description.GetString())) {
        errorText = platform::LoadLibraryOwnString(93);
        return false;
    }
    DruckLaeuft = false;
    DruckExport(&dc, area, ZeitstempelText.IsEmpty());
    // From here on the handle belongs to this function and has to be deleted or passed on.
    HENHMETAFILE picture = dc.CloseEnhanced();
    if (!picture) {
        errorText = platform::LoadLibraryOwnString(93);
        return false;
    }
    if (wmf) {
        // The clipboard takes the picture or deletes it.
        if (toFile)
            DeleteEnhMetaFile(picture);
        else
            Clipboard::WmfToClipboard(picture);
        return true;
    }
    bool done = true;
    if (toFile) {
        if (!platform::ui::SaveEnhMetaFileAsPng(picture, fileName)) {
            errorText = platform::FormatLibraryString(94, {fileName.GetString()});
            done = false;
        }
    } else {
        const std::vector<unsigned char> png = platform::ui::EnhMetaFilePng(picture);
        if (png.empty()) {
            errorText = platform::LoadLibraryOwnString(95);
            done = false;
        } else {
            Clipboard::DataToClipboard(L"PNG", reinterpret_cast<char const*>(png.data()),
                                       static_cast<unsigned>(png.size()));
        }
    }
    DeleteEnhMetaFile(picture);
    return done;
}

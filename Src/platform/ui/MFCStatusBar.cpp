// The feature pack's status bar: icons, tool tips and progress bars of the panes, shown on the
// labels of the status bar's strip.

#include "platform/ui/MFCStatusBar.h"

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

#include <algorithm>

// Keeps one Extra record per pane beside the base class's m_panes and shows it on Qt widgets. A
// setter changes the record and then reaches Apply, which copies it and updates the pane's label
// and progress bar on the GUI thread. SetIndicators has to come first: it creates the records, and
// until then an index finds none and the setters do nothing. The base class holds the pane width
// including the icon, while Extra::width holds it without.
IMPLEMENT_DYNAMIC(CMFCStatusBar, CStatusBar)

namespace {

// Compares the low 24 bits, so alpha plays no part: for RGB(255, 0, 255) the key is 0xFF00FF, a
// pixel 0xFFFF00FF matches and becomes 0, fully transparent. An unknown handle gives a null image.
QImage TransparentImage(HBITMAP bitmap, COLORREF transparent) {
    auto gdi = platform::ui::LookupAs<platform::ui::GdiBitmap>(bitmap, OBJ_BITMAP);
    if (!gdi)
        return {};
    // Work happens on an image of its own; scanLine detaches shared pixels, so the caller's bitmap
    // keeps its colours.
    QImage image = gdi->image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = platform::ui::ColorOf(transparent).rgb() & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key)
                line[x] = 0;
    }
    return image;
}

// Gives 0 for a null or unknown bitmap, so a pane without an icon gains no width.
int BitmapWidth(HBITMAP bitmap) {
    auto gdi = platform::ui::LookupAs<platform::ui::GdiBitmap>(bitmap, OBJ_BITMAP);
    return gdi ? gdi->image.width() : 0;
}

}  // namespace

CMFCStatusBar::CMFCStatusBar() = default;
CMFCStatusBar::~CMFCStatusBar() = default;

BOOL CMFCStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (!CStatusBar::SetIndicators(lpIDArray, nIDCount))
        return FALSE;
    // The base call has just rebuilt m_panes, so the records are sized after it. Icons, tips and
    // progress of the earlier panes are dropped here.
    m_extras.assign(m_panes.size(), Extra{});
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_extras[i].width = m_panes[i].width;
    return TRUE;
}

// The bounds check for the pane members. The pointer leads into m_extras and holds only until
// SetIndicators assigns the vector again.
CMFCStatusBar::Extra* CMFCStatusBar::ExtraOf(int nIndex) {
    return nIndex >= 0 && nIndex < static_cast<int>(m_extras.size()) ? &m_extras[static_cast<size_t>(nIndex)] : nullptr;
}

const CMFCStatusBar::Extra* CMFCStatusBar::ExtraOf(int nIndex) const {
    return const_cast<CMFCStatusBar*>(this)->ExtraOf(nIndex);
}

void CMFCStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    Extra* extra = ExtraOf(nIndex);
    if (!extra)
        return;
    // A negative width counts as 0. With cxWidth 80 and a 16 pixel icon the record keeps 80 and
    // the base class gets 96.
    extra->width = std::max(cxWidth, 0);
    CStatusBar::SetPaneInfo(nIndex, nID, nStyle, extra->width + BitmapWidth(extra->icon));
    Apply(nIndex);
}

void CMFCStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    CStatusBar::GetPaneInfo(nIndex, nID, nStyle, cxWidth);
    // Replaces the base class's width, which includes the icon, so that a value read here can go
    // back into SetPaneInfo without growing the pane.
    if (const Extra* extra = ExtraOf(nIndex))
        cxWidth = extra->width;
}

// Reads the id and style back first, so only the width changes. A bad index is stopped by
// SetPaneInfo.
void CMFCStatusBar::SetPaneWidth(int nIndex, int cx) {
    UINT id = 0, style = 0;
    int width = 0;
    CStatusBar::GetPaneInfo(nIndex, id, style, width);
    SetPaneInfo(nIndex, id, style, cx);
}

int CMFCStatusBar::GetPaneWidth(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->width : 0;
}

void CMFCStatusBar::SetPaneIcon(int nIndex, HBITMAP hBmp, COLORREF clrTransparent, BOOL) {
    Extra* extra = ExtraOf(nIndex);
    if (!extra)
        return;
    extra->icon = hBmp;
    extra->transparent = clrTransparent;
    // The icon must be stored before this call: SetPaneInfo measures it for the new total width
    // and Apply then draws it. Passing the stored width keeps the text part as wide as it was.
    SetPaneWidth(nIndex, extra->width);
}

HBITMAP CMFCStatusBar::GetPaneIcon(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->icon : nullptr;
}

COLORREF CMFCStatusBar::GetPaneIconTransparency(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->transparent : 0;
}

void CMFCStatusBar::SetTipText(int nIndex, LPCTSTR pszTipText) {
    if (Extra* extra = ExtraOf(nIndex)) {
        extra->tip = pszTipText ? pszTipText : L"";
        Apply(nIndex);
    }
}

CString CMFCStatusBar::GetTipText(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->tip : CString();
}

void CMFCStatusBar::EnablePaneProgressBar(int nIndex, long nTotal, BOOL bDisplayText, COLORREF, COLORREF, COLORREF) {
    if (Extra* extra = ExtraOf(nIndex)) {
        // Every negative total becomes -1, the mark for no bar, and the position starts again from
        // 0.
        extra->total = nTotal < 0 ? -1 : nTotal;
        extra->position = 0;
        extra->progressText = bDisplayText;
        Apply(nIndex);
    }
}

void CMFCStatusBar::SetPaneProgress(int nIndex, long nCurr, BOOL) {
    Extra* extra = ExtraOf(nIndex);
    // Without a bar the call is ignored; this also keeps std::clamp from getting an upper bound
    // below 0. With a total of 100, a position of 150 is stored as 100.
    if (!extra || extra->total < 0)
        return;
    extra->position = std::clamp(nCurr, 0L, extra->total);
    Apply(nIndex);
}

long CMFCStatusBar::GetPaneProgress(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->position : 0;
}

long CMFCStatusBar::GetPaneProgressTotal(int nIndex) const {
    const Extra* extra = ExtraOf(nIndex);
    return extra ? extra->total : -1;
}

void CMFCStatusBar::InvalidatePaneContent(int nIndex) { Apply(nIndex); }

// The strip's labels are its direct children in pane order; a progress bar lies over its label.
void CMFCStatusBar::Apply(int nIndex) {
    const Extra* extra = ExtraOf(nIndex);
    if (!extra || !m_hWnd)
        return;
    // The GUI-thread code works on this copy, the text and the handle, not on the members.
    const Extra copy = *extra;
    const CString text = GetPaneText(nIndex);
    HWND hwnd = m_hWnd;
    platform::ui::RunOnGuiThread([&] {
        QWidget* strip = platform::ui::WidgetOf(hwnd);
        if (!strip)
            return;
        const QList<QLabel*> labels = strip->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // Labels are matched to panes by position alone, so another QLabel placed directly in the
        // strip before them would shift the match.
        if (nIndex >= labels.size())
            return;
        QLabel* label = labels[nIndex];
        label->setToolTip(platform::ui::ToQString(copy.tip));
        if (copy.icon) {
            label->setPixmap(QPixmap::fromImage(TransparentImage(copy.icon, copy.transparent)));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else if (label->pixmap().isNull() == false) {
            label->setPixmap(QPixmap());
            label->setText(platform::ui::ToQString(text));
        }
        // The object name is how a later call finds the bar again: pane 2 uses paneProgress2.
        const QString barName = QStringLiteral("paneProgress%1").arg(nIndex);
        auto* bar = strip->findChild<QProgressBar*>(barName, Qt::FindDirectChildrenOnly);
        if (copy.total < 0) {
            delete bar;
            return;
        }
        if (!bar) {
            bar = new QProgressBar(strip);
            bar->setObjectName(barName);
        }
        bar->setRange(0, static_cast<int>(copy.total));
        bar->setValue(static_cast<int>(copy.position));
        bar->setTextVisible(copy.progressText != FALSE);
        // The bar takes the label's rectangle anew on each Apply and covers the label.
        bar->setGeometry(label->geometry());
        bar->show();
    });
}

/*
 * Paints a list header by itself and can pass clicks on its items to the list. OnPaint walks the
 * items in display order and hands each to DrawItem, which places image, bitmap and text in turn,
 * the first two narrowing the room left for the text. The item's image number doubles as a state:
 * without an image list, 1 to 4 are check boxes and 5 and 6 are arrows. Colours are cached in
 * members, so ReadColours has to run again when the system colours change.
 */
#include "dialog-toolkit/ui/XHeaderCtrl.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/internal/CheckBoxDrawing.h"

#include "platform/ui/Dc.h"
#include "platform/ui/ImageList.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CXHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CXHeaderCtrl, CHeaderCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SYSCOLORCHANGE()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kFrameBlue = RGB(51, 102, 153);
constexpr COLORREF kCheckGreen = RGB(51, 153, 51);
constexpr COLORREF kMixedGreen = RGB(90, 192, 90);
constexpr UINT kOwnerDrawHeader = 100;

// The header's items in display order (by their left edge).
std::vector<int> DisplayOrder(const CHeaderCtrl& header) {
    // The pairs compare by left edge first and by index on a tie, so a zero-width item, which
    // shares its left edge with its neighbour, still gets a fixed place.
    std::vector<std::pair<int, int>> lefts;
    for (int i = 0; i < header.GetItemCount(); ++i) {
        CRect rect;
        header.GetItemRect(i, &rect);
        lefts.emplace_back(rect.left, i);
    }
    std::stable_sort(lefts.begin(), lefts.end());
    std::vector<int> order;
    for (const auto& [left, index] : lefts)
        order.push_back(index);
    return order;
}

// Joins the points with a one-pixel line, shifted by the offset. LineTo leaves out its end pixel,
// so a closed shape must repeat its first point at the end.
void DrawOutline(CDC* dc, const POINT* points, int count, CPoint offset, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(points[0].x + offset.x, points[0].y + offset.y);
    for (int i = 1; i < count; ++i)
        dc->LineTo(points[i].x + offset.x, points[i].y + offset.y);
    dc->SelectObject(previous);
}

}  // namespace

// The check mark of header and list: four strokes down and right, three up and right.
void DrawCheckMark(CDC* dc, const CRect& box, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = dc->SelectObject(&pen);
    // For a box at (10, 20) the first loop draws at x 19 to 16 from y 23 to 26, and the second
    // goes on at x 15 to 13 from y 27 back to 25. Each stroke is 3 pixels high, as LineTo omits
    // its end.
    int x = box.left + 9;
    int y = box.top + 3;
    for (int i = 0; i < 4; ++i, --x, ++y) {
        dc->MoveTo(x, y);
        dc->LineTo(x, y + 3);
    }
    for (int i = 0; i < 3; ++i, --x, --y) {
        dc->MoveTo(x, y);
        dc->LineTo(x, y + 3);
    }
    dc->SelectObject(previous);
}

// A cross from 3 pixels inside the box (4 at the right), each diagonal twice one pixel apart.
void DrawCross(CDC* dc, const CRect& box, COLORREF colour) {
    // The margins of 3 and 4 pixels use up 7, so a narrower box has no room for a diagonal.
    if (box.Width() <= 7)
        return;
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = dc->SelectObject(&pen);
    const int left = box.left + 3, top = box.top + 3, right = box.right - 4, bottom = box.bottom - 3;
    for (int shift = 0; shift < 2; ++shift) {
        dc->MoveTo(left + shift, top);
        dc->LineTo(right + shift, bottom);
        // The rising diagonal aims one row above the top because LineTo does not draw the end
        // point.
        dc->MoveTo(left + shift, bottom - 1);
        dc->LineTo(right + shift, top - 1);
    }
    dc->SelectObject(previous);
}

CXHeaderCtrl::CXHeaderCtrl() { ReadColours(); }

// Also resets the text colour to the system's; a caller that wants to keep its own colour has to
// save it first, as OnSysColorChange does.
void CXHeaderCtrl::ReadColours() {
    m_cr3DHighLight = GetSysColor(COLOR_3DHIGHLIGHT);
    m_cr3DShadow = GetSysColor(COLOR_3DSHADOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crBtnText = GetSysColor(COLOR_BTNTEXT);
    m_rgbText = m_crBtnText;
}

CImageList* CXHeaderCtrl::SetImageList(CImageList* imageList) {
    // A null or empty list leaves the recorded icon size as it was. DrawImage uses that size to
    // centre and clip the icons.
    if (imageList && imageList->GetImageCount() > 0)
        ImageList_GetIconSize(imageList->m_hImageList, &m_iconWidth, &m_iconHeight);
    return CHeaderCtrl::SetImageList(imageList);
}

// Reports the background as erased, since OnPaint fills the whole clip area itself and a separate
// erase would only flicker.
BOOL CXHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXHeaderCtrl::OnSysColorChange() {
    Default();
    const COLORREF text = m_rgbText;
    // The text colour counts as set by the program when it differs from the cached button text.
    // This has to be tested before ReadColours overwrites both values.
    const bool ownText = text != m_crBtnText;
    ReadColours();
    if (ownText)
        m_rgbText = text;
}

// The second press of a double click arrives as a separate message; it is treated as a plain press
// so that quick clicks on a check box are not lost.
void CXHeaderCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CXHeaderCtrl::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bDirectColumnClick && m_pListCtrl) {
        for (int item : DisplayOrder(*this)) {
            CRect rect;
            GetItemRect(item, &rect);
            if (rect.PtInRect(point)) {
                m_pListCtrl->OnHeaderColumnClick(item);
                break;
            }
        }
    }
    CHeaderCtrl::OnLButtonDown(flags, point);
}

void CXHeaderCtrl::OnPaint() {
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDc and so destroyed before it: the buffer is copied to the window while
    // the paint context is still valid.
    std::unique_ptr<CMemDC> memory;
    if (m_bDoubleBuffer)
        memory = std::make_unique<CMemDC>(paintDc, client);
    CDC* dc = memory ? &memory->GetDC() : &paintDc;

    CRect clip;
    dc->GetClipBox(&clip);
    dc->FillSolidRect(&clip, m_cr3DFace);
    CPen highlight(PS_SOLID, 1, m_cr3DHighLight);
    CPen shadow(PS_SOLID, 1, m_cr3DShadow);
    CFont* previousFont = dc->SelectObject(GetFont());
    CPen* previousPen = dc->SelectObject(&highlight);
    dc->SetBkColor(m_cr3DFace);
    dc->SetTextColor(m_crBtnText);

    const std::vector<int> order = DisplayOrder(*this);
    int width = 0;
    for (size_t position = 0; position < order.size(); ++position) {
        const int index = order[position];
        wchar_t text[161] = {};
        HDITEM item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
        item.pszText = text;
        // One less than the buffer, which leaves room for the terminating zero.
        item.cchTextMax = 160;
        GetItem(index, &item);
        CRect rect;
        GetItemRect(index, &rect);
        width += item.cxy;
        if (item.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = kOwnerDrawHeader;
            draw.hDC = dc->GetSafeHdc();
            draw.itemID = static_cast<UINT>(index);
            draw.rcItem = rect;
            draw.hwndItem = m_hWnd;
            DrawItem(&draw);
        } else {
            CRect inner = rect;
            inner.DeflateRect(m_nSpace, 0);
            DrawItem(dc, inner, item);
        }
        // Engraved divider: a dark line on the item's last pixel column and a light one just right
        // of it. The last item in display order gets none, and the highlight pen is selected again
        // for the next round.
        if (m_bDividerLines && position + 1 < order.size()) {
            dc->SelectObject(&shadow);
            dc->MoveTo(rect.right - 1, rect.top + 2);
            dc->LineTo(rect.right - 1, rect.bottom - 2);
            dc->SelectObject(&highlight);
            dc->MoveTo(rect.right, rect.top + 2);
            dc->LineTo(rect.right, rect.bottom - 2);
        }
    }
    // The raised frame ends with the summed item widths, so the empty strip to the right of the
    // last item stays flat.
    if (width > 0) {
        CRect frame = client;
        frame.right = frame.left + width;
        dc->Draw3dRect(&frame, m_cr3DHighLight, m_cr3DShadow);
    }
    // The local pens must be out of the device context before they are destroyed at the end of the
    // function.
    dc->SelectObject(previousFont);
    dc->SelectObject(previousPen);
}

void CXHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) { ASSERT(false); }

void CXHeaderCtrl::DrawItem(CDC* dc, CRect rect, HDITEM& item) {
    if (!(item.mask & HDI_FORMAT))
        return;
    if ((item.fmt & HDF_BITMAP) && !(item.mask & HDI_BITMAP))
        return;
    // With spacing 6, an item from 0 to 100 arrives here as 6 to 94. A check box 13 wide moves the
    // left edge to 25, a bitmap 16 wide moves the right edge to 72, and the text gets 25 to 72.
    const int imageWidth = DrawImage(dc, rect, item);
    if (imageWidth > 0)
        rect.left += imageWidth + m_nSpace;
    const int bitmapWidth = DrawBitmap(dc, rect, item);
    if (bitmapWidth > 0)
        rect.right -= bitmapWidth + m_nSpace;
    DrawText(dc, rect, item);
}

int CXHeaderCtrl::DrawImage(CDC* dc, CRect rect, const HDITEM& item) {
    const int image = item.iImage;
    // Number 0 means no image, with an image list as well, so entry 0 of a list is never shown.
    if (image == 0 || rect.IsRectEmpty())
        return 0;
    CImageList* images = GetImageList();
    if (m_bUseImageList && images) {
        // CLR_DEFAULT makes DrawEx use the list's own background colour, so that is set to the
        // header's for the call and then put back.
        const COLORREF previous = images->SetBkColor(dc->GetBkColor());
        const CPoint at(rect.left, rect.top + (rect.Height() - m_iconHeight) / 2);
        images->DrawEx(dc, image, at, CSize(std::min(m_iconWidth, rect.Width()), m_iconHeight), CLR_DEFAULT,
                       CLR_DEFAULT, ILD_NORMAL);
        images->SetBkColor(previous);
        return m_iconWidth;
    }
    if (image < 1 || image > 6)
        return 0;
    CRect box(rect.left, rect.top + (rect.Height() - kCheckBox) / 2, rect.left + kCheckBox, 0);
    box.bottom = box.top + kCheckBox;
    if (image <= 4) {
        dc->FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
        CBrush frame(kFrameBlue);
        dc->FrameRect(&box, &frame);
        if (image == 2)
            DrawCheckMark(dc, box, kCheckGreen);
        if (image == 3) {
            CRect mixed = box;
            mixed.DeflateRect(3, 3);
            dc->FillSolidRect(&mixed, kMixedGreen);
        }
        if (image == 4)
            DrawCross(dc, box, kCheckCrossRed);
        return kCheckBox;
    }
    // The arrow box: 1 pixel less at top and bottom, 3 at the right, moved up and left by one.
    CRect arrow(box.left, box.top + 1, box.right - 3, box.bottom - 1);
    // For a 13-pixel box at (0, 0) this gives l = -1, t = 0, r = 9, b = 11 and w = 10: the down
    // arrow has its tip at (4, 11), its shaft runs from x 2 to 6, and the width returned is 6.
    arrow.OffsetRect(-1, -1);
    const int l = arrow.left, t = arrow.top, r = arrow.right, b = arrow.bottom, w = arrow.Width();
    const POINT down[8] = {{l + 3, t}, {l + 3, b - 5}, {l, b - 5}, {l + w / 2, b},
                           {r, b - 5}, {r - 3, b - 5}, {r - 3, t}, {l + 3, t}};
    const POINT up[8] = {{l, t + 5},     {l + 3, t + 5}, {l + 3, b},     {r - 3, b},
                         {r - 3, t + 5}, {r, t + 5},     {l + w / 2, t}, {l, t + 5}};
    const POINT* points = image == 5 ? down : up;
    // The light and dark copies are shifted by a pixel and drawn first; the blue outline comes
    // last so that it lies on top of them.
    DrawOutline(dc, points, 8, CPoint(-1, -1), m_cr3DHighLight);
    DrawOutline(dc, points, 8, CPoint(1, 0), m_cr3DShadow);
    DrawOutline(dc, points, 8, CPoint(0, 1), m_cr3DShadow);
    DrawOutline(dc, points, 8, CPoint(0, 0), kFrameBlue);
    return w - 4;
}

int CXHeaderCtrl::DrawBitmap(CDC* dc, CRect rect, const HDITEM& item) {
    if (!(item.fmt & HDF_BITMAP) || !item.hbm || rect.Width() < 1)
        return 0;
    CBitmap* bitmap = CBitmap::FromHandle(static_cast<HBITMAP>(item.hbm));
    BITMAP info{};
    // A bitmap wider than the room left is dropped whole, and the 0 returned leaves that room to
    // the text.
    if (!bitmap || !bitmap->GetBitmap(&info) || info.bmWidth > rect.Width())
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* previous = memory.SelectObject(bitmap);
    dc->BitBlt(rect.right - info.bmWidth, rect.top + (rect.Height() - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
               &memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that is deleted, because a bitmap can be
    // selected into only one context at a time.
    memory.SelectObject(previous);
    return info.bmWidth;
}

int CXHeaderCtrl::DrawText(CDC* dc, CRect rect, const HDITEM& item) {
    const CString text = (item.mask & HDI_TEXT) && item.pszText ? CString(item.pszText) : CString();
    const CSize extent = dc->GetTextExtent(text);
    if (rect.Width() > 0 && (item.mask & HDI_TEXT) && (item.fmt & HDF_STRING)) {
        const COLORREF previous = dc->SetTextColor(m_rgbText);
        UINT align = DT_LEFT;
        // A non-negative m_nFormat overrides the alignment of each item: 1 centres, 2 aligns
        // right, other values align left. At -1 the item's own format decides.
        if (m_nFormat >= 0)
            align = m_nFormat == 1 ? DT_CENTER : m_nFormat == 2 ? DT_RIGHT : DT_LEFT;
        else
            align = (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER  ? DT_CENTER
                    : (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                                                                : DT_LEFT;
        dc->DrawText(text, &rect, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        dc->SetTextColor(previous);
    }
    // The measured width is cut to the room available: a text of 120 pixels in 47 reports 47, and
    // an empty rectangle reports 0.
    return std::clamp(static_cast<int>(extent.cx), 0, std::max(rect.Width(), 0));
}

// Cell drawing of the extended list: every cell of the report view is drawn here in the
// custom-draw pass, and the empty list shows its text.

#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/internal/CheckBoxDrawing.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/ImageList.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Equals LVSIL_SMALL, the image list a report view takes its icons from.
constexpr int kSmallImages = 1;
constexpr COLORREF kProgressFace = RGB(224, 224, 224);

// COLORREF keeps red in its lowest byte while a GDI+ colour is ordered alpha, red, green, blue, so
// the channels are passed one by one instead of copying the number.
Gdiplus::Color ToColor(COLORREF colour, BYTE alpha = 255) {
    return Gdiplus::Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Turns the column's heading format into a DrawText flag. The mask strips the other format bits,
// such as those for images. If the column cannot be read, the zeroed structure yields left
// alignment.
UINT ColumnAlignment(const CListCtrl& list, int column) {
    LVCOLUMN format{};
    format.mask = LVCF_FMT;
    list.GetColumn(column, &format);
    const int justify = format.fmt & LVCFMT_JUSTIFYMASK;
    return justify == LVCFMT_CENTER ? DT_CENTER : justify == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
}

}  // namespace

// The control asks in stages, and each answer requests the next: the whole list, then each item,
// then each cell. Without CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW the cell stage would
// never arrive and the control would draw the rows itself.
void CXListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        // The item's lParam is its Row record. An item without one keeps CDRF_DODEFAULT, set
        // above, and is drawn by the control.
        if (!reinterpret_cast<Row*>(draw->nmcd.lItemlParam) || !draw->nmcd.hdc)
            return;
        CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
        // The default drawing is skipped after this call, so whatever DrawCell leaves unpainted
        // stays unpainted.
        DrawCell(dc, row, draw->iSubItem, CRect(draw->nmcd.rc), draw->nmcd.uItemState);
        *result = CDRF_SKIPDEFAULT;
        return;
    }
    default: return;
    }
}

// Settles the text and background colours first, then hands the cell to the drawing of exactly one
// kind. Later colour rules override earlier ones: the cell's own, then disabled, then selected.
void CXListCtrl::DrawCell(CDC* dc, int row, int column, const CRect& rect, UINT itemState) {
    XLISTCTRLDATA* cell = Cell(row, column);
    if (!cell)
        return;
    COLORREF text = cell->crText;
    COLORREF background = cell->crBackground;
    // A disabled cell always gets grey text, but its background changes only if it was the plain
    // window colour, so a cell coloured by the owner keeps its colour.
    if (!(cell->flags & XLC_ENABLED)) {
        text = m_colours.grayText;
        if (background == m_colours.window)
            background = m_colours.btnFace2;
    }
    // Without full-row selection only column 0 shows the selection. With the focus elsewhere, even
    // in a child window of the list, the selected row turns to the muted pair if LVS_SHOWSELALWAYS
    // is set, and otherwise looks unselected.
    if ((itemState & CDIS_SELECTED) && ((GetExtendedStyle() & LVS_EX_FULLROWSELECT) || column == 0)) {
        if (GetFocus() == this) {
            text = m_colours.highlightText;
            background = m_colours.highlight;
        } else if (GetStyle() & LVS_SHOWSELALWAYS) {
            text = m_colours.windowText;
            background = m_colours.btnFace2;
        }
    }

    // A copy, because DrawImage moves its left edge past the icon and the next step draws in what
    // remains.
    CRect area = rect;
    // The order decides when a cell carries several kinds: a cell with both a check state and
    // XLC_COMBO is drawn as a check box. XLC_CUSTOMDRAW without a function falls through to plain
    // text.
    if (cell->flags & XLC_PROGRESS) {
        DrawImage(dc, *cell, area, background);
        DrawProgress(dc, row, column, *cell, area);
    } else if (cell->checkState >= 0) {
        FillCell(dc, *cell, area, background);
        DrawCheckbox(dc, row, column, *cell, area, text, background);
    } else if (cell->flags & XLC_COMBO) {
        FillCell(dc, *cell, area, background);
        DrawImage(dc, *cell, area, background);
        DrawComboFace(dc, row, column, *cell, area, text, background);
    } else if ((cell->flags & XLC_CUSTOMDRAW) && cell->ExtraOrDefault().customDraw) {
        // The owner's function gets the cell unfilled and is not told the colours chosen above, so
        // it has to paint the background and any sign of selection itself.
        cell->ExtraOrDefault().customDraw(row, column, dc, area);
    } else {
        FillCell(dc, *cell, area, background);
        DrawImage(dc, *cell, area, background);
        DrawText(dc, row, column, *cell, area, text, background);
    }
}

// White as the marker colour means no marker, so a white marker cannot be shown.
void CXListCtrl::FillCell(CDC* dc, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF background) const {
    dc->FillSolidRect(&rect, background);
    if (cell.crMarker != 0xFFFFFF)
        DrawMarker(dc, rect, cell.crMarker);
}

void CXListCtrl::DrawMarker(CDC* dc, const CRect& rect, COLORREF marker) const {
    CRect bar = rect;
    bar.DeflateRect(1, 2);
    // A cell up to 2 pixels wide or 4 high has nothing left after the deflation, and a gradient
    // needs a line of some length.
    if (bar.IsRectEmpty())
        return;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const auto left = static_cast<Gdiplus::REAL>(bar.left);
    // The gradient line ends 5% beyond the bar. GDI+ repeats a gradient past its end, so this
    // keeps the solid starting colour from reappearing at the right edge. For a bar 100 wide the
    // line is 105 long, and alpha at the edge is still about 16.
    const auto end = left + 1.05f * static_cast<Gdiplus::REAL>(bar.Width());
    Gdiplus::LinearGradientBrush brush(Gdiplus::PointF(left, 0), Gdiplus::PointF(end, 0), ToColor(marker, 255),
                                       ToColor(marker, 0));
    const Gdiplus::Color colours[3] = {ToColor(marker, 255), ToColor(marker, 240), ToColor(marker, 0)};
    const Gdiplus::REAL positions[3] = {0.0f, 0.3f, 1.0f};
    // Replaces the two colours given to the constructor. The positions must start at 0 and end at
    // 1; here the marker stays nearly solid for the first 30% and then fades out.
    brush.SetInterpolationColors(colours, positions, 3);
    graphics.FillRectangle(&brush, left, static_cast<Gdiplus::REAL>(bar.top), static_cast<Gdiplus::REAL>(bar.Width()),
                           static_cast<Gdiplus::REAL>(bar.Height()));
}

// Draws the icon and moves the caller's rectangle past it; without an icon or an image list the
// rectangle is left as it was. It fills the cell itself because the progress branch of DrawCell
// calls it with no fill before.
void CXListCtrl::DrawImage(CDC* dc, const XLISTCTRLDATA& cell, CRect& rect, COLORREF background) const {
    CImageList* images = GetImageList(kSmallImages);
    if (cell.image < 0 || !images)
        return;
    FillCell(dc, cell, rect, background);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images->m_hImageList, &width, &height);
    const int spacing = m_HeaderCtrl.m_nSpace;
    const CPoint at(rect.left + spacing, rect.top + (rect.Height() - height) / 2);
    // Cuts the icon to the column: with a spacing of 3, a 16-pixel icon in a cell 12 wide is drawn
    // 9 wide, and a cell narrower than the spacing gives 0.
    const CSize size(std::min(width, std::max(rect.Width() - spacing, 0)), std::min(height, rect.Height()));
    // CLR_DEFAULT makes the draw use the image list's own background colour, so the transparent
    // parts take the cell's colour. The image list serves all cells, hence the old colour is put
    // back.
    const COLORREF previous = images->SetBkColor(background);
    images->DrawEx(dc, cell.image, at, size, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
    images->SetBkColor(previous);
    rect.left += spacing + width;
}

// Returns null for a cell that is neither bold nor underlined, meaning the font in the DC stays.
// Otherwise it derives the font from the one currently selected, so it must be called before
// another is selected. A single font is cached; the pointer holds only until a call that needs a
// different one.
CFont* CXListCtrl::CellFont(CDC* dc, const XLISTCTRLDATA& cell) {
    if (!(cell.flags & (XLC_BOLD | XLC_UNDERLINE)))
        return nullptr;
    LOGFONT logFont{};
    CFont* current = dc->GetCurrentFont();
    if (!current || !current->GetLogFont(&logFont))
        return nullptr;
    if (cell.flags & XLC_BOLD)
        logFont.lfWeight = 700;
    if (cell.flags & XLC_UNDERLINE)
        logFont.lfUnderline = TRUE;
    // Replacing the cached font destroys the old one, which therefore must no longer be selected
    // in a DC. Cells alternating between bold and underlined rebuild it at each change.
    if (!m_cellFontValid || std::memcmp(&logFont, &m_cellFontFor, sizeof(LOGFONT)) != 0) {
        m_cellFont = std::make_unique<CFont>();
        m_cellFont->CreateFontIndirect(&logFont);
        m_cellFontFor = logFont;
        m_cellFontValid = true;
    }
    return m_cellFont.get();
}

// Expects the background to be painted already and so draws transparently; the background
// parameter is unused.
void CXListCtrl::DrawText(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF text,
                          COLORREF) {
    const CString content = CellText(row, column, &cell);
    if (content.IsEmpty())
        return;
    CRect area = rect;
    area.DeflateRect(m_nPadding, 0);
    CFont* font = CellFont(dc, cell);
    CFont* previous = font ? dc->SelectObject(font) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc->SetTextColor(text);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as it
    // is instead of underlining the next letter.
    dc->DrawText(content, &area,
                 ColumnAlignment(*this, column) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                     (m_bUseEllipsis ? DT_END_ELLIPSIS : 0));
    dc->SetTextColor(previousColour);
    dc->SetBkMode(mode);
    // Takes the cached font out of the DC, so that a later CellFont call may replace it.
    if (previous)
        dc->SelectObject(previous);
}

void CXListCtrl::DrawCheckbox(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, const CRect& rect, COLORREF text,
                              COLORREF) {
    const bool enabled = (cell.flags & XLC_ENABLED) != 0;
    const CString content = CellText(row, column, &cell);
    CRect box;
    // A box without text is centred, one with text stands near the left edge. In a cell from 100
    // to 140 the box starts at 113 alone and at 109 with text.
    box.left = content.IsEmpty() ? rect.left + rect.Width() / 2 - 7 : rect.left + 9;
    box.top = rect.top + (rect.Height() - kCheckBox) / 2;
    box.right = box.left + kCheckBox;
    box.bottom = box.top + kCheckBox;
    const COLORREF frame = enabled ? m_colours.frameBlue : m_colours.grayText;
    // States 3 and 4 are the radio button on and off; below that it is a square, empty for 0, with
    // a check mark for 1 and a cross for 2.
    if (cell.checkState >= 3) {
        CRect circle = box;
        circle.DeflateRect(1, 1);
        Gdiplus::Graphics graphics(dc->GetSafeHdc());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        const Gdiplus::RectF ellipse(static_cast<Gdiplus::REAL>(circle.left), static_cast<Gdiplus::REAL>(circle.top),
                                     static_cast<Gdiplus::REAL>(circle.Width()),
                                     static_cast<Gdiplus::REAL>(circle.Width()));
        // Only an enabled radio button is filled; a disabled one is just a grey ring over the
        // cell's background.
        if (enabled) {
            if (cell.checkState == 3) {
                Gdiplus::GraphicsPath path;
                path.AddEllipse(ellipse);
                Gdiplus::PathGradientBrush brush(&path);
                const auto third = static_cast<Gdiplus::REAL>(circle.Width()) / 3.0f;
                // The light centre sits a third in from the top left, which makes the dot look
                // like a lit ball.
                brush.SetCenterPoint(Gdiplus::PointF(ellipse.X + third, ellipse.Y + third));
                brush.SetCenterColor(Gdiplus::Color(255, 150, 255, 150));
                Gdiplus::Color surround = ToColor(m_colours.checkGreen);
                INT count = 1;
                brush.SetSurroundColors(&surround, &count);
                graphics.FillEllipse(&brush, ellipse);
            } else {
                Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
                graphics.FillEllipse(&white, ellipse);
            }
        }
        // Drawn after the filling so that the ring covers its edge.
        Gdiplus::Pen pen(ToColor(frame), 1.0f);
        graphics.DrawEllipse(&pen, ellipse);
    } else {
        CBrush frameBrush(frame);
        dc->FrameRect(&box, &frameBrush);
        if (cell.checkState == 1)
            DrawCheckMark(dc, box, enabled ? m_colours.checkGreen : m_colours.grayText);
        if (cell.checkState == 2)
            DrawCross(dc, box, enabled ? kCheckCrossRed : m_colours.grayText);
    }
    if (content.IsEmpty())
        return;
    // The text follows the box, left-aligned whatever the column's format, and in the DC's font,
    // since CellFont is not asked here.
    CRect area(box.right + 4, rect.top, rect.right, rect.bottom);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previous = dc->SetTextColor(text);
    dc->DrawText(content, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (m_bUseEllipsis ? DT_END_ELLIPSIS : 0));
    dc->SetTextColor(previous);
    dc->SetBkMode(mode);
}

void CXListCtrl::DrawComboFace(CDC* dc, int row, int column, const XLISTCTRLDATA& cell, CRect rect, COLORREF text,
                               COLORREF background) {
    // A disabled combo cell has no arrow and gives its whole width to the text.
    if (!(cell.flags & XLC_ENABLED)) {
        DrawText(dc, row, column, cell, rect, text, background);
        return;
    }
    CRect inner = rect;
    inner.DeflateRect(m_nPadding, 0);
    const int x = inner.right - kCheckBox;
    // Centres an arrow box 11 high: in a cell 21 high y is 5 below the top, and the triangle
    // reaches from 8 to 15.
    const int y = inner.top + (inner.Height() - 11) / 2;
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::PointF corners[3] = {
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(x + 3), static_cast<Gdiplus::REAL>(y + 3)),
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(x + 11), static_cast<Gdiplus::REAL>(y + 3)),
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(x + 7), static_cast<Gdiplus::REAL>(y + 10))};
    Gdiplus::LinearGradientBrush fill(Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(y + 3)),
                                      Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(y + 10)),
                                      Gdiplus::Color(0, 255, 255, 255), ToColor(m_colours.checkGreen, 180));
    graphics.FillPolygon(&fill, corners, 3);
    Gdiplus::Pen outline(ToColor(m_colours.checkGreen, 180), 0.7f);
    graphics.DrawPolygon(&outline, corners, 3);
    CRect textArea = rect;
    // DrawText takes the padding off both sides again, so adding it here makes the text end
    // exactly at x, where the arrow's box begins.
    textArea.right = x + m_nPadding;
    DrawText(dc, row, column, cell, textArea, text, background);
}

void CXListCtrl::DrawProgress(CDC* dc, int, int, const XLISTCTRLDATA& cell, const CRect& rect) {
    CRect bar(rect.left + 1, rect.top, rect.right, rect.bottom - 1);
    dc->FillSolidRect(&bar, kProgressFace);
    dc->Draw3dRect(&bar, RGB(0, 0, 0), m_colours.btnShadow2);
    // At zero or less only the empty frame appears, without text even if text is switched on.
    if (cell.ExtraOrDefault().progress <= 0)
        return;
    CRect inner(bar.left + 1, bar.top + 1, bar.right, bar.bottom - 1);
    CRect filled = inner;
    // Multiplies before dividing to keep the fraction: 33% of 150 pixels gives 49. The limit of
    // 100 holds the bar inside its frame, while the text below still prints the value as given,
    // such as 130%.
    filled.right = filled.left + inner.Width() * std::min(cell.ExtraOrDefault().progress, 100) / 100;
    // The bar takes the cell's own background colour, so neither selection nor the disabled state
    // changes it.
    dc->FillSolidRect(&filled, cell.crBackground);
    if (!cell.ExtraOrDefault().progressShowText)
        return;
    wchar_t text[64];
    // The caller's format receives progressTextValue, not the percentage: "%d files" with a text
    // value of 12 shows "12 files".
    if (cell.ExtraOrDefault().progressFormat.IsEmpty())
        std::swprintf(text, 64, L"%d%%", cell.ExtraOrDefault().progress);
    else
        std::swprintf(text, 64, cell.ExtraOrDefault().progressFormat.GetString(),
                      cell.ExtraOrDefault().progressTextValue);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previous = dc->GetTextColor();
    CRect rest = inner;
    rest.left = filled.right;
    const struct {
        CRect clip;
        COLORREF colour;
    } parts[2] = {{filled, kProgressFace}, {rest, cell.crText}};
    // The same text is drawn twice at the same place, each time clipped to one part, so a letter
    // crossing the bar's end changes colour there. With the bar ending at 49 of 150, the first
    // pass shows pixels 0 to 49 and the second the rest.
    for (const auto& part : parts) {
        if (part.clip.IsRectEmpty())
            continue;
        // IntersectClipRect can only narrow the clip region. Without restoring the DC, the second
        // part would be cut against the first and vanish.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&part.clip);
        dc->SetTextColor(part.colour);
        CRect area = inner;
        dc->DrawText(text, -1, &area, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->RestoreDC(saved);
    }
    dc->SetTextColor(previous);
    dc->SetBkMode(mode);
}

// ---- Empty list and erasing ----

void CXListCtrl::OnPaint() {
    // This test has to come before the CPaintDC, whose construction validates the update region
    // and would leave the control nothing to paint.
    if (GetItemCount() > 0 || m_strEmptyList.IsEmpty()) {
        Default();
        return;
    }
    // The empty list draws itself whole: its background and the text below the header.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_colours.window);
    DrawEmptyListText();
}

void CXListCtrl::DrawEmptyListText() {
    CWindowDC dc(this);
    const int saved = dc.SaveDC();
    CRect area;
    GetWindowRect(&area);
    ScreenToClient(&area);
    // Keeps the text below a visible header; with a header bottom of 24 it starts at 34, counting
    // the gap added below.
    if (m_HeaderCtrl.IsWindow() && m_HeaderCtrl.IsWindowVisible()) {
        CRect header;
        m_HeaderCtrl.GetWindowRect(&header);
        ScreenToClient(&header);
        area.top = std::max(area.top, header.bottom);
    }
    area.top += 10;
    dc.FillSolidRect(&area, m_colours.window);
    dc.SetTextColor(m_colours.windowText);
    dc.SetBkColor(m_colours.window);
    dc.SelectStockObject(ANSI_VAR_FONT);
    dc.DrawText(m_strEmptyList, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    // Undoes the colours and the stock font in one step.
    dc.RestoreDC(saved);
}

// With rows present, erases only what no row covers. The cells paint their own background, so
// erasing beneath them would make the list flicker.
BOOL CXListCtrl::OnEraseBkgnd(CDC* dc) {
    if (GetItemCount() == 0 || !dc)
        return static_cast<BOOL>(Default());
    CRect clip;
    const int clipped = dc->GetClipBox(&clip);
    ASSERT(clipped != ERROR);
    if (clipped == ERROR)
        return TRUE;
    const int top = GetTopIndex();
    // GetCountPerPage counts only rows that fit entirely, so top plus that count is the row cut
    // off at the bottom. With top 10 and 20 per page this is row 30 of 100, but row 24 if there
    // are only 25.
    const int last = std::min(top + GetCountPerPage(), GetItemCount() - 1);
    CRect first;
    CRect bottom;
    GetItemRect(top, &first, LVIR_BOUNDS);
    GetItemRect(last, &bottom, LVIR_BOUNDS);
    const COLORREF window = m_colours.window;
    // Three strips remain: above the first row, below the last, and right of the last column. Each
    // is filled only if the clip box reaches into it.
    if (clip.top < first.top)
        dc->FillSolidRect(clip.left, clip.top, clip.Width(), first.top - clip.top, window);
    if (clip.bottom > bottom.bottom)
        dc->FillSolidRect(clip.left, bottom.bottom, clip.Width(), clip.bottom - bottom.bottom, window);
    if (clip.right > first.right)
        dc->FillSolidRect(first.right, clip.top, clip.right - first.right, clip.Height(), window);
    return TRUE;
}

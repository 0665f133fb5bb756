/*
 * Shows a colour-index picture in a child window and draws a selection rectangle and a circular
 * marker over it. Create sizes window and picture together, and OnPaint draws picture, selection
 * and marker in that order, so the later ones lie on top. SetCursorPos keeps the cursor as
 * fractions of the client size, which DrawMarker turns back into pixels for the window or for a
 * target of another size. Both rely on m_clientRect, which Create and OnPaint refresh. Mouse
 * messages reach the CPoint handlers, which pass plain coordinates to the virtual operations of
 * the area.
 */
#include "spectrogram-3d/ui/DibWindow.h"

#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/WindowClass.h"

#include <algorithm>
#include <cmath>

BEGIN_MESSAGE_MAP(CDibWindow, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// Index (value / divisor) modulo 32, never negative; a divisor below 1 counts as 1.
unsigned char Stripe(int value, int divisor) {
    // The remainder of a negative value is negative or zero: value -5 with divisor 2 gives -2,
    // which the next line turns into 30.
    int const index = (value / std::max(1, divisor)) % 32;
    return static_cast<unsigned char>(index < 0 ? index + 32 : index);
}

}  // namespace

CDibWindow::CDibWindow() : CDibArea(false) {}

CDibWindow::~CDibWindow() {
    // The window goes while the members still exist, because messages sent during its destruction
    // can reach the handlers of this class.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDibWindow::Create(CWnd* parent, CRect const& rect, DWORD style, UINT id) {
    m_cursor = ::LoadCursor(nullptr, IDC_CROSS);
    LPCTSTR windowClass = nullptr;
    try {
        windowClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, m_cursor,
                                          static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), nullptr);
    } catch (CResourceException* error) {
        // After a failed registration windowClass stays null and the creation below is still
        // attempted; its result tells the caller.
        error->Delete();
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::DibClassFailed));
    }
    m_windowRect = rect;
    BOOL const made = CWnd::Create(windowClass, L"DibWindow", style, rect, parent, id);
    if (made)
        GetClientRect(&m_clientRect);
    // Without growing, a rectangle wider than the pixel buffer gets a picture of the buffer's
    // width. OnSizeChanged then corrects m_windowRect, so that must be set before this call.
    Resize(rect.Width(), rect.Height(), false);
    return made;
}

void CDibWindow::SetCursorPos(int x, int y) {
    m_cursorX = x;
    m_cursorY = y;
    // Fractions let the marker follow to a target of another size: x 150 in a client width of 600
    // is 0.25, which is 300 on a target 1200 wide. An empty client area gives 0 instead of a
    // division by zero.
    m_cursorFractionX =
        m_clientRect.Width() > 0 ? static_cast<float>(x) / static_cast<float>(m_clientRect.Width()) : 0.0f;
    m_cursorFractionY =
        m_clientRect.Height() > 0 ? static_cast<float>(y) / static_cast<float>(m_clientRect.Height()) : 0.0f;
}

void CDibWindow::DrawMarker(CDC* dc, CRect const& target) {
    if (dc == nullptr || m_clientRect.Width() <= 0)
        return;
    // The width ratio alone scales the radius for both axes, so the marker stays a circle even
    // when the target has other proportions.
    float const scale = static_cast<float>(target.Width()) / static_cast<float>(m_clientRect.Width());
    int const q = static_cast<int>(7.0f * scale + 0.5f);
    int const x = static_cast<int>(static_cast<float>(target.Width()) * m_cursorFractionX + 0.5f);
    int const y = static_cast<int>(static_cast<float>(target.Height()) * m_cursorFractionY + 0.5f);
    // The brightness under the marker, in picture pixels around the cursor's place in the
    // picture (rows counted from the top, as the cursor is).
    int const px = static_cast<int>(static_cast<float>(Width()) * m_cursorFractionX + 0.5f);
    int const py = static_cast<int>(static_cast<float>(Height()) * m_cursorFractionY + 0.5f);
    long sum = 0;
    long count = 0;
    RGBQUAD const* colours = ColourTable();
    for (int row = py - 7; row <= py + 7; ++row)
        for (int column = px - 7; column <= px + 7; ++column) {
            if (row < 0 || row >= Height() || column < 0 || column >= Width())
                continue;
            // Pixel rows count from the bottom and the cursor from the top: with a height of 100,
            // row 0 here reads pixel row 99.
            unsigned char const index = *Pixel(column, Height() - 1 - row);
            if (index >= kColours)
                continue;
            sum += colours[index].rgbRed + colours[index].rgbGreen + colours[index].rgbBlue;
            count += 3;
        }
    // The mean of the colour channels, 0 to 255, decides the pen: white below 120, black
    // otherwise. With no pixel inside the picture count is 0 and the pen is black.
    bool const dark = count > 0 && sum / count < 120;
    // Scale 1 gives 1 and scale 1.7 gives 2; below 0.7 it gives 0, which GDI draws one pixel wide.
    int const width = static_cast<int>(scale + 0.3f);
    CPen pen(PS_INSIDEFRAME, width, dark ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CPen* previousPen = dc->SelectObject(&pen);
    CGdiObject* previousBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    int const cx = target.left + x;
    int const cy = target.top + y;
    // Ellipse leaves out the right and bottom edge of its rectangle, hence the + 1 to keep the
    // circle centred.
    dc->Ellipse(cx - q, cy - q, cx + q + 1, cy + q + 1);
    // Offset of the circle's diagonal points: q 7 gives 5. From there four strokes run inwards and
    // stop near the centre, so the marked spot stays visible.
    int const d = static_cast<int>(static_cast<float>(q) * std::sqrt(0.5f) + 0.4f);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            dc->MoveTo(cx + sx * d, cy + sy * d);
            dc->LineTo(cx + sx * width, cy + sy * width);
        }
    // The old brush and pen go back before the local pen is destroyed, as GDI must not delete a
    // pen that is still selected.
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

// A growing offset moves the stripes right (0), up (1), left (2) or down (3). Width 100, offset 0
// and divisor 10 give pattern 0 the index 10 in column 0 and 0 in column 99.
void CDibWindow::FillStripes(int offset, int pattern, int divisor) {
    switch (pattern) {
    case 0:
        for (int row = 0; row < Height(); ++row)
            for (int j = 0; j < Width(); ++j)
                *Pixel(j, row) = Stripe(Width() + offset - j, divisor);
        return;
    case 1:
        for (int i = 0; i < Height(); ++i)
            std::fill_n(Row(Height() - 1 - i), Width(), Stripe(offset + i, divisor));
        return;
    case 2:
        for (int row = 0; row < Height(); ++row)
            for (int j = 0; j < Width(); ++j)
                *Pixel(j, row) = Stripe(offset + j, divisor);
        return;
    case 3:
        for (int i = 0; i < Height(); ++i)
            std::fill_n(Row(i), Width(), Stripe(offset + i, divisor));
        return;
    default: CDibArea::FillContent();
    }
}

void CDibWindow::DottedRow(int row, int index, int step) {
    if (row < 0 || row >= Height())
        return;
    // A step of 0 would never end the loop, so it becomes 1.
    step = std::clamp(step, 1, 2048);
    for (int column = 0; column < Width(); column += step)
        *Pixel(column, row) = static_cast<unsigned char>(index);
}

void CDibWindow::DottedColumn(int column, int index, int step) {
    if (column < 0 || column >= Width())
        return;
    step = std::clamp(step, 1, 2048);
    for (int row = 0; row < Height(); row += step)
        *Pixel(column, row) = static_cast<unsigned char>(index);
}

void CDibWindow::DrawStretched(CDC* dc, CRect const& target, bool frame) {
    CDibArea::DrawStretched(dc, target, frame);
    if (m_markerShown)
        DrawMarker(dc, target);
}

void CDibWindow::OnSizeChanged() {
    // Left and top stay as Create set them; the window itself is not moved or resized here.
    m_windowRect.right = m_windowRect.left + Width();
    m_windowRect.bottom = m_windowRect.top + Height();
}

// The shape is just noted here; OnSetCursor shows it at the next WM_SETCURSOR.
void CDibWindow::OnLButtonDown(UINT, int, int) { m_cursor = ::LoadCursor(nullptr, IDC_SIZEALL); }

void CDibWindow::OnLButtonUp(UINT, int, int) { m_cursor = ::LoadCursor(nullptr, IDC_CROSS); }

void CDibWindow::OnLButtonDblClk(UINT, int, int) { m_cursor = ::LoadCursor(nullptr, IDC_CROSS); }

void CDibWindow::OnRButtonDown(UINT, CPoint) {}

void CDibWindow::OnPaint() {
    CPaintDC dc(this);
    GetClientRect(&m_clientRect);
    // The palette must be built before it is realised, and realised before the picture is drawn
    // with it.
    Bitmap().BuildPalette();
    Bitmap().SelectAndRealizePalette(&dc, false);
    Bitmap().DrawUnscaled(&dc, m_clientRect);
    if (m_selectionShown) {
        // A selection dragged up or left has its edges swapped. The copy is put in order, so
        // m_selection keeps what the caller set.
        CRect selection = m_selection;
        selection.NormalizeRect();
        dc.DrawFocusRect(&selection);
    }
    if (m_markerShown)
        DrawMarker(&dc, m_clientRect);
}

void CDibWindow::OnMouseMove(UINT flags, CPoint point) {
    // Three arguments select the virtual overload, so a derived class gets the event by overriding
    // that one.
    OnMouseMove(flags, static_cast<int>(point.x), static_cast<int>(point.y));
}

void CDibWindow::OnLButtonDown(UINT flags, CPoint point) {
    OnLButtonDown(flags, static_cast<int>(point.x), static_cast<int>(point.y));
}

void CDibWindow::OnLButtonUp(UINT flags, CPoint point) {
    OnLButtonUp(flags, static_cast<int>(point.x), static_cast<int>(point.y));
}

void CDibWindow::OnLButtonDblClk(UINT flags, CPoint point) {
    OnLButtonDblClk(flags, static_cast<int>(point.x), static_cast<int>(point.y));
}

BOOL CDibWindow::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (hitTest == HTCLIENT && m_cursor != nullptr) {
        ::SetCursor(m_cursor);
        // TRUE ends the handling; otherwise the default would put the class cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(window, hitTest, message);
}

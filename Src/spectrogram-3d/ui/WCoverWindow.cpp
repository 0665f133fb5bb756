/*
 * Puts a see-through child window over the page and passes its mouse and menu input on to one
 * module. Create loads the cursors that SetCursorMode later shows, so it has to run first. Moves,
 * presses and releases of the left button travel through PerMille; the context menu and a press
 * with Ctrl travel through ToScreen. Without a module the mouse handlers do nothing, and commands
 * go to CWnd.
 */
#include "spectrogram-3d/ui/WCoverWindow.h"

#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "spectrogram-3d/ui/GCoverSpektro.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/WindowClass.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWCoverWindow, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CWCoverWindow::~CWCoverWindow() {
    // Done while the object is still a CWCoverWindow, so that messages sent during the destruction
    // still go through this class's message map.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CWCoverWindow::Create(CWnd* parent, CRect const& rect, DWORD style, UINT id) {
    m_normal = ::LoadCursor(nullptr, IDC_ARROW);
    m_move = ::LoadCursor(nullptr, IDC_SIZEALL);
    m_sizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
    LPCTSTR windowClass = nullptr;
    try {
        // Windows sends double clicks only to classes with CS_DBLCLKS; the two redraw styles
        // repaint the whole window after a change of size.
        windowClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, m_normal,
                                          static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)), nullptr);
    } catch (CResourceException* error) {
        error->Delete();
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::CoverClassFailed));
    }
    // Without background: the page below shows through.
    return CWnd::CreateEx(WS_EX_TRANSPARENT, windowClass, L"CoverWindow", style, rect, parent, id);
}

void CWCoverWindow::SetCursorMode(int mode) {
    // An unknown mode counts as Normal. The mode is stored even without a window, but then neither
    // cursor nor capture changes.
    m_cursorMode = mode == Move || mode == SizeNS ? mode : Normal;
    HCURSOR const cursor = m_cursorMode == Move ? m_move : m_cursorMode == SizeNS ? m_sizeNS : m_normal;
    if (GetSafeHwnd() == nullptr)
        return;
    ::SetCursor(cursor);
    // Held: every position lands in this window until the mode ends (PerMille keeps it inside).
    if (m_cursorMode != Normal)
        SetCapture();
    else if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
}

CPoint CWCoverWindow::PerMille(CPoint client) const {
    CRect area;
    if (GetSafeHwnd() == nullptr)
        return CPoint(0, 0);
    GetClientRect(&area);
    auto scale = [](int value, int size) {
        // An empty side must leave here: the clamp would get an upper bound of -1, and the
        // division a zero.
        if (size <= 0)
            return 0;
        // Widened so that the product with 1000 cannot overflow. For a width of 200, x = 250 is
        // cut to 199 and gives 995; the result stays below 1000.
        long long const inside = std::clamp(value, 0, size - 1);
        return static_cast<int>(inside * 1000 / size);
    };
    return CPoint(scale(client.x, area.Width()), scale(client.y, area.Height()));
}

CPoint CWCoverWindow::ToScreen(CPoint client) {
    ClientToScreen(&client);
    return client;
}

void CWCoverWindow::OnPaint() {
    CPaintDC dc(this);
    CRect area;
    GetClientRect(&area);
    area.InflateRect(5, 5);
    CPen pen(PS_INSIDEFRAME, 3, kFrameColour);
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&area);
    // Both old objects go back before `pen` is destroyed, since GDI does not delete a pen that is
    // still selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CWCoverWindow::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_module != nullptr)
        m_module->OnDlbClick(flags, point);
}

void CWCoverWindow::OnMouseMove(UINT flags, CPoint point) {
    if (m_module != nullptr)
        m_module->OnMouseMove(flags, PerMille(point));
}

void CWCoverWindow::OnLButtonDown(UINT flags, CPoint point) {
    if (m_module == nullptr)
        return;
    // Ctrl decides on the press alone: with it the module gets screen pixels, otherwise per-mille
    // units.
    if ((flags & MK_CONTROL) != 0)
        m_module->BewegenAufruf(flags, ToScreen(point));
    else
        m_module->OnBtnDown(flags, PerMille(point));
}

void CWCoverWindow::OnLButtonUp(UINT flags, CPoint point) {
    if (m_module != nullptr)
        m_module->OnBtnUp(flags, PerMille(point));
}

void CWCoverWindow::OnRButtonDown(UINT flags, CPoint point) {
    if (m_module != nullptr)
        m_module->KontextAufruf(flags, ToScreen(point));
}

BOOL CWCoverWindow::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Windows delivers wheel positions in screen coordinates already, so the point is not
    // converted.
    return m_module != nullptr && m_module->OnMouseWheel(flags, delta, point) != 0 ? TRUE : FALSE;
}

BOOL CWCoverWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_module == nullptr)
        return CWnd::OnCommand(wParam, lParam);
    // The low word holds the command's number. Commands not listed here keep CWnd's handling.
    switch (LOWORD(wParam)) {
    case CmdProperties: m_module->MenueAufruf(0); return TRUE;
    case CmdMirage: m_module->DoMirage(true); return TRUE;
    case CmdSpectrogram: m_module->MenueAufruf(-1); return TRUE;
    case CmdSections: m_module->MenueAufruf(-2); return TRUE;
    case CmdNewPoint: m_module->MenueAufruf(1); return TRUE;
    case CmdDeletePoint: m_module->MenueAufruf(2); return TRUE;
    case CmdEditPoint: m_module->MenueAufruf(3); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

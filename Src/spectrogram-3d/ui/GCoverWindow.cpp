/*
 * Keeps a child window of the page lying over a rectangle module, so that the window gets the
 * mouse first. Create reads the settings and makes the window object; the real window follows from
 * PostCreate or InitialUpdate, once the page has one. It stays hidden until DrawMe lays it over
 * the rectangle, which happens again with each screen drawing. Mouse presses meant for the layout
 * go back to the page through SendToPage.
 */
#include "spectrogram-3d/ui/GCoverWindow.h"

#include "spectrogram-3d/ui/WCoverWindow.h"

#include "graphic-modules/SettingsLookup.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "Bellcove/ResourceSea.h"

#include "platform/ui/EnhMetaFile.h"

IMPLEMENT_DYNCREATE(CGCoverWindow, CGRectangle)

CGCoverWindow::CGCoverWindow() = default;

CGCoverWindow::~CGCoverWindow() {
    // The window is cut off from the module first, so that messages sent while it is destroyed no
    // longer reach a half-destroyed object.
    if (m_window != nullptr) {
        m_window->SetModule(nullptr);
        if (m_window->GetSafeHwnd() != nullptr)
            m_window->DestroyWindow();
    }
}

void CGCoverWindow::Create(CString const& name, CModule* parent) {
    CGRectangle::Create(name, parent);
    EnableTransparent(1);
    // Null when the parent is no rectangle; attaching and the mouse wheel then do nothing.
    m_parentModule = dynamic_cast<CGRectangle*>(parent);
    // Has to come before the two calls below, which depend on the attach setting read here. A
    // bound cover must not be moved or sized by itself.
    LookupCoverParams(lookup::read);
    EnableSize(m_attach != 0 ? 0 : 1);
    EnablePosition(m_attach != 0 ? 0 : 1);
    m_window = std::make_unique<CWCoverWindow>();
    m_window->SetModule(this);
}

void CGCoverWindow::PostCreate() {
    CGRectangle::PostCreate();
    if (m_attach != 0)
        DoAttachToParent();
    if (PageWindow() != nullptr)
        CreateCoverWindow();
}

void CGCoverWindow::InitialUpdate() {
    CGRectangle::InitialUpdate();
    CreateCoverWindow();
}

void CGCoverWindow::Save() {
    CGRectangle::Save();
    LookupCoverParams(lookup::write);
}

void CGCoverWindow::LoadSettings(CResourceSea* sea) {
    CGRectangle::LoadSettings(sea);
    LookupCoverParams(lookup::read);
}

void CGCoverWindow::RemoveParams() {
    CGRectangle::RemoveParams();
    if (CResourceSea* sea = TheSea())
        sea->Delete(Key(L"_CGCover_AttachToParent"));
}

void CGCoverWindow::LookupCoverParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    // The locals start with the current values, so whatever the lookup leaves untouched stays. On
    // reading, any attach value but 0 counts as on, while mirage needs exactly 1: a stored 5 gives
    // attached, but no mirage.
    int attach = m_attach;
    int mirage = m_mirage ? 1 : 0;
    orbelle::LookupSettings(sea, mode, Key(L"_CGCover_AttachToParent"), L"%d", &attach);
    orbelle::LookupSettings(sea, mode, Key(L"_CGCover_Mirage"), L"%d", &mirage);
    if (mode != lookup::write) {
        m_attach = attach != 0 ? 1 : 0;
        m_mirage = mirage == 1;
    }
}

// May be called repeatedly: once the window has a handle, nothing more is made. The first
// rectangle is provisional, as DrawMe sets the real one.
void CGCoverWindow::CreateCoverWindow() {
    m_pageWindow = PageWindow();
    if (m_pageWindow == nullptr || m_window == nullptr)
        return;
    if (m_window->GetSafeHwnd() != nullptr)
        return;
    if (m_window->Create(m_pageWindow, m_windowRect, WS_CHILD | WS_VISIBLE, kWindowId) == FALSE)
        return;
    m_window->ShowWindow(SW_HIDE);
}

void CGCoverWindow::DoAttachToParent() {
    if (m_parentModule == nullptr)
        return;
    SetSize(m_parentModule->Width(), m_parentModule->Height(), false);
    // Moves by the difference: with the parent at 30 and the cover at 12 the shift is 18.
    ShiftPos(m_parentModule->XPos() - XPos(), m_parentModule->YPos() - YPos(), false);
    EnableSize(0);
    EnablePosition(0);
}

void CGCoverWindow::DoUnattachFromParent() {
    EnableSize(1);
    EnablePosition(1);
}

void CGCoverWindow::DoMirage(bool on) {
    m_mirage = on;
    // Switching mirage on hides the window at once. Switching it off just asks for a repaint, and
    // DrawMe shows the window again.
    if (on && m_window != nullptr && m_window->GetSafeHwnd() != nullptr)
        m_window->ShowWindow(SW_HIDE);
    SetDialogData();
    if (!on)
        Invalidate(1);
}

void CGCoverWindow::DrawMe(CDC* dc) {
    if (dc == nullptr || m_mirage || RedrawNeeded(dc) == 0)
        return;
    // The windows waiting for paint are painted before the cover is laid over them.
    CDialog3d::PumpPaintMessages(false);
    int const saved = dc->SaveDC();
    CRect module(0, 0, P(Width()), P(Height()));
    module.OffsetRect(P(XPos()), P(YPos()));
    // Puts logical 0, 0 on the rectangle's corner, so the hatch below is drawn from there.
    dc->SetWindowOrg(-module.left, -module.top);
    if (Transparent() == 0) {
        CBrush hatch(HS_DIAGCROSS, Color());
        CBrush* oldBrush = dc->SelectObject(&hatch);
        CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
        int const oldMode = dc->SetBkMode(TRANSPARENT);
        // With a null pen GDI draws a rectangle one pixel smaller each way; the + 1 makes up for
        // it.
        dc->Rectangle(0, 0, module.Width() + 1, module.Height() + 1);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    m_windowRect = module;
    // Printed and recorded pages have no window to lay over the rectangle.
    bool const screen = dc->IsPrinting() == FALSE && dynamic_cast<CMetaFileDC*>(dc) == nullptr;
    if (screen && m_window != nullptr && m_window->GetSafeHwnd() != nullptr) {
        CRect device = module;
        // The rectangle already contains its position, so the shifted origin must be taken back
        // before the conversion, or the position would count twice.
        dc->SetWindowOrg(0, 0);
        dc->LPtoDP(&device);
        device.NormalizeRect();
        m_windowRect = device;
        m_window->SetWindowPos(nullptr, device.left, device.top, device.Width(), device.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    dc->RestoreDC(saved);
}

long CGCoverWindow::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"CoverWindow:Mirage")) {
        // An argument of 1 switches mirage on, every other value off.
        DoMirage(command->intArgument == 1);
        return 1;
    }
    return CGRectangle::ProcessGMCommand(command, text);
}

void CGCoverWindow::SendToPage(UINT message, UINT flags, CPoint screen) {
    // Before the cover window is made no page window has been remembered, so the module is asked
    // for it.
    CWnd* page = m_pageWindow != nullptr ? m_pageWindow : PageWindow();
    if (page == nullptr || page->GetSafeHwnd() == nullptr)
        return;
    page->ScreenToClient(&screen);
    page->SendMessage(message, flags, MAKELPARAM(screen.x, screen.y));
}

void CGCoverWindow::KontextAufruf(UINT flags, CPoint screen) { SendToPage(WM_RBUTTONDOWN, flags, screen); }

void CGCoverWindow::BewegenAufruf(UINT flags, CPoint screen) { SendToPage(WM_LBUTTONDOWN, flags, screen); }

void CGCoverWindow::MenueAufruf(int code) {
    if (code == -1) {
        if (auto* parent = dynamic_cast<CGraphMod*>(ContainerModule()))
            parent->OnPopupDialog();
    } else if (code == 0) {
        OnPopupDialog();
    }
}

int CGCoverWindow::OnMouseWheel(UINT flags, short delta, CPoint point) {
    return m_parentModule != nullptr ? m_parentModule->OnMouseWheel(flags, delta, point) : 0;
}

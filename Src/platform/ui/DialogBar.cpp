// The dialog bar (CDialogBar): a template's controls in a control bar.

#include "platform/ui/DialogBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Frame.h"
#include "platform/ui/internal/DialogControls.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <algorithm>

#include "platform/core/DynamicLibrary.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCEW(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    if (!pParentWnd || m_hWnd || !IS_INTRESOURCE(lpszTemplateName) || !platform::ui::EnsureApplication())
        return FALSE;
    const DialogTemplate* found =
        platform::ui::FindDialogTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)));
    if (!found)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    BOOL created = FALSE;
    platform::ui::RunOnGuiThread([&] {
        QFont font;
        HFONT fontHandle = platform::ui::TemplateFont(*found, &font);
        const SIZE units = platform::ui::BaseUnitsOf(font);
        m_sizeDefault = CSize(MulDiv(found->cx, units.cx, 4), MulDiv(found->cy, units.cy, 8));
        // A bar is a child of its frame; caption, frame and popup bits of the template do not apply.
        const DWORD style = (found->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME | WS_SYSMENU)) |
                            WS_CHILD | WS_CLIPSIBLINGS;
        if (!CWnd::CreateEx(0, WC_DIALOG, nullptr, style, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy, pParentWnd->m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
            return;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle), FALSE);
        if (QWidget* widget = platform::ui::WidgetOf(m_hWnd))
            widget->setFont(font);
        if (!platform::ui::CreateTemplateControls(*this, *found, platform::ModuleFromAddress(found), fontHandle, font,
                                                  units)) {
            DestroyWindow();
            return;
        }
        created = TRUE;
    });
    if (!created)
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    JoinDockSite();
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch)
        return m_sizeDefault;
    CRect frame(0, 0, 0, 0);
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&frame);
    return bHorz ? CSize(std::max<int>(frame.Width(), m_sizeDefault.cx), m_sizeDefault.cy)
                 : CSize(m_sizeDefault.cx, std::max<int>(frame.Height(), m_sizeDefault.cy));
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (!m_hWnd || !pTarget)
        return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = static_cast<UINT>(child->GetDlgCtrlID());
        state.m_pOther = child;
        // Only push buttons are disabled for want of a handler; lists, texts and check boxes
        // keep their state unless a handler sets it.
        const bool pushButton = dynamic_cast<CButton*>(child) != nullptr &&
                                ((child->GetStyle() & BS_TYPEMASK) == BS_PUSHBUTTON ||
                                 (child->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) &&
                                !(child->GetStyle() & BS_PUSHLIKE);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        if (!owner)
            owner = GetParentFrame();
        return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

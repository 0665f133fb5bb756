#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Dc.h"

UINT WM_XCOMBOLIST_COMPLETE = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_COMPLETE");
UINT WM_XCOMBOLIST_VK_ESCAPE = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_VK_ESCAPE");
UINT WM_XCOMBOLIST_VK_RETURN = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_VK_RETURN");
UINT WM_XCOMBOLIST_KEYDOWN = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_KEYDOWN");
UINT WM_XCOMBOLIST_LBUTTONUP = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_LBUTTONUP");
UINT WM_XEDIT_KILL_FOCUS = ::RegisterWindowMessageW(L"WM_XEDIT_KILL_FOCUS");
UINT WM_XEDIT_VK_ESCAPE = ::RegisterWindowMessageW(L"WM_XEDIT_VK_ESCAPE");

namespace XListCtrl {

namespace {
constexpr COLORREF kFrameBlue = RGB(51, 102, 153);
}  // namespace

// ---- Combo ----

BEGIN_MESSAGE_MAP(CXCombo, CAdvComboBox)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CXCombo::CXCombo(CXListCtrl* list) : CAdvComboBox(list), m_pXListCtrl(list) {}

void CXCombo::OnEscapeHook() {
    if (m_pXListCtrl && m_pXListCtrl->IsWindow())
        m_pXListCtrl->SendMessage(WM_XCOMBOLIST_VK_ESCAPE, 0, 0);
}

void CXCombo::OnCompleteHook() {
    if (m_pXListCtrl && m_pXListCtrl->IsWindow())
        m_pXListCtrl->SendMessage(WM_XCOMBOLIST_COMPLETE, 0, 0);
}

void CXCombo::OnKillFocus(CWnd* next) {
    CAdvComboBox::OnKillFocus(next);
    CWnd* drop = DropWindow();
    if (!next || !drop || (next != drop && !drop->IsChild(next)))
        OnCompleteHook();
}

// ---- Edit ----

BEGIN_MESSAGE_MAP(CXEdit, CEdit)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_KILLFOCUS()
ON_WM_PAINT()
ON_WM_CHAR()
END_MESSAGE_MAP()

CXEdit::CXEdit(CXListCtrl* list, const CString& initialText) : m_pXListCtrl(list), m_strInitialText(initialText) {}

void CXEdit::SendToList(UINT message) {
    if (m_bMessageSent)
        return;
    m_bMessageSent = true;
    if (m_pXListCtrl && m_pXListCtrl->IsWindow())
        m_pXListCtrl->SendMessage(message, 0, 0);
}

BOOL CXEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendToList(WM_XEDIT_KILL_FOCUS);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        SendToList(WM_XEDIT_VK_ESCAPE);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CXEdit::OnChar(UINT key, UINT repeat, UINT flags) {
    if (m_pXListCtrl && key == VK_RETURN) {
        SendToList(WM_XEDIT_KILL_FOCUS);
        return;
    }
    if (m_pXListCtrl && key == VK_ESCAPE) {
        SendToList(WM_XEDIT_VK_ESCAPE);
        return;
    }
    CEdit::OnChar(key, repeat, flags);
}

int CXEdit::OnCreate(LPCREATESTRUCT create) {
    if (CEdit::OnCreate(create) == -1)
        return -1;
    // The edit is made over a cell of its list, so a parent stands for a missing list.
    if (!m_pXListCtrl)
        m_pXListCtrl = static_cast<CXListCtrl*>(GetParent());
    if (m_pXListCtrl && m_pXListCtrl->IsWindow())
        SetFont(m_pXListCtrl->GetFont(), TRUE);
    else
        m_pXListCtrl = nullptr;
    SetWindowText(m_strInitialText);
    SetSel(0, -1, TRUE);
    SetFocus();
    SetCapture();
    return 0;
}

void CXEdit::OnDestroy() {
    if (GetCapture() == this)
        ReleaseCapture();
    CEdit::OnDestroy();
}

void CXEdit::OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    SendToList(WM_XEDIT_KILL_FOCUS);
}

void CXEdit::OnPaint() {
    {
        CWindowDC dc(this);
        CRect client;
        GetClientRect(&client);
        client.right += 2;
        dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    }
    Default();
    CWindowDC dc(this);
    CRect frame;
    GetClientRect(&frame);
    frame.InflateRect(1, 1, 2, 1);
    CPen pen(PS_SOLID, 1, kFrameBlue);
    CPen* previousPen = dc.SelectObject(&pen);
    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&frame);
    dc.SelectObject(previousPen);
    if (previousBrush)
        dc.SelectObject(previousBrush);
}

}  // namespace XListCtrl

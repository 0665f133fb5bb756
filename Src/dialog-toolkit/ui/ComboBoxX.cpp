#include "dialog-toolkit/ui/ComboBoxX.h"

#include "dialog-toolkit/ui/ItemDataBox.h"
#include "dialog-toolkit/ui/internal/TextWidth.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBoxX, CComboBox)

BEGIN_MESSAGE_MAP(CComboBoxX, CComboBox)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipTimerMs = 80;
}  // namespace

CComboBoxX::CComboBoxX() = default;

CComboBoxX::~CComboBoxX() = default;

int CComboBoxX::OnCreate(LPCREATESTRUCT lpcs) {
    if (CComboBox::OnCreate(lpcs) == -1)
        return -1;
    SetUpTip();
    return 0;
}

void CComboBoxX::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    SetUpTip();
}

void CComboBoxX::SetUpTip() {
    if (m_tip.m_hWnd || !m_hWnd)
        return;
    if (!m_tip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX))
        return;
    m_tip.AddTool(this, L"", nullptr, 0);
    TTTOOLINFOW info{};
    info.cbSize = 48;
    if (m_tip.GetToolInfo(&info, this, 0)) {
        info.uFlags |= TTF_TRACK | TTF_TRANSPARENT;
        m_tip.SetToolInfo(&info);
    }
    m_tip.SetMaxTipWidth(0x7FFF);
    m_tip.SetTipBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    m_tip.SetTipTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    CRect margins(0, -1, 0, -1);
    m_tip.SetMargin(&margins);
    m_tip.SetFont(GetFont());
}

CRect CComboBoxX::TextArea() const {
    CRect area;
    GetClientRect(&area);
    area.right -= ::GetSystemMetrics(SM_CXHTHUMB) + 2;
    return area;
}

CString CComboBoxX::TipText() const {
    CString text;
    if (m_tip.m_hWnd)
        m_tip.GetText(text, const_cast<CComboBoxX*>(this), 0);
    return text;
}

void CComboBoxX::ShowTip(bool show) {
    if (!m_tip.m_hWnd)
        return;
    TTTOOLINFOW info{};
    info.cbSize = 48;
    if (!m_tip.GetToolInfo(&info, this, 0))
        return;
    m_tip.SendMessage(TTM_TRACKACTIVATE, show ? TRUE : FALSE, reinterpret_cast<LPARAM>(&info));
    m_tipShown = show;
}

void CComboBoxX::OnMouseMove(UINT flags, CPoint point) {
    const CRect area = TextArea();
    bool show = false;
    if (area.PtInRect(point)) {
        CString text;
        GetWindowText(text);
        if (facetta::TextWidth(*this, text) > area.Width() - 6) {
            m_tip.UpdateTipText(text, this, 0);
            const HWND focus = ::GetFocus();
            const bool focused = focus && (focus == m_hWnd || ::GetParent(focus) == m_hWnd);
            m_tip.SetTipBkColor(::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            m_tip.SetTipTextColor(::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            CPoint at(area.left + 1, area.top + 3);
            ClientToScreen(&at);
            m_tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
            show = true;
        }
    }
    ShowTip(show);
    if (show)
        SetTimer(kTipTimer, kTipTimerMs, nullptr);
    CComboBox::OnMouseMove(flags, point);
}

void CComboBoxX::OnTimer(UINT_PTR id) {
    if (id != kTipTimer) {
        CComboBox::OnTimer(id);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (!TextArea().PtInRect(cursor)) {
        KillTimer(kTipTimer);
        ShowTip(false);
    }
}

BOOL CComboBoxX::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (m_autoComplete)
            m_armed = pMsg->wParam != VK_DELETE && pMsg->wParam != VK_BACK;
        if (pMsg->wParam == VK_RETURN && m_returnNotifies) {
            NMHDR header{};
            header.hwndFrom = m_hWnd;
            header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            header.code = NM_RETURN;
            if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
                owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
            return TRUE;
        }
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CComboBoxX::OnEditUpdate() {
    if (!m_autoComplete || !m_armed)
        return;
    CString typed;
    GetWindowText(typed);
    const DWORD selection = GetEditSel();
    const int start = LOWORD(selection);
    const int end = HIWORD(selection);
    const int length = typed.GetLength();
    if (SelectString(-1, typed) == CB_ERR) {
        SetWindowText(typed);
        SetEditSel(start, end);
        return;
    }
    if (end < length)
        SetEditSel(start, end);
    else
        SetEditSel(length, -1);
}

BOOL CComboBoxX::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN && m_autoFit)
        FitToWidth();
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

int CComboBoxX::AddItem(const wchar_t* text, int data) { return facetta::AddItem(*this, text, data); }

void CComboBoxX::FillItems(const std::list<CString>& texts, int firstData, bool clear) {
    facetta::FillItems(*this, texts, firstData, clear);
}

void CComboBoxX::FillItems(const std::map<int, CString>& items) { facetta::FillItems(*this, items); }

int CComboBoxX::FindItemData(int data) const { return facetta::FindItemData(*this, data); }

int CComboBoxX::SelectItemData(int data) { return facetta::SelectItemData(*this, data); }

int CComboBoxX::GetSelectedItemData(int fallback) const { return facetta::GetSelectedItemData(*this, fallback); }

bool CComboBoxX::FitToWidth() {
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        widest = std::max(widest, facetta::TextWidth(*this, text));
    }
    widest += ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE);
    if (GetDroppedWidth() >= widest)
        return false;
    SetDroppedWidth(static_cast<UINT>(widest));
    return true;
}

void CComboBoxX::FitToEditWidth() {
    CRect window;
    GetWindowRect(&window);
    SetDroppedWidth(static_cast<UINT>(window.Width()));
}

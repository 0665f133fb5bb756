#include "result-views/ui/XListView.h"

#include "platform/core/LibraryStrings.h"

#include "result-views/ui/RavelinLibrary.h"

IMPLEMENT_DYNCREATE(CXListView, CView)

BEGIN_MESSAGE_MAP(CXListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(CXListView::kButtonId, OnEinstellenKnopf)
ON_WM_CTLCOLOR()
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_CHECKBOX_CLICKED, OnListCheckboxEvent)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_COMBO_SELECTION, OnListComboboxEvent)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_EDIT_END, OnListEditDoneEvent)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_LINK_CLICKED, OnListHyperlinkEvent)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kColors[7] = {0,
                                 RGB(130, 255, 130),
                                 RGB(255, 255, 100),
                                 RGB(255, 200, 100),
                                 RGB(255, 130, 130),
                                 RGB(255, 100, 250),
                                 RGB(130, 130, 255)};
}  // namespace

CXListView::CXListView() {
    m_brushes[0].CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    for (size_t i = 1; i < m_brushes.size(); ++i)
        m_brushes[i].CreateSolidBrush(kColors[i]);
}

CXListView::~CXListView() = default;

COLORREF CXListView::TextFieldColour() const { return m_color == 0 ? ::GetSysColor(COLOR_BTNFACE) : kColors[m_color]; }

int CXListView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    CRect r;
    GetClientRect(&r);
    const int h = static_cast<int>(m_textHeight), w = static_cast<int>(m_buttonWidth);
    m_TextField.Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                       CRect(r.left, r.top, r.right - w, r.top + h), this, kTextId);
    m_Button.Create(platform::LoadLibraryOwnString(1032),
                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (m_buttonShown ? WS_VISIBLE : 0),
                    CRect(r.right - w, r.top, r.right, r.top + h), this, kButtonId);
    m_ListCtrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL |
                          LVS_SHOWSELALWAYS,
                      CRect(r.left, r.top + h, r.right, r.bottom), this, kListId);
    m_ListCtrl.SetExtendedStyle(m_ListCtrl.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE |
                                LVS_EX_DOUBLEBUFFER);
    m_ListCtrl.m_DblClickCallback = [this](int row, int column) { OnListeDoppelklick(row, column); };
    return 0;
}

void CXListView::LayOutStrip(bool all) {
    if (!m_TextField.GetSafeHwnd())
        return;
    CRect r;
    GetClientRect(&r);
    const int h = static_cast<int>(m_textHeight), w = static_cast<int>(m_buttonWidth);
    const int textRight = m_buttonShown ? r.right - w : r.right;
    m_TextField.MoveWindow(CRect(r.left, r.top, textRight, r.top + h), TRUE);
    if (!all)
        return;
    m_Button.MoveWindow(CRect(textRight, r.top, r.right, r.top + h), TRUE);
    m_ListCtrl.MoveWindow(CRect(r.left, r.top + h, r.right, r.bottom), TRUE);
}

void CXListView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    LayOutStrip(true);
    if (m_autosize && m_ListCtrl.GetSafeHwnd())
        m_ListCtrl.AutosizeColumnWidth(-1);
}

void CXListView::RemoveButton(bool remove) {
    m_buttonShown = !remove;
    m_Button.ShowWindow(m_buttonShown ? SW_SHOW : SW_HIDE);
    LayOutStrip(false);
    m_TextField.Invalidate();
    if (m_buttonShown)
        m_Button.Invalidate();
}

void CXListView::SetTextFieldHeight(unsigned height) {
    if (height == m_textHeight)
        return;
    m_textHeight = height;
    LayOutStrip(true);
}

void CXListView::SetTextFieldColor(unsigned index) {
    m_color = std::min(index, 6u);
    m_TextField.Invalidate();
}

void CXListView::SetTextFieldFont(CFont* font) { m_TextField.SetFont(font, FALSE); }

void CXListView::SetInfoText(const wchar_t* text) {
    m_TextField.SetWindowText(text);
    m_TextField.Invalidate();
}

void CXListView::SetButtonText(const wchar_t* text) {
    m_Button.SetWindowText(text);
    m_Button.Invalidate();
}

void CXListView::SetAutosizeColumns(bool on) {
    m_autosize = on;
    if (on)
        m_ListCtrl.AutosizeColumnWidth(-1);
}

HBRUSH CXListView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const HBRUSH result = CView::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == static_cast<int>(kTextId)) {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brushes[m_color].GetSafeHandle());
    }
    return result;
}

bool CXListView::OnListFieldEvent(int, int, unsigned) { return false; }

void CXListView::OnListeDoppelklick(int row, int column) {
    if (m_user)
        m_user->MausLDoppelKlick(0, CPoint(column, row));
    if (!OnListFieldEvent(row, column, DoubleClick) && m_OnDoppelklick)
        m_OnDoppelklick(row, column);
}

LRESULT CXListView::RaiseEvent(WPARAM row, LPARAM column, unsigned kind) {
    const int r = static_cast<int>(row), c = static_cast<int>(column);
    if (!OnListFieldEvent(r, c, kind)) {
        const Callback* callbacks[] = {&m_OnDoppelklick, &m_OnCheckbox, &m_OnCombobox, &m_OnEditDone, &m_OnHyperlink};
        if (*callbacks[kind])
            (*callbacks[kind])(r, c);
    }
    return 1;
}

void CXListView::OnEinstellenKnopf() {
    if (m_user)
        m_user->MenueKommando(-1);
}

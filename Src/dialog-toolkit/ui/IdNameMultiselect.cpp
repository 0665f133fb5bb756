#include "dialog-toolkit/ui/IdNameMultiselect.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/Icons.h"

#include <cwchar>

UINT WM_IDNAME_MULTISELECT_EVENT = ::RegisterWindowMessageW(L"WM_IDNAME_MULTISELECT_EVENT");

namespace {

constexpr int kButtonRow = 22;
constexpr int kMaxItemText = 499;
constexpr UINT kEmptyMapText = 14;

const DialogTemplate kDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    WS_EX_TOOLWINDOW,
    0,
    0,
    81,
    55,
    L"",
    nullptr,
    0,
    {{WC_BUTTON, CIdNameMultiselectDlg::kControlId, MAKEINTRESOURCEW(54700), WS_VISIBLE | WS_TABSTOP, 0, 0, 81, 55}}};
const platform::ui::DialogTemplateRegistration g_dialogTemplate(CIdNameMultiselectDlg::kTemplateId, kDialogTemplate);

}  // namespace

// ---- The list ----

BEGIN_MESSAGE_MAP(CIdNameMultiselectListCtlr, CListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CIdNameMultiselectListCtlr::OnLButtonDown(UINT flags, CPoint point) {
    UINT where = 0;
    const int item = HitTest(point, &where);
    if (item >= 0 && (where & LVHT_ONITEMLABEL))
        SetCheck(item, !GetCheck(item));
    else
        CListCtrl::OnLButtonDown(flags, point);
    if (item >= 0)
        if (CWnd* parent = GetParent())
            parent->PostMessage(kItemClicked, 6, static_cast<LPARAM>(static_cast<int>(GetItemData(item))));
}

// ---- The control ----

IMPLEMENT_DYNAMIC(CIdNameMultiselectCtrl, CButton)

BEGIN_MESSAGE_MAP(CIdNameMultiselectCtrl, CButton)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_COMMAND(CIdNameMultiselectCtrl::IdSelectAll, OnSelectAll)
ON_COMMAND(CIdNameMultiselectCtrl::IdDeselectAll, OnDeselectAll)
ON_COMMAND(CIdNameMultiselectCtrl::IdCancel, OnCancelButton)
ON_COMMAND(CIdNameMultiselectCtrl::IdOk, OnOkButton)
ON_MESSAGE(CIdNameMultiselectListCtlr::kItemClicked, OnItemClicked)
END_MESSAGE_MAP()

CIdNameMultiselectCtrl::CIdNameMultiselectCtrl(bool okCancel) : m_okCancel(okCancel) {}

CIdNameMultiselectCtrl::~CIdNameMultiselectCtrl() = default;

CButton& CIdNameMultiselectCtrl::Button(UINT id) {
    switch (id) {
    case IdSelectAll: return m_selectAll;
    case IdDeselectAll: return m_deselectAll;
    case IdCancel: return m_cancel;
    default: return m_ok;
    }
}

void CIdNameMultiselectCtrl::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(0x0F, BS_OWNERDRAW);
    ModifyStyleEx(0, WS_EX_STATICEDGE);
}

void CIdNameMultiselectCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
    if (!m_childrenCreated && draw)
        CreateChildren(CRect(draw->rcItem));
}

void CIdNameMultiselectCtrl::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    if (!m_childrenCreated)
        CreateChildren(area);
    else
        Layout(area);
}

void CIdNameMultiselectCtrl::Layout(const CRect& area) {
    const CRect listRect(area.left, area.top, area.right, area.bottom - kButtonRow);
    if (m_list.m_hWnd)
        m_list.MoveWindow(&listRect);
    const int top = listRect.bottom + 1;
    const int unit = area.Width() / (m_okCancel ? 6 : 4);
    const int deselectEnd = m_okCancel ? area.right - 2 * unit : area.right;
    const CRect rects[4] = {CRect(area.left, top, area.left + 2 * unit, area.bottom),
                            CRect(area.left + 2 * unit, top, deselectEnd, area.bottom),
                            CRect(deselectEnd, top, deselectEnd + unit, area.bottom),
                            CRect(deselectEnd + unit, top, area.right, area.bottom)};
    CButton* buttons[4] = {&m_selectAll, &m_deselectAll, &m_cancel, &m_ok};
    for (int i = 0; i < 4; ++i)
        if (buttons[i]->m_hWnd) {
            buttons[i]->MoveWindow(&rects[i]);
            if (i >= 2)
                buttons[i]->ShowWindow(m_okCancel ? SW_SHOW : SW_HIDE);
        }
}

void CIdNameMultiselectCtrl::CreateChildren(const CRect& area) {
    if (m_childrenCreated || !m_hWnd)
        return;
    CSwitchResourceDefault resources(FacettaInstance());
    if (m_emptyText.IsEmpty())
        m_emptyText = platform::LoadLibraryOwnString(kEmptyMapText);
    const CRect listRect(area.left, area.top, area.right, area.bottom - kButtonRow);
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_LIST | LVS_NOCOLUMNHEADER, listRect, this, IdList);
    m_list.InsertColumn(0, L"Name");
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_FLATSB);
    struct ButtonSpec {
        CButton* button;
        UINT id;
        const wchar_t* text;
        UINT icon;
        UINT tip;
    };
    const ButtonSpec specs[] = {{&m_selectAll, IdSelectAll, L"Alle w\u00e4hlen", 126, 9},
                                {&m_deselectAll, IdDeselectAll, L"Alle abw\u00e4hlen", 127, 10},
                                {&m_cancel, IdCancel, L"Abbruch", 129, 12},
                                {&m_ok, IdOk, L"OK", 128, 11}};
    for (const ButtonSpec& spec : specs) {
        const bool hidden = !m_okCancel && (spec.id == IdCancel || spec.id == IdOk);
        spec.button->Create(spec.text, WS_CHILD | BS_PUSHBUTTON | BS_ICON | (hidden ? 0 : WS_VISIBLE),
                            CRect(0, 0, 10, 10), this, spec.id);
        spec.button->SetIcon(::LoadIcon(FacettaInstance(), MAKEINTRESOURCE(spec.icon)));
    }
    if (m_tip.Create(this)) {
        m_tip.Activate(TRUE);
        for (const ButtonSpec& spec : specs)
            m_tip.AddTool(spec.button, platform::LoadLibraryOwnString(spec.tip));
    }
    Layout(area);
    m_childrenCreated = true;
    RefreshContent();
}

void CIdNameMultiselectCtrl::OnDestroy() {
    for (CWnd* child : {static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_selectAll),
                        static_cast<CWnd*>(&m_deselectAll), static_cast<CWnd*>(&m_cancel), static_cast<CWnd*>(&m_ok)})
        if (child->m_hWnd)
            child->DestroyWindow();
    if (m_tip.m_hWnd)
        m_tip.DestroyWindow();
    m_childrenCreated = false;
    CButton::OnDestroy();
}

BOOL CIdNameMultiselectCtrl::PreTranslateMessage(MSG* pMsg) {
    if (m_tip.m_hWnd)
        m_tip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CIdNameMultiselectCtrl::Insert(int id, const CString& name, int start) {
    CString text = name;
    if (m_showIds)
        text.Format(L"%d: %s", id, name.GetString());
    text = text.Left(kMaxItemText);
    int position = m_list.GetItemCount();
    if (m_sorted && !m_showIds)
        for (int i = start; i < m_list.GetItemCount(); ++i)
            if (std::wcscmp(m_list.GetItemText(i, 0).GetString(), name.GetString()) > 0) {
                position = i;
                break;
            }
    const int item = m_list.InsertItem(position, text);
    m_list.SetItemData(item, static_cast<DWORD_PTR>(static_cast<intptr_t>(id)));
}

void CIdNameMultiselectCtrl::RefreshContent() {
    if (!m_list.m_hWnd)
        return;
    m_retrieved = false;
    m_list.DeleteAllItems();
    if (m_map.empty()) {
        const int item = m_list.InsertItem(0, m_emptyText);
        m_list.SetItemData(item, static_cast<DWORD_PTR>(static_cast<intptr_t>(-1)));
        return;
    }
    if (m_grouped) {
        for (const auto& [id, name] : m_map)
            if (m_selection.count(id))
                Insert(id, name, 0);
        const int selectedCount = m_list.GetItemCount();
        for (const auto& [id, name] : m_map)
            if (!m_selection.count(id))
                Insert(id, name, selectedCount);
    } else {
        for (const auto& [id, name] : m_map)
            Insert(id, name, 0);
    }
    RefreshSelection();
}

void CIdNameMultiselectCtrl::RefreshSelection() {
    const bool all = m_selection.count(-1) != 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        const int id = static_cast<int>(static_cast<intptr_t>(m_list.GetItemData(i)));
        m_list.SetCheck(i, all || m_selection.count(id) != 0);
    }
    m_retrieved = false;
}

void CIdNameMultiselectCtrl::RetrieveSelection() {
    m_retrieved = true;
    m_selection.clear();
    if (m_map.empty() || !m_list.m_hWnd)
        return;
    bool every = m_list.GetItemCount() > 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (m_list.GetCheck(i))
            m_selection.insert(static_cast<int>(static_cast<intptr_t>(m_list.GetItemData(i))));
        else
            every = false;
    }
    if (every)
        m_selection.insert(-1);
}

CString CIdNameMultiselectCtrl::GetName(int id) const {
    const auto found = m_map.find(id);
    return found != m_map.end() ? found->second : CString(L"?");
}

void CIdNameMultiselectCtrl::Notify(int event, LPARAM value) {
    CWnd* target = GetParent() ? GetParent() : GetOwner();
    if (target && target->m_hWnd)
        target->PostMessage(WM_IDNAME_MULTISELECT_EVENT, static_cast<WPARAM>(event), value);
}

void CIdNameMultiselectCtrl::OnSelectAll() {
    m_selection = {-1};
    for (const auto& entry : m_map)
        m_selection.insert(entry.first);
    RefreshSelection();
}

void CIdNameMultiselectCtrl::OnDeselectAll() {
    m_selection.clear();
    RefreshSelection();
}

void CIdNameMultiselectCtrl::OnCancelButton() { Notify(EventCancel, 0); }

void CIdNameMultiselectCtrl::OnOkButton() {
    RetrieveSelection();
    Notify(EventOk, 0);
}

LRESULT CIdNameMultiselectCtrl::OnItemClicked(WPARAM wParam, LPARAM lParam) {
    Notify(static_cast<int>(wParam), lParam);
    return 0;
}

// ---- The dialog ----

IMPLEMENT_DYNAMIC(CIdNameMultiselectDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CIdNameMultiselectDlg, CDialogEx)
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(WM_IDNAME_MULTISELECT_EVENT, OnEvent)
END_MESSAGE_MAP()

CIdNameMultiselectDlg::CIdNameMultiselectDlg(CWnd* parent) : CDialogEx(kTemplateId, parent) {}

INT_PTR CIdNameMultiselectDlg::DoModal() {
    CSwitchResourceDefault resources(FacettaInstance());
    return CDialogEx::DoModal();
}

BOOL CIdNameMultiselectDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_control.SubclassDlgItem(kControlId, this);
    if (!m_initialRect.IsRectEmpty())
        MoveWindow(&m_initialRect);
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

void CIdNameMultiselectDlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (cx > 99 && cy > 69 && m_control.m_hWnd)
        m_control.MoveWindow(0, 0, cx, cy);
}

LRESULT CIdNameMultiselectDlg::OnEvent(WPARAM wParam, LPARAM) {
    if (wParam == CIdNameMultiselectCtrl::EventOk) {
        if (!m_control.SelectionRetrieved())
            m_control.RetrieveSelection();
        EndDialog(IDOK);
    } else if (wParam == CIdNameMultiselectCtrl::EventCancel) {
        EndDialog(IDCANCEL);
    }
    return 0;
}

#include "production-database/ui/DatabaseConnectionListDialog.h"

#include "production-database/ui/HolletUiLibrary.h"
#include "production-database/ui/NameDialog.h"

#include "production-database/DatabaseConnectionData.h"
#include "production-database/HolletWindows.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kListButton = WS_TABSTOP | WS_VISIBLE;

const wchar_t* ListText(UINT id) { return MAKEINTRESOURCEW(id); }

using LD = CDatabaseConnectionListDialog;

const DialogTemplate kListTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    178,
    137,
    ListText(120),
    L"MS Sans Serif",
    8,
    {
        {WC_STATIC, LD::IdLabel, ListText(121), WS_VISIBLE, 7, 7, 98, 8},
        {WC_LISTBOX, LD::IdNames, L"",
         LBS_SORT | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_BORDER | kListButton, 7, 23, 98, 78},
        {WC_BUTTON, LD::IdNew, ListText(122), WS_GROUP | kListButton, 109, 7, 62, 14},
        {WC_BUTTON, LD::IdDelete, ListText(123), kListButton, 109, 23, 62, 14},
        {WC_BUTTON, LD::IdCopy, ListText(124), kListButton, 109, 39, 62, 14},
        {WC_BUTTON, LD::IdRename, ListText(125), kListButton, 109, 55, 62, 14},
        {WC_BUTTON, LD::IdEdit, ListText(126), kListButton, 109, 71, 62, 14},
        {WC_BUTTON, LD::IdActivate, ListText(127), kListButton, 109, 87, 62, 14},
        {WC_STATIC, LD::IdActiveLabel, ListText(128), WS_VISIBLE, 7, 104, 98, 8},
        {WC_EDIT, LD::IdActiveName, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 7, 115, 98, 14},
        {WC_BUTTON, IDOK, ListText(129), BS_DEFPUSHBUTTON | kListButton, 109, 116, 62, 14},
    }};
const platform::ui::DialogTemplateRegistration g_listTemplate(CDatabaseConnectionListDialog::kTemplateId,
                                                              kListTemplate);

}  // namespace

CDatabaseConnectionListDialog::CDatabaseConnectionListDialog(CDatabaseConnectionDataList& list, CWnd* parent)
    : CDialog3d(HolletUiDLL, kTemplateId, parent), m_list(list) {}

CDatabaseConnectionListDialog::~CDatabaseConnectionListDialog() = default;

void CDatabaseConnectionListDialog::SetupDialogLayout() {
    D3dLayoutChild(IdLabel, CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdNames, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdNew), int(IdDelete), int(IdCopy), int(IdRename), int(IdEdit), int(IdActivate)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {int(IdActiveLabel), int(IdActiveName)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

BOOL CDatabaseConnectionListDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetupDialogLayout();
    BuildList();
    return TRUE;
}

void CDatabaseConnectionListDialog::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool CDatabaseConnectionListDialog::Selected(CString& name) const {
    auto* names = static_cast<CListBox*>(GetDlgItem(IdNames));
    if (names == nullptr || names->GetCurSel() < 0)
        return false;
    names->GetText(names->GetCurSel(), name);
    return true;
}

void CDatabaseConnectionListDialog::BuildList() {
    auto* names = static_cast<CListBox*>(GetDlgItem(IdNames));
    if (names == nullptr)
        return;
    names->ResetContent();
    for (const CString& name : m_list)
        names->AddString(name);
    SetDlgItemText(IdActiveName, m_list.GetCurrent() != nullptr ? m_list.GetCurrentName() : CString());
    EnableButtons();
    names->SetFocus();
}

void CDatabaseConnectionListDialog::EnableButtons() {
    CString name;
    const bool selected = Selected(name);
    for (int id : {int(IdRename), int(IdDelete), int(IdCopy), int(IdEdit)})
        Enable(id, selected);
    Enable(IDOK, m_list.GetCurrent() != nullptr);
    Enable(IdActivate, selected && name != m_list.GetCurrentName());
}

int CDatabaseConnectionListDialog::RunConnectionDialog(CDatabaseConnectionData& settings) {
    hollet::HolletWindows* windows = hollet::HolletWindowsOrReport(L"CDatabaseConnectionListDialog");
    return windows != nullptr ? windows->RunConnectionDialog(settings) : IDCANCEL;
}

bool CDatabaseConnectionListDialog::AskName(const CString& initial, CString& name) {
    CNameDialog dialog(initial, this);
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.Name();
    return true;
}

void CDatabaseConnectionListDialog::OnAddNew() {
    CString name;
    if (AskName(CString(), name))
        if (CDatabaseConnectionData* settings = m_list.AddNewEntry(name))
            if (RunConnectionDialog(*settings) != IDOK)
                m_list.RemoveEntry(name);
    BuildList();
}

void CDatabaseConnectionListDialog::OnCopy() {
    CString selected, name;
    if (!Selected(selected))
        return;
    if (AskName(selected, name) && name != selected)
        if (CDatabaseConnectionData* settings = m_list.CopyEntry(selected, name))
            if (RunConnectionDialog(*settings) != IDOK)
                m_list.RemoveEntry(name);
    BuildList();
}

void CDatabaseConnectionListDialog::OnRemove() {
    CString selected;
    if (!Selected(selected))
        return;
    m_list.RemoveEntry(selected);
    BuildList();
}

void CDatabaseConnectionListDialog::OnRename() {
    CString selected, name;
    if (!Selected(selected))
        return;
    if (AskName(selected, name) && name != selected) {
        m_list.RenameEntry(selected, name);
        BuildList();
    }
}

void CDatabaseConnectionListDialog::OnEdit() {
    CString selected;
    if (!Selected(selected))
        return;
    if (CDatabaseConnectionData* settings = m_list.GetEntry(selected))
        RunConnectionDialog(*settings);
    if (CWnd* names = GetDlgItem(IdNames))
        names->SetFocus();
}

void CDatabaseConnectionListDialog::OnActivate() {
    CString selected;
    if (!Selected(selected))
        return;
    m_list.SetCurrent(selected);
    SetDlgItemText(IdActiveName, selected);
    EnableButtons();
}

void CDatabaseConnectionListDialog::OnOK() {
    // Close is disabled without a current entry; Enter must not get round that.
    if (m_list.GetCurrent() != nullptr)
        EndDialog(IDOK);
}

void CDatabaseConnectionListDialog::OnCancel() {}

BOOL CDatabaseConnectionListDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IdNames) {
        if (code == LBN_SELCHANGE)
            EnableButtons();
        else if (code == LBN_DBLCLK)
            OnEdit();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdNew: OnAddNew(); break;
    case IdDelete: OnRemove(); break;
    case IdCopy: OnCopy(); break;
    case IdRename: OnRename(); break;
    case IdEdit: OnEdit(); break;
    case IdActivate: OnActivate(); break;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
    return TRUE;
}

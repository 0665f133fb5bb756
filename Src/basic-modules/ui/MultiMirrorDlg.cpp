#include "basic-modules/ui/MultiMirrorDlg.h"

#include "basic-modules/MultiMirrorModule.h"
#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "dialog-toolkit/ui/FolderDialog.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using MultiDlg = CMultiMirrorDlg;

constexpr DWORD kMultiPush = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMultiList =
    LVS_LIST | LVS_SORTASCENDING | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kMultiMirrorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    230,
    MAKEINTRESOURCEW(50030),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, MultiDlg::IdSourceGroup, MAKEINTRESOURCEW(50031), BS_GROUPBOX | WS_VISIBLE, 7, 4, 286, 92},
        {WC_LISTVIEW, MultiDlg::IdSources, L"", kMultiList, 14, 16, 210, 74},
        {WC_BUTTON, MultiDlg::IdAddSource, MAKEINTRESOURCEW(50032), kMultiPush, 230, 16, 56, 14},
        {WC_BUTTON, MultiDlg::IdRemoveSource, MAKEINTRESOURCEW(50033), kMultiPush, 230, 34, 56, 14},
        {WC_BUTTON, MultiDlg::IdDestinationGroup, MAKEINTRESOURCEW(50034), BS_GROUPBOX | WS_VISIBLE, 7, 100, 286, 92},
        {WC_LISTVIEW, MultiDlg::IdDestinations, L"", kMultiList, 14, 112, 210, 74},
        {WC_BUTTON, MultiDlg::IdAddDestination, MAKEINTRESOURCEW(50032), kMultiPush, 230, 112, 56, 14},
        {WC_BUTTON, MultiDlg::IdRemoveDestination, MAKEINTRESOURCEW(50033), kMultiPush, 230, 130, 56, 14},
        {WC_BUTTON, MultiDlg::IdMirrorSettings, MAKEINTRESOURCEW(50035), kMultiPush, 7, 208, 90, 14},
        {WC_BUTTON, MultiDlg::IdPerformNow, MAKEINTRESOURCEW(50036), kMultiPush, 103, 208, 70, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | kMultiPush, 243, 208, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_multiMirrorTemplate(MultiDlg::kTemplateId, kMultiMirrorTemplate);

}  // namespace

CMultiMirrorDlg::CMultiMirrorDlg(CMultiMirrorModule& module)
    : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr), m_module(module) {}

CMultiMirrorDlg::~CMultiMirrorDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CMultiMirrorDlg::Open() {
    SetDialogTitle(m_module.UserIfName());
    if (GetSafeHwnd() != nullptr) {
        SetForegroundWindow();
        return;
    }
    DisplayDialog();
    FillFolderLists();
}

void CMultiMirrorDlg::Refresh() {
    if (IsOpen())
        FillFolderLists();
}

BOOL CMultiMirrorDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdSourceGroup, CEdges::TOP_HALF() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdSources, CEdges::TOP_HALF() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdAddSource, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdRemoveSource, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdDestinationGroup, CEdges::BOTTOM_HALF() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdDestinations, CEdges::BOTTOM_HALF() | CEdges::LEFT_RIGHT());
    D3dLayoutChild(IdAddDestination, CEdges::VERT_CENTER() | CEdges::RIGHT());
    D3dLayoutChild(IdRemoveDestination, CEdges::VERT_CENTER() | CEdges::RIGHT());
    D3dLayoutChild(IdMirrorSettings, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdPerformNow, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CMultiMirrorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSources, m_sources);
    DDX_Control(pDX, IdDestinations, m_destinations);
}

BOOL CMultiMirrorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdAddSource: OnAdd(true); return TRUE;
        case IdRemoveSource: OnRemove(true); return TRUE;
        case IdAddDestination: OnAdd(false); return TRUE;
        case IdRemoveDestination: OnRemove(false); return TRUE;
        case IdMirrorSettings: OnOpenMirrorSettings(); return TRUE;
        case IdPerformNow: m_module.MirrorAll(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CMultiMirrorDlg::OnAdd(bool source) {
    CString folder = m_chosenForTests;
    if (folder.IsEmpty()) {
        CFolderDialog chooser(GetSafeHwnd());
        CFolderDialog::SetInitialDir(L"C:\\");
        chooser.SetTitleMessage(StemwoodLoadString(source ? 12 : 13));
        chooser.AddBrowseInfoFlags(0x50);
        if (chooser.DoModal() != IDOK)
            return;
        folder = chooser.GetPathName();
    }
    if (m_module.AddFolder(source, folder) == CMultiMirrorModule::AddResult::InOtherList)
        AfxMessageBox(StemwoodLoadString(14), MB_OK | MB_ICONINFORMATION);
}

CString CMultiMirrorDlg::Selected(CListCtrl& list) const {
    int const item = list.GetNextItem(-1, LVNI_SELECTED);
    return item >= 0 ? list.GetItemText(item, 0) : CString();
}

void CMultiMirrorDlg::OnRemove(bool source) {
    CString const folder = Selected(source ? m_sources : m_destinations);
    if (!folder.IsEmpty())
        m_module.RemoveFolder(source, folder);
}

void CMultiMirrorDlg::OnOpenMirrorSettings() {
    m_module.OpenMirrorSettings(Selected(m_sources), Selected(m_destinations));
}

void CMultiMirrorDlg::FillFolderLists() {
    struct Pair {
        CListCtrl& list;
        CMultiMirrorModule::Folders const& folders;
    } const pairs[] = {{m_sources, m_module.Sources()}, {m_destinations, m_module.Destinations()}};
    for (Pair const& pair : pairs) {
        pair.list.DeleteAllItems();
        for (CString const& folder : pair.folders)
            pair.list.InsertItem(pair.list.GetItemCount(), folder.Left(259), 0);
    }
    UpdateButtonStates();
}

void CMultiMirrorDlg::UpdateButtonStates() {
    for (int id : {IdPerformNow, IdMirrorSettings})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(m_module.ActionsEnabled());
}

void CMultiMirrorDlg::OnOK() { DestroyWindow(); }

void CMultiMirrorDlg::OnCancel() { DestroyWindow(); }

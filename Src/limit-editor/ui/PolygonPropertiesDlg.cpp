/*
 * Builds the properties window from a template in memory and moves texts between it and m_texts,
 * which outlives the window. SetPolygon changes the texts at any time and refreshes the controls
 * only while a window exists; otherwise OnInitDialog fills them at the next ShowDialog. OK and
 * Cancel both end in HideDialog, which destroys the window but not the object.
 */
#include "limit-editor/ui/PolygonPropertiesDlg.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

namespace {

const wchar_t* PropertiesText(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kPropertiesChild = WS_VISIBLE;

const DialogTemplate kPropertiesTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    240,
    150,
    PropertiesText(886),
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, CPolygonPropertiesDialog::IdHeadline, L"", ES_READONLY | ES_CENTER | WS_BORDER | kPropertiesChild, 7,
         7, 226, 12},
        {WC_STATIC, CPolygonPropertiesDialog::IdUsedForLabel, PropertiesText(887), SS_LEFT | kPropertiesChild, 7, 25,
         226, 10},
        {WC_EDIT, CPolygonPropertiesDialog::IdUsage, L"",
         ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | kPropertiesChild, 7, 37, 226, 44},
        {WC_BUTTON, CPolygonPropertiesDialog::IdChangeGroup, PropertiesText(888), BS_GROUPBOX | kPropertiesChild, 7, 87,
         226, 34},
        {WC_STATIC, CPolygonPropertiesDialog::IdRenameLabel, PropertiesText(889), SS_LEFT | kPropertiesChild, 14, 102,
         60, 10},
        {WC_EDIT, CPolygonPropertiesDialog::IdRename, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | kPropertiesChild,
         76, 100, 150, 12},
        {WC_BUTTON, IDCANCEL, PropertiesText(874), BS_PUSHBUTTON | WS_TABSTOP | kPropertiesChild, 7, 129, 54, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | kPropertiesChild, 179, 129, 54, 14},
    }};

}  // namespace

CPolygonPropertiesDialog::CPolygonPropertiesDialog(CKestrimDoc& document)
    : CDialog3d(CDialog3d::NO_DLL, IDD, nullptr), m_texts(document) {
    // Id -1 stands in until SetPolygon passes an id.
    m_texts.SetPolygon(-1);
    DurchsichtigkeitBeiInaktiv(kInactiveAlpha);
}

void CPolygonPropertiesDialog::ShowDialog(CWnd* parent) {
    // An existing window is only raised; a second CreateIndirect on the same object must not
    // happen.
    if (::IsWindow(GetSafeHwnd())) {
        ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    m_shown = true;
    if (CreateIndirect(kPropertiesTemplate, parent))
        ShowWindow(SW_SHOW);
}

void CPolygonPropertiesDialog::HideDialog() {
    // Calling this without a window does nothing, so it may be called twice.
    if (!::IsWindow(GetSafeHwnd()))
        return;
    m_shown = false;
    DestroyWindow();
}

void CPolygonPropertiesDialog::SetPolygon(int id) {
    m_texts.SetPolygon(id);
    if (::IsWindow(GetSafeHwnd()))
        ShowTexts();
}

BOOL CPolygonPropertiesDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdHeadline, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdUsedForLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdUsage, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdChangeGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdRenameLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdRename, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    // Each control's edges are set before the layout is completed; a new control needs its own
    // line above this one.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    ShowTexts();
    return TRUE;
}

// Fills the rename field as well, so SetPolygon on an open window replaces what was typed there.
void CPolygonPropertiesDialog::ShowTexts() {
    SetDlgItemText(IdHeadline, m_texts.Headline());
    SetDlgItemText(IdUsage, m_texts.UsageText());
    SetDlgItemText(IdRename, m_texts.RenameText());
}

// The window is modeless, so it closes through DestroyWindow in HideDialog and not through
// EndDialog.
void CPolygonPropertiesDialog::OnOK() {
    CString rename;
    GetDlgItemText(IdRename, rename);
    // A refused name keeps the window open with what was typed.
    if (!m_texts.Confirm(rename))
        return;
    HideDialog();
}

void CPolygonPropertiesDialog::OnCancel() { HideDialog(); }

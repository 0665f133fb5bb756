#include "graphic-modules/ui/ReadOnlyDialog.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using RO = CLayoutSeeSchreibschutzDialog;
constexpr UINT kReadOnlyLabel = 0xFFFF;
constexpr DWORD kReadOnlyRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kReadOnlyCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kReadOnlyTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    150,
    MAKEINTRESOURCEW(41215),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, RO::IdHeading, MAKEINTRESOURCEW(41216), WS_VISIBLE, 7, 7, 246, 10},
        {WC_STATIC, RO::IdFileName, MAKEINTRESOURCEW(41217), WS_VISIBLE, 7, 20, 246, 10},
        {WC_STATIC, kReadOnlyLabel, MAKEINTRESOURCEW(41218), WS_VISIBLE, 7, 33, 246, 10},
        {WC_BUTTON, RO::IdOverwrite, MAKEINTRESOURCEW(41219), kReadOnlyRadio | WS_GROUP | WS_TABSTOP, 14, 50, 230, 10},
        {WC_BUTTON, RO::IdOtherPath, MAKEINTRESOURCEW(41220), kReadOnlyRadio, 14, 63, 230, 10},
        {WC_BUTTON, RO::IdDoNotSave, MAKEINTRESOURCEW(41221), kReadOnlyRadio, 14, 76, 240, 10},
        {WC_BUTTON, RO::IdAlwaysThisFile, MAKEINTRESOURCEW(41222), kReadOnlyCheck | WS_GROUP, 7, 95, 230, 10},
        {WC_BUTTON, RO::IdAllFiles, MAKEINTRESOURCEW(41223), kReadOnlyCheck, 7, 108, 230, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 145, 129, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41224), WS_TABSTOP | WS_VISIBLE, 203, 129, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_readOnlyTemplate(RO::kTemplateId, kReadOnlyTemplate);

}  // namespace

CLayoutSeeSchreibschutzDialog::CLayoutSeeSchreibschutzDialog(CString const& layoutName, CString const& file,
                                                             CWnd* parent)
    : CDialog3d(OrbelleUiDLL, kTemplateId, parent),
      heading(OrbelleFormatString(orbelle_text::ReadOnlyHeading, layoutName)), fileName(file) {}

BOOL CLayoutSeeSchreibschutzDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    UpdateData(FALSE);
    EnableAllFiles();
    return TRUE;
}

// "All read-only layout files" only goes with "always for this file".
void CLayoutSeeSchreibschutzDialog::EnableAllFiles() {
    if (CWnd* allFilesBox = GetDlgItem(IdAllFiles))
        allFilesBox->EnableWindow(IsDlgButtonChecked(IdAlwaysThisFile) != 0 ? TRUE : FALSE);
}

BOOL CLayoutSeeSchreibschutzDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CDialog3d::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IdAlwaysThisFile && HIWORD(wParam) == BN_CLICKED)
        EnableAllFiles();
    return handled;
}

void CLayoutSeeSchreibschutzDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdHeading, heading);
    DDX_Text(pDX, IdFileName, fileName);
    DDX_Check(pDX, IdAlwaysThisFile, alwaysThisFile);
    DDX_Check(pDX, IdAllFiles, allFiles);
    DDX_Radio(pDX, IdOverwrite, choice);
}

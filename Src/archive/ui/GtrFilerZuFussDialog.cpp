/*
 * Asks what to glue by hand, a folder or a single archive. A folder is only stored in m_folder,
 * and the caller glues it after IDOK. A chosen archive is passed to the filer at once, after which
 * the dialog ends with IDCANCEL so that the caller does not glue the folder too.
 */
#include "archive/ui/GtrFilerZuFussDialog.h"

#include "archive/CairnelLibrary.h"
#include "archive/CairnelStrings.h"
#include "archive/GtrFiler.h"
#include "dialog-toolkit/ui/DialogTexts.h"

#include "dialog-toolkit/ui/FolderDialog.h"
#include "file-services/FileNames.h"

#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"

namespace {

using ManualDlg = CGtrFilerZuFussDialog;

// Text ids passed to CairnelLoadString, used for the archive filter and the folder prompt.
constexpr unsigned kTextArchiveFilter = 1048;
constexpr unsigned kTextLoadFolder = 1130;

const DialogTemplate kManualTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    80,
    MAKEINTRESOURCEW(51101),
    nullptr,
    0,
    {
        {WC_STATIC, 1201, MAKEINTRESOURCEW(51102), WS_VISIBLE, 7, 9, 40, 10},
        {WC_EDIT, ManualDlg::IdFolder, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 7, 140, 12},
        {WC_BUTTON, ManualDlg::IdChooseFolder, MAKEINTRESOURCEW(51103), WS_TABSTOP | WS_VISIBLE, 195, 6, 48, 14},
        {WC_STATIC, 1202, MAKEINTRESOURCEW(51104), WS_VISIBLE, 7, 31, 60, 10},
        {WC_BUTTON, ManualDlg::IdChooseFile, MAKEINTRESOURCEW(51103), WS_TABSTOP | WS_VISIBLE, 195, 28, 48, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51105), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 137, 58, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), WS_TABSTOP | WS_VISIBLE, 193, 58, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_manualTemplate(ManualDlg::kTemplateId, kManualTemplate);

}  // namespace

// The filer is borrowed and must outlive the dialog; it may be null.
CGtrFilerZuFussDialog::CGtrFilerZuFussDialog(CGtrFiler* filer) : CDialog3d(CairnelDLL, kTemplateId), m_filer(filer) {}

CGtrFilerZuFussDialog::~CGtrFilerZuFussDialog() = default;

BOOL CGtrFilerZuFussDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    facetta::TexteSetzen(*this, CairnelDLL.hResource, {{0, 1207}});
    // Without a filer nobody could glue a single archive, so just the folder choice remains.
    if (CWnd* button = GetDlgItem(IdChooseFile))
        button->EnableWindow(m_filer != nullptr);
    return TRUE;
}

void CGtrFilerZuFussDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFolder, m_folder);
}

BOOL CGtrFilerZuFussDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdChooseFolder) {
        OnChooseFolder();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdChooseFile) {
        OnChooseFile();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CGtrFilerZuFussDialog::OnChooseFolder() {
    // Takes over a folder typed by hand, which then serves as the starting point of the folder
    // dialog.
    UpdateData(TRUE);
    CFolderDialog dialog(GetSafeHwnd());
    dialog.SetTitleMessage(CairnelLoadString(kTextLoadFolder).GetString());
    CFolderDialog::SetInitialDir(m_folder.GetString());
    CString folder = dialog.GetFolder();
    // An empty result leaves the present folder as it is.
    if (folder.IsEmpty())
        return;
    FileIO::ensureLimitedPath(folder);
    m_folder = folder;
    UpdateData(FALSE);
}

void CGtrFilerZuFussDialog::OnChooseFile() {
    // Repeats the condition that disabled the button, since m_filer is used below.
    if (m_filer == nullptr)
        return;
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, L"*.mzq", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN,
                       CairnelLoadString(kTextArchiveFilter));
    // Only a pointer into m_folder is stored, so the string must not change before DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = m_folder.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    // Gluing runs while this dialog is still open; it closes when the call is back.
    m_filer->EinArchivKleben(dialog.GetPathName());
    EndDialog(IDCANCEL);
}

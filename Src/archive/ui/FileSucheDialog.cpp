/*
 * Tells the user that a file was not found and lets them name another folder to search. The caller
 * hands over file and folder with Setzen before showing the dialog and reads the folder back
 * through Suchpfad. m_folder is the one value that travels both ways: it fills the edit field,
 * takes what was typed, or is replaced by the folder of an archive picked in the file dialog.
 * Picking an archive also closes the dialog as if OK had been pressed.
 */
#include "archive/ui/FileSucheDialog.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelLibrary.h"
#include "archive/CairnelStrings.h"
#include "dialog-toolkit/ui/DialogTexts.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <vector>

namespace {

using F = CFileSucheDialog;

const DialogTemplate kFileSearchTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    104,
    MAKEINTRESOURCEW(51075),
    nullptr,
    0,
    {
        {WC_STATIC, 1001, MAKEINTRESOURCEW(51076), WS_VISIBLE, 7, 7, 246, 10},
        {WC_STATIC, F::IdFile, L"", SS_LEFTNOWORDWRAP | WS_VISIBLE, 17, 19, 236, 10},
        {WC_STATIC, 1002, MAKEINTRESOURCEW(51077), WS_VISIBLE, 7, 31, 246, 20},
        {WC_EDIT, F::IdFolder, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 57, 186, 12},
        {WC_BUTTON, F::IdSearch, MAKEINTRESOURCEW(51078), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 198, 56, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 138, 83, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 198, 83, 55, 14},
    }};
// Has to stand below the template, because objects of one source file are constructed from top to
// bottom.
const platform::ui::DialogTemplateRegistration g_fileSearchTemplate(F::kTemplateId, kFileSearchTemplate);

// The open-file dialog starts in at most this many characters of the folder.
constexpr int kFolderChars = 260;

}  // namespace

CFileSucheDialog* CFileSucheDialog::s_shown = nullptr;

CFileSucheDialog::CFileSucheDialog() : CDialog3d(CairnelUiDLL, kTemplateId) {
    SetDialogTitle(CairnelLoadString(cairnel_text::FileWanted));
}

// Clears the pointer only if it still names this dialog, so one shown later keeps its entry.
CFileSucheDialog::~CFileSucheDialog() {
    if (s_shown == this)
        s_shown = nullptr;
}

void CFileSucheDialog::Setzen(CString const& file, CString const& folder) {
    m_file = file;
    m_folder = folder;
}

// ReverseFind gives -1 for a missing separator, so the larger result is the rightmost of either
// kind. For "C:\data\a.mzq" that is index 7, and Left(8) returns "C:\data\".
CString CFileSucheDialog::OrdnerVon(CString const& path) {
    const int separator = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return separator >= 0 ? path.Left(separator + 1) : CString();
}

void CFileSucheDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFolder, m_folder);
}

BOOL CFileSucheDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    facetta::TexteSetzen(*this, CairnelDLL.hResource,
                         {{0, cairnel_text::FileWanted},
                          {1001, cairnel_text::FileLabel},
                          {1002, cairnel_text::FileNotFoundLabel},
                          {IdSearch, cairnel_text::SearchButton},
                          {IDCANCEL, cairnel_text::CancelButton}});
    SetDlgItemText(IdFile, m_file);
    s_shown = this;
    return TRUE;
}

BOOL CFileSucheDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdSearch && HIWORD(wParam) == BN_CLICKED) {
        OnSearch();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CFileSucheDialog::OnSearch() {
    // Fetches a folder typed by hand first, so that the file dialog starts there.
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, nullptr, m_file, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       CairnelLoadString(cairnel_text::ArchiveFilter), this);
    const CString title = CairnelLoadString(cairnel_text::ArchiveDialogTitle);
    // The title and start folder need named variables: m_ofn stores bare pointers, which must stay
    // valid until DoModal returns.
    const CString start = m_folder.Left(kFolderChars);
    dialog.m_ofn.lpstrTitle = title;
    if (!start.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = start;
    if (dialog.DoModal() != IDOK)
        return;
    // A path without a folder keeps the search folder.
    const CString folder = OrdnerVon(dialog.GetPathName());
    if (!folder.IsEmpty())
        m_folder = folder;
    // EndDialog does not read the controls again, so m_folder already has to hold the result here.
    UpdateData(FALSE);
    EndDialog(IDOK);
}

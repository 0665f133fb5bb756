/*
 * Asks whether pending changes are kept or discarded, and takes a comment for a kept version. The
 * installed callback builds the dialog from the document's request, runs it modally and returns
 * its answer. The request is copied at construction and fills the controls in OnInitDialog. The
 * answer is written only by OnOK once its check has passed, so read it only after DoModal has
 * returned IDOK.
 */
#include "limit-editor/ui/CommitChangesDialog.h"

#include "limit-editor/KestrimStrings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/core/Resources.h"

namespace {

constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;

// The result is a resource id packed into a pointer, not text, so it must not be read as a string.
const wchar_t* Text(UINT id) { return MAKEINTRESOURCEW(id); }

DialogTemplate MakeTemplate() {
    DialogTemplate dialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                          0,
                          0,
                          0,
                          300,
                          206,
                          Text(800),
                          L"MS Shell Dlg",
                          8,
                          {}};
    // WS_GROUP on the Keep button opens the radio group. Discard carries no WS_GROUP, so it joins
    // that group and checking one clears the other.
    dialog.items = {
        {WC_STATIC, 1055, Text(801), kLabel, 10, 8, 280, 10},
        {WC_STATIC, 1054, Text(802), kLabel, 10, 22, 280, 10},
        {WC_BUTTON, CCommitChangesDialog::IdKeep, Text(803), kRadio | WS_GROUP, 10, 38, 280, 10},
        {WC_STATIC, 1049, Text(804), kLabel, 22, 50, 268, 18},
        {WC_BUTTON, CCommitChangesDialog::IdDiscard, Text(805), kRadio, 10, 72, 280, 10},
        {WC_STATIC, CCommitChangesDialog::IdDiscardText, Text(806), kLabel, 22, 84, 268, 26},
        {WC_BUTTON, CCommitChangesDialog::IdCommentGroup, Text(807), BS_GROUPBOX | WS_VISIBLE, 10, 114, 280, 62},
        {WC_EDIT, CCommitChangesDialog::IdComment, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 18, 128,
         264, 14},
        {WC_EDIT, CCommitChangesDialog::IdVersionText, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 18,
         150, 264, 14},
        {WC_BUTTON, IDCANCEL, Text(808), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 178, 184, 52, 14},
        {WC_BUTTON, IDOK, Text(809), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 238, 184, 52, 14},
    };
    return dialog;
}

const DialogTemplate& Template() {
    // Built on the first call and kept until the program ends, so the pointer DoModal passes on
    // stays valid while the dialog runs.
    static const DialogTemplate dialog = MakeTemplate();
    return dialog;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommitChangesDialog, CDialogEx)
ON_BN_CLICKED(CCommitChangesDialog::IdKeep, OnChoice)
ON_BN_CLICKED(CCommitChangesDialog::IdDiscard, OnChoice)
END_MESSAGE_MAP()

CCommitChangesDialog::CCommitChangesDialog(const CKestrimDoc::CommitRequest& request, CWnd* parent)
    : m_request(request) {
    m_pParentWnd = parent;
}

INT_PTR CCommitChangesDialog::DoModal() {
    InitModalIndirect(&Template(), m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CCommitChangesDialog::CreateModeless(CWnd* parent) { return CreateIndirect(Template(), parent); }

BOOL CCommitChangesDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetDlgItemText(IdVersionText, m_request.versionText);
    SetDlgItemText(IdComment, m_request.comment);
    SetDlgItemText(IdDiscardText, m_request.discardText);
    // An empty discardChoice leaves the caption that came with the template.
    if (!m_request.discardChoice.IsEmpty())
        SetDlgItemText(IdDiscard, m_request.discardChoice);
    // Hiding the button does not stop Escape, which still ends up in OnCancel; that method makes
    // its own check.
    if (!m_request.cancelAllowed)
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
            cancel->ShowWindow(SW_HIDE);
    // Checking a button from code sends no click notification, so OnChoice is called by hand to
    // set the matching enabled states.
    CheckRadioButton(IdKeep, IdDiscard, IdKeep);
    OnChoice();
    return TRUE;
}

// The comment and the version belong to keeping only; the text typed stays.
void CCommitChangesDialog::OnChoice() {
    // Comparing with Discard means that no checked button at all also counts as keeping.
    const bool keep = GetCheckedRadioButton(IdKeep, IdDiscard) != IdDiscard;
    for (UINT id : {IdCommentGroup, IdComment, IdVersionText})
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(keep ? TRUE : FALSE);
}

void CCommitChangesDialog::OnOK() {
    // 0 stands for keep and 1 for discard.
    const int choice = GetCheckedRadioButton(IdKeep, IdDiscard) == IdDiscard ? 1 : 0;
    CString comment;
    GetDlgItemText(IdComment, comment);
    // A comment the version table cannot hold is refused while it can still be shortened.
    if (choice == 0 && comment.GetLength() > CKestrimDoc::kMaxCommentChars) {
        // A comment of exactly kMaxCommentChars passes. After the message the dialog stays open
        // with the text intact, and m_answer has not been touched.
        AfxMessageBox(platform::FormatLibraryString(kestrim::kCommentTooLong,
                                                    {CString(std::to_wstring(CKestrimDoc::kMaxCommentChars).c_str())}),
                      MB_OK | MB_ICONERROR);
        return;
    }
    // The comment is stored for either choice, so a reader of the answer should look at choice
    // first.
    m_answer.confirmed = true;
    m_answer.choice = choice;
    m_answer.comment = comment;
    EndDialog(IDOK);
}

void CCommitChangesDialog::OnCancel() {
    if (m_request.cancelAllowed)
        EndDialog(IDCANCEL);
}

void InstallCommitChangesDialog() {
    CKestrimDoc::InstallCommitDialog([](const CKestrimDoc::CommitRequest& request) {
        CCommitChangesDialog dialog(request, AfxGetMainWnd());
        // A cancelled dialog and one that could not be opened end alike: the document gets a
        // default-built answer and the typed comment is dropped.
        if (dialog.DoModal() != IDOK)
            return CKestrimDoc::CommitAnswer{};
        return dialog.Answer();
    });
}

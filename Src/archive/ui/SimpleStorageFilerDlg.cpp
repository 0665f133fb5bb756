/*
 * Puts the simple storage filer's question to the user in a modal dialog. At load time the static
 * objects here register the dialog template and the object through which the dialog is asked for.
 * Ask works on a copy of the caller's choice: DoDataExchange carries it to the controls and back,
 * OnOK closes the dialog only when the choice passes its own Check, and the copy is handed back on
 * IDOK alone.
 */
#include "archive/ui/SimpleStorageFilerDlg.h"

#include "archive/CairnelLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

using FilerDlg = CSimpleStorageFilerDlg;

const DialogTemplate kStorageFilerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    130,
    MAKEINTRESOURCEW(51115),
    nullptr,
    0,
    {
        {WC_STATIC, 1201, MAKEINTRESOURCEW(51116), WS_VISIBLE, 7, 9, 70, 10},
        {WC_EDIT, FilerDlg::IdSourceFolder, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 7, 163, 12},
        {WC_STATIC, 1202, MAKEINTRESOURCEW(51117), WS_VISIBLE, 7, 25, 70, 10},
        {WC_EDIT, FilerDlg::IdFilter, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 23, 60, 12},
        {WC_STATIC, 1203, MAKEINTRESOURCEW(51081), WS_VISIBLE, 7, 45, 70, 10},
        {WC_EDIT, FilerDlg::IdTargetFolder, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 43, 163, 12},
        {WC_STATIC, 1204, MAKEINTRESOURCEW(51118), WS_VISIBLE, 7, 61, 70, 10},
        {WC_EDIT, FilerDlg::IdTargetName, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 59, 163, 12},
        {WC_BUTTON, FilerDlg::IdDeleteSources, MAKEINTRESOURCEW(51119), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7,
         80, 236, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51120), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 133, 108, 52, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51012), WS_TABSTOP | WS_VISIBLE, 191, 108, 52, 14},
    }};
const platform::ui::DialogTemplateRegistration g_filerTemplate(FilerDlg::kTemplateId, kStorageFilerTemplate);

// Shows the module's dialog when it asks.
class FilerDialogUi : public SimpleStorageFilerDialog {
public:
    // Returns false on cancel and leaves choice as the caller passed it, because the dialog edits
    // its own m_choice.
    bool Ask(SimpleStorageFilerChoice& choice) override {
        CSimpleStorageFilerDlg dialog;
        dialog.m_choice = choice;
        if (dialog.DoModal() != IDOK)
            return false;
        choice = dialog.m_choice;
        return true;
    }
};

// The member m_dialog is constructed before the constructor body registers its address and
// destroyed after the destructor body has withdrawn it, so the registered pointer does not outlive
// the object. A copy would withdraw the registration when it died, hence no copying.
class FilerDialogRegistration {
public:
    FilerDialogRegistration() { RegisterSimpleStorageFilerDialog(&m_dialog); }
    ~FilerDialogRegistration() { RegisterSimpleStorageFilerDialog(nullptr); }
    FilerDialogRegistration(FilerDialogRegistration const&) = delete;
    FilerDialogRegistration& operator=(FilerDialogRegistration const&) = delete;

    FilerDialogUi m_dialog;
} g_filerDialog;

}  // namespace

CSimpleStorageFilerDlg::CSimpleStorageFilerDlg() : CDialog3d(CairnelDLL, kTemplateId) {}

CSimpleStorageFilerDlg::~CSimpleStorageFilerDlg() = default;

void CSimpleStorageFilerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdSourceFolder, m_choice.sourceFolder);
    DDX_Text(pDX, IdFilter, m_choice.filter);
    DDX_Text(pDX, IdTargetFolder, m_choice.targetFolder);
    DDX_Text(pDX, IdTargetName, m_choice.targetName);
    DDX_Check(pDX, IdDeleteSources, m_choice.deleteSources);
}

void CSimpleStorageFilerDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    CString message;
    // A refused choice leaves the dialog open, so the user can correct the entries and press OK
    // again.
    if (!m_choice.Check(message)) {
        AfxMessageBox(message.GetString(), MB_OK);
        return;
    }
    UpdateData(FALSE);
    EndDialog(IDOK);
}

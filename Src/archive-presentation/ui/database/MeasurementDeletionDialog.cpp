/*
 * Shows the measurements of the caller's table and ends with IDOK only when the password check
 * succeeds. The password base class receives pointers to this dialog's edit and OK button, and
 * each change in the edit is passed on to it. These two members are constructed after that base,
 * so its constructor may keep their addresses but not use the controls. The table is held by
 * pointer and must live until the dialog has been initialised.
 */
#include "archive-presentation/ui/database/MeasurementDeletionDialog.h"

#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/database/MessungenListe.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

namespace {

wchar_t const* LoeschbestaetigungText(unsigned id) { return MAKEINTRESOURCEW(id); }

using Loeschbestaetigung = CMeasurementDeletionDialog;

// WS_THICKFRAME gives the border that resizing needs, and LVS_SHOWSELALWAYS keeps a selection in
// the list visible while the focus is in the password edit.
const DialogTemplate kLoeschbestaetigungVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME,
    0,
    0,
    0,
    280,
    190,
    LoeschbestaetigungText(14270),
    nullptr,
    0,
    {
        {WC_STATIC, Loeschbestaetigung::IdText, LoeschbestaetigungText(14271), SS_CENTER | WS_VISIBLE, 7, 7, 266, 10},
        {WC_LISTVIEW, Loeschbestaetigung::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 21, 266, 122},
        {WC_STATIC, Loeschbestaetigung::IdPasswortText, LoeschbestaetigungText(14272), SS_RIGHT | WS_VISIBLE, 7, 151,
         110, 10},
        {WC_EDIT, Loeschbestaetigung::IdPasswort, L"",
         ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 120, 149, 153, 13},
        {WC_BUTTON, IDCANCEL, LoeschbestaetigungText(14273), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 169, 60, 14},
        {WC_BUTTON, IDOK, LoeschbestaetigungText(14274), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_DISABLED, 213,
         169, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_loeschbestaetigungVorlage(Loeschbestaetigung::kTemplateId,
                                                                           kLoeschbestaetigungVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CMeasurementDeletionDialog, CDialog3d)
ON_EN_CHANGE(CMeasurementDeletionDialog::IdPasswort, OnPasswortGeaendert)
END_MESSAGE_MAP()

CMeasurementDeletionDialog::CMeasurementDeletionDialog(CTemporaryTable& table, CString const& password, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), CPasswordSecuredDialog(password, &m_passwort, &m_ok),
      m_table(&table) {}

CMeasurementDeletionDialog::~CMeasurementDeletionDialog() = default;

void CMeasurementDeletionDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Control(pDX, IdPasswort, m_passwort);
}

BOOL CMeasurementDeletionDialog::OnInitDialog() {
    // Has to come first: the list, the button and the edit are used below through members that
    // must be attached to their windows by then.
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdText, CEdges::LEFT_RIGHT());
    // The list is tied to all four edges and takes up the extra space: in a window 40 pixels wider
    // and 30 higher it grows by both, while the OK button only moves with its corner.
    D3dLayoutChild(IdListe, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdPasswortText, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdPasswort, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    MessungenListeFuellen(*m_table, &m_assistent);
    m_ok.EnableWindow(FALSE);
    m_passwort.SetFocus();
    // FALSE keeps the focus set on the password edit; with TRUE the dialog manager would give it
    // to the first tab stop, the list.
    return FALSE;
}

void CMeasurementDeletionDialog::OnPasswortGeaendert() { PasswortGeaendert(); }

void CMeasurementDeletionDialog::OnOK() {
    // The password is compared again here, so the result does not rest on the state of the button
    // alone.
    if (!m_ok.IsWindowEnabled() || !IsPasswordCorrect())
        return;
    CDialog3d::OnOK();
}

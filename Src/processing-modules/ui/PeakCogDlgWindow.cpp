/*
 * Runs a small settings window of fixed size for two sets of forward and offset values and one
 * active switch. DoDataExchange binds the controls directly to m_state.values, so there is no copy
 * in the window that could differ from the state. OK has two stages: the controls must convert,
 * then the state must agree, and only then does the window close.
 */
#include "processing-modules/ui/PeakCogDlgWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdPeakCogSet0Group = 1060,
    IdPeakCogSet1Group = 1061,
    IdPeakCogOffset0Label = 1062,
    IdPeakCogOffset1Label = 1063
};

using P = CPeakCogDlgWindow;
constexpr DWORD kPeakCogCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPeakCogEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// The second group repeats the first one moved right by 96 units: 7 becomes 103, 14 becomes 110
// and 56 becomes 152. The frame has no WS_THICKFRAME, so the user cannot resize it and
// OnInitDialog sets up no layout.
const DialogTemplate kPeakCogDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    200,
    110,
    L"",
    nullptr,
    0,
    {
        {WC_BUTTON, P::IdActive, MAKEINTRESOURCEW(56087), kPeakCogCheck, 7, 7, 186, 10},
        {WC_BUTTON, IdPeakCogSet0Group, MAKEINTRESOURCEW(56088), BS_GROUPBOX | WS_VISIBLE, 7, 22, 90, 60},
        {WC_BUTTON, P::IdForward0, MAKEINTRESOURCEW(56089), kPeakCogCheck, 14, 36, 78, 10},
        {WC_STATIC, IdPeakCogOffset0Label, MAKEINTRESOURCEW(56090), WS_VISIBLE, 14, 54, 40, 10},
        {WC_EDIT, P::IdOffset0, L"", kPeakCogEdit, 56, 52, 36, 12},
        {WC_BUTTON, IdPeakCogSet1Group, MAKEINTRESOURCEW(56091), BS_GROUPBOX | WS_VISIBLE, 103, 22, 90, 60},
        {WC_BUTTON, P::IdForward1, MAKEINTRESOURCEW(56089), kPeakCogCheck, 110, 36, 78, 10},
        {WC_STATIC, IdPeakCogOffset1Label, MAKEINTRESOURCEW(56090), WS_VISIBLE, 110, 54, 40, 10},
        {WC_EDIT, P::IdOffset1, L"", kPeakCogEdit, 152, 52, 36, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 90, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 138, 90, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_peakCogDialogTemplate(CPeakCogDlgWindow::kTemplateId,
                                                                       kPeakCogDialogTemplate);

}  // namespace

CPeakCogDlgWindow::CPeakCogDlgWindow(CPeakCogDlg& state) : StateDialogWindow(kTemplateId, state) {}

BOOL CPeakCogDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    return TRUE;
}

void CPeakCogDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // A reference, so that the exchange writes into the state itself. Reading the controls
    // therefore changes the state before any of its actions runs.
    PeakCog::MarkSettings& values = m_state.values;
    DDX_Check(pDX, IdForward0, values.forward[0]);
    DDX_Check(pDX, IdForward1, values.forward[1]);
    DDX_Text(pDX, IdOffset0, values.offset[0]);
    DDX_Text(pDX, IdOffset1, values.offset[1]);
    DDX_Check(pDX, IdActive, values.active);
}

void CPeakCogDlgWindow::OnOK() {
    // Closes only when the offsets were accepted.
    if (!UpdateData(TRUE))
        return;
    // The state can refuse. The window then stays open for correction, while the state already
    // holds the values just read.
    if (m_state.OnOK())
        Close();
}

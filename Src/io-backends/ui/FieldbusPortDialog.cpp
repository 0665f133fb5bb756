/*
 * Shows a port module's settings in a window and carries edits back on request. ShowForModule
 * copies the module's values into the dialog's members, and DoDataExchange moves them between
 * members and controls. SetSettingsMode enables either the settings or the test controls, never
 * both. OnCommand turns button clicks into a change of mode, Apply, or a test text passed straight
 * to the module. The window can be closed and shown again while the object lives.
 */
#include "io-backends/ui/FieldbusPortDialog.h"

#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/ui/IoBackendsUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

// The low word of the usual static id -1, for controls that the code never looks up.
constexpr UINT kLabel = 0xFFFF;
constexpr DWORD kButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// BS_LEFTTEXT puts the caption to the left of the box.
constexpr DWORD kLeftCheck = BS_AUTOCHECKBOX | BS_LEFTTEXT | kButton;

using D = CFieldbusPortDialog;

// Positions and sizes are in dialog units: the group boxes start at 7 and are 185 wide, which
// leaves 7 of the 199 at the right. Captions are given as string resource ids. The order of the
// items is also the Tab order.
const DialogTemplate kPortTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    199,
    194,
    MAKEINTRESOURCEW(55300),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, D::IdChangeSettings, MAKEINTRESOURCEW(55301), BS_AUTOCHECKBOX | kButton, 7, 7, 112, 8},
        {WC_BUTTON, kLabel, L"", BS_GROUPBOX | WS_VISIBLE, 7, 13, 185, 117},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(55302), WS_VISIBLE, 20, 22, 95, 9},
        {WC_EDIT, D::IdInputStart, L"", kEdit, 120, 20, 29, 12},
        {WC_EDIT, D::IdInputLength, L"", kEdit, 156, 20, 29, 12},
        {WC_BUTTON, D::IdInputCounter, MAKEINTRESOURCEW(55303), kLeftCheck, 20, 35, 109, 9},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(55304), WS_VISIBLE, 20, 48, 96, 9},
        {WC_EDIT, D::IdOutputStart, L"", kEdit, 120, 46, 29, 12},
        {WC_EDIT, D::IdOutputLength, L"", kEdit, 156, 46, 29, 12},
        {WC_BUTTON, D::IdOutputCounter, MAKEINTRESOURCEW(55305), kLeftCheck, 19, 62, 110, 9},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(55306), WS_VISIBLE, 18, 79, 67, 9},
        {WC_EDIT, D::IdBoard, L"", kEdit, 85, 76, 30, 12},
        {WC_BUTTON, D::IdMonitor, MAKEINTRESOURCEW(55307), kLeftCheck, 20, 95, 163, 9},
        {WC_BUTTON, D::IdApply, MAKEINTRESOURCEW(55308), kButton, 16, 108, 48, 12},
        {WC_BUTTON, D::IdCancel, MAKEINTRESOURCEW(55309), kButton, 132, 108, 51, 12},
        {WC_BUTTON, kLabel, MAKEINTRESOURCEW(55310), BS_GROUPBOX | WS_VISIBLE, 7, 136, 185, 51},
        {WC_EDIT, D::IdTestText, L"", kEdit, 15, 150, 171, 12},
        {WC_BUTTON, D::IdSend, MAKEINTRESOURCEW(55311), kButton, 14, 169, 50, 14},
        {WC_BUTTON, D::IdReceive, MAKEINTRESOURCEW(55312), BS_DEFPUSHBUTTON | kButton, 136, 170, 50, 14},
    }};
// Registers the template during static initialisation, before a dialog can ask for it by id. It
// must stay below kPortTemplate, since objects in one source file are initialised in the order of
// their definitions.
const platform::ui::DialogTemplateRegistration g_portTemplate(CFieldbusPortDialog::kTemplateId, kPortTemplate);

}  // namespace

// Only a reference to the module is kept, so the module must outlive the dialog.
CFieldbusPortDialog::CFieldbusPortDialog(CFieldbusPortModule& module)
    : CDialog3d(IoBackendsUiDLL, kTemplateId), m_module(module) {}

// The window is destroyed here, while the members its handlers use still exist.
CFieldbusPortDialog::~CFieldbusPortDialog() { Close(); }

bool CFieldbusPortDialog::ShowForModule() {
    // An open window is left as it is: copying the values again would overwrite the members under
    // an edit in progress.
    if (IsWindow())
        return true;
    // The copy has to come before DisplayDialog, because the controls are filled from these
    // members when the window is set up. The test text is not copied and keeps its last value.
    m_board = m_module.m_board;
    m_inputStart = m_module.m_inputStart;
    m_inputLength = m_module.m_inputLength;
    m_inputCounterMode = m_module.m_inputCounterMode;
    m_outputStart = m_module.m_outputStart;
    m_outputLength = m_module.m_outputLength;
    m_outputCounterMode = m_module.m_outputCounterMode;
    m_monitor = m_module.m_monitor;
    return DisplayDialog() != 0 && IsWindow();
}

// Does nothing without a window, so the destructor can call it after the user has already closed
// the dialog.
void CFieldbusPortDialog::Close() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CFieldbusPortDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_module.UserIfName());
    // The dialog opens with the settings greyed and the test controls usable, until the box is
    // ticked.
    SetSettingsMode(false);
    return TRUE;
}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes the members to the controls.
void CFieldbusPortDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdInputStart, m_inputStart);
    DDX_Text(pDX, IdInputLength, m_inputLength);
    DDX_Check(pDX, IdInputCounter, m_inputCounterMode);
    DDX_Text(pDX, IdOutputStart, m_outputStart);
    DDX_Text(pDX, IdOutputLength, m_outputLength);
    DDX_Check(pDX, IdOutputCounter, m_outputCounterMode);
    DDX_Text(pDX, IdBoard, m_board);
    DDX_Check(pDX, IdMonitor, m_monitor);
    DDX_Text(pDX, IdTestText, m_testText);
}

void CFieldbusPortDialog::SetSettingsMode(bool on) {
    m_settingsMode = on;
    for (int id : {IdInputLength, IdOutputLength, IdApply, IdCancel, IdBoard, IdMonitor, IdInputStart, IdOutputStart,
                   IdInputCounter, IdOutputCounter})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    for (int id : {IdTestText, IdSend, IdReceive})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? FALSE : TRUE);
    // Keeps the box in step when the mode ends by Apply or Cancel. Setting it from code sends no
    // click, so OnCommand is not entered again.
    CheckDlgButton(IdChangeSettings, on ? BST_CHECKED : BST_UNCHECKED);
}

void CFieldbusPortDialog::Apply() {
    // A field that is no number keeps the dialog in settings mode, the module unchanged.
    if (!UpdateData(TRUE))
        return;
    SetSettingsMode(false);
    // The monitor flag is no argument of ApplySettings, so it is set on the module directly, and
    // before the call, so that it already holds while the settings are applied.
    m_module.m_monitor = m_monitor;
    m_module.ApplySettings(m_board, m_inputStart, m_inputLength, m_inputCounterMode, m_outputStart, m_outputLength,
                           m_outputCounterMode);
}

BOOL CFieldbusPortDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word is the notification code. Others, such as those an edit field sends while the
    // user types, go to the base class.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdChangeSettings:
        // The box toggles itself before the click arrives, so this reads the new state: ticked
        // means that the user has just asked to change settings.
        if (IsDlgButtonChecked(IdChangeSettings) == BST_CHECKED) {
            SetSettingsMode(true);
            break;
        }
        // Taking the tick away counts as Cancel.
        [[fallthrough]];
    case IdCancel:
        // Puts the members back over what was typed: with a length of 80 in the member and 40 in
        // the field, the field shows 80 again.
        UpdateData(FALSE);
        SetSettingsMode(false);
        break;
    case IdApply: Apply(); break;
    case IdSend:
        // The text goes the way of a reply, with its length in characters: "OK" is passed with 2.
        if (UpdateData(TRUE))
            m_module.OnInputKabel(static_cast<unsigned long>(m_testText.GetLength()), m_testText.GetString(),
                                  m_testText.GetString(), nullptr);
        break;
    case IdReceive:
        // The text is handed on as if it had been read from the card, so a command can be tried
        // without a PLC.
        if (UpdateData(TRUE))
            m_module.DeliverInput(m_testText.GetString());
        break;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
    return TRUE;
}

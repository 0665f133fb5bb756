/*
 * Lets the user edit one channel's properties in a modal dialog and tells the caller whether
 * anything changed. The caller's props are copied into m_props; OnInitDialog loads them into
 * m_form, the working copy that DoDataExchange moves to and from the controls, and OnOK stores it
 * back. The seven check boxes go through m_checks, since their exchange works on ints while the
 * form holds bools. m_readOnly has to be set before the dialog opens, because OnInitDialog does
 * the locking.
 */
#include "audio/ui/AudioChannelPropsDlg.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <initializer_list>

namespace AudioFile {

namespace {

using P = CAudioChannelPropsDlg;
constexpr DWORD kPropsEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPropsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPropsSpin = UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | WS_VISIBLE;
constexpr DWORD kPropsCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

enum : UINT {
    IdPropsNameLabel = 1520,
    IdPropsIdLabel,
    IdPropsCodingLabel,
    IdPropsTypeGroup,
    IdPropsGroup,
    IdPropsUnitLabel,
    IdPropsCalibLabel,
    IdPropsOffsetLabel,
    IdPropsLogLabel,
    IdPropsScaleLabel
};

// The four numbers closing each entry are x, y, width and height. The spin buttons lie over the
// right end of their edit fields: the first edit spans 65 to 115, its spin 105 to 115. IdPulses2
// stands to the left of IdPulses1.
const DialogTemplate kPropsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    179,
    295,
    MAKEINTRESOURCEW(44000),
    nullptr,
    0,
    {
        {WC_STATIC, IdPropsNameLabel, MAKEINTRESOURCEW(44001), WS_VISIBLE, 7, 9, 55, 10},
        {WC_EDIT, P::IdName, L"", kPropsEdit, 65, 7, 107, 12},
        {WC_STATIC, IdPropsIdLabel, MAKEINTRESOURCEW(44002), WS_VISIBLE, 7, 27, 55, 10},
        {WC_EDIT, P::IdId1, L"", kPropsEdit | ES_NUMBER, 65, 25, 50, 12},
        {UPDOWN_CLASS, P::IdSpin1, L"", kPropsSpin, 105, 25, 10, 12},
        {WC_EDIT, P::IdId2, L"", kPropsEdit | ES_NUMBER, 122, 25, 50, 12},
        {UPDOWN_CLASS, P::IdSpin2, L"", kPropsSpin, 162, 25, 10, 12},
        {WC_STATIC, IdPropsCodingLabel, MAKEINTRESOURCEW(44003), WS_VISIBLE, 7, 45, 55, 10},
        {WC_EDIT, P::IdCoding, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 65, 43, 107, 12},
        {WC_BUTTON, P::IdSensor, MAKEINTRESOURCEW(44004), kPropsCheck, 14, 72, 70, 10},
        {WC_BUTTON, P::IdSpeed, MAKEINTRESOURCEW(44005), kPropsCheck, 14, 85, 70, 10},
        {WC_BUTTON, P::IdControlValue, MAKEINTRESOURCEW(44006), kPropsCheck, 14, 98, 70, 10},
        {WC_BUTTON, P::IdAnalysis, MAKEINTRESOURCEW(44007), kPropsCheck, 14, 111, 70, 10},
        {WC_BUTTON, P::IdQrt, MAKEINTRESOURCEW(44008), kPropsCheck, 95, 72, 70, 10},
        {WC_BUTTON, P::IdCan, MAKEINTRESOURCEW(44009), kPropsCheck, 95, 85, 70, 10},
        {WC_BUTTON, P::IdAnalog, MAKEINTRESOURCEW(44010), kPropsCheck, 95, 98, 70, 10},
        {WC_STATIC, P::IdPulsesLabel, MAKEINTRESOURCEW(44011), WS_VISIBLE, 14, 128, 65, 10},
        {WC_EDIT, P::IdPulses2, L"", kPropsEdit, 82, 126, 40, 12},
        {WC_EDIT, P::IdPulses1, L"", kPropsEdit, 126, 126, 40, 12},
        {WC_STATIC, IdPropsUnitLabel, MAKEINTRESOURCEW(44012), WS_VISIBLE, 14, 166, 55, 10},
        {WC_COMBOBOX, P::IdPrefix, L"", kPropsCombo, 72, 164, 40, 120},
        {WC_COMBOBOX, P::IdUnit, L"", kPropsCombo, 115, 164, 50, 120},
        {WC_STATIC, IdPropsCalibLabel, MAKEINTRESOURCEW(44013), WS_VISIBLE, 14, 184, 55, 10},
        {WC_EDIT, P::IdCalibration, L"", kPropsEdit, 72, 182, 93, 12},
        {WC_STATIC, IdPropsOffsetLabel, MAKEINTRESOURCEW(44014), WS_VISIBLE, 14, 202, 55, 10},
        {WC_EDIT, P::IdDcOffset, L"", kPropsEdit, 72, 200, 93, 12},
        {WC_STATIC, IdPropsLogLabel, MAKEINTRESOURCEW(44015), WS_VISIBLE, 14, 220, 55, 10},
        {WC_EDIT, P::IdLogReference, L"", kPropsEdit, 72, 218, 93, 12},
        {WC_STATIC, IdPropsScaleLabel, MAKEINTRESOURCEW(44016), WS_VISIBLE, 14, 238, 55, 10},
        {WC_EDIT, P::IdScale, L"", kPropsEdit, 72, 236, 93, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 65, 274, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44018), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 122, 274, 50, 14},
        {WC_BUTTON, IdPropsTypeGroup, MAKEINTRESOURCEW(44019), BS_GROUPBOX | WS_VISIBLE, 7, 60, 165, 86},
        {WC_BUTTON, IdPropsGroup, MAKEINTRESOURCEW(44020), BS_GROUPBOX | WS_VISIBLE, 7, 152, 165, 116},
    }};
// Registered under kTemplateId, the same id the constructor hands to CDialog3d. It has to follow
// kPropsTemplate, as objects in one source file are initialised in the order they are written.
const platform::ui::DialogTemplateRegistration g_propsTemplate(P::kTemplateId, kPropsTemplate);

// The check boxes in the order of the form's switches.
constexpr int kPropsChecks[7] = {P::IdSensor, P::IdSpeed, P::IdControlValue, P::IdAnalysis,
                                 P::IdQrt,    P::IdCan,   P::IdAnalog};

}  // namespace

CAudioChannelPropsDlg::CAudioChannelPropsDlg(CAudioChannelProps const& props)
    : CDialog3d(SondrelUiDLL, kTemplateId), m_props(props) {
    SetDialogTitle(L"Channel Properties");
}

void CAudioChannelPropsDlg::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on);
}

BOOL CAudioChannelPropsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int id : {IdSpin1, IdSpin2})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(-1, 10000);
    // Loaded after the base call, so the controls get these values from the UpdateData at the end.
    m_form = CChannelPropsForm::Load(m_props);
    // Same order as kPropsChecks and the array in OnOK; a switch moved in one has to move in all
    // three, and in the fixed indices of AdaptSignalTypeControls.
    bool const* switches[7] = {&m_form.sensor, &m_form.speed, &m_form.controlValue, &m_form.analysis,
                               &m_form.qrt,    &m_form.can,   &m_form.analog};
    for (int k = 0; k < 7; ++k)
        m_checks[k] = *switches[k] ? 1 : 0;
    Enable(IdId2, m_form.id2Enabled);
    Enable(IdSpin2, m_form.id2Enabled);
    int const type = m_props.m_dataType;
    // Calibration and scale are open for these data types alone; type 3, for example, leaves both
    // disabled.
    bool const numeric = type == 1 || type == 2 || type == 4 || type == 5;
    Enable(IdCalibration, numeric);
    Enable(IdScale, numeric);
    Enable(IdSensor, !m_form.qrt && m_props.m_dataType != 6);
    // The condition groups as (pulsesShown || qrt), so a QRT channel shows the label and both
    // fields, while pulsesShown alone brings up the label and IdPulses1.
    for (int id : {IdPulsesLabel, IdPulses1})
        GetDlgItem(id)->ShowWindow(m_form.pulsesShown || m_form.qrt ? SW_SHOW : SW_HIDE);
    GetDlgItem(IdPulses2)->ShowWindow(m_form.qrt ? SW_SHOW : SW_HIDE);
    m_unit.SubclassDlgItem(IdUnit, this);
    m_prefix.SubclassDlgItem(IdPrefix, this);
    m_unit.Prepare(m_props.m_unit);
    m_prefix.Prepare(m_props.m_unit);
    Enable(IdQrt, false);
    Enable(IdCan, false);
    // Runs after the enabling above, because it takes controls away again for QRT and CAN; the
    // read-only block follows for the same reason. In another order, a later Enable could open a
    // locked control.
    AdaptSignalTypeControls();
    if (m_readOnly) {
        if (auto* name = static_cast<CEdit*>(GetDlgItem(IdName)))
            name->SetReadOnly(TRUE);
        for (int id : std::initializer_list<int>{IdSpin1, IdSpin2, IdUnit, IdPrefix, IdId1, IdId2, IdCalibration,
                                                 IdScale, IdDcOffset, IdSensor, IdSpeed, IdControlValue, IdAnalysis,
                                                 IdQrt, IdCan, IdAnalog, IdPulses1, IdPulses2, IDOK})
            Enable(id, false);
    }
    // Has to come after AdaptSignalTypeControls, which changes m_checks; earlier, the boxes would
    // show the old switches.
    UpdateData(FALSE);
    return TRUE;
}

// Locks signal type, unit and calibration controls of a QRT or CAN channel and forces some check
// boxes. The indices follow kPropsChecks: 0 is sensor, 2 control value, 6 analog. Disabled boxes
// are still read by UpdateData, so OnOK carries the forced values into the form: a CAN channel
// reaches Store with sensor off and control value and analog on.
void CAudioChannelPropsDlg::AdaptSignalTypeControls() {
    if (!m_form.qrt && !m_form.can)
        return;
    m_checks[0] = 0;
    for (int id : {IdCalibration, IdScale, IdDcOffset, IdSensor, IdSpeed, IdControlValue, IdAnalysis, IdAnalog, IdUnit,
                   IdPrefix})
        Enable(id, false);
    if (m_form.can) {
        m_checks[2] = 1;
        m_checks[6] = 1;
        for (int id : {IdId1, IdSpin1, IdPulses1})
            Enable(id, false);
    }
}

void CAudioChannelPropsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_form.name);
    DDX_Text(pDX, IdId1, m_form.id1);
    DDX_Text(pDX, IdId2, m_form.id2);
    DDX_Text(pDX, IdCoding, m_form.coding);
    DDX_Text(pDX, IdCalibration, m_form.calibration);
    DDX_Text(pDX, IdDcOffset, m_form.dcOffset);
    DDX_Text(pDX, IdLogReference, m_form.logReference);
    DDX_Text(pDX, IdScale, m_form.scaleFactor);
    DDX_Text(pDX, IdPulses1, m_form.pulses1);
    DDX_Text(pDX, IdPulses2, m_form.pulses2);
    for (int k = 0; k < 7; ++k)
        DDX_Check(pDX, kPropsChecks[k], m_checks[k]);
}

void CAudioChannelPropsDlg::OnOK() {
    if (m_readOnly) {
        OnCancel();
        return;
    }
    // Input that can't be converted makes UpdateData return false; the dialog then stays open with
    // m_props unchanged.
    if (!UpdateData(TRUE))
        return;
    bool* switches[7] = {&m_form.sensor, &m_form.speed, &m_form.controlValue, &m_form.analysis,
                         &m_form.qrt,    &m_form.can,   &m_form.analog};
    for (int k = 0; k < 7; ++k)
        *switches[k] = m_checks[k] != 0;
    // QRT and CAN channels keep the unit the form was loaded with, as their unit boxes are locked.
    // Otherwise the base unit is read first and the prefix box then works on that same object, so
    // the two calls can't be swapped.
    if (!m_form.qrt && !m_form.can) {
        CMeasuringUnit unit = m_unit.Retrieve();
        m_prefix.RetrieveExponent(unit);
        m_form.unit = unit.prefixunit(false);
    }
    // Store writes the form into m_props, and its result is what Modified() reports. Cancel never
    // gets here, so Modified() then stays false.
    m_modified = m_form.Store(m_props);
    CDialog3d::OnOK();
}

}  // namespace AudioFile

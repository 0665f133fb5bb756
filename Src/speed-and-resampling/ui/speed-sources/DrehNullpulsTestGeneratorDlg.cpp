/*
 * Edits the settings of a zero-pulse test generator and shows what it measures. Values travel from
 * the module into m_values, through DoDataExchange to the controls, and back to the module on
 * Apply. Measured values take a separate path through Update, which touches only their own
 * read-only fields. The resampling options do not belong to the module: they are read from and
 * written to the application and message seas, and clicking one of their check boxes writes them
 * without waiting for Apply.
 */
#include "speed-and-resampling/ui/speed-sources/DrehNullpulsTestGeneratorDlg.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

namespace {

using Z = CDrehNullpulsTestGeneratorDlg;
constexpr DWORD kZeroCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kZeroEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kZeroCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

// The three radio buttons have to stay consecutive and in this order, with WS_GROUP on the first.
// WS_GROUP on the group box after them ends the group. DDX_Radio relies on this to turn the
// selection into an index.
const DialogTemplate kZeroTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    250,
    MAKEINTRESOURCEW(43135),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1290, MAKEINTRESOURCEW(43136), WS_VISIBLE, 7, 9, 100, 10},
        {WC_COMBOBOX, Z::IdBase, L"", kZeroCombo, 110, 7, 130, 100},
        {WC_BUTTON, Z::IdActive, MAKEINTRESOURCEW(43137), kZeroCheck, 250, 8, 40, 10},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43138), WS_VISIBLE, 7, 25, 100, 10},
        {WC_COMBOBOX, Z::IdGenerated, L"", kZeroCombo, 110, 23, 130, 100},
        {WC_BUTTON, 1292, MAKEINTRESOURCEW(43139), BS_GROUPBOX | WS_VISIBLE, 7, 40, 286, 58},
        {WC_STATIC, 1293, MAKEINTRESOURCEW(43140), WS_VISIBLE, 14, 54, 50, 10},
        {WC_EDIT, Z::IdPulses, L"", kZeroEdit, 66, 52, 30, 12},
        {WC_STATIC, 1294, MAKEINTRESOURCEW(43141), WS_VISIBLE, 104, 54, 40, 10},
        {WC_EDIT, Z::IdUpper, L"", kZeroEdit, 146, 52, 30, 12},
        {WC_EDIT, Z::IdLower, L"", kZeroEdit, 146, 66, 30, 12},
        {WC_STATIC, 1295, MAKEINTRESOURCEW(43142), WS_VISIBLE, 184, 54, 50, 10},
        {WC_EDIT, Z::IdHigh, L"", kZeroEdit | ES_READONLY, 236, 52, 30, 12},
        {WC_EDIT, Z::IdLow, L"", kZeroEdit | ES_READONLY, 236, 66, 30, 12},
        {WC_BUTTON, Z::IdRequest, MAKEINTRESOURCEW(43022), WS_TABSTOP | WS_VISIBLE, 270, 52, 18, 26},
        {WC_EDIT, Z::IdStatistics, L"", kZeroEdit | ES_READONLY, 184, 81, 82, 12},
        {WC_STATIC, 1296, MAKEINTRESOURCEW(43143), WS_VISIBLE, 14, 83, 40, 10},
        {WC_EDIT, Z::IdSpeed, L"", kZeroEdit | ES_READONLY, 66, 81, 110, 12},
        {WC_BUTTON, 1297, MAKEINTRESOURCEW(43144), BS_GROUPBOX | WS_VISIBLE, 7, 102, 286, 26},
        {WC_BUTTON, Z::IdNone, MAKEINTRESOURCEW(43145), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14,
         113, 80, 10},
        {WC_BUTTON, Z::IdOnce, MAKEINTRESOURCEW(43146), BS_AUTORADIOBUTTON | WS_VISIBLE, 100, 113, 80, 10},
        {WC_BUTTON, Z::IdTwice, MAKEINTRESOURCEW(43147), BS_AUTORADIOBUTTON | WS_VISIBLE, 190, 113, 80, 10},
        {WC_BUTTON, 1298, MAKEINTRESOURCEW(43148), BS_GROUPBOX | WS_VISIBLE | WS_GROUP, 7, 132, 286, 60},
        {WC_STATIC, 1299, MAKEINTRESOURCEW(43149), WS_VISIBLE, 14, 145, 76, 10},
        {WC_EDIT, Z::IdCamPulses, L"", kZeroEdit, 92, 143, 30, 12},
        {WC_STATIC, 1300, MAKEINTRESOURCEW(43150), WS_VISIBLE, 132, 145, 50, 10},
        {WC_EDIT, Z::IdRevolutions, L"", kZeroEdit, 184, 143, 30, 12},
        {WC_STATIC, 1301, MAKEINTRESOURCEW(43151), WS_VISIBLE, 218, 145, 70, 10},
        {TRACKBAR_CLASS, Z::IdDuty, L"", TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE, 14, 160, 120, 14},
        {WC_STATIC, 1245, MAKEINTRESOURCEW(43152), WS_VISIBLE, 14, 176, 80, 10},
        {WC_STATIC, 1302, MAKEINTRESOURCEW(43153), WS_VISIBLE, 150, 163, 70, 10},
        {WC_EDIT, Z::IdOffset, L"", kZeroEdit, 222, 161, 40, 12},
        {WC_BUTTON, Z::IdResampMarks, MAKEINTRESOURCEW(43154), kZeroCheck, 7, 198, 160, 10},
        {WC_STATIC, Z::IdResampAngleText, MAKEINTRESOURCEW(43155), WS_VISIBLE, 170, 198, 70, 10},
        {WC_EDIT, Z::IdResampAngle, L"", kZeroEdit, 242, 196, 40, 12},
        {WC_BUTTON, Z::IdResampSync, MAKEINTRESOURCEW(43156), kZeroCheck, 7, 212, 200, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 230, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43157), WS_TABSTOP | WS_VISIBLE, 125, 230, 50, 14},
        {WC_BUTTON, Z::IdApply, MAKEINTRESOURCEW(43158), WS_TABSTOP | WS_VISIBLE, 243, 230, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_zeroTemplate(Z::kTemplateId, kZeroTemplate);

}  // namespace

CDrehNullpulsTestGeneratorDlg::CDrehNullpulsTestGeneratorDlg(CDrehNullpulsTestGenerator& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehNullpulsTestGeneratorDlg::TakeModuleValues() {
    // The window works on its own settings object, so edits reach the module only through Apply.
    m_values = m_module.Settings();
    m_active = m_values.active ? 1 : 0;
    // The slider works in whole percent and the cast cuts off the rest: 0.25 becomes 25, and so
    // does 0.256.
    m_duty = static_cast<int>(m_values.duty * 100.0f);
    // Without an application sea the members keep what they hold, which at first is marks off and
    // an angle of 0.
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        m_resampMarks = sea->LookupGetBool(L"Resamp-NullpulsTest", 0, false) ? 1 : 0;
        m_resampAngle = sea->LookupGetFloat(L"Resamp-NullpulsTest", 1, 0.0f);
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        m_resampSync = messages->LookupGetBool(L"Resamp-NullGradSync", 0, true) ? 1 : 0;
    // The combo boxes can be filled only while their window exists. For a window about to open,
    // OnInitDialog does it.
    if (IsShown()) {
        m_base.Fill(Clavis::qSensor, m_values.baseSignal, 2);
        m_generated.Fill(Clavis::qSensor, m_values.generatedSignal, 2);
    }
    Refresh();
}

// The members are brought up to date even while the window is closed. When it is open, only the
// measured fields are written one by one; a full UpdateData(FALSE) would overwrite whatever the
// user is typing in the others.
void CDrehNullpulsTestGeneratorDlg::Update() {
    m_speed = m_module.SpeedText();
    m_statistics = m_module.StatisticsText();
    m_values.high = m_module.ShownHigh();
    m_values.low = m_module.ShownLow();
    if (IsShown()) {
        SetDlgItemText(IdSpeed, m_speed);
        SetDlgItemText(IdStatistics, m_statistics);
        CString level;
        level.Format(L"%g", static_cast<double>(m_values.high));
        SetDlgItemText(IdHigh, level);
        level.Format(L"%g", static_cast<double>(m_values.low));
        SetDlgItemText(IdLow, level);
    }
}

BOOL CDrehNullpulsTestGeneratorDlg::OnInitDialog() {
    // Has to run first: MFC's dialog initialisation performs a data exchange, which binds m_base
    // and m_generated to their controls. Filling them earlier would have no control to work on.
    CDerivedSourceDlg::OnInitDialog();
    m_base.Fill(Clavis::qSensor, m_values.baseSignal, 2);
    m_generated.Fill(Clavis::qSensor, m_values.generatedSignal, 2);
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdDuty)))
        slider->SetRange(0, 100);
    // Transfers the values again now that the slider has its range, since a trackbar keeps its
    // thumb within the range set at the time.
    UpdateData(FALSE);
    Enable(IdResampAngleText, m_resampMarks == 1);
    Enable(IdResampAngle, m_resampMarks == 1);
    return TRUE;
}

// When reading, the exchange stops at the first field that cannot be converted and UpdateData
// returns FALSE. Fields above it are then already in the members while those below keep their old
// values, so the members must not be handed on after a failure.
void CDrehNullpulsTestGeneratorDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdBase, m_base);
    DDX_Control(pDX, IdGenerated, m_generated);
    DDX_Check(pDX, IdActive, m_active);
    DDX_Text(pDX, IdPulses, m_values.pulses);
    DDX_Text(pDX, IdUpper, m_values.upper);
    DDX_Text(pDX, IdLower, m_values.lower);
    DDX_Text(pDX, IdHigh, m_values.high);
    DDX_Text(pDX, IdLow, m_values.low);
    DDX_Text(pDX, IdStatistics, m_statistics);
    DDX_Text(pDX, IdSpeed, m_speed);
    // Stores the position within the group: 0 for IdNone, 1 for IdOnce, 2 for IdTwice.
    DDX_Radio(pDX, IdNone, m_values.doublePulses);
    DDX_Text(pDX, IdCamPulses, m_values.camPulses);
    DDX_Text(pDX, IdRevolutions, m_values.revolutions);
    DDX_Slider(pDX, IdDuty, m_duty);
    DDX_Text(pDX, IdOffset, m_values.offset);
    DDX_Check(pDX, IdResampMarks, m_resampMarks);
    DDX_Text(pDX, IdResampAngle, m_resampAngle);
    DDX_Check(pDX, IdResampSync, m_resampSync);
}

// Each flag selects one group of options, so a click on one check box leaves the other's stored
// value alone. The marks are stored at index 0 and their angle at index 1, matching the reads in
// TakeModuleValues. A sea that is not there is skipped.
void CDrehNullpulsTestGeneratorDlg::WriteResampling(bool marks, bool sync) const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (marks && sea != nullptr) {
        sea->LookupSetBool(L"Resamp-NullpulsTest", m_resampMarks == 1, 0);
        sea->LookupSetFloat(L"Resamp-NullpulsTest", m_resampAngle, 1);
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (sync && messages != nullptr)
        messages->LookupSetBool(L"Resamp-NullGradSync", m_resampSync == 1, 0);
}

bool CDrehNullpulsTestGeneratorDlg::ReadFields() {
    // The number check runs only after a successful transfer, so a failed field does not bring up
    // a second message. High and low are left out because they are read-only.
    return UpdateData(TRUE) && Numbers({m_values.upper, m_values.lower, m_values.offset, m_resampAngle});
}

bool CDrehNullpulsTestGeneratorDlg::OnButton(int id) {
    switch (id) {
    case IdRequest: m_module.RequestStatistics(); return true;
    case IdResampMarks: {
        // Asks the button itself, because m_resampMarks holds the previous state until ReadFields
        // runs. The angle field thus follows the check box even if another field cannot be read.
        bool const marks = IsDlgButtonChecked(IdResampMarks) == BST_CHECKED;
        Enable(IdResampAngleText, marks);
        Enable(IdResampAngle, marks);
        // Written only when every field reads as a number.
        if (ReadFields())
            WriteResampling(true, false);
        return true;
    }
    case IdResampSync:
        // Only a check box state is stored here, so the fields need not pass the number check.
        if (UpdateData(TRUE))
            WriteResampling(false, true);
        return true;
    default: return false;
    }
}

// Nothing reaches the module or the seas until all fields have been read. The active flag, the two
// signals and the duty have no direct exchange with m_values, so they are copied in before
// SetSettings.
bool CDrehNullpulsTestGeneratorDlg::Apply() {
    if (!ReadFields())
        return false;
    m_values.active = m_active == 1;
    m_values.baseSignal = m_base.Retrieve();
    m_values.generatedSignal = m_generated.Retrieve();
    // Back from percent to a fraction: 25 becomes 0.25.
    m_values.duty = static_cast<float>(m_duty) * 0.01f;
    m_module.SetSettings(m_values);
    WriteResampling(true, true);
    return true;
}

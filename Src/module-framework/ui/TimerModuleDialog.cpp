/*
 * Lets the user edit a timer module's settings and hands them to the module on OK. OnInitDialog
 * fills the unit list, and DoDataExchange moves the other values between the controls and
 * inherited members such as m_timing and m_hour. OnOK validates, fetches the unit, calls the
 * module's ApplyDialog and closes, in this order; Cancel closes without touching the module. "Send
 * signal now" goes straight to the module and leaves the window open.
 */
#include "module-framework/ui/TimerModuleDialog.h"

#include "module-framework/ui/internal/ModelessDialog.h"
#include "module-framework/ui/NodaraUiLibrary.h"

#include "platform/core/Resources.h"

#include <limits>

namespace {

// Ids that only this file needs; they share one dialog with the ids in CTimerModuleDialog and must
// differ from them.
enum : UINT {
    IdTimingInterval = 1005,
    IdTimingAlarm = 1006,
    IdTypeGroup = 1010,
    IdIntervalLabel = 1011,
    IdAlarmGroup = 1012,
    IdAlarmHint = 1013
};

// WS_GROUP on the first radio button and again on the interval label encloses the three timing
// buttons. DDX_Radio counts inside this group, so their order here decides the value of m_timing:
// 0 for the first button, 1 for the interval, 2 for the alarm.
const DialogTemplate kTimerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(1310),
    nullptr,
    0,
    {
        {WC_BUTTON, IdTypeGroup, MAKEINTRESOURCEW(1311), BS_GROUPBOX | WS_VISIBLE, 5, 5, 80, 60},
        {WC_BUTTON, CTimerModuleDialog::IdTiming, MAKEINTRESOURCEW(1312),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 12, 17, 70, 10},
        {WC_BUTTON, IdTimingInterval, MAKEINTRESOURCEW(1313), BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 31, 70, 10},
        {WC_BUTTON, IdTimingAlarm, MAKEINTRESOURCEW(1314), BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 45, 70, 10},
        {WC_STATIC, IdIntervalLabel, MAKEINTRESOURCEW(1315), WS_GROUP | WS_VISIBLE, 95, 8, 120, 10},
        {WC_EDIT, CTimerModuleDialog::IdIntervalCount, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 95, 20, 40, 12},
        {WC_COMBOBOX, CTimerModuleDialog::IdUnit, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 140, 20, 80, 60},
        {WC_BUTTON, IdAlarmGroup, MAKEINTRESOURCEW(1316), BS_GROUPBOX | WS_VISIBLE, 95, 38, 125, 32},
        {WC_EDIT, CTimerModuleDialog::IdHour, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 102, 50, 20, 12},
        {WC_EDIT, CTimerModuleDialog::IdMinute, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 126, 50, 20, 12},
        {WC_STATIC, IdAlarmHint, MAKEINTRESOURCEW(1317), WS_VISIBLE, 152, 52, 40, 10},
        {WC_BUTTON, CTimerModuleDialog::IdInhibitable, MAKEINTRESOURCEW(1318),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 78, 215, 12},
        {WC_BUTTON, CTimerModuleDialog::IdSendNow, MAKEINTRESOURCEW(1319), WS_TABSTOP | WS_VISIBLE, 5, 98, 90, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(1), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 115, 128, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(2), WS_TABSTOP | WS_VISIBLE, 170, 128, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_timerTemplate(CTimerModuleDialog::kTemplateId, kTimerTemplate);

// The unit list: seconds, minutes, hours.
UINT const kUnitTexts[] = {1320, 1321, 1322};

}  // namespace

// ---- CTimerModuleDialog ----

CTimerModuleDialog::CTimerModuleDialog() : CDialog3d(NodaraUiDLL, kTemplateId) {}

// Closes the window before the members its handlers use are gone.
CTimerModuleDialog::~CTimerModuleDialog() { Close(); }

void CTimerModuleDialog::Open() { modeless::Open(*this, m_open); }

void CTimerModuleDialog::Close() { modeless::Close(*this, m_open); }

// The state is not remembered: without a window the call has no effect, and it has to be repeated
// after opening.
void CTimerModuleDialog::EnableSendNow(bool enable) {
    if (CWnd* button = IsWindow() ? GetDlgItem(IdSendNow) : nullptr)
        button->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CTimerModuleDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IdUnit))) {
        // The list is unsorted, so a text's position is its index. DoDataExchange passes this
        // index to CTimerModule::UnitSeconds, so kUnitTexts must keep the order used there.
        for (UINT text : kUnitTexts)
            units->AddString(platform::ui::DialogTemplateText(kTimerTemplate, MAKEINTRESOURCEW(text)));
        // The unit is not part of DoDataExchange; it is set here and read back in OnOK.
        units->SetCurSel(m_unitIndex);
    }
    return TRUE;
}

void CTimerModuleDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Radio(pDX, IdTiming, m_timing);
    // The range check has to follow directly, as it applies to the control exchanged last. For a
    // unit of 60 seconds the limit is 2147483647 / 60 = 35791394, for 3600 seconds 596523. A unit
    // of 0 skips the check and with it the division.
    DDX_Text(pDX, IdIntervalCount, m_intervalCount);
    // The interval is sent in seconds as an int: with the unit chosen it must fit one.
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IdUnit)); units && pDX->m_bSaveAndValidate)
        if (int const unit = CTimerModule::UnitSeconds(units->GetCurSel()))
            DDV_MinMaxInt(pDX, m_intervalCount, std::numeric_limits<int>::min() / unit,
                          std::numeric_limits<int>::max() / unit);
    DDX_Text(pDX, IdHour, m_hour);
    DDV_MinMaxInt(pDX, m_hour, 0, 23);
    DDX_Text(pDX, IdMinute, m_minute);
    DDV_MinMaxInt(pDX, m_minute, 0, 59);
    DDX_Check(pDX, IdInhibitable, m_inhibitable);
}

void CTimerModuleDialog::OnOK() {
    // A value out of range makes UpdateData fail after its message; the window then stays open and
    // the module keeps its settings.
    if (!UpdateData(TRUE))
        return;
    // Fetched before ApplyDialog, so the new unit is in place when the module is called.
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IdUnit)))
        m_unitIndex = units->GetCurSel();
    if (m_module != nullptr)
        m_module->ApplyDialog();
    Close();
}

void CTimerModuleDialog::OnCancel() { Close(); }

BOOL CTimerModuleDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Does not call UpdateData, so edits not yet confirmed with OK are not in the members when the
    // module runs.
    if (LOWORD(wParam) == IdSendNow && HIWORD(wParam) == BN_CLICKED) {
        if (m_module != nullptr)
            m_module->RunNowDialog();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

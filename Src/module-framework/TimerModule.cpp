#include "module-framework/TimerModule.h"

#include "module-framework/LittleMessageWindow.h"
#include "module-framework/ModelessDialog.h"
#include "module-framework/NodaraDll.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

IMPLEMENT_DYNCREATE(CTimerModule, CModule)

namespace {

enum : UINT {
    IdTimingInterval = 1005,
    IdTimingAlarm = 1006,
    IdTypeGroup = 1010,
    IdIntervalLabel = 1011,
    IdAlarmGroup = 1012,
    IdAlarmHint = 1013
};

const DialogTemplate kTimerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    150,
    L"Timer",
    nullptr,
    0,
    {
        {WC_BUTTON, IdTypeGroup, L"Timer Type", BS_GROUPBOX | WS_VISIBLE, 5, 5, 80, 60},
        {WC_BUTTON, CTimerModuleDialog::IdTiming, L"Stop", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 12,
         17, 70, 10},
        {WC_BUTTON, IdTimingInterval, L"Regular interval", BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 31, 70, 10},
        {WC_BUTTON, IdTimingAlarm, L"Alarm Clock", BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 45, 70, 10},
        {WC_STATIC, IdIntervalLabel, L"Interval time:", WS_GROUP | WS_VISIBLE, 95, 8, 120, 10},
        {WC_EDIT, CTimerModuleDialog::IdIntervalCount, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 95, 20, 40, 12},
        {WC_COMBOBOX, CTimerModuleDialog::IdUnit, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 140, 20, 80, 60},
        {WC_BUTTON, IdAlarmGroup, L"Alarm time", BS_GROUPBOX | WS_VISIBLE, 95, 38, 125, 32},
        {WC_EDIT, CTimerModuleDialog::IdHour, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 102, 50, 20, 12},
        {WC_EDIT, CTimerModuleDialog::IdMinute, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 126, 50, 20, 12},
        {WC_STATIC, IdAlarmHint, L"hh:mm", WS_VISIBLE, 152, 52, 40, 10},
        {WC_BUTTON, CTimerModuleDialog::IdInhibitable, L"Can be inhibited by measurement control",
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 78, 215, 12},
        {WC_BUTTON, CTimerModuleDialog::IdSendNow, L"Send signal now", WS_TABSTOP | WS_VISIBLE, 5, 98, 90, 14},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 115, 128, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", WS_TABSTOP | WS_VISIBLE, 170, 128, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_timerTemplate(CTimerModuleDialog::kTemplateId, kTimerTemplate);

wchar_t const* const kUnitTexts[] = {L"Second(s)", L"Minute(s)", L"Hour(s)"};
constexpr int kUnitSeconds[] = {1, 60, 3600};

// The unit's index, or `fallback` for a unit that is none of the three.
int UnitIndex(int unit, int fallback) {
    for (int i = 0; i < 3; ++i)
        if (kUnitSeconds[i] == unit)
            return i;
    return fallback;
}

}  // namespace

// ---- CTimerModuleDialog ----

CTimerModuleDialog::CTimerModuleDialog() : CDialog3d(NodaraDLL, kTemplateId) {}

CTimerModuleDialog::~CTimerModuleDialog() { Close(); }

void CTimerModuleDialog::Open() { modeless::Open(*this, m_open); }

void CTimerModuleDialog::Close() { modeless::Close(*this, m_open); }

void CTimerModuleDialog::EnableSendNow(bool enable) {
    if (CWnd* button = IsWindow() ? GetDlgItem(IdSendNow) : nullptr)
        button->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CTimerModuleDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IdUnit))) {
        for (wchar_t const* text : kUnitTexts)
            units->AddString(text);
        units->SetCurSel(m_unitIndex);
    }
    return TRUE;
}

void CTimerModuleDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Radio(pDX, IdTiming, m_timing);
    DDX_Text(pDX, IdIntervalCount, m_intervalCount);
    DDX_Text(pDX, IdHour, m_hour);
    DDV_MinMaxInt(pDX, m_hour, 0, 23);
    DDX_Text(pDX, IdMinute, m_minute);
    DDV_MinMaxInt(pDX, m_minute, 0, 59);
    DDX_Check(pDX, IdInhibitable, m_inhibitable);
}

void CTimerModuleDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(IdUnit)))
        m_unitIndex = units->GetCurSel();
    if (m_module != nullptr)
        m_module->ApplyDialog();
    Close();
}

void CTimerModuleDialog::OnCancel() { Close(); }

BOOL CTimerModuleDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdSendNow && HIWORD(wParam) == BN_CLICKED) {
        if (m_module != nullptr)
            m_module->RunNowDialog();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// ---- CTimerModule ----

CTimerModule::CTimerModule() = default;

// Withdraws the registrations, so a module deleted at run time is never called again.
CTimerModule::~CTimerModule() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CTimerModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(L"InhibitTimers", this, AsCommandHandler(&CTimerModule::OnInhibitTimer), UserIfName(),
                              nullptr);
        dispatcher->AddClient(L"SetSpecialMode", this, AsCommandHandler(&CTimerModule::OnSpecialMode), UserIfName(),
                              nullptr);
    }
    m_timerWindow = std::make_unique<CLittleTimerWindow>();
    m_timerWindow->Create(this);
    m_dialog = std::make_unique<CTimerModuleDialog>();
    m_dialog->SetDialogTitle(UserIfName());
    m_dialog->SetModule(this);
}

long CTimerModule::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 1) {
        LookupParams(lookup::read);
        m_outputWire = dynamic_cast<CModuleOutputWire*>(FindModuleByName(L"TimerOutput"));
        StartTimer();
    } else if (code == 3) {
        LookupParams(lookup::write);
        StopTimer();
    }
    return 0;
}

void CTimerModule::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    auto key = [this](wchar_t const* suffix) { return Name() + suffix; };
    sea->LookupInt(mode, key(L"-timing"), m_timing, 0);
    sea->LookupInt(mode, key(L"-intervall"), m_intervalCount, 0);
    sea->LookupInt(mode, key(L"-intervall"), m_intervalUnit, 1);
    sea->LookupInt(mode, key(L"-zeitpunkt"), m_hour, 0);
    sea->LookupInt(mode, key(L"-zeitpunkt"), m_minute, 1);
    sea->LookupInt(mode, key(L"-inhibierbar"), m_inhibitable, 0);
    sea->LookupInt(mode, key(L"-gesichert"), m_secured, 0);
}

int CTimerModule::AlarmDelay(int hour, int minute, int nowHour, int nowMinute, int nowSecond) {
    int delay = (minute - nowMinute) * 60 + (hour - nowHour) * 3600 - nowSecond;
    if (delay < 1)
        delay += 86400;
    return delay;
}

void CTimerModule::StartTimer() {
    if (m_timing == TimingOff)
        return;
    if (m_timing == TimingInterval) {
        m_tickValue = 0;
        m_timerRunning = m_timerWindow ? m_timerWindow->StartTimerSeconds(m_intervalCount * m_intervalUnit) : 0;
    } else if (m_timing == TimingAlarm) {
        CTime const now = CTime::GetCurrentTime();
        m_tickValue = AlarmDelay(m_hour, m_minute, now.GetHour(), now.GetMinute(), now.GetSecond());
        m_timerRunning = m_timerWindow ? m_timerWindow->StartTimerSeconds(m_tickValue) : 0;
    }
    if (m_timerRunning == 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Error: %s could not get Windows Timer!\n",
                      UserIfName().GetString());
}

void CTimerModule::StopTimer() {
    if (m_timerWindow)
        m_timerWindow->StopTimer();
    m_timerRunning = 0;
}

void CTimerModule::Send() {
    m_sending = true;
    m_outputWire->SendData(&m_tickValue, 1, nullptr);
    m_sending = false;
}

void CTimerModule::OnTimer() {
    if (m_timing == TimingInterval)
        m_tickValue = m_intervalCount * m_intervalUnit;
    if (m_inhibited != 0)
        m_heldBack = true;
    else if (m_outputWire != nullptr && !(m_secured && m_sending))
        Send();
    if (m_timing == TimingAlarm)
        StartTimer();
}

long CTimerModule::OnInhibitTimer(unsigned long number, void const*, wchar_t const*, void const*) {
    if (!m_inhibitable)
        return 0;
    m_inhibited = number;
    UpdateSendNow();
    if (number == 0 && m_heldBack) {
        m_heldBack = false;
        if (m_outputWire != nullptr)
            Send();
    }
    return 0;
}

void CTimerModule::UpdateSendNow() {
    if (m_dialog)
        m_dialog->EnableSendNow(m_inhibited == 0);
}

void CTimerModule::OnPopupDialog() {
    if (!m_dialog)
        return;
    m_dialog->m_timing = m_timing;
    m_dialog->m_minute = m_minute;
    m_dialog->m_hour = m_hour;
    m_dialog->m_intervalCount = m_intervalCount;
    m_dialog->m_inhibitable = m_inhibitable;
    m_dialog->m_unitIndex = UnitIndex(m_intervalUnit, m_dialog->m_unitIndex);
    m_dialog->Open();
    UpdateSendNow();
}

void CTimerModule::ApplyDialog() {
    m_minute = m_dialog->m_minute;
    m_hour = m_dialog->m_hour;
    m_intervalCount = m_dialog->m_intervalCount;
    m_inhibitable = m_dialog->m_inhibitable;
    if (m_dialog->m_unitIndex >= 0 && m_dialog->m_unitIndex < 3)
        m_intervalUnit = kUnitSeconds[m_dialog->m_unitIndex];
    m_timing = m_dialog->m_timing;
    if (m_timing != TimingOff)
        StartTimer();
    else
        StopTimer();
    LookupParams(lookup::write);
}

void CTimerModule::RunNowDialog() {
    if (m_timing == TimingInterval)
        m_tickValue = m_intervalCount * m_intervalUnit;
    if (m_outputWire != nullptr && !(m_secured && m_sending))
        Send();
}

// The command centre's side of its windows: the log, the refresh after each command, which window
// is shown when, the display state in the preference sea, the context menu and the language
// change. The windows themselves come through the plug-in's window hook.

#include "command-centre/centre/CommandCenter.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageQueue.h"

namespace {

using CentreWindow = pluvet::PluvetWindows::CentreWindow;

constexpr unsigned int kCentrePaneManual = 32777;

// The window hook, quietly absent in windowless use.
pluvet::PluvetWindows* CentreWindowsHook() { return pluvet::GetPluvetWindows(); }

bool CentreShown(CCommandCenter& centre, CentreWindow window) {
    pluvet::PluvetWindows* windows = CentreWindowsHook();
    return windows != nullptr && windows->CentreWindowShown(centre, window);
}

}  // namespace

long CCommandCenter::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    OnPrefsChange(true);
    return 0;
}

CString CCommandCenter::SettingsTitle() const { return UserIfName() + L"-" + PluvetLoadString(pluvet_text::Settings); }

CString CCommandCenter::CourseDisplayTitle() const { return L" " + UserIfName() + L" "; }

void CCommandCenter::AddLogLine(CString const& line) {
    if (m_tsoLog.size() > kTsoLogLines - 1)
        m_tsoLog.pop_front();
    m_tsoLog.push_back(line);
    if (m_verbose[1] != 0)
        PrWin::Output(PrWin::CatDebugging, L"CommandCenter TSO %s\n", line.GetString());
    if (pluvet::PluvetWindows* windows = CentreWindowsHook())
        windows->CentreLogLineAdded(*this, line);
}

void CCommandCenter::RefreshDisplays(int hint) {
    if (pluvet::PluvetWindows* windows = CentreWindowsHook())
        windows->RefreshCentreWindows(*this, hint);
    StatusBarInfo::PostStatusBarInfo(kCentrePaneManual, L"", static_cast<unsigned int>(m_manualOperation));
}

void CCommandCenter::ShowManualControl() {
    if (!CentreShown(*this, CentreWindow::CourseDisplay))
        if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command centre"))
            windows->ShowCentreWindow(*this, CentreWindow::ManualControl);
    RefreshDisplays(1);
}

void CCommandCenter::ShowMiniDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command centre"))
        windows->ShowCentreWindow(*this, CentreWindow::CourseDisplay);
    RefreshDisplays(0);
}

void CCommandCenter::ShowSettings() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command centre"))
        windows->ShowCentreWindow(*this, CentreWindow::Settings);
}

void CCommandCenter::ShowDurationCheck() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command centre"))
        windows->ShowCentreWindow(*this, CentreWindow::DurationCheck);
}

long CCommandCenter::OnPrefsChanging(unsigned long code, void const*, wchar_t const*, void const*) {
    OnPrefsChange(code == 1);
    return 0;
}

void CCommandCenter::OnPrefsChange(bool restore) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    CString const stateKey = Name() + L".DisplayState";
    CString const miniKey = Name() + L"-MiniDialog";
    pluvet::PluvetWindows* windows = CentreWindowsHook();
    bool const manualShown = CentreShown(*this, CentreWindow::ManualControl);
    bool const miniShown = CentreShown(*this, CentreWindow::CourseDisplay);
    if (!restore) {
        preferences->LookupSetBool(stateKey, manualShown, 0);
        preferences->LookupSetBool(miniKey, miniShown, 0);
        return;
    }
    bool const wantManual = preferences->LookupGetBool(stateKey, 0, false);
    if (wantManual && !manualShown) {
        if (windows != nullptr || (windows = pluvet::PluvetWindowsOrReport(L"Command centre")) != nullptr)
            windows->ShowCentreWindow(*this, CentreWindow::ManualControl);
        Pump();
        RefreshDisplays(1);
    } else if (!wantManual && manualShown) {
        windows->CloseCentreWindow(*this, CentreWindow::ManualControl);
    }
    bool const wantMini = preferences->LookupGetBool(miniKey, 0, false);
    if (wantMini && !miniShown) {
        if (windows != nullptr || (windows = pluvet::PluvetWindowsOrReport(L"Command centre")) != nullptr)
            windows->ShowCentreWindow(*this, CentreWindow::CourseDisplay);
    } else if (!wantMini && miniShown) {
        windows->CloseCentreWindow(*this, CentreWindow::CourseDisplay);
    }
}

int CCommandCenter::BuildContextMenu(CMenu* menu) {
    if (menu == nullptr)
        return 0;
    pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command centre menu");
    if (windows == nullptr)
        return 0;
    windows->ReplaceFirstMenuEntry(menu, PluvetLoadString(pluvet_text::TestDurationCheck), false);
    windows->AppendMenuEntry(menu, 2, L"Verbose", m_verbose[0] != 0);
    windows->AppendMenuEntry(menu, 3, L"TSO-Debug", false);
    return 1;
}

void CCommandCenter::ProcessContextMenu(int item) {
    switch (item) {
    case 1: ShowDurationCheck(); break;
    case 2: m_verbose[0] = m_verbose[0] != 0 ? 0 : 1; break;
    case 3: ShowSettings(); break;
    default: break;
    }
}

long CCommandCenter::OnDisplayLanguageChanged(unsigned long, void const*, wchar_t const*, void const*) {
    if (!CentreShown(*this, CentreWindow::ManualControl))
        return 0;
    CentreWindowsHook()->CloseCentreWindow(*this, CentreWindow::ManualControl);
    Pump();
    CCentralMessageService::ScheduleDelayedMessage([this] { ShowManualControl(); });
    return 0;
}

#include "plc-port/ui/VoskPowerCtrlWnd.h"

#include "plc-port/ui/ModelessWindow.h"
#include "plc-port/ui/PlexoUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

constexpr UINT kVoskLabel = 0xFFFF;
constexpr DWORD kVoskButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kVoskCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kVoskEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kVoskShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kVoskSpin = UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_VISIBLE;

using W = CVoskPowerCtrlWnd;

const DialogTemplate kVoskTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    278,
    MAKEINTRESOURCEW(46064),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kVoskLabel, MAKEINTRESOURCEW(46065), BS_GROUPBOX | WS_VISIBLE, 5, 5, 290, 48},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46066), WS_VISIBLE, 12, 18, 40, 10},
        {WC_EDIT, W::IdComPort, L"", kVoskEdit | ES_NUMBER, 55, 16, 30, 12},
        {UPDOWN_CLASS, W::IdComPortSpin, L"", kVoskSpin | UDS_SETBUDDYINT | UDS_AUTOBUDDY, 85, 16, 10, 12},
        {WC_BUTTON, W::IdConnect, MAKEINTRESOURCEW(46067), kVoskCheck, 110, 17, 60, 10},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46068), WS_VISIBLE, 12, 34, 40, 10},
        {WC_EDIT, W::IdTestMessage, L"", kVoskEdit, 55, 32, 170, 12},
        {WC_BUTTON, W::IdSendMessage, MAKEINTRESOURCEW(46069), kVoskButton, 230, 31, 58, 14},

        {WC_BUTTON, kVoskLabel, MAKEINTRESOURCEW(46070), BS_GROUPBOX | WS_VISIBLE, 5, 57, 290, 46},
        {WC_BUTTON, W::IdReadSystemInfo, MAKEINTRESOURCEW(46071), kVoskButton, 12, 68, 70, 14},
        {WC_EDIT, W::IdSystemInfo, L"", kVoskShown | ES_MULTILINE | WS_VSCROLL, 88, 66, 200, 32},

        {WC_BUTTON, kVoskLabel, MAKEINTRESOURCEW(46072), BS_GROUPBOX | WS_VISIBLE, 5, 106, 145, 100},
        {WC_BUTTON, W::IdReadStatus, MAKEINTRESOURCEW(46073), kVoskButton, 12, 117, 60, 14},
        {WC_BUTTON, W::IdContinuousRead, MAKEINTRESOURCEW(46074), kVoskCheck, 78, 119, 68, 10},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46075), WS_VISIBLE, 12, 137, 55, 10},
        {WC_EDIT, W::IdResonator, L"", kVoskShown, 70, 135, 75, 12},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46076), WS_VISIBLE, 12, 150, 55, 10},
        {WC_EDIT, W::IdVoltage, L"", kVoskShown, 70, 148, 75, 12},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46077), WS_VISIBLE, 12, 163, 55, 10},
        {WC_EDIT, W::IdCurrent, L"", kVoskShown, 70, 161, 75, 12},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46078), WS_VISIBLE, 12, 176, 55, 10},
        {WC_EDIT, W::IdAntennaCurrent, L"", kVoskShown, 70, 174, 75, 12},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46079), WS_VISIBLE, 12, 189, 55, 10},
        {WC_EDIT, W::IdTemperature, L"", kVoskShown, 70, 187, 75, 12},

        {WC_BUTTON, kVoskLabel, MAKEINTRESOURCEW(46080), BS_GROUPBOX | WS_VISIBLE, 155, 106, 140, 100},
        {WC_BUTTON, W::IdPowerTransfer, MAKEINTRESOURCEW(46081), kVoskCheck, 162, 119, 120, 10},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46082), WS_VISIBLE, 162, 137, 45, 10},
        {WC_EDIT, W::IdFrequency, L"", kVoskShown, 208, 135, 60, 12},
        {UPDOWN_CLASS, W::IdFrequencySpin, L"", kVoskSpin, 270, 135, 10, 12},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46083), WS_VISIBLE, 162, 152, 45, 10},
        {WC_EDIT, W::IdDutyCycle, L"", kVoskShown, 208, 150, 60, 12},
        {UPDOWN_CLASS, W::IdDutyCycleSpin, L"", kVoskSpin, 270, 150, 10, 12},
        {WC_BUTTON, W::IdSearch, MAKEINTRESOURCEW(46084), kVoskCheck | BS_PUSHLIKE, 162, 172, 126, 16},

        {WC_BUTTON, kVoskLabel, MAKEINTRESOURCEW(46085), BS_GROUPBOX | WS_VISIBLE, 5, 209, 290, 44},
        {WC_STATIC, kVoskLabel, MAKEINTRESOURCEW(46086), WS_VISIBLE, 12, 222, 40, 10},
        {WC_EDIT, W::IdPassword, L"", kVoskEdit | ES_PASSWORD, 55, 220, 50, 12},
        {WC_BUTTON, W::IdUnlock, MAKEINTRESOURCEW(46087), kVoskCheck, 110, 222, 85, 10},
        {WC_BUTTON, W::IdWriteEprom, MAKEINTRESOURCEW(46088), kVoskButton, 198, 219, 90, 14},
        {WC_EDIT, W::IdSavedNote, L"", kVoskShown, 110, 236, 178, 12},

        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46089), BS_DEFPUSHBUTTON | kVoskButton, 185, 258, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(46022), kVoskButton, 240, 258, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_voskTemplate(CVoskPowerCtrlDlg::kTemplateId, kVoskTemplate);

}  // namespace

CVoskPowerCtrlWnd::CVoskPowerCtrlWnd(CVoskPowerCtrlDlg& dialog)
    : CDialog3d(PlexoUiDLL, CVoskPowerCtrlDlg::kTemplateId), m_dialog(dialog) {}

CVoskPowerCtrlWnd::~CVoskPowerCtrlWnd() { Close(); }

bool CVoskPowerCtrlWnd::Open() { return plexoui::OpenModeless(*this); }

void CVoskPowerCtrlWnd::Close() { plexoui::CloseModeless(*this); }

BOOL CVoskPowerCtrlWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_dialog.m_title);
    m_dialog.InitDialog();
    m_dialog.Refresh = [this] { ShowMembers(); };
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdComPortSpin)))
        spin->SetRange(1, 99);
    for (int id : {IdFrequencySpin, IdDutyCycleSpin})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id))) {
            spin->SetRange(-1000, 1000);
            spin->SetPos(0);
        }
    // The check buttons' icons; the search button's shows a search's outcome once there is one.
    const std::pair<int, int> icons[] = {{IdConnect, kConnectIcon}, {IdUnlock, kUnlockIcon}};
    for (const auto& [id, icon] : icons)
        SetButtonIcon(id, icon);
    m_searchIcon = 0;
    SetTimer(CVoskPowerCtrlDlg::kTimerId, static_cast<UINT>(m_dialog.m_timerPeriod), nullptr);
    ShowMembers();
    return TRUE;
}

void CVoskPowerCtrlWnd::SetButtonIcon(int id, int icon) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(id)))
        button->SetIcon(::LoadIconW(PlexoUiDLL.hModule, MAKEINTRESOURCEW(icon)));
}

void CVoskPowerCtrlWnd::Enable(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CVoskPowerCtrlWnd::ShowMembers() {
    if (!IsWindow())
        return;
    m_showing = true;
    SetDlgItemInt(IdComPort, static_cast<UINT>(m_dialog.m_port));
    CheckDlgButton(IdConnect, m_dialog.m_connect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdContinuousRead, m_dialog.m_continuousRead ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdPowerTransfer, m_dialog.m_powerTransfer ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdSearch, m_dialog.m_search ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdUnlock, m_dialog.m_unlock ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdSearch, m_dialog.m_searchText);
    const int searchIcon = m_dialog.m_searchIcon != 0 ? m_dialog.m_searchIcon : CVoskPowerCtrlDlg::kFoundIcon;
    if (searchIcon != m_searchIcon) {
        m_searchIcon = searchIcon;
        SetButtonIcon(IdSearch, searchIcon);
    }
    std::pair<int, CString const*> const texts[] = {
        {IdTestMessage, &m_dialog.m_testMessage},  {IdSystemInfo, &m_dialog.m_systemInfo},
        {IdResonator, &m_dialog.m_resonatorState}, {IdVoltage, &m_dialog.m_voltage},
        {IdCurrent, &m_dialog.m_current},          {IdAntennaCurrent, &m_dialog.m_antennaCurrent},
        {IdTemperature, &m_dialog.m_temperature},  {IdFrequency, &m_dialog.m_frequency},
        {IdDutyCycle, &m_dialog.m_dutyCycle},      {IdSavedNote, &m_dialog.m_savedNote}};
    for (auto const& [id, text] : texts) {
        CString shown;
        GetDlgItemText(id, shown);
        if (shown != *text)
            SetDlgItemText(id, *text);
    }
    bool const connected = m_dialog.ConnectedControlsEnabled();
    Enable(IdConnect, m_dialog.ConnectEnabled());
    Enable(IdComPort, m_dialog.PortControlsEnabled());
    Enable(IdComPortSpin, m_dialog.PortControlsEnabled());
    for (int id : {IdTestMessage, IdSendMessage, IdReadSystemInfo, IdPowerTransfer, IdUnlock, IdSearch})
        Enable(id, connected);
    Enable(IdReadStatus, connected && m_dialog.m_readStatusEnabled);
    Enable(IdContinuousRead, connected && m_dialog.m_continuousEnabled);
    Enable(IdWriteEprom, m_dialog.m_writeEnabled);
    m_showing = false;
}

void CVoskPowerCtrlWnd::TakeControls() {
    if (!IsWindow())
        return;
    BOOL valid = FALSE;
    UINT const port = GetDlgItemInt(IdComPort, &valid, FALSE);
    if (valid && port >= 1 && port <= 99)
        m_dialog.m_port = static_cast<int>(port);
    GetDlgItemText(IdTestMessage, m_dialog.m_testMessage);
    GetDlgItemText(IdPassword, m_dialog.m_password);
}

void CVoskPowerCtrlWnd::Clicked(int id) {
    bool const checked = IsDlgButtonChecked(id) == BST_CHECKED;
    TakeControls();
    switch (id) {
    case IdConnect: m_dialog.Connect(checked); break;
    case IdContinuousRead: m_dialog.SetContinuousRead(checked); break;
    case IdReadStatus: m_dialog.ReadStatus(); break;
    case IdReadSystemInfo: m_dialog.ReadSystemInfo(); break;
    case IdPowerTransfer: m_dialog.SetPowerTransfer(checked); break;
    case IdSearch: m_dialog.SetSearch(checked); break;
    case IdUnlock: m_dialog.UnlockEprom(checked); break;
    case IdWriteEprom: m_dialog.WriteEprom(); break;
    case IdSendMessage: m_dialog.SendMessage(); break;
    default: return;
    }
    ShowMembers();
}

BOOL CVoskPowerCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && !m_showing && id != IDOK && id != IDCANCEL) {
        Clicked(id);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CVoskPowerCtrlWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS &&
        (header->idFrom == IdFrequencySpin || header->idFrom == IdDutyCycleSpin)) {
        int const delta = reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta;
        if (header->idFrom == IdFrequencySpin)
            m_dialog.FrequencySpin(delta);
        else
            m_dialog.DutyCycleSpin(delta);
        *pResult = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CVoskPowerCtrlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == CVoskPowerCtrlDlg::kTimerId) {
        m_dialog.OnTimer();
        ShowMembers();
        return 0;
    }
    if (message == WM_DESTROY) {
        KillTimer(CVoskPowerCtrlDlg::kTimerId);
        m_dialog.Refresh = nullptr;
        m_dialog.WindowDestroyed();
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CVoskPowerCtrlWnd::OnOK() {
    TakeControls();
    m_dialog.Done();
    Close();
}

void CVoskPowerCtrlWnd::OnCancel() { Close(); }

#include "plc-port/ui/PortModuleDialogs.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/ui/ModelessWindow.h"
#include "plc-port/ui/PlexoUiLibrary.h"

#include "Runcible/IPTransceive.h"

#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

constexpr UINT kPortLabel = 0xFFFF;
constexpr DWORD kPortButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPortEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kPortShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr unsigned int kLoadPlaybackFile = 10002;
constexpr unsigned int kEditPlaybackFile = 105;
constexpr unsigned int kStartPlayback = 106;
constexpr unsigned int kPausePlayback = 107;
constexpr unsigned int kPlaybackFormatInfo = 108;
constexpr unsigned int kCurrentCommand = 109;
constexpr unsigned int kStopPlayback = 110;

using X = CSerCmdTranslatorDlg;
using U = CUDPModuleDlg;
using F = CFilePortDlg;

const DialogTemplate kTranslatorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    80,
    MAKEINTRESOURCEW(46008),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_EDIT, X::IdTestText, L"", kPortEdit, 7, 7, 206, 12},
        {WC_BUTTON, X::IdTrace, MAKEINTRESOURCEW(46009), BS_AUTOCHECKBOX | kPortButton, 7, 24, 206, 10},
        {WC_BUTTON, X::IdToSpsInput, MAKEINTRESOURCEW(46010), kPortButton, 7, 40, 100, 14},
        {WC_BUTTON, X::IdToSpsOutput, MAKEINTRESOURCEW(46011), kPortButton, 113, 40, 100, 14},
        {WC_BUTTON, X::IdToDecInput, MAKEINTRESOURCEW(46012), kPortButton, 7, 58, 100, 14},
        {WC_BUTTON, X::IdToDecOutput, MAKEINTRESOURCEW(46013), kPortButton, 113, 58, 100, 14},
    }};
const platform::ui::DialogTemplateRegistration g_translatorTemplate(CSerCmdTranslatorDlg::kTemplateId,
                                                                    kTranslatorTemplate);

const DialogTemplate kUdpTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    140,
    MAKEINTRESOURCEW(46014),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPortLabel, MAKEINTRESOURCEW(46015), BS_GROUPBOX | WS_VISIBLE, 7, 7, 206, 60},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46016), WS_VISIBLE, 14, 21, 64, 10},
        {WC_COMBOBOX, U::IdAdapter, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kPortButton, 80, 19, 126, 80},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46017), WS_VISIBLE, 14, 37, 64, 10},
        {WC_EDIT, U::IdLocalAddress, L"", kPortShown, 80, 35, 126, 12},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46018), WS_VISIBLE, 14, 52, 64, 10},
        {WC_EDIT, U::IdLocalPort, L"", kPortEdit | ES_NUMBER, 80, 50, 40, 12},
        {WC_BUTTON, kPortLabel, MAKEINTRESOURCEW(46019), BS_GROUPBOX | WS_VISIBLE, 7, 71, 206, 44},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46020), WS_VISIBLE, 14, 84, 64, 10},
        {WC_EDIT, U::IdProxy, L"", kPortEdit, 80, 82, 126, 12},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46018), WS_VISIBLE, 14, 99, 64, 10},
        {WC_EDIT, U::IdProxyPort, L"", kPortEdit | ES_NUMBER, 80, 97, 40, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46021), BS_DEFPUSHBUTTON | kPortButton, 53, 121, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(46022), kPortButton, 108, 121, 50, 14},
        {WC_BUTTON, U::IdApply, MAKEINTRESOURCEW(46023), kPortButton, 163, 121, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_udpTemplate(CUDPModuleDlg::kTemplateId, kUdpTemplate);

const DialogTemplate kFilePortTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    240,
    186,
    MAKEINTRESOURCEW(46024),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, F::IdStart, MAKEINTRESOURCEW(46025), BS_AUTOCHECKBOX | BS_PUSHLIKE | kPortButton, 7, 7, 50, 16},
        {WC_BUTTON, F::IdPause, MAKEINTRESOURCEW(46026), BS_AUTOCHECKBOX | BS_PUSHLIKE | kPortButton, 62, 7, 50, 16},
        {WC_BUTTON, F::IdHelp, MAKEINTRESOURCEW(46027), kPortButton, 213, 7, 20, 16},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46028), WS_VISIBLE, 7, 30, 60, 10},
        {WC_EDIT, F::IdPasses, L"", kPortShown, 70, 28, 40, 12},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46029), WS_VISIBLE, 120, 30, 25, 10},
        {WC_EDIT, F::IdTime, L"", kPortShown, 148, 28, 85, 12},
        {WC_EDIT, F::IdCurrent, L"", kPortShown, 7, 45, 226, 12},
        {WC_BUTTON, F::IdChangeSettings, MAKEINTRESOURCEW(46030), BS_AUTOCHECKBOX | kPortButton, 7, 64, 120, 10},
        {WC_EDIT, F::IdFileName, L"", kPortEdit, 7, 78, 166, 12},
        {WC_BUTTON, F::IdBrowse, MAKEINTRESOURCEW(46031), kPortButton, 177, 77, 20, 14},
        {WC_BUTTON, F::IdEdit, MAKEINTRESOURCEW(46032), kPortButton, 201, 77, 32, 14},
        {WC_BUTTON, F::IdTrace, MAKEINTRESOURCEW(46033), BS_AUTOCHECKBOX | kPortButton, 7, 95, 160, 10},
        {WC_STATIC, kPortLabel, MAKEINTRESOURCEW(46034), WS_VISIBLE, 7, 111, 50, 10},
        {WC_EDIT, F::IdCycle, L"", kPortEdit, 60, 109, 40, 12},
        {WC_BUTTON, F::IdApply, MAKEINTRESOURCEW(46035), kPortButton, 127, 108, 50, 14},
        {WC_BUTTON, F::IdAbort, MAKEINTRESOURCEW(46036), kPortButton, 183, 108, 50, 14},
        {WC_BUTTON, kPortLabel, MAKEINTRESOURCEW(46037), BS_GROUPBOX | WS_VISIBLE, 7, 130, 226, 48},
        {WC_EDIT, F::IdTestText, L"", kPortEdit, 14, 142, 212, 12},
        {WC_BUTTON, F::IdSendTest, MAKEINTRESOURCEW(46038), kPortButton, 14, 158, 90, 14},
    }};
const platform::ui::DialogTemplateRegistration g_filePortTemplate(CFilePortDlg::kTemplateId, kFilePortTemplate);

}  // namespace

// ---- base ----

CPortModuleWindow::CPortModuleWindow(UINT templateId, CModule& module)
    : CDialog3d(PlexoUiDLL, templateId), m_module(module) {}

CPortModuleWindow::~CPortModuleWindow() { Close(); }

bool CPortModuleWindow::Open() { return plexoui::OpenModeless(*this); }

void CPortModuleWindow::Close() { plexoui::CloseModeless(*this); }

BOOL CPortModuleWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_module.UserIfName());
    Fill();
    return TRUE;
}

// ---- translator ----

CSerCmdTranslatorDlg::CSerCmdTranslatorDlg(CSerCmdTranslator& translator)
    : CPortModuleWindow(kTemplateId, translator), m_translator(translator) {}

void CSerCmdTranslatorDlg::Fill() {
    if (!IsWindow())
        return;
    CheckDlgButton(IdTrace, m_translator.m_trace != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdTestText, m_translator.m_testText);
}

BOOL CSerCmdTranslatorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CPortModuleWindow::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    if (id == IdTrace) {
        m_translator.m_trace = IsDlgButtonChecked(IdTrace) == BST_CHECKED ? 1 : 0;
        m_translator.OnDialogNotify(this, 0);
        return TRUE;
    }
    int code = -1;
    switch (id) {
    case IdToDecInput: code = 1; break;
    case IdToDecOutput: code = 2; break;
    case IdToSpsInput: code = 3; break;
    case IdToSpsOutput: code = 4; break;
    default: return CPortModuleWindow::OnCommand(wParam, lParam);
    }
    GetDlgItemText(IdTestText, m_translator.m_testText);
    m_translator.OnDialogNotify(this, code);
    return TRUE;
}

// ---- UDP ----

CUDPModuleDlg::CUDPModuleDlg(CUDPModule& udp) : CPortModuleWindow(kTemplateId, udp), m_udp(udp) {}

void CUDPModuleDlg::Fill() {
    if (!IsWindow())
        return;
    if (auto* adapters = static_cast<CComboBox*>(GetDlgItem(IdAdapter))) {
        adapters->ResetContent();
        int selected = -1;
        for (auto const& adapter : m_udp.Adapters()) {
            int const item = adapters->AddString(adapter.friendlyName);
            if (adapter.friendlyName == m_udp.AdapterString())
                selected = item;
        }
        adapters->SetCurSel(selected);
    }
    ShowAdapterAddress();
    SetDlgItemInt(IdLocalPort, m_udp.LocalPort(), FALSE);
    SetDlgItemText(IdProxy, m_udp.ProxyString());
    SetDlgItemInt(IdProxyPort, m_udp.ProxyPort(), FALSE);
}

void CUDPModuleDlg::ShowAdapterAddress() {
    auto* adapters = static_cast<CComboBox*>(GetDlgItem(IdAdapter));
    int const selected = adapters != nullptr ? adapters->GetCurSel() : -1;
    auto const& list = m_udp.Adapters();
    CString text;
    if (selected >= 0 && selected < static_cast<int>(list.size())) {
        wchar_t buffer[46] = {};
        auto const* address = list[static_cast<std::size_t>(selected)].address;
        if (address != nullptr &&
            IPCom::GetIPAddress(reinterpret_cast<sockaddr const*>(address), sizeof(*address), buffer, 46))
            text = buffer;
    }
    SetDlgItemText(IdLocalAddress, text);
}

void CUDPModuleDlg::DoDataExchange(CDataExchange* pDX) {
    CPortModuleWindow::DoDataExchange(pDX);
    DDX_Text(pDX, IdLocalPort, m_localPort);
    DDV_MinMaxUInt(pDX, m_localPort, 0, 65535);
    DDX_Text(pDX, IdProxyPort, m_proxyPort);
    DDV_MinMaxUInt(pDX, m_proxyPort, 0, 65535);
}

bool CUDPModuleDlg::Apply() {
    if (!UpdateData(TRUE))
        return false;
    GetDlgItemText(IdProxy, m_udp.m_proxyString);
    if (auto* adapters = static_cast<CComboBox*>(GetDlgItem(IdAdapter));
        adapters != nullptr && adapters->GetCurSel() >= 0)
        adapters->GetLBText(adapters->GetCurSel(), m_udp.m_adapterString);
    m_udp.m_localPort = m_localPort;
    m_udp.m_proxyPort = m_proxyPort;
    m_udp.OnDialogNotify(this, 0);
    return true;
}

void CUDPModuleDlg::OnOK() {
    if (Apply())
        Close();
}

BOOL CUDPModuleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (id == IdAdapter && HIWORD(wParam) == CBN_SELCHANGE) {
        ShowAdapterAddress();
        return TRUE;
    }
    if (id == IdApply && HIWORD(wParam) == BN_CLICKED) {
        Apply();
        return TRUE;
    }
    return CPortModuleWindow::OnCommand(wParam, lParam);
}

// ---- playback ----

CFilePortDlg::CFilePortDlg(CFilePortModule& port) : CPortModuleWindow(kTemplateId, port), m_port(port) {}

BOOL CFilePortDlg::OnInitDialog() {
    const BOOL result = CPortModuleWindow::OnInitDialog();
    const std::pair<int, int> icons[] = {{IdStart, 166}, {IdPause, 168}, {IdBrowse, 169}, {IdEdit, 170}};
    for (const auto& [id, icon] : icons)
        if (auto* button = static_cast<CButton*>(GetDlgItem(id)))
            button->SetIcon(::LoadIconW(PlexoUiDLL.hModule, MAKEINTRESOURCEW(icon)));
    m_tips.Create(this);
    const std::pair<int, unsigned> tips[] = {{IdStart, kStartPlayback},    {IdPause, kPausePlayback},
                                             {IdCurrent, kCurrentCommand}, {IdBrowse, kLoadPlaybackFile},
                                             {IdEdit, kEditPlaybackFile},  {IdHelp, kPlaybackFormatInfo}};
    for (const auto& [id, text] : tips)
        if (CWnd* control = GetDlgItem(id))
            m_tips.AddTool(control, PlexoLoadString(text));
    m_startTipPlaying = false;
    m_tips.Activate(TRUE);
    Sync();
    return result;
}

void CFilePortDlg::Fill() {
    m_fileName = m_port.m_fileName;
    m_trace = m_port.m_trace;
    m_seconds = m_port.TickPeriod() / 1000.0;
    if (!IsWindow())
        return;
    UpdateData(FALSE);
    if (!m_settingsOpen)
        EnableSettings(false);
    SetTimer(kSyncTimer, 200, nullptr);
    Sync();
}

void CFilePortDlg::DoDataExchange(CDataExchange* pDX) {
    CPortModuleWindow::DoDataExchange(pDX);
    DDX_Text(pDX, IdFileName, m_fileName);
    DDX_Check(pDX, IdTrace, m_trace);
    DDX_Text(pDX, IdCycle, m_seconds);
}

void CFilePortDlg::EnableSettings(bool enable) {
    m_settingsOpen = enable;
    for (int id : {IdFileName, IdBrowse, IdEdit, IdTrace, IdCycle, IdApply, IdAbort})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable ? TRUE : FALSE);
    CheckDlgButton(IdChangeSettings, enable ? BST_CHECKED : BST_UNCHECKED);
    if (enable)
        CheckDlgButton(IdStart, BST_UNCHECKED);
    Sync();
}

void CFilePortDlg::Sync() {
    if (!IsWindow())
        return;
    bool const playing = m_port.Playing();
    bool const paused = m_port.Paused();
    CheckDlgButton(IdStart, playing ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdPause, paused ? BST_CHECKED : BST_UNCHECKED);
    if (m_tips.m_hWnd && playing != m_startTipPlaying) {
        m_startTipPlaying = playing;
        m_tips.UpdateTipText(PlexoLoadString(playing ? kStopPlayback : kStartPlayback), GetDlgItem(IdStart));
    }
    CString passes;
    passes.Format(L"%d", m_port.PassCount());
    std::pair<int, CString> const texts[] = {
        {IdPasses, passes}, {IdTime, m_port.ElapsedText()}, {IdCurrent, m_port.CurrentCommand()}};
    for (auto const& [id, text] : texts) {
        CString shown;
        GetDlgItemText(id, shown);
        if (shown != text)
            SetDlgItemText(id, text);
    }
    auto const enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IdStart, !m_settingsOpen);
    enable(IdPause, playing);
    enable(IdChangeSettings, !playing);
    enable(IdTestText, !playing || paused);
    enable(IdSendTest, !playing || paused);
}

void CFilePortDlg::Browse() {
    CString folder = CSeaBase::DefaultPath();
    CString name = m_fileName;
    if (FileIO::makePathAbsolute(name, folder) && name.ReverseFind(L'\\') >= 0)
        folder = name.Left(name.ReverseFind(L'\\'));
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"Text files (*.txt)|*.txt|All files (*.*)|*.*||",
                       this);
    CString const title = PlexoLoadString(kLoadPlaybackFile);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    FileIO::makePathRelative(path, CSeaBase::DefaultPath());
    m_fileName = path;
    SetDlgItemText(IdFileName, m_fileName);
}

BOOL CFilePortDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CPortModuleWindow::OnCommand(wParam, lParam);
    bool const checked = IsDlgButtonChecked(LOWORD(wParam)) == BST_CHECKED;
    switch (LOWORD(wParam)) {
    case IdStart:
        if (checked) {
            if (!m_port.Start())
                CheckDlgButton(IdStart, BST_UNCHECKED);
        } else {
            m_port.Stop();
        }
        break;
    case IdPause: m_port.SetPaused(checked); break;
    case IdChangeSettings:
        if (checked) {
            EnableSettings(true);
            break;
        }
        [[fallthrough]];
    case IdAbort:
        UpdateData(FALSE);
        EnableSettings(false);
        break;
    case IdApply:
        UpdateData(TRUE);
        EnableSettings(false);
        m_port.m_fileName = m_fileName;
        m_port.m_trace = m_trace;
        m_port.SetTickPeriod(static_cast<int>(1000.0 * m_seconds + 0.5));
        m_port.LookupParams(lookup::write);
        break;
    case IdBrowse: Browse(); break;
    case IdEdit: m_port.EditFile(); break;
    case IdHelp: AfxMessageBox(CFilePortModule::kHelpText); break;
    case IdSendTest: {
        CString text;
        GetDlgItemText(IdTestText, text);
        m_port.Send(text);
        break;
    }
    default: return CPortModuleWindow::OnCommand(wParam, lParam);
    }
    Sync();
    return TRUE;
}

LRESULT CFilePortDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kSyncTimer) {
        Sync();
        return 0;
    }
    if (message == WM_DESTROY)
        KillTimer(kSyncTimer);
    return CPortModuleWindow::WindowProc(message, wParam, lParam);
}

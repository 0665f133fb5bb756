#include "plc-port/VoskPowerCtrl.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/PlexoWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <cwchar>
#include <iterator>

IMPLEMENT_DYNCREATE(CVoskPowerCtrl, CSpecialModeClient)

namespace {

constexpr wchar_t kVoskStatusList[] = L"VOSK-Power-Control-Stats";
constexpr wchar_t kVoskSealPrefix[] = L"SEALED-";
constexpr unsigned int kVoskValuesSaved = 203;
constexpr unsigned int kVoskSearchInProgress = 204;
constexpr unsigned int kVoskStartSearch = 205;

// The character at a position of a reply is '1' (a line too short counts as not).
bool VoskFlagAt(CString const& line, int position) { return line.GetLength() > position && line[position] == L'1'; }

// The number from a position on; false when there is none.
bool VoskNumberAt(CString const& line, int position, double& value) {
    if (line.GetLength() <= position)
        return false;
    wchar_t const* start = line.GetString() + position;
    wchar_t* end = nullptr;
    value = std::wcstod(start, &end);
    return end != start;
}

// The key stream that seals the unit password: SHA-256 blocks of the master password and a counter.
std::string VoskKeyStream(CString const& masterPassword, std::size_t length) {
    std::string const master = platform::ToUtf8(masterPassword);
    std::string stream;
    for (unsigned int block = 0; stream.size() < length; ++block) {
        auto const digest = password_check::Sha256("unit password\n" + master + "\n" + std::to_string(block));
        stream.append(digest.begin(), digest.end());
    }
    stream.resize(length);
    return stream;
}

}  // namespace

// ----- the dialog's state and behaviour -----

CVoskPowerCtrlDlg::CVoskPowerCtrlDlg(CVoskPowerCtrl& module)
    : m_searchText(PlexoLoadString(kVoskStartSearch)), m_module(module) {}

CVoskPowerCtrlDlg::~CVoskPowerCtrlDlg() = default;

void CVoskPowerCtrlDlg::InitDialog() {
    if (!m_container) {
        m_connected = false;
        m_connect = false;
        m_container = std::make_unique<CSerPortContainer>(nullptr);
        if (m_container->Create()) {
            m_container->LineReceiver = [this](CString const& line) { OnReply(line); };
            m_container->SetMonitor(m_monitor, 0);
        } else {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: %s\n", m_module.Name(),
                          PlexoLoadString(plexo_text::NoInterface));
            m_container.reset();
        }
    }
    m_readStatusEnabled = !m_continuousRead;
}

void CVoskPowerCtrlDlg::WindowDestroyed() {
    m_isOpen = false;
    if (!m_container)
        return;
    if (m_connected) {
        CString ignored;
        m_container->SetPortOpen(false, ignored);
        m_connected = false;
    }
    m_connect = false;
    m_container.reset();
    PrWin::Output(PrWin::CatCommunication, L"%s: Port %d closed and deleted\n", m_module.Name(), m_port);
}

void CVoskPowerCtrlDlg::OnTimer() {
    // A closed port has nobody to ask.
    if (m_continuousRead && m_connected)
        ReadStatus();
    if (m_replyCountdown != 0 && --m_replyCountdown == 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no reply from VOSK unit within %d seconds.",
                      m_module.Name(), m_replyTimeout * m_timerPeriod / 1000);
}

void CVoskPowerCtrlDlg::Send(wchar_t const* line) {
    if (!m_container)
        return;
    m_container->SendLine(line);
    m_replyCountdown = m_replyTimeout;
}

void CVoskPowerCtrlDlg::ClosePort(wchar_t const* format) {
    CString ignored;
    m_container->SetPortOpen(false, ignored);
    m_connected = false;
    m_connect = false;
    PrWin::Output(PrWin::CatCommunication, format, m_module.Name(), m_port);
}

void CVoskPowerCtrlDlg::Connect(bool checked) {
    if (!m_container) {
        m_connect = false;
        return;
    }
    m_connect = checked;
    if (checked && !m_connected) {
        CString error;
        if (m_container->GetPortOpen())
            m_container->SetPortOpen(false, error);
        m_container->SetCommPort(static_cast<short>(m_port));
        m_container->SetSettings(m_settings);
        m_container->SetHandshaking(0);
        if (m_container->SetPortOpen(true, error)) {
            m_connected = true;
            PrWin::Output(PrWin::CatCommunication, L"%s: Port %d opened with %s\n", m_module.Name(), m_port,
                          m_settings);
        } else {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"Port %d: %s\n", m_port,
                          PlexoLoadString(plexo_text::ComportBusy));
            m_connect = false;
        }
    } else if (!checked && m_connected) {
        ClosePort(L"%s: Port %d closed\n");
    }
    if (Refresh)
        Refresh();
    if (m_connected) {
        ReadSystemInfo();
        ReadStatus();
    }
}

void CVoskPowerCtrlDlg::SetContinuousRead(bool checked) {
    m_continuousRead = checked;
    m_readStatusEnabled = !checked;
}

void CVoskPowerCtrlDlg::ReadSystemInfo() {
    Send(L"cr Sh\r\n");
    Send(L"cr Wo\r\n");
}

void CVoskPowerCtrlDlg::ReadStatus() {
    for (wchar_t const* line : {L"cr Wt\r\n", L"cr Wf\r\n", L"cr Wi\r\n", L"cr A2\r\n", L"cr Pi\r\n"})
        Send(line);
}

void CVoskPowerCtrlDlg::SetPowerTransfer(bool checked) {
    m_powerTransfer = checked;
    Send(checked ? L"cw Wo1\r\n" : L"cw Wo0\r\n");
}

void CVoskPowerCtrlDlg::FrequencySpin(int delta) {
    Send(delta <= 0 ? L"cw Wf+\r\n" : L"cw Wf-\r\n");
    if (!m_continuousRead) {
        Send(L"cr Wt\r\n");
        Send(L"cr Wi\r\n");
    }
}

void CVoskPowerCtrlDlg::DutyCycleSpin(int delta) {
    Send(delta <= 0 ? L"cw Wd+\r\n" : L"cw Wd-\r\n");
    if (!m_continuousRead) {
        Send(L"cr Wt\r\n");
        Send(L"cr Wi\r\n");
    }
}

void CVoskPowerCtrlDlg::SetSearch(bool checked) {
    m_search = checked;
    Send(checked ? L"cw Ws1\r\n" : L"cw Ws0\r\n");
    if (checked) {
        SetContinuousRead(false);
        m_continuousEnabled = false;
        m_searchText = PlexoLoadString(kVoskSearchInProgress);
    }
}

bool CVoskPowerCtrlDlg::UnlockEprom(bool checked) {
    m_unlock = false;
    if (!checked)
        return false;
    CString unitPassword;
    if (!m_module.CheckPassword(m_password, unitPassword)) {
        AfxMessageBox(L"Please enter the valid EPROM write enable password.", MB_ICONSTOP);
        return false;
    }
    m_unlock = true;
    if (m_container) {
        // The monitor shows the command without the password.
        m_container->SendLine(L"cw Se" + unitPassword + L"\r\n", L"cw Se*****\r\n");
        m_replyCountdown = m_replyTimeout;
    }
    return true;
}

void CVoskPowerCtrlDlg::WriteEprom() { Send(L"cw Wesave\r\n"); }

void CVoskPowerCtrlDlg::SendMessage() {
    if (m_testMessage.IsEmpty())
        return;
    CString const line = (m_testMessage.Left(kLineBuffer) + L"\r\n").Left(kLineBuffer);
    Send(line);
}

void CVoskPowerCtrlDlg::Done() { WriteStatusFigures(); }

void CVoskPowerCtrlDlg::SerialSettings() {
    if (!m_container)
        return;
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Port Settings");
    if (windows == nullptr)
        return;
    plexo::SerPortSettingsValues values;
    values.port = m_port;
    values.settings = m_settings;
    values.handshaking = static_cast<int>(m_container->GetHandshaking());
    m_container->GetMonitor(values.monitor, values.allChars);
    if (!windows->RunSerPortSettings(values))
        return;
    if (values.port != m_port || values.settings != m_settings) {
        if (m_connected)
            ClosePort(L"%s: Port %d closed\n");
        m_port = values.port;
        m_settings = values.settings;
        if (Refresh)
            Refresh();
    }
    m_container->SetMonitor(values.monitor, values.allChars);
    m_monitor = values.monitor;
}

void CVoskPowerCtrlDlg::OnReply(CString const& line) {
    m_replyCountdown = 0;
    // The container hands lines on with their end.
    CString text = line;
    text.TrimRight(L"\r\n\x03");
    if (HandleReply(text) && Refresh)
        Refresh();
}

bool CVoskPowerCtrlDlg::HandleReply(CString const& line) {
    int const space = line.Find(L' ');
    CString const word = space < 0 ? line : line.Left(space);
    struct Figure {
        wchar_t const* word;
        int position;
        wchar_t const* format;
        CString CVoskPowerCtrlDlg::*text;
    };
    static Figure const figures[] = {
        {L"TMP101", 20, L"%5.1f \u00b0C", &CVoskPowerCtrlDlg::m_temperature},
        {L"VOLT:", 6, L"%5.2f V", &CVoskPowerCtrlDlg::m_voltage},
        {L"ISNS:", 6, L"%5.2f A", &CVoskPowerCtrlDlg::m_current},
        {L"frequency:", 11, L"%5.3f kHz", &CVoskPowerCtrlDlg::m_frequency},
        {L"duty", 12, L"%5.1f %%", &CVoskPowerCtrlDlg::m_dutyCycle},
        {L"IANT:", 6, L"%5.2f A", &CVoskPowerCtrlDlg::m_antennaCurrent},
    };
    if (word == L"Pwr_Gen,") {
        m_systemInfo = line;
        return true;
    }
    if (word.Left(8) == L"Pwr_Gen_") {
        m_systemInfo += L"\r\n" + line;
        return true;
    }
    if (word == L"PWM_active") {
        m_powerTransfer = VoskFlagAt(line, 13);
        m_resonatorState = line;
        return true;
    }
    for (Figure const& figure : figures) {
        if (word != figure.word)
            continue;
        double value = 0.0;
        if (!VoskNumberAt(line, figure.position, value))
            return false;
        (this->*figure.text).Format(figure.format, value);
        return true;
    }
    if (word == L"eep_pwm_freq_found") {
        m_search = false;
        m_continuousEnabled = true;
        m_searchIcon = VoskFlagAt(line, 21) ? kFoundIcon : kNotFoundIcon;
        m_searchText = PlexoLoadString(kVoskStartSearch);
        return true;
    }
    if (word == L"uart_eep_wr_mode") {
        m_writeEnabled = VoskFlagAt(line, 19);
        return true;
    }
    if (line.Left(8) == L"eep_pwm_") {
        if (line.Left(16) == L"eep_pwm_freq_reg") {
            PrWin::Output(PrWin::CatInternal, L"VOSK PwrGen Eprom values saved:\n");
            m_savedNote = PlexoLoadString(kVoskValuesSaved);
            WriteStatusFigures();
        }
        PrWin::Output(PrWin::CatInternal, L"%s\n", line);
        return true;
    }
    return false;
}

void CVoskPowerCtrlDlg::WriteStatusFigures() {
    CResourceSea* status = CSeaBase::StatusSea();
    if (status == nullptr)
        return;
    CResourceEntry* list = status->FindEntry(kVoskStatusList);
    if (list != nullptr && !list->IsListEntry())
        return;
    if (list == nullptr)
        list = status->CreateEntry(kVoskStatusList, CResourceEntry::kListEntry);
    while (list->NListLines() > 0)
        list->RemoveListLine(list->GetFirstListPosition());
    CString const timestamp = CTime::GetCurrentTime().Format(L"%#c");
    std::pair<wchar_t const*, CString const*> const figures[] = {
        {L"Status", &m_resonatorState},   {L"Frequency", &m_frequency},    {L"DutyCycle", &m_dutyCycle},
        {L"Voltage", &m_voltage},         {L"Current", &m_current},        {L"AntennaCurrent", &m_antennaCurrent},
        {L"Temperature", &m_temperature}, {L"System-Info", &m_systemInfo}, {L"Timestamp", &timestamp}};
    for (auto const& [name, text] : figures)
        if (CResourceEntry* line = list->AddListLine(name, CResourceEntry::ListTail))
            line->SetText(*text, 1);
    CSeaBase::UpdateStatusSea(2);
}

// ----- the module -----

CVoskPowerCtrl::CVoskPowerCtrl() : m_dialog(*this), m_masterHash(DefaultMasterPasswordHash()) { SetMinUserLevel(2); }

CVoskPowerCtrl::~CVoskPowerCtrl() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseVoskPowerCtrl(m_dialog);
}

void CVoskPowerCtrl::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    m_dialog.m_title = name;
}

CString CVoskPowerCtrl::DefaultMasterPasswordHash() {
    return L"$argon2id$v=19$m=65536,t=2,p=1$86Thpt5fGKLRe+SUVUkz+Q$ks4vivyX25oiq1vOoCPHrYZz0+kqNnk2zyzAFmX4LOQ";
}

void CVoskPowerCtrl::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const portKey = (Name() + L"-CommPort").Left(79);
    sea->LookupInt(mode, portKey, m_dialog.m_port, 0);
    sea->LookupInt(mode, portKey, m_dialog.m_monitor, 1);
    sea->LookupString(mode, portKey, m_dialog.m_settings, 2);

    CString const passwordKey = Name() + L"-EpromPasswords";
    CString unit = m_unitHash;
    CString master = m_masterHash;
    CString sealed = m_unitSealed;
    if (mode == lookup::write) {
        sea->LookupString(mode, passwordKey, unit, 0);
        sea->LookupString(mode, passwordKey, master, 1);
        sea->LookupString(mode, passwordKey, sealed, 2);
        return;
    }
    sea->LookupString(mode, passwordKey, unit, 0);
    sea->LookupString(mode, passwordKey, master, 1);
    sea->LookupString(mode, passwordKey, sealed, 2);
    if (mode == lookup::remove)
        return;
    // Clear texts written by hand are taken over as hashes at once.
    CString clearMaster;
    bool clearFound = false;
    if (!master.IsEmpty() && !password_check::IsHashed(master)) {
        clearMaster = master;
        master = password_check::Hashed(clearMaster);
        clearFound = true;
    }
    if (!unit.IsEmpty() && !password_check::IsHashed(unit)) {
        m_sessionUnit = unit;
        unit = password_check::Hashed(unit);
        sealed.Empty();
        clearFound = true;
    }
    m_unitHash = unit;
    m_masterHash = master;
    m_unitSealed = sealed;
    if (!m_sessionUnit.IsEmpty() && !clearMaster.IsEmpty()) {
        m_unitSealed = Seal(m_sessionUnit, clearMaster);
        m_sessionUnit.Empty();
    }
    if (clearFound) {
        sea->LookupString(lookup::write, passwordKey, m_unitHash, 0);
        sea->LookupString(lookup::write, passwordKey, m_masterHash, 1);
        sea->LookupString(lookup::write, passwordKey, m_unitSealed, 2);
    }
    if (m_masterHash == DefaultMasterPasswordHash())
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: no master password is set: the built-in default unlocks EPROM writing (set one as "
                      L"entry 1 of '%s' in the application sea)\n",
                      Name().GetString(), passwordKey.GetString());
}

CString CVoskPowerCtrl::Seal(CString const& unitPassword, CString const& masterPassword) {
    std::string const plain = platform::ToUtf8(unitPassword);
    std::string const stream = VoskKeyStream(masterPassword, plain.size());
    CString sealed = kVoskSealPrefix;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        CString digits;
        digits.Format(L"%02x", static_cast<unsigned char>(plain[i] ^ stream[i]));
        sealed += digits;
    }
    return sealed;
}

CString CVoskPowerCtrl::Unseal(CString const& sealed, CString const& masterPassword) {
    int const prefix = static_cast<int>(std::size(kVoskSealPrefix)) - 1;
    if (sealed.Left(prefix) != kVoskSealPrefix || (sealed.GetLength() - prefix) % 2 != 0)
        return CString();
    CString const digits = sealed.Mid(prefix);
    std::size_t const length = static_cast<std::size_t>(digits.GetLength() / 2);
    std::string const stream = VoskKeyStream(masterPassword, length);
    std::string plain;
    for (std::size_t i = 0; i < length; ++i) {
        wchar_t pair[3] = {digits[static_cast<int>(2 * i)], digits[static_cast<int>(2 * i + 1)], 0};
        wchar_t* end = nullptr;
        unsigned long const byte = std::wcstoul(pair, &end, 16);
        if (end != pair + 2)
            return CString();
        plain += static_cast<char>(static_cast<unsigned char>(byte) ^ static_cast<unsigned char>(stream[i]));
    }
    return platform::FromUtf8(plain);
}

bool CVoskPowerCtrl::CheckPassword(CString const& typed, CString& unitPassword) {
    unitPassword.Empty();
    if (typed.IsEmpty())
        return false;
    if (!m_unitHash.IsEmpty() && password_check::Matches(m_unitHash, typed)) {
        password_check::Renew(m_unitHash, typed);
        unitPassword = typed;
        return true;
    }
    if (m_masterHash.IsEmpty() || !password_check::Matches(m_masterHash, typed))
        return false;
    password_check::Renew(m_masterHash, typed);
    CString const opened = Unseal(m_unitSealed, typed);
    if (!opened.IsEmpty() && password_check::Matches(m_unitHash, opened)) {
        password_check::Renew(m_unitHash, opened);
        unitPassword = opened;
    } else if (!m_sessionUnit.IsEmpty()) {
        unitPassword = m_sessionUnit;
        m_unitSealed = Seal(m_sessionUnit, typed);
        m_sessionUnit.Empty();
    }
    return !unitPassword.IsEmpty();
}

void CVoskPowerCtrl::OnPopupDialog() {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"VOSK Power Control");
    if (windows == nullptr)
        return;
    if (windows->OpenVoskPowerCtrl(m_dialog))
        m_dialog.m_isOpen = true;
}

int CVoskPowerCtrl::BuildContextMenu(CMenu* menu) {
    if (CurrentUserLevel() < 2 || menu == nullptr)
        return 0;
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Port Settings");
    if (windows == nullptr)
        return 0;
    windows->InsertMenuEntry(menu, 0, static_cast<unsigned int>(windows->MenuCount(menu) + 1), L"Serial Port Settings",
                             false);
    return 1;
}

void CVoskPowerCtrl::ProcessContextMenu(int command) {
    if (command == 1)
        m_dialog.SerialSettings();
}

long CVoskPowerCtrl::OnSpecialShutdown() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseVoskPowerCtrl(m_dialog);
    m_dialog.m_isOpen = false;
    return CSpecialModeClient::OnSpecialShutdown();
}

// The power unit's control over a pseudo-terminal with a Python peer answering as the unit:
// connecting, the read and write commands, the replies in the display texts, the reply time-out,
// EPROM unlocking with hashed passwords, the status figures and the context menu.

#include "PlexoTestSupport.h"

#include "plc-port/PlexoWindows.h"
#include "plc-port/VoskPowerCtrl.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpUntil;

constexpr int kVoskPort = 9;
constexpr wchar_t kUnitPassword[] = L"A7x9Q";
constexpr wchar_t kMasterPassword[] = L"Service42";

// The peer's JSON report: the lines it received and the line settings.
struct VoskPeerReport {
    std::vector<std::string> lines;
    std::string settings;
};

VoskPeerReport ParseVoskReport(std::string const& output) {
    VoskPeerReport report;
    std::string const json = output.substr(std::min(output.size(), output.find('\n') + 1));
    std::smatch match;
    std::string const lines =
        std::regex_search(json, match, std::regex("\"lines\": \\[([^\\]]*)\\]")) ? match[1].str() : "";
    std::regex const item("\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), item); it != std::sregex_iterator(); ++it)
        report.lines.push_back((*it)[1].str());
    if (std::regex_search(json, match, std::regex("\"settings\": \"([^\"]*)\"")))
        report.settings = match[1].str();
    return report;
}

class VoskWindowsStub : public plexo::PlexoWindows {
public:
    bool OpenVoskPowerCtrl(CVoskPowerCtrlDlg&) override { return ++opened, true; }
    void CloseVoskPowerCtrl(CVoskPowerCtrlDlg&) override { ++closed; }
    bool RunSerPortSettings(plexo::SerPortSettingsValues& values) override {
        shown = values;
        values = answer;
        return accept;
    }
    bool OpenBufferManager(CBufferManagerDlg&) override { return false; }
    void CloseBufferManager(CBufferManagerDlg&) override {}
    bool OpenParIoBits(CParIoDlgBits&) override { return false; }
    void CloseParIoBits(CParIoDlgBits&) override {}
    void OpenModuleTreeView(CModule*, CString const&) override {}
    void SetCommandCheck(CCmdUI*, bool) override {}
    bool OpenSerPortDialog(CSerPortModule&) override { return false; }
    void CloseSerPortDialog(CSerPortModule&) override {}
    bool SerPortDialogOpen(CSerPortModule&) override { return false; }
    bool OpenTestPage(plexo::CSerPortTestPage&) override { return false; }
    void CloseTestPage(plexo::CSerPortTestPage&) override {}
    bool OpenSerPortMfcDialog(CSerPortMfcModule&) override { return false; }
    void CloseSerPortMfcDialog(CSerPortMfcModule&) override {}
    void RefillSerPortMfcDialog(CSerPortMfcModule&) override {}
    void ReplaceFirstMenuEntry(CMenu*, unsigned int, CString const&) override {}
    bool OpenModuleWindow(CModule&) override { return false; }
    void CloseModuleWindow(CModule&) override {}
    bool ModuleWindowOpen(CModule&) override { return false; }
    void RefreshModuleWindow(CModule&) override {}
    unsigned int MenuBase(CMenu*) override { return 500; }
    int MenuCount(CMenu*) override { return 3; }
    void InsertMenuEntry(CMenu*, int position, unsigned int id, CString const& text, bool greyed) override {
        inserted.push_back({position, id, std::wstring(text.GetString()), greyed});
    }

    struct Entry {
        int position;
        unsigned int id;
        std::wstring text;
        bool greyed;
    };
    int opened = 0;
    int closed = 0;
    bool accept = true;
    plexo::SerPortSettingsValues shown;
    plexo::SerPortSettingsValues answer;
    std::vector<Entry> inserted;
};

class VoskPowerUnit : public ::testing::Test {
protected:
    VoskPowerUnit() : pty(kVoskPort) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        for (wchar_t const* key : {L"Vosk-CommPort", L"Vosk-EpromPasswords", L"CurrentUserLevel"})
            application->Delete(key);
        application->LookupSetInt(L"Vosk-CommPort", kVoskPort, 0);
        application->LookupSetInt(L"Vosk-CommPort", 1, 1);
        application->LookupSetString(L"Vosk-CommPort", L"38400,N,8,1", 2);
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back({std::wstring(text.GetString()), type});
            return IDOK;
        });
    }
    ~VoskPowerUnit() override {
        platform::SetMessageBoxHook(previousBox);
        plexo::RegisterPlexoWindows(nullptr);
    }

    CVoskPowerCtrl* Start() {
        vosk = tree.Add<CVoskPowerCtrl>(tree.root, L"Vosk", L"Power unit");
        tree.Start();
        return vosk;
    }
    CVoskPowerCtrlDlg& Dialog() { return vosk->Dialog(); }

    // The peer ends after `idle` ms without traffic.
    std::unique_ptr<plexotest::PythonPeer> StartPeer(bool silent = false, int idle = 700) {
        std::vector<std::string> arguments{std::to_string(pty.Master()), std::to_string(pty.Slave()), "A7x9Q",
                                           std::to_string(idle)};
        if (silent)
            arguments.push_back("silent");
        auto peer = std::make_unique<plexotest::PythonPeer>("power_unit_peer.py", arguments);
        PumpUntil([&] { return peer->Output().find("READY\n") != std::string::npos || peer->Finished(); }, 20s);
        return peer;
    }
    VoskPeerReport Finish(plexotest::PythonPeer& peer) {
        PumpUntil([&] { return peer.Finished(); }, 30s);
        return ParseVoskReport(peer.Wait());
    }

    struct Box {
        std::wstring text;
        UINT type;
    };
    plexotest::PtyPair pty;
    plexotest::Tree tree;
    CVoskPowerCtrl* vosk = nullptr;
    std::vector<Box> boxes;
    platform::MessageBoxHook previousBox;
};

TEST_F(VoskPowerUnit, ConnectingReadsTheUnitAndItsRepliesFillTheDisplay) {
    seatest::ReportRecorder reports;
    Start();
    int refreshes = 0;
    Dialog().Refresh = [&] { ++refreshes; };
    Dialog().InitDialog();
    ASSERT_TRUE(Dialog().ConnectEnabled());
    EXPECT_TRUE(Dialog().PortControlsEnabled());
    EXPECT_FALSE(Dialog().ConnectedControlsEnabled());

    auto peer = StartPeer();
    Dialog().Connect(true);
    ASSERT_TRUE(Dialog().m_connected);
    EXPECT_FALSE(Dialog().PortControlsEnabled());
    EXPECT_TRUE(Dialog().ConnectedControlsEnabled());
    EXPECT_EQ(Dialog().m_replyCountdown, 2);
    EXPECT_EQ(reports.Containing(L"Vosk: Port 9 opened with 38400,N,8,1\n").size(), 1u);
    ASSERT_TRUE(
        PumpUntil([&] { return !Dialog().m_dutyCycle.IsEmpty() && !Dialog().m_resonatorState.IsEmpty(); }, 10s));

    EXPECT_EQ(Dialog().m_systemInfo,
              CString(L"Pwr_Gen, Resonant generator 2.4\r\nPwr_Gen_HW board C\r\nPwr_Gen_FW 1.17"));
    EXPECT_EQ(Dialog().m_resonatorState, CString(L"PWM_active = 0"));
    EXPECT_FALSE(Dialog().m_powerTransfer);
    EXPECT_EQ(Dialog().m_temperature, CString(L" 35.7 \u00b0C"));
    EXPECT_EQ(Dialog().m_frequency, CString(L"12.345 kHz"));
    EXPECT_EQ(Dialog().m_voltage, CString(L"24.50 V"));
    EXPECT_EQ(Dialog().m_current, CString(L" 1.23 A"));
    EXPECT_EQ(Dialog().m_antennaCurrent, CString(L" 0.50 A"));
    EXPECT_EQ(Dialog().m_dutyCycle, CString(L" 45.5 %"));
    EXPECT_EQ(Dialog().m_replyCountdown, 0) << "every reply clears the countdown";
    EXPECT_GT(refreshes, 5);

    // Power transfer, then the spins: a change of 0 or less tunes up, else down.
    Dialog().SetPowerTransfer(true);
    ASSERT_TRUE(PumpUntil([&] { return Dialog().m_resonatorState == L"PWM_active = 1"; }, 10s));
    EXPECT_TRUE(Dialog().m_powerTransfer);
    Dialog().FrequencySpin(-1);
    Dialog().FrequencySpin(1);
    Dialog().DutyCycleSpin(0);
    Dialog().SetContinuousRead(true);
    EXPECT_FALSE(Dialog().m_readStatusEnabled);
    Dialog().DutyCycleSpin(2);
    Dialog().SetContinuousRead(false);

    // The search run: continuous read off and disabled until the unit reports the end.
    Dialog().SetContinuousRead(true);
    Dialog().SetSearch(true);
    EXPECT_FALSE(Dialog().m_continuousRead);
    EXPECT_FALSE(Dialog().m_continuousEnabled);
    EXPECT_EQ(Dialog().m_searchText, CString(L"Search in progress..."));
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().m_search; }, 10s));
    EXPECT_TRUE(Dialog().m_continuousEnabled);
    EXPECT_EQ(Dialog().m_searchIcon, CVoskPowerCtrlDlg::kFoundIcon);
    EXPECT_EQ(Dialog().m_searchText, CString(L"Start serach run"));

    Dialog().m_testMessage = L"cr Wo";
    Dialog().SendMessage();

    auto const report = Finish(*peer);
    EXPECT_EQ(report.settings, "38400,N,8,1");
    std::vector<std::string> const expected{
        "cr Sh",  "cr Wo", "cr Wt", "cr Wf",  "cr Wi", "cr A2", "cr Pi",  // after connecting
        "cw Wo1",                                                         //
        "cw Wf+", "cr Wt", "cr Wi", "cw Wf-", "cr Wt", "cr Wi",           // frequency down and up
        "cw Wd+", "cr Wt", "cr Wi", "cw Wd-",                             // no reads while continuous
        "cw Ws1", "cr Wo"};
    EXPECT_EQ(report.lines, expected);

    Dialog().Connect(false);
    EXPECT_FALSE(Dialog().m_connected);
    EXPECT_EQ(reports.Containing(L"Vosk: Port 9 closed\n").size(), 1u);
    Dialog().WindowDestroyed();
    EXPECT_EQ(Dialog().Container(), nullptr);
    EXPECT_EQ(reports.Containing(L"Vosk: Port 9 closed and deleted\n").size(), 1u);
}

TEST_F(VoskPowerUnit, ASilentUnitIsReportedOnceAfterTheTimeOut) {
    seatest::ReportRecorder reports;
    Start();
    Dialog().InitDialog();
    auto peer = StartPeer(true);
    Dialog().Connect(true);
    ASSERT_TRUE(Dialog().m_connected);
    for (int tick = 0; tick < 4; ++tick)
        Dialog().OnTimer();
    auto const silent = reports.Containing(L"no reply from VOSK unit");
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent[0].text, L"Vosk: no reply from VOSK unit within 4 seconds.");
    EXPECT_EQ(silent[0].category, PrWin::CatInternal);
    EXPECT_EQ(silent[0].style, PrWin::StyleWarning);

    // Continuous read asks on every tick, so the countdown starts again each time.
    Dialog().SetContinuousRead(true);
    Dialog().OnTimer();
    Dialog().OnTimer();
    EXPECT_EQ(reports.Containing(L"no reply from VOSK unit").size(), 1u);
    Dialog().SetContinuousRead(false);
    auto const report = Finish(*peer);
    EXPECT_EQ(report.lines.size(), 7u + 5u + 5u);
    // The sender thread reports what it sends: it ends before the recorder does.
    Dialog().WindowDestroyed();
}

TEST_F(VoskPowerUnit, PortThatCannotOpenClearsConnect) {
    seatest::ReportRecorder reports;
    CSeaBase::ApplicationSea()->LookupSetInt(L"Vosk-CommPort", 57, 0);
    Start();
    EXPECT_EQ(Dialog().m_port, 57);
    Dialog().InitDialog();
    Dialog().Connect(true);
    EXPECT_FALSE(Dialog().m_connected);
    EXPECT_FALSE(Dialog().m_connect);
    EXPECT_EQ(reports.Containing(L"Port 57: This comport can not be opened. It might be busy.\n").size(), 1u);

    // Without a container the box only clears.
    Dialog().WindowDestroyed();
    Dialog().Connect(true);
    EXPECT_FALSE(Dialog().m_connect);
}

TEST_F(VoskPowerUnit, RepliesFromTheTable) {
    Start();
    struct Case {
        wchar_t const* line;
        CString CVoskPowerCtrlDlg::*text;
        wchar_t const* shown;
    } const cases[] = {
        {L"VOLT: 24.5\r\n", &CVoskPowerCtrlDlg::m_voltage, L"24.50 V"},
        {L"VOLT: none", &CVoskPowerCtrlDlg::m_voltage, L"24.50 V"},
        {L"VOLT:", &CVoskPowerCtrlDlg::m_voltage, L"24.50 V"},
        {L"VOLTAGE: 3", &CVoskPowerCtrlDlg::m_voltage, L"24.50 V"},
        {L"ISNS: 2", &CVoskPowerCtrlDlg::m_current, L" 2.00 A"},
        {L"IANT: 0.125", &CVoskPowerCtrlDlg::m_antennaCurrent, L" 0.12 A"},
        {L"TMP101 temperature = 21", &CVoskPowerCtrlDlg::m_temperature, L" 21.0 \u00b0C"},
        {L"frequency: 9.5", &CVoskPowerCtrlDlg::m_frequency, L"9.500 kHz"},
        {L"duty cycle = 12.25", &CVoskPowerCtrlDlg::m_dutyCycle, L" 12.2 %"},
        {L"Pwr_Gen, one", &CVoskPowerCtrlDlg::m_systemInfo, L"Pwr_Gen, one"},
        {L"Pwr_Gen_X two", &CVoskPowerCtrlDlg::m_systemInfo, L"Pwr_Gen, one\r\nPwr_Gen_X two"},
        {L"Pwr_Gen three", &CVoskPowerCtrlDlg::m_systemInfo, L"Pwr_Gen, one\r\nPwr_Gen_X two"},
        {L"PWM_active = 1", &CVoskPowerCtrlDlg::m_resonatorState, L"PWM_active = 1"},
    };
    for (Case const& c : cases) {
        Dialog().OnReply(c.line);
        EXPECT_EQ(Dialog().*c.text, CString(c.shown)) << CString(c.line).GetString();
    }
    struct Flag {
        wchar_t const* line;
        bool CVoskPowerCtrlDlg::*flag;
        bool value;
    } const flags[] = {
        {L"PWM_active = 1", &CVoskPowerCtrlDlg::m_powerTransfer, true},
        {L"PWM_active = 0", &CVoskPowerCtrlDlg::m_powerTransfer, false},
        {L"PWM_active = 1", &CVoskPowerCtrlDlg::m_powerTransfer, true},
        {L"PWM_active", &CVoskPowerCtrlDlg::m_powerTransfer, false},
        {L"uart_eep_wr_mode = 1", &CVoskPowerCtrlDlg::m_writeEnabled, true},
        {L"uart_eep_wr_mode = 0", &CVoskPowerCtrlDlg::m_writeEnabled, false},
    };
    for (Flag const& f : flags) {
        Dialog().OnReply(f.line);
        EXPECT_EQ(Dialog().*f.flag, f.value) << CString(f.line).GetString();
    }
    Dialog().m_search = true;
    Dialog().OnReply(L"eep_pwm_freq_found = 0");
    EXPECT_FALSE(Dialog().m_search);
    EXPECT_EQ(Dialog().m_searchIcon, CVoskPowerCtrlDlg::kNotFoundIcon);

    seatest::ReportRecorder reports;
    Dialog().OnReply(L"eep_pwm_duty_reg = 455");
    EXPECT_TRUE(Dialog().m_savedNote.IsEmpty());
    Dialog().OnReply(L"eep_pwm_freq_reg = 12345");
    EXPECT_EQ(Dialog().m_savedNote, CString(L"Values saved"));
    auto const all = reports.Reports();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, L"eep_pwm_duty_reg = 455\n");
    EXPECT_EQ(all[1].text, L"VOSK PwrGen Eprom values saved:\n");
    EXPECT_EQ(all[2].text, L"eep_pwm_freq_reg = 12345\n");
    EXPECT_EQ(all[1].category, PrWin::CatInternal);

    // The status figures: the list rewritten whole, in its order.
    CResourceEntry* list = CSeaBase::StatusSea()->FindEntry(L"VOSK-Power-Control-Stats");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->NListLines(), 9);
    std::vector<std::wstring> names;
    POSITION position = list->GetFirstListPosition();
    while (position != nullptr)
        names.emplace_back(list->NextListenZeile(position)->GetString(0).GetString());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Status", L"Frequency", L"DutyCycle", L"Voltage", L"Current",
                                                L"AntennaCurrent", L"Temperature", L"System-Info", L"Timestamp"}));
    EXPECT_EQ(list->GetListenZeile(list->GetFirstListPosition())->GetString(1), CString(L"PWM_active"));
    Dialog().Done();
    EXPECT_EQ(list->NListLines(), 9) << "written again, not added";
}

TEST_F(VoskPowerUnit, PasswordsAreKeptAsHashesAndTheMasterReleasesTheUnitPassword) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetString(L"Vosk-EpromPasswords", kUnitPassword, 0);
    application->LookupSetString(L"Vosk-EpromPasswords", kMasterPassword, 1);
    Start();
    CString line;
    application->GetLine(L"Vosk-EpromPasswords", line);
    EXPECT_EQ(line.Find(kUnitPassword), -1) << line.GetString();
    EXPECT_EQ(line.Find(kMasterPassword), -1) << line.GetString();
    EXPECT_TRUE(password_check::Matches(application->LookupGetString(L"Vosk-EpromPasswords", 0, L""), kUnitPassword));
    EXPECT_TRUE(password_check::Matches(application->LookupGetString(L"Vosk-EpromPasswords", 1, L""), kMasterPassword));
    EXPECT_FALSE(password_check::IsOlderForm(application->LookupGetString(L"Vosk-EpromPasswords", 0, L"")));
    EXPECT_FALSE(password_check::IsOlderForm(application->LookupGetString(L"Vosk-EpromPasswords", 1, L"")));

    struct Case {
        wchar_t const* typed;
        bool accepted;
        wchar_t const* sent;
    } const cases[] = {
        {kUnitPassword, true, kUnitPassword},
        {kMasterPassword, true, kUnitPassword},
        {L"a7x9q", false, L""},
        {L"", false, L""},
        {L"service42", false, L""},
    };
    for (Case const& c : cases) {
        CString unit;
        EXPECT_EQ(vosk->CheckPassword(c.typed, unit), c.accepted) << c.typed;
        EXPECT_EQ(unit, CString(c.sent)) << c.typed;
    }

    // A second run reads only the hashed forms; the master password still opens the seal.
    CVoskPowerCtrl second;
    second.SetName(L"Vosk");
    second.Lookup(lookup::read);
    CString unit;
    EXPECT_TRUE(second.CheckPassword(kMasterPassword, unit));
    EXPECT_EQ(unit, CString(kUnitPassword));
    EXPECT_TRUE(CVoskPowerCtrl::Unseal(second.SealedUnitPassword(), L"wrong") != CString(kUnitPassword));
}

// Hashes of older projects ("SHA256-") still open and are replaced by the new form when they
// match; the next save writes the new form.
TEST_F(VoskPowerUnit, OlderHashesMatchAndGiveWayToTheNewFormAtTheNextSave) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Python: "SHA256-" + hashlib.sha256(b"pelvor").hexdigest(), the former default master.
    CString const olderMaster = L"SHA256-8dcbb3c440c677ce1eb59b157b5a00af60c9e121ddc27855fea2918ba5f543ef";
    application->LookupSetString(L"Vosk-EpromPasswords", L"", 0);
    application->LookupSetString(L"Vosk-EpromPasswords", olderMaster, 1);
    Start();
    EXPECT_EQ(vosk->MasterPasswordHash(), olderMaster) << "kept until it matches";
    CString unit;
    vosk->CheckPassword(L"wrong", unit);
    EXPECT_EQ(vosk->MasterPasswordHash(), olderMaster);
    vosk->CheckPassword(L"pelvor", unit);
    EXPECT_FALSE(password_check::IsOlderForm(vosk->MasterPasswordHash()));
    EXPECT_TRUE(password_check::Matches(vosk->MasterPasswordHash(), L"pelvor"));
    vosk->Lookup(lookup::write);
    EXPECT_EQ(application->LookupGetString(L"Vosk-EpromPasswords", 1, L""), vosk->MasterPasswordHash());
}

// With no master password of its own the unit warns at every start that the built-in default
// is in force; a master password set by hand (clear, hashed at once) or an older hash ends it.
TEST_F(VoskPowerUnit, TheBuiltInMasterPasswordIsReportedAtStart) {
    struct Case {
        wchar_t const* what;
        wchar_t const* master;  // nullptr: no entry
        size_t warnings;
    } const cases[] = {
        {L"no entry", nullptr, 1},
        {L"an empty entry: no master password at all", L"", 0},
        {L"set by hand", L"Bench-7 secret", 0},
        {L"an older hash", L"SHA256-8dcbb3c440c677ce1eb59b157b5a00af60c9e121ddc27855fea2918ba5f543ef", 0},
    };
    for (Case const& c : cases) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->Delete(L"Vosk-EpromPasswords");
        if (c.master != nullptr) {
            application->LookupSetString(L"Vosk-EpromPasswords", kUnitPassword, 0);
            application->LookupSetString(L"Vosk-EpromPasswords", c.master, 1);
        }
        seatest::ReportRecorder reports;
        CVoskPowerCtrl unit;
        unit.Create(L"Vosk", nullptr);
        unit.Lookup(lookup::read);
        auto const lines = reports.Containing(L"no master password is set");
        ASSERT_EQ(lines.size(), c.warnings) << c.what;
        if (c.warnings > 0) {
            EXPECT_NE(lines[0].text.find(L"'Vosk-EpromPasswords'"), std::wstring::npos) << lines[0].text;
            EXPECT_EQ(lines[0].style, PrWin::StyleWarning);
        }
    }
}

TEST_F(VoskPowerUnit, UnlockingSendsTheUnitPasswordOnlyAfterACorrectOne) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The unit password in clear, the master password at its default.
    application->LookupSetString(L"Vosk-EpromPasswords", kUnitPassword, 0);
    Start();
    EXPECT_EQ(vosk->MasterPasswordHash(), CVoskPowerCtrl::DefaultMasterPasswordHash());
    EXPECT_TRUE(password_check::Matches(CVoskPowerCtrl::DefaultMasterPasswordHash(), L"pelvor"))
        << "the former default";
    EXPECT_FALSE(password_check::IsOlderForm(CVoskPowerCtrl::DefaultMasterPasswordHash()));
    EXPECT_TRUE(password_check::Matches(application->LookupGetString(L"Vosk-EpromPasswords", 0, L""), kUnitPassword));

    seatest::ReportRecorder reports;
    Dialog().InitDialog();
    Dialog().m_monitor = 1;
    // Checking a password against its salted hash takes a moment (longer in sanitizer builds):
    // the peer waits for the unlock.
    auto peer = StartPeer(false, 10000);
    Dialog().Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().m_dutyCycle.IsEmpty(); }, 10s));

    Dialog().m_password = L"wrong";
    EXPECT_FALSE(Dialog().UnlockEprom(true));
    EXPECT_FALSE(Dialog().m_unlock);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Please enter the valid EPROM write enable password.");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));

    // The master password: the unit still receives the unit password, the monitor shows none.
    Dialog().m_password = L"pelvor";
    EXPECT_TRUE(Dialog().UnlockEprom(true));
    ASSERT_TRUE(PumpUntil([&] { return Dialog().m_writeEnabled; }, 10s));
    Dialog().WriteEprom();
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().m_savedNote.IsEmpty(); }, 10s));
    EXPECT_EQ(Dialog().m_savedNote, CString(L"Values saved"));
    EXPECT_FALSE(Dialog().UnlockEprom(false)) << "clearing sends nothing";

    auto const report = Finish(*peer);
    ASSERT_GE(report.lines.size(), 9u);
    EXPECT_EQ(report.lines[7], "cw SeA7x9Q");
    EXPECT_EQ(report.lines[8], "cw Wesave");
    EXPECT_EQ(report.lines.size(), 9u);
    for (auto const& shown : reports.Reports())
        EXPECT_EQ(shown.text.find(kUnitPassword), std::wstring::npos) << shown.text;
    EXPECT_EQ(reports.Containing(L"cw Se*****").size(), 1u);

    // Shutdown writes the hashes and the seal the master password made.
    tree.Send(3, mcShutdown);
    CString line;
    application->GetLine(L"Vosk-EpromPasswords", line);
    EXPECT_EQ(line.Find(kUnitPassword), -1) << line.GetString();
    EXPECT_EQ(CVoskPowerCtrl::Unseal(application->LookupGetString(L"Vosk-EpromPasswords", 2, L""), L"pelvor"),
              CString(kUnitPassword));
    Dialog().WindowDestroyed();
}

TEST_F(VoskPowerUnit, WithoutAUnitPasswordNothingUnlocks) {
    Start();
    EXPECT_TRUE(vosk->UnitPasswordHash().IsEmpty());
    CString unit;
    EXPECT_FALSE(vosk->CheckPassword(L"pelvor", unit)) << "the master password has no unit password to send";
    EXPECT_FALSE(vosk->CheckPassword(L"", unit));
}

TEST_F(VoskPowerUnit, TestMessagesAreCutToTheLineBuffer) {
    Start();
    Dialog().InitDialog();
    Dialog().Connect(true);
    ASSERT_TRUE(Dialog().m_connected);
    pty.ReadMaster(700);  // the reads after connecting
    struct Case {
        CString message;
        std::string sent;
    } const cases[] = {
        {L"", ""},
        {L"cr Sh", "cr Sh\r\n"},
        {CString(L'm', 254), std::string(254, 'm') + "\r"},
        {CString(L'm', 300), std::string(255, 'm')},
    };
    for (Case const& c : cases) {
        Dialog().m_testMessage = c.message;
        Dialog().SendMessage();
        EXPECT_EQ(pty.ReadMaster(300), c.sent) << c.message.GetLength();
    }
}

TEST_F(VoskPowerUnit, MenuAndSettingsNeedLevelTwoAndTheWindowLibrary) {
    seatest::ReportRecorder reports;
    Start();
    EXPECT_EQ(vosk->MinUserLevel(), 2);
    EXPECT_EQ(Dialog().m_title, CString(L"Vosk"));
    vosk->OnPopupDialog();
    EXPECT_EQ(reports.Containing(L"VOSK Power Control: no window library loaded (PlexoUi)\n").size(), 1u);

    VoskWindowsStub windows;
    plexo::RegisterPlexoWindows(&windows);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 1);
    EXPECT_EQ(vosk->BuildContextMenu(reinterpret_cast<CMenu*>(&windows)), 0);
    EXPECT_TRUE(windows.inserted.empty());
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2);
    EXPECT_EQ(vosk->BuildContextMenu(reinterpret_cast<CMenu*>(&windows)), 1);
    ASSERT_EQ(windows.inserted.size(), 1u);
    EXPECT_EQ(windows.inserted[0].position, 0);
    EXPECT_EQ(windows.inserted[0].id, 4u);
    EXPECT_EQ(windows.inserted[0].text, L"Serial Port Settings");

    vosk->OnPopupDialog();
    vosk->OnPopupDialog();
    EXPECT_EQ(windows.opened, 2);
    EXPECT_TRUE(Dialog().m_isOpen);

    // Without a container the settings dialog does not run.
    vosk->ProcessContextMenu(1);
    EXPECT_EQ(windows.shown.port, 0);

    Dialog().InitDialog();
    Dialog().Connect(true);
    ASSERT_TRUE(Dialog().m_connected);
    // Only the monitor flags changed: the port stays open.
    windows.answer = {0, kVoskPort, L"38400,N,8,1", 0, 0, 0, 0, 0, 0};
    vosk->ProcessContextMenu(1);
    EXPECT_EQ(windows.shown.port, kVoskPort);
    EXPECT_EQ(windows.shown.settings, CString(L"38400,N,8,1"));
    EXPECT_EQ(windows.shown.monitor, 1);
    EXPECT_TRUE(Dialog().m_connected);
    EXPECT_EQ(Dialog().m_monitor, 0);
    // A new port closes the open one.
    windows.answer = {0, 3, L"9600,N,8,1", 0, 0, 1, 0, 1, 0};
    vosk->ProcessContextMenu(1);
    EXPECT_FALSE(Dialog().m_connected);
    EXPECT_FALSE(Dialog().m_connect);
    EXPECT_EQ(Dialog().m_port, 3);
    EXPECT_EQ(Dialog().m_settings, CString(L"9600,N,8,1"));
    EXPECT_EQ(Dialog().m_monitor, 1);
    int monitor = 0, hex = 0;
    Dialog().Container()->GetMonitor(monitor, hex);
    EXPECT_EQ(hex, 1);
    EXPECT_EQ(reports.Containing(L"Vosk: Port 9 closed\n").size(), 1u);
    // Cancel changes nothing.
    windows.accept = false;
    windows.answer.port = 5;
    vosk->ProcessContextMenu(1);
    EXPECT_EQ(Dialog().m_port, 3);

    tree.Send(3, mcShutdown);
    EXPECT_GE(windows.closed, 1);
    EXPECT_FALSE(Dialog().m_isOpen);
    Dialog().WindowDestroyed();
}

}  // namespace

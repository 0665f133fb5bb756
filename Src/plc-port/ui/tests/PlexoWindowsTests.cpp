// The ports' windows on Qt's offscreen platform: each is opened the way its module opens it,
// driven by real clicks, checked control by control and pictured to a PNG.

#include "PlexoTestSupport.h"

#include "plc-port/PlexoWindows.h"
#include "plc-port/VoskPowerCtrl.h"
#include "plc-port/ui/SerPortSettingsDlg.h"
#include "plc-port/ui/VoskPowerCtrlWnd.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "module-framework/CommandNames.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpUntil;

constexpr int kWindowTestPort = 4;

CString ControlText(CWnd& window, int id) {
    CString text;
    if (CWnd* control = window.GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

bool ControlEnabled(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled();
}

// A real click at the middle of a control.
void ClickControl(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    CRect rect;
    control->GetClientRect(&rect);
    platform::ui::SendClick(control->GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    platform::ui::PumpPending();
}

// A picture of the window; it must be a PNG of some size.
void Picture(CWnd& window, char const* name) {
    CString const path = facettatest::PicturePath(name);
    ASSERT_TRUE(platform::ui::RenderToPng(window, path));
    std::filesystem::path const file(platform::ToUtf8(path));
    EXPECT_GT(std::filesystem::file_size(file), 2000u) << file;
}

class PlexoWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    PlexoWindows() {
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
    }
    ~PlexoWindows() override { platform::SetMessageBoxHook(previousBox); }

    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previousBox;
};

TEST_F(PlexoWindows, TheLibraryFillsTheHook) { EXPECT_NE(plexo::GetPlexoWindows(), nullptr); }

TEST_F(PlexoWindows, PowerUnitDialogShowsTheUnitAndDrivesIt) {
    plexotest::PtyPair pty(kWindowTestPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key : {L"Vosk-CommPort", L"Vosk-EpromPasswords"})
        application->Delete(key);
    application->LookupSetInt(L"Vosk-CommPort", kWindowTestPort, 0);
    application->LookupSetInt(L"Vosk-CommPort", 1, 1);
    application->LookupSetString(L"Vosk-CommPort", L"38400,N,8,1", 2);
    plexotest::Tree tree;
    auto* vosk = tree.Add<CVoskPowerCtrl>(tree.root, L"Vosk", L"Power unit");
    tree.Start();

    vosk->OnPopupDialog();
    CVoskPowerCtrlWnd* window = VoskPowerCtrlWindow(vosk->Dialog());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_TRUE(vosk->Dialog().m_isOpen);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Vosk"));

    using W = CVoskPowerCtrlWnd;
    struct Text {
        int id;
        wchar_t const* text;
    } const texts[] = {
        {W::IdConnect, L"Connect"},
        {W::IdReadStatus, L"Read status"},
        {W::IdContinuousRead, L"Continuous read"},
        {W::IdReadSystemInfo, L"Read system info"},
        {W::IdSendMessage, L"Send message"},
        {W::IdPowerTransfer, L"Power transfer active"},
        {W::IdSearch, L"Start serach run"},
        {W::IdUnlock, L"Unlock eprom writing"},
        {W::IdWriteEprom, L"Write settings to eprom"},
        {W::IdAntennaCurrent, L"(not.supported)"},
        {W::IdComPort, L"4"},
        {IDOK, L"Done"},
    };
    for (Text const& t : texts)
        EXPECT_EQ(ControlText(*window, t.id), CString(t.text)) << t.id;
    EXPECT_NE(window->GetDlgItem(W::IdPassword)->GetStyle() & ES_PASSWORD, 0u) << "the password is masked";
    // Not connected: only the port and Connect.
    EXPECT_TRUE(ControlEnabled(*window, W::IdConnect));
    EXPECT_TRUE(ControlEnabled(*window, W::IdComPort));
    for (int id : {W::IdReadStatus, W::IdSendMessage, W::IdPowerTransfer, W::IdUnlock, W::IdWriteEprom, W::IdSearch})
        EXPECT_FALSE(ControlEnabled(*window, id)) << id;
    Picture(*window, "vosk-power-control-closed.png");

    plexotest::PythonPeer peer("power_unit_peer.py",
                               {std::to_string(pty.Master()), std::to_string(pty.Slave()), "A7x9Q", "700"});
    ASSERT_TRUE(PumpUntil([&] { return peer.Output().find("READY\n") != std::string::npos; }, 20s));
    ClickControl(*window, W::IdConnect);
    ASSERT_TRUE(vosk->Dialog().m_connected);
    ASSERT_TRUE(PumpUntil([&] { return ControlText(*window, W::IdDutyCycle) == L" 45.5 %"; }, 10s));
    EXPECT_EQ(ControlText(*window, W::IdVoltage), CString(L"24.50 V"));
    EXPECT_EQ(ControlText(*window, W::IdFrequency), CString(L"12.345 kHz"));
    EXPECT_EQ(ControlText(*window, W::IdResonator), CString(L"PWM_active = 0"));
    EXPECT_EQ(ControlText(*window, W::IdSystemInfo).Left(8), CString(L"Pwr_Gen,"));
    EXPECT_FALSE(ControlEnabled(*window, W::IdComPort));
    for (int id : {W::IdReadStatus, W::IdSendMessage, W::IdPowerTransfer, W::IdUnlock, W::IdSearch})
        EXPECT_TRUE(ControlEnabled(*window, id)) << id;
    EXPECT_FALSE(ControlEnabled(*window, W::IdWriteEprom));

    // Power transfer by its check box; the unit's reply checks it.
    ClickControl(*window, W::IdPowerTransfer);
    ASSERT_TRUE(PumpUntil([&] { return ControlText(*window, W::IdResonator) == L"PWM_active = 1"; }, 10s));
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdPowerTransfer), static_cast<UINT>(BST_CHECKED));
    // Continuous read disables Read status.
    ClickControl(*window, W::IdContinuousRead);
    EXPECT_TRUE(vosk->Dialog().m_continuousRead);
    EXPECT_FALSE(ControlEnabled(*window, W::IdReadStatus));
    ClickControl(*window, W::IdContinuousRead);
    // A wrong password: the box is cleared and the message shown.
    window->SetDlgItemText(W::IdPassword, L"nothing");
    ClickControl(*window, W::IdUnlock);
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdUnlock), static_cast<UINT>(BST_UNCHECKED));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Please enter the valid EPROM write enable password.");
    Picture(*window, "vosk-power-control.png");

    // The window timer reaches the state: with nobody answering any more, the countdown runs.
    peer.Wait();
    // Ticks by hand from here on.
    window->KillTimer(CVoskPowerCtrlDlg::kTimerId);
    window->SetDlgItemText(W::IdTestMessage, L"cr Wt");
    ClickControl(*window, W::IdSendMessage);
    EXPECT_EQ(vosk->Dialog().m_replyCountdown, 2);
    window->SendMessage(WM_TIMER, CVoskPowerCtrlDlg::kTimerId, 0);
    EXPECT_EQ(vosk->Dialog().m_replyCountdown, 1);

    // Done writes the status figures and closes; the container goes with the window.
    ClickControl(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(vosk->Dialog().Container(), nullptr);
    EXPECT_NE(CSeaBase::StatusSea()->FindEntry(L"VOSK-Power-Control-Stats"), nullptr);
    // Reopening makes a new container.
    vosk->OnPopupDialog();
    EXPECT_TRUE(window->IsWindow());
    EXPECT_NE(vosk->Dialog().Container(), nullptr);
    tree.Send(3, mcShutdown);
    EXPECT_EQ(VoskPowerCtrlWindow(vosk->Dialog()), nullptr);
}

TEST_F(PlexoWindows, SerialSettingsDialogTakesItsValuesOnOk) {
    CSerPortSettingsDlg dialog;
    dialog.m_values.port = 3;
    dialog.m_values.settings = L"19200,E,7,2";
    dialog.m_values.handshaking = 2;
    dialog.m_values.monitor = 0;
    dialog.m_values.disableStxEtx = 1;
    using S = CSerPortSettingsDlg;
    bool checked = false;
    QTimer::singleShot(100, [&] {
        checked = true;
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Serial Port Settings"));
        EXPECT_EQ(ControlText(dialog, S::IdPort), CString(L"3"));
        EXPECT_EQ(ControlText(dialog, S::IdSettings), CString(L"19200,E,7,2"));
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(S::IdHandshaking));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 3);
        CString item;
        combo->GetLBText(1, item);
        EXPECT_EQ(item, CString(L"Xon/Xoff"));
        EXPECT_EQ(combo->GetCurSel(), 2);
        for (auto [id, text] : {std::pair{S::IdAppendNewline, L"Append Newline"}, {S::IdStxEtx, L"STX / ETX"},
                                {S::IdBinary, L"Binary Transfer"}, {S::IdMonitor, L"Monitor Comm"},
                                {S::IdAllChars, L"all char's"}})
            EXPECT_EQ(ControlText(dialog, id), CString(text)) << id;
        EXPECT_FALSE(ControlEnabled(dialog, S::IdAllChars)) << "only with the monitor";
        EXPECT_FALSE(ControlEnabled(dialog, S::IdStxEtx)) << "disabled by its flag";
        ClickControl(dialog, S::IdMonitor);
        EXPECT_TRUE(ControlEnabled(dialog, S::IdAllChars));
        ClickControl(dialog, S::IdAllChars);
        Picture(dialog, "serial-port-settings.png");
        ClickControl(dialog, S::IdMonitor);
        EXPECT_FALSE(ControlEnabled(dialog, S::IdAllChars)) << "unchecking the monitor disables it at once";
        ClickControl(dialog, S::IdMonitor);
        // Outside 1 to 10 the dialog stays open.
        dialog.SetDlgItemText(S::IdPort, L"11");
        ClickControl(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow());
        EXPECT_FALSE(boxes.empty());
        dialog.SetDlgItemText(S::IdPort, L"10");
        combo->SetCurSel(1);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.m_values.port, 10);
    EXPECT_EQ(dialog.m_values.handshaking, 1);
    EXPECT_EQ(dialog.m_values.monitor, 1);
    EXPECT_EQ(dialog.m_values.allChars, 1);
    EXPECT_EQ(dialog.m_values.settings, CString(L"19200,E,7,2"));
}

}  // namespace

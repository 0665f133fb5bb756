// The ports' windows on Qt's offscreen platform: each is opened the way its module opens it,
// driven by real clicks, checked control by control and pictured to a PNG.

#include "PlexoTestSupport.h"

#include "plc-port/BufferManager.h"
#include "plc-port/PlexoWindows.h"
#include "plc-port/VoskPowerCtrl.h"
#include "plc-port/serial/SerPortMfcModule.h"
#include "plc-port/serial/SerPortModule.h"
#include "plc-port/ui/BufferManagerWnd.h"
#include "plc-port/ui/PlexoUiLibrary.h"
#include "plc-port/ui/PortModuleDialogs.h"
#include "plc-port/ui/SerPortDialogs.h"
#include "plc-port/ui/SerPortSettingsDlg.h"
#include "plc-port/ui/VoskPowerCtrlWnd.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ui/ModuleTree.h"
#include "module-framework/ModuleTreeManager.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpUntil;

// The pseudo terminal and entry 0 of the Vosk-CommPort key both use this number, and the dialog
// must show it as the text "4". The other serial tests use 6 and 8, so a port opened by one test
// does not meet that of another.
constexpr int kWindowTestPort = 4;

using facettatest::ControlEnabled;
using facettatest::ControlText;

// An ASSERT in a helper returns from the helper only. After a failed click the test is marked as
// failed, with the control's id, but its next lines still run.
void ClickControl(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

// A picture of the window; it must be a PNG of some size.
void Picture(CWnd& window, char const* name) { EXPECT_GT(facettatest::RenderPicture(window, name), 2000u) << name; }

// The texts and identifiers of a menu's entries.
std::vector<std::pair<std::wstring, unsigned int>> MenuEntries(CMenu& menu) {
    std::vector<std::pair<std::wstring, unsigned int>> entries;
    // Entries are read by position and kept in menu order, so comparing the whole result checks
    // order and number as well as texts and identifiers.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        entries.emplace_back(text.GetString(), menu.GetMenuItemID(i));
    }
    return entries;
}

// The check mark a module gives its user-interface command.
int CommandCheck(CModule& module, int command) {
    CCmdUI ui;
    // The -1 stands for "no answer". A module that does not handle the command leaves it in place,
    // and it then matches neither the 0 nor the 1 the tests expect.
    ui.m_nCheck = -1;
    module.OnUpdateUserIfCommand(command, &ui);
    return ui.m_nCheck;
}

// A real click on a row of a list view.
void ClickRow(CWnd& window, int listId, int row) { ASSERT_TRUE(facettatest::ClickListRow(window, listId, row)) << row; }

// Rows count from 0 whatever number the row shows: row 1 of the input byte list is the one for
// byte 2. Comparing the returned vector also checks the number of columns.
std::vector<std::wstring> RowTexts(CWnd& window, int listId, int row) {
    return facettatest::ListRowTexts(window, listId, row);
}

// Fixture of the tests here. The user interface is started once before the first test, while the
// message box hook belongs to the single test: gtest builds a new object for each one, so the
// recorded boxes start out empty every time.
class PlexoWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    PlexoWindows() {
        // The hook keeps the text, drops the caption and the style flags, and answers every box
        // with IDOK, so no test has to wait for a user. A test that needs another answer must set
        // its own hook.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
    }
    // The hook's lambda holds a pointer to this object. Left installed, it would write to a
    // destroyed fixture at the next message box.
    ~PlexoWindows() override { platform::SetMessageBoxHook(previousBox); }

    // Message texts in the order they came. Nothing empties the list during a test, so one that
    // counts boxes for each step must clear it itself, as the UDP test does.
    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previousBox;
};

// No module or tree is created here: the hook must already be filled when the test body begins.
TEST_F(PlexoWindows, TheLibraryFillsTheHook) { EXPECT_NE(plexo::GetPlexoWindows(), nullptr); }

// One window and one unit are carried through all phases, so the order matters: closed port,
// connect, drive the unit, let the peer end, tick the timer by hand, close, reopen, shut down.
// Each phase builds on the state the one before left behind.
TEST_F(PlexoWindows, PowerUnitDialogShowsTheUnitAndDrivesIt) {
    plexotest::PtyPair pty(kWindowTestPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The application sea is shared by the tests of this process. Deleting the keys first keeps
    // entries of an earlier test from showing through where this one sets none.
    for (wchar_t const* key : {L"Vosk-CommPort", L"Vosk-EpromPasswords"})
        application->Delete(key);
    // The arguments are key, value and index: entry 0 becomes port 4, entry 1 the value 1 and
    // entry 2 the line settings. They are written before the module is created, so it finds them
    // whenever it first looks.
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
    // The caption is the module's name, "Vosk", and not the description "Power unit". The
    // translator's window does the opposite and shows its description.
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
    // Printing the id with each comparison tells which row of the table failed, as the loop goes
    // on after a mismatch.
    for (Text const& t : texts)
        EXPECT_EQ(ControlText(*window, t.id), CString(t.text)) << t.id;
    EXPECT_NE(window->GetDlgItem(W::IdPassword)->GetStyle() & ES_PASSWORD, 0u) << "the password is masked";
    for (int id : {W::IdConnect, W::IdSearch, W::IdUnlock})
        EXPECT_NE(static_cast<CButton*>(window->GetDlgItem(id))->GetIcon(), nullptr) << id;
    // A search's end shows its outcome on the search button.
    vosk->Dialog().OnReply(L"eep_pwm_freq_found   0");
    // The reply is handed straight to the state object, with no unit connected yet. Calling
    // ShowMembers by hand brings the window up to date, so the icon can be compared without
    // waiting for a timer tick.
    window->ShowMembers();
    EXPECT_EQ(window->SearchIcon(), 174) << "nothing found";
    vosk->Dialog().OnReply(L"eep_pwm_freq_found   1");
    window->ShowMembers();
    EXPECT_EQ(window->SearchIcon(), 173) << "a frequency found";
    // Not connected: only the port and Connect.
    EXPECT_TRUE(ControlEnabled(*window, W::IdConnect));
    EXPECT_TRUE(ControlEnabled(*window, W::IdComPort));
    for (int id : {W::IdReadStatus, W::IdSendMessage, W::IdPowerTransfer, W::IdUnlock, W::IdWriteEprom, W::IdSearch})
        EXPECT_FALSE(ControlEnabled(*window, id)) << id;
    Picture(*window, "vosk-power-control-closed.png");

    plexotest::PythonPeer peer("power_unit_peer.py",
                               {std::to_string(pty.Master()), std::to_string(pty.Slave()), "A7x9Q", "700"});
    // Connect must not be clicked before the peer is ready, or the first request could go out with
    // nobody reading it. The long limit leaves time for the Python interpreter to start.
    ASSERT_TRUE(PumpUntil([&] { return peer.Output().find("READY\n") != std::string::npos; }, 20s));
    ClickControl(*window, W::IdConnect);
    ASSERT_TRUE(vosk->Dialog().m_connected);
    // This is the only value waited for. The voltage, frequency, resonator and system information
    // are compared right after it without a wait, so they must have arrived by the time the duty
    // cycle shows. The blank before 45.5 is part of the text.
    ASSERT_TRUE(PumpUntil([&] { return ControlText(*window, W::IdDutyCycle) == L" 45.5 %"; }, 10s));
    EXPECT_EQ(ControlText(*window, W::IdVoltage), CString(L"24.50 V"));
    EXPECT_EQ(ControlText(*window, W::IdFrequency), CString(L"12.345 kHz"));
    EXPECT_EQ(ControlText(*window, W::IdResonator), CString(L"PWM_active = 0"));
    EXPECT_EQ(ControlText(*window, W::IdSystemInfo).Left(8), CString(L"Pwr_Gen,"));
    EXPECT_FALSE(ControlEnabled(*window, W::IdComPort));
    for (int id : {W::IdReadStatus, W::IdSendMessage, W::IdPowerTransfer, W::IdUnlock, W::IdSearch})
        EXPECT_TRUE(ControlEnabled(*window, id)) << id;
    // A connection alone does not open the way to writing the EPROM: Unlock has become available,
    // Write has not.
    EXPECT_FALSE(ControlEnabled(*window, W::IdWriteEprom));

    // Power transfer by its check box; the unit's reply checks it.
    ClickControl(*window, W::IdPowerTransfer);
    // The click only sends the request. The check box is read after the resonator text has
    // changed, when the unit's answer has been taken in.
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
    // A click on a check box would normally leave it checked, so an unchecked box shows that the
    // refusal has set it back.
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdUnlock), static_cast<UINT>(BST_UNCHECKED));
    // The size is asserted before the first element is read. As the list is not cleared in this
    // test, the count of 1 also proves that none of the earlier steps raised a message.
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
    // A single hand-made tick takes exactly one off the countdown, from 2 to 1, which shows that
    // the window passes its timer message on to the state.
    window->SendMessage(WM_TIMER, CVoskPowerCtrlDlg::kTimerId, 0);
    EXPECT_EQ(vosk->Dialog().m_replyCountdown, 1);

    // Done writes the status figures and closes; the container goes with the window.
    ClickControl(*window, IDOK);
    // The window's C++ object outlives the native window, so the pointer can still be asked. After
    // reopening, the same pointer is valid again, although the container is a new one.
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(vosk->Dialog().Container(), nullptr);
    EXPECT_NE(CSeaBase::StatusSea()->FindEntry(L"VOSK-Power-Control-Stats"), nullptr);
    // Reopening makes a new container.
    vosk->OnPopupDialog();
    EXPECT_TRUE(window->IsWindow());
    EXPECT_NE(vosk->Dialog().Container(), nullptr);
    // Shutdown ends the window object itself, unlike Done, which only closes it. From here on the
    // window pointer must not be used; the lookup has to return null.
    tree.Send(3, mcShutdown);
    EXPECT_EQ(VoskPowerCtrlWindow(vosk->Dialog()), nullptr);
}

// DoModal does not return until the dialog ends, so the checks run in a timer callback inside the
// modal loop. The callback drives the open dialog and finally accepts it, and the test body then
// compares the values taken over.
TEST_F(PlexoWindows, SerialSettingsDialogTakesItsValuesOnOk) {
    CSerPortSettingsDlg dialog;
    // The start values differ from each other so that a mixed-up field would show: handshaking 2
    // picks the third list entry, monitor 0 keeps "all char's" disabled, and disableStxEtx 1
    // disables the STX / ETX box.
    dialog.m_values.port = 3;
    dialog.m_values.settings = L"19200,E,7,2";
    dialog.m_values.handshaking = 2;
    dialog.m_values.monitor = 0;
    dialog.m_values.disableStxEtx = 1;
    using S = CSerPortSettingsDlg;
    // Set by the callback and checked at the end. If DoModal came back before the timer fired,
    // none of the inner checks would have run, and this flag would show it.
    bool checked = false;
    // The timer has to be set before DoModal, since the lines after that call are reached only
    // when the dialog is gone.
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
        // Only the first pair names its type, and the braced entries after it take theirs from it.
        // Whichever entry comes first must therefore be written as std::pair.
        for (auto [id, text] : {std::pair{S::IdAppendNewline, L"Append Newline"},
                                {S::IdStxEtx, L"STX / ETX"},
                                {S::IdBinary, L"Binary Transfer"},
                                {S::IdMonitor, L"Monitor Comm"},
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
        // The monitor box began unchecked and has now been clicked three times: on, off, on. It
        // ends up checked, so monitor is expected as 1. "all char's" was clicked once and keeps
        // its check mark while disabled, which gives allChars 1.
        ClickControl(dialog, S::IdMonitor);
        // Outside 1 to 10 the dialog stays open.
        dialog.SetDlgItemText(S::IdPort, L"11");
        // 11 is the first number above the range. OK must then raise a message and leave the
        // dialog open, and the 10 set next is the highest number accepted.
        ClickControl(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow());
        EXPECT_FALSE(boxes.empty());
        dialog.SetDlgItemText(S::IdPort, L"10");
        combo->SetCurSel(1);
        // This OK ends the dialog. DoModal returns to the test body only after the callback has
        // finished, so nothing in the callback may depend on what follows DoModal.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.m_values.port, 10);
    EXPECT_EQ(dialog.m_values.handshaking, 1);
    EXPECT_EQ(dialog.m_values.monitor, 1);
    EXPECT_EQ(dialog.m_values.allChars, 1);
    // The settings text was never edited in the dialog, so it must come back exactly as it was put
    // in.
    EXPECT_EQ(dialog.m_values.settings, CString(L"19200,E,7,2"));
}

// The test follows data both ways: module to window through RegularCall and Sync, window to module
// through clicks. It starts with the function view, then goes on to the byte view, the window of a
// single byte, simulation, the menu and closing, all on one dialog.
TEST_F(PlexoWindows, IoDialogShowsRowsAndBytesAndOpensTheByteWindows) {
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    auto const config = std::filesystem::temp_directory_path() / ("plexoui-" + std::to_string(getpid()) + ".sea");
    {
        // The inner block closes the stream at its end, so the whole text is on disk before the
        // module reads it. Binary mode keeps the line ends exactly as written.
        std::ofstream file(config, std::ios::binary);
        // The file begins with the UTF-8 byte order mark. The entry "2 5 Start" names bit 5 of
        // byte 2, which the byte window must later show at that bit.
        file << "\xEF\xBB\xBF"
             << "Image_BufferParams: 8 4\r\nImage_Identifier: {\r\n\t2 5 Start\r\n} \t;-- Image_Identifier\r\n";
    }
    CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(config.c_str()));
    plexotest::Tree tree;
    auto* image = tree.Add<CBufferManager>(tree.root, L"Image", L"Image");
    tree.Start();
    CBufferManagerDlg& dialog = *image->Dialog();

    image->OnPopupDialog();
    CBufferManagerWnd* window = BufferManagerWindow(dialog);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Buffer-Manager"));
    using B = CBufferManagerWnd;
    for (auto [id, text] : {std::pair{B::IdInFunctionView, L"Function Display"},
                            {B::IdOutByteView, L"Byte Display"},
                            {B::IdInNormal, L"Normal"},
                            {B::IdOutSimulation, L"Simulation"},
                            {B::IdInMonitor, L"Monitor"},
                            {B::IdInFrom, L"1"},
                            {B::IdOutTo, L"10"}})
        EXPECT_EQ(ControlText(*window, id), CString(text)) << id;

    // Function rows as the I/O modules report them.
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0);
    // The sign picks the list: 3.5 goes to the inputs, -2.1 to the outputs, where it appears
    // without the sign as 2.1. An empty value is shown as two quotes, so it can be told from a
    // missing cell.
    EXPECT_EQ(image->SetDialogRow(-2.1f, L"Lamp", L""), 0);
    // Reported rows are not expected in the window at once. The module's regular call comes first,
    // then Sync brings the list up to date, and only then are the rows read.
    image->RegularCall();
    window->Sync();
    EXPECT_EQ(RowTexts(*window, B::IdInFunctions, 0), (std::vector<std::wstring>{L"3.5", L"Start", L"1"}));
    EXPECT_EQ(RowTexts(*window, B::IdOutFunctions, 0), (std::vector<std::wstring>{L"2.1", L"Lamp", L"''"}));
    ClickRow(*window, B::IdInFunctions, 0);
    // The click is handed back through the next report of that row: SetDialogRow returns 1 and
    // thereby uses the click up, so the same call right after it returns 0.
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 1) << "the click is reported once";
    EXPECT_EQ(image->SetDialogRow(3.5f, L"Start", L"1"), 0);
    Picture(*window, "buffer-manager.png");

    // The byte view of the inputs; a click on byte 2 opens its window.
    image->WriteByte(2, 0x41);
    ClickControl(*window, B::IdInByteView);
    EXPECT_EQ(dialog.m_inView, 1);
    EXPECT_TRUE(dialog.FunctionList(1).empty()) << "switching the view clears the lists";
    EXPECT_FALSE(window->GetDlgItem(B::IdInFunctions)->IsWindowVisible());
    EXPECT_TRUE(window->GetDlgItem(B::IdInBytes)->IsWindowVisible());
    // Changing the view has emptied the lists, so another regular call and Sync are needed before
    // the byte rows can be read.
    image->RegularCall();
    window->Sync();
    // The view starts at byte 1, so byte 2 is in row 1. The value appears as a decimal number with
    // its character behind it.
    EXPECT_EQ(RowTexts(*window, B::IdInBytes, 1), (std::vector<std::wstring>{L"2", L"In_2", L"65 'A'"}));
    Picture(*window, "buffer-manager-bytes.png");
    ClickRow(*window, B::IdInBytes, 1);
    // BitDialog takes the number of the byte, not of the row: the click went to row 1, the window
    // belongs to byte 2.
    CParIoDlgBits* bits = image->BitDialog(2);
    ASSERT_NE(bits, nullptr);
    CParIoBitsWnd* bitsWindow = ParIoBitsWindow(*bits);
    ASSERT_NE(bitsWindow, nullptr);
    ASSERT_TRUE(bitsWindow->IsWindow());
    image->RegularCall();
    bitsWindow->Sync();
    // A control's id is kFirstBit plus the bit number. Bit 5 has its name from the configuration
    // file; bit 1 has none there and gets one made of byte and bit, "In_2#1".
    EXPECT_EQ(ControlText(*bitsWindow, CParIoBitsWnd::kFirstBit + 5), CString(L"Start"));
    EXPECT_EQ(ControlText(*bitsWindow, CParIoBitsWnd::kFirstBit + 1), CString(L"In_2#1"));
    EXPECT_EQ(bitsWindow->IsDlgButtonChecked(CParIoBitsWnd::kFirstBit + 0), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(bitsWindow->IsDlgButtonChecked(CParIoBitsWnd::kFirstBit + 6), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(bitsWindow->IsDlgButtonChecked(CParIoBitsWnd::kFirstBit + 1), static_cast<UINT>(BST_UNCHECKED));
    // Bit 7 stands at the top.
    CRect top, bottom;
    bitsWindow->GetDlgItem(CParIoBitsWnd::kFirstBit + 7)->GetWindowRect(&top);
    bitsWindow->GetDlgItem(CParIoBitsWnd::kFirstBit + 0)->GetWindowRect(&bottom);
    // Window coordinates grow downwards, so the higher control has the smaller top.
    EXPECT_LT(top.top, bottom.top);
    ClickControl(*bitsWindow, CParIoBitsWnd::kFirstBit + 1);
    // Bit 1 is worth 2, so 0x41 becomes 0x43. Bits 0 and 6, which were not clicked, must stay set.
    EXPECT_EQ(image->ReadByte(2), 0x43) << "the click writes the byte";
    Picture(*bitsWindow, "sps-io.png");

    // Simulation by its radio button.
    ClickControl(*window, B::IdInSimulation);
    EXPECT_EQ(dialog.m_inSimulation, 1);
    EXPECT_EQ(CommandCheck(*image, 0), 1) << "the dialog is open";
    EXPECT_EQ(CommandCheck(*image, 1), 1) << "input simulation on";
    EXPECT_EQ(CommandCheck(*image, 2), 0);
    // Command 2 switches output simulation in the module without a click on the radio button. The
    // pump and Sync after it let the window catch up before the button is read.
    image->OnUserIfCommand(2);
    EXPECT_EQ(CommandCheck(*image, 2), 1);
    platform::ui::PumpPending();
    window->Sync();
    EXPECT_EQ(window->IsDlgButtonChecked(B::IdOutSimulation), static_cast<UINT>(BST_CHECKED)) << "the window follows";

    // The context menu and its I/O tree view.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The module counts its identifiers on from the 300 already in the menu. 301 is placed above
    // that entry, 302 and 303 below it, so position and number do not run in step.
    menu.AppendMenu(MF_STRING, 300, L"Module Info");
    EXPECT_EQ(image->BuildContextMenu(&menu), 1);
    using Entries = std::vector<std::pair<std::wstring, unsigned int>>;
    EXPECT_EQ(MenuEntries(menu), (Entries{{L"Open I/O dialog", 301u},
                                          {L"Module Info", 300u},
                                          {L"Open I/O config tree", 302u},
                                          {L"Runs in worker thread", 303u}}));
    EXPECT_NE(menu.GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, 0u);
    menu.DestroyMenu();
    // The argument is the place among the module's own entries: 2 means the entry with identifier
    // 302, the I/O config tree.
    image->ProcessContextMenu(2);
    CModuleTree* view = IoTreeView(image->IoModuleTree()->RootModule());
    ASSERT_NE(view, nullptr);
    // Its frame needs the program's main frame, which this test has not.
    EXPECT_EQ(view->WindowTitle(), CString(L"Image"));
    EXPECT_EQ(view->RootModule(), image->IoModuleTree()->RootModule());

    // Command 0 closes the open dialog; closing by the user marks it closed.
    image->OnUserIfCommand(0);
    EXPECT_FALSE(dialog.IsOpen());
    // Command 0 acts as a switch: it closes the open dialog and, called again, opens one. The
    // window is looked up anew each time, because the earlier pointer does not carry over the
    // closing.
    EXPECT_EQ(BufferManagerWindow(dialog), nullptr);
    image->OnUserIfCommand(0);
    ASSERT_NE(BufferManagerWindow(dialog), nullptr);
    BufferManagerWindow(dialog)->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.IsOpen());
    // The byte window has stayed open through both closings of the main dialog, so it is closed on
    // its own.
    bitsWindow->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(bits->IsOpen());
    // The entry would otherwise point later tests of this process to a file that is removed in the
    // next step.
    CSeaBase::ApplicationSea()->Delete(L"Image-ParIoFile");
    std::filesystem::remove(config);
}

// The byte window's caption, shown while its byte has no name, exists in German only: either
// language shows it.
TEST_F(PlexoWindows, TheByteWindowsCaptionReadsInGermanInEitherLanguage) {
    HINSTANCE const previous = AfxGetResourceHandle();
    AfxSetResourceHandle(PlexoUiDLL.hResource);
    DialogTemplate const* found = platform::ui::FindDialogTemplate(CParIoBitsWnd::kTemplateId);
    // The handle is put back before the assertion, since a failed ASSERT leaves the test at once
    // and would let the following tests search the wrong module. The template found stays in use
    // after the switch.
    AfxSetResourceHandle(previous);
    ASSERT_NE(found, nullptr);
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        EXPECT_EQ(platform::ui::DialogTemplateText(*found, found->caption), CString(L"SPS I/O")) << language;
    }
    // The language setting outlives the test. Without this call, the following tests would run in
    // US English, the last language of the loop.
    platform::SetResourceLanguage(0);
}

// The port dialog, the test page and the settings dialog work on one open port. The decoder's
// lines add up through the whole test, so the numbers awaited later depend on how many were fed in
// before.
TEST_F(PlexoWindows, SerialTextPortWindowsFeedAndSendAndSetTheSettings) {
    constexpr int kPortWindowsPort = 6;
    plexotest::PtyPair pty(kPortWindowsPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key : {L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor", L"Port%ComBinary"})
        application->Delete(key);
    application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
    // In this key the line settings are entry 0 and the port number entry 1, whereas the power
    // unit's key has the port in entry 0 and the settings in entry 2.
    application->LookupSetInt(L"Port%ComSetting", kPortWindowsPort, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
    plexotest::Tree tree;
    auto* port = tree.AddPortWithDecoder<CSerPortModule>(L"Port");
    tree.Start();
    // The same state 2 is expected again after the settings dialog has closed and reopened the
    // port.
    ASSERT_EQ(port->State(), 2);

    // The port dialog: "Receive" feeds the text as received, "Send" sends it as an answer.
    port->OnPopupDialog();
    CSerPortDialog* dialog = SerPortDialogWindow(*port);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    using P = CSerPortDialog;
    for (auto [id, text] : {std::pair{IDOK, L"Close"},
                            {P::IdSettings, L"Settings"},
                            {P::IdPrintout, L"Test Printout"},
                            {P::IdReset, L"Reset"},
                            {P::IdSend, L"Send"},
                            {P::IdReceive, L"Receive"}})
        EXPECT_EQ(ControlText(*dialog, id), CString(text)) << id;
    dialog->SetDlgItemText(P::IdTestText, L"Insert: 7");
    ClickControl(*dialog, P::IdReceive);
    // The line may reach the decoder after the click has returned, hence the wait. The assertion
    // also makes sure that element 0 exists before it is read.
    ASSERT_TRUE(PumpUntil([&] { return tree.decoder->Count() >= 1; }, 5s));
    EXPECT_EQ(tree.decoder->Lines()[0], L"Insert: 7\n\n");
    dialog->SetDlgItemText(P::IdTestText, L"Ok");
    ClickControl(*dialog, P::IdSend);
    // The text box held only "Ok". The line end was added on the way out, with the newline entry
    // set to 1 at the start of the test.
    EXPECT_EQ(pty.ReadMaster(400), "Ok\r\n");
    Picture(*dialog, "serial-communication.png");

    // The context menu: "Settings" in place of the placeholder, "Test..." appended.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 700, L"placeholder");
    EXPECT_EQ(port->BuildContextMenu(&menu), 1);
    using Entries = std::vector<std::pair<std::wstring, unsigned int>>;
    // The entry with 700 is gone, yet the numbering still goes on from it: 701 and 702.
    EXPECT_EQ(MenuEntries(menu), (Entries{{L"Settings", 701u}, {L"Test...", 702u}}));
    menu.DestroyMenu();

    // The test page from the menu.
    port->ProcessContextMenu(2);
    CSerPortTestDialog* page = TestPageWindow(port->TestPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindow());
    EXPECT_TRUE(port->TestPage().m_isOpen);
    CString caption;
    page->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"External Control Test"));
    EXPECT_EQ(ControlText(*page, CSerPortTestDialog::kFirstText + 2), CString(L"Report: Codes"));
    EXPECT_EQ(ControlText(*page, CSerPortTestDialog::kInButtons[6]), CString(L"In"));
    EXPECT_EQ(ControlText(*page, CSerPortTestDialog::kOutButtons[6]), CString(L"Out"));
    // The Cancel control still exists in the dialog, so it can be looked up; it is only not shown.
    EXPECT_FALSE(page->GetDlgItem(IDCANCEL)->IsWindowVisible()) << "Cancel is hidden";
    ClickControl(*page, CSerPortTestDialog::kInButtons[2]);
    page->SetDlgItemText(CSerPortTestDialog::IdTypeText, L"T1");
    ClickControl(*page, CSerPortTestDialog::IdInsert);
    page->SetDlgItemText(CSerPortTestDialog::kFirstText, L"changed");
    ClickControl(*page, CSerPortTestDialog::IdMeasure1);
    // One line came from the Receive button earlier and three from the clicks above, which makes
    // four. They are compared in click order from index 1: the In button of row 2, Insert with the
    // type text T1, then Measure 1.
    ASSERT_TRUE(PumpUntil([&] { return tree.decoder->Count() >= 4; }, 5s));
    auto const lines = tree.decoder->Lines();
    EXPECT_EQ(lines[1], L"Report: Codes\n\n");
    EXPECT_EQ(lines[2], L"Insert: T1\n\n");
    EXPECT_EQ(lines[3], L"Measure: 1\n\n");
    EXPECT_EQ(port->TestPage().Text(0), CString(L"")) << "a fixed command takes no edit";
    Picture(*page, "external-control-test.png");
    ClickControl(*page, IDOK);
    EXPECT_FALSE(port->TestPage().m_isOpen);
    EXPECT_EQ(port->TestPage().Text(0), CString(L"changed")) << "Done takes the texts";

    // The settings dialog: a new settings text reopens the port with it.
    bool ran = false;
    // The click on Settings further down returns only when the modal dialog has ended, so the
    // callback that fills it in and accepts it must be waiting beforehand.
    QTimer::singleShot(100, [&] {
        // The port opens this dialog itself and the test has no pointer to it, so it is reached as
        // the active window.
        CWnd* active = CWnd::GetActiveWindow();
        ASSERT_NE(active, nullptr);
        ran = true;
        EXPECT_TRUE(port->SettingsDialogOpen());
        EXPECT_EQ(ControlText(*active, CSerPortSettingsDlg::IdSettings), CString(L"9600,N,8,1"));
        EXPECT_EQ(ControlText(*active, CSerPortSettingsDlg::IdPort), CString(L"6"));
        active->SetDlgItemText(CSerPortSettingsDlg::IdSettings, L"19200,E,7,2");
        active->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ClickControl(*dialog, P::IdSettings);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(port->SettingsDialogOpen());
    // The new text must arrive in the module and in the stored settings alike, and the port must
    // be open again with it.
    EXPECT_EQ(port->m_settings, CString(L"19200,E,7,2"));
    EXPECT_EQ(application->LookupGetString(L"Port%ComSetting", 0, L""), CString(L"19200,E,7,2"));
    EXPECT_EQ(port->State(), 2);

    EXPECT_EQ(CommandCheck(*port, 0), 1);
    EXPECT_EQ(CommandCheck(*port, 1), 0);
    EXPECT_EQ(CommandCheck(*port, 2), 0) << "the test page was closed";
    port->OnUserIfCommand(2);
    EXPECT_EQ(CommandCheck(*port, 2), 1);
    // Command 2 switches the test page: the first call opened it, this one closes it.
    port->OnUserIfCommand(2);
    EXPECT_FALSE(port->TestPage().m_isOpen);
    port->OnUserIfCommand(0);
    EXPECT_EQ(SerPortDialogWindow(*port), nullptr) << "command 0 closes the open dialog";
    EXPECT_EQ(CommandCheck(*port, 0), 0);
}

// The stored numbers must appear as selections in the lists, and Apply must turn the selections
// back into numbers in the module, with the dialog staying open.
TEST_F(PlexoWindows, WorkerThreadPortSettingsListThePortsAndApply) {
    constexpr int kMfcWindowPort = 8;
    plexotest::PtyPair pty(kMfcWindowPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"Worker-Params");
    // The six values are written to entries 0 to 5: port 8, 19200 baud, 2 for both parity and stop
    // bits, 7 data bits and 0 for flow control.
    for (unsigned int i = 0; i < 6; ++i)
        application->LookupSetInt(L"Worker-Params", std::vector<int>{kMfcWindowPort, 19200, 2, 2, 7, 0}[i], i);
    plexotest::Tree tree;
    auto* port = tree.AddPortWithDecoder<CSerPortMfcModule>(L"Worker");
    tree.Start();
    port->OnPopupDialog();
    CSerPortMfcModuleDlg* dialog = SerPortMfcWindow(*port);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Worker"));
    using M = CSerPortMfcModuleDlg;
    auto combo = [&](int id) { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); };
    CString text;
    combo(M::IdPort)->GetLBText(0, text);
    EXPECT_EQ(text, CString(L"COM8")) << "the module's own port first, though it holds it";
    EXPECT_EQ(combo(M::IdPort)->GetCurSel(), 0);
    // Baud rate and byte size are compared by their text, because their position in the list is
    // not their value. For parity and stop bits the position is the value itself.
    combo(M::IdBaud)->GetLBText(combo(M::IdBaud)->GetCurSel(), text);
    EXPECT_EQ(text, CString(L"19200"));
    EXPECT_EQ(combo(M::IdParity)->GetCurSel(), 2);
    EXPECT_EQ(combo(M::IdStopBits)->GetCurSel(), 2);
    combo(M::IdByteSize)->GetLBText(combo(M::IdByteSize)->GetCurSel(), text);
    EXPECT_EQ(text, CString(L"7"));
    EXPECT_EQ(combo(M::IdFlowControl)->GetCurSel(), 0);
    EXPECT_EQ(combo(M::IdBaud)->GetCount(), 11);
    EXPECT_EQ(combo(M::IdStopBits)->GetCount(), 3);
    EXPECT_EQ(ControlText(*dialog, M::IdMonitor), CString(L"Monitor Port"));
    Picture(*dialog, "serial-interface.png");

    // Position 4 is 9600 in the baud list and 8 in the byte size list, while parity 0 and stop
    // bits 1 are stored as selected. The port is left alone and must still be 8 after Apply.
    combo(M::IdBaud)->SetCurSel(4);
    combo(M::IdParity)->SetCurSel(0);
    combo(M::IdStopBits)->SetCurSel(1);
    combo(M::IdByteSize)->SetCurSel(4);
    ClickControl(*dialog, M::IdApply);
    EXPECT_EQ(port->m_baud, 9600u);
    EXPECT_EQ(port->m_parity, 0u);
    EXPECT_EQ(port->m_stopBits, 1u);
    EXPECT_EQ(port->m_byteSize, 8u);
    EXPECT_EQ(port->m_port, static_cast<unsigned int>(kMfcWindowPort));
    EXPECT_TRUE(dialog->IsWindow()) << "Apply keeps the dialog";
    ClickControl(*dialog, IDCANCEL);
    EXPECT_FALSE(dialog->IsWindow());
}

TEST_F(PlexoWindows, TranslatorDialogPassesTheTestTextOn) {
    // The recorder is created before anything else, so it is already listening when the translator
    // sends its report.
    seatest::ReportRecorder reports;
    // The trace box is clicked once below and expected to be on, so it must start off. A setting
    // left by an earlier run would turn the result round.
    CSeaBase::ApplicationSea()->Delete(L"Translator-Einstellungen");
    plexotest::OpenDictionary({});
    plexotest::Tree tree;
    auto* translator = tree.Add<CSerCmdTranslator>(tree.root, L"Translator", L"Code translator");
    tree.Add<CModuleOutputWire>(*translator, L"OutputSps", L"ToPlc");
    tree.Add<CModuleOutputWire>(*translator, L"OutputDec", L"ToDecoder");
    tree.Start();
    translator->OnPopupDialog();
    CPortModuleWindow* window = PortModuleWindow(*translator);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Code translator"));
    using X = CSerCmdTranslatorDlg;
    for (auto [id, text] : {std::pair{X::IdTrace, L"Kommandos auf StdOut ausgeben"},
                            {X::IdToSpsInput, L"Als Sps-Input weitergeben"},
                            {X::IdToSpsOutput, L"Als Sps-Output weitergeben"},
                            {X::IdToDecInput, L"Als Dec-Input weitergeben"},
                            {X::IdToDecOutput, L"Als Dec-Output weitergeben"}})
        EXPECT_EQ(ControlText(*window, id), CString(text)) << id;
    ClickControl(*window, X::IdTrace);
    EXPECT_EQ(translator->m_trace, 1);
    // The default of -1 is neither on nor off, so a missing entry cannot pass for a stored value.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Translator-Einstellungen", 0, -1), 1) << "the click writes it";
    window->SetDlgItemText(X::IdTestText, L"Result: OK");
    ClickControl(*window, X::IdToDecOutput);
    EXPECT_EQ(translator->m_testText, CString(L"Result: OK"));
    // Exactly one report is expected: zero would mean the text was not passed on, two that it went
    // through twice.
    EXPECT_EQ(reports.Containing(L"<DecO> Result: OK\n").size(), 1u);
    Picture(*window, "sercmd-translator.png");
    // Closing removes only the native window. The object stays, so the same pointer is open again
    // after the next popup and shows the trace box still checked.
    window->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(window->IsWindow());
    translator->OnPopupDialog();
    EXPECT_TRUE(window->IsWindow()) << "shown again from the kept object";
    EXPECT_EQ(window->IsDlgButtonChecked(X::IdTrace), static_cast<UINT>(BST_CHECKED));
}

TEST_F(PlexoWindows, UdpDialogShowsTheAdapterAndReopensOnApply) {
    // The port numbers depend on the process id, so parallel runs seldom meet. Process 12345 gets
    // 45345, and the test also uses the next two numbers. The base stays between 41000 and 48999,
    // well below the limit of 65535.
    auto const base = static_cast<unsigned int>(41000 + getpid() % 8000);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"Udp-Params");
    application->LookupSetString(L"Udp-Params", L"127.0.0.1", 0);
    application->LookupSetString(L"Udp-Params", L"lo", 1);
    // Entry 2 is the local port and entry 3 the proxy port. They differ by one, so swapped fields
    // would be noticed.
    application->LookupSetInt(L"Udp-Params", static_cast<int>(base), 2);
    application->LookupSetInt(L"Udp-Params", static_cast<int>(base + 1), 3);
    plexotest::Tree tree;
    auto* udp = tree.AddPortWithDecoder<CUDPModule>(L"Udp");
    tree.Start();
    ASSERT_TRUE(udp->IsOpen());

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 900, L"Module Info");
    EXPECT_EQ(udp->BuildContextMenu(&menu), 1);
    using Entries = std::vector<std::pair<std::wstring, unsigned int>>;
    // Here the new identifiers are 2 and 3 and do not follow the 900 already in the menu, unlike
    // those of the serial port and the buffer manager. ProcessContextMenu still takes 1 for
    // Settings and 2 for Test.
    EXPECT_EQ(MenuEntries(menu), (Entries{{L"Settings", 2u}, {L"Module Info", 900u}, {L"Test...", 3u}}));
    menu.DestroyMenu();

    udp->ProcessContextMenu(1);
    CPortModuleWindow* window = PortModuleWindow(*udp);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using U = CUDPModuleDlg;
    auto* adapters = static_cast<CComboBox*>(window->GetDlgItem(U::IdAdapter));
    ASSERT_NE(adapters, nullptr);
    // A combo box without a selection reports -1, which cannot be used to fetch a text.
    ASSERT_GE(adapters->GetCurSel(), 0);
    CString adapter;
    adapters->GetLBText(adapters->GetCurSel(), adapter);
    EXPECT_EQ(adapter, CString(L"lo"));
    EXPECT_EQ(ControlText(*window, U::IdLocalAddress), CString(L"127.0.0.1"));
    EXPECT_EQ(ControlText(*window, U::IdProxy), CString(L"127.0.0.1"));
    CString port;
    port.Format(L"%u", base);
    EXPECT_EQ(ControlText(*window, U::IdLocalPort), port);
    Picture(*window, "udp-connection.png");

    // A port outside 0 to 65535 keeps the dialog with the range message and changes nothing.
    for (wchar_t const* wrong : {L"65536", L"x"}) {
        boxes.clear();
        window->SetDlgItemText(U::IdProxyPort, wrong);
        ClickControl(*window, IDOK);
        EXPECT_EQ(boxes.size(), 1u) << std::wstring(wrong).size();
        EXPECT_EQ(udp->ProxyPort(), base + 1);
        EXPECT_TRUE(window->IsWindow());
    }
    window->SetDlgItemInt(U::IdProxyPort, base + 2, FALSE);
    ClickControl(*window, U::IdApply);
    // Apply takes the new proxy port over at once. The port must be open again afterwards, ready
    // for use with the new number.
    EXPECT_EQ(udp->ProxyPort(), base + 2);
    EXPECT_TRUE(udp->IsOpen()) << "closed and opened again";
    EXPECT_TRUE(window->IsWindow()) << "Apply keeps the dialog";
    ClickControl(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());

    udp->ProcessContextMenu(2);
    CSerPortTestDialog* page = TestPageWindow(udp->TestPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsWindow());
}

// Playback runs through its states in order: idle with locked settings, playing, paused, stopped,
// then settings open and applied. In each state the test checks which controls may be used, as the
// states exclude each other's actions.
TEST_F(PlexoWindows, PlaybackDialogStartsPausesAndTakesItsSettings) {
    auto const file = std::filesystem::temp_directory_path() / ("plexoui-play-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out << "S Status: 1\r\nW 1\r\n";
    }
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"Play-Einstellungen");
    application->LookupSetString(L"Play-Einstellungen", CString(file.c_str()), 0);
    application->LookupSetString(L"Play-Einstellungen", L"W", 1);
    application->LookupSetInt(L"Play-Einstellungen", 0, 2);
    // Entry 3 is the cycle in milliseconds: 50 to begin with, and 250 once the dialog has stored
    // its new value.
    application->LookupSetInt(L"Play-Einstellungen", 50, 3);
    plexotest::Tree tree;
    auto* play = tree.AddPortWithDecoder<CFilePortModule>(L"Play");
    tree.Start();

    // The dialog is not open yet, so command 0 opens it here; the same command closes it at the
    // end.
    play->OnUserIfCommand(0);
    auto* window = static_cast<CFilePortDlg*>(PortModuleWindow(*play));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using F = CFilePortDlg;
    EXPECT_EQ(ControlText(*window, F::IdFileName), CString(file.c_str()));
    EXPECT_EQ(ControlText(*window, F::IdChangeSettings), CString(L"Einstellungen \u00e4ndern:"));
    EXPECT_FALSE(ControlEnabled(*window, F::IdFileName)) << "settings locked until asked for";
    EXPECT_FALSE(ControlEnabled(*window, F::IdPause));
    for (int id : {F::IdStart, F::IdPause, F::IdBrowse, F::IdEdit})
        EXPECT_NE(static_cast<CButton*>(window->GetDlgItem(id))->GetIcon(), nullptr) << id;
    // The tip is read afresh at each call, because the one on the Start button changes with the
    // playback state.
    const auto tip = [&](int id) {
        CString text;
        window->Tooltips().GetText(text, window->GetDlgItem(id));
        return text;
    };
    const std::pair<int, const wchar_t*> tips[] = {
        {F::IdStart, L"Start playback"},    {F::IdPause, L"Pause playback"},
        {F::IdCurrent, L"Current command"}, {F::IdBrowse, L"Load playback file"},
        {F::IdEdit, L"Edit playback file"}, {F::IdHelp, L"Playback file format info"}};
    for (const auto& [id, text] : tips)
        EXPECT_EQ(tip(id), CString(text)) << id;

    ClickControl(*window, F::IdStart);
    ASSERT_TRUE(play->Playing());
    EXPECT_EQ(tip(F::IdStart), CString(L"Stop playback"));
    // The decoder must have received a line before Sync, so that the window has a current command
    // to show.
    ASSERT_TRUE(PumpUntil([&] { return tree.decoder->Count() >= 1; }, 5s));
    window->Sync();
    // Only the first eight characters, "S Status", are compared, so whatever follows them in the
    // display does not matter.
    EXPECT_EQ(ControlText(*window, F::IdCurrent).Left(8), CString(L"S Status"));
    EXPECT_TRUE(ControlEnabled(*window, F::IdPause));
    EXPECT_FALSE(ControlEnabled(*window, F::IdChangeSettings)) << "no settings while playing";
    EXPECT_FALSE(ControlEnabled(*window, F::IdSendTest));
    ClickControl(*window, F::IdPause);
    EXPECT_TRUE(play->Paused());
    EXPECT_TRUE(ControlEnabled(*window, F::IdSendTest)) << "the test line goes while paused";
    Picture(*window, "playback.png");
    // Start stops the playback even while it is paused; it does not resume it. The tip then goes
    // back to "Start playback".
    ClickControl(*window, F::IdStart);
    EXPECT_FALSE(play->Playing());
    EXPECT_EQ(tip(F::IdStart), CString(L"Start playback"));

    ClickControl(*window, F::IdHelp);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 22), L"Kommando-Datei-Syntax:");

    // New settings: the cycle in seconds becomes the tick period.
    ClickControl(*window, F::IdChangeSettings);
    EXPECT_TRUE(ControlEnabled(*window, F::IdFileName));
    // Settings and playback lock each other: while the fields are open, Start is disabled, and
    // Apply turns both round again.
    EXPECT_FALSE(ControlEnabled(*window, F::IdStart));
    window->SetDlgItemText(F::IdCycle, L"0.25");
    ClickControl(*window, F::IdTrace);
    ClickControl(*window, F::IdApply);
    // The dialog takes seconds and the module keeps milliseconds, so 0.25 becomes 250. The same
    // number must be stored in entry 3.
    EXPECT_EQ(play->TickPeriod(), 250);
    EXPECT_EQ(play->m_trace, 1);
    EXPECT_EQ(application->LookupGetInt(L"Play-Einstellungen", 3, -1), 250);
    EXPECT_FALSE(ControlEnabled(*window, F::IdFileName));
    EXPECT_TRUE(ControlEnabled(*window, F::IdStart));

    EXPECT_EQ(CommandCheck(*play, 0), 1);
    play->OnUserIfCommand(0);
    EXPECT_EQ(PortModuleWindow(*play), nullptr) << "command 0 closes the open dialog";
    EXPECT_EQ(CommandCheck(*play, 0), 0);
    std::filesystem::remove(file);
}

}  // namespace

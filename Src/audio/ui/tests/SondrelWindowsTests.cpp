// The windows of the audio modules on Qt's offscreen platform, each opened on its module in a
// module tree: the sound-card input's window with its lists, the changes of its controls reaching
// the module and its settings lines, recording started and stopped from the record button; the
// wave recorder's context menu and its four settings pages, each control reaching the recorder's
// settings lines; and pictures of the windows.

#include "SondrelTestSupport.h"
#include "TessilTestSupport.h"

#include "audio/MonitorModule.h"
#include "audio/SondrelStrings.h"
#include "audio/SoundCardInput.h"
#include "audio/WavPlayer.h"
#include "audio/WavRecorder.h"
#include "audio/ui/AudioChannelPropsDlg.h"
#include "audio/ui/AudioFileInfoDlg.h"
#include "audio/ui/CuePointDialogs.h"
#include "audio/ui/MonitorModuleDlg.h"
#include "audio/ui/SimplePlayerWindow.h"
#include "audio/ui/SondrelUi.h"
#include "audio/ui/SoundCardInputWindow.h"
#include "audio/ui/WavPlayerOptionenDlg.h"
#include "audio/ui/WavPlayerWindow.h"
#include "audio/ui/WavRecCompressorDlg.h"
#include "audio/ui/WaveRecSheetWindow.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/DateTimeFormat.h"
#include "Fundrel/Formatting.h"

#include "FacettaTestSupport.h"

#include "file-services/FileNames.h"

#include "platform/core/CLocale.h"
#include "platform/core/Errors.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tessiltest;

// Copies the text into a std::wstring, which gtest compares by content and prints on a failure.
// The copy is made before the function returns, so a temporary CString may be passed in.
std::wstring SondrelW(CString const& text) { return text.GetString(); }

// Collects the item texts in list order, so tests can compare a combo box's whole content in one
// expectation. An id without a control gives an empty vector, the same result as an empty list.
std::vector<std::wstring> SondrelComboItems(CWnd& window, int id) {
    std::vector<std::wstring> items;
    // The cast is unchecked: the id must name a combo box of this window. A missing control is
    // caught by the null test in the loop's condition.
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.push_back(SondrelW(text));
    }
    return items;
}

// Text of the chosen item. Without a selection GetCurSel is negative and the result is the empty
// string, as it is for an id without a control.
std::wstring SondrelSelected(CWnd& window, int id) {
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    CString text;
    if (combo != nullptr && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return SondrelW(text);
}

// Selects the item of that text and tells the window as a user's choice would.
void SondrelChoose(CWnd& window, int id, wchar_t const* text, UINT notification = CBN_SELCHANGE) {
    // The ASSERTs leave only this helper, not the test that calls it. After a failed choice the
    // caller runs on with the old selection, so its later expectations may fail as well.
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    ASSERT_NE(combo, nullptr) << id;
    // The start index -1 makes the search begin at the first item. The whole text must match, so
    // "8 kHz" does not find an entry that merely begins with it.
    int const index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << SondrelW(CString(text));
    // Setting the selection from code sends the parent no notification. The WM_COMMAND below
    // supplies it, with the id in the low word, the notification in the high word and the combo's
    // handle as lParam. Without it the window's handler would not run.
    combo->SetCurSel(index);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(combo->m_hWnd));
}

// Reads a settings line whole, as the module stored it. Where GetLine leaves its argument alone,
// the result is the empty string.
CString SondrelSeaLine(CResourceSea* sea, wchar_t const* key) {
    CString line;
    sea->GetLine(key, line);
    return line;
}

// Fixture for the windows that hang on a module in a tree. SetUp prepares the parameter tables and
// a capture device fed from a file, Open builds the sound-card module and shows its window, Save
// makes the module write its settings. Tests of other modules build their own tree in m_tree, and
// TearDown destroys whichever one is there.
class SondrelWindowsTest : public ::testing::Test {
protected:
    // The order matters: the lake is read before the tables are filled from it, and the script is
    // given the path of the tone file before the capture device is set up on that same path. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        platform::ui::StartForTests();
        // The lake is shared by the whole process. It is cleared here and again in TearDown, so
        // one test's parameters do not reach the next.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath("Src/Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(m_params.ReadTablesFromCandidateLake());
        std::string const tone = (m_folder.Path() / "tone.raw").string();
        // Starts at -1 so that a script run that sets no exit code fails the check for 0. The
        // script's output is attached to that failure.
        int code = -1;
        std::string const printed = sondrel_test::RunScript(
            "soundcard_reference.py", {tone, (m_folder.Path() / "expected.f32").string(), "44100", "1", "1"}, &code);
        ASSERT_EQ(code, 0) << printed;
        // The index of the new device is not fixed. Open puts it in front of the input format, so
        // the module selects this device and no real sound card.
        m_deviceIndex = sondrel_test::UseFileCaptureDevice("sondrelwindow", m_folder.Path(), tone);
    }
    // Takes things down in the reverse sense of SetUp: the modules go first, while the device, the
    // seas and the parameter tables they were built on still exist. The last pump delivers
    // messages still queued for windows that are gone, before the next test starts.
    void TearDown() override {
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }

    // Writes the two settings lines, builds a tree with the sound-card input "Snd" and shows its
    // window. With device index 3 and the format "44100 2205" the input line becomes "3 44100
    // 2205": device, rate, block length.
    CSoundCardInputWindow& Open(std::wstring const& format, std::wstring const& output) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // Both lines go into the application's sea before Build creates the module, so they are in
        // place for its first reading of the settings. The prefix "Snd-" is the module's name in
        // the tree below.
        sea->SetLine(L"Snd-InputFormat", (std::to_wstring(m_deviceIndex) + L" " + format).c_str());
        sea->SetLine(L"Snd-AusgabeFormat", output.c_str());
        m_tree.Build({{L"Root.Modules", L"CThreadHead Head Head"},
                      {L"Head.Modules", L"CSoundCardInput Snd Snd"},
                      {L"Snd.Modules", L"CtOutputWire Out Blocks 21"}});
        // Find returns the module under its tree name, and the cast gives null for another type.
        // The checks here are EXPECT, since ASSERT needs a function that returns void and this one
        // returns the window.
        m_module = dynamic_cast<CSoundCardInput*>(m_tree.Find(L"Snd"));
        EXPECT_NE(m_module, nullptr);
        m_module->OnPopupDialog();
        platform::ui::PumpPending();
        CSoundCardInputWindow* window = sondrelui::WindowOf(*m_module);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->IsWindow());
        return *window;
    }
    // Sends the command on which the module writes its settings lines. Tests call it before they
    // read those lines back, because a change in a control reaches DialogSettings first and the
    // stored lines later.
    void Save() { m_tree.Manager().CommandDispatcher()->ProcessCommand(mcSetSpecialMode, 4, nullptr, L""); }
    // The flag other modules can read in the messages sea. It is a different source than the
    // module's Recording(): after a stop the flag is off at once, while Recording() may stay true
    // until the window has handled the stop.
    bool Running() { return CSeaBase::MessagesSea()->LookupGetBool(L"SoundCardInputRunning", 0, false); }

    // Declared before the tree and so destroyed after it: the folder with the tone file outlasts
    // the modules that use the file.
    platform::testing::TempFolder m_folder{"sondrel-windows"};
    int m_deviceIndex = 0;
    CQtParamInstance m_params{nullptr};
    Tree m_tree;
    CSoundCardInput* m_module = nullptr;
};

}  // namespace

// Opens the window with signal 21 at full scale 94 on channel 1 and signal 12 at full scale 2 on
// channel 2, then compares what the controls show with these settings and with the parameter
// tables.
TEST_F(SondrelWindowsTest, SoundCardWindowShowsTheModulesListsAndValues) {
    CSoundCardInputWindow& window = Open(L"44100 2205", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(SondrelW(title), L"Soundkarten Front End");
    // The device made in SetUp is the last entry of the list, after whatever devices the machine
    // has. The test therefore looks at the end and does not compare the whole list.
    EXPECT_EQ(SondrelComboItems(window, W::IdDevice).back(), L"sondrelwindow");
    EXPECT_EQ(SondrelSelected(window, W::IdDevice), L"sondrelwindow");
    EXPECT_EQ(SondrelSelected(window, W::IdRate), L"44.100 kHz");
    // Three fixed sizes come first, then a fiftieth, a twentieth and a tenth of a second at the
    // current rate: 44100 / 50 = 882, 44100 / 20 = 2205, 44100 / 10 = 4410. The time in brackets
    // is size / rate, for example 1024 / 44100 = 0.023 s.
    EXPECT_EQ(SondrelComboItems(window, W::IdBlockSize),
              (std::vector<std::wstring>{L"1024 (0.023 s)", L"2048 (0.046 s)", L"4096 (0.093 s)", L"882 (0.020 s)",
                                         L"2205 (0.050 s)", L"4410 (0.100 s)"}));
    EXPECT_EQ(SondrelSelected(window, W::IdBlockSize), L"2205 (0.050 s)");
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdFullScale1)), L"94");
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdUnit1)), L"m/s\u00B2");
    // The expected unit is looked up for signal 12 in the same tables the module uses, so the
    // check stays right when the test data give that signal another unit.
    EXPECT_EQ(facettatest::ControlText(window, W::IdUnit2),
              m_params.AppSignalProperty().find(QIdx1(12))->second.Unit().prefixunit(false));
    // The settings line names two channels, so the third has no signal and no unit text.
    EXPECT_TRUE(SondrelW(facettatest::ControlText(window, W::IdUnit3)).empty());
    // The arrows show what the button will do: "<<" while the settings part is open, ">>" once it
    // is folded away.
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdSettings)), L"Einstellungen <<");
    EXPECT_EQ(window.RecordIcon(), CSoundCardInput::kIdleIconId);
    // Channels 3 and 4 wait for the four-channel box.
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdChannel3));
    // Index 4 checks the full-scale field and the line before it channel 3's list, so both kinds
    // of control of the second pair are seen to wait. Channel 2 stays usable.
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdFullScale4));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdChannel2));
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input.png"), 0u);
}

TEST_F(SondrelWindowsTest, SoundCardControlsReachTheModuleAndItsSettingsLines) {
    // Changes block size, full scale, channel count and a channel's signal through the controls.
    // Each change is looked up in DialogSettings first; Save then writes the lines, and these are
    // read back from the sea.
    CSoundCardInputWindow& window = Open(L"44100 2205", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    SondrelChoose(window, W::IdBlockSize, L"4410 (0.100 s)");
    // The choice is in the module's settings as soon as the notification returns; no Save is
    // needed for this.
    EXPECT_EQ(m_module->DialogSettings().blockLength, 4410u);

    // The typed full scale is checked after the click that follows. Index 1 of fullScale is
    // channel 2, and 3.5 is exact in binary, so comparing with == holds.
    window.SetDlgItemText(W::IdFullScale2, L"3.5");
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdFourChannels));
    EXPECT_EQ(m_module->DialogSettings().fourChannels, 1);
    EXPECT_EQ(m_module->DialogSettings().fullScale[1], 3.5f);
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdChannel3));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdUnit4));

    // Channel 3 takes another application signal of the list.
    auto* channel3 = static_cast<CClavisComboBox*>(window.GetDlgItem(W::IdChannel3));
    ASSERT_NE(channel3, nullptr);
    // Two entries at least are needed for the last one to be a real change of choice. The last
    // entry is taken by its text, so the test does not depend on the contents of the signal list.
    ASSERT_GE(channel3->GetCount(), 2);
    CString pickText;
    channel3->GetLBText(channel3->GetCount() - 1, pickText);
    SondrelChoose(window, W::IdChannel3, pickText);
    // ids counts from 0, so index 2 is channel 3. The value -1 would mean that no signal was taken
    // over.
    int const picked = m_module->DialogSettings().ids[2];
    EXPECT_NE(picked, -1);
    // Retrieve returns the signal id behind the selected text. Equality shows that the module
    // holds the id of the entry that is shown and not its position in the list.
    EXPECT_EQ(picked, channel3->Retrieve());

    // The settings part folds away and the window gets shorter.
    CRect before;
    // Measured before the click, because folding changes the window itself. The test compares
    // heights and does not rely on fixed pixel sizes, which depend on the font.
    window.GetWindowRect(&before);
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdSettings));
    CRect after;
    window.GetWindowRect(&after);
    EXPECT_LT(after.Height(), before.Height());
    EXPECT_FALSE(window.SettingsShown());
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdSettings)), L"Einstellungen >>");
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input-folded.png"), 0u);

    // From here on the stored lines are checked. The device index and the rate are as Open wrote
    // them; the block length has changed from 2205 to 4410.
    Save();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(SondrelW(SondrelSeaLine(sea, L"Snd-InputFormat")), std::to_wstring(m_deviceIndex) + L" 44100 4410");
    // Fields count from 0: signal 21, full scale 94, signal 12 and, at index 3, the typed 3.5.
    EXPECT_EQ(sea->LookupGetFloat(L"Snd-AusgabeFormat", 3, 0.0f), 3.5f);
    // Channels 3 and 4 have a line of their own: field 0 is the four-channel box, field 1 the
    // signal of channel 3. The default of -7 in the next lookup differs from the expected id, so a
    // missing field is not taken for a match.
    EXPECT_EQ(sea->LookupGetInt(L"Snd-AusgabeFormat2", 0, 0), 1);
    EXPECT_EQ(sea->LookupGetInt(L"Snd-AusgabeFormat2", 1, -7), picked);
    // The folded state is a preference and lies in the preference sea, not beside the module's
    // other settings. The default of 7 makes a missing entry fail the comparison with 0.
    EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetInt(L"Snd-SettingsSichtbar", 0, 7), 0);
}

// Starts and stops through the button twice. The first stop is handled by the open window, the
// second is followed at once by closing the window.
TEST_F(SondrelWindowsTest, SoundCardRecordButtonStartsAndStopsThroughTheWindow) {
    CSoundCardInputWindow& window = Open(L"44100 1024", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    // The click is handled before ClickControl returns, so module and flag are on already. Icon
    // and level text come later with posted messages, and for these the test has to pump.
    EXPECT_TRUE(m_module->Recording());
    EXPECT_TRUE(Running());
    // The started and level messages come back posted.
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        // Both conditions must hold together: the icon follows the start message, the level text
        // the first measured block. Waiting for one alone would let the next lines read an empty
        // level.
        return window.RecordIcon() == CSoundCardInput::kRecordingIconId &&
               !facettatest::ControlText(window, W::IdLevelLeft).IsEmpty();
    }));
    CString const level = facettatest::ControlText(window, W::IdLevelLeft);
    EXPECT_NE(level.Find(L"%"), -1) << SondrelW(level);
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input-recording.png"), 0u);

    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    // The flag falls within the click itself. The device closes later, when the window handles the
    // message, and the next check waits for that.
    EXPECT_FALSE(Running());
    // The window closes the device when it handles the stop.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !m_module->Recording(); }));
    // Checked after the wait, since Recording() turning false marks the end of the stop. The icon,
    // the empty level field and the button's check have then gone back to idle as well.
    EXPECT_FALSE(m_module->Device()->IsOpen());
    EXPECT_EQ(window.RecordIcon(), CSoundCardInput::kIdleIconId);
    EXPECT_TRUE(facettatest::ControlText(window, W::IdLevelLeft).IsEmpty());
    auto* record = static_cast<CButton*>(window.GetDlgItem(W::IdRecord));
    EXPECT_EQ(record->GetCheck(), BST_UNCHECKED);

    // A stop while the window is open and then closed: the device still closes.
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    EXPECT_TRUE(m_module->Recording());
    // The stop comes by command and not by the button. No messages are pumped before WM_CLOSE, so
    // what the stop has posted is still in the queue when the window goes.
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcRemoveCandidate, 0, nullptr, L"");
    window.SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_FALSE(m_module->Recording());
    EXPECT_FALSE(m_module->Device()->IsOpen());
}

namespace {

// The wave recorder "Rec" below a thread head, its sheet open.
class SondrelRecorderWindowsTest : public ::testing::Test {
protected:
    // Writes the folder and the size limits first, then builds source, thread head, recorder and
    // sink. The lines have to be in the sea before Build, because the recorder belongs to the tree
    // and takes them as its starting settings.
    void SetUp() override {
        platform::ui::StartForTests();
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // The path stands in quotation marks so that a blank in it does not split it into two
        // fields. Field 1 behind it is the box for subfolders, on at the start; the files page
        // test turns it to 0.
        sea->SetLine(L"Rec-AudioVerzeichnis", (L"\"" + m_folder.Path().wstring() + L"/\" 1").c_str());
        // Three fields: 50 GB for the folder, then 4 channels and 100000 Hz as the basis of the
        // recording times shown on the files page.
        sea->SetLine(L"Rec-MaxDirSize", L"50 4 100000");
        // The source sends on the wire "Raw" to the thread head, which relays to "Blocks".
        // Recorder and sink both listen there, so the sink's count tells the test that a block has
        // come through the head's thread.
        m_tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CThreadHead Head Head"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Head.Modules", L"CtBufferWire In Raw 17"},
            {L"Head.Modules", L"CtOutputWire Relay Blocks 21"},
            {L"Head.Modules", L"CVyrWavRecorder Rec Rec"},
            {L"Head.Modules", L"CTessilSink Sink Sink"},
            {L"Rec.Modules", L"CtInputWire Input Blocks 17"},
            {L"Sink.Modules", L"CtInputWire In Blocks 17"},
        });
        m_recorder = dynamic_cast<CVyrWavRecorder*>(m_tree.Find(L"Rec"));
        ASSERT_NE(m_recorder, nullptr);
    }
    // The settings and messages seas are emptied after the tree is gone. Otherwise control modes
    // and folders stored by one test would be the starting settings of the next.
    void TearDown() override {
        m_tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        CSeaBase::MessagesSea()->PurgeDataBase();
        platform::ui::PumpPending();
    }
    // Shows the sheet the way the program does, through the module's popup call, and returns the
    // window that belongs to the recorder. After CloseDialog the sheet has to be opened again
    // before its controls are used.
    CWaveRecSheetWindow& Open() {
        m_recorder->OnPopupDialog();
        platform::ui::PumpPending();
        CWaveRecSheetWindow* sheet = sondrelui::SheetOf(*m_recorder);
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->IsVisible());
        return *sheet;
    }
    // Shows the page, so that its controls take real clicks.
    CWaveRecPage& Page(CWaveRecSheetWindow& sheet, CWaveRecPage& page) {
        // The page is made active before its controls are clicked, as the controls of a page that
        // is not shown take no real clicks. The page itself is returned, so a test can open and
        // name it in one line.
        sheet.SetActivePage(&page);
        platform::ui::PumpPending();
        return page;
    }
    // Presses the sheet's Apply button. Typed texts reach the recorder's settings here, while the
    // record switch is applied at once by its own click.
    void Apply(CWaveRecSheetWindow& sheet) {
        sheet.PressButton(PSBTN_APPLYNOW);
        platform::ui::PumpPending();
    }
    CString Line(wchar_t const* key) { return SondrelSeaLine(CSeaBase::ApplicationSea(), key); }
    // Reads one field of a settings line as a number. The default -99 equals no value the tests
    // expect, so a missing line or field shows up as a failure.
    int Value(wchar_t const* key, int index) { return CSeaBase::ApplicationSea()->LookupGetInt(key, index, -99); }
    bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) != 0; }
    void SetCheck(CWnd& page, int id, bool on) { page.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

    // One block of a one-channel signal, with a test-run state when one is given.
    void Send(wchar_t const* command = nullptr) {
        // Counted before sending: m_sent is the number of blocks the sink must have seen in the
        // whole test, not in this call.
        ++m_sent;
        // 64 samples of 0.25 at 8000 Hz, a block of 8 ms with one channel. The page with the
        // channels later shows one row for it.
        CSignalieee32 signal = MakeSignal(std::vector<float>(64, 0.25f), 64, 1.0f / 8000.0f, CMeasuringUnit::muSecond);
        if (command == nullptr) {
            m_tree.Source().Send(MakeTrain({&signal}));
        } else {
            // The state is entered before the block is sent and released after it, so it is in
            // force while the key travels. The key goes along as the third part of the train,
            // behind the empty second place.
            CThreadSynch::Key key = m_states.Command(command);
            m_states.Enter(key);
            m_tree.Source().Send(MakeTrain({&signal, nullptr, &key}));
            m_states.Release(key);
        }
        // The block is handled on the thread head's side, so the test pumps until the sink has
        // counted it. After that the recorder's state can be read without racing the block.
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return m_tree.Sink().Count() == m_sent; }));
    }

    seatest::ReportRecorder m_reports;
    States m_states;
    size_t m_sent = 0;
    // Stands before the tree, so the folder is removed after the modules that may still hold a
    // file in it have been destroyed.
    platform::testing::TempFolder m_folder{"sondrel-recorder-windows"};
    Tree m_tree;
    CVyrWavRecorder* m_recorder = nullptr;
};

// A click on a check box's indicator: Qt's boxes take clicks on their text and indicator only.
bool SondrelTick(CWnd& page, int id) {
    // The result says that the box exists, not that it changed. A click on a disabled box also
    // returns true, so callers check the state themselves.
    CWnd* box = page.GetDlgItem(id);
    if (box == nullptr)
        return false;
    CRect rect;
    box->GetClientRect(&rect);
    // Six pixels from the left edge and half way down hits the indicator whatever the length of
    // the box's text. The centre of a wide box would lie beside its text and do nothing.
    platform::ui::SendClick(box->GetSafeHwnd(), 6, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

CString SondrelMenuText(CMenu& menu, UINT position) {
    // The limit 127 leaves room for the closing null in the 128 characters. An unknown position
    // leaves the buffer empty, and the function returns the empty string.
    wchar_t text[128] = {};
    menu.GetMenuString(position, text, 127, MF_BYPOSITION);
    return text;
}

}  // namespace

TEST_F(SondrelRecorderWindowsTest, ContextMenuShowsAndTogglesTheOptions) {
    // The module menu comes with the framework's first entry; the recorder's ids follow it.
    CMenu menu;
    // The menu starts with one entry as the framework would supply it. The recorder derives its
    // own ids from that entry, so an empty menu would give other numbers.
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10000, L"Info");
    // The return value counts the recorder's three entries; with the first one the menu then holds
    // four.
    ASSERT_EQ(m_recorder->BuildContextMenu(&menu), 3);
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    struct Row {
        UINT position;
        UINT id;
        wchar_t const* text;
    };
    // The order on screen differs from the order of the ids: "Debug Verbose" is put above the
    // framework's entry, the other two below it. Position 0 therefore has id 10001 and position 1
    // id 10000.
    for (Row const& row : {Row{0, 10001, L"Debug Verbose"}, Row{1, 10000, L"Info"},
                           Row{2, 10002, L"Keep ALL recordings"}, Row{3, 10003, L"Compressed wave files..."}}) {
        EXPECT_EQ(menu.GetMenuItemID(static_cast<int>(row.position)), row.id);
        EXPECT_EQ(SondrelW(SondrelMenuText(menu, row.position)), row.text);
    }
    // The states are asked for by command id and not by position, so the checks hold wherever the
    // entry stands. The mask keeps the check mark apart from the other state bits.
    EXPECT_EQ(menu.GetMenuState(10001, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(10002, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.DestroyMenu();

    // The chosen entries arrive as 1 and 2 (command id minus the first id), toggle the options
    // and show as checks in the next menu and in the settings lines.
    m_tree.Manager().CallModulePopupCommand(m_recorder, 10001 - 10000);
    m_tree.Manager().CallModulePopupCommand(m_recorder, 10002 - 10000);
    EXPECT_TRUE(m_recorder->DebugVerbose());
    EXPECT_TRUE(m_recorder->KeepAllRecordings());
    // A second menu is built from nothing, because the check marks are set while the entries are
    // made. The first menu would go on showing the old states.
    CMenu again;
    ASSERT_TRUE(again.CreatePopupMenu());
    again.AppendMenu(MF_STRING, 10000, L"Info");
    ASSERT_EQ(m_recorder->BuildContextMenu(&again), 3);
    EXPECT_NE(again.GetMenuState(10001, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(again.GetMenuState(10002, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(again.GetMenuState(10003, MF_BYCOMMAND) & MF_CHECKED, 0u);
    again.DestroyMenu();
    // LookupParams(2) writes the recorder's settings to the sea, while 1 reads them. Without this
    // call the line would not yet hold the two options.
    m_recorder->LookupParams(2);
    EXPECT_EQ(SondrelW(Line(L"Rec-DebugOptions")), L"1 1");
    // The same entry called directly, without the manager: 2 is the entry's number after the first
    // id was taken off. A second call turns the option off again.
    m_recorder->ProcessContextMenu(2);
    EXPECT_FALSE(m_recorder->KeepAllRecordings());

    // The third entry shows the compressor's dialog.
    EXPECT_EQ(sondrelui::CompressorDialogOf(m_recorder->Compressor()), nullptr);
    m_recorder->ProcessContextMenu(3);
    CVyrWavRecCompressorDlg* compressor = sondrelui::CompressorDialogOf(m_recorder->Compressor());
    ASSERT_NE(compressor, nullptr);
    EXPECT_TRUE(compressor->IsWindow());
    // SendMessage returns when the dialog has handled Cancel. The dialog object outlives its
    // window, which is why IsWindow can be asked through the same pointer.
    compressor->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(compressor->IsWindow());
}

// The user commands seen from a toolbar: 0 shows the sheet's state, 1 switches record-next-n.
// OnUpdateUserIfCommand writes the check mark, OnUserIfCommand carries the command out.
TEST_F(SondrelRecorderWindowsTest, UserCommandsCheckTheSheetAndRecordNextN) {
    CCmdUI sheetUi;
    m_recorder->OnUpdateUserIfCommand(0, &sheetUi);
    EXPECT_EQ(sheetUi.m_nCheck, 0);
    CWaveRecSheetWindow& sheet = Open();
    m_recorder->OnUpdateUserIfCommand(0, &sheetUi);
    EXPECT_EQ(sheetUi.m_nCheck, 1);

    CCmdUI nextUi;
    m_recorder->OnUpdateUserIfCommand(1, &nextUi);
    EXPECT_EQ(nextUi.m_nCheck, 0);
    // The command is run while the sheet is open, with n still at its starting value. The count
    // becomes 1, as it does when the box on the page is ticked with n = 0.
    m_recorder->OnUserIfCommand(1);
    m_recorder->OnUpdateUserIfCommand(1, &nextUi);
    EXPECT_EQ(nextUi.m_nCheck, 1);
    // The open record page follows the command: box checked, n and the remaining count 1.
    CWaveRecPropsRecord& record = sheet.m_record;
    EXPECT_TRUE(Checked(record, CWaveRecPropsRecord::IdRecordNextN));
    EXPECT_EQ(SondrelW(facettatest::ControlText(record, CWaveRecPropsRecord::IdRemaining)), L"1");
    // While record-next-n is on, n is fixed and its field greyed. It opens again when the box is
    // cleared.
    EXPECT_FALSE(facettatest::ControlEnabled(record, CWaveRecPropsRecord::IdN));

    sheet.CloseDialog();
    platform::ui::PumpPending();
    // The command number -1 is answered like 0. sheetUi still holds the check of 1 from before, so
    // the 0 shows that the call has written to it.
    m_recorder->OnUpdateUserIfCommand(-1, &sheetUi);
    EXPECT_EQ(sheetUi.m_nCheck, 0);
}

// Drives the record page with real clicks: the switch, which works without Apply, then the box for
// the next n recordings, and last the status texts that come as packets from the recorder.
TEST_F(SondrelRecorderWindowsTest, RecordPageSwitchesRecordingAndRecordNextN) {
    CWaveRecSheetWindow& sheet = Open();
    CWaveRecPage& page = Page(sheet, sheet.m_record);
    using R = CWaveRecPropsRecord;
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdRecordSwitch)), L"Record all measurements (off)");
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdStatus)), L"(Ready)");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-recording.png"), 0u);

    // The switch is applied at once: caption and the settings line.
    // The pages are listed at the side; the switch shows icon 4017 off and 4016 on.
    ASSERT_NE(sheet.GetNavigationList(), nullptr);
    // The list at the side has one entry for each page, so a page added to the sheet must appear
    // in it too.
    EXPECT_EQ(sheet.GetNavigationList()->GetCount(), sheet.GetPageCount());
    // Page returns the base class. The cast back to the record page is valid because that very
    // page was passed in, and it gives access to the button object with its two images.
    CMFCButton& button = static_cast<CWaveRecPropsRecord&>(page).Switch();
    ASSERT_NE(button.GetImageIcon(), nullptr);
    ASSERT_NE(button.GetCheckedImageIcon(), nullptr);
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
    ASSERT_TRUE(facettatest::ClickControl(page, R::IdRecordSwitch));
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdRecordSwitch)), L"Record all measurements (active)");
    EXPECT_EQ(button.GetCheck(), BST_CHECKED);
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-recording-on.png"), 0u);
    // Field 0 of the control line is the switch. It is read without pressing Apply, which shows
    // that the click alone stores the change.
    EXPECT_EQ(Value(L"Rec-ControlMode", 0), 1);
    ASSERT_TRUE(facettatest::ClickControl(page, R::IdRecordSwitch));
    EXPECT_EQ(Value(L"Rec-ControlMode", 0), 0);

    // Record-next-n with n = 0 takes n = 1; a typed n of 3 is stored at the apply.
    ASSERT_TRUE(SondrelTick(page, R::IdRecordNextN));
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdN)), L"1");
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdRemaining)), L"1");
    EXPECT_FALSE(facettatest::ControlEnabled(page, R::IdN));
    ASSERT_TRUE(SondrelTick(page, R::IdRecordNextN));
    // Clearing the box sets the remaining count to 0 and gives the field for n back to the user.
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdRemaining)), L"0");
    EXPECT_TRUE(facettatest::ControlEnabled(page, R::IdN));
    page.SetDlgItemText(R::IdN, L"3");
    Apply(sheet);
    // Field 11 holds n. The typed text is in the settings after Apply and not before.
    EXPECT_EQ(Value(L"Rec-ControlMode", 11), 3);

    // Status texts of the recorder's packets reach the open page.
    struct StatusRow {
        int code;
        int value;
        wchar_t const* text;
    };
    for (StatusRow const& row : {StatusRow{1, 0, L"prepared"}, StatusRow{9, 0, L"input signal changed -> stop."},
                                 StatusRow{10, 0, L"Recording blocked: wave playback"}}) {
        // A packet of two integers, the message code and its value, as the recorder sends them to
        // the main thread. It is handed over directly, so the text is on the page when the call
        // returns and no pumping is needed.
        CSimpleDataPacket data;
        CSimpleParameterPacket packet(data, 0, 2, 255);
        packet.SetInt(0, row.code);
        packet.SetInt(1, row.value);
        m_recorder->PaketFuerMainThread(packet);
        EXPECT_EQ(SondrelW(facettatest::ControlText(page, R::IdStatus)), row.text) << row.code;
    }
}

// Goes through the boxes of the options page, first for the fields they open, then after Apply for
// the settings lines. Delay, x and types are greyed at the start because their boxes are off.
TEST_F(SondrelRecorderWindowsTest, OptionsPageControlsReachTheSettingsLines) {
    CWaveRecSheetWindow& sheet = Open();
    CWaveRecPage& page = Page(sheet, sheet.m_options);
    using O = CWaveRecPropsOptions;
    EXPECT_TRUE(Checked(page, O::IdStartWithFirstStep));
    EXPECT_FALSE(facettatest::ControlEnabled(page, O::IdDelay));
    EXPECT_FALSE(facettatest::ControlEnabled(page, O::IdX));
    EXPECT_FALSE(facettatest::ControlEnabled(page, O::IdTypes));

    // Each box opens its field; steps exclude gears.
    ASSERT_TRUE(SondrelTick(page, O::IdDelayedStart));
    // Checked after each tick and not at the end, so that each field is tied to its own box.
    EXPECT_TRUE(facettatest::ControlEnabled(page, O::IdDelay));
    ASSERT_TRUE(SondrelTick(page, O::IdKeepEveryXth));
    EXPECT_TRUE(facettatest::ControlEnabled(page, O::IdX));
    ASSERT_TRUE(SondrelTick(page, O::IdKeepTypes));
    EXPECT_TRUE(facettatest::ControlEnabled(page, O::IdTypes));
    ASSERT_TRUE(SondrelTick(page, O::IdSeparateSteps));
    ASSERT_TRUE(SondrelTick(page, O::IdSeparateGears));
    EXPECT_TRUE(Checked(page, O::IdSeparateSteps));
    EXPECT_FALSE(Checked(page, O::IdSeparateGears));

    // The type list is normalised when its field loses the focus.
    page.SetDlgItemText(O::IdTypes, L"A,B;;C  D");
    // Setting the text moves no focus, so the notification that the field was left is sent by
    // hand. Comma, semicolon and blanks all separate, and empty parts drop out: "A,B;;C  D"
    // becomes "A; B; C; D".
    page.SendMessage(WM_COMMAND, MAKEWPARAM(O::IdTypes, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(O::IdTypes)->m_hWnd));
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, O::IdTypes)), L"A; B; C; D");

    page.SetDlgItemText(O::IdDelay, L"2.5");
    // x = 1 would keep each recording and so restrict nothing. The box was ticked above, which
    // makes its clearing at the apply visible.
    page.SetDlgItemText(O::IdX, L"1");
    ASSERT_TRUE(SondrelTick(page, O::IdKeepNotOk));
    ASSERT_TRUE(SondrelTick(page, O::IdOnlyWhileMeasuring));
    // This box was on from the start, as the first check of the test shows. The click turns it
    // off.
    ASSERT_TRUE(SondrelTick(page, O::IdStartWithFirstStep));
    Apply(sheet);
    // x = 1 clears keep-every-x-th at the apply.
    EXPECT_FALSE(Checked(page, O::IdKeepEveryXth));
    struct Row {
        int index;
        int value;
    };
    for (Row const& row : {Row{1, 1}, Row{3, 1}, Row{5, 1}, Row{7, 0}, Row{8, 1}, Row{9, 0}, Row{10, 1}, Row{12, 0}})
        EXPECT_EQ(Value(L"Rec-ControlMode", row.index), row.value) << row.index;
    // Field 6 is the delay, stored with its fraction; reading it as an integer would lose the half
    // second. 2.5 is exact as a float, so it can be compared directly.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"Rec-ControlMode", 6, 0.0f), 2.5f);
    EXPECT_EQ(Value(L"Rec-RecTypeList", 0), 1);
    // The whole list is one string field behind the switch in field 0, although it contains blanks
    // and semicolons.
    EXPECT_EQ(SondrelW(CSeaBase::ApplicationSea()->LookupGetString(L"Rec-RecTypeList", 1, L"")), L"A; B; C; D");
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-options.png"), 0u);
}

// The files page: name boxes and their flags, the fields the boxes open, the limits with their
// times, and what Apply writes back to the page.
TEST_F(SondrelRecorderWindowsTest, FilesPageNameBoxesFoldersAndLimits) {
    CWaveRecSheetWindow& sheet = Open();
    CWaveRecPage& page = Page(sheet, sheet.m_files);
    using F = CWaveRecPropsFiles;
    // The default flags 14: time stamp, serial number and type.
    for (int id : F::kNameBoxes)
        EXPECT_EQ(Checked(page, id), id == F::IdTimeStamp || id == F::IdSerial || id == F::IdType) << id;
    // The flag for the base name, bit 1, is not among the default ones, so the name's field is
    // greyed. Subfolders are on through the "1" in SetUp's directory line, which is why the folder
    // field below is open.
    EXPECT_FALSE(facettatest::ControlEnabled(page, F::IdBaseName));
    EXPECT_TRUE(facettatest::ControlEnabled(page, F::IdNotOkFolder));
    // 50 GB at 4 channels and 100 kHz: 50 * 1.07e9 / 16 / 100000 = 33437.5 s, rounded up.
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, F::IdMaxDirSizeText)),
              SondrelW(DateTimeFormat::SecondsToHMS(33438)));

    // The time is shown as typed and kept below the file's limit at the apply: 1342 s for
    // 4 channels at 100 kHz, so 1000 s stays.
    page.SetDlgItemText(F::IdMaxRecTime, L"3725");
    // The time beside the field is worked out when the field is left. 3725 s is 1 hour, 2 minutes
    // and 5 seconds, so hours, minutes and seconds are all seen.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(F::IdMaxRecTime, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(F::IdMaxRecTime)->m_hWnd));
    EXPECT_EQ(SondrelW(facettatest::ControlText(page, F::IdMaxRecTimeText)),
              SondrelW(DateTimeFormat::SecondsToHMS(3725)));
    // Replaces the 3725 before Apply. That value lies above the limit of 1342 s and would not be
    // stored as typed.
    page.SetDlgItemText(F::IdMaxRecTime, L"1000");

    // Every name box off: the flags become the time stamp alone.
    for (int id : {F::IdTimeStamp, F::IdSerial, F::IdType})
        ASSERT_TRUE(SondrelTick(page, id));
    // The box was on, so this click turns subfolders off, and the two folder names lose their use
    // and are greyed.
    ASSERT_TRUE(SondrelTick(page, F::IdCreateSubfolders));
    EXPECT_FALSE(facettatest::ControlEnabled(page, F::IdNotOkFolder));
    EXPECT_FALSE(facettatest::ControlEnabled(page, F::IdOkFolder));
    ASSERT_TRUE(SondrelTick(page, F::IdAtfx));
    Apply(sheet);
    // The page had no name box left, and a file name needs at least one part. The stored flag is
    // 2, the time stamp, and the next line shows that the box on the page was ticked again to
    // match.
    EXPECT_EQ(Value(L"Rec%s-NamensAufbau", 0), 2);
    EXPECT_TRUE(Checked(page, F::IdTimeStamp));
    EXPECT_EQ(Value(L"Rec-AudioVerzeichnis", 1), 0);
    // Field 2 of the control line is the box for the exchange format, ticked above.
    EXPECT_EQ(Value(L"Rec-ControlMode", 2), 1);
    EXPECT_EQ(Value(L"Rec-MaxRecTime", 0), 1000);

    // Base name and result: bits 1 and 64, the base name stored beside them.
    ASSERT_TRUE(SondrelTick(page, F::IdUseBaseName));
    EXPECT_TRUE(facettatest::ControlEnabled(page, F::IdBaseName));
    page.SetDlgItemText(F::IdBaseName, L"Bench7");
    ASSERT_TRUE(SondrelTick(page, F::IdResult));
    // Apply had put the time stamp back, so this click takes it away again. Left are bit 1 for the
    // base name and bit 64 for the result: 1 + 64 = 65.
    ASSERT_TRUE(SondrelTick(page, F::IdTimeStamp));
    Apply(sheet);
    EXPECT_EQ(Value(L"Rec%s-NamensAufbau", 0), 65);
    EXPECT_EQ(SondrelW(CSeaBase::ApplicationSea()->LookupGetString(L"Rec%s-NamensAufbau", 1, L"")), L"Bench7");
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-files.png"), 0u);
}

TEST_F(SondrelRecorderWindowsTest, ChannelsPageChoicesColoursAndSettingsList) {
    {
        // The list of channels belongs to the recorder's sheet state, which is changed under its
        // lock. The block ends before the sheet is opened, because the pages take the same lock to
        // show the state.
        auto const guard = m_recorder->LockSheet();
        AudioFile::CAudioChannelPropsList& channels = m_recorder->Sheet().channels;
        channels.Resize(3);
        wchar_t const* const names[3] = {L"Mic 1", L"Mic 2", L"Speed"};
        // The editor flags behind the three choices: 0 is recorded always, 4 never, 2 in special
        // runs. The list shows them as the choices 0, 1 and 2, so flag and choice number are not
        // the same for the last two.
        int const flags[3] = {0, 4, 2};
        for (unsigned i = 0; i < 3; ++i) {
            channels.At(i)->m_name = names[i];
            channels.At(i)->m_signalId = static_cast<int>(100 + i);
            channels.At(i)->m_editorFlags = flags[i];
        }
    }
    CWaveRecSheetWindow& sheet = Open();
    Page(sheet, sheet.m_channels);
    CXListCtrl& list = sheet.m_channels.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    struct Row {
        wchar_t const* name;
        int choice;
        wchar_t const* text;
    };
    Row const rows[3] = {
        {L"Mic 1", 0, L"record always"}, {L"Mic 2", 1, L"never record"}, {L"Speed", 2, L"only in special runs"}};
    // Checks the position in the combo cell as well as its text, so that a list in another order
    // would not pass.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(SondrelW(list.GetItemText(row, 0)), rows[row].name);
        EXPECT_EQ(list.GetComboCurSel(row, 1), rows[row].choice);
        EXPECT_EQ(SondrelW(list.GetComboText(row, 1)), rows[row].text);
    }
    EXPECT_FALSE(sheet.m_channels.GetDlgItem(CWaveRecPropsChannels::IdDatabaseNote)->IsWindowVisible());
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-channels.png"), 0u);

    // Mic 1 never recorded, Speed always: the channel's flags and the stored list follow.
    list.SetComboSelection(0, 1, 1);
    // SetComboSelection changes the cell alone. The message, with the row as wParam and the column
    // as lParam, is what makes the page take the choice over into the channel's flags.
    sheet.m_channels.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, 0, 1);
    list.SetComboSelection(2, 1, 0);
    sheet.m_channels.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, 2, 1);
    {
        // Locked again for reading. The flags have changed before Apply, and the scope lets the
        // lock go before the sheet is used once more.
        auto const guard = m_recorder->LockSheet();
        CWaveRecPropSheet const& state = m_recorder->Sheet();
        EXPECT_EQ(state.channels.At(0)->m_editorFlags, 4);
        EXPECT_EQ(state.channels.At(2)->m_editorFlags, 0);
        // After the two choices the flags are 4, 4 and 0: Mic 1 and Mic 2 are left out, and one
        // channel, Speed, is recorded in a normal run.
        EXPECT_EQ(state.CountRecorded(false), 1u);
        EXPECT_TRUE(state.IsRecorded(2, false));
    }
    Apply(sheet);
    AudioFile::CAudioChannelPropsList stored;
    // A fresh list is filled from the stored entry, so the check runs over the written form and
    // not over the recorder's own list. Mic 2 was not touched and keeps its 4.
    CResourceList storedList(CSeaBase::ApplicationSea(), L"Rec-ChannelSettings");
    stored.ReadFromSeaList(storedList);
    ASSERT_EQ(stored.Count(), 3u);
    EXPECT_EQ(stored.At(0)->m_editorFlags, 4);
    EXPECT_EQ(stored.At(1)->m_editorFlags, 4);
    EXPECT_EQ(stored.At(2)->m_editorFlags, 0);
}

// Two locks are told apart here. The insert command alone locks nothing that can be seen; the
// controls are greyed when a recording file is open as well, and the remove command opens them
// again.
TEST_F(SondrelRecorderWindowsTest, PagesLockWhileARunRecordsAndTakeTheSignalsChannels) {
    // No channels known yet: no expected file size, so the free-space check passes anywhere.
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxDirSize", L"50 0 8000");
    // The recorder was built in SetUp with other limits. LookupParams(1) makes it read the changed
    // line.
    m_recorder->LookupParams(1);
    CWaveRecSheetWindow& sheet = Open();
    using O = CWaveRecPropsOptions;
    using F = CWaveRecPropsFiles;
    using R = CWaveRecPropsRecord;
    CWaveRecPage& record = Page(sheet, sheet.m_record);
    ASSERT_TRUE(facettatest::ClickControl(record, R::IdRecordSwitch));
    // Locked while no file is open: every control stays usable, the status reads ready again.
    CSimpleDataPacket data;
    // Puts a stop message on the page first. The "(Ready)" seen after the insert command is then a
    // change and not just the text from the start.
    CSimpleParameterPacket packet(data, 0, 2, 255);
    packet.SetInt(0, 9);
    m_recorder->PaketFuerMainThread(packet);
    EXPECT_EQ(SondrelW(facettatest::ControlText(record, R::IdStatus)), L"input signal changed -> stop.");
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"");
    EXPECT_TRUE(facettatest::ControlEnabled(record, R::IdRecordNextN));
    EXPECT_EQ(SondrelW(facettatest::ControlText(record, R::IdStatus)), L"(Ready)");
    // Takes back the first insert, so the run below begins unlocked.
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcRemoveCandidate, 7, nullptr, L"");

    // A run inserts and records: the insert command locks the pages.
    Send(L"InsertCandidate");
    // A second block without a state of its own follows the one that carried the insert. After it
    // State() is above 0, which means that recording is under way.
    Send();
    ASSERT_GT(m_recorder->State(), 0);
    // Block and command are two ways into the recorder: the state in the block starts the
    // recording, the dispatcher's command locks the pages. Both are needed for greyed controls.
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"");
    EXPECT_FALSE(facettatest::ControlEnabled(record, R::IdRecordNextN));
    EXPECT_FALSE(facettatest::ControlEnabled(record, R::IdN));
    // The other pages are shown after the lock was set, so they are seen to take the state when
    // they open and not only when a message reaches them.
    Page(sheet, sheet.m_options);
    for (int id : {O::IdStartWithFirstStep, O::IdKeepNotOk, O::IdSeparateGears, O::IdKeepTypes})
        EXPECT_FALSE(facettatest::ControlEnabled(sheet.m_options, id)) << id;
    Page(sheet, sheet.m_files);
    EXPECT_FALSE(facettatest::ControlEnabled(sheet.m_files, F::IdBaseDirectory));
    EXPECT_FALSE(facettatest::ControlEnabled(sheet.m_files, F::IdTimeStamp));
    // The exchange-format box and the folder size stay open during a run.
    EXPECT_TRUE(facettatest::ControlEnabled(sheet.m_files, F::IdAtfx));
    EXPECT_TRUE(facettatest::ControlEnabled(sheet.m_files, F::IdMaxDirSize));
    EXPECT_GT(facettatest::RenderPicture(sheet, "sondrel-recorder-files-locked.png"), 0u);

    // The abort stops and unlocks; the channels page shows the recorded signal's channel.
    Send(L"RemoveCandidate");
    // The block with the remove state ends the recording, the command removes the lock. The
    // time-stamp box is usable again on a page that was opened while locked.
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcRemoveCandidate, 7, nullptr, L"");
    EXPECT_EQ(m_recorder->State(), 0);
    EXPECT_TRUE(facettatest::ControlEnabled(sheet.m_files, F::IdTimeStamp));
    Page(sheet, sheet.m_channels);
    // Before the run the recorder knew no channels. The one row comes from the recorded
    // one-channel signal, with the choice a new channel starts with.
    EXPECT_EQ(sheet.m_channels.List().GetItemCount(), 1);
    EXPECT_EQ(SondrelW(sheet.m_channels.List().GetComboText(0, 1)), L"record always");
}

namespace {

// A player in a module tree with a 16-bit stereo file of 8000 Hz loaded, without cue points.
CWavPlayerModuleT* SondrelLoadedPlayer(platform::testing::TempFolder& folder, Tree& tree) {
    // Writes a short file, builds the player's tree and loads the file by remote control. It
    // returns null when the module is not found, and callers check for that before using the
    // player.
    CString const path = folder.File("player.wav");
    {
        // The writing object has its own block, so it is closed and destroyed before the player
        // opens the same path.
        CAudioFile file;
        file.SetWaveFormatInt(2, 8000, 2);
        // The channels get the ids 21 and 22 and the unit Pa. Names, ids and unit are what the
        // channel list of the window is later compared with.
        for (unsigned k = 0; k < 2; ++k)
            file.ChannelProps(k).SetProps(k == 0 ? L"Mikrofon" : L"Beschleunigung", int(21 + k),
                                          CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        file.SetSrcBlocklen(256);
        // 256 * 4 = 1024 frames for two channels, at 8000 Hz 0.128 s: long enough for a replay and
        // short enough to wait for its end.
        std::vector<char> const samples = sondrel_test::PatternBytes("int16", 2, 256 * 4);
        EXPECT_TRUE(file.OpenForRecord(path));
        EXPECT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    CSeaBase::ApplicationSea()->SetLine(L"Player-AusgabeFormat", L"0 0 -1");
    tree.Build({{L"Root.Modules", L"CThreadHead Head Head"},
                {L"Head.Modules", L"CWavPlayerModule Player Player"},
                {L"Player.Modules", L"CtOutputWire Out Blocks 21"}});
    auto* player = dynamic_cast<CWavPlayerModuleT*>(tree.Find(L"Player"));
    EXPECT_NE(player, nullptr);
    if (player == nullptr)
        return nullptr;
    // Code 3 of the remote control loads the file named by the last argument, and the answer 1
    // says that a client took the command. Going by the command also enters the file among the
    // recent ones.
    EXPECT_EQ(tree.Manager().CommandDispatcher()->ProcessCommand(L"WavPlayerRemoteControl", 3, nullptr, path), 1);
    platform::ui::PumpPending();
    return player;
}

}  // namespace

namespace {
// Records, at every flow-control command, whether the player window's start button is enabled.
class StartButtonWatch : public CCommandDispatcherClient {
public:
    // Notes the button's state at the moment the command arrives. A look before or after the step
    // would miss that the button is off in between. It returns 0 and does nothing else with the
    // command.
    long OnCommand(unsigned long, void const*, wchar_t const*, void const*) {
        CWnd* start = window != nullptr ? window->GetDlgItem(CWavPlayerWindow::IdStart) : nullptr;
        enabled.push_back(start != nullptr && start->IsWindowEnabled() != FALSE);
        return 0;
    }
    // Null until the test sets it. With no window or no button OnCommand records false.
    CWavPlayerWindow* window = nullptr;
    std::vector<bool> enabled;
};
}  // namespace

// The Insert step of a replay sends its commands with the start button disabled.
TEST_F(SondrelWindowsTest, WavPlayerStartButtonIsOffDuringTheInsertStep) {
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    StartButtonWatch watch;
    watch.window = window;
    CCommandDispatcher* dispatcher = m_tree.Manager().CommandDispatcher();
    dispatcher->AddClient(mcWaveAblaufsteuerKommando, &watch, AsCommandHandler(&StartButtonWatch::OnCommand), L"watch",
                          nullptr);
    // Switches command kind 0 on, so that the Insert step has commands to send and the watch is
    // called.
    player->SetCommandKind(0, true);
    player->ExecuteCuePoint(nullptr, CWavPlayerModuleT::cueInsert);
    // The watch lives on the stack, so it is removed before the checks. An ASSERT that ends the
    // test early would otherwise leave the dispatcher with a pointer to a dead object.
    dispatcher->RemoveClient(&watch);
    // Without this check a step that sent nothing would pass, since the loop below would have
    // nothing to test.
    ASSERT_FALSE(watch.enabled.empty()) << "the Insert step sent its commands";
    for (bool on : watch.enabled)
        EXPECT_FALSE(on);
    EXPECT_TRUE(window->GetDlgItem(CWavPlayerWindow::IdStart)->IsWindowEnabled()) << "on again afterwards";
}

// The wave player's window: the loaded file's channels, the start button through a whole replay,
// and the controls that wait for a pause.
TEST_F(SondrelWindowsTest, WavPlayerWindowShowsTheFileAndFollowsTheReplay) {
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    // Fills the list from the loaded file right away, so the rows can be read without waiting for
    // a message to do it.
    window->FillChannels();
    using W = CWavPlayerWindow;
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(SondrelW(title), L"Wave-Dateien abspielen");
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(W::IdChannels));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(SondrelW(list->GetItemText(1, 1)), L"Beschleunigung");
    // The second channel's id, 21 + 1 as SondrelLoadedPlayer sets it.
    EXPECT_EQ(SondrelW(list->GetItemText(1, 2)), L"22");
    // Pause and single step make sense during a replay and are greyed before it. The path behaves
    // the other way round: it is free now and greyed while the file is played.
    EXPECT_FALSE(facettatest::ControlEnabled(*window, W::IdPause));
    EXPECT_FALSE(facettatest::ControlEnabled(*window, W::IdSingleStep));
    EXPECT_TRUE(facettatest::ControlEnabled(*window, W::IdOptions));
    EXPECT_GT(facettatest::RenderPicture(*window, "sondrel-wave-player.png"), 0u);

    // The notification sent below does not flip the box by itself, as a real click would. The
    // check is set first because the handler reads it to tell a start from a stop.
    window->CheckDlgButton(W::IdStart, BST_CHECKED);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(W::IdStart, BN_CLICKED), 0);
    EXPECT_TRUE(player->StartChecked());
    EXPECT_TRUE(facettatest::ControlEnabled(*window, W::IdPause));
    EXPECT_FALSE(facettatest::ControlEnabled(*window, W::IdPath));
    EXPECT_GT(facettatest::RenderPicture(*window, "sondrel-wave-player-playing.png"), 0u);
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        // Playback is driven by messages, so they are handled inside the condition. The wait ends
        // when the start button's state and the output have both finished.
        platform::ui::PumpPending();
        return !player->StartChecked() && !player->Playing();
    }));
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdStart), UINT(BST_UNCHECKED));
    EXPECT_TRUE(facettatest::ControlEnabled(*window, W::IdPath));
}

namespace {

// Clicks the middle of a cell. The rectangle is in the list's client coordinates, which is what
// SendClick expects with the list's handle.
void ClickCell(CXListCtrl& list, int row, int column) {
    CRect rect;
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect));
    platform::ui::SendClick(list.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
    platform::ui::PumpPending();
}

// The monitor below a thread head; application signals 7 and 20 ("Time", "Speed") have full
// scale 2, the third channel's signal has no property record. Its parameters: inactive, left 7,
// right 20, automatic gain, 0 dB.
class SondrelMonitorWindowTest : public SondrelWindowsTest {
protected:
    // An id that has no property record. OpenMonitor checks that, because a record for it would
    // add a third row to the list.
    static constexpr int kUnknownSignal = 47110;
    // The fields of the line in order: active, coupling, left signal, right signal, automatic
    // gain, gain in dB. Tests pass another line to start from other settings and read single
    // fields back with Param.
    CMonitorModuleDlg& OpenMonitor(std::wstring const& params = L"0 0 7 20 1 0 0") {
        auto& properties = m_params.AppSignalProperty();
        for (int id : {7, 20}) {
            QVAppSignalProperty record;
            // A calibration factor of 0.5 gives a full scale of 2, the reciprocal. Peaks of 1.0
            // and 0.1 then stand at 50% and 5%.
            record.CalibrationFactor = 0.5f;
            record.VyrFactor = 1.0f;
            // insert leaves an existing entry as it is and returns its place. The assignment
            // through that iterator overwrites a record the lake already had for the signal, so
            // the factors are known either way.
            properties.insert({QIdx1(id), record}).first->second = record;
        }
        EXPECT_EQ(properties.find(QIdx1(kUnknownSignal)), properties.end());
        CSeaBase::ApplicationSea()->SetLine(L"Mon", params.c_str());
        m_tree.Build({{L"Root.Modules", L"CThreadHead Head Head"},
                      {L"Head.Modules", L"CMonitorModule Mon Mon"},
                      {L"Mon.Modules", L"CtInputWire Input Blocks 17"}});
        m_monitor = dynamic_cast<CMonitorModule*>(m_tree.Find(L"Mon"));
        EXPECT_NE(m_monitor, nullptr);
        m_monitor->OnPopupDialog();
        platform::ui::PumpPending();
        CMonitorModuleDlg* window = sondrelui::MonitorDialogOf(*m_monitor);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->IsWindow());
        return *window;
    }
    // One block of alternating amplitudes on the three channels.
    void Feed(float a, float b, float c) {
        // 250 samples at 1000 Hz make a block of 0.25 s, the time step behind the fall of the
        // peaks. The sign changes from sample to sample, so the peak of a channel is its
        // amplitude.
        std::vector<std::vector<float>> channels(3, std::vector<float>(250));
        for (size_t i = 0; i < 250; ++i) {
            float const sign = i % 2 == 0 ? 1.0f : -1.0f;
            channels[0][i] = sign * a;
            channels[1][i] = sign * b;
            channels[2][i] = sign * c;
        }
        CTypedSignal<uint32_t> const signal = MuxOf(channels, {7, 20, kUnknownSignal}, 1.0f / 1000.0f);
        // The block goes straight into the monitor as a player's event and not over the wire, so
        // no thread has to be waited for. The pump lets the window take the new levels.
        m_monitor->OnPlayerEvent(3, &signal);
        platform::ui::PumpPending();
    }
    int Param(int index) { return CSeaBase::ApplicationSea()->LookupGetInt(L"Mon", index, -99); }

    CMonitorModule* m_monitor = nullptr;
};

}  // namespace

TEST_F(SondrelMonitorWindowTest, ListsTheScalableChannelsWithTheirLevels) {
    using M = CMonitorModuleDlg;
    CMonitorModuleDlg& window = OpenMonitor();
    // The "0 dB" button is a colour button in green, lighter under the pointer.
    auto* zero = dynamic_cast<CColorButton*>(CWnd::FromHandlePermanent(window.GetDlgItem(M::IdZeroDb)->m_hWnd));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetFgColor(), RGB(0, 128, 0));
    EXPECT_EQ(zero->GetHotFgColor(), RGB(0, 224, 0));
    Feed(1.0f, 0.1f, 5.0f);
    CXListCtrl& list = window.List();
    // The third signal has no property record: the monitor cannot scale it and the list leaves it out.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(SondrelW(list.GetItemText(0, 0)), L"Time");
    EXPECT_EQ(SondrelW(list.GetItemText(1, 0)), L"Speed");
    // The radio buttons come from the parameters: left plays signal 7, the first row, and right
    // plays signal 20, the second.
    EXPECT_TRUE(list.GetItemRadioOn(0, M::kLeftColumn));
    EXPECT_FALSE(list.GetItemRadioOn(0, M::kRightColumn));
    EXPECT_TRUE(list.GetItemRadioOn(1, M::kRightColumn));
    // Peaks of 1.0 and 0.1 at full scale 2.
    EXPECT_EQ(SondrelW(window.LevelTexts(0).first), L" 50% =");
    // 1.0 / 2 = 0.5, and 20 * log10(0.5) = -6.0 dB. For the second channel 0.1 / 2 = 0.05 gives
    // -26.0 dB.
    EXPECT_EQ(SondrelW(window.LevelTexts(0).second), L"-6.0 dB");
    EXPECT_EQ(SondrelW(window.LevelTexts(1).first), L"  5% =");
    EXPECT_EQ(SondrelW(window.LevelTexts(1).second), L"-26.0 dB");
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-monitor.png"), 0u);

    // A double click on a level cell shows physical values: the level of full scale in its unit.
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
    // The last argument makes it a double click. It switches the whole list between percent with
    // dB and physical values, and a second one switches back.
    platform::ui::SendClick(list.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y, true);
    platform::ui::PumpPending();
    ASSERT_TRUE(window.PhysicalValues());
    // The first text is the peak, the second the full scale with its unit, so the cell reads as
    // "1.00 of 2.0 Pa". The numbers go through the same formatting call as in the window.
    EXPECT_EQ(SondrelW(window.LevelTexts(0).first), SondrelW(Formatting::format(1.0, 2, 6) + L"  of"));
    EXPECT_EQ(SondrelW(window.LevelTexts(0).second), SondrelW(Formatting::format(2.0, 1, 6) + L" Pa"));
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-monitor-physical.png"), 0u);

    // Silence: the peaks fall by exp(-0.25 s / 1.5 s) a block until no dB value is shown.
    platform::ui::SendClick(list.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_FALSE(window.PhysicalValues());
    Feed(0.0f, 0.0f, 0.0f);
    // One silent block of 0.25 s multiplies the peak by exp(-0.25 / 1.5) = 0.846, and 50% * 0.846
    // = 42%.
    EXPECT_EQ(SondrelW(window.LevelTexts(0).first), L" 42% =");
    // With these 60 blocks 61 silent ones have passed, a factor of exp(-61 / 6), about 3.8e-5. The
    // second channel has fallen from 0.05 to about 1.9e-6, some -114 dB, and the dash text
    // replaces the number.
    for (int i = 0; i < 60; ++i)
        Feed(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(SondrelW(window.LevelTexts(1).second), L"- x -");
}

TEST_F(SondrelMonitorWindowTest, BarWidthFollowsTheLevelScale) {
    struct Case {
        float level;
        int width;
    } const cases[] = {{1.0f, 100}, {2.0f, 100}, {0.5f, 50}, {0.125f, 25}, {1e-4f, 0}, {5e-5f, 0}, {0.0f, 0}};
    // Full scale and above fill the bar, and at half of full scale it is half long. Below that the
    // width is sqrt(level / 2): 0.125 gives 0.25, so 25 of 100. At 1e-4 this would be 0.7 and the
    // result is 0.
    for (Case const& c : cases) {
        EXPECT_EQ(CMonitorModuleDlg::BarWidth(c.level, 100), c.width) << c.level;
    }
    // Below half of full scale the bar follows the square root.
    EXPECT_EQ(CMonitorModuleDlg::BarWidth(1e-3f, 100), 2);
    // sqrt(0.03125 / 2) = 0.125, so 12.5 of 100. The fraction is cut off, not rounded up.
    EXPECT_EQ(CMonitorModuleDlg::BarWidth(0.03125f, 100), 12);
}

// User command 0 is checked while the dialog is open; other commands are left alone.
TEST_F(SondrelMonitorWindowTest, UserCommandZeroIsCheckedWhileTheDialogIsOpen) {
    CMonitorModuleDlg& window = OpenMonitor();
    CCmdUI ui;
    m_monitor->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    CCmdUI other;
    // A mark the module would not set itself. If it is still 7 after the call, the monitor has
    // left the foreign command alone.
    other.m_nCheck = 7;
    m_monitor->OnUpdateUserIfCommand(1, &other);
    EXPECT_EQ(other.m_nCheck, 7);
    // Cancel ends the dialog's window, and the next update of command 0 finds it closed. The ui
    // object still held 1, so the 0 is newly written.
    window.SendMessage(WM_COMMAND, IDCANCEL, 0);
    m_monitor->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.m_nCheck, 0);
}

TEST_F(SondrelMonitorWindowTest, ControlsReachTheModulesParameters) {
    using M = CMonitorModuleDlg;
    // Starts with monitoring, coupling and automatic gain all off, unlike the default line, so
    // that each click below has something to switch on.
    CMonitorModuleDlg& window = OpenMonitor(L"0 0 7 20 0 0 0");
    Feed(1.0f, 0.1f, 0.0f);
    CXListCtrl& list = window.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Monitoring off: coupling and automatic gain are disabled, the device list is not.
    EXPECT_FALSE(facettatest::ControlEnabled(window, M::IdCoupling));
    EXPECT_TRUE(facettatest::ControlEnabled(window, M::IdDevice));

    // The right loudspeaker takes the first channel.
    ClickCell(list, 0, M::kRightColumn);
    EXPECT_TRUE(list.GetItemRadioOn(0, M::kRightColumn));
    EXPECT_FALSE(list.GetItemRadioOn(1, M::kRightColumn));
    // Field 3 is the right signal, now 7 like the left one in field 2. Without coupling the click
    // changes one side only.
    EXPECT_EQ(Param(3), 7);
    EXPECT_EQ(Param(2), 7);

    ASSERT_TRUE(facettatest::ClickControl(window, M::IdActive));
    EXPECT_EQ(Param(0), 1);
    EXPECT_TRUE(facettatest::ControlEnabled(window, M::IdCoupling));
    // The device cannot be changed while it is in use, so its list is greyed when monitoring
    // starts, just as coupling becomes usable.
    EXPECT_FALSE(facettatest::ControlEnabled(window, M::IdDevice));

    // Coupled, a left choice takes the right loudspeaker along.
    // Both play the first channel already: coupling alone changes no channel.
    ASSERT_TRUE(facettatest::ClickControl(window, M::IdCoupling));
    EXPECT_EQ(m_monitor->Params().coupling, 1);
    // The left cell of the second row is clicked, and with coupling on both sides go to signal 20.
    // The right column of the list is checked too, since that radio button was not clicked.
    ClickCell(list, 1, M::kLeftColumn);
    EXPECT_EQ(Param(1), 1);
    EXPECT_EQ(Param(2), 20);
    EXPECT_EQ(Param(3), 20);
    EXPECT_TRUE(list.GetItemRadioOn(1, M::kRightColumn));
    EXPECT_FALSE(list.GetItemRadioOn(0, M::kRightColumn));
    EXPECT_FALSE(list.GetItemRadioOn(0, M::kLeftColumn));

    // The slider counts when released; "0 dB" and automatic gain bring a raised gain back.
    auto* slider = static_cast<CSliderCtrl*>(window.GetDlgItem(M::IdSlider));
    ASSERT_NE(slider, nullptr);
    slider->SetPos(-25);
    // While the thumb is dragged the gain in field 5 stays at 0. The end-of-track message that
    // follows stores the -25 of the slider's position.
    window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    EXPECT_EQ(Param(5), 0);
    window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    EXPECT_EQ(Param(5), -25);
    ASSERT_TRUE(facettatest::ClickControl(window, M::IdZeroDb));
    EXPECT_EQ(Param(5), 0);
    EXPECT_EQ(slider->GetPos(), 0);
    // A raised gain of 30 is set on purpose: it is what automatic gain has to take back when it is
    // switched on.
    slider->SetPos(30);
    window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    EXPECT_EQ(Param(5), 30);
    ASSERT_TRUE(facettatest::ClickControl(window, M::IdAuto));
    EXPECT_EQ(Param(4), 1);
    EXPECT_EQ(Param(5), 0);
    EXPECT_EQ(slider->GetPos(), 0);
    // A lowered gain stays under automatic gain.
    slider->SetPos(-10);
    window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    // The first click turns automatic gain off, the second turns it on again. The gain of -10
    // outlasts that, unlike the +30 above, so switching on limits a gain to 0 and does not reset
    // it.
    ASSERT_TRUE(facettatest::ClickControl(window, M::IdAuto));
    ASSERT_TRUE(facettatest::ClickControl(window, M::IdAuto));
    EXPECT_EQ(Param(5), -10);

    // "OK" closes; the module knows the dialog is shut.
    ASSERT_TRUE(facettatest::ClickControl(window, IDOK));
    EXPECT_FALSE(window.IsWindow());
    // The popup call shows the same dialog object again, so the reference taken at the start of
    // the test stays valid after the window was closed.
    m_monitor->OnPopupDialog();
    EXPECT_TRUE(window.IsWindow());
}

namespace {

// Steps run one after the other from a timer while a dialog is modal.
std::vector<std::function<void()>> g_sondrelSteps;
// Index of the step to run next. It is raised before the step is called, so a step that came too
// early can lower it and will be run again at the next tick.
size_t g_sondrelStep = 0;

// True while a step runs. A step may open windows or pump messages, and the timer can fire inside
// that.
bool g_sondrelInStep = false;

// A step that pumps messages itself is not interrupted by the next one.
void CALLBACK SondrelNextStep(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks during a step and ticks after the last step do nothing. The timer keeps running until
    // the modal call has returned, so both cases do occur.
    if (g_sondrelInStep || g_sondrelStep >= g_sondrelSteps.size())
        return;
    g_sondrelInStep = true;
    // The index moves on before the call, not after it. A step that subtracts 1 therefore repeats
    // itself, and one that closes the dialog is counted as done.
    g_sondrelSteps[g_sondrelStep++]();
    g_sondrelInStep = false;
}

// The modal dialog a call opens, driven by the steps.
void SondrelRunModalCall(std::function<void()> const& call, std::vector<std::function<void()>> steps) {
    // The steps lie in globals because a timer's callback takes no pointer of ours. They may refer
    // to locals of the test: the modal call returns and the timer is stopped before those locals
    // go.
    g_sondrelStep = 0;
    g_sondrelSteps = std::move(steps);
    // A timer without a window. Its callback is called by whatever loop takes messages out of the
    // queue, and during the call that is the dialog's own modal loop.
    UINT_PTR const timer = ::SetTimer(nullptr, 0, 20, SondrelNextStep);
    // Blocks until a step closes the dialog. The last step has to do that, or the call does not
    // come back.
    call();
    ::KillTimer(nullptr, timer);
    // The dialog may have closed before the later steps had their turn. Their expectations would
    // then have been skipped without a word, so the count is checked.
    EXPECT_EQ(g_sondrelStep, g_sondrelSteps.size());
}

// The same for a dialog object at hand. The result of DoModal, such as IDOK or IDCANCEL, is
// carried out of the lambda.
INT_PTR SondrelRunModal(CDialog3d& dialog, std::vector<std::function<void()>> steps) {
    INT_PTR result = 0;
    SondrelRunModalCall([&] { result = dialog.DoModal(); }, std::move(steps));
    return result;
}

void SondrelSlide(CWnd& dialog, int id, int position) {
    auto* slider = static_cast<CSliderCtrl*>(dialog.GetDlgItem(id));
    ASSERT_NE(slider, nullptr);
    // SetPos does not notify the dialog. The end-of-track message makes it read the new position,
    // as letting go of the slider would.
    slider->SetPos(position);
    dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
}

}  // namespace

// The options of a 16-bit stereo file at 8000 Hz without cue points: its block sizes, swapping
// offered, the test-cycle part off; OK hands block size, speed, swap, switches and command kinds
// to the player.
TEST_F(SondrelWindowsTest, WavPlayerOptionsReachThePlayer) {
    using O = CWavPlayerOptionenDlg;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    // Set to 0 so that the 1 read after OK comes from the dialog, which forces the file's factors
    // when the calibration is not confirmed.
    player->PlaybackOptions().calibFromWave = 0;
    // The starting value is kept because the test flips it. It then does not depend on which
    // command kinds are on by default.
    bool const kind2 = player->CommandKind(2);
    CWavPlayerOptionenDlg dialog(*player);
    // Takes rate, channels and calibration from the player's file. It is called before DoModal, so
    // the controls show these values when the dialog opens.
    dialog.FillFromFile();
    std::vector<std::wstring> sizes;
    std::wstring label;
    std::wstring commandText;
    int commandRows = -1;
    int commandWidth = -1;
    // The variables start with the opposite of what is expected. A step that did not run, or a
    // control that was not read, then fails the checks after the dialog.
    bool calibrationChecked = false, calibrationEnabled = true, swapVisible = false, autoEnabled = true,
         listEnabled = true;
    INT_PTR const result =
        SondrelRunModal(dialog, {[&] {
                                     sizes = SondrelComboItems(dialog, O::IdBlockSize);
                                     calibrationChecked = dialog.IsDlgButtonChecked(O::IdCalibration) == BST_CHECKED;
                                     calibrationEnabled = facettatest::ControlEnabled(dialog, O::IdCalibration);
                                     swapVisible = dialog.GetDlgItem(O::IdSwap)->IsWindowVisible() != FALSE;
                                     autoEnabled = facettatest::ControlEnabled(dialog, O::IdAutoPlayback);
                                     listEnabled = dialog.Commands().IsWindowEnabled() != FALSE;
                                     commandRows = dialog.Commands().GetItemCount();
                                     commandWidth = dialog.Commands().GetColumnWidth(0);
                                     if (commandRows > 4)
                                         commandText = SondrelW(dialog.Commands().GetItemText(4, 0));
                                     // The entry is chosen by its full text: 2048 frames at 8000
                                     // Hz last 0.256 s.
                                     SondrelChoose(dialog, O::IdBlockSize, L"2048 (0.256 s)");
                                     // Slider position 7 arrives in the player as speed setting 6,
                                     // one less, and the label shows "1 : 1.5" for it.
                                     SondrelSlide(dialog, O::IdSpeed, 7);
                                     label = SondrelW(facettatest::ControlText(dialog, O::IdSpeedLabel));
                                     facettatest::ClickControl(dialog, O::IdSwap);
                                     facettatest::ClickControl(dialog, O::IdNoLearning);
                                     // Row 2 is set to the opposite of its present state. The list
                                     // is greyed at that moment, yet a box set from code is kept
                                     // and handed over with OK.
                                     dialog.Commands().SetCheckbox(2, 0, kind2 ? 0 : 1);
                                     facettatest::RenderPicture(dialog, "sondrel-wave-player-options.png");
                                 },
                                 [&] {
                                     // The box belongs to the part for test cycles, which is off
                                     // for a file without cue points, so the click of the first
                                     // step has not ticked it. A step of its own looks after the
                                     // messages of the first were handled.
                                     EXPECT_EQ(dialog.IsDlgButtonChecked(O::IdNoLearning), UINT(BST_UNCHECKED));
                                     EXPECT_EQ(dialog.Commands().GetCheckbox(2, 0), kind2 ? 0 : 1);
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                 }});
    EXPECT_EQ(result, IDOK);
    // 1024, 2048, 4096, then a fiftieth, a twentieth and a tenth of a second.
    EXPECT_EQ(sizes, (std::vector<std::wstring>{L"1024 (0.128 s)", L"2048 (0.256 s)", L"4096 (0.512 s)",
                                                L"160 (0.020 s)", L"400 (0.050 s)", L"800 (0.100 s)"}));
    // No confirmed calibration: the file's factors are forced and the choice greyed.
    EXPECT_TRUE(calibrationChecked);
    EXPECT_FALSE(calibrationEnabled);
    EXPECT_TRUE(swapVisible);
    EXPECT_FALSE(autoEnabled);
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(commandRows, CWavPlayerModuleT::kCommandKinds);
    EXPECT_EQ(commandWidth, 100);
    EXPECT_EQ(commandText, L"Gear shift tests (SGW/EGW)");
    EXPECT_EQ(label, L"1 : 1.5");

    EXPECT_EQ(player->BlockFrames(), 2048u);
    EXPECT_EQ(player->SpeedSetting(), 6);
    EXPECT_FLOAT_EQ(player->SpeedFactor(), CWavPlayerModuleT::SpeedFactorOf(6));
    EXPECT_TRUE(player->SwapChannels());
    EXPECT_FALSE(player->AutoPlayback());
    EXPECT_EQ(player->PlaybackOptions().noLearning, 0);
    EXPECT_EQ(player->PlaybackOptions().calibFromWave, 1);
    // The source of the calibration went from 0 to 1 with this dialog, and the player is told so
    // besides getting the new value.
    EXPECT_TRUE(player->PlaybackOptions().calibSourceChanged);
    EXPECT_EQ(player->CommandKind(2), !kind2);
}

// Cancel leaves the player's block size and speed; with the audio monitor on, the notice stands
// in place of the speed slider.
TEST_F(SondrelWindowsTest, WavPlayerOptionsCancelAndMonitorNotice) {
    using O = CWavPlayerOptionenDlg;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    // The switch for the audio monitor is set in the application's sea before the dialog is made,
    // since it decides between slider and notice. It is reset right after the modal call, ahead of
    // the checks.
    CSeaBase::ApplicationSea()->LookupSetBool(L"AudioSignalMonitor", true, 0);
    unsigned const frames = player->BlockFrames();
    int const speed = player->SpeedSetting();
    // A precondition: automatic playback has to be on now, or the check after Cancel would prove
    // nothing. The OK in the test above leaves it off.
    ASSERT_TRUE(player->AutoPlayback());
    CWavPlayerOptionenDlg dialog(*player);
    dialog.FillFromFile();
    bool noticeShown = false, sliderShown = true;
    LOGBRUSH noticeBrush{};
    int noticeBackground = 0;
    INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                               CWnd* notice = dialog.GetDlgItem(O::IdMonitorNotice);
                                               noticeShown = notice->IsWindowVisible();
                                               sliderShown = dialog.GetDlgItem(O::IdSpeed)->IsWindowVisible();
                                               // A memory device context stands in for the screen.
                                               // The dialog's colour handler sets the background
                                               // mode in it and returns the brush, so both can be
                                               // read without comparing pixels.
                                               HDC dc = ::CreateCompatibleDC(nullptr);
                                               auto const brush = reinterpret_cast<HBRUSH>(
                                                   dialog.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                      reinterpret_cast<LPARAM>(notice->m_hWnd)));
                                               // Read before the context is deleted, as the mode is
                                               // kept in it. The brush is not part of the context
                                               // and can still be asked for its colour afterwards.
                                               noticeBackground = ::GetBkMode(dc);
                                               ::DeleteDC(dc);
                                               if (brush != nullptr)
                                                   ::GetObject(brush, sizeof noticeBrush, &noticeBrush);
                                               // Another block size is chosen and then dropped by
                                               // Cancel. Without a real change the unchanged frames
                                               // below would say nothing.
                                               SondrelChoose(dialog, O::IdBlockSize, L"800 (0.100 s)");
                                               dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                           }});
    CSeaBase::ApplicationSea()->LookupSetBool(L"AudioSignalMonitor", false, 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(noticeShown);
    EXPECT_FALSE(sliderShown);
    // The notice is drawn without a text background on the light-blue brush.
    EXPECT_EQ(noticeBackground, TRANSPARENT);
    EXPECT_EQ(noticeBrush.lbColor, RGB(192, 192, 255));
    EXPECT_EQ(player->BlockFrames(), frames);
    EXPECT_EQ(player->SpeedSetting(), speed);
    EXPECT_TRUE(player->AutoPlayback()) << "a cancelled dialog leaves automatic playback on";
}

namespace {

// Properties for the channel dialog. Coding, kind, signal type and id vary between the tests; the
// other values are fixed, and tests rely on them: calibration 2, offset 0.5, 60 pulses.
AudioFile::CAudioChannelProps SondrelChannel(int dataType, int kind, int signalType, int id) {
    AudioFile::CAudioChannelProps props;
    props.SetProps(L"Mikrofon", id, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
    props.m_dataType = dataType;
    props.m_kind = kind;
    props.m_signalType = signalType;
    props.m_calibFactor = 2.0f;
    props.m_dcOffset = 0.5f;
    props.m_logRef = 2e-5f;
    props.m_scaleFactor = 1.0f;
    props.m_pulsesPerRev = 60;
    return props;
}

}  // namespace

// A float sensor channel edited: name, a comma decimal, an offset and a log reference of 0 and
// the speed switch reach the properties.
TEST_F(SondrelWindowsTest, ChannelPropsDialogStoresTheEdit) {
    using P = AudioFile::CAudioChannelPropsDlg;
    P dialog(SondrelChannel(2, 2, 1, 21));
    std::wstring coding, offset;
    bool calibrationEnabled = false, id2Enabled = true, pulsesShown = true;
    INT_PTR const result =
        SondrelRunModal(dialog, {[&] {
                            coding = SondrelW(facettatest::ControlText(dialog, P::IdCoding));
                            offset = SondrelW(facettatest::ControlText(dialog, P::IdDcOffset));
                            calibrationEnabled = facettatest::ControlEnabled(dialog, P::IdCalibration);
                            id2Enabled = facettatest::ControlEnabled(dialog, P::IdId2);
                            pulsesShown = dialog.GetDlgItem(P::IdPulses1)->IsWindowVisible() != FALSE;
                            dialog.SetDlgItemText(P::IdName, L"Mikrofon links");
                            // The comma counts as a decimal sign and 1.5 is stored. A reader that
                            // stops at the comma would give 1.
                            dialog.SetDlgItemText(P::IdCalibration, L"1,5");
                            dialog.SetDlgItemText(P::IdDcOffset, L"0");
                            dialog.SetDlgItemText(P::IdLogReference, L"0");
                            dialog.SetDlgItemText(P::IdId1, L"22");
                            // The signal type was 1, a sensor. The speed box adds 2 to it, so the
                            // stored type is 3, both together.
                            dialog.CheckDlgButton(P::IdSpeed, BST_CHECKED);
                            facettatest::RenderPicture(dialog, "sondrel-channel-properties.png");
                            dialog.SendMessage(WM_COMMAND, IDOK, 0);
                        }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(coding, L"IEEE float");
    EXPECT_EQ(offset, L"0.5");
    EXPECT_TRUE(calibrationEnabled);
    // This channel is not coded and has a single id. The field for the second one is greyed, and
    // the field for pulses is hidden.
    EXPECT_FALSE(id2Enabled);
    EXPECT_FALSE(pulsesShown);
    EXPECT_TRUE(dialog.Modified());
    EXPECT_EQ(SondrelW(dialog.m_props.m_name), L"Mikrofon links");
    EXPECT_EQ(dialog.m_props.m_signalId, 22);
    EXPECT_FLOAT_EQ(dialog.m_props.m_calibFactor, 1.5f);
    // An offset can go back to 0.
    EXPECT_EQ(dialog.m_props.m_dcOffset, 0.0f);
    EXPECT_EQ(dialog.m_props.m_logRef, 0.0f);
    EXPECT_EQ(dialog.m_props.m_signalType, 3);
    EXPECT_EQ(SondrelW(dialog.m_props.m_unit.prefixunit(false)), L"Pa");
}

// A coded QRT speed channel: the two words of its id and of its pulses, -1 for 0xFFFF; the
// confirmed ids go back into the two words.
TEST_F(SondrelWindowsTest, ChannelPropsDialogSplitsACodedChannel) {
    using P = AudioFile::CAudioChannelPropsDlg;
    // The high word 0xFFFF reads as -1, the low word is 7. The dialog shows them as two separate
    // ids.
    AudioFile::CAudioChannelProps props = SondrelChannel(3, 1, 2, int(0xFFFF0007u));
    // Two pulse counts in one number: 2 in the high word and 60 in the low one, together 131132.
    props.m_pulsesPerRev = (2 << 16) | 60;
    P dialog(props);
    std::wstring id1, id2, pulses1, pulses2;
    bool id2Enabled = false, sensorEnabled = true, calibrationEnabled = true;
    INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                               id1 = SondrelW(facettatest::ControlText(dialog, P::IdId1));
                                               id2 = SondrelW(facettatest::ControlText(dialog, P::IdId2));
                                               pulses1 = SondrelW(facettatest::ControlText(dialog, P::IdPulses1));
                                               pulses2 = SondrelW(facettatest::ControlText(dialog, P::IdPulses2));
                                               id2Enabled = facettatest::ControlEnabled(dialog, P::IdId2);
                                               sensorEnabled = facettatest::ControlEnabled(dialog, P::IdSensor);
                                               calibrationEnabled =
                                                   facettatest::ControlEnabled(dialog, P::IdCalibration);
                                               dialog.SetDlgItemText(P::IdId1, L"3");
                                               dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           }});
    EXPECT_EQ(result, IDOK);
    // The first id field shows the high word, here -1, and the second the low word, 7.
    EXPECT_EQ(id1, L"-1");
    EXPECT_EQ(id2, L"7");
    // For the pulses it is the other way round: the first field shows the low word 60, the second
    // the high word 2. Code that splits or joins these values has to keep the two orders apart.
    EXPECT_EQ(pulses1, L"60");
    EXPECT_EQ(pulses2, L"2");
    EXPECT_TRUE(id2Enabled);
    EXPECT_FALSE(sensorEnabled);
    EXPECT_FALSE(calibrationEnabled);
    // The 3 typed into the first field goes to the high word: 3 * 65536 + 7 = 196615. The pulses
    // were not edited and come out of the split and the joining as they went in.
    EXPECT_EQ(dialog.m_props.m_signalId, (3 << 16) | 7);
    EXPECT_EQ(dialog.m_props.m_pulsesPerRev, (2 << 16) | 60);
    EXPECT_TRUE(dialog.Modified());
}

// Read-only: OK is greyed and Enter closes as Cancel, the properties untouched.
TEST_F(SondrelWindowsTest, ChannelPropsDialogReadOnly) {
    using P = AudioFile::CAudioChannelPropsDlg;
    P dialog(SondrelChannel(2, 2, 1, 21));
    // Set before DoModal, because the dialog greys its controls when it opens.
    dialog.m_readOnly = true;
    bool okEnabled = true, calibrationEnabled = true;
    INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                               okEnabled = facettatest::ControlEnabled(dialog, IDOK);
                                               calibrationEnabled =
                                                   facettatest::ControlEnabled(dialog, P::IdCalibration);
                                               // A text can be put into a greyed field from code.
                                               // The properties must still hold 0.5 afterwards,
                                               // although OK was sent with 3 in the field.
                                               dialog.SetDlgItemText(P::IdDcOffset, L"3");
                                               dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(calibrationEnabled);
    EXPECT_FALSE(dialog.Modified());
    EXPECT_EQ(dialog.m_props.m_dcOffset, 0.5f);
}

// A double click on a channel of the player's window shows that channel's properties read-only.
TEST_F(SondrelWindowsTest, WavPlayerChannelDoubleClickShowsItsProperties) {
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    window->FillChannels();
    CXListCtrl& list = window->ChannelList();
    std::wstring title, name;
    bool okEnabled = true;
    // The steps are set up by hand, not through SondrelRunModalCall, because no call of this test
    // opens the dialog: the list does, in answer to the double click.
    g_sondrelStep = 0;
    g_sondrelSteps = {[&] {
        CWnd* shown = CWnd::GetActiveWindow();
        // On a slow machine the timer may come before the dialog is up: try again at the next.
        if (shown == nullptr || shown->GetDlgItem(AudioFile::CAudioChannelPropsDlg::IdName) == nullptr) {
            // Takes the count back, so SondrelNextStep calls this same step again at the next
            // tick. The check for 1 at the end therefore holds however many tries it took.
            --g_sondrelStep;
            return;
        }
        CString text;
        shown->GetWindowText(text);
        title = SondrelW(text);
        name = SondrelW(facettatest::ControlText(*shown, AudioFile::CAudioChannelPropsDlg::IdName));
        okEnabled = facettatest::ControlEnabled(*shown, IDOK);
        shown->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }};
    UINT_PTR const timer = ::SetTimer(nullptr, 0, 20, SondrelNextStep);
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
    // The click comes back when the dialog has been closed by the step, since the dialog is modal
    // and opened from the handler of the click.
    platform::ui::SendClick(list.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y, true);
    platform::ui::PumpPending();
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(g_sondrelStep, 1u);
    EXPECT_EQ(title, L"Channel Properties");
    EXPECT_EQ(name, L"Beschleunigung");
    // OK is greyed, so the dialog was opened read-only. The player's channels are shown here and
    // not edited.
    EXPECT_FALSE(okEnabled);
}

namespace {

// A one-channel 16-bit file of `seconds` at `rate`, with a cue point at sample 500, opened for
// its information.
void SondrelCueFile(CAudioFile& opened, CString const& path, unsigned rate, unsigned seconds) {
    {
        // Written by one object and read by another: the block closes the file before `opened`
        // reads its information from the disk.
        CAudioFile file;
        file.SetWaveFormatInt(1, rate, 2);
        file.ChannelProps(0).SetProps(L"Mikrofon", 21, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        // The three values are the sample, the source and the parameter. Tests that look for a
        // position already taken use the sample 500.
        file.AddCuePoint({500, 2, 1});
        // One channel with two bytes a sample: at 44100 Hz and 3 seconds that is 264600 bytes for
        // 132300 samples. The product is formed as size_t.
        std::vector<char> const samples(size_t(rate) * seconds * 2, 0);
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    ASSERT_TRUE(opened.OpenGetInfos(path, 0));
}

// Presses a spin control's upper (later) or lower (earlier) arrow.
void SondrelSpin(CWnd& dialog, int id, bool later) {
    // Builds the notification a spin control sends before it changes. The upper arrow has a delta
    // of -1 and the lower one +1, so "later" is the negative value.
    NMUPDOWN change{};
    change.hdr.hwndFrom = dialog.GetDlgItem(id)->m_hWnd;
    change.hdr.idFrom = UINT_PTR(id);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = later ? -1 : 1;
    dialog.SendMessage(WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&change));
}

}  // namespace

// The spins step the position in hundreds of samples, stop at the start and the end, and the
// coarse step follows the file's length.
TEST_F(SondrelWindowsTest, CuePointDialogStepsThePosition) {
    using E = AudioFile::CCuePointEditDialog;
    CAudioFile file;
    SondrelCueFile(file, m_folder.File("cues.wav"), 44100, 3);
    // The cue point at sample 12345 with source 5 and parameter 7. Only the position is changed,
    // so 5 and 7 have to come out unchanged.
    E dialog({12345, 5, 7}, &file, nullptr);
    std::vector<unsigned> positions;
    std::wstring time;
    INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                               // 12345 + 44100 = 56445, which is rounded to 56400.
                                               SondrelSpin(dialog, E::IdSpinSecond, true);
                                               positions.push_back(dialog.EditedSample());
                                               time = SondrelW(facettatest::ControlText(dialog, E::IdTime));
                                               // A hundredth of a second is 441 samples: 56400 -
                                               // 441 = 55959 becomes 56000. The rounding goes to
                                               // the nearest hundred and not downwards.
                                               SondrelSpin(dialog, E::IdSpinFine, false);
                                               positions.push_back(dialog.EditedSample());
                                               // Ten seconds are 441000 samples, far more than lie
                                               // before the position, so it stops at 0. The step in
                                               // the other direction stops at the file's length,
                                               // 132300.
                                               SondrelSpin(dialog, E::IdSpinCoarse, false);
                                               positions.push_back(dialog.EditedSample());
                                               SondrelSpin(dialog, E::IdSpinCoarse, true);
                                               positions.push_back(dialog.EditedSample());
                                               // A typed position is taken as it is, without
                                               // rounding to hundreds: 22050 stays 22050.
                                               dialog.SetDlgItemText(E::IdSample, L"22050");
                                               positions.push_back(dialog.EditedSample());
                                               dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           }});
    EXPECT_EQ(result, IDOK);
    // 12345 + 1 s at 44100 Hz, rounded to hundreds; 0.01 s back; 10 s back to the start; 10 s on
    // to the end; a typed position.
    EXPECT_EQ(positions, (std::vector<unsigned>{56400, 56000, 0, 132300, 22050}));
    CString expected;
    CAudioFileHelper(&file).FormatSampleTime(56400, expected, true);
    EXPECT_EQ(time, SondrelW(expected));
    EXPECT_FLOAT_EQ(dialog.CoarseStep(), 10.0f);
    EXPECT_TRUE(dialog.m_positionChanged);
    EXPECT_EQ(dialog.m_resultSample, 22050u);
    EXPECT_EQ(dialog.m_resultSource, 5);
    EXPECT_EQ(dialog.m_resultParam, 7);

    CAudioFile longer;
    SondrelCueFile(longer, m_folder.File("long.wav"), 1000, 121);
    // The coarse step grows with the file: 10 s for the file of 3 s above, 60 s for this one of
    // 121 s.
    EXPECT_FLOAT_EQ(E({0, 5, 0}, &longer, nullptr).CoarseStep(), 60.0f);
}

// The kind's parameter list, a position taken by another cue point, one beyond the end, the
// dashes giving kind 0, and deletion.
TEST_F(SondrelWindowsTest, CuePointDialogKindsAndChecks) {
    using E = AudioFile::CCuePointEditDialog;
    CAudioFile file;
    SondrelCueFile(file, m_folder.File("cues.wav"), 1000, 2);
    std::vector<CString> messages;
    // Answers for the questions with Yes and No, in the order they come: first stay in the dialog,
    // then accept the position.
    std::vector<int> answers = {IDNO, IDYES};
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT type) {
            messages.push_back(text);
            // A plain message gets OK and uses up no answer. The notice about a taken position is
            // of that kind, so the two answers are left for the question about the end of the
            // file.
            if ((type & MB_YESNO) == 0 || answers.empty())
                return IDOK;
            int const answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    E dialog({100, 1, 0}, &file, nullptr);
    std::vector<std::wstring> lists;
    bool listShown = false, stillOpen = false;
    INT_PTR const result =
        SondrelRunModal(dialog, {[&] {
                                     SondrelChoose(dialog, E::IdSource, L"Ratio/Diff");
                                     listShown = dialog.GetDlgItem(E::IdParameterList)->IsWindowVisible() != FALSE;
                                     for (std::wstring const& item : SondrelComboItems(dialog, E::IdParameterList))
                                         lists.push_back(item);
                                     SondrelChoose(dialog, E::IdParameterList, L"Finished");
                                     SondrelChoose(dialog, E::IdSource, L"\u2014\u2014\u2014");
                                     dialog.SetDlgItemText(E::IdSample, L"500");
                                     // Sample 500 is taken by the cue point of the file, so the
                                     // dialog reports it and stays open.
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                     dialog.SetDlgItemText(E::IdSample, L"2500");
                                     // The file has 2 s * 1000 Hz = 2000 samples, and 2500 lies
                                     // beyond. The dialog asks, gets the No and stays open.
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                     stillOpen = dialog.IsWindowVisible() != FALSE;
                                     facettatest::RenderPicture(dialog, "sondrel-cue-point.png");
                                 },
                                 [&] { dialog.SendMessage(WM_COMMAND, IDOK, 0); }});
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(lists, (std::vector<std::wstring>{L"(intermediate)", L"Start Ratio Test", L"Start Diff Test", L"Finished",
                                                L"Cancelled"}));
    EXPECT_TRUE(stillOpen);
    // One notice for sample 500 and the question for 2500 twice, answered No in the first step and
    // Yes in the second.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(SondrelW(messages[0]), SondrelW(SondrelLoadString(sondrel_text::CueAtPosition)));
    EXPECT_EQ(SondrelW(messages[1]), SondrelW(SondrelLoadString(sondrel_text::CueBeyondEnd)));
    EXPECT_EQ(dialog.m_resultSource, 0);
    // "Finished" is the fourth entry, parameter 3. It was chosen under "Ratio/Diff" and is kept
    // when the source changes to the dashes, whose number is 0.
    EXPECT_EQ(dialog.m_resultParam, 3);
    EXPECT_EQ(dialog.m_resultSample, 2500u);
    EXPECT_FALSE(dialog.DeleteIt());

    // Deletion not allowed: the box is greyed and DeleteIt stays false.
    E kept({100, 2, 1}, &file, nullptr);
    // Set before the dialog opens, like the read-only switch of the channel dialog, because the
    // box is greyed at opening.
    kept.m_deletionAllowed = false;
    bool deleteEnabled = true;
    SondrelRunModal(kept, {[&] {
                        deleteEnabled = facettatest::ControlEnabled(kept, E::IdDelete);
                        kept.SendMessage(WM_COMMAND, IDOK, 0);
                    }});
    EXPECT_FALSE(deleteEnabled);
    EXPECT_FALSE(kept.DeleteIt());
}

// The gear-shift parameter: a valid edit is packed; a start gear of 101 or an IP parameter of
// 4999 is refused and the dialog stays open.
TEST_F(SondrelWindowsTest, CuePointGearShiftParameter) {
    using G = AudioFile::CCuePointParamSgwEgw;
    // The inputs are texts, as typed. Two valid rows cover the usual case and the edges of the
    // ranges, and the two refused ones break a single limit each.
    struct Case {
        wchar_t const* startGear;
        wchar_t const* startIp;
        wchar_t const* endGear;
        wchar_t const* endIp;
        bool valid;
    } const cases[] = {{L"3", L"5001", L"4", L"5002", true},
                       {L"-1", L"5001", L"100", L"5125", true},
                       {L"101", L"5001", L"4", L"5001", false},
                       {L"3", L"5001", L"4", L"4999", false}};
    for (Case const& c : cases) {
        std::vector<CString> messages;
        // The comma expression stores the text and returns IDOK. The hook is put back in the same
        // round, before the checks, so it does not hold on to the list of a round that has ended.
        platform::MessageBoxHook const previous = platform::SetMessageBoxHook(
            [&](CString const& text, CString const&, UINT) { return messages.push_back(text), IDOK; });
        G dialog(nullptr);
        bool open = false;
        INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                                   // Of the pair from IdSgw to IdEgw the second is
                                                   // chosen; it comes back as action 1.
                                                   dialog.CheckRadioButton(G::IdSgw, G::IdEgw, G::IdEgw);
                                                   dialog.SetDlgItemText(G::IdStartGear, c.startGear);
                                                   dialog.SetDlgItemText(G::IdStartIp, c.startIp);
                                                   dialog.SetDlgItemText(G::IdEndGear, c.endGear);
                                                   dialog.SetDlgItemText(G::IdEndIp, c.endIp);
                                                   dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                                   // A valid input has closed the dialog by now. Cancel
                                                   // is sent only to one that is still open, and this
                                                   // is what lets the modal call of a refused row
                                                   // return.
                                                   open = dialog.IsWindowVisible() != FALSE;
                                                   if (open)
                                                       dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                               }});
        platform::SetMessageBoxHook(previous);
        // Names the start gear and the end parameter of the row in each failure below; without it
        // the four rows would look the same.
        SCOPED_TRACE(testing::Message() << SondrelW(CString(c.startGear)) << " " << SondrelW(CString(c.endIp)));
        EXPECT_EQ(result, c.valid ? IDOK : IDCANCEL);
        EXPECT_EQ(open, !c.valid);
        EXPECT_EQ(messages.size(), c.valid ? 0u : 1u);
        if (!c.valid)
            continue;
        // The outputs start at -9, which none of the rows uses, so a value that the decoder leaves
        // out is noticed.
        int param = dialog.m_param, action = -9, startGear = -9, startIp = -9, endGear = -9, endIp = -9;
        CAudioFileHelper::DecodeSgwEgwParameter(param, action, startGear, startIp, endGear, endIp, true);
        EXPECT_EQ(action, 1);
        EXPECT_EQ(startGear, std::stoi(c.startGear));
        EXPECT_EQ(endGear, std::stoi(c.endGear));
        EXPECT_EQ(endIp, std::stoi(c.endIp));
        // The start gear -1 stands for no gear, and its parameter is then not kept: the second row
        // typed 5001 and gets -1 back.
        EXPECT_EQ(startIp, startGear == -1 ? -1 : std::stoi(c.startIp));
    }
}

// The two cue point windows carry the captions of the string table, in the language chosen.
TEST_F(SondrelWindowsTest, CuePointDialogCaptionsFollowTheLanguage) {
    CAudioFile file;
    SondrelCueFile(file, m_folder.File("cues.wav"), 1000, 2);
    struct Case {
        LANGID language;
        wchar_t const* edit;
        wchar_t const* gear;
    };
    for (Case const& c : {Case{LANG_GERMAN, L"Cue Point bearbeiten", L"Cue Point Parameter SGW-EGW"},
                          Case{LANG_ENGLISH, L"Edit Cue Point", L"Cue Point Parameter SGW-EGW"}}) {
        // The language is chosen before the dialogs are made, as the captions are loaded for the
        // window. It is set back to 0 after both have closed, ahead of the checks.
        platform::SetResourceLanguage(c.language);
        CString edit, gear;
        AudioFile::CCuePointEditDialog dialog({100, 2, 1}, &file, nullptr);
        SondrelRunModal(dialog, {[&] {
                            dialog.GetWindowText(edit);
                            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                        }});
        AudioFile::CCuePointParamSgwEgw parameter(nullptr);
        // The second window is opened as well, although its caption is the same in both languages:
        // the test shows that it is found in either.
        SondrelRunModal(parameter, {[&] {
                            parameter.GetWindowText(gear);
                            parameter.SendMessage(WM_COMMAND, IDCANCEL, 0);
                        }});
        platform::SetResourceLanguage(0);
        EXPECT_EQ(SondrelW(edit), std::wstring(c.edit));
        EXPECT_EQ(SondrelW(gear), std::wstring(c.gear));
    }
}

// The information of a file without metadata: its cue points with their times, the channel view
// with a QRT channel's two words, and the view kept for the next opening.
TEST_F(SondrelWindowsTest, FileInfoDialogShowsCuePointsAndChannels) {
    using I = CAudioFileInfoDlg;
    CString const path = m_folder.File("info.wav");
    {
        CAudioFile file;
        file.SetWaveFormatInt(2, 1000, 2);
        file.ChannelProps(0).SetProps(L"Mikrofon", 21, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        // The id of a coded channel in two words, 2 and 3. With data type 3 the channel view lists
        // them as "2 / 3".
        file.ChannelProps(1).SetProps(L"Drehzahl", (2 << 16) | 3,
                                      CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        file.ChannelProps(1).m_dataType = 3;
        // At 1000 Hz sample 75500 is 75.5 s, shown as 01:15.50. It is added first although it is
        // the latest, and it is looked up by its text, not by its line.
        file.AddCuePoint({75500, 2, 1});
        file.AddCuePoint({1000, 5, 500});
        // A gear shift from gear 3 with IP parameter 5002 (field 3 + 2 * 128) to no gear.
        file.AddCuePoint({2000, 4, (1 << 30) | ((3 + (2 << 7)) << 1) | 1});
        // 76000 frames of two channels with two bytes each, so 4 bytes a frame. The length of 76 s
        // covers the last cue point at 75.5 s.
        std::vector<char> const samples(76000 * 4, 0);
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    CAudioFile file;
    ASSERT_TRUE(file.OpenGetInfos(path, 0));
    // The chosen view is kept in the messages sea for the whole process. It is set to the cue
    // points first and again at the end, so neither an earlier nor a later test sees another
    // start.
    CSeaBase::MessagesSea()->LookupSetInt(L"AudioFileInfoDlg-CueInfoWahl", 0, 0);
    I dialog(&file);
    std::wstring name, metadata, cues, channels;
    SondrelRunModal(dialog, {[&] {
                        name = SondrelW(facettatest::ControlText(dialog, I::IdName));
                        metadata = SondrelW(facettatest::ControlText(dialog, I::IdMetadata));
                        cues = SondrelW(facettatest::ControlText(dialog, I::IdDetails));
                        // Moving the radio button does not tell the dialog. The click notification
                        // that follows makes it fill the details field with the channels.
                        dialog.CheckRadioButton(I::IdCueView, I::IdChannelView, I::IdChannelView);
                        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(I::IdChannelView, BN_CLICKED), 0);
                        channels = SondrelW(facettatest::ControlText(dialog, I::IdDetails));
                        facettatest::RenderPicture(dialog, "sondrel-file-info.png");
                        dialog.SendMessage(WM_COMMAND, IDOK, 0);
                    }});
    EXPECT_EQ(name, L"info.wav");
    EXPECT_EQ(metadata, SondrelW(SondrelLoadString(sondrel_text::NoInformation)));
    EXPECT_NE(cues.find(L"01:15.50  [75500]:  Measure On (1)"), std::wstring::npos) << cues;
    EXPECT_NE(cues.find(L"00:01.00  [1000]:  Cut mark   0.50s (500)"), std::wstring::npos) << cues;
    EXPECT_NE(cues.find(L"00:02.00  [2000]:  SGW  259 -1"), std::wstring::npos) << "the 14-bit gear fields: " << cues;
    EXPECT_NE(channels.find(L"1: Drehzahl QRT24 channels 2 / 3"), std::wstring::npos) << channels;
    EXPECT_NE(channels.find(L"Application Signal Info:\r\n(not contained)"), std::wstring::npos) << channels;
    // A new dialog object reads the view that the first one has stored, without being opened.
    EXPECT_EQ(I(&file).View(), 1);
    CSeaBase::MessagesSea()->LookupSetInt(L"AudioFileInfoDlg-CueInfoWahl", 0, 0);
}

// A mode cue shows its mode's name; a mode without a name, also one stored with an empty name,
// shows the number alone.
TEST_F(SondrelWindowsTest, FileInfoModeCuesWithAndWithoutNames) {
    CAudioFile file;
    file.SetWaveFormatInt(2, 1000, 2);
    file.AddCueModeName(4, L"Leerlauf");
    // The empty name is stored on purpose. Mode 5 must look like mode 6, which has no name entry
    // at all.
    file.AddCueModeName(5, L"");
    file.AddCuePoint({1000, 1, 4});
    file.AddCuePoint({2000, 1, 5});
    file.AddCuePoint({3000, 1, 6});
    // Works on the object in memory, with no file written and no dialog opened. The rate of 1000
    // Hz turns the samples into whole seconds.
    std::wstring const cues = SondrelW(CAudioFileInfoDlg::CuePointText(file));
    EXPECT_EQ(cues, L"Cue Points:"
                    L"\r\n00:01.00  [1000]:  Mode  Leerlauf [4]"
                    L"\r\n00:02.00  [2000]:  Mode  5"
                    L"\r\n00:03.00  [3000]:  Mode  6");
}

// The metadata list: the 19 entries by name with their values; OK leaves the file alone.
TEST_F(SondrelWindowsTest, MetadataDialogListsTheEntries) {
    CAudioFile file;
    file.SetMetadata(0, L"Getriebe 7");
    // Read back once before the dialog, so the later comparison tells whether OK wrote something
    // to the file object.
    CString const before = file.Metadata(0);
    EXPECT_EQ(SondrelW(before), L"Getriebe 7");
    CAudioMetadataEditDlg dialog(&file, nullptr);
    int rows = 0;
    std::wstring name, value;
    std::vector<std::wstring> headings;
    INT_PTR const result = SondrelRunModal(dialog, {[&] {
                                               for (int column = 0; column < 2; ++column) {
                                                   // GetColumn copies the heading into the caller's
                                                   // buffer; the mask asks for the text alone, and
                                                   // cchTextMax tells it the size.
                                                   wchar_t buffer[64] = {};
                                                   LVCOLUMN info{};
                                                   info.mask = LVCF_TEXT;
                                                   info.pszText = buffer;
                                                   info.cchTextMax = 64;
                                                   dialog.List().GetColumn(column, &info);
                                                   headings.emplace_back(buffer);
                                               }
                                               rows = dialog.List().GetItemCount();
                                               name = SondrelW(dialog.List().GetItemText(0, 0));
                                               value = SondrelW(dialog.List().GetItemText(0, 1));
                                               dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                           }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, CAudioMetadataEditDlg::kEntries);
    // The window exists in German only, its list heads too.
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"Name", L"Wert"}));
    EXPECT_EQ(name, SondrelW(CString(file.MetadataName(0))));
    EXPECT_EQ(value, SondrelW(before));
    EXPECT_FALSE(dialog.Changed());
    EXPECT_EQ(SondrelW(file.Metadata(0)), SondrelW(before));
}

// The small player's window: a three-channel file picked in the path field, channel 3 to the left
// and "(mute)" to the right chosen in the lists, played through the device by the start button;
// what the device got equals those channels, and the buttons follow the states.
TEST_F(SondrelWindowsTest, SimplePlayerWindowPlaysTheChosenChannels) {
    using S = CSimplePlayerWindow;
    CString const path = m_folder.File("three.wav");
    {
        CAudioFile file;
        file.SetWaveFormatInt(3, 8000, 2);
        // 4800 frames at 8000 Hz are 0.6 s, the time the window shows at the end of the replay.
        std::vector<char> const samples = sondrel_test::PatternBytes("int16", 3, 4800);
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    // The device writes what it plays to out.raw. An older file there would let the comparison at
    // the end pass or fail for the wrong reason.
    std::filesystem::remove(m_folder.Path() / "out.raw");
    S window;
    window.AufDenSchirm();
    ASSERT_TRUE(window.IsWindow());
    // The last device is the one registered by SetUp, with its files in the test's folder. The
    // buttons are updated afterwards by hand, because the device was changed behind the window's
    // back.
    window.Engine().Player().SelectDevice(unsigned(window.Engine().Player().NumDevices() - 1));
    window.KnoepfeSchalten();
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(SondrelW(title), L"Audio-Datei-Wiedergabe");
    // No file: nothing to start, the lists empty.
    EXPECT_FALSE(facettatest::ControlEnabled(window, S::IdStart));
    EXPECT_EQ(window.IsDlgButtonChecked(S::IdStop), UINT(BST_CHECKED));
    EXPECT_TRUE(SondrelComboItems(window, S::IdLeft).empty());

    window.DateiSelektieren(path);
    EXPECT_NE(SondrelW(facettatest::ControlText(window, S::IdInfo)).find(L"8000 Hz, 16 bit per sample, 3 channel."),
              std::wstring::npos);
    EXPECT_EQ(SondrelComboItems(window, S::IdRight),
              (std::vector<std::wstring>{L"(mute)", L"Channel 1", L"Channel 2", L"Channel 3"}));
    // The proposal for a new file: its first channel to the left, its second to the right.
    EXPECT_EQ(SondrelSelected(window, S::IdLeft), L"Channel 1");
    EXPECT_EQ(SondrelSelected(window, S::IdRight), L"Channel 2");
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, S::IdTime)), L"0.000 s");
    EXPECT_EQ(SondrelW(window.AudioOrdner()), SondrelW(m_folder.File("")));
    EXPECT_TRUE(facettatest::ControlEnabled(window, S::IdStart));
    EXPECT_FALSE(facettatest::ControlEnabled(window, S::IdPause));
    EXPECT_FALSE(facettatest::ControlEnabled(window, S::IdSlider));
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-simple-player.png"), 0u);

    // These lists act on the end of a selection, CBN_SELENDOK, and not on CBN_SELCHANGE, so the
    // notification is passed along.
    SondrelChoose(window, S::IdLeft, L"Channel 3", CBN_SELENDOK);
    SondrelChoose(window, S::IdRight, L"(mute)", CBN_SELENDOK);
    // The output is the position in the list: "(mute)" is 0, so channel 3 is 3.
    EXPECT_EQ(window.Engine().LeftOutput(), 3);
    EXPECT_EQ(window.Engine().RightOutput(), 0);
    facettatest::ClickControl(window, S::IdStart);
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        platform::ui::PumpPending();
        return window.IsDlgButtonChecked(S::IdStart) == BST_CHECKED;
    }));
    EXPECT_FALSE(facettatest::ControlEnabled(window, S::IdLeft));
    EXPECT_TRUE(facettatest::ControlEnabled(window, S::IdPause));
    // Played to its end: stopped again, the time at the file's length.
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        // Three things have to come together: the engine stopped, the device finished and the
        // button shown as stopped. The last one follows with messages, so they are pumped inside
        // the condition.
        platform::ui::PumpPending();
        return window.Engine().CurrentState() == CSimplePlayer::stStopped && !window.Engine().Player().IsPlaying() &&
               window.IsDlgButtonChecked(S::IdStop) == BST_CHECKED;
    }));
    platform::ui::PumpPending();
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, S::IdTime)), L"0.600 s");
    EXPECT_TRUE(facettatest::ControlEnabled(window, S::IdLeft));
    int code = -1;
    // The script counts channels from 0: 2 is channel 3 on the left and -1 is silence on the
    // right. It compares the file with what the device received and prints the number of frames.
    std::string const printed = sondrel_test::RunScript(
        "file_player_check.py", {sondrel_test::Utf8(path), (m_folder.Path() / "out.raw").string(), "2", "-1"}, &code);
    EXPECT_EQ(code, 0) << printed;
    EXPECT_EQ(printed, "ok 4800\n");

    // The button "OK" closes the window. The engine lets go of the file with it and is back in the
    // state without one.
    window.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(window.IstSichtbar());
    EXPECT_EQ(window.Engine().CurrentState(), CSimplePlayer::stNoFile);
}

// A file chosen while the player window is closed is its file name when the window opens; it is
// checked only when picked in the open window.
TEST_F(SondrelWindowsTest, SimplePlayerKeepsAFileChosenWhileClosed) {
    using S = CSimplePlayerWindow;
    CString const path = m_folder.File("closed.wav");
    S window;
    // Without a window the path is merely kept. Neither a window nor a player is started by it.
    window.DateiSelektieren(path);
    EXPECT_FALSE(window.IsWindow());
    window.AufDenSchirm();
    ASSERT_TRUE(window.IsWindow());
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, S::IdPath)), SondrelW(path));
    // The path stands in the field, but the file was not opened. The folder below is still the
    // start value as well, since it changes when a file is picked in the open window.
    EXPECT_EQ(window.Engine().CurrentState(), CSimplePlayer::stNoFile);
    EXPECT_EQ(SondrelW(window.AudioOrdner()), L"C:\\");
}

namespace {

// A recording at 8000 Hz: a float microphone channel and an integer counter channel, one second.
// The tip the window's tooltip shows while the pointer rests on the control.
std::wstring SondrelShownTip(CWavPlayerWindow& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    if (control == nullptr)
        return L"(no control)";
    CRect rect;
    control->GetClientRect(&rect);
    // Shortens the wait before a tip appears to 10 ms, so the short message loop below is long
    // enough for it.
    window.Tips().SetDelayTime(TTDT_INITIAL, 10);
    // First the pointer is reported over the window itself, away from the control. The move that
    // follows is then an arrival at the control, also when the same one was asked for before.
    MSG away{window.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1), 0, POINT{0, 0}};
    window.Tips().RelayEvent(&away);
    MSG move{control->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y), 0, POINT{0, 0}};
    window.Tips().RelayEvent(&move);
    // The tip comes with a timer, so messages have to run for a while: 150 ms against the delay of
    // 10 ms. A tip that has not appeared by then is reported as a text, which the comparison
    // prints.
    platform::ui::RunMessageLoop(150);
    if (!window.Tips().IsWindowVisible())
        return L"(not shown)";
    CString shown;
    window.Tips().GetWindowText(shown);
    // Moves away again, so this tip is gone before the next control is asked.
    window.Tips().RelayEvent(&away);
    return SondrelW(shown);
}

CString SondrelTwoKindsRecording(platform::testing::TempFolder& folder, char const* name) {
    CString const path = folder.File(name);
    CAudioFile file;
    file.SetWaveFormatFloat(2, 8000);
    file.ChannelProps(0).SetProps(L"Mikrofon", 21, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
    // The file holds floats for both channels. The data types tell them apart: 2 for the
    // microphone, and 1 for the counter, whose values are integers and may not be squeezed into 16
    // bits by the compressor.
    file.ChannelProps(0).m_dataType = 2;
    file.ChannelProps(1).SetProps(L"Zaehler", 22, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
    file.ChannelProps(1).m_dataType = 1;
    // 8000 frames for two channels are 16000 floats, one second. WriteSC is given the frames, not
    // the number of floats.
    std::vector<float> samples(8000 * 2, 0.25f);
    EXPECT_TRUE(file.OpenForRecord(path));
    EXPECT_TRUE(file.WriteFormatHeader());
    file.WriteSC(samples.data(), 8000);
    file.Close(false);
    return path;
}

// Finds a row by the text of its first column, so a test does not rely on the order of the list.
// The result is -1 when the text is missing.
int SondrelRowOf(CListCtrl& list, wchar_t const* text) {
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (SondrelW(list.GetItemText(i, 0)) == text)
            return i;
    return -1;
}

}  // namespace

// The compressor's dialog from the recorder's menu on its recording file of 8000 Hz: the rate list,
// the switch that waits for the recorder's recording, the proposed channels, 16 bit offered once
// the integer channel is left out; Apply caps the rate at the source's and the next kept file is
// copied as set. Cancel keeps the applied rate.
TEST_F(SondrelRecorderWindowsTest, CompressorDialogTakesItsSettingsOnApply) {
    using C = CVyrWavRecCompressorDlg;
    CString const kept = SondrelTwoKindsRecording(m_folder, "kept.wav");
    // The folder for the compressed copies is made beforehand; the dialog is given its path
    // further down.
    std::filesystem::create_directories(m_folder.Path() / "small");
    CAudioFile source;
    ASSERT_TRUE(source.OpenGetInfos(kept, 0));
    CVyrWavRecCompressor& compressor = m_recorder->Compressor();
    // The compressor keeps a pointer to the file, from which the dialog takes channels and rate.
    // The file has to live until the source is taken away again at the end of the test.
    compressor.SetSource(&source);
    m_recorder->ProcessContextMenu(3);
    platform::ui::PumpPending();
    C* dialog = sondrelui::CompressorDialogOf(compressor);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(SondrelW(title), L"Generate compressed wave files");
    EXPECT_EQ(SondrelComboItems(*dialog, C::IdRate),
              (std::vector<std::wstring>{L"(unchanged)", L"20 kHz", L"12,5 kHz", L"10 kHz", L"8 kHz", L"5 kHz",
                                         L"2 kHz", L"1 kHz", L"500 Hz"}));

    // The recorder does not record: the notice shows and the switch waits.
    EXPECT_TRUE(dialog->GetDlgItem(C::IdRecorderOff)->IsWindowVisible());
    EXPECT_FALSE(facettatest::ControlEnabled(*dialog, C::IdActive));
    EXPECT_FALSE(facettatest::ControlEnabled(*dialog, C::IdFolder));
    CSeaBase::ApplicationSea()->SetLine(L"Rec-ControlMode", L"1");
    // Reads the control line just written, and the compressor learns that the recorder records.
    // The open dialog follows without being opened again: the notice goes and the switch is
    // usable.
    m_recorder->LookupParams(1);
    EXPECT_TRUE(compressor.RecorderRecording());
    EXPECT_FALSE(dialog->GetDlgItem(C::IdRecorderOff)->IsWindowVisible());
    EXPECT_TRUE(facettatest::ControlEnabled(*dialog, C::IdActive));
    // Reading the settings took the stored (empty) channel set: opened again, the dialog proposes.
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
    EXPECT_FALSE(dialog->IsWindow());
    // The second opening fills the channel set anew, because the reading above replaced the first
    // proposal with the stored, empty one.
    m_recorder->ProcessContextMenu(3);
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog->IsWindow());

    // Both channels proposed; the integer counter rules out 16-bit samples.
    EXPECT_EQ(compressor.Config().channels, (std::set<int>{0, 1}));
    ASSERT_TRUE(SondrelTick(*dialog, C::IdActive));
    EXPECT_TRUE(facettatest::ControlEnabled(*dialog, C::IdFolder));
    EXPECT_TRUE(facettatest::ControlEnabled(*dialog, C::IdRate));
    // 16 bits stay greyed although the compressor is on, because of the counter channel. They open
    // as soon as that channel is taken out.
    EXPECT_FALSE(facettatest::ControlEnabled(*dialog, C::IdSixteenBit));
    CListCtrl& items = dialog->Channels().List();
    int const counter = SondrelRowOf(items, L"Zaehler");
    ASSERT_GE(counter, 0);
    CRect label;
    // The rectangle of the label is clicked, not of the whole row, and the click takes the chosen
    // channel out of the set.
    items.GetItemRect(counter, &label, LVIR_LABEL);
    platform::ui::SendClick(items.m_hWnd, label.CenterPoint().x, label.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(compressor.Config().channels, (std::set<int>{0}));
    EXPECT_TRUE(facettatest::ControlEnabled(*dialog, C::IdSixteenBit));
    ASSERT_TRUE(SondrelTick(*dialog, C::IdSixteenBit));
    dialog->SetDlgItemText(C::IdFolder, CString((m_folder.Path() / "small").c_str()));
    // More than the source has. Apply must bring the 20 kHz down to the 8000 Hz of the recording,
    // and the list then shows that rate.
    SondrelChoose(*dialog, C::IdRate, L"20 kHz");
    EXPECT_GT(facettatest::RenderPicture(*dialog, "sondrel-compressor.png"), 0u);
    ASSERT_TRUE(facettatest::ClickControl(*dialog, C::IdApply));
    // A reference to the live settings and not a copy. It is read again after Cancel, where it has
    // to show the same 8000.
    auto const& s = compressor.Config();
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.newRate, 8000);
    EXPECT_EQ(s.sixteenBit, 1);
    // The folder was typed without a closing slash and is stored with one, so a file name can be
    // appended directly.
    EXPECT_EQ(SondrelW(s.folder), SondrelW(CString((m_folder.Path() / "small").c_str())) + L"/");
    EXPECT_EQ(SondrelSelected(*dialog, C::IdRate), L"8 kHz");

    // The next kept file is copied as set: one channel of 16 bits at the source's rate.
    compressor.Compress(kept);
    // The copy has the name of the kept file, in the folder that was set. Rate, channels and bits
    // are read from its header and not from the settings.
    CAudioFile copy;
    ASSERT_TRUE(copy.OpenGetInfos(CString((m_folder.Path() / "small" / "kept.wav").c_str()), 0));
    EXPECT_EQ(copy.Abtastrate(), 8000u);
    EXPECT_EQ(copy.NumChannels(), 1u);
    EXPECT_EQ(copy.BitsPerSample(), 16u);
    copy.Close(false);

    // Cancel takes nothing over; the settings line keeps the applied rate.
    SondrelChoose(*dialog, C::IdRate, L"5 kHz");
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(s.newRate, 8000);
    // Writes the compressor's options with the recorder's settings. The first field shows 8000 and
    // not the 5 kHz that was chosen and cancelled.
    m_recorder->LookupParams(2);
    EXPECT_EQ(Value(L"VyrWavRecCompressor-Optionen", 0), 8000);
    EXPECT_EQ(Value(L"VyrWavRecCompressor-Optionen", 1), 1);
    // Shown again, the dialog takes the settings once more.
    m_recorder->ProcessContextMenu(3);
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(SondrelSelected(*dialog, C::IdRate), L"8 kHz");
    EXPECT_EQ(dialog->IsDlgButtonChecked(C::IdActive), UINT(BST_CHECKED));
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDOK));
    EXPECT_FALSE(dialog->IsWindow());
    // The local `source` ends with this test body, but the recorder with its compressor lives
    // until TearDown. The pointer is taken back before that.
    compressor.SetSource(nullptr);
}

struct AudioFileDialogAccess {
    static bool EditMetadata(CAudioFile& file) { return file.ShowEditMetadata(); }
};

// The file object's own dialogs come from the window library: its information and its metadata.
TEST_F(SondrelWindowsTest, FileObjectShowsItsInformationAndMetadata) {
    CString const path = SondrelTwoKindsRecording(m_folder, "shown.wav");
    CAudioFile file;
    ASSERT_TRUE(file.OpenGetInfos(path, 0));
    // Set on the open object in memory; the metadata dialog below has to show this text.
    file.SetMetadata(0, L"Getriebe 7");
    std::wstring name, channels, value;
    SondrelRunModalCall([&] { file.ShowInfoBox(); }, {[&] {
                            // The active window may still be another one when the first tick
                            // comes. The cast then gives null, and the step asks to be run again.
                            auto* dialog = dynamic_cast<CAudioFileInfoDlg*>(CWnd::GetActiveWindow());
                            // The timer may come before the dialog is up: try again at the next.
                            if (dialog == nullptr) {
                                --g_sondrelStep;
                                return;
                            }
                            name = SondrelW(facettatest::ControlText(*dialog, CAudioFileInfoDlg::IdName));
                            channels = SondrelW(facettatest::ControlText(*dialog, CAudioFileInfoDlg::IdChannels));
                            dialog->SendMessage(WM_COMMAND, IDOK, 0);
                        }});
    EXPECT_EQ(name, L"shown.wav");
    EXPECT_FALSE(channels.empty());
    // Starts as true, so the false after the dialog is the answer of the call: OK without an edit
    // does not count as a change.
    bool changed = true;
    SondrelRunModalCall([&] { changed = AudioFileDialogAccess::EditMetadata(file); }, {[&] {
                            auto* dialog = dynamic_cast<CAudioMetadataEditDlg*>(CWnd::GetActiveWindow());
                            // The timer may come before the dialog is up: try again at the next.
                            if (dialog == nullptr) {
                                --g_sondrelStep;
                                return;
                            }
                            value = SondrelW(dialog->List().GetItemText(0, 1));
                            dialog->SendMessage(WM_COMMAND, IDOK, 0);
                        }});
    EXPECT_EQ(value, L"Getriebe 7");
    EXPECT_FALSE(changed);
    EXPECT_EQ(SondrelW(file.Metadata(0)), L"Getriebe 7");
}

// The wave player's buttons beside the replay: the last recorded run taken as a playlist of one,
// its tooltip, and the audio monitor, which is the simple player on the file while no monitor is
// linked.
TEST_F(SondrelWindowsTest, WavPlayerLastRunAndAudioMonitorButtons) {
    using W = CWavPlayerWindow;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    // Remembered so that the click without a last run can be shown to leave the player's file
    // alone.
    CString const loaded = player->WavePath();

    // No last run yet: the tooltip says so and the button does nothing.
    CSeaBase::MessagesSea()->LookupSetString(L"LetzteAufgenommeneWaveDatei", m_folder.File("gone.wav"), 0);
    // The path of the last run lies in the messages sea, where the window is not told of changes.
    // Refresh makes it read the entry and renew its tip; the file gone.wav was not created, so it
    // counts as not available.
    window->Refresh();
    EXPECT_EQ(SondrelShownTip(*window, W::IdLastRun), L"Re-play last test run: (not available)");
    ASSERT_TRUE(facettatest::ClickControl(*window, W::IdLastRun));
    EXPECT_EQ(player->WavePath(), loaded);

    CString const run = SondrelTwoKindsRecording(m_folder, "lastrun.wav");
    CSeaBase::MessagesSea()->LookupSetString(L"LetzteAufgenommeneWaveDatei", run, 0);
    window->Refresh();
    EXPECT_EQ(SondrelShownTip(*window, W::IdLastRun), L"Re-play last test run: lastrun.wav");
    ASSERT_TRUE(facettatest::ClickControl(*window, W::IdLastRun));
    EXPECT_EQ(player->WavePath(), run);
    // The list of one and the index 1 belong together: the index counts from 1 and names the entry
    // that is loaded.
    EXPECT_EQ(player->Playlist(), std::vector<CString>{run});
    EXPECT_EQ(player->PlaylistIndex(), 1);
    ASSERT_FALSE(player->RecentFiles().empty());
    EXPECT_EQ(player->RecentFiles().front(), run);
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPath)), SondrelW(run));
    EXPECT_EQ(player->ChannelCount(), 2u);
    EXPECT_EQ(SondrelW(player->ChannelProps()[1].m_name), L"Zaehler");

    // Without a monitor: the simple player opens on the file.
    EXPECT_EQ(sondrelui::SimplePlayerOf(*player), nullptr);
    ASSERT_TRUE(facettatest::ClickControl(*window, W::IdMonitor));
    CSimplePlayerWindow* simple = sondrelui::SimplePlayerOf(*player);
    ASSERT_NE(simple, nullptr);
    EXPECT_TRUE(simple->IsWindow());
    EXPECT_NE(SondrelW(facettatest::ControlText(*simple, CSimplePlayerWindow::IdInfo)).find(L"8000 Hz"),
              std::wstring::npos);
    // "(mute)" and the two channels of the file.
    EXPECT_EQ(SondrelComboItems(*simple, CSimplePlayerWindow::IdLeft).size(), 3u);
    simple->SendMessage(WM_COMMAND, IDOK, 0);

    // A linked monitor is asked to show itself instead.
    std::vector<int> codes;
    // With a link in place the button calls it instead of opening the simple player. The call
    // carries the code 5, and the simple player's window stays closed.
    player->SetMonitorLink([&](int code, CTypedSignal<uint32_t> const*) { codes.push_back(code); });
    ASSERT_TRUE(facettatest::ClickControl(*window, W::IdMonitor));
    EXPECT_EQ(codes, std::vector<int>{5});
    EXPECT_FALSE(simple->IsWindow());
    // Takes the link off, since the lambda refers to `codes`, which ends with the test while the
    // player lives until TearDown.
    player->SetMonitorLink({});
}

namespace {

// One 16-bit channel of each kind the channel list tells apart, at 8000 Hz.
CString SondrelChannelKindsFile(platform::testing::TempFolder& folder) {
    // One row for each channel: its name, its id and the three numbers from which the list works
    // out the text for the signal type. The order of the rows is the order of the expected list in
    // the test.
    struct Kind {
        wchar_t const* name;
        int id;
        int signalType;
        int dataType;
        int kind;
    };
    Kind const kinds[] = {
        {L"Mikrofon", 21, 1, 2, 0},   {L"", -1, 1, 5, 0},      {L"Drehzahl", 30, 2, 2, 0},
        {L"Temperatur", 40, 8, 2, 0}, {L"Roh", 41, 1, 1, 0},   {L"Qrt", (2 << 16) | 0xFFFF, 2, 3, 2},
        {L"Zeit", 50, 1, 7, 0},       {L"Strom", 51, 1, 8, 0}, {L"Mux", 52, 1, 9, 0},
        {L"Bus", 53, 1, 10, 8},
    };
    CString const path = folder.File("kinds.wav");
    CAudioFile file;
    file.SetWaveFormatInt(unsigned(std::size(kinds)), 8000, 2);
    for (unsigned k = 0; k < std::size(kinds); ++k) {
        AudioFile::CAudioChannelProps& props = file.ChannelProps(k);
        props.SetProps(kinds[k].name, kinds[k].id, CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        props.m_signalType = kinds[k].signalType;
        props.m_dataType = kinds[k].dataType;
        props.m_kind = kinds[k].kind;
    }
    // Ten channels with two bytes, 800 frames: 16000 bytes, a tenth of a second.
    std::vector<char> const samples(std::size(kinds) * 2 * 800, 0);
    EXPECT_TRUE(file.OpenForRecord(path));
    EXPECT_TRUE(file.WriteFormatHeader());
    file.Write(samples.data(), unsigned(samples.size()));
    file.Close(false);
    return path;
}

// Message boxes answered at once, their texts kept.
class SondrelBoxes {
public:
    // Puts its own hook in place for as long as the object lives. The lambda holds `this`, so the
    // object must stay where it was made.
    SondrelBoxes() {
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            texts.push_back(SondrelW(text));
            return IDOK;
        });
    }
    // Restores the hook that was there before, also when an ASSERT leaves the test early.
    ~SondrelBoxes() { platform::SetMessageBoxHook(m_previous); }
    std::vector<std::wstring> texts;

private:
    platform::MessageBoxHook m_previous;
};

// GetWindowRect gives screen coordinates. Turned into the window's own, they do not change when
// the window is moved, so two layouts can be compared.
CRect SondrelControlRect(CWnd& window, int id) {
    CRect rect;
    window.GetDlgItem(id)->GetWindowRect(&rect);
    window.ScreenToClient(&rect);
    return rect;
}

}  // namespace

// The channel list: its columns, each kind of channel with its ids and signal type, grey cells
// for an unused name and an absent id; a signal id edited in its cell becomes the replacement id,
// a text that is no number above 0 is refused, and coded channels' ids cannot be edited.
TEST_F(SondrelWindowsTest, WavPlayerChannelListShowsTheKindsAndTakesIdEdits) {
    using W = CWavPlayerWindow;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CString const path = SondrelChannelKindsFile(m_folder);
    // Loads the second file over the first through the remote control. The window was open already
    // and has to follow without being told by the test.
    ASSERT_EQ(m_tree.Manager().CommandDispatcher()->ProcessCommand(L"WavPlayerRemoteControl", 3, nullptr, path), 1);
    platform::ui::PumpPending();
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->ChannelList();
    ASSERT_EQ(list.GetItemCount(), 10) << "the remote control's file is shown";
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPath)), SondrelW(path));
    std::vector<std::wstring> headings;
    for (int column = 0; column < 5; ++column) {
        wchar_t buffer[64] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = buffer;
        info.cchTextMax = 64;
        list.GetColumn(column, &info);
        headings.emplace_back(buffer);
    }
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"Channel", L"Name", L"Signal ID", L"Unit", L"Signal type"}));
    // Worked out by the unit class itself, so the expected rows carry the same text as the list.
    std::wstring const unit = SondrelW(CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0).prefixunit(false));
    std::vector<std::vector<std::wstring>> const expected = {
        {L"1", L"Mikrofon", L"21", unit, L"Sensor"},
        {L"2", L"(unused)", L"---", unit, L"Sensor (int16)"},
        {L"3", L"Drehzahl", L"30", unit, L"Speed"},
        {L"4", L"Temperatur", L"40", unit, L"Control value"},
        {L"5", L"Roh", L"41", unit, L"1 / 1"},
        {L"6", L"Qrt", L"2 | -1", unit, L"Speed Qrt24"},
        {L"7", L"Zeit", L"(n/a)", L"", L"Time synchronisation"},
        {L"8", L"Strom", L"(n/a)", L"", L"Raw data stream, coded"},
        {L"9", L"Mux", L"(n/a)", L"", L"Multiplex data stream"},
        {L"10", L"Bus", L"(n/a)", L"", L"CAN-Bus data channel"},
    };
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(facettatest::ListRowTexts(*window, W::IdChannels, row, 5), expected[size_t(row)]) << row;
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(list.GetItemColors(1, 1, text, back));
    // The same grey marks the unused name and the missing id of row 1. Row 0 has a name, and its
    // colour must differ.
    EXPECT_EQ(text, RGB(90, 90, 90));
    EXPECT_EQ(back, RGB(255, 255, 255));
    ASSERT_TRUE(list.GetItemColors(1, 2, text, back));
    EXPECT_EQ(text, RGB(90, 90, 90));
    ASSERT_TRUE(list.GetItemColors(0, 1, text, back));
    EXPECT_NE(text, RGB(90, 90, 90));
    EXPECT_GT(facettatest::RenderPicture(*window, "sondrel-wave-player-channels.png"), 0u);

    ASSERT_TRUE(facettatest::EditListCell(list, 0, 2, L"77", VK_RETURN));
    // The edit goes to m_sourceIdx, the replacement, and the cell names both: the new id and the
    // one from the file.
    EXPECT_EQ(player->ChannelProps()[0].m_sourceIdx, 77);
    EXPECT_EQ(SondrelW(list.GetItemText(0, 2)), L"77 (ex 21)");
    // Zero, a negative number, digits with letters behind them, and a number too large for an int.
    // The edit itself succeeds in each case; the value is what is turned down, and the cell goes
    // back to its last text.
    for (wchar_t const* refused : {L"0", L"-4", L"12abc", L"99999999999"}) {
        ASSERT_TRUE(facettatest::EditListCell(list, 0, 2, refused, VK_RETURN)) << SondrelW(refused);
        EXPECT_EQ(player->ChannelProps()[0].m_sourceIdx, 77) << SondrelW(refused);
        EXPECT_EQ(SondrelW(list.GetItemText(0, 2)), L"77 (ex 21)") << SondrelW(refused);
    }
    // Here the cell does not open for editing at all, which is what the false says. An id made of
    // two words cannot be given as one number.
    EXPECT_FALSE(facettatest::EditListCell(list, 5, 2, L"5", VK_RETURN)) << "a coded channel's ids stay";
    EXPECT_FALSE(facettatest::EditListCell(list, 6, 2, L"5", VK_RETURN));
    EXPECT_FALSE(facettatest::EditListCell(list, 0, 1, L"Mic", VK_RETURN)) << "only the id cell is editable";

    // The module's side of the other columns: a name and a unit are taken when not empty.
    EXPECT_TRUE(player->EditChannelCell(0, 1, L"Mic"));
    EXPECT_EQ(SondrelW(player->ChannelProps()[0].m_name), L"Mic");
    // An empty name is refused and the last one stays, as the next line shows. The same holds for
    // the unit below.
    EXPECT_FALSE(player->EditChannelCell(0, 1, L""));
    EXPECT_EQ(SondrelW(player->ChannelProps()[0].m_name), L"Mic");
    CString const volt = CMeasuringUnit(CMeasuringUnit::muVolt, 0, 1, 1.0f, 0).prefixunit(false);
    EXPECT_TRUE(player->EditChannelCell(0, 3, volt));
    EXPECT_EQ(player->ChannelProps()[0].m_unit.prefixunit(false), volt);
    EXPECT_FALSE(player->EditChannelCell(0, 3, L""));
    // The file has ten channels, 0 to 9, so row 10 is the first one beyond them.
    EXPECT_FALSE(player->EditChannelCell(10, 1, L"beyond"));
}

// The browse button: several files chosen at once become the playlist (a file that is no wave
// file is reported and left out), the first is loaded and its folder kept; the dialog starts in
// the kept folder. Dropped files: wave files become the playlist, others are reported.
TEST_F(SondrelWindowsTest, WavPlayerBrowseAndDroppedFilesMakeThePlaylist) {
    using W = CWavPlayerWindow;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    CString const first = SondrelTwoKindsRecording(m_folder, "first.wav");
    CString const second = SondrelTwoKindsRecording(m_folder, "second.wav");
    CString const broken = m_folder.File("broken.wav");
    // The file exists and has the right ending but no wave header. It has to be found out by
    // opening it, not by its name.
    std::ofstream(std::string(CStringA(broken).GetString())) << "no riff here";
    CString const folder = FileIO::getFilePath(first);
    // The status sea is asked first. Its entry is emptied here, so the folder from the
    // application's sea counts; further down the status gets a folder again and wins.
    CSeaBase::StatusSea()->LookupSetString(L"WavPlayerDirectory", CString(), 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"WavPlayerDirectory", L"/somewhere/else/", 0);
    EXPECT_EQ(SondrelW(player->BrowseFolder()), L"/somewhere/else/")
        << "the application's folder without one of the status";

    SondrelBoxes boxes;
    // Several names in one field, each in quotation marks, as a file dialog returns them. They
    // have no path and are looked for in the browse folder.
    window->PathEdit().SetDefaultFilename(L"\"first.wav\" \"broken.wav\" \"second.wav\"");
    CSeaBase::StatusSea()->LookupSetString(L"WavPlayerDirectory", folder, 0);
    EXPECT_EQ(SondrelW(player->BrowseFolder()), SondrelW(folder));
    // Presses the browse button from code. The files are taken over with messages, so the test
    // pumps until the list has its two entries.
    window->PathEdit().BrowseNow();
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        platform::ui::PumpPending();
        return player->Playlist().size() == 2;
    }));
    // The broken file between the two is left out, and the order of the others is kept.
    EXPECT_EQ(player->Playlist(), (std::vector<CString>{first, second}));
    EXPECT_EQ(player->WavePath(), first);
    EXPECT_EQ(player->PlaylistIndex(), 1);
    EXPECT_EQ(SondrelW(player->PlaylistCounter()), L"1/2");
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPath)), SondrelW(first));
    ASSERT_FALSE(player->RecentFiles().empty());
    EXPECT_EQ(player->RecentFiles().front(), first);
    EXPECT_EQ(SondrelW(CSeaBase::StatusSea()->LookupGetString(L"WavPlayerDirectory", 0, CString())), SondrelW(folder));
    ASSERT_EQ(boxes.texts.size(), 1u) << "the file that is no wave file is reported";
    EXPECT_NE(boxes.texts[0].find(L"broken.wav"), std::wstring::npos);
    EXPECT_TRUE(facettatest::ControlText(*window, W::IdPlaylist) == L"1/2");

    boxes.texts.clear();
    CString const notes = m_folder.File("notes.txt");
    // A text file and a wave file dropped together: the first is reported with its path, the
    // second replaces the whole playlist of two.
    platform::ui::DropFilesOn(window->m_hWnd, {notes, second});
    platform::ui::PumpPending();
    EXPECT_EQ(boxes.texts,
              std::vector<std::wstring>{SondrelW(notes) + L":\nfile type not supported by WavPlayer module."});
    EXPECT_EQ(player->Playlist(), std::vector<CString>{second});
    EXPECT_EQ(player->WavePath(), second);
    EXPECT_EQ(player->PlaylistIndex(), 1);
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPath)), SondrelW(second));

    // Nothing but other files: reported, and the playlist stays.
    boxes.texts.clear();
    // Code 20 of the remote control adds a file to the list and does not replace it: second.wav
    // from the drop is followed by first.wav.
    ASSERT_EQ(m_tree.Manager().CommandDispatcher()->ProcessCommand(L"WavPlayerRemoteControl", 20, nullptr, first), 1);
    // Sets another path than the one loaded last, so a drop that loaded something after all would
    // be seen.
    player->SetWavePath(first);
    platform::ui::DropFilesOn(window->m_hWnd, {notes});
    platform::ui::PumpPending();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(player->Playlist(), (std::vector<CString>{second, first}));
    EXPECT_EQ(player->WavePath(), first) << "no file was loaded";
}

// The recent-files menu of the last-run button: the newest file first by its name, unused items
// greyed; a chosen item loads that file as a playlist of one.
TEST_F(SondrelWindowsTest, WavPlayerRecentMenuLoadsTheChosenFile) {
    using W = CWavPlayerWindow;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    CString const loaded = player->WavePath();
    CString const other = SondrelTwoKindsRecording(m_folder, "other.wav");
    // The second file is loaded by command like the first, so both are among the recent files, the
    // newest in front.
    ASSERT_EQ(m_tree.Manager().CommandDispatcher()->ProcessCommand(L"WavPlayerRemoteControl", 3, nullptr, other), 1);
    platform::ui::PumpPending();
    HMENU const menu = window->RecentMenu();
    // The menu has six places at all times. Here two are filled and four are greyed.
    ASSERT_EQ(::GetMenuItemCount(menu), 6);
    auto itemText = [&](int position) {
        wchar_t buffer[128] = {};
        ::GetMenuStringW(menu, UINT(position), buffer, 128, MF_BYPOSITION);
        return std::wstring(buffer);
    };
    EXPECT_EQ(itemText(0), L"other.wav");
    EXPECT_EQ(itemText(1), L"player.wav");
    // The ids run on from kFirstRecent with the position, and the player gets the position back by
    // subtracting it.
    EXPECT_EQ(::GetMenuItemID(menu, 1), W::kFirstRecent + 1);
    EXPECT_EQ(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    for (int position = 2; position < 6; ++position) {
        EXPECT_EQ(itemText(position), L"(not available)");
        EXPECT_NE(::GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_GRAYED, 0u);
    }
    // The arrow opens the menu; the second file is chosen.
    CMFCMenuButton& button = window->RecentButton();
    CRect rect;
    button.GetClientRect(&rect);
    // Has to be arranged before the click, since the menu runs its own message loop and the click
    // does not return until an entry is chosen.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(W::kFirstRecent + 1)); });
    // Three pixels from the right edge lie on the arrow. The rest of the button plays the last run
    // and opens no menu.
    platform::ui::SendClick(button.m_hWnd, rect.right - 3, rect.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(button.m_nMenuResult, int(W::kFirstRecent + 1));
    EXPECT_EQ(player->WavePath(), loaded);
    EXPECT_EQ(player->Playlist(), std::vector<CString>{loaded});
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPath)), SondrelW(loaded));
    EXPECT_EQ(player->ChannelCount(), 2u);
    EXPECT_EQ(SondrelW(player->ChannelProps()[1].m_name), L"Beschleunigung");
    // A recent file that went away is not taken.
    std::filesystem::remove(std::string(CStringA(other).GetString()));
    EXPECT_FALSE(player->ChooseRecentFile(W::kFirstRecent));
    EXPECT_EQ(player->WavePath(), loaded);
    // The sixth place is empty, as two files have been loaded.
    EXPECT_FALSE(player->ChooseRecentFile(W::kFirstRecent + 5)) << "an unused item";

    // Closed and opened again, the window keeps its menu and icons.
    window->Close();
    player->OnPopupDialog();
    platform::ui::PumpPending();
    // The window object is kept across closing; the window itself is made anew, and menu and icons
    // have to be attached to its new controls.
    ASSERT_EQ(sondrelui::WavPlayerWindowOf(*player), window);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(window->RecentButton().m_hMenu, window->RecentMenu());
    EXPECT_EQ(::GetMenuItemCount(window->RecentMenu()), 6);
    EXPECT_NE(window->RecentButton().GetImageIcon(), nullptr);
    EXPECT_NE(window->PathEdit().GetBrowseButtonImage(), nullptr);
}

// Icons on the buttons, the tooltips of the controls, the position with its sample number, and
// the anchors when the window grows.
TEST_F(SondrelWindowsTest, WavPlayerIconsTipsPositionAndAnchors) {
    using W = CWavPlayerWindow;
    CWavPlayerModuleT* player = SondrelLoadedPlayer(m_folder, m_tree);
    ASSERT_NE(player, nullptr);
    CWavPlayerWindow* window = sondrelui::WavPlayerWindowOf(*player);
    ASSERT_NE(window, nullptr);
    for (int id : {W::IdStart, W::IdPause, W::IdSingleStep, W::IdWindReverse, W::IdWindForward, W::IdGoToEvent,
                   W::IdOptions, W::IdEditor, W::IdLoop, W::IdMonitor, W::IdLastRun}) {
        // FromHandlePermanent returns the object that the window has bound to the control, or null
        // without one. The cast then shows that it is a button with an image.
        auto* button = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(window->GetDlgItem(id)->m_hWnd));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_NE(button->GetImageIcon(), nullptr) << id;
    }
    auto* start = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(window->GetDlgItem(W::IdStart)->m_hWnd));
    EXPECT_NE(start->GetCheckedImageIcon(), nullptr);
    // Two different images, so the button looks different while it is switched on.
    EXPECT_NE(start->GetCheckedImageIcon(), start->GetImageIcon());
    EXPECT_NE(window->PathEdit().GetBrowseButtonImage(), nullptr);

    std::pair<int, wchar_t const*> const tips[] = {
        {W::IdStart, L"Start/Stop playback"},   {W::IdPause, L"Pause/resume playback"},
        {W::IdSingleStep, L"Single step"},      {W::IdWindReverse, L"Wind reverse"},
        {W::IdWindForward, L"Wind forward"},    {W::IdGoToEvent, L"Go to event"},
        {W::IdOptions, L"Playback Options..."}, {W::IdEditor, L"Open in VyrWavEditor"},
        {W::IdLoop, L"Loop playback"},          {W::IdMonitor, L"Audio Monitor"},
    };
    for (auto const& [id, text] : tips)
        EXPECT_EQ(SondrelShownTip(*window, id), text) << id;

    // At the start the position is sample 0, with its number in the wide field.
    wchar_t thousands[4] = {}, decimal[4] = {};
    // The decimal sign depends on the user's settings, so the expected text is put together from
    // it and not written out.
    platform::UserNumberSeparators(thousands, decimal);
    EXPECT_EQ(SondrelW(facettatest::ControlText(*window, W::IdPosition)),
              std::wstring(L"0") + decimal + L"00\u2008s \t[0]");
    EXPECT_GT(facettatest::RenderPicture(*window, "sondrel-wave-player-icons.png"), 0u);

    // All places are taken before the window grows. Afterwards each one is compared with its old
    // place plus its share of 200 pixels in width and 100 in height.
    CRect const path = SondrelControlRect(*window, W::IdPath), options = SondrelControlRect(*window, W::IdOptions),
                startRect = SondrelControlRect(*window, W::IdStart), list = SondrelControlRect(*window, W::IdChannels),
                cycles = SondrelControlRect(*window, W::IdCycles),
                playlist = SondrelControlRect(*window, W::IdPlaylist),
                position = SondrelControlRect(*window, W::IdPosition), ok = SondrelControlRect(*window, IDOK),
                monitor = SondrelControlRect(*window, W::IdMonitor);
    CRect frame;
    window->GetWindowRect(&frame);
    // SWP_NOMOVE keeps the window where it is, so the two zeros for the position are not used.
    window->SetWindowPos(nullptr, 0, 0, frame.Width() + 200, frame.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    EXPECT_EQ(SondrelControlRect(*window, W::IdPath), CRect(path.left, path.top, path.right + 200, path.bottom));
    EXPECT_EQ(SondrelControlRect(*window, W::IdOptions),
              CRect(options.left + 200, options.top, options.right + 200, options.bottom));
    // The start button hangs on the upper left corner and does not move at all. The path above
    // grows with the width, and the options button moves along with the right edge.
    EXPECT_EQ(SondrelControlRect(*window, W::IdStart), startRect);
    EXPECT_EQ(SondrelControlRect(*window, W::IdChannels),
              CRect(list.left, list.top, list.right + 200, list.bottom + 100));
    // The lower row shares the extra width: this field spans from 0 to a quarter of it, 50 of 200
    // pixels, the playlist counter from a quarter to a half, the position from a half to the
    // whole. So the fields grow without overlapping.
    EXPECT_EQ(SondrelControlRect(*window, W::IdCycles),
              CRect(cycles.left, cycles.top + 100, cycles.right + 50, cycles.bottom + 100));
    EXPECT_EQ(SondrelControlRect(*window, W::IdPlaylist),
              CRect(playlist.left + 50, playlist.top + 100, playlist.right + 100, playlist.bottom + 100));
    EXPECT_EQ(SondrelControlRect(*window, W::IdPosition),
              CRect(position.left + 100, position.top + 100, position.right + 200, position.bottom + 100));
    EXPECT_EQ(SondrelControlRect(*window, IDOK), CRect(ok.left + 200, ok.top + 100, ok.right + 200, ok.bottom + 100));
    // Both edges move by half of the extra width, so the monitor button keeps its size.
    EXPECT_EQ(SondrelControlRect(*window, W::IdMonitor),
              CRect(monitor.left + 100, monitor.top + 100, monitor.right + 100, monitor.bottom + 100));
}

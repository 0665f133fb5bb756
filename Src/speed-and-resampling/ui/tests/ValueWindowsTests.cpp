// The windows of the control-value container and the modules it hosts on Qt's offscreen
// platform, each driven through its controls: the scaled control value's settings, the start/stop
// window, the slow sink's settings and instrument view (with the test plug-ins loaded through the
// plug-in loader), the synthesizer's windows, the container's window and the context menus.

#include "RampPlugins.h"
#include "TessilTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/control-values/FueGroeSkaliert.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/slow-sampling/SlowSource.h"
#include "speed-and-resampling/triggers/StartStopMeasmt.h"
#include "speed-and-resampling/triggers/TriggerModule.h"
#include "speed-and-resampling/ui/FueGroeContainerDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/FueGroeSkaliertDlg.h"
#include "speed-and-resampling/ui/SlowSinkDlg.h"
#include "speed-and-resampling/ui/StartStopMeasmtDlg.h"
#include "speed-and-resampling/ui/SynthesizerDlgs.h"
#include "speed-and-resampling/ui/ValueView.h"
#include "speed-and-resampling/ui/ValueWindowsUi.h"
#include "speed-and-resampling/ui/VarnockUi.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "FacettaTestSupport.h"

#include "Runcible/SimpleDataPacket.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/testing/TempFolder.h"

#include <map>
#include <thread>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace varnocktest;
using facettatest::ClickControl;
using facettatest::ControlEnabled;
using facettatest::ControlText;

// A menu's entries: id, text, checked; a submenu's entries follow its own line, indented.
using Entries = std::vector<std::tuple<UINT, std::wstring, bool>>;

// Flattens a menu into one list so that a test compares it as a whole or picks an entry by its
// index. It reads by position, because ids repeat and a submenu has no command id: the submenu's
// own line gets id 0 and counts as unchecked, and its entries follow with two more blanks of
// indent. An "Off" with id 1 under "Debug" becomes {0, "Debug", false}, {1, "  Off", true}.
Entries MenuEntries(CMenu& menu, std::wstring const& indent = L"") {
    Entries entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        bool const checked = (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        if (CMenu* sub = menu.GetSubMenu(i)) {
            entries.emplace_back(0, indent + text.GetString(), false);
            Entries const inner = MenuEntries(*sub, indent + L"  ");
            entries.insert(entries.end(), inner.begin(), inner.end());
        } else {
            entries.emplace_back(menu.GetMenuItemID(i), indent + text.GetString(), checked);
        }
    }
    return entries;
}

// The entries a module adds to a menu that holds the framework's first entry, and the count it
// returns.
std::pair<int, Entries> ContextMenu(CModule& module) {
    // The menu starts with "Info" under id 0, so the result shows where the module puts its
    // entries relative to it: the container's "View" lands before it, the slow sink's "Settings"
    // behind it. The returned number is the module's own and is not the length of the list; the
    // container reports 2 while the flattened menu has seven lines.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 0, L"Info");
    int const added = module.BuildContextMenu(&menu);
    Entries entries = MenuEntries(menu);
    // The entries are copied into strings before this, so nothing in the result refers to the
    // destroyed menu.
    menu.DestroyMenu();
    return {added, entries};
}

// Sends the window the notification an up-down control gives before it moves, instead of clicking
// its arrows. One call can therefore carry a delta of more than one step, as the tests do with 2
// and 3. The id must name an existing child of the window, since its handle goes into the header;
// the position field stays 0 from the initialisation.
void SpinBy(CWnd& window, int spin, int delta) {
    NMUPDOWN step{};
    step.hdr.hwndFrom = window.GetDlgItem(spin)->m_hWnd;
    step.hdr.idFrom = static_cast<UINT_PTR>(spin);
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = delta;
    window.SendMessage(WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&step));
}

// Clicks a list cell as the user does.
void ClickCell(CXListCtrl& list, int row, int column, bool twice = false) {
    // The point lies 4 pixels inside the cell's left edge and at half its height, so a click on
    // column 0 stays within that cell. A cell without a rectangle fails here, but the ASSERT
    // leaves only this helper and the calling test runs on. Pumping afterwards handles what the
    // click has posted before the caller looks at the result.
    CRect rect;
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect)) << row << " " << column;
    platform::ui::SendClick(list.m_hWnd, rect.left + 4, rect.top + rect.Height() / 2, twice);
    platform::ui::PumpPending();
}

// Chooses an entry by its full text. Setting the selection from code sends the parent no
// notification, so a window learns of the choice when it reads the combo, for instance on Apply; a
// window that acts on the notification needs it sent as well, as the process chain test does. The
// id must belong to a combo box, because the cast is not checked.
void Select(CWnd& window, int id, wchar_t const* text) {
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    int const index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text;
    combo->SetCurSel(index);
}

// Gives each test a main window for the views' frames and a module tree that the test fills
// itself. Tests of single modules leave the tree unbuilt; the container tests get theirs from
// Container(), and the plug-in tests build their own lines.
class ValueWindowsTest : public VarnockWindowsTest {
protected:
    // The instrument views open their frames in the program's main window.
    ValueWindowsTest() {
        // Created with new and without a matching delete: an MFC frame window deletes itself when
        // its window is destroyed, which the destructor brings about with DestroyWindow.
        m_main = new CMDIFrameWnd;
        EXPECT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900)));
        AfxSetMainWnd(m_main);
    }
    ~ValueWindowsTest() override {
        // The order matters: the modules go first, while the main window that their views' frames
        // live in still exists; then the messages they left behind are handled, and the frame goes
        // last. Tests that load plug-ins have already destroyed the tree by then and come through
        // here a second time.
        tree.Destroy();
        platform::ui::PumpPending();
        m_main->DestroyWindow();
        AfxSetMainWnd(nullptr);
    }

    // The container of the engine's tests: three control values and a pulse speed source.
    CFueGroeContainer& Container() {
        // The signal ids are stored under the modules' names before the tree is built, so they are
        // in place when the modules come into being. Wheel's 20 shows as "Speed" in the
        // container's window, while Level's 21 shows as a dash.
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->LookupSetInt(L"Level-ApplicationSignal", 21, 0);
        sea->LookupSetInt(L"Wheel-ApplicationSignal", 20, 0);
        auto lines = tessiltest::ChannelTree(L"CFueGroeContainer", L"Values");
        // The order of these lines is the order of the container's children and of the first rows
        // in its window: Level is row 0, Time row 1 and Wheel row 2. The tests address rows,
        // records and Children().at(2) by these positions.
        lines.push_back({L"Values.Modules", L"CFueGroeEinfach Level Level"});
        lines.push_back({L"Values.Modules", L"CFueGroeZeit Time Time"});
        lines.push_back({L"Values.Modules", L"CDrehzahlQuelleStandard Wheel Wheel"});
        tree.Build(lines);
        auto* container = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
        EXPECT_NE(container, nullptr);
        return *container;
    }

    // One block of two analog channels of signals 20 and 12 at 1 kHz.
    void Send(unsigned id = 400) {
        // The block enters at the tree's source, so the container receives it as it would in a
        // measurement. The call runs on the caller's thread, and the recording test uses that to
        // play the worker from a std::thread. Later blocks there get their own ids, 401 and 402.
        CSignalieee32 signal = Block(id);
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }
    static CSignalieee32 Block(unsigned id) {
        // Describes 256 samples 0.001 s apart, which is 0.256 s of signal. That is shorter than
        // the sections the tests ask for, so a block gives one shortened section.
        CDescription d;
        d.XDims(1);
        d.YDims(2);
        d.X(0).size(256);
        d.X(0).delta(0.001f);
        for (unsigned c = 0; c < 2; ++c) {
            // Channel 0 carries signal 20 and channel 1 signal 12. A test that switches a module
            // from "Speed" to "Clock" thus finds both in the same block.
            d.Y(c).AppSigId(c == 0 ? 20 : 12);
            d.Y(c).kind(2);
        }
        CSignalieee32 signal(d);
        // The array has to get the shape of the description before the loop below writes through
        // begin().
        signal.reshape_array();
        // A ramp of eight values, 0, 0.25 and so on up to 7 * 0.25 = 1.75, repeated to the end.
        // The peak of 1.75 is what the simple value's test expects after choosing "Peak value".
        for (unsigned k = 0; k < signal.samples(); ++k)
            signal.begin()[k] = 0.25f * static_cast<float>(k % 8);
        signal.set_id(id);
        return signal;
    }

    // Holds the modules of the tests that build a tree, and its source feeds them. The fixture's
    // destructor empties it before the main window goes.
    tessiltest::Tree tree;

private:
    // Not owned through this pointer: it is used to destroy the window and is not valid
    // afterwards.
    CMDIFrameWnd* m_main = nullptr;
};

}  // namespace

// Follows one settings window from opening to Cancel and separates two ways of taking values:
// calculation, scaling and resolution wait in the controls for Apply, while the test mode controls
// reach the module as soon as they are used.
TEST_F(ValueWindowsTest, ScaledSettingsWindowHandsItsControlsToTheModule) {
    auto* module = Source<CFueGroeSkaliert>(L"Scaled", 20);
    SFueGroeEinfachSettings simple = module->Settings();
    simple.signal = 20;
    // The starting point of the resolution steps further down. With 2048 the first step down
    // already reaches the upper limit of 4096, and the second one shows that it holds there.
    simple.sectionLength = 2048;
    ASSERT_TRUE(module->ApplySettings(simple));
    module->OpenSettingsDialog();
    CFueGroeSkaliertDlg* window = varnockui::ScaledSettingsWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    using S = CFueGroeSkaliertDlg;
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Scaled Settings"));
    EXPECT_EQ(ControlText(*window, S::IdSensor), CString(L"Speed"));
    // The order of the items matters as well as their text, because the position is what the
    // module stores: "RMS value" stands at index 2, and after Apply the calculation is 2.
    EXPECT_EQ(VarnockComboItems(*window, S::IdCalculation),
              (std::vector<std::wstring>{L"Standard (lin. average)", L"Absolut value (averaged)", L"RMS value",
                                         L"RMS value in dB", L"Peak value"}));
    // The rotor controls and the test controls follow their check boxes.
    for (int id : {S::IdRealRotor, S::IdDestinationRotor, S::IdRatio, S::IdTestValue, S::IdSet})
        EXPECT_FALSE(ControlEnabled(*window, id)) << id;
    // The ratio box frees the two rotor choices and the ratio; the test value and "Set" depend on
    // the test box, which is clicked further down.
    ASSERT_TRUE(ClickControl(*window, S::IdUseRatio));
    for (int id : {S::IdRealRotor, S::IdDestinationRotor, S::IdRatio})
        EXPECT_TRUE(ControlEnabled(*window, id)) << id;
    // From here to Apply the edits stay in the window. They cover each kind of control, a number,
    // a check box and a choice, so the comparison after Apply shows whether one of them is left
    // out.
    window->SetDlgItemText(S::IdOffset, L"2");
    window->SetDlgItemText(S::IdFactor, L"3");
    ASSERT_TRUE(ClickControl(*window, S::IdAbsolute));
    Select(*window, S::IdCalculation, L"RMS value");
    Select(*window, S::IdRealRotor, L"Rotor A");
    Select(*window, S::IdDestinationRotor, L"Rotor B");
    Select(*window, S::IdOutput, L"Clock");

    // The time resolution: down doubles up to 4096, up halves while above 100.
    struct Step {
        int delta;
        unsigned length;
    } const steps[] = {{-1, 4096}, {-1, 4096}, {1, 2048}, {1, 1024}, {1, 512}, {1, 256}, {1, 128}, {1, 64}, {1, 64}};
    // Traced from 2048: 4096, 4096 again at the limit, then 2048, 1024, 512, 256, 128 and 64. The
    // halving of 128 still takes place because 128 is above 100; 64 is not, so the last step
    // leaves it. The length is checked after each step, as a wrong limit in the middle would not
    // show in the final value.
    for (Step const& s : steps) {
        SpinBy(*window, S::IdResolutionSpin, s.delta);
        EXPECT_EQ(window->BlockLength(), s.length) << s.delta;
    }
    // A test step's ratio from the worker.
    CSimpleDataPacket packet;
    // The parameter packet works on the storage of "packet": what is written through "ratio" is
    // found again by the second parameter packet that is built from the same data packet for the
    // call below.
    CSimpleParameterPacket ratio(packet, 1, 0, 0);
    ratio.SetNumArg(0x5241);
    ratio.SetFloat(0, 2.5f);
    // Called directly, so the ratio is in the control when the call returns and no messages need
    // pumping.
    module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_EQ(ControlText(*window, S::IdRatio), CString(L"2.5"));
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-scaled-value-settings.png"), 2000u);

    // Apply hands over everything edited so far in one go and leaves the window open, which the
    // test mode part below relies on.
    ASSERT_TRUE(ClickControl(*window, S::IdApply));
    SFueGroeSkaliertSettings const scaling = module->Scaling();
    EXPECT_FLOAT_EQ(scaling.offset, 2.0f);
    EXPECT_FLOAT_EQ(scaling.factor, 3.0f);
    EXPECT_TRUE(scaling.absolute);
    EXPECT_TRUE(scaling.useRatio);
    // The module holds numbers and not the texts: "Rotor A" arrives as 1, "Rotor B" as 3, and the
    // output "Clock" as signal id 12.
    EXPECT_EQ(scaling.realRotor, 1);
    EXPECT_EQ(scaling.destinationRotor, 3);
    EXPECT_EQ(scaling.outputSignal, 12);
    EXPECT_EQ(module->Settings().calculation, 2);
    // The end of the nine resolution steps, which until Apply had changed the window's block
    // length.
    EXPECT_EQ(module->Settings().sectionLength, 64u);
    EXPECT_TRUE(module->RefreshDue());

    // Test mode: the box, "Set" and the spin hand the test value to the module at once.
    ASSERT_TRUE(ClickControl(*window, S::IdTest));
    // No Apply follows in this part; the module's settings are read right after each control is
    // used.
    EXPECT_TRUE(ControlEnabled(*window, S::IdTestValue));
    EXPECT_TRUE(module->Settings().testMode);
    window->SetDlgItemText(S::IdTestValue, L"1.5");
    ASSERT_TRUE(ClickControl(*window, S::IdSet));
    EXPECT_FLOAT_EQ(module->Settings().testValue, 1.5f);
    window->SetDlgItemText(S::IdTestStep, L"0.5");
    // The spin adds its delta times the step in the step control: 1.5 + 2 * 0.5 = 2.5. The sum
    // goes both into the control and to the module.
    SpinBy(*window, S::IdTestSpin, 2);
    EXPECT_EQ(ControlText(*window, S::IdTestValue), CString(L"2.5"));
    EXPECT_FLOAT_EQ(module->Settings().testValue, 2.5f);
    // Cancel takes nothing more.
    window->SetDlgItemText(S::IdOffset, L"9");
    // The 9 typed above has not been applied, so the module keeps the offset of 2 from the earlier
    // Apply.
    ASSERT_TRUE(ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(window->IsShown());
    EXPECT_FLOAT_EQ(module->Scaling().offset, 2.0f);
}

// The settings window of a plain simple control value sets its calculation, steps and test mode,
// and the signal it gave stays with the next block; an external value gets its test mode; a time
// value reads neither, so the window offers them not.
TEST_F(ValueWindowsTest, SimpleValueSettingsWindowTakesCalculationStepsAndTestMode) {
    using O = CFueGroeEinfachOptDlg;
    auto* level = Source<CFueGroeEinfach>(L"Level", 20);
    CSignalieee32 block = Block(400);
    CTrain train;
    // One block goes through before the window opens, so the module has already been set up for
    // signal 20. Only then can the later block show that the signal chosen in the window survives
    // another set-up.
    level->ProcessSignal(block, train);
    level->OpenSettingsDialog();
    O* window = varnockui::OptionsWindowOf(*level);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(ControlEnabled(*window, O::IdCalculation));
    EXPECT_TRUE(ControlEnabled(*window, O::IdResolutionSpin));
    EXPECT_TRUE(ControlEnabled(*window, O::IdTest));
    EXPECT_FALSE(ControlEnabled(*window, O::IdTestValue)) << "follows the test box";
    EXPECT_EQ(ControlText(*window, O::IdResolution), CString(L"1024")) << "1024 samples at 1 kHz";
    // One step up halves the resolution, 1024 to 512, as in the scaled value's window. The module
    // still reports 1024 two lines later, since the window collects the steps until Apply.
    SpinBy(*window, O::IdResolutionSpin, 1);
    EXPECT_EQ(ControlText(*window, O::IdResolution), CString(L"512"));
    EXPECT_EQ(level->Settings().sectionLength, 1024u) << "the steps are taken with Apply";
    Select(*window, O::IdCalculation, L"Peak value");
    // "Clock" is signal 12, the second channel of the block. The change of signal and the change
    // of calculation are taken together by the Apply below.
    Select(*window, O::IdSensor, L"Clock");
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-simple-value-settings.png"), 2000u);
    ASSERT_TRUE(ClickControl(*window, O::IdApply));
    EXPECT_EQ(level->AppSignal(), 12);
    EXPECT_EQ(level->Settings().calculation, CFueGroeEinfach::Peak);
    EXPECT_EQ(level->Settings().sectionLength, 512u);
    // The same block once more: this time the module has to take the second channel, the new
    // section length and the new calculation from it.
    level->ProcessSignal(block, train);
    EXPECT_EQ(level->AppSignal(), 12) << "the window's signal is kept at re-initialisation";
    EXPECT_EQ(level->SectionLength(), 512u);
    ASSERT_EQ(level->List().entries().size(), 1u);
    // 256 samples make one section shorter than the 512 asked for: it takes the calculation too.
    EXPECT_FLOAT_EQ(level->List().entries()[0].Value(), 1.75f) << "the peak of the second channel";

    // Test mode: the box and "Set" hand the value at once; the next block carries it.
    ASSERT_TRUE(ClickControl(*window, O::IdTest));
    EXPECT_TRUE(ControlEnabled(*window, O::IdTestValue));
    window->SetDlgItemText(O::IdTestValue, L"4.5");
    ASSERT_TRUE(ClickControl(*window, O::IdSet));
    EXPECT_TRUE(level->Settings().testMode);
    level->ProcessSignal(block, train);
    // Still one entry after a further block, so the list belongs to the latest block and does not
    // grow. Its value is now the 4.5 from the window and not the 1.75 of the data.
    ASSERT_EQ(level->List().entries().size(), 1u);
    EXPECT_FLOAT_EQ(level->List().entries()[0].Value(), 4.5f);
    ASSERT_TRUE(ClickControl(*window, IDCANCEL));

    auto* external = Source<CFueGroeExtern>(L"Extern", 40);
    external->OpenSettingsDialog();
    O* externalWindow = varnockui::OptionsWindowOf(*external);
    ASSERT_NE(externalWindow, nullptr);
    EXPECT_TRUE(ControlEnabled(*externalWindow, O::IdTest));
    EXPECT_FALSE(ControlEnabled(*externalWindow, O::IdCalculation));
    EXPECT_FALSE(ControlEnabled(*externalWindow, O::IdResolutionSpin)) << "no steps of its own";
    // "Speed" is signal 20, whereas the module was made with 40. The block processed below
    // contains 20, so the module finds its signal there.
    Select(*externalWindow, O::IdSensor, L"Speed");
    ASSERT_TRUE(ClickControl(*externalWindow, O::IdTest));
    externalWindow->SetDlgItemText(O::IdTestStep, L"0.5");
    // The test value starts from zero here, and three steps of 0.5 make 1.5. "Set" is not needed
    // after the spin; OK closes the window with the test mode and the value taken.
    SpinBy(*externalWindow, O::IdTestSpin, 3);
    EXPECT_EQ(ControlText(*externalWindow, O::IdTestValue), CString(L"1.5"));
    ASSERT_TRUE(ClickControl(*externalWindow, IDOK));
    EXPECT_TRUE(external->TestMode());
    EXPECT_FLOAT_EQ(external->TestValue(), 1.5f);
    // The held value after this block is the test value of 1.5, which shows that the test mode
    // takes precedence over the samples of signal 20.
    external->ProcessSignal(block, train);
    EXPECT_EQ(external->AppSignal(), 20) << "the window's signal is kept at re-initialisation";
    EXPECT_FLOAT_EQ(external->HeldValue(), 1.5f);

    auto* time = Source<CFueGroeZeit>(L"Time", 100);
    time->OpenSettingsDialog();
    O* timeWindow = varnockui::OptionsWindowOf(*time);
    ASSERT_NE(timeWindow, nullptr);
    // Of the controls listed here even the frame around the test group is disabled, so a time
    // value has nothing to set in this part of the window.
    for (int id : {O::IdCalculation, O::IdResolution, O::IdTestGroup, O::IdTest, O::IdTestValue})
        EXPECT_FALSE(ControlEnabled(*timeWindow, id)) << id;
}

// A control value's gauge keeps its state in the preferences ("-DialogOffen", the pane, the
// position), names the signal of a newly inserted type, keeps its value during a WAV playback, and
// is opened and closed by the user-interface command.
TEST_F(ValueWindowsTest, ControlValueGaugeStateAndCommands) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    // Stored before the module exists: the key is the module's name with a suffix, and
    // OnSpecialCreate opens the gauge when it finds the flag set.
    preferences->LookupSetBool(L"Lvl-DialogOffen", true, 0);
    auto* level = Source<CFueGroeEinfach>(L"Lvl", 20);
    level->OnSpecialCreate();
    CFueGroeEinfachDialog* gauge = varnockui::DisplayWindowOf(*level);
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->IsShown()) << "opened as stored";
    EXPECT_EQ(gauge->Gauge().Names(), CString(L"Speed"));

    gauge->Gauge().FarbschemaSetzen(3);
    // The parameter of this command gives its direction: with 0 the gauge writes its state to the
    // preferences, with 1 it takes the state back from them.
    dispatcher.ProcessCommand(mcPreferencesChanging, 0, nullptr, L"");
    EXPECT_TRUE(preferences->LookupGetBool(L"Lvl-DialogOffen", 0, false));
    EXPECT_TRUE(preferences->HasEntry(L"Lvl-Aussehen")) << "the pane's settings";
    CCmdUI command;
    level->OnUpdateUserIfCommand(0, &command);
    EXPECT_EQ(command.m_nCheck, 1);
    // The command toggles, and the check mark from OnUpdateUserIfCommand tells which state is
    // current. The stored flag is still true after this, because closing the gauge does not write
    // the preferences.
    level->OnUserIfCommand(0);
    EXPECT_FALSE(gauge->IsShown()) << "the command closes an open gauge";
    level->OnUpdateUserIfCommand(0, &command);
    EXPECT_EQ(command.m_nCheck, 0);
    // The scheme is changed in the open pane alone, after 3 has been stored. When the reload
    // brings back 3, it can only come from the preferences; in the same way the stored flag opens
    // the gauge that the command had closed.
    gauge->Gauge().FarbschemaSetzen(1);
    dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, L"");
    EXPECT_TRUE(gauge->IsShown()) << "opened again";
    EXPECT_EQ(gauge->Gauge().ColourScheme(), 3) << "with its pane's settings";
    level->OnUserIfCommand(0);
    dispatcher.ProcessCommand(mcPreferencesChanging, 0, nullptr, L"");
    // The default passed here is the opposite of the expected value, so a missing entry fails the
    // check too. The other reads of this flag do the same with the values exchanged.
    EXPECT_FALSE(preferences->LookupGetBool(L"Lvl-DialogOffen", 0, true));
    level->OnUserIfCommand(0);
    EXPECT_TRUE(gauge->IsShown()) << "the command opens a closed gauge";

    // A new type: the gauge names the module's signal and takes the playback mark.
    ASSERT_TRUE(level->AssignAppSignal(12));
    // Set before the insert command, because the gauge takes the playback mark while it handles
    // that command.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true, 0);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_EQ(gauge->Gauge().Names(), CString(L"Clock"));
    EXPECT_TRUE(gauge->Playback());
    gauge->NewValue(2.0f);
    // The timer message is sent directly, so the test need not wait for the timer to run out.
    // During a playback the value survives it; after the candidate is removed the same message
    // makes the value invalid.
    gauge->SendMessage(WM_TIMER, CFueGroeEinfachDialog::kNoValueTimer, 0);
    EXPECT_TRUE(gauge->Gauge().WertOK()) << "kept during the playback";
    level->OnRemoveCandidate(0);
    EXPECT_FALSE(gauge->Playback());
    // A fresh value comes first, so the invalid state checked below is due to the timer and not
    // left over from before.
    gauge->NewValue(2.0f);
    gauge->SendMessage(WM_TIMER, CFueGroeEinfachDialog::kNoValueTimer, 0);
    EXPECT_FALSE(gauge->Gauge().WertOK());
    // The message values are reached through a static call and are not part of the module, so the
    // flag is put back and does not stay set after this test.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false, 0);

    // Shut-down stores the open state and the pane, the file save as well.
    level->OnSpecialShutdown();
    EXPECT_TRUE(preferences->LookupGetBool(L"Lvl-DialogOffen", 0, false));
    // Closing the gauge between the two calls changes the expected flag from true to false. The
    // file save must therefore have written it anew and cannot pass on what the shut-down stored.
    level->OnUserIfCommand(0);
    level->OnSpecialFileSave();
    EXPECT_FALSE(preferences->LookupGetBool(L"Lvl-DialogOffen", 0, true));
}

// Opens the window three times through the same pointer: closing with Cancel or OK leaves the
// window object in place, and the next popup shows it again with the module's values.
TEST_F(ValueWindowsTest, StartStopWindowTakesTheTriggerAndTheReport) {
    // This module is built by hand and belongs to the test. It gets its name before Create, is
    // then hung under the root, and the test removes and deletes it at the end.
    auto* module = new CStartStopMeasmt;
    module->SetUserIfName(L"Start/Stop Measurement");
    module->Create(L"StartStopMeasmt", &root);
    root.AddModule(module);
    // The tables are read with the insert command. It has to come before the popup so that the
    // trigger list is filled and the key's instrument is 20000.
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    module->OnPopupDialog();
    CStartStopMeasmtDlg* window = varnockui::StartStopWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    using D = CStartStopMeasmtDlg;
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Start/Stop Measurement"));
    EXPECT_EQ(ControlText(*window, D::IdText),
              CString(L"This module inserts the events 'start measurement' and 'stop measurement' into the data "
                      L"stream."));
    EXPECT_EQ(VarnockComboItems(*window, D::IdTrigger),
              (std::vector<std::wstring>{L"(not assigned)", L"Speed up", L"Torque"}));
    EXPECT_EQ(ControlText(*window, D::IdTrigger), CString(L"(not assigned)"));
    EXPECT_EQ(window->IsDlgButtonChecked(D::IdReport), static_cast<UINT>(BST_UNCHECKED));
    // The key of the measured time: instrument 20000 after the insert, the test step hidden.
    EXPECT_EQ(window->KeyControl().retrieve().Instrument(), 20000);
    EXPECT_FALSE(window->KeyControl().get_visible_mask().test(0));
    EXPECT_TRUE(window->KeyControl().get_readonly_mask().test(3)) << "location read-only";
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-start-stop.png"), 2000u);
    // Cancel takes nothing; OK takes the trigger and the report flag.
    Select(*window, D::IdTrigger, L"Torque");
    ASSERT_TRUE(ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(window->IsOpen());
    // -1 is the module's value for no trigger, shown in the window as "(not assigned)". "Torque"
    // chosen and cancelled leaves it; chosen again with OK it becomes 2.
    EXPECT_EQ(module->TriggerId(), -1);
    module->OnPopupDialog();
    ASSERT_TRUE(window->IsOpen());
    Select(*window, D::IdTrigger, L"Torque");
    ASSERT_TRUE(ClickControl(*window, D::IdReport));
    ASSERT_TRUE(ClickControl(*window, IDOK));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(module->TriggerId(), 2);
    EXPECT_EQ(module->Settings().reportTime, 1);
    EXPECT_EQ(module->Settings().key.Instrument(), 20000);
    // Opened again it shows the module's trigger.
    module->OnPopupDialog();
    EXPECT_EQ(ControlText(*window, D::IdTrigger), CString(L"Torque"));
    // Taken out of the root before it is deleted, so the root does not keep a pointer to a module
    // that no longer exists.
    root.RemoveModule(module);
    delete module;
}

TEST_F(ValueWindowsTest, SlowSinkSettingsViewAndMenus) {
    // This object ends with the test body, before the fixture's destructor runs. The tree contains
    // modules from the plug-ins, so the test destroys the tree itself in its last line, while the
    // plug-ins are still loaded.
    RampPlugins plugins;
    ASSERT_TRUE(plugins.Loaded());
    RampSettings(6000, 2);
    // The decoded values of source 0 are the named signals 7 (Time) and 12 (Clock); those of
    // source 1, 8 and 13, have no names.
    CSeaBase::ApplicationSea()->LookupSetInt(L"RampSink-Ramp", 7, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"RampSink-Ramp", 12, 1);
    for (int id : {7, 8, 12, 13}) {
        auto& table = params.AppSignalProperty();
        // An entry that already exists has only its sensor type changed and keeps its other
        // properties; an id without an entry gets a new one with defaults elsewhere. The four ids
        // are the signals of both sources.
        auto const found = table.find(QIdx1(id));
        if (found != table.end()) {
            found->second.SensorType = 8;
        } else {
            QVAppSignalProperty value;
            value.SensorType = 8;
            table.insert({QIdx1(id), value});
        }
    }
    tree.Build(SlowTreeLines());
    auto* values = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    CSlowSink* sink = values->SlowSink();
    ASSERT_NE(sink, nullptr);
    // The insert command makes the sink read its signals. Without it there is nothing to choose
    // from, and the rows of the settings window checked below would have no content.
    sink->CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    ASSERT_FALSE(sink->selectable().empty());

    // The plug-ins' debug menus: the source's three levels, the sink's two.
    CModule* source = tree.Find(L"Ramp");
    CModule* decoder = tree.Find(L"RampSink");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(decoder, nullptr);
    // The entry ids start at 1 for "Off", so a debug level is its id less one: entry 3 is "Level
    // 2" and gives 2, and for the sink's plug-in entry 2 gives 1.
    EXPECT_EQ(ContextMenu(*source), std::make_pair(1, Entries{{0, L"Info", false},
                                                              {0, L"Debug", false},
                                                              {1, L"  Off", true},
                                                              {2, L"  Level 1", false},
                                                              {3, L"  Level 2", false},
                                                              {4, L"  Level 3", false}}));
    source->ProcessContextMenu(3);
    EXPECT_EQ(dynamic_cast<CSlowAsyncSourcePlugin*>(source)->debug_level(), 2);
    // Index 4 in the flattened list is "Level 2": Info, Debug, Off and Level 1 come before it. The
    // menu is built again here, since the check mark is set when a menu is made.
    EXPECT_TRUE(std::get<2>(ContextMenu(*source).second[4]));
    EXPECT_EQ(ContextMenu(*decoder).second, (Entries{{0, L"Info", false},
                                                     {0, L"Debug", false},
                                                     {1, L"  Off", true},
                                                     {2, L"  Level 1", false},
                                                     {3, L"  Level 2", false}}));
    decoder->ProcessContextMenu(2);
    EXPECT_EQ(dynamic_cast<CSlowSinkPlugin*>(decoder)->debug_level(), 1);

    // The sink's "Settings" opens its settings window.
    EXPECT_EQ(ContextMenu(*sink), std::make_pair(1, Entries{{0, L"Info", false}, {1, L"Settings", false}}));
    sink->ProcessContextMenu(1);
    CSlowSinkDlg* window = varnockui::SinkSettingsWindowOf(*sink);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    CXListCtrl& list = window->List();
    // Per source its row, then its two signals.
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetItemText(0, CSlowSinkDlg::ColumnName), CString(L"Ramp0"));
    EXPECT_EQ(list.GetItemText(1, CSlowSinkDlg::ColumnName), CString(L"Bytes"));
    EXPECT_EQ(list.GetItemText(2, CSlowSinkDlg::ColumnName), CString(L"Total"));
    EXPECT_EQ(list.GetItemText(3, CSlowSinkDlg::ColumnName), CString(L"Ramp1"));
    EXPECT_EQ(list.GetItemText(1, CSlowSinkDlg::ColumnSignal), CString(L"Time"));
    EXPECT_EQ(list.GetItemText(2, CSlowSinkDlg::ColumnSignal), CString(L"Clock"));
    // Row 4 is signal 8, which has no name, so its cell is empty. Its deliver flag is set all the
    // same, which is why four signals count as delivered below.
    EXPECT_EQ(list.GetItemText(4, CSlowSinkDlg::ColumnSignal), CString());
    EXPECT_EQ(list.GetCheckbox(1, CSlowSinkDlg::ColumnDeliver), 1);
    EXPECT_EQ(sink->delivered_count(), 4u);
    // A signal without an application-signal name keeps its flags.
    list.SetCheckbox(4, CSlowSinkDlg::ColumnDeliver, 0);
    ASSERT_TRUE(ClickControl(*window, CSlowSinkDlg::IdApply));
    EXPECT_EQ(sink->delivered_count(), 4u);
    EXPECT_EQ(list.GetCheckbox(4, CSlowSinkDlg::ColumnDeliver), 0) << "the window is not refilled";
    // A change of the signals refills it from the sink.
    sink->update();
    EXPECT_EQ(list.GetCheckbox(4, CSlowSinkDlg::ColumnDeliver), 1) << "refilled from the sink";
    // A new test object reads the signal lists again: the open window takes the new lists.
    int const shown = list.GetCheckbox(1, CSlowSinkDlg::ColumnShow);
    list.SetCheckbox(1, CSlowSinkDlg::ColumnShow, 1 - shown);
    sink->CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetCheckbox(1, CSlowSinkDlg::ColumnShow), shown) << "refilled from the new lists";
    // Row 1 is signal 7, which has a name, so these changes are accepted: OK leaves three
    // delivered signals, and the first of them is now 12.
    list.SetCheckbox(1, CSlowSinkDlg::ColumnDeliver, 0);
    list.SetCheckbox(1, CSlowSinkDlg::ColumnShow, 0);
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-slow-sink.png"), 2000u);
    ASSERT_TRUE(ClickControl(*window, IDOK));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(sink->delivered_count(), 3u);
    EXPECT_EQ(sink->signal_id(0), 12) << "signal 7 no longer delivered";

    // The instrument view: one instrument per shown signal with a name, its value fresh.
    sink->OnPopupDialog();
    varnockui::CValueView* view = varnockui::SinkViewOf(*sink);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Visible());
    // A block of signal 50 with 64 samples of 32 bits. After it has gone through the tree the
    // sink's "Total" stands at 4 * 4 * 64 = 1024, the value checked below.
    CDescription d;
    d.XDims(1);
    d.YDims(1);
    d.X(0).size(64);
    d.X(0).delta(0.001f);
    d.Y(0).AppSigId(50);
    d.Y(0).kind(2);
    CTypedSignal<uint32_t> block(d);
    block.reshape_array();
    block.set_id(20);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    // Signal 7 is no longer shown; 12 (Clock, source 0's "Total") and the two unnamed are.
    view->Rebuild();
    // Items keeps the entries of deleted instruments with inUse cleared, so the size of the map
    // would count too many. The three in use belong to signals 12, 8 and 13.
    auto const inUse = [&view] {
        return std::count_if(view->View().Items().begin(), view->View().Items().end(),
                             [](auto const& entry) { return entry.second.inUse; });
    };
    EXPECT_EQ(inUse(), 3);
    // A reference into the sink's own signal list, not a copy, so setting "show" below acts on the
    // sink directly. It refers to the list as it is now and is not used after the next insert
    // command, which reads the lists again.
    SlowSampling::CSignal& total = (*sink->clients()[0].signals)[1];
    ASSERT_EQ(total.id, 12);
    // The number of the signal's instrument in the view; -1 stands for none, as for signal 7
    // further down, which was switched off in the settings window.
    ASSERT_GE(total.item, 0);
    EXPECT_EQ(view->View().Items().at(static_cast<unsigned>(total.item)).value.caption, CString(L"Clock"));
    EXPECT_FLOAT_EQ(total.value(), 4.0f * 4.0f * 64.0f) << "the value the view shows";
    ASSERT_FALSE(view->View().Frames().empty());
    ASSERT_NE(view->View().Frames()[0].frameWindow, nullptr);
    EXPECT_GT(facettatest::RenderPicture(*view->View().Frames()[0].frameWindow, "varnock-slow-sink-view.png"), 1000u);
    EXPECT_EQ((*sink->clients()[0].signals)[0].item, -1);
    total.show = false;
    // Kept apart because the update resets the signal's number to -1, and the test still has to
    // look up the old instrument to see that it is no longer in use.
    int const gone = total.item;
    view->Update(false);
    EXPECT_EQ(total.item, -1);
    EXPECT_FALSE(view->View().Items().at(static_cast<unsigned>(gone)).inUse);
    // The next test object refreshes the view: the shown signal has its instrument again.
    total.show = true;
    sink->CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    // Fetched again from the sink because the command has renewed the signal lists.
    SlowSampling::CSignal const& again = (*sink->clients()[0].signals)[1];
    ASSERT_EQ(again.id, 12);
    EXPECT_TRUE(again.show);
    // The instrument id stored with the signal names one deleted since: the refresh forgets it,
    // the next regular update makes a new one.
    view->Update(false);
    EXPECT_GE(again.item, 0);
    EXPECT_EQ(inUse(), 3);
    // Saving the file stores the view's instruments with the sink's settings.
    CString const itemsKey = sink->Name() + L"-ViewItems";
    // The key is removed first and its absence checked, so finding it after the save proves that
    // this save wrote it.
    CSeaBase::PreferenceSea()->Delete(itemsKey.GetString());
    ASSERT_FALSE(CSeaBase::PreferenceSea()->HasEntry(itemsKey.GetString()));
    sink->OnSpecialFileSave();
    EXPECT_TRUE(CSeaBase::PreferenceSea()->HasEntry(itemsKey.GetString()));
    // Shutdown ends the view's refresh before the settings are saved; the view stays open.
    ASSERT_TRUE(view->Updating());
    // The view is left open on purpose: shut-down stops its updating but does not close it, and an
    // open view at this point is what brings it back at the next start.
    sink->OnSpecialShutdown();
    EXPECT_FALSE(view->Updating());
    EXPECT_TRUE(view->Visible());
    view->Close();
    tree.Destroy();
}

// Runs two starts one after the other within one test: the tree is destroyed and built again, and
// what the first shut-down stored about the open view has to bring it back without a second popup
// call.
TEST_F(ValueWindowsTest, ASlowSinkViewLeftOpenComesBackWithTheNextStart) {
    RampPlugins plugins;
    ASSERT_TRUE(plugins.Loaded());
    RampSettings(6000, 2);
    tree.Build(SlowTreeLines());
    auto* values = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    CSlowSink* sink = values->SlowSink();
    ASSERT_NE(sink, nullptr);
    // Before the first popup the sink may have no view or a hidden one; both count as closed, and
    // the pointer is tested before it is used.
    EXPECT_FALSE(varnockui::SinkViewOf(*sink) != nullptr && varnockui::SinkViewOf(*sink)->Visible());
    sink->OnPopupDialog();
    // The shut-down must come while the view is open and before the tree goes, since it is the
    // step that saves the sink's settings.
    sink->OnSpecialShutdown();
    tree.Destroy();

    tree.Build(SlowTreeLines());
    values = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    sink = values->SlowSink();
    ASSERT_NE(sink, nullptr);
    varnockui::CValueView* view = varnockui::SinkViewOf(*sink);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->Updating());
    // Closed before the tree is destroyed. The destruction happens here and not in the fixture
    // because the plug-ins end with this function.
    view->Close();
    tree.Destroy();
}

TEST_F(ValueWindowsTest, SynthesizerWindowsEditTheChains) {
    CFueGroeContainer& container = Container();
    // In the flattened list "View" is at index 0, "Debug" at 2, its three choices at 3 to 5 and
    // "Synthesizer" at 6. The checks below use these indexes, while ProcessContextMenu takes the
    // ids in the first column.
    auto const [added, entries] = ContextMenu(container);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(entries, (Entries{{1, L"View", false},
                                {0, L"Info", false},
                                {0, L"Debug", false},
                                {2, L"  Off", true},
                                {3, L"  TSOs (sent)", false},
                                {4, L"  TSOs (received && sent)", false},
                                {5, L"Synthesizer", false}}));
    // Here the trace level is the id less two: entry 4 sets level 2, and entry 2, "Off", goes back
    // to 0. Index 5 of the list is the entry with id 4.
    container.ProcessContextMenu(4);
    EXPECT_EQ(container.TraceLevel(), 2);
    EXPECT_TRUE(std::get<2>(ContextMenu(container).second[5]));
    container.ProcessContextMenu(2);
    EXPECT_EQ(container.TraceLevel(), 0);
    // A magnitude channel (both low type bits) is shown positive, a plain one keeps its sign.
    {
        // The records are shared with the processing, so they are changed under the table's lock.
        // The surrounding block releases it before the menu command below opens the view, which
        // takes its names and values from the same table.
        auto lock = container.Table().Lock();
        auto& records = container.Table().Records();
        ASSERT_GE(records.size(), 2u);
        records[0].name = L"Magnitude";
        records[1].name = L"Signed";
        records[0].show = records[1].show = true;
        records[0].value = records[1].value = -4.25f;
        // Both records hold -4.25 and differ in the two low bits only. With both bits set the view
        // shows 4.25, with both cleared -4.25, so the difference comes from the code and not from
        // the value.
        records[0].propertyCode |= 3;
        records[1].propertyCode &= ~3;
    }
    // "View" shows and hides the container's instrument view.
    container.ProcessContextMenu(1);
    {
        // Collected by caption, because the instruments' numbers are the view's own. Entries no
        // longer in use are left out, as they could still carry an old caption.
        std::map<CString, float> shown;
        for (auto const& [id, item] : varnockui::ContainerViewOf(container)->View().Items())
            if (item.inUse)
                shown[item.value.caption] = item.value.value;
        EXPECT_FLOAT_EQ(shown.at(L"Magnitude"), 4.25f);
        EXPECT_FLOAT_EQ(shown.at(L"Signed"), -4.25f);
    }
    ASSERT_NE(varnockui::ContainerViewOf(container), nullptr);
    EXPECT_TRUE(varnockui::ContainerViewOf(container)->Visible());
    auto const& frames = varnockui::ContainerViewOf(container)->View().Frames();
    ASSERT_FALSE(frames.empty());
    ASSERT_NE(frames[0].frameWindow, nullptr);
    EXPECT_GT(facettatest::RenderPicture(*frames[0].frameWindow, "varnock-control-value-view.png"), 500u);
    EXPECT_TRUE(std::get<2>(ContextMenu(container).second[0]));
    // The same entry closes the view again; its check mark, at index 0 of the list, was set while
    // the view was visible.
    container.ProcessContextMenu(1);
    EXPECT_FALSE(varnockui::ContainerViewOf(container)->Visible());

    // "Synthesizer": a row per application signal, in id order.
    CSynthesizer& synthesizer = container.Synthesizer();
    container.ProcessContextMenu(5);
    CSynthesizerMainDlg* main = varnockui::SynthesizerWindowOf(synthesizer);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsShown());
    CXListCtrl& rows = main->List();
    // The rows have the order of these ids, so the row of signal 20 is found through them. Its
    // position depends on the signals in the loaded tables and is not fixed here.
    std::vector<int> const ids = synthesizer.ChainIds();
    ASSERT_EQ(rows.GetItemCount(), static_cast<int>(ids.size()));
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(rows.GetItemText(0, CSynthesizerMainDlg::ColumnSignal), CString(L"Time"));
    int const speed = static_cast<int>(std::find(ids.begin(), ids.end(), 20) - ids.begin());
    ASSERT_LT(speed, static_cast<int>(ids.size()));
    EXPECT_EQ(main->RowSignal(speed), 20);
    EXPECT_EQ(rows.GetItemText(speed, CSynthesizerMainDlg::ColumnSignal), CString(L"Speed"));
    EXPECT_EQ(rows.GetItemText(speed, CSynthesizerMainDlg::ColumnAction), CString(L"Settings"));
    EXPECT_EQ(rows.GetCheckbox(speed, CSynthesizerMainDlg::ColumnActive), 0);
    EXPECT_GT(facettatest::RenderPicture(*main, "varnock-synthesizer.png"), 2000u);

    // The link opens the chain of signal 20; "Pulse" and "Steady" from the drop-down append steps.
    ClickCell(rows, speed, CSynthesizerMainDlg::ColumnAction);
    CSynthesizerProcessChainDlg& chain = main->ChainWindow();
    ASSERT_TRUE(chain.IsShown());
    // The window works on the synthesizer's own chain object for signal 20, not on a copy of it.
    EXPECT_EQ(chain.Chain(), synthesizer.ChainOf(20).get());
    auto* choice = static_cast<CComboBox*>(chain.GetDlgItem(CSynthesizerProcessChainDlg::IdNew));
    EXPECT_EQ(choice->GetCueBanner(), CString(L"New"));
    EXPECT_EQ(VarnockComboItems(chain, CSynthesizerProcessChainDlg::IdNew),
              (std::vector<std::wstring>{L"Pulse", L"Steady"}));
    // Selecting from code sends no notification, so the closing of the drop-down is reported by
    // hand: the id and the code go in wParam, the combo's handle in lParam. The window takes the
    // type on this message, appends the step and clears the choice, so the same type can be chosen
    // again.
    auto add = [&](wchar_t const* type) {
        Select(chain, CSynthesizerProcessChainDlg::IdNew, type);
        chain.SendMessage(WM_COMMAND, MAKEWPARAM(CSynthesizerProcessChainDlg::IdNew, CBN_CLOSEUP),
                          reinterpret_cast<LPARAM>(chain.GetDlgItem(CSynthesizerProcessChainDlg::IdNew)->m_hWnd));
    };
    add(L"Pulse");
    add(L"Steady");
    add(L"Pulse");
    // New steps are in the synthesizer's chain without Apply. Their order is treated differently:
    // dragging rows changes the window's list first.
    EXPECT_EQ(synthesizer.ChainOf(20)->Size(), 3u) << "appended at once";
    EXPECT_EQ(ControlText(chain, CSynthesizerProcessChainDlg::IdNew), CString()) << "the choice is cleared";
    CSynthesizerStepList& steps = chain.List();
    ASSERT_EQ(steps.GetItemCount(), 3);
    EXPECT_EQ(steps.GetItemText(1, CSynthesizerProcessChainDlg::ColumnAction), CString(L"Steady"));

    // The pulse's window takes its three values.
    ClickCell(steps, 0, CSynthesizerProcessChainDlg::ColumnSettings);
    // The step is called "Pulse" in the drop-down and "One Shot" in the title of its window; both
    // mean the same type, Synthesizer::COneShot.
    CSynthesizerStepDlg& pulse = chain.PulseWindow();
    ASSERT_TRUE(pulse.IsShown());
    CString title;
    pulse.GetWindowText(title);
    EXPECT_EQ(title, CString(L"One Shot"));
    EXPECT_EQ(ControlText(pulse, CSynthesizerStepDlg::IdAmplitude), CString(L"0"));
    pulse.SetDlgItemText(CSynthesizerStepDlg::IdAmplitude, L"1.5");
    pulse.SetDlgItemText(CSynthesizerStepDlg::IdWidth, L"0.25");
    pulse.SetDlgItemText(CSynthesizerStepDlg::IdPosition, L"1");
    EXPECT_GT(facettatest::RenderPicture(pulse, "varnock-synthesizer-pulse.png"), 1000u);
    ASSERT_TRUE(ClickControl(pulse, IDOK));
    EXPECT_FALSE(pulse.IsShown());
    // OK writes into the step object itself, so the values are there without Apply in the chain
    // window, and the synthesizer counts as modified.
    auto const* shot = dynamic_cast<Synthesizer::COneShot const*>(chain.Rows()[0].get());
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->amplitude, 1.5f);
    EXPECT_FLOAT_EQ(shot->width, 0.25f);
    EXPECT_FLOAT_EQ(shot->position, 1.0f);
    EXPECT_TRUE(synthesizer.Modified());
    // The noise's window: letters and numbers beyond a float are refused and the window stays.
    ClickCell(steps, 1, CSynthesizerProcessChainDlg::ColumnSettings);
    CSynthesizerStepDlg& steady = chain.SteadyWindow();
    ASSERT_TRUE(steady.IsShown());
    // "x" is no number at all. 1e300 and -1e39 can be read as a double but lie beyond the largest
    // float, about 3.4e38, and the amplitude is a float; the last one covers the negative side.
    for (wchar_t const* refused : {L"x", L"1e300", L"-1e39"}) {
        steady.SetDlgItemText(CSynthesizerStepDlg::IdAmplitude, refused);
        // Made anew in each round, so the count of one message belongs to this input alone. It
        // records the message box's text in place of a user reading it.
        tessiltest::MessageBoxRecorder boxes;
        ASSERT_TRUE(ClickControl(steady, IDOK));
        EXPECT_TRUE(steady.IsShown());
        ASSERT_EQ(boxes.Texts().size(), 1u) << platform::ToUtf8(refused);
        EXPECT_EQ(boxes.Texts()[0], L"Please enter a number.");
        // The amplitude is still at its initial 0, so a refused input has not been written in
        // part.
        EXPECT_FLOAT_EQ(dynamic_cast<Synthesizer::CSteadySignal const*>(chain.Rows()[1].get())->amplitude, 0.0f);
    }
    steady.SetDlgItemText(CSynthesizerStepDlg::IdAmplitude, L"0.5");
    EXPECT_GT(facettatest::RenderPicture(steady, "varnock-synthesizer-steady.png"), 500u);
    ASSERT_TRUE(ClickControl(steady, IDOK));
    EXPECT_FLOAT_EQ(dynamic_cast<Synthesizer::CSteadySignal const*>(chain.Rows()[1].get())->amplitude, 0.5f);

    // Rows dropped on each other change places; Apply writes the order; Delete removes at once.
    auto const first = chain.Rows()[0];
    auto const second = chain.Rows()[1];
    // Dragged from row 0 onto row 1: the row under the cursor is highlighted, the drop swaps.
    CRect from;
    CRect to;
    ASSERT_TRUE(steps.GetSubItemRect(0, CSynthesizerProcessChainDlg::ColumnAction, LVIR_BOUNDS, from));
    ASSERT_TRUE(steps.GetSubItemRect(1, CSynthesizerProcessChainDlg::ColumnAction, LVIR_BOUNDS, to));
    // The check state goes with its row.
    steps.SetCheckbox(0, CSynthesizerProcessChainDlg::ColumnSettings, 1);
    steps.SetCheckbox(1, CSynthesizerProcessChainDlg::ColumnSettings, 0);
    // Press, move and release are sent one by one, so the state in the middle of the drag can be
    // checked: the drop target, the highlight and the picture. After the release the drop target
    // is -1, meaning none.
    platform::ui::SendButtonDown(steps.m_hWnd, from.left + 4, from.CenterPoint().y);
    platform::ui::SendDragMove(steps.m_hWnd, to.left + 4, to.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(steps.DropTarget(), 1);
    EXPECT_NE(steps.GetItemState(1, LVIS_DROPHILITED), 0u);
    // The dragged row's picture follows the cursor and is on the clipboard as a bitmap.
    EXPECT_NE(steps.DragImage().GetSafeHandle(), nullptr);
    POINT at{};
    EXPECT_EQ(ImageList_GetDragImage(&at, nullptr), steps.DragImage().GetSafeHandle());
    // The move was sent in the list's client coordinates, but the position of the drag picture is
    // compared in screen coordinates, hence the conversion.
    CPoint cursor(to.left + 4, to.CenterPoint().y);
    steps.ClientToScreen(&cursor);
    EXPECT_EQ(CPoint(at), cursor);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    platform::ui::SendButtonUp(steps.m_hWnd, to.left + 4, to.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(steps.DropTarget(), -1);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the picture ends with the drag";
    EXPECT_EQ(steps.GetItemText(0, CSynthesizerProcessChainDlg::ColumnAction), CString(L"Steady"));
    EXPECT_EQ(steps.GetItemText(1, CSynthesizerProcessChainDlg::ColumnAction), CString(L"Pulse"));
    EXPECT_EQ(steps.GetCheckbox(0, CSynthesizerProcessChainDlg::ColumnSettings), 0);
    EXPECT_EQ(steps.GetCheckbox(1, CSynthesizerProcessChainDlg::ColumnSettings), 1);
    // The item's data pointer has moved with the row, so a row and its entry in Rows() still mean
    // the same step.
    EXPECT_EQ(steps.GetItemDataPtr(0), second.get());
    EXPECT_EQ(chain.Rows()[0], second);
    EXPECT_EQ(synthesizer.ChainOf(20)->Steps()[0], first) << "not before Apply";
    EXPECT_GT(facettatest::RenderPicture(chain, "varnock-synthesizer-chain.png"), 2000u);
    ASSERT_TRUE(ClickControl(chain, CSynthesizerProcessChainDlg::IdApply));
    EXPECT_EQ(synthesizer.ChainOf(20)->Steps()[0], second);
    // Delete works on the selection, so what the clicks and the drag left selected is cleared
    // first. Row 2 is the second "Pulse", the step appended last.
    steps.SetNoSelection();
    steps.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(ClickControl(chain, CSynthesizerProcessChainDlg::IdDelete));
    EXPECT_EQ(steps.GetItemCount(), 2);
    // The chain has shrunk from 3 to 2 before OK is pressed: like adding, deleting takes effect at
    // once.
    EXPECT_EQ(synthesizer.ChainOf(20)->Size(), 2u);
    ASSERT_TRUE(ClickControl(chain, IDOK));
    EXPECT_FALSE(chain.IsShown());

    // The main window switches the synthesizer and the chain on.
    EXPECT_FALSE(synthesizer.IsRunning());
    ASSERT_TRUE(ClickControl(*main, CSynthesizerMainDlg::IdActive));
    // A size change fits the columns to the wider list.
    {
        // Sums the column widths, since the fitting is checked by the total and not by how the
        // columns share it.
        auto widths = [&rows] {
            int sum = 0;
            for (int c = 0; c < rows.GetColumnCount(); ++c)
                sum += rows.GetColumnWidth(c);
            return sum;
        };
        int const fitted = widths();
        // One column is made very narrow so that the total is wrong before the size change. The
        // fit has to make up for that loss and add the 120 pixels the window gains in width; the
        // 80 in height do not enter the sum.
        rows.SetColumnWidth(CSynthesizerMainDlg::ColumnSignal, 4);
        CRect frame;
        main->GetWindowRect(&frame);
        main->MoveWindow(frame.left, frame.top, frame.Width() + 120, frame.Height() + 80);
        platform::ui::PumpPending();
        EXPECT_EQ(widths(), fitted + 120);
        EXPECT_GT(rows.GetColumnWidth(CSynthesizerMainDlg::ColumnSignal), 4);
    }
    rows.SetCheckbox(speed, CSynthesizerMainDlg::ColumnActive, 1);
    ASSERT_TRUE(ClickControl(*main, IDOK));
    EXPECT_FALSE(main->IsShown());
    EXPECT_TRUE(synthesizer.Active());
    EXPECT_TRUE(synthesizer.ChainOf(20)->active.load());
    EXPECT_TRUE(synthesizer.IsRunning());
}

TEST_F(ValueWindowsTest, ContainerWindowListsTheValuesAndTakesTheSettings) {
    CFueGroeContainer& container = Container();
    // The settings are read, changed in one field and written back before the window opens, so it
    // shows the counter 7 and leaves the other defaults to be checked below. The 7 is needed later
    // to see that "Reset" waits for Apply.
    SRecordSettings counted = container.Recording();
    counted.counter = 7;
    container.SetRecording(counted);
    container.OnPopupDialog();
    CFueGroeContainerDialog* window = varnockui::ContainerWindowOf(container);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    using D = CFueGroeContainerDialog;
    EXPECT_EQ(window->FolderControl().GetMode(), CMFCEditBrowseCtrl::BrowseMode_Folder) << "the folder's browse button";
    CXListCtrl& list = window->List();
    // Three children and the trigger; the rows of the channels need the description of a block,
    // and none has come yet.
    EXPECT_EQ(list.GetItemCount(), 4) << "the children and the trigger before the first block";
    // First light's notice of the new table reaches the open window on the main thread.
    Send();
    platform::ui::PumpPending();
    // Three children, mean, RMS and peak of the channels of 20 and 12, then the trigger.
    auto const& records = container.Table().Records();
    ASSERT_EQ(records.size(), 9u);
    ASSERT_EQ(list.GetItemCount(), 10);
    // A dash stands for a missing signal name or scaling. The trigger's scaling is empty instead.
    struct Row {
        wchar_t const* name;
        wchar_t const* signal;
        wchar_t const* scaling;
    } const expected[] = {
        {L"Level", L"\u2014", L"\u2014"}, {L"Time", L"\u2014", L"\u2014"}, {L"Wheel", L"Speed", L"\u2014"},
        {L"Mean mag.", L"Speed", L"1"},   {L"RMS", L"Speed", L"1"},        {L"Peak", L"Speed", L"1"},
        {L"Mean mag.", L"Clock", L"1"},   {L"RMS", L"Clock", L"1"},        {L"Peak", L"Clock", L"1"},
        {L"Trigger", L"\u2014", L""},
    };
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(list.GetItemText(row, D::ColumnName), CString(expected[row].name)) << row;
        EXPECT_EQ(list.GetItemText(row, D::ColumnSignal), CString(expected[row].signal)) << row;
        EXPECT_EQ(list.GetItemText(row, D::ColumnScaling), CString(expected[row].scaling)) << row;
    }
    EXPECT_EQ(list.GetCheckbox(0, D::ColumnRecord), 0);
    EXPECT_EQ(list.GetCheckbox(3, D::ColumnShow), 0);
    EXPECT_EQ(ControlText(*window, D::IdDownsampling), CString(L"10"));
    EXPECT_EQ(ControlText(*window, D::IdBaseName), CString(L"ControlValues"));
    EXPECT_EQ(ControlText(*window, D::IdMaxFiles), CString(L"999"));
    EXPECT_EQ(ControlText(*window, D::IdCounter), CString(L"7"));
    // The real-time factor: a tenth per percent of the bar.
    container.Ping();
    auto* bar = static_cast<CProgressCtrl*>(window->GetDlgItem(D::IdFactorBar));
    // The bar takes ten times the factor and is limited to 0 to 100: 2.5 gives 25. 3e9 would give
    // 3e10, more than an int holds, so the limit has to apply before the conversion. A value that
    // is not a number gives 0, as a negative one does.
    std::pair<float, int> const bars[] = {{2.5f, 25}, {3e9f, 100}, {std::nanf(""), 0}, {-1.0f, 0}};
    for (auto const& [factor, position] : bars) {
        // Goes through the interface by which the modules reach their windows, with no window
        // class named.
        varnock::GetValueWindows()->ContainerFactor(container, factor);
        EXPECT_EQ(bar->GetPos(), position) << factor;
    }
    varnock::GetValueWindows()->ContainerFactor(container, 2.5f);
    EXPECT_EQ(ControlText(*window, D::IdFactor), CString(L"2.5"));

    // The list's cells: shown, recorded, scaling "2" (a scale of 0.5), "0" clears it.
    list.SetCheckbox(3, D::ColumnShow, 1);
    list.SetCheckbox(2, D::ColumnRecord, 1);
    list.SetItemText(2, D::ColumnScaling, L"2");
    list.SetItemText(4, D::ColumnScaling, L"0");
    // The recording settings. A downsampling above 1000 is refused: the list's cells and the controls
    // before it are taken, the ones after it keep their values, and Apply leaves the window open.
    ASSERT_TRUE(ClickControl(*window, D::IdActive));
    ASSERT_TRUE(ClickControl(*window, D::IdBaseNamePart));
    ASSERT_TRUE(ClickControl(*window, D::IdCounterPart));
    window->SetDlgItemText(D::IdBaseName, L"Run up");
    window->SetDlgItemText(D::IdMaxTime, L"120");
    window->SetDlgItemText(D::IdDownsampling, L"1001");
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-control-value-container.png"), 4000u);
    // A copy from before the refused Apply, with which the untouched settings are compared
    // afterwards.
    SRecordSettings const before = container.Recording();
    ASSERT_FALSE(before.active);
    {
        tessiltest::MessageBoxRecorder boxes;
        ASSERT_TRUE(ClickControl(*window, D::IdApply));
        EXPECT_EQ(boxes.Texts().size(), 1u) << "the range message";
    }
    EXPECT_TRUE(window->IsShown());
    {
        // The result shows the order in which the window takes its controls: the list and "Active"
        // come before the downsampling and are accepted, while maximum time, base name and name
        // parts come after it and keep their old values. The downsampling itself stays at 10.
        SRecordSettings const now = container.Recording();
        EXPECT_TRUE(now.active);
        EXPECT_EQ(now.downsampling, 10u);
        EXPECT_EQ(now.baseName, L"ControlValues");
        EXPECT_EQ(now.maxSeconds, before.maxSeconds);
        EXPECT_EQ(now.nameParts.to_ulong(), before.nameParts.to_ulong());
        auto guard = container.Table().Lock();
        EXPECT_TRUE(records[3].show);
        EXPECT_TRUE(records[2].record);
    }
    // A downsampling of 0 passes (the recorder refuses to record with it); a file count above 9999 is
    // refused, and OK still takes what came before and closes.
    window->SetDlgItemText(D::IdDownsampling, L"0");
    window->SetDlgItemText(D::IdMaxTime, L"60");
    window->SetDlgItemText(D::IdMaxFiles, L"10000");
    window->SetDlgItemText(D::IdBaseName, L"Run down");
    {
        tessiltest::MessageBoxRecorder boxes;
        ASSERT_TRUE(ClickControl(*window, IDOK));
        EXPECT_EQ(boxes.Texts().size(), 1u) << "the range message";
    }
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(container.Recording().downsampling, 0u);
    EXPECT_EQ(container.Recording().maxSeconds, 60u);
    EXPECT_EQ(container.Recording().maxFiles, 999u);
    EXPECT_EQ(container.Recording().baseName, L"ControlValues");
    // Opening again fills the controls from the container, which never received the name parts.
    // The boxes therefore have to be clicked again below; without the refill a second click would
    // have switched them off.
    container.OnPopupDialog();
    ASSERT_EQ(varnockui::ContainerWindowOf(container), window);
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(ControlText(*window, D::IdDownsampling), CString(L"0"));
    ASSERT_TRUE(ClickControl(*window, D::IdBaseNamePart));
    ASSERT_TRUE(ClickControl(*window, D::IdCounterPart));
    window->SetDlgItemText(D::IdBaseName, L"Run up");
    window->SetDlgItemText(D::IdMaxTime, L"120");
    window->SetDlgItemText(D::IdDownsampling, L"5");
    // "Reset" shows the counter 0 at once and commits it with Apply.
    ASSERT_TRUE(ClickControl(*window, D::IdReset));
    EXPECT_EQ(ControlText(*window, D::IdCounter), CString(L"0"));
    // "Reset" has changed only the control: the container still counts 7 until Apply.
    EXPECT_EQ(container.Recording().counter, 7u);
    ASSERT_TRUE(ClickControl(*window, D::IdApply));
    EXPECT_EQ(container.Recording().counter, 0u);
    {
        auto guard = container.Table().Lock();
        EXPECT_TRUE(records[3].show);
        EXPECT_TRUE(records[2].record);
        // The typed scaling is a divisor and the record holds its reciprocal: "2" becomes 0.5. "0"
        // is stored as 0 without a division.
        EXPECT_FLOAT_EQ(records[2].scale, 0.5f);
        EXPECT_EQ(records[4].scale, 0.0f);
    }
    SRecordSettings const recording = container.Recording();
    EXPECT_TRUE(recording.active);
    EXPECT_EQ(recording.downsampling, 5u);
    EXPECT_EQ(recording.baseName, L"Run up");
    EXPECT_EQ(recording.maxSeconds, 120u);
    EXPECT_EQ(recording.nameParts.to_ulong(), 0x21u);
    // Refilled from the container: the scaling written back as its reciprocal.
    EXPECT_EQ(list.GetItemText(2, D::ColumnScaling), CString(L"2"));
    EXPECT_EQ(list.GetItemText(4, D::ColumnScaling), CString(L"\u2014"));
    // A double click on a module's row opens that module's window: the wheel's gauge. OK closes.
    CFueGroeBasis* wheel = container.Children().at(2);
    EXPECT_TRUE(varnockui::DisplayWindowOf(*wheel) == nullptr || !varnockui::DisplayWindowOf(*wheel)->IsShown());
    ClickCell(list, 2, D::ColumnName, true);
    ASSERT_NE(varnockui::DisplayWindowOf(*wheel), nullptr);
    EXPECT_TRUE(varnockui::DisplayWindowOf(*wheel)->IsShown());
    ASSERT_TRUE(ClickControl(*window, IDOK));
    EXPECT_FALSE(window->IsShown());
}

// The export combo's choice is taken by its channel, also when two channels have one name.
TEST_F(ValueWindowsTest, ContainerWindowExportsIntoTheChosenOfTwoChannelsOfOneName) {
    // The table file is changed as text: the carriage returns are removed so that the section can
    // be replaced by lines ending in a plain line feed, and signals 12 and 20 then have the same
    // name.
    std::string lake = ReadBytes(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake"));
    lake.erase(std::remove(lake.begin(), lake.end(), '\r'), lake.end());
    ReplaceSection(lake, "TApplicationSignal", "\t7 Time\n\t12 Speed\n\t20 Speed\n");
    platform::testing::TempFolder folder;
    // Read before the container is built and its window opened, so both see the two channels
    // called "Speed".
    ReadLakeText(lake, (folder.Path() / "twins.lake").string());
    CFueGroeContainer& container = Container();
    container.OnPopupDialog();
    CFueGroeContainerDialog* window = varnockui::ContainerWindowOf(container);
    ASSERT_NE(window, nullptr);
    // The records come with the first block. Without them the ten rows needed below would not
    // exist yet.
    Send();
    platform::ui::PumpPending();
    using D = CFueGroeContainerDialog;
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 10);
    // The selection is given as the channel's id and not as a text. Both cells read "Speed", and
    // the ids 12 and 20 are what tells them apart.
    ASSERT_TRUE(list.SetComboSelection(0, D::ColumnExport, 12));
    ASSERT_TRUE(list.SetComboSelection(2, D::ColumnExport, 20));
    EXPECT_EQ(list.GetComboText(0, D::ColumnExport), CString(L"Speed"));
    EXPECT_EQ(list.GetComboText(2, D::ColumnExport), CString(L"Speed"));
    ASSERT_TRUE(ClickControl(*window, D::IdApply));
    {
        auto guard = container.Table().Lock();
        auto const& records = container.Table().Records();
        ASSERT_EQ(records.size(), 9u);
        // The chosen ids arrive in the records of the same rows; -1 means no export target, as in
        // the rows where nothing was chosen.
        EXPECT_EQ(records[0].exportTarget, 12);
        EXPECT_EQ(records[1].exportTarget, -1);
        EXPECT_EQ(records[2].exportTarget, 20);
        EXPECT_EQ(records[3].exportTarget, -1) << "a raw-channel row exports nothing";
    }
    // The refilled list shows each row's channel again.
    EXPECT_EQ(list.GetComboCurSel(0, D::ColumnExport), 12);
    EXPECT_EQ(list.GetComboCurSel(2, D::ColumnExport), 20);
    ASSERT_TRUE(ClickControl(*window, IDOK));
}

namespace {

// Opens its file with the first block after a start, as the control-value recorder does.
struct BlockRecorder : varnock::ControlValueRecorder {
    void Event(int, int, bool) override {}
    bool Process(CSignalBase const&) override {
        // Reads and clears the request in one step, so one start opens the file once, with the
        // first block that follows; later blocks find nothing pending.
        if (pending.exchange(false))
            running = true;
        return true;
    }
    // A start is only noted here. IsRecording() stays false until Process() has seen a block.
    void StartRecording() override { pending = true; }
    void StopRecording() override { running = false; }
    bool IsRecording() const override { return running.load(); }
    // Both flags are atomic because Process() runs on the thread that sends the block while the
    // test reads and sets them on the main thread.
    std::atomic<bool> pending{false};
    std::atomic<bool> running{false};
};

}  // namespace

// The recording begins with the worker's first block after a start and ends on the worker; the
// window's "Recording" check, OK and Apply change only when the main thread takes the message.
TEST_F(ValueWindowsTest, ContainerWindowNamesTheTriggerAndTakesTheSlowSinksSignals) {
    // Has to outlive the tree with its plug-in modules, hence the tree.Destroy() at the end of
    // this test.
    RampPlugins plugins;
    ASSERT_TRUE(plugins.Loaded());
    RampSettings(6000, 2);
    CSeaBase::ApplicationSea()->LookupSetInt(L"RampSink-Ramp", 7, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"RampSink-Ramp", 12, 1);
    tree.Build(SlowTreeLines());
    auto* values = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    CSlowSink* sink = values->SlowSink();
    ASSERT_NE(sink, nullptr);
    ASSERT_NE(values->Trigger(), nullptr);
    using D = CFueGroeContainerDialog;
    // The trigger is the last row, and its index depends on how many signals the sink adds, so it
    // is worked out from the list each time.
    auto const lastRow = [](CXListCtrl& list) { return list.GetItemCount() - 1; };

    values->OnPopupDialog();
    CFueGroeContainerDialog* window = varnockui::ContainerWindowOf(*values);
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    EXPECT_EQ(list.GetItemText(lastRow(list), D::ColumnSignal), CString(L"\u2014")) << "no trigger before an insert";
    ASSERT_TRUE(ClickControl(*window, IDCANCEL));

    // An inserted test object gives the trigger module the triggers of the tables.
    tessiltest::States states;
    // The insertion goes two ways: as a key in the data stream, which reaches the trigger module
    // with the train, and below as a command to the sink. Both have to happen before the window is
    // opened again.
    CThreadSynch::Key key = states.Command(L"InsertCandidate", 0);
    CTrain inserted;
    inserted.couple(key);
    tree.Source().Send(inserted);
    sink->CommandDispatcher()->ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    ASSERT_GT(values->Trigger()->TriggerCount(), 0u);
    int const first = values->Trigger()->PageTrigger(0).id;
    // A separate instance that hides the outer "params" in this test; it supplies the names the
    // window is compared with.
    CQtParamInstance params(nullptr);
    ASSERT_NE(params.TriggerName(first), nullptr);
    // The table's records of the sink's rows name signal 20 (Speed): the rows keep the sink's.
    int const children = static_cast<int>(values->Children().size());
    {
        auto guard = values->Table().Lock();
        auto& records = values->Table().Records();
        // Writes "Speed" into the records behind the sink's rows, which start after the children.
        // The loop ends at the sink's last signal, marked by -1, or at the end of the table. If
        // the window took the signal from the record, each of these rows would read "Speed".
        for (int n = 0; sink->signal_id(n) != -1 && children + n < static_cast<int>(records.size()); ++n)
            records[static_cast<size_t>(children + n)].signal = 20;
    }
    values->OnPopupDialog();
    ASSERT_TRUE(window->IsShown());
    int const trigger = lastRow(list);
    EXPECT_EQ(list.GetItemText(trigger, D::ColumnName), values->Trigger()->UserIfName());
    EXPECT_EQ(list.GetItemText(trigger, D::ColumnSignal), CString(params.TriggerName(first)));
    // The end of the list: the sink's signals are followed by a row for the sink itself and then
    // by the trigger.
    EXPECT_EQ(list.GetItemText(trigger - 1, D::ColumnName), sink->UserIfName());
    EXPECT_EQ(list.GetItemText(trigger - 1, D::ColumnSignal), CString(L"\u2014"));

    // The sink's rows: its label and its signal's name, whatever the table record holds.
    int delivered = 0;
    for (int n = 0; sink->signal_id(n) != -1; ++n, ++delivered) {
        wchar_t const* name = sink->signal_name(n);
        // A signal without a name may give a null pointer or an empty string; the window shows the
        // dash for both.
        CString const expected = name != nullptr && *name != L'\0' ? CString(name) : CString(L"\u2014");
        EXPECT_EQ(list.GetItemText(children + n, D::ColumnName), CString(sink->signal_label(n))) << n;
        EXPECT_EQ(list.GetItemText(children + n, D::ColumnSignal), expected) << n;
        // Makes sure that the comparison above says something: if one of the sink's signals were
        // itself called "Speed", the value planted in the record could not be told from the right
        // one.
        EXPECT_NE(expected, CString(params.ApplicationSignalName(20))) << n;
    }
    // Without a delivered signal the loop would check nothing and still pass.
    EXPECT_GT(delivered, 0);
    ASSERT_TRUE(ClickControl(*window, IDCANCEL));
    tree.Destroy();
}

TEST_F(ValueWindowsTest, RecordingStartReachesTheWindowOnTheMainThread) {
    using D = CFueGroeContainerDialog;
    CFueGroeContainer& container = Container();
    BlockRecorder recorder;
    container.SetRecorder(&recorder);
    // The container outlives the test's recorder.
    struct Restore {
        // Takes the recorder out again in its destructor, so it also happens when an ASSERT leaves
        // the test early. Declared after the recorder, it is destroyed before it, and the
        // container does not keep a pointer to a recorder that has ended.
        CFueGroeContainer& container;
        ~Restore() { container.SetRecorder(nullptr); }
    } const restore{container};
    SRecordSettings settings = container.Recording();
    settings.active = true;
    container.SetRecording(settings);
    container.OnPopupDialog();
    CFueGroeContainerDialog* window = varnockui::ContainerWindowOf(container);
    ASSERT_NE(window, nullptr);
    // This first block builds the table while no start is pending, so the window begins with
    // "Recording" unchecked and OK enabled.
    Send();
    platform::ui::PumpPending();
    ASSERT_EQ(window->IsDlgButtonChecked(D::IdRecording), static_cast<UINT>(BST_UNCHECKED));
    ASSERT_TRUE(window->GetDlgItem(IDOK)->IsWindowEnabled());

    // A start is pending (as after a test object's insertion); the worker's next block opens
    // the file.
    recorder.pending = true;
    // The joined thread has finished the block when the checks run: the container already records,
    // but its message to the window is still waiting, because the main thread has not pumped. The
    // window must look unchanged until then, which shows that the worker does not touch the
    // controls itself.
    std::thread([&] { Send(401); }).join();
    ASSERT_TRUE(container.RecordingRunning());
    EXPECT_EQ(window->IsDlgButtonChecked(D::IdRecording), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(window->GetDlgItem(IDOK)->IsWindowEnabled());
    platform::ui::PumpPending();
    EXPECT_EQ(window->IsDlgButtonChecked(D::IdRecording), static_cast<UINT>(BST_CHECKED));
    // While a recording runs, OK and Apply are locked, so its settings cannot be changed from this
    // window; they come back with the end of the recording.
    EXPECT_FALSE(window->GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(window->GetDlgItem(D::IdApply)->IsWindowEnabled());

    // The recorder ends on its own: the window follows, again on the main thread.
    recorder.running = false;
    // The container notices the end with the next block, so one more is sent. The check mark is
    // still set after it and goes with the pumping, as at the start.
    std::thread([&] { Send(402); }).join();
    EXPECT_FALSE(container.RecordingRunning());
    EXPECT_EQ(window->IsDlgButtonChecked(D::IdRecording), static_cast<UINT>(BST_CHECKED));
    platform::ui::PumpPending();
    EXPECT_EQ(window->IsDlgButtonChecked(D::IdRecording), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(window->GetDlgItem(IDOK)->IsWindowEnabled());
}

// The display module's gauge window on Qt's offscreen platform: named after the source, the
// range and marks from the display commands, values and "no value" from the module's packets,
// the playback flag, the open state and pane settings in the preferences, the settings window;
// a picture.

#include "VarnockTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Runcible/SimpleDataPacket.h"

#include "plot/ui/InstrumentDialog.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace varnocktest;
using facettatest::ControlText;

// Runs a real CFueGroeAnzeiger module under the fixture's root and checks what its gauge window
// shows. Input reaches the module by several ways: entries written to the seas, commands sent
// through the dispatcher, parameter packets handed over directly, and window messages. The tests
// then read the gauge, the captions and the settings window back. GaugeAnswer and SettingsAnswer
// take the place of a module that answers the display's own commands. A source number has to be in
// the application sea before the module reads its parameters, and a module is taken out of the
// root before it is deleted.
class GaugeAnswer : public CCommandDispatcherClient {
public:
    // The command hands its data over as const although the answer is written into it, hence the
    // cast. The first range runs from 0 to 6000, and 6000 is the maximum the test later expects
    // from the gauge; of the second and third range only the upper ends are filled in.
    long Answer(unsigned long, void const* data, wchar_t const*, void const*) {
        auto* info = static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(data));
        info->range1[0] = 0.0f;
        info->range1[1] = 6000.0f;
        info->range2[1] = 4500.0f;
        info->range3[1] = 5500.0f;
        info->flags1 = 2 | 16 | 64;
        info->flags2 = 16 | 64;
        return 1;
    }
};

TEST_F(VarnockWindowsTest, GaugeWindowOfTheDisplayModule) {
    // The key is the module's name with "-Quelle" appended. It must be written before LookupParams
    // reads it; source 20 is the one the gauge names "Speed".
    CSeaBase::ApplicationSea()->LookupSetInt(L"Gauge-Quelle", 20, 0);
    auto* module = new CFueGroeAnzeiger;
    module->SetUserIfName(L"Gauge");
    module->Create(L"Gauge", &root);
    root.AddModule(module);
    module->LookupParams(lookup::read);
    GaugeAnswer answer;
    dispatcher.AddClient(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, &answer, AsCommandHandler(&GaugeAnswer::Answer),
                         L"", nullptr);
    module->OnPopupDialog();
    platform::ui::PumpPending();
    CFueGroeEinfachDialog* window = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(window->Gauge().Names(), CString(L"Speed"));
    // The range is checked only after this insertion, with GaugeAnswer already registered to
    // supply it.
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_FLOAT_EQ(window->Gauge().RangeMaximum(), 6000.0f);
    CSimpleDataPacket packet;
    // The parameter packet writes through to the simple packet beneath it, so a second one built
    // from that packet alone reads the same contents.
    CSimpleParameterPacket values(packet, 1, 1, 0);
    values.SetFloat(0, 3210.0f);
    // Float 0 and integer 0 are separate slots: the float carries the value, the integer says
    // whether it is valid.
    values.SetInt(0, 1);
    // Called directly and not through a queue, so the gauge can be checked on the next line.
    module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_FLOAT_EQ(window->Gauge().Wert(), 3210.0f);
    EXPECT_TRUE(window->Gauge().WertOK());
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-display-gauge.png"), 500u);
    // Only the validity changes; the float still holds 3210, so the gauge has to go by the integer
    // and not by the number.
    values.SetInt(0, 0);
    module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_FALSE(window->Gauge().WertOK());
    // The dispatcher holds a pointer to a local object, which has to be unregistered before the
    // test returns.
    dispatcher.RemoveClient(&answer);
    root.RemoveModule(module);
    delete module;
}

class DisplayWindowsTest : public VarnockWindowsTest {
protected:
    // Returns a module that is already in the root with its source read; the caller ends its life
    // with Remove. For the name "Gauge" the source goes to "Gauge-Quelle", written first because
    // LookupParams picks it up at the end.
    CFueGroeAnzeiger* Make(wchar_t const* name, int source) {
        CSeaBase::ApplicationSea()->LookupSetInt(CString(name) + L"-Quelle", source, 0);
        auto* module = new CFueGroeAnzeiger;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        module->LookupParams(lookup::read);
        return module;
    }
    // Leaves the root first, so that the root never holds a pointer to a deleted module.
    void Remove(CFueGroeAnzeiger* module) {
        root.RemoveModule(module);
        delete module;
    }
    // Sends one valid value, with integer 0 set to 1, as a packet from the source would.
    void Value(CFueGroeAnzeiger& module, float v) {
        CSimpleDataPacket packet;
        CSimpleParameterPacket values(packet, 1, 1, 0);
        values.SetFloat(0, v);
        values.SetInt(0, 1);
        module.PaketFuerMainThread(CSimpleParameterPacket(packet));
    }
};

// During a WAV playback the gauge keeps its last value when the no-value timer runs out; the
// flag comes from the messages sea at insertion and goes with the removal.
TEST_F(DisplayWindowsTest, PlaybackKeepsTheLastValue) {
    auto* module = Make(L"Gauge", 20);
    module->OnPopupDialog();
    CFueGroeEinfachDialog* window = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Gauge().IsInstantDisplay());
    // The playback case comes first, so the second case also shows that a new insertion replaces a
    // flag that was set before.
    struct Case {
        bool playback;
        bool keptAfterTimer;
    } const cases[] = {{true, true}, {false, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.playback);
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, c.playback, 0);
        dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
        EXPECT_EQ(window->Playback(), c.playback);
        // Gives each case a valid value to start from, so that the timer message alone decides the
        // result.
        Value(*module, 1500.0f);
        // Sending the timer message by hand spares the test the real waiting time.
        window->SendMessage(WM_TIMER, CFueGroeEinfachDialog::kNoValueTimer, 0);
        EXPECT_EQ(window->Gauge().WertOK(), c.keptAfterTimer);
    }
    // The loop ends with the flag off, so it is set again to give the removal something to clear.
    // The sea still says true when the candidate is removed, so the window must drop the flag
    // itself and not read it anew.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true, 0);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, L"GBX");
    EXPECT_FALSE(window->Playback());
    // The messages sea is shared through CSeaBase; the entry is put back to false before the test
    // ends.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false, 0);
    Remove(module);
}

// "Preferences changing" 0 stores whether the gauge is open with the pane's settings, 1 opens it
// again with them; the tree's start opens it as the preferences say.
TEST_F(DisplayWindowsTest, PreferencesKeepTheOpenGaugeAndItsPane) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    auto* module = Make(L"Pref", 20);
    module->OnPopupDialog();
    CFueGroeEinfachDialog* window = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(window, nullptr);
    window->Gauge().FarbschemaSetzen(3);
    dispatcher.ProcessCommand(mcPreferencesChanging, 0, nullptr, L"");
    // The last argument is the opposite of the expected result, here and in the later check, so
    // falling back on it would fail the test.
    EXPECT_TRUE(preferences->LookupGetBool(L"Pref-AnzeigeOffen", 0, false));
    EXPECT_TRUE(preferences->HasEntry(L"Pref-Aussehen")) << "the pane's settings";
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(window->IsShown());
    // Scheme 1 replaces the stored 3 while the window is closed; getting 3 back afterwards proves
    // that the pane's settings were read from the preferences and not merely left in place.
    window->Gauge().FarbschemaSetzen(1);
    dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, L"");
    EXPECT_TRUE(window->IsShown()) << "opened again";
    EXPECT_EQ(window->Gauge().ColourScheme(), 3) << "with its pane's settings";
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Stores again, now with the window closed, which overwrites the open state saved above.
    dispatcher.ProcessCommand(mcPreferencesChanging, 0, nullptr, L"");
    EXPECT_FALSE(preferences->LookupGetBool(L"Pref-AnzeigeOffen", 0, true));
    dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, L"");
    EXPECT_FALSE(window->IsShown()) << "closed when stored closed";
    Remove(module);

    // Written before the module exists, since OnSpecialCreate is to open the window from this
    // entry without any call to OnPopupDialog.
    preferences->LookupSetBool(L"Opened-AnzeigeOffen", true, 0);
    auto* opened = Make(L"Opened", 12);
    opened->OnSpecialCreate();
    CFueGroeEinfachDialog* openedWindow = varnockui::GaugeWindowOf(*opened);
    ASSERT_NE(openedWindow, nullptr);
    EXPECT_TRUE(openedWindow->IsShown());
    EXPECT_EQ(openedWindow->Gauge().Names(), CString(L"Clock"));
    Remove(opened);
}

// The gauge fills the window; pressing on it and moving drags the window; a double click still
// asks for the settings.
TEST_F(DisplayWindowsTest, GaugeWindowIsDraggedByItsBody) {
    auto* module = Make(L"Drag", 20);
    module->OnPopupDialog();
    CFueGroeEinfachDialog* window = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(window, nullptr);
    CRect before;
    window->GetWindowRect(&before);
    // The press through the input path (the gauge passes it on); the captured moves as the window
    // receives them.
    platform::ui::SendButtonDown(window->Gauge().m_hWnd, 40, 40);
    platform::ui::PumpPending();
    CPoint target(40 + 30, 40 + 15);
    // The target is the gauge point (70, 55), but the moves go to the window, so it is converted
    // through screen coordinates. This happens before the move, while the window is still where
    // the press took place.
    window->Gauge().ClientToScreen(&target);
    window->ScreenToClient(&target);
    window->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    platform::ui::PumpPending();
    CRect after;
    window->GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 15);
    // An unchanged width shows that the window was moved, not resized.
    EXPECT_EQ(after.Width(), before.Width());
    // The gauge's own settings window follows the move, below the gauge.
    window->Gauge().EinstellDialogZeigen(true);
    // SWP_NOSIZE makes the two zeros for the size irrelevant; only the position changes, by 20 and
    // 10.
    window->SetWindowPos(nullptr, after.left + 20, after.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    platform::ui::PumpPending();
    CRect gauge;
    window->Gauge().GetClientRect(&gauge);
    // The lower left corner of the gauge, in screen coordinates, is where the top left of its
    // settings window must be.
    CPoint corner(gauge.left, gauge.bottom);
    window->Gauge().ClientToScreen(&corner);
    CRect settings;
    window->Gauge().SettingsDialog().GetWindowRect(&settings);
    EXPECT_EQ(settings.TopLeft(), corner);
    window->Gauge().EinstellDialogZeigen(false);
    platform::ui::SendClick(window->Gauge().m_hWnd, 40, 40, true);
    platform::ui::PumpPending();
    EXPECT_NE(varnockui::DisplaySettingsWindowOf(*module), nullptr) << "the double click opens the settings";
    Remove(module);
}

class SettingsAnswer : public CCommandDispatcherClient {
public:
    // Returning 1 marks the command as answered, which keeps the display module from opening its
    // own settings window.
    long Answer(unsigned long, void const*, wchar_t const*, void const*) {
        ++calls;
        return 1;
    }
    int calls = 0;
};

// The gauge window is titled with the module's name, which a gauge without a source shows; the
// settings window with the display name.
TEST_F(DisplayWindowsTest, GaugeCarriesTheModulesNameAndTheSettingsTheDisplayName) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
    // Built without Make, which would give both names the same text and set a source; here the two
    // names must differ to show which caption uses which.
    auto* module = new CFueGroeAnzeiger;
    module->SetUserIfName(L"Speed gauge");
    module->Create(L"Anzeige7", &root);
    root.AddModule(module);
    module->OnPopupDialog();
    CFueGroeEinfachDialog* gauge = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->IsShown());
    CString caption;
    gauge->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Anzeige7"));
    EXPECT_EQ(gauge->Gauge().Names(), CString(L"Anzeige7")) << "no source: the window's title";
    module->OpenSettingsDialog();
    CFueGroeEinfachOptDlg* settings = varnockui::DisplaySettingsWindowOf(*module);
    ASSERT_NE(settings, nullptr);
    settings->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Speed gauge Settings"));
    Remove(module);
}

// The settings: a module that answers the settings command shows its own; otherwise, above user
// level 0, the sensor choice, which renames the gauge and reads the new source.
TEST_F(DisplayWindowsTest, SettingsWindowChoosesTheSource) {
    using O = CFueGroeEinfachOptDlg;
    auto* module = Make(L"Chooser", 20);
    module->OnPopupDialog();
    SettingsAnswer answer;
    dispatcher.AddClient(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, &answer,
                         AsCommandHandler(&SettingsAnswer::Answer), L"", nullptr);
    module->OpenSettingsDialog();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(varnockui::DisplaySettingsWindowOf(*module), nullptr) << "the answering module's own";
    // With the answering client gone, the next calls depend on the user level alone.
    dispatcher.RemoveClient(&answer);
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 0, 0);
    module->OpenSettingsDialog();
    EXPECT_EQ(varnockui::DisplaySettingsWindowOf(*module), nullptr) << "user level 0";
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
    module->OpenSettingsDialog();
    O* window = varnockui::DisplaySettingsWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(ControlText(*window, O::IdSensor), CString(L"Speed"));
    for (int id : {O::IdCalculation, O::IdResolution, O::IdResolutionSpin, O::IdTestGroup, O::IdTest})
        EXPECT_FALSE(facettatest::ControlEnabled(*window, id)) << id;
    // The entry is looked up by its text because its place in the list is not the source number:
    // "Clock" stands for source 12. A negative result means that it was not found.
    int const clock = window->SensorControl().FindStringExact(-1, L"Clock");
    ASSERT_GE(clock, 0);
    window->SensorControl().SetCurSel(clock);
    // The new source is checked only after OK, which has to carry the combo's choice to the module
    // and on to the gauge's name.
    window->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(module->Source(), 12);
    EXPECT_EQ(varnockui::GaugeWindowOf(*module)->Gauge().Names(), CString(L"Clock"));
    Remove(module);
}

}  // namespace

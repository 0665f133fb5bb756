// The shift-noise detector's dialog and the shifting-noise module's dialog on the offscreen
// platform, in trees over the track lake. The detector: the meter, the sensor and the key from
// the module, the live values and the result of a shift, the sensor choice moving the key, Apply
// and OK reaching the next set-up, refused numbers, the open state and the meter's look in the
// preference sea. The shifting-noise dialog: the cut-offs shown and handed over by OK, Cancel
// and refused numbers changing nothing.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/NoiseDetectorWindows.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace shifttest;

// Message boxes never reach a screen here: the hook stores each text in boxes and gives the
// platform's default answer, so a refusal can be counted and does not hold the test up. Both
// dialog fixtures below build on this class, which also fixes the order of starting and stopping.
class NoiseWindowTree : public ShiftTree {
protected:
    std::string LakeName() const override { return "track.lake"; }
    void SetUp() override {
        // The platform runs before the base set-up, so that whatever the tree creates finds it
        // ready.
        platform::ui::StartForTests();
        ShiftTree::SetUp();
        // The lambda captures this, so it must not outlive the fixture; the hook it replaces is
        // kept and put back in TearDown.
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    }
    void TearDown() override {
        // Put back before the tree goes: a box raised while the modules are destroyed is no longer
        // written to boxes. The messages still pending are handled last, once the tree is gone.
        platform::SetMessageBoxHook(m_previous);
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
    // The two steps have an order: Pump may leave messages for the windows, and PumpPending then
    // handles them. Tests call this before they read controls that a block, a shift or a command
    // changes.
    void Settle() {
        Pump();
        platform::ui::PumpPending();
    }

    std::vector<CString> boxes;

private:
    platform::MessageBoxHook m_previous;
};

using Dw = CSchaltgerauschErfasser2DlgWindow;

// Tests build the module first, then open its dialog, then take the window; the accessors rely on
// that order.
class DetectorWindow : public NoiseWindowTree {
protected:
    void BuildDetector() {
        // The key lists mode, instrument, channel, location, parameter and sensor. Mode and
        // location are -1 here and are filled in by a shift: after one into mode 3 the window
        // shows 3 and 22. The time constant is in seconds while the dialog shows milliseconds, so
        // 0.01 reads as 10.
        Build(L"CSchaltgerauschErfasser2",
              {{L"M-Quelle", L"41"}, {L"M-Zeitkonstante", L"0.01"}, {L"M-Spezifikation", L"-1 5002 1 -1 5004 41"}});
    }
    // Needs a tree built by BuildDetector, since the result of the cast is dereferenced at once.
    CSchaltgerauschErfasser2& Detector() { return *dynamic_cast<CSchaltgerauschErfasser2*>(Module()); }
    // Gives nullptr if the dialog has no window of this type, which is why the tests assert it
    // before use.
    Dw* Window() { return dynamic_cast<Dw*>(ostrelui::WindowOf(&Detector().Dialog())); }
    // Chooses the row of the sensor in the combo box as a user does.
    void ChooseSensor(Dw& window, int sensor) {
        // The rows are searched by their item data, which holds the sensor number, so the test
        // does not depend on the order or the wording of the rows.
        CClavisComboBox& combo = window.SourceControl();
        int row = -1;
        for (int i = 0; i < combo.GetCount(); ++i)
            if (static_cast<int>(static_cast<intptr_t>(combo.GetItemData(i))) == sensor)
                row = i;
        // A failed assertion leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_GE(row, 0) << sensor;
        combo.SetCurSel(row);
        // SetCurSel by itself sends no CBN_SELCHANGE, so the message a user's choice would cause
        // is sent by hand. Without it the key and the meter would keep the old sensor.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(Dw::IdSource, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    }
};

// The sensors in each block. Noise is asked for as samples times three: 60 values give 20 samples
// per sensor, which at 0.001 s are 20 ms, and 300 values give 100 ms.
std::vector<int> const kDetectorIds = {41, 42, 50};

// Opens the dialog without any signal sent, so what is checked comes from the module's settings
// and the parameters of sensor 41, and the value fields are still in their first state.
TEST_F(DetectorWindow, TheControlsShowTheModulesSettingsAndTheMeterItsSource) {
    BuildDetector();
    Detector().OnPopupDialog();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(Detector().Dialog().open);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, Detector().UserIfName());
    EXPECT_EQ(window->SourceControl().Retrieve(), 41);
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTime), CString(L"10")) << "0.01 s in ms";
    // 0x2B is binary 101011, one bit per key part from mode at bit 0 to sensor at bit 5. Bits 2
    // and 4 are clear, which leaves channel and parameter open for editing.
    EXPECT_EQ(window->KeyControl().get_readonly_mask().to_ulong(), 0x2Bul)
        << "mode, location, instrument and sensor fixed: channel and instrument parameter edited";
    CClavis const shown = window->KeyControl().retrieve();
    EXPECT_EQ(shown.Instrument(), 5002);
    EXPECT_EQ(shown.Channel(), 1);
    EXPECT_EQ(shown.Parameter(), 5004);
    EXPECT_EQ(shown.Sensor(), 41);
    CAnalogAnzeigeCtrl& meter = window->Meter();
    EXPECT_EQ(meter.AnzeigeTyp(), CAnalogAnzeigePane::trend);
    EXPECT_FLOAT_EQ(meter.RangeMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(meter.RangeMaximum(), 10.0f);
    EXPECT_FALSE(meter.MayCloseContainer());
    EXPECT_EQ(meter.Names(), CString(L"Mic 1"));
    EXPECT_TRUE(meter.MeasuringUnit() == params.ApplicationSignalUnit(41));
    EXPECT_FALSE(meter.WertOK()) << "no live value yet";
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdResult), CString(L"0"));
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTimePos), CString());
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shift-noise-detector.png"), 0u);
}

// Sends four blocks in one shift, the third of them loud, then ends the shift. Live values and the
// final result share the time field, so the checks after each Settle show which of the two is in
// it.
TEST_F(DetectorWindow, TheMeterFollowsTheShiftAndTheResultEndsIt) {
    BuildDetector();
    Detector().OnPopupDialog();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    // Blocks of 0.02 s: the meter is fed after the first block and then every third.
    CTypedSignal<uint32_t> first = Block(Noise(20 * 3, 1, 1.0f), kDetectorIds, 0.001f, 830);
    Shift(true, 1, 3, &first);
    Settle();
    EXPECT_TRUE(window->Meter().WertOK());
    // Compared with the dialog's own value rather than a number, as the noise has no simple
    // expected result; the next check rules out that both are merely zero.
    EXPECT_FLOAT_EQ(window->Meter().Wert(), Detector().Dialog().value);
    EXPECT_GT(window->Meter().Wert(), 0.0f);
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTimePos), CString(L"20 ms"));
    // Typed but not applied, to show further down that live updates leave the edit field alone.
    window->SetDlgItemText(Dw::IdTime, L"33");
    // Seed 3 makes the third block, with amplitude 6 against 1 for the others, so the place of the
    // maximum is known beforehand.
    for (unsigned seed = 2; seed <= 4; ++seed) {
        CTypedSignal<uint32_t> block = Block(Noise(20 * 3, seed, seed == 3 ? 6.0f : 1.0f), kDetectorIds, 0.001f, 830);
        Send(block);
    }
    Settle();
    // Blocks 1 and 4 feed the meter, and four blocks of 20 ms end at 80 ms. Blocks 2 and 3 alone
    // would have left the text at 20 ms.
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTimePos), CString(L"80 ms")) << "after the 4th block";
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTime), CString(L"33")) << "a live value keeps the typed text";
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shift-noise-detector-live.png"), 0u);
    Shift(false, 1, 3);
    Settle();
    EXPECT_FALSE(window->Meter().WertOK()) << "the result shows no live value";
    // The entry is found by mode 3, location 22, sensor 41 and parameter 5004. The function at()
    // throws if the shift left no such entry, so a missing result cannot pass as zero.
    float const maximum = Detector().CurrentEntries().at(QIdx4(3, 22, 41, 5004)).maximum;
    CString want;
    want.Format(L"%.6g", static_cast<double>(maximum));
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdResult), want);
    // Two blocks of 20 ms go before the loud one, so it covers 0.04 s to 0.06 s. The result is
    // given in seconds with a leading blank, unlike the live text in milliseconds.
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTimePos), CString(L" 0.04 s")) << "the loud third block";
    CClavis const shown = window->KeyControl().retrieve();
    EXPECT_EQ(shown.Mode(), 3);
    EXPECT_EQ(shown.Location(), 22);
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shift-noise-detector-result.png"), 0u);
}

// Follows a setting through its stages: typed in the window, handed to the dialog by Apply or OK,
// and taken by the module when the next shift sets it up.
TEST_F(DetectorWindow, TheSensorChoiceMovesTheKeyAndApplyReachesTheNextSetUp) {
    BuildDetector();
    Detector().OnPopupDialog();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    // The choice alone changes the key, the meter's name and its unit, before anything is applied.
    ChooseSensor(*window, 42);
    EXPECT_EQ(window->KeyControl().retrieve().Sensor(), 42);
    EXPECT_EQ(window->Meter().Names(), CString(L"Mic 2"));
    EXPECT_TRUE(window->Meter().MeasuringUnit() == params.ApplicationSignalUnit(42));
    window->SetDlgItemText(Dw::IdTime, L"20");
    ASSERT_TRUE(facettatest::ClickControl(*window, CProcModuleDialogWindow::IdApply));
    EXPECT_TRUE(Detector().Dialog().open);
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.01f) << "taken at the next set-up";
    CTypedSignal<uint32_t> block = Block(Noise(300, 7, 1.0f), kDetectorIds, 0.001f, 831);
    Shift(true, 1, 3, &block);
    Settle();
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.02f);
    // The coefficient is exp(-sample time / time constant): 1 ms over 20 ms gives exp(-0.05),
    // about 0.9512. The old 10 ms would give about 0.9048.
    EXPECT_NEAR(Detector().Coefficient(), std::exp(-1.0 / 20.0), 1e-6);
    EXPECT_EQ(Detector().ResultKey().Sensor(), 42);
    Shift(false, 1, 3);
    Settle();

    // OK hands over and closes; Cancel closes without.
    window->SetDlgItemText(Dw::IdTime, L"5");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_FALSE(Detector().Dialog().open);
    // Only the handle is gone; the window object stays, and the same pointer has a handle again
    // after the next OnPopupDialog. That is why the test goes on using it.
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    // Read from the dialog's settings, as no further shift runs that would carry the 5 ms into the
    // module.
    EXPECT_FLOAT_EQ(Detector().Dialog().CurrentSettings().milliseconds, 5.0f);
    Detector().OnPopupDialog();
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(facettatest::ControlText(*window, Dw::IdTime), CString(L"5"));
    window->SetDlgItemText(Dw::IdTime, L"70");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(Detector().Dialog().open);
    // The 70 typed before Cancel is dropped, and the 5 from the earlier OK still stands.
    EXPECT_FLOAT_EQ(Detector().Dialog().CurrentSettings().milliseconds, 5.0f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DetectorWindow, ATimeConstantThatIsNoNumberIsToldAndChangesNothing) {
    BuildDetector();
    Detector().OnPopupDialog();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    // One text without digits, an empty one, one number beyond the range of float (about 3.4e38)
    // and one with a unit behind the digits. Apply and OK must each tell once per text, hence the
    // counts 1 and 2 after the clear.
    for (wchar_t const* text : {L"abc", L"", L"1e99", L"12 ms"}) {
        SCOPED_TRACE(platform::ToUtf8(CString(text)));
        boxes.clear();
        window->SetDlgItemText(Dw::IdTime, text);
        ASSERT_TRUE(facettatest::ClickControl(*window, CProcModuleDialogWindow::IdApply));
        EXPECT_EQ(boxes.size(), 1u);
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(Detector().Dialog().open) << "the window stays for a correction";
        EXPECT_NE(window->GetSafeHwnd(), nullptr);
        EXPECT_FLOAT_EQ(Detector().Dialog().CurrentSettings().milliseconds, 10.0f);
    }
}

TEST_F(DetectorWindow, TheOpenStateAndTheMetersLookAreKeptInThePreferenceSea) {
    BuildDetector();
    Detector().OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    Window()->Meter().FarbschemaSetzen(3);
    // Destroying the tree is what stores the open state and the look. The window goes with it, so
    // the second half fetches a new pointer.
    tree.Destroy();
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    // The default is the opposite of what is expected, here false and true at the end of the test,
    // so a missing entry cannot pass for a stored one.
    EXPECT_TRUE(preferences->LookupGetBool(L"M-DialogOffen", 0, false));
    EXPECT_TRUE(preferences->HasEntry(L"M-Aussehen"));

    BuildDetector();
    // No OnPopupDialog in this half: the window must open from the stored state alone.
    Detector().OnSpecialCreate();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Detector().Dialog().open);
    EXPECT_NE(window->GetSafeHwnd(), nullptr) << "stored as open";
    EXPECT_EQ(window->Meter().ColourScheme(), 3);
    EXPECT_EQ(window->Meter().AnzeigeTyp(), CAnalogAnzeigePane::trend);
    // Cancel closes the window before the second Destroy, so the stored state has to change from
    // open to closed.
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    tree.Destroy();
    EXPECT_FALSE(preferences->LookupGetBool(L"M-DialogOffen", 0, true)) << "closed at the end";
}

TEST_F(DetectorWindow, AnInsertRefillsAnOpenWindow) {
    BuildDetector();
    Detector().OnPopupDialog();
    Dw* window = Window();
    ASSERT_NE(window, nullptr);
    int const rows = window->SourceControl().GetCount();
    // Empties the combo box behind the module's back, so the rows counted before can only return
    // through a refill by the insert command.
    window->SourceControl().ResetContent();
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    Settle();
    EXPECT_EQ(window->SourceControl().GetCount(), rows);
    EXPECT_EQ(window->SourceControl().Retrieve(), 41);
    EXPECT_EQ(window->KeyControl().retrieve().Sensor(), 41);
}

// ---- the shifting-noise module's dialog ----

using Ew = CShiftingNoiseDlgWindow;

// The same pattern as for the detector, with a module whose settings are two whole numbers.
class EnvelopeWindow : public NoiseWindowTree {
protected:
    // The low-pass comes first and the high-pass second, the order in which CutOffs() returns them
    // too.
    void BuildNoise() { Build(L"CShiftingNoise", {{L"M-Parameter", L"200 20"}}, true, {L"Control"}); }
    CShiftingNoise& Envelope() { return *dynamic_cast<CShiftingNoise*>(Module()); }
    Ew* Window() { return dynamic_cast<Ew*>(ostrelui::WindowOf(&Envelope().Dialog())); }
};

// Opens the dialog three times: fresh, while already open, and again after OK. Only the first and
// the last read the cut-offs from the module; the second keeps the 150 typed so far.
TEST_F(EnvelopeWindow, OkHandsTheCutOffsToTheModuleAndCancelKeepsThem) {
    BuildNoise();
    Envelope().OnPopupDialog();
    Ew* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, Envelope().UserIfName());
    EXPECT_EQ(facettatest::ControlText(*window, Ew::IdLowpass), CString(L"200"));
    EXPECT_EQ(facettatest::ControlText(*window, Ew::IdHighpass), CString(L"20"));
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shifting-noise-dialog.png"), 0u);

    // Shown again while open: brought to the front with what was typed.
    window->SetDlgItemText(Ew::IdLowpass, L"150");
    Envelope().OnPopupDialog();
    EXPECT_EQ(facettatest::ControlText(*window, Ew::IdLowpass), CString(L"150"));
    // Zero is a valid cut-off and is handed over like any other number, without a message.
    window->SetDlgItemText(Ew::IdHighpass, L"0");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_FALSE(Envelope().Dialog().Open());
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Envelope().CutOffs(), std::make_pair(150u, 0u));

    Envelope().OnPopupDialog();
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(facettatest::ControlText(*window, Ew::IdLowpass), CString(L"150")) << "the module's, anew";
    window->SetDlgItemText(Ew::IdLowpass, L"9");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(Envelope().Dialog().Open());
    EXPECT_EQ(Envelope().CutOffs(), std::make_pair(150u, 0u));
    EXPECT_TRUE(boxes.empty());
}

// A loud block is sent before OK and a soft one after it, both under one key. The result at the
// end of the mode shows whether the loud one still counts.
TEST_F(EnvelopeWindow, OkWithTheNewCutOffsStartsTheEntriesOver) {
    BuildNoise();
    Command(L"BeginMode", 11);
    CSignalieee32 loud = MakeSignal(Noise(250, 8, 100.0f), 250, 0.001f, CMeasuringUnit::muSecond);
    loud.clavis().Mode(11);
    loud.clavis().Instrument(1);
    loud.clavis().Channel(1);
    loud.clavis().Location(5);
    loud.clavis().Sensor(41);
    loud.set_point().def(0, 60);
    loud.set_point()[0] = 0.0f;
    loud.set_id(1600);
    // The copy keeps the key and the id, so both blocks belong to the same entry; only the samples
    // and the start differ.
    CSignalieee32 soft = loud;
    std::vector<float> const quiet = Noise(250, 9, 0.01f);
    std::copy(quiet.begin(), quiet.end(), soft.begin());
    // 250 samples of 0.001 s last 0.25 s, so the soft block starts exactly where the loud one
    // ends.
    soft.set_point()[0] = 0.25f;
    CTrain first;
    first.couple(loud);
    tree.Source().Send(first);
    Envelope().OnPopupDialog();
    Ew* window = Window();
    ASSERT_NE(window, nullptr);
    // Nothing was typed: OK starts the entries over even when it hands back the same cut-offs.
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    CTrain second;
    second.couple(soft);
    tree.Source().Send(second);
    // Cleared just before the mode ends, so the single result expected below can only come from
    // EndMode.
    tree.Sink().Clear();
    Command(L"EndMode");
    std::vector<CMeasuringResultScalar> results;
    for (ReceivedTrain const& train : tree.Sink().Trains())
        results.insert(results.end(), train.scalars.begin(), train.scalars.end());
    ASSERT_EQ(results.size(), 1u);
    // The soft noise has amplitude 0.01 and the loud one 100, so 0.05 lies well above the one and
    // far below the other.
    EXPECT_LT(results[0].value(), 0.05f) << "the loud block before OK is forgotten";
}

TEST_F(EnvelopeWindow, ACutOffThatIsNoUnsignedNumberIsToldAndChangesNothing) {
    BuildNoise();
    Envelope().OnPopupDialog();
    Ew* window = Window();
    ASSERT_NE(window, nullptr);
    // A sign, a letter, nothing, a fraction, and 4294967296, which is 2 to the power of 32 and so
    // one more than a 32-bit unsigned number can hold. The window stays open after each refusal,
    // so one pointer serves the whole loop.
    for (wchar_t const* text : {L"-5", L"x1", L"", L"4294967296", L"2.5"}) {
        SCOPED_TRACE(platform::ToUtf8(CString(text)));
        boxes.clear();
        window->SetDlgItemText(Ew::IdLowpass, text);
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Envelope().Dialog().Open());
        EXPECT_NE(window->GetSafeHwnd(), nullptr);
        EXPECT_EQ(Envelope().CutOffs(), std::make_pair(200u, 20u));
    }
}

}  // namespace

// The settings windows of the derived speed sources, the zero-pulse marker and the generators on
// Qt's offscreen platform: shown through their modules, their values handed to the module on
// Apply (taken by the worker at its next block), and what the worker reports shown; with a
// picture of each.

#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceWindowsUi.h"
#include "speed-and-resampling/ui/speed-sources/DrehNullpulsTestGeneratorDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlNullpulsMarkerDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleBerechnetDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleRotorDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleTesterDlg.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVCODlg.h"
#include "speed-and-resampling/ui/speed-sources/OTGeneratorDialog.h"

#include "Sibrant/Signalieee32.h"

#include "Runcible/ThreadMessageServer.h"

#include "FacettaTestSupport.h"
#include "TessilTestSupport.h"

#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace varnocktest;
using facettatest::ControlText;

// The test runs the main thread's side of the packets itself.
class MainThreadServer : public CThreadMessageServer {
public:
    using CThreadMessageServer::ProcessMessagesMainThread;
};

// A control and the shares (in 1/10000) of a window's growth by which its left, top, right and
// bottom edges move.
struct Follows {
    // The edges are independent: left 5000 and right 10000 means that, for 200 pixels of growth,
    // the left edge moves by 100 and the right one by 200, so the control becomes 100 wider.
    int id;
    int left, top, right, bottom;
};

// Grows the window by 200 x 120 pixels and checks every control's rectangle.
void FollowsTheGrowth(CWnd& window, std::vector<Follows> const& rows) {
    // Rectangles are taken relative to the client area, so a move of the window itself would not
    // count as a move of its controls.
    auto rectOf = [&window](int id) {
        CRect rect;
        window.GetDlgItem(id)->GetWindowRect(&rect);
        window.ScreenToClient(&rect);
        return rect;
    };
    // The positions must be recorded before MoveWindow, as the later checks compare differences
    // and not absolute places.
    std::vector<CRect> before;
    for (Follows const& row : rows)
        before.push_back(rectOf(row.id));
    CRect clientBefore, frame;
    window.GetClientRect(&clientBefore);
    window.GetWindowRect(&frame);
    window.MoveWindow(frame.left, frame.top, frame.Width() + 200, frame.Height() + 120);
    platform::ui::PumpPending();
    CRect clientAfter;
    window.GetClientRect(&clientAfter);
    CSize const growth(clientAfter.Width() - clientBefore.Width(), clientAfter.Height() - clientBefore.Height());
    // The frame was enlarged, but the controls share out the client area. If the client area did
    // not grow by the same amount, the expected shares below would mean nothing, so the check
    // stops here.
    ASSERT_EQ(growth, CSize(200, 120));
    for (size_t i = 0; i < rows.size(); ++i) {
        Follows const& row = rows[i];
        CRect const now = rectOf(row.id);
        SCOPED_TRACE(::testing::Message() << "control " << row.id);
        // One pixel of tolerance covers rounding: a share of 2000 of 200 pixels is expected as 40,
        // and 39 or 41 also pass.
        EXPECT_NEAR(now.left - before[i].left, growth.cx * row.left / 10000, 1);
        EXPECT_NEAR(now.top - before[i].top, growth.cy * row.top / 10000, 1);
        EXPECT_NEAR(now.right - before[i].right, growth.cx * row.right / 10000, 1);
        EXPECT_NEAR(now.bottom - before[i].bottom, growth.cy * row.bottom / 10000, 1);
    }
}

// Plays both threads in one: a test calls the module's processing itself, as the worker would, and
// then Main() to deliver the packets that wait in the server. Without Main() nothing the worker
// reported reaches a window, which makes the order of block, Main() and check essential in these
// tests.
class DerivedWindowsTest : public VarnockWindowsTest {
protected:
    // A module whose packets wait in the test's server.
    template <class T>
    T* Served(wchar_t const* name, int signal) {
        // Source comes from the base fixture; what is added here is the server, so that packets
        // are held until Main() runs them.
        auto* module = Source<T>(name, signal);
        module->AttachThreadMessageServer(&server);
        return module;
    }
    // A generator (no control value: no application signal of its own).
    template <class T>
    T* Generator(wchar_t const* name, wchar_t const* display) {
        // Does by hand what Source does for the speed sources. The display name is set before
        // Create, and root gets the module through AddModule.
        auto* module = new T;
        module->SetUserIfName(display);
        module->Create(name, &root);
        root.AddModule(module);
        module->AttachThreadMessageServer(&server);
        return module;
    }
    // Opens the window as the program does, through its module, and returns it as its concrete
    // type. The pending messages are run first, so that the window is complete when a test reads
    // it.
    template <class Dialog>
    Dialog& Open(CModule& module) {
        // Modules derived from CFueGroeBasis have a settings dialog call of their own; the
        // generators and other modules open through OnPopupDialog.
        if (auto* source = dynamic_cast<CFueGroeBasis*>(&module))
            source->OpenSettingsDialog();
        else
            module.OnPopupDialog();
        platform::ui::PumpPending();
        auto* window = dynamic_cast<Dialog*>(varnockui::DerivedWindowOf(module));
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->IsShown());
        return *window;
    }
    // Runs what waits for the main thread.
    void Main() {
        // The packets are handled first and the window messages they cause afterwards, so controls
        // are up to date on return.
        server.ProcessMessagesMainThread();
        platform::ui::PumpPending();
    }
    // Sends a real mouse click near the left edge at half height, so the button's own notification
    // runs. A missing control fails the test, but the assertion leaves just this helper and the
    // caller goes on.
    static void Click(CWnd& window, int id) {
        CWnd* button = window.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::SendClick(button->m_hWnd, 4, rect.Height() / 2);
        platform::ui::PumpPending();
    }
    static void SetText(CWnd& window, int id, wchar_t const* text) { window.GetDlgItem(id)->SetWindowText(text); }
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static bool Visible(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // Chooses an entry by its item data, which holds the signal, rotor or location number, and not
    // by its position in the list. If no entry carries the number, the selection stays as it was.
    static void Select(CWnd& window, int id, int data) {
        auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
        for (int i = 0; i < combo->GetCount(); ++i)
            if (static_cast<int>(combo->GetItemData(i)) == data)
                combo->SetCurSel(i);
        // SetCurSel sends no notification, so the window would not notice the change. The message
        // is sent by hand to run the same handling as a user's choice.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        platform::ui::PumpPending();
    }

    MainThreadServer server;
};

// Builds a block with one channel of constant value at the fixture's rate. The tests use it to let
// a worker take its settings, or to feed a level whose statistics can be worked out by hand.
CSignalieee32 OneChannel(unsigned length, int signal, unsigned id, float value) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(length));
    description.X(0).delta(1.0f / kRate);
    description.Y(0).AppSigId(signal);
    description.Y(0).kind(2);
    CSignalieee32 block(description);
    block.reshape_array();
    for (unsigned k = 0; k < length; ++k)
        block.begin()[k] = value;
    block.set_id(id);
    return block;
}

// Covers how the two inputs steer the controls, and how a combo entry becomes either a signal or a
// rotor location in the settings.
TEST_F(DerivedWindowsTest, CalculatedSpeedWindowTakesSourcesLocationsAndFactors) {
    using B = CDrehzahlQuelleBerechnetDlg;
    auto* calc = Served<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    SBerechnetSettings s;
    // Both inputs name signal 20, yet they count as different because the second also has a
    // location. The factor of 0 is needed for the later check that the second factor is hidden.
    s.source1 = 20;
    s.source2 = 20;
    s.location2 = 77;  // not in the location table
    s.factor2 = 0.0f;
    calc->SetSettings(s);
    B& window = Open<B>(*calc);
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Calc Settings"));
    EXPECT_EQ(ControlText(window, B::IdSource2), CString(L"(LocationId 77)"));
    EXPECT_TRUE(Enabled(window, B::IdDifference)) << "different inputs";
    // The same signal in both: no difference, and a second factor of 0 hides.
    Select(window, B::IdSource2, 20);
    EXPECT_FALSE(Enabled(window, B::IdDifference));
    EXPECT_FALSE(Visible(window, B::IdFactor2));
    EXPECT_FALSE(Visible(window, B::IdFactor2Label));
    Select(window, B::IdSource2, 12);
    EXPECT_TRUE(Enabled(window, B::IdDifference));
    EXPECT_TRUE(Visible(window, B::IdFactor2));
    SetText(window, B::IdFactor1, L"0.25");
    SetText(window, B::IdFactor2, L"0.75");
    window.CheckDlgButton(B::IdDifference, BST_CHECKED);
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-calculated-speed.png"), 2000u);
    // One block lets the worker take the settings made so far. RefreshDue must be false before
    // Apply, or the later check could not tell that Apply caused the restart.
    CSignalieee32 first = OneChannel(512, 12, 1, 0.0f);
    CTrain none;
    calc->ProcessSignal(first, none);
    EXPECT_FALSE(calc->RefreshDue());
    Click(window, B::IdApply);
    SBerechnetSettings const taken = calc->Settings();
    EXPECT_EQ(taken.source2, 12);
    // The location 77 is gone, because the signal 12 was chosen in its place.
    EXPECT_EQ(taken.location2, -1);
    EXPECT_FLOAT_EQ(taken.factor1, 0.25f);
    EXPECT_TRUE(taken.difference);
    EXPECT_TRUE(calc->RefreshDue()) << "the worker takes them at its next block";
    // A rotor location chosen in the first combo.
    auto* combo1 = static_cast<CComboBox*>(window.GetDlgItem(B::IdSource1));
    // Finds the first entry that is a location. Such entries carry kLocationBase plus the location
    // number, which keeps them apart from the signal numbers in the same list.
    int location = -1;
    for (int i = 0; i < combo1->GetCount() && location == -1; ++i)
        if (static_cast<int>(combo1->GetItemData(i)) >= B::kLocationBase)
            location = static_cast<int>(combo1->GetItemData(i)) - B::kLocationBase;
    ASSERT_NE(location, -1) << "the fixture's rotor locations";
    Select(window, B::IdSource1, B::kLocationBase + location);
    Click(window, B::IdApply);
    // A location and a signal exclude each other: with the location set, the signal becomes -1.
    EXPECT_EQ(calc->Settings().location1, location);
    EXPECT_EQ(calc->Settings().source1, -1);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsShown());
}

// The resolution is typed in milliseconds but stored as a window in samples, which is why 20 in
// the field is checked as 1024 in the settings.
TEST_F(DerivedWindowsTest, VcoWindowShowsMillisecondsAndRestartsOnlyOnChange) {
    using V = CDrehzahlQuelleVCODlg;
    auto* vco = Served<CDrehzahlQuelleVCO>(L"Vco", 12);
    CSignalieee32 block = OneChannel(1024, 12, 5, 1.0f);
    CTrain train;
    // The first block uses up the restart of a new module, so RefreshDue afterwards shows what
    // Apply did.
    vco->ProcessSignal(block, train);
    ASSERT_FALSE(vco->RefreshDue());
    V& window = Open<V>(*vco);
    EXPECT_EQ(ControlText(window, V::IdResolution), CString(L"10"));
    EXPECT_EQ(window.IsDlgButtonChecked(V::IdRpm), static_cast<UINT>(BST_CHECKED));
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-vco-speed.png"), 2000u);
    // Apply without an edit must not restart the measurement.
    Click(window, V::IdApply);
    EXPECT_FALSE(vco->RefreshDue()) << "unchanged values";
    SetText(window, V::IdResolution, L"20");
    SetText(window, V::IdScale, L"300");
    window.CheckRadioButton(V::IdRpm, V::IdHz, V::IdHz);
    Click(window, V::IdApply);
    EXPECT_TRUE(vco->RefreshDue());
    EXPECT_EQ(vco->Settings().window, 1024u);
    EXPECT_FLOAT_EQ(vco->Settings().scale, 300.0f);
    EXPECT_FALSE(vco->Settings().rpm);
    // A resolution of more samples than the stored window holds: the message, nothing taken.
    for (wchar_t const* resolution : {L"1e30", L"1e12"}) {
        SetText(window, V::IdResolution, resolution);
        // The unit is switched along with the bad resolution. If the window handed anything over
        // before refusing, rpm would turn true and the last check in the loop would fail.
        window.CheckRadioButton(V::IdRpm, V::IdHz, V::IdRpm);
        tessiltest::MessageBoxRecorder boxes;
        Click(window, V::IdApply);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"Please enter a number."}) << resolution;
        EXPECT_EQ(vco->Settings().window, 1024u) << resolution;
        EXPECT_FALSE(vco->Settings().rpm) << resolution;
    }
}

// Speeds are typed per minute and stored per second: 3000 and 3600 become 50 and 60, and an
// acceleration of 120 becomes 2.
TEST_F(DerivedWindowsTest, TestSpeedWindowChecksItsValuesAndSwitchesControls) {
    using T = CDrehzahlQuelleTesterDlg;
    auto* tester = Served<CDrehzahlQuelleTester>(L"Tester", 20);
    T& window = Open<T>(*tester);
    // A new source is off, so neither the speed field nor the restart button can be used until a
    // mode is chosen.
    EXPECT_EQ(window.IsDlgButtonChecked(T::IdOff), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ControlText(window, T::IdFixedSpeed), CString(L"1200"));
    EXPECT_FALSE(Enabled(window, T::IdFixedSpeed));
    EXPECT_FALSE(Enabled(window, T::IdRestart));
    Click(window, T::IdRamp);
    EXPECT_TRUE(Enabled(window, T::IdRampStart));
    EXPECT_TRUE(Enabled(window, T::IdRestart));
    EXPECT_FALSE(Enabled(window, T::IdFixedSpeed));
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-test-speed.png"), 2000u);
    // A ramp end below its start: the message, nothing taken.
    SetText(window, T::IdRampStart, L"3000");
    SetText(window, T::IdRampEnd, L"600");
    {
        // The recorder lives in its own block, so it catches the message of this click and is gone
        // before the valid Apply below.
        tessiltest::MessageBoxRecorder boxes;
        Click(window, T::IdApply);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(L"Entered values cannot be used."), std::wstring::npos);
    }
    // Mode 2 is off: the ramp chosen in the window has not reached the module.
    EXPECT_EQ(tester->Settings().mode, 2);
    // With the end above the start the same window is accepted, and the mode becomes 1, the ramp.
    SetText(window, T::IdRampEnd, L"3600");
    SetText(window, T::IdAcceleration, L"120");
    Click(window, T::IdApply);
    STesterSettings const s = tester->Settings();
    EXPECT_EQ(s.mode, 1);
    EXPECT_FLOAT_EQ(s.rampStart, 50.0f);
    EXPECT_FLOAT_EQ(s.rampEnd, 60.0f);
    EXPECT_FLOAT_EQ(s.acceleration, 2.0f);
    EXPECT_TRUE(tester->IsEnabled());
    EXPECT_EQ(tester->AppSignal(), 20);
}

// Stored speeds that no int holds show as the int's ends, one that is no number as 0.
TEST_F(DerivedWindowsTest, TestSpeedWindowShowsStoredSpeedsBeyondAnIntAtItsEnds) {
    using T = CDrehzahlQuelleTesterDlg;
    // The values are set directly in the module, since the window itself would refuse some of
    // them.
    auto* tester = Served<CDrehzahlQuelleTester>(L"Tester", 20);
    STesterSettings s;
    s.mode = 1;
    s.fixedSpeed = 1e30f;
    s.rampStart = -1e30f;
    s.rampEnd = std::nanf("");
    // Shown per minute this is 1200.6, so the expected 1201 proves rounding; cutting off the
    // fraction would give 1200.
    s.acceleration = 20.01f;
    tester->SetSettings(s);
    T& window = Open<T>(*tester);
    EXPECT_EQ(ControlText(window, T::IdFixedSpeed), CString(L"2147483647"));
    EXPECT_EQ(ControlText(window, T::IdRampStart), CString(L"-2147483648"));
    EXPECT_EQ(ControlText(window, T::IdRampEnd), CString(L"0"));
    EXPECT_EQ(ControlText(window, T::IdAcceleration), CString(L"1201"));
}

// The window cannot know the reference when it opens. It depends on the test step that the worker
// reads, so the text changes from "(not assigned)" after a block and Main().
TEST_F(DerivedWindowsTest, RotorWindowShowsTheReferenceOfTheTestStep) {
    using R = CDrehzahlQuelleRotorDlg;
    auto* rotor = Served<CDrehzahlQuelleRotor>(L"Rotor", 31);
    R& window = Open<R>(*rotor);
    EXPECT_EQ(ControlText(window, R::IdSource), CString(L"(not assigned)"));
    Select(window, R::IdRotor, 1);
    Click(window, R::IdApply);
    EXPECT_EQ(rotor->Settings().location, 1);
    EXPECT_TRUE(rotor->RefreshDue());
    // The worker reads test step 1: the reference and ratio reach the window as a packet.
    CSignalieee32 block = OneChannel(512, 12, 9, 0.0f);
    CTrain train;
    // The tables of test step 1 are read before the block, so that processing finds the rotor's
    // reference, signal 20.
    rotor->ReadModeTables(1);
    rotor->ProcessSignal(block, train);
    Main();
    EXPECT_EQ(window.SourceText(), CString(params.ApplicationSignalName(20)));
    EXPECT_EQ(ControlText(window, R::IdSource), CString(params.ApplicationSignalName(20)));
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-rotor-speed.png"), 2000u);
    // Unchanged signal and rotor: a pending restart is withdrawn.
    rotor->RequestRestart();
    Click(window, R::IdApply);
    EXPECT_FALSE(rotor->RefreshDue());
}

// Follows a capture from the click to the scope, then takes away the zero-pulse list to see the
// failure in the status field.
TEST_F(DerivedWindowsTest, MarkerWindowShowsStatusAndCapturedCurves) {
    using M = CDrehzahlNullpulsMarkerDlg;
    auto* marker = Served<CDrehzahlNullpulsMarker>(L"Marker", -1);
    M& window = Open<M>(*marker);
    Select(window, M::IdTarget, 20);
    Select(window, M::IdSource, 12);
    SetText(window, M::IdDelay, L"-5");
    Click(window, M::IdApply);
    EXPECT_EQ(marker->Settings().target, 20);
    EXPECT_FLOAT_EQ(marker->Settings().delay, 0.0f) << "a negative delay becomes 0";
    // The capture is requested before the blocks run, because the worker collects it from the
    // blocks that follow.
    Click(window, M::IdCapture);
    // Four blocks with both lists: the capture arrives and the scope draws it.
    for (unsigned b = 0; b < 4; ++b) {
        // The lists are built anew for every block and coupled to that block's own train. The zero
        // list is marked with signal 12, the source chosen in the window, so the marker can find
        // it.
        CDzPulsListe target;
        FillList(target, {{2048, 1024.0f}, {2048, 1024.0f}}, 4096);
        CDzPulsListe zero;
        FillList(zero, {{1000, 2048.0f}, {2048, 2048.0f}}, 4096);
        zero.SetSignalId(12);
        zero.SetPulseProUmdr(1.0f);
        CSignalieee32 block = OneChannel(4096, 12, 11, 0.0f);
        CTrain train;
        train.couple(target);
        train.couple(zero);
        marker->ProcessSignal(block, train);
    }
    // A counter of 0 means that the four blocks completed the capture. Its curves still wait as a
    // packet until Main() runs.
    EXPECT_EQ(marker->CaptureCounter(), 0);
    Main();
    EXPECT_EQ(marker->Status(), CString(L"OK")) << marker->Status().GetString();
    EXPECT_EQ(ControlText(window, M::IdStatus), CString(L"OK"));
    EXPECT_EQ(marker->Captures(), 1);
    EXPECT_NE(window.Curve(CDrehzahlNullpulsMarker::SpeedCurve), -1);
    EXPECT_NE(window.Curve(CDrehzahlNullpulsMarker::ZeroCurve), -1);
    EXPECT_EQ(window.Curve(CDrehzahlNullpulsMarker::ShiftedCurve), -1) << "no delay, no shifted curve";
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-zero-pulse-marker.png"), 2000u);
    // A missing zero list: its message as the status.
    CSignalieee32 block = OneChannel(4096, 12, 11, 0.0f);
    // This train carries the target's list alone, so the marker has to report the missing one.
    CDzPulsListe target;
    FillList(target, {{4096, 1024.0f}}, 4096);
    CTrain train;
    train.couple(target);
    marker->ProcessSignal(block, train);
    Main();
    EXPECT_EQ(ControlText(window, M::IdStatus), CString(L"Zero Pulse data not found in data stream"));
}

// The check box for the resampling marks writes to the application settings at once, without
// Apply; the other fields go to the generator with Apply.
TEST_F(DerivedWindowsTest, ZeroPulseGeneratorWindowWritesTheResamplingSettings) {
    using Z = CDrehNullpulsTestGeneratorDlg;
    auto* generator = Generator<CDrehNullpulsTestGenerator>(L"ZeroTest", L"Zero test");
    Z& window = Open<Z>(*generator);
    EXPECT_FALSE(Enabled(window, Z::IdResampAngle));
    // The angle is typed while its field is still disabled, so that the click on the check box
    // finds it and stores 45 along with the mark.
    SetText(window, Z::IdResampAngle, L"45");
    Click(window, Z::IdResampMarks);
    EXPECT_TRUE(Enabled(window, Z::IdResampAngle));
    EXPECT_TRUE(CSeaBase::ApplicationSea()->LookupGetBool(L"Resamp-NullpulsTest", 0, false));
    EXPECT_FLOAT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"Resamp-NullpulsTest", 1, 0.0f), 45.0f);
    // An angle that is no number: the message, the settings stay; the angle follows the check.
    SetText(window, Z::IdResampAngle, L"nan");
    {
        tessiltest::MessageBoxRecorder boxes;
        // This click unchecks the box, yet the bad angle stops the write: the stored mark stays on
        // and the stored angle stays 45, while the angle field follows the box and is disabled.
        Click(window, Z::IdResampMarks);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"Please enter a number."});
    }
    EXPECT_FALSE(Enabled(window, Z::IdResampAngle));
    EXPECT_TRUE(CSeaBase::ApplicationSea()->LookupGetBool(L"Resamp-NullpulsTest", 0, false));
    EXPECT_FLOAT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"Resamp-NullpulsTest", 1, 0.0f), 45.0f);
    // CheckDlgButton sets the box without a click, so nothing is written; it brings the window
    // back in line with the stored settings before the test goes on.
    window.CheckDlgButton(Z::IdResampMarks, BST_CHECKED);
    SetText(window, Z::IdResampAngle, L"45");
    Select(window, Z::IdBase, 20);
    SetText(window, Z::IdOffset, L"-10");
    window.CheckRadioButton(Z::IdNone, Z::IdTwice, Z::IdTwice);
    Click(window, Z::IdApply);
    SNullpulsGeneratorSettings const s = generator->Settings();
    EXPECT_EQ(s.baseSignal, 20);
    EXPECT_FLOAT_EQ(s.offset, -10.0f);
    EXPECT_EQ(s.doublePulses, 2);
    // Speed and statistics from the worker.
    Click(window, Z::IdRequest);
    // A constant level of 2 has no edges, so the window cannot show a speed, but its statistics
    // still have a level: a quarter of 2 is 0.5.
    CSignalieee32 block = OneChannel(4096, 20, 13, 2.0f);
    CTrain train;
    train.couple(block);
    generator->OnTrainData(train);
    Main();
    EXPECT_EQ(ControlText(window, Z::IdSpeed), CString(L"(...)"));
    // The detector's levels follow a block by a quarter: 2 V after one block from 0.
    EXPECT_EQ(ControlText(window, Z::IdHigh), CString(L"0.5"));
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-zero-pulse-generator.png"), 2000u);
}

// A number field that cannot be read, or reads as no number: its prompt, nothing handed to the
// module (not even the combos read after it), and OK leaves the window open.
TEST_F(DerivedWindowsTest, FieldThatCannotBeReadHandsNothingOverAndKeepsTheWindow) {
    using Typed = std::pair<wchar_t const*, wchar_t const*>;  // text, prompt
    // One row for each window. The row changes something valid and something unreadable together,
    // so a window that hands over part of its input is caught by the valid change.
    struct Case {
        char const* window;
        // Opens the window, selects another signal or mode and types the text into a number field.
        std::function<CDerivedSourceDlg&(wchar_t const*)> edit;
        // The module's value that the selection would change.
        std::function<int()> taken;
        // Each text is tried in a freshly opened window with the prompt expected for it.
        std::vector<Typed> typed;
    };
    wchar_t const* const number = L"Please enter a number.";
    auto* calc = Served<CDrehzahlQuelleBerechnet>(L"Calc", 30);
    auto* rotor = Served<CDrehzahlQuelleRotor>(L"Rotor", 31);
    auto* tester = Served<CDrehzahlQuelleTester>(L"Tester", 20);
    auto* vco = Served<CDrehzahlQuelleVCO>(L"Vco", 12);
    auto* marker = Served<CDrehzahlNullpulsMarker>(L"Marker", -1);
    auto* zero = Generator<CDrehNullpulsTestGenerator>(L"ZeroTest", L"Zero test");
    auto* tdc = Generator<COTGenerator>(L"Tdc", L"TDC");
    // The return type of each edit function is written out: without it the lambda would return the
    // dialog by value instead of a reference to the window. The functions hold references to the
    // module pointers above, which outlive the loop.
    Case const cases[] = {
        {"calculated",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             auto& w = Open<CDrehzahlQuelleBerechnetDlg>(*calc);
             // Signal 12 differs from the module's first source, so the getter below would show a
             // handover.
             Select(w, CDrehzahlQuelleBerechnetDlg::IdSource1, 12);
             SetText(w, CDrehzahlQuelleBerechnetDlg::IdFactor1, text);
             return w;
         },
         [&] { return calc->Settings().source1; },
         {{L"0,5x", number}, {L"nan", number}}},
        {"rotor",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             auto& w = Open<CDrehzahlQuelleRotorDlg>(*rotor);
             Select(w, CDrehzahlQuelleRotorDlg::IdRotor, 1);
             // An empty field also counts as unreadable, and capital letters do not make "NAN"
             // acceptable.
             SetText(w, CDrehzahlQuelleRotorDlg::IdExtra, text);
             return w;
         },
         [&] { return rotor->Settings().location; },
         {{L"", number}, {L"NAN", number}}},
        {"test speed",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             using T = CDrehzahlQuelleTesterDlg;
             auto& w = Open<T>(*tester);
             // The source starts in the off mode, so choosing the fixed speed would change the
             // mode if anything were taken. The speed field holds whole numbers, hence the other
             // prompt for 1500.5.
             w.CheckRadioButton(T::IdFixed, T::IdOff, T::IdFixed);
             SetText(w, T::IdFixedSpeed, text);
             return w;
         },
         [&] { return tester->Settings().mode; },
         {{L"1500.5", L"Please enter an integer."}}},
        {"VCO",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             using V = CDrehzahlQuelleVCODlg;
             auto& w = Open<V>(*vco);
             // Frequency instead of speed per minute is the change that must not arrive.
             w.CheckRadioButton(V::IdRpm, V::IdHz, V::IdHz);
             SetText(w, V::IdScale, text);
             return w;
         },
         [&] { return vco->Settings().rpm ? 1 : 0; },
         {{L"nan", number}}},
        {"marker",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             auto& w = Open<CDrehzahlNullpulsMarkerDlg>(*marker);
             Select(w, CDrehzahlNullpulsMarkerDlg::IdTarget, 20);
             SetText(w, CDrehzahlNullpulsMarkerDlg::IdDelay, text);
             return w;
         },
         [&] { return marker->Settings().target; },
         {{L"ten", number}, {L"nan", number}}},
        {"zero-pulse generator",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             auto& w = Open<CDrehNullpulsTestGeneratorDlg>(*zero);
             Select(w, CDrehNullpulsTestGeneratorDlg::IdBase, 20);
             SetText(w, CDrehNullpulsTestGeneratorDlg::IdOffset, text);
             return w;
         },
         [&] { return zero->Settings().baseSignal; },
         {{L"-", number}, {L"nan", number}}},
        {"top-dead-centre generator",
         [&](wchar_t const* text) -> CDerivedSourceDlg& {
             auto& w = Open<COTGeneratorDialog>(*tdc);
             Select(w, COTGeneratorDialog::IdCrank, 20);
             // The text 1e99 is a well-formed number but beyond the range of a float, and "-nan"
             // reads as no number; both must be refused like plain text.
             SetText(w, COTGeneratorDialog::IdOffset, text);
             return w;
         },
         [&] { return tdc->Settings().crankSignal; },
         {{L"1e99", number}, {L"-nan", number}}},
    };
    for (Case const& c : cases)
        for (auto const& [text, prompt] : c.typed) {
            SCOPED_TRACE(::testing::Message() << c.window << " " << CStringA(text).GetString());
            // Read before the edit, so the check does not depend on what each module starts with.
            int const before = c.taken();
            CDerivedSourceDlg& window = c.edit(text);
            // Apply runs first and OK second on the same window, so the first refusal must leave
            // it usable. The casts give the two enum and macro values one common type for the
            // list.
            for (int button : {int(CDerivedSourceDlg::IdApply), int(IDOK)}) {
                // A new recorder for each click makes sure that each button shows the prompt
                // exactly once.
                tessiltest::MessageBoxRecorder boxes;
                Click(window, button);
                EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{prompt}) << button;
                EXPECT_EQ(c.taken(), before) << button;
                EXPECT_TRUE(window.IsShown()) << button;
            }
            // Closes without OK, so the next text starts from a window opened again with the
            // module's unchanged values.
            window.Close();
        }
}

// Apply is checked first, then a refill. The refill takes what the combos show at that moment, not
// what was applied last.
TEST_F(DerivedWindowsTest, TopDeadCentreWindowTakesSignalsAndPulseGeometry) {
    using O = COTGeneratorDialog;
    auto* generator = Generator<COTGenerator>(L"Tdc", L"TDC");
    O& window = Open<O>(*generator);
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"TDC Settings"));
    EXPECT_EQ(ControlText(window, O::IdCrankPulses), CString(L"60"));
    Select(window, O::IdCrank, 20);
    Select(window, O::IdCam, 21);
    Select(window, O::IdTarget, 12);
    SetText(window, O::IdWidth, L"10");
    SetText(window, O::IdOffset, L"-2.5");
    Click(window, O::IdApply);
    SOTGeneratorSettings const s = generator->Settings();
    EXPECT_EQ(s.crankSignal, 20);
    EXPECT_EQ(s.targetSignal, 12);
    EXPECT_FLOAT_EQ(s.width, 10.0f);
    EXPECT_FLOAT_EQ(s.offset, -2.5f);
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-top-dead-centre.png"), 2000u);
    // A new test object fills the lists again; the selections stay.
    auto* crank = static_cast<CComboBox*>(window.GetDlgItem(O::IdCrank));
    // Clears the applied selection behind the window's back. After the refill this combo must
    // stand on its first entry, while the target's combo keeps signal 12.
    crank->SetCurSel(-1);
    generator->OnInsertCandidate(L"GBX 1");
    // TakeRefill clears the request when it is read, so false means that the window's Update
    // already fetched it.
    EXPECT_FALSE(generator->TakeRefill()) << "the window took the request";
    EXPECT_EQ(ControlText(window, O::IdTarget), CString(params.ApplicationSignalName(12)));
    EXPECT_EQ(crank->GetCurSel(), 0) << "no selection: (not assigned)";
}

// Three channels: the crankshaft's pulses (60 a revolution at 25 rev/s), the camshaft's flanks
// (half speed), an empty target.
CSignalieee32 TdcBlock(unsigned length, unsigned id) {
    // The samples of the three channels are interleaved: sample k of channel c lies at 3 * k + c.
    CDescription description;
    description.XDims(1);
    description.YDims(3);
    description.X(0).size(static_cast<int>(length));
    description.X(0).delta(1.0f / kRate);
    int const signals[] = {20, 21, 12};
    for (unsigned c = 0; c < 3; ++c) {
        description.Y(c).AppSigId(signals[c]);
        description.Y(c).kind(2);
    }
    CSignalieee32 signal(description);
    signal.reshape_array();
    float* samples = signal.begin();
    // 25 revolutions of 60 pulses make 1500 pulses a second, so a period is a 1500th of the rate
    // in samples. It need not be whole; fmod works from k each time, so no rounding error adds up
    // over the block.
    double const crankPeriod = double(kRate) / (25.0 * 60.0);
    for (unsigned k = 0; k < length; ++k) {
        samples[3 * k] = std::fmod(double(k), crankPeriod) < crankPeriod / 2 ? 5.0f : 0.0f;
        // The camshaft turns 12.5 times a second. The level is high for one turn and low for the
        // next, which gives one flank per camshaft turn, every 0.08 s or two crankshaft turns.
        samples[3 * k + 1] = std::fmod(double(k), 2.0 * double(kRate) / 12.5) < double(kRate) / 12.5 ? 5.0f : 0.0f;
        samples[3 * k + 2] = 0.0f;
    }
    signal.set_id(id);
    return signal;
}

// Each shaft's pulse detection window: the detector's values in, Apply hands the changed detector
// to the generator (which restarts with it), the statistics and the curves come from the worker.
TEST_F(DerivedWindowsTest, TopDeadCentreDetectorWindowsEditTheDetectors) {
    using O = COTGeneratorDialog;
    using D = CDrehzahlPulsDetektorDlg;
    auto* generator = Generator<COTGenerator>(L"Tdc", L"TDC");
    SOTGeneratorSettings s = generator->Settings();
    s.crankSignal = 20;
    s.camSignal = 21;
    s.targetSignal = 12;
    // Thresholds set in the module before opening, so the fields can be seen to show the stored
    // detector.
    s.crankDetector.SchrankenSetzen(3.0f, 1.5f);
    generator->SetSettings(s);
    CSignalieee32 block = TdcBlock(8192, 700);
    CTrain train;
    train.couple(block);
    // A block has to run before the window is used, because the generator learns its sample rate
    // from the data and the detector window needs that rate to turn milliseconds into samples.
    generator->OnTrainData(train);
    Main();
    ASSERT_FLOAT_EQ(generator->SampleRate(), kRate);
    O& window = Open<O>(*generator);
    EXPECT_TRUE(Enabled(window, O::IdCrankDetector));
    Click(window, O::IdCrankDetector);
    D& crank = window.DetectorWindow(1);
    ASSERT_TRUE(crank.IsOpen());
    // The two detector windows open separately, each with its own button.
    EXPECT_FALSE(window.DetectorWindow(2).IsOpen());
    EXPECT_EQ(ControlText(crank, D::IdUpper), CString(L"3"));
    EXPECT_EQ(ControlText(crank, D::IdLower), CString(L"1.5"));
    SetText(crank, D::IdUpper, L"4");
    SetText(crank, D::IdMinGating, L"2");
    // Apply in the detector window changes the detector in the parent's values, and the parent
    // passes all its values on. That is why the crankshaft signal is checked below as well.
    Click(crank, D::IdApply);
    SOTGeneratorSettings const applied = generator->Settings();
    EXPECT_FLOAT_EQ(applied.crankDetector.ObereSchranke(), 4.0f);
    EXPECT_EQ(applied.crankDetector.PulsMinLen(), unsigned(2 * kRate / 1000)) << "2 ms at the block's rate";
    EXPECT_EQ(applied.crankSignal, 20) << "the window's other values as last applied";
    // 2000000000 ms are two million seconds, whose samples do not fit an unsigned; the conversion
    // must stop at the largest value and not wrap round to a small one.
    SetText(crank, D::IdMinGating, L"2000000000");
    Click(crank, D::IdApply);
    EXPECT_EQ(generator->Settings().crankDetector.PulsMinLen(), UINT_MAX) << "more samples than it holds";
    // Puts back 2 ms, so the blocks below run with an ordinary minimum length.
    SetText(crank, D::IdMinGating, L"2");
    Click(crank, D::IdApply);

    // Request, block and Main() must come in this order: the worker answers with the next block,
    // and the packet reaches the window in Main().
    Click(crank, D::IdAskLevels);
    generator->OnTrainData(train);
    Main();
    EXPECT_TRUE(Enabled(crank, D::IdSetLevels)) << "the worker's statistics arrived";
    // The levels follow the blocks by a quarter: 5 V after one block from the restart.
    EXPECT_EQ(ControlText(crank, D::IdMaximum), CString(L"1.25"));
    Click(crank, D::IdShowSignal);
    generator->OnTrainData(train);
    Main();
    // The block holds 3 * 8192 = 24576 values; 8192 shows that one channel was picked out of the
    // interleaved data.
    EXPECT_EQ(generator->SignalPicture(1).DLen(), 8192u) << "the crankshaft channel's samples";
    EXPECT_GT(generator->PulsePicture(1).NPoints(), 0u);
    ASSERT_NE(crank.Scope().DasScope(), nullptr);
    EXPECT_GT(facettatest::RenderPicture(crank, "varnock-top-dead-centre-detector.png"), 2000u);
    Click(window, O::IdCamDetector);
    EXPECT_TRUE(window.DetectorWindow(2).IsOpen());
    // The detector windows are windows of their own, so the parent has to close both when it is
    // cancelled.
    Click(window, IDCANCEL);
    EXPECT_FALSE(crank.IsOpen()) << "closed with the generator's window";
    EXPECT_FALSE(window.DetectorWindow(2).IsOpen());
}

// Growing the marker's window: labels take the left half of the width, the inputs the right
// half, hint and status the whole width, the scope all of the growth; the buttons stay at the
// bottom.
TEST_F(DerivedWindowsTest, MarkerWindowSharesItsGrowthBetweenLabelsInputsAndScope) {
    using M = CDrehzahlNullpulsMarkerDlg;
    auto* marker = Served<CDrehzahlNullpulsMarker>(L"Marker", -1);
    M& window = Open<M>(*marker);
    // A row whose left and right are both 10000 moves without changing its size, as the percentage
    // does; 0 and 10000 stretch the control. At 200 pixels of added width the status becomes 200
    // wider.
    std::vector<Follows> rows = {{1225, 0, 0, 10000, 0},
                                 {M::IdStatus, 0, 0, 10000, 0},
                                 {M::IdPercentage, 10000, 0, 10000, 0},
                                 {M::IdCapture, 0, 0, 0, 0},
                                 {M::IdScope, 0, 0, 10000, 10000},
                                 {IDOK, 0, 10000, 0, 10000},
                                 {IDCANCEL, 10000, 10000, 10000, 10000}};
    // The labels keep their left edge and gain 100 of the 200 pixels.
    for (int id : {1191, 1192, 1197, 1193})
        rows.push_back({id, 0, 0, 5000, 0});
    // The inputs start 100 pixels further right and also gain 100, so they stay beside the labels
    // without overlapping. The casts give the enum values the plain int that the rows need.
    for (int id : {int(M::IdTarget), int(M::IdSource), int(M::IdDelay), int(M::IdRatio)})
        rows.push_back({id, 5000, 0, 10000, 0});
    FollowsTheGrowth(window, rows);
}

// Growing a detector's window: the test-step list takes the first fifth of the width, the
// scope the rest, both the whole height.
TEST_F(DerivedWindowsTest, DetectorWindowGivesTheListAFifthAndTheScopeTheRestOfTheGrowth) {
    using O = COTGeneratorDialog;
    using D = CDrehzahlPulsDetektorDlg;
    auto* generator = Generator<COTGenerator>(L"Tdc", L"TDC");
    O& window = Open<O>(*generator);
    // The detector window is opened through the parent's button, so it is sized and laid out as in
    // use before it grows.
    Click(window, O::IdCrankDetector);
    D& crank = window.DetectorWindow(1);
    ASSERT_TRUE(crank.IsOpen());
    // Of 200 pixels the list gains 40 and the scope 160, its left edge moving by the same 40; both
    // gain the full 120 in height. The buttons keep their size, and here OK is the one that goes
    // to the right.
    FollowsTheGrowth(crank, {{D::IdSteps, 0, 0, 2000, 10000},
                             {D::IdScope, 2000, 0, 10000, 10000},
                             {IDCANCEL, 0, 10000, 0, 10000},
                             {IDOK, 10000, 10000, 10000, 10000}});
    // Cancelling the parent closes the detector window too, so nothing stays open after the test.
    Click(window, IDCANCEL);
}

}  // namespace

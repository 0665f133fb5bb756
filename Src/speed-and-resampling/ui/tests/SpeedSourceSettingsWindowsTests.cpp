// The settings windows of the speed sources on Qt's offscreen platform: the pulse-channel
// source's settings window with its pulse detection window, the control-value settings window
// and the context-menu entries, on sources in a module tree whose worker side the test runs.

#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"
#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/ui/DrehzahlPulsDetektorDlg.h"
#include "speed-and-resampling/ui/DrehzahlQuelleStandardDlg.h"
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"
#include "speed-and-resampling/ui/FueGroeEinfachOptDlg.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceWindowsUi.h"
#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVyrRpmDlg.h"
#include "speed-and-resampling/ui/VarnockUi.h"

#include "plot/ui/Scope.h"

#include "Runcible/ThreadMessageServer.h"

#include "FacettaTestSupport.h"
#include "TessilTestSupport.h"

#include "Dunmere/Lake.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Menu.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using namespace varnocktest;
using facettatest::ControlText;
using D = CDrehzahlPulsDetektorDlg;
using S = CDrehzahlQuelleStandardDlg;

// A source whose worker side is the test: its packets wait in the server until the test runs
// them.
template <class Base>
class ServedSource : public Base {
public:
    // The pointer is only borrowed, so the server has to outlive the source's use of it. The
    // member is reached through this-> because the base class depends on the template parameter.
    void Serve(CThreadMessageServer& server) { this->m_threadServer = &server; }
};

// The test thread plays both sides. A click in a window queues a packet in the server, Worker()
// lets the source process it, and pumping the messages delivers answers to the window. Checks
// placed between these steps show what takes effect at once and what waits for the worker.
class SpeedSourceSettingsTest : public VarnockWindowsTest {
protected:
    // Creates the source in the fixture's module tree and then connects it to the fixture's
    // server. From there on, settings that go to the worker need a call of Worker() before they
    // show up in the source.
    template <class T = CDrehzahlQuelleStandard>
    ServedSource<T>* Served(wchar_t const* name, int signal) {
        auto* source = Source<ServedSource<T>>(name, signal);
        source->Serve(server);
        return source;
    }

    // The settings window, shown through the source.
    S& Settings(CDrehzahlQuelleStandard& source) {
        // Goes through the source's own command, so the user level applies here as it does for a
        // user: at levels 0 and 1 this source shows no window.
        source.OpenSettingsDialog();
        platform::ui::PumpPending();
        S* window = varnockui::SettingsWindowOf(source);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->IsShown());
        return *window;
    }

    // Runs what waits for the worker.
    void Worker() { server.ProcessMessagesWorkerThread(); }

    // The fixture's lake with gear 1 (base order 23 in the first test step) and the clock signal
    // marked as order sources.
    void UseOrderSourceLake() {
        // Binary mode keeps tabs and line ends as they are, so the searches below work on the
        // exact bytes and the copy differs from the original only in the two edited places.
        std::ifstream in(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake"), std::ios::binary);
        std::string lake((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string const marker = "\t5 0 0 1";
        // Stops when the test data no longer contains the row. Without this check the insert would
        // get a position derived from npos.
        ASSERT_NE(lake.find(marker), std::string::npos);
        // Adds a row directly behind the marker's text, which leaves the marker row itself
        // unchanged.
        lake.insert(lake.find(marker) + marker.size(), "\n\t2 2 0 0");
        std::string const clock = "\t12 4 s";
        ASSERT_NE(lake.find(clock), std::string::npos);
        lake.replace(lake.find(clock), clock.size(), "\t12 6 s");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // completely written before the lake reads it.
        std::ofstream(folder / "order-source.lake", std::ios::binary) << lake;
        ASSERT_TRUE(CParameterLake::Lake().read(folder.File("order-source.lake")));
        // Reading the lake alone is not enough; this second step brings its tables into the
        // parameters that the sources and windows use.
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    }

    // Clicks 8 pixels from the left edge at half height, which on a check box lies on the box
    // itself. Pumping afterwards runs the window's handlers but not the worker's packets, so a
    // caller can still check the state in between.
    static void Click(CWnd& window, int id) {
        CWnd* button = window.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::SendClick(button->m_hWnd, 8, rect.Height() / 2);
        platform::ui::PumpPending();
    }
    // Puts the text in place without applying it; the window takes it with a later click on Apply
    // or OK.
    static void SetText(CWnd& window, int id, wchar_t const* text) { window.GetDlgItem(id)->SetWindowText(text); }
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CThreadMessageServer server;
    platform::testing::TempFolder folder;
};

// Delivers an answer to the source as if the worker had sent it. The code tells the source which
// kind of reply it is, and the floats follow in the order that kind expects. This allows exact
// statistics without feeding a signal.
void Reply(CDrehzahlQuelleStandard& source, int code, std::vector<float> const& floats) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket values(packet, static_cast<unsigned>(floats.size()), 0, 0);
    values.SetNumArg(code);
    for (size_t i = 0; i < floats.size(); ++i)
        values.SetFloat(static_cast<unsigned>(i), floats[i]);
    // The values were written through a view of the packet, so a second view of the same packet
    // carries them to the source.
    source.PaketFuerMainThread(CSimpleParameterPacket(packet));
    platform::ui::PumpPending();
}

}  // namespace

// Takes the detector settings one by one through Apply, then covers corrected dividers, levels per
// test step, and the difference between Cancel and OK. The source keeps its state between these
// parts, so later expectations depend on earlier edits.
TEST_F(SpeedSourceSettingsTest, DetectorWindowHandsItsSettingsToTheWorker) {
    auto* source = Served(L"Wheel", 20);
    // Levels are pairs of lower and upper value, keyed by test step. Steps 1 and 3 give the list
    // its two rows, and row 1 therefore shows the upper level 0.4 of step 3.
    source->SetTriggerLevels({{1, {0.1f, 0.2f}}, {3, {0.3f, 0.4f}}});
    S& settings = Settings(*source);
    Click(settings, S::IdDetector);
    D& window = settings.Detector();
    ASSERT_TRUE(window.IsOpen());
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Speed Pulse Detection"));
    for (auto const& [id, text] : std::vector<std::pair<int, wchar_t const*>>{{D::IdUpper, L"0.75"},
                                                                              {D::IdLower, L"0.25"},
                                                                              {D::IdDivider, L"1"},
                                                                              {D::IdThreshold, L"20 %"},
                                                                              {D::IdNoiseCount, L"5"},
                                                                              {D::IdAskLevels, L"Signal levels?"},
                                                                              {D::IdApply, L"Apply"}})
        EXPECT_EQ(ControlText(window, id), CString(text)) << id;
    // The four tooltips, the icon of "show signal" and the list's column texts from the table.
    for (auto const& [id, text] : std::vector<std::pair<int, wchar_t const*>>{
             {D::IdAskLevels, L"Get sample values of recent data blocks"},
             {D::IdSetLevels, L"Adapt trigger levels to sample values"},
             {D::IdShowSignal, L"Show signal and detected pulses for last input block"},
             {D::IdGapFactor, L"How long is a gap pulse compared to a normal one"}}) {
        CString tip;
        window.Tooltips().GetText(tip, window.GetDlgItem(id));
        EXPECT_EQ(tip, CString(text)) << id;
    }
    EXPECT_NE(static_cast<CButton*>(window.GetDlgItem(D::IdShowSignal))->GetIcon(), nullptr) << "icon 1017";
    {
        wchar_t heading[64] = {};
        // GetColumn fills only what the mask asks for, and it copies the text into a buffer that
        // the caller has to supply along with its length.
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = 64;
        ASSERT_TRUE(window.Steps().GetColumn(1, &column));
        EXPECT_EQ(CString(heading), CString(L"Lower level"));
    }
    EXPECT_FALSE(Enabled(window, D::IdSetLevels)) << "no statistics yet";
    EXPECT_FALSE(Enabled(window, D::IdNoiseCount)) << "no noise filter";
    ASSERT_EQ(window.Steps().GetItemCount(), 2);
    EXPECT_EQ(window.Steps().GetItemText(0, D::ColumnStep), CString(L"Idle"));
    EXPECT_EQ(window.Steps().GetItemText(1, D::ColumnUpper), CString(L"0.4"));
    EXPECT_FALSE(window.Steps().IsWindowEnabled()) << "levels for every step";

    // Each entry makes one change and names the setting that must follow. The setting has to
    // differ from the new value beforehand, or the check before Worker() would fail. The noise
    // count comes after its filter because the filter enables it.
    struct Edit {
        char const* control;
        std::function<void()> edit;
        std::function<bool(SDrehzahlQuelleSettings const&)> taken;
    } const edits[] = {
        {"edit 1072", [&] { SetText(window, D::IdUpper, L"0.8"); }, [](auto const& s) { return s.upper == 0.8f; }},
        {"edit 1071", [&] { SetText(window, D::IdLower, L"0.1"); }, [](auto const& s) { return s.lower == 0.1f; }},
        {"edit 1065", [&] { SetText(window, D::IdDivider, L"4"); }, [](auto const& s) { return s.divider == 4; }},
        {"check box 1286", [&] { Click(window, D::IdFalling); }, [](auto const& s) { return s.fallingEdges; }},
        {"check box 1133", [&] { Click(window, D::IdTtl); }, [](auto const& s) { return s.ttl; }},
        {"edit 1067", [&] { SetText(window, D::IdMinGating, L"3"); }, [](auto const& s) { return s.minGating == 3; }},
        {"check box 1134", [&] { Click(window, D::IdNoiseFilter); }, [](auto const& s) { return s.noiseFilter; }},
        {"edit 1138", [&] { SetText(window, D::IdNoiseCount, L"7"); }, [](auto const& s) { return s.noiseCount == 7; }},
        {"edit 1068", [&] { SetText(window, D::IdMinDistance, L"0.5"); },
         [](auto const& s) { return s.minPulseDistance == 0.5f; }},
        {"check box 1281", [&] { Click(window, D::IdGapInterpolation); },
         [](auto const& s) { return s.gapInterpolation; }},
        {"edit 1254", [&] { SetText(window, D::IdGapFactor, L"1.5"); },
         [](auto const& s) { return s.gapLength == 1.5f; }},
    };
    for (Edit const& e : edits) {
        e.edit();
        Click(window, D::IdApply);
        // Apply has only queued a packet at this point. The same predicate must be false here and
        // true after Worker(), which shows that the source's settings change on the worker's side
        // alone.
        EXPECT_FALSE(e.taken(source->Settings())) << e.control << ": only the worker takes it";
        Worker();
        EXPECT_TRUE(e.taken(source->Settings())) << e.control;
    }
    // The correction is made by the window during Apply: the edit shows 1 before the worker has
    // run, and the worker then receives the corrected value.
    SetText(window, D::IdDivider, L"0");
    Click(window, D::IdApply);
    EXPECT_EQ(ControlText(window, D::IdDivider), CString(L"1")) << "a divider of 0 is shown as 1";
    Worker();
    EXPECT_EQ(source->Settings().divider, 1);
    SetText(window, D::IdDivider, L"-3");
    Click(window, D::IdApply);
    EXPECT_EQ(ControlText(window, D::IdDivider), CString(L"1")) << "nor is a negative divider taken";
    Worker();
    EXPECT_EQ(source->Settings().divider, 1);
    EXPECT_TRUE(Enabled(window, D::IdNoiseCount)) << "the noise filter enables its count";
    // With per-step levels off, Apply writes the same pair to both steps. Step 3 started with 0.3
    // and 0.4 and now has the same 0.1 and 0.8 as step 1.
    EXPECT_EQ(source->TriggerLevels().at(1), std::make_pair(0.1f, 0.8f)) << "every step without per-step levels";
    EXPECT_EQ(source->TriggerLevels().at(3), std::make_pair(0.1f, 0.8f));

    // Per-step levels: only the checked row takes the levels.
    Click(window, D::IdPerStep);
    EXPECT_TRUE(window.Steps().IsWindowEnabled());
    // Row 1 is step 3. Only its upper level moves to 0.9, while step 1 keeps 0.8.
    window.Steps().SetCheckbox(1, D::ColumnActive, 1);
    SetText(window, D::IdUpper, L"0.9");
    Click(window, D::IdApply);
    // Checked before Worker() on purpose: the levels of the steps change with Apply itself,
    // whereas the perModeLevels setting below arrives only through the worker.
    EXPECT_EQ(source->TriggerLevels().at(1), std::make_pair(0.1f, 0.8f));
    EXPECT_EQ(source->TriggerLevels().at(3), std::make_pair(0.1f, 0.9f));
    EXPECT_EQ(window.Steps().GetItemText(1, D::ColumnUpper), CString(L"0.9"));
    Worker();
    EXPECT_TRUE(source->Settings().perModeLevels);
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-pulse-detection.png"), 2000u);

    // Cancel takes nothing; OK applies and closes.
    SetText(window, D::IdLower, L"0.3");
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsOpen());
    // Runs the worker although nothing is expected to wait. Without this, a packet sent by Cancel
    // would go unnoticed and the check would pass for the wrong reason.
    Worker();
    EXPECT_FLOAT_EQ(source->Settings().lower, 0.1f);
    // The same window object opens again and must refill from the source: the lower level shows
    // 0.1 and not the 0.3 typed before Cancel.
    Click(settings, S::IdDetector);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(ControlText(window, D::IdLower), CString(L"0.1"));
    SetText(window, D::IdLower, L"0.3");
    Click(window, IDOK);
    EXPECT_FALSE(window.IsOpen());
    Worker();
    EXPECT_FLOAT_EQ(source->Settings().lower, 0.3f);
}

// Two fields are typed but not applied when new levels come from outside. The levels replace the
// typed lower value of 0.3, while the gating of 4 has to survive the refresh and reach the source
// with the next Apply.
TEST_F(SpeedSourceSettingsTest, DetectorWindowTakesLevelsAndKeepsWhatWasTyped) {
    auto* source = Served(L"Wheel", 20);
    S& settings = Settings(*source);
    Click(settings, S::IdDetector);
    D& window = settings.Detector();
    ASSERT_TRUE(window.IsOpen());
    SetText(window, D::IdMinGating, L"4");
    SetText(window, D::IdLower, L"0.3");
    window.SetLevels(0.5f, 2.5f);
    EXPECT_EQ(ControlText(window, D::IdLower), CString(L"0.5"));
    EXPECT_EQ(ControlText(window, D::IdUpper), CString(L"2.5"));
    EXPECT_EQ(ControlText(window, D::IdMinGating), CString(L"4")) << "read before the levels were set";
    Click(window, D::IdApply);
    Worker();
    EXPECT_FLOAT_EQ(source->Settings().lower, 0.5f);
    EXPECT_FLOAT_EQ(source->Settings().upper, 2.5f);
    EXPECT_EQ(source->Settings().minGating, 4);
}

TEST_F(SpeedSourceSettingsTest, DetectorWindowProposesLevelsFromTheStatistics) {
    auto* source = Served(L"Wheel", 20);
    S& settings = Settings(*source);
    Click(settings, S::IdDetector);
    D& window = settings.Detector();
    ASSERT_TRUE(window.IsOpen());
    Click(window, D::IdAskLevels);
    EXPECT_TRUE(server.WorkerMessagesWaiting()) << "the request goes to the worker";
    EXPECT_FALSE(Enabled(window, D::IdSetLevels));
    // The round trip takes two steps: the worker computes the statistics and posts them back, and
    // pumping hands them to the window. Only then can levels be proposed from them, so the button
    // stays disabled until both have run.
    Worker();
    platform::ui::PumpPending();
    EXPECT_TRUE(Enabled(window, D::IdSetLevels)) << "the worker's statistics arrived";
    // No signal has been fed to the source, so its statistics are zero.
    EXPECT_EQ(ControlText(window, D::IdMaximum), CString(L"0"));
    // The worker's reply, rounded to three digits.
    Reply(*source, varnock::SpeedSourceWindows::levels, {0.0f, 3.5f, 1.75f, 12.3456f});
    EXPECT_EQ(ControlText(window, D::IdDeviation), CString(L"12.35"));
    EXPECT_TRUE(Enabled(window, D::IdSetLevels));
    // The replies give a range of 0 to 3.5 with a mean of 1.75. TTL moves 3.5 / 3.5 = 1 inwards,
    // giving 1 and 2.5, shown as 3. A deviation of 1 gives 0.75 and 2.75, shown as 0.8 and 3. A
    // deviation of 2 would leave the range at -0.25 and 3.75, so the levels stop a tenth of the
    // range, 0.35, inside its ends: 0.35 and 3.15.
    struct Case {
        char const* name;
        float deviation;
        bool ttl;
        wchar_t const* lower;
        wchar_t const* upper;
    } const cases[] = {
        {"TTL: 1/3.5 of the range inside", 1.0f, true, L"1", L"3"},
        {"mean -/+ deviation", 1.0f, false, L"0.8", L"3"},
        {"kept a tenth of the range inside", 2.0f, false, L"0.35", L"3.15"},
    };
    for (Case const& c : cases) {
        Reply(*source, varnock::SpeedSourceWindows::levels, {0.0f, 3.5f, 1.75f, c.deviation});
        // A click flips the box, so it is clicked only when its state differs from what the case
        // needs. The box keeps its state from one case to the next.
        if ((window.IsDlgButtonChecked(D::IdTtl) == BST_CHECKED) != c.ttl)
            Click(window, D::IdTtl);
        Click(window, D::IdSetLevels);
        EXPECT_EQ(ControlText(window, D::IdLower), CString(c.lower)) << c.name;
        EXPECT_EQ(ControlText(window, D::IdUpper), CString(c.upper)) << c.name;
    }
    // The proposal reaches the detector only with Apply.
    EXPECT_FLOAT_EQ(source->Settings().upper, 0.75f);
    // The private redraw message draws the signal and pulse curves.
    ASSERT_NE(window.Scope().DasScope(), nullptr);
    EXPECT_EQ(window.Scope().DasScope()->DieKurvenListe().Anzahl(), 0u);
    // SendMessage returns only after the handler has run, so the curves can be counted right away
    // without pumping.
    window.SendMessage(D::kRedrawScopeMessage);
    EXPECT_EQ(window.Scope().DasScope()->DieKurvenListe().Anzahl(), 2u);
    // The last input signal: requested from the worker, drawn when it arrives.
    Click(window, D::IdShowSignal);
    EXPECT_TRUE(server.WorkerMessagesWaiting());
    // The reply carries no floats; its code alone makes the window redraw. The count staying at 2
    // shows that the curves are reused and not added again.
    Reply(*source, varnock::SpeedSourceWindows::picture, {});
    EXPECT_EQ(window.Scope().DasScope()->DieKurvenListe().Anzahl(), 2u) << "the same two curves, new data";
    // The noise threshold steps by 5 % per spin step.
    NMUPDOWN step{};
    step.hdr.hwndFrom = window.GetDlgItem(D::IdThresholdSpin)->m_hWnd;
    step.hdr.idFrom = D::IdThresholdSpin;
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = 2;
    window.SendMessage(WM_NOTIFY, D::IdThresholdSpin, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(ControlText(window, D::IdThreshold), CString(L"30 %"));
}

// Checks how sensor, pulses and order source influence one another, then what the pulses edit
// accepts, and last how OK treats the windows opened from this one. The edits run in sequence on
// one source, so a refused edit must leave the values of the entry before it.
TEST_F(SpeedSourceSettingsTest, SettingsWindowTakesSensorPulsesAndOrderSource) {
    // Comes before the source and its window are created, so that both see the tables in which
    // gear 1 and the clock are order sources.
    UseOrderSourceLake();
    auto* source = Served(L"Wheel", 20);
    S& window = Settings(*source);
    EXPECT_EQ(ControlText(window, S::IdSensor), CString(L"Speed"));
    EXPECT_EQ(ControlText(window, S::IdPulses), CString(L"60"));
    EXPECT_EQ(window.IsDlgButtonChecked(S::IdOrderSource), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(Enabled(window, S::IdOrder));
    EXPECT_TRUE(Enabled(window, S::IdPulses));
    // The pulses field and its label explain themselves (string 15).
    for (int id : {int(S::IdPulses), int(S::IdPulsesLabel)}) {
        CString tip;
        window.Tooltips().GetText(tip, window.GetDlgItem(id));
        EXPECT_EQ(tip, CString(L"Number of pulses per revolution from speed source")) << id;
    }
    EXPECT_GT(facettatest::RenderPicture(window, "varnock-speed-source.png"), 2000u);

    // The order source: its base order for the first test step locks the pulses.
    auto* order = static_cast<CComboBox*>(window.GetDlgItem(S::IdOrder));
    Click(window, S::IdOrderSource);
    EXPECT_TRUE(Enabled(window, S::IdOrder));
    EXPECT_FALSE(Enabled(window, S::IdPulses));
    int const gear = order->FindStringExact(-1, L"Gear 1");
    ASSERT_GE(gear, 0);
    order->SetCurSel(gear);
    // The combo box does not report a selection made by SetCurSel. The window fills in the pulses
    // only when it hears of the change, so the message is sent by hand.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(S::IdOrder, CBN_SELCHANGE), reinterpret_cast<LPARAM>(order->m_hWnd));
    EXPECT_EQ(ControlText(window, S::IdPulses), CString(L"23"));
    Click(window, S::IdApply);
    Worker();
    EXPECT_TRUE(source->OrderSourceOn());
    EXPECT_EQ(source->OrderReference(), 2);
    EXPECT_EQ(source->Settings().pulsesPerRev, 23);
    // Cleared again: the source's current pulses, editable.
    Click(window, S::IdOrderSource);
    // The edit returns to the source's value, which is 23 and no longer 60, because the worker has
    // meanwhile taken the pulses of the order source.
    EXPECT_EQ(ControlText(window, S::IdPulses), CString(L"23"));
    EXPECT_TRUE(Enabled(window, S::IdPulses));

    // The expected pair is the source's state after the entry. Letters without leading digits read
    // as 0, and \"48 teeth\" reads as 48. Changing the sensor keeps the 48. The eleven-digit
    // numbers exceed an int, whose limit is 2147483647, so they bring a message and signal 12 with
    // 48 pulses stays.
    struct Edit {
        char const* control;
        std::function<void()> edit;
        int signal, pulses;
        wchar_t const* message = nullptr;
    } const edits[] = {
        {"pulses edit", [&] { SetText(window, S::IdPulses, L"36"); }, 20, 36},
        {"pulses edit with letters", [&] { SetText(window, S::IdPulses, L"x12"); }, 20, 0},
        {"pulses edit with leading digits", [&] { SetText(window, S::IdPulses, L"48 teeth"); }, 20, 48},
        {"sensor combo",
         [&] {
             auto* sensor = static_cast<CComboBox*>(window.GetDlgItem(S::IdSensor));
             sensor->SetCurSel(sensor->FindStringExact(-1, L"Clock"));
         },
         12, 48},
        // Beyond an int: refused, the last values stay.
        {"pulses edit too large", [&] { SetText(window, S::IdPulses, L"99999999999"); }, 12, 48,
         L"Please enter a number."},
        {"pulses edit too small", [&] { SetText(window, S::IdPulses, L"-99999999999"); }, 12, 48,
         L"Please enter a number."},
    };
    for (Edit const& e : edits) {
        e.edit();
        // Created anew for each entry, so it holds only what this Apply reports. Entries without a
        // message compare with an empty list, which also shows that no box appeared.
        tessiltest::MessageBoxRecorder boxes;
        Click(window, S::IdApply);
        Worker();
        EXPECT_EQ(source->AppSignal(), e.signal) << e.control;
        EXPECT_EQ(source->Settings().pulsesPerRev, e.pulses) << e.control;
        EXPECT_EQ(boxes.Texts(), e.message ? std::vector<std::wstring>{e.message} : std::vector<std::wstring>{})
            << e.control;
    }
    EXPECT_FALSE(source->OrderSourceOn());
    // The export button toggles the export window; OK applies once and closes both windows.
    Click(window, S::IdExport);
    EXPECT_TRUE(source->IsExportDialogOpen());
    // Opened only so that OK has a second window to close.
    Click(window, S::IdDetector);
    {
        // The message speaks the user-interface language.
        tessiltest::MessageBoxRecorder boxes;
        LANGID const language = GetThreadUILanguage();
        // The pulses edit still holds the too small number of the last entry, so OK is refused and
        // gives its message in German.
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        Click(window, IDOK);
        // Restored before the checks, so that a failing one cannot leave the thread in German for
        // later tests.
        SetThreadUILanguage(language);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"Bitte eine Zahl eingeben."});
        EXPECT_TRUE(window.IsShown()) << "OK with pulses it cannot read keeps the window";
    }
    SetText(window, S::IdPulses, L"72");
    Click(window, IDOK);
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.Detector().IsOpen());
    Worker();
    EXPECT_EQ(source->Settings().pulsesPerRev, 72);
    EXPECT_FALSE(server.WorkerMessagesWaiting()) << "sent once";
}

// The pulse-channel source's settings window opens from user level 2 on.
TEST_F(SpeedSourceSettingsTest, SettingsWindowNeedsUserLevelTwo) {
    auto* source = Served(L"Wheel", 20);
    // Below the required level the window may either not exist or exist without being shown; both
    // count as closed. The level is then raised to 2 on the same source, which shows that nothing
    // else held the window back.
    for (int level : {0, 1}) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", level, 0);
        source->OpenSettingsDialog();
        platform::ui::PumpPending();
        S const* window = varnockui::SettingsWindowOf(*source);
        EXPECT_TRUE(window == nullptr || !window->IsShown()) << "user level " << level;
    }
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
    EXPECT_TRUE(Settings(*source).IsShown());
}

// Both source types reuse the standard settings window with other rules for its controls. For top
// dead centre the pulses are a fixed text and the order source is locked. For the tooth gap the
// order source's check box serves only as a label, and the combo box beside it stays usable.
TEST_F(SpeedSourceSettingsTest, TopDeadCentreAndToothGapSources) {
    auto* top = Served<CDrehzahlQuelleOT>(L"Top", 20);
    S& topWindow = Settings(*top);
    EXPECT_TRUE(topWindow.TopDeadCentreMode());
    EXPECT_EQ(ControlText(topWindow, S::IdPulses), CString(L"\u00bd  (OT)"));
    EXPECT_NE(topWindow.GetDlgItem(S::IdPulses)->GetStyle() & ES_READONLY, 0u);
    EXPECT_FALSE(Enabled(topWindow, S::IdOrderSource));
    EXPECT_FALSE(Enabled(topWindow, S::IdOrder));

    auto* gap = Served<CDrehzahlQuellePulsLuecke>(L"Gap", 12);
    S& gapWindow = Settings(*gap);
    EXPECT_TRUE(gapWindow.GapMode());
    EXPECT_EQ(ControlText(gapWindow, S::IdOrderSource), CString(L"Generated 0\u00b0 speed signal:"));
    EXPECT_FALSE(Enabled(gapWindow, S::IdOrderSource));
    EXPECT_EQ(gapWindow.IsDlgButtonChecked(S::IdOrderSource), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(Enabled(gapWindow, S::IdOrder));
    auto* order = static_cast<CComboBox*>(gapWindow.GetDlgItem(S::IdOrder));
    int const speed = order->FindStringExact(-1, L"Speed");
    ASSERT_GE(speed, 0) << "application signals";
    order->SetCurSel(speed);
    // No selection message was sent before, so OK has to read the combo box itself. The reference
    // it stores is here the id of an application signal, 20 for Speed, and not that of an order
    // source.
    Click(gapWindow, IDOK);
    Worker();
    EXPECT_EQ(gap->OrderReference(), 20) << "the 0 degree signal";
}

TEST_F(SpeedSourceSettingsTest, OptionsWindowTakesTheSignalThroughTheRegistry) {
    // Claims signal 20 in the registry, which makes Speed a signal in use when the second module
    // asks for it. The returned pointer is not needed.
    Source<CDrehzahlQuelleVyrRpm>(L"Box", 20);
    auto* other = Source<CFueGroeZeit>(L"Other", 12);
    ASSERT_EQ(other->AppSignal(), 12);
    other->OpenSettingsDialog();
    CFueGroeEinfachOptDlg* window = varnockui::OptionsWindowOf(*other);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Other Settings"));
    EXPECT_EQ(ControlText(*window, CFueGroeEinfachOptDlg::IdSensor), CString(L"Clock"));
    EXPECT_FALSE(Enabled(*window, CFueGroeEinfachOptDlg::IdTest)) << "no test mode here";
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-control-value-settings.png"), 2000u);
    // An ASSERT in a lambda leaves only the lambda. A missing name is reported there and leaves
    // the selection unchanged, so the checks after the call still run.
    auto choose = [&](wchar_t const* name) {
        int const index = window->SensorControl().FindStringExact(-1, name);
        ASSERT_GE(index, 0) << name;
        window->SensorControl().SetCurSel(index);
    };
    // A signal another module generates is refused with a warning; the module keeps its own.
    choose(L"Speed");
    Click(*window, CFueGroeEinfachOptDlg::IdApply);
    EXPECT_EQ(other->AppSignal(), 12);
    EXPECT_EQ(reports.Containing(L"another module is already generating").size(), 1u);
    // After the refusal the combo box goes back to the signal the module really has, and no
    // refresh is due because nothing has changed.
    EXPECT_EQ(ControlText(*window, CFueGroeEinfachOptDlg::IdSensor), CString(L"Clock"));
    EXPECT_FALSE(other->RefreshDue());
    choose(L"Time");
    Click(*window, IDOK);
    EXPECT_FALSE(window->IsShown());
    // This source has no server from the test, so the new signal counts as soon as OK returns,
    // without a call of Worker().
    EXPECT_EQ(other->AppSignal(), 7);
    EXPECT_TRUE(other->RefreshDue());
    EXPECT_EQ(CFueGroeSignalRegistry::Instance().Snapshot().count(12), 0u) << "the old signal is free";
    // Below user level 1 the window does not open.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 0, 0);
    other->OpenSettingsDialog();
    EXPECT_FALSE(window->IsShown());
}

// The box speed source's own window: module values in, the order source's base order locking the
// pulses, Apply handing the order source at once and the rest to the worker, the gauge renamed.
TEST_F(SpeedSourceSettingsTest, BoxSpeedSourceWindowTransfersItsValues) {
    using R = CDrehzahlQuelleVyrRpmDlg;
    UseOrderSourceLake();
    auto* source = Served<CDrehzahlQuelleVyrRpm>(L"Qrt", 20);
    // Opens the gauge first. It has to exist when Apply renames it further down.
    source->OnPopupDialog();
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 1, 0);
    source->OpenSettingsDialog();
    EXPECT_EQ(varnockui::DerivedWindowOf(*source), nullptr) << "user level 1 is not enough";
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
    source->OpenSettingsDialog();
    platform::ui::PumpPending();
    // The lookup returns the window under a more general type. The cast gives null for a missing
    // window as well as for one of another type, and the ASSERT catches both.
    auto* window = dynamic_cast<R*>(varnockui::DerivedWindowOf(*source));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Qrt Settings"));
    EXPECT_EQ(ControlText(*window, R::IdSensor), CString(L"Speed"));
    EXPECT_EQ(ControlText(*window, R::IdPulses), CString(L"60"));
    EXPECT_EQ(ControlText(*window, R::IdResolution), CString(L"10"));
    EXPECT_FALSE(Enabled(*window, R::IdOrder));
    EXPECT_TRUE(Enabled(*window, R::IdPulses));
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-box-speed-source.png"), 2000u);

    Click(*window, R::IdOrderSource);
    EXPECT_TRUE(Enabled(*window, R::IdOrder));
    EXPECT_FALSE(Enabled(*window, R::IdPulses));
    auto* order = static_cast<CComboBox*>(window->GetDlgItem(R::IdOrder));
    int const gear = order->FindStringExact(-1, L"Gear 1");
    ASSERT_GE(gear, 0);
    order->SetCurSel(gear);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(R::IdOrder, CBN_SELCHANGE), reinterpret_cast<LPARAM>(order->m_hWnd));
    EXPECT_EQ(ControlText(*window, R::IdPulses), CString(L"23"));
    SetText(*window, R::IdPulsesPerEntry, L"4");
    SetText(*window, R::IdResolution, L"5");
    auto* sensor = static_cast<CComboBox*>(window->GetDlgItem(R::IdSensor));
    int const clock = sensor->FindStringExact(-1, L"Clock");
    ASSERT_GE(clock, 0);
    sensor->SetCurSel(clock);
    Click(*window, R::IdApply);
    // A snapshot between Apply and the worker's turn. The order source and its reference are
    // already set, while the resolution still has its old value of 10 instead of the typed 5.
    SVyrRpmDialogValues const before = source->DialogValues();
    EXPECT_TRUE(before.orderSource) << "the order source is set at once";
    EXPECT_EQ(before.orderReference, 2);
    EXPECT_EQ(before.resolution, 10) << "the rest waits for the worker";
    // The gauge has the new sensor's name before the worker has taken the signal, so the name
    // comes from the window's Apply and not from the worker.
    EXPECT_EQ(varnockui::DisplayWindowOf(*source)->Gauge().Names(), CString(L"Clock"));
    Worker();
    SVyrRpmDialogValues const after = source->DialogValues();
    EXPECT_EQ(after.appSignal, 12);
    EXPECT_EQ(after.pulsesPerRev, 23);
    EXPECT_EQ(after.pulsesPerEntry, 4);
    EXPECT_EQ(after.resolution, 5);
    EXPECT_TRUE(source->RefreshDue());

    // Clearing the order source gives the pulses field back with the module's value.
    Click(*window, R::IdOrderSource);
    EXPECT_TRUE(Enabled(*window, R::IdPulses));
    // The value is 23 because the worker has stored the order source's pulses in the module; the
    // initial 60 is gone.
    EXPECT_EQ(ControlText(*window, R::IdPulses), CString(L"23"));
    Click(*window, R::IdExport);
    EXPECT_TRUE(source->IsExportDialogOpen());
    SetText(*window, R::IdResolution, L"7");
    Click(*window, IDCANCEL);
    EXPECT_FALSE(window->IsShown());
    // Gives a packet sent by Cancel the chance to show itself. The resolution must remain at the
    // applied 5 and not become the typed 7.
    Worker();
    EXPECT_EQ(source->DialogValues().resolution, 5) << "Cancel takes nothing";
}

// Goes through the menu by command id, as the id is all the source gets when an entry is chosen.
// Entries 3, 4 and 5 are toggles with a check mark, while 2 opens a window.
TEST_F(SpeedSourceSettingsTest, ContextMenuOpensTheExportWindowAndTogglesTheEntries) {
    auto* source = Served(L"Wheel", 20);
    // Builds a fresh menu on each call, because the check marks and the texts are decided while
    // building. The Info entry stands for what a menu already holds: the source puts \"Show
    // instrument\" before it and the other four behind it, so five added entries make six items.
    auto entries = [&] {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 0, L"Info");
        int const added = source->BuildContextMenu(&menu);
        std::vector<std::tuple<UINT, std::wstring, bool>> items;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            items.emplace_back(menu.GetMenuItemID(i), text.GetString(),
                               (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        menu.DestroyMenu();
        return std::make_pair(added, items);
    };
    using Items = std::vector<std::tuple<UINT, std::wstring, bool>>;
    auto const [added, items] = entries();
    EXPECT_EQ(added, 5);
    EXPECT_EQ(items, (Items{{1, L"Show instrument", false},
                            {0, L"Info", false},
                            {2, L"Options...", false},
                            {3, L"Verbose", false},
                            {4, L"Speed signal export...", false},
                            {5, L"Show rot. direction", false}}));
    // The direction switch is static and outlives the source. Its value is kept here and put back
    // below, and the expected check mark is derived from it instead of from a fixed state.
    bool const direction = CDrehzahlQuelleBasis::ShowDirection();
    source->ProcessContextMenu(4);
    EXPECT_TRUE(source->IsExportDialogOpen());
    source->ProcessContextMenu(5);
    source->ProcessContextMenu(3);
    EXPECT_EQ(CDrehzahlQuelleBasis::ShowDirection(), !direction);
    EXPECT_EQ(entries().second, (Items{{1, L"Show instrument", false},
                                       {0, L"Info", false},
                                       {2, L"Options...", false},
                                       {3, L"Verbose", true},
                                       {4, L"Speed signal export...", true},
                                       {5, L"Show rot. direction", !direction}}));
    source->ProcessContextMenu(4);
    EXPECT_FALSE(source->IsExportDialogOpen());
    source->ProcessContextMenu(2);
    ASSERT_NE(varnockui::SettingsWindowOf(*source), nullptr);
    EXPECT_TRUE(varnockui::SettingsWindowOf(*source)->IsShown()) << "Options... opens the source's settings";
    CDrehzahlQuelleBasis::ShowDirection(direction);
    // The source's own entries follow the user-interface language.
    LANGID const language = GetThreadUILanguage();
    // The language needs to be German only while the entries are built; it is restored before the
    // checks. Item 1 is left out of them since Info comes from the test itself.
    SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    Items const german = entries().second;
    SetThreadUILanguage(language);
    ASSERT_EQ(german.size(), 6u);
    EXPECT_EQ(std::get<1>(german[0]), L"Instrument zeigen");
    EXPECT_EQ(std::get<1>(german[2]), L"Optionen...");
    EXPECT_EQ(std::get<1>(german[3]), L"Verbose");
    EXPECT_EQ(std::get<1>(german[4]), L"Drehzahlsignal-Export...");
    EXPECT_EQ(std::get<1>(german[5]), L"Drehrichtung anzeigen");
    // Below user level 2 the source's menu stays empty.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 1, 0);
    // The count covers only what the source adds, so 0 is right although the menu still holds the
    // Info entry.
    EXPECT_EQ(entries().first, 0);
}

// A speed source's gauge shows rpm whatever its signal's unit; a source without a signal shows
// colour scheme 5, one with a signal keeps the gauge's own.
TEST_F(SpeedSourceSettingsTest, GaugeOfASpeedSourceShowsRpm) {
    // Signal 7 is the time signal, whose unit is not rpm, and -1 stands for no signal. The two
    // runs show that the rpm display does not depend on the signal while the colour scheme does.
    for (int signal : {7, -1}) {
        SCOPED_TRACE(signal);
        auto* module = Source<CDrehzahlQuelleVyrRpm>(signal == -1 ? L"Unbound" : L"Timed", signal);
        module->OnPopupDialog();
        CFueGroeEinfachDialog* window = varnockui::DisplayWindowOf(*module);
        ASSERT_NE(window, nullptr);
        // Read at the first opening, before OnSpecialCreate runs, to have the gauge's own scheme
        // for comparison. If that were already 5, the check below could not tell the two cases
        // apart, so the test stops.
        int const ownScheme = window->Gauge().ColourScheme();
        ASSERT_NE(ownScheme, 5);
        // Closes the gauge so that it is opened again after OnSpecialCreate. The window object
        // stays the same, which is why the pointer can be used on.
        window->SendMessage(WM_COMMAND, IDCANCEL, 0);
        module->OnSpecialCreate();
        module->OnPopupDialog();
        EXPECT_TRUE(window->Gauge().IsUnitRpm());
        EXPECT_EQ(window->Gauge().ColourScheme(), signal == -1 ? 5 : ownScheme);
        window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
}

// "Show instrument" opens the gauge, and raises it when it is open, without its settings.
TEST_F(SpeedSourceSettingsTest, ShowInstrumentEntryRaisesTheGaugeAlone) {
    auto* module = Source<CDrehzahlQuelleVyrRpm>(L"Box", 20);
    module->ProcessContextMenu(1);
    CFueGroeEinfachDialog* window = varnockui::DisplayWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    // A second choice with the gauge open must not act like OnPopupDialog, which opens the
    // settings when the gauge is already shown.
    module->ProcessContextMenu(1);
    EXPECT_TRUE(window->IsShown());
    // The settings window may not exist yet or may exist hidden; either is accepted here.
    auto* options = varnockui::DerivedWindowOf(*module);
    EXPECT_TRUE(options == nullptr || !options->IsShown()) << "the settings stay closed";
    // The module's own window command still opens the settings beside an open gauge.
    module->OnPopupDialog();
    options = varnockui::DerivedWindowOf(*module);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsShown());
    options->SendMessage(WM_COMMAND, IDCANCEL, 0);
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Feeds display packets straight into the module and reads the gauge after each. It then opens the
// settings through a second popup command and finally closes the gauge.
TEST_F(SpeedSourceSettingsTest, GaugeWindowShowsTheDisplayedValues) {
    auto* module = Source<CDrehzahlQuelleVyrRpm>(L"Box", 20);
    EXPECT_EQ(varnockui::DisplayWindowOf(*module), nullptr);
    module->OnPopupDialog();
    CFueGroeEinfachDialog* window = varnockui::DisplayWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(varnockui::OptionsWindowOf(*module), nullptr) << "the gauge alone at first";
    EXPECT_EQ(window->Gauge().Names(), CString(L"Speed"));
    EXPECT_FALSE(window->Gauge().WertOK()) << "no value yet";
    auto display = [&](int kind, std::vector<float> const& floats) {
        CSimpleDataPacket packet;
        // The packet has room for three floats and one integer. The integer holds the kind: 0 for
        // no value, 1 for a value, 2 for a value with its range. Kinds 0 and 1 fill just the first
        // float.
        CSimpleParameterPacket values(packet, 3, 1, 0);
        for (size_t i = 0; i < floats.size(); ++i)
            values.SetFloat(static_cast<unsigned>(i), floats[i]);
        values.SetInt(0, kind);
        module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    };
    struct Case {
        char const* name;
        int kind;
        std::vector<float> floats;
        bool valid;
        float value;
    } const cases[] = {
        {"a value", 1, {1500.0f}, true, 1500.0f},
        {"a value with its range", 2, {1200.0f, 1000.0f, 3000.0f}, true, 1200.0f},
        {"no value", 0, {0.0f}, false, 0.0f},
    };
    // The cases share one gauge. The last one comes after valid values, so it also shows that an
    // existing value is withdrawn when a packet without one arrives.
    for (Case const& c : cases) {
        display(c.kind, c.floats);
        EXPECT_EQ(window->HasValue(), c.valid) << c.name;
        EXPECT_EQ(window->Gauge().WertOK(), c.valid) << c.name;
        if (c.valid) {
            EXPECT_FLOAT_EQ(window->Gauge().Wert(), c.value) << c.name;
        }
    }
    // The last case left the gauge without a value, so one is displayed again for the picture.
    display(1, {1500.0f});
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-control-value-gauge.png"), 500u);
    // Shown again while open: the settings window opens too; a new signal renames the gauge.
    module->OnPopupDialog();
    auto* options = dynamic_cast<CDrehzahlQuelleVyrRpmDlg*>(varnockui::DerivedWindowOf(*module));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsShown());
    auto* sensor = static_cast<CComboBox*>(options->GetDlgItem(CDrehzahlQuelleVyrRpmDlg::IdSensor));
    sensor->SetCurSel(sensor->FindStringExact(-1, L"Time"));
    Click(*options, IDOK);
    // The name changes with OK alone; neither a new value nor a reopened gauge is needed.
    EXPECT_EQ(window->Gauge().Names(), CString(L"Time"));
    // Closing (the window's close box) ends the display.
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(window->IsShown());
}

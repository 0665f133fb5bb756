// The pulse-channel speed sources on synthetic channels against the numpy reference (speed =
// fs * P / period), the top-dead-centre and tooth-gap variants, trigger levels per test step,
// the settings packet, the display smoothing and throttling, the speed export, the registry
// through the sources, and the library loaded by name.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"
#include "speed-and-resampling/FueGroeSignalRegistry.h"

#include "Sibrant/Signalieee32.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "platform/core/UiLanguage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace varnocktest {
namespace {

constexpr unsigned kPulseBlock = 4096;
constexpr unsigned kPulseChannels = 3;

struct PulseReference {
    std::vector<float> meanSpeed;                // per block, rev/s
    std::vector<std::vector<double>> pulses{3};  // per channel, samples
    std::vector<double> zeros;
};

PulseReference ReadPulseReference() {
    PulseReference ref;
    std::ifstream in(platform::testing::TreePath(VARNOCK_TESTDATA "/pulses_ref.txt"));
    std::string kind;
    while (in >> kind) {
        if (kind == "block") {
            int b = 0;
            float speed = 0.0f;
            in >> b >> speed;
            ref.meanSpeed.push_back(speed);
        } else if (kind == "pulse") {
            unsigned channel = 0;
            double t = 0.0;
            in >> channel >> t;
            ref.pulses.at(channel).push_back(t);
        } else {
            double t = 0.0;
            in >> t;
            ref.zeros.push_back(t);
        }
    }
    return ref;
}

std::vector<float> ReadPulseChannels() {
    std::string const bytes = ReadBytes(platform::testing::TreePath(VARNOCK_TESTDATA "/pulses.f32"));
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);  // little-endian host
    return values;
}

// One block of the three channels: signals 20 (wheel), 21 (top dead centre), 22 (gap wheel).
CSignalieee32 PulseBlock(std::vector<float> const& all, unsigned block, unsigned resultId = 77) {
    CDescription description;
    description.XDims(1);
    description.YDims(kPulseChannels);
    description.X(0).size(static_cast<int>(kPulseBlock));
    description.X(0).delta(1.0f / kRate);
    for (unsigned c = 0; c < kPulseChannels; ++c) {
        description.Y(c).AppSigId(20 + static_cast<int>(c));
        description.Y(c).kind(2);
    }
    CSignalieee32 signal(description);
    signal.reshape_array();
    EXPECT_EQ(signal.samples(), kPulseBlock * kPulseChannels);
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(block) * kPulseBlock * kPulseChannels,
                kPulseBlock * kPulseChannels, signal.begin());
    signal.set_id(resultId);
    return signal;
}

class SpeedSourceTest : public ResampTest {
protected:
    template <class T>
    T* Source(wchar_t const* name, int signal) {
        CSeaBase::ApplicationSea()->LookupSetInt(CString(name) + L"-ApplicationSignal", signal, 0);
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        module->Lookup(lookup::read);
        EXPECT_EQ(module->AppSignal(), signal);
        return module;
    }
    ~SpeedSourceTest() override {
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
    }
};

// Every real entry of the list is one revolution in samples at its pulse: the reference period
// times P, within P times twice the edge jitter of the noisy channel (in samples).
unsigned CheckAgainstReference(CDzPulsListe const& list, std::vector<double> const& pulses, unsigned block,
                               float pulsesPerRev, double jitter, char const* what) {
    double position = static_cast<double>(block) * kPulseBlock;
    unsigned checked = 0;
    for (PulsEntry const& e : list.entries()) {
        position += e.NrSamples();
        if (e.IsFiller())
            continue;
        // The reference pulse nearest to the entry's end, within a third of a pulse interval.
        auto next = std::lower_bound(pulses.begin(), pulses.end(), position);
        if (next != pulses.begin() && (next == pulses.end() || position - *(next - 1) < *next - position))
            --next;
        if (next == pulses.begin() || next == pulses.end())
            continue;
        double const interval = *next - *(next - 1);
        if (std::abs(*next - position) > interval / 3.0)
            continue;
        double const period = interval * pulsesPerRev;
        EXPECT_NEAR(e.Value(), period, 2.0 * jitter * pulsesPerRev) << what << " block " << block;
        ++checked;
    }
    return checked;
}

// The pictures of the last input block are named from the string table, in the language of the
// user interface, and show sample numbers over volts.
TEST_F(SpeedSourceTest, InputPicturesAreNamedInTheUserInterfaceLanguage) {
    LANGID const language = GetThreadUILanguage();
    SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    auto* german = Source<CDrehzahlQuelleStandard>(L"Deutsch", 20);
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    auto* english = Source<CDrehzahlQuelleStandard>(L"English", 21);
    SetThreadUILanguage(language);
    EXPECT_EQ(std::wstring(german->PulsePicture().Name()), L"Drehzahl-Pulse");
    EXPECT_EQ(std::wstring(german->SignalPicture().Name()), L"A/D-Daten");
    EXPECT_EQ(std::wstring(english->PulsePicture().Name()), L"Rpm speed pulses");
    EXPECT_EQ(std::wstring(english->SignalPicture().Name()), L"A/D-Daten");
    // Sample numbers over volts.
    EXPECT_TRUE(english->PulsePicture().XUnit() == CMeasuringUnit::muCount);
    EXPECT_TRUE(english->SignalPicture().XUnit() == CMeasuringUnit::muCount);
    EXPECT_TRUE(english->PulsePicture().YUnit() == CMeasuringUnit::muVolt);
    EXPECT_TRUE(english->SignalPicture().YUnit() == CMeasuringUnit::muVolt);
}

TEST_F(SpeedSourceTest, StandardSourceFollowsTheRunUp) {
    PulseReference const ref = ReadPulseReference();
    std::vector<float> const channels = ReadPulseChannels();
    ASSERT_EQ(channels.size(), ref.meanSpeed.size() * kPulseBlock * kPulseChannels);
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    EXPECT_EQ(source->SourcePulsesPerRev(), 60);
    // 60 pulses at 20 rev/s come every 0.83 ms: no minimum gating time.
    SDrehzahlQuelleSettings settings = source->Settings();
    settings.minGating = 0;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(settings)));
    for (unsigned b = 0; b < ref.meanSpeed.size(); ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        source->ProcessSignal(signal, train);
        ASSERT_EQ(train.count(), 1) << "the list rides in the train";
        EXPECT_EQ(train.begin()->object, &source->OutputList());
        if (b == 0)
            continue;  // the detector learns the first interval
        EXPECT_NEAR(source->CurrentSpeed(), ref.meanSpeed[b], 0.005f * ref.meanSpeed[b]) << "block " << b;
        EXPECT_GT(CheckAgainstReference(source->OutputList(), ref.pulses[0], b, 60.0f, 1.0, "wheel"), 50u);
        EXPECT_EQ(source->OutputList().SignalId(), 20);
    }
    EXPECT_EQ(source->RestartCount(), 1);
    // A new measurement restarts the source.
    CSignalieee32 next = PulseBlock(channels, 1, 78);
    CTrain train;
    source->ProcessSignal(next, train);
    EXPECT_EQ(source->RestartCount(), 2);
}

// The fixture's base orders: 23 for gear 2, 17 for gear 4; test step 1 maps gear 6 onto gear 4,
// step 6 (physical mode 2) maps nothing.
TEST_F(SpeedSourceTest, BaseOrderPulsesAreTheWholeOrdersOfTheTables) {
    struct Case {
        int mode, reference, pulses;
    };
    for (Case const c : {Case{-1, 2, 23}, Case{1, 2, 23}, Case{1, 6, 17}, Case{6, 2, 23}, Case{6, 6, 0}, Case{1, 5, 0},
                         Case{1, -1, 0}, Case{99, 2, 0}})
        EXPECT_EQ(CDrehzahlQuelleBasis::BaseOrderPulses(c.mode, c.reference), c.pulses) << c.mode << "/" << c.reference;
    // Orders below one, beyond an int or negative give none; a fraction counts its whole part.
    platform::testing::TempFolder folder;
    std::string lake = ReadBytes(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake"));
    lake.erase(std::remove(lake.begin(), lake.end(), '\r'), lake.end());
    ReplaceSection(lake, "TBaseOrder", "\t2 -5\n\t3 0.5\n\t4 3e38\n\t5 7.9\n");
    ReadLakeText(lake, (folder.Path() / "orders.lake").string());
    ASSERT_FLOAT_EQ(params.BaseOrder(6, 4), 3e38f) << "the lake holds the order as written";
    for (Case const c : {Case{6, 2, 0}, Case{6, 3, 0}, Case{6, 4, 0}, Case{6, 5, 7}})
        EXPECT_EQ(CDrehzahlQuelleBasis::BaseOrderPulses(c.mode, c.reference), c.pulses) << c.reference;
    // The standard source takes none of them into its pulses per revolution, and 7 from gear 5.
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    EXPECT_EQ(source->SourcePulsesPerRev(), 60);
    for (int reference : {2, 3, 4}) {
        source->SetOrderSource(true, reference);
        source->ReadModeTables(6);
        EXPECT_EQ(source->SourcePulsesPerRev(), 60) << reference;
    }
    source->SetOrderSource(true, 5);
    source->ReadModeTables(6);
    EXPECT_EQ(source->SourcePulsesPerRev(), 7);
}

TEST_F(SpeedSourceTest, TopDeadCentreSourceCountsHalfAPulsePerRevolution) {
    PulseReference const ref = ReadPulseReference();
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuelleOT>(L"Engine", 21);
    unsigned checked = 0;
    for (unsigned b = 0; b < ref.meanSpeed.size(); ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        source->ProcessSignal(signal, train);
        // The first pulses teach the detector the interval.
        if (b >= 3)
            checked += CheckAgainstReference(source->OutputList(), ref.pulses[1], b, 0.5f, 3.0, "tdc");
    }
    EXPECT_GE(checked, 3u);
}

TEST_F(SpeedSourceTest, ToothGapSourceOutputsTheFirstPulseAfterEachGap) {
    PulseReference const ref = ReadPulseReference();
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuellePulsLuecke>(L"Gap", 22);
    source->SetOrderSource(false, 7);
    SDrehzahlQuelleSettings settings = source->Settings();
    unsigned zeros = 0;
    for (unsigned b = 0; b < ref.meanSpeed.size(); ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        if (b == 0) {
            // Gap interpolation with the gap length found from the pulses.
            settings.gapInterpolation = true;
            settings.minGating = 0;
            settings.appSignal = 22;
            source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(settings)));
        }
        source->ProcessSignal(signal, train);
        CDzPulsListe const& gaps = source->GapList();
        if (b > 0) {
            // The teeth themselves, in the full pulse list (the gap intervals are left out).
            CDzPulsListe teeth = source->PulseList();
            for (PulsEntry& e : teeth.entries())
                e.SetFiller(e.IsFiller() || e.IsGapCorrected());
            EXPECT_GT(CheckAgainstReference(teeth, ref.pulses[2], b, 60.0f, 1.0, "gap wheel"), 50u);
        }
        EXPECT_EQ(&source->OutputList(), &gaps);
        EXPECT_EQ(gaps.SignalId(), 7) << "the 0 degree signal";
        double position = static_cast<double>(b) * kPulseBlock;
        for (PulsEntry const& e : gaps.entries()) {
            position += e.NrSamples();
            if (e.IsFiller())
                continue;
            ++zeros;
            double nearest = 1e9;
            for (double z : ref.zeros)
                nearest = std::min(nearest, std::abs(z - position));
            if (b > 0) {
                EXPECT_LT(nearest, 3.0) << "block " << b;
            }
        }
    }
    EXPECT_GE(zeros, 5u);
}

// Without a 0 degree signal the gap list stays empty, but it still carries the block's rate.
TEST_F(SpeedSourceTest, ToothGapSourceWithoutZeroSignalCouplesAnEmptyListAtTheSampleRate) {
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuellePulsLuecke>(L"Gap", 22);
    ASSERT_EQ(source->OrderReference(), -1);
    for (unsigned b = 0; b < 3; ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        source->ProcessSignal(signal, train);
        CDzPulsListe const& gaps = source->GapList();
        EXPECT_EQ(&source->OutputList(), &gaps);
        EXPECT_TRUE(gaps.empty()) << "block " << b;
        EXPECT_FLOAT_EQ(gaps.TimeBase(), kRate) << "block " << b;
        EXPECT_FLOAT_EQ(source->CurrentSpeed(), source->PulseList().MeanValue()) << "block " << b;
    }
}

// Trigger levels switch with the test step from the "<name>-TriggerLevels" lines.
TEST_F(SpeedSourceTest, TriggerLevelsPerTestStep) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Wheel-TriggerLevels", L"3 0.25 0.75");
    sea->AddListLine(L"Wheel-TriggerLevels", L"4 0.1 0.4");
    sea->AddListLine(L"Wheel-TriggerLevels", L"4 0.2 0.9");
    sea->AddListLine(L"Wheel-TriggerLevels", L"99 0.3 0.6");
    sea->LookupSetBool(L"Wheel-TriggerLevelsPerMode", true, 0);
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    source->Lookup(lookup::read);
    ASSERT_TRUE(source->LoadTriggerLevels());
    auto table = source->TriggerLevels();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[4], std::make_pair(0.1f, 0.4f)) << "a repeated mode keeps its first line";
    // At insertion an empty table is synchronised with the mode table: modes that are gone leave.
    source->SetTriggerLevels({});
    source->OnInsertCandidate(L"GBX");
    table = source->TriggerLevels();
    EXPECT_EQ(table.count(99), 0u);
    for (auto const& mode : params.Mode())
        EXPECT_EQ(table.count(mode.first.part[0]), 1u) << mode.first.part[0];
    table[4] = {0.1f, 0.4f};
    source->SetTriggerLevels(table);
    source->Lookup(lookup::write);
    CResourceList list(sea, L"Wheel-TriggerLevels");
    ASSERT_TRUE(list.GotoLine(static_cast<unsigned>(std::distance(table.begin(), table.find(4)))));
    EXPECT_EQ(list.GetCurrentLine()->GetIntFb(0, -1), 4);
    EXPECT_FLOAT_EQ(list.GetCurrentLine()->GetFloatFb(1, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(list.GetCurrentLine()->GetFloatFb(2, 0.0f), 0.4f);
    EXPECT_EQ(list.GetCurrentLine()->GetStringFb(1, L""), CString(L"0.1"));
    EXPECT_EQ(list.GetCurrentLine()->GetStringFb(2, L""), CString(L"0.4"));
}

// A train that begins a test step switches the levels to that step's line and restarts the
// detector with them; removal restarts the source at the next block.
TEST_F(SpeedSourceTest, TrainStatesSwitchLevelsAndRestart) {
    tessiltest::States states;
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    source->SetTriggerLevels({{3, {0.1f, 0.4f}}, {4, {0.2f, 0.9f}}});
    SDrehzahlQuelleSettings s = source->Settings();
    s.perModeLevels = true;
    s.appSignal = 20;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(s)));
    std::vector<float> const channels = ReadPulseChannels();
    auto pass = [&](CThreadSynch::Key key) {
        states.Enter(key);
        CTrain train;
        train.couple(key);
        source->TrainData(train);
        CSignalieee32 signal = PulseBlock(channels, 1);
        CTrain blockTrain;
        source->ProcessSignal(signal, blockTrain);
        states.Release(key);
    };
    pass(states.Command(L"InsertCandidate"));
    int const restarts = source->RestartCount();
    pass(states.Command(L"BeginMode", 4));
    EXPECT_EQ(source->RestartCount(), restarts + 1);
    EXPECT_FLOAT_EQ(source->Detector().UntereSchranke(), 0.2f);
    EXPECT_FLOAT_EQ(source->Detector().ObereSchranke(), 0.9f);
    // A step without a line keeps the levels.
    pass(states.Command(L"BeginMode", 5));
    EXPECT_FLOAT_EQ(source->Detector().UntereSchranke(), 0.2f);
    pass(states.Command(L"BeginMode", 3));
    EXPECT_FLOAT_EQ(source->Detector().UntereSchranke(), 0.1f);
    EXPECT_FLOAT_EQ(source->Detector().ObereSchranke(), 0.4f);
    int const before = source->RestartCount();
    pass(states.Command(L"RemoveCandidate"));
    EXPECT_EQ(source->RestartCount(), before + 1) << "removal restarts the source at the next block";
}

// Settings change on one thread while the blocks run on another: under ThreadSanitizer every
// shared field is seen to go through the lock, an atomic or the export hand-over. (The settings
// side is the short-lived thread here, the blocks run on the test's own thread.)
TEST_F(SpeedSourceTest, MainThreadSettingsWhileTheWorkerRuns) {
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    std::vector<CSignalieee32> blocks;
    for (unsigned b = 0; b < 10; ++b)
        blocks.push_back(PulseBlock(channels, b));
    std::atomic<bool> done{false};
    std::thread settings([&] {
        SDrehzahlExportSettings exportSettings;
        exportSettings.enabled = true;
        exportSettings.signal = 21;
        for (int i = 0; i < 40; ++i) {
            source->SetTriggerLevels({{3, {0.2f + 0.01f * static_cast<float>(i % 5), 0.8f}}});
            exportSettings.scaling = 1.0f + static_cast<float>(i % 3);
            source->ExportSettings().Set(exportSettings);
            source->SetOrderSource(false, i % 2 == 0 ? -1 : 7);
            source->SetVerbose(i % 2 == 0);
            std::this_thread::yield();
        }
        done.store(true);
    });
    for (unsigned b = 0; !done.load() || b < 10; ++b) {
        CTrain train;
        source->ProcessSignal(blocks[b % blocks.size()], train);
        if (b % 5 == 0)
            source->RequestRefresh();
    }
    settings.join();
    EXPECT_EQ(source->AppSignal(), 20);
    EXPECT_EQ(source->ExportSettings().Get().signal, 21);
}

TEST_F(SpeedSourceTest, SettingsPacketReachesTheWorkerAndRestarts) {
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    CSignalieee32 signal = PulseBlock(channels, 1);
    CTrain train;
    source->ProcessSignal(signal, train);
    SDrehzahlQuelleSettings s = source->Settings();
    s.lower = 0.3f;
    s.upper = 0.7f;
    s.divider = 2;
    s.fallingEdges = true;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(s)));
    EXPECT_TRUE(source->RefreshDue());
    CTrain again;
    source->ProcessSignal(signal, again);
    EXPECT_EQ(source->RestartCount(), 2);
    EXPECT_FLOAT_EQ(source->Detector().UntereSchranke(), 0.3f);
    EXPECT_FLOAT_EQ(source->Detector().ObereSchranke(), 0.7f);
    EXPECT_EQ(source->Detector().PulsTeiler(), 2u);
    EXPECT_TRUE(source->Detector().FallendeFlankenSuchen());
    // Another module's signal is refused: the source keeps its own.
    auto* other = Source<CDrehzahlQuelleStandard>(L"Other", 21);
    s.appSignal = 21;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(s)));
    EXPECT_EQ(source->AppSignal(), 20);
    EXPECT_EQ(other->AppSignal(), 21);
}

// The test step's base order sets the pulses per revolution once per step; a restart keeps the
// pulses the source holds, those of a settings packet among them.
TEST_F(SpeedSourceTest, ARestartKeepsThePulsesItHolds) {
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    source->SetVerbose(true);
    source->SetOrderSource(true, 6);
    source->ReadModeTables(1);
    EXPECT_EQ(source->SourcePulsesPerRev(), 17);
    CSignalieee32 signal = PulseBlock(channels, 1);
    CTrain train;
    source->ProcessSignal(signal, train);
    EXPECT_EQ(source->Detector().QuellenPulseProUmdr(), 17u);
    SDrehzahlQuelleSettings s = source->Settings();
    s.pulsesPerRev = 12;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(s)));
    CTrain again;
    source->ProcessSignal(signal, again);
    EXPECT_EQ(source->RestartCount(), 2);
    EXPECT_EQ(source->Detector().QuellenPulseProUmdr(), 12u);
    EXPECT_EQ(reports.Containing(L"Pulse pro Umdr.").size(), 1u) << "told with the step only";
}

// A channel of coded speed is not a pulse channel: one warning per restart, no list.
TEST_F(SpeedSourceTest, CodedChannelIsRefused) {
    std::vector<float> const channels = ReadPulseChannels();
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    CSignalieee32 signal = PulseBlock(channels, 1);
    signal.description().Y(0).kind(3);
    seatest::ReportRecorder recorder;
    for (int i = 0; i < 3; ++i) {
        CTrain train;
        source->ProcessSignal(signal, train);
        EXPECT_EQ(train.count(), 0);
    }
    auto const warnings = recorder.Containing(L"QRT-codierte Drehzahl(en)");
    EXPECT_EQ(warnings.size(), 1u);
}

// Display behaviour 2 lets rising values through and lets falling values decay.
TEST_F(SpeedSourceTest, DisplaySmoothingAndThrottling) {
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    source->SetDisplayBehaviour(2);
    std::vector<float> shown;
    for (float v : {10.0f, 5.0f, 5.0f, 12.0f}) {
        CSimpleDataPacket packet;
        CSimpleParameterPacket values(packet, 3, 1, 0);
        values.SetFloat(0, v);
        values.SetInt(0, 1);
        source->PaketFuerMainThread(CSimpleParameterPacket(packet));
        shown.push_back(source->ShownValue());
    }
    // Before the first signal the old and the new value weigh half each.
    EXPECT_FLOAT_EQ(shown[0], 10.0f);
    EXPECT_FLOAT_EQ(shown[1], 7.5f);
    EXPECT_FLOAT_EQ(shown[2], 6.25f);
    EXPECT_FLOAT_EQ(shown[3], 12.0f);
    // Throttling: 0.07 s of signal time between two display packets, block durations summed.
    std::vector<float> const channels = ReadPulseChannels();
    int sent = 0;
    for (unsigned b = 0; b < 10; ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        float const before = source->DisplayCountdown();
        source->ProcessSignal(signal, train);
        sent += source->DisplayCountdown() > before ? 1 : 0;
    }
    // Blocks of 0.08 s: every block after an update finds the countdown spent.
    EXPECT_GE(sent, 4);
    EXPECT_LE(sent, 6);
    // A signal sets the weights from the display interval and the time constant: exp(-0.07 / 0.3).
    shown.clear();
    for (auto [behaviour, v] : {std::pair{0, 10.0f}, std::pair{2, 5.0f}, std::pair{2, 5.0f}}) {
        source->SetDisplayBehaviour(behaviour);
        CSimpleDataPacket packet;
        CSimpleParameterPacket values(packet, 3, 1, 0);
        values.SetFloat(0, v);
        values.SetInt(0, 1);
        source->PaketFuerMainThread(CSimpleParameterPacket(packet));
        shown.push_back(source->ShownValue());
    }
    EXPECT_FLOAT_EQ(shown[0], 10.0f);
    EXPECT_NEAR(shown[1], 8.96f, 0.005f);
    EXPECT_NEAR(shown[2], 8.14f, 0.005f);
}

// The speed goes into a spare channel (rpm times the scaling) and its variation into another.
TEST_F(SpeedSourceTest, SpeedExportIntoSpareChannels) {
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    SDrehzahlExportSettings s;
    s.enabled = true;
    s.signal = 21;
    s.scaling = 0.001f;
    s.variationEnabled = true;
    s.variationSignal = 22;
    s.variationUnit = 8;
    source->ExportSettings().Set(s);
    std::vector<float> const channels = ReadPulseChannels();
    PulseReference const ref = ReadPulseReference();
    for (unsigned b = 0; b < 3; ++b) {
        CSignalieee32 signal = PulseBlock(channels, b);
        CTrain train;
        source->ProcessSignal(signal, train);
        if (b == 0)
            continue;
        EXPECT_EQ(source->SpeedChannel(), 1);
        EXPECT_EQ(source->VariationChannel(), 2);
        float const rpm = ref.meanSpeed[b] * 60.0f * 0.001f;
        EXPECT_NEAR(signal.begin()[3 * 2000 + 1], rpm, 0.02f * rpm);
        EXPECT_EQ(signal.description().Y(1).flags(), 2);
        EXPECT_LT(std::abs(signal.begin()[3 * 4000 + 2]), 1.0f) << "the variation has its mean removed";
    }
    // The unit of the variation is that of the property records, written at insertion: a new
    // unit from the window takes effect with the next insertion.
    EXPECT_TRUE(source->SetUpSignalProperties());
    EXPECT_FLOAT_EQ(source->VariationFactor(), 1.0f);
    s.variationUnit = 24;
    source->ExportSettings().Set(s);
    {
        CSignalieee32 signal = PulseBlock(channels, 3);
        CTrain train;
        source->ProcessSignal(signal, train);
    }
    EXPECT_FALSE(source->ExportSettings().IsNew());
    EXPECT_FLOAT_EQ(source->VariationFactor(), 1.0f);
    EXPECT_TRUE(source->SetUpSignalProperties());
    EXPECT_FLOAT_EQ(source->VariationFactor(), 6.2831855f);
    s.variationUnit = 9;
    source->ExportSettings().Set(s);
    EXPECT_TRUE(source->SetUpSignalProperties());
    EXPECT_FLOAT_EQ(source->VariationFactor(), 60.0f);
    // Cancel drops a change that the worker has not taken.
    s.scaling = 5.0f;
    source->ExportSettings().Set(s);
    source->ExportSettings().Cancel();
    EXPECT_FALSE(source->ExportSettings().IsNew());
}

TEST_F(SpeedSourceTest, WriteSpeedToChannelFillsTheBlock) {
    auto* source = Source<CDrehzahlQuelleStandard>(L"Wheel", 20);
    CSignalieee32 signal = PulseBlock(ReadPulseChannels(), 0);
    source->InitFromSignal(signal);
    CDzPulsListe list;
    FillList(list, {{1000, 1024.0f}, {1000, 2048.0f}}, 2000);
    source->WriteSpeedToChannel(list, signal, 1, 60.0f);
    EXPECT_FLOAT_EQ(signal.begin()[3 * 500 + 1], 3000.0f);
    EXPECT_FLOAT_EQ(signal.begin()[3 * 1500 + 1], 1500.0f);
    EXPECT_FLOAT_EQ(signal.begin()[3 * 4000 + 1], 1500.0f) << "the rest of the block takes the last value";
    CDzPulsListe empty;
    FillList(empty, {}, 0);
    source->WriteSpeedToChannel(empty, signal, 1, 60.0f);
    EXPECT_FLOAT_EQ(signal.begin()[3 * 100 + 1], empty.AverSpeed());
}

// The settings dialog's apply goes through the registry: no two modules generate one signal.
TEST_F(SpeedSourceTest, ApplyGoesThroughTheRegistry) {
    auto* first = Source<CDrehzahlQuelleStandard>(L"First", 20);
    auto* second = Source<CDrehzahlQuelleStandard>(L"Second", 21);
    seatest::ReportRecorder recorder;
    EXPECT_FALSE(second->ApplySettingsSignal(20));
    EXPECT_EQ(second->AppSignal(), 21);
    EXPECT_EQ(CFueGroeSignalRegistry::Instance().Generator(20), first);
    EXPECT_EQ(recorder.Containing(L"because another module is already generating this control value").size(), 1u);
    EXPECT_TRUE(first->AssignAppSignal(-1));
    EXPECT_TRUE(second->ApplySettingsSignal(20));
    EXPECT_TRUE(second->RefreshDue());
    EXPECT_EQ(CFueGroeSignalRegistry::Instance().Generator(21), nullptr);
    // A destroyed module releases its signal.
    root.RemoveModule(second);
    delete second;
    EXPECT_EQ(CFueGroeSignalRegistry::Instance().Generator(20), nullptr);
}

// The speed box's coded channel (its id in the low half) next to an analog channel: a 60-pulse
// wheel at 3000 rpm and 50 kHz gives entries of 1000 samples per revolution.
// An analog channel of signal 12 and the coded channel of the speed box (low word 30) at 50 kHz.
CDescription SpeedBoxDescription(unsigned n) {
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(static_cast<int>(n));
    description.X(0).delta(1.0f / 50000.0f);
    description.Y(0).AppSigId(12);
    description.Y(0).kind(2);
    description.Y(1).AppSigId(static_cast<int>(0x00170000u | 30u));
    description.Y(1).flags(CYChannelDescription::flagTwoAppSigIds);
    description.Y(1).kind(3);
    return description;
}

TEST_F(SpeedSourceTest, SpeedBoxSourceDecodesTheCodedChannel) {
    unsigned const n = 1000;
    CTypedSignal<uint32_t> signal(SpeedBoxDescription(n));
    signal.reshape_array();
    signal.set_id(5);
    auto* source = Source<CDrehzahlQuelleVyrRpm>(L"Box", 30);
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleVyrRpm::SettingsPacket(30, 60, 0, 1)));
    seatest::ReportRecorder recorder;
    double t = 5.0;
    double const step = 50000.0 / (50.0 * 60.0);
    for (unsigned block = 0; block < 4; ++block) {
        for (unsigned i = 0; i < n; ++i)
            signal.begin()[2 * i + 1] = 0x80u;
        for (; t < (block + 1) * static_cast<double>(n); t += step) {
            double const local = t - block * static_cast<double>(n);
            auto const i = static_cast<unsigned>(local);
            signal.begin()[2 * i + 1] = 0x80u | 0x20u | (static_cast<uint32_t>((local - i) * 256.0) << 8);
        }
        if (block == 2)
            signal.begin()[2 * 10 + 1] |= 0x40u;
        CTrain train;
        source->ProcessSignal(signal, train);
        ASSERT_TRUE(source->ChannelUsable());
        EXPECT_TRUE(source->LowWord());
        ASSERT_EQ(train.count(), 1);
        if (block == 0)
            continue;
        EXPECT_NEAR(source->CurrentSpeed(), 50.0f, 0.05f);
        for (PulsEntry const& e : source->Decoder().List().entries()) {
            if (!e.IsFiller()) {
                EXPECT_NEAR(e.Value(), 1000.0f, 0.5f);
            }
        }
    }
    EXPECT_EQ(source->Decoder().ErrorBits(), 1);
    // The first error bit reaches the main thread as packet code 1.
    CSimpleDataPacket error;
    CSimpleParameterPacket values(error, 0, 1, 0);
    values.SetNumArg(1);
    values.SetInt(0, 1);
    source->PaketFuerMainThread(CSimpleParameterPacket(error));
    EXPECT_EQ(recorder.Containing(L"Box: Fehlerbit im Datenstrom gesetzt!").size(), 1u);
    // An analog channel is the wrong channel for this source: one warning, no list.
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleVyrRpm::SettingsPacket(12, 60, 0, 1)));
    CTrain train;
    source->ProcessSignal(signal, train);
    EXPECT_EQ(train.count(), 0);
    EXPECT_EQ(recorder.Containing(L"sondern Analog-Daten").size(), 1u);
    EXPECT_EQ(recorder.Containing(L"Fehlerbit im Datenstrom war 1-mal gesetzt").size(), 1u);
}

// The latency of the active channels in the property table; inactive channels and unknown
// latencies do not count; none known gives 29.6 samples.
TEST_F(SpeedSourceTest, SpeedBoxLatencyFromTheActiveChannels) {
    struct Case {
        char const* what;
        float latency12, latency20;
        int kind20;
        float expected;
        wchar_t const* message;
    } const cases[] = {
        {"none known", -1.0f, -1.0f, 1, 29.6f, L"No signal latency (delay) information found"},
        {"both the same", 12.5f, 12.5f, 1, 12.5f, nullptr},
        {"they differ", 12.5f, 14.0f, 1, 12.5f, L"The signal latency must be the same for every channel"},
        {"the other inactive", 12.5f, 14.0f, 2, 12.5f, nullptr},
        {"zero counts", -1.0f, 0.0f, 1, 0.0f, nullptr},
    };
    auto& table = params.AppSignalProperty();
    auto const p12 = table.find(QIdx1(12));
    auto const p20 = table.find(QIdx1(20));
    ASSERT_NE(p12, table.end());
    ASSERT_NE(p20, table.end());
    int32_t const kind12 = p12->second.SensorType;
    int32_t const kind20 = p20->second.SensorType;
    for (auto& entry : table)
        entry.second.SignalLatency = -1.0f;
    unsigned const n = 1000;
    CTypedSignal<uint32_t> signal(SpeedBoxDescription(n));
    signal.reshape_array();
    std::fill(signal.begin(), signal.begin() + 2 * n, 0x80u);
    auto* source = Source<CDrehzahlQuelleVyrRpm>(L"Box", 30);
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleVyrRpm::SettingsPacket(30, 60, 0, 1)));
    int id = 5;
    for (Case const& c : cases) {
        p12->second.SensorType = 1;
        p12->second.SignalLatency = c.latency12;
        p20->second.SensorType = c.kind20;
        p20->second.SignalLatency = c.latency20;
        seatest::ReportRecorder recorder;
        signal.set_id(id++);
        CTrain train;
        source->ProcessSignal(signal, train);
        EXPECT_FLOAT_EQ(source->Decoder().Latency(), c.expected) << c.what;
        size_t const told = c.message != nullptr ? recorder.Containing(c.message).size() : 0u;
        EXPECT_EQ(told, c.message != nullptr ? 1u : 0u) << c.what;
        EXPECT_TRUE(recorder.Containing(L"Restart(): ").size() == told) << c.what;
    }
    p12->second.SensorType = kind12;
    p20->second.SensorType = kind20;
    p12->second.SignalLatency = -1.0f;
    p20->second.SignalLatency = -1.0f;
}

// A new speed-box source stores one pulse per entry and the high word until a channel says
// otherwise; a divider of 0 becomes 1 at the next restart.
TEST_F(SpeedSourceTest, SpeedBoxSettingsStartWithOnePulsePerEntryAndTheHighWord) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    auto* source = Source<CDrehzahlQuelleVyrRpm>(L"Fresh", 30);
    EXPECT_EQ(source->PulsesPerEntry(), 1);
    EXPECT_FALSE(source->LowWord());
    source->Lookup(lookup::write);
    int perEntry = -5;
    bool lowWord = true;
    sea->LookupInt(lookup::read, L"Fresh-Pulse", perEntry, 5);
    sea->LookupBool(lookup::read, L"Fresh-Pulse", lowWord, 1);
    EXPECT_EQ(perEntry, 1);
    EXPECT_FALSE(lowWord);
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleVyrRpm::SettingsPacket(30, 60, 0, 0)));
    EXPECT_EQ(source->PulsesPerEntry(), 0);
    CTypedSignal<uint32_t> signal(SpeedBoxDescription(100));
    signal.reshape_array();
    signal.set_id(9);
    CTrain train;
    source->ProcessSignal(signal, train);
    EXPECT_EQ(source->PulsesPerEntry(), 1);
}

TEST(VarnockPlugin, LoadsByNameAndCreatesItsSourcesByName) {
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    ASSERT_NE(configuration, nullptr);
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", L"Varnock");
    configuration->LookupSetString(L"LoadDllPath", CString(platform::testing::BinPath().c_str()));
    EXPECT_TRUE(LoadDll(false));
    CModuleRegister const search;
    for (wchar_t const* name : {L"CDrehzahlQuelleStandard", L"CDrehzahlQuelleOT", L"CDrehzahlQuellePulsLuecke"}) {
        CRuntimeClass* found = search.SearchModule(name);
        ASSERT_NE(found, nullptr);
        std::unique_ptr<CObject> made(found->CreateObject());
        EXPECT_NE(dynamic_cast<CDrehzahlQuelleStandard*>(made.get()), nullptr);
    }
    EXPECT_EQ(search.SearchModule(L"CDrehzahlQuelleOT"), RUNTIME_CLASS(CDrehzahlQuelleOT));
    EXPECT_EQ(search.SearchModule(L"CDrehzahlQuelleVyrRpm"), RUNTIME_CLASS(CDrehzahlQuelleVyrRpm));
    UnloadDll();
    configuration->Delete(L"LoadDll");
}

}  // namespace
}  // namespace varnocktest

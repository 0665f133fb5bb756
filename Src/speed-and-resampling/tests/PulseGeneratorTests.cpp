// The zero-pulse test generator and the top-dead-centre generator on synthetic pulse channels:
// zero marks against the numpy reference, camshaft flanks counted at their angles, and the
// top-dead-centre pulses with their width, their continuation into the next block and the
// camshaft rule.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"
#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/speed-sources/OTGenerator.h"

#include "Sibrant/DzPulsListArray.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Sibrant/Signalieee32.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace varnocktest {
namespace {

constexpr char kMarksReference[] = "../../speed-and-resampling/testdata/derived_speeds_reference.py";
// 60 pulses per revolution at 10 revolutions per second.
constexpr double kPulsePeriod = 51200.0 / 600.0;

// Channel 0 (signal 20): the crankshaft wheel, 0 or 5 V, high in the first half of each pulse
// period (`tooth` samples), without the teeth listed in `missing` (of 60). Channel 1 (signal 40):
// the second signal, `second(k)`.
template <class F>
CSignalieee32 Wheel(unsigned length, unsigned first, unsigned id, std::vector<unsigned> const& missing, F second,
                    double tooth = kPulsePeriod) {
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(static_cast<int>(length));
    description.X(0).delta(1.0f / kRate);
    description.Y(0).AppSigId(20);
    description.Y(1).AppSigId(40);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (unsigned i = 0; i < length; ++i) {
        unsigned const k = first + i;
        double const phase = k / tooth;
        auto const index = static_cast<unsigned>(phase) % 60;
        bool high = phase - std::floor(phase) < 0.5;
        for (unsigned m : missing)
            high = high && index != m;
        signal.begin()[2 * i] = high ? 5.0f : 0.0f;
        signal.begin()[2 * i + 1] = second(k);
    }
    signal.set_id(id);
    return signal;
}

std::vector<float> Channel(CSignalieee32 const& signal, unsigned c) {
    std::vector<float> out;
    for (size_t k = c; k < signal.samples(); k += 2)
        out.push_back(signal.begin()[k]);
    return out;
}

class PulseGeneratorTest : public ResampTest {
protected:
    template <class T>
    T* Make(wchar_t const* name) {
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        return module;
    }
};

TEST_F(PulseGeneratorTest, ZeroMarksMatchTheReference) {
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    for (int k : {0, 2}) {
        SNullpulsGeneratorSettings s;
        s.baseSignal = 20;
        s.pulses = 60;
        s.doublePulses = k;
        generator->SetSettings(s);
        CSignalieee32 signal = Wheel(51200, 0, 100 + k, {}, [](unsigned) { return 0.0f; });
        std::vector<float> const before = Channel(signal, 0);
        CTrain train;
        train.couple(signal);
        generator->OnTrainData(train);
        EXPECT_NEAR(generator->AverageSpeed(), 10.0f, 0.01f);
        std::vector<float> const ref =
            tessiltest::RunReference(kMarksReference, before, {"marks", "60", std::to_string(k), "3", "1", "5", "1"});
        std::vector<float> const after = Channel(signal, 0);
        ASSERT_EQ(ref.size(), after.size());
        unsigned changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i], ref[i]) << "k " << k << " sample " << i;
            changed += after[i] != before[i];
        }
        EXPECT_GT(changed, 300u) << "ten marks in 600 intervals";
    }
    // Five pulses per revolution or fewer: no marks.
    SNullpulsGeneratorSettings s;
    s.baseSignal = 20;
    s.pulses = 5;
    generator->SetSettings(s);
    CSignalieee32 signal = Wheel(8192, 0, 110, {}, [](unsigned) { return 0.0f; });
    std::vector<float> const before = Channel(signal, 0);
    CTrain train;
    train.couple(signal);
    generator->OnTrainData(train);
    EXPECT_EQ(Channel(signal, 0), before);
}

// A block that crossed a thread arrives as the bytes of a rebuilt train, in the raw 32-bit form of
// the acquisition: the marks go into those bytes as they go into a live signal.
TEST_F(PulseGeneratorTest, ZeroMarksGoIntoATrainThatCrossedAThread) {
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    SNullpulsGeneratorSettings s;
    s.baseSignal = 20;
    s.pulses = 60;
    generator->SetSettings(s);
    CSignalieee32 live = Wheel(51200, 0, 130, {}, [](unsigned) { return 0.0f; });
    CTypedSignal<uint32_t> raw(live.description());
    raw.reshape_array();
    std::memcpy(raw.begin(), live.begin(), live.samples() * sizeof(float));
    raw.set_id(live.id());
    std::vector<float> const before = Channel(live, 0);
    CTrain liveTrain;
    liveTrain.couple(live);
    generator->OnTrainData(liveTrain);
    ASSERT_NE(Channel(live, 0), before);

    generator->SetSettings(s);
    CTrain outgoing;
    outgoing.couple(raw);
    std::vector<uint8_t> bytes(outgoing.len());
    ASSERT_EQ(outgoing.write(bytes.data()), bytes.size());
    CTrain received;
    ASSERT_EQ(received.read(bytes.data()), bytes.size());
    generator->OnTrainData(received);
    EXPECT_NEAR(generator->AverageSpeed(), 10.0f, 0.01f);
    CTypedSignal<uint32_t> scratch;
    CTypedSignal<uint32_t> const* arrived = CWagonBuffer<CTypedSignal<uint32_t>>::Get(received.begin(), scratch);
    ASSERT_NE(arrived, nullptr);
    ASSERT_EQ(arrived->samples(), live.samples());
    CSignalieee32 got(live.description());
    got.reshape_array();
    std::memcpy(got.begin(), arrived->begin(), got.samples() * sizeof(float));
    EXPECT_EQ(Channel(got, 0), Channel(live, 0));
}

// The levels of the double pulses become the measured minimum and maximum of the base signal
// when statistics are asked for; an apply and its restart keep them, and they are stored.
TEST_F(PulseGeneratorTest, MeasuredLevelsOutlastTheNextApply) {
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    SNullpulsGeneratorSettings s;
    s.baseSignal = 20;
    s.pulses = 60;
    s.doublePulses = 1;
    generator->SetSettings(s);
    generator->RequestStatistics();
    CSignalieee32 signal = Wheel(8192, 0, 120, {}, [](unsigned) { return 0.0f; });
    CTrain train;
    train.couple(signal);
    generator->OnTrainData(train);
    float const low = generator->Working().low;
    float const high = generator->Working().high;
    ASSERT_TRUE(low != 1.0f || high != 5.0f) << "measured, not the settings' levels";
    // The statistics packet on the main thread: minimum, maximum, mean, deviation.
    CSimpleDataPacket packet;
    CSimpleParameterPacket values(packet, 4, 0, 0);
    values.SetFloat(0, low);
    values.SetFloat(1, high);
    values.SetFloat(2, 0.5f);
    values.SetFloat(3, 0.25f);
    generator->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_EQ(generator->StatisticsText(), CString(L" 0.50 \u00b1 0.25"));
    generator->SetSettings(s);
    CSignalieee32 next = Wheel(8192, 8192, 120, {}, [](unsigned) { return 0.0f; });
    CTrain again;
    again.couple(next);
    generator->OnTrainData(again);
    EXPECT_FLOAT_EQ(generator->Working().low, low) << "the restart keeps the measured levels";
    EXPECT_FLOAT_EQ(generator->Working().high, high);
    generator->LookupParams(lookup::write);
    EXPECT_FLOAT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"ZeroTest-Spezifikation", 1, -1.0f), low);
    EXPECT_FLOAT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"ZeroTest-Spezifikation", 2, -1.0f), high);
}

// Intervals of no samples are skipped (they would leave a negative rest), and nothing is
// written past the block.
TEST_F(PulseGeneratorTest, ZeroSampleIntervalsAndIntervalsPastTheBlockAreNotWritten) {
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    SNullpulsGeneratorSettings s;
    s.pulses = 6;
    s.doublePulses = 2;  // a double pulse every 3 intervals
    s.duty = 0.5f;
    generator->SetWorking(s);
    CDzPulsListe& list = generator->Pulses();
    list.Reset();
    list.AddEntry(10, 60.0f);
    list.AddEntry(0, 60.0f);
    for (int i = 0; i < 8; ++i)
        list.AddEntry(10, 60.0f);
    list.AddEntry(30, 60.0f);  // 20 samples past the block of 100
    list.CompletePulsList(0);
    std::vector<float> channel(120, 0.5f);
    generator->WriteZeroMarks(channel.data(), 1, 100);
    // High from 2 samples into the interval after a mark, low over the next up to 2 before its end.
    std::vector<float> expected(120, 0.5f);
    for (unsigned start : {10u, 40u, 70u}) {
        std::fill(expected.begin() + start + 2, expected.begin() + start + 10, 5.0f);
        std::fill(expected.begin() + start + 10, expected.begin() + start + 18, 1.0f);
    }
    EXPECT_EQ(channel, expected);
    std::vector<float> cam(120, -1.0f);
    generator->WriteCamshaft(cam.data(), 1, 100);
    for (unsigned i = 0; i < 100; ++i)
        EXPECT_TRUE(cam[i] == 0.0f || cam[i] == 5.0f) << i;
    EXPECT_EQ(std::count(cam.begin() + 100, cam.end(), -1.0f), 20) << "nothing past the block";
}

TEST_F(PulseGeneratorTest, FlankTableFollowsOffsetAndDutyCycle) {
    using Flank = CDrehNullpulsTestGenerator::Flank;
    struct Case {
        char const* what;
        unsigned camPulses;
        float offset, duty;
        std::vector<float> angles;
    } const cases[] = {
        {"offset -10", 1, -10.0f, 0.5f, {170.0f, 350.0f}},
        {"duty 0: one degree", 1, 0.0f, 0.0f, {0.0f, 1.0f}},
        {"duty 1: one degree short of the pitch", 2, 0.0f, 1.0f, {0.0f, 179.0f, 180.0f, 359.0f}},
    };
    for (Case const& c : cases) {
        SNullpulsGeneratorSettings s;
        s.camPulses = c.camPulses;
        s.offset = c.offset;
        s.duty = c.duty;
        std::vector<Flank> const flanks = CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f);
        ASSERT_EQ(flanks.size(), c.angles.size()) << c.what;
        for (size_t i = 0; i < flanks.size(); ++i)
            EXPECT_NEAR(flanks[i].angle, c.angles[i], 1e-4f) << c.what << " " << i;
    }
    SNullpulsGeneratorSettings none;
    none.camPulses = 0;
    EXPECT_TRUE(CDrehNullpulsTestGenerator::BuildFlanks(none, 5.0f, 0.0f).empty());
}

TEST_F(PulseGeneratorTest, CamshaftPulsesAboveTheBoundAreRefusedWithOneMessage) {
    // -1 reads as the largest unsigned count: four billion flanks for every block.
    CSeaBase::ApplicationSea()->SetLine(L"ZeroTest-Erfassung", L"60 1.0 3.0 -1");
    seatest::ReportRecorder recorder;
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    EXPECT_EQ(generator->Settings().camPulses, 1u) << "the previous count stays";
    std::vector<seatest::ReportRecorder::Report> const reports = recorder.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find(L"ZeroTest: 4294967295 camshaft pulses"), std::wstring::npos);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    SNullpulsGeneratorSettings s;
    s.camPulses = CDrehNullpulsTestGenerator::kMaxCamPulses + 1;
    EXPECT_TRUE(CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f).empty());
    s.camPulses = CDrehNullpulsTestGenerator::kMaxCamPulses;
    EXPECT_EQ(CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f).size(), 2u * s.camPulses);
}

TEST_F(PulseGeneratorTest, AnyAngleOffsetFoldsIntoOneRevolutionAndAnInfiniteOneIsRefused) {
    // Subtracting whole turns never moved 1e30 (a float step there is far above 360).
    SNullpulsGeneratorSettings s;
    s.camPulses = 2;
    for (float offset : {1e30f, -1e30f, 720.0f + 90.0f, -90.0f}) {
        s.offset = offset;
        std::vector<CDrehNullpulsTestGenerator::Flank> const flanks =
            CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f);
        ASSERT_EQ(flanks.size(), 4u) << offset;
        for (CDrehNullpulsTestGenerator::Flank const& flank : flanks) {
            EXPECT_GE(flank.angle, 0.0f) << offset;
            EXPECT_LT(flank.angle, 360.0f) << offset;
        }
    }
    s.offset = 810.0f;
    EXPECT_NEAR(CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f).front().angle, 90.0f, 1e-3f);
    s.offset = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(CDrehNullpulsTestGenerator::BuildFlanks(s, 5.0f, 0.0f).empty());

    CSeaBase::ApplicationSea()->SetLine(L"ZeroTest-Spezifikation", L"0 1.0 5.0 1 1e300 0");
    seatest::ReportRecorder recorder;
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    EXPECT_EQ(generator->Settings().offset, 0.0f) << "the previous offset stays";
    std::vector<seatest::ReportRecorder::Report> const reports = recorder.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find(L"ZeroTest: the angle offset"), std::wstring::npos);
}

TEST_F(PulseGeneratorTest, CamshaftFlanksFallAtTheirAngles) {
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    SNullpulsGeneratorSettings s;
    s.baseSignal = 20;
    s.generatedSignal = 40;
    s.pulses = 60;
    s.offset = -10.0f;
    s.duty = 0.5f;
    s.doublePulses = 0;
    s.active = true;
    generator->SetSettings(s);
    // Two blocks: the cycle angle runs on from one to the next.
    std::vector<unsigned> rising;
    std::vector<unsigned> falling;
    std::vector<unsigned> bounds;
    float last = -1.0f;
    float previous = 5.0f;
    for (unsigned block = 0; block < 2; ++block) {
        CSignalieee32 signal = Wheel(25600, block * 25600, 200, {}, [](unsigned) { return -1.0f; });
        std::vector<float> const wheel = Channel(signal, 0);
        CTrain train;
        train.couple(signal);
        generator->OnTrainData(train);
        std::vector<float> const cam = Channel(signal, 1);
        for (unsigned i = 0; i < cam.size(); ++i) {
            ASSERT_TRUE(cam[i] == 0.0f || cam[i] == 5.0f) << i;
            if (last >= 0.0f && cam[i] != last)
                (cam[i] > last ? rising : falling).push_back(block * 25600 + i);
            last = cam[i];
        }
        for (unsigned i = 0; i < wheel.size(); ++i) {
            if (wheel[i] > 3.0f && previous < 1.0f)
                bounds.push_back(block * 25600 + i + 1);
            previous = wheel[i];
        }
    }
    // A cycle starts at 0 and at the start of every 60th interval (in its block: an interval
    // continued from the last block starts at the block's start); 350 and 170 degrees of a
    // revolution of 5120 samples follow.
    std::vector<double> starts{0.0};
    for (size_t j = 59; j < bounds.size(); j += 60) {
        unsigned const start = bounds[j - 1];
        unsigned const end = bounds[j];
        starts.push_back(start < 25600 && end > 25600 ? 25600 : start);
    }
    std::vector<double> expectedRising;
    std::vector<double> expectedFalling;
    for (double start : starts) {
        if (start + 350.0 / 360.0 * 5120.0 < 51200.0)
            expectedRising.push_back(start + 350.0 / 360.0 * 5120.0);
        if (start + 170.0 / 360.0 * 5120.0 < 51200.0 && start > 0.0)
            expectedFalling.push_back(start + 170.0 / 360.0 * 5120.0);
    }
    ASSERT_EQ(rising.size(), expectedRising.size());
    for (size_t i = 0; i < rising.size(); ++i)
        EXPECT_NEAR(rising[i], expectedRising[i], 3.0) << i;
    ASSERT_EQ(falling.size(), expectedFalling.size());
    for (size_t i = 0; i < falling.size(); ++i)
        EXPECT_NEAR(falling[i], expectedFalling[i], 3.0) << i;
}

// A crankshaft list of 12 intervals of 500 samples (revolution 6000) with a gap pulse ending at
// sample `gap`, and a camshaft list whose entry there ends in a rising or a falling flank.
void GapLists(COTGenerator& generator, unsigned length, unsigned gap, bool rising) {
    CDzPulsListe& crank = generator.CrankList();
    crank.Reset();
    unsigned at = 0;
    while (at + 500 <= gap + 1) {
        unsigned const n = at + 1000 > gap + 1 ? gap + 1 - at : 500;
        crank.AddEntry(n, 6000.0f).SetGapCorrected(at + n == gap + 1);
        at += n;
    }
    while (crank.NrRealPulses() < 12 && at + 500 <= length) {
        crank.AddEntry(500, 6000.0f);
        at += 500;
    }
    crank.CompletePulsList(length - at);
    CDzPulsListe& cam = generator.CamList();
    cam.Reset();
    cam.AddEntry(gap + 5, 0.0f).SetHiFlank(rising);
    cam.CompletePulsList(length - gap - 5);
}

TEST_F(PulseGeneratorTest, TopDeadCentrePulsesHaveTheirWidthAndGoOnInTheNextBlock) {
    auto* generator = Make<COTGenerator>(L"Tdc");
    SOTGeneratorSettings s = generator->Working();
    s.width = 5.0f;
    s.offset = 0.0f;
    generator->SetWorking(s);
    constexpr unsigned kLength = 8192;
    std::vector<float> target(kLength);
    auto highRun = [&](unsigned from) {
        unsigned n = 0;
        while (from + n < kLength && target[from + n] == 5.0f)
            ++n;
        return n;
    };
    // 6000 samples per revolution and 5 degrees: 84 samples.
    GapLists(*generator, kLength, 2999, true);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(target[2998], 0.0f);
    EXPECT_EQ(highRun(2999), 84u);
    EXPECT_TRUE(generator->Pending().empty());
    // A falling flank there: no pulse.
    GapLists(*generator, kLength, 2999, false);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(highRun(0) + highRun(2999), 0u);
    // Starting 10 samples before the end: 10 there and the other 74 from the next block's start.
    GapLists(*generator, kLength, kLength - 10, true);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(highRun(kLength - 10), 10u);
    ASSERT_EQ(generator->Pending().size(), 1u);
    GapLists(*generator, kLength, 5999, false);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(highRun(0), 74u);
    EXPECT_TRUE(generator->Pending().empty());
    // An offset that moves the start before the block drops the pulse.
    s.offset = -30.0f;
    generator->SetWorking(s);
    GapLists(*generator, kLength, 99, true);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(highRun(0), 0u);
    EXPECT_TRUE(generator->Pending().empty());
    // Fewer than 10 real pulses: only the low level.
    generator->CrankList().Reset();
    generator->CrankList().AddEntry(500, 6000.0f).SetGapCorrected(true);
    generator->CrankList().CompletePulsList(kLength - 500);
    generator->GenerateSignal(target.data(), 1, kLength);
    EXPECT_EQ(highRun(499), 0u);
}

TEST_F(PulseGeneratorTest, OneTopDeadCentrePulsePerTwoRevolutionsWithAHalfSpeedCamshaft) {
    auto* generator = Make<COTGenerator>(L"Tdc");
    SOTGeneratorSettings s = generator->Settings();
    s.crankSignal = 20;
    s.camSignal = 40;
    s.targetSignal = 40;
    s.crankPulses = 60;
    s.camPulses = 1;
    s.crankDetector.SchrankenSetzen(3.0f, 1.0f);
    s.crankDetector.PulsLueckenKorrigieren(true, 0.0f);
    s.camDetector.SchrankenSetzen(3.0f, 1.0f);
    generator->SetSettings(s);
    // Teeth 58 and 59 missing; the camshaft high in even, low in odd crankshaft revolutions. The
    // target is the camshaft channel itself, read before it is written.
    std::vector<unsigned> pulses;
    float last = 0.0f;
    for (unsigned block = 0; block < 8; ++block) {
        CSignalieee32 signal = Wheel(12800, block * 12800, 300, {58, 59}, [](unsigned k) {
            return static_cast<unsigned>((k + 2560) / 5120) % 2 == 0 ? 5.0f : 0.0f;
        });
        CTrain train;
        train.couple(signal);
        generator->OnTrainData(train);
        std::vector<float> const out = Channel(signal, 1);
        for (unsigned i = 0; i < out.size(); ++i) {
            if (out[i] == 5.0f && last == 0.0f)
                pulses.push_back(block * 12800 + i);
            last = out[i];
        }
    }
    // 20 revolutions: a gap pulse in each, every second one in a low camshaft phase.
    ASSERT_GE(pulses.size(), 8u);
    ASSERT_LE(pulses.size(), 10u);
    for (size_t i = 1; i < pulses.size(); ++i)
        EXPECT_NEAR(static_cast<double>(pulses[i] - pulses[i - 1]), 10240.0, 3.0) << i;
    EXPECT_NEAR(generator->Speed(), 10.0f, 0.05f);
}

// The chain of a bench without a zero-pulse sensor: the generator writes a camshaft signal of
// one pulse per revolution from the wheel, its flanks become the zero pulses of the wheel's speed
// list through the marker, and the resampling channel starts its blocks at them.
TEST_F(PulseGeneratorTest, ResamplingAlignsToTheGeneratedZeroPulses) {
    CSeaBase::ApplicationSea()->LookupSetBool(L"Resamp-NullpulsTest", true, 0);
    auto* generator = Make<CDrehNullpulsTestGenerator>(L"ZeroTest");
    SNullpulsGeneratorSettings s;
    s.baseSignal = 20;
    s.generatedSignal = 40;
    s.pulses = 60;
    s.doublePulses = 0;
    s.active = true;
    s.duty = 0.5f;
    generator->SetSettings(s);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Marker-ApplicationSignal", -1, 0);
    auto* marker = Make<CDrehzahlNullpulsMarker>(L"Marker");
    marker->SetSettings({20, 40, 0.0f, 1});
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    job.Definition.Flags = 1 | 4;
    Configure(channel, job);
    ASSERT_TRUE(channel.ZeroSync());
    CDzPulsDetektor wheel;
    wheel.SchrankenSetzen(3.0f, 1.0f);
    wheel.QuellenPulseProUmdr(60u);
    CDzPulsDetektor cam;
    cam.SchrankenSetzen(3.0f, 1.0f);
    cam.QuellenPulseProUmdr(1u);
    CDzPulsListArray array(2);
    std::vector<float> input(3 * kBlock, 0.25f);
    // 25.6 revolutions per second: 2000 samples per revolution, 1024 after resampling. (A cycle
    // whose first interval begins in the block before starts at the block's first sample, up to
    // one pulse late; at this speed no cycle of the blocks fed does.)
    constexpr double kTooth = 2000.0 / 60.0;
    for (unsigned b = 0; b < 24; ++b) {
        CSignalieee32 signal = Wheel(
            kBlock, b * kBlock, 400, {}, [](unsigned) { return 0.0f; }, kTooth);
        CTrain raw;
        raw.couple(signal);
        generator->OnTrainData(raw);
        CDzPulsListe& speed = array.Liste(0);
        wheel.PulseSuchen(signal.begin(), kBlock, 2, speed);
        speed.SetSignalId(20);
        speed.CalcAverPulsF(kRate);
        CDzPulsListe& zero = array.Liste(1);
        cam.PulseSuchen(signal.begin() + 1, kBlock, 2, zero);
        zero.SetSignalId(40);
        zero.CalcAverPulsF(kRate);
        CTrain lists;
        lists.couple(speed);
        lists.couple(zero);
        marker->ProcessSignal(signal, lists);
        ASSERT_EQ(speed.AssociatedListId(), 40);
        Feed(channel, input.data() + kBlock, &array);
    }
    ASSERT_GE(sent.size(), 3u);
    // Every block sent starts at a zero pulse, and one follows every revolution.
    for (size_t k = 0; k < sent.size(); ++k) {
        std::vector<unsigned> marks;
        for (unsigned i = 0; i < sent[k].samples.size(); ++i)
            if (sent[k].samples[i] == 100.0f)
                marks.push_back(i);
        ASSERT_EQ(marks.size(), 4u) << "block " << k;
        for (unsigned rev = 0; rev < 4; ++rev)
            EXPECT_NEAR(marks[rev], rev * 1024.0, 1.0) << "block " << k << " revolution " << rev;
    }
}

}  // namespace
}  // namespace varnocktest

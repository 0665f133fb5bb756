// A headless module tree: a scripted source on the main thread sends 16 channels at 48 kHz
// (sines, a chirp, noise) as time blocks and angle blocks with set points and pulse lists, with
// the synchronisation keys of insert, test step and measurement, into a thread head. Below the
// head a probe on the processing-module base records its flags, and the FFT module feeds the
// spectrum transform, whose band spectra reach a sink on the head's worker thread.

#include "TessilTestSupport.h"

#include "processing-modules/MuxFftModul.h"

#include "module-framework/ThreadHead.h"

#include "Sibrant/DzPulsListe.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Thread.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tessiltest;

constexpr unsigned kHeadlessChannels = 16;
constexpr unsigned kHeadlessBlock = 1024;
constexpr float kHeadlessRate = 48000.0f;
// Used both for the set point of the signal and as the reference speed of the resampling
// information, which ties the two together.
constexpr int kHeadlessSpeedId = 42;

// Channel c, block b: sines of rising frequency, a chirp on channel 14, noise on channel 15.
std::vector<float> ScriptedBlock(unsigned channel, unsigned block) {
    std::vector<float> samples(kHeadlessBlock);
    // The seed depends on channel and block alone, so the noise is the same at each call. The test
    // counts on this when it generates channel 15, block 0 a second time for the reference.
    std::mt19937 random(channel * 1000 + block);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (unsigned i = 0; i < kHeadlessBlock; ++i) {
        // Time runs on over block borders: block 1 starts at 1024 / 48000 = 0.0213 s, so the sines
        // continue without a jump.
        double const t = (static_cast<double>(block) * kHeadlessBlock + i) / kHeadlessRate;
        // The frequency heard is the derivative of the phase, 200 + 8000 t Hz, twice the slope
        // written here: at 0.1 s it is 1000 Hz. The plain sines run from 250 Hz on channel 0 to
        // 3500 Hz on channel 13.
        if (channel == 14)
            samples[i] = static_cast<float>(std::sin(2.0 * M_PI * (200.0 + 4000.0 * t) * t));
        else if (channel == 15)
            samples[i] = noise(random);
        else
            samples[i] = static_cast<float>(std::sin(2.0 * M_PI * 250.0 * (channel + 1) * t));
    }
    return samples;
}

class HeadlessTree : public ::testing::Test {
protected:
    void SetUp() override {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // The reference scripts in the test are called with numbers that repeat parts of these
        // lines, such as 2 1 1 0 for the FFT and the upper limit 16000 for the bands. Change them
        // together.
        sea->SetLine(L"Fft-FftParams", L"2 1 1 0 1");
        sea->SetLine(L"Transform-Active", L"1");
        sea->SetLine(L"Transform-Settings", L"2 256 0.25 16000 50 0 -1");
        // The wire Blocks has two readers, the probe and the FFT. The probe therefore records the
        // trains as they leave the head, before the spectrum modules touch them.
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CThreadHead Head Head"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Head.Modules", L"CtBufferWire In Raw 17"},
            {L"Head.Modules", L"CtOutputWire Relay Blocks 21"},
            {L"Head.Modules", L"CTessilProbe Probe Probe"},
            {L"Head.Modules", L"CMuxFftModul Fft Fft"},
            {L"Head.Modules", L"CTransformSpectraModule Transform Transform"},
            {L"Head.Modules", L"CTessilSink Sink Sink"},
            {L"Probe.Modules", L"CtInputWire Input Blocks 17"},
            {L"Fft.Modules", L"CtInputWire Input Blocks 17"},
            {L"Fft.Modules", L"CtOutputWire Output Spectra 21"},
            {L"Transform.Modules", L"CtInputWire Input Spectra 17"},
            {L"Transform.Modules", L"CtOutputWire Output Bands 21"},
            {L"Sink.Modules", L"CtInputWire In Bands 17"},
        });
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    // One block of every channel; the key, when given, rides with channel 0.
    void SendBlock(unsigned block, bool angle, CThreadSynch::Key* key) {
        // A block leaves as 16 trains, one per channel, and channel 0 goes first. A key thus
        // arrives with the first train of its block, which is why the probe can be asked for
        // single-train edges.
        for (unsigned channel = 0; channel < kHeadlessChannels; ++channel) {
            std::vector<float> const samples = ScriptedBlock(channel, block);
            // The same samples serve for both kinds of block; just the axis differs, 0.5 degrees
            // or 1/48000 s per sample. The resampling type below has to follow the same flag.
            CSignalieee32 signal =
                angle ? MakeSignal(samples, kHeadlessBlock, 0.5f, CMeasuringUnit::muDegree)
                      : MakeSignal(samples, kHeadlessBlock, 1.0f / kHeadlessRate, CMeasuringUnit::muSecond);
            signal.clavis().Sensor(static_cast<int>(channel + 1));
            // The entry is defined with its id before its value is written.
            signal.set_point().def(0, kHeadlessSpeedId);
            signal.set_point()[0] = 3000.0f;
            CResampInfo resampling;
            resampling.ResampType(angle ? SResampInfoPOD::angular : SResampInfoPOD::fixed_rate);
            resampling.RefSpeedId(kHeadlessSpeedId);
            CDzPulsListe pulses;
            pulses.AddEntry(480, 3000.0f);
            pulses.AddEntry(480, 3000.0f);
            // A null key leaves the key out of the train. Signal, resampling information and pulse
            // list make three parts, and the key on channel 0 makes a fourth, which the test
            // counts at the sink.
            CTrain train = MakeTrain({&signal, &resampling, channel == 0 ? key : nullptr});
            train.couple(pulses);
            tree.Source().Send(train);
        }
    }

    // Declared before the tree and so destroyed after it: the recorder is still there while the
    // modules go away.
    seatest::ReportRecorder reports;
    Tree tree;
};

TEST_F(HeadlessTree, BlocksBecomeBandSpectraOnTheWorkerAndEveryEdgeIsSeenForOneTrain) {
    States states;
    // The key is entered before the first train that carries it and released after the last train
    // of the block is sent. It is a local of this call, handed on by pointer.
    auto sendWithState = [&](wchar_t const* command, long arg, unsigned block, bool angle) {
        CThreadSynch::Key key = states.Command(command, arg);
        states.Enter(key);
        SendBlock(block, angle, &key);
        states.Release(key);
    };
    // Nine blocks, 0 to 8, six of them with a command. Measurement covers block 3, which brings
    // the start, and blocks 4 and 5; block 6 brings the stop and no longer counts as measuring.
    unsigned block = 0;
    sendWithState(L"InsertCandidate", 0, block++, false);
    sendWithState(L"BeginMode", 3, block++, false);
    SendBlock(block++, false, nullptr);
    sendWithState(L"StartAcousticMeasurement", 0, block++, false);
    SendBlock(block++, true, nullptr);
    SendBlock(block++, true, nullptr);
    sendWithState(L"StopAcousticMeasurement", 0, block++, false);
    sendWithState(L"ManualStopMeasurement", 0, block++, false);
    sendWithState(L"Milestone", 0, block++, false);
    // Nine blocks of 16 channels make 144 trains, the number expected at the probe and at the
    // sink.
    unsigned const trains = block * kHeadlessChannels;

    CTessilSink& sink = tree.Sink();
    // The sink fills on another thread, so the test must wait here before it takes the list of
    // trains.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return sink.Count() == trains; }));
    auto* head = dynamic_cast<CThreadHead*>(tree.Find(L"Head"));
    ASSERT_NE(head, nullptr);
    auto const received = sink.Trains();
    unsigned keys = 0;
    for (ReceivedTrain const& train : received) {
        ASSERT_NE(train.thread, ::GetCurrentThreadId()) << "the sink runs on the head's worker";
        ASSERT_TRUE(train.signal.has_value());
        // The blocks went in with seconds or degrees on this axis, so a block that slipped past
        // the transform would show here.
        EXPECT_EQ(train.signal->description().X(0).unit().unit(), CMeasuringUnit::muCount) << "band spectra";
        EXPECT_EQ(train.ids.size(), train.hasKey ? 4u : 3u) << "resampling information and pulses ride along";
        keys += train.hasKey ? 1 : 0;
    }
    EXPECT_EQ(keys, 6u) << "every key passed the FFT and the transform";

    // The probe saw each edge for exactly one train; manual states move nothing.
    auto const flags = dynamic_cast<CTessilProbe*>(tree.Find(L"Probe"))->Recorded();
    // Checked first, because the counts and the index below assume one record per train.
    ASSERT_EQ(flags.size(), trains);
    auto count = [&](auto predicate) { return std::count_if(flags.begin(), flags.end(), predicate); };
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.inserting; }), 2) << "insert and milestone";
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.modeChanged; }), 1);
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.started; }), 1);
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.stopped; }), 1);
    // Three blocks of 16 trains, from the start block up to the last one before the stop. Unlike
    // the edges, this state holds for the trains of a whole block.
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.measuring; }),
              3 * static_cast<long>(kHeadlessChannels));
    // The 3 is the argument of BeginMode; the table list turns up for one train and not for the
    // rest of the block.
    EXPECT_EQ(count([](CTessilProbe::Flags const& f) { return f.tables == std::vector<int>{3}; }), 1);
    // Index 16 is the first train of block 1, the one on which channel 0 carried the BeginMode
    // key.
    EXPECT_EQ(flags[kHeadlessChannels].mode, 3);

    // The spectrum of the noise channel in the first block equals numpy's.
    std::vector<float> const noise = ScriptedBlock(15, 0);
    std::vector<float> const lines =
        RunReference("fft_reference.py", noise, {"2", "1", "1", "0", std::to_string(kHeadlessBlock), "0", "1"});
    // The last value of the FFT reference is dropped, and the script is told to expect 1024 / 2 =
    // 512 lines at 46.875 Hz.
    std::vector<float> const bands =
        RunReference("transform_reference.py", {lines.begin(), lines.end() - 1},
                     {"bands", std::to_string(kHeadlessBlock / 2), "46.875", "0", "16000"});
    ReceivedTrain const* first = nullptr;
    // Sensor 16 is channel 15, the noise. Its first train belongs to block 0, the block the
    // reference was computed from; later ones hold other noise.
    for (ReceivedTrain const& train : received)
        if (CClavis(train.signal->clavis()).Sensor() == 16) {
            first = &train;
            break;
        }
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->signal->samples(), bands.size());
    // The tolerance is absolute near zero and grows with the value: a band of 9 may differ by
    // 0.001.
    for (size_t b = 0; b < bands.size(); ++b)
        EXPECT_NEAR(first->signal->begin()[b], bands[b], 1e-4f * (1.0f + std::fabs(bands[b]))) << "band " << b;
    EXPECT_TRUE(reports.Containing(L"Thread Message Server").empty());
}

}  // namespace

// Four CAN buses of 9 000 frames a second, 8 signals in each frame (2 speeds, 6 control values),
// in blocks of 4096 samples at 51.2 kHz through the CAN sink: the lane scan, the DBC decoders and
// the lists. The counter "x_real_time" is the multiple of real time (the target is 20 or more);
// its reference, the same frames handed to decoders of their own straight, is timed in turns with
// it in the same run ("of_decoders": the sink's speed over theirs) and alone in DecoderOnly. A
// run whose lists or values are not those of the frames is an error.

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "SeaTestSupport.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kLength = 4096;
constexpr float kRate = 51200.0f;
constexpr int kBuses = 4;
constexpr int kSignals = 8;
constexpr unsigned kFramesPerBlock = 720;  // 9 000 a second over 80 ms
constexpr uint32_t kId = 0x100;

// Signal k is byte k of the frame.
std::wstring Dbc() {
    std::wstring text = L"BO_ 256 Bus: 8 ECU\n";
    for (int k = 0; k < kSignals; ++k)
        text += L" SG_ S" + std::to_wstring(k) + L" : " + std::to_wstring(8 * k) + L"|8@1+ (1,0) [0|255] \"\" HOST\n";
    return text;
}

int AppId(int bus, int signal) { return 1000 * bus + signal; }

// Byte k of the n-th frame of a block: never 0, so that a speed is a finite duration.
uint8_t Byte(unsigned n, int k) { return static_cast<uint8_t>(1 + (n + static_cast<unsigned>(k)) % 255); }

class BenchSink : public CCanSink {
public:
    void Lists(int source, int bus) {
        Record& r = m_records[source];
        for (int k = 0; k < kSignals; ++k)
            if (k < 2)
                r.speeds[AppId(bus, k)] = std::make_unique<CDzPulsListe>();
            else
                r.values[AppId(bus, k)] = std::make_unique<CFueGroeHopListe>();
    }
};

struct Buses {
    Buses() {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        sink.SetUserIfName(L"Sink");
        sink.Create(L"Sink", &root);
        reference.SetUserIfName(L"Reference");
        reference.Create(L"Reference", &root);
        for (int bus = 1; bus <= kBuses; ++bus) {
            Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(
                CCanDbcDecoder::instance_name(bus).GetString(), {});
            controller.SetDbcXmlContent(Dbc());
            for (int k = 0; k < kSignals; ++k)
                controller.SetTie(L"S" + std::to_wstring(k), {AppId(bus, k), k, true});
            auto source =
                std::make_unique<CCanSource>(nullptr, 0, (L"Bus" + std::to_wstring(bus)).c_str(), -1, false, 0, 0, 0);
            source->set_channel(bus);
            source->id(static_cast<unsigned>(10 + bus));
            sink.add_src(source.get());
            sink.set_decoder(bus, RUNTIME_CLASS(CCanDbcDecoder));
            sink.Lists(10 + bus, bus);
            reference.add_src(source.get());
            reference.set_decoder(bus, RUNTIME_CLASS(CCanDbcDecoder));
            sources.push_back(std::move(source));
            blocks.push_back(Block(bus));
        }
    }
    ~Buses() { Brenlo::Project::ApplicationFile::SeaDict().Replace({}); }

    // One lane of a block: a record of every frame, at its word.
    static CTypedSignal<uint32_t> Block(int bus) {
        CDescription d;
        d.XDims(1);
        d.YDims(1);
        d.X(0).size(static_cast<int>(kLength));
        d.X(0).delta(1.0f / kRate);
        d.Y(0).kind(8);
        CTypedSignal<uint32_t> signal(d);
        signal.reshape_array();
        std::fill(signal.begin(), signal.begin() + signal.samples(), 0u);
        auto* bytes = reinterpret_cast<uint8_t*>(signal.begin());
        for (unsigned n = 0; n < kFramesPerBlock; ++n) {
            uint8_t* at = bytes + static_cast<size_t>(Word(n)) * 4;
            uint8_t const head[8] = {0x55, static_cast<uint8_t>(bus), 8, 0xAA, kId & 0xFF, kId >> 8, 0, 0};
            std::memcpy(at, head, 8);
            for (int k = 0; k < kSignals; ++k)
                at[8 + k] = Byte(n, k);
        }
        return signal;
    }
    static unsigned Word(unsigned n) { return 1 + n * (kLength - 8) / kFramesPerBlock; }

    // The lists of the last block are those of the frames: one entry per frame and the rest of
    // the block, the last frame's values.
    bool Checked() const {
        float const last = static_cast<float>(Byte(kFramesPerBlock - 1, 0));
        for (int bus = 1; bus <= kBuses; ++bus)
            for (int k = 0; k < kSignals; ++k) {
                int const source = 10 + bus;
                float const value = static_cast<float>(Byte(kFramesPerBlock - 1, k));
                if (k < 2) {
                    CDzPulsListe const* list = sink.speed_list(source, AppId(bus, k));
                    if (list == nullptr || list->entries().size() != kFramesPerBlock + 1)
                        return false;
                    float const expected = static_cast<float>(60.0 * kRate / value);
                    if (list->entries()[kFramesPerBlock - 1].Value() != expected)
                        return false;
                } else {
                    CFueGroeHopListe const* list = sink.cv_list(source, AppId(bus, k));
                    if (list == nullptr || list->entries().size() != kFramesPerBlock + 1 ||
                        list->entries()[kFramesPerBlock - 1].Value() != value)
                        return false;
                }
            }
        return last != 0.0f;
    }

    seatest::ScopedSeas seas;
    CModule root;
    BenchSink sink;
    // Decoders of their own for the reference, their values counted and summed.
    BenchSink reference;
    std::vector<std::unique_ptr<CCanSource>> sources;
    std::vector<CTypedSignal<uint32_t>> blocks;
};

// The frames of a block as the decoders take them.
std::vector<CanMessageBlock_s> Records() {
    std::vector<CanMessageBlock_s> records(kFramesPerBlock);
    for (unsigned n = 0; n < kFramesPerBlock; ++n) {
        CanMessageBlock_s& r = records[n];
        r.words[0] = 0x55u | 8u << 16 | 0xAAu << 24;
        r.words[1] = kId;
        r.words[2] = 0;
        r.words[3] = 0;
        for (int k = 0; k < kSignals; ++k)
            r.words[2 + k / 4] |= static_cast<uint32_t>(Byte(n, k)) << (8 * (k % 4));
    }
    return records;
}

// Hands the frames of one block of every bus to the reference's decoders, which count and sum
// the values.
struct Reference {
    explicit Reference(Buses& buses) : decoders(buses.reference.decoders()), records(Records()) {
        for (auto const& [channel, decoder] : decoders)
            decoder->set_callback([this](int, float value, int) {
                sum += value;
                ++values;
            });
    }
    void Block() {
        for (auto const& [channel, decoder] : decoders)
            for (unsigned n = 0; n < kFramesPerBlock; ++n)
                decoder->decode(records[n], Buses::Word(n));
        ++blocks;
    }
    bool Delivered() const { return values == blocks * kFramesPerBlock * kBuses * kSignals && sum > 0.0f; }

    std::map<int, CCanDecoder*> const& decoders;
    std::vector<CanMessageBlock_s> const records;
    float sum = 0.0f;
    uint64_t values = 0;
    uint64_t blocks = 0;
};

void SinkFourBuses(benchmark::State& state) {
    platform::testing::Refusals const refusals("SinkFourBuses");
    if (refusals.Earlier(state))
        return;
    Buses buses;
    Reference reference(buses);
    uint64_t blocks = 0;
    double seconds = 0.0;
    platform::testing::PairedRounds rounds;
    for (auto _ : state) {
        double const sink = platform::testing::TimedSeconds([&] {
            for (int bus = 1; bus <= kBuses; ++bus)
                buses.sink.process(buses.blocks[static_cast<size_t>(bus - 1)], 10 + bus);
        });
        double const decoders = platform::testing::TimedSeconds([&] { reference.Block(); });
        seconds += sink;
        rounds.Add(sink, decoders);
        ++blocks;
    }
    // Refusals come after the loop, so that every repetition runs its count.
    if (!buses.Checked()) {
        refusals.Refuse(state, "the lists are not those of the frames");
        return;
    }
    if (!reference.Delivered()) {
        refusals.Refuse(state, "the reference's decoders did not deliver every value");
        return;
    }
    state.counters["frames"] = static_cast<double>(blocks * kFramesPerBlock * kBuses);
    state.counters["of_decoders"] = 1.0 / rounds.Ratio();
    state.counters["decoders_spread"] = rounds.ReferenceSpread();
    // Of the sink's own time, without the reference's turns.
    state.counters["x_real_time"] = seconds > 0.0 ? static_cast<double>(blocks) * kLength / kRate / seconds : 0.0;
    if (!refusals.RefuseUnsteady(state, "the reference's rounds", rounds.ReferenceSpread(), 1.5))
        refusals.EarlierAfterRounds(state);
}
BENCHMARK(SinkFourBuses)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(platform::testing::OneFigure);

// The reference alone: the same frames handed to the decoders straight.
void DecoderOnly(benchmark::State& state) {
    Buses buses;
    Reference reference(buses);
    for (auto _ : state)
        reference.Block();
    if (!reference.Delivered())
        state.SkipWithError("the decoders did not deliver every value");
    benchmark::DoNotOptimize(reference.sum);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(reference.blocks) * kLength / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(DecoderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

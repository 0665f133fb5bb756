// An hour of a saturated 500 kbit/s bus (about 4 100 frames of 8 bytes a second, 14.8 million
// frames) through the wave editor's decoder over the vehicle fixture, counted per record; the
// counter "x_real_time" is the multiple of real time (the target is 500 or more). Its reference
// in the same run, DbcDecoderOnly, hands the same frames to Cormant's decoder straight. A run
// whose decoded values differ from the reference's is an error.

#include "can-libraries/Cordex/WaveEditorDecoder.h"
#include "platform/testing/BuildPaths.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/can/CanLib.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr double kFramesPerSecond = 4100.0;
constexpr size_t kFrames = 1 << 16;  // the records one pass decodes, repeated for the hour

std::wstring Fixture() {
    std::string const path = platform::testing::TreePath(CORMANT_TESTDATA "/vehicle.dbc");
    return std::wstring(path.begin(), path.end());
}

std::vector<CanMessageBlock_s> Records() {
    // The extended message's records carry bit 31, as the CAN source module writes them.
    uint32_t const ids[] = {256, 257, 258, CanMessageBlock_s::extended_flag | 0x18FEF1FE, 512, 0x7FF};
    std::vector<CanMessageBlock_s> records(kFrames);
    uint32_t state = 12345;
    for (size_t n = 0; n < kFrames; ++n) {
        CanMessageBlock_s& r = records[n];
        r.words[0] = 0x55u | (1u << 8) | (8u << 16) | 0xAA000000u;
        r.words[1] = ids[n % 6];
        for (int w = 2; w < 4; ++w) {
            state = state * 1664525u + 1013904223u;
            r.words[w] = state;
        }
    }
    return records;
}

ZorCanDriverKvaser::CanMessage FrameOf(CanMessageBlock_s const& record) {
    ZorCanDriverKvaser::CanMessage frame;
    frame.id = static_cast<int32_t>(record.Identifier());
    frame.flags = record.Extended() ? canMSG_EXT : 0u;
    frame.dlc = record.DataLength();
    for (unsigned i = 0; i < 8; ++i)
        frame.data[i] = record.Data(i);
    return frame;
}

void Tie() {
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(L"DBC Decoder", {});
    int k = 0;
    for (wchar_t const* name : {L"Speed", L"Temp", L"Torque", L"Long32", L"Moto32", L"Vehicle", L"A", L"C", L"E"})
        controller.SetTie(name, {k++, 0, true});
}

void WaveEditorDecoder(benchmark::State& state) {
    Tie();
    std::vector<CanMessageBlock_s> const records = Records();
    CCanDecoder4WaveEditor decoder;
    decoder.Create();
    decoder.SetDecoderXmlFile(Fixture().c_str());
    double sum = 0;
    size_t frames = 0;
    for (auto _ : state) {
        decoder.StartDecoderSession();
        for (CanMessageBlock_s const& record : records) {
            unsigned const count = decoder.DecodeCanMessage(record);
            for (unsigned k = 0; k < count; ++k)
                sum += decoder.ResultValue(k);
        }
        frames += records.size();
    }
    // The same frames through Cormant's decoder.
    double reference = 0;
    Cormant::CDbcDecoder plain(L"DBC Decoder", [&](int, int, float value, int) { reference += value; });
    plain.Create();
    for (CanMessageBlock_s const& record : records) {
        plain.Decode(FrameOf(record));
    }
    double const passes = static_cast<double>(frames) / static_cast<double>(records.size());
    if (reference == 0 || std::abs(sum - reference * passes) > 1e-6 * std::abs(reference * passes))
        state.SkipWithError("the decoded values differ from the reference's");
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
    state.counters["hour_s"] = benchmark::Counter(3600.0 * kFramesPerSecond / static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WaveEditorDecoder)->Unit(benchmark::kMillisecond);

void DbcDecoderOnly(benchmark::State& state) {
    Tie();
    std::vector<CanMessageBlock_s> const records = Records();
    double sum = 0;
    Cormant::CDbcDecoder plain(L"DBC Decoder", [&](int, int, float value, int) { sum += value; });
    plain.SetFileName(Fixture().c_str());
    plain.Create();
    size_t frames = 0;
    for (auto _ : state) {
        for (CanMessageBlock_s const& record : records) {
            plain.Decode(FrameOf(record));
        }
        frames += records.size();
    }
    if (sum == 0)
        state.SkipWithError("nothing decoded");
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(DbcDecoderOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

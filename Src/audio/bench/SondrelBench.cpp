// Writing and reading 8 float channels at 51.2 kHz through the WAV measurement file, in blocks
// of 4096 frames, and the wave player's replay of them; the counters give the factor over real time.
// The ATFX description of a 64-channel recording with two CAN buses, which the main thread waits
// for after each saved recording: under 0.1 s. The ATFX reader on a file of 10 000 measured
// quantities: under 1 s; on 20 000 in a submatrix without an axis: as fast as with one.
#include "audio/AudioFile.h"
#include "audio/WavPlayer.h"
#include "audio/atfx/AsamReader.h"
#include "audio/atfx/Atfx.h"
#include "audio/atfx/AudiofileAtfxExporter.h"

#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBenchChannels = 8;
constexpr unsigned kBenchRate = 51200;
constexpr unsigned kBenchFrames = 4096;
constexpr unsigned kBenchBlocks = 125;  // 10 s of signal

void WriteFile(CString const& path, std::vector<float> const& block) {
    CAudioFile file;
    file.SetWaveFormatFloat(kBenchChannels, kBenchRate);
    file.OpenForRecord(path);
    file.WriteFormatHeader();
    for (unsigned i = 0; i < kBenchBlocks; ++i)
        file.WriteSC(block.data(), kBenchFrames);
    file.Close(false);
}

void BM_WriteFloat8x51k2(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    CString const path = folder.File("write.wav");
    std::vector<float> block(kBenchChannels * kBenchFrames, 0.25f);
    for (auto _ : state)
        WriteFile(path, block);
    double const seconds = double(kBenchBlocks) * kBenchFrames / kBenchRate;
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteFloat8x51k2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFloat8x51k2(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    CString const path = folder.File("read.wav");
    std::vector<float> block(kBenchChannels * kBenchFrames, 0.25f);
    WriteFile(path, block);
    for (auto _ : state) {
        CAudioFile file;
        file.OpenForPlayback(path, 0);
        while (file.ReadSC(block.data(), kBenchFrames) > 0) {
        }
        file.Close(false);
        benchmark::DoNotOptimize(block.data());
    }
    double const seconds = double(kBenchBlocks) * kBenchFrames / kBenchRate;
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFloat8x51k2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wave player's worker without pacing: each block read and converted into the output values.
void BM_ReplayFloat8x51k2(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    CString const path = folder.File("replay.wav");
    std::vector<float> block(kBenchChannels * kBenchFrames, 0.25f);
    WriteFile(path, block);
    std::vector<char> bytes(block.size() * 4);
    std::vector<uint32_t> out(block.size());
    for (auto _ : state) {
        CAudioFile file;
        file.OpenForPlayback(path, 0);
        while (file.Read(bytes.data(), unsigned(bytes.size())) == int(bytes.size()))
            CWavPlayerModuleT::ConvertBlock(file, bytes.data(), kBenchFrames, false, out.data());
        file.Close(false);
        benchmark::DoNotOptimize(out.data());
    }
    double const seconds = double(kBenchBlocks) * kBenchFrames / kBenchRate;
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFloat8x51k2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

size_t Occurrences(std::string const& text, std::string const& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

void BM_AtfxExport64ChannelsTwoCanBuses(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    CString const path = folder.File("rec64.wav");
    {
        CAudioFile file;
        file.SetWaveFormatInt(64, kBenchRate, 2);
        file.OpenForRecord(path);
        file.WriteFormatHeader();
        std::vector<char> const samples(size_t(64) * 2 * kBenchFrames, 0);
        for (unsigned i = 0; i < 12; ++i)
            file.Write(samples.data(), unsigned(samples.size()));
        file.Close(false);
    }
    CCanFrameBlockList frames(L"rec64.can");
    frames.blocks = {{0, 1000, 16, 8016, 12016, 8000, 16016}, {1, 500, 24016, 28016, 30016, 4000, 32016}};
    CAudioFile file;
    if (!file.OpenForPlayback(path, 0)) {
        state.SkipWithError("the recording does not open");
        return;
    }
    for (auto _ : state)
        if (!CAudiofileAtfxExporter(L"Bench", L"Run").Export(file, &frames)) {
            state.SkipWithError("the ATFX file was not written");
            return;
        }
    std::ifstream in(std::filesystem::path(folder.Path() / "rec64.atfx"), std::ios::binary);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bus measurements, each frame column a measurement quantity and a local column.
    if (Occurrences(text, "<sequence_representation>raw_linear_calibrated<") != 64 ||
        Occurrences(text, "<iname>CAN_DataFrame.DataBytes<") != 4 || Occurrences(text, "<iname>Run-CAN2<") != 1)
        state.SkipWithError("the ATFX file does not describe the 64 channels and the two buses");
}
BENCHMARK(BM_AtfxExport64ChannelsTwoCanBuses)->Unit(benchmark::kMillisecond)->UseRealTime();

// One measurement of `count` quantities in one submatrix: a time column (independent when
// `axis`) and 16-bit channels of a wave file.
bool WriteManyQuantities(CString const& path, int count, bool axis) {
    AsamAtf::CAtfx writer;
    writer.CreateProject(L"P");
    writer.CreateTest(L"T");
    writer.CreateSubTest(L"S");
    writer.CreateDataSetFromText(L"D", L"", L"20240131123045", L"20240131123046");
    AsamAtf::SAtfxExplicitChannel time;
    time.name = L"time";
    time.dataType = L"DT_DOUBLE";
    time.sequenceRepresentation = L"implicit_linear";
    time.numberOfRows = 1000;
    time.independent = axis ? 1 : 0;
    time.generationParameters = {0.0, 1e-3};
    writer.AddExplicitChannel(L"mux", L"s", L"time", time);
    for (int i = 1; i < count; ++i) {
        AsamAtf::SAtfxComponentChannel channel;
        channel.name.Format(L"channel %d", i);
        channel.dataType = L"DT_FLOAT";
        channel.sequenceRepresentation = L"raw_linear_calibrated";
        channel.rawDataType = L"DT_SHORT";
        channel.fileName = L"many.wav";
        channel.componentType = L"A_INT16";
        channel.length = 1000;
        channel.startOffset = 44;
        channel.blockSize = 2 * count;
        channel.valuesPerBlock = 1;
        channel.valueOffset = 2 * i;
        channel.p2 = 1.0 / 32768.0;
        channel.p3 = 1.0;
        writer.AddComponentChannel(L"mux", CString(), L"Pa", L"pressure", channel);
    }
    return writer.SaveAs(path);
}

// Whether the reader gives the `count` quantities with the axis expected of them.
bool ReadsWhole(CString const& path, int count, int axis) {
    AsamAtf::CAsamReader reader;
    if (!reader.read(path))
        return false;
    auto const& quantities = reader.data().quantities;
    return quantities.size() == size_t(count) && quantities.back().startOffset == uint32_t(44 + 2 * (count - 1)) &&
           quantities.back().independentQuantity == axis && quantities.front().length == 1000;
}

void BM_AtfxRead10000Quantities(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    CString const path = folder.File("many.atfx");
    constexpr int kQuantities = 10000;
    if (!WriteManyQuantities(path, kQuantities, true)) {
        state.SkipWithError("the ATFX file was not written");
        return;
    }
    for (auto _ : state)
        if (!ReadsWhole(path, kQuantities, 0)) {
            state.SkipWithError("the description does not hold the 10 000 quantities");
            return;
        }
}
BENCHMARK(BM_AtfxRead10000Quantities)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same shape without an independent column: every quantity asks for its submatrix's axis,
// which has none. The reference in the same run reads the file with the axis ("of_with_axis":
// the time over the reference's; near 1, where a walk over the columns per quantity gave
// hundreds).
void BM_AtfxRead20000QuantitiesWithoutAxis(benchmark::State& state) {
    platform::testing::TempFolder folder("sondrel-bench");
    constexpr int kQuantities = 20000;
    CString const without = folder.File("without.atfx");
    CString const with = folder.File("with.atfx");
    if (!WriteManyQuantities(without, kQuantities, false) || !WriteManyQuantities(with, kQuantities, true)) {
        state.SkipWithError("the ATFX files were not written");
        return;
    }
    auto const begin = std::chrono::steady_clock::now();
    if (!ReadsWhole(with, kQuantities, 0)) {
        state.SkipWithError("the reference file was not read whole");
        return;
    }
    double const reference = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    auto const loop = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!ReadsWhole(without, kQuantities, -1)) {
            state.SkipWithError("the description does not hold the 20 000 quantities without an axis");
            return;
        }
    double const each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loop).count() / double(state.iterations());
    state.counters["of_with_axis"] = each / reference;
}
BENCHMARK(BM_AtfxRead20000QuantitiesWithoutAxis)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

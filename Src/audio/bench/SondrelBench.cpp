// Writing and reading 8 float channels at 51.2 kHz through the WAV measurement file, in blocks
// of 4096 frames, and the wave player's replay of them; the counters give the factor over real time.
#include "audio/AudioFile.h"
#include "audio/WavPlayer.h"

#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();

// Throughput of the vector kernels on 1 M elements at step 1 and step 2, beside memcpy of the
// same 4 MB in the same program. Every case reports the bytes of one 1 M-float vector per run.

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned kCount = 1u << 20;
constexpr int64_t kBytes = int64_t(kCount) * sizeof(float);

// Buffers sized for step 2, filled once; in-place kernels get their input restored before each run.
struct Data {
    std::vector<float> a, b, c, pristine;
    std::vector<int> ints, intsPristine;
    std::vector<int16_t> shorts;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> colours, palette;

    Data() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-2.0f, 2.0f);
        std::uniform_int_distribution<int> i(-30000, 30000);
        size_t n = 2 * size_t(kCount);
        pristine.resize(n);
        for (auto& v : pristine)
            v = u(rng);
        a = pristine;
        b.resize(n);
        for (auto& v : b)
            v = u(rng);
        c.resize(n);
        intsPristine.resize(n);
        for (auto& v : intsPristine)
            v = i(rng);
        ints = intsPristine;
        shorts.resize(n);
        for (auto& v : shorts)
            v = int16_t(i(rng));
        bytes.resize(3 * n);
        for (auto& v : bytes)
            v = uint8_t(rng());
        colours.resize(n);
        palette.resize(256);
        for (unsigned k = 0; k < 256; ++k)
            palette[k] = k * 0x010101u;
    }
};

Data& data() {
    static Data d;
    return d;
}

using Kernel = std::function<void(Data&, unsigned step)>;

// What an in-place kernel changes and gets back before each run.
enum class Restore {
    none,
    floats,
    ints
};

void RunKernel(benchmark::State& state, Kernel kernel, unsigned step, Restore restore) {
    Data& d = data();
    // Only the elements the kernel reads: restoring more would push its other input out of the
    // cache, which memcpy's run does not suffer either.
    size_t touched = size_t(kCount) * step;
    for (auto _ : state) {
        if (restore != Restore::none) {
            state.PauseTiming();
            if (restore == Restore::floats)
                std::memcpy(d.a.data(), d.pristine.data(), touched * sizeof(float));
            else
                std::memcpy(d.ints.data(), d.intsPristine.data(), touched * sizeof(int));
            state.ResumeTiming();
        }
        kernel(d, step);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void MemcpyRun(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        std::memcpy(d.c.data(), d.b.data(), kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

float sink;
unsigned sinkIndex;

struct Case {
    const char* name;
    Kernel kernel;
    Restore restores;
    bool strided;  // has a step-2 form
};

using namespace DVL;

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        // element operations
        {"SetConstant", [](Data& d, unsigned s) { SetConstant(d.a.data(), kCount, s, 1.5f); }, Restore::none, true},
        {"AddFloatIp", [](Data& d, unsigned s) { AddFloatIp(d.a.data(), kCount, s, 0.5f); }, Restore::floats, true},
        {"SubFloatIp", [](Data& d, unsigned s) { SubFloatIp(d.a.data(), kCount, s, 0.5f); }, Restore::floats, true},
        {"MulFloatIp", [](Data& d, unsigned s) { MulFloatIp(d.a.data(), kCount, s, 0.5f); }, Restore::floats, true},
        {"LinTransfromIp", [](Data& d, unsigned s) { LinTransfromIp(d.a.data(), kCount, s, 0.5f, 1); }, Restore::floats,
         true},
        {"SquareIp", [](Data& d, unsigned s) { SquareIp(d.a.data(), kCount, s); }, Restore::floats, true},
        {"SquareRootIp", [](Data& d, unsigned s) { SquareRootIp(d.a.data(), kCount, s); }, Restore::floats, true},
        {"ReciprocalIp", [](Data& d, unsigned s) { ReciprocalIp(d.a.data(), kCount, s); }, Restore::floats, true},
        {"CalcLogdBIp", [](Data& d, unsigned s) { CalcLogdBIp(d.a.data(), kCount, s, 1e-3f); }, Restore::floats, true},
        {"VectorAbsValIp", [](Data& d, unsigned s) { VectorAbsValIp(d.a.data(), kCount, s); }, Restore::floats, true},
        {"ClipVectorIp", [](Data& d, unsigned s) { ClipVectorIp(d.a.data(), kCount, s, -1, 1); }, Restore::floats,
         true},
        {"ClipCenterVectorIp", [](Data& d, unsigned s) { ClipCenterVectorIp(d.a.data(), kCount, s, 0.5f); },
         Restore::floats, true},
        {"ClipVectorPCIp", [](Data& d, unsigned s) { ClipVectorPCIp(d.a.data(), kCount, s, 1, 0.5f); }, Restore::floats,
         true},
        {"FloatRowIp", [](Data& d, unsigned s) { FloatRowIp(d.a.data(), kCount, s, 1, 0.5f); }, Restore::none, true},
        {"Int32RowIp", [](Data& d, unsigned s) { Int32RowIp(d.ints.data(), kCount, s, 1, 3); }, Restore::none, true},
        // two vectors
        {"VectorAbsVal", [](Data& d, unsigned s) { VectorAbsVal(d.c.data(), s, d.b.data(), s, kCount); }, Restore::none,
         true},
        {"VectorAddVector", [](Data& d, unsigned s) { VectorAddVector(d.a.data(), s, d.b.data(), s, kCount, 0.5f); },
         Restore::floats, true},
        {"VectorWeightedSum",
         [](Data& d, unsigned s) { VectorWeightedSum(d.a.data(), s, d.b.data(), s, kCount, 0.5f, 0.25f); },
         Restore::floats, true},
        {"VectorLinCombi",
         [](Data& d, unsigned s) { VectorLinCombi(d.a.data(), 0.5f, d.b.data(), 2, d.c.data(), kCount, s, s, s); },
         Restore::none, true},
        {"MaximizeVectors", [](Data& d, unsigned) { MaximizeVectors(d.a.data(), d.b.data(), kCount); }, Restore::floats,
         false},
        {"MinimizeVectors", [](Data& d, unsigned) { MinimizeVectors(d.a.data(), d.b.data(), kCount); }, Restore::floats,
         false},
        {"MaximizeVectorsWithInc",
         [](Data& d, unsigned s) { MaximizeVectorsWithInc(d.a.data(), s, d.b.data(), s, kCount); }, Restore::floats,
         true},
        {"MinimizeVectorsWithInc",
         [](Data& d, unsigned s) { MinimizeVectorsWithInc(d.a.data(), s, d.b.data(), s, kCount); }, Restore::floats,
         true},
        // reductions
        {"VectorSum", [](Data& d, unsigned s) { sink = VectorSum(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorAbsSum", [](Data& d, unsigned s) { sink = VectorAbsSum(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorSqrSum", [](Data& d, unsigned s) { sink = VectorSqrSum(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorL2Norm", [](Data& d, unsigned s) { sink = VectorL2Norm(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorMean", [](Data& d, unsigned s) { sink = VectorMean(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorAbsMean", [](Data& d, unsigned s) { sink = VectorAbsMean(d.b.data(), kCount, s); }, Restore::none,
         true},
        {"VectorSqrMean", [](Data& d, unsigned s) { sink = VectorSqrMean(d.b.data(), kCount, s); }, Restore::none,
         true},
        {"VectorRMS", [](Data& d, unsigned s) { sink = VectorRMS(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorAbsMax", [](Data& d, unsigned s) { sink = VectorAbsMax(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorLogSum", [](Data& d, unsigned s) { sink = VectorLogSum(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorLogMean", [](Data& d, unsigned s) { sink = VectorLogMean(d.b.data(), kCount, s); }, Restore::none,
         true},
        {"VectorMinMax",
         [](Data& d, unsigned s) {
             float lo, hi;
             VectorMinMax(d.b.data(), kCount, s, lo, hi);
             sink = lo + hi;
         },
         Restore::none, true},
        {"VectorMinIdx", [](Data& d, unsigned s) { VectorMinIdx(d.b.data(), kCount, s, sink, sinkIndex); },
         Restore::none, true},
        {"VectorMaxIdx", [](Data& d, unsigned s) { VectorMaxIdx(d.b.data(), kCount, s, sink, sinkIndex); },
         Restore::none, true},
        {"VectorAbsMaxIdx", [](Data& d, unsigned s) { VectorAbsMaxIdx(d.b.data(), kCount, s, sink, sinkIndex); },
         Restore::none, true},
        {"MaxDifference", [](Data& d, unsigned) { sink = MaxDifference(d.a.data(), d.b.data(), kCount, &sinkIndex); },
         Restore::none, false},
        {"VectorStatistics",
         [](Data& d, unsigned s) {
             StatisticsData_t st;
             VectorStatistics(d.b.data(), kCount, s, st);
             sink = st.mean;
         },
         Restore::none, true},
        {"VectorVarianz", [](Data& d, unsigned s) { sink = VectorVarianz(d.b.data(), kCount, s); }, Restore::none,
         true},
        {"VectorStdDev", [](Data& d, unsigned s) { sink = VectorStdDev(d.b.data(), kCount, s); }, Restore::none, true},
        {"VectorKovarianz", [](Data& d, unsigned s) { sink = VectorKovarianz(d.a.data(), s, d.b.data(), s, kCount); },
         Restore::none, true},
        {"VectorSkalarprodukt",
         [](Data& d, unsigned s) { sink = VectorSkalarprodukt(d.a.data(), s, d.b.data(), s, kCount); }, Restore::none,
         true},
        {"Kurtosis", [](Data& d, unsigned) { sink = Kurtosis(d.b.data(), kCount); }, Restore::none, false},
        // sample conversion
        {"Interleave", [](Data& d, unsigned s) { Interleave(d.c.data(), s, d.b.data(), s, kCount); }, Restore::none,
         true},
        {"Int32ToFloat",
         [](Data& d, unsigned s) { Int32ToFloat(d.c.data(), s, d.intsPristine.data(), s, kCount, 1e-4f); },
         Restore::none, true},
        {"Int32ToFloatIp", [](Data& d, unsigned s) { Int32ToFloatIp(d.ints.data(), kCount, s, 1e-4f); }, Restore::ints,
         true},
        {"FloatToInt32", [](Data& d, unsigned s) { FloatToInt32(d.ints.data(), s, d.b.data(), s, kCount, 1000); },
         Restore::none, true},
        {"Int16ToFloat", [](Data& d, unsigned s) { Int16ToFloat(d.c.data(), s, d.shorts.data(), s, kCount, 1e-4f); },
         Restore::none, true},
        {"FloatToInt16", [](Data& d, unsigned s) { FloatToInt16(d.shorts.data(), s, d.b.data(), s, kCount, 1000); },
         Restore::none, true},
        {"Int24ToFloat", [](Data& d, unsigned s) { Int24ToFloat(d.c.data(), s, d.bytes.data(), s, kCount, 1e-6f); },
         Restore::none, true},
        {"I2FOffsetIp", [](Data& d, unsigned s) { I2FOffsetIp(d.ints.data(), 1e-4f, 0.5f, kCount, s); }, Restore::ints,
         true},
        {"I2FAcFilterIp",
         [](Data& d, unsigned s) {
             float y = 0;
             I2FAcFilterIp(d.ints.data(), 1e-4f, 0.01f, 0.99f, &y, kCount, s);
         },
         Restore::ints, true},
        {"Float2ByteVector",
         [](Data& d, unsigned s) { Float2ByteVector(d.b.data(), kCount, -1, 1, d.bytes.data(), 255, s, s); },
         Restore::none, true},
        {"Float2ColorVector",
         [](Data& d, unsigned s) {
             Float2ColorVector(d.b.data(), kCount, -1, 1, d.colours.data(), d.palette.data(), 256, s);
         },
         Restore::none, true},
    };
    return list;
}

int RegisterAll() {
    benchmark::RegisterBenchmark("memcpy", MemcpyRun)->Unit(benchmark::kMicrosecond);
    for (const Case& c : cases()) {
        for (unsigned step : {1u, 2u}) {
            if (step == 2 && !c.strided)
                continue;
            std::string name = std::string(c.name) + "/step:" + std::to_string(step);
            benchmark::RegisterBenchmark(name.c_str(), RunKernel, c.kernel, step, c.restores)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace

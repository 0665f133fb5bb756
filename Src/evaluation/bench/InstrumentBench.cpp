// The calculation passes of the twelve second-level instruments for one test object: 2 000
// output keys (1 600 over 200 scalar tracks of 500 points: intervals, quantiles, polygon
// deviations and extremes, regressions, reference polygons, track sums and single-value
// differences of two interval values; 300 over 100 spectra of 1 024 lines: polygon areas,
// first harmonics and hats; 100 over 50 spectrograms of 50 spectra of 256 lines: hoses and
// deviations from the learned spectrogram), parameters read afresh for the object.
// Target: under 50 ms on one core.
#include "evaluation/QEvInstrumentShop.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The database rows, the filled values and the learned tracks all loop over these counts, so a
// change here moves them together. 200 tracks with 8 parameters, 100 spectra with 3 and 50
// spectrograms with 2 make the 2 000 output keys.
constexpr int kInstrumentBenchTracks = 200;
constexpr int kInstrumentBenchPoints = 500;
constexpr int kInstrumentBenchSpectra = 100;
constexpr unsigned kInstrumentBenchLines = 1024;
constexpr int kInstrumentBenchGrams = 50;
constexpr int kInstrumentBenchGramSpectra = 50;
constexpr unsigned kInstrumentBenchGramLines = 256;

// The channel comes last here, unlike in QClavis, so that it can default to 1:
// InstrumentBenchKey(2500, 5, 170, 3) passes on 1, 2500, 3, 5, 170, 7.
QClavis InstrumentBenchKey(int instrument, int location, int parameter, int channel = 1) {
    return QClavis(1, instrument, channel, location, parameter, 7);
}

// Replaces the global parameter lake with a generated one: the tables are assembled as text,
// written to a temporary file, read back and loaded through CQtParamInstance. The benchmark
// library may call the benchmark function several times, so this has to work repeatedly; the base
// is static and the lake is cleared before each read.
void InstrumentBenchDatabase() {
    static CSeaBase seas;
    seas.InitMemoryOnly();
    std::ostringstream lake;
    // The parameter numbers must match the keys below and in InstrumentBenchFill: 152, 153, 170
    // and 180 are filled as input, the others are calculated. The rows 301 8 401 and 301 29 402
    // tie the difference to two interval values that themselves read 152, so it cannot be finished
    // before they are; this is what needs a second pass.
    lake << "<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\nCandidateDbVersion: 12\n"
            "<TInstrumentParam>: {\n\t152 2001 A 3 0 0\n\t153 2001 B 3 0 0\n\t170 2500 Lines 2 0 0\n"
            "\t180 3500 Map 2 0 0\n\t200 1001 Hat 2 0 0\n\t301 10201 Difference 2 0 0\n\t401 10000 Min 2 0 0\n"
            "\t402 10000 Q95 2 0 0\n\t451 10001 Rms 2 0 0\n\t452 10001 Max 2 0 0\n\t501 16000 Slope 2 0 0\n"
            "\t601 11201 Sum 2 0 0\n\t701 10101 Area 2 0 0\n\t751 11000 Reference 2 0 0\n"
            "\t801 10100 Harmonic 2 0 0\n\t901 2012 Hose 2 0 0\n\t951 2800 Deviation 2 0 0\n}\n"
            "<TTrigger>: {\n\t3 Ramp 0\n}\n<TTriggerParam>: {\n\t1 3 1 20 2 0 5000 10 0 2 0 -1 0\n}\n"
            "<TIpPolygonValue>: {\n\t6 0 10\n\t6 5000 50\n\t7 0 30\n\t7 5000 100\n"
            "\t8 500 20\n\t8 2500 30\n\t8 4500 25\n\t9 0 30\n\t9 100 40\n\t9 300 35\n}\n"
            "<TIpCalcParameter>: {\n\t152 1 3\n\t153 1 3\n\t180 1 3\n\t601 1 3\n"
            "\t200 2 2\n\t200 3 O10;O20\n\t200 4 -1\n"
            "\t301 27 2\n\t301 8 401\n\t301 29 402\n"
            "\t401 0 1\n\t401 5 1000\n\t401 6 4000\n\t401 7 2001\n\t401 8 152\n"
            "\t402 0 2\n\t402 33 2\n\t402 5 500\n\t402 6 4500\n\t402 7 2001\n\t402 8 152\n"
            "\t451 8 152\n\t451 9 5\n\t451 10 8\n\t451 7 2001\n\t452 8 152\n\t452 9 9\n\t452 10 8\n"
            "\t501 8 152\n\t501 17 1\n"
            "\t601 27 1\n\t601 8 152\n\t601 29 153\n"
            "\t701 9 3\n\t701 10 9\n\t701 14 0\n\t701 15 0\n"
            "\t751 8 451\n\t751 12 4\n"
            "\t901 7 3500\n\t901 8 180\n\t901 0 6\n\t901 1 3\n\t901 10 6\n\t901 31 7\n"
            "\t951 7 3500\n\t951 8 180\n}\n";
    auto key = [](QClavis const& k) {
        std::ostringstream out;
        for (int part : k.part)
            out << ' ' << part;
        return out.str();
    };
    lake << "<TIpParamAndStore>: {\n";
    for (int t = 0; t < kInstrumentBenchTracks; ++t)
        for (auto [instrument, parameter] : {std::pair{10000, 401},
                                             {10000, 402},
                                             {10001, 451},
                                             {10001, 452},
                                             {16000, 501},
                                             {11000, 751},
                                             {11201, 601},
                                             {10201, 301}})
            lake << '\t' << key(InstrumentBenchKey(instrument, t, parameter)) << " 12 0 0 0 0\n";
    // Spectra are told apart by channel, 1 to 100 at location 5, but tracks and spectrograms by
    // location on channel 1. InstrumentBenchFill has to follow the same scheme for inputs and
    // outputs to match.
    for (int s = 0; s < kInstrumentBenchSpectra; ++s)
        for (auto [instrument, parameter] : {std::pair{10101, 701}, {10100, 801}, {1001, 200}})
            lake << '\t' << key(InstrumentBenchKey(instrument, 5, parameter, 1 + s)) << " 12 0 0 0 0\n";
    for (int g = 0; g < kInstrumentBenchGrams; ++g)
        for (auto [instrument, parameter] : {std::pair{2012, 901}, {2800, 951}})
            lake << '\t' << key(InstrumentBenchKey(instrument, g, parameter)) << " 12 0 0 0 0\n";
    lake << "}\n";
    const auto path = std::filesystem::temp_directory_path() / "instrument-bench.lake";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << lake.str();
    CParameterLake::Lake().clear();
    CParameterLake::Lake().read(CString(path.c_str()));
    CQtParamInstance().ReadTablesFromCandidateLake();
    std::filesystem::remove(path);
}

// Fills the input of one object. The object number shifts every pattern, so consecutive objects
// differ while the ranges stay the same. Track values run from 20 to 60: point 10 of track 0,
// parameter 152, object 0 gets (30 + 0 + 152) % 41 = 18, thus 38.
void InstrumentBenchFill(CQEvValueStore& store, unsigned object) {
    const CMeasuringUnit unit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog);
    auto& tracks = store.TrackScalarStore();
    for (int t = 0; t < kInstrumentBenchTracks; ++t)
        for (int64_t p = 0; p < kInstrumentBenchPoints; ++p)
            for (int parameter : {152, 153})
                tracks.InsertValue(InstrumentBenchKey(2001, t, parameter), p,
                                   20.0f + static_cast<float>((p * 3 + t + parameter + object) % 41), unit, 22,
                                   SignalBase::measuring_expire_t(1), 1);
    std::vector<float> lines(kInstrumentBenchLines);
    for (int s = 0; s < kInstrumentBenchSpectra; ++s) {
        for (unsigned i = 0; i < kInstrumentBenchLines; ++i)
            lines[i] = 30.0f + static_cast<float>((i * 7 + static_cast<unsigned>(s) + object) % 23) +
                       (i % 40 == 0 ? 30.0f : 0.0f);
        QEvSigCurve curve;
        curve.ImportData(lines.data(), kInstrumentBenchLines, 1.0f, CMeasuringUnit(CMeasuringUnit::muHertz), unit);
        store.InsertSigCurve(InstrumentBenchKey(2500, 5, 170, 1 + s), curve, 1);
    }
    lines.resize(kInstrumentBenchGramLines);
    for (int g = 0; g < kInstrumentBenchGrams; ++g)
        for (int c = 0; c < kInstrumentBenchGramSpectra; ++c) {
            for (unsigned i = 0; i < kInstrumentBenchGramLines; ++i)
                lines[i] = 40.0f + static_cast<float>((i * 5 + static_cast<unsigned>(g + c) + object) % 29);
            QEvSigCurve curve;
            curve.ImportData(lines.data(), kInstrumentBenchGramLines, 1.0f, CMeasuringUnit(CMeasuringUnit::muHertz),
                             unit);
            store.TrackCurveStore().InsertValue(InstrumentBenchKey(3500, g, 180), c, curve, 1);
        }
}

// Gives every spectrogram a flat learned counterpart by writing into the learn store directly
// instead of learning. Track key, positions 0 to 49, line count and line spacing repeat those of
// InstrumentBenchFill, so a change to one belongs in the other.
void InstrumentBenchLearn(CQEvValueStore& store, CQEvLearnStore& learn) {
    std::vector<float> lines(kInstrumentBenchGramLines, 45.0f);
    QEvLearnCurve learned;
    learned.Average().ImportData(lines.data(), kInstrumentBenchGramLines, 1.0f, CMeasuringUnit(CMeasuringUnit::muHertz),
                                 CMeasuringUnit(CMeasuringUnit::muPascal));
    for (int g = 0; g < kInstrumentBenchGrams; ++g) {
        auto& track =
            learn.LearnedCurveTrack().Map()[store.TrackCurveStore().KeyOfQuinter(InstrumentBenchKey(3500, g, 180))];
        for (int c = 0; c < kInstrumentBenchGramSpectra; ++c)
            track.emplace(c, learned);
    }
}

void InstrumentPasses(benchmark::State& state) {
    InstrumentBenchDatabase();
    CQEvValueStore values;
    CQEvLearnStore learn(values, -1);
    CQEvInstrumentShop shop(values, learn);
    unsigned object = 0;
    InstrumentBenchFill(values, object);
    InstrumentBenchLearn(values, learn);
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        values.DismissValues();
        // The first round repeats object 0, already filled before the learned tracks were made;
        // after that the number rises by one a round. Dismissing and refilling stay outside the
        // timing.
        InstrumentBenchFill(values, object++);
        state.ResumeTiming();
        // Inside the timing, since reading the parameters anew belongs to the cost of an object.
        shop.OnInsertCandidate();
        passes = shop.Calculate();
    }
    // Pass 1 over the measured quantities, pass 2 over the interval values, a last one idle.
    if (passes != 3)
        state.SkipWithError("unexpected number of passes");
    size_t outputs = values.SingleValueMap().size() + values.SigCurveLimitMap().size();
    for (auto const& [track, item] : values.TrackScalarStore().ToValidateMap())
        outputs += item.tag == 2 ? 1 : 0;
    // The curve map also holds the 100 input spectra, so they are taken off. The result is
    // reported only, not compared with an expected count.
    state.counters["outputs"] = static_cast<double>(outputs - kInstrumentBenchSpectra);
}
BENCHMARK(InstrumentPasses)->Unit(benchmark::kMillisecond);

}  // namespace

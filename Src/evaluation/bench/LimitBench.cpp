// Limits, evaluation and learning of one test object: 10 000 learned single values, 500 learned
// spectra of 4 096 lines (chimney 5 lines, one hat each) and 200 scalar tracks of 500 points
// with cap and floor polygons. Target: under 100 ms on one core.
#include "evaluation/QEvEvalShop.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kLimitValues = 10000;
constexpr int kLimitSpectra = 500;
constexpr unsigned kLimitLines = 4096;
constexpr int kLimitTracks = 200;
constexpr int kLimitPoints = 500;
constexpr float kLimitSpacing = 0.2f;  // the standard chimney width of 1 is 5 lines

// k is split into ten channels of 1 000 locations: 2345 becomes channel 13, location 345. Starting
// at channel 11 keeps clear of the hats, which share instrument 1001 on channels 1 to 5.
QClavis LimitBenchValue(int k) { return QClavis(1, 1001, 11 + k / 1000, k % 1000, 150, 7); }
QClavis LimitBenchSpectrum(int s) { return QClavis(1, 2500, 1 + s / 100, s % 100, 170, 7); }
// Hat and spectrum of the same s share channel and location and differ only in instrument and
// parameter: s = 499 gives channel 5, location 99 for both. The check after the loop relies on
// this pairing.
QClavis LimitBenchHat(int s) { return QClavis(1, 1001, 1 + s / 100, s % 100, 200, 7); }
QClavis LimitBenchTrack(int t) { return QClavis(1, 2001, 1, t, 152, 7); }

// Every quantity limited and learning without end (procedure 1, time constant 20).
void LimitBenchDatabase() {
    static CSeaBase seas;
    seas.InitMemoryOnly();
    std::ostringstream lake;
    // Polygon 11 rises from -1000 to -900 as the floor of the tracks; polygon 12 dips from 1000 to
    // 900 and returns as their cap.
    lake << "<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\nCandidateDbVersion: 12\n"
            "<TLearnProcedures>: {\n\t1 -1 0 20 Endless\n}\n"
            "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n\t200 1001 Hat 2 0 0\n\t170 2500 Lines 2 0 0\n"
            "\t152 2001 Track 3 0 0\n}\n"
            "<TTrigger>: {\n\t3 Ramp 0\n}\n<TTriggerParam>: {\n\t1 3 1 20 2 0 5000 10 0 2 0 -1 0\n}\n"
            "<TIpCalcParameter>: {\n\t152 1 3\n\t200 2 2\n\t200 3 O10;O20\n\t200 4 -1\n}\n"
            "<TIpPolygonValue>: {\n\t11 0 -1000\n\t11 5000 -900\n\t12 0 1000\n\t12 2500 900\n\t12 5000 1000\n}\n";
    auto key = [](QClavis const& k) {
        std::ostringstream out;
        for (int part : k.part)
            out << ' ' << part;
        return out.str();
    };
    lake << "<TLimSValue>: {\n";
    for (int k = 0; k < kLimitValues; ++k)
        lake << '\t' << key(LimitBenchValue(k)) << " 1 0 1000\n";
    for (int s = 0; s < kLimitSpectra; ++s)
        lake << '\t' << key(LimitBenchHat(s)) << " 1 0 99\n";
    lake << "}\n<TLimCValue>: {\n";
    // Spectra carry -1 where the tracks name polygons 11 and 12, so their limits come from the
    // learned curves and the hats.
    for (int s = 0; s < kLimitSpectra; ++s)
        lake << '\t' << key(LimitBenchSpectrum(s)) << " 1 -1 -1 0 -1\n";
    for (int t = 0; t < kLimitTracks; ++t)
        lake << '\t' << key(LimitBenchTrack(t)) << " 1 11 12 0 -1\n";
    lake << "}\n<TIpParamAndStore>: {\n";
    for (int k = 0; k < kLimitValues; ++k)
        lake << '\t' << key(LimitBenchValue(k)) << " 12 0.5 3 0 10\n";
    for (int s = 0; s < kLimitSpectra; ++s)
        lake << '\t' << key(LimitBenchSpectrum(s)) << " 13 0.5 3 0 10\n\t" << key(LimitBenchHat(s)) << " 14 0 0 0 0\n";
    for (int t = 0; t < kLimitTracks; ++t)
        lake << '\t' << key(LimitBenchTrack(t)) << " 15 0.5 3 0 10\n";
    lake << "}\n";
    const auto path = std::filesystem::temp_directory_path() / "limit-bench.lake";
    std::ofstream(path) << lake.str();
    // The lake is global and the benchmark library may call the benchmark several times, so
    // earlier tables are dropped first.
    CParameterLake::Lake().clear();
    CParameterLake::Lake().read(CString(path.c_str()));
    CQtParamInstance().ReadTablesFromCandidateLake();
    std::filesystem::remove(path);
}

// One test object, every value waiting for validation.
void LimitBenchFill(CQEvValueStore& store, unsigned object) {
    const CMeasuringUnit unit(CMeasuringUnit::muPascal);
    for (int k = 0; k < kLimitValues; ++k)
        store.InsertSValue(
            LimitBenchValue(k),
            QEvStoreSValue(static_cast<float>((k + object) % 113), 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f), unit,
            1);
    // No instrument runs in this benchmark, so the hat values are put in directly, the same 5 for
    // every spectrum and object.
    for (int s = 0; s < kLimitSpectra; ++s)
        store.InsertSValue(LimitBenchHat(s), QEvStoreSValue(5.0f, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f), unit,
                           1);
    std::vector<float> lines(kLimitLines);
    for (int s = 0; s < kLimitSpectra; ++s) {
        for (unsigned i = 0; i < kLimitLines; ++i)
            lines[i] = 1.0f + static_cast<float>((i * 7 + static_cast<unsigned>(s) + object) % 97);
        QEvSigCurve curve;
        curve.ImportData(lines.data(), kLimitLines, kLimitSpacing, CMeasuringUnit(CMeasuringUnit::muHertz), unit);
        store.InsertSigCurve(LimitBenchSpectrum(s), curve, 1);
    }
    auto& tracks = store.TrackScalarStore();
    // Values from 0 to 40 lie well between the floor, at most -900, and the cap, at least 900.
    for (int t = 0; t < kLimitTracks; ++t)
        for (int64_t p = 0; p < kLimitPoints; ++p)
            tracks.InsertValue(LimitBenchTrack(t), p, static_cast<float>((p * 3 + t + object) % 41), unit, 22,
                               SignalBase::measuring_expire_t(1), 1);
}

// Times one object after another through the same stores, so the learned state carries over from
// round to round and each object is limited by what its predecessors taught.
void LimitsEvaluationAndLearning(benchmark::State& state) {
    LimitBenchDatabase();
    CQEvValueStore values;
    CQEvLearnStore learn(values, 1);
    CResultShop results;
    CResultShop_SequencerInterface& sequencer = results;
    CQtParamInstance instance;
    CQEvEvalShop evaluation(instance, values, results, learn);
    // Two objects learned beforehand: every quantity has learned limits.
    unsigned object = 0;
    // Objects 0 and 1 are only validated and learned, without limits or evaluation; the timed
    // rounds begin with object 2.
    for (; object < 2; ++object) {
        LimitBenchFill(values, object);
        values.validated();
        learn.Learn(1, QEval::seMeasurementEnd);
    }
    for (auto _ : state) {
        state.PauseTiming();
        sequencer.OnInsertCandidate();
        LimitBenchFill(values, object++);
        state.ResumeTiming();
        // The order matters: the evaluation needs the limits just generated, and learning comes
        // last so that an object has no part in its own limits. The limit shop is built anew each
        // round, and its construction counts in the time.
        CQEvLimitShop(values, learn).GenerateLimits();
        benchmark::DoNotOptimize(evaluation.Evaluate());
        values.validated();
        benchmark::DoNotOptimize(learn.Learn(1, QEval::seMeasurementEnd));
    }
    // Hats are single values too, so the map may hold more than 10 000 entries; only fewer is a
    // failure.
    if (learn.LearnedSingleValue().size() < size_t(kLimitValues))
        state.SkipWithError("not every value learned");
    QEvSigLimitCurve const& spectrum = values.SigCurveLimitMap().find(LimitBenchSpectrum(0))->second;
    // The hat (orders 10 to 20, lines 50 to 100) holds the hat value's limit.
    const float hatLimit = values.FinalScalarStore().ValueMap().at(LimitBenchHat(0)).Limit;
    if (spectrum.LimitState() != QVInstrumentParam::evalUpper || spectrum.LimitData()[75] != hatLimit ||
        spectrum.LimitData()[200] == hatLimit)
        state.SkipWithError("spectral limits not generated");
    // Polygon 12 never exceeds 1000, so a higher upper limit means that the cap was not applied.
    // The negated comparison also catches a NaN.
    auto const& track = values.TrackScalarStore().ValueMap().begin()->second.Points().at(5);
    if (track.LimitState != QVInstrumentParam::evalInterval || !(track.UpperLimit <= 1000.0f))
        state.SkipWithError("track limits not generated");
}
BENCHMARK(LimitsEvaluationAndLearning)->Unit(benchmark::kMillisecond);

}  // namespace

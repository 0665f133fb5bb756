// The shift-force evaluator in a tree over the shift lake: curves and characteristic values of
// both phases against a numpy model (both directions, direction 0, inversion and absolute values
// on and off), rejections, coded gears, the mode-id variant, the lane curve's running maximum,
// and recordings it cannot evaluate.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftForceEvaluator.h"

#include <cmath>
#include <random>

namespace {

using namespace shifttest;

// Samples are interleaved: sample i of channel c stands at x[i * kChannels + c]. The channels are
// shift position, shift force, select position, select force and speed, in that order.
unsigned const kChannels = 5;
// Goes into the recording's description and into the reference script alike; the two would compute
// on different time axes if only one were changed. 400 samples make a recording of 2 s.
float const kEvaluatorPeriod = 0.005f;

// A shift recording: the position moves from `from` to `to` (through 0 when their signs
// differ) with some jitter, the force rises and falls per phase; select position and force
// sweep the lane.
std::vector<float> ShiftPath(unsigned n, float from, float to, unsigned seed, float jitter = 0.15f) {
    // A fixed seed repeats the same path on each run. The reference gets the very same vector, so
    // the comparison does not depend on how the standard library draws its numbers.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-jitter, jitter);
    std::vector<float> x(n * kChannels);
    float const pi = 3.14159265f;
    for (unsigned i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last sample at exactly t = 1, the end position. It also means
        // n must be at least 2: with n = 1 this is 0 / 0.
        float const t = static_cast<float>(i) / static_cast<float>(n - 1);
        float position = 0.0f;
        // Opposite signs: from 7.9 to -8.6 the first half runs 7.9 * cos down to 0 at t = 0.5, the
        // second runs 8.6 * cos on to -8.6 at t = 1. Equal signs take the other branch, a dip that
        // does not cross 0: from 7.5 to 8.8 the middle is 8.15 - 16.3 * 0.45, about 0.8.
        if (from * to < 0.0f)
            position = t < 0.5f ? from * std::cos(pi * t) : -to * std::cos(pi * t);
        else
            position = from + (to - from) * t - (from + to) * 0.45f * std::sin(pi * t);
        x[i * kChannels] = position + noise(random);
        x[i * kChannels + 1] =
            40.0f * std::sin(2.0f * pi * t) + 25.0f * std::sin(7.0f * pi * t) + noise(random) * 10.0f;
        x[i * kChannels + 2] = -4.4f + 8.8f * t + noise(random);
        x[i * kChannels + 3] = 10.0f + 6.0f * std::sin(5.0f * pi * t);
        x[i * kChannels + 4] = 1000.0f;
    }
    return x;
}

// Wraps interleaved samples as a signal with one x dimension and kChannels y channels, each marked
// with the application signal id by which the evaluator's M-AppSigIds line names its channels. The
// length of x must be a multiple of kChannels, since the sample count is derived from it.
CSignalieee32 Recording(std::vector<float> const& x, int from, int to, unsigned id = 900) {
    CDescription description;
    description.XDims(1);
    description.YDims(kChannels);
    description.X(0).size(static_cast<int>(x.size() / kChannels));
    description.X(0).delta(kEvaluatorPeriod);
    std::vector<int> const ids = {31, 32, 33, 34, 40};
    for (unsigned c = 0; c < kChannels; ++c)
        description.Y(c).AppSigId(ids[c]);
    CSignalieee32 signal(description);
    // Gives the signal its storage for the dimensions set above; it has to come before the copy,
    // which writes through begin() without checking the size.
    signal.reshape_array();
    std::copy(x.begin(), x.end(), signal.begin());
    // The channel of the key holds the gear left and the location the gear entered, as the
    // recorder writes them. The mode-id variant finds test steps in the same two fields.
    signal.clavis().Channel(from);
    signal.clavis().Location(to);
    signal.set_id(id);
    return signal;
}

// One phase as the reference script computes it. When count is 0, head and curve stay empty, so a
// test must check count before it indexes them. head holds seven values, whose meaning is given by
// the slots in ExpectValues.
struct Phase {
    int count = 0;
    std::vector<float> head;
    std::vector<float> curve;
};

class EvaluatorTest : public ShiftTree {
protected:
    // The zero line holds, in order, the idle position limit, the force limit, the position change
    // limit, the absolute-value switch and the inversion switch. The default lane line begins with
    // 0 and leaves the lane curve off; a test of the lane passes a line that begins with 1.
    void BuildEvaluator(wchar_t const* cls = L"CSchaltkraftAuswerter", wchar_t const* zero = L"0.4 0 0 1 0",
                        wchar_t const* lane = L"0 -1 0 0.1 -1", int shiftingMode = 100) {
        // Written before Build, so the mode id is in place whenever the new module first looks for
        // it.
        CSeaBase::MessagesSea()->LookupSetInt(L"CurrentShiftingModeId", shiftingMode, 0);
        Build(cls, {{L"M-WegNull", zero},
                    {L"M-AppSigIds", L"31 32 33"},
                    {L"M-Clavis", L"-1 5000 1 -1 5001 -1 7"},
                    {L"M-Gassenwahl", lane}});
    }
    void Evaluate(CSignalieee32& signal) {
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }
    // Reads the same zero line that configures the module, so one string drives both sides. Only
    // the idle limit and the two switches reach the script. The force and change limits are parsed
    // but not passed on, which is why the reference still gives values for a phase the module
    // rejects. The grid is fixed at 1 to 10 in steps of 0.5 and must match the trigger entry of
    // the lake.
    Phase Reference(std::vector<float> const& x, bool in, wchar_t const* zero = L"0.4 0 0 1 0") {
        float idle = 0, force = 0, change = 0;
        int absolute = 1, inversion = 0;
        std::swscanf(zero, L"%f %f %f %d %d", &idle, &force, &change, &absolute, &inversion);
        std::vector<float> const out = RunReference(
            "shift_reference.py", x,
            {"phase", std::to_string(x.size() / kChannels), std::to_string(kChannels), Arg(idle), "1", "10", "0.5",
             std::to_string(inversion), std::to_string(absolute), Arg(kEvaluatorPeriod), in ? "1" : "0"});
        Phase phase;
        // The script's output is flat: the number of curve points, seven head values, then the
        // curve. No output at all counts as a phase without points.
        phase.count = out.empty() ? 0 : static_cast<int>(out[0]);
        if (phase.count > 0) {
            phase.head.assign(out.begin() + 1, out.begin() + 8);
            phase.curve.assign(out.begin() + 8, out.end());
        }
        return phase;
    }
    // A key that is not in the store gives an empty vector, just as a track without points does;
    // the rejection tests rely on that.
    std::vector<float> Track(QClavis const& key) {
        auto const& tracks = store.TrackScalarStore();
        auto const found = tracks.ValueMap().find(tracks.KeyOfQuinter(key));
        std::vector<float> values;
        if (found != tracks.ValueMap().end())
            for (auto const& [position, point] : found->second.Points())
                values.push_back(point.Value);
        return values;
    }
    // Returns null when nothing is stored under the key. The pointer leads into the store's own
    // map, so it must not be kept beyond PurgeStore.
    QEvStoreSValue const* Single(QClavis const& key) {
        auto const& map = store.SingleValueMap();
        auto const found = map.find(key);
        return found != map.end() ? &found->second : nullptr;
    }
    // The five values of a phase against the reference head.
    void ExpectValues(Phase const& phase, int mode, int location, std::array<int, 5> const& parameters) {
        struct Slot {
            int parameter;
            int sensor;
            float value;
            float second;
        };
        // Two head values serve twice. head[5] is the position stored with the maximum force in
        // slot 2 and the value of slot 3 itself; head[3] is likewise the position of slot 1 and
        // the value of slot 4.
        Slot const slots[] = {
            {parameters[0], 31, phase.head[0], phase.head[1]}, {parameters[1], 31, phase.head[2], phase.head[3]},
            {parameters[2], 32, phase.head[4], phase.head[5]}, {parameters[3], 32, phase.head[5], phase.head[6]},
            {parameters[4], 32, phase.head[3], 0.0f},
        };
        for (Slot const& s : slots) {
            // -1 marks a slot for which the base name has no result parameter, so there is nothing
            // to look up.
            if (s.parameter == -1)
                continue;
            SCOPED_TRACE(s.parameter);
            QEvStoreSValue const* value = Single(QClavis(mode, 1060, 1, location, s.parameter, s.sensor));
            // A failed ASSERT leaves only this helper; the calling test goes on with its next
            // statement.
            ASSERT_NE(value, nullptr);
            // The tolerance grows with the value: about 0.0001 near 0, and 0.0041 for a force of
            // 40.
            EXPECT_NEAR(value->Value, s.value, 1e-4f * (1.0f + std::fabs(s.value)));
            EXPECT_NEAR(value->Position, s.second, 1e-4f * (1.0f + std::fabs(s.second)));
        }
    }
    void ExpectCurve(Phase const& phase, QClavis const& key) {
        std::vector<float> const stored = Track(key);
        // Must be fatal, because the loop below indexes phase.curve by the stored length.
        ASSERT_EQ(stored.size(), static_cast<size_t>(phase.count));
        for (size_t j = 0; j < stored.size(); ++j)
            EXPECT_NEAR(stored[j], phase.curve[j], 1e-3f) << "point " << j;
    }
    std::array<int, 5> const kAll = {1100, 1101, 1102, 1103, 1104};
};

TEST_F(EvaluatorTest, BothPhasesFollowTheNumpyModel) {
    struct Case {
        char const* what;
        float from, to;
        wchar_t const* zero;
    } const cases[] = {
        {"direction -1, absolute values", 7.9f, -8.6f, L"0.4 0 0 1 0"},
        {"direction -1, signed, inversion allowed", 7.9f, -8.6f, L"0.4 0 0 0 1"},
        {"direction +1", -8.2f, 9.1f, L"0 0 0 1 0"},
        {"direction +1, inversion allowed", -8.2f, 9.1f, L"0 0 0 1 1"},
        {"direction 0: split at the smallest position", 7.5f, 8.8f, L"0 0 0 0 0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        BuildEvaluator(L"CSchaltkraftAuswerter", c.zero);
        std::vector<float> const x = ShiftPath(400, c.from, c.to, 11);
        CSignalieee32 signal = Recording(x, 1, 2);
        Evaluate(signal);
        Phase const out = Reference(x, false, c.zero);
        Phase const in = Reference(x, true, c.zero);
        // Also protects the next lines: a phase without points has an empty head, which
        // ExpectValues would index.
        ASSERT_GT(out.count, 3);
        ASSERT_GT(in.count, 3);
        // The phase that leaves gear 1 is stored at location 22, the one that enters gear 2 at
        // location 25.
        ExpectValues(out, 100, 22, kAll);
        ExpectValues(in, 100, 25, kAll);
        ExpectCurve(out, QClavis(100, 5000, 1, 22, 5001, 32));
        ExpectCurve(in, QClavis(100, 5000, 1, 25, 5001, 32));
        auto const record = dynamic_cast<CSchaltkraftAuswerter*>(Module())->Curve(1, false, 5001, 100);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->valid);
        // The grid counts (10 - 1) / 0.5 = 18 points, so the end value 10 is not a point of its
        // own.
        EXPECT_EQ(record->curve.DLen(), 18u) << "1 to 10 mm in steps of 0.5";
        // The module goes before the data it works on. Without the two purges the next case would
        // find this case's results under the same keys, and a missing result would go unnoticed.
        tree.Destroy();
        store.PurgeStore();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(EvaluatorTest, InversionChangesTheCurveOfAJitteryShift) {
    // A jitter of 0.6 is far above the 0.07 or less that the position moves between two samples,
    // so neighbouring samples often run backwards. Only then can the inversion switch change the
    // curve.
    std::vector<float> const x = ShiftPath(400, 7.9f, -8.6f, 5, 0.6f);
    Phase const strict = Reference(x, true, L"0.4 0 0 1 0");
    Phase const loose = Reference(x, true, L"0.4 0 0 1 1");
    // Equal counts are needed for the loop below, which indexes both curves by the length of the
    // first.
    ASSERT_EQ(strict.count, loose.count);
    bool differs = false;
    for (size_t j = 0; j < strict.curve.size(); ++j)
        differs |= std::fabs(strict.curve[j] - loose.curve[j]) > 1e-3f;
    EXPECT_TRUE(differs) << "the fixture must make the switch matter";
    BuildEvaluator(L"CSchaltkraftAuswerter", L"0.4 0 0 1 1");
    CSignalieee32 signal = Recording(x, 1, 2);
    Evaluate(signal);
    ExpectCurve(loose, QClavis(100, 5000, 1, 25, 5001, 32));
}

// Both limits are lower bounds that this path cannot reach: each phase covers less than 9 in
// position, short of 20, and the force stays below 67, far from 100000. A limit of 0, as in the
// other tests, rejects nothing.
TEST_F(EvaluatorTest, RejectedPhasesKeepTheirValuesButStoreNoCurve) {
    struct Case {
        wchar_t const* zero;
        wchar_t const* told;
    } const cases[] = {
        {L"0.4 0 20 1 0", L"rejected because max. pos. change"},
        {L"0.4 100000 0 1 0", L"rejected because max. force"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.zero)));
        // Messages pile up over the cases, so each case counts from its own starting point.
        size_t const before = Told(c.told);
        BuildEvaluator(L"CSchaltkraftAuswerter", c.zero);
        std::vector<float> const x = ShiftPath(400, 7.9f, -8.6f, 3);
        CSignalieee32 signal = Recording(x, 1, 2);
        Evaluate(signal);
        EXPECT_EQ(Told(c.told) - before, 2u) << "both phases";
        EXPECT_TRUE(Track(QClavis(100, 5000, 1, 22, 5001, 32)).empty());
        // The reference knows nothing of the limits, so this shows that the characteristic values
        // are stored as if the phase had been accepted.
        ExpectValues(Reference(x, false, c.zero), 100, 22, kAll);
        tree.Destroy();
        store.PurgeStore();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(EvaluatorTest, ACodedGearTakesItsParameterAndTheResultsOfItsBaseName) {
    BuildEvaluator();
    std::vector<float> const x = ShiftPath(400, 7.9f, -8.6f, 8);
    // The entered gear 0x183 is expected at location 27, the one for entering gear 3, with curve
    // parameter 5003 in place of 5001. The gear left is a plain 1, so its phase keeps 5001 and
    // location 22.
    CSignalieee32 signal = Recording(x, 1, 0x183);
    Evaluate(signal);
    Phase const in = Reference(x, true);
    ExpectCurve(in, QClavis(100, 5000, 1, 27, 5003, 32));
    ExpectValues(in, 100, 27, {1110, 1111, -1, -1, -1});
    EXPECT_EQ(Single(QClavis(100, 1060, 1, 27, 1100, 31)), nullptr) << "slot 0 went to the base name's end position";
    ExpectCurve(Reference(x, false), QClavis(100, 5000, 1, 22, 5001, 32));
}

TEST_F(EvaluatorTest, TheModeIdVariantReadsTestStepsFromTheKey) {
    for (wchar_t const* cls : {L"CSchaltkraftAuswerter2", L"CSchaltkraftAuswerterModeIds"}) {
        SCOPED_TRACE(platform::ToUtf8(CString(cls)));
        BuildEvaluator(cls);
        std::vector<float> const x = ShiftPath(400, 7.9f, -8.6f, 21);
        // 11 and 12 are test steps here, not gears. They return as the mode of the result keys,
        // where the plain evaluator stores the current shifting mode, 100.
        CSignalieee32 signal = Recording(x, 11, 12);
        Evaluate(signal);
        // Out: the first odd shifting location; in: the first even one.
        ExpectCurve(Reference(x, false), QClavis(11, 5000, 1, 23, 5001, 32));
        ExpectCurve(Reference(x, true), QClavis(12, 5000, 1, 22, 5001, 32));
        ExpectValues(Reference(x, true), 12, 22, kAll);
        auto const record = dynamic_cast<CSchaltkraftAuswerter*>(Module())->Curve(2, true, 5001, 12);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(CString(record->curve.Name()).Find(L"Gear 2") == 0) << "named by the test step";
        tree.Destroy();
        store.PurgeStore();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(EvaluatorTest, TheLaneCurveKeepsTheRunningMaximumAndSkipsPositionsOffItsGrid) {
    BuildEvaluator(L"CSchaltkraftAuswerter", L"0 0 0 1 0", L"1 30 0.2 0.5 -1");
    std::vector<float> both;
    for (unsigned r = 0; r < 2; ++r) {
        // The lever in the idle lane: the shift position stays small; the select position runs
        // beyond the grid's end (5 mm) in the second recording.
        std::vector<float> x = ShiftPath(300, 0.3f, 0.2f, 31 + r, 0.3f);
        // Replaces the select channels of the path. The first recording sweeps -4 to 3, the second
        // -4 to 7, so only the second reaches the points above 3, and it leaves the grid at 5.
        for (unsigned i = 0; i < 300; ++i) {
            x[i * kChannels + 2] = -4.0f + (r == 0 ? 7.0f : 11.0f) * static_cast<float>(i) / 299.0f;
            // The second recording lies lower, -1 to 9 against 5 to 15. A curve that took the
            // latest value instead of the maximum would drop wherever the first was higher.
            x[i * kChannels + 3] =
                (r == 0 ? 10.0f : 4.0f) + 5.0f * std::sin(0.05f * static_cast<float>(i) * (1.0f + r));
        }
        // The reference gets both recordings in one piece and is told their length, 300, so that
        // its maximum runs over both as well.
        both.insert(both.end(), x.begin(), x.end());
        CSignalieee32 signal = Recording(x, 1, 2, 900 + r);
        Evaluate(signal);
    }
    std::vector<float> const expected =
        RunReference("shift_reference.py", both, {"lane", "300", "5", "0.2", "0.5", "-5", "5", "0.5"});
    // 20 grid points from -5 to 5 in steps of 0.5, followed by the indices of the first and the
    // last filled point.
    ASSERT_EQ(expected.size(), 22u);
    auto const record = dynamic_cast<CSchaltkraftAuswerter*>(Module())->Curve(-1, true, 5010, 100);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->curve.DLen(), 20u);
    for (unsigned j = 0; j < 20; ++j)
        EXPECT_NEAR(record->curve[j], expected[j], 1e-3f) << "point " << j;
    int const low = static_cast<int>(expected[20]);
    int const high = static_cast<int>(expected[21]);
    EXPECT_EQ(high, 19) << "positions beyond the grid are left out, not piled on its last point";
    std::vector<float> const stored = Track(QClavis(100, 5000, 1, 30, 5010, 34));
    // The stored track begins at the first filled point, while the module's curve covers the whole
    // grid. With low = 2 the track has 18 values, and stored[0] belongs to expected[2].
    ASSERT_EQ(stored.size(), 20u - static_cast<unsigned>(low));
    for (int j = low; j <= high; ++j)
        EXPECT_NEAR(stored[static_cast<size_t>(j - low)], expected[static_cast<size_t>(j)], 1e-3f);
}

TEST_F(EvaluatorTest, ThePositionOfTheMaximumForceIsItsPointIndexTimesTheSpacing) {
    BuildEvaluator();
    std::vector<float> const x = ShiftPath(400, 7.9f, -8.6f, 13);
    CSignalieee32 signal = Recording(x, 1, 2);
    Evaluate(signal);
    Phase const in = Reference(x, true);
    auto const record = dynamic_cast<CSchaltkraftAuswerter*>(Module())->Curve(2, true, 5001, 100);
    ASSERT_NE(record, nullptr);
    // head[5] is the index times 0.5: a maximum at point 4 is reported as 2.0, although that point
    // lies at 3.0 on a grid that starts at 1.
    EXPECT_NEAR(record->positionOfMaximumForce, in.head[5], 1e-4f);
    EXPECT_FLOAT_EQ(record->start, 1.0f) << "a grid from 1 mm, which the position does not add";
}

TEST_F(EvaluatorTest, RecordingsItCannotEvaluateGiveOneMessage) {
    struct Case {
        char const* what;
        unsigned n;
        int mode;
        wchar_t const* told;
    } const cases[] = {
        {"one sample", 1, 100, L"recording of 1 samples"},
        {"not finite", 400, 100, L"not finite"},
        {"unusable grid", 400, 13, L"trigger grid"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        BuildEvaluator(L"CSchaltkraftAuswerter", L"0.4 0 0 1 0", L"0 -1 0 0.1 -1", c.mode);
        size_t const before = Told(c.told);
        // ShiftPath needs two samples, so the one-sample case is built with two and cut
        // afterwards.
        std::vector<float> x = ShiftPath(c.n < 2 ? 2 : c.n, 7.9f, -8.6f, 3);
        x.resize(c.n * kChannels);
        if (std::string(c.what) == "not finite")
            x[17 * kChannels] = NAN;
        CSignalieee32 signal = Recording(x, 1, 2);
        Evaluate(signal);
        // At least one, not exactly one: the check leaves room for a message from each phase.
        EXPECT_GE(Told(c.told) - before, 1u);
        EXPECT_TRUE(store.SingleValueMap().empty());
        EXPECT_TRUE(Track(QClavis(c.mode, 5000, 1, 22, 5001, 32)).empty());
        tree.Destroy();
        store.PurgeStore();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    // Two samples: one enters each phase's curve at most; nothing breaks.
    BuildEvaluator();
    std::vector<float> const two = {5.0f, 10.0f, 0, 0, 0, -5.0f, 12.0f, 0, 0, 0};
    CSignalieee32 signal = Recording(two, 1, 2);
    Evaluate(signal);
    // Fewer than four channels.
    CDescription narrow;
    narrow.XDims(1);
    narrow.YDims(3);
    narrow.X(0).size(10);
    narrow.X(0).delta(kEvaluatorPeriod);
    CSignalieee32 three(narrow);
    three.reshape_array();
    // 10 samples of 3 channels fill 30 values. The signal is well formed, so the channel count
    // alone is the reason for the message.
    std::fill(three.begin(), three.begin() + 30, 1.0f);
    size_t const before = Told(L"four channels");
    Evaluate(three);
    EXPECT_EQ(Told(L"four channels") - before, 1u);
}

}  // namespace

/*
 * Checks the types that hold measured and learned values: scalars, curves, limit curves and learn
 * records. Curve results are compared as bit patterns with reference files or with numbers worked
 * by hand, and pointer comparisons show when curves share a buffer and when a change makes a
 * private copy. Further tests copy curves to plot data and write and read binary records,
 * including cut and altered ones. Curve samples are mostly read through a const view, so that
 * looking at a buffer does not ask for write access.
 */
#include "evaluation/QEvalTableDef.h"

#include "VerdanTestSupport.h"

#include "Sibrant/Signalieee32.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace verdantest;

namespace {

// Both sets have eight values, since curves of different size do not combine, and they tie at 7 in
// index 4 for maximize. The expected patterns in curve_arithmetic.txt depend on them, so a changed
// value needs new references.
const std::vector<float> kV = {1.0f, -2.5f, 3.25f, 1e-3f, 7.0f, 123456.7f, -0.1f, 0.0f};
const std::vector<float> kC = {0.5f, 4.0f, -1.75f, 2e-3f, 7.0f, -98765.4f, 0.3f, -5.0f};

QEvSigLimitCurve MakeLimitCurve(std::vector<float> const& values, float delta = 0.5f) {
    return QEvSigLimitCurve(MakeCurve(values, delta));
}

// Comparing bits is stricter than comparing floats: 0 and -0 differ, and a NaN matches only the
// same NaN, where operator== would never match it. With n = 0 the pointer is not read and may be
// null.
std::vector<uint32_t> Patterns(float const* values, unsigned n) {
    std::vector<uint32_t> out;
    for (unsigned i = 0; i < n; ++i)
        out.push_back(Bits(values[i]));
    return out;
}

}  // namespace

TEST(ValueTypes, DefaultsOfTheStoredValues) {
    QEvStoreSValue value;
    EXPECT_EQ(value.context(), 22u);
    EXPECT_EQ(value.expire(), 1);
    EXPECT_EQ(value.Extra, 0);
    // The arguments run value, position, limit state, limit, reference. Extra is not among them
    // and stays 0.
    QEvStoreSValue five(1.5f, 2.0f, QVInstrumentParam::evalUpper, 3.0f, 0.5f);
    EXPECT_EQ(std::make_tuple(five.Value, five.Position, five.LimitState, five.Extra, five.Limit, five.Reference),
              std::make_tuple(1.5f, 2.0f, 2, 0, 3.0f, 0.5f));

    QEvStoreError error;
    EXPECT_EQ(error.Serial, -1);
    // decltype needs only the type, so tuple() is not called. The check fails as soon as a field
    // joins or leaves the tuple.
    EXPECT_EQ(std::tuple_size_v<decltype(error.tuple())>, 5u);

    QEvLearnSValue learn;
    EXPECT_EQ(learn.Learning, 1);
    EXPECT_EQ(learn.Remaining, 0);
    EXPECT_GT(learn.StartTime, 0);

    // A default curve has one X and one Y dimension but no samples and a null data pointer, so
    // check size() before indexing.
    QEvSigCurve curve;
    EXPECT_EQ(curve.size(), 0u);
    EXPECT_EQ(curve.description().XDims(), 1u);
    EXPECT_EQ(curve.description().YDims(), 1u);
    EXPECT_EQ(std::as_const(curve).data(), nullptr);
}

TEST(ValueTypes, CurveArithmeticMatchesNumpyFloat32) {
    const auto reference = ReadPatterns("curve_arithmetic.txt");
    // Seven entries serve the table below, and the eighth, "maximum", serves the limit curve at
    // the end.
    ASSERT_EQ(reference.size(), 8u);
    const QEvSigCurve c = MakeCurve(kC);
    struct Case {
        const char* name;
        std::function<void(QEvSigCurve&)> apply;
    } const cases[] = {
        {"add_data_0.3", [&](QEvSigCurve& v) { EXPECT_TRUE(v.AddData(c, 0.3f)); }},
        {"add_data_1", [&](QEvSigCurve& v) { EXPECT_TRUE(v.AddData(c, 1.0f)); }},
        {"add_data_0", [&](QEvSigCurve& v) { EXPECT_TRUE(v.AddData(c, 0.0f)); }},
        {"add_squared_0.7", [&](QEvSigCurve& v) { EXPECT_TRUE(v.AddSquaredData(c, 0.7f)); }},
        {"sum", [&](QEvSigCurve& v) { v += c; }},
        {"divide_3", [&](QEvSigCurve& v) { v /= 3.0f; }},
        {"divide_0", [&](QEvSigCurve& v) { v /= 0.0f; }},
    };
    for (Case const& k : cases) {
        // A new curve for each case, because the operations change it in place and results would
        // otherwise build on each other.
        QEvSigCurve v = MakeCurve(kV);
        k.apply(v);
        EXPECT_EQ(Patterns(std::as_const(v).data(), v.size()), reference.at(k.name)) << k.name;
    }
    QEvSigLimitCurve limit = MakeLimitCurve(kV);
    limit.maximize(MakeLimitCurve(kC));
    EXPECT_EQ(Patterns(limit.CurveData(), limit.size()), reference.at("maximum"));
}

TEST(ValueTypes, CurvesThatDoNotFitAreLeftAlone) {
    const float delta = 0.5f;
    // The next float above 0.5, the smallest possible difference, shows that spacings are compared
    // exactly and without tolerance.
    const float nextDelta = std::nextafter(delta, 1.0f);
    QEvSigCurve v = MakeCurve(kV, delta);
    const QEvSigCurve shifted = MakeCurve(kC, nextDelta);
    EXPECT_FALSE(v.FitTogether(shifted));
    EXPECT_FALSE(v.AddData(shifted, 0.5f));
    EXPECT_FALSE(v.AddSquaredData(shifted, 0.5f));
    // Unlike AddData, this gives no result to test; only the unchanged samples show that nothing
    // was added.
    v += shifted;
    EXPECT_EQ(Patterns(std::as_const(v).data(), v.size()), Patterns(kV.data(), 8));
    // Here the spacing agrees and only the size differs, 2 against 8.
    EXPECT_FALSE(v.FitTogether(MakeCurve({1.0f, 2.0f}, delta)));

    QEvSigLimitCurve limit = MakeLimitCurve(kV, delta);
    limit.maximize(MakeLimitCurve(kC, nextDelta));
    limit += MakeLimitCurve(kC, nextDelta);
    EXPECT_EQ(Patterns(limit.CurveData(), limit.size()), Patterns(kV.data(), 8));
}

TEST(ValueTypes, CopyOnWriteCopiesASharedBufferBeforeTheFirstChangeOnly) {
    QEvSigCurve first = MakeCurve(kV);
    // The address stands for the buffer's identity. It is taken through as_const because, with
    // copy-on-write, a non-const pointer could be used for writing and may itself cause the copy.
    float const* own = std::as_const(first).data();
    first /= 2.0f;
    EXPECT_EQ(std::as_const(first).data(), own) << "an unshared buffer is changed in place";

    QEvSigCurve second = first;
    EXPECT_EQ(std::as_const(second).data(), std::as_const(first).data());
    EXPECT_EQ(first.handle().use_count(), 3);
    // first[0] is 1 / 2 = 0.5. Adding kC[0] = 0.5 gives 1 in second's own copy, while first keeps
    // 0.5.
    second += MakeCurve(kC);
    EXPECT_NE(std::as_const(second).data(), std::as_const(first).data());
    EXPECT_EQ(std::as_const(first).data()[0], 0.5f);
    EXPECT_EQ(std::as_const(second).data()[0], 1.0f);
    float const* copied = std::as_const(second).data();
    second /= 2.0f;
    EXPECT_EQ(std::as_const(second).data(), copied) << "copied once, not again";

    QEvSigLimitCurve limit(first);
    EXPECT_EQ(limit.CurveData(), std::as_const(first).data());
    QEvSigLimitCurve other = limit;
    // Writing the limit separates `other` from `limit` as a whole: its curve samples move to a new
    // address too. A CurveData pointer taken from `other` before such a write no longer belongs to
    // it.
    other.LimitData()[0] = 9.0f;
    EXPECT_NE(other.CurveData(), limit.CurveData());
    EXPECT_EQ(limit.LimitData() == nullptr, false);
    EXPECT_EQ(std::as_const(first).data()[0], 0.5f);
}

TEST(ValueTypes, LimitCurveFromACurveAndAssignment) {
    QEvSigCurve curve = MakeCurve(kV);
    curve.context(6);
    QEvSigLimitCurve limit;
    // State and distance are set first so that the assignment has something to reset. Afterwards
    // both are back to zero, while context 6 comes from the curve.
    limit.LimitState(QVInstrumentParam::evalUpper);
    limit.SetMinLimDist(1.0f, 3);
    limit = curve;
    EXPECT_EQ(limit.size(), 8u);
    EXPECT_EQ(limit.context(), 6u);
    EXPECT_EQ(limit.LimitState(), 0);
    EXPECT_EQ(limit.MinLimDist(), std::make_tuple(0.0f, 0u, false));
    EXPECT_EQ(limit.CurveData(), std::as_const(curve).data());
    ASSERT_NE(limit.LimitData(), nullptr);

    QEvSigLimitCurve made(kV.data(), 8, 0.25f, QVInstrumentParam::evalLower);
    EXPECT_EQ(made.delta(0), 0.25f);
    EXPECT_EQ(made.dlen(0), 8);
    EXPECT_EQ(made.CurveData()[2], 3.25f);
    // Curve() and CurveData() must show one buffer, and so must Limit() and LimitData(). The casts
    // choose const access.
    EXPECT_EQ(static_cast<QEvSigCurve const&>(made.Curve()).data(), made.CurveData());
    EXPECT_EQ(static_cast<QEvSigCurve const&>(made.Limit()).data(), std::as_const(made).LimitData());
}

TEST(ValueTypes, CurveFromASignalTakesContextExpiryAndSamples) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(4);
    description.X(0).delta(2.0f);
    CSignalieee32 signal(description);
    // The samples are 0.5, 1.5, 2.5 and 3.5, so index 3 below checks the last one.
    for (unsigned i = 0; i < 4; ++i)
        signal.begin()[i] = static_cast<float>(i) + 0.5f;
    signal.context() = 6;
    signal.expire() = SignalBase::measuring_expire_t(2);
    const QEvSigCurve curve(signal);
    EXPECT_EQ(curve.size(), 4u);
    EXPECT_EQ(curve.context(), 6u);
    EXPECT_EQ(curve.expire(), 2);
    EXPECT_EQ(curve.delta(0), 2.0f);
    EXPECT_EQ(std::as_const(curve).data()[3], 3.5f);

    // A null pointer with a description of four samples gives a curve of zeros, and the context is
    // the default 22 instead of the signal's 6.
    const QEvSigCurve zeros(nullptr, description);
    EXPECT_EQ(std::as_const(zeros).data()[2], 0.0f);
    EXPECT_EQ(zeros.context(), 22u);
}

TEST(ValueTypes, CopyToPlotData) {
    CVisDataVector vector;
    EXPECT_FALSE(QEvSigCurve().CopyToCurve(&vector));
    EXPECT_EQ(vector.DLen(), 0u);

    const QEvSigCurve curve = MakeCurve({1.0f, 2.0f, 3.0f}, 0.5f);
    ASSERT_TRUE(curve.CopyToCurve(&vector));
    EXPECT_EQ(vector.DLen(), 3u);
    EXPECT_EQ(vector.XUnit(), Hz());
    EXPECT_EQ(vector.YUnit(), Pa());

    QEvSigLimitCurve limit(curve);
    CVisDataVector limitVector;
    // The result tells whether a limit is set, not whether samples were copied, so the length of
    // the output cannot replace testing it.
    EXPECT_FALSE(limit.CopyLimitToCurve(&limitVector)) << "limit state 0";
    EXPECT_EQ(limitVector.DLen(), 3u) << "copied all the same";
    limit.LimitState(QVInstrumentParam::evalUpper);
    EXPECT_TRUE(limit.CopyLimitToCurve(&limitVector));

    CDescription grid;
    grid.XDims(2);
    grid.YDims(1);
    grid.X(0).size(3);
    grid.X(0).delta(0.5f);
    grid.X(1).size(2);
    grid.X(1).delta(4.0f);
    const std::vector<float> cells = {1, 2, 3, 4, 5, 6};
    CVisDataGrid out;
    // The first X dimension becomes the grid's columns and the second its rows, 3 * 2 = 6 cells.
    // The spacing 4 of X(1) therefore comes out as YDelta.
    ASSERT_TRUE(QEvSigCurve(cells.data(), grid).CopyToGrid(&out));
    EXPECT_EQ(out.XLen(), 3u);
    EXPECT_EQ(out.YLen(), 2u);
    EXPECT_EQ(out.XDelta(), 0.5f);
    EXPECT_EQ(out.YDelta(), 4.0f);
}

TEST(ValueTypes, LearnRecords) {
    QEvLearnSValue value(3, 7, 1, 2.0f, 5.0f);
    value.InitNewLearn(10);
    EXPECT_EQ(std::make_tuple(value.Remaining, value.LearnCount, value.Learning, value.Mean, value.MeanSquares),
              std::make_tuple(10, 0u, 10, 0.0f, 0.0f));
    value.SetEndlessLearn();
    // -1 marks learning without end, so Remaining must not be taken as a plain count.
    EXPECT_EQ(value.Remaining, -1);

    QEvLearnCurve curve;
    curve.Average() = MakeCurve({1.0f, 2.0f});
    curve.SqAverage() = MakeCurve({1.0f, 4.0f});
    curve.LearnCount = 5;
    // With weight 0.5, Average[0] becomes 0.5 * 1 + 0.5 * 3 = 2. SqAverage takes the square of the
    // new sample: 0.5 * 4 + 0.5 * 16 = 10 at index 1.
    curve.Learn(MakeCurve({3.0f, 4.0f}), 0.5f);
    EXPECT_EQ(std::as_const(curve).Average().data()[0], 2.0f);
    EXPECT_EQ(std::as_const(curve).SqAverage().data()[1], 10.0f);
    EXPECT_EQ(curve.LearnCount, 5u) << "the learn machines count, not Learn";
    // Three samples do not fit the two held: LearnCount drops to 0 and the average keeps its old
    // values.
    curve.Learn(MakeCurve({3.0f, 4.0f, 5.0f}), 0.5f);
    EXPECT_EQ(curve.LearnCount, 0u);
    EXPECT_EQ(std::as_const(curve).Average().data()[0], 2.0f);
}

TEST(ValueTypes, RecordsMatchTheGoldenBytes) {
    TempFolder folder;
    QEvSigLimitCurve empty(nullptr, 0, 0.5f, QVInstrumentParam::evalUpper);
    const std::vector<float> curve = {1.0f, 2.5f, -3.0f};
    QEvSigLimitCurve three(std::as_const(curve).data(), 3, 0.25f, QVInstrumentParam::evalInterval);
    float* limit = three.LimitData();
    limit[0] = 4.0f;
    limit[1] = 5.0f;
    limit[2] = 6.0f;
    for (auto* c : {&empty, &three}) {
        // SetUnits works on a copy of the curve, so the limit curve is rebuilt from that copy and
        // the old limit. This constructor is given no limit state, which is why the state is
        // carried over separately.
        QEvSigCurve units = c->Curve();
        units.SetUnits(Hz(), Pa());
        QEvSigLimitCurve withUnits(units, c->Limit());
        withUnits.LimitState(c->LimitState());
        *c = withUnits;
    }
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { empty.WriteToFile(f); }), ReadBytes(Fixture("limit_curve_n0.bin")));
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { three.WriteToFile(f); }), ReadBytes(Fixture("limit_curve_n3.bin")));
    // Even without samples a limit record takes 16 + 40 = 56 bytes, 4 more than the 52 of the
    // plain curve checked below.
    EXPECT_EQ(ReadBytes(Fixture("limit_curve_n0.bin")).size(), 16u + 2 * 20u);

    const QEvSigCurve none = MakeCurve({});
    // The largest finite float, a negative number and 1e-3, which has no exact binary form, would
    // reveal a lossy conversion on the way to the file.
    const QEvSigCurve four = MakeCurve({0.0f, -1.0f, 3.4028235e38f, 1e-3f}, 2.0f);
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { none.WriteToFile(f); }), ReadBytes(Fixture("curve_n0.bin")));
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { four.WriteToFile(f); }), ReadBytes(Fixture("curve_n4.bin")));
    EXPECT_EQ(ReadBytes(Fixture("curve_n0.bin")).size(), 12u + 2 * 20u);

    QEvSigLimitCurve read;
    ASSERT_TRUE(
        ReadFrom(folder, ReadBytes(Fixture("limit_curve_n3.bin")), [&](CFile& f) { return read.ReadFromFile(f, 1); }));
    EXPECT_EQ(read.size(), 3u);
    EXPECT_EQ(read.LimitState(), 3);
    EXPECT_EQ(read.delta(0), 0.25f);
    EXPECT_EQ(read.XUnit(0), Hz());
    EXPECT_EQ(read.YUnit(), Pa());
    EXPECT_EQ(Patterns(read.CurveData(), 3), Patterns(std::as_const(curve).data(), 3));
    EXPECT_EQ(read.LimitData()[2], 6.0f);

    QEvSigLimitCurve readEmpty;
    ASSERT_TRUE(ReadFrom(folder, ReadBytes(Fixture("limit_curve_n0.bin")),
                         [&](CFile& f) { return readEmpty.ReadFromFile(f, 1); }));
    EXPECT_EQ(readEmpty.size(), 0u);
    // An empty record reads successfully and still leaves a null pointer, so success alone does
    // not permit indexing.
    EXPECT_EQ(readEmpty.CurveData(), nullptr);

    QEvSigCurve readCurve;
    ASSERT_TRUE(
        ReadFrom(folder, ReadBytes(Fixture("curve_n4.bin")), [&](CFile& f) { return readCurve.ReadFromFile(f, 1); }));
    EXPECT_EQ(Patterns(std::as_const(readCurve).data(), 4), Patterns(std::as_const(four).data(), 4));
    EXPECT_EQ(readCurve.delta(0), 2.0f);
}

TEST(ValueTypes, CurveRecordsCutOrForeignAreRefused) {
    TempFolder folder;
    const std::string golden = ReadBytes(Fixture("curve_n4.bin"));
    // Every shorter length, from no bytes to one byte missing, has to fail, so a cut record cannot
    // pass for a complete one.
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        QEvSigCurve curve;
        EXPECT_FALSE(ReadFrom(folder, golden.substr(0, cut), [&](CFile& f) { return curve.ReadFromFile(f, 1); }))
            << cut;
    }
    std::string foreign = golden;
    // Only the first byte changes while the length stays the same, so the refusal comes from that
    // byte.
    foreign[0] = 1;
    QEvSigCurve curve;
    EXPECT_FALSE(ReadFrom(folder, foreign, [&](CFile& f) { return curve.ReadFromFile(f, 1); }));

    const std::string limit = ReadBytes(Fixture("limit_curve_n3.bin"));
    for (size_t cut = 0; cut < limit.size(); ++cut) {
        QEvSigLimitCurve read;
        EXPECT_FALSE(ReadFrom(folder, limit.substr(0, cut), [&](CFile& f) { return read.ReadFromFile(f, 1); })) << cut;
    }

    // A size of 2^31 values on a record of a few bytes: refused without taking the memory.
    std::string huge = golden;
    // Bytes 4 to 7 hold the size, lowest byte first, so 00 00 00 80 reads as 0x80000000 = 2^31. At
    // 4 bytes a value that would be 8 GiB, so the size has to be checked against the file before
    // any allocation. The first four bytes stay as in the golden record, which keeps this apart
    // from the foreign case.
    huge[4] = 0;
    huge[5] = 0;
    huge[6] = 0;
    huge[7] = char(0x80);
    EXPECT_FALSE(ReadFrom(folder, huge, [&](CFile& f) { return curve.ReadFromFile(f, 1); }));
}

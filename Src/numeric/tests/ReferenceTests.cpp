// The kernels against numpy/scipy results on random and edge inputs (testdata/reference.txt).

#include "Reference.h"

#include "numeric/ExtremeSearch.h"
#include "numeric/NumericFunctions.h"
#include "numeric/RecursiveFilters.h"
#include "numeric/Resampling.h"
#include "numeric/SampleConversion.h"
#include "numeric/TerzKonverter.h"
#include "numeric/VectorStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <valarray>

using namespace DVL;

namespace {

// Compares element by element within an absolute tolerance. The size check comes first and leaves
// the helper on a mismatch, so the loop can't read past the shorter series; the calling test goes
// on afterwards.
void ExpectSeries(const std::vector<float>& got, const std::vector<double>& want, double tol, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " element " << i;
}

// Element k of a strided buffer read back.
std::vector<float> gather(const std::vector<float>& buf, unsigned count, unsigned step) {
    std::vector<float> v(count);
    // Widening k before the multiplication does the product in size_t rather than in unsigned.
    for (unsigned k = 0; k < count; ++k)
        v[k] = buf[size_t(k) * step];
    return v;
}

}  // namespace

// Runs the reductions on one strided buffer per case. Sums use the case's tolerance, means a share
// of it, and picked elements such as the extremes must match exactly, because picking an element
// adds no rounding.
TEST(ZifraReference, ReductionsMatchNumpy) {
    for (const ReferenceCase& c : ReferenceCases("stats")) {
        SCOPED_TRACE(c.label);
        std::vector<float> buf = c.floats("buf");
        const float* v = buf.data();
        unsigned n = c.count("n");
        unsigned s = c.count("step");
        double tol = c.number("tol");
        double tolSq = c.number("tolsq");
        EXPECT_NEAR(VectorSum(v, n, s), c.number("sum"), tol);
        EXPECT_NEAR(VectorAbsSum(v, n, s), c.number("abssum"), tol);
        EXPECT_NEAR(VectorSqrSum(v, n, s), c.number("sqrsum"), tolSq);
        // Dividing a sum by n divides its error as well, so the tolerance shrinks with it: tol
        // 0.01 and n 10 leave 0.001. The max keeps an empty case from dividing by zero.
        EXPECT_NEAR(VectorMean(v, n, s), c.number("mean"), tol / std::max(n, 1u));
        EXPECT_NEAR(VectorAbsMean(v, n, s), c.number("absmean"), tol / std::max(n, 1u));
        EXPECT_NEAR(VectorSqrMean(v, n, s), c.number("sqrmean"), tolSq / std::max(n, 1u));
        // Relative for large results, with 1 added so that a result of 0 still gets a tolerance of
        // 1e-5.
        EXPECT_NEAR(VectorRMS(v, n, s), c.number("rms"), 1e-5 * (c.number("rms") + 1));
        EXPECT_NEAR(VectorL2Norm(v, n, s), std::sqrt(c.number("sqrsum")), 1e-5 * (std::sqrt(c.number("sqrsum")) + 1));
        EXPECT_EQ(VectorAbsMax(v, n, s), float(c.number("absmax")));
        // The start value of -1 shows up in the check below if the mean is not written back
        // through the pointer.
        float mean = -1;
        float var = VectorVarianz(v, n, s, &mean);
        double varTol = 1e-5 * (c.number("sqrmean") + 1);
        EXPECT_NEAR(var, c.number("var"), varTol);
        EXPECT_NEAR(mean, c.number("mean"), tol / std::max(n, 1u));
        // An error e in the variance moves its root by at most sqrt(e), the worst case being a
        // variance near 0: an error of 1e-5 there becomes about 0.0032.
        EXPECT_NEAR(VectorStdDev(v, n, s), std::sqrt(c.number("var")), std::sqrt(varTol) + 1e-4);

        // Unusual start values tell an untouched output from a written one. On empty input
        // VectorMinMax must leave both alone, while VectorMaxIdx must write 0 to value and index.
        float lo = 123, hi = 456;
        VectorMinMax(v, n, s, lo, hi);
        float value = -1;
        unsigned index = 99;
        if (n == 0) {
            EXPECT_EQ(lo, 123);
            EXPECT_EQ(hi, 456);
            VectorMaxIdx(v, n, s, value, index);
            EXPECT_EQ(value, 0);
            EXPECT_EQ(index, 0u);
            // An empty input has no extreme to locate, so the remaining checks are left out.
            continue;
        }
        EXPECT_EQ(lo, float(c.number("min")));
        EXPECT_EQ(hi, float(c.number("max")));
        VectorMinIdx(v, n, s, value, index);
        EXPECT_EQ(value, float(c.number("min")));
        EXPECT_EQ(index, c.count("minidx"));
        VectorMaxIdx(v, n, s, value, index);
        EXPECT_EQ(value, float(c.number("max")));
        EXPECT_EQ(index, c.count("maxidx"));
        VectorAbsMaxIdx(v, n, s, value, index);
        EXPECT_EQ(value, float(c.number("absmax")));
        EXPECT_EQ(index, c.count("absmaxidx"));
        // Kurtosis takes no step, so it is compared only for contiguous cases that carry the
        // field.
        if (s == 1 && c.has("kurt")) {
            EXPECT_NEAR(Kurtosis(v, n), c.number("kurt"), 1e-3 * c.number("kurt"));
        }
        // Against zeros the difference is v itself, so the largest signed difference and its place
        // must be the maximum and its index.
        if (s == 1) {
            std::vector<float> zero(n, 0.0f);
            unsigned where = 77;
            EXPECT_EQ(MaxDifference(v, zero.data(), n, &where), float(c.number("max")));
            EXPECT_EQ(where, c.count("maxidx"));
        }
    }
}

TEST(ZifraReference, LevelSumsAndMeansMatchNumpy) {
    for (const ReferenceCase& c : ReferenceCases("levels")) {
        SCOPED_TRACE(c.label);
        std::vector<float> buf = c.floats("buf");
        unsigned n = c.count("n");
        unsigned s = c.count("step");
        // Here the mean gets the same undivided tolerance as the sum, unlike the means of the
        // plain reductions.
        EXPECT_NEAR(VectorLogSum(buf.data(), n, s), c.number("logsum"), c.number("tol"));
        EXPECT_NEAR(VectorLogMean(buf.data(), n, s), c.number("logmean"), c.number("tol"));
    }
}

TEST(ZifraReference, CovarianceAndScalarProductMatchNumpy) {
    for (const ReferenceCase& c : ReferenceCases("pairs")) {
        SCOPED_TRACE(c.label);
        std::vector<float> a = c.floats("a");
        std::vector<float> b = c.floats("b");
        unsigned n = c.count("n");
        // The two vectors step independently: with sa 1 and sb 2, element 3 pairs a[3] with b[6].
        unsigned sa = c.count("sa");
        unsigned sb = c.count("sb");
        double tol = c.number("tol");
        EXPECT_NEAR(VectorSkalarprodukt(a.data(), sa, b.data(), sb, n), c.number("dot"), tol);
        float meanA = -1;
        // The covariance averages products, so tol is shared out over n, and the added 1e-5 leaves
        // room when n is large. For tol 0.01 and n 100 the two make 0.00011.
        EXPECT_NEAR(VectorKovarianz(a.data(), sa, b.data(), sb, n, &meanA), c.number("cov"),
                    tol / std::max(n, 1u) + 1e-5);
        EXPECT_NEAR(meanA, c.number("meana"), 1e-4);
    }
}

// Feeds the same blocks to both forms of VectorStatistics, the record and the four floats with a
// separate count, and expects both to end with the statistics of all blocks together.
TEST(ZifraReference, StatisticsAccumulateOverBlocks) {
    for (const ReferenceCase& c : ReferenceCases("accumulate")) {
        SCOPED_TRACE(c.label);
        unsigned s = c.count("step");
        StatisticsData_t record;
        // While seen is 0 the first block must replace the nines: data below 9 would otherwise
        // keep 9 as its maximum.
        float four[4] = {9, 9, 9, 9};
        unsigned seen = 0;
        for (unsigned i = 0; i < c.count("blocks"); ++i) {
            std::vector<float> block = c.floats("block" + std::to_string(i));
            unsigned n = c.count("n" + std::to_string(i));
            VectorStatistics(block.data(), n, s, record);
            VectorStatistics(block.data(), n, s, four, &seen);
        }
        double tol = c.number("tol");
        // The two tuples form one initializer list, so they must have the same type. The array
        // holds minimum, maximum, mean and mean square in that order.
        for (auto [minimum, maximum, mean, meanSquare, count] :
             {std::tuple{record.minimum, record.maximum, record.mean, record.meanSquare, record.count},
              std::tuple{four[0], four[1], four[2], four[3], seen}}) {
            EXPECT_EQ(minimum, float(c.number("min")));
            EXPECT_EQ(maximum, float(c.number("max")));
            EXPECT_NEAR(mean, c.number("mean"), tol);
            EXPECT_NEAR(meanSquare, c.number("meansq"), tol);
            EXPECT_EQ(count, c.count("seen"));
        }
        // stdDev is read only after calc_stddev has run on the fully accumulated record.
        record.calc_stddev();
        EXPECT_NEAR(record.stdDev, c.number("stddev"), 1e-3);
        EXPECT_TRUE(record.valid());
    }
}

// Boxes are added one after another to the same running outputs. The fields numbered k hold the
// expected state after box k, not the figures of that box alone, so the order of the boxes
// matters.
TEST(ZifraReference, SubMatrixStatisticsAccumulate) {
    for (const ReferenceCase& c : ReferenceCases("matrix")) {
        SCOPED_TRACE(c.label);
        std::vector<float> m = c.floats("m");
        unsigned rows = c.count("rows");
        unsigned cols = c.count("cols");
        float minimum = 0, maximum = 0, sum = 0, mean = 0, rms = 0, levelSum = 0, levelMean = 0;
        unsigned count = 0, levelCount = 0;
        double tol = c.number("tol");
        for (unsigned i = 0; i < c.count("boxes"); ++i) {
            SCOPED_TRACE(i);
            std::string k = std::to_string(i);
            const std::vector<double>& box = c.values("box" + k);
            // A box is stored as column, row, width, height; the calls below likewise take cols
            // before rows.
            unsigned col = unsigned(box[0]), row = unsigned(box[1]), w = unsigned(box[2]), h = unsigned(box[3]);
            // The last argument is true for the first box only, which starts the running values
            // anew; later boxes build on them. A box that is refused ends the test, as the
            // expected values after it would no longer apply.
            ASSERT_TRUE(MatrixElementStats(m.data(), cols, rows, col, row, w, h, minimum, maximum, sum, mean, rms,
                                           count, i == 0));
            ASSERT_TRUE(
                MatrixElementLogStats(m.data(), cols, rows, col, row, w, h, levelSum, levelMean, levelCount, i == 0));
            EXPECT_EQ(minimum, float(c.number("min" + k)));
            EXPECT_EQ(maximum, float(c.number("max" + k)));
            EXPECT_NEAR(sum, c.number("sum" + k), tol);
            EXPECT_NEAR(mean, c.number("mean" + k), tol);
            EXPECT_NEAR(rms, c.number("rms" + k), tol);
            EXPECT_EQ(count, c.count("count" + k));
            EXPECT_NEAR(levelSum, c.number("lsum" + k), tol);
            EXPECT_NEAR(levelMean, c.number("lmean" + k), tol);
            // The level statistics keep a count of their own, which must agree with the plain one.
            EXPECT_EQ(levelCount, c.count("count" + k));
        }
    }
}

TEST(ZifraReference, QuantileOfHalfIsTheMedian) {
    for (const ReferenceCase& c : ReferenceCases("median")) {
        SCOPED_TRACE(c.label);
        std::vector<float> v = c.floats("v");
        // quantile reorders its input, leaving it in ascending order, so it is given a vector that
        // belongs to the test and not the case's data.
        EXPECT_NEAR(numeric::quantile(v.data(), unsigned(v.size()), 0.5f), c.number("median"), c.number("tol"));
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }
}

// Fits a line through number pairs stored one after another, then fixes one parameter at a time
// and solves for the other.
TEST(ZifraReference, RegressionMatchesLeastSquares) {
    for (const ReferenceCase& c : ReferenceCases("linreg")) {
        SCOPED_TRACE(c.label);
        std::vector<float> p = c.floats("points");
        std::valarray<float> points(p.data(), p.size());
        double tol = c.number("tol");
        auto [offset, slope] = linreg(points);
        // The allowance grows with the size of the offset: an offset of 100 gets 101 * tol, and 0
        // still gets tol.
        EXPECT_NEAR(offset, c.number("offset"), tol * (1 + std::fabs(c.number("offset"))));
        EXPECT_NEAR(slope, c.number("slope"), tol);
        EXPECT_NEAR(linreg_slope(points, float(c.number("fixedoffset"))), c.number("slopethrough"), tol);
        EXPECT_NEAR(linreg_offset(points, float(c.number("fixedslope"))), c.number("offsetfor"), tol * 10);
        // An odd last element is ignored.
        std::valarray<float> odd(p.size() + 1);
        // The slice copies all points to the front. The 1e6 behind them would shift the fit if it
        // were used, and the two results must be exactly equal.
        odd[std::slice(0, p.size(), 1)] = points;
        odd[p.size()] = 1e6f;
        EXPECT_EQ(linreg(odd), linreg(points));
    }
}

TEST(ZifraReference, LevelConversionMatchesNumpy) {
    for (const ReferenceCase& c : ReferenceCases("todB")) {
        SCOPED_TRACE(c.label);
        // The floor is passed as float, while value and reference stay double.
        EXPECT_NEAR(numeric::todB(c.number("value"), c.number("reference"), float(c.number("floor"))),
                    c.number("expect"), c.number("tol"));
    }
}

TEST(ZifraReference, WalksStopAtTheTurningPointsScipyFinds) {
    for (const ReferenceCase& c : ReferenceCases("extremes")) {
        std::vector<float> v = c.floats("v");
        unsigned right = c.count("rightbound");
        unsigned left = c.count("leftbound");
        // The lists starts, rkind, rpos, lkind and lpos run in parallel: entry i holds a start,
        // and the kind and position each walk from there must report.
        const std::vector<double>& starts = c.values("starts");
        for (size_t i = 0; i < starts.size(); ++i) {
            unsigned start = unsigned(starts[i]);
            SCOPED_TRACE(start);
            // The walks move their position argument and return the kind of extreme they met, so
            // each one gets a fresh copy of start.
            unsigned p = start;
            EXPECT_EQ(numeric::NextExtremeRight(v.data(), right, p), int(c.values("rkind")[i]));
            EXPECT_EQ(p, unsigned(c.values("rpos")[i]));
            unsigned q = start;
            EXPECT_EQ(numeric::MaximumIterator(v.data(), right, q), int(c.values("rkind")[i]));
            EXPECT_EQ(q, p);  // without plateaus both walks agree
            unsigned l = start;
            EXPECT_EQ(numeric::NextExtremeLeft(v.data(), left, l), int(c.values("lkind")[i]));
            EXPECT_EQ(l, unsigned(c.values("lpos")[i]));
        }
    }
}

TEST(ZifraReference, FirstHarmonicDetectorFindsTheFundamental) {
    for (const ReferenceCase& c : ReferenceCases("harmonic")) {
        SCOPED_TRACE(c.label);
        std::vector<float> s = c.floats("spectrum");
        // The result is a whole number and is compared exactly; the tolerance passed here is an
        // input of the detector, not of the comparison.
        EXPECT_EQ(numeric::FirstHarmonicDetector(s.data(), unsigned(s.size()), c.count("start"),
                                                 int(c.number("harmonics")), c.number("tolerance")),
                  c.count("expect"));
    }
}

TEST(ZifraReference, BandSumsMatchNumpy) {
    for (const ReferenceCase& c : ReferenceCases("terz")) {
        SCOPED_TRACE(c.label);
        std::vector<float> lines = c.floats("lines");
        // The buffer has room for 200 bands. It is cut to the returned count afterwards, so the
        // size check in ExpectSeries also verifies how many bands were written.
        std::vector<float> bands(200, -1.0f);
        unsigned written = numeric::CTerzKonverter::TerzConversion(bands.data(), lines.data(), unsigned(lines.size()),
                                                                   float(c.number("spacing")), c.number("levels") != 0,
                                                                   int(c.number("type")));
        bands.resize(written);
        ExpectSeries(bands, c.values("bands"), c.number("tol"), "bands");
    }
}

TEST(ZifraReference, BandNumbersMatchTheirFormulas) {
    for (const ReferenceCase& c : ReferenceCases("freq2terz")) {
        SCOPED_TRACE(c.label);
        std::vector<float> f = c.floats("f");
        int type = int(c.number("type"));
        std::vector<float> got;
        for (float x : f)
            got.push_back(numeric::CTerzKonverter::Freq2Terz(x, type));
        ExpectSeries(got, c.values("expect"), c.number("tol"), "band number");
    }
}

TEST(ZifraReference, RecursiveFiltersMatchScipyLfilter) {
    for (const ReferenceCase& c : ReferenceCases("filters")) {
        SCOPED_TRACE(c.label);
        std::vector<float> x = c.floats("x");
        unsigned s = c.count("step");
        // Number of elements that lie in the buffer at step s: 9 floats at step 2 give 8 / 2 + 1 =
        // 5, at 0, 2, 4, 6 and 8. x must not be empty, since size() - 1 would wrap.
        unsigned n = unsigned((x.size() - 1) / s + 1);
        float a = float(c.number("a"));
        float state0 = float(c.number("state0"));
        double tol = c.number("tol");
        std::vector<float> out(x.size(), 0.0f);

        // Two blocks in a row filter as one signal.
        unsigned split = c.count("split");
        // Filters split elements and then the rest with the same state variable, so a kernel that
        // fails to hand its state on differs from the reference at the seam. With split 3 and step
        // 2 the second block starts at buffer slot 6.
        auto twoBlocks = [&](auto kernel, float initial) {
            std::fill(out.begin(), out.end(), 0.0f);
            float state = initial;
            kernel(out.data(), x.data(), split, state);
            kernel(out.data() + size_t(split) * s, x.data() + size_t(split) * s, n - split, state);
            return gather(out, n, s);
        };
        ExpectSeries(
            twoBlocks([&](float* o, const float* i, unsigned k, float& st) { ExpLowPass(o, s, i, s, k, st, a); },
                      state0),
            c.values("lowpass"), tol, "ExpLowPass");
        ExpectSeries(
            twoBlocks([&](float* o, const float* i, unsigned k, float& st) { DcRemoval(o, s, i, s, k, st, a); },
                      state0),
            c.values("dcremoval"), tol, "DcRemoval");
        float decay = float(c.number("peakdecay"));
        ExpectSeries(
            twoBlocks([&](float* o, const float* i, unsigned k, float& st) { ExpPeakHold(o, s, i, s, k, st, decay); },
                      state0),
            c.values("peak"), tol, "ExpPeakHold");

        // The in-place forms weight the old state with their parameter; the first block starts settled.
        for (bool high : {false, true}) {
            // These filters overwrite their input, so each works on a copy of x. The state of -99
            // must be ignored by the first call, whose flag is true, and the second call continues
            // from what the first left. An a of 0.25 reaches them as 0.75.
            std::vector<float> v = x;
            float state = -99;
            auto kernel = high ? VectorHochpass : VectorTiefpass;
            kernel(v.data(), split, s, 1 - a, state, true);
            kernel(v.data() + size_t(split) * s, n - split, s, 1 - a, state, false);
            ExpectSeries(gather(v, n, s), c.values(high ? "hochpass" : "tiefpass"), tol,
                         high ? "Hochpass" : "Tiefpass");
        }

        // AcFilterIp takes no step, so the elements are first packed together; it runs over all n
        // in one call.
        std::vector<float> contiguous = gather(x, n, s);
        float acState = state0;
        AcFilterIp(contiguous.data(), float(c.number("gain")), float(c.number("decay")), &acState, n);
        ExpectSeries(contiguous, c.values("ac"), tol, "AcFilterIp");
    }
}

TEST(ZifraReference, ResamplersMatchNumpyGroupings) {
    for (const ReferenceCase& c : ReferenceCases("resample")) {
        SCOPED_TRACE(c.label);
        std::vector<float> x = c.floats("x");
        unsigned s = c.count("step");
        unsigned n = unsigned((x.size() - 1) / s + 1);
        unsigned m = c.count("m");
        float factor = float(c.number("factor"));
        double tol = c.number("tol");
        std::vector<float> dst(m, -1.0f);
        // Refilling with -12345 before each run makes a slot the kernel skipped stand out, and
        // keeps results of the previous kernel from passing for new ones.
        auto run = [&](auto kernel) {
            std::fill(dst.begin(), dst.end(), -12345.0f);
            kernel(x.data(), n, s, dst.data(), m, factor);
            return dst;
        };
        // Binds the mode number so that Resamling fits the call in run, like the Downsamling
        // functions. In the checks below, adding 2 turns max into mean when shrinking, and adding
        // 4 turns hold into linear when stretching.
        auto mode = [&](unsigned value) {
            return [value](const float* src, unsigned count, unsigned step, float* d, unsigned dc, float f) {
                Resamling(value, src, count, step, d, dc, f);
            };
        };
        // Where the reference is a plain copy, all four modes must agree, as neither grouping nor
        // interpolation applies.
        if (c.has("copy")) {
            for (unsigned value : {0u, 2u, 4u, 6u})
                ExpectSeries(run(mode(value)), c.values("copy"), tol, "copy");
            ExpectSeries(run(DownsamlingMean), c.values("copy"), tol, "copy");
        }
        // A case with mean must also carry max and minmax, since a missing field throws.
        if (c.has("mean")) {
            ExpectSeries(run(DownsamlingMean), c.values("mean"), tol, "DownsamlingMean");
            ExpectSeries(run(mode(2)), c.values("mean"), tol, "Resamling mean");
            ExpectSeries(run(DownsamlingMax), c.values("max"), tol, "DownsamlingMax");
            ExpectSeries(run(mode(0)), c.values("max"), tol, "Resamling max");
            ExpectSeries(run(mode(4)), c.values("max"), tol, "Resamling max ignores interpolation");
            ExpectSeries(run(DownsamlingMinMax), c.values("minmax"), tol, "DownsamlingMinMax");
        }
        // Likewise linear and hold come together. The mode's 2 must make no difference here, just
        // as its 4 made none above.
        if (c.has("linear")) {
            ExpectSeries(run(mode(4)), c.values("linear"), tol, "Resamling linear");
            ExpectSeries(run(mode(6)), c.values("linear"), tol, "Resamling linear");
            ExpectSeries(run(mode(0)), c.values("hold"), tol, "Resamling hold");
            ExpectSeries(run(mode(2)), c.values("hold"), tol, "Resamling hold");
        }
    }
}

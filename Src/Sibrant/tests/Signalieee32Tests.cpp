#include "Sibrant/Signalieee32.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <utility>

using sibranttest::Bytes;
using sibranttest::Golden;
using sibranttest::Shape;

namespace {

CSignalieee32 Signal(std::vector<float> const& samples, unsigned channels = 1) {
    CSignalieee32 s(Shape(static_cast<int>(samples.size() / channels), channels));
    std::copy(samples.begin(), samples.end(), s.begin());
    return s;
}

std::vector<float> Samples(CSignalieee32 const& s) { return std::vector<float>(s.begin(), s.begin() + s.samples()); }

}  // namespace

TEST(Signalieee32, TagAndGoldenImage) {
    EXPECT_EQ(MarshalingYard::ID<CSignalieee32>::id(), 0x32336653u);
    std::vector<uint8_t> image = Golden("signal_f32.bin");
    CSignalieee32 s;
    ASSERT_EQ(ReadBounded(s, image.data(), image.size()), static_cast<int>(image.size()));
    EXPECT_EQ(Samples(std::as_const(s)), (std::vector<float>{0.5f, -1.25f, 3.0e6f}));
    EXPECT_EQ(Bytes(s), image);
}

TEST(Signalieee32, InPlaceArithmetic) {
    CSignalieee32 s = Signal({1, 2, 3, 4});
    CSignalieee32 o = Signal({10, -20, 30, -40});
    struct Case {
        char const* name;
        void (*apply)(CSignalieee32&, CSignalieee32 const&);
        std::vector<float> expected;
    } const cases[] = {
        {"assign", [](CSignalieee32& x, CSignalieee32 const&) { x = 7.0f; }, {7, 7, 7, 7}},
        {"add", [](CSignalieee32& x, CSignalieee32 const& y) { x += y; }, {11, -18, 33, -36}},
        {"subtract", [](CSignalieee32& x, CSignalieee32 const& y) { x -= y; }, {-9, 22, -27, 44}},
        {"weighted", [](CSignalieee32& x, CSignalieee32 const& y) { x.WeightedSum(y, 2.0f, 0.5f); }, {7, -6, 21, -12}},
        {"maximize", [](CSignalieee32& x, CSignalieee32 const& y) { x.Maximize(y); }, {10, 2, 30, 4}},
        {"minimize", [](CSignalieee32& x, CSignalieee32 const& y) { x.Minimize(y); }, {1, -20, 3, -40}},
        {"multiply", [](CSignalieee32& x, CSignalieee32 const&) { x *= -2.0f; }, {-2, -4, -6, -8}},
        {"divide", [](CSignalieee32& x, CSignalieee32 const&) { x /= 4.0f; }, {0.25f, 0.5f, 0.75f, 1}},
        {"divide by 0", [](CSignalieee32& x, CSignalieee32 const&) { x /= 0.0f; }, {1, 2, 3, 4}},
        {"square", [](CSignalieee32& x, CSignalieee32 const&) { x.Square(); }, {1, 4, 9, 16}},
    };
    for (Case const& c : cases) {
        CSignalieee32 x(s);
        c.apply(x, o);
        EXPECT_EQ(Samples(x), c.expected) << c.name;
    }

    CSignalieee32 r = Signal({-4, 0, 9, std::nanf("")});
    r.SquareRoot();
    EXPECT_EQ(Samples(r), (std::vector<float>{0, 0, 3, 0}));
}

TEST(Signalieee32, MultiplyByOneTouchesNothing) {
    std::vector<uint8_t> image = Golden("signal_f32.bin");
    CSignalieee32 attached;
    attached.read(static_cast<void const*>(image.data()));
    attached *= 1.0f;  // would crash through the missing writable view if it touched a sample
    attached /= 0.0f;
    EXPECT_EQ(Samples(std::as_const(attached))[2], 3.0e6f);
}

TEST(Signalieee32, DemuxIntoOneSignalPerChannel) {
    CSignalieee32 s = Signal({0, 1, 2, 3, 4, 5}, 3);
    CTypedSignal<float> outs[3];
    s.demux(outs, true);
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_EQ(outs[i].samples(), 2u);
        EXPECT_EQ(outs[i].begin()[0], static_cast<float>(i));
        EXPECT_EQ(outs[i].begin()[1], static_cast<float>(i + 3));
        EXPECT_EQ(outs[i].channels(), 1u);
    }
}

TEST(Signalieee32, StatisticsEdgeCases) {
    CSignalieee32 empty;
    EXPECT_EQ(empty.Sum(), 0.0f);
    EXPECT_EQ(empty.Mean(), 0.0f);
    EXPECT_EQ(empty.RMS(), 0.0f);
    EXPECT_EQ(empty.MaxMagnitude(), 0.0f);
    EXPECT_EQ(empty.YRange(), std::make_pair(0.0f, 0.0f));

    CSignalieee32 s = Signal({1, 100, 3, 100});
    CSignalieee32 const& c = s;
    auto first = c.begin(0, 0);
    EXPECT_EQ(c.YRange(first, first), std::make_pair(3.4028235e38f, -3.4028235e38f));
    EXPECT_EQ(c.Mean(first, first), 0.0f);
    EXPECT_EQ(c.MeanSquare(first, first), 0.0f);

    CSignalieee32 two = Signal({1, -7, 3, 100}, 2);
    CSignalieee32 const& t = two;
    EXPECT_EQ(t.MeanSquare(t.begin(0, 0), t.end(0, 0)), 5.0f) << "step 2 running mean of 1 and 9";
    EXPECT_EQ(t.Mean(t.begin(0, 1), t.end(0, 1)), 46.5f) << "channel 1 only";
    EXPECT_EQ(t.YRange(t.begin(0, 1), t.end(0, 1)), std::make_pair(-7.0f, 100.0f));
    EXPECT_EQ(t.YRange(), std::make_pair(-7.0f, 100.0f));
}

TEST(Signalieee32, StatisticsMatchNumpyReference) {
    std::vector<uint8_t> text = Golden("statistics_reference.txt");
    ASSERT_FALSE(text.empty());
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string word;
    size_t n = 0;
    in >> word >> n;
    ASSERT_EQ(word, "samples");
    std::vector<float> samples(n);
    for (float& v : samples)
        in >> v;
    CSignalieee32 s = Signal(samples);
    CSignalieee32 const& c = s;

    std::string name;
    unsigned start = 0;
    unsigned step = 0;
    double expected = 0;
    int checked = 0;
    while (in >> name >> start >> step >> expected) {
        CSignalieee32::const_iterator b(c.begin() + start, step);
        CSignalieee32::const_iterator e(c.begin() + c.samples(), step);
        bool whole = start == 0 && step == 1;
        std::map<std::string, double> got = {
            {"Sum", whole ? c.Sum() : c.Sum(b, e)},
            {"SumSquares", whole ? c.SumSquares() : c.SumSquares(b, e)},
            {"Mean", whole ? c.Mean() : c.Mean(b, e)},
            {"MeanSquare", whole ? c.MeanSquare() : c.MeanSquare(b, e)},
            {"RMS", whole ? c.RMS() : c.RMS(b, e)},
            {"MeanMagnitude", whole ? c.MeanMagnitude() : c.MeanMagnitude(b, e)},
            {"MaxMagnitude", whole ? c.MaxMagnitude() : c.MaxMagnitude(b, e)},
            {"Min", (whole ? c.YRange() : c.YRange(b, e)).first},
            {"Max", (whole ? c.YRange() : c.YRange(b, e)).second},
        };
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_NEAR(got[name], expected, 1e-4 * std::max(1.0, std::abs(expected)))
            << name << " " << start << " " << step;
        ++checked;
    }
    EXPECT_EQ(checked, 27);
}

TEST(Signalieee32, MakeTransposedOfSwapsSamplesAndAxes) {
    CDescription d;
    d.XDims(2);
    d.X(0).size(3);
    d.X(0).delta(0.5f);
    d.X(1).size(2);
    d.X(1).delta(4.0f);
    d.YDims(1);
    CSignalieee32 o(d);
    std::iota(o.begin(), o.begin() + 6, 0.0f);

    CSignalieee32 t;
    t.MakeTransposedOf(o);
    EXPECT_EQ(Samples(t), (std::vector<float>{0, 3, 1, 4, 2, 5}));
    EXPECT_EQ(t.description().X(0).size(), 2);
    EXPECT_EQ(t.description().X(0).delta(), 4.0f);
    EXPECT_EQ(t.description().X(1).size(), 3);
    EXPECT_EQ(t.description().X(1).delta(), 0.5f);

    t.MakeTransposedOf(t);
    EXPECT_EQ(Samples(t), Samples(o)) << "transposing twice, in place";

    CSignalieee32 flat = Signal({1, 2, 3});
    CSignalieee32 copy;
    copy.MakeTransposedOf(flat);
    EXPECT_EQ(Samples(copy), Samples(flat));
}

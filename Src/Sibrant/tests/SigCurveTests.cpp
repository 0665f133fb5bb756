// The older curve classes: raw buffer, named signal, equidistant and windowed curves.

#include "Sibrant/SigCurveExt.h"

#include "CurveTestSupport.h"
#include "SibrantTestSupport.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace {

using curvetest::ReadBytes;
using curvetest::Values;
using curvetest::WriteBytes;
using sibranttest::Golden;

// Parsed afresh on each call. One key can carry several rows, as "interp" and "levelsum" do, hence
// the multimap: those tests walk equal_range, while single rows such as "levels" are taken with
// find.
std::multimap<std::string, std::string> Reference() { return curvetest::Reference("curve_reference.txt"); }

// Six samples shared by the record tests. The lowest is -2.25 and the highest 3.75, a span of 6.0,
// and the 8-bit tolerance further down is computed from that span, so changing a sample means
// changing the tolerance and the stored reference bytes too.
std::vector<float> const kValues = {0.0f, 0.5f, 1.0f, -2.25f, 3.75f, 3.0f};

// Builds a curve whose spacing is (xMax - xMin) / size, so xMax lies one spacing beyond the last
// sample. Six values over 0..600 sit at 0, 100, ... 500.
CSigCurve Curve(std::vector<float> const& values, float xMin, float xMax) {
    CSigCurve c(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < values.size(); ++i)
        c.SetAt(i, values[i]);
    c.SetXMinMax(xMin, xMax);
    return c;
}

// A template so that plain and windowed curves get the same header. The curve must already hold
// kValues.size() elements, because only SetAt is used here. A windowed curve gets its window
// afterwards, since that depends on the axis set here.
template <class Curve>
void PrepareGolden(Curve& c, wchar_t const* name, int mode) {
    for (unsigned i = 0; i < kValues.size(); ++i)
        c.SetAt(i, kValues[i]);
    c.SetXMinMax(0, 600);
    c.SetName(name);
    c.SetXUnit(CMeasuringUnit(8, 0, 1, 1.0f, 0));
    c.SetYUnit(CMeasuringUnit(13, 0, 1, 2e-5f, CMeasuringUnit::flagLog));
    c.SetFileCompression(mode);
}

// Everything a failed read must leave alone.
struct CurveState {
    std::wstring name;
    std::vector<float> values;
    float xMin, xMax;
    int mode;
    CMeasuringUnit x, y;

    // Copies the samples out of the curve, so the snapshot stays as it was while the curve is read
    // into again.
    explicit CurveState(CSigCurve const& c)
        : name(c.Name()), values(Values(c)), xMin(c.XMin()), xMax(c.XMax()), mode(c.FileCompression()), x(c.XUnit()),
          y(c.YUnit()) {}
    // Floats are compared exactly, which suits a "nothing changed" check. A NaN sample would make
    // a snapshot differ from itself, so the curves compared this way hold ordinary numbers.
    bool operator==(CurveState const& o) const {
        return name == o.name && values == o.values && xMin == o.xMin && xMax == o.xMax && mode == o.mode && x == o.x &&
               y == o.y;
    }
};

// ---- raw buffer and signal ----

TEST(SigRaw, ShiftDataMovesAndZeroes) {
    // A positive k moves elements to higher indices and a negative one to lower: k 1 turns 1 2 3 4
    // into 0 1 2 3. From a distance equal to the length onwards, in either direction, nothing but
    // zeros remains.
    struct Case {
        int k;
        std::vector<uint32_t> expected;
    } const cases[] = {
        {0, {1, 2, 3, 4}}, {1, {0, 1, 2, 3}},  {-1, {2, 3, 4, 0}}, {3, {0, 0, 0, 1}},
        {4, {0, 0, 0, 0}}, {-4, {0, 0, 0, 0}}, {-9, {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        // The shift works in place, so each case needs a freshly filled buffer.
        CSigRaw raw(4);
        for (uint32_t i = 0; i < 4; ++i)
            raw.Data()[i] = i + 1;
        raw.ShiftData(c.k);
        EXPECT_EQ(std::vector<uint32_t>(raw.Data(), raw.Data() + 4), c.expected) << "k " << c.k;
    }
}

TEST(SigRaw, BuffersAreAlignedZeroedAndBorrowedOnesDoNotGrow) {
    CSigRaw raw(10);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(raw.Data()) % 128, 0u);
    // A marker: if Malloc merely shortened the length while keeping the block, this 7 would still
    // be readable at index 3.
    raw.Data()[3] = 7;
    uint32_t* block = raw.Data();
    EXPECT_EQ(raw.Malloc(5), block) << "enough capacity keeps the block";
    EXPECT_EQ(raw.DLen(), 5u);
    EXPECT_EQ(raw.Data()[3], 0u);
    // Grows from 5 to 8 elements; the elements gained this way must read as zero.
    ASSERT_TRUE(raw.Resize(8));
    EXPECT_EQ(raw.Data()[7], 0u);

    uint32_t outside[4] = {1, 2, 3, 4};
    // From here the object works on an array it does not own. It may shrink within those four
    // elements, but a request for six fails and leaves the length at 4.
    raw.SetBuffer(outside, 4);
    EXPECT_FALSE(raw.Resize(6));
    EXPECT_EQ(raw.DLen(), 4u);
    EXPECT_TRUE(raw.Resize(2));
    EXPECT_EQ(raw.DLen(), 2u);
    // Moves the remaining two elements into a block of the object's own, which lifts the ban on
    // growing: the Resize to 6 below now succeeds and zero-fills the new tail.
    raw.CopyToRealData();
    EXPECT_TRUE(raw.OwnsData());
    EXPECT_NE(raw.Data(), outside);
    EXPECT_EQ(raw.Data()[1], 2u);
    EXPECT_TRUE(raw.Resize(6));
    EXPECT_EQ(raw.Data()[5], 0u);
}

TEST(SigRaw, CopiesTakeTheElementsButNotTheKind) {
    CSigCurve curve = Curve({1, 2, 3}, 0, 3);
    // The cast selects a copy from the base part alone. The new object reports the raw kind
    // although its source is a curve, whereas the curve-to-curve copy below keeps its kind.
    CSigRaw raw(static_cast<CSigRaw const&>(curve));
    EXPECT_EQ(raw.SigId(), sigKindRaw);
    EXPECT_EQ(raw.DLen(), 3u);
    CSigCurve copy(curve);
    EXPECT_TRUE(copy.IsSigCurve());
    EXPECT_EQ(Values(copy), Values(curve));
}

TEST(Signal, NamesAndHeaderCopies) {
    CSigCurve a = Curve({1}, 0, 1);
    a.SetName(L"Motor");
    a.AppendToName(L" links");
    EXPECT_STREQ(a.Name(), L"Motor links");
    // The narrow name functions work in UTF-8: the two bytes c3 bc become the single wide
    // character U+00FC, and NameA turns it back into the same two bytes.
    a.SetNameA("Drehzahl \xc3\xbc");
    EXPECT_STREQ(a.Name(), L"Drehzahl \u00fc");
    EXPECT_STREQ(a.NameA(), "Drehzahl \xc3\xbc");

    a.SetInfoID(7);
    a.SetColor(3);
    a.SetExtName(CString(L"extern"));
    // Copying a header onto itself is reported as false, not as a completed copy.
    EXPECT_FALSE(a.CopyInfo(a));
    // Two samples here against one in the source, so the length check at the end shows that the
    // samples stay out of CopyInfo.
    CSigCurve b = Curve({5, 6}, 0, 2);
    EXPECT_TRUE(b.CopyInfo(a));
    EXPECT_STREQ(b.Name(), a.Name());
    EXPECT_EQ(b.InfoID(), 7u);
    EXPECT_EQ(b.ExtName(), CString(L"extern"));
    EXPECT_EQ(b.Color(), 0) << "CopyInfo takes name and info id only";
    EXPECT_EQ(b.DLen(), 2u);
}

TEST(Signal, OwnedOutsideDataIsReleasedOnHeaderCopy) {
    // Counts its own destructions through a reference, so a test can tell a release (1) from a
    // leak (0) or a double delete (2).
    struct Probe : CObject {
        explicit Probe(int& deleted) : m_deleted(deleted) {}
        ~Probe() override { ++m_deleted; }
        int& m_deleted;
    };
    // Declared ahead of the curves so that it outlives them: a Probe still attached at the end of
    // the scope would write to it while being destroyed.
    int deleted = 0;
    CSigCurve a = Curve({1}, 0, 1);
    // The curve takes ownership: the test itself never deletes the Probe.
    a.AttachExtData(new Probe(deleted));
    CSigCurve b(a);
    EXPECT_EQ(b.ExtData(), nullptr) << "outside data is never copied";
    EXPECT_EQ(deleted, 0);
    // The source has no outside data. The assignment therefore deletes the Probe and leaves a null
    // pointer, not a dangling one.
    a = b;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(a.ExtData(), nullptr);
}

// The record begins with the name, at most 39 bytes of it with a terminating zero at offset 39.
// The cut may not split a UTF-8 sequence, or the name read back would end in half a character.
TEST(Signal, LongNameIsCutToThirtyNineBytesOnAWholeCharacter) {
    CSigCurve c = Curve({1}, 0, 1);
    std::string sixty(60, 'n');
    c.SetNameA(sixty.c_str());
    std::vector<uint8_t> bytes = WriteBytes(c, 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 39), std::string(39, 'n'));
    EXPECT_EQ(bytes[39], 0);
    CSigCurve back;
    ASSERT_TRUE(ReadBytes(back, bytes, 2));
    EXPECT_STREQ(back.NameA(), std::string(39, 'n').c_str());

    // 38 ASCII bytes and a two-byte character: the character does not fit.
    c.SetNameA((std::string(38, 'a') + "\xc3\xa4").c_str());
    // The two-byte character would occupy offsets 38 and 39, and 39 belongs to the terminator. It
    // is dropped whole, so the zero already stands at offset 38.
    bytes = WriteBytes(c, 2);
    EXPECT_EQ(bytes[38], 0);
}

TEST(Signal, UnknownVersionsReadNothing) {
    CSigCurve c = Curve({1, 2}, 0, 2);
    std::vector<uint8_t> bytes = Golden("curve_raw.bin");
    // One version below and one above the accepted 1 and 2. The bytes are those of a valid record,
    // so the version alone must cause the refusal.
    for (unsigned version : {0u, 3u}) {
        EXPECT_FALSE(ReadBytes(c, bytes, version));
        EXPECT_EQ(Values(c), (std::vector<float>{1, 2}));
    }
    EXPECT_EQ(WriteBytes(c, 0).size(), 28u + 2u) << "version 0 writes the data section alone, 8-bit by default";
}

// ---- curve grid, values and changes ----

TEST(SigCurve, IndexRules) {
    // Ten points over 0..10 give a spacing of 1, so position and index agree and the table can be
    // checked by eye.
    CSigCurve c(10);
    c.SetXMinMax(0, 10);
    EXPECT_EQ(c.GetPoint(3), 3.0f);
    // The column a is the rounded index without limits, and limited is the same index held within
    // 0..9. Adding 0.5 and truncating toward zero explains the negative rows: -0.7 gives -0.2 and
    // so 0, while -1.6 gives -1.1 and so -1.
    struct Case {
        float x;
        int a;
        unsigned limited;
    } const cases[] = {{3.4f, 3, 3},
                       {3.5f, 4, 4},
                       {-0.7f, 0, 0},
                       {-1.6f, -1, 0},
                       {99.0f, 99, 9},
                       // Beyond what an index holds (found by the fuzz target): saturated.
                       {1e22f, std::numeric_limits<int>::max(), 9},
                       {-1e22f, std::numeric_limits<int>::min(), 0},
                       {std::nanf(""), 0, 0}};
    for (Case const& k : cases) {
        EXPECT_EQ(c.GetIndexA(k.x), k.a) << k.x;
        EXPECT_EQ(c.GetIndex(k.x), k.limited) << k.x;
        int i = -5;
        // Validation looks at the unlimited index: 99 is rejected although GetIndex would give 9.
        // A NaN position maps to index 0 and therefore counts as valid.
        EXPECT_EQ(c.GetIndexValidate(k.x, i), k.a >= 0 && k.a < 10) << k.x;
    }
    // An axis of zero width has no spacing to divide by. GetIndex falls back to 0, and the
    // validating form fails without touching its output.
    CSigCurve flat(4);
    flat.SetXMinMax(2, 2);
    int untouched = -5;
    EXPECT_EQ(flat.GetIndex(7.0f), 0u);
    EXPECT_FALSE(flat.GetIndexValidate(2, untouched));
    EXPECT_EQ(untouched, -5);
}

// On an axis whose width or scaled distance overflows a float the index is taken in double
// (Python: int(n * (x - lo) / (hi - lo) + 0.5)); an ordinary axis keeps the float rounding.
TEST(SigCurve, IndexOnAnAxisNearTheFloatLimit) {
    float const big = std::numeric_limits<float>::max();
    // With four points, -big..big has a width of twice the largest float, which is infinite in
    // float arithmetic. In double, position 0 gives 4 * 0.5 + 0.5 = 2.5, hence 2. On 0..big the
    // width fits, but four times the distance does not. The row with 0..4 is the ordinary axis for
    // comparison.
    struct Case {
        float lo, hi, x;
        int a;
        unsigned limited;
    } const cases[] = {{-big, big, -big, 0, 0},
                       {-big, big, 0, 2, 2},
                       {-big, big, big / 2, 3, 3},
                       {-big, big, big, 4, 3},
                       {-3e38f, 2e38f, 0, 2, 2},
                       {0, big, big / 2, 2, 2},
                       {0, big, big, 4, 3},
                       {0, big, 1e30f, 0, 0},
                       {-big, 0, -big / 4, 3, 3},
                       {0, 4, 1.5f, 2, 2},
                       {0, 4, -1e22f, std::numeric_limits<int>::min(), 0}};
    for (Case const& k : cases) {
        CSigCurve c(4);
        c.SetXMinMax(k.lo, k.hi);
        EXPECT_EQ(c.GetIndexA(k.x), k.a) << k.lo << " " << k.hi << " " << k.x;
        EXPECT_EQ(c.GetIndex(k.x), k.limited) << k.lo << " " << k.hi << " " << k.x;
    }
}

TEST(SigCurve, GetValueAgreesWithNumpyInterp) {
    CSigCurve c = Curve(kValues, 0, 600);
    auto reference = Reference();
    auto range = reference.equal_range("interp");
    // Without this check a reference lacking "interp" rows would let the loop run zero times and
    // the test pass.
    ASSERT_NE(range.first, range.second);
    for (auto it = range.first; it != range.second; ++it) {
        float x = 0, expected = 0;
        std::istringstream(it->second) >> x >> expected;
        EXPECT_NEAR(c.GetValue(x), expected, 1e-5) << "x " << x;
    }
    // With no samples to interpolate between, the result is 0.
    EXPECT_EQ(CSigCurve().GetValue(3), 0.0f);
}

// Positions that are no number, and axes whose spacing is too small to invert, read defined
// samples.
TEST(SigCurve, GetValueOfAnyPositionOnAnyAxis) {
    CSigCurve c = Curve({1, 2, 3, 4}, 0, 4);
    // NaN reads the first sample; the infinities below read the sample at their own end of the
    // curve.
    EXPECT_EQ(c.GetValue(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(c.GetValue(std::numeric_limits<float>::infinity()), 4.0f);
    EXPECT_EQ(c.GetValue(-std::numeric_limits<float>::infinity()), 1.0f);
    // 64 points over 1e-38: the spacing's inverse is beyond the largest float.
    std::vector<float> ramp(64);
    // Each sample equals its index, so the value read back is the fractional position the lookup
    // arrived at.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    CSigCurve tiny = Curve(ramp, 0, 1e-38f);
    // Makes sure the case is the intended one: 1e-38 / 64 is about 1.6e-40, whose inverse of about
    // 6.4e39 exceeds the float maximum near 3.4e38. A lookup multiplying by that inverse would
    // yield infinity.
    ASSERT_TRUE(std::isinf(1.0f / tiny.XDelta()));
    EXPECT_NEAR(tiny.GetValue(tiny.GetPoint(20) + 0.5f * tiny.XDelta()), 20.5f, 1e-3f);
    // Half of the axis width, so half of the 64 points: 32.
    EXPECT_NEAR(tiny.GetValue(5e-39f), 32.0f, 1e-3f);
}

TEST(SigCurve, RangesAndDistances) {
    CSigCurve c = Curve(kValues, 0, 600);
    // Each half of the range is a pair of position and value: the lowest sample has index 3 and so
    // position 300, the highest has index 4 and position 400.
    CSignal::Range r = c.YRange();
    EXPECT_EQ(r.first, std::make_pair(300.0f, -2.25f));
    EXPECT_EQ(r.second, std::make_pair(400.0f, 3.75f));
    float lo = 99, hi = 99;
    // Indices 12 to 15 lie beyond the six samples, so the outputs keep the 99 they came in with.
    // Callers have to preset them.
    c.GetYRangeXI(lo, hi, 12u, 15u);
    EXPECT_EQ(lo, 99.0f);
    // Both ends count: indices 0 to 2 cover 0, 0.5 and 1, and the highest is the value at index 2.
    c.GetYRangeXI(lo, hi, 0u, 2u);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
    c.GetYRangeX(lo, hi, 250, 1000);
    EXPECT_EQ(lo, -2.25f);
    EXPECT_EQ(hi, 3.75f);

    CSigCurve empty;
    lo = hi = 42;
    empty.GetYRange(lo, hi);
    EXPECT_EQ(lo, 42.0f);
    EXPECT_EQ(empty.YRange(), CSignal::Range({0.0f, 0.0f}, {0.0f, 0.0f}));

    unsigned index = 0;
    // Distances run to the points, not to the lines between them. (-3, 4) is a 3-4-5 triangle away
    // from the first point (0, 0), and (110, 0.5) is 10 from (100, 0.5).
    EXPECT_FLOAT_EQ(c.PointDistance(-3, 4, &index), 5.0f);
    EXPECT_EQ(index, 0u);
    // The last value also counts at the axis end. The sample itself is at (500, 3), yet the result
    // 5 is the distance to (600, 3), reported with index 5.
    EXPECT_FLOAT_EQ(c.PointDistance(603, 7, &index), 5.0f);
    EXPECT_EQ(index, 5u);
    EXPECT_FLOAT_EQ(c.PointDistance(110, 0.5f, &index), 10.0f);
    EXPECT_EQ(index, 1u);
}

TEST(SigCurve, ArithmeticTable) {
    std::vector<float> const v = {4, -1, 0, 9};
    // One element shorter than v on purpose: where two curves are combined, the fourth element has
    // no partner and must stay 9.
    std::vector<float> const w = {2, 3, -5};
    struct Case {
        char const* name;
        // The lambdas capture nothing, so they convert to plain function pointers. The rows that
        // take no second curve simply ignore it.
        void (*apply)(CSigCurve&, CSigCurve const&);
        // Some rows worked out: "weight" makes 4 + 0.5 * 2 = 5, "squared" makes -1 + 2 * 3 * 3 =
        // 17 and "subsq" makes -1 - 9 = -10. Division by zero changes nothing, and the square root
        // of a negative value becomes 0.
        std::vector<float> expected;
    } const cases[] = {
        {"=c", [](CSigCurve& a, CSigCurve const&) { a = 2.5f; }, {2.5f, 2.5f, 2.5f, 2.5f}},
        {"+=c", [](CSigCurve& a, CSigCurve const&) { a += 1; }, {5, 0, 1, 10}},
        {"-=c", [](CSigCurve& a, CSigCurve const&) { a -= 1; }, {3, -2, -1, 8}},
        {"*=c", [](CSigCurve& a, CSigCurve const&) { a *= -2; }, {-8, 2, -0.0f, -18}},
        {"/=c", [](CSigCurve& a, CSigCurve const&) { a /= 4; }, {1, -0.25f, 0, 2.25f}},
        {"/=0", [](CSigCurve& a, CSigCurve const&) { a /= 0; }, {4, -1, 0, 9}},
        {"+=o", [](CSigCurve& a, CSigCurve const& b) { a += b; }, {6, 2, -5, 9}},
        {"-=o", [](CSigCurve& a, CSigCurve const& b) { a -= b; }, {2, -4, 5, 9}},
        {"weight", [](CSigCurve& a, CSigCurve const& b) { a.AddWithWeight(b, 0.5f); }, {5, 0.5f, -2.5f, 9}},
        {"squared", [](CSigCurve& a, CSigCurve const& b) { a.AddSquared(b, 2); }, {12, 17, 50, 9}},
        {"subsq", [](CSigCurve& a, CSigCurve const& b) { a.SubtractSquared(b); }, {0, -10, -25, 9}},
        {"min", [](CSigCurve& a, CSigCurve const& b) { a.Min(b); }, {2, -1, -5, 9}},
        {"max", [](CSigCurve& a, CSigCurve const& b) { a.Max(b); }, {4, 3, 0, 9}},
        {"abs", [](CSigCurve& a, CSigCurve const&) { a.Abs(); }, {4, 1, 0, 9}},
        {"clip up", [](CSigCurve& a, CSigCurve const&) { a.Clip(3, true); }, {3, -1, 0, 3}},
        {"clip low", [](CSigCurve& a, CSigCurve const&) { a.Clip(0, false); }, {4, 0, 0, 9}},
        {"sqrt", [](CSigCurve& a, CSigCurve const&) { a.SquareRoot(); }, {2, 0, 0, 3}},
        {"square", [](CSigCurve& a, CSigCurve const&) { a.Square(); }, {16, 1, 0, 81}},
        {"mirror y", [](CSigCurve& a, CSigCurve const&) { a.MirrorY(); }, {-4, 1, -0.0f, -9}},
        {"mirror x", [](CSigCurve& a, CSigCurve const&) { a.MirrorX(); }, {9, 0, -1, 4}},
    };
    CSigCurve const other = Curve(w, 0, 3);
    for (Case const& k : cases) {
        CSigCurve a = Curve(v, 0, 4);
        k.apply(a, other);
        // Vector equality treats 0 and -0 as equal, so the -0.0f entries do not pin the sign of a
        // zero.
        EXPECT_EQ(Values(a), k.expected) << k.name;
    }
    // Mirroring reverses the samples and negates the axis with its ends swapped: 1..5 becomes
    // -5..-1, keeping the lower limit first.
    CSigCurve m = Curve(v, 1, 5);
    m.MirrorX();
    EXPECT_EQ(m.XMin(), -5.0f);
    EXPECT_EQ(m.XMax(), -1.0f);
}

TEST(SigCurve, LogUsesTheUnitPower) {
    CSigCurve c = Curve({100, 0, -3, 1e-3f}, 0, 4);
    // Power 2 selects 10 * log10: 100 becomes 20 and 1e-3 becomes -30. Zero and negative values
    // have no logarithm and become 0. Afterwards the unit has power 1 and is marked logarithmic.
    c.SetYUnit(CMeasuringUnit(13, 0, 2, 1.0f, 0));
    c.Log(1);
    EXPECT_FLOAT_EQ(c[0], 20.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.0f);
    EXPECT_FLOAT_EQ(c[3], -30.0f);
    EXPECT_EQ(c.YUnit().power(), 1);
    EXPECT_TRUE(c.YUnit().is_log());

    CSigCurve p = Curve({2e-5f * 1000}, 0, 1);
    // Power 1 selects 20 * log10: the sample is 1000 times the reference, which gives 60. The
    // reference passed to Log is then stored in the unit.
    p.SetYUnit(CMeasuringUnit(13, 0, 1, 1.0f, 0));
    p.Log(2e-5f);
    EXPECT_NEAR(p[0], 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(p.YUnit().logref(), 2e-5f);

    // 20 * log10(v / 2) for a unit whose power is 0 (numpy: 0, 20, 40), never infinite.
    CSigCurve bare = Curve({2, 20, 200}, 0, 3);
    bare.SetYUnit(CMeasuringUnit(13, 0, 0, 1.0f, 0));
    bare.Log(2);
    EXPECT_EQ(Values(bare), (std::vector<float>{0, 20, 40}));
    EXPECT_TRUE(bare.YUnit().is_log());
}

TEST(SigCurve, Cuts) {
    CSigCurve c = Curve({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10);
    c.CutLeft(-3);
    c.CutLeft(12);
    EXPECT_EQ(c.DLen(), 10u) << "cuts outside the grid change nothing";
    // Position 2.2 rounds to index 2, so two samples go. The new lower limit is the requested 2.2
    // itself, not the grid point 2.
    c.CutLeft(2.2f);
    EXPECT_EQ(Values(c), (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(c.XMin(), 2.2f);
    EXPECT_EQ(c.XLen(), 8u);
    // The position is taken from the grid as it stands after the left cut. The sample at the cut
    // is kept, so indices 0 to 3 remain.
    c.CutRight(c.GetPoint(3));
    EXPECT_EQ(Values(c), (std::vector<float>{2, 3, 4, 5}));
}

TEST(SigCurve, ResizeMovesTheWindow) {
    // The limits are passed by reference and come back snapped to the grid. -1.6 snaps to -1, so
    // -1.6..12 yields 13 values: one zero in front, the ten old ones and two zeros behind. A
    // window that is empty after snapping (4 to 4.2) or reversed gives 0 and leaves the samples
    // alone, though the limits may still have been snapped.
    struct Case {
        float from, to;
        int result;
        float snappedFrom, snappedTo;
        std::vector<float> values;
    } const cases[] = {
        {2, 5, 1, 2, 5, {2, 3, 4}},
        // Growing to the left keeps all former values: a zero comes in at the front.
        {-2, 10, 1, -1, 10, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-1.6f, 12, 1, -1, 12, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}},
        {4, 4.2f, 0, 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {6, 3, 0, 6, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (Case const& k : cases) {
        CSigCurve c = Curve({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10);
        float from = k.from, to = k.to;
        EXPECT_EQ(c.Resize(from, to), k.result) << k.from;
        EXPECT_EQ(from, k.snappedFrom);
        EXPECT_EQ(to, k.snappedTo);
        EXPECT_EQ(Values(c), k.values) << k.from;
        if (k.result) {
            EXPECT_EQ(c.XMin(), k.snappedFrom);
            EXPECT_EQ(c.XMax(), k.snappedTo);
        }
    }
    CSigCurve empty;
    // At the resulting spacing of 0.01, the stretch from 0.1 to 0.2 holds ten values.
    float from = 0.1f, to = 0.2f;
    EXPECT_EQ(empty.Resize(from, to), 1) << "an empty curve gets 100 values over 0..1 first";
    EXPECT_EQ(empty.DLen(), 10u);
    EXPECT_FLOAT_EQ(empty.XMin(), 0.1f);
}

TEST(SigCurve, AppendAndSameSize) {
    CSigCurve a = Curve({1, 2}, 0, 2);
    // Starts where the first curve ends and has the same spacing of 1, so the joined samples fill
    // 0..5 evenly.
    CSigCurve b = Curve({3, 4, 5}, 2, 5);
    a.Append(b);
    EXPECT_EQ(Values(a), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(a.XMax(), 5.0f);
    EXPECT_EQ(a.XLen(), 5u);
    CSigCurve z;
    // Takes over length and axis but not the samples, which start as zeros; FitTogether then
    // accepts the pair.
    z.MakeSameSize(b);
    EXPECT_EQ(Values(z), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(z.XMin(), 2.0f);
    EXPECT_TRUE(z.FitTogether(&b));
    // Looks for a sample equal to the value: 4 is found at index 1, while 4.5, lying between two
    // samples, gives -1.
    EXPECT_EQ(b.GetIndexFromY(4), 1);
    EXPECT_EQ(b.GetIndexFromY(4.5f), -1);
}

// ---- file records ----

TEST(SigCurveFile, RawAndEightBitRecordsMatchGoldenBytes) {
    // Mode 0 stores the samples as floats, mode 1 as one-byte codes between the lowest and highest
    // value.
    for (auto [mode, golden] : {std::pair{0, "curve_raw.bin"}, std::pair{1, "curve_8bit.bin"}}) {
        CSigCurve c(static_cast<unsigned>(kValues.size()));
        PrepareGolden(c, L"Spektrum", mode);
        std::vector<uint8_t> bytes = WriteBytes(c, CSignal::CurrentFileVersion());
        EXPECT_EQ(bytes, Golden(golden)) << golden;
        EXPECT_EQ(c.YUnit().logref(), 2e-5f);
        EXPECT_EQ(c.XUnit().logref(), 1.0f) << "the signal's own unit keeps its reference";

        CSigCurve back;
        ASSERT_TRUE(ReadBytes(back, bytes, 2)) << golden;
        EXPECT_STREQ(back.Name(), L"Spektrum");
        EXPECT_EQ(back.FileCompression(), mode);
        EXPECT_EQ(back.XMax(), 600.0f);
        EXPECT_EQ(back.XLen(), kValues.size());
        EXPECT_TRUE(back.YUnit().is_log());
        // Raw floats survive the round trip bit for bit, so a second write must reproduce the
        // record. Eight-bit codes lose precision and get the tolerance below.
        if (mode == 0) {
            EXPECT_EQ(WriteBytes(back, 2), bytes);
            EXPECT_EQ(Values(back), kValues);
        }
        // Coding rounds to the nearest of 255 steps across the span of 6.0, so a value is off by
        // at most half a step, about 0.0118. The extra 1e-6 allows for float rounding.
        for (unsigned i = 0; i < kValues.size(); ++i)
            EXPECT_NEAR(back[static_cast<int>(i)], kValues[i], 6.0 / 255 / 2 + 1e-6) << golden << " " << i;
    }
}

TEST(SigCurveFile, EightBitDecodingMatchesNumpyFloat32) {
    CSigCurve back;
    ASSERT_TRUE(ReadBytes(back, Golden("curve_8bit.bin"), 2));
    // The map is a temporary that dies at the end of this statement; that is fine because the
    // stream keeps its own copy of the text.
    std::istringstream in(Reference().find("decoded")->second);
    for (unsigned i = 0; i < kValues.size(); ++i) {
        // The expected floats are given as hexadecimal bit patterns, so the comparison below can
        // be exact with no decimal conversion in between.
        uint32_t bits = 0;
        in >> std::hex >> bits;
        float expected;
        std::memcpy(&expected, &bits, 4);
        EXPECT_EQ(back[static_cast<int>(i)], expected) << i;
    }

    // No compression mode is set, so the default 8-bit coding applies. 0.5 scales to 127.5, is
    // rounded up to code 128 and comes back as 128/255, not as 0.5.
    CSigCurve three = Curve({0, 0.5f, 1}, 0, 3);
    CSigCurve q;
    ASSERT_TRUE(ReadBytes(q, WriteBytes(three, 2), 2));
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_FLOAT_EQ(q[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(q[2], 1.0f);

    // Equal samples have a span of zero, which cannot be divided by. The codes are all 0 and
    // decode to the stored lowest value, so this curve comes back exactly.
    CSigCurve constant = Curve({-7.5f, -7.5f, -7.5f}, 0, 3);
    std::vector<uint8_t> bytes = WriteBytes(constant, 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{0, 0, 0}));
    ASSERT_TRUE(ReadBytes(q, bytes, 2));
    EXPECT_EQ(Values(q), Values(constant));
}

TEST(SigCurveFile, EightBitValuesWithoutACodeTakeTheLowest) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    // A NaN gets code 0 and does not disturb the range of the others: 0 and 1 still become 0 and
    // 255. Once an infinity makes the range infinite, no sample can be scaled and all codes are 0.
    struct Case {
        std::vector<float> values;
        std::vector<uint8_t> codes;
    } const cases[] = {
        {{0, 1, nan}, {0, 255, 0}},
        {{-inf, 0, inf}, {0, 0, 0}},
        {{0, 1, -inf}, {0, 0, 0}},
    };
    for (Case const& c : cases) {
        CSigCurve curve = Curve(c.values, 0, 3);
        std::vector<uint8_t> const bytes = WriteBytes(curve, 2);
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), c.codes);
        CSigCurve back;
        // Checks only that the record is readable, not which values come back.
        EXPECT_TRUE(ReadBytes(back, bytes, 2));
    }
}

TEST(SigCurveFile, RawPayloadAndRecordSize) {
    CSigCurve c = Curve({1, 2, 3, 4, 5, 6, 7}, 0, 7);
    c.SetFileCompression(0);
    std::vector<uint8_t> bytes = WriteBytes(c, 0);
    // Header and payload are 28 bytes each, the latter being seven floats of four bytes. Offset 4
    // holds the payload size and offset 8 the size of both together, 56.
    ASSERT_EQ(bytes.size(), 28u + 28u);
    EXPECT_EQ(bytes[4], 28);
    EXPECT_EQ(bytes[8], 56);
    CSigCurve empty;
    empty.SetFileCompression(0);
    // Starts with one sample, so the length of 0 afterwards proves that the empty record was
    // really applied.
    CSigCurve back = Curve({9}, 0, 1);
    ASSERT_TRUE(ReadBytes(back, WriteBytes(empty, 2), 2));
    EXPECT_EQ(back.DLen(), 0u);
}

TEST(SigCurveFile, EveryCutFailsAndLeavesTheCurve) {
    for (char const* golden : {"curve_raw.bin", "curve_8bit.bin", "curve_ext.bin"}) {
        std::vector<uint8_t> image = Golden(golden);
        ASSERT_FALSE(image.empty());
        bool ext = std::string(golden) == "curve_ext.bin";
        // Stops one byte short of the full image, since the complete record would be read
        // successfully.
        for (size_t length = 0; length < image.size(); ++length) {
            std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
            CSigCurveExt e(3);
            CSigCurve c = Curve({1, 2, 3}, 5, 8);
            // Both curves are built anew on each pass, and the one matching the record becomes the
            // target. The cast gives both branches the same type, so the reference binds to the
            // object and not to a copy.
            CSigCurve& target = ext ? static_cast<CSigCurve&>(e) : c;
            target.SetXMinMax(5, 8);
            target.SetName(L"vorher");
            // Has to follow the axis: the window is limited to 5..8, and with a spacing of 1 the
            // limits 6..7 start at index 1, which is checked below.
            e.SetVMinMax(6, 7);
            e.Date(4);
            CurveState before(target);
            EXPECT_FALSE(ReadBytes(target, cut, 2)) << golden << " cut at " << length;
            EXPECT_TRUE(CurveState(target) == before) << golden << " cut at " << length;
            // Date and window are not part of CurveState, so the windowed curve needs these
            // separate checks.
            if (ext) {
                EXPECT_EQ(e.Date(), 4.0f);
                EXPECT_EQ(e.IMin(), 1);
                EXPECT_EQ(e.VMax(), 7.0f);
            }
        }
    }
}

TEST(SigCurveFile, PayloadBeyondTheFileIsRefused) {
    std::vector<uint8_t> image = Golden("curve_raw.bin");
    ASSERT_FALSE(image.empty());
    // Start of the data section, counted back from the end: 28 header bytes and six floats. The
    // payload size to be falsified lies 4 bytes further on.
    size_t head = image.size() - 28 - 4 * kValues.size();
    // 28 bytes is one float more than the record holds. 0xFFFFFFF0 plus the 28 header bytes would
    // wrap to 12 in 32 bits, so a bounds check on such a sum would let it through.
    for (uint32_t announced : {4u * 7u, 0xFFFFFFF0u}) {
        std::vector<uint8_t> bad = image;
        std::memcpy(bad.data() + head + 4, &announced, 4);
        CSigCurve c = Curve({1, 2}, 0, 2);
        CurveState before(c);
        EXPECT_FALSE(ReadBytes(c, bad, 2)) << announced;
        EXPECT_TRUE(CurveState(c) == before);
    }
}

// ---- windowed curves ----

TEST(SigCurveExt, WindowRules) {
    CSigCurveExt c(10);
    c.SetXMinMax(0, 10);
    // Limits beyond the axis are drawn in to 0..10, which selects all ten indices.
    c.SetVMinMax(-5, 50);
    EXPECT_EQ(c.VMin(), 0.0f);
    EXPECT_EQ(c.VMax(), 10.0f);
    EXPECT_EQ(c.IMin(), 0);
    EXPECT_EQ(c.IMax(), 9);
    // Setting the window by index limits the index to 0 but keeps the position belonging to -3.
    // XLen then counts the window, indices 0 to 4, and not the ten samples.
    c.SetVIMinMax(-3, 4);
    EXPECT_EQ(c.IMin(), 0);
    EXPECT_EQ(c.VMin(), -3.0f);
    EXPECT_EQ(c.XLen(), 5u);
    c.Invalidate();
    EXPECT_FALSE(c.IsValid());
    EXPECT_EQ(c.ILen(), 0);
    EXPECT_EQ(c.AbschnittSumme(0, 10, false), 0.0f);
    EXPECT_EQ(c.PointDistance(1, 1, nullptr), 0.0f);
}

TEST(SigCurveExt, ValuesAndRangesRespectTheWindow) {
    CSigCurveExt c(6);
    for (unsigned i = 0; i < 6; ++i)
        c.SetAt(i, static_cast<float>(i * i));
    c.SetXMinMax(0, 6);
    // The samples are 0 1 4 9 16 25 and the window covers indices 2 to 4. Position 2.5 gives the
    // mean of 4 and 9, and positions outside read the nearest value within the window.
    c.SetVMinMax(2, 4);
    EXPECT_EQ(c.GetValue(0), 4.0f) << "left of the window: the value at IMin";
    EXPECT_EQ(c.GetValue(5.5f), 16.0f);
    EXPECT_EQ(c.GetValue(2.5f), 6.5f);
    float lo = 0, hi = 0;
    c.GetYRange(lo, hi);
    EXPECT_EQ(lo, 4.0f);
    EXPECT_EQ(hi, 16.0f);
    lo = hi = -1;
    // Plain int arguments select the windowed overload and the u suffix below the other one, so
    // the suffix decides which samples are seen.
    c.GetYRangeXI(lo, hi, 5, 5);
    EXPECT_EQ(lo, -1.0f) << "the windowed form leaves the outputs outside the window";
    c.GetYRangeXI(lo, hi, 5u, 5u);
    EXPECT_EQ(lo, 25.0f) << "the unsigned form ignores the window";
    c += 1.0f;
    EXPECT_EQ(Values(c), (std::vector<float>{0, 1, 5, 10, 17, 25})) << "only the window changes";
}

// An invalid window has no values: the queries give their neutral results.
TEST(SigCurveExt, AnInvalidWindowGivesNeutralResults) {
    CSigCurveExt invalidated(10);
    invalidated.SetXMinMax(0, 10);
    invalidated.ResetVMinMax();
    // A value other than the neutral 0, so a query that still read a sample would be noticed.
    for (unsigned i = 0; i < 10; ++i)
        invalidated.SetAt(i, 7.0f);
    invalidated.Invalidate();
    ASSERT_FALSE(invalidated.IsValid());
    // Data without a window: the header's IMax -1 stays when only the data are sized.
    CSigCurveExt unwindowed;
    CSigCurve source(4);
    source.SetXMinMax(0, 4);
    // Called through the base class so that the data get their size while the window stays unset;
    // the two assertions confirm that state before it is used.
    static_cast<CSigCurve&>(unwindowed).MakeSameSize(source);
    ASSERT_EQ(unwindowed.DLen(), 4u);
    ASSERT_EQ(unwindowed.IMax(), -1);
    for (CSigCurveExt* c : {&invalidated, &unwindowed}) {
        EXPECT_EQ(c->GetValue(-1.0f), 0.0f);
        EXPECT_EQ(c->GetValue(50.0f), 0.0f);
        EXPECT_EQ(c->PointDistance(1.0f, 1.0f, nullptr), 0.0f);
        EXPECT_EQ(c->AbschnittSumme(0.0f, 10.0f, false), 0.0f);
    }
}

TEST(SigCurveExt, SectionSumsAgreeWithNumpyLevelSums) {
    // Kept in a variable because the iterators taken from it below must stay valid throughout the
    // loop.
    auto reference = Reference();
    std::istringstream levelsIn(reference.find("levels")->second);
    std::vector<float> levels;
    for (float v; levelsIn >> v;)
        levels.push_back(v);
    ASSERT_EQ(levels.size(), 6u);
    CSigCurveExt c(6);
    for (unsigned i = 0; i < 6; ++i)
        c.SetAt(i, levels[i]);
    c.SetXMinMax(0, 6);
    // Opens the window to the whole axis so that the sums can reach all six levels.
    c.ResetVMinMax();
    auto range = reference.equal_range("levelsum");
    ASSERT_NE(range.first, range.second);
    for (auto it = range.first; it != range.second; ++it) {
        int i = 0, j = 0;
        double expected = 0;
        std::istringstream(it->second) >> i >> j >> expected;
        EXPECT_NEAR(c.AbschnittSumme(static_cast<float>(i), static_cast<float>(j), true), expected, 1e-3)
            << i << ".." << j;
    }
    CSigCurveExt zero(2);
    zero.SetXMinMax(0, 2);
    // Two levels of 0 add up as powers: 10 * log10(1 + 1), about 3.01. The section runs past the
    // axis end at 2, and only existing samples count.
    EXPECT_NEAR(zero.AbschnittSumme(0, 10, true), 10 * std::log10(2.0), 1e-5);
    EXPECT_EQ(zero.AbschnittSumme(0, 10, false), 0.0f);
    EXPECT_EQ(c.AbschnittSumme(7, 9, false), 0.0f);
}

TEST(SigCurveExt, WeightedAdditionAndWindowExtension) {
    CSigCurveExt target(10);
    target.SetXMinMax(0, 10);
    CSigCurve plain = Curve({1, 1, 1, 1, 1}, 0, 5);
    target.AddWithWeight(plain, 2);
    EXPECT_EQ(Values(target), (std::vector<float>{2, 2, 2, 2, 2, 0, 0, 0, 0, 0}));
    target.AddWithWeight(plain, 0);
    // The last argument shifts the target: the squares go in from index 8 onwards. Only two of the
    // five samples fit and the rest are dropped. The weight of 0 before it must leave no trace.
    target.AddSquared(plain, 1, 8);
    EXPECT_EQ(Values(target), (std::vector<float>{2, 2, 2, 2, 2, 0, 0, 0, 1, 1}));

    CSigCurveExt a(10), b(10);
    a.SetXMinMax(0, 10);
    b.SetXMinMax(0, 10);
    for (unsigned i = 0; i < 10; ++i)
        b.SetAt(i, static_cast<float>(i + 1));
    a.SetVIMinMax(4, 5);
    b.SetVIMinMax(2, 7);
    // The window of a grows from 4..5 to 2..7. Only the indices gained (2, 3, 6 and 7) take the
    // values of b; 4 and 5 keep the zeros of a, although b has 5 and 6 there.
    a ^= b;
    EXPECT_EQ(a.IMin(), 2);
    EXPECT_EQ(a.IMax(), 7);
    EXPECT_EQ(Values(a), (std::vector<float>{0, 0, 3, 4, 0, 0, 7, 8, 0, 0}));

    // Five points over the same axis, so a spacing of 2 against 1: indices of the two curves no
    // longer mean the same positions.
    CSigCurveExt other(5);
    other.SetXMinMax(0, 10);
    other = 9.0f;
    CSigCurveExt before(a);
    a ^= other;
    EXPECT_EQ(Values(a), Values(before)) << "another spacing changes nothing";
}

TEST(SigCurveExt, FileRecordCarriesDateAndWindow) {
    CSigCurveExt c(static_cast<unsigned>(kValues.size()));
    PrepareGolden(c, L"Ordnung 2", 0);
    c.Date(12.5f);
    // Set after the axis, which PrepareGolden puts at 0..600. At a spacing of 100 the window
    // 100..400 covers indices 1 to 4, as the curve read back must show.
    c.SetVMinMax(100, 400);
    c.CurveId(5);
    std::vector<uint8_t> bytes = WriteBytes(c, 2);
    EXPECT_EQ(bytes, Golden("curve_ext.bin"));

    CSigCurveExt back;
    ASSERT_TRUE(ReadBytes(back, bytes, 2));
    EXPECT_EQ(back.Date(), 12.5f);
    EXPECT_EQ(back.VMin(), 100.0f);
    EXPECT_EQ(back.VMax(), 400.0f);
    EXPECT_EQ(back.IMin(), 1);
    EXPECT_EQ(back.IMax(), 4);
    EXPECT_TRUE(back.IsSigCurveExt());

    // Version 1: no tail; the window is the whole curve and the date 0.
    std::vector<uint8_t> v1 = WriteBytes(c, 1);
    EXPECT_EQ(v1.size(), bytes.size() - 12);
    CSigCurveExt old;
    ASSERT_TRUE(ReadBytes(old, v1, 1));
    EXPECT_EQ(old.Date(), 0.0f);
    EXPECT_EQ(old.IMin(), 0);
    EXPECT_EQ(old.IMax(), 5);
    EXPECT_EQ(old.VMax(), 600.0f);
}

}  // namespace

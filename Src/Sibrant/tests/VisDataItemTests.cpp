// Visualisation data items: names, storage, vectors and integer vectors.

#include "Sibrant/VisDataVector.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace sibranttest;

namespace {

using R = std::pair<float, float>;

// Exposes the storage operations.
class RawItem : public CVisDataVector {
public:
    using CVisDataItem::AllocRawData;
    using CVisDataItem::ExpandRawData;
};

}  // namespace

// The text has its own fixed order, not that of the bits: 0x02 yields Hg, which stands fourth for
// 0x3F. A part keeps its separator without Bg in front, so 0x10 alone reads |Fg.
TEST(VisDataItem, TextsOfKindsAndDisplayModes) {
    struct Case {
        int bits;
        wchar_t const* text;
    } const modes[] = {{0, L""},         {0x01, L"Bg"},  {0x10, L"|Fg"},
                       {0x11, L"Bg|Fg"}, {0x02, L"|Hg"}, {0x3F, L"Bg|Fg|Th|Hg|Sb|St"}};
    for (auto const& c : modes)
        EXPECT_EQ(std::wstring(CVisDataItem::DisplayModeName(c.bits)), c.text) << c.bits;

    std::wstring const kinds[] = {L"(unknown)",    L"Vector", L"IntVector", L"Polygon",
                                  L"Vector-Array", L"Grid",   L"(unknown)"};
    for (int type = 0; type <= 6; ++type)
        EXPECT_EQ(std::wstring(CVisDataItem::DataTypeName(type)), kinds[type]) << type;
}

// Capacity counts the terminator: 39 characters fill the initial 40, and 40 characters need 41.
// The buffer grows to the exact need and does not shrink for a shorter name. Appending 40
// characters to the 5 of the short name needs 5 + 40 + 1 = 46.
TEST(VisDataItem, NameBufferGrowsOnlyWhenNeeded) {
    CVisDataVector item;
    EXPECT_EQ(item.NameCapacity(), 40u);
    item.SetName(std::wstring(39, L'a').c_str());
    EXPECT_EQ(item.NameCapacity(), 40u);
    item.SetName(std::wstring(40, L'b').c_str());
    EXPECT_EQ(item.NameCapacity(), 41u);
    item.SetName(L"short");
    EXPECT_EQ(item.NameCapacity(), 41u);
    item.AppendToName(std::wstring(40, L'c').c_str());
    EXPECT_EQ(item.NameCapacity(), 46u);
    EXPECT_EQ(std::wstring(item.Name()), L"short" + std::wstring(40, L'c'));
}

TEST(VisDataItem, ResetKeepsKindAndCopiesCarryEverything) {
    CVisDataVector source = MakeVector({1, 2, 3}, 5.0f, 0.5f);
    source.SetName(L"Pegel");
    source.SetExtName("extra");
    source.SetItemId(7);
    source.SetColourCode(3);
    source.AddDisplayMode(0x11);
    source.RemoveDisplayMode(0x01);
    int const key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    source.SetClavis8Data(key);
    source.YUnit().power(2);

    CVisDataVector copy(source);
    EXPECT_EQ(std::wstring(copy.Name()), L"Pegel");
    EXPECT_EQ(copy.ExtName(), CString(L"extra"));
    EXPECT_EQ(copy.ItemId(), 7);
    EXPECT_EQ(copy.DisplayMode(), 0x10u);
    // One shared bit is enough: 0x30 asks for two bits and the item has just 0x10.
    EXPECT_TRUE(copy.HasDisplayMode(0x30));
    EXPECT_EQ(copy.ClavisData()[7], 8);
    EXPECT_EQ(copy.YUnit().power(), 2);
    EXPECT_EQ(copy.DLen(), 3u);
    EXPECT_EQ(copy.XDelta(), 0.5f);
    EXPECT_EQ(copy[2], 3.0f);
    // The range ends one step past the last sample, which sits at 6.0: 5.0 + 3 * 0.5 = 6.5.
    EXPECT_EQ(copy.XRange(), (R{5.0f, 6.5f}));

    CVisDataIntVector assigned;
    assigned = CVisDataIntVector();
    assigned.CopyInfos(source);
    EXPECT_EQ(assigned.DataType(), CVisDataItem::dtIntVector);
    EXPECT_EQ(assigned.XDelta(), 0.5f);

    // The defaults are not all zero: the item id and the key go to -1, the unit power to 1 and the
    // X range to 0 to 1. The kind survives.
    copy.Reset();
    EXPECT_TRUE(copy.DtIsVector());
    EXPECT_EQ(copy.DLen(), 0u);
    EXPECT_EQ(std::wstring(copy.Name()), L"");
    EXPECT_EQ(copy.ItemId(), -1);
    EXPECT_EQ(copy.ClavisData()[0], -1);
    EXPECT_EQ(copy.YUnit().power(), 1);
    EXPECT_EQ(copy.XRange(), (R{0.0f, 1.0f}));
    EXPECT_FALSE(copy.IsValid());
    EXPECT_TRUE(copy.IsKindOf(RUNTIME_CLASS(CVisDataItem)));
    EXPECT_FALSE(copy.IsKindOf(RUNTIME_CLASS(CVisDataIntVector)));
    EXPECT_TRUE(assigned.IsKindOf(RUNTIME_CLASS(CVisDataVector)));
}

TEST(VisDataItem, RawStorageReusesAndDoubles) {
    RawItem item;
    EXPECT_TRUE(item.AllocRawData(0));
    EXPECT_EQ(item.RawCapacity(), 0u);
    EXPECT_TRUE(item.AllocRawData(100));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(item.FData()) % 128, 0u);
    item.FDataA()[99] = 4.0f;
    float const* before = item.FData();
    // A smaller request keeps the block and its capacity of 100, but clears it over the full
    // length: element 99 lies outside the 10 asked for and still turns from 4 to 0.
    EXPECT_TRUE(item.AllocRawData(10));
    EXPECT_EQ(item.RawCapacity(), 100u);
    EXPECT_EQ(item.FData(), before);
    EXPECT_EQ(item.FData()[99], 0.0f);

    item.FDataA()[99] = 9.0f;
    // Expanding keeps the contents and doubles the capacity until the request fits: 100, 200, 400.
    EXPECT_TRUE(item.ExpandRawData(300));
    EXPECT_EQ(item.RawCapacity(), 400u);
    EXPECT_EQ(item.FData()[99], 9.0f);

    RawItem empty;
    EXPECT_TRUE(empty.ExpandRawData(65));
    EXPECT_EQ(empty.RawCapacity(), 128u);
}

TEST(VisDataVector, RangesPositionsAndInterpolation) {
    CVisDataVector vector = MakeVector({1, 3, 2}, 10.0f, 2.0f);
    EXPECT_EQ(vector.YRange(), (R{1.0f, 3.0f}));
    EXPECT_EQ(vector.XRange(), (R{10.0f, 16.0f}));
    R positions;
    vector.CalcYRangePos(positions);
    EXPECT_EQ(positions, (R{10.0f, 12.0f}));
    // The pair holds the X of the minimum, then that of the maximum. Among equal extremes the
    // first counts: 1 is found at 10 + 2 * 2 = 14 and 5 at 10.
    MakeVector({5, 5, 1, 1}, 10.0f, 2.0f).CalcYRangePos(positions);
    EXPECT_EQ(positions, (R{14.0f, 10.0f}));
    CVisDataVector().CalcYRangePos(positions);
    EXPECT_EQ(positions, (R{0.0f, 0.0f}));

    // Between samples the value is interpolated: 13 lies midway between 12 and 14, so 3 and 2 give
    // 2.5. Past the last sample at 14 its value is held, although the X range runs to 16. 10.0002
    // is 0.0001 of a step past the first sample and snaps to it, giving 1 and not 1.0002.
    struct Case {
        float x;
        float value;
    } const cases[] = {{11.0f, 2.0f},  {13.0f, 2.5f}, {10.0002f, 1.0f}, {-5.0f, 1.0f},    {15.9998f, 2.0f},
                       {100.0f, 2.0f}, {14.5f, 2.0f}, {NAN, 1.0f},      {INFINITY, 2.0f}, {-INFINITY, 1.0f}};
    for (auto const& c : cases)
        EXPECT_FLOAT_EQ(vector.GetValue(c.x), c.value) << c.x;
    EXPECT_EQ(CVisDataVector().GetValue(1.0f), 0.0f);
}

TEST(VisDataVector, Indices) {
    CVisDataVector vector = MakeVector({0, 0, 0, 0}, 0.0f, 1.0f);
    // GetIndexA rounds to the nearest sample and may answer outside the data, GetIndex limits the
    // answer to 0 to 3, and GetIndexValidate refuses such a position and leaves the caller's index
    // untouched.
    EXPECT_EQ(vector.GetIndexA(1.4f), 1);
    EXPECT_EQ(vector.GetIndexA(1.5f), 2);
    EXPECT_EQ(vector.GetIndexA(-2.0f), -1);
    EXPECT_EQ(vector.GetIndex(-2.0f), 0u);
    EXPECT_EQ(vector.GetIndex(9.0f), 3u);
    int index = 77;
    EXPECT_FALSE(vector.GetIndexValidate(4.0f, index));
    EXPECT_EQ(index, 77);
    EXPECT_TRUE(vector.GetIndexValidate(2.6f, index));
    EXPECT_EQ(index, 3);
    EXPECT_FLOAT_EQ(vector.GetPoint(2), 2.0f);
    // Far outside the axis the index stays on its side; a position that is no number is before it.
    EXPECT_EQ(vector.GetIndexA(1e30f), INT_MAX);
    EXPECT_EQ(vector.GetIndex(1e30f), 3u);
    EXPECT_EQ(vector.GetIndex(INFINITY), 3u);
    EXPECT_EQ(vector.GetIndexA(-1e30f), INT_MIN);
    EXPECT_EQ(vector.GetIndex(-INFINITY), 0u);
    EXPECT_EQ(vector.GetIndexA(NAN), INT_MIN);
    EXPECT_FALSE(vector.GetIndexValidate(NAN, index));

    // An axis without width has a step of 0 that cannot serve as a divisor, so GetIndexA answers 0
    // and even the axis start is refused.
    vector.SetXMinMax(3.0f, 3.0f);
    EXPECT_EQ(vector.GetIndexA(100.0f), 0);
    EXPECT_FALSE(vector.GetIndexValidate(3.0f, index));
    EXPECT_EQ(vector.XDelta(), 0.0f);
    EXPECT_FALSE(vector.IsValid());
}

TEST(VisDataVector, ArithmeticAndUnits) {
    CVisDataVector vector = MakeVector({-4, 0, 9});
    vector.YUnit().power(2);
    // A negative sample becomes 0, not NaN. The unit follows the arithmetic: the root halves its
    // power and squaring doubles it.
    vector.SquareRoot();
    EXPECT_EQ(vector[0], 0.0f);
    EXPECT_EQ(vector[1], 0.0f);
    EXPECT_EQ(vector[2], 3.0f);
    EXPECT_EQ(vector.YUnit().power(), 1);
    vector.Square();
    EXPECT_EQ(vector[2], 9.0f);
    EXPECT_EQ(vector.YUnit().power(), 2);
    // Neither recalculates the Y range.
    EXPECT_EQ(vector.YRange(), (R{-4.0f, 9.0f}));

    CVisDataVector level = MakeVector({2.0f, 0.0f, 200.0f});
    level.Log(2.0f);
    EXPECT_FLOAT_EQ(level[0], 0.0f);
    EXPECT_FLOAT_EQ(level[2], 40.0f);
    EXPECT_TRUE(level.YUnit().is_log());
    EXPECT_EQ(level.YUnit().logref(), 2.0f);

    CVisDataVector power = MakeVector({400.0f});
    power.YUnit().power(2);
    // With unit power 2 the samples are squares, so the reference is squared too: 10 * log10(400 /
    // (2 * 2)) = 20. Powers of 1 or none use 20 * log10(200 / 2) = 40.
    power.Log(2.0f);
    EXPECT_FLOAT_EQ(power[0], 20.0f);
    EXPECT_EQ(power.YUnit().power(), 1);

    CVisDataVector bare = MakeVector({2.0f, 20.0f, 200.0f});
    bare.YUnit().clearPower();
    bare.Log(2.0f);
    EXPECT_EQ(Samples(bare), (std::vector<float>{0.0f, 20.0f, 40.0f}));

    CVisDataVector clip = MakeVector({-5, -0.5f, 0.5f, 5});
    clip.ClipppingMinMax(-1.0f, 2.0f);
    EXPECT_EQ(clip[0], -1.0f);
    EXPECT_EQ(clip[3], 2.0f);

    CVisDataVector shifted = MakeVector({1, 2});
    shifted.AddOffset(10.0f, CVisDataItem::daY);
    EXPECT_EQ(shifted.YRange(), (R{11.0f, 12.0f}));
    shifted.MultFactor(2.0f, CVisDataItem::daX);
    EXPECT_EQ(shifted.XRange(), (R{0.0f, 4.0f}));
    EXPECT_EQ(shifted.XDelta(), 2.0f);
}

TEST(VisDataVector, AddVectorNeedsTheSameGrid) {
    CVisDataVector a = MakeVector({1, 2}, 0.0f);
    EXPECT_TRUE(a.AddVector(MakeVector({10, 20}, 0.0f)));
    EXPECT_EQ(a[1], 22.0f);
    // Start, step and length must match without tolerance, so 1e-7 is already too far. Two empty
    // vectors are refused as well. A refusal leaves the receiver's samples unchanged.
    EXPECT_FALSE(a.AddVector(MakeVector({10, 20}, 1e-7f)));
    EXPECT_FALSE(a.AddVector(MakeVector({10, 20, 30}, 0.0f)));
    EXPECT_FALSE(a.AddVector(MakeVector({10, 20}, 0.0f, 2.0f)));
    EXPECT_FALSE(CVisDataVector().AddVector(CVisDataVector()));
    EXPECT_EQ(a[1], 22.0f);
}

TEST(VisDataIntVector, IntegersBitForBit) {
    // 16777217 is 2 to the power 24 plus 1, the first whole number a float cannot hold. Element
    // access must return it intact, while the Y range consists of floats and rounds to 16777216.
    int const samples[] = {16777217, -3, 5};
    CVisDataIntVector vector;
    ASSERT_TRUE(vector.CopyCurve(samples, 3, 0.0f, 1.0f));
    EXPECT_EQ(vector[0u], 16777217);
    EXPECT_EQ(vector.YRange(), (R{-3.0f, 16777216.0f}));
    // Midway between -3 and 5 gives 1, so the samples enter the interpolation as integers, not as
    // float bit patterns.
    EXPECT_FLOAT_EQ(vector.GetValue(1.5f), 1.0f);
    EXPECT_FALSE(vector.DtIsVector());
    CVisDataIntVector copy(vector);
    EXPECT_EQ(copy[2], 5);
}
